// Phrase ranges of the edit buffer: keeping them valid while text changes, and the operations
// that add, change and remove them.
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNEditLink.h"
#include "notifex/CmsgApi.h"
#include "modules/data/CdataNSent.h"
#include "modules/data/CdataNSentList.h"
#include "modules/data/PairText.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint16_t kMsgPhraseLost = 40052;
constexpr uint16_t kMsgStraddle = 40100;
constexpr uint16_t kMsgSameRange = 40101;
constexpr uint16_t kMsgKindOneNesting = 40102;
constexpr uint16_t kMsgRemovedPlain = 40103;
constexpr uint16_t kMsgRemovedGap = 40104;
constexpr uint16_t kMsgRecordFull = 40105;
constexpr uint16_t kTypeWarning = 0x2100;
constexpr uint16_t kTypePhraseError = 0x2101;
constexpr uint16_t kTypeStatus = 0x100;

// Views of a range of a phrase record: type, start, end, value 1, value 2.
struct Range
{
    // This points into the record itself, so a write through a Range changes the record, and
    // moving slots about changes what an existing Range shows.
    int16_t* v;
    int16_t& type() { return v[0]; }
    int16_t& s() { return v[1]; }
    int16_t& e() { return v[2]; }
    int16_t& a() { return v[3]; }
    int16_t& b() { return v[4]; }
    bool empty() const { return v[2] < v[1]; }
    int16_t family() const { return v[0] & kNPhraseFamilyMask; }
};

// The clamp keeps loops and copies within the record even when the stored count is out of range.
int Count(const int16_t* record) { return std::clamp<int>(record[0], 0, kNMaxPhrases); }
Range At(int16_t* record, int i) { return Range{record + 1 + i * kNPhraseValues}; }
const int16_t* CAt(const int16_t* record, int i) { return record + 1 + i * kNPhraseValues; }

// The slot and its type stay; an end below the start marks the range as empty until CompactPhrases
// takes it out.
void MakeEmpty(Range r)
{
    r.s() = 0;
    r.e() = -1;
    r.a() = -1;
    r.b() = -1;
}

// An outer range hides s to a and b to e, an inner one hides a to b. It has collapsed when no
// visible byte is left: an outer 5..9 with a = 6 and b = 7 hides 5..6 and 7..9, which is
// everything.
bool Collapsed(Range r)
{
    if (r.family() == kNPhraseFamilyOuter) return r.b() == r.a() + 1;
    if (r.family() == kNPhraseFamilyInner) return r.a() == r.s() && r.b() == r.e();
    return false;
}

bool Inside(int32_t x, int32_t from, int32_t to) { return x >= from && x <= to; }

} // namespace

// Values at or after the offset move, so text put at a range's start pushes the whole range along,
// while text put further inside makes it longer: 5..9 with 3 bytes inserted at 7 becomes 5..12.
// Unused values of -1 stay put for any offset from 0 up.
void CdataNSent::ShiftPhrasesForInsert(uint16_t side, int32_t offset, int32_t length)
{
    int16_t* rec = Side(side).phrases.data();
    for (int i = 0; i < Count(rec); ++i) {
        Range r = At(rec, i);
        if (r.empty()) continue;
        for (int16_t* p : {&r.s(), &r.e(), &r.a(), &r.b()}) {
            if (*p >= offset) *p = static_cast<int16_t>(*p + length);
        }
    }
}

// Takes in text added right behind a range whose type has the growing bit. With the same arguments
// it has to run after ShiftPhrasesForInsert: the other way round, the new end would lie at or past
// the offset and be moved a second time.
void CdataNSent::ExtendPhrases(uint16_t side, int32_t offset, int32_t length)
{
    int16_t* rec = Side(side).phrases.data();
    for (int i = 0; i < Count(rec); ++i) {
        Range r = At(rec, i);
        if (r.empty()) continue;
        if ((r.type() & kNPhraseGrows) && r.e() == offset - 1) r.e() = static_cast<int16_t>(r.e() + length);
    }
}

// Empties the ranges that lie wholly in the deleted run, trims those it cuts and moves the later
// ones down. It returns the number emptied. On the original side it also drops collapsed ranges
// and may clear the translation's ranges.
int16_t CdataNSent::ShiftPhrasesForDelete(uint16_t side, int32_t offset, int32_t length, int16_t mode)
{
    int16_t* rec = Side(side).phrases.data();
    const int32_t runEnd = offset + length - 1;
    int16_t lost = 0;
    bool straddling = false;
    for (int i = 0; i < Count(rec); ++i) {
        Range r = At(rec, i);
        if (r.empty()) continue;
        // This also holds when the deletion lies wholly within the range. Such a cut clears the
        // translation's ranges even in mode 1, which only excuses ranges that were lost whole.
        if (r.s() < offset && offset <= r.e()) straddling = true;
        if (offset <= r.s() && r.e() < offset + length) {
            MakeEmpty(r);
            ++lost;
            continue;
        }
        const bool startInside = offset < r.s() && r.s() <= runEnd;
        int32_t h = length;
        // When the run reaches past the range's end, only the range's own deleted bytes count.
        // Deleting 4..8 from the range 2..6 gives h = 3 and a new end of 3; the full length of 5
        // would put the end at 1, before the start.
        if (offset <= r.e() && r.e() < runEnd && !(offset <= r.s() && r.s() <= runEnd)) h = r.e() - offset + 1;
        // The first byte left after the cut now sits at the offset: deleting 4..7 turns 6..12 into
        // 4..8.
        if (startInside) r.s() = static_cast<int16_t>(offset);
        else if (r.s() > runEnd) r.s() = static_cast<int16_t>(r.s() - h);
        if (r.e() >= offset) r.e() = static_cast<int16_t>(r.e() - h);
        if (r.a() >= offset) r.a() = static_cast<int16_t>(r.a() - h);
        if (r.b() >= offset) r.b() = static_cast<int16_t>(r.b() - h);
    }
    if (side == kNSideOrg) {
        DissolveCollapsedPhrases();
        if ((lost > 0 && mode != 1) || straddling) {
            CmsgApi::Shared().Display(kTypeWarning, kMsgPhraseLost);
            ClearPhrases(kNSideTrn);
        }
    }
    return lost;
}

// Closes up the slots of empty ranges and keeps the order of the rest. The count is written last
// because the loop still reads the old one.
void CdataNSent::CompactPhrases(uint16_t side)
{
    int16_t* rec = Side(side).phrases.data();
    int kept = 0;
    for (int i = 0; i < Count(rec); ++i) {
        if (At(rec, i).empty()) continue;
        if (kept != i) std::copy(CAt(rec, i), CAt(rec, i) + kNPhraseValues, At(rec, kept).v);
        ++kept;
    }
    rec[0] = static_cast<int16_t>(kept);
}

// Shows the bytes of ranges with nothing visible left and drops those ranges, along with the ones
// already emptied. Returns the number that remain.
int16_t CdataNSent::DissolveCollapsedPhrases()
{
    int16_t* rec = Side(kNSideOrg).phrases.data();
    for (int i = 0; i < Count(rec); ++i) {
        Range r = At(rec, i);
        if (r.empty() || !Collapsed(r)) continue;
        // This must come before MakeEmpty, which overwrites the start and end used here.
        SetVisible(kNSideOrg, r.s(), r.e(), true);
        MakeEmpty(r);
    }
    CompactPhrases(kNSideOrg);
    return rec[0];
}

void CdataNSent::ClearPhrases(uint16_t side)
{
    DsideBuffer& s = Side(side);
    // The mix is taken from the ranges, so it has to be read before the count is zeroed.
    const int16_t mix = PhraseMix(s.phrases.data());
    s.phrases[0] = 0;
    if (mix == 2 || mix == 3) {
        DeriveAttrs(side, kNAttrKeepOwnBits, 0);
        m_nExtraOffset = -1;
        if (CanNotify()) m_pDoc->GetEditor()->UpdateSentDisplay(m_nLoaded, 0, 6, 0);
    }
}

int16_t CdataNSent::CopyPhrases(uint16_t side, const int16_t* record)
{
    if (record == nullptr) return kNBadArg;
    auto& dst = Side(side).phrases;
    // The record is wiped before the source is read, so the source must not be this side's own
    // record.
    dst.fill(0);
    // A record of more than 32 ranges can only come from damaged data: it is cut to 32.
    const int n = Count(record);
    std::copy(record + 1, record + 1 + n * kNPhraseValues, dst.begin() + 1);
    dst[0] = static_cast<int16_t>(n);
    return kNOk;
}

// Ranges may lie apart or nest, but not cross. Returns the index of the new range, or kNBadArg
// after showing a message. Success also clears the translation's ranges and the translated flag,
// since both belonged to the old set of ranges.
int16_t CdataNSent::AddPhrase(int16_t type, int16_t start, int16_t end, int16_t value1, int16_t value2, int16_t mode,
                              int16_t notify)
{
    int16_t* rec = Side(kNSideOrg).phrases.data();
    const int n = Count(rec);
    uint16_t msg = 0;
    if (n >= kNMaxPhrases) msg = kMsgRecordFull;
    for (int i = 0; i < n && msg == 0; ++i) {
        const int16_t* g = CAt(rec, i);
        const int16_t h = g[1];
        const int16_t m = g[2];
        if (start < h) {
            // Against an existing 5..9, a new 3..7 crosses its start and is refused here, and a
            // new 7..12 crosses its end and is refused below; 3..12 and 6..8 nest and pass.
            if (h <= end && end < m) msg = kMsgStraddle;
        } else if (start == h) {
            if (end == m) {
                // Mode 1 takes an exact duplicate as already present: nothing changes and no
                // message is shown.
                if (mode == 1) return 0;
                msg = kMsgSameRange;
            }
        } else if (start <= m && m < end) {
            msg = kMsgStraddle;
        }
        if (msg != 0) break;
        // A new range of type 1 may not enclose a range of another kind, and an existing range of
        // kind 1 takes no range inside it.
        if ((g[0] & kNPhraseKindMask) != 1) {
            if (type == 1 && start <= h && m <= end) msg = kMsgKindOneNesting;
        } else if (h <= start && end <= m) {
            msg = kMsgKindOneNesting;
        }
    }
    if (msg != 0) {
        CmsgApi::Shared().Display(kTypePhraseError, static_cast<unsigned>(msg));
        return kNBadArg;
    }
    // The record is ordered by start and, for equal starts, with the longer range first, so an
    // enclosing range comes before what it holds. With 2..20 and 5..6 present, 5..9 goes to index
    // 1. InnermostPhrase depends on this order.
    int j = 0;
    while (j < n && !(CAt(rec, j)[1] > start || (CAt(rec, j)[1] == start && CAt(rec, j)[2] < end))) ++j;
    // The slots move up by one onto themselves, so they are copied from the back. The check for a
    // full record above ensures there is room for one more.
    std::copy_backward(CAt(rec, j), CAt(rec, n), At(rec, n + 1).v);
    Range r = At(rec, j);
    r.type() = type;
    r.s() = start;
    r.e() = end;
    r.a() = value1;
    r.b() = value2;
    rec[0] = static_cast<int16_t>(n + 1);
    ClearPhrases(kNSideTrn);
    SetFlags(m_wFlags & ~kNFlagTranslated, 1);
    if (m_pDoc->GetEditor() && mode != 1 && notify) m_pDoc->GetEditor()->ClearMarks(1);
    return static_cast<int16_t>(j);
}

int16_t CdataNSent::AddPhraseGap(int16_t type, int16_t start, int16_t end, int16_t value1, int16_t value2)
{
    const int32_t len = Side(kNSideOrg).nLen + 1;
    const int16_t* rec = Side(kNSideOrg).phrases.data();
    auto refuse = [] {
        CmsgApi::Shared().Display(CmsgType::kBeep, 0u);
        return kNBadArg;
    };
    // True if an existing range starts or ends within the given bytes. The caller then leaves
    // everything as it is and answers with the present count instead of an index.
    auto touches = [&](int32_t from, int32_t to) {
        for (int i = 0; i < Count(rec); ++i) {
            if (Inside(CAt(rec, i)[1], from, to) || Inside(CAt(rec, i)[2], from, to)) return true;
        }
        return false;
    };
    if (!Inside(start, 0, len) || !Inside(end, 0, len)) return refuse();
    const int16_t family = type & kNPhraseFamilyMask;
    if (family == kNPhraseFamilyOuter) {
        // A first value of -1 with start 0 stands for no hidden run at the front.
        if (!Inside(value1, -1, len) || !Inside(value2, 0, len) || value1 > value2 || (value1 > end && value2 < start))
            return refuse();
        if (touches(start, value1) || touches(value2, end)) return static_cast<int16_t>(Count(rec));
        if (value1 >= start) SetVisible(kNSideOrg, start, value1, false);
        if (end >= value2) SetVisible(kNSideOrg, value2, end, false);
    } else if (family == kNPhraseFamilyInner) {
        // Value 2 may be one below value 1, which means an empty hidden run.
        if (!Inside(value1, start, end) || !Inside(value2, start, end) || value1 > value2 + 1) return refuse();
        if (touches(start, end)) return static_cast<int16_t>(Count(rec));
        if (value2 >= value1) SetVisible(kNSideOrg, value1, value2, false);
    }
    return AddPhrase(type, start, end, value1, value2, 1, 1);
}

// Keeps the last hit, which is the innermost because enclosing ranges come earlier in the record.
// Returns -1 when no range covers the position.
int32_t CdataNSent::InnermostPhrase(int32_t position) const
{
    const int16_t* rec = Side(kNSideOrg).phrases.data();
    int32_t found = -1;
    for (int i = 0; i < Count(rec); ++i) {
        if (CAt(rec, i)[1] <= position && position <= CAt(rec, i)[2]) found = i;
    }
    return found;
}

// A range with the same bounds counts as inside; empty ranges do not.
bool CdataNSent::HasRangeInside(int32_t index) const
{
    const int16_t* rec = Side(kNSideOrg).phrases.data();
    const int16_t* outer = CAt(rec, index);
    for (int i = 0; i < Count(rec); ++i) {
        const int16_t* r = CAt(rec, i);
        if (i != index && r[2] >= r[1] && outer[1] <= r[1] && r[2] <= outer[2]) return true;
    }
    return false;
}

int16_t CdataNSent::ChangePhraseType(int16_t type, int32_t position)
{
    const int32_t i = InnermostPhrase(position);
    if (i < 0) return kNBadArg;
    Range r = At(Side(kNSideOrg).phrases.data(), i);
    if (type == 1 && HasRangeInside(i)) {
        CmsgApi::Shared().Display(kTypePhraseError, kMsgKindOneNesting);
        return kNBadArg;
    }
    if (r.family() == kNPhraseFamilyInner) return kNBadArg;
    // Bits 4 to 11 stay as they were and the rest come from the new type: 0x0123 changed to type 4
    // gives 0x0124.
    r.type() = static_cast<int16_t>((type & ~0x0FF0) | (r.type() & 0x0FF0));
    if (CanNotify()) m_pDoc->GetEditor()->UpdateSentDisplay(m_nLoaded, position, kNSideOrg, 0);
    return kNOk;
}

// Removes the innermost range at the position, shows its hidden bytes again and returns the number
// of ranges left.
int16_t CdataNSent::RemovePhrase(int32_t position)
{
    const int32_t i = InnermostPhrase(position);
    if (i < 0) return kNBadArg;
    int16_t* rec = Side(kNSideOrg).phrases.data();
    Range r = At(rec, i);
    // The family is kept in a local because closing the gap below overwrites this slot, and the
    // status message still needs it. For the same reason the bytes are made visible first.
    const int16_t family = r.family();
    if (family == kNPhraseFamilyOuter) {
        SetVisible(kNSideOrg, r.s(), r.a(), true);
        SetVisible(kNSideOrg, r.b(), r.e(), true);
    } else if (family == kNPhraseFamilyInner) {
        SetVisible(kNSideOrg, r.s(), r.e(), true);
    }
    const int n = Count(rec);
    std::copy(CAt(rec, i + 1), CAt(rec, n), At(rec, i).v);
    rec[0] = static_cast<int16_t>(n - 1);
    ClearPhrases(kNSideTrn);
    SetFlags(m_wFlags & ~kNFlagTranslated, 1);
    if (CanNotify()) {
        CmsgApi::Shared().Display(kTypeStatus, static_cast<unsigned>(family == 0 ? kMsgRemovedPlain : kMsgRemovedGap));
        m_pDoc->GetEditor()->UpdateSentDisplay(m_nLoaded, position, 2, 0);
    }
    return rec[0];
}

int16_t CdataNSent::DropGapPhrases(int16_t clearFlag)
{
    int16_t* rec = Side(kNSideOrg).phrases.data();
    for (int i = 0; i < Count(rec); ++i) {
        // This picks types with any of bits 4 to 7 set: 0x12 goes, 0x0F stays.
        if ((At(rec, i).type() & 0xFF) > 15) MakeEmpty(At(rec, i));
    }
    CompactPhrases(kNSideOrg);
    ClearPhrases(kNSideTrn);
    DeriveAttrs(kNSideOrg, kNAttrKeepOwnBits, 0);
    if (clearFlag) SetFlags(m_wFlags & ~kNFlagTranslated, 1);
    return rec[0];
}

// Uses the same crossing test as AddPhrase, without a message.
int16_t CdataNSent::IsStraddlingPhrase(int32_t start, int32_t end) const
{
    const int16_t* rec = Side(kNSideOrg).phrases.data();
    // A full record answers 0 for any range, so 0 alone does not mean that AddPhrase would accept
    // it.
    if (Count(rec) >= kNMaxPhrases) return 0;
    for (int i = 0; i < Count(rec); ++i) {
        const int32_t s = CAt(rec, i)[1];
        const int32_t e = CAt(rec, i)[2];
        if (start >= s ? (s < start && start <= e && e < end) : (s <= end && end < e)) return 1;
    }
    return 0;
}

// The list holds a count and then type, start and end for each item, with positions in characters.
// Items are stored in list order without sorting or nesting checks, so enclosing ranges must come
// first for InnermostPhrase to work.
int16_t CdataNSent::SetOrgPhraseList(const int16_t* list)
{
    if (list == nullptr) return kNBadArg;
    auto& rec = Side(kNSideOrg).phrases;
    rec.fill(0);
    // A list longer than the record is cut to its first 32 items.
    const int n = std::clamp<int>(list[0], 0, kNMaxPhrases);
    const int16_t ej = m_pDoc->IsEJ() ? 1 : 0;
    for (int i = 0; i < n; ++i) {
        const int16_t* item = list + 1 + 3 * i;
        Range r = At(rec.data(), i);
        r.type() = PhraseTypeToKind(item[0], ej);
        r.s() = static_cast<int16_t>(m_pDoc->CharToBytePos(m_nLoaded, kNSideOrg, item[1], m_wNumbering, -1));
        r.e() = static_cast<int16_t>(m_pDoc->CharToBytePos(m_nLoaded, kNSideOrg, item[2], m_wNumbering, -1));
        r.a() = -1;
        r.b() = -1;
    }
    rec[0] = static_cast<int16_t>(n);
    return kNOk;
}

int16_t CdataNSent::CopyGapBytes(const int16_t* item, const int16_t* range)
{
    // Inserts hidden bytes of the original into the translation at a byte offset, keeping their words.
    const DsideBuffer& org = Side(kNSideOrg);
    auto copyRun = [&](int32_t from, int32_t to, int32_t at) -> int16_t {
        from = std::max(from, 0);
        to = std::min(to, org.nLen - 1);
        // The place is checked before the run, so a bad offset is refused even when there is
        // nothing to copy.
        if (at < 0 || at > Side(kNSideTrn).nLen) {
            CmsgApi::Shared().Display(CmsgType::kBeep, 0u);
            return kNBadArg;
        }
        if (to < from) return kNOk;
        const std::vector<uint8_t> bytes(org.text.begin() + from, org.text.begin() + to + 1);
        const std::vector<uint16_t> words(org.attrs.begin() + from, org.attrs.begin() + to + 1);
        return InsertTextAttrs(at, kNSideTrn, reinterpret_cast<const char*>(bytes.data()), words.data(),
                               static_cast<int32_t>(bytes.size()), kNNumberLine, 0);
    };
    const int16_t s = range[1], e = range[2], a = range[3], b = range[4];
    const int16_t family = range[0] & kNPhraseFamilyMask;
    int16_t r = kNOk;
    if (family == kNPhraseFamilyOuter) {
        // The closing run goes in first: an insertion at the later place leaves the byte offset of
        // the earlier one unchanged.
        if (e > b) {
            const int32_t at = m_pDoc->CharToBytePos(m_nLoaded, kNSideTrn, item[2], m_wNumbering, -1) + 1;
            r = copyRun(b, e, at);
        }
        if (r == kNOk && a > s) r = copyRun(s, a, m_pDoc->CharToBytePos(m_nLoaded, kNSideTrn, item[1], m_wNumbering, -1));
    } else if (family == kNPhraseFamilyInner && b >= a) {
        if (item[2] < 0) return kNBadArg;
        r = copyRun(a, b, m_pDoc->CharToBytePos(m_nLoaded, kNSideTrn, item[2], m_wNumbering, -1));
    }
    return r;
}

// Item i of the list places original range i in the translation, so the counts must match; a count
// of 0 or less just clears the record. The first loop inserts the hidden bytes, and the second
// turns positions into byte offsets once those insertions have moved the text. A negative end
// means the range has no place.
int16_t CdataNSent::SetTrnPhraseList(const int16_t* list)
{
    if (list == nullptr) return kNBadArg;
    auto& trn = Side(kNSideTrn).phrases;
    if (list[0] <= 0) {
        trn[0] = 0;
        return kNOk;
    }
    const int16_t* org = Side(kNSideOrg).phrases.data();
    const int n = Count(org);
    if (list[0] != n) return kNBadArg;
    const bool xml = m_pDoc->IsXmlOrg();
    // The marks of a run around words the English does not show go around its last character: a
    // sentence written back without them would lose the run's markup.
    const DsideBuffer& english = Side(kNSideTrn);
    const int32_t lastVisible =
        VisiblePos(english.nLen, reinterpret_cast<const char*>(english.text.data()), english.attrs.data()) - 1;
    std::vector<int16_t> placed(list, list + 1 + 3 * n);
    int16_t firstEnd = -1;
    for (int i = 0; i < n; ++i) {
        int16_t item[3] = {list[1 + 3 * i], list[2 + 3 * i], list[3 + 3 * i]};
        const int16_t* range = CAt(org, i);
        if ((range[0] & kNPhraseFamilyMask) == kNPhraseFamilyOuter && item[2] < 0) {
            if ((range[0] & kNPhrasePartMark) && lastVisible >= 0) {
                item[1] = item[2] = static_cast<int16_t>(lastVisible);
                // The changed place is written back so that the second loop records the range
                // there too.
                std::copy(item, item + 3, placed.begin() + 1 + 3 * i);
            } else {
                if (!xml || firstEnd < 0) continue;
                // In an XML document the hidden bytes of an unplaced range go to the first end
                // found so far. The list copy is left alone, so the second loop still records the
                // range as unplaced.
                item[2] = firstEnd;
            }
        }
        if (item[2] >= 0 && firstEnd < 0) firstEnd = item[2];
        CopyGapBytes(item, range);
    }
    trn.fill(0);
    for (int i = 0; i < n; ++i) {
        const int16_t* item = placed.data() + 1 + 3 * i;
        const int16_t* o = CAt(org, i);
        Range r = At(trn.data(), i);
        r.type() = o[0];
        if (item[2] < 0) {
            // The slot is kept so that later ranges still match the original's by index.
            r.s() = r.e() = r.a() = r.b() = -1;
            continue;
        }
        const int32_t t = m_pDoc->CharToBytePos(m_nLoaded, kNSideTrn, item[1], m_wNumbering, 1);
        const int32_t u = m_pDoc->CharToBytePos(m_nLoaded, kNSideTrn, item[2], m_wNumbering, 0);
        r.s() = static_cast<int16_t>(t);
        r.e() = static_cast<int16_t>(u);
        const int16_t family = o[0] & kNPhraseFamilyMask;
        r.a() = -1;
        r.b() = -1;
        if (family == kNPhraseFamilyOuter) {
            // Both hidden runs keep their byte lengths. For an original 10..19 with values 12 and
            // 17, placed at 30..45, the values become 32 and 43.
            r.a() = static_cast<int16_t>(o[3] + t - o[1]);
            r.b() = static_cast<int16_t>(u + o[4] - o[2]);
        } else if (family == kNPhraseFamilyInner) {
            r.a() = static_cast<int16_t>(o[3] + t - o[1]);
            // CopyGapBytes put the hidden run right before the character at the item's end, so the
            // run stops one byte short of it.
            r.b() = static_cast<int16_t>(u - 1);
        }
    }
    trn[0] = static_cast<int16_t>(n);
    return kNOk;
}
