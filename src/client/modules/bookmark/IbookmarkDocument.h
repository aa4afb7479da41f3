#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modules/data/DbookmarkCategory.h"

// What the bookmark pane and dialogs need of the active pair document and its edit control. GUI
// thread only: the pane's worker never sees it, it works on a snapshot.
class IbookmarkDocument
{
public:
    virtual ~IbookmarkDocument() = default;
    virtual int32_t GetSentCount() = 0;
    // The sentence carries the current category.
    virtual bool IsMarked(int32_t sentence) = 0;
    // The original text (Shift-JIS), empty for a sentence out of range.
    virtual std::string GetOriginal(int32_t sentence) = 0;
    virtual bool HasOriginal(int32_t sentence) { return !GetOriginal(sentence).empty(); }
    // Sets or clears the current category on first..last.
    virtual void SetMarks(int32_t first, int32_t last, bool on) = 0;
    virtual std::vector<DbookmarkCategory> GetCategories() = 0;
    virtual int32_t GetCurCategory() = 0;
    virtual void SetCurCategory(int32_t index) = 0;
    // False when the document refused (it showed its own message).
    virtual bool AddCategory(const std::string& name, uint32_t colour) = 0;
    virtual void ChangeCategory(int32_t index, const std::string& name, uint32_t colour) = 0;
    // The selected sentence range, or the caret's sentence twice when nothing is selected.
    virtual void GetSelection(int32_t& first, int32_t& last) = 0;
    // Scrolls to the sentence and puts the caret at its start; activates the edit control with focus.
    virtual void JumpTo(int32_t sentence, bool focus) = 0;
    virtual void Repaint() = 0;
    virtual void Activate() = 0;
};
