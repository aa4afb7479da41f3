/*
 * Shows the state of the selection logic in a dialog and passes the user's input back to it. The
 * constructor builds the controls, initialises the logic and fills the fields from it. Each button
 * first copies the check boxes into the logic's rows, then calls the logic. After an analysis
 * everything is redrawn from the logic, so the controls hold no results of their own. List items
 * and logic rows are matched by index alone, so both must keep the same order.
 */
#include "modules/tdic/CtdicAutoSelectDlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdlib>

namespace {

wxString fromUtf8(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

// Text that is not a whole number gives 0. As a start or end that fails the range check; as a time
// limit it means no limit.
int numberOf(wxTextCtrl* edit)
{
    long value = 0;
    return edit->GetValue().ToLong(&value) ? static_cast<int>(value) : 0;
}

}  // namespace

CtdicAutoSelectDlg::CtdicAutoSelectDlg(wxWindow* parent, CtdicAutoSelect& logic)
    : wxDialog(parent, wxID_ANY, fromUtf8("専門語辞書自動選択"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_logic(logic)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* range = new wxBoxSizer(wxHORIZONTAL);
    auto edit = [this, range](int id, const char* label, const char* unit) {
        range->Add(new wxStaticText(this, wxID_ANY, fromUtf8(label)), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
        auto* field = new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxSize(70, -1));
        range->Add(field, 0, wxLEFT, 4);
        range->Add(new wxStaticText(this, wxID_ANY, fromUtf8(unit)), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
        return field;
    };
    m_start = edit(IDC_START, "開始(&B)", "文");
    m_end = edit(IDC_END, "終了(&E)", "文");
    m_limit = edit(IDC_LIMIT, "制限時間(&T)", "秒");
    range->AddStretchSpacer();
    range->Add(new wxButton(this, IDC_ANALYSE, fromUtf8("解析(&A)")), 0, wxLEFT, 8);
    sizer->Add(range, 0, wxEXPAND | wxALL, 8);

    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, fromUtf8("辞書一覧(&L)"));
    m_list = new wxListCtrl(group->GetStaticBox(), IDC_LIST, wxDefaultPosition, wxSize(620, 200),
                            wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    // Check boxes have to be switched on before CheckItem and IsItemChecked can be used on the
    // list.
    m_list->EnableCheckBoxes(true);
    m_list->AppendColumn(fromUtf8("辞書名"), wxLIST_FORMAT_LEFT, 200);
    m_list->AppendColumn(fromUtf8("場所"), wxLIST_FORMAT_LEFT, 400);
    // The base name and rank columns have width 0: they are filled like the others but not
    // visible.
    m_list->AppendColumn(fromUtf8("ベース"), wxLIST_FORMAT_LEFT, 0);
    m_list->AppendColumn(fromUtf8("キー"), wxLIST_FORMAT_LEFT, 0);
    group->Add(m_list, 1, wxEXPAND | wxALL, 4);
    sizer->Add(group, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    m_status = new wxTextCtrl(this, IDC_STATUS, wxEmptyString, wxDefaultPosition, wxSize(-1, 64),
                              wxTE_MULTILINE | wxTE_READONLY);
    sizer->Add(m_status, 0, wxEXPAND | wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    m_setup = new wxButton(this, IDC_SETUP, fromUtf8("設定(&S)"));
    buttons->Add(m_setup, 0, wxLEFT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, fromUtf8("キャンセル(&C)")), 0, wxLEFT, 6);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(sizer);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAnalyse(); }, IDC_ANALYSE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSetup(); }, IDC_SETUP);
    // Enter in an edit does nothing: OK is not a way out of this dialog.
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) {}, wxID_OK);
    SetAffirmativeId(wxID_NONE);

    // Init sets the rows, status text and time limit, so it must run before the fields below are
    // read from the logic.
    m_logic.Init();
    m_start->SetValue(wxString::Format("%d", m_logic.GetStart()));
    m_end->SetValue(wxString::Format("%d", m_logic.GetEnd()));
    m_limit->SetValue(wxString::Format("%d", m_logic.GetTimeLimit()));
    showRows();
}

// An id other than the three input fields gives the status field, so the result is never null.
wxTextCtrl* CtdicAutoSelectDlg::GetEdit(int id) const
{
    return id == IDC_START ? m_start : id == IDC_END ? m_end : id == IDC_LIMIT ? m_limit : m_status;
}

// Rebuilds the list in row order, so that item i stands for row i. readChecks depends on this, and
// after an analysis the order is the ranking.
void CtdicAutoSelectDlg::showRows()
{
    m_list->DeleteAllItems();
    const auto& rows = m_logic.Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const long row = m_list->InsertItem(static_cast<long>(i), fromUtf8(rows[i].name));
        m_list->SetItem(row, 1, fromUtf8(rows[i].path));
        m_list->SetItem(row, 2, fromUtf8(rows[i].base));
        m_list->SetItem(row, 3, wxString::Format("%d", rows[i].key));
        m_list->CheckItem(row, rows[i].checked);
        if (rows[i].selected)
            m_list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    // Both stay disabled until an analysis has found dictionaries, and are disabled again when a
    // later one fails.
    m_list->Enable(m_logic.IsListEnabled());
    m_setup->Enable(m_logic.IsSetupEnabled());
    wxString status = fromUtf8(m_logic.Status());
    // The logic's texts use CR LF, while wxTextCtrl expects a plain LF as its line break.
    status.Replace("\r\n", "\n");
    m_status->SetValue(status);
}

// Copies the boxes into the rows by index. It must run before the logic refills or sorts its rows,
// or a check would land on another dictionary. The double bound covers a list and rows of
// different length.
void CtdicAutoSelectDlg::readChecks()
{
    auto& rows = m_logic.Rows();
    for (size_t i = 0; i < rows.size() && static_cast<long>(i) < m_list->GetItemCount(); ++i)
        rows[i].checked = m_list->IsItemChecked(static_cast<long>(i));
}

void CtdicAutoSelectDlg::OnAnalyse()
{
    readChecks();
    // The analysis runs on this thread and blocks the window; the busy cursor stays until the
    // method returns.
    wxBusyCursor wait;
    const CtdicAutoSelect::Outcome outcome = m_logic.Analyse(numberOf(m_start), numberOf(m_end), numberOf(m_limit));
    // The logic raises a negative limit to 0, so after an accepted range the field shows the limit
    // used: -5 becomes 0.
    m_limit->SetValue(wxString::Format("%d", m_logic.GetTimeLimit()));
    showRows();
    // Only a range error names a field. Its text is selected so that typing replaces it; success
    // moves on to the setup button, and other failures leave the focus alone.
    wxTextCtrl* focus = outcome == CtdicAutoSelect::Outcome::BadStart ? m_start
        : outcome == CtdicAutoSelect::Outcome::BadEnd                 ? m_end
                                                                      : nullptr;
    if (focus) {
        focus->SetFocus();
        focus->SelectAll();
    } else if (outcome == CtdicAutoSelect::Outcome::Found) {
        m_setup->SetFocus();
    }
}

void CtdicAutoSelectDlg::OnSetup()
{
    readChecks();
    // On refusal the dialog stays open, so the user can clear some checks and try again.
    if (!m_logic.Setup())
        return;
    // EndModal is valid only while ShowModal is running. Otherwise just the return code is set and
    // the window is not closed.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}
