/*
 * Measures the tokens of a dictionary source at a given position of Shift-JIS text. The token
 * functions return the number of bytes matched, 0 for no match, and leave moving the position to
 * the caller. Small byte tests carry the larger matchers, and EnglishWord sets several of these
 * against each other and takes the longest. No state is kept between calls; results beyond the
 * length go out through reference parameters.
 */
#include "dictsrc/JDSourceScan.h"

#include "text/SJISText.h"

namespace JDSourceScan {
namespace {

// Gives 0 past the end, so callers may look ahead without a bounds check. No character class here
// accepts 0, which also ends their loops at the end of the text.
unsigned char At(const std::string& s, std::size_t pos)
{
    return pos < s.size() ? static_cast<unsigned char>(s[pos]) : 0;
}

bool IsLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool IsAlnum(unsigned char c)
{
    return IsLetter(c) || IsDigit(c);
}

// Leaves out 0x7F, which is no trail byte. Values from 0x40 up overlap ASCII letters and the
// backslash, so two-byte characters have to be stepped over whole.
bool IsTrail(unsigned char c)
{
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

bool IsPair(const std::string& s, std::size_t pos, unsigned char first, unsigned char second)
{
    return At(s, pos) == first && At(s, pos + 1) == second;
}

// Characters that may follow "&", "@" or the inner sign of a plain English word.
bool IsWordTail(unsigned char c)
{
    switch (c) {
    case '!': case '\'': case '+': case '-': case '.': case '?': case '@': case '\\': case '_':
        return true;
    default:
        return IsAlnum(c);
    }
}

// The underscore is missing here because PlainWord has already taken it before it looks for a
// sign.
bool IsInnerSign(unsigned char c)
{
    switch (c) {
    case '!': case '\'': case '+': case '-': case '.': case '?': case '@': case '\\':
        return true;
    default:
        return false;
    }
}

// The wider two-byte character of English words: lead 0x81-0xFE, trail 0x40-0x7E or 0x80-0xFE.
bool IsWideWordChar(const std::string& s, std::size_t pos)
{
    const unsigned char lead = At(s, pos);
    const unsigned char trail = At(s, pos + 1);
    return lead >= 0x81 && lead <= 0xFE && ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFE));
}

// The position may equal the size of the text but not exceed it, or compare throws.
bool IsEscapeMark(const std::string& s, std::size_t pos)
{
    return s.compare(pos, 4, "$\t\t$") == 0;
}

// "$\t\t$", two-byte characters, "$\t\t$"; 0 when the run is not closed.
std::size_t EscapedRun(const std::string& s, std::size_t pos)
{
    if (!IsEscapeMark(s, pos))
        return 0;
    std::size_t p = pos + 4;
    while (IsWideWordChar(s, p))
        p += 2;
    // Both marks count: a run around one two-byte character is 4 + 2 + 4 = 10 bytes long.
    return IsEscapeMark(s, p) ? p + 4 - pos : 0;
}

// One piece of the two-byte English word form: letters, digits, "_", a two-byte character or an
// escaped run; with wide set only a two-byte character or an escaped run.
std::size_t WidePiece(const std::string& s, std::size_t pos, bool wide)
{
    if (IsWideWordChar(s, pos))
        return 2;
    if (const std::size_t run = EscapedRun(s, pos))
        return run;
    if (!wide && (IsAlnum(At(s, pos)) || At(s, pos) == '_'))
        return 1;
    return 0;
}

std::size_t WideWord(const std::string& s, std::size_t pos)
{
    std::size_t p = pos;
    // An ASCII start is accepted only if a two-byte character or escaped run follows the letters
    // and digits directly. Thus "ab" alone gives 0 and is left to PlainWord, while "ab", a
    // two-byte character and "c" give 5.
    if (At(s, p) != '_' && !WidePiece(s, p, true)) {
        while (IsAlnum(At(s, p)))
            ++p;
        if (p == pos || !WidePiece(s, p, true))
            return 0;
    }
    while (const std::size_t n = WidePiece(s, p, false))
        p += n;
    return p - pos;
}

// A word beginning with "_" that holds a "-": an error of its own.
std::size_t UnderscoreHyphenWord(const std::string& s, std::size_t pos)
{
    if (At(s, pos) != '_')
        return 0;
    std::size_t p = pos;
    bool hyphen = false;
    for (;;) {
        if (At(s, p) == '-') {
            hyphen = true;
            ++p;
        } else if (const std::size_t n = WidePiece(s, p, false)) {
            p += n;
        } else {
            break;
        }
    }
    return hyphen ? p - pos : 0;
}

// The mark alone is already a word of length 1.
std::size_t MarkedWord(const std::string& s, std::size_t pos)
{
    if (At(s, pos) != '&' && At(s, pos) != '@')
        return 0;
    std::size_t p = pos + 1;
    while (IsWordTail(At(s, p)))
        ++p;
    return p - pos;
}

std::size_t PlainWord(const std::string& s, std::size_t pos)
{
    if (!IsLetter(At(s, pos)))
        return 0;
    std::size_t p = pos + 1;
    while (IsAlnum(At(s, p)) || At(s, p) == '_')
        ++p;
    // The first sign opens the wider tail set, in which signs may repeat or end the word: "don't"
    // gives 5 and "U.S.A." gives 6.
    if (IsInnerSign(At(s, p))) {
        ++p;
        while (IsWordTail(At(s, p)))
            ++p;
    }
    return p - pos;
}

// One quoted piece: its length, or 0 with closed false when the quote is not closed on the line.
std::size_t QuotedPiece(const std::string& s, std::size_t pos, std::string& text, bool& closed)
{
    const char quote = static_cast<char>(At(s, pos));
    closed = true;
    std::size_t p = pos + 1;
    // Trail bytes start at 0x40, so none can be mistaken for a quote or a line feed.
    while (p < s.size() && s[p] != quote && s[p] != '\n')
        ++p;
    if (p >= s.size() || s[p] != quote) {
        closed = false;
        return 0;
    }
    // Inside double quotes, two single quotes stand for a double quote.
    for (std::size_t i = pos + 1; i < p; ++i) {
        // Both quotes must lie before the closing one. The source "a''b" in double quotes yields
        // a"b, yet the returned length is still the 6 bytes read.
        if (quote == '"' && s[i] == '\'' && i + 1 < p && s[i + 1] == '\'') {
            text += '"';
            ++i;
        } else {
            text += s[i];
        }
    }
    return p + 1 - pos;
}

bool IsQuote(unsigned char c)
{
    return c == '"' || c == '\'';
}

// Adjacent quoted pieces join into one word, whichever quote each uses: "ab"'cd' gives abcd with
// length 8.
std::size_t QuotedWord(const std::string& s, std::size_t pos, std::string& word, bool& bad)
{
    std::size_t p = pos;
    while (IsQuote(At(s, p))) {
        bool closed = true;
        const std::size_t n = QuotedPiece(s, p, word, closed);
        if (!closed) {
            bad = true;
            // Counted from the start of the word, so pieces already read fall into the error as
            // well.
            return RestOfLine(s, pos);
        }
        p += n;
    }
    // A word character touching the closing quote makes the whole run up to the next blank one
    // error, so scanning resumes at a clean boundary.
    if (IsAlnum(At(s, p)) || At(s, p) == '_' || IsWideWordChar(s, p)) {
        bad = true;
        while (p < s.size() && !IsBlank(s[p]) && s[p] != '\n')
            ++p;
    }
    return p - pos;
}

}  // namespace

bool IsDoubleByte(const std::string& s, std::size_t pos)
{
    const unsigned char lead = At(s, pos);
    return IsCodePageLeadByte(lead) && IsTrail(At(s, pos + 1));
}

bool IsWideSpace(const std::string& s, std::size_t pos)
{
    return IsPair(s, pos, 0x81, 0x40);
}

// Mode 0 lines keep their carriage return, so it has to count as a blank. The line feed does not,
// and loops test for it separately.
bool IsBlank(char c)
{
    return c == '\t' || c == '\r' || c == ' ';
}

bool IsKanaKanjiLetter(const std::string& s, std::size_t pos)
{
    if (!IsDoubleByte(s, pos))
        return false;
    const unsigned char lead = At(s, pos);
    if (lead == 0x82 || lead == 0x83 || (lead >= 0x88 && lead <= 0x9F) || lead >= 0xE0)
        return true;
    // The long vowel mark and the full-width plus sit among the signs of lead 0x81 but count as
    // letters. IsJapaneseSign relies on this to leave them out.
    return IsPair(s, pos, 0x81, 0x5B) || IsPair(s, pos, 0x81, 0x7B);
}

bool IsJapaneseSign(const std::string& s, std::size_t pos)
{
    if (!IsDoubleByte(s, pos))
        return false;
    const unsigned char lead = At(s, pos);
    if (lead >= 0x84 && lead <= 0x87)
        return true;
    return lead == 0x81 && !IsWideSpace(s, pos) && !IsKanaKanjiLetter(s, pos);
}

// A hyphen may follow but not begin a name.
std::size_t Name(const std::string& s, std::size_t pos)
{
    if (!IsLetter(At(s, pos)) && At(s, pos) != '_')
        return 0;
    std::size_t p = pos + 1;
    while (IsAlnum(At(s, p)) || At(s, p) == '_' || At(s, p) == '-')
        ++p;
    return p - pos;
}

std::size_t JapaneseWord(const std::string& s, std::size_t pos)
{
    std::size_t p = pos;
    while (IsKanaKanjiLetter(s, p))
        p += 2;
    return p - pos;
}

std::size_t Symbol(const std::string& s, std::size_t pos)
{
    const std::size_t name = Name(s, pos);
    const std::size_t word = JapaneseWord(s, pos);
    // A name starts with an ASCII byte and a Japanese word with a lead byte, so at most one of the
    // lengths is nonzero.
    return name > word ? name : word;
}

std::size_t Braced(const std::string& s, std::size_t pos)
{
    if (At(s, pos) != '{')
        return 0;
    std::size_t p = pos + 1;
    while (At(s, p) == '$' || At(s, p) == '/' || IsLetter(At(s, p)))
        ++p;
    // At least one character is needed between the braces: "{a/b}" gives 5, "{}" gives 0.
    return p > pos + 1 && At(s, p) == '}' ? p + 1 - pos : 0;
}

// The returned length covers all source bytes read, while kept receives only the headword itself.
// The two can differ, and a lone ")" even gives length 1 with kept empty.
std::size_t HeadwordText(const std::string& s, std::size_t pos, std::string& kept)
{
    kept.clear();
    if (s.compare(pos, 2, "__") == 0) {
        std::size_t p = pos + 2;
        while (IsAlnum(At(s, p)) || At(s, p) == '_')
            ++p;
        if (p == pos + 2)
            return 0;
        kept = s.substr(pos, p - pos);
        return p - pos;
    }
    if (IsQuote(At(s, pos))) {
        bool closed = true;
        const std::size_t n = QuotedPiece(s, pos, kept, closed);
        // Covers both an unclosed quote, length 0, and an empty pair, length 2.
        if (n <= 2) {
            kept.clear();
            return 0;
        }
        return n;
    }
    std::size_t p = pos;
    for (;;) {
        if (IsDoubleByte(s, p)) {
            kept.append(s, p, 2);
            // An opening bracket or plus is dropped only when a two-byte character follows;
            // otherwise the headword ends before it.
            p += 2;
        } else if (At(s, p) == '(' && IsDoubleByte(s, p + 1)) {
            ++p;
        } else if (At(s, p) == '+' && IsDoubleByte(s, p + 1)) {
            ++p;
        } else if (At(s, p) == '+' && At(s, p + 1) == '(' && IsDoubleByte(s, p + 2)) {
            p += 2;
        } else if (At(s, p) == ')') {
            ++p;
        } else if (At(s, p) == '<') {
            std::size_t q = p + 1;
            while (q < s.size() && s[q] != '>' && s[q] != '\n')
                ++q;
            // An unclosed "<" is not consumed and ends the headword. When closed, it is skipped
            // with its content: two characters followed by "<ab>" give length 8 and keep 4 bytes.
            if (At(s, q) != '>')
                break;
            p = q + 1;
        } else {
            break;
        }
    }
    return p - pos;
}

std::size_t EnglishWord(const std::string& s, std::size_t pos, std::string& word, bool& bad)
{
    word.clear();
    bad = false;
    if (IsQuote(At(s, pos)))
        return QuotedWord(s, pos, word, bad);
    const std::size_t error = UnderscoreHyphenWord(s, pos);
    std::size_t best = MarkedWord(s, pos);
    const std::size_t plain = PlainWord(s, pos);
    const std::size_t wide = WideWord(s, pos);
    if (plain > best)
        best = plain;
    if (wide > best)
        best = wide;
    // For "_a-b" the wide form stops at the hyphen with 2, the error form reaches 4 and wins. The
    // word stays empty then.
    if (error > best) {
        bad = true;
        return error;
    }
    if (best == 0)
        return 0;
    word = s.substr(pos, best);
    // A double quote directly after an unquoted word spoils the run up to the next blank: ab"cd
    // gives length 5, with word still holding ab.
    if (At(s, pos + best) == '"') {
        bad = true;
        std::size_t p = pos + best;
        while (p < s.size() && !IsBlank(s[p]) && s[p] != '\n')
            ++p;
        return p - pos;
    }
    return best;
}

// The line feed is not counted, so it remains for the caller to read.
std::size_t RestOfLine(const std::string& s, std::size_t pos)
{
    std::size_t p = pos;
    while (p < s.size() && s[p] != '\n')
        ++p;
    return p - pos;
}

}  // namespace JDSourceScan
