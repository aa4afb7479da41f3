#include "modules/markup/CSegScanCore.h"

#include "modules/markup/CAbbrevMgr.h"
#include "modules/markup/CListMarkLexer.h"
#include "modules/markup/CSegMgrBase.h"

#include "notifex/CmsgApi.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstddef>
#include <string>
#include <string_view>

namespace {

bool IsLead(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsUpper(int c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(int c) { return c >= 'a' && c <= 'z'; }
bool IsAlpha(int c) { return IsUpper(c) || IsLower(c); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsAlnum(int c) { return IsAlpha(c) || IsDigit(c); }
bool IsBlank(int c) { return c == ' ' || c == '\t'; }
bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsAsciiTerminator(int c) { return c == '.' || c == '!' || c == '?' || c == ':' || c == ';'; }
bool IsAsciiCloser(int c) { return c == ')' || c == ']' || c == '}'; }
bool IsQuote(int c) { return c == '"' || c == '\''; }

constexpr unsigned kMaru = 0x8142;      // 。
constexpr unsigned kWideExcl = 0x8149;  // ！
constexpr unsigned kWideQuest = 0x8148; // ？
constexpr unsigned kWidePeriod = 0x8144;
constexpr unsigned kWideColon = 0x8146;
constexpr unsigned kWideSemi = 0x8147;
constexpr unsigned kWideSpace = 0x8140;
constexpr unsigned kWideCloseParen = 0x816A;
constexpr unsigned kCloseKagi = 0x8176; // 」

constexpr bool IsWideOpen(unsigned c)
{
    switch (c) {
    case 0x8169: case 0x816F: case 0x816D: case 0x8179: case 0x816B: case 0x8171: case 0x8173:
    case 0x81E1: case 0x8175: case 0x8177: case 0x8165: case 0x8167:
        return true;
    default:
        return false;
    }
}

constexpr bool IsWideClose(unsigned c)
{
    switch (c) {
    case 0x816A: case 0x8170: case 0x816E: case 0x817A: case 0x816C: case 0x8172: case 0x8174:
    case 0x81E2: case 0x8176: case 0x8178: case 0x8166: case 0x8168:
        return true;
    default:
        return false;
    }
}

// The bracket depth change of each single byte, and of each double-byte code led by 0x81 (every
// full-width bracket is).
struct DdepthTable
{
    int8_t single[256] = {};
    int8_t wide81[256] = {};
    constexpr DdepthTable()
    {
        for (const unsigned c : {unsigned{'('}, unsigned{'{'}, unsigned{'['}, 0xA2u}) single[c] = 1;
        for (const unsigned c : {unsigned{')'}, unsigned{'}'}, unsigned{']'}, 0xA3u}) single[c] = -1;
        for (unsigned b = 0; b < 256; ++b) wide81[b] = static_cast<int8_t>(IsWideOpen(0x8100 | b) ? 1 : IsWideClose(0x8100 | b) ? -1 : 0);
    }
};
constexpr DdepthTable kDepths;

// Japanese text: kana, kanji, full-width letters and digits, the prolonged sound mark and the
// marks that run inside a sentence.
bool IsJapaneseChar(unsigned c)
{
    if (c >= 0x824F && c <= 0x8396) return true; // full-width alphanumerics, hiragana, katakana
    if (c >= 0x889F) return true;                 // kanji and beyond
    return c == 0x8141 || c == 0x8145 || c == 0x815B || c == 0x8158 || c == 0x8157 || c == 0x8152 ||
           c == 0x8153 || c == 0x8154 || c == 0x8155;
}

// A double-byte kana, kanji, full-width alphanumeric or mark that runs inside a sentence (lead a,
// trail b): a character that neither ends, opens nor closes anything and is Japanese text. The bulk
// of Japanese text passes this test alone.
constexpr bool IsPlainJapanesePair(unsigned a, unsigned b)
{
    if (b < 0x40 || b > 0xFC || b == 0x7F) return false;
    if ((a >= 0x89 && a <= 0x9F) || (a >= 0xE0 && a <= 0xFC)) return true;
    if (a == 0x81) {
        // 、 ・ ヽ ヾ ゝ ゞ 〃 々 ー
        constexpr uint32_t kInner = (1u << 0x01) | (1u << 0x05) | (1u << 0x12) | (1u << 0x13) | (1u << 0x14) |
                                    (1u << 0x15) | (1u << 0x17) | (1u << 0x18) | (1u << 0x1B);
        return b < 0x60 && ((kInner >> (b - 0x40)) & 1u) != 0;
    }
    return (a == 0x82 && b >= 0x4F) || (a == 0x83 && b <= 0x96) || (a == 0x88 && b >= 0x9F);
}

// Bits set in a 16-bit mask. The portable build has no population-count instruction, and the
// library call it would make instead costs more than these few steps.
inline unsigned BitCount16(unsigned x)
{
    x = x - ((x >> 1) & 0x5555u);
    x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
    x = (x + (x >> 4)) & 0x0F0Fu;
    return (x + (x >> 8)) & 0x1Fu;
}

// IsPlainJapanesePair for every lead and trail byte, a bit each: one look-up where the ranges would
// take a branch on every change between kana and kanji.
struct DplainPairTable
{
    uint64_t bits[1024] = {};
    constexpr DplainPairTable()
    {
        for (unsigned code = 0; code < 0x10000; ++code) {
            if (IsPlainJapanesePair(code >> 8, code & 0xFF)) bits[code >> 6] |= uint64_t{1} << (code & 63);
        }
    }
};
constexpr DplainPairTable kPlainPairs;

inline bool IsPlainPair(const uint8_t* p)
{
    const unsigned code = (static_cast<unsigned>(p[0]) << 8) | p[1];
    return (kPlainPairs.bits[code >> 6] >> (code & 63)) & 1u;
}

// Skips plain Japanese pairs from i on, eight a step, while sixteen bytes remain; stops at the first
// pair that is not plain.
inline int32_t SkipPlainPairs(const uint8_t* p, int32_t length, int32_t i)
{
#if defined(__SSE2__)
    while (i + 16 <= length) {
        // Each 16-bit lane holds a lead byte (low) and its trail byte (high); all values stay below
        // 0x100, so the signed comparisons are exact.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i lead = _mm_and_si128(v, _mm_set1_epi16(0xFF));
        const __m128i trail = _mm_srli_epi16(v, 8);
        const auto atLeast = [](__m128i x, short k) { return _mm_cmpgt_epi16(x, _mm_set1_epi16(static_cast<short>(k - 1))); };
        const auto atMost = [](__m128i x, short k) { return _mm_cmplt_epi16(x, _mm_set1_epi16(static_cast<short>(k + 1))); };
        const auto equal = [](__m128i x, short k) { return _mm_cmpeq_epi16(x, _mm_set1_epi16(k)); };
        const __m128i trailOk = _mm_andnot_si128(equal(trail, 0x7F), _mm_and_si128(atLeast(trail, 0x40), atMost(trail, 0xFC)));
        __m128i leadOk = _mm_or_si128(_mm_and_si128(atLeast(lead, 0x89), atMost(lead, 0x9F)),
                                      _mm_and_si128(atLeast(lead, 0xE0), atMost(lead, 0xFC)));
        leadOk = _mm_or_si128(leadOk, _mm_and_si128(equal(lead, 0x82), atLeast(trail, 0x4F)));
        leadOk = _mm_or_si128(leadOk, _mm_and_si128(equal(lead, 0x83), atMost(trail, 0x96)));
        leadOk = _mm_or_si128(leadOk, _mm_and_si128(equal(lead, 0x88), atLeast(trail, 0x9F)));
        // The marks led by 0x81 that run inside a sentence: 、 ・ ヽ ヾ ゝ ゞ 〃 々 ー.
        const __m128i inner = _mm_or_si128(_mm_or_si128(_mm_or_si128(equal(trail, 0x41), equal(trail, 0x45)),
                                                        _mm_and_si128(atLeast(trail, 0x52), atMost(trail, 0x55))),
                                           _mm_or_si128(_mm_or_si128(equal(trail, 0x57), equal(trail, 0x58)), equal(trail, 0x5B)));
        leadOk = _mm_or_si128(leadOk, _mm_and_si128(equal(lead, 0x81), inner));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(trailOk, leadOk)));
        if (mask != 0xFFFFu) return i + static_cast<int32_t>(__builtin_ctz(~mask));
        i += 16;
    }
#else
    (void)p;
    (void)length;
#endif
    return i;
}

// Bits set in a 64-bit mask, without a population-count instruction.
inline int32_t BitCount64(uint64_t x)
{
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int32_t>((x * 0x0101010101010101ull) >> 56);
}

// The classes of the 64 bytes from p on, a bit a byte: letters and digits, letters, capitals, spaces.
inline void LoadClasses(const uint8_t* p, uint64_t& alnum, uint64_t& letter, uint64_t& capital, uint64_t& blank)
{
    alnum = letter = capital = blank = 0;
    for (int k = 0; k < 4; ++k) {
        uint64_t a, l, c, b;
#if defined(__SSE2__)
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        // Bytes from 0x80 on are negative as signed bytes and so fall outside every range here.
        const __m128i lower = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
        const __m128i isLetter = _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(lower, _mm_set1_epi8('z' + 1)));
        const __m128i isDigit = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
        const __m128i isCapital = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('A' - 1)), _mm_cmplt_epi8(bytes, _mm_set1_epi8('Z' + 1)));
        l = static_cast<unsigned>(_mm_movemask_epi8(isLetter));
        a = l | static_cast<unsigned>(_mm_movemask_epi8(isDigit));
        c = static_cast<unsigned>(_mm_movemask_epi8(isCapital));
        b = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))));
#else
        a = l = c = b = 0;
        for (int m = 0; m < 16; ++m) {
            const unsigned ch = p[16 * k + m];
            const uint64_t bit = uint64_t{1} << m;
            if (((ch | 0x20u) - 'a') < 26u) l |= bit;
            if (((ch | 0x20u) - 'a') < 26u || ch - '0' < 10u) a |= bit;
            if (ch - 'A' < 26u) c |= bit;
            if (ch == ' ') b |= bit;
        }
#endif
        alnum |= a << (16 * k);
        letter |= l << (16 * k);
        capital |= c << (16 * k);
        blank |= b << (16 * k);
    }
}

// The end of the run of ASCII letters and digits from i on.
inline int32_t AlnumRunEnd(const uint8_t* p, int32_t length, int32_t i)
{
#if defined(__SSE2__)
    while (i + 16 <= length) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i lower = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(lower, _mm_set1_epi8('z' + 1)));
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
        const unsigned stop = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(letter, digit))) & 0xFFFFu;
        if (stop != 0) return i + static_cast<int32_t>(__builtin_ctz(stop));
        i += 16;
    }
#endif
    while (i < length && IsAlnum(p[i])) ++i;
    return i;
}

// Scans the run of ASCII letters and digits from i on: i ends after it; letters counts its letters,
// upper the capitals among its first 16 bytes. Sixteen bytes a step where the text allows.
inline void ScanAlnum(const uint8_t* p, int32_t length, int32_t& i, int32_t& letters, int32_t& upper)
{
    const int32_t start = i;
#if defined(__SSE2__)
    while (i + 16 <= length) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // Bytes from 0x80 on are negative as signed bytes and so fall outside every range here.
        const __m128i lower = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)),
                                             _mm_cmplt_epi8(lower, _mm_set1_epi8('z' + 1)));
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)),
                                            _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
        const auto letterMask = static_cast<unsigned>(_mm_movemask_epi8(letter));
        const auto alnumMask = letterMask | static_cast<unsigned>(_mm_movemask_epi8(digit));
        const unsigned stop = ~alnumMask & 0xFFFFu;
        const unsigned run = stop ? static_cast<unsigned>(__builtin_ctz(stop)) : 16u;
        const unsigned inRun = run == 16 ? 0xFFFFu : (1u << run) - 1u;
        letters += static_cast<int32_t>(BitCount16(letterMask & inRun));
        if (i == start) {
            const __m128i capital = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('A' - 1)),
                                                  _mm_cmplt_epi8(bytes, _mm_set1_epi8('Z' + 1)));
            upper += static_cast<int32_t>(BitCount16(static_cast<unsigned>(_mm_movemask_epi8(capital)) & inRun));
        }
        i += static_cast<int32_t>(run);
        if (run < 16) return;
    }
#endif
    while (i < length) {
        const unsigned c = p[i];
        const bool letter = ((c | 0x20u) - 'a') < 26u;
        if (!letter && c - '0' >= 10u) break;
        letters += letter ? 1 : 0;
        upper += (i - start < 16 && c - 'A' < 26u) ? 1 : 0;
        ++i;
    }
}

// Byte classes of the Japanese quick loop: the bytes whose handling there never depends on more
// than the next byte. Every other byte goes through the full dispatch.
enum : uint8_t
{
    kClassOther,
    kClassLetter,
    kClassDigit,
    kClassBlank,  // a space
    kClassSymbol, // punctuation that stands for itself
    kClassBracket,
    kClassSign,   // "$", "+", "-": a number when a digit follows, else a symbol
    kClassLead,   // a lead byte of a double-byte character
};

struct DbyteClasses
{
    uint8_t japanese[256] = {};
    constexpr DbyteClasses()
    {
        for (int c = 0x21; c < 0x7F; ++c) {
            uint8_t k = kClassSymbol;
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) k = kClassLetter;
            else if (c >= '0' && c <= '9') k = kClassDigit;
            else if (c == '$' || c == '+' || c == '-') k = kClassSign;
            japanese[c] = k;
        }
        japanese[' '] = kClassBlank;
        for (const char c : {')', ']', '}', '[', '{'}) japanese[static_cast<uint8_t>(c)] = kClassBracket;
        for (int c = 0x81; c <= 0xFC; ++c) {
            if (c <= 0x9F || c >= 0xE0) japanese[c] = kClassLead;
        }
        // Terminators, escapes, quoted characters and markup have rules of their own.
        for (const char c : {'.', '!', '?', ':', ';', '\\', '(', '"', '\'', '<', '&'}) japanese[static_cast<uint8_t>(c)] = kClassOther;
    }
};
constexpr DbyteClasses kByteClasses;

// Classes of the first byte of a token for the main states' dispatch.
enum : uint8_t
{
    kMainOther, // a mark by itself (with its bracket depth)
    kMainLead,
    kMainKana, // half-width katakana and marks
    kMainBlank,
    kMainLetter,
    kMainNumber, // a digit, or "$", "+", "-" that may start a number
    kMainEscape,
    kMainLineBreak,
    kMainTab,
    kMainStrong, // terminators
    kMainWeak,
    kMainBackslash,
    kMainQuote, // openers with their bracketed-mark or quoted-character rules
    kMainMarkup,
};

struct DmainClasses
{
    uint8_t english[256] = {};
    uint8_t japanese[256] = {};
    constexpr DmainClasses()
    {
        for (int c = 0; c < 256; ++c) {
            uint8_t k = kMainOther;
            if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) k = kMainLead;
            else if (c >= 0xA1 && c <= 0xDF) k = kMainKana;
            else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) k = kMainLetter;
            else if ((c >= '0' && c <= '9') || c == '$' || c == '+' || c == '-') k = kMainNumber;
            english[c] = japanese[c] = k;
        }
        for (uint8_t* t : {english, japanese}) {
            t[' '] = kMainBlank;
            t[0x1B] = kMainEscape;
            t['\n'] = t['\r'] = kMainLineBreak;
            t['\t'] = kMainTab;
            t['\\'] = kMainBackslash;
            t['<'] = t['&'] = kMainMarkup;
        }
        english['.'] = english['!'] = english['?'] = english[':'] = english[';'] = kMainWeak;
        english['('] = english['['] = english['{'] = kMainQuote;
        japanese['!'] = japanese['?'] = kMainStrong;
        japanese['.'] = japanese[':'] = japanese[';'] = kMainWeak;
        japanese['('] = japanese['"'] = japanese['\''] = kMainQuote;
    }
};
constexpr DmainClasses kMainClasses;

void ShowJisMessage()
{
    CmsgApi::Shared().Display(CmsgType::kBox | CmsgType::kError, "入力ファイルはJISコードでエンコードされています。");
}

}  // namespace

CSegScanCore::CSegScanCore(CSegMgrBase& owner, bool english)
    : m_owner(owner), m_bEnglish(english), m_pText(owner.m_pText), m_nLength(owner.m_nLength),
      m_bTagAware(owner.m_bTagAware), m_bLineBreakMode(owner.LineBreakMode() != 0)
{
}

// The offset of the next CR or LF from from on, or the text's length.
int32_t CSegScanCore::LineEnd(int32_t from) const
{
    const auto* start = m_pText + from;
    const size_t n = static_cast<size_t>(m_nLength - from);
    const void* lf = std::memchr(start, '\n', n);
    const size_t limit = lf ? static_cast<size_t>(static_cast<const uint8_t*>(lf) - start) : n;
    const void* cr = std::memchr(start, '\r', limit);
    return from + static_cast<int32_t>(cr ? static_cast<const uint8_t*>(cr) - start : static_cast<std::ptrdiff_t>(limit));
}

// The line's end from from on, like LineEnd, and the first tab before it (tab stays -1 without
// one). Carriage returns and tabs are rare in running text: the next of each is kept and looked for
// again only once the scan has passed it, so that a line costs one search for its line feed.
int32_t CSegScanCore::LineEndFindingTab(int32_t from, int32_t& tab)
{
    const auto next = [this, from](int32_t& cached, int c) {
        if (cached >= from) return;
        const void* hit = std::memchr(m_pText + from, c, static_cast<size_t>(m_nLength - from));
        cached = hit ? static_cast<int32_t>(static_cast<const uint8_t*>(hit) - m_pText) : m_nLength;
    };
    next(m_nNextCr, '\r');
    next(m_nNextTab, '\t');
    const int32_t limit = m_nNextCr;
    const void* lf = std::memchr(m_pText + from, '\n', static_cast<size_t>(limit - from));
    const int32_t end = lf ? static_cast<int32_t>(static_cast<const uint8_t*>(lf) - m_pText) : limit;
    tab = m_nNextTab < end ? m_nNextTab : -1;
    return end;
}

int32_t CSegScanCore::SkipBlanks(int32_t i) const
{
    while (i < m_nLength && IsBlank(m_pText[i])) ++i;
    return i;
}

void CSegScanCore::Run()
{
    LineStart();
    while (!AtEnd() && !m_bStop) {
        const int32_t before = m_nPos;
        if (m_bEnglish) MainEnglish();
        else MainJapanese();
        // Every state consumes input; should one ever fail to, the byte is skipped as a symbol.
        if (m_nPos == before) {
            Emit(m_nPos, 1, SegTok::kPunct);
            ++m_nPos;
        }
    }
    if (m_bStop) return;
    FlushPlain();
    m_owner.m_nEndVerdicts = Verdicts(true);
    m_owner.EndTokens();
}

// ---------------------------------------------------------------------------------------------
// Tokens and statistics

void CSegScanCore::Emit(int32_t start, int32_t length, int32_t flags, int32_t kind)
{
    constexpr int32_t kSpecial = SegTok::kBreak | SegTok::kTag | SegTok::kListMark | SegTok::kSpace;
    if (kind == 0 && !(flags & kSpecial) && !m_bBreakAfterNextTag) {
        // The common case: a plain token joins the pending run.
        CountToken(start, length, flags);
        if (!m_bPlain) {
            m_bPlain = true;
            m_nPlainStart = start;
            m_nPlainFlags = flags;
        } else {
            m_nPlainFlags |= flags;
        }
        m_nPlainLength = start + length - m_nPlainStart;
        return;
    }
    EmitSpecial(start, length, flags, kind);
}

void CSegScanCore::EmitSpecial(int32_t start, int32_t length, int32_t flags, int32_t kind)
{
    const bool space = (flags & SegTok::kSpace) && (flags & SegTok::kListMark) != SegTok::kListMark;
    if (!space && m_bBreakAfterNextTag && !(flags & SegTok::kBreak)) {
        m_bBreakAfterNextTag = false;
        CountToken(start, length, flags);
        flags |= SegTok::kBreak | Verdicts(false);
        FlushPlain();
        m_owner.AddToken(start, length, flags, kind);
        AfterBreak(flags);
        return;
    }
    const bool listMark = (flags & SegTok::kListMark) == SegTok::kListMark;
    if (!space && !listMark) CountToken(start, length, flags);
    // White space that ends nothing would only be trimmed off again: it is not stored.
    if (space && !(flags & SegTok::kBreak)) return;
    constexpr int32_t kSpecial = SegTok::kBreak | SegTok::kTag | SegTok::kListMark | SegTok::kSpace;
    if (kind == 0 && !(flags & kSpecial)) {
        if (!m_bPlain) {
            m_bPlain = true;
            m_nPlainStart = start;
            m_nPlainFlags = flags;
        } else {
            m_nPlainFlags |= flags;
        }
        m_nPlainLength = start + length - m_nPlainStart;
        return;
    }
    if (m_bPlain && kind == 0 && (flags & (SegTok::kBreak | SegTok::kBreakBefore | SegTok::kTag)) == SegTok::kBreak &&
        !listMark && m_owner.m_bDirectRecords && m_owner.m_tokens.GetCount() == 0) {
        // The common sentences: one plain run and the terminator that ends it, or the run ended by a
        // line break, tab or indentation, which the record leaves out (and which makes no record of
        // its own).
        if (!space) {
            m_bPlain = false;
            m_owner.AddPlainSentence(m_nPlainStart, start + length - m_nPlainStart, flags);
            AfterBreak(flags);
            return;
        }
        if ((m_owner.m_nFlags & 1) || length == 0) {
            m_bPlain = false;
            m_owner.AddPlainSentence(m_nPlainStart, m_nPlainLength, flags);
            AfterBreak(flags);
            return;
        }
    }
    FlushPlain();
    m_owner.AddToken(start, length, flags, kind);
    if (listMark) {
        m_sent = Dsentence{};
        m_sent.listMarks = 1;
        m_bStartedAtLine = true;
        return;
    }
    if (flags & SegTok::kBreak) AfterBreak(flags);
}

void CSegScanCore::FlushPlain()
{
    if (!m_bPlain) return;
    m_owner.AddToken(m_nPlainStart, m_nPlainLength, m_nPlainFlags, 0);
    m_bPlain = false;
}

void CSegScanCore::CountToken(int32_t start, int32_t length, int32_t flags)
{
    if (!m_bEnglish) {
        // The Japanese verdicts read only these counts (and the list marks).
        ++m_sent.tokens;
        if (flags & SegTok::kJapanese) ++m_sent.japanese;
        return;
    }
    ++m_sent.tokens;
    ++m_line.tokens;
    m_line.chars += length;
    if (!m_line.firstSeen) {
        m_line.firstSeen = true;
        m_line.firstLower = IsLower(At(start));
    }
    m_sent.singleNumber = (flags & SegTok::kNumber) && m_sent.tokens == 1;
    if (flags & SegTok::kWord) {
        CountWord(start, length);
    } else if (flags & SegTok::kNumber) {
        ++m_sent.numbers;
        ++m_line.numbers;
        for (int32_t i = start; i < start + length; ++i) m_sent.digits += IsDigit(At(i)) ? 1 : 0;
    } else if (flags & SegTok::kJapanese) {
        ++m_sent.japanese;
    } else if (flags & SegTok::kPunct) {
        ++m_sent.puncts;
        m_sent.others += length;
    }
}

inline void CSegScanCore::CountWord(int32_t start, int32_t length)
{
    ++m_sent.words;
    // A word token lies inside the text; the counts are taken without branches, as every word of
    // the text passes here.
    const uint8_t* p = m_pText + start;
    int32_t letters = 0, upper = 0, i = 0;
#if defined(__SSE2__)
    // Sixteen bytes a step while they lie in the text; the bytes past the word are masked off.
    for (; i < length && start + i + 16 <= m_nLength; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i lower = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(lower, _mm_set1_epi8('z' + 1)));
        const unsigned inWord = length - i >= 16 ? 0xFFFFu : (1u << (length - i)) - 1u;
        letters += static_cast<int32_t>(BitCount16(static_cast<unsigned>(_mm_movemask_epi8(letter)) & inWord));
        if (i == 0) {
            const __m128i capital = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('A' - 1)), _mm_cmplt_epi8(bytes, _mm_set1_epi8('Z' + 1)));
            upper = static_cast<int32_t>(BitCount16(static_cast<unsigned>(_mm_movemask_epi8(capital)) & inWord));
        }
    }
#endif
    for (; i < length; ++i) {
        const unsigned c = p[i];
        letters += ((c | 0x20u) - 'a') < 26u ? 1 : 0;
        upper += (i < 16 && c - 'A' < 26u) ? 1 : 0;
    }
    m_sent.others += length - letters;
    m_sent.letters += letters;
    m_line.upper += upper;
    if (IsUpper(At(start))) {
        ++m_sent.capWords;
        ++m_line.capWords;
    } else if (letters >= 6) {
        ++m_line.longLower;
    }
    if (length > 3) ++m_line.longWords;
}

// The bracket depth counts since the last break, like the sentence counters: a bracket left open
// in one sentence does not hold the terminators of the next.
void CSegScanCore::AfterBreak(int32_t flags)
{
    m_sent = Dsentence{};
    m_nDepth = 0;
    m_nCountdown = 0;
    m_bBreakAtTab = (flags & SegTok::kSpace) && !(flags & 0x02) && !(flags & 0x100);
    m_bStartedAtLine = (flags & 0x02) || (flags & 0x100);
}

// Ends the sentence before the next token: used at line starts.
void CSegScanCore::BreakBefore(bool atLine)
{
    if (!HasTokens() && m_sent.listMarks == 0) return;
    if (m_bPlain && m_owner.m_bDirectRecords && m_owner.m_tokens.GetCount() == 0) {
        m_bPlain = false;
        m_owner.AddPlainSentence(m_nPlainStart, m_nPlainLength, Verdicts(true));
    } else {
        FlushPlain();
        m_owner.CloseSentence(Verdicts(true));
    }
    m_sent = Dsentence{};
    m_nDepth = 0;
    m_nCountdown = 0;
    m_bStartedAtLine = atLine;
    m_bBreakAtTab = false;
}

int32_t CSegScanCore::Verdicts(bool lineEnd) const
{
    int32_t v = 0;
    if (m_bEnglish) {
        if (m_sent.puncts > 0) {
            const double ratio = static_cast<double>(m_sent.letters + m_sent.digits) /
                                 static_cast<double>(m_sent.others + m_sent.digits > 0 ? m_sent.others + m_sent.digits : 1);
            if (m_sent.words == 0 || (m_sent.puncts > m_sent.words && ratio < 0.3)) v |= SegTok::kNotProse;
        }
        // Headings are judged on lines that end without a terminator.
        if (lineEnd && m_line.tokens > 0 && !m_line.firstLower) {
            bool heading;
            if (m_line.upper * 100 > m_line.chars * 95) {
                heading = true;
            } else if (m_line.capWords <= 1) {
                heading = m_line.capWords == 1 && m_line.tokens == 1;
            } else {
                heading = m_line.numbers < m_line.capWords && m_line.longLower <= 1 &&
                          3 * (m_line.capWords + m_line.numbers) >= 2 * m_line.longWords &&
                          2 * m_line.capWords >= m_line.tokens;
            }
            if (heading) v |= SegTok::kHeading;
        }
    } else if (m_sent.japanese == 0 && !(m_sent.tokens <= 1 && m_sent.listMarks > 0)) {
        v |= SegTok::kNotProse;
    }
    if (m_sent.listMarks > 0) v |= SegTok::kHasListMark;
    return v;
}

bool CSegScanCore::IsShortLine(int32_t length) const
{
    if (length < m_all.dAverage / 2 || length < m_short.dAverage + 6) return true;
    return m_nIndent >= 8 && m_all.dAverage > length + 2.0 * m_nIndent;
}

// ---------------------------------------------------------------------------------------------
// Line start

void CSegScanCore::LineStart()
{
    m_nLineStart = m_nPos;
    m_nPrevIndent = m_nIndent;
    m_nIndent = 0;
    m_bPrevTabRow = m_line.tabRow;
    m_line = Dline{};
    if (AtEnd()) return;

    // A table row: a tab after some text, and text after the tab. Without a tab ahead the line's
    // end is not looked for.
    const int32_t from = SkipBlanks(m_nPos);
    if (m_nNextTab < from) {
        const void* hit = std::memchr(m_pText + from, '\t', static_cast<size_t>(m_nLength - from));
        m_nNextTab = hit ? static_cast<int32_t>(static_cast<const uint8_t*>(hit) - m_pText) : m_nLength;
    }
    if (m_nNextTab < m_nLength) {
        int32_t tab = -1;
        const int32_t lineEnd = LineEndFindingTab(from, tab);
        if (tab >= 0 && SkipBlanks(tab) < lineEnd) m_line.tabRow = true;
        if (m_line.tabRow) BreakBefore(true);
    }

    if (CheckIndentation()) return;
    if (IsLineEnd(m_nPos)) return;
    if (!m_bEnglish) {
        // A line that starts with kana or kanji (not a full-width digit or letter, nor the bullet
        // ・) is neither a symbol alone, a letter mark nor a list mark.
        if (m_nPos + 1 < m_nLength && IsPlainPair(m_pText + m_nPos)) {
            const unsigned code = (static_cast<unsigned>(m_pText[m_nPos]) << 8) | m_pText[m_nPos + 1];
            if (code != 0x8145 && (code < 0x824F || code > 0x829A)) return;
        }
        // A line of one symbol stands alone.
        const int32_t n = CharLen(m_nPos);
        const unsigned code = Dbcs(m_nPos);
        const bool symbol = code ? !IsJapaneseChar(code) && !IsWideOpen(code) && !IsWideClose(code)
                                 : !IsAlnum(At(m_nPos)) && !IsSpace(At(m_nPos));
        if (symbol && IsLineEnd(m_nPos + n) && ScanListMark(m_pText + m_nPos, n).nKind == kListMarkNone) {
            BreakBefore(true);
            Emit(m_nPos, n, SegTok::kPunct);
            m_nPos += n;
            return;
        }
    }
    if (CheckLetterMarks()) return;
    CheckListMark();
}

bool CSegScanCore::CheckIndentation()
{
    int32_t i = m_nPos, measure = 0, tabs = 0;
    while (i < m_nLength && IsBlank(m_pText[i])) {
        if (m_pText[i] == '\t') {
            measure += 8;
            ++tabs;
        } else {
            ++measure;
        }
        ++i;
    }
    if (i == m_nPos) return false;
    if (IsLineEnd(i)) {
        // An empty line: white space only.
        Emit(m_nPos, i - m_nPos, SegTok::kSpace);
        m_nPos = i;
        return true;
    }
    if (tabs == 0 && measure == 1) {
        Emit(m_nPos, 1, SegTok::kSpace);
        m_nPos = i;
        return true;
    }
    m_nIndent = measure;
    int32_t flags = SegTok::kIndent;
    const bool deeper = m_nIndent > m_nPrevIndent && !m_bTagAware && m_sent.listMarks == 0 && HasTokens();
    if (deeper && (!m_bEnglish || IsUpper(At(i)))) {
        flags |= SegTok::kBreak | Verdicts(true);
        m_bStartedAtLine = true;
    }
    Emit(m_nPos, i - m_nPos, flags);
    if (flags & SegTok::kBreak) m_bStartedAtLine = true;
    m_nPos = i;
    return false;
}

bool CSegScanCore::AcceptMark() const { return !HasTokens() || m_sent.listMarks > 0 || m_bPrevTabRow; }

bool CSegScanCore::CheckLetterMarks()
{
    const int32_t s = m_nPos;
    // A single letter or a number alone on its line ends the sentence after it.
    int32_t e = s;
    int32_t flags = 0;
    if (IsAlpha(At(e))) {
        ++e;
        flags = SegTok::kWord;
    } else if (IsDigit(At(e))) {
        while (IsDigit(At(e))) ++e;
        flags = SegTok::kNumber;
    } else if (!m_bEnglish && Dbcs(e) >= 0x824F && Dbcs(e) <= 0x829A) {
        e += 2;
        flags = SegTok::kJapanese;
    }
    if (flags && IsLineEnd(SkipBlanks(e))) {
        Emit(s, e - s, flags | SegTok::kBreak | Verdicts(true));
        m_nPos = e;
        return true;
    }
    if (!m_bEnglish) return false;

    // One to three letters and a period at the line start: a letter mark unless it is an abbreviation.
    e = s;
    while (e - s < 4 && IsAlpha(At(e))) ++e;
    const int32_t letters = e - s;
    if (letters < 1 || letters > 3 || At(e) != '.') return false;
    const std::string word(reinterpret_cast<const char*>(m_pText) + s, static_cast<size_t>(letters + 1));
    if (word == "Hi." || word == "No." || word == "OK." || word == "Yes.") return false;
    if (letters == 1 && At(e + 1) == ' ' && At(e + 2) == ' ' && IsUpper(At(e + 3))) return false;
    if (IsAlpha(At(e + 1))) return false;
    if (CAbbrevMgr::IsNonEndAbbrev(word) || CAbbrevMgr::IsGeneralAbbrev(word) || !AcceptMark()) return false;
    BreakBefore(true);
    Emit(s, letters + 1, SegTok::kListMark | SegTok::kBreak | SegTok::kBreakBefore);
    m_nPos = e + 1;
    return true;
}

bool CSegScanCore::CheckListMark()
{
    // The lexer stops at the line's end by itself.
    const DlistMark mark = ScanListMark(m_pText + m_nPos, m_nLength - m_nPos);
    if (mark.nKind == kListMarkNone || !AcceptMark()) return false;
    BreakBefore(true);
    Emit(m_nPos, mark.nLength, SegTok::kListMark | SegTok::kBreak | SegTok::kBreakBefore);
    m_nPos += mark.nLength;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Shared main-state pieces

bool CSegScanCore::JisEscape()
{
    if (At(m_nPos) != 0x1B) return false;
    const int a = At(m_nPos + 1), b = At(m_nPos + 2);
    if (!((a == '$' && (b == '@' || b == 'B')) || (a == '(' && (b == 'B' || b == 'H' || b == 'J')))) return false;
    ShowJisMessage();
    m_owner.AbortForJis();
    m_bStop = true;
    return true;
}

void CSegScanCore::LineBreak()
{
    // The line break token: blanks before it, every further blank line, but not the next line's
    // indentation.
    const int32_t start = m_nPos;
    const int32_t lineLength = start - m_nLineStart;
    int32_t i = start, end = start, breaks = 0;
    while (i < m_nLength && IsSpace(m_pText[i])) {
        if (m_pText[i] == '\n' || (m_pText[i] == '\r' && At(i + 1) != '\n')) {
            ++breaks;
            end = i + 1;
        }
        ++i;
    }
    const int32_t verdicts = Verdicts(true);
    int32_t flags = SegTok::kLineBreak;
    if (HasTokens() && !(m_bTagAware && !m_bLineBreakMode)) {
        bool ends;
        const bool shortLine = IsShortLine(lineLength);
        if (m_bEnglish) {
            ends = m_bLineBreakMode || breaks >= 2 || (verdicts & (SegTok::kHeading | SegTok::kNotProse)) ||
                   (m_sent.singleNumber && m_bBreakAtTab) || (m_bStartedAtLine && shortLine);
        } else {
            ends = m_bLineBreakMode || breaks >= 2 || (verdicts & SegTok::kNotProse) ||
                   (m_bStartedAtLine ? shortLine : lineLength < m_all.dAverage / 3);
        }
        if (ends) {
            flags |= SegTok::kBreak | verdicts;
            if (shortLine) m_short.Add(lineLength);
        }
    }
    if (lineLength > 0 && !(verdicts & SegTok::kNotProse)) m_all.Add(lineLength);
    // The next sentence starts at a line start.
    if (!HasTokens() || (flags & SegTok::kBreak)) m_bStartedAtLine = true;
    Emit(start, end - start, flags);
    m_nPos = end;
    LineStart();
}

void CSegScanCore::Tab(int32_t length)
{
    int32_t flags = SegTok::kSpace;
    if (HasTokens()) flags |= SegTok::kBreak | Verdicts(true);
    Emit(m_nPos, length, flags);
    m_nPos += length;
}

int CSegScanCore::DepthChange(unsigned code)
{
    if (code < 0x100) return kDepths.single[code];
    return (code >> 8) == 0x81 ? kDepths.wide81[code & 0xFF] : 0;
}

void CSegScanCore::OpenOrClose(int32_t start, int32_t length, int delta)
{
    if (delta != 0) {
        m_nDepth += delta;
        if (m_nDepth < 0) m_nDepth = 0;
        m_nCountdown = m_nDepth > 0 ? 5 : 0;
    }
    Emit(start, length, SegTok::kPunct);
}

// A terminator run: terminators with closing quotes and brackets. japaneseStrong: "。", "！",
// "？", "!" or "?" in Japanese text, which end a sentence whatever brackets are open.
void CSegScanCore::Terminator(bool japaneseStrong)
{
    const int32_t start = m_nPos;
    int32_t i = start, brackets = 0, depthAfter = m_nDepth;
    while (i < m_nLength) {
        const int c = m_pText[i];
        const unsigned code = Dbcs(i);
        if (code) {
            const bool term = code == kMaru || code == kWideExcl || code == kWideQuest || code == kWidePeriod ||
                              code == kWideColon || code == kWideSemi;
            if (!term && !IsWideClose(code)) break;
            if (IsWideClose(code)) {
                ++brackets;
                if (depthAfter > 0) --depthAfter;
            }
            i += 2;
            continue;
        }
        if (IsAsciiTerminator(c) || IsQuote(c) || c == 0xA1) {
            // A quote opens as often as it closes; only take it right after a terminator.
            if (IsQuote(c) && i == start) break;
            ++i;
            continue;
        }
        if (IsAsciiCloser(c)) {
            ++brackets;
            if (depthAfter > 0) --depthAfter;
            ++i;
            continue;
        }
        break;
    }
    if (i == start) i = start + CharLen(start);
    const int32_t length = i - start;
    // The end of an inline group right after the terminator does not count as following text.
    const int next = (At(i) == '\\' && At(i + 1) == '}') ? At(i + 2) : At(i);
    const int32_t depthBefore = m_nDepth;
    auto finish = [&](bool breaks) {
        if (brackets > 0) {
            m_nDepth = depthAfter;
            m_nCountdown = m_nDepth > 0 ? 5 : 0;
        }
        int32_t flags = SegTok::kPunct;
        if (breaks) {
            if (m_bTagAware) {
                m_bBreakAfterNextTag = true;
            } else {
                flags |= SegTok::kBreak | Verdicts(false);
            }
        }
        Emit(start, length, flags);
        m_nPos = i;
    };

    const int first = m_pText[start];
    const unsigned firstCode = Dbcs(start);
    if (m_bEnglish) {
        if (next >= 0 && !IsSpace(next) && next != ',') {
            // Directly followed by more text: punctuation, unless a period runs into a capitalised word
            // and a blank ("end.The next").
            bool breaks = false;
            if (first == '.' && length == 1 && IsUpper(next)) {
                int32_t j = i + 1;
                while (IsLower(At(j))) ++j;
                breaks = j > i + 1 && At(j) == ' ';
            }
            finish(breaks);
            return;
        }
        if (next == ',') {
            finish(false);
            return;
        }
        if (first != ':' && first != ';' && next >= 0) {
            int32_t j = i;
            while (j < m_nLength && IsSpace(m_pText[j])) ++j;
            if (IsLower(At(j))) {
                finish(false);
                return;
            }
        }
        // Double-byte closers (” ） 」) close what their openers opened, as ASCII ones do.
        if (m_nCountdown > 0 && brackets < depthBefore) {
            --m_nCountdown;
            finish(false);
            return;
        }
        finish(true);
        return;
    }

    // Japanese.
    if (firstCode == 0 && (first == '.' || first == ':' || first == ';' || first == '!' || first == '?')) {
        if (next >= 0 && !IsSpace(next) && !(IsLead(next) && japaneseStrong)) {
            finish(false);
            return;
        }
        int32_t j = i;
        while (j < m_nLength && IsBlank(m_pText[j])) ++j;
        if (j > i && IsLower(At(j))) {
            finish(false);
            return;
        }
    }
    // 。」と, 。」の, 。」を: a quoted sentence inside the sentence.
    if (length >= 4 && Dbcs(start + length - 2) == kCloseKagi) {
        const unsigned after = Dbcs(i);
        if (after == 0x82C6 || after == 0x82CC || after == 0x82F0) {
            finish(false);
            return;
        }
    }
    // 。） before more Japanese text.
    if (firstCode == kMaru && length == 4 && Dbcs(start + 2) == kWideCloseParen && Dbcs(i) != 0) {
        finish(false);
        return;
    }
    if (!japaneseStrong && m_nCountdown > 0 && (brackets == 0 || depthAfter > 0)) {
        --m_nCountdown;
        finish(false);
        return;
    }
    finish(true);
}

bool CSegScanCore::Number()
{
    const int32_t s = m_nPos;
    int32_t i = s;
    if ((At(i) == '$' || At(i) == '\\') && IsDigit(At(i + 1))) ++i;
    else if ((At(i) == '+' || At(i) == '-') && IsDigit(At(i + 1)) && (s == 0 || !IsAlnum(At(s - 1)))) ++i;
    if (!IsDigit(At(i))) return false;
    while (IsDigit(At(i))) ++i;
    // Separators between digits: 1,000.50 and times 10:30.
    while ((At(i) == ',' || At(i) == '.' || At(i) == ':') && IsDigit(At(i + 1))) {
        ++i;
        while (IsDigit(At(i))) ++i;
    }
    if (IsAlpha(At(i))) {
        // "3rd", "10th", "MP3" style: a word.
        while (IsAlnum(At(i))) ++i;
        Emit(s, i - s, SegTok::kWord);
    } else {
        Emit(s, i - s, SegTok::kNumber);
    }
    m_nPos = i;
    return true;
}

void CSegScanCore::Backslash()
{
    const int32_t s = m_nPos;
    const int a = At(s + 1);
    if (a == '|') {
        Emit(s, 2, SegTok::kPunct | SegTok::kBreak | SegTok::kForced | Verdicts(false));
        m_nPos += 2;
        return;
    }
    if (IsAlpha(a) && At(s + 2) == '{') {
        m_owner.SetGroupLetter(a);
        m_nPos += 3;
        return;
    }
    if (a == '}') {
        m_owner.SetGroupLetter(0);
        m_nPos += 2;
        return;
    }
    if (a == '_' && (IsAsciiTerminator(At(s + 2)))) {
        Emit(s, 3, SegTok::kWord);
        m_nPos += 3;
        return;
    }
    if (a == '[' || a == '{') {
        // A protected span up to its closing backslash pair.
        const int close = a == '[' ? ']' : '}';
        for (int32_t i = s + 2; i + 1 < m_nLength && !IsLineEnd(i); ++i) {
            if (m_pText[i] == '\\' && m_pText[i + 1] == close) {
                Emit(s, i + 2 - s, SegTok::kPunct);
                m_nPos = i + 2;
                return;
            }
        }
    }
    if (IsDigit(a) && Number()) return;
    const int32_t n = (a >= 0 && !IsSpace(a)) ? 1 + CharLen(s + 1) : 1;
    Emit(s, n, SegTok::kPunct);
    m_nPos += n;
}

// Tags in tag-aware mode and entity references.
bool CSegScanCore::Markup()
{
    const int32_t s = m_nPos;
    if (At(s) == '&') {
        int32_t i = s + 1;
        if (At(i) == '#') ++i;
        const int32_t nameStart = i;
        while (IsAlnum(At(i)) || At(i) == '.' || At(i) == '-') ++i;
        if (i > nameStart && At(i) == ';') {
            Emit(s, i + 1 - s, SegTok::kTag, 3);
            m_nPos = i + 1;
            return true;
        }
        return false;
    }
    if (At(s) != '<' || !m_bTagAware) return false;
    int32_t i = s + 1;
    int32_t kind = 1;
    if (At(i) == '/') {
        kind = 2;
        ++i;
    } else if (At(i) == '!' || At(i) == '?') {
        kind = 3;
    }
    if (kind != 3 && !IsAlpha(At(i))) return false;
    while (i < m_nLength && m_pText[i] != '>') ++i;
    if (i >= m_nLength) return false;
    Emit(s, i + 1 - s, SegTok::kTag, kind);
    m_nPos = i + 1;
    return true;
}

// ---------------------------------------------------------------------------------------------
// English main state

void CSegScanCore::MainEnglish()
{
    // Each token is dispatched on the class of its first byte, and the state goes on with the next
    // without a return to Run; words (and the plain marks between them) take the quick loop.
    for (;;) {
        if (AtEnd()) return;
        const int32_t before = m_nPos;
        const int c = m_pText[m_nPos];
        bool symbol = false; // taken as a mark by itself
        switch (kMainClasses.english[c]) {
        case kMainLetter:
            WordEnglish();
            break;
        case kMainBlank:
            // Blanks that end nothing store nothing.
            while (m_nPos < m_nLength && m_pText[m_nPos] == ' ') ++m_nPos;
            break;
        case kMainEscape:
            if (JisEscape()) return;
            symbol = true;
            break;
        case kMainLineBreak:
            LineBreak();
            break;
        case kMainTab:
            Tab(1);
            break;
        case kMainLead:
            if (const unsigned code = Dbcs(m_nPos)) {
                if (code == kWideSpace) {
                    Tab(2);
                    break;
                }
                // The whole character is one mark: its trail byte is never read again as text.
                OpenOrClose(m_nPos, 2, DepthChange(code));
                m_nPos += 2;
            } else {
                symbol = true;
            }
            break;
        case kMainNumber:
            symbol = !Number();
            break;
        case kMainBackslash:
            Backslash();
            break;
        case kMainWeak:
            Terminator(false);
            break;
        case kMainQuote: {
            // "(a)", "[12]": a bracketed list mark inside the text.
            int32_t i = m_nPos + 1;
            while (IsAlnum(At(i))) ++i;
            if (i > m_nPos + 1 && i - m_nPos <= 4 && IsAsciiCloser(At(i))) {
                Emit(m_nPos, i + 1 - m_nPos, IsDigit(At(m_nPos + 1)) ? SegTok::kNumber : SegTok::kWord);
                m_nPos = i + 1;
            } else {
                symbol = true;
            }
            break;
        }
        case kMainMarkup:
            symbol = !Markup();
            break;
        default:
            symbol = true;
            break;
        }
        if (symbol) {
            OpenOrClose(m_nPos, 1, DepthChange(static_cast<unsigned>(c)));
            ++m_nPos;
        }
        if (m_nPos == before) {
            // As Run does: a state that consumed nothing leaves the byte as a symbol.
            Emit(m_nPos, 1, SegTok::kPunct);
            ++m_nPos;
        }
    }
}

// Most words are a run of letters and digits followed by a blank or a mark that does not join or
// end a word: such words, and the single-line blanks between them (which store nothing), are
// scanned, counted and merged into the pending token here. The classes of 64 bytes are taken at
// once and serve every word that ends inside them; the counts gather in locals and are stored once.
// Answers false, having done nothing, when the first word needs the full rules.
bool CSegScanCore::QuickWords()
{
    const uint8_t* p = m_pText;
    const int32_t n = m_nLength;
    int32_t w = m_nPos;
    int32_t tokens = 0, chars = 0, others = 0, letters = 0, upper = 0, capWords = 0, longLower = 0, longWords = 0;
    int32_t firstStart = w, end = w, pos = w;
    // The window of classes stays valid across calls: the text does not change during a scan.
    uint64_t& alnum = m_window.alnum;
    uint64_t& letter = m_window.letter;
    uint64_t& capital = m_window.capital;
    uint64_t& blank = m_window.blank;
    int32_t& base = m_window.base;
    bool& window = m_window.valid;
    uint64_t capitalsTaken = 0;
    if (w == m_nFullRulesAt) return false;
    for (;;) {
        int32_t i = w, wordLetters = 0, wordUpper = 0;
        uint64_t wordCapitals = 0;
        int32_t o = w - base;
        uint64_t stop = (window && o < 64) ? ~alnum >> o : 0;
        if (stop == 0 && w + 64 <= n) {
            upper += BitCount64(capitalsTaken);
            capitalsTaken = 0;
            LoadClasses(p + w, alnum, letter, capital, blank);
            base = w;
            window = true;
            o = 0;
            stop = ~alnum;
        }
        if (stop != 0) {
            // The word ends inside the window: stop has no bits from 64 - o on, so run < 64.
            const auto run = static_cast<unsigned>(__builtin_ctzll(stop));
            const uint64_t inWord = (uint64_t{1} << run) - 1;
            const uint64_t wordLetterBits = (letter >> o) & inWord;
            i = w + static_cast<int32_t>(run);
            wordLetters = wordLetterBits == inWord ? static_cast<int32_t>(run) : BitCount64(wordLetterBits);
            // The capitals among the word's first 16 bytes, counted once a window.
            wordCapitals = capital & ((inWord & 0xFFFFu) << o);
        } else {
            ScanAlnum(p, n, i, wordLetters, wordUpper);
        }
        const int next = i < n ? p[i] : -1;
        if (next == '.' || next == '-' || next == '\'') {
            // This word needs the full rules: the main state comes back to it.
            m_nFullRulesAt = w;
            if (tokens == 0) return false;
            pos = w;
            break;
        }
        const int32_t length = i - w;
        const bool cap = IsUpper(p[w]);
        if (!m_line.firstSeen) {
            m_line.firstSeen = true;
            m_line.firstLower = !cap && IsLower(p[w]);
        }
        ++tokens;
        chars += length;
        others += length - wordLetters;
        letters += wordLetters;
        upper += wordUpper;
        capitalsTaken |= wordCapitals;
        capWords += cap ? 1 : 0;
        longLower += (!cap && wordLetters >= 6) ? 1 : 0;
        longWords += length > 3 ? 1 : 0;
        end = i;
        pos = i;
        int32_t j = i;
        if (next == ' ') {
            const int32_t at = i - base;
            if (window && at < 64) {
                const uint64_t notBlank = ~blank >> at;
                j = notBlank ? i + static_cast<int32_t>(__builtin_ctzll(notBlank)) : base + 64;
            }
            while (j < n && p[j] == ' ') ++j;
        }
        if (j == i || j >= n || !IsAlpha(p[j])) break;
        w = j;
    }
    upper += BitCount64(capitalsTaken);
    m_sent.tokens += tokens;
    m_line.tokens += tokens;
    m_line.chars += chars;
    m_sent.singleNumber = false;
    m_sent.words += tokens;
    m_sent.others += others;
    m_sent.letters += letters;
    m_line.upper += upper;
    m_sent.capWords += capWords;
    m_line.capWords += capWords;
    m_line.longLower += longLower;
    m_line.longWords += longWords;
    if (!m_bPlain) {
        m_bPlain = true;
        m_nPlainStart = firstStart;
        m_nPlainFlags = SegTok::kWord;
    } else {
        m_nPlainFlags |= SegTok::kWord;
    }
    m_nPlainLength = end - m_nPlainStart;
    m_nPos = pos;
    return true;
}

void CSegScanCore::WordEnglish()
{
    const int32_t s = m_nPos;
    if (!m_bBreakAfterNextTag && QuickWords()) return;
    int32_t i = s;
    bool innerPeriod = false;
    for (;;) {
        i = AlnumRunEnd(m_pText, m_nLength, i);
        const int c = At(i);
        if ((c == '-' || c == '\'') && IsAlpha(At(i + 1))) {
            ++i;
            continue;
        }
        if (c == '-' && (At(i + 1) == '\n' || At(i + 1) == '\r')) {
            // A word broken by a hyphen at the line end.
            int32_t j = i + 1;
            if (At(j) == '\r') ++j;
            if (At(j) == '\n') ++j;
            j = SkipBlanks(j);
            if (IsLower(At(j))) {
                i = j;
                continue;
            }
        }
        if (c == '.' && IsAlpha(At(i + 1))) {
            // "end.The next": the period ends the sentence, not a word with inner periods.
            int32_t j = i + 1;
            if (IsUpper(At(j))) {
                ++j;
                while (IsLower(At(j))) ++j;
                if (j > i + 2 && At(j) == ' ') break;
            }
            innerPeriod = true;
            ++i;
            continue;
        }
        break;
    }
    const int32_t end = i;
    if (At(end) != '.') {
        Emit(s, end - s, SegTok::kWord);
        m_nPos = end;
        return;
    }
    const std::string_view word(reinterpret_cast<const char*>(m_pText) + s, static_cast<size_t>(end - s));
    const int after = At(end + 1);
    const int32_t afterBlanks = SkipBlanks(end + 1);
    auto asWordWithPeriod = [&] {
        Emit(s, end + 1 - s, SegTok::kWord);
        m_nPos = end + 1;
    };
    if (word == "No" && afterBlanks > end + 1 && (IsDigit(At(afterBlanks)) || At(afterBlanks) == '#')) {
        return asWordWithPeriod();
    }
    if (IsUpper(word[0]) && word.size() > 1 && afterBlanks == end + 2 && IsDigit(At(afterBlanks))) {
        return asWordWithPeriod();
    }
    const bool spaceAfter = after < 0 || IsSpace(after) || IsQuote(after) || IsAsciiCloser(after);
    if (word == "I" && !spaceAfter) {
        Emit(s, 1, SegTok::kWord);
        m_nPos = end;
        return;
    }
    if ((innerPeriod || (word.size() == 1 && IsUpper(word[0]))) && !spaceAfter) return asWordWithPeriod();
    if (spaceAfter) {
        // The word with its period lies in the text.
        const std::string_view full(word.data(), word.size() + 1);
        bool hit = false;
        for (size_t k = full.size() - 1; k-- > 0 && !hit;) {
            if (full[k] != '.') continue;
            const std::string_view ending = full.substr(k + 1);
            hit = CAbbrevMgr::IsNonEndAbbrev(ending) || CAbbrevMgr::IsGeneralAbbrev(ending);
        }
        if (!hit) hit = CAbbrevMgr::IsNonEndAbbrev(full) || CAbbrevMgr::IsGeneralAbbrev(full);
        if (hit) return asWordWithPeriod();
    }
    Emit(s, end - s, SegTok::kWord);
    m_nPos = end;
}

// ---------------------------------------------------------------------------------------------
// Japanese main state

void CSegScanCore::MainJapanese()
{
    // The quick loop takes the plain tokens; every other token is dispatched here on the class of
    // its first byte, and the state goes on with the next without a return to Run.
    for (;;) {
        if (!m_bBreakAfterNextTag) QuickJapanese();
        if (AtEnd()) return;
        const int32_t before = m_nPos;
        const int c = m_pText[m_nPos];
        bool symbol = false; // taken as a mark by itself
        switch (kMainClasses.japanese[c]) {
        case kMainLead:
            if (m_nPos + 1 < m_nLength && IsPlainPair(m_pText + m_nPos)) {
                WordJapanese();
            } else if (const unsigned code = Dbcs(m_nPos)) {
                DoubleByteJapanese(code);
            } else {
                symbol = true;
            }
            break;
        case kMainBlank:
            // Blanks that end nothing store nothing.
            while (m_nPos < m_nLength && m_pText[m_nPos] == ' ') ++m_nPos;
            break;
        case kMainLetter:
            WordAsciiInJapanese();
            break;
        case kMainEscape:
            if (JisEscape()) return;
            symbol = true;
            break;
        case kMainLineBreak:
            LineBreak();
            break;
        case kMainTab:
            Tab(1);
            break;
        case kMainKana:
            if (c == 0xA2 || c == 0xA3) {
                symbol = true;
            } else if (c == 0xA1) {
                Terminator(true);
            } else {
                WordJapanese();
            }
            break;
        case kMainStrong:
            Terminator(true);
            break;
        case kMainWeak:
            Terminator(false);
            break;
        case kMainNumber:
            symbol = !Number();
            break;
        case kMainBackslash:
            Backslash();
            break;
        case kMainQuote: {
            // A single character in quotes or parentheses.
            const int close = c == '(' ? ')' : c;
            const int32_t n = CharLen(m_nPos + 1);
            if (At(m_nPos + 1) >= 0 && !IsSpace(At(m_nPos + 1)) && At(m_nPos + 1 + n) == close) {
                Emit(m_nPos, n + 2, SegTok::kWord);
                m_nPos += n + 2;
            } else {
                symbol = true;
            }
            break;
        }
        case kMainMarkup:
            symbol = !Markup();
            break;
        default:
            symbol = true;
            break;
        }
        if (symbol) {
            OpenOrClose(m_nPos, 1, DepthChange(static_cast<unsigned>(c)));
            ++m_nPos;
        }
        if (m_nPos == before) {
            // As Run does: a state that consumed nothing leaves the byte as a symbol.
            Emit(m_nPos, 1, SegTok::kPunct);
            ++m_nPos;
        }
    }
}

// A double-byte character in Japanese text that the quick loop left.
void CSegScanCore::DoubleByteJapanese(unsigned code)
{
    if (code == kWideSpace) {
        Emit(m_nPos, 2, SegTok::kSpace);
        m_nPos += 2;
        return;
    }
    if (code == kMaru || code == kWideExcl || code == kWideQuest) return Terminator(true);
    if (code == kWidePeriod || code == kWideColon || code == kWideSemi) {
        // Between full-width digits the period is part of a number.
        if (!(code == kWidePeriod && Dbcs(m_nPos + 2) >= 0x824F && Dbcs(m_nPos + 2) <= 0x8258)) {
            return Terminator(false);
        }
    }
    const int depth = DepthChange(code);
    if (depth != 0) {
        OpenOrClose(m_nPos, 2, depth);
        m_nPos += 2;
        return;
    }
    if (!IsJapaneseChar(code) && IsLineEnd(m_nPos + 2)) {
        // A mark before the line break ends a list item.
        int32_t flags = SegTok::kPunct;
        if (m_sent.listMarks > 0) flags |= SegTok::kBreak | Verdicts(false);
        Emit(m_nPos, 2, flags);
        m_nPos += 2;
        return;
    }
    WordJapanese();
}

// A word of ASCII letters in Japanese text: no abbreviation rules but "Inc." and "Ltd." and a period
// before a number.
void CSegScanCore::WordAsciiInJapanese()
{
    const int32_t s = m_nPos;
    const uint8_t* p = m_pText;
    int32_t i = s;
    while (i < m_nLength) {
        const int c = p[i];
        if (!IsAlnum(c) && !((c == '-' || c == '\'') && i + 1 < m_nLength && IsAlpha(p[i + 1]))) break;
        ++i;
    }
    if (At(i) == '.') {
        const std::string_view word(reinterpret_cast<const char*>(m_pText) + s, static_cast<size_t>(i - s));
        const int32_t afterBlanks = SkipBlanks(i + 1);
        if (word == "Inc" || word == "Ltd" || (afterBlanks > i + 1 && IsDigit(At(afterBlanks)))) ++i;
    }
    Emit(s, i - s, SegTok::kWord);
    m_nPos = i;
}

// The end of the Japanese run from s on.
int32_t CSegScanCore::JapaneseRunEnd(int32_t s) const
{
    int32_t i = s;
    while (i < m_nLength) {
        i = SkipPlainPairs(m_pText, m_nLength, i);
        if (i + 1 < m_nLength && IsPlainPair(m_pText + i)) {
            i += 2;
            continue;
        }
        const unsigned code = Dbcs(i);
        if (code) {
            if (code == kMaru || code == kWideExcl || code == kWideQuest || code == kWideSpace || DepthChange(code)) break;
            if ((code == kWidePeriod || code == kWideColon || code == kWideSemi) &&
                !(code == kWidePeriod && Dbcs(i + 2) >= 0x824F && Dbcs(i + 2) <= 0x8258)) {
                break;
            }
            if (!IsJapaneseChar(code) && IsLineEnd(i + 2) && i > s) break;
            i += 2;
            continue;
        }
        const int c = m_pText[i];
        if (c >= 0xA4 && c <= 0xDF) {
            ++i;
            continue;
        }
        if (IsLead(c) && i + 1 >= m_nLength) {
            // A lead byte cut off at the end of the text.
            ++i;
        }
        break;
    }
    if (i == s) i = s + CharLen(s);
    return i;
}

void CSegScanCore::WordJapanese()
{
    const int32_t s = m_nPos;
    const int32_t i = JapaneseRunEnd(s);
    Emit(s, i - s, SegTok::kJapanese);
    m_nPos = i;
}

// Japanese runs, blanks, ASCII words, marks that stand for themselves and brackets (with their
// depth), taken as MainJapanese would take them one by one, with the counts and the pending token
// kept in locals and stored once a sentence; a "。" that ends a sentence by itself is taken too.
// Stops (at m_nPos) before anything else, and before an ASCII word followed by a period.
void CSegScanCore::QuickJapanese()
{
    const uint8_t* p = m_pText;
    const int32_t n = m_nLength;
    int32_t i = m_nPos;
    int32_t tokens = 0, japanese = 0, flags = 0, first = i, last = i;
    const auto store = [&] {
        if (tokens == 0) return;
        m_sent.tokens += tokens;
        m_sent.japanese += japanese;
        if (!m_bPlain) {
            m_bPlain = true;
            m_nPlainStart = first;
            m_nPlainFlags = flags;
        } else {
            m_nPlainFlags |= flags;
        }
        m_nPlainLength = last - m_nPlainStart;
        tokens = japanese = flags = 0;
    };
    while (i < n) {
        const int c = p[i];
        int32_t e = i + 1, f = SegTok::kPunct;
        bool stop = false;
        switch (kByteClasses.japanese[c]) {
        case kClassBlank:
            while (e < n && p[e] == ' ') ++e;
            i = e;
            continue;
        case kClassLead:
            stop = i + 1 >= n || !IsPlainPair(p + i);
            if (!stop) {
                e = JapaneseRunEnd(i);
                f = SegTok::kJapanese;
                ++japanese;
            } else if (c == 0x81 && i + 1 < n && p[i + 1] == 0x42 && !m_bTagAware) {
                // "。" by itself, before text, a blank or a line break, ends the sentence as the
                // terminator state would end it.
                const int32_t a = i + 2;
                if (a >= n || p[a] == '\n' || p[a] == ' ' || IsAlnum(p[a]) || (a + 1 < n && IsPlainPair(p + a))) {
                    store();
                    Emit(i, 2, SegTok::kPunct | SegTok::kBreak | Verdicts(false));
                    i = a;
                    continue;
                }
            }
            break;
        case kClassLetter:
            e = AlnumRunEnd(p, n, e);
            while (e + 1 < n && (p[e] == '-' || p[e] == '\'') && IsAlpha(p[e + 1])) e = AlnumRunEnd(p, n, e + 1);
            stop = e < n && p[e] == '.';
            f = SegTok::kWord;
            break;
        case kClassSymbol:
            break;
        case kClassBracket:
            m_nDepth += DepthChange(static_cast<unsigned>(c));
            if (m_nDepth < 0) m_nDepth = 0;
            m_nCountdown = m_nDepth > 0 ? 5 : 0;
            break;
        case kClassSign:
            stop = i + 1 < n && IsDigit(p[i + 1]);
            break;
        default:
            stop = true;
            break;
        }
        if (stop) break;
        if (tokens == 0) first = i;
        ++tokens;
        flags |= f;
        last = e;
        i = e;
    }
    store();
    m_nPos = i;
}
