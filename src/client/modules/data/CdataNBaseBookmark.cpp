/*
 * Keeps the bookmark categories of a document and the bit masks that say which categories an entry
 * is marked in, and copies the sentences to and from a snapshot. A category has no identifier of
 * its own: its position in m_categories is also its bit number in qwBookmarks, so adding or
 * removing one has to touch the masks of the numbered entries too. m_nCurCategory picks the bit
 * that the current-category methods test and set. Methods that walk the header entries directly
 * call FlushCurSent first, so that the sentence being edited is settled before its mask is read or
 * changed.
 */
#include "modules/data/FindText.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNEditLink.h"
#include "modules/data/CdataNSent.h"
#include "modules/data/CdataNSentList.h"
#include "notifex/CmsgApi.h"
#include "notifex/CmsgFormat.h"

#include <array>
#include <cstdio>

namespace {

// The mask has 64 bits, but the category list is kept to 32 like the settings' list.
constexpr size_t kMaxCategories = 32;
constexpr unsigned kRefusal = 0x201;

// Shifting a 64-bit value by 64 or more is undefined in C++, so such a number gives an empty mask,
// which tests as false and sets or clears nothing.
uint64_t Bit(uint32_t n) { return n < 64 ? (uint64_t{1} << n) : 0; }

} // namespace

// Missing or empty settings leave the categories already held in place and just move the current
// index back to 0. Otherwise the list is replaced, and entries past the limit are left out.
void CdataNBase::LoadBookmarkCategories(const CdataAppParam* settings)
{
    m_nCurCategory = 0;
    if (settings == nullptr || settings->GetBookmarkCategories().empty()) return;
    m_categories.clear();
    for (const DbookmarkCategory& c : settings->GetBookmarkCategories()) {
        if (m_categories.size() == kMaxCategories) break;
        m_categories.push_back({c.name, c.color});
    }
}

void CdataNBase::SetBookmarkCategories(const std::vector<DdataNCategory>& list)
{
    m_categories.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(list.size(), kMaxCategories)));
}

// Reads alternating name and colour lines, the form GetBookmarkCategoryText writes. Empty lines
// yield no token, so "A\n<colour>\nB" gives three tokens, of which the first two make one
// category.
void CdataNBase::SetBookmarkCategoryText(const std::string& text)
{
    m_categories.clear();
    std::vector<std::string> tokens;
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t end = std::min(text.find('\n', pos), text.size());
        if (end > pos) tokens.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    // A trailing name without its colour is dropped.
    for (size_t i = 0; i + 1 < tokens.size() && m_categories.size() < kMaxCategories; i += 2) {
        m_categories.push_back({tokens[i], ParseRGB(tokens[i + 1])});
    }
}

void CdataNBase::GetBookmarkCategoryText(std::string& out) const
{
    out.clear();
    for (const DdataNCategory& c : m_categories) {
        out += c.strName;
        out += '\n';
        out += FormatRGB(c.crValue);
        out += '\n';
    }
}

void CdataNBase::GetBookmarkCategoryNames(std::vector<std::string>& out) const
{
    out.clear();
    for (const DdataNCategory& c : m_categories) out.push_back(c.strName);
}

std::string CdataNBase::GetBookmarkCategoryName(uint32_t index) const
{
    return index < m_categories.size() ? m_categories[index].strName : std::string();
}

// The list can be replaced without m_nCurCategory being touched, so the index is checked here and
// 0 stands for no current category.
uint32_t CdataNBase::GetCurCategoryValue() const
{
    return m_nCurCategory < m_categories.size() ? m_categories[m_nCurCategory].crValue : 0;
}

int16_t CdataNBase::SetCurBookmarkCategory(uint32_t index)
{
    if (index >= m_categories.size()) return 0;
    m_nCurCategory = index;
    FlushCurSent();
    return 1;
}

int16_t CdataNBase::AddBookmarkCategory(const std::string& name, uint32_t colour)
{
    CmsgApi& msg = CmsgApi::Shared();
    if (name.empty()) {
        msg.Display(kRefusal, "名称が空なので追加できません。");
        return 0;
    }
    if (m_categories.size() >= kMaxCategories) {
        msg.Display(kRefusal, "これ以上追加できません。");
        return 0;
    }
    for (const DdataNCategory& c : m_categories) {
        if (c.strName == name) {
            msg.Display(kRefusal, "同じ名称の分類が存在します。\n別の名称を指定して下さい。");
            return 0;
        }
    }
    m_categories.push_back({name, colour});
    // A bit left over from a removed category must not reappear under the new one.
    FlushCurSent();
    // The new category sits at the end of the list: as the fourth one it owns bit 3, and that bit
    // is cleared in the numbered entries.
    const uint64_t bit = Bit(static_cast<uint32_t>(m_categories.size() - 1));
    for (int32_t line = 1; m_pSentList && line <= GetLineCount(); ++line) {
        DdataNHeaderEntry* e = m_pSentList->Header()->GetEntry(line);
        if (!(e->wFlags & kNFlagUnnumbered)) e->qwBookmarks &= ~bit;
    }
    return 1;
}

// Category numbers above the removed one drop by one, so the masks are closed up in the same way.
// The last remaining category is refused, which keeps the list from becoming empty here.
int16_t CdataNBase::RemoveBookmarkCategory(uint32_t index)
{
    if (index >= m_categories.size() || m_categories.size() > kMaxCategories) return 0;
    if (m_categories.size() == 1) {
        CmsgApi::Shared().Display(kRefusal, "これ以上ブックマークカテゴリを削除できません。\n"
                                            "ブックマークカテゴリは少なくとも１つは必要です。");
        return 0;
    }
    m_categories.erase(m_categories.begin() + index);
    FlushCurSent();
    const uint64_t below = Bit(index) - 1;
    for (int32_t line = 1; m_pSentList && line <= GetLineCount(); ++line) {
        DdataNHeaderEntry* e = m_pSentList->Header()->GetEntry(line);
        if (e->wFlags & kNFlagUnnumbered) continue;
        const uint64_t m = e->qwBookmarks;
        // Bits below index stay, bit index is dropped and the higher ones move down. With index 1
        // and mask 1101, below is 1, the high part 11 is shifted back to 110, and the result is
        // 111.
        e->qwBookmarks = (m & below) | ((index < 63 ? (m >> (index + 1)) : 0) << index);
    }
    if (m_nCurCategory >= m_categories.size()) SetCurBookmarkCategory(static_cast<uint32_t>(m_categories.size() - 1));
    return 1;
}

int16_t CdataNBase::RenameBookmarkCategory(uint32_t index, const std::string& name)
{
    if (name.empty()) {
        CmsgApi::Shared().Display(kRefusal, "名称が空なので名称変更できません。");
        return 0;
    }
    if (index >= m_categories.size()) return 0;
    m_categories[index].strName = name;
    return 1;
}

bool CdataNBase::IsInCurCategory(int32_t index, uint16_t numbering)
{
    return (GetBookmarkBits(index, numbering) & Bit(m_nCurCategory)) != 0;
}

// Changes one bit of the mask and writes the whole mask back, as two 32-bit halves because
// SetBookmarkBits takes it that way.
int16_t CdataNBase::SetInCurCategory(int32_t index, int16_t on, uint16_t numbering, int16_t notify)
{
    const uint64_t old = GetBookmarkBits(index, numbering);
    const uint64_t bits = on ? (old | Bit(m_nCurCategory)) : (old & ~Bit(m_nCurCategory));
    return SetBookmarkBits(index, static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32), numbering, notify);
}

// The first failure ends the loop, but the flush and the repaint still happen, since earlier
// sentences may have changed. The loop's error is returned in preference to that of the flush.
int16_t CdataNBase::SetCurCategoryRange(int32_t first, int32_t last, int16_t on)
{
    int16_t r = FlushCurSent();
    for (int32_t s = first; s <= last && r == kNOk; ++s) r = SetInCurCategory(s, on, kNNumberSent, 1);
    const int16_t f = FlushCurSent();
    if (m_pOwnerEditor) m_pOwnerEditor->RepaintAll();
    return r != kNOk ? r : f;
}

void CdataNBase::ClearAllBookmarkBits()
{
    FlushCurSent();
    for (int32_t line = 1; m_pSentList && line <= GetLineCount(); ++line) {
        m_pSentList->Header()->GetEntry(line)->qwBookmarks = 0;
    }
}

int16_t CdataNBase::SaveSnapshot()
{
    if (m_pOwnerEditor == nullptr) return kNBadArg;
    if (!m_pSnapshot || !m_pSentList) return kNBadArg;
    int16_t r = m_pSnapshot->Clear(0);
    SetModified();
    if (r == kNOk) r = FlushCurSent();
    const int32_t count = GetSentCount();
    for (int32_t s = 1; s <= count && r == kNOk; ++s) {
        const int32_t line = m_pSentList->FindLine(s, kNNumberSent);
        // Slots are filled in the order original, translation, confirmation, which is the order
        // InsertEntry receives them in.
        std::array<DdataNSideData, 3> sides;
        int k = 0;
        for (uint16_t side : {kNSideOrg, kNSideTrn, kNSideConf}) {
            sides[k++] = {m_pSentList->GetText(line, side), m_pSentList->GetAttrs(line, side),
                          m_pSentList->GetPhrases(line, side)};
        }
        r = m_pSnapshot->InsertEntry(s - 1, kNNumberSent, *m_pSentList->Header()->GetEntry(line),
                                     m_pSentList->GetTag(line), sides);
    }
    return r;
}

// Writes snapshot entry k back onto sentence k; no sentence is inserted or deleted. Of the three
// saved sides, the original and the translation are written back.
int16_t CdataNBase::RestoreSnapshot()
{
    if (!m_pSnapshot) return kNBadArg;
    ClearCurSent();
    int16_t r = kNOk;
    const int32_t count = m_pSnapshot->GetCount();
    for (int32_t k = 1; k <= count && r == kNOk; ++k) {
        const DdataNHeaderEntry* e = m_pSnapshot->Header()->GetEntry(k);
        const int32_t s = k; // the snapshot holds numbered entries only
        r = SetSentPattern(s, e->wPattern, kNNumberSent, 0);
        if (r == kNOk) r = PutSentFlags(s, e->wFlags, kNNumberSent, 0);
        if (r == kNOk) r = SetExtraOffset(s, e->nExtraOffset, kNNumberSent, 0);
        if (r == kNOk) {
            r = SetBookmarkBits(s, static_cast<uint32_t>(e->qwBookmarks), static_cast<uint32_t>(e->qwBookmarks >> 32),
                                kNNumberSent, 0);
        }
        if (r == kNOk) r = SetSentTag(s, m_pSnapshot->GetTag(k), kNNumberSent, 0);
        for (uint16_t side : {kNSideOrg, kNSideTrn}) {
            // The text goes in before its attribute words and phrase ranges, because both refer to
            // byte positions in that text.
            if (r == kNOk) r = SetText(s, side, m_pSnapshot->GetText(k, side), kNNumberSent, 0, 0);
            if (r == kNOk) r = SetAttrs(s, side, m_pSnapshot->GetAttrs(k, side), kNNumberSent, 0);
            if (r == kNOk) r = SetPhraseRanges(s, side, kNNumberSent, m_pSnapshot->GetPhrases(k, side), 0);
        }
    }
    if (r == kNOk) r = FlushCurSent();
    // The snapshot is emptied after a failure too, so one snapshot serves one restore.
    m_pSnapshot->Clear(0);
    return r;
}
