#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace Kelmora {

// Input text of a running script, read line by line from a file or the standard input.
class PluvoLineReader {
public:
    PluvoLineReader() = default;
    ~PluvoLineReader();
    PluvoLineReader(const PluvoLineReader&) = delete;
    PluvoLineReader& operator=(const PluvoLineReader&) = delete;

    // Opens the file, or the standard input for an empty path; false when it cannot be opened.
    bool Open(const std::string& path);
    // Reads one line into line (emptied first): bytes up to a line feed or a NUL, which are not
    // kept; carriage returns are dropped. At the end of the input a line counts only when it holds
    // a byte.
    bool ReadLine(std::string& line);
    // True once a read has hit the end of the input (not merely reached it).
    bool Eof() const { return m_eof; }
    // True when the end came from a read error rather than the end of the input.
    bool Failed() const { return m_failed; }

private:
    bool Fill();

    int m_fd = -1;
    bool m_own = false;
    bool m_eof = false;
    bool m_failed = false;
    std::size_t m_pos = 0;
    std::size_t m_len = 0;
    char m_buf[1 << 16];
};

// Output text written as a Windows text stream: every line feed becomes a carriage return and a
// line feed.
class PluvoTextWriter {
public:
    PluvoTextWriter() = default;
    ~PluvoTextWriter();
    PluvoTextWriter(const PluvoTextWriter&) = delete;
    PluvoTextWriter& operator=(const PluvoTextWriter&) = delete;

    // Creates or replaces the file (append: adds to it), or writes the standard output for an
    // empty path; false when it cannot be opened.
    bool Open(const std::string& path, bool append = false);
    // Writes the bytes; with linesAsSpaces every line feed is written as a space.
    void Write(const char* data, std::size_t n, bool linesAsSpaces = false);
    void Write(const std::string& s, bool linesAsSpaces = false) { Write(s.data(), s.size(), linesAsSpaces); }
    // Flushes and closes (the standard output is only flushed); false when anything failed to write.
    bool Close();

private:
    void Flush();

    std::FILE* m_file = nullptr;
    bool m_own = false;
    bool m_failed = false;
    std::string m_pending;
};

// Reads one line of a script file as a text stream would: at most size - 1 bytes, up to and
// including a line feed; a carriage return right before a line feed is dropped. False at the end.
bool PluvoReadScriptLine(std::FILE* file, char* buf, std::size_t size);

}  // namespace Kelmora
