/*
 * Cuts a Shift JIS text into sentences and writes them one per output line: a kind character, a
 * mark telling how the text before it ended, the sentence, and an LF. SplitSentences takes the
 * input line by line; the splitter first judges the line as a whole, by its letters and by its
 * length against a running average, then feeds its characters into the sentence being built, which
 * may go on over several lines. The average lives in file-level variables that persist between
 * calls, so how a line is judged depends on the texts split before it until ResetLineStatistics
 * runs.
 */
#include "api/SentenceSplitter.h"

#include <cstring>
#include <string>

namespace {

// Adaptive line statistics: a line is short against the average length of the lines seen.
int g_lineCount = 10;
// The start values stand for ten lines of 80 bytes, which damps the first real ones: a first line
// of 20 bytes gives 820 / 11 = 74.
int g_lineTotal = 800;
int g_lineAverage = 80;

constexpr std::size_t kMaxSentenceBytes = 1023;
constexpr int kLimitMargin = 6;

// Character classes of ClassifySplitChar. Many tests compare ranges (IsWide, IsJapanese, IsCloser,
// the four ASCII brackets, the nine wide ones), so the numeric order matters and a class cannot be
// renumbered on its own. Some classes are returned as plain numbers without a constant, such as
// 0x2E, which lies between kHiragana and kKanji.
constexpr int kEnd = 0;
constexpr int kSpace = 1;
constexpr int kTab = 2;
constexpr int kDigit = 3;
constexpr int kUpper = 4;
constexpr int kLower = 5;
constexpr int kComma = 6;
constexpr int kPeriod = 7;
constexpr int kRule = 0x0F;
constexpr int kLabelMark = 0x10;
constexpr int kLabelMarkB = 0x11;
constexpr int kStop = 0x12;
constexpr int kOpenBracket = 0x14;
constexpr int kCloseBracket = 0x18;
constexpr int kWideSpace = 0x29;
constexpr int kWideDigit = 0x2A;
constexpr int kWideUpper = 0x2B;
constexpr int kWideLower = 0x2C;
constexpr int kHiragana = 0x2D;
constexpr int kKanji = 0x2F;
constexpr int kWidePeriod = 0x31;
constexpr int kWideCloseQuoteA = 0x34;
constexpr int kWideCloseQuoteB = 0x35;
constexpr int kWideDash = 0x36;
constexpr int kMiddleDot = 0x37;
constexpr int kWideSymbol = 0x38;
constexpr int kWideStop = 0x3A;
constexpr int kWideOpen = 0x3F;
constexpr int kWideClose = 0x53;
constexpr int kWideCloseLast = 0x5B;
constexpr int kProtectOpenA = 0x65;
constexpr int kProtectOpenB = 0x66;
constexpr int kProtectCloseA = 0x67;
constexpr int kProtectCloseB = 0x68;
constexpr int kForcedBreak = 0x69;

bool IsLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

int ClassifyDoubleByte(unsigned code)
{
    // In Shift JIS these closing brackets directly follow their opening ones, so one table serves
    // both. 0x8175 at index 6 gives kWideOpen + 6 = 0x45 and its partner 0x8176 gives kWideClose +
    // 6 = 0x59, a value MatchListLabel tests by number.
    static const unsigned kOpening[] = {0x8169, 0x816B, 0x816D, 0x816F, 0x8171, 0x8173, 0x8175, 0x8177, 0x8179};
    for (int i = 0; i < 9; ++i) {
        if (code == kOpening[i])
            return kWideOpen + i;
        if (code == kOpening[i] + 1)
            return kWideClose + i;
    }
    const unsigned lead = code >> 8;
    switch (code) {
    case 0x8140: return kWideSpace;
    case 0x8141:
    case 0x8143: return 0x30;
    case 0x8144: return kWidePeriod;
    case 0x8165: return 0x32;
    case 0x8167: return 0x33;
    case 0x8166: return kWideCloseQuoteA;
    case 0x8168: return kWideCloseQuoteB;
    case 0x815C:
    case 0x815D:
    case 0x8160:
    case 0x817C:
    case 0x8181: return kWideDash;
    case 0x8145: return kMiddleDot;
    case 0x8142:
    case 0x8146:
    case 0x8147:
    case 0x8148:
    case 0x8149: return kWideStop;
    case 0x815B: return 0x2E;
    default: break;
    }
    if (code >= 0x8196 && code <= 0x81A6)
        return kWideSymbol;
    if (code >= 0x824F && code <= 0x8258)
        return kWideDigit;
    if (code >= 0x8260 && code <= 0x8279)
        return kWideUpper;
    if (code >= 0x8281 && code <= 0x829A)
        return kWideLower;
    if (code >= 0x829F && code <= 0x82F1)
        return kHiragana;
    if (code >= 0x8340 && code <= 0x8396)
        return 0x2E;
    if (lead == 0x84 || (lead >= 0x88 && lead <= 0x9F) || lead >= 0xE0)
        return kKanji;
    return 0x3B;
}

bool IsEndMarker(const unsigned char* p)
{
    return std::strncmp(reinterpret_cast<const char*>(p), "\\[</a>\\]", 8) == 0 ||
           std::strncmp(reinterpret_cast<const char*>(p), "\\[</A>\\]", 8) == 0;
}

bool IsWide(int c)
{
    return c >= 0x1F && c <= 0x63;
}

bool IsJapanese(int c)
{
    return c >= kHiragana && c <= kKanji;
}

bool IsSpaceClass(int c)
{
    return c == kSpace || c == kTab || c == kWideSpace;
}

bool IsCloser(int c)
{
    return (c >= kCloseBracket && c <= kCloseBracket + 3) || c == kWideCloseQuoteA || c == kWideCloseQuoteB ||
           (c >= kWideClose && c <= kWideCloseLast);
}

// The flags say what the line holds outside protected groups: 8 wide characters; 2 letters with
// nothing but digits, spaces and up to four marks; 4 other lines with letters; 1 neither letters
// nor wide characters. Added to these, 0x10 means capitalised like a heading and 0x40 short. The
// length counts bytes, protected groups included.
struct LineInfo {
    int flags = 0;
    int length = 0;
};

// Counts the line's letters, marks, other characters and words outside protected groups.
LineInfo ClassifyLine(int level, const unsigned char* p, const unsigned char* end)
{
    int upper = 0;
    int lower = 0;
    int marks = 0;
    int others = 0;
    int words = 0;
    int capitalised = 0;
    bool wide = false;
    int depth = 0;
    bool afterSpace = true;
    LineInfo info;
    while (p < end) {
        int n = 0;
        const int c = ClassifySplitChar(p, n);
        info.length += n;
        if (c == kProtectOpenA || c == kProtectOpenB) {
            ++depth;
        } else if (c == kProtectCloseA || c == kProtectCloseB) {
            depth = depth > 0 ? depth - 1 : 0;
        } else if (depth == 0) {
            if (IsWide(c))
                wide = true;
            if (c == kUpper || c == kWideUpper)
                ++upper;
            else if (c == kLower || c == kWideLower)
                ++lower;
            else if (c == kRule || c == kLabelMarkB || c == kWideDash)
                ++marks;
            else if (!IsSpaceClass(c) && c != kDigit && c != kWideDigit)
                ++others;
            if (afterSpace && !IsSpaceClass(c)) {
                if (c == kUpper || c == kDigit) {
                    ++words;
                    capitalised += c == kUpper ? 1 : 0;
                } else if (c == kLower) {
                    // A lowercase word counts only with at least four bytes up to the next space,
                    // so "of" and "the" do not weigh against a heading.
                    const void* space = std::memchr(p, ' ', static_cast<std::size_t>(end - p));
                    const auto distance = space == nullptr ? end - p : static_cast<const unsigned char*>(space) - p;
                    words += distance >= 4 ? 1 : 0;
                }
            }
            afterSpace = IsSpaceClass(c);
        }
        p += n;
    }
    if (wide) {
        info.flags = 8;
    } else if (upper > 0) {
        info.flags = lower == 0 && others == 0 && marks <= 4 ? 0x12 : lower > 0 && others == 0 && marks <= 4 ? 2 : 4;
    } else if (lower > 0) {
        info.flags = others == 0 && marks <= 4 ? 2 : 4;
    } else {
        info.flags = 1;
    }
    // A heading has at least two thirds of its counted words capitalised. "The History of Modern
    // Japan" counts 4 words, 4 capitalised, and 8 <= 12 holds; "The history of modern Japan"
    // counts 4 and 2, and 8 <= 6 fails.
    if ((info.flags & 6) != 0 && capitalised >= 1 && words * 2 <= capitalised * 3)
        info.flags |= 0x10;
    // Lines of narrow letters count as short whatever their length. A wide line is short below
    // half the average, or from level 8 on when twice the level added to its length stays below
    // the average: level 9 and 61 bytes give 79 against 80.
    if ((info.flags & 0x0E) != 0 &&
        ((info.flags & 6) != 0 || info.length < g_lineAverage / 2 ||
         (level > 7 && info.length + 2 * level < g_lineAverage)))
        info.flags |= 0x40;
    // Done after the test, so a line is measured against the lines before it and not against
    // itself.
    g_lineTotal += info.length;
    ++g_lineCount;
    g_lineAverage = g_lineTotal / g_lineCount;
    return info;
}

// The list label at p: its byte length (0 for none) and whether a tab or two spaces follow it.
int MatchListLabel(const unsigned char* p, const unsigned char* end, bool& spaced)
{
    spaced = false;
    int n = 0;
    int c = ClassifySplitChar(p, n);
    const unsigned char* q = p;
    auto followedBySpace = [&](const unsigned char* at) {
        if (at >= end)
            return false;
        int m = 0;
        const int after = ClassifySplitChar(at, m);
        if (after == kTab || (after == kSpace && at + 1 < end && at[1] == ' '))
            spaced = true;
        return IsSpaceClass(after);
    };
    // A run such as "**" is one label. A "$" directly before a digit is left out, so "$5" stays
    // text.
    if ((c == kLabelMark || c == kLabelMarkB) && !(p[0] == '$' && p + 1 < end && p[1] >= '0' && p[1] <= '9')) {
        while (q < end && (c == kLabelMark || c == kLabelMarkB)) {
            q += n;
            c = q < end ? ClassifySplitChar(q, n) : kEnd;
        }
        followedBySpace(q);
        return static_cast<int>(q - p);
    }
    if (c == kMiddleDot || c == kWideSymbol) {
        while (q < end && (c == kMiddleDot || c == kWideSymbol)) {
            q += n;
            c = q < end ? ClassifySplitChar(q, n) : kEnd;
        }
        followedBySpace(q);
        return static_cast<int>(q - p);
    }
    if ((c >= kOpenBracket && c < kCloseBracket) || (c >= kWideOpen && c < kWideOpen + 9)) {
        q += n;
        int inner = 0;
        while (q < end) {
            c = ClassifySplitChar(q, n);
            if (c == kDigit || c == kUpper || c == kLower || c == kWideDigit || c == kWideUpper || c == kWideLower) {
                q += n;
                ++inner;
                continue;
            }
            break;
        }
        if (inner == 0 || q >= end || !((c >= kCloseBracket && c <= kCloseBracket + 3) || (c >= kWideClose && c <= kWideCloseLast)))
            return 0;
        // Corner brackets also quote words in Japanese, so they make a label only when a space
        // follows.
        const bool corner = c == 0x59 || c == 0x5A;
        q += n;
        if (!followedBySpace(q) && corner)
            return 0;
        return static_cast<int>(q - p);
    }
    // Digits and letters, at most one letter in a row, then a period-like mark and a space.
    int letters = 0;
    int inner = 0;
    while (q < end) {
        c = ClassifySplitChar(q, n);
        if (c == kDigit || c == kWideDigit) {
            letters = 0;
        } else if (c == kUpper || c == kLower || c == kWideUpper || c == kWideLower) {
            if (++letters > 1)
                return 0;
        } else {
            break;
        }
        q += n;
        ++inner;
    }
    if (inner == 0 || q >= end || !(c == kPeriod || c == kStop || c == kWidePeriod))
        return 0;
    // The space tells a label from a number: "1. " matches, while "1.5" does not because a digit
    // follows the period.
    q += n;
    if (!followedBySpace(q))
        return 0;
    return static_cast<int>(q - p);
}

// The output being built and the sentence being read.
class Splitter {
public:
    Splitter(int limit, std::string& out) : m_limit(limit), m_out(out) { m_out.clear(); }

    bool Full() const { return m_full; }

    void Line(int level, const unsigned char* p, const unsigned char* end)
    {
        const LineInfo info = ClassifyLine(level, p, end);
        const bool isShort = (info.flags & 0x40) != 0;
        // The kind of sentences begun on this line is ' ' for a line with wide characters and 'i'
        // for others; a heading comes out as 't' if nothing was read before it.
        char kind = info.flags & 0x10 && m_sentences == 0 && m_text.empty() ? 'T' : ' ';
        if ((info.flags & 7) != 0)
            kind = kind == 'T' ? 't' : 'i';
        m_lineKind = kind;
        bool endAtLineEnd = false;
        // A line without wide characters stands by itself: the open sentence ends before it, and
        // its own last one at its end. A short wide line still continues the open sentence but
        // closes it at its end, as the last line of a paragraph would. A long wide line can leave
        // its last sentence open for the next line.
        if (((info.flags & 7) != 0 && !isShort) || (info.flags & 6) != 0) {
            Close();
            m_nextMark = 'P';
            endAtLineEnd = true;
        } else if (isShort && (info.flags & 9) != 0) {
            endAtLineEnd = true;
        }
        m_pending = 0;
        m_pendingWide = false;
        // A protected group left open ends with its line; otherwise one missing close would
        // suppress breaks in the lines that follow.
        m_depth = 0;
        m_labelAllowed = true;
        while (p < end && !m_full) {
            int n = 0;
            const int c = ClassifySplitChar(p, n);
            p = Char(c, p, n, end);
        }
        if (endAtLineEnd || m_lastStop)
            Close('P');
        else if (!m_text.empty())
            m_pending = m_lastWide ? 0 : 1;
    }

    void Finish()
    {
        Close();
    }

private:
    // Handles one character of class c and returns where to read on, which can lie beyond it when
    // a label or closing brackets were taken along. Spaces are counted and not written until a
    // visible character follows, so trailing ones vanish. Protected group marks are written like
    // text, but inside a group neither stops nor tabs break the sentence.
    const unsigned char* Char(int c, const unsigned char* p, int n, const unsigned char* end)
    {
        if (c == kProtectOpenA || c == kProtectOpenB) {
            ++m_depth;
        } else if (c == kProtectCloseA || c == kProtectCloseB) {
            m_depth = m_depth > 0 ? m_depth - 1 : 0;
        } else if (m_depth == 0 && c == kForcedBreak) {
            Close(' ');
            return p + n;
        } else if (c == kSpace || c == kWideSpace || (c == kTab && m_depth > 0)) {
            m_pending += n;
            m_pendingWide = m_pendingWide || c == kWideSpace;
            return p + n;
        } else if (c == kTab) {
            Close('S');
            m_pending = 0;
            return p + n;
        }
        // More than three bytes of space with a wide one among them separate two sentences: two
        // wide spaces (4 bytes) do, one wide and one ASCII space (3) do not. Other runs shrink to
        // one space.
        if (m_pending > 3 && m_pendingWide && m_depth == 0 && !m_text.empty())
            Close('S');
        else if (m_pending > 0 && !m_text.empty())
            m_text += ' ';
        m_pending = 0;
        m_pendingWide = false;
        if (m_text.empty()) {
            // Kind and mark are fixed at the first character, since the sentence may run on into a
            // line of another kind.
            m_kind = m_lineKind;
            m_mark = m_nextMark;
            if (m_labelAllowed && m_depth == 0) {
                bool spaced = false;
                const int label = MatchListLabel(p, end, spaced);
                if (label > 0) {
                    const bool hasSpace = std::memchr(p, ' ', static_cast<std::size_t>(label)) != nullptr;
                    m_text.assign(reinterpret_cast<const char*>(p), static_cast<std::size_t>(label));
                    if (!hasSpace)
                        m_kind = m_kind == ' ' || m_kind == 'T' ? 'L' : 'l';
                    Close(spaced ? 'S' : 'P');
                    m_labelAllowed = false;
                    return p + label;
                }
            }
            m_labelAllowed = false;
        }
        m_text.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));
        m_lastWide = IsWide(c);
        m_lastStop = false;
        const unsigned char* next = p + n;
        int m = 0;
        const int after = next < end ? ClassifySplitChar(next, m) : kEnd;
        if (m_depth == 0) {
            if (c == kStop) {
                // A space or the line end must follow, so "10:30" stays whole.
                if (after == kEnd || IsSpaceClass(after))
                    Break(' ');
                else
                    m_lastStop = false;
            } else if (c == kPeriod) {
                if (IsJapanese(after) || IsJapanese(m_previous)) {
                    Break(' ');
                } else if (after == kEnd || IsSpaceClass(after)) {
                    const std::size_t space = m_text.rfind(' ');
                    const std::string token = m_text.substr(space == std::string::npos ? 0 : space + 1);
                    const unsigned char* q = next;
                    while (q < end && *q == ' ')
                        ++q;
                    int k = 0;
                    const int nextClass = q < end ? ClassifySplitChar(q, k) : kSpace;
                    // At the line end the sentence is not closed here: m_lastStop makes Line close
                    // it and set mark 'P' for the next one.
                    if (after == kEnd)
                        m_lastStop = true;
                    else if (IsSentencePeriod(token, nextClass))
                        Break(' ');
                }
            } else if (c == kWideStop || (c == kWidePeriod && !(after >= kWideDigit && after <= kWideLower))) {
                // Closing brackets and quotes are drawn into the sentence that the stop ends, not
                // left to begin the next.
                while (next < end && IsCloser(ClassifySplitChar(next, m))) {
                    m_text.append(reinterpret_cast<const char*>(next), static_cast<std::size_t>(m));
                    next += m;
                }
                Break(' ');
            }
        }
        m_previous = c;
        if (m_text.size() > kMaxSentenceBytes)
            CutLong();
        return next;
    }

    // A break after the character just written.
    void Break(char nextMark)
    {
        // Close resets m_lastStop, so it is set afterwards. If the line ends before another
        // character is written, Line sees it and changes the next mark from ' ' to 'P'.
        Close(nextMark);
        m_lastStop = true;
    }

    // A sentence that grew too long ends after its last comma or at its last space run.
    void CutLong()
    {
        // The bytes ',' and ' ' do not occur as the second byte of a Shift JIS character, so
        // neither cut splits one. The comma stays with the first part, the space is dropped; with
        // neither present the whole text goes out.
        std::size_t cut = m_text.rfind(',');
        std::string rest;
        if (cut != std::string::npos) {
            rest = m_text.substr(cut + 1);
            m_text.resize(cut + 1);
        } else if ((cut = m_text.rfind(' ')) != std::string::npos) {
            rest = m_text.substr(cut + 1);
            m_text.resize(cut);
        }
        Close(' ');
        const std::size_t first = rest.find_first_not_of(' ');
        if (first != std::string::npos) {
            m_text = rest.substr(first);
            m_kind = m_lineKind;
            m_mark = m_nextMark;
        }
    }

    void Close(char nextMark)
    {
        Close();
        m_nextMark = nextMark;
    }

    void Close()
    {
        if (m_text.empty() || m_full)
            return;
        const std::size_t room = static_cast<std::size_t>(m_limit > kLimitMargin ? m_limit - kLimitMargin : 0);
        std::string line;
        line += m_kind;
        line += m_mark;
        line += m_text;
        line += '\n';
        if (m_out.size() + line.size() > room) {
            // What fits of the sentence is kept, closed by its LF.
            if (m_out.size() + 3 <= room) {
                // With room for 94 bytes and 80 written, a 30-byte line is cut to 13 bytes and its
                // LF fills byte 94.
                line.resize(room - m_out.size() - 1);
                line += '\n';
                m_out += line;
            }
            m_full = true;
        } else {
            m_out += line;
        }
        m_text.clear();
        ++m_sentences;
        m_lastStop = false;
    }

    int m_limit;
    std::string& m_out;
    std::string m_text;
    char m_kind = ' ';
    char m_mark = 'P';
    char m_lineKind = ' ';
    // Mark for the sentence that begins next: 'P' at the start and after a line end or a label,
    // 'S' after a tab or a wider gap, ' ' after a break inside a line.
    char m_nextMark = 'P';
    int m_pending = 0;
    bool m_pendingWide = false;
    int m_depth = 0;
    int m_previous = kEnd;
    bool m_lastWide = false;
    bool m_lastStop = false;
    bool m_labelAllowed = true;
    bool m_full = false;
    int m_sentences = 0;
};

}  // namespace

int ClassifySplitChar(const unsigned char* p, int& length)
{
    const unsigned char b = p[0];
    length = 1;
    if (b == 0 || b == '\n')
        return kEnd;
    if (b == '\t')
        return kTab;
    // Other control characters count as spaces, so the CR of a CR LF pair is dropped as a trailing
    // space.
    if (b <= 0x20)
        return kSpace;
    if (b >= '0' && b <= '9')
        return kDigit;
    if (b >= 'A' && b <= 'Z')
        return kUpper;
    if (b >= 'a' && b <= 'z')
        return kLower;
    // Double-byte characters are taken before the backslash test because their second byte can be
    // 0x5C. A lead byte at the end of the text has length 1, so the caller does not step over the
    // NUL.
    if (IsLeadByte(b)) {
        if (p[1] == 0)
            return 0x3B;
        length = 2;
        return ClassifyDoubleByte((static_cast<unsigned>(b) << 8) | p[1]);
    }
    if (b >= 0xA1 && b <= 0xDF)
        return 0x2E;
    if (b >= 0x80)
        return 0x13;
    if (b == '\\') {
        const unsigned char e = p[1];
        // The marker is tested before the pairs: as a unit of 8 bytes it leaves the group depth
        // alone, where its "\[" and "\]" would open and close a group.
        if (e == '[' && IsEndMarker(p)) {
            length = 8;
            return 0x6A;
        }
        switch (e) {
        case '[': length = 2; return kProtectOpenA;
        case '{': length = 2; return kProtectOpenB;
        case ']': length = 2; return kProtectCloseA;
        case '}': length = 2; return kProtectCloseB;
        case '|': length = 2; return kForcedBreak;
        default: break;
        }
        if (e > 0x20 && e < 0x7F) {
            length = 2;
            return 0x6D;
        }
        return 0x13;
    }
    switch (b) {
    case ',': return kComma;
    case '.': return kPeriod;
    case '\'': return 8;
    case '`': return 9;
    case '"': return 10;
    case '-':
    case '=':
    case '_': return kRule;
    case '#':
    case '*':
    case '+': return kLabelMark;
    case '$':
    case '%':
    case '&':
    case '/': return kLabelMarkB;
    case '!':
    case ':':
    case ';':
    case '?': return kStop;
    case '(': return kOpenBracket;
    case '[': return kOpenBracket + 1;
    case '{': return kOpenBracket + 2;
    case '<': return kOpenBracket + 3;
    case ')': return kCloseBracket;
    case ']': return kCloseBracket + 1;
    case '}': return kCloseBracket + 2;
    case '>': return kCloseBracket + 3;
    default: return 0x13;
    }
}

// Tells a full stop from an abbreviation by the length of token, which includes the period, and by
// the class c of the next visible character, with kSpace standing for the line end.
bool IsSentencePeriod(const std::string& token, int c)
{
    const std::size_t n = token.size();
    if (n <= 2)
        return true;
    if (c == kSpace || (c >= 0x1F && c <= 0x63))
        return true;
    if (c == kLower)
        return false;
    if (n > 5)
        return true;
    const bool capital = token[0] >= 'A' && token[0] <= 'Z';
    // Two characters and a period: "Mr. Smith" goes on because of the capital M, "it. The" ends,
    // and "No." ends before a capital but not before a digit, as in "No. 5".
    if (n == 3) {
        if (c != kUpper)
            return false;
        return !capital || token == "No.";
    }
    if (capital) {
        if ((n == 4 && token == "Mrs.") || (n == 5 && token == "Prof."))
            return false;
        return c == kUpper;
    }
    return !(n == 4 && (token == "i.e." || token == "e.g." || token == "f.g."));
}

int SplitSentences(const char* input, int limit, std::string& output)
{
    Splitter splitter(limit, output);
    const auto* p = reinterpret_cast<const unsigned char*>(input);
    while (*p != 0 && !splitter.Full()) {
        // Blank lines are skipped here together with leading spaces, so they neither end a
        // sentence nor enter the average.
        while (*p != 0 && *p <= 0x20)
            ++p;
        if (*p == 0)
            break;
        int level = 0;
        // One digit at the start of a line is its level and not part of the text: "3Hello" gives
        // level 3 and "Hello".
        if (*p >= '0' && *p <= '9')
            level = *p++ - '0';
        const unsigned char* end = p;
        while (*end != 0 && *end != '\n') {
            // A lead byte takes its trail byte with it, so an LF never splits a character.
            end += IsLeadByte(*end) && end[1] != 0 ? 2 : 1;
        }
        splitter.Line(level, p, end);
        p = *end == '\n' ? end + 1 : end;
    }
    // The last sentence may still be open, and writing it can fill the output, so Full is asked
    // after this.
    splitter.Finish();
    return splitter.Full() ? 1 : 0;
}

void ResetLineStatistics()
{
    // The same values as at program start, with the total equal to count times average, 10 * 80.
    g_lineCount = 10;
    g_lineTotal = 800;
    g_lineAverage = 80;
}

int AverageLineLength()
{
    return g_lineAverage;
}
