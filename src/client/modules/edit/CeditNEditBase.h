#pragma once

#include "modules/data/CdataNClip.h"
#include "modules/data/CdataNEditLink.h"
#include "modules/data/CdataNServices.h"
#include "modules/edit/CeditNDispPair.h"
#include "modules/edit/CeditNPaint.h"
#include "modules/edit/IeditNEditor.h"
#include "modules/edit/IeditNWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CdataNBase;
class CeditNPairEdits;
class CengineAccessBase;

// The re-run of automatic alignment over a document: the translation aids' alignment manager and
// its progress dialog. Rerun answers the number of pairs made when the pairs were rebuilt (message
// may then hold a note of the run), 0 when the run failed or was cancelled (message may hold the
// reason).
class IeditNAutoAlign
{
public:
    virtual ~IeditNAutoAlign() = default;
    virtual int32_t Rerun(CdataNBase& doc, std::string& message) = 0;
};

// The find-and-replace, unknown-word and progress dialogs as the editor uses them. Each is optional:
// without one the editor behaves as when the dialog is closed.
class IeditNFindDialogs
{
public:
    virtual ~IeditNFindDialogs() = default;
    // Runs the find-and-replace dialog modally with its start text, option word and the caret's side.
    virtual void RunFind(const std::string& /*text*/, uint16_t /*options*/, int16_t /*side*/) {}
    // Runs the unknown-word dialog: the dictionary text, the sentence and the offset after the word.
    virtual void RunUnknownWord(const std::string& /*dictText*/, int32_t /*sentence*/, int32_t /*offset*/) {}
    // Progress of a long search: answers true when the user cancelled.
    virtual bool ShowProgress(const std::string& /*text*/, int32_t /*position*/, int32_t /*upper*/) { return false; }
    virtual void CloseProgress() {}
};

// The pair editor: one pane of a translation view over a pair document. All logic lives here, over
// a small window interface; the wx window forwards its events to the On* handlers. It owns its paint
// context and pair display, and (flag 0x1000) the document it created. Two editors of a view are
// linked: the one that took the focus last drives both (mirrored operations). GUI thread only.
class CeditNEditBase : public IeditNEditor, public CdataNEditLink, public IdataNClipEditor
{
public:
    enum : uint16_t {
        kFlagThreeLine = 0x0002, kFlagRedrawLock = 0x0010, kFlagEJ = 0x0100, kFlagUpper = 0x0400,
        kFlagLower = 0x0800, kFlagOwnsDoc = 0x1000
    };
    // Find option bits.
    enum : uint16_t { kFindReplace = 0x01, kFindForward = 0x02, kFindCase = 0x04, kFindWrap = 0x08, kFindRegExp = 0x10 };

    CeditNEditBase();
    ~CeditNEditBase() override;
    CeditNEditBase(const CeditNEditBase&) = delete;
    CeditNEditBase& operator=(const CeditNEditBase&) = delete;

    // 0, -1 for a null window, else the failing initialisation's code. A null document makes the
    // editor create and own one (initialised with dataFolder, workFolder and number, built with services).
    int16_t Create(IeditNWindow* window, uint16_t flags, CdataNBase* doc, int32_t margin, const char* dataFolder,
                   const char* workFolder, int32_t number, DdataNServices services = {});
    // Links two editors of one view; the first becomes the active one.
    static void Link(CeditNEditBase& upper, CeditNEditBase& lower);
    IeditNWindow* GetWindow() const { return m_window; }
    CeditNPaint* GetPaint() const { return m_paint.get(); }
    CeditNDispPair* GetPairDisplay() const { return m_pair.get(); }
    CeditNEditBase* GetLinked() const { return m_linked; }
    uint16_t GetFlags() const { return m_flags; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetTop() const { return m_top; }

    // IeditNEditor
    CdataNBase* GetDocument() override { return m_doc; }
    int32_t GetClientWidth() override { return m_width; }
    int32_t GetClientHeight() override { return m_height; }
    int32_t GetVisibleRows() override { return m_visibleLines; }
    int32_t GetMargin() override { return m_margin; }
    bool IsEJ() override { return (m_flags & kFlagEJ) != 0; }
    bool ShowsThirdColumn() override { return (m_flags & kFlagThreeLine) != 0; }
    bool IsActive() override { return m_activeInPair == 1; }
    IeditNEditor* GetLinkedEditor() override { return m_linked; }
    CeditNDisplay* GetDisplay() override { return m_display; }
    void ResizeToParent() override { ResizeToParent(1); }
    void Redraw(int16_t full, int32_t first, int32_t last, int16_t mode) override;
    void SetCaretPos(int32_t sent, int32_t offset, int32_t sub, int16_t side) override;
    void ClearMarks(int16_t redraw) override;
    IeditNPairEdits* GetEdits() override;
    bool IsXmlOrg() override;
    bool IsOoxmlOrg() override;
    void SetImeOpenStatus(bool open) override;
    void SetCursor(DeditNCursor cursor) override;
    void ClearStatusMessage() override;
    void OnCaretSentChanged(int32_t sent) override;

    // CdataNEditLink
    int16_t GetIndexKind() const override { return ((m_flags & 0x0F) == 0 || (m_flags & 0x0F) == 2) ? 1 : -1; }
    void UpdateSentDisplay(int32_t index, int32_t position, uint16_t side, int16_t mode) override;
    void Redraw(int16_t a, int16_t b, int16_t c, int16_t mode) override { Redraw(a, int32_t{b}, int32_t{c}, mode); }
    void ClearTempMark() override { ClearTempMark(1); }
    void SetCaretPos(int32_t index, int32_t position, int32_t sub, uint16_t side, uint16_t numbering) override;
    void ClearHighlight() override;
    void SetDocModified() override;
    void ClearDocModified() override;
    void LockRedraw(bool lock) override;
    void ScrollToCaret() override;
    void TakeFocus() override;
    void ResetDisplay(bool relayout) override;
    void RepaintAll() override { Redraw(int16_t{1}, 1, -1, int16_t{6}); }
    bool IsAlignMode() const override { return m_alignMode != 0; }
    bool IsConfirmationShown() const override { return (m_flags & kFlagThreeLine) != 0; }

    // IdataNClipEditor
    uint16_t ClipSelection(int32_t& s1, int32_t& o1, int16_t& side1, int32_t& s2, int32_t& o2, int16_t& side2) override
    {
        const int32_t m = GetSelection(s1, o1, side1, s2, o2, side2);
        return m < 0 ? 0 : static_cast<uint16_t>(m);
    }
    void ClipCaret(int32_t& sentence, int32_t& offset, int32_t& sub, int16_t& side) override
    {
        GetCaretPos(sentence, offset, sub, side);
    }
    const char* ClipPlainText(int32_t sentence, int16_t side) override { return GetPlainText(sentence, side); }
    int16_t ClipIndexKind() override { return GetIndexKind(); }
    bool ClipIsXmlOrg() override { return IsXmlOrg(); }
    void ClipSelectionChanged(uint16_t mode, int32_t s1, int32_t o1, int16_t side1, int32_t s2, int32_t o2,
                              int16_t side2) override;
    // The document's clipboard companion, or null.
    CdataNClip* GetClip();

    // Own virtual operations.
    virtual void RefreshYougoDisp();
    virtual void UpdateYougoDisp();
    virtual void PostYougoUpdate();
    // Told whenever an edit control clears its terminology highlights (the equivalents pane
    // empties its terminology list then).
    static inline std::function<void()> s_onTermHighlightsCleared;
    virtual void ShowTermWords(int32_t /*flag*/) {}
    // The settings' terminology-display switch: on, a caret move looks the sentence's words up.
    virtual bool IsTermDisplayOn() { return false; }
    void BeginNotifyLock() { ++m_notifyLock; }
    void EndNotifyLock() { --m_notifyLock; }
    void LockNotifyBoth();
    void UnlockNotifyBoth();
    int32_t GetNotifyLock() const { return m_notifyLock; }
    virtual void SetBookmarkAtSel(bool /*add*/) {}
    virtual int32_t GetBookmarkCmdIndex(int32_t /*commandId*/) { return 0; }

    // Layout and repainting.
    void ResizeToParent(int16_t move);
    void SetSplitHeight(int32_t height);
    void RecalcLayout();
    void RedrawLines(int32_t first, int32_t count, int32_t arg);
    void LockRedraw();
    void UnlockRedraw();
    bool IsRedrawLocked() const { return (m_flags & kFlagRedrawLock) != 0; }
    bool IsHiddenByPane() const;

    // State queries.
    int32_t GetIndexCount();
    bool IsThreeLine() const { return (m_flags & kFlagThreeLine) != 0; }
    uint16_t GetOrgFormat() const;
    bool IsDocEmpty();

    // Caret and selection.
    void GetCaretPos(int32_t& sentence, int32_t& offset, int32_t& sub, int16_t& side);
    int16_t GetCaretSide();
    int32_t GetTopSent();
    int16_t HitTest(int32_t x, int32_t y, int32_t& sentence, int32_t& offset, int16_t& side);
    int32_t GetOrgTextLeft();
    int32_t GetSelection(int32_t& s1, int32_t& o1, int16_t& side1, int32_t& s2, int32_t& o2, int16_t& side2);
    uint16_t GetSelSentRange(int32_t& first, int32_t& last, int16_t numbering);
    uint16_t GetSelMode();
    int16_t GetSelKind();
    const char* GetPlainText(int32_t sentence, int16_t side);
    int16_t GetWordAtCaret(char* buffer, int16_t side);
    void GetMarks(int32_t& sentence, DeditNMarks& marks, int16_t kind);
    int16_t GetMarkAt(int32_t sentence, int32_t offset, int16_t side, int32_t& start, int16_t kind);
    void SetCaretPos(int32_t sentence, int32_t offset, int32_t sub, int16_t side, int16_t numbering, int16_t hold);
    int16_t SelectRange(int32_t s1, int32_t o1, int16_t side1, int32_t s2, int32_t o2, int16_t side2, int16_t mode);
    int16_t SelectSentRange(int32_t first, int32_t last, int16_t repaint);
    int16_t SelectAll(int16_t which);
    void SetTrsCurSent(int32_t sentence);
    void SelectAndShow(int32_t sentence, int32_t offset, int32_t length, int16_t side);
    void SetSavedPos(int32_t sentence, int32_t offset) { m_savedSent = sentence; m_savedOffset = offset; }
    void JumpToSavedPos();
    int16_t ShowRange(int32_t sentence, int32_t offset, int16_t side, int16_t placement);
    void ScrollToSent(int32_t n);
    void ClearHighlight(int16_t repaint);
    void SetMarks(int32_t sentence, const DeditNMarks& marks, int32_t side, int16_t which);
    void SetMarksPair(int32_t sentence, const DeditNMarks& marks, int32_t side, int16_t which);
    void SetTempMark(int32_t sentence);
    void ClearTempMark(int16_t repaint);
    int32_t GetTempMark() const { return m_tempMark; }
    void ResetCaretAndSelection(int16_t repaint);
    void ResetImeState();
    void PressEnter();
    void PressBackspace();
    void PressDelete();

    // Phrases at the caret.
    int16_t SetPhraseAtSel(int16_t type);
    int16_t CanSetPhrase(int16_t what);
    int16_t ChangePhraseAtCaret(int16_t type);
    int16_t ReleasePhraseAtCaret();
    int16_t GetPhraseAtCaret(int16_t& type);
    int32_t GetWordBound(int32_t sentence, int32_t offset, int16_t side, int16_t direction);

    // Event handlers of the window; true when the event was used (false: the default handling).
    void OnPaint();
    bool OnKeyDown(int32_t code);
    // One byte of typed text, as the code page's input delivers it (a double-byte character arrives
    // as two calls). Answers false when the byte goes to the default handling.
    bool OnCharByte(uint8_t byte);
    // A character as the toolkit delivers it (the input method commits whole characters): converted to
    // Shift-JIS and fed byte by byte. A character without a Shift-JIS form is not inserted.
    bool OnChar(char32_t ch);
    void OnLButtonDown(int32_t x, int32_t y);
    void OnLButtonUp(int32_t x, int32_t y);
    void OnLButtonDblClk(int32_t x, int32_t y);
    void OnMouseMove(int32_t x, int32_t y, bool leftDown);
    void OnTimer(int32_t id);
    void OnRButtonUpAt(int32_t x, int32_t y);
    // rotation and delta as the toolkit reports them: a notch counts once the rotation sums to delta.
    void OnMouseWheel(int32_t rotation, int32_t delta);
    void OnVScroll(int32_t code, int32_t thumb);
    void OnHScroll();
    void OnSetFocus();
    void OnKillFocus();
    void OnSetCursor();
    bool HasPendingLead() const { return m_leadPending; }
    int32_t GetAutoscrollTimer() const { return m_autoscrollTimer; }
    int32_t GetLastMouseX() const { return m_lastX; }
    int32_t GetLastMouseY() const { return m_lastY; }
    enum { kVsLineUp = 0, kVsLineDown, kVsPageUp, kVsPageDown, kVsThumbPosition, kVsThumbTrack, kVsTop, kVsBottom };

    // Gesture recorder of right-button drags: 4 left, 6 right, 8 up, 2 down.
    void StartGesture(int32_t x, int32_t y);
    void FeedGesture(int32_t x, int32_t y);
    int16_t StopGesture();
    int16_t GetGestureCount() const { return m_gestureCount; }
    const uint16_t* GetGestures() const { return m_gestures; }

    // Align mode.
    int16_t SetAlignMode(int16_t on);
    int32_t ToggleOrgBlock(int32_t sentence) { return ToggleBlock(0, sentence); }
    int32_t ToggleTrnBlock(int32_t sentence) { return ToggleBlock(1, sentence); }
    bool IsOrgBlock(int32_t sentence) const;
    bool IsTrnBlock(int32_t sentence) const;
    bool HasBlocksOnlyOneSide() const;
    bool HasOneBlockOneSide() const;
    bool HasTwoBlocksOneSide() const;
    bool HasBlocksOneSide() const;
    bool HasBlocksBothSides() const;
    int16_t AlignSetPair();
    int16_t AlignSwapBlocks();
    int16_t AlignJoinPrevTail();
    int16_t AlignJoinNextHead();
    int16_t AlignJoinPrevHead();
    int16_t AlignJoinNextTail();
    int16_t AlignInsertLineAbove();
    int16_t AlignInsertLineBelow();
    int16_t AlignInsertOneSideLine();
    int16_t AlignInsertTrnSideLine();
    int16_t AlignDeleteLines();
    int32_t RerunAutoAlign();
    void SetAutoAlign(IeditNAutoAlign* align) { m_autoAlign = align; }

    // Find, replace and unknown words.
    int16_t FindString(int32_t options, const char* string, const char* replacement, int16_t showMessages);
    int16_t Replace(int32_t options, const char* string, const char* replacement, int16_t showMessages);
    int32_t ReplaceAll(int32_t options, const char* replacement);
    int16_t IsSelectionMatch(int32_t options, const std::vector<std::string>& list, std::string& matched);
    const std::string& PrepareFindText(std::string& text, int16_t flag);
    void OpenFindDialog();
    int16_t ShowFindProgress(int16_t show, const std::string& text, int32_t position, int32_t upper);
    int16_t FindUnknownWord(int32_t& sentence, int32_t& offset, std::string& dictText, int16_t continueSearch);
    void StartUnknownWordSearch();
    void EndUnknownWordSearch();
    void SetFindOptions(uint16_t options) { m_findOptions = options; }
    uint16_t GetFindOptions() const { return m_findOptions; }
    std::vector<std::string>& GetFindList() { return m_findList; }
    const std::string& GetFindText() const { return m_findText; }
    const std::string& GetUnknownText() const { return m_unknownText; }
    // The find dialog is open (replace and replace-all need it).
    void SetFindDialogOpen(bool open) { m_findDialogOpen = open; }
    void SetFindDialogs(IeditNFindDialogs* dialogs) { m_dialogs = dialogs; }
    void SetEngineAccess(CengineAccessBase* engine) { m_engine = engine; }

protected:
    int32_t ToggleBlock(int16_t side, int32_t sentence);
    void ClearBlocksBoth();
    void ScrollIfNeeded(int32_t sentence);
    int16_t OneSideBlock(int32_t& sentence) const;
    int16_t FindPass(const std::vector<std::string>& list, uint16_t options, int16_t side, int32_t s0, int32_t o0,
                     int32_t& hitSent, int32_t& hitOffset, int32_t& hitLength);
    void InsertTypedByte(uint8_t byte, uint16_t attr);
    bool ControlDown() const { return m_window && m_window->IsControlDown(); }
    bool ShiftDown() const { return m_window && m_window->IsShiftDown(); }
    void Refresh(CeditNEditBase& editor, int16_t full, int32_t first, int32_t last, int16_t mode);

    IeditNWindow* m_window = nullptr;
    CdataNBase* m_doc = nullptr;
    std::unique_ptr<CdataNBase> m_ownedDoc;
    std::unique_ptr<CeditNPaint> m_paint;
    CeditNDisplay* m_display = nullptr;
    std::unique_ptr<CeditNDispPair> m_pair;
    std::unique_ptr<CeditNPairEdits> m_edits;
    IeditNAutoAlign* m_autoAlign = nullptr;
    uint16_t m_activeInPair = 1;
    uint16_t m_flags = 0;
    int32_t m_width = 0, m_height = 0, m_top = 0;
    int32_t m_visibleLines = 0;
    int32_t m_margin = 2;
    int32_t m_tempMark = 0;
    CeditNEditBase* m_linked = nullptr;
    int16_t m_paneGap = 5;
    int32_t m_splitHeight = 10000;
    int32_t m_autoscrollTimer = 0;
    int32_t m_lastX = -1, m_lastY = -1;
    uint16_t m_findOptions = kFindForward;
    std::string m_findText;
    std::vector<std::string> m_findList;
    std::string m_unknownText;
    bool m_findDialogOpen = false;
    IeditNFindDialogs* m_dialogs = nullptr;
    CengineAccessBase* m_engine = nullptr;
    int32_t m_savedSent = 1, m_savedOffset = 0;
    int32_t m_notifyLock = 0;
    bool m_gestureActive = false;
    int32_t m_gestureX = 0, m_gestureY = 0;
    uint16_t m_gestureLast = 0;
    int16_t m_gestureCount = 0;
    uint16_t m_gestures[5] = {};
    int16_t m_alignMode = 0;
    int32_t m_wheelRest = 0;
    // A lead byte typed last, waiting for its trail byte. Kept per editor and dropped when the focus
    // changes, so that a lead byte typed into one pane never pairs with a byte typed into another.
    bool m_leadPending = false;
    uint8_t m_lead = 0;
};
