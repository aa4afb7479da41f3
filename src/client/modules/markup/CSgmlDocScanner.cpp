/*
 * Cuts a document instance into tokens for the parser, one for each call of Lex. Lex hands the
 * text at the current position to one of four scan functions, chosen by the top of a mode stack. A
 * scan function returns a token, -1 when it only skipped input or changed mode and Lex must go
 * round again, or 0 to end the scan. Take and Skip are what move the position, and both keep the
 * line number in the shared parse state. The state is one static object, so Reset must come before
 * the first Lex, and the text must stay alive until the next Reset.
 */
#include "modules/markup/CSgmlDocScanner.h"

#include "SgmlDocGrammar.hpp"
#include "modules/markup/CSgmlDocument.h"
#include "modules/markup/CSpPool.h"
#include "modules/markup/SgmlParseState.h"
#include "modules/markup/SgmlScanSupport.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

using namespace SgmlScan;

// kContent is the bottom of the stack, set by Reset. The others are pushed over it and left when
// their closing mark is met.
enum Mode { kContent, kTag, kRaw, kDecl };

// Reset sets every field, so a new field must be added there too or it leaks from one scan into
// the next.
struct State
{
    const char* pText = nullptr;
    size_t nLength = 0;
    size_t nPos = 0;
    int64_t nBase = 0;
    CModeStack modes;
    int nNetOpen = 0;  // start tags closed by a lone "/" whose null end tag is still to come
    int nIncluded = 0;  // open included marked sections
    bool bStartTag = false;  // the open tag is a start tag
    bool bValue = false;  // an attribute value follows ("=" seen)
    std::string rawName;  // SCRIPT or STYLE while its content is read raw
    size_t nPendingEnd = 0;  // length of the "]]>" of a skipped section still to be returned
    bool bEnded = false;
    std::string tokenText;
} g;

const char* Here() { return g.pText + g.nPos; }
size_t Rest() { return g.nLength - g.nPos; }

// The scanned text has no terminator after a name, so the copy adds one. A null from the pool is
// passed on, which leaves a WORD without text.
char* CopyText(const char* text, size_t n)
{
    char* copy = static_cast<char*>(SpPoolAlloc(n + 1, 1));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, text, n);
    copy[n] = '\0';
    return copy;
}

// Takes n bytes as the token's text, counting its line breaks.
int Take(int token, size_t n, SGMLDOC_LTYPE& location)
{
    // Columns are byte offsets in the file, the last one past the end: with base 100, position 5
    // and n = 3 they are 105 and 108.
    location.first_column = static_cast<int>(g.nBase + static_cast<int64_t>(g.nPos));
    // Text and line breaks are read at Here(), so both steps must come before nPos moves. A long
    // token keeps only its first 128 bytes here.
    g.tokenText.assign(Here(), std::min<size_t>(n, 128));
    SgmlState().nLine += CountLineBreaks(Here(), n);
    g.nPos += n;
    location.last_column = static_cast<int>(g.nBase + static_cast<int64_t>(g.nPos));
    return token;
}

// Passes over input that yields no token; its line breaks still count, or later messages would
// name the wrong line.
void Skip(size_t n)
{
    SgmlState().nLine += CountLineBreaks(Here(), n);
    g.nPos += n;
}

size_t NameLength(const char* p, size_t rest)
{
    if (rest == 0 || !IsNameStart(p[0])) return 0;
    size_t n = 1;
    while (n < rest && IsNameChar(p[n])) ++n;
    return n;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ToUpper(x) == ToUpper(y); });
}

// The false result lets Push and Leave end in one expression. bEnded makes Lex report the end of
// input from then on, and bFailed makes the whole document parse fail.
bool Fail(const char* message)
{
    if (SgmlState().pDocument != nullptr) SgmlState().pDocument->Error(message);
    SgmlState().bFailed = true;
    g.bEnded = true;
    return false;
}

bool Push(int mode) { return g.modes.Push(mode) || Fail("字句解析条件用スタックオーバーフロー\n"); }
bool Leave(int mode) { return g.modes.Leave(mode) || Fail("字句解析条件用スタックアンダーフロー\n"); }

// The length of "&name" or "&#number" with an optional ";" or line break, or 0.
size_t ReferenceLength(const char* p, size_t rest, bool& character)
{
    // p[0] is taken to be "&". Examples: "&amp;" gives 5, "&#65;" gives 5, and "&" before a blank
    // gives 0, so that the caller treats it as data.
    character = rest >= 2 && p[1] == '#';
    size_t n = character ? 2 : 1;
    if (character && n < rest && IsDigit(p[n])) {
        while (n < rest && IsDigit(p[n])) ++n;
    } else {
        const size_t name = NameLength(p + n, rest - n);
        if (name == 0) return 0;
        n += name;
    }
    // At most one terminator belongs to the reference, and CR LF counts as one although it is two
    // bytes.
    if (n < rest && (p[n] == ';' || p[n] == '\n')) ++n;
    else if (n + 1 < rest && p[n] == '\r' && p[n + 1] == '\n') n += 2;
    else if (n < rest && p[n] == '\r') ++n;
    return n;
}

// At "<![": an included section, or a section skipped up to its matching "]]>".
int MarkedSection(SGMLDOC_LTYPE& location)
{
    const std::string_view rest(Here(), Rest());
    // Steps over "<![". For "<![ INCLUDE [" the keyword runs from 4 to 11 and the bracket is at
    // 12, so the token takes 13 bytes and the section's content is scanned as usual.
    size_t i = 3;
    while (i < rest.size() && IsBlank(rest[i])) ++i;
    size_t k = i;
    while (k < rest.size() && IsAsciiLetter(rest[k])) ++k;
    size_t j = k;
    while (j < rest.size() && IsBlank(rest[j])) ++j;
    if (j < rest.size() && rest[j] == '[' && EqualsNoCase(rest.substr(i, k - i), "INCLUDE")) {
        ++g.nIncluded;
        return Take(MS_INCLUDE, j + 1, location);
    }
    const size_t open = rest.find('[', 3);
    // Without a second bracket this is no section, and its three characters become data.
    if (open == std::string_view::npos) return Take(DATA, 3, location);
    // Nested sections must not end the outer one: in "<![X[a<![Y[b]]>c]]>" the depth goes 1, 2, 1,
    // 0 and the scan stops at the last "]]>".
    size_t depth = 1;
    size_t at = open + 1;
    while (at < rest.size()) {
        if (rest.compare(at, 3, "<![") == 0) {
            ++depth;
            at += 3;
        } else if (rest.compare(at, 3, "]]>") == 0) {
            if (--depth == 0) break;
            at += 3;
        } else {
            ++at;
        }
    }
    const int token = Take(MS_START, open + 1, location);
    // The skipped content goes with no token; the closing is returned next.
    Skip(at - (open + 1));
    // When the input ran out before the closing mark, no MS_END follows.
    g.nPendingEnd = at < rest.size() ? 3 : 0;
    return token;
}

// Tries each kind of markup in turn; whatever matches none of them falls through to the data run
// at the end.
int ScanContent(SGMLDOC_LTYPE& location)
{
    const char* p = Here();
    const size_t rest = Rest();
    const char c = p[0];
    if (c == '<') {
        if (rest >= 2 && p[1] == '?') {
            // The instruction ends at the first ">", or takes the rest of the input when there is
            // none.
            const char* close = static_cast<const char*>(std::memchr(p, '>', rest));
            Skip(close != nullptr ? static_cast<size_t>(close - p) + 1 : rest);
            return -1;
        }
        if (rest >= 4 && std::memcmp(p, "<!--", 4) == 0) {
            const std::string_view text(p, rest);
            // The search starts behind the opening mark, so the dashes of "<!-->" do not serve as
            // its end as well.
            const size_t end = text.find("-->", 4);
            return Take(COMMENT, end == std::string_view::npos ? rest : end + 3, location);
        }
        if (rest >= 3 && std::memcmp(p, "<!>", 3) == 0) return Take(COMMENT, 3, location);
        if (rest >= 3 && std::memcmp(p, "<![", 3) == 0) return MarkedSection(location);
        if (rest >= 2 && p[1] == '!') {
            const size_t n = NameLength(p + 2, rest - 2);
            const std::string_view word(p + 2, n);
            const int token = EqualsNoCase(word, "USEMAP") ? USEMAP_OPEN : EqualsNoCase(word, "USELINK") ? USELINK_OPEN : 0;
            if (token != 0) {
                if (!Push(kDecl)) return 0;
                return Take(token, n + 2, location);
            }
        }
        // "</" counts as an end tag only before a name. Just the two characters are taken; the
        // name follows as a WORD in tag mode.
        if (rest >= 2 && p[1] == '/' && NameLength(p + 2, rest - 2) > 0) {
            if (!Push(kTag)) return 0;
            g.bStartTag = false;
            g.bValue = false;
            return Take(ETAGO, 2, location);
        }
        const size_t name = NameLength(p + 1, rest - 1);
        if (name > 0) {
            const std::string_view word(p + 1, name);
            if (EqualsNoCase(word, "SCRIPT") || EqualsNoCase(word, "STYLE")) {
                // The content after the tag is data up to the element's end tag.
                if (!Push(kRaw)) return 0;
                g.rawName.assign(word);
            }
            // Tag mode goes on top of raw mode, so the attributes are scanned first and raw
            // reading starts once the tag closes.
            if (!Push(kTag)) return 0;
            g.bStartTag = true;
            g.bValue = false;
            return Take(STAGO, 1, location);
        }
    }
    if (c == '&') {
        bool character = false;
        const size_t n = ReferenceLength(p, rest, character);
        if (n > 0) return Take(character ? CHAR_REF : ENTITY_REF, n, location);
    }
    // A bracket always makes a token of its own, so that a closing "]]>" is noticed wherever it
    // stands. Outside an included section "a]]>b" gives "a", "]", "]" and ">b".
    if (c == ']') {
        if (g.nIncluded > 0 && rest >= 3 && std::memcmp(p, "]]>", 3) == 0) {
            --g.nIncluded;
            return Take(MS_END, 3, location);
        }
        return Take(DATA2, 1, location);
    }
    if (c == '\r') return Take(DATA2, rest >= 2 && p[1] == '\n' ? 2 : 1, location);
    if (c == '\n') return Take(DATA2, 1, location);
    // In "<b/text/" the first slash closes the start tag and raises the count to 1; the second is
    // the end tag and lowers it to 0. With no such tag open a slash is plain data.
    if (c == '/' && g.nNetOpen > 0) {
        --g.nNetOpen;
        return Take(NET, 1, location);
    }
    // The first character is taken unseen, since a "<" or "&" that opened nothing must still be
    // consumed for the scan to advance. The run stops before a JIS escape so that Lex can report
    // it.
    size_t n = 1;
    while (n < rest) {
        const char d = p[n];
        if (d == '<' || d == '&' || d == '\r' || d == '\n' || d == ']' || (d == '/' && g.nNetOpen > 0) ||
            IsJisEscape(p + n, rest - n)) {
            break;
        }
        ++n;
    }
    return Take(DATA, n, location);
}

int ScanTag(SGMLDOC_STYPE& value, SGMLDOC_LTYPE& location)
{
    const char* p = Here();
    const size_t rest = Rest();
    const char c = p[0];
    if (IsBlank(c)) {
        size_t n = 1;
        while (n < rest && IsBlank(p[n])) ++n;
        Skip(n);
        return -1;
    }
    if (c == '>' || (c == '/' && rest >= 2 && p[1] == '>')) {
        if (!Leave(kTag)) return 0;
        // "<script ... />" has no content to read raw.
        if (c == '/' && g.modes.Top() == kRaw && !Leave(kRaw)) return 0;
        return Take(TAGC, c == '>' ? 1 : 2, location);
    }
    if (c == '<') {
        // A tag left open: the tag mode ends and the parser recovers from this token.
        if (!Leave(kTag)) return 0;
        if (g.modes.Top() == kRaw && !Leave(kRaw)) return 0;
        // The empty token consumes nothing: the same "<" is scanned next in content mode.
        return Take(BAD, 0, location);
    }
    if (c == '/' && !g.bValue) {
        if (!Leave(kTag)) return 0;
        // Only a start tag leaves a later "/" to wait for; an end tag closed this way does not.
        if (g.bStartTag) ++g.nNetOpen;
        return Take(NET, 1, location);
    }
    if (c == '=') {
        g.bValue = true;
        return Take('=', 1, location);
    }
    // The flag covers one token. Blanks have returned above without clearing it, so in "href =
    // a/b" the value is still taken whole as "a/b".
    const bool isValue = g.bValue;
    g.bValue = false;
    if (c == '\'' || c == '"') {
        // A quoted value ends at its mark, or before JIS text, which ends the input.
        size_t n = 1;
        while (n < rest && p[n] != c && !IsJisEscape(p + n, rest - n)) ++n;
        return Take(VALUE, n < rest && p[n] == c ? n + 1 : n, location);
    }
    if (c == '(') {
        // The first character is "(", so depth is at least 1 before any ")" lowers it. "(a|(b))"
        // is one token of 7 bytes, and an unclosed group takes the rest.
        size_t depth = 0;
        size_t n = 0;
        for (; n < rest; ++n) {
            if (p[n] == '(') ++depth;
            if (p[n] == ')' && --depth == 0) break;
        }
        return Take(GROUP, n < rest ? n + 1 : rest, location);
    }
    if (c == '#') {
        const size_t name = NameLength(p + 1, rest - 1);
        if (name > 0) {
            // Any other "#name" is passed on as a word that keeps its "#".
            if (EqualsNoCase(std::string_view(p + 1, name), "DEFAULT")) return Take(RESERVED, name + 1, location);
            value.text = CopyText(p, name + 1);
            return Take(WORD, name + 1, location);
        }
    }
    const size_t name = NameLength(p, rest);
    // An unquoted attribute value may hold "/" (a path or address); elsewhere a name ends at it.
    size_t n = 0;
    while (n < rest) {
        const char d = p[n];
        if (IsBlank(d) || d == '>' || d == '<' || d == '"' || d == '\'' || d == '=' || IsJisEscape(p + n, rest - n)) break;
        // A slash right before ">" belongs to the tag's end: "src=a/>" gives "a" and then "/>".
        if (d == '/' && (!isValue || n == 0 || (n + 1 < rest && p[n + 1] == '>'))) break;
        ++n;
    }
    // The run is a WORD, with its text copied, only when all of it is a name. A VALUE carries just
    // its location.
    if (name > 0 && name == n) {
        value.text = CopyText(p, name);
        return Take(WORD, name, location);
    }
    if (n == 0) n = 1;
    return Take(VALUE, n, location);
}

// Returns everything up to the matching end tag as one data token; the next call then finds that
// tag at 0.
int ScanRaw(SGMLDOC_LTYPE& location)
{
    const std::string_view rest(Here(), Rest());
    size_t at = 0;
    for (;;) {
        at = rest.find("</", at);
        if (at == std::string_view::npos) break;
        const size_t n = NameLength(rest.data() + at + 2, rest.size() - at - 2);
        // The whole name must match, so within SCRIPT neither "</b>" nor "</scripts>" ends the
        // content.
        if (n > 0 && EqualsNoCase(rest.substr(at + 2, n), g.rawName)) break;
        at += 2;
    }
    if (at == 0) {
        // The end tag: the raw mode ends and the tag is scanned again in content mode.
        if (!Leave(kRaw)) return 0;
        return -1;
    }
    return Take(DATA, at == std::string_view::npos ? rest.size() : at, location);
}

int ScanDecl(SGMLDOC_STYPE& value, SGMLDOC_LTYPE& location)
{
    const char* p = Here();
    const size_t rest = Rest();
    const char c = p[0];
    if (c == '>') {
        if (!Leave(kDecl)) return 0;
        return Take(MDC, 1, location);
    }
    if (c == '-' && rest >= 2 && p[1] == '-') {
        const std::string_view text(p, rest);
        // The search starts behind the opening dashes; an unclosed comment takes the rest of the
        // input.
        const size_t end = text.find("--", 2);
        Skip(end == std::string_view::npos ? rest : end + 2);
        return -1;
    }
    if (c == '#') {
        const size_t name = NameLength(p + 1, rest - 1);
        const std::string_view word(p + 1, name);
        const int token = EqualsNoCase(word, "DEFAULT") ? RESERVED : EqualsNoCase(word, "EMPTY") ? R_EMPTY
                          : EqualsNoCase(word, "RESTORE")  ? R_RESTORE
                          : EqualsNoCase(word, "INITIAL")  ? R_INITIAL
                                                           : 0;
        if (token != 0) return Take(token, name + 1, location);
    }
    if (c == '(') {
        // Unlike a group in a tag, this one ends at the first ")" without counting nested ones.
        const char* close = static_cast<const char*>(std::memchr(p, ')', rest));
        return Take(GROUP, close != nullptr ? static_cast<size_t>(close - p) + 1 : rest, location);
    }
    // A leading "%" stays part of the word.
    const size_t start = c == '%' ? 1 : 0;
    const size_t name = NameLength(p + start, rest - start);
    if (name > 0) {
        value.text = CopyText(p, start + name);
        return Take(WORD, start + name, location);
    }
    // Anything else, blanks included, is dropped a byte at a time.
    Skip(1);
    return -1;
}

}  // namespace

// The text is not copied, and a null text with length 0 detaches the scanner from it. The line
// number is left alone: the caller sets it to the line at which the text begins.
void CSgmlDocScanner::Reset(const char* text, size_t length, int64_t base)
{
    g.pText = text;
    g.nLength = length;
    g.nPos = 0;
    g.nBase = base;
    g.modes.Reset(kContent);
    g.nNetOpen = 0;
    g.nIncluded = 0;
    g.bStartTag = false;
    g.bValue = false;
    g.rawName.clear();
    g.nPendingEnd = 0;
    g.bEnded = false;
    g.tokenText.clear();
}

const std::string& CSgmlDocScanner::TokenText() { return g.tokenText; }

int CSgmlDocScanner::Lex(SGMLDOC_STYPE& value, SGMLDOC_LTYPE& location)
{
    // Cleared for each token, so that one without text does not carry the pointer of an earlier
    // one.
    value.text = nullptr;
    for (;;) {
        if (g.bEnded || g.nPos >= g.nLength) {
            g.tokenText.clear();
            location.first_column = location.last_column = static_cast<int>(g.nBase + static_cast<int64_t>(g.nPos));
            return 0;
        }
        // Must come before the mode switch: a skipped section is not counted in nIncluded, so
        // content mode would read its "]]>" as data.
        if (g.nPendingEnd > 0) {
            const size_t n = g.nPendingEnd;
            g.nPendingEnd = 0;
            return Take(MS_END, n, location);
        }
        // Checked before each token, whatever the mode. After the message the parser sees an
        // ordinary end of input.
        if (IsJisEscape(Here(), Rest())) {
            if (SgmlState().pDocument != nullptr) {
                SgmlState().pDocument->Error("入力ファイルはJISコードでエンコードされています。");
            }
            g.bEnded = true;
            continue;
        }
        int token = -1;
        switch (g.modes.Top()) {
        case kTag: token = ScanTag(value, location); break;
        case kRaw: token = ScanRaw(location); break;
        case kDecl: token = ScanDecl(value, location); break;
        default: token = ScanContent(location); break;
        }
        if (token == -1) continue;
        if (token == 0) {
            g.bEnded = true;
            continue;
        }
        return token;
    }
}
