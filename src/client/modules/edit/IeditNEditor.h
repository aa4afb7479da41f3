#pragma once

#include <cstdint>

class CdataNBase;
class CeditNDisplay;

// What the paint context and the pair display ask of the pair editor window that owns them. The
// editor window implements it; tests fake it. Geometry is in pixels.
class IeditNEditor
{
public:
    virtual ~IeditNEditor() = default;

    virtual CdataNBase* GetDocument() = 0;
    // Client width without the vertical scroll bar, and client height.
    virtual int32_t GetClientWidth() = 0;
    virtual int32_t GetClientHeight() = 0;
    // Rows that fit the client area.
    virtual int32_t GetVisibleRows() = 0;
    // The margin around text, at least 2.
    virtual int32_t GetMargin() = 0;
    // 1 when the document translates English into Japanese.
    virtual bool IsEJ() = 0;
    // The confirmation translation is shown as a third column.
    virtual bool ShowsThirdColumn() = 0;
    // This editor is the active one of its pair.
    virtual bool IsActive() = 0;
    // The other editor of the pair, or null.
    virtual IeditNEditor* GetLinkedEditor() { return nullptr; }
    virtual CeditNDisplay* GetDisplay() = 0;

    // Fit the window to its parent again, after a font change.
    virtual void ResizeToParent() {}
    // Repaint rows first..last (-1 to the bottom) through the display.
    virtual void Redraw(int16_t /*full*/, int32_t /*first*/, int32_t /*last*/, int16_t /*mode*/) {}
    // Caret placement through the editor, so that it can follow the document's current sentence.
    virtual void SetCaretPos(int32_t /*sentence*/, int32_t /*offset*/, int32_t /*sub*/, int16_t /*side*/) {}
    // The active translation view's pane title and column bar follow the new column widths.
    virtual void UpdatePaneTitle() {}
    virtual void ClearMarks(int16_t /*redraw*/) {}
};
