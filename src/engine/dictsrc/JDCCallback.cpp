#include "dictsrc/JDCCallback.h"

#include <algorithm>

void JDCCallback::BeginText(const std::string& text, int mode)
{
    sourceName.clear();
    inputMode = mode;
    totalLines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (!text.empty() && text.back() != '\n')
        ++totalLines;
    currentLine = 0;
}

int JDCCallbackS::Report(int kind, int code, const std::string& text)
{
    if (kind != kError && kind != kWarning)
        return 0;
    m_lines << sourceName << ':' << currentLine << ": ";
    if (kind == kWarning)
        m_lines << "warning: ";
    if (!message.empty())
        m_lines << message;
    else
        m_lines << "errorcode=" << code << ": " << text;
    m_lines << '\n';
    return 0;
}
