#pragma once

#include <cstddef>
#include <ctime>
#include <ostream>
#include <string>

// The log of a checked source compile: every problem becomes one message naming the source, the
// line number and the offending line, and is counted as an error or a warning. The fail functions
// abandon the entry being read by throwing ErrorExit, which the compiler's file loop catches to
// skip to the next headword line; it never leaves the compiler.
class DicSrcChecker {
public:
    static constexpr int kMessages = 27;

    // The error exit of the fail functions; value is the file loop's answer for a failed entry.
    struct ErrorExit {
        int value = 2;
    };

    // log may be null (messages are only counted); lineNumber and line are the compiler's current
    // line; errorPosition, when given, is its read position in that line (npos for none).
    void Init(std::ostream* log, const std::string& sourceName, const int* lineNumber, const std::string* line,
              const std::size_t* errorPosition);

    int Errors() const { return m_errors; }
    int Warnings() const { return m_warnings; }
    bool Flagged() const { return m_flagged; }

    // The Shift-JIS text of message number (0 to 26); empty for another number.
    static const char* MessageText(int number);

    // "|", the text with every byte 127 (the compiler's quote mark) as a double quote, a line feed.
    void LogLine(const std::string& text);
    // The current line and, when a read position is set, a pointer line up to it.
    void LogMarker();
    // Counts an error (isError) or a warning and logs the message; the entry goes on. -1.
    int LogMessage(int number, bool isError);
    // Counts an error and logs the text; the entry goes on. 0.
    int LogText(const std::string& text);
    // Count an error, log, and leave the entry.
    [[noreturn]] void FailMessage(int number);
    [[noreturn]] void FailText(const std::string& text);
    [[noreturn]] void FailFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Reported at the line where the entry began, with that line's text when one is given.
    [[noreturn]] void WarnFormat(int lineNumber, const char* lineText, const char* format, ...)
        __attribute__((format(printf, 4, 5)));

private:
    void Write(int lineNumber, const std::string& text);
    bool LineEmpty() const { return !m_line || m_line->empty(); }
    bool PositionSet() const { return m_position && *m_position != std::string::npos; }

    std::string m_sourceName;
    std::ostream* m_log = nullptr;
    int m_errors = 0;
    int m_warnings = 0;
    bool m_flagged = false;
    const int* m_lineNumber = nullptr;
    const std::string* m_line = nullptr;
    const std::size_t* m_position = nullptr;
};

// Writes the header of a run at the time now (local time) with the file name of the source path,
// and flushes; nothing when log is null.
void dicsrc_log_header(std::ostream* log, const std::string& sourcePath, std::time_t now);
void dicsrc_log_header(std::ostream* log, const std::string& sourcePath);
