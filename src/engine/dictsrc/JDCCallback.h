#pragma once

#include <sstream>
#include <string>
#include <vector>

class JDFile;
class JDRecord;

// The receiver of a compile's messages and records. The compiler sets the message text and the
// current line before each report; kinds are 0 progress, 1 error, 2 warning. A non-zero answer of
// Report asks the compiler to stop. The callback belongs to the caller and outlives the compile.
class JDCCallback {
public:
    static constexpr int kProgress = 0;
    static constexpr int kError = 1;
    static constexpr int kWarning = 2;

    virtual ~JDCCallback() = default;

    virtual int Report(int kind, int code, const std::string& text) = 0;
    // Adds a compiled record to the dictionary: 0, or -4018 when the dictionary refuses it.
    virtual int Add(JDFile& dictionary, JDRecord& record);

    // Starts a compile of a text held in memory: no source name, the text's lines as the total.
    void BeginText(const std::string& text, int mode);
    // Starts a compile of a file: its path as the source name, its lines (in the encoding of
    // mode) as the total.
    void BeginFile(const std::string& path, int mode);

    // The compiler's view of the lines: each line read, the start of an entry (the last line read
    // holds its "*") and its end (the last line read already belongs to the next entry).
    void AppendLine(const std::string& sjis, const std::wstring& wide);
    void StartEntry();
    void EndEntry();

    // The lines of the current entry, each followed by a line feed, in the input's encoding (UTF-8
    // for UTF-8 and UTF-16 input); answers their number.
    int GetMessages(std::string& out) const;
    // The current line as a percentage of the total lines (at most 100), -1 without a total.
    int ProgressPercent() const;

    std::string sourceName;
    int inputMode = 0;
    int totalLines = 0;
    std::vector<std::string> entryLines;
    std::string pendingLine;
    std::vector<std::wstring> entryLinesWide;
    std::wstring pendingLineWide;
    int currentLine = 0;
    std::string message;

private:
    void Reset();
    bool m_pending = false;
};

// Collects one line per error or warning: "<source>:<line>: [warning: ]<message>", or, for a
// report without message text, "errorcode=<code>: <reported text>". Progress is ignored.
class JDCCallbackS : public JDCCallback {
public:
    int Report(int kind, int code, const std::string& text) override;
    std::string Messages() const { return m_lines.str(); }

private:
    std::ostringstream m_lines;
};
