/*
 * Holds the view of a document window: two editor panes over one document, split by a draggable
 * bar under a title strip, plus the find, jump, print and preview dialogs that work on them.
 * OnCreate builds frame, window and panes; a later OnUpdate attaches the panes to the document's
 * pair data, and DetachPanes lets go of it before the document or the panes disappear. Mode and
 * split position go through applyPlacement and Relayout, which keep both panes and the attached
 * data in step. Menu events are turned into command ids for the router, and several command
 * factories log what they run in the shared m_journal.
 */
#include "project/CtaMiroView.h"

#include "modules/tool/CcmdTool.h"
#include "modules/defword/CdefwordMgr.h"
#include "modules/bookmark/CbookmarkMgr.h"
#include "modules/edit/CeditPaneTitleStatic.h"

#include "modules/app/CappMessages.h"
#include "modules/cmd/CattrPhraseCollectDlg.h"
#include "modules/cmd/CcmdFind.h"
#include "modules/cmd/CcmdTdic.h"
#include "modules/cmd/CcmdFindState.h"
#include "modules/cmd/CfindTextDlg.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataNBase.h"
#include "modules/tdic/CtdicMainCtrlBar.h"
#include "notifex/CmsgApi.h"
#include "modules/frame/CframeTemplates.h"
#include "modules/frame/CframeViewGeometry.h"
#include "notifex/CtraceApi.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroWordCountHost.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMiroMenus.h"
#include "project/CtaMiroEditPane.h"
#include "project/CfindJumpSentenceDlg.h"
#include "project/CtoolYougoExtractDlg.h"
#include "project/CtaMiroPreviewView.h"
#include "project/CtaMiroPrintout.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/print.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/utils.h>

namespace G = CframeViewGeometry;

// These macros let the document templates create the views from their class info, which requires
// both classes to keep a default constructor.
wxIMPLEMENT_DYNAMIC_CLASS(CtaMiroViewEJ, wxView);
wxIMPLEMENT_DYNAMIC_CLASS(CtaMiroViewJE, wxView);

namespace {

// The factory is a function-local static, so it exists before its first use whatever the start-up
// order. The default one ignores its fourth argument, the partner pane, because makePanes links
// the two panes afterwards through SetPartner.
CtaMiroPaneFactory& paneFactory()
{
    static CtaMiroPaneFactory factory = [](CtaMiroView& view, wxWindow* parent, unsigned flags, ItaMiroPane*) {
        return std::unique_ptr<ItaMiroPane>(new CtaMiroEditPane(view, parent, flags));
    };
    return factory;
}

// A factory the commands issue has not delivered yet: notes each call in the view's journal.
class CrecordingFactory : public IframeCommandFactory {
public:
    // The journal is held by reference and belongs to the view, so a factory must not outlive the
    // view it was made for.
    CrecordingFactory(std::vector<std::string>& journal, std::string name)
        : m_journal(journal), m_name(std::move(name))
    {
    }
    void Execute(unsigned id, DframeCmdParam* param) override
    {
        // An entry is the factory name and the id, with a suffix if a block came along:
        // Execute(36035, &block) under the name "tool" gives "tool 36035 block".
        m_journal.push_back(m_name + " " + std::to_string(id) + (param ? " block" : ""));
    }

private:
    std::vector<std::string>& m_journal;
    std::string m_name;
};

// The view's tool factory: the tool commands for the active document window, noted in the view's
// journal as they run.
class CviewToolFactory : public CrecordingFactory {
public:
    explicit CviewToolFactory(std::vector<std::string>& journal) : CrecordingFactory(journal, "tool") {}
    void Execute(unsigned id, DframeCmdParam* param) override
    {
        CrecordingFactory::Execute(id, param);
        // The block is not handed on: the command runs with null, and just the journal shows that
        // one was given.
        CcmdToolFactory().Execute(static_cast<int>(id), nullptr);
    }
};

// The view's dictionary factory: the dictionary commands for the view's frame, noted in the
// view's journal as they run.
class CviewTdicFactory : public IframeCommandFactory {
public:
    CviewTdicFactory(CtaMiroView& view, std::vector<std::string>& journal) : m_view(view), m_journal(journal) {}
    void Execute(unsigned id, DframeCmdParam* param) override
    {
        m_journal.push_back("tdic " + std::to_string(id) + (param ? " block" : ""));
        // The two block types differ, so the words are copied one by one. The copy goes one way:
        // whatever the command writes into its block does not come back to the caller.
        DcmdParam block;
        if (param)
            for (size_t i = 0; i < DcmdParam::kWords; ++i) block.words[i] = static_cast<intptr_t>(param->m_words[i]);
        // The command factory is made anew per call, so it gets the child frame the view has at
        // that moment, not the one it had when this object was built.
        CcmdTdicFactory(nullptr, m_view.GetChildFrame()).Execute(static_cast<int>(id), param ? &block : nullptr);
    }

private:
    CtaMiroView& m_view;
    std::vector<std::string>& m_journal;
};

// The view's find factory: the find commands for the view's frame.
class CviewFindFactory : public IframeCommandFactory {
public:
    // Unlike the tool and dictionary factories this one writes no journal entry, and it ignores
    // the block.
    explicit CviewFindFactory(CtaMiroView& view) : m_view(view) {}
    void Execute(unsigned id, DframeCmdParam*) override
    {
        CcmdFindFactory(nullptr, m_view.GetChildFrame()).Execute(static_cast<int>(id), nullptr);
    }

private:
    CtaMiroView& m_view;
};

// Gives null when the running application is not a CtaMiroApp, so callers test the result before
// they read or save settings.
CdataAppParam* appSettings()
{
    auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
    return app ? app->GetAppParam() : nullptr;
}

// Which directions' find states were read from the settings: the first window of each reads it.
bool& findStateLoaded(int direction)
{
    // A direction out of range shares slot 0 instead of reaching outside the array; loadFindState
    // rejects such directions before it asks.
    static bool loaded[CcmdFindState::kKinds] = {};
    return loaded[direction >= 0 && direction < CcmdFindState::kKinds ? direction : 0];
}

}  // namespace

// The view's own window: it shows only the splitter bar (and, while dragging, the tracking bar);
// the title strip's 23 pixels and the two panes cover the rest.
class CtaMiroViewWindow : public wxWindow {
public:
    CtaMiroViewWindow(wxWindow* parent, CtaMiroView& view)
        : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE), m_view(view)
    {
        // wxAutoBufferedPaintDC in OnPaint requires this background style. OnPaint therefore has
        // to clear the whole area itself.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &CtaMiroViewWindow::OnPaint, this);
        // A size event passes true, which lets Relayout change the pane mode when the window has
        // become too small. The first size events can arrive before the panes exist; Relayout
        // returns early then.
        Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            m_view.Relayout(true);
            e.Skip();
        });
        Bind(wxEVT_LEFT_DOWN, &CtaMiroViewWindow::OnLeftDown, this);
        Bind(wxEVT_MOTION, &CtaMiroViewWindow::OnMotion, this);
        Bind(wxEVT_LEFT_UP, &CtaMiroViewWindow::OnLeftUp, this);
        Bind(wxEVT_LEFT_DCLICK, &CtaMiroViewWindow::OnDoubleClick, this);
        // wxWidgets demands a handler for a lost capture from a window that captures the mouse.
        // The drag is abandoned: the tracking bar disappears and DropBar is not called, so the
        // split stays where it was.
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
            m_view.m_nTrackY = -1;
            Refresh();
        });
        // The window has nothing to type into, so focus that lands on it is passed on to the pane.
        Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) {
            if (auto* pane = m_view.GetEdit())
                pane->Activate();
        });
    }

    // Worked out afresh at each call, so hit testing and painting agree with the split and mode of
    // the moment. Before there are panes it falls back to a bar height of 6 and a split of 0.
    G::Layout CurrentLayout() const
    {
        const wxSize size = GetClientSize();
        auto* pane = m_view.GetEdit();
        const int bar = pane ? pane->GetBarHeight() : 6;
        const int split = m_view.GetUpper() ? m_view.GetUpper()->GetSplitPos() : 0;
        return G::Arrange(m_view.GetPaneMode(), size.x, size.y, split, bar);
    }

private:
    bool onBar(int y) const
    {
        const auto bar = CurrentLayout().bar;
        // The lower edge is exclusive: a bar at y 200 with height 6 takes 200 to 205.
        return y >= bar.y && y < bar.y + bar.height;
    }

    void OnPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        const wxSize size = GetClientSize();
        dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
        dc.Clear();
        const auto bar = CurrentLayout().bar;
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_SCROLLBAR)));
        dc.DrawRectangle(bar.x, bar.y, bar.width, bar.height);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
        // The light line lies one row inside the top edge and the dark one, drawn below, one row
        // inside the bottom edge. For a bar at y 200 with height 6 they are rows 201 and 204.
        dc.DrawLine(bar.x, bar.y + 1, bar.x + bar.width, bar.y + 1);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWFRAME)));
        dc.DrawLine(bar.x, bar.y + bar.height - 2, bar.x + bar.width, bar.y + bar.height - 2);
        // The tracking bar of a drag: drawn here rather than over the screen, which works with
        // every display server.
        if (m_view.m_nTrackY >= 0) {
            dc.SetBrush(wxBrush(wxColour(96, 96, 96), wxBRUSHSTYLE_CROSSDIAG_HATCH));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(1, m_view.m_nTrackY + 1, size.x - 2, bar.height);
        }
    }

    void OnLeftDown(wxMouseEvent& event)
    {
        // Holding the capture is what marks a drag: OnMotion and OnLeftUp test HasCapture rather
        // than a flag. The check here keeps the mouse from being captured twice.
        if (onBar(event.GetY()) && !HasCapture())
            CaptureMouse();
        event.Skip();
    }

    void OnMotion(wxMouseEvent& event)
    {
        // During a drag the sizing cursor stays even when the pointer has left the bar.
        const bool over = HasCapture() || onBar(event.GetY());
        SetCursor(over ? wxCursor(wxCURSOR_SIZENS) : wxNullCursor);
        if (HasCapture()) {
            auto* pane = m_view.GetEdit();
            // Moving the mouse changes just the tracking bar; the panes keep their places until
            // the button is released.
            m_view.m_nTrackY = G::ClampTrack(event.GetY(), GetClientSize().y, pane ? pane->GetBarHeight() : 6);
            Refresh();
        }
        event.Skip();
    }

    void OnLeftUp(wxMouseEvent& event)
    {
        // A release without capture belongs to a press that did not start on the bar and is
        // ignored. The track position is cleared before DropBar, so the repaint that follows shows
        // no tracking bar. DropBar receives the pointer's own y, not the clamped track, and
        // G::Drop turns it into a mode and a split.
        if (HasCapture()) {
            ReleaseMouse();
            m_view.m_nTrackY = -1;
            m_view.DropBar(event.GetY());
        }
        event.Skip();
    }

    void OnDoubleClick(wxMouseEvent& event)
    {
        if (onBar(event.GetY()))
            m_view.DoubleClickBar();
        event.Skip();
    }

    CtaMiroView& m_view;
};

// Replaces the factory for panes made from now on; existing panes stay. AttachPanes connects only
// panes that are CtaMiroEditPane objects, so panes of another type are laid out but never given
// the document.
void CtaMiroView::SetPaneFactory(CtaMiroPaneFactory factory) { paneFactory() = std::move(factory); }

// The three factories merely store references to the view and its journal here, so nothing is
// called on the half-built view through them.
CtaMiroView::CtaMiroView(int direction)
    : m_nDirection(direction),
      m_pTdicFactory(std::make_unique<CviewTdicFactory>(*this, m_journal)),
      m_pToolFactory(std::make_unique<CviewToolFactory>(m_journal)),
      m_pFindFactory(std::make_unique<CviewFindFactory>(*this)),
      m_router(*this)
{
    Bind(wxEVT_MENU, &CtaMiroView::OnMenu, this);
    Bind(wxEVT_UPDATE_UI, &CtaMiroView::OnUpdateUI, this);
}

CtaMiroView::~CtaMiroView()
{
    // Set first, so that an update arriving during the teardown cannot attach the panes again.
    m_bClosing = true;
    m_backupTimer.reset();
    if (m_pPreviewView) {
        // Its print jobs read this view: they go with the preview, now.
        m_pPreviewView->ForgetView();
        m_pPreviewView->Close(true);
        m_pPreviewView = nullptr;
    }
    // Does nothing if OnClose or OnClosingDocument has already detached the panes.
    DetachPanes();
    // The command queue and the frame both keep a pointer to this view. Each is told to drop it,
    // or a command delivered later would reach a destroyed object.
    if (auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance()))
        app->GetCommandQueue().RemoveTarget(this);
    m_pCurEdit = nullptr;
    if (m_pFrame)
        m_pFrame->ForgetView();
}

// Null when the view has no document or one of another type; callers must check.
CtaMiroDoc* CtaMiroView::GetMiroDoc() const { return dynamic_cast<CtaMiroDoc*>(GetDocument()); }

wxWindow* CtaMiroView::GetViewWindow() const { return m_pWindow; }

bool CtaMiroView::OnCreate(wxDocument* doc, long flags)
{
    if (!wxView::OnCreate(doc, flags))
        return false;
    // The frame is built as a child of the main window, so creation fails when the application's
    // top window is something else.
    auto* main = dynamic_cast<CtaMiroMainFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    if (!main)
        return false;
    m_pFrame = new CtaMiroChildFrame(doc, this, main, m_nDirection);
    m_pWindow = new CtaMiroViewWindow(m_pFrame->GetClientArea(), *this);
    m_pPaneTitle = new CeditPaneTitleStatic(m_pWindow);
    m_pFrame->SetViewWindow(m_pWindow);

    // A single-pane mode of 1 starts with the upper pane current and the split at kSplitUpper;
    // other values start with the lower pane current and kSplitLower. The two lines must agree, or
    // the current pane would not match the placement.
    if (!makePanes(m_nSinglePaneMode != 1))
        return false;
    applyPlacement(m_nSinglePaneMode, m_nSinglePaneMode == 1 ? G::kSplitUpper : G::kSplitLower);
    m_pFrame->Layout();
    // The window became the active tab while it was made, before it had panes: its activation
    // runs now.
    if (main->GetActiveChild() == m_pFrame)
        m_pFrame->onMDIActivate(true);
    return true;
}


void CtaMiroView::OnUpdate(wxView*, wxObject* hint)
{
    // The type of the hint decides: a CtaMiroDataReplacedHint forces new panes even when the pair
    // document has the same address as before. Without a hint the cast gives null, and panes
    // already showing that document are just laid out again.
    AttachPanes(dynamic_cast<CtaMiroDataReplacedHint*>(hint) != nullptr);
    for (auto* pane : {m_pEditUpper, m_pEditLower})
        if (pane)
            pane->GetWindow()->Refresh();
}

// Builds both panes and ties them together; nothing is attached to the document yet. The upper
// pane comes first because the factory call for the lower one receives it as partner. The view
// keeps plain pointers after release(): a pane goes when its window is destroyed, as remakePanes
// does.
bool CtaMiroView::makePanes(bool lowerCurrent)
{
    auto& factory = paneFactory();
    m_pEditUpper = factory(*this, m_pWindow, UpperFlags(), nullptr).release();
    m_pEditLower = factory(*this, m_pWindow, LowerFlags(), m_pEditUpper).release();
    if (!m_pEditUpper || !m_pEditLower)
        return false;
    m_pEditUpper->SetPartner(m_pEditLower);
    m_pEditLower->SetPartner(m_pEditUpper);
    m_pCurEdit = lowerCurrent ? m_pEditLower : m_pEditUpper;
    m_pEditUpper->SetChildFrame(m_pFrame);
    m_pEditLower->SetChildFrame(m_pFrame);
    return true;
}

void CtaMiroView::remakePanes()
{
    // The editors of the panes belong to the document they were made for: a replaced document
    // gets new panes in the same place.
    const bool lowerCurrent = m_pCurEdit != m_pEditUpper;
    // Reading the upper pane is enough, since applyPlacement gives both panes the same split.
    const int split = m_pEditUpper ? m_pEditUpper->GetSplitPos() : 0;
    // Must come before the windows are destroyed: it closes the find dialog, which refers to an
    // editor of these panes, and detaches the editors from the document.
    DetachPanes();
    for (auto* pane : {m_pEditUpper, m_pEditLower})
        if (pane)
            pane->GetWindow()->Destroy();
    m_pEditUpper = m_pEditLower = m_pCurEdit = nullptr;
    // DetachPanes returns at once while this flag is set, so without the reset the new panes could
    // never be detached.
    m_bDetached = false;
    if (!makePanes(lowerCurrent))
        return;
    m_pEditUpper->SetSplitPos(split);
    m_pEditLower->SetSplitPos(split);
}

// Brings the panes and the document's pair data together. It has three outcomes: nothing when the
// view is closing or a part is lacking, a new line layout when the same pair document is already
// shown, and otherwise a full attach, on new panes where the old ones have been used.
void CtaMiroView::AttachPanes(bool replaced)
{
    auto* doc = GetMiroDoc();
    CdataNBase* pair = doc ? doc->GetPairDoc() : nullptr;
    auto* upper = dynamic_cast<CtaMiroEditPane*>(m_pEditUpper);
    auto* lower = dynamic_cast<CtaMiroEditPane*>(m_pEditLower);
    if (m_bClosing || !pair || !upper || !lower)
        return;
    // This short way needs the same pair document, panes still attached and no replacement. The
    // data may have grown or changed, so the line layout is redone from 0 before the redraw that
    // depends on it.
    if (!m_bDetached && pair == m_pAttached && !replaced) {
        // More pairs, or other texts: the panes lay their lines out again.
        for (auto* pane : {upper, lower})
            if (auto* edit = pane->GetMiroEdit(); edit && edit->GetPairDisplay()) {
                edit->GetPairDisplay()->RecalcLayout(0);
                edit->Redraw(int16_t{1}, 1, -1, int16_t{6});
            }
        return;
    }
    // An editor serves one document for its life: panes that showed one (or were left by a closing
    // of the document that did not close the view) are made anew.
    if (m_bDetached || m_pAttached || upper->GetAttached() || lower->GetAttached() || !upper->GetMiroEdit()) {
        // On the first attach after OnCreate none of these conditions holds, provided the upper
        // pane has its editor, and the fresh panes are used as they are.
        remakePanes();
        // The old pointers refer to destroyed panes now and must be fetched again.
        upper = dynamic_cast<CtaMiroEditPane*>(m_pEditUpper);
        lower = dynamic_cast<CtaMiroEditPane*>(m_pEditLower);
        if (!upper || !lower)
            return;
    }
    // The pair document learns the mode before the editors are attached to it.
    pair->SetPaneMode(static_cast<uint16_t>(m_nPaneMode));
    if (!upper->Attach(pair) || !lower->Attach(pair))
        return;
    // Recorded only once both attaches have succeeded, because DetachPanes and the short way above
    // take this pointer as proof of what is shown.
    m_pAttached = pair;
    CeditNEditBase::Link(*upper->GetMiroEdit(), *lower->GetMiroEdit());
    // The window was activated before its document was shown in it: the bookmark pane reads the
    // document's entries and categories now.
    if (auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance()))
        if (CbookmarkMgr* marks = app->GetBookmarkMgr()) {
            marks->RequestUpdateAll();
            marks->UpdateCategoryList();
        }
    // Needs the editors in place, since the find settings are copied into each of them.
    loadFindState();
    auto* current = dynamic_cast<CtaMiroEditPane*>(m_pCurEdit);
    if (current) {
        // The current pane drives its twin and is the one the document reports to.
        current->GetMiroEdit()->OnSetFocus();
        pair->SetActiveEditor(current->GetMiroEdit());
    }
    // Passes false, so that showing a document does not change the pane mode.
    Relayout(false);
}

void CtaMiroView::DetachPanes()
{
    // Several paths end here (closing the document, closing the view, the destructor, remaking the
    // panes), and the flag lets the first one do the work. The pane windows stay; only the link to
    // the document is cut.
    if (m_bDetached)
        return;
    m_bDetached = true;
    // The dialogs go first, while the editors they work on are still attached.
    closeFindDialog();
    closeJumpDialog();
    auto* doc = GetMiroDoc();
    // The document is known to be there only while it still holds the pair document shown.
    const bool alive = m_pAttached && doc && doc->GetPairDoc() == m_pAttached;
    for (auto* pane : {m_pEditUpper, m_pEditLower})
        if (auto* edit = dynamic_cast<CtaMiroEditPane*>(pane))
            edit->Detach(alive);
    m_pAttached = nullptr;
}

void CtaMiroView::OnClosingDocument()
{
    // The find state is shared per direction, not per window, so the window closing last decides
    // what the settings keep. The range test guards the index passed to Of.
    if (CdataAppParam* settings = appSettings(); settings && m_nDirection >= 0 && m_nDirection < CcmdFindState::kKinds)
        CcmdFindState::Of(m_nDirection).Save(*settings, m_nDirection);
    DetachPanes();
}

void CtaMiroView::loadFindState()
{
    if (m_nDirection < 0 || m_nDirection >= CcmdFindState::kKinds)
        return;
    CcmdFindState& state = CcmdFindState::Of(m_nDirection);
    // The settings are read once per direction in a program run, so a second window does not
    // overwrite searches made since. The flag is set only when settings were available; otherwise
    // the next attach tries again.
    if (!findStateLoaded(m_nDirection)) {
        if (CdataAppParam* settings = appSettings()) {
            state.Load(*settings, m_nDirection);
            findStateLoaded(m_nDirection) = true;
        }
    }
    // Runs at each full attach, so newly made editors start with the shared state.
    for (auto* pane : {m_pEditUpper, m_pEditLower})
        if (auto* edit = dynamic_cast<CtaMiroEditPane*>(pane); edit && edit->GetMiroEdit())
            state.CopyTo(*edit->GetMiroEdit());
}

// Null when there is no current pane, when it is of another type or when it has no editor.
CeditNEditBase* CtaMiroView::currentEditor() const
{
    auto* pane = dynamic_cast<CtaMiroEditPane*>(m_pCurEdit);
    return pane ? pane->GetMiroEdit() : nullptr;
}

void CtaMiroView::ShowFindDialog()
{
    // At most one find dialog exists per view; asking again brings the existing one to the front.
    if (m_pFindDlg) {
        m_pFindDlg->Show();
        m_pFindDlg->Raise();
        return;
    }
    auto* pane = dynamic_cast<CtaMiroEditPane*>(m_pCurEdit);
    CeditNEditBase* edit = currentEditor();
    if (!pane || !edit || !m_pWindow)
        return;
    std::string text;
    edit->PrepareFindText(text, 0);
    // The callback keeps a plain pointer to the pane. That holds because DetachPanes closes the
    // dialog before remakePanes destroys a pane. The editor is tested again when the callback
    // runs, since it may have gone while the dialog was open.
    m_pFindDlg = new CfindTextDlg(m_pWindow, *edit, m_nDirection, text, CcmdFindState::Of(m_nDirection).GetMode(),
                                  edit->GetCaretSide(), [this, pane] {
                                      m_pFindDlg = nullptr;
                                      if (pane->GetMiroEdit())
                                          pane->Activate();
                                  });
    m_pFindDlg->Show();
}

void CtaMiroView::closeFindDialog()
{
    if (CfindTextDlg* dialog = m_pFindDlg) {
        // Cleared before Destroy, so code that runs during the destruction already finds no
        // dialog.
        m_pFindDlg = nullptr;
        dialog->Destroy();
    }
}

void CtaMiroView::ShowJumpDialog()
{
    if (m_pJumpDlg) {
        m_pJumpDlg->Show();
        return;
    }
    CeditNEditBase* edit = currentEditor();
    if (!edit || !m_pWindow)
        return;
    int32_t sentence = 0, offset = 0, sub = 0;
    int16_t side = 0;
    // Of the four values just the sentence is used: it is the number the dialog starts with.
    edit->GetCaretPos(sentence, offset, sub, side);
    // The dialog reaches the edit control current at each click, never the one it was opened on.
    CfindJumpSentence::Target target;
    // With no editor the count is 0 and setSaved below does nothing, so the dialog can stay open
    // without a usable pane.
    target.count = [this] {
        CeditNEditBase* current = currentEditor();
        return current ? current->GetIndexCount() : 0;
    };
    target.setSaved = [this](int32_t number) {
        if (CeditNEditBase* current = currentEditor())
            current->SetSavedPos(number, 0);
    };
    // The jump takes two steps: setSaved stores the target position in the editor, then command
    // 36155 is issued. It goes through the application when there is a main window and directly to
    // the find factory otherwise.
    target.post = [this] {
        if (auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance()); app && app->GetMainFrame())
            app->PostMainCommand(36155);
        else
            FindFactory().Execute(36155, nullptr);
    };
    m_pJumpDlg = new CfindJumpSentenceDlg(m_pWindow, std::move(target), sentence, [this] { m_pJumpDlg = nullptr; });
    m_pJumpDlg->Show();
}

void CtaMiroView::RefreshJumpDialog()
{
    if (m_pJumpDlg)
        m_pJumpDlg->RefreshField();
}

void CtaMiroView::closeJumpDialog()
{
    if (CfindJumpSentenceDlg* dialog = m_pJumpDlg) {
        m_pJumpDlg = nullptr;
        dialog->Destroy();
    }
}

void CtaMiroView::TakeFocus()
{
    if (m_pCurEdit)
        m_pCurEdit->GetWindow()->SetFocus();
}

void CtaMiroView::RunFileCommand(int id, DcmdParam& param)
{
    // The web search (word 6: the keyword) opens its page in a web-search window of the program.
    if (id == 36203) {
        // Word 6 carries the address of a character string as an integer. It must stay valid
        // during this call; zero counts as an empty keyword.
        const auto* keyword = reinterpret_cast<const char*>(param[6]);
        if (auto* frame = dynamic_cast<CtaMiroMainFrame*>(wxTheApp->GetTopWindow()))
            frame->OpenWebSearch(keyword ? keyword : "");
        return;
    }
    // The words move into the other block type. As with the dictionary commands, results written
    // by the command do not return to param.
    DframeCmdParam block;
    for (size_t i = 0; i < DcmdParam::kWords; ++i)
        block.m_words[i] = param[i];
    if (auto factory = MakeFileFactory())
        factory->Execute(static_cast<unsigned>(id), &block);
}

void CtaMiroView::RunPhraseCollectDialog(int direction)
{
    CeditNEditBase* edit = currentEditor();
    if (!edit || !m_pCurEdit)
        return;
    CattrPhraseCollectModel model(edit, direction);
    // The dialog uses the model until ShowModal ends, so the model is declared first and destroyed
    // last.
    CattrPhraseCollectDlg dialog(m_pWindow, model, m_pCurEdit->GetWindow()->GetScreenRect(), edit->GetCaretSide());
    dialog.ShowModal();
}

void CtaMiroView::SetFindStrings(const std::vector<std::string>& strings)
{
    if (CeditNEditBase* edit = currentEditor())
        CcmdFindState::SetFindStrings(m_nDirection, *edit, strings);
}

bool CtaMiroView::OnClose(bool deleteWindow)
{
    // Set before the base class closes the document, so updates sent meanwhile do not attach
    // panes. It is taken back if the close is refused, or the surviving window would never attach
    // a document again.
    m_bClosing = true;
    // A run still going is stopped first: its answers would reach a closed window.
    if (m_trsRunInfo.wFlags != 0)
        if (auto* pane = m_pCurEdit)
            pane->RunCommand(36022);
    // The base class closes the document, which can ask about unsaved changes and be refused. The
    // window then stays usable, but a run stopped above is not started again here.
    if (!wxView::OnClose(deleteWindow)) {
        m_bClosing = false;
        return false;
    }
    DetachPanes();
    Activate(false);
    return true;
}

CcmdEditLink* CtaMiroView::GetCurrentEdit()
{
    auto* pane = dynamic_cast<CtaMiroEditPane*>(m_pCurEdit);
    return pane && pane->GetMiroEdit() ? pane : nullptr;
}

// Passes notices from the side panes on to the current pane, first by message name and then by
// wparam. The result is 0 on every path, so it does not tell the sender whether anything ran.
long CtaMiroView::OnRegisteredMessage(const std::string& name, int wparam)
{
    auto* pane = dynamic_cast<CtaMiroEditPane*>(m_pCurEdit);
    CtaMiroEdit* edit = pane ? pane->GetMiroEdit() : nullptr;
    if (name == RegisteredMessage::kYougoUpdateDisp) {
        if (m_pCurEdit)
            m_pCurEdit->RefreshTermDisplay();
        return 0;
    }
    if (name == RegisteredMessage::kOptChangeTdic) {
        if (wparam != 1)
            return 0;
        CtraceApi::TraceInfo("CtaMiroView.cpp", __LINE__, 8);
        auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
        // The row the dictionary list tab's double-click chose.
        CtaMiroMainFrame* main = app ? app->GetMainFrame() : nullptr;
        // No chosen row, no main window and no dictionary bar all come down to row 0.
        const int index = main && main->GetDicBar() ? std::max(0, main->GetDicBar()->GetSubWnd().ListTab().m_nSelected) : 0;
        CtraceApi::TraceFile("辞書リスト変更通知 index = %d", index);
        // The options are not opened while a run is busy; the trace line above is written all the
        // same.
        if (app && m_pCurEdit && !m_pCurEdit->IsTrsBusy())
            app->OpenOptionSheet(1, true, index);
        return 0;
    }
    if ((name != RegisteredMessage::kEditChangeEquiv && name != RegisteredMessage::kEditChangeParts) || !pane || !edit)
        return 0;
    // Both tests are needed: something must be selected and bit 0x20 must be set in the selection
    // mode. A mode of 0x24 passes, 0x04 does not.
    const bool wordSelected = edit->GetSelKind() != 0 && (edit->GetSelMode() & 0x20) != 0;
    if (name == RegisteredMessage::kEditChangeParts) {
        // The part-of-speech tab: 5 takes its chosen row, 6 cancels what was learned.
        CtaMiroMainFrame* main = m_pFrame ? m_pFrame->GetMainFrame() : nullptr;
        CeqivMainCtrlBar* bar = main ? main->GetEquivBar() : nullptr;
        if ((wparam != 5 && wparam != 6) || !bar)
            return 0;
        if (!wordSelected) {
            CmsgApi::Shared().Display(0x101u, "訳語対応されていません。");
            pane->RunCommand(36108);
            return 0;
        }
        int index = 0, learn = 0;
        if (wparam == 6) {
            pane->RunCommand(36116);
        } else if (bar->GetSubWnd().GetPartsChoice(index, learn)) {
            // RunCommand takes nothing but an id, so the learning switch and the row must be
            // stored in the pane before 37100 runs. If GetPartsChoice reports no choice, nothing
            // is stored and no command runs.
            pane->GetSwitches().learn = learn;
            pane->SetPosIndex(index);
            pane->RunCommand(37100);
        }
        return 0;
    }
    switch (wparam) {
    case 1:
    case 2:
        // Cases 1 and 2 act on the selected word and need one; cases 3 and 4 run without this
        // test.
        if (!wordSelected) {
            CmsgApi::Shared().Display(0x101u, "訳語対応されていません。");
            pane->RunCommand(36108);
            return 0;
        }
        if (wparam == 1) {
            // The row the equivalents pane's choice named, with the learning it asked for.
            CtaMiroMainFrame* main = m_pFrame ? m_pFrame->GetMainFrame() : nullptr;
            CeqivMainCtrlBar* bar = main ? main->GetEquivBar() : nullptr;
            int index = 0, learn = 0;
            if (!bar || !bar->GetSubWnd().GetEquivChoice(index, learn))
                return 0;
            // The same order as for the parts tab: store the learning switch and the row, then run
            // the command.
            pane->GetSwitches().learn = learn;
            pane->SetEquivIndex(index);
            pane->RunCommand(37000);
        } else {
            pane->RunCommand(36125);
        }
        return 0;
    case 3: pane->RunCommand(36002); return 0;
    case 4: {
        // The command is given a block of its own rather than null, so the journal notes it with
        // the " block" suffix.
        DframeCmdParam block;
        TdicFactory().Execute(36035, &block);
        return 0;
    }
    default: return 0;
    }
}

void CtaMiroView::StartBackupTimer(int minutes, std::function<void()> backup)
{
    // Kept even without a window, so OnBackupTimer can still be called directly.
    m_backup = std::move(backup);
    if (!m_pWindow)
        return;
    // Timer and handler are made once and reused. Binding again at each start would run the backup
    // several times per tick.
    if (!m_backupTimer) {
        m_backupTimer = std::make_unique<wxTimer>(m_pWindow);
        m_pWindow->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnBackupTimer(); }, m_backupTimer->GetId());
    }
    // Calling again restarts the interval. Zero or negative minutes, or an empty function, leave
    // the timer stopped. The interval is in milliseconds: 10 minutes give 600000, and up to 35791
    // minutes fit a 32-bit int.
    m_backupTimer->Stop();
    if (minutes > 0 && m_backup)
        m_backupTimer->Start(minutes * 60000);
}

bool CtaMiroView::IsBackupTimerRunning() const { return m_backupTimer && m_backupTimer->IsRunning(); }

// Tells whether the backup was made. A tick that is refused is not repeated early; the next
// attempt comes with the next interval.
bool CtaMiroView::OnBackupTimer()
{
    // A backup in the middle of a run would save half-translated text.
    if (!m_backup || !m_pCurEdit || m_pCurEdit->IsTrsBusy() || m_bDetached)
        return false;
    m_backup();
    return true;
}

void CtaMiroView::OnPostedCommand(unsigned id)
{
    // A posted command can arrive after the document was closed, when the panes have nothing to
    // work on.
    if (m_bDetached)
        return;
    if (auto* pane = m_pCurEdit ? m_pCurEdit : m_pEditLower)
        pane->RunCommand(id);
}

void CtaMiroView::SetCurrentPane(ItaMiroPane* pane)
{
    if (m_pCurEdit == pane)
        return;
    auto* previous = m_pCurEdit;
    m_pCurEdit = pane;
    // Both panes are repainted, the one that was current and the one that is now, because either
    // may look different.
    for (auto* each : {previous, pane})
        if (each)
            each->GetWindow()->Refresh();
}

// The one place where a chosen placement takes effect. Mode and split are stored first because
// Relayout reads them. Mode 1 makes the upper pane current and mode 3 the lower one, so the
// current pane is not a hidden one; mode 2 keeps the current pane.
void CtaMiroView::applyPlacement(int mode, int split)
{
    m_nPaneMode = mode;
    if (m_pAttached)
        m_pAttached->SetPaneMode(static_cast<uint16_t>(mode));
    for (auto* pane : {m_pEditUpper, m_pEditLower})
        if (pane)
            pane->SetSplitPos(split);
    if (mode == 1 && m_pEditUpper && m_pCurEdit != m_pEditUpper)
        m_pEditUpper->Activate();
    if (mode == 3 && m_pEditLower && m_pCurEdit != m_pEditLower)
        m_pEditLower->Activate();
    Relayout(false);
}

// Places both panes from the stored mode and split. With resized true the mode may change first to
// suit the new height; the other callers pass false, so a placement just chosen is not overruled.
void CtaMiroView::Relayout(bool resized)
{
    if (!m_pWindow || !m_pEditUpper || !m_pEditLower)
        return;
    const wxSize size = m_pWindow->GetClientSize();
    auto* pane = m_pCurEdit ? m_pCurEdit : m_pEditLower;
    if (resized) {
        const int minimum = G::MinimumPane(pane->GetLineHeight(), 4);
        const int mode = G::ModeAfterResize(m_nPaneMode, size.y, m_pEditUpper->GetSplitPos(), minimum);
        // The upper pane is made current when the resize turns the view to mode 1, as
        // applyPlacement does.
        if (mode == 1 && m_nPaneMode != 1 && m_pCurEdit != m_pEditUpper)
            m_pEditUpper->Activate();
        m_nPaneMode = mode;
        if (m_pAttached)
            m_pAttached->SetPaneMode(static_cast<uint16_t>(mode));
    }
    const auto layout = G::Arrange(m_nPaneMode, size.x, size.y, m_pEditUpper->GetSplitPos(), pane->GetBarHeight());
    auto place = [](ItaMiroPane& p, const G::Rect& r) {
        // A rectangle of height 0 means the pane is not shown in this mode. It is hidden and keeps
        // its last size rather than being squeezed to nothing.
        p.GetWindow()->Show(r.height > 0);
        if (r.height > 0)
            p.Place(r.x, r.y, r.width, r.height);
    };
    place(*m_pEditUpper, layout.upper);
    place(*m_pEditLower, layout.lower);
    // Comes after the placing because the title columns follow the text width of the current pane.
    UpdatePaneTitle();
    m_pWindow->Refresh();
}

void CtaMiroView::UpdatePaneTitle()
{
    if (!m_pPaneTitle || !m_pWindow || !m_pCurEdit)
        return;
    const int width = m_pWindow->GetClientSize().x;
    // Skipping an unchanged size avoids needless size events, as this runs at each layout.
    if (m_pPaneTitle->GetSize() != wxSize(width, CeditPaneTitleStatic::kHeight))
        m_pPaneTitle->SetSize(0, 0, width, CeditPaneTitleStatic::kHeight);
    const bool three = m_pCurEdit->IsThreeLine();
    const int columns = three ? 3 : 2;
    // Three-line display has its own arrangement 2; otherwise direction 0 gives 0 and other
    // directions give 1.
    const int arrangement = three ? 2 : (m_nDirection == 0 ? 0 : 1);
    const int left = m_pCurEdit->GetOrgTextLeft();
    const int paneWidth = m_pCurEdit->GetTextAreaWidth();
    int side = 0, sent = 0, offset = 0;
    m_pCurEdit->GetCaret(side, sent, offset);
    // Caret side 1 marks column 1, side 21 marks column 2, and other values mark column 0.
    const int active = side == 1 ? 1 : side == 21 ? 2 : 0;
    // The columns share what is left beside the left margin. With a text area of 620 and a margin
    // of 20, two columns are 300 wide and three are 200.
    m_pPaneTitle->SetColumns((paneWidth - left) / columns, left, columns, active, arrangement);
    m_pPaneTitle->Show();
}

void CtaMiroView::UpdateColumnBar()
{
    // UpdatePaneTitle shows the strip itself, so this test keeps a mere column update from
    // bringing up a hidden strip.
    if (!m_pPaneTitle || !m_pPaneTitle->IsShown() || !m_pCurEdit)
        return;
    UpdatePaneTitle();
}

void CtaMiroView::OnWindowSplit()
{
    if (!m_pEditUpper || !m_pEditLower || !m_pWindow)
        return;
    m_nTrackY = -1;
    // The middle is taken of the area below the title, not of the whole window. With a title of 23
    // and a height of 623 the split is (23 + 623) / 2 = 323, which leaves 300 pixels on either
    // side, bar included.
    applyPlacement(2, (G::kTitleHeight + m_pWindow->GetClientSize().y) / 2);
}

void CtaMiroView::DropBar(int y)
{
    if (!m_pEditUpper || !m_pEditLower || !m_pWindow)
        return;
    auto* pane = m_pCurEdit ? m_pCurEdit : m_pEditLower;
    // The same minimum of four lines is used as in Relayout, so a drop and a later resize judge a
    // pane too small by the same measure.
    const auto placement = G::Drop(y, m_pWindow->GetClientSize().y, G::MinimumPane(pane->GetLineHeight(), 4),
                                   pane->GetBarHeight());
    applyPlacement(placement.mode, placement.split);
}

void CtaMiroView::DoubleClickBar()
{
    if (!m_pEditUpper || !m_pEditLower || !m_pWindow)
        return;
    const auto placement =
        G::DoubleClick(m_nPaneMode, m_nSinglePaneMode, m_pWindow->GetClientSize().y, m_pEditUpper->GetSplitPos());
    applyPlacement(placement.mode, placement.split);
}

bool CtaMiroView::RunCommand(unsigned id) { return m_router.Run(id); }

// Takes a fresh snapshot of what the enabling rules need. Parts without a source, such as the pane
// fields when there is no pane, keep their defaults. The rules then work on the snapshot instead
// of reaching into the view.
DframeCmdState CtaMiroView::CollectState()
{
    DframeCmdState state;
    state.hasPane = m_pCurEdit != nullptr;
    state.viewDirection = m_nDirection;
    // -1 means no frame, and so matches neither direction.
    state.frameDirection = m_pFrame ? m_pFrame->GetDirection() : -1;
    state.hasChildFrame = m_pFrame != nullptr;
    // Opening a document with extraction of defined words counts as opening until the words are in.
    state.docOpening = CframeTemplates::IsOpening() || IsDocOpenBusy();
    state.runFlags = m_trsRunInfo.wFlags;
    state.paginating = m_bPrinting;
    if (m_pCurEdit) {
        state.focusOnPane = m_pCurEdit->HasFocus();
        m_pCurEdit->FillState(state);
    }
    auto* main = m_pFrame ? m_pFrame->GetMainFrame() : nullptr;
    state.hasMainFrame = main != nullptr;
    auto* app = dynamic_cast<CtaMiroApp*>(wxTheApp);
    state.hasTrm = app && app->GetTrmAccessManage() != nullptr;
    // The English check needs the checker the start-up found (it reports when its data is missing).
    const auto* param = app ? app->GetAppParam() : nullptr;
    state.grammarAvailable = param && param->IsGrammarCheckerRunning();
    if (main) {
        state.tmSearching = main->IsTmSearching();
        state.webKeywordEmpty = main->GetSearchKeyword().empty();
    }
    // The answer depends on the command asked about, so a function is stored instead of a value.
    // It captures the view, so the state must not outlive it.
    state.tmAnswer = [this](unsigned id) { return TmEnableUpdateCmdUI(id); };
    return state;
}

DframeCmdUI CtaMiroView::UpdateCommand(unsigned id)
{
    const auto state = CollectState();
    // Entries that open a popup skip the rules: they are enabled whatever the state, and just
    // their check mark is worked out.
    if (m_router.IsPopupEntry(id))
        return {true, true, CframeRouter::PopupChecked(id)};
    return CframeUpdateRules::Evaluate(id, state);
}

void CtaMiroView::OnMenu(wxCommandEvent& event)
{
    const unsigned id = CtaMiroMenus::SysId(event.GetId());
    // Skipping lets the event go on to the next handler, both for ids with no command number and
    // for commands the router did not take.
    if (id == 0 || !RunCommand(id))
        event.Skip();
}

void CtaMiroView::OnUpdateUI(wxUpdateUIEvent& event)
{
    const unsigned id = CtaMiroMenus::SysId(event.GetId());
    const auto ui = id ? UpdateCommand(id) : DframeCmdUI{};
    if (!ui.set) {
        event.Skip();
        return;
    }
    event.Enable(ui.enabled);
    // The check mark is optional. It is set only when the rules give a value, so plain commands do
    // not have their items treated as checkable.
    if (ui.checked)
        event.Check(*ui.checked);
}

namespace {

// The file commands that reach the view: each is noted in the journal and runs on the document.
class CviewFileFactory : public IframeCommandFactory {
public:
    CviewFileFactory(std::vector<std::string>& journal, CtaMiroDoc* doc) : m_journal(journal), m_pDoc(doc) {}
    void Execute(unsigned id, DframeCmdParam* param) override
    {
        // Noted before the document is tested, so a call without a document still leaves its
        // entry.
        m_journal.push_back("file " + std::to_string(id) + (param ? " block" : ""));
        if (!m_pDoc)
            return;
        switch (id) {
        case 57605: m_pDoc->PageSetup(); break;
        case 38030: m_pDoc->BrowserPreview(); break;
        case 36001: m_pDoc->ShowFileProperty(); break;
        // The outline belongs to documents with an XML original; none opens as XML yet, and the
        // command stays disabled for the others.
        default: break;
        }
    }

private:
    std::vector<std::string>& m_journal;
    CtaMiroDoc* m_pDoc;
};

}  // namespace

std::unique_ptr<IframeCommandFactory> CtaMiroView::MakeFileFactory()
{
    // Made anew for each request, so the factory holds the view's present document and no pointer
    // to an earlier one. The caller owns it.
    return std::make_unique<CviewFileFactory>(m_journal, GetMiroDoc());
}

// The memory library's window is asked first for its codes and the standard edit commands.
int CtaMiroView::TmEnableUpdateCmdUI(unsigned askId) { return TrmEnableUpdateCmdUI(static_cast<int>(askId)); }
void CtaMiroView::TmExecCommand(unsigned askId) { TrmExecCommand(static_cast<int>(askId)); }

// wxWidgets counts busy cursors, so each call with true needs one with false.
void CtaMiroView::AppWaitCursor(bool on) { on ? wxBeginBusyCursor() : wxEndBusyCursor(); }

void CtaMiroView::HidePanes(bool hide)
{
    if (auto* main = m_pFrame ? m_pFrame->GetMainFrame() : nullptr)
        main->HidePanes(hide ? 1 : 0);
}

// Commands handled here return before the last line; the journal therefore lists only the ids that
// had no handler in this method.
void CtaMiroView::RunViewCommand(unsigned id)
{
    if (id == 57653) {
        OnWindowSplit();
        return;
    }
    if (id == 38049) {
        CtaMiroRunWordCount(m_pFrame ? m_pFrame->GetMainFrame() : nullptr);
        return;
    }
    if (id == 57607 || id == 57608) {
        OnFilePrint();
        return;
    }
    if (id == 57609) {
        OnFilePrintPreview();
        return;
    }
    if (id == 36227) {
        CtaMiroRunYougoExtract(*this);
        return;
    }
    m_journal.push_back("view " + std::to_string(id));
}

namespace {

wxPrintData& SharedPrintData()
{
    // One set of printer data serves all views during the program run, for printing as well as
    // preview. A choice made in one window is offered in the next.
    static wxPrintData data;
    return data;
}

void ShowPrintFailure()
{
    CmsgApi::Shared().Display(0x30u, "印刷する領域がありません。余白とヘッダー、フッターの設定を確認してください。");
}

}  // namespace

void CtaMiroView::OnChangeFilename()
{
    // The toolkit would add a "*" of its own to a modified document's title, beside the mark the
    // main window puts on the tab.
    wxWindow* frame = GetFrame();
    wxDocument* doc = GetDocument();
    if (frame && doc)
        frame->SetLabel(doc->GetUserReadableName());
}

void CtaMiroView::OnFilePrint()
{
    // Needs an attached document, and a second job cannot start while m_bPrinting is set.
    if (!m_pAttached || m_bPrinting) return;
    wxPrintDialogData dialog(SharedPrintData());
    // The program's choices in the desktop's dialog: one copy, no selection, no file output; the
    // page range offered is the whole pagination.
    dialog.SetNoCopies(1);
    dialog.EnablePageNumbers(true);
    dialog.EnableSelection(false);
    dialog.EnablePrintToFile(false);
    CtaMiroPrintout printout(*this, GetDocument() ? GetDocument()->GetUserReadableName() : wxString());
    // CallAfter puts the message off until control is back in the event loop, so no message box
    // opens in the middle of the print job. The inner function captures nothing of the view.
    printout.SetFailureNotice([this] { CallAfter([] { ShowPrintFailure(); }); });
    wxPrinter printer(&dialog);
    const bool printed = printer.Print(GetViewWindow(), &printout, true);
    // A cancelled dialog leaves both the stored range and the shared printer data as they were.
    if (wxPrinter::GetLastError() == wxPRINTER_CANCELLED) return;
    // The page setup reads the extent of the range chosen for the last job.
    wxPrintDialogData& chosen = printer.GetPrintDialogData();
    // The choices are read from the printer, which works on its own copy of the dialog data. Pages
    // 3 to 7 store 4, the distance and not the count; all pages store 0.
    if (CdataAppParam* param = appSettings())
        param->GetPrintSetting().PageRangeExtent() =
            chosen.GetAllPages() || chosen.GetSelection() ? 0 : chosen.GetToPage() - chosen.GetFromPage();
    // The printer settings are kept for later jobs only when this one succeeded.
    if (printed) SharedPrintData() = chosen.GetPrintData();
}

void CtaMiroView::OnFilePrintPreview()
{
    auto* pane = dynamic_cast<CtaMiroEditPane*>(m_pCurEdit);
    // One preview per view: OnEndPrintPreview clears the pointer, and a new one can open after
    // that.
    if (!pane || !pane->GetMiroEdit() || !m_pAttached || m_pPreviewView) return;
    const int32_t top = pane->GetMiroEdit()->GetTopSent();
    const wxString title = GetDocument() ? GetDocument()->GetUserReadableName() : wxString();
    auto* shown = new CtaMiroPrintout(*this, title);
    // A preview that showed two pages zoomed in opened at the page before the one it names.
    shown->SetPreviewStart(top, m_nPreviewPages == 2 && m_nPreviewZoom > 100);
    shown->SetFailureNotice([this] { CallAfter([] { ShowPrintFailure(); }); });
    // The preview takes two printouts, one to show and one to print from, and owns both. Deleting
    // the preview on the failure paths below therefore frees them too.
    auto* preview =
        new CtaMiroPrintPreview(shown, new CtaMiroPrintout(*this, title), &SharedPrintData(), m_nPreviewPages);
    // The preview has set the printer's resolution and page size: the pages can be laid out now,
    // before its frame shows, to know where it opens (or that there is nothing to show).
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    // Called for its effect of laying out the pages; the four numbers are not used afterwards.
    shown->GetPageInfo(&minPage, &maxPage, &from, &to);
    if (!shown->GetLayout() || !shown->GetLayout()->IsPaginated()) {
        // The failure notice says why.
        delete preview;
        return;
    }
    if (!preview->IsOk()) {
        delete preview;
        CtraceApi::TraceFile("Error: DoPrintPreview failed.");
        CmsgApi::Shared().Display(0x30u, "コマンドを実行できませんでした。");
        return;
    }
    int page = shown->GetLayout()->GetPreviewPage();
    // If the editor still has the same top sentence as at the last preview, the page last looked
    // at is shown again.
    if (top == m_nPreviewTop && m_nPreviewPage > 0) page = m_nPreviewPage;
    // The text or page setup may have changed since: a remembered page 9 in a layout of 5 pages
    // becomes 5.
    page = std::clamp(page, 1, shown->GetLayout()->GetPageCount());
    m_nPreviewTop = top;
    // Zero means no zoom has been remembered, and the preview keeps its own.
    if (m_nPreviewZoom > 0) preview->SetZoom(m_nPreviewZoom);
    wxWindow* parent = m_pFrame && m_pFrame->GetMainFrame() ? static_cast<wxWindow*>(m_pFrame->GetMainFrame())
                                                             : GetViewWindow();
    preview->SetCurrentPage(page);
    m_pPreviewView = new CtaMiroPreviewView(preview, wxGetTopLevelParent(parent), *this);
    m_pPreviewView->Initialize();
    m_pPreviewView->Show();
}

void CtaMiroView::OnEndPrintPreview(int page, int zoom, int pagesShown)
{
    // These values serve the next OnFilePrintPreview: page and zoom to reopen where the user left
    // off, the page count for the preview's layout.
    m_nPreviewPage = page;
    m_nPreviewZoom = zoom;
    m_nPreviewPages = pagesShown;
    // Also keeps the destructor from closing a preview that is already going away.
    m_pPreviewView = nullptr;
    CtraceApi::TraceFile("CtaMiroView::OnEndPrintPreview() プレビュー終了");
    // The preview frame is still going: the view takes the focus back once it has gone, and a
    // quit asked for meanwhile goes on then.
    CallAfter([this] {
        if (m_pCurEdit) m_pCurEdit->Activate();
        auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
        if (app && app->IsQuitPending() && m_pFrame && m_pFrame->GetMainFrame()) m_pFrame->GetMainFrame()->Close();
    });
}

void CtaMiroView::RequestBookmarkUpdateAll()
{
    auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
    if (CbookmarkMgr* mgr = app ? app->GetBookmarkMgr() : nullptr)
        mgr->RequestUpdateAll();
}

void CtaMiroView::RebuildDisplay()
{
    // False keeps the pane mode; the frame is then repainted as well, beyond the view window that
    // Relayout refreshes.
    Relayout(false);
    if (m_pFrame)
        m_pFrame->Refresh();
}
