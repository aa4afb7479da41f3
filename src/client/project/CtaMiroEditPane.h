#pragma once

#include "modules/cmd/CcmdLinks.h"
#include "modules/data/CdataEditView.h"
#include "modules/edit/CeditNEditWnd.h"
#include "modules/edit/CtaMiroEdit.h"
#include "project/ItaMiroPane.h"

#include <chrono>
#include <memory>

class CdataNBase;
class CautoAlignEngineLink;
class CautoAlignRerun;
class CfindWxDialogs;
class CtaMiroEditPane;

// The edit control of a pane. The pane may outlive the pair document it showed (a closing
// document drops its data before the frame's windows go): such an editor forgets the document
// before it is destroyed, so that nothing reaches the freed data.
class CtaMiroPaneEdit : public CtaMiroEdit {
public:
    using CtaMiroEdit::CtaMiroEdit;
    // Brings the sentence into view when it is not.
    void ScrollIntoView(int32_t sentence) { ScrollIfNeeded(sentence); }
    void ForgetDocument()
    {
        m_doc = nullptr;
        m_linked = nullptr;
    }
};

// What the edit control of a pane asks of its view, frame and main frame.
class CtaMiroPaneViewLink : public IeditNViewLink {
public:
    explicit CtaMiroPaneViewLink(CtaMiroView* view) : m_pView(view) {}
    bool IsTranslating() override;
    void GetRunRange(int32_t& first, int32_t& last) override;
    bool HasYougoDict() override;
    int32_t TrackMenu(int32_t menuId, const std::set<int32_t>& disabled, const std::set<int32_t>& removed, int32_t x,
                      int32_t y) override;
    void Activate() override;
    void HidePanes(bool hide) override;
    void SetStatusText(const std::string& text) override;
    void UpdateColumnBar() override;
    // The main frame's bookmark manager.
    IbookmarkList* GetBookmarks() override;
    void RefreshBookmarkPane() override;
    void RefreshBookmarkCategories() override;

    CtaMiroView* m_pView;
    CtaMiroEditPane* m_pPane = nullptr;
};

// The parts the pane's window is made over: they come first, so the edit control exists when the
// window is made.
struct CtaMiroEditPaneParts {
    CtaMiroEditPaneParts(CtaMiroView& view, unsigned flags, CtaMiroEdit::FactoryMaker maker);
    CtaMiroPaneViewLink m_link;
    std::unique_ptr<CtaMiroPaneEdit> m_pEdit;
};

// One pane of the translation view: the pair editor in its window, with the command side the
// view's routing reaches and the edit side the translation commands work with. It shows the pair
// document once the document has data (Attach) and again when the document replaces it.
class CtaMiroEditPane : private CtaMiroEditPaneParts, public CeditNEditWnd, public ItaMiroPane, public CcmdEditLink {
public:
    CtaMiroEditPane(CtaMiroView& view, wxWindow* parent, unsigned flags);
    ~CtaMiroEditPane() override;

    CtaMiroEdit* GetMiroEdit() const { return m_pEdit.get(); }
    unsigned GetFlags() const { return m_nFlags; }
    // Shows the pair document (again, when it replaced its data); false when the editor refused it.
    bool Attach(CdataNBase* doc);
    CdataNBase* GetAttached() const { return m_pAttached; }
    // The view goes, or its document: the editor leaves the document and is destroyed; the window
    // stays empty until its frame destroys it. alive: the attached document still exists.
    void Detach(bool alive);

    // ItaMiroPane
    wxWindow* GetWindow() override { return this; }
    void SetPartner(ItaMiroPane* partner) override { m_pPartner = partner; }
    void SetChildFrame(wxWindow* frame) override { m_pFrameWnd = frame; }
    int GetLineHeight() override;
    int GetBarHeight() override { return 5; }
    int GetSplitPos() override { return m_nSplit; }
    void SetSplitPos(int y) override;
    void Place(int x, int y, int width, int height) override;
    void Activate() override;
    void GetCaret(int& side, int& sent, int& offset) override;
    int GetOrgTextLeft() override;
    int GetTextAreaWidth() override;
    bool IsThreeLine() override;
    void FillState(DframeCmdState& state) override;
    bool IsImeOpen() override { return m_bImeOpen; }
    // IeditNWindow: the editor tells the state of the input method.
    void SetImeOpen(bool open) override { m_bImeOpen = open; }
    // IframePane
    void RunCommand(unsigned id) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    bool HasFocus() const override;
    bool IsTrsBusy() const override;
    void SetEquivIndex(int index) override
    {
        m_nEquivIndex = index;
        GetSwitches().selIndex = index;
    }
    void SetPosIndex(int index) override
    {
        m_nPosIndex = index;
        GetSwitches().selIndex = index;
    }
    bool GetAlignMode() const override;
    void SetAlignMode(bool on) override;
    void AlignOperation(unsigned id) override { RunCommand(id); }
    void EditOneSide(int kind) override;
    void KeyReturn() override;
    void RefreshTermDisplay() override;

    // CcmdEditLink
    CcmdFrameLink* GetFrame() override;
    CdataNBase* GetDoc() override { return m_pEdit ? m_pEdit->GetDocument() : nullptr; }
    uint16_t GetNumbering() const override;
    void GetSelection(int32_t& first, int32_t& last, uint32_t& flags) override;
    void GetCaret(int32_t& sentence, int32_t& offset, uint16_t& side) override;
    void SetCaret(int32_t sentence, int32_t offset, uint16_t side) override;
    int32_t GetLastSentence() override;
    unsigned GetLastCommandId() const override { return m_nLastCommand; }
    void SelectRange(int32_t first, int32_t last) override;
    void RedrawRange(int32_t first, int32_t last) override;
    void ClearMarks() override;
    void ClearTempMark() override;
    void SetTempMark(int32_t sentence) override;
    void SetTrsCurSent(int32_t sentence) override;
    bool ScrollToSent(int32_t sentence) override;
    void RepaintSent(int32_t sentence) override { RedrawRange(sentence, sentence); }
    void ScrollToCaret() override;
    void RefreshPanes() override {}
    void RefreshDisplayState() override {}
    bool IsOrgEnglish() const override { return (m_nFlags & 0x100) != 0; }
    void SendCommand(unsigned id, DcmdParam* param) override;
    CeditNEditBase* GetPairEditor() override { return m_pEdit.get(); }
    // The word popups, the thesaurus and the other-interpretation and original-as-read dialogs.
    void TrackWordPopup(const std::vector<DcmdPopupItem>& items, int32_t x, int32_t y) override;
    bool GetCharPoint(int32_t sentence, int32_t offset, uint16_t side, int32_t& x, int32_t& y) override;
    bool RunThesaurus(const std::string& word, std::string& chosen) override;
    int RunOtherUnderstandDialog(const std::vector<std::string>& solutions) override;
    bool RunSetOriginalDialog(const std::string& shown) override;
    // The edit control's replace, unknown-word and progress dialogs.
    CfindWxDialogs* GetFindDialogs() const { return m_pDialogs.get(); }

    // The translation commands note the id they run with.
    void NoteCommand(unsigned id) { m_nLastCommand = id; }
    int GetEquivIndex() const { return m_nEquivIndex; }
    int GetPosIndex() const { return m_nPosIndex; }
    // What the settings put their fonts, colours and layout switches into.
    CdataEditView* GetSettingsTarget() { return &m_settingsTarget; }

private:
    // The pane's editor as the settings see it: one editor showing both sides, so no partner.
    class SettingsTarget : public CdataEditView {
    public:
        explicit SettingsTarget(CtaMiroEditPane& pane) : m_pane(pane) {}
        CdataEditView* GetLinkedEditor() override { return nullptr; }
        int GetActiveInPair() const override { return 1; }
        int GetFlags() const override { return static_cast<int>(m_pane.m_nFlags); }
        void SetPaintFonts(LOGFONTA& japanese, LOGFONTA& european) override;
        bool HasDisplay() const override;
        void SetLayoutWord(int index, int value) override;
        void LockRedraw() override;
        void UnlockRedraw() override;
        CeditNColor* GetColorTable() override;

    private:
        CtaMiroEditPane& m_pane;
    };

    void applyFonts();
    // Whether the desktop's clipboard holds text. The paste rules are asked at every idle moment
    // and must not wait on the clipboard's owner: the clipboard is asked ahead, at most a few times
    // a second, and answers in its own time.
    bool boardHasText();

    unsigned m_nFlags;
    std::unique_ptr<CfindWxDialogs> m_pDialogs;
    std::unique_ptr<CautoAlignEngineLink> m_pAlignEngine;
    std::unique_ptr<CautoAlignRerun> m_pAutoAlign;
    CdataNBase* m_pAttached = nullptr;
    ItaMiroPane* m_pPartner = nullptr;
    wxWindow* m_pFrameWnd = nullptr;
    int m_nSplit = 0;
    int m_nWaits = 0;
    int m_nEquivIndex = 0;
    int m_nPosIndex = 0;
    unsigned m_nLastCommand = 0;
    bool m_bImeOpen = false;
    bool m_bBoardHasText = false;
    bool m_bBoardAsking = false;
    std::chrono::steady_clock::time_point m_boardAsked;
    SettingsTarget m_settingsTarget{*this};
};
