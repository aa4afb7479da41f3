#pragma once

#include "modules/cmd/CcmdLinks.h"
#include "modules/frame/CframeRouteTable.h"
#include "modules/frame/CframeUpdateRules.h"
#include "project/ItaMiroPane.h"

#include <wx/docview.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CdataNBase;
class CeditNEditBase;
class CfindTextDlg;
class CfindJumpSentenceDlg;
class CtaMiroChildFrame;
class CtaMiroPreviewView;
class CtaMiroDoc;
class CtaMiroViewWindow;

// The hint of UpdateAllViews after the document replaced its pair document: the panes show the
// new one from its start.
class CtaMiroDataReplacedHint : public wxObject {
};

// The view of a translation document window: two pair edit panes of one pair document, one above
// the other with a splitter bar between them, and the first handler of every command of the
// window. Commands go through the routing table to the current pane (the one activated last),
// the view's own factories or the view itself; the update rules enable and check them. Pane modes:
// 1 upper pane only, 2 split, 3 lower pane only; a new window starts in 3.
class CeditPaneTitleStatic;
class CtaMiroView : public wxView, public IframeViewTargets, public CcmdViewLink {
public:
    explicit CtaMiroView(int direction = 2);
    ~CtaMiroView() override;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView* sender, wxObject* hint) override;
    void OnClosingDocument() override;
    bool OnClose(bool deleteWindow) override;
    // The window takes the document's name; the tab's mark of unsaved changes is the main window's.
    void OnChangeFilename() override;

    // The panes show the document's pair document once it has one (again after it replaced it).
    void AttachPanes(bool replaced);
    // The panes leave the pair document: the document closes, or the view goes.
    void DetachPanes();
    CdataNBase* GetAttachedPairDoc() const { return m_pAttached; }
    // A command posted to the view or its frame (a run's step, an engine answer).
    void OnPostedCommand(unsigned id);
    // A registered notification for the view, with its word parameter: the equivalents pane's
    // choice (1 choose, 2 release learning, 3 correspondence, 4 register), the dictionary pane's
    // change, the terminology display's update. Answers 0.
    long OnRegisteredMessage(const std::string& name, int wparam);
    // The document's automatic backup: every interval minutes (0: none) the backup runs unless a
    // translation run holds the view.
    void StartBackupTimer(int minutes, std::function<void()> backup);
    bool IsBackupTimerRunning() const;
    // One expiry of the backup timer: true when the backup ran.
    bool OnBackupTimer();

    // CcmdViewLink
    DtrsRunInfo& GetTrsRunRecord() override { return m_trsRunInfo; }
    CcmdEditLink* GetCurrentEdit() override;
    const void* GetWindow() const override { return this; }
    // The modeless find dialog, made over the current pane with its search text the first time.
    void ShowFindDialog() override;
    // The modeless jump dialog, made with the caret's sentence the first time; later only shown.
    void ShowJumpDialog() override;
    // The jump dialog, when there is one, shows its number again (the frame was activated).
    void RefreshJumpDialog();
    CfindJumpSentenceDlg* GetJumpDialog() const { return m_pJumpDlg; }
    void TakeFocus() override;
    void RunFileCommand(int id, DcmdParam& param) override;
    void RunPhraseCollectDialog(int direction) override;
    // The view kind's search strings and the current edit control's find list become the strings.
    void SetFindStrings(const std::vector<std::string>& strings);
    CfindTextDlg* GetFindDialog() const { return m_pFindDlg; }

    // The panes of every view come from this factory; by default the pair editor's pane.
    static void SetPaneFactory(CtaMiroPaneFactory factory);

    CtaMiroDoc* GetMiroDoc() const;
    CtaMiroChildFrame* GetChildFrame() const { return m_pFrame; }
    wxWindow* GetViewWindow() const;
    int GetDirection() const { return m_nDirection; }

    // The current pane, null when there is none.
    ItaMiroPane* GetEdit() const { return m_pCurEdit; }
    ItaMiroPane* GetCurrentPane() const { return m_pCurEdit; }
    void SetCurrentPane(ItaMiroPane* pane);
    ItaMiroPane* GetUpper() const { return m_pEditUpper; }
    ItaMiroPane* GetLower() const { return m_pEditLower; }

    int GetPaneMode() const { return m_nPaneMode; }
    // Splits in the middle (command 57653).
    void OnWindowSplit();
    // What the splitter does on a drop at y and on a double-click.
    void DropBar(int y);
    void DoubleClickBar();
    // Lays the panes out for the window's size (the resize rules first when resized is set).
    void Relayout(bool resized);
    // Lays out and paints the panes anew (between the files of a file translation run).
    void RebuildDisplay();
    // The column title bar over the panes: placed across the top and told the current pane's
    // columns, caret side and arrangement; null before the view made it.
    CeditPaneTitleStatic* GetPaneTitle() const { return m_pPaneTitle; }
    void UpdatePaneTitle();
    // The pair display laid out its columns: the bar's column width and left edge follow.
    void UpdateColumnBar();

    // Printing (57607, 57608) through the print dialog, and the print preview (57609) from the
    // current pane's top sentence. While a job is paginated most commands are off.
    void OnFilePrint();
    void OnFilePrintPreview();
    // The preview closes showing page, at zoom: both are kept for the next preview.
    void OnEndPrintPreview(int page, int zoom, int pagesShown);
    CtaMiroPreviewView* GetPreviewView() const { return m_pPreviewView; }
    void SetPrinting(bool on) { m_bPrinting = on; }
    bool IsPrinting() const { return m_bPrinting; }

    CframeRouter& GetRouter() { return m_router; }
    // Runs one of our command ids as the menu would; false when the view does not route it.
    bool RunCommand(unsigned id);
    // The update answer of one of our command ids in the current situation.
    DframeCmdUI UpdateCommand(unsigned id);
    DframeCmdState CollectState();

    // Calls that reached the view's own factories, the file factory and the view's own commands
    // not built yet ("tdic 36035", "file 38030", ...), oldest first.
    const std::vector<std::string>& GetJournal() const { return m_journal; }

    // IframeViewTargets
    IframePane* GetPane() override { return m_pCurEdit; }
    IframePane* GetUpperPane() override { return m_pEditUpper; }
    IframePane* GetLowerPane() override { return m_pEditLower; }
    IframeCommandFactory& TdicFactory() override { return *m_pTdicFactory; }
    IframeCommandFactory& ToolFactory() override { return *m_pToolFactory; }
    IframeCommandFactory& FindFactory() override { return *m_pFindFactory; }
    std::unique_ptr<IframeCommandFactory> MakeFileFactory() override;
    int TmEnableUpdateCmdUI(unsigned askId) override;
    void TmExecCommand(unsigned askId) override;
    void AppWaitCursor(bool on) override;
    void RequestBookmarkUpdateAll() override;
    void HidePanes(bool hide) override;
    void RunViewCommand(unsigned id) override;

protected:
    // The panes' flags: the EJ and JE views give their own.
    virtual unsigned UpperFlags() const = 0;
    virtual unsigned LowerFlags() const = 0;

    int m_nDirection;

private:
    void OnMenu(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void applyPlacement(int mode, int split);
    bool makePanes(bool lowerCurrent);
    void remakePanes();
    // The first window of a direction reads the find state; every pane's editor takes a copy.
    void loadFindState();
    void closeFindDialog();
    void closeJumpDialog();
    CeditNEditBase* currentEditor() const;

    friend class CtaMiroViewWindow;

    int m_nSinglePaneMode = 3;
    int m_nPaneMode = 3;
    int m_nTrackY = -1;
    CtaMiroChildFrame* m_pFrame = nullptr;
    CtaMiroViewWindow* m_pWindow = nullptr;
    CeditPaneTitleStatic* m_pPaneTitle = nullptr;
    // The pane windows belong to the view's window, which destroys them.
    ItaMiroPane* m_pEditUpper = nullptr;
    ItaMiroPane* m_pEditLower = nullptr;
    ItaMiroPane* m_pCurEdit = nullptr;
    std::unique_ptr<IframeCommandFactory> m_pTdicFactory, m_pToolFactory, m_pFindFactory;
    std::vector<std::string> m_journal;
    CfindTextDlg* m_pFindDlg = nullptr;
    CfindJumpSentenceDlg* m_pJumpDlg = nullptr;
    CframeRouter m_router;
    DtrsRunInfo m_trsRunInfo;
    CdataNBase* m_pAttached = nullptr;
    bool m_bDetached = false;
    bool m_bClosing = false;
    bool m_bPrinting = false;
    // What the last preview showed, kept while the view lives; it opens there again while the
    // pane's top sentence is the one it opened at.
    CtaMiroPreviewView* m_pPreviewView = nullptr;
    int m_nPreviewPage = 0;
    int m_nPreviewZoom = 0;
    int m_nPreviewPages = 0;  // pages shown at once by the last preview, 0 before any
    int32_t m_nPreviewTop = -1;
    std::function<void()> m_backup;
    std::unique_ptr<wxTimer> m_backupTimer;
};

class CtaMiroViewEJ : public CtaMiroView {
public:
    CtaMiroViewEJ() : CtaMiroView(0) {}

protected:
    unsigned UpperFlags() const override { return 0x500; }
    unsigned LowerFlags() const override { return 0x900; }

    wxDECLARE_DYNAMIC_CLASS(CtaMiroViewEJ);
};

class CtaMiroViewJE : public CtaMiroView {
public:
    CtaMiroViewJE() : CtaMiroView(1) {}

    // Set while the JEJ command makes its document: the panes show the confirmation translation.
    static void SetNewJEJ(bool on) { s_bNewJEJ = on; }

protected:
    unsigned UpperFlags() const override { return s_bNewJEJ ? 0x402u : 0x400u; }
    unsigned LowerFlags() const override { return s_bNewJEJ ? 0x802u : 0x800u; }

private:
    static inline bool s_bNewJEJ = false;

    wxDECLARE_DYNAMIC_CLASS(CtaMiroViewJE);
};
