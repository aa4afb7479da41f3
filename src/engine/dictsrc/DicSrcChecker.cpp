/*
 * Turns problems found in a dictionary source into counted log messages. Init ties a checker to
 * the caller's own line number, line text and read position by pointer, so a message reports where
 * the reader stands at that moment. Each reporting call bumps a counter, raises the flag and
 * writes through Write and LogMarker; the Log calls then return a value, while the Fail calls and
 * WarnFormat throw ErrorExit. The free functions at the end write the heading of a run.
 */
#include "dictsrc/DicSrcChecker.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// Indexed by message number, so the order is part of the contract: callers pass bare numbers, such
// as 1 for a full table or 14 for an overlong line. Some literals are split in two because a hex
// escape would otherwise take a following digit or letter a to f as one more hex digit.
const char* const kTexts[DicSrcChecker::kMessages] = {
    "\x95\xB6\x96@\x83G\x83\x89\x81[\x82\xC5\x82\xB7",  // 文法エラーです
    "\x83" "e\x81[\x83u\x83\x8B\x82\xAA\x83I\x81[\x83o\x81[\x83t\x83\x8D\x81[\x82\xB5\x82\xDC\x82\xB5\x82\xBD",  // テーブルがオーバーフローしました
    "\x91\xB6\x8D\xDD\x82\xB5\x82\xC8\x82\xA2\x83R\x81[\x83h\x82\xC5\x82\xB7",  // 存在しないコードです
    "\x82\xB1\x82\xCC\x83R\x81[\x83h\x82\xCD\x82\xB1\x82\xB1\x82\xC5\x82\xCD\x8Ew\x92\xE8\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1",  // このコードはここでは指定できません
    "\x95i\x8E\x8C\x82\xC6\x83R\x81[\x83h\x82\xAA\x82\xA0\x82\xC1\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1",  // 品詞とコードがあっていません
    "\x95i\x8E\x8C\x82\xC6\x8A\x88\x97p\x8C^\x82\xAA\x82\xA0\x82\xC1\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1",  // 品詞と活用型があっていません
    "\x95\xB6\x96@\x83G\x83\x89\x81[\x82\xC5\x82\xB7",  // 文法エラーです
    "\x8A\x88\x97p\x8C`\x82\xAA\x91\xAB\x82\xE8\x82\xDC\x82\xB9\x82\xF1",  // 活用形が足りません
    "\x8A\x88\x97p\x8C`\x82\xAA\x91\xBD\x89\xDF\x82\xAC\x82\xDC\x82\xB7",  // 活用形が多過ぎます
    "\x8Ai\x94\xD4\x8D\x86\x82\xCC\x8F\x87\x8F\x98\x82\xAA\x95\xCF\x82\xC5\x82\xB7",  // 格番号の順序が変です
    "\x8A\x88\x97p\x8C`\x82\xAA\x8Ew\x92\xE8\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1",  // 活用形が指定されていません
    "\x82\xB1\x82\xB1\x82\xCD\x90\xA7\x8C\xC0\x8F\xEE\x95\xF1\x82\xA9\x88\xD3\x96\xA1\x91" "f\x90\xAB\x82\xF0\x8Ew\x92\xE8\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82\xA2",  // ここは制限情報か意味素性を指定して下さい
    "\x95\xB6\x96@\x83G\x83\x89\x81[\x82\xC5\x82\xB7",  // 文法エラーです
    "\x8Ai\x8F\x95\x8E\x8C\x81^\x98" "A\x91\xCC\x8F\x95\x8E\x8C\x82\xCD\x95\xCF\x8A\xB7\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1",  // 格助詞／連体助詞は変換できません
    "\x8E\xAB\x8F\x91\x83\x5C\x81[\x83X\x8Ds\x82\xAA\x92\xB7\x89\xDF\x82\xAC\x82\xDC\x82\xB7",  // 辞書ソース行が長過ぎます
    "\x93\xFA\x96{\x8C\xEA\x83p\x83^\x81[\x83\x93\x82\xC9\x82\xC8\x82\xA2\x8Ai\x94\xD4\x8D\x86\x82\xAA\x8Eg\x97p\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7",  // 日本語パターンにない格番号が使用されています
    "\x95i\x8E\x8C\x82\xAA\x93\xF1\x8F" "d\x82\xC9\x92\xE8\x8B`\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7",  // 品詞が二重に定義されています
    "\x8A\x88\x97p\x8C^\x82\xAA\x93\xF1\x8F" "d\x82\xC9\x92\xE8\x8B`\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7",  // 活用型が二重に定義されています
    "\x95i\x8E\x8C\x82\xAA\x90\x84\x92\xE8\x8Fo\x97\x88\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD",  // 品詞が推定出来ませんでした
    "\x8A\x88\x97p\x8C^\x82\xAA\x90\x84\x92\xE8\x8Fo\x97\x88\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD",  // 活用型が推定出来ませんでした
    "100 \x83o\x83" "C\x83g\x82\xF0\x92\xB4\x82\xA6\x82\xE9\x8C\xA9\x8Fo\x82\xB5\x8C\xEA\x82\xCD\x93o\x98^\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1",  // 100 バイトを超える見出し語は登録できません
    "50 \x95\xB6\x8E\x9A\x82\xF0\x92\xB4\x82\xA6\x82\xE9\x8C\xA9\x8Fo\x82\xB5\x8C\xEA\x82\xCD\x93o\x98^\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1",  // 50 文字を超える見出し語は登録できません
    "\x96\xF3\x8C\xEA\x82\xCC 240 \x83o\x83" "C\x83g\x82\xF0\x92\xB4\x82\xA6\x82\xE9\x95\x94\x95\xAA\x82\xCD\x90\xD8\x8E\xCC\x82\xC4\x82\xE7\x82\xEA\x82\xDC\x82\xB7",  // 訳語の 240 バイトを超える部分は切捨てられます
    "100 \x83o\x83" "C\x83g\x82\xF0\x92\xB4\x82\xA6\x82\xE9\x8C\xEA\x82\xCD EJ \x82\xCC\x8C\xA9\x8Fo\x82\xB5\x8C\xEA\x82\xC6\x82\xB5\x82\xC4\x93o\x98^\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81" "B\x82\xB2\x92\x8D\x88\xD3\x82\xAD\x82\xBE\x82\xB3\x82\xA2",  // 100 バイトを超える語は EJ の見出し語として登録できません。ご注意ください
    "100 \x83o\x83" "C\x83g\x82\xF0\x92\xB4\x82\xA6\x82\xE9\x8C\xEA\x82\xCD EJ \x82\xCC\x96\xF3\x8C\xEA\x82\xC6\x82\xB5\x82\xC4\x93o\x98^\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81" "B\x82\xB2\x92\x8D\x88\xD3\x82\xAD\x82\xBE\x82\xB3\x82\xA2",  // 100 バイトを超える語は EJ の訳語として登録できません。ご注意ください
    "50 \x95\xB6\x8E\x9A\x82\xF0\x92\xB4\x82\xA6\x82\xE9\x8C\xEA\x82\xCD JE \x82\xCC\x8C\xA9\x8Fo\x82\xB5\x8C\xEA\x82\xC6\x82\xB5\x82\xC4\x93o\x98^\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81" "B\x82\xB2\x92\x8D\x88\xD3\x82\xAD\x82\xBE\x82\xB3\x82\xA2",  // 50 文字を超える語は JE の見出し語として登録できません。ご注意ください
    "240 \x83o\x83" "C\x83g\x82\xF0\x92\xB4\x82\xA6\x82\xE9\x8C\xEA\x82\xCD JE \x82\xCC\x96\xF3\x8C\xEA\x82\xC6\x82\xB5\x82\xC4\x90\xB3\x82\xB5\x82\xAD\x93o\x98^\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81" "B\x82\xB2\x92\x8D\x88\xD3\x82\xAD\x82\xBE\x82\xB3\x82\xA2",  // 240 バイトを超える語は JE の訳語として正しく登録できません。ご注意ください
};

// Formats twice: the first pass has no buffer and only measures, the second writes into a buffer
// of that size plus the closing zero. An empty result and a formatting error both give an empty
// string.
std::string Formatted(const char* format, std::va_list args)
{
    std::va_list copy;
    // The measuring pass uses up the list it is given, so it works on a copy and args stays fresh
    // for the second pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0)
        return "";
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace

// Keeps pointers, not values: the line number, line and position must outlive the checker's use of
// them and are read anew at each message. Calling it again starts the counts from zero.
void DicSrcChecker::Init(std::ostream* log, const std::string& sourceName, const int* lineNumber,
                         const std::string* line, const std::size_t* errorPosition)
{
    m_sourceName = sourceName.substr(0, 259);
    m_log = log;
    m_errors = m_warnings = 0;
    m_flagged = false;
    m_lineNumber = lineNumber;
    m_line = line;
    m_position = errorPosition;
}

const char* DicSrcChecker::MessageText(int number)
{
    return number >= 0 && number < kMessages ? kTexts[number] : "";
}

void DicSrcChecker::LogLine(const std::string& text)
{
    if (!m_log)
        return;
    // The marks are swapped in a copy, because the caller may still be reading tokens from the
    // line and needs them there.
    std::string shown = text;
    for (char& c : shown) {
        if (c == 127)
            c = '"';
    }
    *m_log << '|' << shown << '\n';
}

void DicSrcChecker::LogMarker()
{
    if (!m_log || !m_line)
        return;
    LogLine(*m_line);
    // The position counts bytes and is limited to the line length, so it points at most just
    // behind the text. Position 3 gives the bar, three blanks and the arrow, whose tip stands
    // under the fourth byte because both lines start with a bar.
    if (PositionSet())
        *m_log << '|' << std::string(std::min(*m_position, m_line->size()), ' ') << "<---\n";
}

void DicSrcChecker::Write(int lineNumber, const std::string& text)
{
    if (m_log)
        *m_log << m_sourceName << ':' << lineNumber << ' ' << text << '\n';
}

int DicSrcChecker::LogMessage(int number, bool isError)
{
    // Counted before the log is looked at, so the totals also hold for a run without a log.
    if (isError)
        ++m_errors;
    else
        ++m_warnings;
    m_flagged = true;
    if (m_log) {
        Write(m_lineNumber ? *m_lineNumber : 0, MessageText(number));
        if (!LineEmpty())
            LogMarker();
        m_log->flush();
    }
    return -1;
}

int DicSrcChecker::LogText(const std::string& text)
{
    ++m_errors;
    m_flagged = true;
    Write(m_lineNumber ? *m_lineNumber : 0, text);
    if (!LineEmpty())
        LogMarker();
    return 0;
}

// The common end of the fail functions: FailMessage and FailFormat only build the text and come
// here to count, write and throw.
void DicSrcChecker::FailText(const std::string& text)
{
    ++m_errors;
    m_flagged = true;
    Write(m_lineNumber ? *m_lineNumber : 0, text);
    // Unlike LogMessage, this shows the line only when a position is set. A caller reporting on a
    // whole entry gets the message alone.
    if (PositionSet() && !LineEmpty())
        LogMarker();
    throw ErrorExit{};
}

void DicSrcChecker::FailMessage(int number)
{
    FailText(MessageText(number));
}

void DicSrcChecker::FailFormat(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    const std::string text = Formatted(format, args);
    // The list is closed before FailText runs, since its exception would skip anything placed
    // after the call.
    va_end(args);
    FailText(text);
}

// In spite of its name this counts an error and throws. Number and text come from the caller
// because the reader may already stand on a later line when a whole pattern or translation is
// checked. No pointer line is drawn.
void DicSrcChecker::WarnFormat(int lineNumber, const char* lineText, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    const std::string text = Formatted(format, args);
    va_end(args);
    ++m_errors;
    m_flagged = true;
    Write(lineNumber, text);
    if (lineText)
        LogLine(lineText);
    throw ErrorExit{};
}

void dicsrc_log_header(std::ostream* log, const std::string& sourcePath, std::time_t now)
{
    if (!log)
        return;
    char stamp[64];
    std::tm local{};
    // If the time cannot be converted or formatted, a row of dashes takes the place of the stamp
    // and the header is still written.
    if (!localtime_r(&now, &local) || std::strftime(stamp, sizeof stamp, "---- %y/%m/%d %H:%M ---- ", &local) == 0)
        std::snprintf(stamp, sizeof stamp, "%s", "------------------------ ");
    // Sources named with either separator are shown by their file name.
    const std::size_t cut = sourcePath.find_last_of("\\/");
    // The separator itself is dropped: a/b.txt gives b.txt, and a path that ends in a separator
    // gives an empty name.
    const std::string name = cut == std::string::npos ? sourcePath : sourcePath.substr(cut + 1);
    *log << stamp << name << " -----------\n\n";
    log->flush();
}

void dicsrc_log_header(std::ostream* log, const std::string& sourcePath)
{
    dicsrc_log_header(log, sourcePath, std::time(nullptr));
}
