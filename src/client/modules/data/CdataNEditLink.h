#pragma once

#include <cstdint>

// What the pair document asks of the editor that owns it: repaints, caret placement and the
// modified state. The pair editor window implements it; a document without one does no display work.
// Every operation defaults to doing nothing, so a caller overrides only what it shows.
class CdataNEditLink
{
public:
    virtual ~CdataNEditLink() = default;

    // 1 when the editor addresses entries by sentence number, else line indexes.
    virtual int16_t GetIndexKind() const { return 1; }
    virtual void UpdateSentDisplay(int32_t /*index*/, int32_t /*position*/, uint16_t /*side*/, int16_t /*mode*/) {}
    virtual void Redraw(int16_t /*a*/, int16_t /*b*/, int16_t /*c*/, int16_t /*mode*/) {}
    virtual void ClearTempMark() {}
    virtual void SetCaretPos(int32_t /*index*/, int32_t /*position*/, int32_t /*sub*/, uint16_t /*side*/,
                             uint16_t /*numbering*/)
    {
    }
    virtual void ClearHighlight() {}
    virtual void ClearMarks(int16_t /*mode*/) {}
    virtual void SetDocModified() {}
    virtual void ClearDocModified() {}
    // Undo and redo: redraw is locked while lines are replaced, then the caret is shown.
    virtual void LockRedraw(bool /*lock*/) {}
    virtual void ScrollToCaret() {}
    virtual void TakeFocus() {}
    // A reset document: with relayout the colours and layout are reset; then the display state.
    virtual void ResetDisplay(bool /*relayout*/) {}
    virtual void RepaintAll() {}
    // Align mode: entries whose alignment mark has bit 0x02 are not edited.
    virtual bool IsAlignMode() const { return false; }
    // The confirmation translation is shown as a third line of each pair.
    virtual bool IsConfirmationShown() const { return false; }
};
