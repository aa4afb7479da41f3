/*
 * Builds the wxWidgets controls of the shortcut dialog and keeps them in step with the dialog
 * logic, which holds the real state. A list or button event calls a method of m_logic and then
 * ShowLogic, which copies the lists, texts and button states back into the controls. The controls
 * decide nothing themselves; rows are matched to the logic's lists by index. File names are asked
 * for here, while the confirmations and error messages of import and export come from the logic.
 */
#include "modules/opt/CoptAccelDlgWindow.h"

#include "modules/opt/CoptAccelDataMgr.h"
#include "modules/opt/CoptAccelKeyEditWindow.h"
#include "modules/opt/CoptAccelListDlgWindow.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/filename.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

// The captions are UTF-8 literals; a wxString made directly from a char pointer would be decoded
// by the current locale and could garble the Japanese text.
wxString U(const char* text) { return wxString::FromUTF8(text); }

}  // namespace

CoptAccelDlgWindow::CoptAccelDlgWindow(wxWindow* parent, CoptAccelDataMgr* manager)
    : wxDialog(parent, wxID_ANY, U(CoptAccelDlg::kCaption))
{
    m_logic.SetAccelDataMgr(manager);
    // Fills the logic's lists before the controls exist; they reach the window with the ShowLogic
    // call at the end of the constructor.
    m_logic.OnInitDialog();

    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    // Puts a caption above a control. Proportion 1 lets a list take the spare height of its
    // column, 0 keeps the key box at its own height.
    auto column = [this](const char* caption, wxWindow* control, int proportion) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(this, wxID_ANY, U(caption)), 0, wxBOTTOM, 3);
        sizer->Add(control, proportion, wxEXPAND);
        return sizer;
    };
    m_categoryList = new wxListBox(this, 6317, wxDefaultPosition, wxSize(170, 180));
    m_commandList = new wxListBox(this, 6318, wxDefaultPosition, wxSize(300, 180));
    lists->Add(column("分類(&C):", m_categoryList, 1), 0, wxEXPAND | wxRIGHT, 8);
    lists->Add(column("コマンド(&O):", m_commandList, 1), 1, wxEXPAND);

    auto* keys = new wxBoxSizer(wxHORIZONTAL);
    m_keyList = new wxListBox(this, 6320, wxDefaultPosition, wxSize(170, 90));
    keys->Add(column("現在のキー(&U):", m_keyList, 1), 0, wxEXPAND | wxRIGHT, 8);
    auto* capture = new wxBoxSizer(wxVERTICAL);
    // The box works on the logic's own key edit. ShowLogic uses controls that are created further
    // down, so this callback must not run before the constructor has made them.
    m_keyBox = new CoptAccelKeyEditWindow(this, m_logic.GetKeyEdit(), [this] { ShowLogic(); });
    capture->Add(column("割り当てるキー(&N):", m_keyBox, 0), 0, wxEXPAND | wxBOTTOM, 8);
    m_assignmentLabel = new wxStaticText(this, 6325, U("現在の割り当て:"));
    m_assignment = new wxStaticText(this, 6324, wxEmptyString);
    capture->Add(m_assignmentLabel, 0, wxBOTTOM, 3);
    capture->Add(m_assignment, 0, wxEXPAND);
    keys->Add(capture, 1, wxEXPAND);

    m_description = new wxStaticText(this, 6326, wxEmptyString, wxDefaultPosition, wxSize(-1, 36));
    auto* describe = new wxStaticBoxSizer(wxVERTICAL, this, U("説明:"));
    describe->Add(m_description, 1, wxEXPAND | wxALL, 4);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(lists, 1, wxEXPAND | wxBOTTOM, 8);
    left->Add(keys, 0, wxEXPAND | wxBOTTOM, 8);
    left->Add(describe, 0, wxEXPAND | wxBOTTOM, 8);
    left->Add(new wxStaticText(this, 6567, U("※先頭のキーがメニューに表示されます。")), 0);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    // The gap is the space below a button; 16 instead of 4 sets off the groups: closing, key
    // editing, and list with import and export.
    auto button = [this, buttons](int id, const char* caption, int gap = 4) {
        auto* made = new wxButton(this, id, U(caption));
        buttons->Add(made, 0, wxEXPAND | wxBOTTOM, gap);
        return made;
    };
    // OK and Cancel need no handler here, as wxDialog ends the modal loop for these two ids. The
    // edits stay in m_logic, and the caller decides by the result whether to use them.
    button(wxID_OK, "OK");
    button(wxID_CANCEL, "キャンセル", 16);
    m_assign = button(6321, "割り当て(&A)");
    m_remove = button(6322, "削除(&R)");
    m_toTop = button(6376, "先頭へ(&T)");
    auto* reset = button(6323, "リセット(&S)", 16);
    auto* list = button(6377, "一覧(&L)...");
    auto* import = button(6336, "インポート(&I)...");
    auto* exportButton = button(6337, "エクスポート(&E)...");

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, 1, wxEXPAND | wxALL, 10);
    top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);

    m_categoryList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        // With no row selected GetSelection gives wxNOT_FOUND, which is -1, the same value the
        // logic uses for no selection.
        m_logic.SelectCategory(m_categoryList->GetSelection());
        ShowLogic();
    });
    m_commandList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        m_logic.SelectCommand(m_commandList->GetSelection());
        ShowLogic();
    });
    m_keyList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        m_logic.SelectKey(m_keyList->GetSelection());
        ShowLogic();
    });
    // Ties a button to an action followed by ShowLogic, so no action can leave old state on
    // screen. The action is captured by copy because the parameter is gone once act returns, long
    // before a click.
    auto act = [this](wxButton* target, auto action) {
        target->Bind(wxEVT_BUTTON, [this, action](wxCommandEvent&) {
            action();
            ShowLogic();
        });
    };
    act(m_assign, [this] { m_logic.OnAssign(); });
    act(m_remove, [this] { m_logic.OnRemove(); });
    act(m_toTop, [this] { m_logic.OnMoveToTop(); });
    act(reset, [this] { m_logic.OnReset(); });
    act(list, [this] { ShowList(); });
    act(import, [this] { onImport(); });
    act(exportButton, [this] { onExport(); });
    ShowLogic();
    CentreOnScreen();
}

// Touches the box only where it differs from the logic, which avoids needless redrawing and keeps
// the scroll position. The texts come first because Set drops the selection: after a move to the
// top the rows differ, Set leaves none selected, and row 0 is then selected again. SetSelection
// sends no wxEVT_LISTBOX, so this does not call back into the handlers.
template <class T>
void CoptAccelDlgWindow::fillList(wxListBox* box, const CoptAccelDlg::List<T>& list)
{
    wxArrayString texts;
    for (const auto& text : list.texts)
        texts.Add(wxString::FromUTF8(text));
    if (box->GetStrings() != texts)
        box->Set(texts);
    if (box->GetSelection() != list.selection) {
        if (list.selection >= 0)
            box->SetSelection(list.selection);
        else
            box->SetSelection(wxNOT_FOUND);
    }
}

void CoptAccelDlgWindow::ShowLogic()
{
    fillList(m_categoryList, m_logic.GetCategories());
    fillList(m_commandList, m_logic.GetCommands());
    fillList(m_keyList, m_logic.GetKeys());
    m_keyBox->ShowText();
    m_assignmentLabel->Show(m_logic.IsAssignmentShown());
    m_assignment->Show(m_logic.IsAssignmentShown());
    m_assignment->SetLabel(wxString::FromUTF8(m_logic.GetAssignment()));
    m_description->SetLabel(wxString::FromUTF8(m_logic.GetDescription()));
    m_assign->Enable(m_logic.CanAssign());
    m_remove->Enable(m_logic.CanRemove());
    m_toTop->Enable(m_logic.CanMoveToTop());
    // Showing, hiding and relabelling change the sizes the texts need, so the sizers are run again
    // after the last change.
    Layout();
}

// The list dialog gets the address of the working table, not a copy. ShowModal returns only after
// that dialog has closed, so the pointers outlive their use; without a manager the menu data is
// null.
void CoptAccelDlgWindow::ShowList()
{
    CoptAccelListDlgWindow list(this, &m_logic.GetAccelData(),
                                m_logic.GetManager() ? &m_logic.GetManager()->GetMenuData() : nullptr);
    list.ShowModal();
}

void CoptAccelDlgWindow::onExport()
{
    // The logic would refuse the export as well, so the user is not asked for a file name in vain.
    if (!m_logic.GetManager())
        return;
    wxFileDialog dialog(this, U(CoptAccelDlg::kExportTitle), wxEmptyString, "*.acl", U(CoptAccelDlg::kFileFilter),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxString path = dialog.GetPath();
    // Only a name without an extension is completed: "keys" becomes "keys.acl", while "keys.txt"
    // stays.
    if (wxFileName(path).GetExt().empty())
        path += ".acl";
    m_logic.Export(path.utf8_string());
}

void CoptAccelDlgWindow::onImport()
{
    if (!m_logic.GetManager())
        return;
    wxFileDialog dialog(this, U(CoptAccelDlg::kImportTitle), wxEmptyString, "*.acl", U(CoptAccelDlg::kFileFilter),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // Import asks for confirmation only now, with the file already chosen; if the user declines,
    // the working table is unchanged. The path is passed as UTF-8, like the other strings
    // exchanged with the logic.
    m_logic.Import(dialog.GetPath().utf8_string());
}
