#include "modules/importexport/ToHalfWidth.h"

#include "modules/data/CdataNDefs.h"
#include "modules/data/PairText.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// What the walk must do about a byte beyond copying it: one table look per byte instead of the
// range tests of each question.
enum : uint8_t { kCopyOnly = 0, kLeadByte = 1, kCarriageReturn = 2, kNoClass = 4 };

struct DwalkTable {
    uint8_t kind[256];
    bool trail[256];
    constexpr DwalkTable() : kind(), trail()
    {
        for (int b = 0; b < 256; ++b) {
            const auto c = static_cast<uint8_t>(b);
            trail[b] = (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
            if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
                kind[b] = kLeadByte;
                continue;
            }
            kind[b] = static_cast<uint8_t>((c == '\r' ? kCarriageReturn : 0) |
                                           (GetCharClass(c) == kNClassOther ? kNoClass : 0));
        }
    }
};
inline constexpr DwalkTable kWalk{};

// An ASCII character or a blank a text keeps as it stands: space, tab, line feed.
constexpr bool IsPlainSingle(uint8_t b) { return (b >= 0x20 && b <= 0x7E) || b == '\t' || b == '\n'; }

#if defined(__SSE2__)
constexpr bool PlainAsciiIsCopyOnly()
{
    for (int b = 0; b < 256; ++b) {
        const bool plain = (b >= 0x20 && b <= 0x7E) || b == '\t' || b == '\n';
        if (plain && kWalk.kind[b] != kCopyOnly) return false;
    }
    return true;
}
static_assert(PlainAsciiIsCopyOnly(), "the block walk copies plain ASCII without a look");

// Bytes of the block that lie in lo..hi, as a mask: b - lo wraps past hi - lo for the others.
inline __m128i InRange(__m128i v, uint8_t lo, uint8_t hi)
{
    const __m128i above = _mm_subs_epu8(_mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(lo))),
                                        _mm_set1_epi8(static_cast<char>(hi - lo)));
    return _mm_cmpeq_epi8(above, _mm_setzero_si128());
}

inline unsigned Bits(__m128i mask) { return static_cast<unsigned>(_mm_movemask_epi8(mask)); }

// The bytes of sixteen at p as bit masks: ASCII characters, tabs and line feeds; bytes of the lead
// range; bytes that may be trail bytes.
struct Dmasks
{
    uint32_t ascii;
    uint32_t leadRange;
    uint32_t trailOk;
};

inline Dmasks Masks(const uint8_t* p)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i tab = _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'));
    const __m128i lineFeed = _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'));
    return {Bits(_mm_or_si128(InRange(v, 0x20, 0x7E), _mm_or_si128(tab, lineFeed))),
            Bits(_mm_or_si128(InRange(v, 0x81, 0x9F), InRange(v, 0xE0, 0xFC))),
            Bits(_mm_andnot_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)), InRange(v, 0x40, 0xFC)))};
}

// kBytes (16 or 32) readable bytes at p, p on a character boundary: the bytes of the characters at
// its start that the walk only copies (ASCII characters, tabs and line feeds, and double-byte
// characters whose trail byte is one); 0 when the first character is none of these.
template <int kBytes>
[[gnu::always_inline]] inline int32_t PlainBlock(const uint8_t* p)
{
    static_assert(kBytes == 16 || kBytes == 32);
    Dmasks m = Masks(p);
    if constexpr (kBytes == 32) {
        const Dmasks high = Masks(p + 16);
        m = {m.ascii | high.ascii << 16, m.leadRange | high.leadRange << 16, m.trailOk | high.trailOk << 16};
    }
    constexpr uint32_t kAll = kBytes == 32 ? 0xFFFFFFFFu : 0xFFFFu;
    constexpr uint32_t kEven = 0x55555555u & kAll;
    constexpr uint32_t kOdd = 0xAAAAAAAAu & kAll;
    constexpr uint32_t kLast = 1u << (kBytes - 1);
    // The byte after one out of the lead range starts a character, as p does: in a run of bytes of
    // the lead range the characters start at the run's first byte and every second one after it.
    // Adding a run's lowest bit clears the run, so the runs that start on an even byte are found.
    const uint32_t leadRange = m.leadRange;
    const uint32_t starts = leadRange & ~(leadRange << 1);
    const uint32_t evenRuns = leadRange & ~(leadRange + (starts & kEven));
    const uint32_t leads = (evenRuns & kEven) | (leadRange & ~evenRuns & kOdd);
    const uint32_t trails = (leads << 1) & kAll;
    const uint32_t plain = leads | (trails & m.trailOk) | (m.ascii & ~trails);
    const int32_t first = plain == kAll ? kBytes : __builtin_ctz(~plain);
    // A bad trail byte keeps its lead byte back; a lead byte at the end waits for its trail byte.
    if (first < kBytes) return (trails >> first) & 1u ? first - 1 : first;
    return leads & kLast ? kBytes - 1 : kBytes;
}
#endif

// A run of source bytes to its place in the copy, which lies at or before it when the copy is made
// in place; a run already where it belongs stays.
void MoveRun(char* to, const uint8_t* from, int32_t length)
{
    if (to != reinterpret_cast<const char*>(from)) std::memmove(to, from, static_cast<size_t>(length));
}

// Watching, the walk also gives CheckSjisTail's verdict on the source; both walks take a lead byte
// and the byte after it together, so they see the same characters. It also tells whether the copy
// is plain: only ASCII characters, blanks and double-byte characters with a trail byte.
template <bool kWatch>
int32_t Copy(char* destination, const uint8_t* in, int32_t length, int16_t convertFlag, bool* text, bool* plain)
{
    if (!convertFlag) {
        // Without the full-width letters and digits to convert only a CR changes anything: the
        // runs between CRs are copied whole.
        int32_t n = 0;
        int32_t run = 0;
        int32_t i = 0;
        // Every trail byte is looked at, and the verdict taken once at the end: no branch on it.
        bool trails = true;
        // A lead byte takes the byte after it; one cut off by the end is copied as it stands.
        while (i < length) {
#if defined(__SSE2__)
            if (i + 16 <= length) {
                const int32_t taken = i + 32 <= length ? PlainBlock<32>(in + i) : PlainBlock<16>(in + i);
                if (taken > 0) {
                    i += taken;
                    continue;
                }
            }
#endif
            const uint8_t kind = kWalk.kind[in[i]];
            if (kind == kLeadByte) {
                if (i + 1 < length) {
                    if constexpr (kWatch) trails &= kWalk.trail[in[i + 1]];
                    ++i;
                } else if constexpr (kWatch) {
                    *plain = false;
                }
                ++i;
                continue;
            }
            if constexpr (kWatch) {
                // A line break's CR goes: the copy holds a line feed.
                if (!(kind & kCarriageReturn) && !IsPlainSingle(in[i])) *plain = false;
            }
            if (kind == kCopyOnly) {
                ++i;
                continue;
            }
            if constexpr (kWatch) {
                if (kind & kNoClass) *text = false;
            }
            if (kind & kCarriageReturn) {
                MoveRun(destination + n, in + run, i - run);
                n += i - run;
                if (!(i + 1 < length && in[i + 1] == '\n')) destination[n++] = '\n';
                run = i + 1;
            }
            ++i;
        }
        if constexpr (kWatch) {
            if (!trails) *text = *plain = false;
        }
        MoveRun(destination + n, in + run, length - run);
        n += length - run;
        destination[n] = '\0';
        return n;
    }
    // Letters and digits made ASCII are not looked at further: the copy is not called plain.
    if constexpr (kWatch) *plain = false;
    int32_t n = 0;
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t b = in[i];
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (lead && i + 1 < length) {
            if constexpr (kWatch) {
                if (!IsSjisTrailChar(in[i + 1])) *text = false;
            }
            const unsigned code = (static_cast<unsigned>(b) << 8) | in[i + 1];
            if (convertFlag && code >= 0x824F && code <= 0x8258) {
                destination[n++] = static_cast<char>('0' + (code - 0x824F));
            } else if (convertFlag && code >= 0x8260 && code <= 0x8279) {
                destination[n++] = static_cast<char>('A' + (code - 0x8260));
            } else if (convertFlag && code >= 0x8281 && code <= 0x829A) {
                destination[n++] = static_cast<char>('a' + (code - 0x8281));
            } else {
                destination[n++] = static_cast<char>(b);
                destination[n++] = static_cast<char>(in[i + 1]);
            }
            ++i;
            continue;
        }
        if constexpr (kWatch) {
            if (!lead && GetCharClass(b) == kNClassOther) *text = false;
        }
        if (b == '\r') {
            if (i + 1 < length && in[i + 1] == '\n') continue;
            destination[n++] = '\n';
            continue;
        }
        destination[n++] = static_cast<char>(b);
    }
    destination[n] = '\0';
    return n;
}

} // namespace

int32_t ToHalfWidth(char* destination, const char* source, int32_t length, int16_t convertFlag, int32_t /*option*/)
{
    if (destination == nullptr || source == nullptr || length <= 0) return 0;
    return Copy<false>(destination, reinterpret_cast<const uint8_t*>(source), length, convertFlag, nullptr, nullptr);
}

int32_t ToHalfWidthChecked(char* destination, const char* source, int32_t length, int16_t convertFlag, bool& text,
                           bool* plain)
{
    text = true;
    bool plainCopy = true;
    if (plain) *plain = true;
    if (destination == nullptr || source == nullptr || length <= 0) return 0;
    const int32_t n = Copy<true>(destination, reinterpret_cast<const uint8_t*>(source), length, convertFlag, &text,
                                 &plainCopy);
    if (plain) *plain = plainCopy;
    return n;
}
