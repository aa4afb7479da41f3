/*
 * Keeps the dialog's state for the sentence counts and category masks it is given, one row of them
 * per range. Changing the range files the list's marks under the old row and rebuilds list and
 * enabled boxes from the new one, while the box ticks carry over. Confirm checks that at least one
 * condition counts and then builds the choice from ticks and mask.
 */
#include "modules/cmd/CtrmCollectEntryModel.h"

#include <utility>

namespace {

// The categories that have a name and whose bit is set in the mask, in category order.
std::vector<uint32_t> categoriesOf(uint64_t mask, size_t names)
{
    std::vector<uint32_t> out;
    // With three names, a mask of binary 1101 gives categories 0 and 2; bit 3 has no name and is
    // left out.
    for (uint32_t c = 0; c < 32 && c < names; ++c)
        if (mask & (uint64_t{1} << c)) out.push_back(c);
    return out;
}

}  // namespace

CtrmCollectEntryModel::CtrmCollectEntryModel(const DtrmCollectInfo& info, int rangeBits, std::vector<std::string> names)
    : m_info(info), m_nRangeBits(rangeBits), m_names(std::move(names))
{
    // The ticks come once from the counts over all sentences. Later range changes touch only the
    // enabled flags.
    for (int box = 0; box < kBoxes; ++box)
        m_checked[box] = m_info.nCount[DtrmCollectInfo::kRowAll][box] != 0;
    for (int row = 0; row < DtrmCollectInfo::kRows; ++row)
        m_marks[row].assign(categoriesOf(m_info.nMask[row], m_names.size()).size(), true);
    m_nRange = kTrmRangeAll;
    showRange();
}

void CtrmCollectEntryModel::showRange()
{
    const int row = TrmRowOfRange(m_nRange);
    for (int box = 0; box < kBoxes; ++box) m_enabled[box] = m_info.nCount[row][box] != 0;
    m_entries.clear();
    const std::vector<bool>& marks = m_marks[row];
    for (uint32_t category : categoriesOf(m_info.nMask[row], m_names.size())) {
        const size_t i = m_entries.size();
        // Marks are found by place in the list, not by category number. That holds because marks
        // and entries both come from categoriesOf with the same mask and names.
        m_entries.push_back({m_names[category], category, i < marks.size() ? bool(marks[i]) : true});
    }
    m_bListEnabled = m_info.nCount[row][DtrmCollectInfo::kColBookmarked] != 0;
}

void CtrmCollectEntryModel::storeMarks()
{
    std::vector<bool>& marks = m_marks[TrmRowOfRange(m_nRange)];
    marks.clear();
    for (const Entry& e : m_entries) marks.push_back(e.checked);
}

void CtrmCollectEntryModel::ChooseRange(int range)
{
    if (!IsRangeEnabled(range) || range == m_nRange) return;
    // storeMarks files under m_nRange, so it has to run before the new range is set.
    storeMarks();
    m_nRange = range;
    showRange();
}

void CtrmCollectEntryModel::SetBoxChecked(int box, bool checked)
{
    m_checked[box] = checked;
    if (box == kBoxBookmark) m_bListEnabled = checked;
}

void CtrmCollectEntryModel::SetEntryChecked(size_t index, bool checked)
{
    if (index < m_entries.size()) m_entries[index].checked = checked;
}

void CtrmCollectEntryModel::CheckAll(bool checked)
{
    for (Entry& e : m_entries) e.checked = checked;
}

bool CtrmCollectEntryModel::Confirm(DtrmCollectChoice& choice, int& focusId)
{
    bool any = false;
    // A ticked box counts only if it is also enabled, that is, if the range has sentences of its
    // sort.
    for (int box = kBoxUnlocked; box <= kBoxUserLocked; ++box) any |= m_checked[box] && m_enabled[box];
    bool anyEntry = false;
    for (const Entry& e : m_entries) anyEntry |= e.checked;
    // The bookmark box needs a ticked category as well, since without one it would select nothing.
    any |= m_checked[kBoxBookmark] && m_enabled[kBoxBookmark] && anyEntry;
    if (!any) {
        // The focus goes to the first enabled box in this order: if only the user-locked box is
        // enabled, focusId becomes 6445. The caller's choice and the stored one stay unchanged.
        focusId = 0;
        for (int box : {kBoxUnlocked, kBoxLocked, kBoxUserLocked, kBoxBookmark})
            if (m_enabled[box]) {
                focusId = kBoxIds[box];
                break;
            }
        return false;
    }
    choice.nRange = m_nRange;
    choice.bUnlocked = m_checked[kBoxUnlocked];
    choice.bLocked = m_checked[kBoxLocked];
    choice.bUserLocked = m_checked[kBoxUserLocked];
    choice.nMask = 0;
    if (m_checked[kBoxBookmark]) {
        // Starts from the row's whole mask and clears the unticked categories: binary 1101 without
        // category 2 becomes 1001. With the bookmark box clear the mask stays 0.
        choice.nMask = m_info.nMask[TrmRowOfRange(m_nRange)];
        for (const Entry& e : m_entries)
            if (!e.checked) choice.nMask &= ~(uint64_t{1} << e.category);
    }
    m_choice = choice;
    return true;
}
