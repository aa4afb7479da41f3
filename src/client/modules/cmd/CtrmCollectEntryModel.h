#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modules/cmd/DtrmCollectInfo.h"

// The choice a batch registration runs with.
struct DtrmCollectChoice {
    int nRange = kTrmRangeAll;
    bool bUnlocked = false;
    bool bLocked = false;
    bool bUserLocked = false;
    uint64_t nMask = 0;
};

// The state of the batch registration dialog ("翻訳メモリ一括登録"): the range radio buttons, the four
// condition boxes and the bookmark category list with one set of check marks per range. The window
// copies it into its controls and hands it the user's clicks; OK asks Confirm.
class CtrmCollectEntryModel {
public:
    // The condition boxes, in the order of the counts' columns, and their control ids.
    enum : int { kBoxUnlocked = 0, kBoxLocked = 1, kBoxUserLocked = 2, kBoxBookmark = 3, kBoxes = 4 };
    static constexpr int kBoxIds[kBoxes] = {6446, 6444, 6445, 6498};
    static constexpr const char* kNoCondition = "登録対象となる文の条件が選択されていません。";

    struct Entry {
        std::string name;
        uint32_t category = 0;
        bool checked = true;
    };

    // rangeBits: 1 current, 2 selection, 4 all may be chosen; names: the bookmark categories.
    CtrmCollectEntryModel(const DtrmCollectInfo& info, int rangeBits, std::vector<std::string> names);

    bool IsRangeEnabled(int range) const { return (m_nRangeBits & range) != 0; }
    int GetRange() const { return m_nRange; }
    // Stores the list's marks for the range shown, then shows the chosen range's row.
    void ChooseRange(int range);

    bool IsBoxChecked(int box) const { return m_checked[box]; }
    bool IsBoxEnabled(int box) const { return m_enabled[box]; }
    void SetBoxChecked(int box, bool checked);

    // The category list of the range shown.
    const std::vector<Entry>& GetEntries() const { return m_entries; }
    bool IsListEnabled() const { return m_bListEnabled; }
    void SetEntryChecked(size_t index, bool checked);
    void CheckAll(bool checked);

    // OK: true with the choice filled; false when no condition counts, with the id of the box that
    // takes the focus in focusId (0 when none is enabled) and the text kNoCondition to show.
    bool Confirm(DtrmCollectChoice& choice, int& focusId);
    // The choice of the last Confirm that answered true.
    const DtrmCollectChoice& GetChoice() const { return m_choice; }

private:
    void showRange();
    void storeMarks();

    DtrmCollectInfo m_info;
    DtrmCollectChoice m_choice;
    int m_nRangeBits;
    int m_nRange = kTrmRangeAll;
    std::vector<std::string> m_names;
    std::array<bool, kBoxes> m_checked{};
    std::array<bool, kBoxes> m_enabled{};
    bool m_bListEnabled = false;
    std::vector<Entry> m_entries;
    // One vector of marks per row, one mark per category of the row's mask.
    std::array<std::vector<bool>, DtrmCollectInfo::kRows> m_marks;
};
