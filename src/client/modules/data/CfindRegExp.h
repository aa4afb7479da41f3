#pragma once

#include <cstddef>
#include <functional>
#include <string>

// The matcher of the regular-expression option of find and replace: the pattern and the text are
// Shift-JIS, converted to wide characters through code page 932 (never the locale), and matched with
// the standard ECMAScript grammar. Positions and lengths are counted in characters.
// An invalid pattern, an expression too complex for the text, or a text beyond kMaxText characters
// shows "検索パターン文字列の指定に誤りがあります。" and fails. The matching runs on a worker with a
// large stack, because the standard matcher recurses once per character for patterns like "(a|b)*".
class CfindRegExp
{
public:
    // Longer texts are refused instead of risking the matcher's recursion.
    static constexpr size_t kMaxText = 100000;

    CfindRegExp() = default;
    virtual ~CfindRegExp() = default;

    void SetPattern(const std::string& pattern) { m_strPattern = pattern; }
    const std::string& GetPattern() const { return m_strPattern; }
    void SetIgnoreCase(int ignore) { m_nIgnoreCase = ignore; }
    int GetIgnoreCase() const { return m_nIgnoreCase; }

    // 1 when the pattern compiles and one search over the text ran (found or not); 0 for an empty
    // pattern (no message) or after an error.
    int Check(const std::string& text);
    // True when found: start and length of the first match in characters.
    bool Search(const std::string& text, size_t& start, size_t& length);

    // Runs the work on a thread with a stack large enough for the matcher; inline when already there.
    static void RunWithLargeStack(const std::function<void()>& work);

private:
    // 1 found, 0 not found, -1 error (message shown).
    int Run(const std::string& text, size_t& start, size_t& length);

    std::string m_strPattern;
    int m_nIgnoreCase = 0;
};

// The byte count of the first `characters` characters of a Shift-JIS text (a lead byte followed by a
// trail byte is one character).
size_t SjisCharsToBytes(const std::string& text, size_t characters);
