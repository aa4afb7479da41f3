/*
 * Checks one line of dictionary text by moving a cursor over a private copy of it. For a
 * dictionary entry, the headword part yields the part of speech, which then selects the grammar of
 * the pattern and translation parts, so the three must run in that order. A registration line
 * shares just the headword step; its pattern is split into items and its translation into tokens
 * while both are copied to the caller. Text is Shift-JIS, and the scans step over two-byte
 * characters whole so that a trail byte is not mistaken for a delimiter.
 */
#include "api/BraskjeCheck.h"

#include <cstring>
#include <initializer_list>
#include <string>

// The line checkers read the one-line form of the dictionary source language with fixed word
// lists only; they consult no code table and say nothing about where a line failed.

namespace {

// Size of the line copy and also the size Out assumes for a caller's buffer; both hold at most
// 2,047 bytes and a terminator.
constexpr std::size_t kLine = 2048;

// The closing nullptr ends the list for Matches; a list without it would be read past its end.
const char* const kFeatures[] = {
    "DIV", "CON", "NAT", "LIF", "ANI", "HUM", "QAD", "BIR", "ISC", "FIS", "XANI", "PLA", "TRE", "FLO", "XPLA", "XLIF",
    "IAN", "GEO", "SUB", "SOL", "LIQ", "GAS", "XSUB", "XIAN", "XNAT", "ART", "AUT", "VEH", "GON", "GIN", "RID", "BOA",
    "TAK", "XVEH", "XAUT", "INS", "USB", "XART", "ORG", "NTN", "CMP", "XORG", "XCON", "ABS", "ACT", "PHY", "COM", "LIN",
    "XCOM", "MEN", "RTN", "EMO", "SEN", "XMEN", "PHE", "GPH", "NPH", "PPH", "XNPH", "SPH", "XPHE", "XACT", "REL", "EXI",
    "XREL", "APR", "INT", "MET", "CUS", "XAPR", "ATT", "MAN", "COL", "FOR", "MOA", "XMAN", "CHA", "DEG", "FRE", "XDEG",
    "QUA", "NUM", "UNI", "DIS", "WEI", "CAP", "ARE", "MON", "AGE", "ANG", "RAT", "XUNI", "XQUA", "XATT", "XABS", "XDIV",
    "TIM", "PUN", "TAT", "TON", "TIN", "XPUN", "DUR", "XTIM", "LOC", "POI", "SPA", "DIR", "PLN", "XLOC", "MOD", nullptr};
const char* const kNounClasses[] = {"COMMON", "PROPER", "FIR", "SEC", "THI", "MAS", "FEM", "NEU", nullptr};
const char* const kAdverbPatterns[] = {"M_S", "M_V", "M_A", "M_N", "REL_NEG", nullptr};
const char* const kVerbTypes[] = {"K1", "K2", "K3", "K5", "G5", "S1", "S5", "Z1", "T5",
                                  "N5", "B5", "M5", "R5", "RR", "W5", "UL", "OO", nullptr};
const char* const kAdjectiveTypes[] = {"OO", "AX", "A1", "D1", "D2", "D3", "DN", nullptr};
const char* const kOtherTypes[] = {"OO", nullptr};
const char* const kNounFlags[] = {"C", "UC", "PL", "DEF", "INDEF", "NODEF", "NOINDEF", nullptr};
const char* const kVerbFlags[] = {"PAS", nullptr};
const char* const kAdjectiveFlags[] = {"PRED", "ATTR", "PREP", "POST", nullptr};
const char* const kAdverbFlags[] = {"predend", "jprep", "jpost", "sentbeg", "sentend", nullptr};

constexpr const char* kGa = "\x82\xAA";  // が
constexpr const char* kWo = "\x82\xF0";  // を
constexpr const char* kNi = "\x82\xC9";  // に
constexpr const char* kTo = "\x82\xC6";  // と

enum Kind { kNoun = 1, kVerb, kAdjective, kAdverb, kParticle };

// One full-width character's half-width form, 0 when it has none.
char HalfWidth(unsigned char lead, unsigned char trail)
{
    const unsigned code = lead << 8 | trail;
    // Digits and letters lie in the same order as in ASCII, so the offset in the range is enough:
    // 0x8250 gives '0' + 1, which is '1'.
    if (code >= 0x824F && code <= 0x8258)
        return static_cast<char>('0' + (code - 0x824F));
    if (code >= 0x8260 && code <= 0x8279)
        return static_cast<char>('A' + (code - 0x8260));
    if (code >= 0x8281 && code <= 0x829A)
        return static_cast<char>('a' + (code - 0x8281));
    // Paired by index with kHalf, so both must grow together. Two codes, 0x8143 and 0x8141, give
    // the same comma.
    static const unsigned kSymbols[] = {0x8196, 0x817B, 0x8181, 0x8194, 0x8190, 0x8169, 0x816A,
                                        0x8183, 0x8184, 0x816D, 0x816E, 0x816F, 0x8170, 0x8140,
                                        0x815E, 0x8162, 0x8146, 0x8143, 0x8141, 0x8197};
    static const char kHalf[] = "*+=#$()<>[]{} /|:,,@";
    for (std::size_t i = 0; i < sizeof kSymbols / sizeof kSymbols[0]; ++i) {
        if (kSymbols[i] == code)
            return kHalf[i];
    }
    return 0;
}

// Converts text to half-width in place.
void ToHalfWidth(char* text)
{
    // Writing into the text being read works because a step writes no more bytes than it reads, so
    // w cannot overtake r.
    char* w = text;
    for (const char* r = text; *r;) {
        const auto c = static_cast<unsigned char>(*r);
        if (c < 0x80) {
            *w++ = *r++;
            continue;
        }
        if (!r[1])
            break;  // a lead byte without its trail byte is dropped
        if (const char half = HalfWidth(c, static_cast<unsigned char>(r[1]))) {
            *w++ = half;
        } else {
            *w++ = r[0];
            *w++ = r[1];
        }
        r += 2;
    }
    *w = '\0';
}

// A bounded output buffer of the caller.
struct Out {
    char* buffer = nullptr;
    std::size_t length = 0;
    void Put(const char* text, std::size_t n)
    {
        // Without a buffer nothing is stored, so the output is optional.
        if (!buffer)
            return;
        // Stops one byte short of kLine to leave room for the terminator; further text is dropped
        // without a sign. With n of 0 the terminator is still written, which makes the buffer an
        // empty string.
        for (std::size_t i = 0; i < n && length + 1 < kLine; ++i)
            buffer[length++] = text[i];
        buffer[length] = '\0';
    }
    void Put(const char* text) { Put(text, std::strlen(text)); }
};

// A cursor over a copy of the line. Span and Token just measure, and the caller moves on with
// Skip; Take moves on when the text matches and otherwise leaves the cursor where it was, so
// alternatives can be tried one after another.
class Checker {
public:
    explicit Checker(const char* text)
    {
        std::strncpy(m_line, text, kLine - 1);
        // strncpy adds no terminator when the text fills the space, and the scans rely on one.
        m_line[kLine - 1] = '\0';
    }

    char* line() { return m_line; }
    const char* At() const { return m_line + m_cur; }
    // Looking ahead is valid only while the bytes before are not the terminator, so test Peek()
    // before Peek(1).
    char Peek(std::size_t ahead = 0) const { return m_line[m_cur + ahead]; }
    void SkipBlanks()
    {
        while (m_line[m_cur] == ' ')
            ++m_cur;
    }
    bool Take(const char* text)
    {
        const std::size_t n = std::strlen(text);
        if (std::strncmp(At(), text, n) != 0)
            return false;
        m_cur += n;
        return true;
    }
    // Does not check for the end of the line; n must be a length already measured or tested at the
    // cursor.
    void Skip(std::size_t n) { m_cur += n; }
    bool AtEnd() const { return m_line[m_cur] == '\0'; }

    // The length of the text at the cursor up to a delimiter, taking two-byte characters and
    // backslash escapes whole.
    std::size_t Span(const char* delimiters, const char* wide = nullptr) const
    {
        std::size_t p = m_cur;
        while (m_line[p]) {
            const auto c = static_cast<unsigned char>(m_line[p]);
            // An escaped delimiter belongs to the text: with "/" as delimiter, a\/b/ measures 4.
            if (c == '\\' && m_line[p + 1]) {
                p += 2;
            } else if (c >= 0x80) {
                // The two-byte delimiter is compared at character boundaries only, so it cannot
                // match the trail byte of one character plus the lead byte of the next.
                if (wide && m_line[p + 1] && std::strncmp(m_line + p, wide, 2) == 0)
                    break;
                p += m_line[p + 1] ? 2 : 1;
            } else if (std::strchr(delimiters, c)) {
                break;
            } else {
                ++p;
            }
        }
        return p - m_cur;
    }

    // A quoted token, or the span up to the delimiters; 0 for an empty one.
    std::size_t Token(const char* delimiters, const char* wide = nullptr) const
    {
        const char quote = m_line[m_cur];
        if (quote != '"' && quote != '\'')
            return Span(delimiters, wide);
        std::size_t p = m_cur + 1;
        while (m_line[p] && m_line[p] != quote) {
            if (m_line[p] == '\\' && m_line[p + 1])
                p += 2;
            else if (static_cast<unsigned char>(m_line[p]) >= 0x80 && m_line[p + 1])
                p += 2;
            else
                ++p;
        }
        if (m_line[p] == quote)
            ++p;
        // A quoted token counts its quotes, so the shortest one with content has 3 bytes; a bare
        // pair of quotes has 2 and is reported as no token.
        return p - m_cur < 3 ? 0 : p - m_cur;
    }

    static bool Matches(const char* token, std::size_t n, const char* const* list)
    {
        // A comparison over zero bytes would match the first entry, so an empty token is refused
        // beforehand.
        if (n == 0)
            return false;
        for (const char* const* entry = list; *entry; ++entry) {
            // The token may be the beginning of an entry: "HU" matches "HUM", while "HUMX" does
            // not, being longer than the entry.
            if (std::strlen(*entry) >= n && std::strncmp(*entry, token, n) == 0)
                return true;
        }
        return false;
    }

    int HeadwordPart(Out* out);
    bool PatternPart(int kind);
    bool TranslationPart(int kind);

private:
    bool FeatureList(int limit, const char* const* others, bool endAtNonMember);
    bool Items(const char* const* flags, int itValues, bool nounKeys);
    bool Values(int count);
    bool TrailingWord();

    char m_line[kLine];
    std::size_t m_cur = 0;
};

// The kind, or 0 when the headword part fails.
int Checker::HeadwordPart(Out* out)
{
    if (!Take("*"))
        return 0;
    if (out)
        out->Put("*");
    // The full-width slash, 0x815E, also ends the headword. It passes as the separator only after
    // ToHalfWidth has turned it into "/", which happens when there is an output.
    const std::size_t n = Token("/()+= ", "\x81\x5E");
    if (n == 0)
        return 0;
    if (out) {
        out->Put(At(), n);
        Skip(n);
        // Converts the rest of the line from the cursor on, after the headword has been copied, so
        // the headword keeps its full-width characters while the marks behind it become the ASCII
        // ones that later steps expect. The cursor stays valid because the bytes before it do not
        // change.
        ToHalfWidth(m_line + m_cur);
    } else {
        Skip(n);
    }
    if (!Take("/"))
        return 0;
    int kind = 0;
    const char* letters = nullptr;
    if (Take("N")) {
        kind = kNoun, letters = "N";
    } else if (Take("V")) {
        kind = kVerb, letters = "V";
    } else if (Take("A")) {
        kind = kAdjective, letters = "A";
    } else if (Take("D")) {
        kind = kAdverb, letters = "D";
    } else if (Take("JSKAK")) {
        kind = kParticle, letters = "JSKAK";
    } else if (Take("JSTAI")) {
        kind = kParticle, letters = "JSTAI";
    } else {
        return 0;
    }
    if (out) {
        out->Put("/");
        out->Put(letters);
        out->Put("/");
    }
    // Take accepts a mere beginning, so this slash is what rejects a longer code such as "NX/".
    if (!Take("/"))
        return 0;
    // Verbs and adjectives must name a type. The other kinds may stop here at a blank or "+", or
    // give "OO/".
    const bool typed = kind == kVerb || kind == kAdjective;
    if (!typed && (Peek() == ' ' || Peek() == '+'))
        return kind;
    const char* const* types = kind == kVerb ? kVerbTypes : kind == kAdjective ? kAdjectiveTypes : kOtherTypes;
    if (!Peek() || !Peek(1))
        return 0;
    bool found = false;
    // The types in these lists are two bytes long, hence the fixed comparison length and the two
    // bytes skipped below.
    for (const char* const* t = types; *t; ++t)
        found = found || std::strncmp(*t, At(), 2) == 0;
    if (!found)
        return 0;
    const std::string type(At(), 2);
    Skip(2);
    if (!Take("/"))
        return 0;
    // The type is passed on for verbs and adjectives only; a noun written with "OO/" comes out as
    // "/N/".
    if (out && typed) {
        out->Put(type.c_str());
        out->Put("/");
    }
    return kind;
}

// Names each followed by "/": at most limit semantic features (no limit when negative), other
// names from others; an empty token ends the list, and so does a non-member when endAtNonMember.
bool Checker::FeatureList(int limit, const char* const* others, bool endAtNonMember)
{
    int features = 0;
    for (;;) {
        // The end of the list is not consumed. For "HUM/ANI/=" two names are skipped with their
        // slashes, then the token at "=" is empty and the cursor stays there for the caller.
        const std::size_t n = Token("/= ");
        if (n == 0)
            return true;
        if (Matches(At(), n, kFeatures)) {
            // Only semantic features count towards the limit; names from others are free. A
            // negative limit skips the counting.
            if (limit >= 0 && ++features > limit)
                return false;
        } else if (!(others && Matches(At(), n, others))) {
            // Leaves the unknown name in place. In "1/HUM/が " the list ends at が, which
            // PatternPart then takes as the case particle.
            return endAtNonMember;
        }
        Skip(n);
        if (!Take("/"))
            return false;
    }
}

bool Checker::PatternPart(int kind)
{
    if (!Take("+"))
        return false;
    if (kind == kNoun || kind == kAdverb) {
        // Nouns and adverbs take one byte after "+". A "$" opens a feature list; after another
        // byte just blanks may come before "=".
        const char consumed = Peek();
        if (!consumed)
            return false;
        Skip(1);
        if (consumed == '$') {
            if (!Take("/"))
                return false;
            // Nouns may carry at most five features besides their class names; adverbs have no
            // such limit.
            return kind == kNoun ? FeatureList(5, kNounClasses, false) : FeatureList(-1, kAdverbPatterns, false);
        }
        SkipBlanks();
        return Peek() == '=';
    }
    if (kind == kParticle) {
        if (!Take("1"))
            return false;
        // The features of a particle's slot are optional: both "1" and "1/HUM/" pass.
        if (Take("/"))
            return FeatureList(5, nullptr, true);
        return true;
    }
    // Case slots must be numbered 1, 2, 3 without gaps; verbs have up to three, adjectives up to
    // two. A "=" ends them early.
    const int most = kind == kVerb ? 3 : 2;
    int ga = 0, wo = 0, ni = 0, to = 0;
    for (int i = 1; i <= most; ++i) {
        SkipBlanks();
        if (Peek() == '=')
            break;
        if (Peek() != static_cast<char>('0' + i))
            return false;
        Skip(1);
        if (Take("/") && !FeatureList(5, nullptr, true))
            return false;
        if (Take(kGa))
            ++ga;
        else if (Take(kWo))
            ++wo;
        else if (Take(kNi))
            ++ni;
        else if (Take(kTo))
            ++to;
        else
            return false;
        // The blank after the particle is required even before "=", so "1が =" passes and "1が="
        // does not.
        if (!Take(" "))
            return false;
        SkipBlanks();
    }
    // が must occur exactly once, which also refuses a pattern without slots. The other particles
    // may occur once, and と excludes both を and に: "1が 2を 3に " passes, "1が 2と 3に " fails.
    if (ga != 1 || wo > 1 || ni > 1 || to > 1 || (to && (wo || ni)))
        return false;
    // An adjective takes no を.
    return !(kind == kAdjective && wo);
}

// count values separated by "," after "IT=", the last followed by "/".
bool Checker::Values(int count)
{
    for (int i = 0; i < count; ++i) {
        const std::size_t n = Token("/, ");
        if (n == 0)
            return false;
        Skip(n);
        if (i + 1 < count && !Take(","))
            return false;
    }
    // A comma here would mean more values than count. With count 2, "a,b/" stops at the slash,
    // which Items takes; "a,b,c/" fails.
    return Peek() != ',';
}

// Items each followed by "/": flags, "IT=" (once) with itValues values, and for nouns "DE=" and
// "NI=" with one value. An empty token ends them.
bool Checker::Items(const char* const* flags, int itValues, bool nounKeys)
{
    bool itGiven = false;
    for (;;) {
        // The keys come before the flag lookup, since Token would read "IT=x" as one name that is
        // in no flag list.
        if (Take("IT=")) {
            if (itGiven && !nounKeys)
                return false;
            itGiven = true;
            // For nouns one value is read whatever itValues says.
            if (!Values(nounKeys ? 1 : itValues))
                return false;
        } else if (nounKeys && (Take("DE=") || Take("NI="))) {
            if (!Values(1))
                return false;
        } else {
            const std::size_t n = Token("/ ");
            if (n == 0)
                return true;
            if (!Matches(At(), n, flags))
                return false;
            Skip(n);
        }
        if (!Take("/"))
            return false;
    }
}

// An optional English word after the items, not starting with a case digit.
bool Checker::TrailingWord()
{
    SkipBlanks();
    // A digit is the number of the next case slot, so it is left for TranslationPart.
    if (Peek() >= '0' && Peek() <= '9')
        return true;
    const std::size_t n = Token("/() ");
    Skip(n);
    SkipBlanks();
    return true;
}

bool Checker::TranslationPart(int kind)
{
    SkipBlanks();
    if (!Take("="))
        return false;
    auto english = [&](const char* mark, bool blankAllowed) {
        const std::size_t n = Token("/() ");
        if (n == 0)
            return false;
        // Matters for quoted or escaped words; otherwise the token has already ended at the blank.
        if (!blankAllowed && std::memchr(At(), ' ', n))
            return false;
        Skip(n);
        return Take(mark);
    };
    auto end = [&] {
        SkipBlanks();
        return AtEnd();
    };
    switch (kind) {
    case kNoun:
        // A leading digit would be a case slot, and a noun's translation has none.
        if (Peek() >= '0' && Peek() <= '9')
            return false;
        // For "=dog/N/C/PL/" the word and "/N/" are taken first, then the flags C and PL, and
        // nothing but blanks may follow.
        return english("/N/", true) && Items(kNounFlags, 1, true) && end();
    case kVerb:
        // Slot 1 comes before the verb, slots 2 and 3 after it. In "=1 give/V/IT=a,b,c,d/ 2" the
        // four values are read, TrailingWord stops at the "2", and the line may end there.
        if (!Take("1 "))
            return false;
        SkipBlanks();
        if (!english("/V/", false) || !Items(kVerbFlags, 4, false))
            return false;
        TrailingWord();
        if (AtEnd())
            return true;
        if (!Take("2"))
            return false;
        if (AtEnd())
            return true;
        SkipBlanks();
        return Take("3") && end();
    case kAdjective:
        if (!Take("1 "))
            return false;
        SkipBlanks();
        // The fixed "be" with its blank must come before the adjective itself.
        if (!Take("be/V/ "))
            return false;
        SkipBlanks();
        if (!english("/A/", false) || !Items(kAdjectiveFlags, 2, false))
            return false;
        TrailingWord();
        if (AtEnd())
            return true;
        return Take("2") && end();
    case kAdverb:
        if (Peek() >= '0' && Peek() <= '9')
            return false;
        return english("/D/", false) && Items(kAdverbFlags, 2, false) && end();
    case kParticle:
        if (Peek() >= '0' && Peek() <= '9')
            return false;
        // The particle comes before its slot, as in "=of/P/ 1".
        return english("/P/ 1", false) && end();
    default:
        return false;
    }
}

// One regsrc token with its trailing delimiter: its length, 0 where no token starts.
std::size_t RegToken(const char* p)
{
    static const char* kStops = "/,=:|";
    const auto c = static_cast<unsigned char>(*p);
    std::size_t n = 0;
    // Bytes from 0xA0 to 0xDF start no token and lead to 0, as do control bytes, blanks and the
    // end of the text.
    if ((c >= 0x80 && c <= 0x9F) || c >= 0xE0) {
        while (p[n] && !std::strchr(kStops, p[n]))
            n += static_cast<unsigned char>(p[n]) >= 0x80 && p[n + 1] ? 2 : 1;
    } else if (c >= '0' && c <= '9') {
        // A number ends at the first other byte, so "12ab" gives the token "12" and then "ab".
        while (p[n] >= '0' && p[n] <= '9')
            ++n;
    } else if (c == '"' || c == '\'') {
        n = 1;
        while (p[n] && p[n] != static_cast<char>(c))
            ++n;
        if (p[n])
            ++n;
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        while (p[n] && !std::strchr(kStops, p[n]))
            n += static_cast<unsigned char>(p[n]) >= 0x80 && p[n + 1] ? 2 : 1;
    } else if (c > ' ' && c < 0x7F) {
        n = 1;
    } else {
        return 0;
    }
    // strchr also finds the terminator of kStops, so p[n] has to be tested first; otherwise a
    // token at the end of the text would count one byte too many.
    if (p[n] && std::strchr(kStops, p[n]))
        ++n;
    return n;
}

}  // namespace

int braskje_check_dicsrc(const char* text)
{
    if (!text)
        return -1;
    Checker check(text);
    check.SkipBlanks();
    // Without an output the line is not converted to half-width, so full-width marks after the
    // headword fail here.
    const int kind = check.HeadwordPart(nullptr);
    if (kind == 0)
        return -1;
    check.SkipBlanks();
    if (!check.PatternPart(kind))
        return -1;
    return check.TranslationPart(kind) ? 0 : -1;
}

int braskje_check_regsrc(const char* text, char* headword_out, char* pattern_out, char* translation_out)
{
    if (!text || !headword_out || !pattern_out || !translation_out)
        return -4;
    Checker check(text);
    Out headword{headword_out};
    Out pattern{pattern_out};
    Out translation{translation_out};
    // Makes headword_out an empty string before the first check can fail. The other two buffers
    // are written only once their part is reached, so after -1 they hold what they held before.
    headword.Put("");
    check.SkipBlanks();
    if (check.HeadwordPart(&headword) == 0)
        return -1;
    check.SkipBlanks();
    if (!check.Take("+"))
        return -1;
    pattern.Put("+");
    for (bool first = true;; first = false) {
        check.SkipBlanks();
        if (check.Peek() == '=')
            break;
        if (check.AtEnd())
            return -2;
        const char* start = check.At();
        std::size_t n = 0;
        // An item in parentheses may contain blanks and "="; it runs to the first ")" that is not
        // escaped. It has to start with "$" or a digit from 1 to 9.
        if (start[0] == '(') {
            if (start[1] != '$' && !(start[1] >= '1' && start[1] <= '9'))
                return -2;
            n = 1;
            while (start[n] && start[n] != ')') {
                if ((start[n] == '\\' || static_cast<unsigned char>(start[n]) >= 0x80) && start[n + 1])
                    n += 2;
                else
                    ++n;
            }
            if (!start[n])
                return -2;
            ++n;
        } else {
            if (start[0] != '$' && !(start[0] >= '1' && start[0] <= '9'))
                return -2;
            while (start[n] && start[n] != ' ' && start[n] != '=')
                n += static_cast<unsigned char>(start[n]) >= 0x80 && start[n + 1] ? 2 : 1;
        }
        // Items are joined with a single blank, whatever stood between them: "+ 1が   2を =" is
        // copied as "+1が 2を".
        if (!first)
            pattern.Put(" ");
        pattern.Put(start, n);
        check.Skip(n);
    }
    check.SkipBlanks();
    if (!check.Take("="))
        return -3;
    check.SkipBlanks();
    std::string rest = check.At();
    // Can be done from the back because a Shift-JIS trail byte is never 0x20, so no character is
    // cut in half.
    while (!rest.empty() && rest.back() == ' ')
        rest.pop_back();
    // Copied before it is judged, so a line refused for its translation still shows that text; an
    // empty one leaves just "=".
    translation.Put("=");
    translation.Put(rest.c_str());
    if (rest.empty())
        return -3;
    const char* p = rest.c_str();
    while (*p) {
        const std::size_t n = RegToken(p);
        // Where no token starts, the whole remainder counts as one piece and passes if it has at
        // most 250 bytes, the limit that also holds for a token with its delimiter.
        if (n == 0)
            return std::strlen(p) <= 250 ? 0 : -3;
        if (n > 250)
            return -3;
        p += n;
        while (*p == ' ' || *p == '\t')
            ++p;
    }
    return 0;
}
