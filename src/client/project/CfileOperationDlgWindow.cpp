/*
 * Puts real controls around the logic held in a CfileOperationBaseDlg: a notebook with one tab per
 * page object, a run button and a close button. The state lives in that logic object and its
 * pages. Event handlers write into them and mostly finish with Refresh, which runs the functions
 * in m_refreshers to copy the state back into the controls. Install hooks RunModal into the shared
 * runner; RunModal builds the window on the stack and blocks until it ends. The logic object must
 * outlive the window, since the handlers keep references to its pages. A second, small window asks
 * for an administrator key.
 */
#include "project/CfileOperationDlgWindow.h"

#include <algorithm>
#include <memory>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/progdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "commonvault/CsharedFileMgr.h"
#include "modules/data/CdataAppParam.h"
#include "modules/fileoperation/CfileOperationDlgs.h"
#include "modules/fileoperation/CfileOperationFilePage.h"
#include "modules/fileoperation/CfileOperationEditSharedPage.h"
#include "modules/fileoperation/CfileOperationStartSharedPage.h"
#include "modules/trm/CtrmSettings.h"
#include "movekit/Movekit.h"
#include "project/CfileCustomDlg.h"
#include "project/CtaMiroApp.h"

namespace {

constexpr int kRunId = 6538;

// The logic classes hold UTF-8 in std::string while the controls hold wxString, so text crosses
// through U on the way in and S on the way out. FromUTF8 gives an empty string when the bytes are
// not valid UTF-8.
wxString U(const std::string& text)
{
    return wxString::FromUTF8(text);
}

std::string S(const wxString& text)
{
    return text.utf8_string();
}

// The settings and folders of the running program, when there is one.
void attachProgram(CfileOperationBaseDlg& dialog)
{
    // The cast gives null when the running application is not a CtaMiroApp; the function then
    // returns and the dialog keeps whatever its caller set.
    auto* app = dynamic_cast<CtaMiroApp*>(wxTheApp);
    CdataAppParam* settings = app ? app->GetAppParam() : nullptr;
    if (!settings)
        return;
    // Each value is filled in only where the dialog has none, so settings and folders that a
    // caller put in beforehand win over the program's own.
    if (!dialog.GetSettings())
        dialog.SetSettings(settings);
    const DdataAppParamPath& path = settings->GetPath();
    if (dialog.m_protectedFolders.empty())
        dialog.m_protectedFolders = {path.m_strUserSubPath[0], path.m_strUserSubPath[1], GetTMUserFolder(*settings)};
    if (dialog.m_strProgramFolder.empty())
        dialog.m_strProgramFolder = path.m_strSystemPath;
    if (dialog.m_strWorkFolder.empty())
        dialog.m_strWorkFolder = path.m_strWorkPath;
}

// The folder chooser: the program's folder chooser, or without a "new folder" button a plain one.
bool browse(wxWindow* parent, std::string& folder, const std::string& title, EfileBrowseRoot root, bool restrict)
{
    std::string start = folder;
    // With no folder given, the chooser starts at the first network root if the network was asked
    // for and a root exists; otherwise, also when the root list is empty, it starts in the home
    // directory.
    if (start.empty()) {
        std::vector<std::string> roots = CsharedFileMgr::GetNetworkRoots();
        start = root == EfileBrowseRoot::Network && !roots.empty() ? roots.front() : S(wxGetHomeDir());
    }
    if (restrict) {
        // wxDD_DIR_MUST_EXIST is what leaves out the "new folder" button. The caller's folder is
        // written only after OK, so a cancelled choice leaves it as it was.
        wxDirDialog chooser(parent, U(title), U(start), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        if (chooser.ShowModal() != wxID_OK)
            return false;
        folder = S(chooser.GetPath());
        return !folder.empty();
    }
    CfileSelectFolderDlg chooser(parent, title, start);
    // An empty folder counts as a cancel here, because CfileSelectFolderDlg answers Cancel with an
    // empty path.
    if (chooser.ShowModal() != wxID_OK || chooser.GetFolder().empty())
        return false;
    folder = chooser.GetFolder();
    return true;
}

// The progress of a long copy: shown once a request is big enough to take a while.
struct RunProgress {
    // In bytes: 33554432. A request of 10 MiB does not open the progress window by itself, one of
    // exactly 32 MiB does.
    static constexpr int64_t kShownFrom = 32 * 1024 * 1024;
    wxWindow* parent = nullptr;
    wxString title;
    std::unique_ptr<wxProgressDialog> dialog;

    // Called back during the copy with the RunProgress that onRun registered as context. It is
    // static because the hook takes a plain function and a context pointer. It answers 0 on both
    // paths, and the progress window is made without a cancel button.
    static int report(void* context, int64_t done, int64_t total)
    {
        auto* self = static_cast<RunProgress*>(context);
        // An unknown or zero total has no fraction to show, and this return also keeps the
        // division below from dividing by zero.
        if (total <= 0)
            return 0;
        // The window is made at the first report that is big enough and then kept, so a later,
        // smaller request in the same run still moves the bar.
        if (!self->dialog && total >= kShownFrom)
            self->dialog = std::make_unique<wxProgressDialog>(self->title, U("ファイルを転送しています。"), 1000, self->parent,
                                                              wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
        // Scales bytes to the window's range of 0 to 1000: 12 MiB done of 48 MiB gives 250. The
        // multiplication comes first because done / total in integers would stay 0 until the end.
        // The cap keeps the value within the maximum the window was made with, should done run
        // past total.
        if (self->dialog)
            self->dialog->Update(static_cast<int>(std::min<int64_t>(1000, done * 1000 / total)));
        return 0;
    }
};

}  // namespace

CfileOperationDlgWindow::CfileOperationDlgWindow(wxWindow* parent, CfileOperationBaseDlg& dialog)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE), m_dialog(dialog)
{
    // The owner, the folder chooser and the program's settings go in before Initialize, so that it
    // can use them; the caption, location and pages are read after it. Keep this order.
    m_dialog.m_pOwnerWindow = this;
    // A chooser that the caller has already set is kept, so the folder question can be answered
    // without a window.
    if (!m_dialog.m_browse)
        m_dialog.m_browse = [this](std::string& folder, const std::string& title, EfileBrowseRoot root, bool restrict) {
            return browse(this, folder, title, root, restrict);
        };
    attachProgram(m_dialog);
    m_dialog.Initialize();
    SetTitle(U(m_dialog.GetCaption()));

    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    header->Add(new wxStaticText(this, wxID_ANY, U("ファイルの場所：")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    auto* location = new wxTextCtrl(this, 6665, U(m_dialog.GetLocation()), wxDefaultPosition, wxSize(380, -1), wxTE_READONLY);
    header->Add(location, 1);
    top->Add(header, 0, wxEXPAND | wxALL, 8);

    m_pNotebook = new wxNotebook(this, 6327);
    const std::vector<std::string> tabs = CfileOperationBaseDlg::GetTabTexts();
    // One panel is added per page, in page order, so a tab's index is also its index in GetPages.
    // The page change handler passes the notebook's index straight to SelectPage and depends on
    // this, which is why a page of an unrecognised type still gets a blank panel.
    for (size_t i = 0; i < m_dialog.GetPages().size(); ++i) {
        CfileOperationPage* page = m_dialog.GetPages()[i].get();
        wxPanel* panel = nullptr;
        if (dynamic_cast<CfileOperationFilePage*>(page))
            panel = makeFilePage(static_cast<int>(i));
        else if (dynamic_cast<CfileOperationStartSharedPage*>(page))
            panel = makeStartSharedPage(static_cast<int>(i));
        else if (dynamic_cast<CfileOperationEditSharedPage*>(page))
            panel = makeEditSharedPage(static_cast<int>(i));
        else
            panel = new wxPanel(m_pNotebook);
        // A page beyond the end of the tab texts gets an empty label instead of reading past the
        // vector.
        m_pNotebook->AddPage(panel, U(i < tabs.size() ? tabs[i] : std::string()));
    }
    // Bound after the pages are added: the handler uses m_pRun, which is created further down, and
    // a page change raised by AddPage would otherwise reach it too early.
    m_pNotebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        m_dialog.SelectPage(event.GetSelection());
        Refresh();
        m_pRun->SetFocus();
    });
    top->Add(m_pNotebook, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    m_pRun = new wxButton(this, kRunId, U("実行"));
    buttons->Add(m_pRun, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, U("閉じる")));
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    // The handler does not skip the event, so wxDialog's own handling of the affirmative button,
    // which would close the dialog, does not run. The window can therefore stay open when the
    // operation does not succeed.
    m_pRun->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onRun(); });
    // The close button, the Escape key (through the escape id) and the window frame's close box
    // all end in onClose, so the logic's Close is called whichever way the user leaves.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onClose(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { onClose(); });
    SetEscapeId(wxID_CANCEL);
    SetAffirmativeId(kRunId);
    m_pRun->SetDefault();

    SetSizerAndFit(top);
    // First fill of the controls, which were created with blank texts and unset choices. It needs
    // m_pRun and the refreshers that the page builders registered.
    Refresh();
    CentreOnParent();
}

// Copies the state of the logic into the controls, for all tabs and not just the visible one. It
// hides wxWindow::Refresh, so the repaint has to be asked for by its qualified name at the end; an
// unqualified call there would recurse.
void CfileOperationDlgWindow::Refresh()
{
    // While this is set, the text handlers return at once, so a control being filled cannot write
    // half-updated values back into its page.
    m_bRefreshing = true;
    for (auto& refresh : m_refreshers)
        refresh();
    if (m_pRun)
        m_pRun->Enable(m_dialog.IsRunEnabled());
    m_bRefreshing = false;
    wxDialog::Refresh();
}

void CfileOperationDlgWindow::onRun()
{
    // Asks the logic again instead of relying on the button's look, so a run that is not allowed
    // does nothing.
    if (!m_dialog.IsRunEnabled())
        return;
    RunProgress progress;
    progress.parent = this;
    progress.title = GetTitle();
    // The hook holds the address of a local variable, so it has to be taken out again before this
    // function returns.
    QzFO_SetProgress(&RunProgress::report, &progress);
    const bool done = m_dialog.Run();
    QzFO_SetProgress(nullptr, nullptr);
    // The progress window is application modal and blocks the other windows while it exists; it
    // goes before this window is refreshed or closed.
    progress.dialog.reset();
    // After a run that did not succeed the window stays open, and this shows whatever the run
    // changed in the pages. Only a successful run ends the dialog with wxID_OK.
    Refresh();
    if (done)
        EndModal(wxID_OK);
}

void CfileOperationDlgWindow::onClose()
{
    m_dialog.Close();
    // EndModal is valid only inside ShowModal. A window shown without it is hidden, not destroyed,
    // and its owner still has to delete it.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

wxPanel* CfileOperationDlgWindow::makeFilePage(int index)
{
    // The reference cast would throw on a wrong type; the constructor has already tested the type
    // for this index. The lambdas below capture the page by reference, which means the object
    // owned by the logic and not this local name, so they stay valid after the function returns.
    auto& page = dynamic_cast<CfileOperationFilePage&>(*m_dialog.GetPages()[index]);
    auto* panel = new wxPanel(m_pNotebook);
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* kindBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, U("操作の種類"));
    // wxRB_GROUP on the first button starts a group that the next two join, so choosing one clears
    // the others.
    auto* copy = new wxRadioButton(kindBox->GetStaticBox(), 6539, U("コピー(&C)"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    auto* move = new wxRadioButton(kindBox->GetStaticBox(), 6540, U("移動(&M)"));
    auto* remove = new wxRadioButton(kindBox->GetStaticBox(), 6541, U("削除(&D)"));
    for (auto* radio : {copy, move, remove})
        kindBox->Add(radio, 0, wxALL, 4);
    sizer->Add(kindBox, 0, wxEXPAND | wxALL, 6);
    auto* notice = new wxStaticText(panel, 6612, wxString());
    notice->SetForegroundColour(*wxRED);
    sizer->Add(notice, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* destBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, U("転送先"));
    auto* folderLabel = new wxStaticText(destBox->GetStaticBox(), wxID_ANY, U("フォルダ(&J)："));
    auto* folder = new wxTextCtrl(destBox->GetStaticBox(), 6544, wxString(), wxDefaultPosition, wxSize(260, -1));
    auto* browseButton = new wxButton(destBox->GetStaticBox(), 6545, U("フォルダ選択(&O)..."));
    destBox->Add(folderLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    destBox->Add(folder, 1, wxALL, 4);
    destBox->Add(browseButton, 0, wxALL, 4);
    sizer->Add(destBox, 0, wxEXPAND | wxALL, 6);

    auto* infoBox = new wxStaticBoxSizer(wxVERTICAL, panel, U(page.m_strInfoCaption));
    auto* grid = new wxFlexGridSizer(2, 4, 4);
    grid->AddGrowableCol(1);
    auto* nameLabel = new wxStaticText(infoBox->GetStaticBox(), 6546, U(page.GetNameLabel()));
    auto* name = new wxTextCtrl(infoBox->GetStaticBox(), 6542, wxString());
    auto* commentLabel = new wxStaticText(infoBox->GetStaticBox(), 6547, U("コメント(&K)："));
    auto* comment = new wxTextCtrl(infoBox->GetStaticBox(), 6548, wxString(), wxDefaultPosition, wxSize(-1, 60), wxTE_MULTILINE);
    grid->Add(nameLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(name, 1, wxEXPAND);
    grid->Add(commentLabel, 0);
    grid->Add(comment, 1, wxEXPAND);
    infoBox->Add(grid, 1, wxEXPAND | wxALL, 4);
    sizer->Add(infoBox, 0, wxEXPAND | wxALL, 6);
    // Read once, like the caption and the name label above; the refresher does not touch them, so
    // they must be settled by the time Initialize returns.
    commentLabel->Show(page.m_bCommentShown);
    comment->Show(page.m_bCommentShown);
    panel->SetSizer(sizer);

    auto choose = [this, &page](int operation) {
        page.SelectOperation(operation);
        Refresh();
    };
    copy->Bind(wxEVT_RADIOBUTTON, [choose](wxCommandEvent&) { choose(CfileOperationFilePage::kCopy); });
    move->Bind(wxEVT_RADIOBUTTON, [choose](wxCommandEvent&) { choose(CfileOperationFilePage::kMove); });
    remove->Bind(wxEVT_RADIOBUTTON, [choose](wxCommandEvent&) { choose(CfileOperationFilePage::kDelete); });
    // One handler serves the three fields and stores all of them whichever changed. It then
    // updates just the run button, without a full Refresh for every keystroke.
    auto edited = [this, &page, folder, name, comment](wxCommandEvent&) {
        if (m_bRefreshing)
            return;
        page.m_strFolder = S(folder->GetValue());
        page.m_strEditName = S(name->GetValue());
        page.m_strComment = S(comment->GetValue());
        page.UpdateRunButton();
        m_pRun->Enable(m_dialog.IsRunEnabled());
    };
    for (auto* text : {folder, name, comment})
        text->Bind(wxEVT_TEXT, edited);
    browseButton->Bind(wxEVT_BUTTON, [this, &page](wxCommandEvent&) {
        page.Browse();
        Refresh();
    });
    // Captures the control pointers by value and the page by reference. The controls belong to the
    // panel, so the function is good for as long as the window lives.
    m_refreshers.push_back([=, &page] {
        copy->SetValue(page.m_nOperation == CfileOperationFilePage::kCopy);
        move->SetValue(page.m_nOperation == CfileOperationFilePage::kMove);
        remove->SetValue(page.m_nOperation == CfileOperationFilePage::kDelete);
        move->Enable(page.m_bMoveEnabled);
        remove->Enable(page.m_bDeleteEnabled);
        notice->SetLabel(U(page.m_strNotice));
        const bool detail = page.IsDetailEnabled();
        // The boxes are switched together with their contents, so that the group captions look
        // disabled as well.
        for (wxWindow* control : std::initializer_list<wxWindow*>{destBox->GetStaticBox(), folderLabel, folder, browseButton,
                                                                 infoBox->GetStaticBox(), nameLabel, name, commentLabel, comment})
            control->Enable(detail);
        // Written only when the text differs, because setting a value moves the caret and would
        // disturb someone typing. ChangeValue, unlike SetValue, sends no text event.
        if (S(folder->GetValue()) != page.m_strFolder)
            folder->ChangeValue(U(page.m_strFolder));
        if (S(name->GetValue()) != page.m_strEditName)
            name->ChangeValue(U(page.m_strEditName));
        if (S(comment->GetValue()) != page.m_strComment)
            comment->ChangeValue(U(page.m_strComment));
    });
    return panel;
}

wxPanel* CfileOperationDlgWindow::makeStartSharedPage(int index)
{
    auto& page = dynamic_cast<CfileOperationStartSharedPage&>(*m_dialog.GetPages()[index]);
    auto* panel = new wxPanel(m_pNotebook);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(panel, wxID_ANY, U("共有を開始します")), 0, wxALL, 8);
    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, panel, U("公開先"));
    box->Add(new wxStaticText(box->GetStaticBox(), 6585, U("フォルダ(&J)：")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    auto* folder = new wxTextCtrl(box->GetStaticBox(), 6586, wxString(), wxDefaultPosition, wxSize(260, -1));
    box->Add(folder, 1, wxALL, 4);
    auto* browseButton = new wxButton(box->GetStaticBox(), 6587, U("フォルダ選択(&O)..."));
    box->Add(browseButton, 0, wxALL, 4);
    sizer->Add(box, 0, wxEXPAND | wxALL, 6);
    auto* admin = new wxCheckBox(panel, 6588, U("管理者になる(&L)"));
    sizer->Add(admin, 0, wxALL, 8);
    panel->SetSizer(sizer);

    folder->Bind(wxEVT_TEXT, [this, &page, folder](wxCommandEvent&) {
        if (m_bRefreshing)
            return;
        page.m_strFolder = S(folder->GetValue());
        page.UpdateRunButton();
        m_pRun->Enable(m_dialog.IsRunEnabled());
    });
    // Stores the choice and nothing more: the run button is not evaluated again for it.
    admin->Bind(wxEVT_CHECKBOX, [&page, admin](wxCommandEvent&) { page.m_bBecomeAdmin = admin->GetValue(); });
    browseButton->Bind(wxEVT_BUTTON, [this, &page](wxCommandEvent&) {
        page.Browse();
        Refresh();
    });
    m_refreshers.push_back([=, &page] {
        if (S(folder->GetValue()) != page.m_strFolder)
            folder->ChangeValue(U(page.m_strFolder));
        admin->SetValue(page.m_bBecomeAdmin);
    });
    return panel;
}

wxPanel* CfileOperationDlgWindow::makeEditSharedPage(int index)
{
    auto& page = dynamic_cast<CfileOperationEditSharedPage&>(*m_dialog.GetPages()[index]);
    auto* panel = new wxPanel(m_pNotebook);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* kindBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, U("操作の種類"));
    auto* change = new wxRadioButton(kindBox->GetStaticBox(), 6589, U("管理者の変更(&M)"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    auto* stop = new wxRadioButton(kindBox->GetStaticBox(), 6590, U("共有解除(&R)"));
    kindBox->Add(change, 0, wxALL, 4);
    kindBox->Add(stop, 0, wxALL, 4);
    sizer->Add(kindBox, 0, wxEXPAND | wxALL, 6);
    auto* notice1 = new wxStaticText(panel, 6613, wxString());
    auto* notice2 = new wxStaticText(panel, 6614, wxString());
    for (auto* notice : {notice1, notice2}) {
        notice->SetForegroundColour(*wxRED);
        sizer->Add(notice, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    }
    auto* adminBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, U("現在の管理者"));
    auto* list = new wxListCtrl(adminBox->GetStaticBox(), 6596, wxDefaultPosition, wxSize(300, 120),
                                wxLC_REPORT | wxLC_HRULES | wxLC_VRULES | wxLC_SINGLE_SEL);
    list->AppendColumn(U("ユーザ"), wxLIST_FORMAT_LEFT, 150);
    list->AppendColumn(U("所属"), wxLIST_FORMAT_LEFT, 150);
    adminBox->Add(list, 1, wxEXPAND | wxALL, 4);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* become = new wxButton(adminBox->GetStaticBox(), 6611, U("管理者になる(&B)"));
    auto* add = new wxButton(adminBox->GetStaticBox(), 6593, U("追加(&A)"));
    auto* remove = new wxButton(adminBox->GetStaticBox(), 6594, U("削除(&D)"));
    for (auto* button : {become, add, remove})
        buttons->Add(button, 0, wxEXPAND | wxBOTTOM, 4);
    adminBox->Add(buttons, 0, wxALL, 4);
    sizer->Add(adminBox, 1, wxEXPAND | wxALL, 6);
    panel->SetSizer(sizer);

    change->Bind(wxEVT_RADIOBUTTON, [this, &page](wxCommandEvent&) {
        page.SelectOperation(CfileOperationEditSharedPage::kChangeAdmins);
        Refresh();
    });
    stop->Bind(wxEVT_RADIOBUTTON, [this, &page](wxCommandEvent&) {
        page.SelectOperation(CfileOperationEditSharedPage::kStopSharing);
        Refresh();
    });
    become->Bind(wxEVT_BUTTON, [this, &page](wxCommandEvent&) {
        page.BecomeAdmin();
        Refresh();
    });
    add->Bind(wxEVT_BUTTON, [this, &page](wxCommandEvent&) {
        CfileOperationAddAdminWindow ask(this);
        // The key is passed on only after OK. The ask window still exists at this point, so its
        // field can be read although its modal loop has ended.
        if (ask.ShowModal() == wxID_OK)
            page.AddAdmin(ask.GetKey());
        Refresh();
    });
    remove->Bind(wxEVT_BUTTON, [this, &page, list](wxCommandEvent&) {
        // The list row serves as the index into the page's m_rows, which works because the
        // refresher inserts the rows in that order and the list is not sorted. With nothing
        // selected GetNextItem gives -1, and that is what RemoveAdmin receives.
        page.RemoveAdmin(static_cast<int>(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)));
        Refresh();
    });
    m_refreshers.push_back([=, &page] {
        change->SetValue(page.m_nOperation == CfileOperationEditSharedPage::kChangeAdmins);
        // Set for any operation other than kChangeAdmins, so one of the two buttons is always on.
        stop->SetValue(page.m_nOperation != CfileOperationEditSharedPage::kChangeAdmins);
        change->Enable(page.m_bChangeEnabled);
        notice1->SetLabel(U(page.m_strNotice1));
        notice2->SetLabel(U(page.m_strNotice2));
        // The list is rebuilt from scratch, so each Refresh also drops the user's selection.
        // Inserting at the current count appends: the first account becomes row 0, the next row 1.
        list->DeleteAllItems();
        for (const auto& [account, affiliation] : page.m_rows) {
            const long row = list->InsertItem(list->GetItemCount(), U(account));
            list->SetItem(row, 1, U(affiliation));
        }
        adminBox->GetStaticBox()->Enable(page.m_bListEnabled);
        list->Enable(page.m_bListEnabled);
        become->Enable(page.m_bBecomeEnabled);
        add->Enable(page.m_bAddEnabled);
        remove->Enable(page.m_bRemoveEnabled);
    });
    return panel;
}

// Has to be called before a command uses the runner to show one of these dialogs. Replaces
// whatever function the runner held.
void CfileOperationDlgWindow::Install()
{
    DfileOperationRunner::Get().run = [](CfileOperationBaseDlg& dialog) { return RunModal(dialog); };
}

// Blocks until the window closes. True means that the operation ran and reported success, since
// onRun gives wxID_OK in that case alone; closing the window gives false.
bool CfileOperationDlgWindow::RunModal(CfileOperationBaseDlg& dialog)
{
    CfileOperationDlgWindow window(wxGetActiveWindow(), dialog);
    return window.ShowModal() == wxID_OK;
}

// The add-administrator window.

CfileOperationAddAdminWindow::CfileOperationAddAdminWindow(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, U("管理者の追加"))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    head->Add(new wxStaticBitmap(this, 6680, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)), 0, wxALL, 6);
    auto* texts = new wxBoxSizer(wxVERTICAL);
    texts->Add(new wxStaticText(this, wxID_ANY, U("追加するユーザーの管理者キーを入力してください")), 0, wxBOTTOM, 6);
    texts->Add(new wxStaticText(this, wxID_ANY, U(CfileOperationAddAdminDlg::Explanation())));
    head->Add(texts, 1, wxALL, 6);
    top->Add(head);
    auto* keyRow = new wxBoxSizer(wxHORIZONTAL);
    keyRow->Add(new wxStaticText(this, wxID_ANY, U("管理者キー(&K)：")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_pKey = new wxTextCtrl(this, 6616, wxString(), wxDefaultPosition, wxSize(260, -1));
    keyRow->Add(m_pKey, 1);
    top->Add(keyRow, 0, wxEXPAND | wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    m_pOk = new wxButton(this, wxID_OK, U("追加"));
    buttons->Add(m_pOk, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, U("キャンセル")));
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    // The field starts out empty, so the button starts disabled; the text handler then allows it
    // whenever at least one character is present. Whether the key is acceptable is decided later,
    // by OnOK.
    m_pOk->Enable(false);
    m_pKey->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_pOk->Enable(!m_pKey->GetValue().empty()); });
    // Hands the typed key to the dialog logic and closes only if OnOK accepts it. As the event is
    // not skipped, wxDialog does not close by itself on wxID_OK, and a refused key stays in the
    // field to be corrected.
    m_pOk->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        CfileOperationAddAdminDlg logic;
        logic.m_strKey = GetKey();
        if (logic.OnOK(this))
            EndModal(wxID_OK);
    });
    CentreOnParent();
}

std::string CfileOperationAddAdminWindow::GetKey() const
{
    return S(m_pKey->GetValue());
}
