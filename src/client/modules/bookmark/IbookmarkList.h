#pragma once

#include <cstdint>

// The program's bookmark list as the edit control uses it: the limit check before marking a range,
// the next and previous jumps, and refresh requests after changes. The main frame's bookmark manager
// implements it.
class IbookmarkList
{
public:
    virtual ~IbookmarkList() = default;
    // 1 when marking first..last would pass the limit of bookmarks, else 0.
    virtual int32_t CountMarks(int32_t first, int32_t last) = 0;
    // The next (forward non-zero) or previous bookmarked sentence, wrapping round; -1 for none.
    virtual int32_t FindMark(int32_t sentence, int32_t forward) = 0;
    // The last bookmarked sentence, -1 for none.
    virtual int32_t GetLastMark() = 0;
    // Refresh of one sentence's entry; -1 refreshes every entry.
    virtual void RequestUpdate(int32_t sentence) = 0;
    virtual void RequestUpdateAll() = 0;
    // The pane reads the document's categories again.
    virtual void UpdateCategoryList() = 0;
};
