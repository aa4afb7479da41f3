/*
 * Joins the edit control of one pane to its view, its document and the command layer.
 * CtaMiroEditPaneParts holds the control and a link with pointers to the view and the pane;
 * command factories and callbacks read that link at each call, so they turn idle once Detach
 * clears it. A pane is built empty, Attach gives it a document, and Detach takes the control apart
 * while the window itself may live on. Most methods therefore test m_pAttached and m_pEdit first
 * and otherwise do nothing or return a neutral value. Commands enter through RunCommand or, with a
 * parameter block, through SendCommand.
 */
#include "project/CtaMiroEditPane.h"
#include "project/CeditOtherUnderstandDlg.h"

#include "codepage/CodePage.h"
#include "modules/edit/CautoAlignRerun.h"
#include "modules/bookmark/CbookmarkMgr.h"
#include "modules/cmd/CcmdTrs.h"
#include "modules/cmd/CfindWxDialogs.h"
#include "modules/data/CdataAppParam.h"
#include "modules/cmd/CeditNCmdAdapter.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNClip.h"
#include "modules/frame/CframeUpdateRules.h"
#include "modules/opt/CoptAccelWxMenu.h"
#include "notifex/CtraceApi.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMiroMenus.h"
#include "project/CtaMiroView.h"
#include "synpick/Cthes.h"

#include <wx/caret.h>
#include <wx/clipbrd.h>
#include <wx/choicdlg.h>
#include <wx/font.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <cstdio>

namespace {

// The translation commands of the edit control, carried to the command layer's translation
// factory with the edit control's parameter block widened to the command layer's.
class CtaMiroTrsFactory : public IeditNCmdFactory {
public:
    explicit CtaMiroTrsFactory(CtaMiroPaneViewLink& link) : m_link(link) {}

    // The pane is read from the link at each call, because the factory can exist before the pane
    // has entered itself there and Detach clears the entry again. Without a pane the command is
    // dropped and 0 returned.
    int32_t Execute(int32_t id, const DeditNCmdParam* param) override
    {
        CtaMiroEditPane* pane = m_link.m_pPane;
        if (!pane)
            return 0;
        // Making and dropping the run state are not commands in their own right, so NoteCommand is
        // not told of them.
        if (id != static_cast<int32_t>(EcmdTrsId::kInitState) && id != static_cast<int32_t>(EcmdTrsId::kDeleteState))
            pane->NoteCommand(static_cast<unsigned>(id));
        CcmdTrsFactory factory(pane);
        if (!param) {
            factory.Execute(id, nullptr);
            return 0;
        }
        DcmdParam wide;
        // The words are copied one by one into the other block type. Nothing is copied back, so
        // what a command writes into its block does not reach the caller of Execute.
        for (size_t i = 0; i < DcmdParam::kWords; ++i)
            wide[i] = param->words[i];
        factory.Execute(id, &wide);
        return 0;
    }
    int32_t Query(int32_t id) override
    {
        CtaMiroEditPane* pane = m_link.m_pPane;
        // A query also needs the pane's frame, which is null once the link has lost its view.
        if (!pane || !pane->GetFrame())
            return 0;
        return CcmdTrsFactory(pane).Query(id);
    }

private:
    // A reference to the link and not to the pane, so that a later change of the pane pointer is
    // seen here.
    CtaMiroPaneViewLink& m_link;
};

// A factory of the command layer (MakeCmdFactory) for the pane's edit control, made when a
// command comes: the pane is known only once the control exists.
class CtaMiroLayerFactory : public IeditNCmdFactory {
public:
    CtaMiroLayerFactory(CtaMiroPaneViewLink& link, EcmdFactory which) : m_link(link), m_which(which) {}

    int32_t Execute(int32_t id, const DeditNCmdParam* param) override
    {
        // The command layer's factory lives for this one call: the adapter takes it over and both
        // are gone when the call returns. State that must outlast a command cannot be kept in it.
        std::unique_ptr<CcmdFactory> factory = make();
        return factory ? CeditNCmdFactoryAdapter(std::move(factory)).Execute(id, param) : 0;
    }
    int32_t Query(int32_t id) override
    {
        std::unique_ptr<CcmdFactory> factory = make();
        return factory ? factory->Query(id) : 0;
    }

private:
    std::unique_ptr<CcmdFactory> make() const { return m_link.m_pPane ? MakeCmdFactory(m_which, m_link.m_pPane) : nullptr; }

    CtaMiroPaneViewLink& m_link;
    EcmdFactory m_which;
};

// The document a pane leaves behind reports to this editor, which shows nothing.
CdataNEditLink& parkedEditor()
{
    // One object serves the whole program. Being static, it stays valid for a document that points
    // to it long after the pane has gone.
    static CdataNEditLink parked;
    return parked;
}

CtaMiroChildFrame* frameOf(CtaMiroView* view) { return view ? view->GetChildFrame() : nullptr; }

}  // namespace

bool CtaMiroPaneViewLink::IsTranslating()
{
    // The run record belongs to the view, so the answer concerns the view's run and not this pane
    // alone; any flag that is set counts as translating.
    return m_pView && m_pView->GetTrsRunRecord().wFlags != 0;
}

void CtaMiroPaneViewLink::GetRunRange(int32_t& first, int32_t& last)
{
    // Both ends are 0 without a view; otherwise they are the record's start and end as they stand,
    // whether or not a run is active.
    first = last = 0;
    if (!m_pView)
        return;
    const DtrsRunInfo& record = m_pView->GetTrsRunRecord();
    first = record.nStart;
    last = record.nEnd;
}

bool CtaMiroPaneViewLink::HasYougoDict() { return false; }

int32_t CtaMiroPaneViewLink::TrackMenu(int32_t menuId, const std::set<int32_t>& disabled,
                                       const std::set<int32_t>& removed, int32_t x, int32_t y)
{
    if (!m_pPane)
        return 0;
    // The context menus' items are command ids already.
    return CeditNEditMenus::Track(*m_pPane, menuId, disabled, removed, x, y, [](wxMenu& menu) {
        CoptAccelWxMenu::Update(&menu, CoptAccelWxMenu::Ids::kCommand, true);
    });
}

void CtaMiroPaneViewLink::Activate()
{
    if (m_pView && m_pPane)
        m_pView->SetCurrentPane(m_pPane);
}

void CtaMiroPaneViewLink::HidePanes(bool hide)
{
    if (m_pView)
        m_pView->HidePanes(hide);
}

void CtaMiroPaneViewLink::SetStatusText(const std::string& text)
{
    if (auto* frame = frameOf(m_pView); frame && frame->GetMainFrame())
        frame->GetMainFrame()->SetStatusText(wxString::FromUTF8(text), 0);
}

void CtaMiroPaneViewLink::UpdateColumnBar()
{
    if (m_pView)
        m_pView->UpdateColumnBar();
}

IbookmarkList* CtaMiroPaneViewLink::GetBookmarks()
{
    // The cast gives null when the running program object is not a CtaMiroApp. Callers have to
    // expect a null list, as the two refresh methods below do.
    auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
    return app ? app->GetBookmarkMgr() : nullptr;
}

void CtaMiroPaneViewLink::RefreshBookmarkPane()
{
    if (IbookmarkList* marks = GetBookmarks())
        marks->RequestUpdateAll();
}

void CtaMiroPaneViewLink::RefreshBookmarkCategories()
{
    if (IbookmarkList* marks = GetBookmarks())
        marks->UpdateCategoryList();
}

// The control is made here, in a base class, because the window class beside it takes a reference
// to the control in its own constructor. This base must therefore be constructed before
// CeditNEditWnd. Bit 0x100 of the flags selects kind 0, anything else kind 1: 0x300 gives 0 and
// 0x200 gives 1.
CtaMiroEditPaneParts::CtaMiroEditPaneParts(CtaMiroView& view, unsigned flags, CtaMiroEdit::FactoryMaker maker)
    : m_link(&view),
      m_pEdit(std::make_unique<CtaMiroPaneEdit>(static_cast<int16_t>((flags & 0x100) ? 0 : 1), &m_link, std::move(maker)))
{
}

// The factory maker is put together before the base that holds m_link is constructed. It may
// capture the link's address at that point, but must not read the link until it is called.
CtaMiroEditPane::CtaMiroEditPane(CtaMiroView& view, wxWindow* parent, unsigned flags)
    : CtaMiroEditPaneParts(view, flags,
                           [link = &m_link](EeditNFactory which,
                                            CtaMiroEdit& edit) -> std::unique_ptr<IeditNCmdFactory> {
                               // The edit commands work on the control itself; the other factories
                               // join as their commands do, and until then they note what they are
                               // asked.
                               if (which == EeditNFactory::kEdit)
                                   return MakeOwnEditFactory(edit);
                               if (which == EeditNFactory::kTrs)
                                   return std::make_unique<CtaMiroTrsFactory>(*link);
                               if (which == EeditNFactory::kFind || which == EeditNFactory::kAttr)
                                   return std::make_unique<CtaMiroLayerFactory>(*link, ToCmdFactory(which));
                               if (which == EeditNFactory::kTrm || which == EeditNFactory::kTdic)
                                   return std::make_unique<CtaMiroLayerFactory>(*link, ToCmdFactory(which));
                               return nullptr;
                           }),
      CeditNEditWnd(parent, *m_pEdit), m_nFlags(flags)
{
    // From here on the factories find a pane; up to this line they answer 0.
    m_link.m_pPane = this;
    // The answer to the question boardHasText sends. Either text format is enough, and clearing
    // m_bBoardAsking lets the next question go out after the short interval.
    Bind(wxEVT_CLIPBOARD_CHANGED, [this](wxClipboardEvent& e) {
        m_bBoardHasText = e.SupportsFormat(wxDF_UNICODETEXT) || e.SupportsFormat(wxDF_TEXT);
        m_bBoardAsking = false;
    });
    m_pDialogs = std::make_unique<CfindWxDialogs>(
        this, *m_pEdit, view.GetDirection(),
        [] {
            auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
            return app ? app->GetAppParam() : nullptr;
        },
        [link = &m_link](int id, DcmdParam& param) {
            // The dialogs can call back at any time while they exist, so the view is looked up in
            // the link and not captured.
            if (!link->m_pView)
                return;
            DframeCmdParam block;
            for (size_t i = 0; i < DcmdParam::kWords; ++i)
                block.m_words[i] = param[i];
            link->m_pView->TdicFactory().Execute(static_cast<unsigned>(id), &block);
        });
    m_pEdit->SetFindDialogs(m_pDialogs.get());
    // Align mode's re-run: the lexicon callbacks reach the engines on the main window's connection
    // and the progress dialog opens over the main window.
    auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
    // Made before the re-run object, which gets its raw pointer; Detach takes the two down in the
    // opposite order. Without the program object both the engine access and the parent window are
    // null.
    m_pAlignEngine = std::make_unique<CautoAlignEngineLink>(app ? &app->GetEngineAccess() : nullptr,
                                                            app ? app->GetMainFrame() : nullptr);
    m_pAutoAlign = std::make_unique<CautoAlignRerun>(
        [] {
            auto* current = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
            return current ? static_cast<wxWindow*>(current->GetMainFrame()) : nullptr;
        },
        m_pAlignEngine.get());
    m_pEdit->SetAutoAlign(m_pAutoAlign.get());
    // Until the document has data the pane is an empty page.
    SetBackgroundColour(*wxWHITE);
}

// The document may already be gone when the window is destroyed, so false keeps Detach from
// calling into it. After an earlier Detach this call does nothing.
CtaMiroEditPane::~CtaMiroEditPane() { Detach(false); }

void CtaMiroEditPane::applyFonts()
{
    if (!m_pEdit || !m_pEdit->GetPaint())
        return;
    // A face that holds both scripts, where the system has one.
    const wxFont probe(wxFontInfo(11).FaceName("Noto Sans CJK JP"));
    // wxWidgets may put another face in place of a missing one and still report the font as valid,
    // hence the comparison of names. If the face is missing, the fonts already set in the paint
    // object stay.
    if (!probe.IsOk() || probe.GetFaceName() != "Noto Sans CJK JP")
        return;
    LOGFONTA font;
    // By the GDI convention a negative height asks for a character height of 14 units, not a cell
    // height.
    font.lfHeight = -14;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "Noto Sans CJK JP");
    LOGFONTA japanese = font;
    // The two fonts differ only in the character set; face and height are shared, so both scripts
    // get the same size on a line.
    japanese.lfCharSet = SHIFTJIS_CHARSET;
    m_pEdit->GetPaint()->SetFonts(japanese, font);
}

void CtaMiroEditPane::SettingsTarget::SetPaintFonts(LOGFONTA& japanese, LOGFONTA& european)
{
    CtaMiroEdit* edit = m_pane.m_pEdit.get();
    if (edit && edit->GetPaint())
        edit->GetPaint()->SetFonts(japanese, european);
}

bool CtaMiroEditPane::SettingsTarget::HasDisplay() const
{
    return m_pane.m_pEdit && m_pane.m_pEdit->GetDisplay() != nullptr;
}

void CtaMiroEditPane::SettingsTarget::SetLayoutWord(int index, int value)
{
    if (CeditNDisplay* display = m_pane.m_pEdit ? m_pane.m_pEdit->GetDisplay() : nullptr)
        display->SetColumnWidth(index, value);
}

void CtaMiroEditPane::SettingsTarget::LockRedraw()
{
    if (m_pane.m_pEdit)
        m_pane.m_pEdit->LockRedraw();
}

// Counterpart of LockRedraw. The lock is released before the new layout is computed and the window
// is marked for painting; Refresh(false) skips erasing the background.
void CtaMiroEditPane::SettingsTarget::UnlockRedraw()
{
    CtaMiroEdit* edit = m_pane.m_pEdit.get();
    if (!edit)
        return;
    edit->UnlockRedraw();
    // New fonts or switches change the columns and the rows: laid out and painted anew.
    if (CeditNDisplay* display = edit->GetDisplay())
        display->RecalcLayout(1);
    m_pane.Refresh(false);
}

CeditNColor* CtaMiroEditPane::SettingsTarget::GetColorTable()
{
    CtaMiroEdit* edit = m_pane.m_pEdit.get();
    return edit && edit->GetPaint() ? edit->GetPaint()->GetColorTable() : nullptr;
}

// Success is a result of 0 from Create. Only then is m_pAttached set, and since the other methods
// test it, a pane whose Create failed goes on behaving as an empty one.
bool CtaMiroEditPane::Attach(CdataNBase* doc)
{
    if (!m_pEdit || !doc)
        return false;
    const int16_t result = m_pEdit->Create(this, static_cast<uint16_t>(m_nFlags), doc, 4, nullptr, nullptr, 0);
    if (result != 0) {
        CtraceApi::TraceInfo("CtaMiroEditPane.cpp", __LINE__, 1);
        CtraceApi::TraceFile("CtaMiroEditPane::Attach() Create=%d\n", static_cast<int>(result));
        m_pAttached = nullptr;
        return false;
    }
    m_pAttached = doc;
    // The fonts, colours and layout switches of the settings, from the first paint on; without the
    // program's settings (a pane on its own) a face that holds both scripts.
    auto* app = dynamic_cast<CtaMiroApp*>(wxApp::GetInstance());
    // The settings go in after Create, because the target they are applied to writes to the
    // control's paint and display objects.
    if (CdataAppParam* param = app ? app->GetAppParam() : nullptr) {
        param->ApplyFontToView(&m_settingsTarget);
        param->ApplyEditorToView(&m_settingsTarget);
    } else {
        applyFonts();
    }
    // The split height may have been set by SetSplitPos before there was a document; here the
    // remembered value reaches the control. The layout is computed next, before the top row and
    // the caret are placed at sentence 1, offset 0.
    m_pEdit->SetSplitHeight(m_nSplit);
    m_pEdit->GetPairDisplay()->RecalcLayout(0);
    m_pEdit->GetPairDisplay()->SetTopRow(1, 1);
    m_pEdit->SetCaretPos(1, 0, 0, int16_t{0}, int16_t{1}, int16_t{0});
    Refresh(false);
    return true;
}

// Ends the pane's work in a fixed order and can be called twice: the second call finds no control
// and returns. Pass true for alive only while the document still exists, because it is then called
// to change its active editor.
void CtaMiroEditPane::Detach(bool alive)
{
    if (!m_pEdit)
        return;
    if (m_pAttached && alive)
        m_pAttached->SetActiveEditor(&parkedEditor());
    // The window passes no further events: it stays until its frame destroys it.
    DetachEditor();
    // The control's pointers are cleared before the objects behind them are destroyed, so it never
    // holds a dangling one. The re-run object goes before the engine link that it was given.
    m_pEdit->SetFindDialogs(nullptr);
    m_pDialogs.reset();
    m_pEdit->SetAutoAlign(nullptr);
    m_pAutoAlign.reset();
    m_pAlignEngine.reset();
    m_pEdit->ForgetDocument();
    m_pEdit.reset();
    m_pAttached = nullptr;
    // With the link empty, the factories and callbacks that hold its address find neither view nor
    // pane and do nothing.
    m_link.m_pView = nullptr;
    m_link.m_pPane = nullptr;
    m_pPartner = nullptr;
}

int CtaMiroEditPane::GetLineHeight()
{
    // The paint object's height counts only when it is above zero. Otherwise the window font's
    // height plus 4 stands in, so that a caller gets a usable line height from an empty pane too.
    if (m_pAttached && m_pEdit && m_pEdit->GetPaint() && m_pEdit->GetPaint()->GetLineHeight() > 0)
        return m_pEdit->GetPaint()->GetLineHeight();
    return GetCharHeight() + 4;
}

void CtaMiroEditPane::SetSplitPos(int y)
{
    // Stored even without a document, since Attach reads it later.
    m_nSplit = y;
    if (m_pAttached && m_pEdit)
        m_pEdit->SetSplitHeight(y);
}

void CtaMiroEditPane::Place(int x, int y, int width, int height)
{
    SetSize(x, y, width, height);
    // The surface takes the new client size before the editor draws below; in the other order the
    // drawing would go to a surface of the old size.
    GetWxSurface().Resize(GetClientSize());
    if (m_pAttached && m_pEdit) {
        // The editor takes its lines and scroll range from the place the view gave it, and draws
        // them: the window only shows what the editor drew, and a place of the same size brings
        // no size event that would have it draw.
        m_pEdit->ResizeToParent(0);
        m_pEdit->Redraw(int16_t{1}, 1, -1, int16_t{6});
        Refresh(false);
    }
}

void CtaMiroEditPane::Activate()
{
    // The view learns of the new current pane first. The keyboard focus follows only if the pane
    // is shown, as a hidden window should not take it.
    if (m_link.m_pView)
        m_link.m_pView->SetCurrentPane(this);
    if (IsShown())
        wxWindow::SetFocus();
}

// An empty pane answers 30, so the caller has a left edge to work with before a document is
// attached.
int CtaMiroEditPane::GetOrgTextLeft() { return m_pAttached && m_pEdit ? m_pEdit->GetOrgTextLeft() : 30; }

int CtaMiroEditPane::GetTextAreaWidth()
{
    return m_pAttached && m_pEdit ? m_pEdit->GetClientWidth() : GetClientSize().x;
}

bool CtaMiroEditPane::IsThreeLine() { return m_pEdit && m_pEdit->IsThreeLine(); }

void CtaMiroEditPane::GetCaret(int& side, int& sent, int& offset)
{
    // These values stay when there is no document: side 0, sentence 1, offset 0.
    side = 0;
    sent = 1;
    offset = 0;
    if (!m_pAttached || !m_pEdit)
        return;
    int32_t s = 1, o = 0, sub = 0;
    int16_t sd = 0;
    m_pEdit->GetCaretPos(s, o, sub, sd);
    side = sd;
    sent = s;
    // The caret's offset counts the two bytes of a Japanese character apart; the status line shows
    // the column a person counts.
    CdataNBase* doc = m_pEdit->GetDocument();
    const uint16_t numbering = m_pEdit->GetIndexKind() == 1 ? kNNumberSent : kNNumberLine;
    // After three Japanese characters the raw offset is 6 and the count gives 3. The numbering has
    // to match the control's index kind, because s is a sentence number in one kind and a line
    // number in the other.
    offset = doc ? doc->CountCharsBefore(s, static_cast<uint16_t>(sd), o + sub, numbering) : o + sub;
}

void CtaMiroEditPane::FillState(DframeCmdState& state)
{
    state.trsBusy = IsTrsBusy();
    state.alignMode = GetAlignMode();
    CdataNBase* doc = m_pAttached && m_pEdit ? m_pEdit->GetDocument() : nullptr;
    state.hasDisplay = doc != nullptr;
    state.docEmpty = !doc || doc->GetLineCount() < 1;
    // Without a control the pane counts as numbering sentences, the same default that GetNumbering
    // returns.
    state.numbersSentences = !m_pEdit || m_pEdit->GetIndexKind() == 1;
    // The fields below are not written without a document, so the caller has to hand in a state
    // with usable defaults.
    if (!doc)
        return;
    state.xmlOrg = m_pEdit->IsXmlOrg();
    state.ooxmlOrg = m_pEdit->IsOoxmlOrg();
    state.selectionFlags = m_pEdit->GetSelMode();
    state.hasSelection = m_pEdit->GetSelKind() != 0;
    state.caretSide = m_pEdit->GetCaretSide();
    state.canUndo = doc->CanUndo();
    state.canRedo = doc->CanRedo();
    // Every paste rule also needs the focus: without it the clipboard is left alone.
    CdataNClip* clip = state.focusOnPane ? m_pEdit->GetClip() : nullptr;
    // The cached clipboard answer is passed in, so filling the state does not wait for the program
    // that owns the clipboard.
    state.canPaste = clip && clip->CanPasteKnowing(boardHasText()) == 1;
    // The block questions are asked in align mode only; outside it these five fields keep the
    // caller's values.
    if (m_pEdit->IsAlignMode()) {
        state.blocksOneSide = m_pEdit->HasBlocksOneSide();
        state.twoBlocksOneSide = m_pEdit->HasTwoBlocksOneSide();
        state.oneBlockOneSide = m_pEdit->HasOneBlockOneSide();
        state.selBothSides = m_pEdit->HasBlocksBothSides();
        state.selOneSide = m_pEdit->HasBlocksOnlyOneSide();
    }
    // The phrase kinds run from 1 to 3 and serve directly as indexes; entry 0 is left alone.
    for (int16_t what = 1; what <= 3; ++what)
        state.canSetPhrase[what] = m_pEdit->CanSetPhrase(what) != 0;
    // The memory commands of the caret sentence want to know which of its sides shows text.
    int32_t sentence = 0, offset = 0, sub = 0;
    int16_t side = 0;
    m_pEdit->GetCaretPos(sentence, offset, sub, side);
    char visible[2049];
    auto hasText = [&](uint16_t which) {
        // The buffer is shared by both calls. Emptying it first keeps the original's text from
        // being taken for the translation's when the second call writes nothing.
        visible[0] = '\0';
        return doc->GetVisibleText(sentence, which, visible, sizeof visible, kNNumberSent) > 0 && visible[0] != '\0';
    };
    state.orgVisibleText = hasText(kNSideOrg);
    state.trnVisibleText = hasText(kNSideTrn);
}

// Returns the last known answer at once and sends a new question only now and then. A question at
// 0 ms answered at 40 ms allows the next one from 250 ms on; if no answer comes, the next goes out
// after 5 seconds. The result can thus be slightly out of date, and callers must accept that.
bool CtaMiroEditPane::boardHasText()
{
    using namespace std::chrono_literals;
    const auto now = std::chrono::steady_clock::now();
    // An answer that never came (a clipboard owner that hung) does not stop the asking for good.
    if ((!m_bBoardAsking && now - m_boardAsked >= 250ms) || now - m_boardAsked >= 5s) {
        m_boardAsked = now;
        m_bBoardAsking = wxTheClipboard->IsSupportedAsync(this);
    }
    return m_bBoardHasText;
}

void CtaMiroEditPane::RunCommand(unsigned id)
{
    if (!m_pEdit)
        return;
    // The run state of the window is made and dropped through the edit control's own calls.
    if (id == EcmdTrsId::kInitState) {
        m_pEdit->InitTrsState();
        return;
    }
    if (id == EcmdTrsId::kDeleteState) {
        m_pEdit->DeleteTrsState();
        return;
    }
    m_pEdit->OnCommand(static_cast<int32_t>(id));
}

void CtaMiroEditPane::BeginWaitCursor()
{
    // Only the first of several nested waits sets the cursor; later ones just raise the count.
    if (m_nWaits++ == 0)
        wxWindow::SetCursor(wxCursor(wxCURSOR_WAIT));
}

void CtaMiroEditPane::EndWaitCursor()
{
    // A stop may end the wait more than once.
    if (m_nWaits == 0)
        return;
    // The count drops to zero and not by one: after two begins it is 2, the first end restores the
    // cursor, and a second end returns above. Begin and end are therefore not a counted pair.
    m_nWaits = 0;
    wxWindow::SetCursor(wxNullCursor);
}

bool CtaMiroEditPane::HasFocus() const { return wxWindow::FindFocus() == this; }

bool CtaMiroEditPane::IsTrsBusy() const { return m_pEdit && m_link.m_pPane && m_pEdit->IsTrsBusy(); }

bool CtaMiroEditPane::GetAlignMode() const { return m_pEdit && m_pEdit->IsAlignMode(); }

void CtaMiroEditPane::SetAlignMode(bool on)
{
    if (m_pAttached && m_pEdit)
        m_pEdit->SetAlignMode(on ? 1 : 0);
}

void CtaMiroEditPane::EditOneSide(int kind)
{
    if (m_pAttached && m_pEdit)
        m_pEdit->EditOneSide(static_cast<int16_t>(kind));
}

void CtaMiroEditPane::KeyReturn()
{
    if (m_pAttached && m_pEdit)
        m_pEdit->PressEnter();
}

void CtaMiroEditPane::RefreshTermDisplay()
{
    if (m_pAttached && m_pEdit)
        m_pEdit->RefreshYougoMarks();
}

CcmdFrameLink* CtaMiroEditPane::GetFrame() { return frameOf(m_link.m_pView); }

// 1 stands for sentence numbers and 0 for line numbers. GetSelection hands this value on, so the
// range it returns is counted in the same unit.
uint16_t CtaMiroEditPane::GetNumbering() const { return m_pEdit && m_pEdit->GetIndexKind() != 1 ? 0 : 1; }

void CtaMiroEditPane::GetSelection(int32_t& first, int32_t& last, uint32_t& flags)
{
    first = last = 0;
    flags = 0;
    if (m_pAttached && m_pEdit)
        flags = m_pEdit->GetSelSentRange(first, last, static_cast<int16_t>(GetNumbering()));
}

// Unlike the overload for the status line, this one gives the raw offset, where 6 stays 6, and
// leaves the sub-offset out. Sentence 1, offset 0 and side 0 are returned when there is no
// document.
void CtaMiroEditPane::GetCaret(int32_t& sentence, int32_t& offset, uint16_t& side)
{
    sentence = 1;
    offset = 0;
    side = 0;
    if (!m_pAttached || !m_pEdit)
        return;
    int32_t sub = 0;
    int16_t sd = 0;
    m_pEdit->GetCaretPos(sentence, offset, sub, sd);
    side = static_cast<uint16_t>(sd);
}

void CtaMiroEditPane::SetCaret(int32_t sentence, int32_t offset, uint16_t side)
{
    if (m_pAttached && m_pEdit)
        m_pEdit->SetCaretTo(sentence, offset, static_cast<int16_t>(side));
}

int32_t CtaMiroEditPane::GetLastSentence()
{
    CdataNBase* doc = GetDoc();
    // Counts sentences even when the pane numbers lines, and gives 0 for a pane without a
    // document.
    return doc && m_pAttached ? doc->GetSentCount() : 0;
}

void CtaMiroEditPane::SelectRange(int32_t first, int32_t last)
{
    if (m_pAttached && m_pEdit)
        m_pEdit->SelectSentRange(first, last, 1);
}

void CtaMiroEditPane::RedrawRange(int32_t, int32_t)
{
    // A translation may change how many lines its pair takes: the whole display is laid out again.
    if (m_pAttached && m_pEdit && m_pEdit->GetPairDisplay()) {
        m_pEdit->GetPairDisplay()->RecalcLayout(0);
        m_pEdit->Redraw(int16_t{1}, 1, -1, int16_t{6});
    }
}

void CtaMiroEditPane::ClearMarks()
{
    if (m_pAttached && m_pEdit)
        m_pEdit->ClearMarks(int16_t{1});
}

void CtaMiroEditPane::ClearTempMark()
{
    if (m_pAttached && m_pEdit)
        m_pEdit->ClearTempMark(int16_t{1});
}

void CtaMiroEditPane::SetTempMark(int32_t sentence)
{
    if (m_pAttached && m_pEdit)
        m_pEdit->SetTempMark(sentence);
}

void CtaMiroEditPane::SetTrsCurSent(int32_t sentence)
{
    if (m_pAttached && m_pEdit)
        m_pEdit->SetTrsCurSent(sentence);
}

// Tells whether the view moved, not whether the sentence is visible: with sentence 5 at the top
// and 7 already in view, the top stays 5 and the result is false.
bool CtaMiroEditPane::ScrollToSent(int32_t sentence)
{
    if (!m_pAttached || !m_pEdit)
        return false;
    const int32_t top = m_pEdit->GetTopSent();
    m_pEdit->ScrollIntoView(sentence);
    return m_pEdit->GetTopSent() != top;
}

void CtaMiroEditPane::ScrollToCaret()
{
    if (m_pAttached && m_pEdit)
        m_pEdit->ScrollToCaret();
}

void CtaMiroEditPane::SendCommand(unsigned id, DcmdParam* param)
{
    if (!m_pEdit)
        return;
    if (param) {
        // The run's own steps carry their block to the translation factory unchanged.
        m_nLastCommand = id;
        // The caller's own block is passed, not a copy, so values that the command writes into it
        // are there for the caller afterwards. Whatever the id, it goes to the translation
        // factory; other commands have to come without a block.
        CcmdTrsFactory(this).Execute(static_cast<int>(id), param);
        return;
    }
    RunCommand(id);
}

void CtaMiroEditPane::TrackWordPopup(const std::vector<DcmdPopupItem>& items, int32_t x, int32_t y)
{
    if (!m_pEdit || items.empty())
        return;
    wxMenu menu;
    for (const DcmdPopupItem& item : items) {
        if (item.separator) {
            menu.AppendSeparator();
            continue;
        }
        // Items without a command (the header, the pointer to the pane) are shown, not chosen.
        const int id = item.id ? CtaMiroMenus::WxId(static_cast<unsigned>(item.id)) : wxID_ANY;
        wxMenuItem* entry = menu.Append(id, wxString::FromUTF8(item.text));
        if (!item.id)
            entry->Enable(false);
    }
    // The menu runs modally, so the items need to live only until this call returns. Closing it
    // without a choice gives wxID_NONE.
    const int chosen = GetPopupMenuSelectionFromUser(menu, wxPoint(x, y));
    if (chosen == wxID_NONE)
        return;
    const unsigned command = CtaMiroMenus::SysId(chosen);
    // The view's routing: the entry's index goes to the control, then the choice command.
    if (command >= 37100 && command < 37200) {
        SetPosIndex(static_cast<int>(command - 37100));
        RunCommand(37100);
    } else if (command >= 37000 && command < 37100) {
        SetEquivIndex(static_cast<int>(command - 37000));
        RunCommand(37000);
    }
}

// Answers for the caret's own place only, since the position is read from the window's caret and
// not computed from the text. Sentence, offset and side must all match; otherwise the result is
// false and the point stays 0, 0. The coordinates are relative to this window.
bool CtaMiroEditPane::GetCharPoint(int32_t sentence, int32_t offset, uint16_t side, int32_t& x, int32_t& y)
{
    x = y = 0;
    if (!m_pEdit)
        return false;
    int32_t s = 0, o = 0, sub = 0;
    int16_t sd = 0;
    m_pEdit->GetCaretPos(s, o, sub, sd);
    if (s != sentence || o != offset || sd != static_cast<int16_t>(side))
        return false;
    wxCaret* shown = wxWindow::GetCaret();
    if (!shown)
        return false;
    const wxPoint caret = shown->GetPosition();
    x = caret.x;
    y = caret.y;
    return true;
}

bool CtaMiroEditPane::RunThesaurus(const std::string& word, std::string& chosen)
{
    auto* app = CcmdAppLink::Get();
    CdataAppParam* settings = app ? app->GetSettings() : nullptr;
    const DdataAppParamPath* paths = settings ? settings->GetPathRecord() : nullptr;
    // A result other than 1 counts as no choice, and chosen keeps what the caller had in it.
    // Without settings the dialog gets an empty path. The word is fetched after the dialog has
    // closed, so it must be read before another one opens.
    if (Cthes::createThesDlg(this, paths ? paths->m_strCommonPath : std::string(), word) != 1)
        return false;
    chosen = Cthes::GetWord();
    return true;
}

int CtaMiroEditPane::RunOtherUnderstandDialog(const std::vector<std::string>& solutions)
{
    CeditOtherUnderstandDlg dialog(this, CeditOtherUnderstandModel(solutions), GetFont());
    // -1 means cancelled, so a caller has to test for it before using the result as an index.
    return dialog.ShowModal() == wxID_OK ? dialog.GetChoice() : -1;
}

bool CtaMiroEditPane::RunSetOriginalDialog(const std::string& shown)
{
    std::string text;
    // The text comes in as Shift-JIS, while FromUTF8 gives an empty string for bytes that are not
    // valid UTF-8; hence the conversion first.
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, shown, text);
    CeditSetOriginalDlg dialog(this, wxString::FromUTF8(text));
    return dialog.ShowModal() == wxID_OK;
}
