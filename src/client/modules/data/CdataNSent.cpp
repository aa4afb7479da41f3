/*
 * Holds one entry of a sentence list in editable form: text bytes and attribute words for each
 * side, phrases, tag and header words. Load copies a line in, the edit methods change the buffers,
 * and Flush writes them back through the list and empties them. Bytes and words run in parallel,
 * index for index and including the closing NUL, so inserts and deletes move both. Text entering
 * the document is checked for normalising and given its words in one walk, DeriveEnteringWords.
 * Load and Flush switch notification off while they work, which keeps the editor from redrawing
 * half-copied entries.
 */
#include "modules/data/CdataNSent.h"

#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNEditLink.h"
#include "modules/data/CdataNSentList.h"
#include "modules/data/PairText.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int32_t kInitialCapacity = 5000;
constexpr int32_t kReserveSlack = 16;
// Reserve makes the arrays this much longer than the text but records only size + kReserveSlack as
// capacity, so the arrays are always longer than nCap says after a growth.
constexpr int32_t kAllocSlack = 272;
constexpr uint16_t kVisibleColour1 = kNAttrVisible | 0x0001;

uint16_t ClassOf(uint16_t attr) { return attr & kNAttrClassMask; }

// Attribute words of freshly typed or set text: class | visible | colour 1, trail bytes after leads.
void PlainAttrs(const uint8_t* text, int32_t len, uint16_t* attrs)
{
    // Blanks are marked visible here like other bytes; hiding them is left to the deriving
    // functions. Callers pass the length plus one so that the NUL gets a word too.
    for (int32_t i = 0; i < len; ++i) {
        attrs[i] = GetCharClass(text[i]) | kVisibleColour1;
        if (IsSjisLeadChar(text[i]) && i + 1 < len) {
            attrs[i + 1] = kNClassTrail | kVisibleColour1;
            ++i;
        }
    }
}

// Text with a byte of the half-width kana range is normalised as it is set. Most Japanese text has
// such bytes only as trail bytes of double-byte characters, which normalising leaves alone: a text
// whose every character would come out as it went in skips the copy.
bool NeedsNormalizing(const uint8_t* text, int32_t len, int16_t quote)
{
    // Both conditions must hold. The pair 82 A0 has a trail byte in the kana range but comes out
    // as it went in, so no copy is needed. A lone B1 is in the range and is no lead byte, so the
    // text is normalised.
    bool kanaRange = false;
    bool unchanged = true;
    for (int32_t i = 0; i < len; ++i) {
        const uint8_t b = text[i];
        if (IsHalfKana(b)) kanaRange = true;
        if (b == '\t' || b == '\n' || (b >= 0x20 && b <= 0x7E)) continue;
        if (!IsSjisLeadChar(b)) {
            unchanged = false;
            continue;
        }
        if (i + 1 >= len) continue;  // a lead byte at the end stays
        const uint8_t trail = text[++i];
        if (IsHalfKana(trail)) kanaRange = true;
        uint8_t ascii = 0;
        if (!IsSjisTrailChar(trail) || (quote && CurlyQuoteToAscii(static_cast<uint16_t>((b << 8) | trail), &ascii)))
            unchanged = false;
    }
    return kanaRange && !unchanged;
}

// The attribute words of a text: class, kept bits from base (or each word's own), visibility of
// blanks a reader sees; answers the visible count.
int32_t DeriveWords(const uint8_t* t, uint16_t* a, int32_t n, uint16_t base)
{
    // With kNAttrKeepOwnBits in base each word keeps its own bits, so the words must be filled
    // before the call. Otherwise base supplies the same bits for the whole text and the old words
    // are not read.
    const bool keepOwn = (base & kNAttrKeepOwnBits) != 0;
    auto bits = [&](int32_t i) -> uint16_t { return keepOwn ? (a[i] & kNAttrKeepBits) : (base & kNAttrKeepBits); };
    auto hideBlanksBefore = [&](int32_t i) {
        for (int32_t k = i - 1; k >= 0 && ClassOf(a[k]) == kNClassBlank; --k) a[k] &= ~kNAttrVisible;
    };
    // Starting as if after a blank hides blanks at the head of the text.
    bool afterBlank = true;
    bool afterDbcs = false;
    bool afterHyphen = false;
    int32_t counted = 0;
    for (int32_t i = 0; i < n; ++i) {
        const uint16_t cls = GetCharClass(t[i]);
        a[i] = cls | bits(i);
        if (cls == kNClassSingle) {
            a[i] |= kNAttrVisible;
            afterBlank = false;
            afterDbcs = false;
            afterHyphen = t[i] == '-';
            ++counted;
        } else if (cls == kNClassLead) {
            const bool hasTrail = i + 1 < n;
            // afterDbcs survives a run of blanks, so both flags together mean that the blanks
            // stand between two double-byte characters. The whole run is hidden, including the
            // first blank, which was shown when it was met.
            if (afterBlank && afterDbcs) hideBlanksBefore(i);
            a[i] |= kNAttrVisible;
            ++counted;
            if (hasTrail) {
                a[i + 1] = kNClassTrail | bits(i + 1) | kNAttrVisible;
                ++i;
                ++counted;
            }
            afterBlank = false;
            afterDbcs = true;
            afterHyphen = false;
        } else if (cls == kNClassBlank) {
            if (!afterBlank && IsBlankVisibleAfter(afterHyphen, t[i])) a[i] |= kNAttrVisible;
            afterBlank = true;
            ++counted;
        }
    }
    // The array needs n + 1 words, the last one for the NUL.
    a[n] = kNAttrNul;
    // The first blank of a closing run was marked visible when it was met, because nothing yet
    // told that no text would follow.
    if (afterBlank) {
        for (int32_t k = n - 1; k >= 0 && ClassOf(a[k]) == kNClassBlank; --k) {
            a[k] &= ~kNAttrVisible;
            --counted;
        }
    }
    return counted;
}

// Trail bytes as the check for normalising sees them: bit 0 in the half-width kana range, bit 1
// not a trail byte at all.
struct DtrailSeen {
    uint8_t bits[256];
    constexpr DtrailSeen() : bits()
    {
        for (int b = 0; b < 256; ++b) {
            const bool kana = b >= 0xA0 && b <= 0xDF;
            const bool trail = (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
            // Trail 41 gives 0, A0 gives 1, and 7F or FD gives 2. Since the bits are only ORed
            // together, the walk can collect them over the whole text and look at the sum once at
            // the end.
            bits[b] = static_cast<uint8_t>((kana ? 1 : 0) | (trail ? 0 : 2));
        }
    }
};
constexpr DtrailSeen kTrailSeen{};

constexpr bool IsLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
constexpr bool IsSingleByte(uint8_t b) { return b >= 0x21 && b <= 0x7E; }

constexpr uint16_t kEnteringBits = kVisibleColour1 & kNAttrKeepBits;

#if defined(__SSE2__)
// Sixteen bytes at a time where the processor offers it. Each step reads 16 bytes of the text and
// writes 16 words; the words past the bytes it takes are scratch that later steps write over.

// Lanes of 16-bit values 0..255 that lie in lo..hi.
inline __m128i InRange(__m128i x, int16_t lo, int16_t hi)
{
    // Only strict comparisons exist for these lanes, so the bounds are widened by one. The
    // compares are signed, which is right because the lanes hold no more than 255.
    return _mm_and_si128(_mm_cmpgt_epi16(x, _mm_set1_epi16(static_cast<int16_t>(lo - 1))),
                         _mm_cmplt_epi16(x, _mm_set1_epi16(static_cast<int16_t>(hi + 1))));
}

// The bytes before the first cleared bit of a 16-bit byte mask.
inline int32_t LeadingBytes(unsigned mask)
{
    // For a mask of 0x003F the lowest clear bit is bit 6, so six bytes are taken.
    return mask == 0xFFFF ? 16 : __builtin_ctz(~mask);
}

// Double-byte characters at in, up to eight, as long as each starts with a lead byte: their words
// (kWords) and what their trail bytes show about normalising; answers the bytes taken. The sixteen
// bytes are copied to t (kCopy).
template <bool kWords, bool kCopy>
inline int32_t DeriveDbcsBlock(const uint8_t* in, uint8_t* t, uint16_t* a, int16_t quote, uint8_t& trailSeen,
                               bool& changes)
{
    // Little-endian lanes: a character's lead byte is the low byte, its trail byte the high one.
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    if constexpr (kCopy) _mm_storeu_si128(reinterpret_cast<__m128i*>(t), v);
    const __m128i lead = _mm_and_si128(v, _mm_set1_epi16(0x00FF));
    const __m128i trail = _mm_srli_epi16(v, 8);
    const __m128i isLead = _mm_or_si128(InRange(lead, 0x81, 0x9F), InRange(lead, 0xE0, 0xFC));
    // Each 16-bit lane contributes two equal bits to the mask, so the result is even and a
    // character is never split. Three pairs followed by ASCII letters give 0x003F and six bytes.
    const int32_t taken = LeadingBytes(static_cast<unsigned>(_mm_movemask_epi8(isLead)));
    if (taken == 0) return 0;
    // Lanes past the taken bytes may hold other text whose high byte is no trail byte. Masking
    // them out keeps them from reporting a need to normalise.
    const unsigned keep = taken == 16 ? 0xFFFFu : (1u << taken) - 1;
    const __m128i kana = InRange(trail, 0xA0, 0xDF);
    const __m128i valid = _mm_or_si128(InRange(trail, 0x40, 0x7E), InRange(trail, 0x80, 0xFC));
    if (static_cast<unsigned>(_mm_movemask_epi8(kana)) & keep) trailSeen |= 1;
    if (~static_cast<unsigned>(_mm_movemask_epi8(valid)) & keep) trailSeen |= 2;
    if (quote) {
        // These are codes 8165 to 8168, the same four that the byte-by-byte path tests for.
        const __m128i curly = _mm_and_si128(_mm_cmpeq_epi16(lead, _mm_set1_epi16(0x81)), InRange(trail, 0x65, 0x68));
        if (static_cast<unsigned>(_mm_movemask_epi8(curly)) & keep) changes = true;
    }
    if constexpr (!kWords) return taken;
    const __m128i leadWords = _mm_set1_epi16(kNClassLead | kEnteringBits | kNAttrVisible);
    const __m128i trailWords = _mm_set1_epi16(kNClassTrail | kEnteringBits | kNAttrVisible);
    // Interleaving gives lead, trail, lead, trail and so on. All sixteen words are written however
    // many bytes were taken, so the caller must have sixteen bytes of text left.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(a), _mm_unpacklo_epi16(leadWords, trailWords));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(a + 8), _mm_unpackhi_epi16(leadWords, trailWords));
    return taken;
}

// ASCII characters and spaces at in, up to sixteen, after an ASCII character: their words (kWords);
// answers the bytes taken. A space shows unless it follows a space (afterSpace: the byte before in
// is one). The sixteen bytes are copied to t (kCopy).
template <bool kWords, bool kCopy>
inline int32_t DeriveAsciiBlock(const uint8_t* in, uint8_t* t, uint16_t* a, bool afterSpace)
{
    // As signed bytes, 20..7E are the ones above 1F and below 7F.
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    if constexpr (kCopy) _mm_storeu_si128(reinterpret_cast<__m128i*>(t), v);
    // Bytes from 80 up are negative as signed values and fail the first test, so lead bytes, kana,
    // control characters and 7F all end the run.
    const __m128i ascii = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x1F)), _mm_cmplt_epi8(v, _mm_set1_epi8(0x7F)));
    if constexpr (!kWords) return LeadingBytes(static_cast<unsigned>(_mm_movemask_epi8(ascii)));
    const __m128i space = _mm_cmpeq_epi8(v, _mm_set1_epi8(' '));
    // Shifting the space mask by one byte lets each position see whether its predecessor is a
    // space; the first position learns it from afterSpace. In "a  b" only the second space has
    // both masks set and is hidden.
    const __m128i before = _mm_or_si128(_mm_slli_si128(space, 1), _mm_cvtsi32_si128(afterSpace ? 0xFF : 0));
    const __m128i hidden = _mm_and_si128(space, before);
    const __m128i single = _mm_set1_epi16(kNClassSingle | kEnteringBits | kNAttrVisible);
    const __m128i blank = _mm_set1_epi16(kNClassBlank - kNClassSingle);
    const __m128i visible = _mm_set1_epi16(kNAttrVisible);
    // Unpacking a byte mask with itself makes a full 16-bit mask. Every word starts as a visible
    // single character, spaces then gain the difference to the blank class, and hidden ones lose
    // the visible bit.
    const __m128i low = _mm_sub_epi16(_mm_add_epi16(single, _mm_and_si128(_mm_unpacklo_epi8(space, space), blank)),
                                      _mm_and_si128(_mm_unpacklo_epi8(hidden, hidden), visible));
    const __m128i high = _mm_sub_epi16(_mm_add_epi16(single, _mm_and_si128(_mm_unpackhi_epi8(space, space), blank)),
                                       _mm_and_si128(_mm_unpackhi_epi8(hidden, hidden), visible));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(a), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(a + 8), high);
    return LeadingBytes(static_cast<unsigned>(_mm_movemask_epi8(ascii)));
}
#endif

// What deriving a text's words learns on the same walk: what NeedsNormalizing would answer, whether
// a byte lies in the half-width kana range and whether normalising would change a character.
struct DnormSeen
{
    bool kanaRange = false;
    bool changes = false;
};

// The words DeriveWords gives a text entering the document (colour 1 as the base), written to a
// (kWords; a may be null without), and what the walk learns about normalising; the visible count
// is not kept. Runs of double-byte characters and of ASCII characters are taken whole: only the
// bytes between them go through every test. The n bytes of in are copied to t on the way (kCopy;
// in may be t). A large import makes every text through here: it is made part of its callers.
template <bool kWords = true, bool kCopy = true>
[[gnu::always_inline]] inline DnormSeen DeriveEnteringWords(const uint8_t* in, uint8_t* t, uint16_t* a, int32_t n,
                                                            int16_t quote)
{
    constexpr uint16_t kBits = kEnteringBits;
    constexpr uint16_t kSingle = kNClassSingle | kBits | kNAttrVisible;
    DnormSeen seen;
    uint8_t trailSeen = 0;
    auto hideBlanksBefore = [&](int32_t i) {
        if constexpr (kWords) {
            for (int32_t k = i - 1; k >= 0 && ClassOf(a[k]) == kNClassBlank; --k) a[k] &= ~kNAttrVisible;
        }
    };
    // The same three flags as in DeriveWords, so both walks make the same decisions about blanks.
    // Starting after a blank hides leading ones.
    bool afterBlank = true;
    bool afterDbcs = false;
    bool afterHyphen = false;
    int32_t i = 0;
    while (i < n) {
        uint8_t b = in[i];
        // A lead byte with nothing behind it fails this test and is handled at the bottom of the
        // loop, so in[i + 1] can be read freely here.
        if (IsLeadByte(b) && i + 1 < n) {
            if (afterBlank && afterDbcs) hideBlanksBefore(i);
            for (;;) {
#if defined(__SSE2__)
                // Requiring sixteen remaining bytes keeps the reads and the scratch words inside
                // the text. The last few characters of a text take the byte-by-byte path below.
                if (i + 16 <= n) {
                    // Without kWords the word pointer may be null, so no offset is added to it.
                    const int32_t taken =
                        DeriveDbcsBlock<kWords, kCopy>(in + i, t + i, kWords ? a + i : a, quote, trailSeen, seen.changes);
                    i += taken;
                    // Fewer than sixteen bytes means that the next character starts with something
                    // other than a lead byte. The outer loop then decides what it is.
                    if (taken < 16 || i + 1 >= n) break;
                    b = in[i];
                    if (!IsLeadByte(b)) break;
                    continue;
                }
#endif
                const uint8_t trail = in[i + 1];
                if constexpr (kCopy) {
                    t[i] = b;
                    t[i + 1] = trail;
                }
                const auto code = static_cast<uint16_t>((b << 8) | trail);
                if constexpr (kWords) {
                    a[i] = kNClassLead | kBits | kNAttrVisible;
                    a[i + 1] = kNClassTrail | kBits | kNAttrVisible;
                }
                trailSeen |= kTrailSeen.bits[trail];
                // The four curly quotation marks become ASCII quotes.
                if (quote && static_cast<uint16_t>(code - 0x8165) < 4) seen.changes = true;
                i += 2;
                if (i + 1 >= n) break;
                b = in[i];
                if (!IsLeadByte(b)) break;
            }
            afterBlank = false;
            afterDbcs = true;
            afterHyphen = false;
            continue;
        }
        if (IsSingleByte(b)) {
            // ASCII text with its spaces: a space shows unless it follows a space.
            int32_t j = i;
#if defined(__SSE2__)
            while (j + 16 <= n) {
                // The run starts at a non-space character, so a space before the block matters
                // only from the second block on. The test j > i also keeps in[j - 1] from being
                // read before the start of the text.
                const int32_t taken =
                    DeriveAsciiBlock<kWords, kCopy>(in + j, t + j, kWords ? a + j : a, j > i && in[j - 1] == ' ');
                j += taken;
                if (taken < 16) break;
            }
#endif
            while (j < n && (IsSingleByte(in[j]) || in[j] == ' ')) {
                if constexpr (kCopy) t[j] = in[j];
                if constexpr (kWords) {
                    // The byte before is looked at only for a space, and the first byte of the run
                    // is none, so j - 1 never falls below i.
                    a[j] = in[j] == ' ' ? (kNClassBlank | kBits | (in[j - 1] == ' ' ? 0 : kNAttrVisible)) : kSingle;
                }
                ++j;
            }
            // After a space, whether a hyphen came last no longer matters: only a blank right
            // after a character asks.
            afterHyphen = in[j - 1] == '-';
            afterBlank = in[j - 1] == ' ';
            afterDbcs = false;
            i = j;
            continue;
        }
        const uint16_t cls = GetCharClass(b);
        if constexpr (kCopy) t[i] = b;
        if constexpr (kWords) a[i] = cls | kBits;
        if (cls == kNClassLead) {
            // A lead byte that ends the text stands alone.
            if (afterBlank && afterDbcs) hideBlanksBefore(i);
            if constexpr (kWords) a[i] |= kNAttrVisible;
            afterBlank = false;
            afterDbcs = true;
            afterHyphen = false;
        } else {
            if (IsHalfKana(b)) seen.kanaRange = true;
            // Tab, line feed and space pass through normalising unchanged. Whatever else arrives
            // here, such as a carriage return or a kana byte, would change, though it counts only
            // when the text also has a byte in the kana range.
            if (b != '\t' && b != '\n' && b != ' ') seen.changes = true;
            if (cls == kNClassBlank) {
                // A line break right after a hyphen stays hidden.
                if constexpr (kWords) {
                    if (!afterBlank && !(afterHyphen && (b == '\r' || b == '\n'))) a[i] |= kNAttrVisible;
                }
                afterBlank = true;
            }
        }
        ++i;
    }
    if constexpr (kWords) {
        // Written after the walk because a has room for n + 1 words. Blanks at the end are hidden
        // only now, when it is known that no character follows them.
        a[n] = kNAttrNul;
        if (afterBlank) {
            for (int32_t k = n - 1; k >= 0 && ClassOf(a[k]) == kNClassBlank; --k) a[k] &= ~kNAttrVisible;
        }
    }
    if (trailSeen & 1) seen.kanaRange = true;
    if (trailSeen & 2) seen.changes = true;
    return seen;
}

} // namespace

int16_t CdataNSent::Init(CdataNBase* doc, CdataNSentList* list)
{
    // Both pointers are kept, not owned, and must outlive this object.
    if (doc == nullptr || list == nullptr) return kNBadArg;
    m_pDoc = doc;
    m_pList = list;
    try {
        for (auto& s : m_sides) {
            s.text.assign(kInitialCapacity, 0);
            s.attrs.assign(kInitialCapacity, 0);
            s.nCap = kInitialCapacity;
        }
        m_tag.reserve(kInitialCapacity);
    } catch (const std::bad_alloc&) {
        // Some of the vectors may already be filled when memory runs out. Releasing them all
        // leaves empty buffers, which Reserve refuses with kNBadArg.
        Release();
        return kNNoMemory;
    }
    m_wNotify = 1;
    m_wNumbering = 0;
    Reset();
    return kNOk;
}

int16_t CdataNSent::Recreate()
{
    CdataNBase* doc = m_pDoc;
    CdataNSentList* list = m_pList;
    // Edits not yet flushed are lost, and no entry is loaded afterwards. The old buffers go first,
    // so both sets never exist at once.
    Release();
    return Init(doc, list);
}

void CdataNSent::Release()
{
    for (auto& s : m_sides) {
        // Swapping with an empty vector gives the memory back, whereas clear() would keep the
        // capacity.
        std::vector<uint8_t>().swap(s.text);
        std::vector<uint16_t>().swap(s.attrs);
        s.nCap = 0;
        s.nLen = 0;
    }
    std::string().swap(m_tag);
}

void CdataNSent::Reset()
{
    // With no index loaded, Flush answers kNOk without writing. The buffers keep their memory; a
    // zero at the start is enough to make each text empty.
    m_nLoaded = 0;
    m_wNumbering = 0;
    for (auto& s : m_sides) {
        s.nLen = 0;
        if (!s.text.empty()) s.text[0] = 0;
        if (!s.attrs.empty()) s.attrs[0] = 0;
        s.phrases.fill(0);
    }
    m_tag.clear();
    m_wPattern = 0;
    m_wFlags = 0;
    m_wLoadedFlags = 0;
    m_nAlignMark = 0;
    m_nAlignNumber = 0;
    m_qwBookmarks = 0;
    m_nExtraOffset = -1;
}

int16_t CdataNSent::Reserve(int16_t side, int32_t size)
{
    // A negative side means the tag, which has no attribute words.
    if (side < 0) {
        try {
            m_tag.reserve(static_cast<size_t>(size) + kReserveSlack);
        } catch (const std::bad_alloc&) {
            return kNNoMemory;
        }
        return kNOk;
    }
    DsideBuffer& s = Side(static_cast<uint16_t>(side));
    if (s.text.empty() || s.attrs.empty()) return kNBadArg;
    // A text of 4984 bytes still fits the initial 5000. At 5000 bytes the arrays grow to 5272 and
    // the capacity becomes 5016.
    if (s.nCap >= size + kReserveSlack) return kNOk;
    try {
        s.text.resize(static_cast<size_t>(size) + kAllocSlack, 0);
        s.attrs.resize(static_cast<size_t>(size) + kAllocSlack, 0);
    } catch (const std::bad_alloc&) {
        return kNNoMemory;
    }
    // Set only after both arrays have grown. If the second one fails, the old capacity still holds
    // true for both.
    s.nCap = size + kReserveSlack;
    return kNOk;
}

// Needs a document, an attached editor and m_wNotify at 1. Helpers may therefore be called with
// notify 1 even inside Load and Flush, where this test suppresses the redraw.
bool CdataNSent::CanNotify() const { return m_pDoc && m_pDoc->GetEditor() && m_wNotify == 1; }

void CdataNSent::RepaintAt(int32_t position, uint16_t side)
{
    if (CanNotify()) m_pDoc->GetEditor()->UpdateSentDisplay(m_nLoaded, position, side, 0);
}

void CdataNSent::RedrawByKind(int16_t mode)
{
    if (!CanNotify()) return;
    CdataNEditLink* ed = m_pDoc->GetEditor();
    // The caller's mode counts only for index kind 1; other kinds get one fixed redraw.
    if (ed->GetIndexKind() == 1) ed->Redraw(0, 1, -1, mode);
    else ed->Redraw(1, 1, -1, 6);
}

void CdataNSent::AdjustFlagsForChange(uint16_t side)
{
    // A change in slot 1 marks the entry as translated and locked and clears the upper flag byte.
    // A change in another slot takes the translated mark away. Editing methods call this before
    // they touch the bytes.
    if (SideSlot(side) == 1) {
        SetFlags(m_wFlags | kNFlagTranslated | kNFlagTransLock, 1);
        ClearOrigin();
    } else {
        SetFlags(m_wFlags & ~kNFlagTranslated, 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Loading and writing back

int16_t CdataNSent::Load(int32_t index, int32_t caretOffset, uint16_t caretSide, uint16_t numbering)
{
    // Loading does not write back the entry held before, so a caller that wants its edits must
    // call Flush first.
    if (m_pList == nullptr) return kNBadArg;
    if (index <= 0) {
        // Only the index is stored. Since it is not positive, a following Flush writes nothing.
        m_nLoaded = index;
        return kNOk;
    }
    const int32_t line = m_pList->FindLine(index, numbering);
    if (line < 1 || line > m_pList->GetCount()) return kNBadArg;
    m_wNotify = 0;
    Reset();
    m_nCaretOffset = caretOffset;
    m_wCaretSide = caretSide;
    // The index is kept as given together with its numbering, not as a line. Flush looks the line
    // up again, so a sentence number is resolved against the list as it is then.
    m_nLoaded = index;
    m_wNumbering = numbering;
    int16_t r = kNOk;
    for (uint16_t side : {kNSideOrg, kNSideTrn, kNSideConf}) {
        const char* text = m_pList->GetText(line, side);
        const int32_t len = static_cast<int32_t>(std::strlen(text));
        r = Reserve(static_cast<int16_t>(side), len);
        if (r != kNOk) break;
        DsideBuffer& s = Side(side);
        std::memcpy(s.text.data(), text, static_cast<size_t>(len) + 1);
        s.nLen = len;
        // The stored words are copied as they are; a record shorter than the text keeps plain words.
        if (m_pList->DerivesAttrs(line, side)) {
            m_pList->CopyDerivedAttrs(line, side, s.attrs.data());
        } else {
            PlainAttrs(s.text.data(), len + 1, s.attrs.data());
            // For a text of 10 bytes and a record of 6 words, words 0 to 5 come from the record
            // and 6 to 10 stay plain. The minimum also keeps a longer record from being copied
            // past the text's NUL.
            const int32_t words = std::min(len + 1, m_pList->AttrCount(line, side));
            std::copy(m_pList->GetAttrs(line, side), m_pList->GetAttrs(line, side) + words, s.attrs.begin());
        }
        CopyPhrases(side, m_pList->GetPhrases(line, side));
    }
    if (r == kNOk) {
        m_tag = m_pList->GetTag(line);
        const DdataNHeaderEntry* e = m_pList->Header()->GetEntry(line);
        m_nExtraOffset = e->nExtraOffset;
        SetPattern(e->wPattern, 1);
        // Notify 1 applies the rule that a lock brings the translated mark, while m_wNotify at 0
        // holds back the redraw. Reset has cleared the old flags, so a stored lock counts as new.
        SetFlags(e->wFlags, 1);
        // Taken after SetFlags has adjusted the flags, so GetSentCountDelta compares against what
        // the buffer really started with.
        m_wLoadedFlags = m_wFlags;
        m_qwBookmarks = e->qwBookmarks;
        // The align-mode marks travel with the entry, so that loading and writing back keeps them.
        m_nAlignMark = e->nAlignMark;
        m_nAlignNumber = e->nAlignNumber;
    }
    m_wNotify = 1;
    return r;
}

void CdataNSent::SetLoadedIndex(int32_t index, int32_t caretOffset, uint16_t caretSide, uint16_t numbering)
{
    // Retargets the buffers without loading: the next Flush writes their present content to this
    // index.
    m_nLoaded = index;
    m_nCaretOffset = caretOffset;
    m_wCaretSide = caretSide;
    m_wNumbering = numbering;
}

int16_t CdataNSent::Flush()
{
    if (m_pList == nullptr) return kNBadArg;
    if (m_nLoaded <= 0) return kNOk;
    // Resolved once here; the calls below then use the line number with kNNumberLine.
    const int32_t line = m_pList->FindLine(m_nLoaded, m_wNumbering);
    if (line < 1 || line > m_pList->GetCount()) return kNBadArg;
    m_wNotify = 0;
    int16_t r = kNOk;
    for (uint16_t side : {kNSideOrg, kNSideTrn, kNSideConf}) {
        // The text goes in first, then the words and phrases that describe it. A failure stops the
        // loop, and the parts written before it stay in the list while the buffers keep their
        // content.
        r = m_pList->SetText(line, kNNumberLine, side, GetText(side));
        if (r == kNOk) r = m_pList->SetAttrs(line, kNNumberLine, side, GetAttrs(side));
        if (r == kNOk) r = m_pList->SetPhrases(line, kNNumberLine, side, GetPhrases(side));
        if (r != kNOk) break;
    }
    if (r == kNOk) r = m_pList->SetTag(line, kNNumberLine, m_tag.c_str());
    if (r == kNOk) {
        CdataNHeader* header = m_pList->Header();
        DdataNHeaderEntry* e = header->GetEntry(line);
        e->nExtraOffset = m_nExtraOffset;
        e->wPattern = m_wPattern;
        // Goes through the header table instead of writing the field, because a change of the
        // unnumbered flag must shift the sentence numbers of the lines behind.
        header->SetFlags(line, m_wFlags);
        header->SetAlignMark(line, m_nAlignMark);
        header->SetAlignNumber(line, m_nAlignNumber);
        header->GetEntry(line)->qwBookmarks = m_qwBookmarks;
        // After a successful flush nothing is loaded, so further editing needs another Load. After
        // a failure this is skipped and the edits remain.
        Reset();
    }
    m_wNotify = 1;
    return r;
}

// ---------------------------------------------------------------------------------------------
// Texts and attribute words

int16_t CdataNSent::SetSideText(uint16_t side, const char* text, int16_t derive)
{
    // A new kNSideOrg text makes the phrases of kNSideTrn invalid, whichever way the words are
    // then made.
    if (side == kNSideOrg) ClearPhrases(kNSideTrn);
    const auto* in = reinterpret_cast<const uint8_t*>(text ? text : "");
    int32_t len = static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(in)));
    std::vector<uint8_t> normalized;
    // Curly quotes are turned into ASCII ones only in the kNSideOrg text of a document for which
    // IsEJ holds.
    const int16_t quote = (side == kNSideOrg && m_pDoc && m_pDoc->IsEJ()) ? 1 : 0;
    if (derive) {
        // Derived words replace every plain word but keep its colour, which plain words give as
        // colour 1 throughout: deriving with colour 1 as the base gives the same words. The text
        // goes in as it stands and the derivation tells whether it needed normalising; the rare
        // text that did is set again, normalised.
        const int16_t r = Reserve(static_cast<int16_t>(side), len);
        if (r != kNOk) return r;
        DsideBuffer& s = Side(side);
        std::memcpy(s.text.data(), in, static_cast<size_t>(len) + 1);
        s.nLen = len;
        // Input and output are the same buffer here, which the walk allows because it copies each
        // byte onto itself.
        const DnormSeen seen = DeriveEnteringWords(s.text.data(), s.text.data(), s.attrs.data(), len, quote);
        if (seen.kanaRange && seen.changes) {
            // Allows for two bytes out of each byte in, plus the NUL. The source is the caller's
            // text, as the buffer already holds the unnormalised copy.
            normalized.resize(static_cast<size_t>(len) * 2 + 1);
            len = NormalizeText(normalized.data(), in, len, quote, 0);
            normalized[static_cast<size_t>(len)] = 0;
            // Normalising can lengthen the text beyond what the first Reserve provided.
            const int16_t grown = Reserve(static_cast<int16_t>(side), len);
            if (grown != kNOk) return grown;
            DsideBuffer& t = Side(side);
            std::memcpy(t.text.data(), normalized.data(), static_cast<size_t>(len) + 1);
            t.nLen = len;
            DeriveEnteringWords(t.text.data(), t.text.data(), t.attrs.data(), len, quote);
        }
        // Only the derived path drops this side's own phrases; with derive 0 they are left in
        // place.
        ClearPhrases(side);
        return kNOk;
    }
    if (NeedsNormalizing(in, len, quote)) {
        normalized.resize(static_cast<size_t>(len) * 2 + 1);
        len = NormalizeText(normalized.data(), in, len, quote, 0);
        normalized[static_cast<size_t>(len)] = 0;
        in = normalized.data();
    }
    const int16_t r = Reserve(static_cast<int16_t>(side), len);
    if (r != kNOk) return r;
    DsideBuffer& s = Side(side);
    std::memcpy(s.text.data(), in, static_cast<size_t>(len));
    s.text[static_cast<size_t>(len)] = 0;
    s.nLen = len;
    // The plain words do not hide any blanks. A caller that needs this follows with DeriveAttrs or
    // supplies stored words through CopyAttrs.
    PlainAttrs(s.text.data(), len + 1, s.attrs.data());
    return kNOk;
}

// The same work as SetSideText but into the caller's arrays, leaving the members alone. text and
// out must not overlap, and both arrays need room for the normalised text and its NUL. Answers the
// final length, which can differ from len.
int32_t CdataNSent::DeriveSide(const char* text, int32_t len, int16_t quote, int16_t derive, uint8_t* out,
                               uint16_t* words, bool* normalised)
{
    const auto* in = reinterpret_cast<const uint8_t*>(text);
    if (derive) {
        out[len] = 0;
        const DnormSeen seen = DeriveEnteringWords(in, out, words, len, quote);
        const bool changed = seen.kanaRange && seen.changes;
        if (normalised) *normalised = changed;
        if (changed) {
            // Starts again from the untouched input and overwrites the copy made by the first
            // walk. The words of that walk belong to the old bytes, so they are derived anew.
            len = NormalizeText(out, in, len, quote, 0);
            out[len] = 0;
            DeriveEnteringWords(out, out, words, len, quote);
        }
        return len;
    }
    const bool changed = NeedsNormalizing(in, len, quote);
    if (normalised) *normalised = changed;
    if (changed) {
        len = NormalizeText(out, in, len, quote, 0);
    } else if (len > 0) {
        std::memcpy(out, in, static_cast<size_t>(len));
    }
    out[len] = 0;
    PlainAttrs(out, len + 1, words);
    return len;
}

int32_t CdataNSent::MakeEnteringText(const char* text, int32_t len, int16_t quote, uint8_t* out, bool* normalised)
{
    // The first half of DeriveSide with derive set: it makes the final text and no words.
    // DeriveEnteringAttrs can make the words later from that text and the length answered here.
    const auto* in = reinterpret_cast<const uint8_t*>(text);
    out[len] = 0;
    const DnormSeen seen = DeriveEnteringWords<false, true>(in, out, nullptr, len, quote);
    const bool changed = seen.kanaRange && seen.changes;
    if (normalised) *normalised = changed;
    if (changed) {
        len = NormalizeText(out, in, len, quote, 0);
        out[len] = 0;
    }
    return len;
}

void CdataNSent::DeriveEnteringAttrs(const uint8_t* text, int32_t len, uint16_t* words)
{
    // The text is only read: it stands in for the copy the walk does not make.
    DeriveEnteringWords<true, false>(text, const_cast<uint8_t*>(text), words, len, 0);
}

int16_t CdataNSent::CopyAttrs(uint16_t side, const uint16_t* words)
{
    if (words == nullptr) return kNBadArg;
    DsideBuffer& s = Side(side);
    // Copies one word per text byte and one for the NUL, so the text must be set first and words
    // must hold nLen + 1 values.
    std::copy(words, words + s.nLen + 1, s.attrs.begin());
    return kNOk;
}

int32_t CdataNSent::DeriveAttrs(uint16_t side, uint16_t base, int16_t clearFlag)
{
    DsideBuffer& s = Side(side);
    // Runs over the buffered text in place. Changing visibility also changes which byte a visible
    // position means in FindOffset, so positions found earlier may no longer fit.
    const int32_t counted = DeriveWords(s.text.data(), s.attrs.data(), s.nLen, base);
    if (clearFlag == 1) ClearPhrases(side);
    return counted;
}

int32_t CdataNSent::FindOffset(uint16_t side, int32_t position, bool visibleOnly) const
{
    const DsideBuffer& s = Side(side);
    if (position < 0) return -1;
    // Here position is a plain byte offset, and the length itself is allowed so that text can be
    // added at the end.
    if (!visibleOnly) return position <= s.nLen ? position : -1;
    int32_t n = 0;
    for (int32_t i = 0; i < s.nLen; ++i) {
        if (IsPositionClass(s.attrs[i]) && IsVisibleAttr(s.attrs[i])) {
            if (n == position) return i;
            ++n;
        }
    }
    // The place after the last visible byte maps to the text's end, behind any hidden blanks. In
    // "a  b" with the second space hidden, position 2 gives offset 3, position 3 gives 4 and
    // position 4 gives -1.
    return n == position ? s.nLen : -1;
}

int16_t CdataNSent::InsertBytes(uint16_t side, int32_t offset, const uint8_t* bytes, const uint16_t* words,
                                int32_t length)
{
    DsideBuffer& s = Side(side);
    // Must come before any pointer into the arrays is taken, since growing may move them.
    const int16_t r = Reserve(static_cast<int16_t>(side), s.nLen + length + 4);
    if (r != kNOk) return r;
    offset = std::clamp(offset, 0, s.nLen);
    // The one more is the NUL with its word, which moves along and keeps the text closed. The
    // ranges overlap, hence memmove.
    const size_t tail = static_cast<size_t>(s.nLen - offset) + 1;
    std::memmove(s.text.data() + offset + length, s.text.data() + offset, tail);
    std::memmove(s.attrs.data() + offset + length, s.attrs.data() + offset, tail * sizeof(uint16_t));
    std::memcpy(s.text.data() + offset, bytes, static_cast<size_t>(length));
    std::copy(words, words + length, s.attrs.begin() + offset);
    s.nLen += length;
    return kNOk;
}

void CdataNSent::RemoveBytes(uint16_t side, int32_t offset, int32_t count)
{
    DsideBuffer& s = Side(side);
    // offset + count must not exceed nLen, or the difference turns into a huge size. The callers
    // check or clamp this. The NUL and its word move down with the tail.
    const size_t tail = static_cast<size_t>(s.nLen - offset - count) + 1;
    std::memmove(s.text.data() + offset, s.text.data() + offset + count, tail);
    std::memmove(s.attrs.data() + offset, s.attrs.data() + offset + count, tail * sizeof(uint16_t));
    s.nLen -= count;
}

void CdataNSent::SetVisible(uint16_t side, int32_t from, int32_t to, bool visible)
{
    DsideBuffer& s = Side(side);
    // to is inclusive. Ends outside the text are cut off, so a range that is too wide does no
    // harm.
    for (int32_t i = std::max(from, 0); i <= to && i < s.nLen; ++i) {
        if (!IsPositionClass(s.attrs[i])) continue;
        if (visible) s.attrs[i] |= kNAttrVisible;
        else s.attrs[i] &= ~kNAttrVisible;
    }
}

int32_t CdataNSent::InsertChar(int32_t position, uint16_t side, uint8_t byte, uint16_t attr)
{
    // Adds a single byte, so a double-byte character takes two calls, lead byte first. Answers the
    // byte offset used, or an error code from InsertBytes.
    if (m_pDoc && m_pDoc->GetEditor()) m_pDoc->GetEditor()->ClearTempMark();
    AdjustFlagsForChange(side);
    int32_t offset = position;
    // Under sentence numbering position counts characters and has to be turned into a byte offset;
    // otherwise it is taken as one already.
    if (m_wNumbering == kNNumberSent) offset = m_pDoc->CharToBytePos(m_nLoaded, side, position, m_wNumbering, 2);
    offset = std::clamp(offset, 0, Side(side).nLen);
    const int16_t r = InsertBytes(side, offset, &byte, &attr, 1);
    if (r != kNOk) return r;
    ShiftPhrasesForInsert(side, offset, 1);
    ExtendPhrases(side, offset, 1);
    // Runs after AdjustFlagsForChange and has the last word: a change on any side but kNSideOrg
    // leaves the translated mark set.
    if (side != kNSideOrg) SetFlags(m_wFlags | kNFlagTranslated, 1);
    else SetFlags(m_wFlags & ~kNFlagTranslated, 1);
    // After a lead byte the character is incomplete, so only the caret moves. The repaint comes
    // with the trail byte.
    if (ClassOf(attr) == kNClassLead) {
        if (CanNotify()) m_pDoc->GetEditor()->SetCaretPos(m_nLoaded, position + 1, 0, side, m_wNumbering);
    } else {
        RepaintAt(position + 1, side);
    }
    return offset;
}

int16_t CdataNSent::InsertText(int32_t position, uint16_t side, const char* text, int32_t length, int16_t notify)
{
    if (text == nullptr || length < 0) return kNBadArg;
    if (m_pDoc && m_pDoc->GetEditor()) m_pDoc->GetEditor()->ClearTempMark();
    // A NUL inside the given length ends the insertion, since a zero byte in the buffer would cut
    // the text short.
    length = static_cast<int32_t>(strnlen(text, static_cast<size_t>(length)));
    const int32_t offset = FindOffset(side, position, m_wNumbering != kNNumberLine);
    if (offset < 0) return kNBadArg;
    AdjustFlagsForChange(side);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    std::vector<uint16_t> words(static_cast<size_t>(length) + 1);
    // A blank at the start of the inserted piece is hidden, whatever stands before it in the
    // buffer. Where the whole side is derived again below, that decision is replaced.
    bool prevBlank = true;
    for (int32_t i = 0; i < length; ++i) {
        const uint16_t cls = GetCharClass(bytes[i]);
        if (cls == kNClassLead && i + 1 < length) {
            words[i] = kNClassLead | kVisibleColour1;
            words[i + 1] = kNClassTrail | kVisibleColour1;
            ++i;
            prevBlank = false;
        } else if (cls == kNClassBlank) {
            words[i] = prevBlank ? (kNClassBlank | 0x0001) : (kNClassBlank | kVisibleColour1);
            prevBlank = true;
        } else if (cls == kNClassSingle) {
            words[i] = kVisibleColour1;
            prevBlank = false;
        } else {
            words[i] = cls | 0x0001;
            prevBlank = false;
        }
    }
    const int16_t r = InsertBytes(side, offset, bytes, words.data(), length);
    if (r != kNOk) return r;
    ShiftPhrasesForInsert(side, offset, length);
    ExtendPhrases(side, offset, length);
    // The inserted piece can change which neighbouring blanks show, so the whole side is derived
    // again with each word's own bits kept. This also clears the side's phrases. The words made
    // above remain final for kNSideTrn and for documents with IsXmlOrg.
    if (!m_pDoc->IsXmlOrg() && side != kNSideTrn) DeriveAttrs(side, kNAttrKeepOwnBits, 1);
    if (notify == 1) RepaintAt(position + length, side);
    return kNOk;
}

int16_t CdataNSent::InsertTextAttrs(int32_t position, uint16_t side, const char* text, const uint16_t* words,
                                    int32_t length, uint16_t numbering, int16_t notify)
{
    if (text == nullptr || words == nullptr || length < 0) return kNBadArg;
    // The high bit asks for the numbering of the loaded entry.
    if (numbering & 0x8000) numbering = m_wNumbering;
    length = static_cast<int32_t>(strnlen(text, static_cast<size_t>(length)));
    const int32_t offset = FindOffset(side, position, numbering != kNNumberLine);
    if (offset < 0) return kNBadArg;
    // The caller's words go in as they are and are not derived again, so they must already carry
    // class and visibility for each byte.
    const int16_t r = InsertBytes(side, offset, reinterpret_cast<const uint8_t*>(text), words, length);
    if (r != kNOk) return r;
    ShiftPhrasesForInsert(side, offset, length);
    ExtendPhrases(side, offset, length);
    // Without notify 1 the flags stay untouched too, not just the display.
    if (notify == 1) {
        AdjustFlagsForChange(side);
        RepaintAt(position + length, side);
    }
    return kNOk;
}

int32_t CdataNSent::DeleteChar(int32_t position, uint16_t side, int32_t /*ignored*/, int16_t countAll)
{
    if (m_pDoc && m_pDoc->GetEditor()) m_pDoc->GetEditor()->ClearTempMark();
    // countAll other than 0 makes position count visible bytes only; 0 makes it a byte offset.
    const int32_t offset = FindOffset(side, position, countAll != 0);
    if (offset < 0 || offset >= Side(side).nLen) return kNBadArg;
    AdjustFlagsForChange(side);
    // Read before the byte goes. Removing a lead byte leaves its trail byte for the next call, and
    // painting is put off until then.
    const bool wasLead = ClassOf(Side(side).attrs[offset]) == kNClassLead;
    RemoveBytes(side, offset, 1);
    ShiftPhrasesForDelete(side, offset, 1, 0);
    if (CanNotify()) {
        if (Side(kNSideTrn).nLen == 0) SetFlags(m_wFlags & ~kNFlagTransLock, 1);
        if (!wasLead) RepaintAt(position, side);
    }
    return position;
}

int16_t CdataNSent::DeleteChars(int32_t position, uint16_t side, int32_t count, int16_t notify)
{
    if (m_pDoc && m_pDoc->GetEditor()) m_pDoc->GetEditor()->ClearTempMark();
    if (m_wNumbering == kNNumberSent) {
        // Turns a number of characters into a number of bytes by taking the distance between the
        // byte positions of both ends.
        count = m_pDoc->CharToBytePos(m_nLoaded, side, position + count, m_wNumbering, 1) -
                m_pDoc->CharToBytePos(m_nLoaded, side, position, m_wNumbering, -1);
    }
    const int32_t offset = FindOffset(side, position, m_wNumbering != kNNumberLine);
    if (offset < 0) return kNBadArg;
    // A count reaching past the end deletes up to the end. When nothing is left to delete, the
    // method returns before flags or phrases change.
    count = std::min(count, Side(side).nLen - offset);
    if (count <= 0) return kNOk;
    AdjustFlagsForChange(side);
    RemoveBytes(side, offset, count);
    ShiftPhrasesForDelete(side, offset, count, 1);
    // AdjustFlagsForChange has just set the lock for slot 1, so it can be lifted only after that
    // call and once the text is known to be empty.
    if (SideSlot(side) == 1 && offset == 0 && Side(side).nLen == 0) SetFlags(m_wFlags & ~kNFlagTransLock, 1);
    if (notify == 1) RepaintAt(position, side);
    return kNOk;
}

int16_t CdataNSent::OverwriteChar(int32_t position, uint16_t side, uint8_t byte, uint16_t word)
{
    if (m_pDoc && m_pDoc->GetEditor()) m_pDoc->GetEditor()->ClearTempMark();
    const int32_t offset = FindOffset(side, position, m_wNumbering != kNNumberLine);
    // A zero byte would end the text early, and the NUL at nLen must not be overwritten.
    if (offset < 0 || offset >= Side(side).nLen || byte == 0) return kNBadArg;
    AdjustFlagsForChange(side);
    Side(side).text[offset] = byte;
    // A word of 0 keeps the attribute already there. The length does not change, so phrases need
    // no shift.
    if (word != 0) Side(side).attrs[offset] = word;
    if (side != kNSideOrg) SetFlags(m_wFlags | kNFlagTranslated, 1);
    else SetFlags(m_wFlags & ~kNFlagTranslated, 1);
    if (ClassOf(word) == kNClassLead && word != 0) {
        if (CanNotify()) m_pDoc->GetEditor()->SetCaretPos(m_nLoaded, position + 1, 0, side, m_wNumbering);
    } else {
        RepaintAt(position, side);
    }
    return kNOk;
}

int16_t CdataNSent::OverwriteDbcsChar(int32_t position, uint16_t side, uint16_t code)
{
    const int32_t offset = FindOffset(side, position, m_wNumbering != kNNumberLine);
    // Both bytes must lie inside the text, and neither may be zero.
    if (offset < 0 || offset + 1 >= Side(side).nLen || (code >> 8) == 0 || (code & 0xFF) == 0) return kNBadArg;
    if (m_pDoc && m_pDoc->GetEditor()) m_pDoc->GetEditor()->ClearTempMark();
    AdjustFlagsForChange(side);
    // The high half of the code is the lead byte: 82A0 is stored as 82, then A0. The attribute
    // words stay, so the place must already hold a double-byte character.
    Side(side).text[offset] = static_cast<uint8_t>(code >> 8);
    Side(side).text[offset + 1] = static_cast<uint8_t>(code & 0xFF);
    RepaintAt(position, side);
    return kNOk;
}

// ---------------------------------------------------------------------------------------------
// Header words

void CdataNSent::SetFlags(uint16_t flags, int16_t notify)
{
    const uint16_t old = m_wFlags;
    flags &= kNFlagBufferMask;
    // Only a lock that was not there before brings the translated mark. This lets a caller clear
    // the mark later while the lock stays.
    if (notify == 1 && (flags & kNFlagTransLock) && !(old & kNFlagTransLock)) flags |= kNFlagTranslated;
    // Comes after the lock rule and so overrides it: an entry that becomes numbered starts out as
    // not translated.
    if ((old & kNFlagUnnumbered) && !(flags & kNFlagUnnumbered)) flags &= ~kNFlagTranslated;
    if (flags == old) return;
    m_wFlags = flags;
    if (notify != 1 || !CanNotify()) return;
    CdataNEditLink* ed = m_pDoc->GetEditor();
    // Under line numbering a flip of the translated mark moves the caret to the start of the side
    // that now matters, kNSideTrn when it is set and kNSideOrg when not.
    if (((flags ^ old) & kNFlagTranslated) && m_wNumbering == kNNumberLine) {
        ed->ClearHighlight();
        ed->SetCaretPos(m_nLoaded, 0, 0, (flags & kNFlagTranslated) ? kNSideTrn : kNSideOrg, 0xFFFF);
    }
    RedrawByKind(5);
}

void CdataNSent::ClearOrigin()
{
    if ((m_wFlags & 0xFF00) == 0) return;
    // Writes the flags directly, so none of SetFlags' rules or caret moves apply. The early return
    // avoids a redraw when the upper byte is already zero.
    m_wFlags &= 0x00FF;
    if (CanNotify()) m_pDoc->GetEditor()->Redraw(0, 1, -1, 4);
}

void CdataNSent::SetPattern(uint16_t pattern, int16_t notify)
{
    if (pattern == m_wPattern) return;
    m_wPattern = pattern;
    if (notify == 1 && CanNotify()) m_pDoc->GetEditor()->Redraw(0, 1, -1, 5);
}

int16_t CdataNSent::SetTag(const char* text)
{
    try {
        m_tag = text ? text : "";
    } catch (const std::bad_alloc&) {
        return kNNoMemory;
    }
    return kNOk;
}

void CdataNSent::SetAlignMark(int32_t value, int16_t notify)
{
    m_nAlignMark = value;
    if (notify == 1) RedrawByKind(5);
}

void CdataNSent::SetAlignNumber(int32_t value, int16_t notify)
{
    m_nAlignNumber = value;
    if (notify == 1) RedrawByKind(4);
}

int16_t CdataNSent::GetSentCountDelta() const
{
    // Tells how the number of numbered lines will change when this entry is flushed: -1 when the
    // entry lost its number since Load, 1 when it gained one.
    if (m_nLoaded <= 0) return 0;
    const bool now = (m_wFlags & kNFlagUnnumbered) != 0;
    const bool before = (m_wLoadedFlags & kNFlagUnnumbered) != 0;
    if (now && !before) return -1;
    if (!now && before) return 1;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Texts for the engine

int32_t CdataNSent::PrepareForEngine(std::vector<uint8_t>& text, std::vector<uint16_t>& attrs, bool hideBetween,
                                     std::string& out, int32_t n) const
{
    const int32_t len = static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(text.data())));
    auto hide = [&](int32_t i) {
        // The test keeps n right when a byte is reached twice: in a text of blanks only, the loop
        // from the front hides them all and the one from the back subtracts nothing more.
        if (IsVisibleAttr(attrs[i])) {
            attrs[i] &= ~kNAttrVisible;
            --n;
        }
    };
    for (int32_t i = 0; i < len && ClassOf(attrs[i]) == kNClassBlank; ++i) hide(i);
    for (int32_t i = len - 1; i >= 0 && ClassOf(attrs[i]) == kNClassBlank; --i) hide(i);
    auto visibleText = [&](int32_t i) { return IsPositionClass(attrs[i]) && IsVisibleAttr(attrs[i]); };
    if (hideBetween) {
        // Drops a lone visible blank between a single-byte and a double-byte character. For 'A',
        // space, 82 A0 the engine gets 'A' 82 A0 and n falls by one. Two visible blanks in a row
        // both stay, since the next visible byte after the first is no lead byte.
        int32_t lastClass = -1;
        for (int32_t i = 0; i < len; ++i) {
            if (!visibleText(i)) continue;
            if (ClassOf(attrs[i]) == kNClassBlank && lastClass == kNClassSingle) {
                int32_t k = i + 1;
                while (k < len && !visibleText(k)) ++k;
                if (k < len && ClassOf(attrs[k]) == kNClassLead) {
                    hide(i);
                    continue;
                }
            }
            lastClass = ClassOf(attrs[i]);
        }
    }
    out.clear();
    for (int32_t i = 0; i < len; ++i) {
        if (!visibleText(i)) continue;
        // Blanks of any kind, tabs and line breaks included, reach the engine as a plain space.
        out.push_back(ClassOf(attrs[i]) == kNClassBlank ? ' ' : static_cast<char>(text[i]));
    }
    return n;
}

int32_t CdataNSent::GetOrgForTrans(std::string& out, int16_t collapseFlag)
{
    out.clear();
    const int32_t n = m_pDoc->GetTextLength(m_nLoaded, kNSideOrg, m_wNumbering == kNNumberSent ? 1 : 3, 0);
    // An empty text or an error value is passed on with out left empty.
    if (n < 1) return n;
    DsideBuffer& s = Side(kNSideOrg);
    std::vector<uint8_t> text(s.text.begin(), s.text.begin() + s.nLen + 1);
    std::vector<uint16_t> attrs(s.attrs.begin(), s.attrs.begin() + s.nLen + 1);
    const int32_t r = PrepareForEngine(text, attrs, collapseFlag == 0, out, n);
    // The blanks hidden for the engine become hidden in the buffer as well, so visible positions
    // then count the same bytes that were handed over. GetTrnForTransWithList works on copies only
    // and leaves its side as it was.
    std::copy(attrs.begin(), attrs.end(), s.attrs.begin());
    return r;
}

int32_t CdataNSent::GetTrnForTrans(std::string& out, int16_t collapseFlag)
{
    return GetTrnForTransWithList(out, nullptr, collapseFlag);
}

int32_t CdataNSent::GetTrnForTransWithList(std::string& out, int16_t* list, int16_t collapseFlag)
{
    out.clear();
    const int32_t n = m_pDoc->GetTextLength(m_nLoaded, kNSideTrn, m_wNumbering == kNNumberSent ? 1 : 3, 0);
    if (n < 1) return n;
    const DsideBuffer& s = Side(kNSideTrn);
    std::vector<uint8_t> text(s.text.begin(), s.text.begin() + s.nLen + 1);
    std::vector<uint16_t> attrs(s.attrs.begin(), s.attrs.begin() + s.nLen + 1);
    // The flag has the opposite sense to GetOrgForTrans: here a value other than 0 drops the
    // blanks between single-byte and double-byte text.
    const int32_t r = PrepareForEngine(text, attrs, collapseFlag != 0, out, n);
    if (list != nullptr) {
        const char* copy = reinterpret_cast<const char*>(text.data());
        // list[0] is the number of triples that follow. The second and third value of each are
        // byte offsets and become indexes into out, as VisiblePos counts by the same test that
        // filled it. The list is changed in place, so converting it twice gives wrong positions.
        for (int i = 0; i < std::clamp<int>(list[0], 0, kNMaxPhrases); ++i) {
            int16_t* item = list + 1 + 3 * i;
            item[1] = static_cast<int16_t>(VisiblePos(item[1], copy, attrs.data()));
            item[2] = static_cast<int16_t>(VisiblePos(item[2], copy, attrs.data()));
        }
    }
    return r;
}

int32_t CdataNSent::VisiblePos(int32_t offset, const char* text, const uint16_t* words)
{
    int32_t n = 0;
    // Counts the visible bytes before offset. In "a  b" with the second space hidden, offset 3
    // gives 2. An offset past the NUL gives the number of all visible bytes.
    for (int32_t i = 0; text[i] != 0 && i < offset; ++i) {
        if (IsPositionClass(words[i]) && IsVisibleAttr(words[i])) ++n;
    }
    return n;
}
