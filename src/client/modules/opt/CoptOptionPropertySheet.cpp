/*
 * Puts the option sheet on screen with wxWidgets and turns window events into calls on the pages.
 * Install fills the hook tables, through which other code creates this window and asks for files.
 * RunModal builds the tabs and the button row, runs the dialog and then reports the active tab and
 * the result to OnDestroy. A tab change first asks the page being left, which may refuse, and then
 * shows the new one. A tab's index in the book must equal the page's index in GetAddedPages, since
 * the event handlers look pages up by it.
 */
#include "modules/opt/CoptOptionPropertySheet.h"

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "modules/opt/CoptOptionLauncher.h"
#include "modules/opt/CoptPageHooks.h"
#include "modules/opt/CoptCategoryEditWindow.h"
#include "modules/opt/CoptDictWindows.h"
#include "modules/opt/CoptPageWindows.h"
#include "modules/opt/CoptWebSearchEngineWindow.h"
#include "modules/opt/CoptStandInPage.h"

namespace {

wxString fromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.c_str());
}

// A page's tab until the page has its own window: its caption and what it holds.
wxWindow* makeStandInPanel(wxWindow* book, EoptPage kind)
{
    auto* panel = new wxPanel(book);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxStaticText(panel, wxID_ANY, fromUtf8(CoptStandInPage::Caption(kind)));
    title->SetFont(title->GetFont().Bold());
    sizer->Add(title, 0, wxALL, 12);
    sizer->Add(new wxStaticText(panel, wxID_ANY, fromUtf8("この設定ページは準備中です。値はそのまま保存されます。")), 0,
               wxLEFT | wxRIGHT, 12);
    panel->SetSizer(sizer);
    return panel;
}

// The file dialog of a page's question, on the active window.
bool askFile(const CoptFileAsk& ask, std::string& path)
{
    // Bars at the end are cut off, because wxFileDialog expects plain pairs of description and
    // pattern: "A|*.ini|B|*||" becomes "A|*.ini|B|*". A filter that is empty or only bars becomes
    // "*".
    const std::size_t filterEnd = ask.m_strFilter.find_last_not_of('|');
    const std::string filter = filterEnd == std::string::npos ? std::string(1, '*') : ask.m_strFilter.substr(0, filterEnd + 1);
    long style = ask.m_bSave ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    std::string folder;
    std::string name = ask.m_strFile;
    // The dialog takes folder and file name apart: "/home/u/a.ini" is split into "/home/u" and
    // "a.ini". A name without a slash leaves the folder empty.
    if (const size_t slash = name.rfind('/'); slash != std::string::npos) {
        folder = name.substr(0, slash);
        name = name.substr(slash + 1);
    }
    wxFileDialog dialog(wxGetActiveWindow(), fromUtf8(ask.m_strTitle), fromUtf8(folder), fromUtf8(name),
                        fromUtf8(filter), style);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = dialog.GetPath().ToStdString(wxConvUTF8);
    // The dot is looked for after the last slash only, so "/a.b/file" still gets its extension and
    // becomes "/a.b/file.ini". Without a slash, npos + 1 wraps to 0 and the whole path is
    // searched.
    if (ask.m_bSave && !ask.m_strDefaultExt.empty() && path.find('.', path.rfind('/') + 1) == std::string::npos)
        path += "." + ask.m_strDefaultExt;
    return true;
}

}  // namespace

CoptOptionPropertySheet::CoptOptionPropertySheet(wxWindow* parent, const std::string& caption, int direction,
                                                 CdataAppParam* app)
    : CoptOptionSheet(caption, direction, app)
{
    // The window is created here and not in the initializer list because the dialog base is
    // constructed before CoptOptionSheet, whose caption with its direction suffix is needed. The
    // book control exists only after Create, so the bindings must follow it.
    Create(parent, wxID_ANY, fromUtf8(GetCaption()), wxDefaultPosition, wxSize(560, 420),
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    GetBookCtrl()->Bind(wxEVT_BOOKCTRL_PAGE_CHANGING, &CoptOptionPropertySheet::onPageChanging, this);
    GetBookCtrl()->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, &CoptOptionPropertySheet::onPageChanged, this);
    Bind(wxEVT_BUTTON, &CoptOptionPropertySheet::onOK, this, wxID_OK);
}

void CoptOptionPropertySheet::Install()
{
    CoptPageHooks::Get().askFile = askFile;
    CoptPageHooks::Get().runEngineDialog = CoptWebSearchEngineWindow::Run;
    CoptPageHooks::Get().editCategory = CoptCategoryEditWindow::Run;
    CoptDictWindows::Install();
    // The sheet is owned by the returned pointer and not by its parent window's code. Without an
    // application or a top window the parent is null.
    CoptLaunchHooks::Get().createSheet = [](CdataAppParam* app, const std::string& caption, int direction) {
        wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
        wxWindow* parent = top ? wxGetTopLevelParent(top) : nullptr;
        return std::unique_ptr<CoptOptionSheet>(new CoptOptionPropertySheet(parent, caption, direction, app));
    };
}

void CoptOptionPropertySheet::buildButtonRow()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The scope comes from the model, so the model must be set before the row is built. In the
    // environment scope there is no edit and m_pStyleEdit stays null.
    if (IsTranslationScope()) {
        row->Add(new wxStaticText(this, wxID_ANY, fromUtf8("スタイル名:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        m_pStyleEdit = new wxTextCtrl(this, wxID_ANY, fromUtf8(m_strStyleName), wxDefaultPosition, wxSize(200, -1),
                                      m_bStyleFixed ? wxTE_READONLY : 0);
        row->Add(m_pStyleEdit, 0, wxALIGN_CENTER_VERTICAL);
    }
    row->AddStretchSpacer();
    row->Add(new wxButton(this, wxID_OK, "OK"), 0, wxLEFT, 6);
    row->Add(new wxButton(this, wxID_CANCEL, fromUtf8("キャンセル")), 0, wxLEFT, 6);
    // A user style's name is edited here and its defaults are its own: it has no Reset.
    if (!IsTranslationScope() || m_bStyleFixed) {
        m_pResetButton = new wxButton(this, wxID_ANY, fromUtf8("リセット(&X)"));
        // A request to enable Reset that came before the button existed was only recorded in the
        // sheet; the button picks that state up here.
        m_pResetButton->Enable(IsResetEnabled());
        m_pResetButton->Bind(wxEVT_BUTTON, &CoptOptionPropertySheet::onReset, this);
        row->Add(m_pResetButton, 0, wxLEFT, 6);
    }
    GetInnerSizer()->Add(row, 0, wxEXPAND | wxALL, 8);
}

void CoptOptionPropertySheet::PrepareWindow(int firstPage)
{
    // A second call does nothing, so RunModal can follow an earlier PrepareWindow without doubling
    // the tabs.
    if (m_bPrepared)
        return;
    m_bPrepared = true;
    for (IoptPage* page : GetAddedPages()) {
        wxWindow* window = CoptPageWindows::Create(GetBookCtrl(), *page);
        GetBookCtrl()->AddPage(window ? window : makeStandInPanel(GetBookCtrl(), page->GetPageKind()),
                               fromUtf8(CoptStandInPage::Caption(page->GetPageKind())));
    }
    buildButtonRow();
    LayoutDialog();
    wxSize size = GetBestSize();
    // Each dimension is raised separately: a best size of 700 x 300 becomes 700 x 420.
    size.IncTo(wxSize(560, 420));
    SetSize(size);
    if (!GetAddedPages().empty()) {
        // ChangeSelection sends no page events, so onPageChanged does not run and the page has to
        // be shown by hand.
        GetBookCtrl()->ChangeSelection(static_cast<size_t>(firstPage));
        showPage(firstPage);
    }
}

void CoptOptionPropertySheet::showPage(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= GetAddedPages().size())
        return;
    IoptPage* page = GetAddedPages()[static_cast<size_t>(index)];
    // A page is initialized when it is first shown. Pages never visited stay uncreated, and onOK
    // and the later commit treat them differently for that reason.
    if (!page->IsCreated())
        page->OnInitDialog();
    page->OnSetActive();
}

int CoptOptionPropertySheet::RunModal(int firstPage)
{
    PrepareWindow(firstPage);
    const int result = ShowModal() == wxID_OK ? IDOK : IDCANCEL;
    // OnDestroy reads the style name from the edit, so it has to run while the controls still
    // exist, before the sheet is destroyed.
    OnDestroy(GetBookCtrl()->GetSelection(), result);
    return result;
}

void CoptOptionPropertySheet::onPageChanging(wxBookCtrlEvent& event)
{
    const int old = event.GetOldSelection();
    // The old selection is -1 when no tab was active. A page that answers false keeps the user on
    // its tab.
    if (old >= 0 && static_cast<size_t>(old) < GetAddedPages().size()
        && !GetAddedPages()[static_cast<size_t>(old)]->OnKillActive())
        event.Veto();
}

void CoptOptionPropertySheet::onPageChanged(wxBookCtrlEvent& event)
{
    showPage(event.GetSelection());
}

void CoptOptionPropertySheet::onOK(wxCommandEvent&)
{
    // Pressing OK changes no tab, so the active page is asked here whether it may be left; a
    // refusal keeps the dialog open.
    const int active = GetBookCtrl()->GetSelection();
    if (active >= 0 && static_cast<size_t>(active) < GetAddedPages().size()
        && !GetAddedPages()[static_cast<size_t>(active)]->OnKillActive())
        return;
    // Only pages that were shown store their contents here. DoModal commits the others after the
    // loop has ended.
    for (IoptPage* page : GetAddedPages())
        if (page->IsCreated())
            page->OnOK();
    EndModal(wxID_OK);
}

void CoptOptionPropertySheet::onReset(wxCommandEvent&)
{
    OnResetPage(GetBookCtrl()->GetSelection());
}

std::string CoptOptionPropertySheet::GetStyleText() const
{
    // Without the edit the stored name answers, so callers need not know whether the control was
    // built.
    return m_pStyleEdit ? m_pStyleEdit->GetValue().ToStdString(wxConvUTF8) : m_strStyleName;
}

void CoptOptionPropertySheet::SetStyleText(const std::string& text)
{
    // ChangeValue, unlike SetValue, sends no text event.
    if (m_pStyleEdit)
        m_pStyleEdit->ChangeValue(fromUtf8(text));
}

void CoptOptionPropertySheet::SelectStyleText()
{
    if (!m_pStyleEdit)
        return;
    m_pStyleEdit->SetFocus();
    m_pStyleEdit->SelectAll();
    m_pStyleEdit->ShowPosition(m_pStyleEdit->GetLastPosition());
}

void CoptOptionPropertySheet::EnableResetButton(bool enable)
{
    // The button is missing for a user style and until the row is built.
    if (m_pResetButton)
        m_pResetButton->Enable(enable);
}
