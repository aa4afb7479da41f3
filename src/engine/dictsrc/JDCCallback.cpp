/*
 * Counts the lines of a compile's input, holds the source lines of the entry being read and turns
 * reports into message text. BeginText or BeginFile sets the total and clears what an earlier run
 * left; AppendLine then adds lines, and StartEntry and EndEntry trim them to one entry. An entry's
 * end shows only once the next entry's first line is read, so EndEntry parks that line and the
 * next StartEntry puts it back.
 */
#include "dictsrc/JDCCallback.h"

#include "dict/JDFile.h"
#include "dict/JDRecord.h"
#include "text/SJISConvert.h"

#include <algorithm>
#include <fstream>
#include <iterator>

int JDCCallback::Add(JDFile& dictionary, JDRecord& record)
{
    return dictionary.AddRecord(record) ? 0 : -4018;
}

// Leaves the source name, mode and total alone, because both Begin methods set them before the
// call.
void JDCCallback::Reset()
{
    currentLine = 0;
    entryLines.clear();
    entryLinesWide.clear();
    pendingLine.clear();
    pendingLineWide.clear();
    m_pending = false;
}

void JDCCallback::BeginText(const std::string& text, int mode)
{
    sourceName.clear();
    inputMode = mode;
    totalLines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (!text.empty() && text.back() != '\n')
        ++totalLines;
    Reset();
}

void JDCCallback::BeginFile(const std::string& path, int mode)
{
    sourceName = path;
    inputMode = mode;
    totalLines = 0;
    Reset();
    std::ifstream in(path, std::ios::binary);
    if (mode == 16) {
        // Line feeds are 16-bit units; the mark decides which byte of the unit is zero.
        const std::string mark = DetectUTF16BOM(in);
        const bool big = mark == UTF16BE_BOM;
        char unit[2];
        bool open = false;
        while (in.read(unit, 2)) {
            // Both bytes have to be tested: U+010A also holds the byte 0x0A, but its other byte is
            // 1, so it ends no line.
            const char low = big ? unit[1] : unit[0];
            const char high = big ? unit[0] : unit[1];
            open = !(low == '\n' && high == 0);
            if (!open)
                ++totalLines;
        }
        if (open)
            ++totalLines;
        return;
    }
    char buffer[65536];
    // Starting from a line feed makes an empty or unreadable file count 0 lines.
    char last = '\n';
    // The last, short block makes read fail, yet gcount still gives its bytes: 70000 bytes come as
    // 65536 and 4464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const auto n = in.gcount();
        totalLines += static_cast<int>(std::count(buffer, buffer + n, '\n'));
        last = buffer[n - 1];
    }
    if (last != '\n')
        ++totalLines;
}

void JDCCallback::AppendLine(const std::string& sjis, const std::wstring& wide)
{
    entryLines.push_back(sjis);
    if (inputMode == 16 || inputMode == 32)
        entryLinesWide.push_back(wide);
    ++currentLine;
}

void JDCCallback::StartEntry()
{
    if (m_pending) {
        entryLines.push_back(pendingLine);
        if (inputMode == 16 || inputMode == 32)
            entryLinesWide.push_back(pendingLineWide);
        m_pending = false;
    }
    if (entryLines.size() > 1)
        entryLines.erase(entryLines.begin(), entryLines.end() - 1);
    if (entryLinesWide.size() > 1)
        entryLinesWide.erase(entryLinesWide.begin(), entryLinesWide.end() - 1);
}

void JDCCallback::EndEntry()
{
    if (entryLines.empty())
        return;
    // With lines A, B and C read, C opening the next entry, A and B stay for GetMessages and the
    // line number drops from 3 to 2.
    pendingLine = entryLines.back();
    entryLines.pop_back();
    if (!entryLinesWide.empty()) {
        pendingLineWide = entryLinesWide.back();
        entryLinesWide.pop_back();
    }
    m_pending = true;
    if (currentLine > 0)
        --currentLine;
}

int JDCCallback::GetMessages(std::string& out) const
{
    out.clear();
    if (inputMode == 16 || inputMode == 32) {
        for (const std::wstring& line : entryLinesWide) {
            std::string utf8;
            WideToUTF8(line, utf8);
            out += utf8;
            out += '\n';
        }
        return static_cast<int>(entryLinesWide.size());
    }
    for (const std::string& line : entryLines) {
        out += line;
        out += '\n';
    }
    return static_cast<int>(entryLines.size());
}

int JDCCallback::ProgressPercent() const
{
    if (totalLines <= 0)
        return -1;
    // Widened before the multiplication, since an int would overflow above 21,474,836 lines.
    return static_cast<int>(std::min<long long>(100, static_cast<long long>(currentLine) * 100 / totalLines));
}

// Answers 0 for each kind, so this receiver does not stop a compile.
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
