#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Byte classes and the start-condition stack shared by the markup scanners.
namespace SgmlScan {

inline bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
inline bool IsAsciiLetter(char c) { return IsUpper(c) || IsLower(c); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// One name rule for DTDs and documents: letters, digits, "-", "." and ":" (so that a name such as
// w:instrText stays one name a DTD can declare).
inline bool IsNameChar(char c) { return IsAsciiLetter(c) || IsDigit(c) || c == '-' || c == '.' || c == ':'; }
inline bool IsNameStart(char c) { return IsAsciiLetter(c); }
inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
inline char ToUpper(char c) { return IsLower(c) ? static_cast<char>(c - 0x20) : c; }

// ESC followed by "$@", "$B", "(B" or "(J": the text is ISO-2022-JP.
inline bool IsJisEscape(const char* p, size_t rest)
{
    if (rest < 3 || p[0] != '\x1b') return false;
    return (p[1] == '$' && (p[2] == '@' || p[2] == 'B')) || (p[1] == '(' && (p[2] == 'B' || p[2] == 'J'));
}

// The line breaks of a token: the larger of its numbers of LF and CR, so that CR LF counts once.
inline long CountLineBreaks(const char* p, size_t n)
{
    long lf = 0;
    long cr = 0;
    for (size_t i = 0; i < n; ++i) {
        lf += p[i] == '\n';
        cr += p[i] == '\r';
    }
    return std::max(lf, cr);
}

// The start-condition stack: at most 100 entries, its top the current mode.
class CModeStack
{
public:
    static constexpr int kDepth = 100;

    void Reset(int initial)
    {
        m_nDepth = 0;
        m_nInitial = initial;
    }
    int Top() const { return m_nDepth > 0 ? m_modes[m_nDepth - 1] : m_nInitial; }
    // False when the stack is full.
    bool Push(int mode)
    {
        if (m_nDepth >= kDepth) return false;
        m_modes[m_nDepth++] = mode;
        return true;
    }
    // Pops down to and including mode; false when mode is not on the stack (nothing popped).
    bool Leave(int mode)
    {
        int i = m_nDepth;
        while (i > 0 && m_modes[i - 1] != mode) --i;
        if (i == 0) return false;
        m_nDepth = i - 1;
        return true;
    }
    int Depth() const { return m_nDepth; }

private:
    int m_modes[kDepth] = {};
    int m_nDepth = 0;
    int m_nInitial = 0;
};

}  // namespace SgmlScan
