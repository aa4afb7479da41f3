#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <string>

// Feeds the compiler its input one line at a time, from a text in memory or from a file, so that
// a whole dictionary source never has to be held at once. Shift-JIS input (mode 0) is passed on as
// read; UTF-8 (mode 32) and UTF-16 (mode 16) lines are converted to Shift-JIS, and their characters
// without a Shift-JIS form are written as extension sequences and collected for the caller.
class JDLineFeeder {
public:
    // The scanner takes a line together with its line feed into a buffer of this many bytes; a
    // longer line is flagged, never cut.
    static constexpr std::size_t kLineBuffer = 16384;

    JDLineFeeder(const std::string& text, int mode);
    JDLineFeeder(std::unique_ptr<std::istream> input, int mode);

    // The next line without its line feed, as Shift-JIS; wide receives the line as read (modes 16
    // and 32, empty otherwise); the characters without a Shift-JIS form are appended to unmapped.
    // False when the input is used up or cannot be read.
    bool Next(std::string& sjis, std::wstring& wide, std::wstring& unmapped);

    // True when the line last given does not fit the scanner buffer.
    bool Overlong() const { return m_overlong; }
    // The UTF-16 byte-order mark of the input (mode 16), read from the file or the default order.
    const std::string& ByteOrder() const { return m_mark; }

private:
    void Start();

    std::unique_ptr<std::istream> m_input;
    int m_mode = 0;
    bool m_first = true;
    bool m_overlong = false;
    std::string m_mark;
};
