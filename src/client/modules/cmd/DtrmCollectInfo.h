#pragma once

#include <cstdint>

// What a batch registration into the translation memory counted: the candidates the dialog offers
// and the results of the run. All zero at the start of a batch registration.
struct DtrmCollectInfo {
    // Rows of the counts and masks.
    enum : int { kRowCurrent = 0, kRowSelected = 1, kRowAll = 2, kRows = 3 };
    // Columns of a row; a bookmarked sentence is also counted in its lock column.
    enum : int { kColUnlocked = 0, kColLocked = 1, kColUserLocked = 2, kColBookmarked = 3, kCols = 4 };

    int32_t nCurSent = 0;
    int32_t nFirstSent = 0;
    int32_t nLastSent = 0;
    int32_t nSentCount = 0;
    // Candidates: sentences whose original and translation are both not empty.
    int32_t nCount[kRows][kCols] = {};
    int32_t nMatched = 0;
    int32_t nRegistered = 0;
    int32_t nFailed = 0;
    int32_t nSkipped = 0;
    int32_t nOneSideEmpty = 0;
    int32_t nCancelled = 0;
    // The union of the bookmark categories of each row's candidates.
    uint64_t nMask[kRows] = {};

    bool RowHasAny(int row) const
    {
        for (int c = 0; c < kCols; ++c)
            if (nCount[row][c] != 0) return true;
        return false;
    }
};

// Range bits of a batch registration, also the dialog's choice.
enum : int { kTrmRangeCurrent = 1, kTrmRangeSelected = 2, kTrmRangeAll = 4 };

// The row of the counts that a range choice shows.
inline int TrmRowOfRange(int range)
{
    return range == kTrmRangeCurrent ? DtrmCollectInfo::kRowCurrent
           : range == kTrmRangeSelected ? DtrmCollectInfo::kRowSelected
                                        : DtrmCollectInfo::kRowAll;
}
