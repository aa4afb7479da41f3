#pragma once

#include <sstream>
#include <string>

// The receiver of a compile's messages. The compiler sets the message text and the current line
// before each report; kinds are 0 progress, 1 error, 2 warning. A non-zero answer of Report asks
// the compiler to stop. The callback belongs to the caller and outlives the compile.
class JDCCallback {
public:
    static constexpr int kProgress = 0;
    static constexpr int kError = 1;
    static constexpr int kWarning = 2;

    virtual ~JDCCallback() = default;

    virtual int Report(int kind, int code, const std::string& text) = 0;

    // Starts a compile of a text held in memory: no source name, the text's lines as the total.
    void BeginText(const std::string& text, int mode);

    std::string sourceName;
    int inputMode = 0;
    int totalLines = 0;
    int currentLine = 0;
    std::string message;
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
