#include "modules/wordcount/veskException.h"
#include "modules/wordcount/veskText.h"

#include <filesystem>

namespace vesk {

Exception::Exception(std::wstring message, const std::string& sourcePath, int line, ExceptionType type)
    : m_message(std::move(message)), m_line(line), m_type(type), m_what(ToUtf8(m_message))
{
    // Either separator ends a folder: the paths come from the compiler of any system.
    const auto slash = sourcePath.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? sourcePath : sourcePath.substr(slash + 1);
    m_source.assign(name.begin(), name.end());
}

void GetAccessViolationText(std::wstring& text) { text = L"アクセス違反が発生しました。"; }

}  // namespace vesk
