/*
 * Decides from the first bytes of a line whether it opens with a list mark and how many bytes the
 * mark takes. ScanListMark chooses between two scanners by whether the first byte is a Shift-JIS
 * lead byte; the chosen one tries its shapes in turn and returns at the first that fits, or an
 * empty DlistMark. The length leaves out the blank after a mark. Nothing is kept between calls.
 */
#include "modules/markup/CListMarkLexer.h"


namespace {

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsAlpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsMarkSymbol(int c) { return c == '#' || c == '%' || c == '*' || c == '+' || c == '&' || c == '-'; }
bool IsOpen(int c) { return c == '(' || c == '[' || c == '{'; }
bool IsClose(int c) { return c == ')' || c == ']' || c == '}'; }
bool IsBlankOrEnd(const uint8_t* t, int32_t n, int32_t i) { return i >= n || t[i] == ' ' || t[i] == '\t' || t[i] == '\r' || t[i] == '\n'; }

// The gap from 0xA0 to 0xDF holds the single-byte katakana, which must not be paired with the byte
// after them.
bool IsLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The double-byte code at i, or 0 when there is none.
unsigned Dbcs(const uint8_t* t, int32_t n, int32_t i)
{
    // A lead byte that is the last byte of the text gives 0 too, so callers may pass an index at
    // or past the end.
    if (i + 1 >= n || !IsLead(t[i])) return 0;
    return (static_cast<unsigned>(t[i]) << 8) | t[i + 1];
}

bool IsWideDigit(unsigned c) { return c >= 0x824F && c <= 0x8258; }
bool IsWideLetter(unsigned c) { return (c >= 0x8260 && c <= 0x8279) || (c >= 0x8281 && c <= 0x829A); }
bool IsCircled(unsigned c) { return c >= 0x8740 && c <= 0x8753; }
bool IsBullet(unsigned c)
{
    return c == 0x8145 /* ・ */ || c == 0x815A /* 〇 */ || c == 0x815C /* ― */ || c == 0x817C /* － */ ||
           c == 0x8196 /* ＊ */ || c == 0x8197 /* ＠ */;
}
// Full-width opening brackets and their closers (「」 and 『』 are quotes, not marks).
unsigned WideCloserOf(unsigned c)
{
    switch (c) {
    case 0x8169: return 0x816A; // （）
    case 0x816B: return 0x816C; // 〔〕
    case 0x816D: return 0x816E; // ［］
    case 0x816F: return 0x8170; // ｛｝
    case 0x8171: return 0x8172; // 〈〉
    case 0x8173: return 0x8174; // 《》
    case 0x8179: return 0x817A; // 【】
    default: return 0;
    }
}
bool IsWideCloser(unsigned c)
{
    return c == 0x816A || c == 0x816C || c == 0x816E || c == 0x8170 || c == 0x8172 || c == 0x8174;
}

DlistMark Ascii(int32_t length) { return {kListMarkAscii, length}; }
DlistMark Wide(int32_t length) { return {kListMarkDbcs, length}; }

// Reads t[0] unchecked, so n must be at least 1.
DlistMark ScanAscii(const uint8_t* t, int32_t n)
{
    int32_t i = 0;
    // Symbol runs: one to three make a bullet, four or more are a rule line.
    if (IsMarkSymbol(t[0])) {
        while (i < n && IsMarkSymbol(t[i])) ++i;
        // One symbol and a closing bracket, as "*)", gives length 2.
        if (i <= 3 && i < n && IsClose(t[i]) && i == 1) return Ascii(2);
        if (i == 1 && i < n && (IsDigit(t[1]) || IsAlpha(t[1]))) {
            // "#1:" and the like: a symbol before a number or letter and a colon.
            int32_t j = 1;
            if (IsDigit(t[j])) {
                while (j < n && IsDigit(t[j])) ++j;
            } else {
                ++j;
            }
            // "#1:" gives 3, but "#1:30" is refused because a digit after the colon makes it a
            // time or ratio.
            if (j < n && t[j] == ':' && !(j + 1 < n && IsDigit(t[j + 1]))) return Ascii(j + 1);
            return {};
        }
        // "** text" gives 2. A symbol run that touches a word, as "-x", is no mark.
        if (i <= 3 && IsBlankOrEnd(t, n, i)) return Ascii(i);
        return {};
    }
    if (IsOpen(t[0])) {
        int32_t j = 1;
        int32_t digits = 0, letters = 0;
        while (j < n && IsDigit(t[j])) ++j, ++digits;
        if (digits == 0) {
            while (j < n && IsAlpha(t[j])) ++j, ++letters;
        }
        if (j < n && IsClose(t[j]) && (digits > 0 || letters > 0)) {
            // Up to three digits pass in any brackets, more only in square ones: "(2024)" is text
            // and "[2024]" a mark. Letters have no length limit.
            if (letters > 0 || digits <= 3 || (t[0] == '[' && t[j] == ']')) return Ascii(j + 1);
        }
        // "(、)", "(１)", "(あ)": one double-byte character in ASCII brackets.
        if ((t[0] == '(' || t[0] == '[') && Dbcs(t, n, 1) != 0 && 3 < n && IsClose(t[3])) return Wide(4);
        return {};
    }
    if (IsDigit(t[0]) || IsAlpha(t[0])) {
        int32_t digits = 0, letters = 0;
        if (IsDigit(t[0])) {
            while (i < n && IsDigit(t[i])) ++i, ++digits;
        } else {
            while (i < n && IsAlpha(t[i])) ++i, ++letters;
        }
        if (i >= n) return {};
        const uint8_t c = t[i];
        // A number of any length or one lone letter may take a period or colon; "ab. " fails here
        // as an ordinary word.
        const bool single = digits > 0 || letters == 1;
        // The period needs a blank after it, so "1. " gives 2 while "1.5" and a final "1." give
        // none.
        if (c == '.' && single && i + 1 < n && (t[i + 1] == ' ' || t[i + 1] == '\t')) return Ascii(i + 1);
        if (c == ':' && single && !(i + 1 < n && IsDigit(t[i + 1]))) return Ascii(i + 1);
        if (IsClose(c) && (letters > 0 || digits <= 3)) {
            // A period right after the bracket belongs to the mark: "12)" gives 3 and "12)." gives
            // 4.
            return Ascii((i + 1 < n && t[i + 1] == '.') ? i + 2 : i + 1);
        }
    }
    return {};
}

DlistMark ScanWide(const uint8_t* t, int32_t n)
{
    const unsigned c = Dbcs(t, n, 0);
    if (c == 0) return {};
    if (IsBullet(c)) return Wide(2);
    if (IsCircled(c)) return Wide((n > 2 && t[2] == '.') ? 3 : 2);
    if (IsWideDigit(c) || IsWideLetter(c)) {
        int32_t i = 2;
        // Digits are taken as a run but a letter stands alone, so a full-width word is not read as
        // a mark.
        if (IsWideDigit(c)) {
            while (IsWideDigit(Dbcs(t, n, i))) i += 2;
        }
        const unsigned d = Dbcs(t, n, i);
        if (d == 0x8144 /* ． */ || d == 0x8146 /* ： */) {
            // "１２．" leaves i at 4 and gives 6 bytes; "１．５" has a wide digit after the period and
            // gives none.
            if (IsWideDigit(c) && IsWideDigit(Dbcs(t, n, i + 2))) return {}; // a decimal number
            return Wide(i + 2);
        }
        if (i < n && (t[i] == '.' || t[i] == ':')) {
            if (i + 1 < n && (IsDigit(t[i + 1]) || IsWideDigit(Dbcs(t, n, i + 1)))) return {};
            return Wide(i + 1);
        }
        // Exactly one character may stand before a lone closer: "１）" gives 4, "１２）" none.
        if (i == 2 && IsWideCloser(d)) return Wide(4);
        return {};
    }
    if (const unsigned closer = WideCloserOf(c)) {
        int32_t i = 2;
        // The closer must turn up within four steps, so one to three characters fit between the
        // brackets: "（１２３）" meets it at i = 8 and gives 10, while "（）" gives none.
        for (int chars = 0; chars < 4 && i < n && t[i] != '\n' && t[i] != '\r'; ++chars) {
            const unsigned d = Dbcs(t, n, i);
            if (d == closer) return chars >= 1 ? Wide(i + 2) : DlistMark{};
            // Stepping by whole characters keeps a trail byte from being read as the start of
            // another character.
            i += d ? 2 : 1;
        }
    }
    return {};
}

}  // namespace

DlistMark ScanListMark(const uint8_t* text, int32_t length)
{
    if (text == nullptr || length <= 0) return {};
    if (text[0] == '&') {
        // "&(;" and entity-like shapes are text.
        if (length >= 3 && text[2] == ';') return {};
    }
    if (IsLead(text[0])) return ScanWide(text, length);
    return ScanAscii(text, length);
}
