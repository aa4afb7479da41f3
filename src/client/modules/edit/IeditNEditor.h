#pragma once

#include <cstdint>

class CdataNBase;
class CeditNDisplay;
struct DeditNSelection;

// The document edits that keys, typing and clicks make. The pair document implements them with
// undo steps; a refusal answers non-zero and changes nothing. Offsets are visible offsets.
class IeditNPairEdits
{
public:
    virtual ~IeditNPairEdits() = default;
    virtual int16_t InsertChar(int32_t sent, int16_t side, int32_t offset, uint8_t first, uint8_t second) = 0;
    virtual int16_t DeleteChars(int32_t sent, int16_t side, int32_t offset, int32_t count) = 0;
    // Deletes the selected range; last flag 0 for an XML original, 1 otherwise.
    virtual int16_t DeleteRange(const DeditNSelection& range, int16_t flag) = 0;
    virtual int16_t SplitSent(int32_t sent, int16_t side, int32_t offset) = 0;
    // Joins sentence sent onto sent - 1.
    virtual int16_t JoinSent(int32_t sent) = 0;
    virtual bool IsPartBoundary(int32_t sent) = 0;
    // Align mode: joins the two picked sentences of one side into the first.
    virtual int16_t JoinAligned(int16_t side, int32_t first, int32_t second) = 0;
    // Undoable, with the document's lock states: 0 none, 1 translation lock, 2 user lock.
    virtual int16_t SetLockState(int32_t sent, uint16_t state) = 0;
    // One side only: a line break at the offset moves the rest of the side down one sentence;
    // a join pulls the side of the previous (direction 0) or next (1) sentence into this one.
    virtual int16_t OneSideLineBreak(int32_t /*sent*/, int16_t /*side*/, int32_t /*offset*/) { return -1; }
    virtual int16_t OneSideJoin(int32_t /*sent*/, int16_t /*side*/, int16_t /*direction*/) { return -1; }
    // Makes the last edit one undo step with the edit before it (typing over a selection).
    virtual void JoinWithPreviousStep() {}
};

// The mouse cursors of the pair editor.
enum class DeditNCursor { kArrow, kBeam, kNumber, kPin, kBookmark };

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
    // The document's editing operations, or null while there are none.
    virtual IeditNPairEdits* GetEdits() { return nullptr; }
    virtual bool IsXmlOrg() { return false; }
    // The original is an OOXML document: one-side operations do nothing.
    virtual bool IsOoxmlOrg() { return false; }
    // The bookmark pane: the last bookmarked sentence (0 for none), and a refresh of one
    // sentence's entry or, with 0, of every entry.
    virtual int32_t GetLastBookmark() { return 0; }
    virtual void RequestBookmarkUpdate(int32_t /*sent*/) {}
    // Adds sentences first..last to the current bookmark category, or takes them out.
    virtual void SetBookmarkRange(int32_t /*first*/, int32_t /*last*/, bool /*add*/) {}
    // Opens the input method for a Japanese side, closes it for an English one.
    virtual void SetImeOpenStatus(bool /*open*/) {}
    // The caret moved to another sentence.
    virtual void OnCaretSentChanged(int32_t /*sent*/) {}
    virtual void SetCursor(DeditNCursor /*cursor*/) {}
    // Clears the message shown in the status bar.
    virtual void ClearStatusMessage() {}
    // A refused key, click or edit: the message library's refusal signal.
    virtual void Refuse();
};
