/*
 * Wraps the rename decision in a modal window with one edit and the buttons OK and Cancel. A
 * caller sets the name and the options first, then calls DoModal, which fills the edit and runs
 * the dialog. A press of OK goes through TryAccept, and the window closes with OK only when that
 * returns true; GetDictName then gives the accepted name.
 */
#include "modules/opt/CoptDictRenameDlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "modules/docparam/CdataDocParam.h"

namespace {

wxString fromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.c_str());
}

}  // namespace

CoptDictRenameDlg::CoptDictRenameDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, fromUtf8(CoptDictRename::kCaption))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, fromUtf8("辞書名(&D):")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    m_edit = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(260, -1));
    row->Add(m_edit, 1, wxEXPAND);
    sizer->Add(row, 0, wxEXPAND | wxALL, 12);
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK, "OK"));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, fromUtf8("キャンセル")));
    buttons->Realize();
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizerAndFit(sizer);
    // OnOK doesn't skip the event, so the default wxDialog handling of wxID_OK, which would close
    // the window, doesn't run after a refusal.
    Bind(wxEVT_BUTTON, &CoptDictRenameDlg::OnOK, this, wxID_OK);
}

void CoptDictRenameDlg::InitEdit()
{
    m_edit->SetValue(fromUtf8(m_logic.GetDictName()));
    m_edit->SetFocus();
    m_edit->SelectAll();
}

int CoptDictRenameDlg::DoModal()
{
    InitEdit();
    return ShowModal() == wxID_OK ? IDOK : IDCANCEL;
}

bool CoptDictRenameDlg::TryAccept()
{
    std::string trimmed;
    const CoptDictRename::Result result = m_logic.Check(m_edit->GetValue().ToStdString(wxConvUTF8), trimmed);
    // An empty or duplicate answer leaves the typed text as it was. Refused shows no message here,
    // because MessageOf returns null for it.
    if (result == CoptDictRename::Result::Accepted || result == CoptDictRename::Result::Refused)
        m_edit->SetValue(fromUtf8(trimmed));
    if (result == CoptDictRename::Result::Accepted)
        return true;
    if (const char* text = CoptDictRename::MessageOf(result))
        wxMessageBox(fromUtf8(text), fromUtf8(CoptDictRename::kCaption), wxOK | wxICON_EXCLAMATION, this);
    m_edit->SetFocus();
    m_edit->SelectAll();
    return false;
}

void CoptDictRenameDlg::OnOK(wxCommandEvent&)
{
    if (TryAccept())
        EndModal(wxID_OK);
}

void CoptDictRenameDlg::InstallAsDictNameQuestion()
{
    // With neither a notify function nor the duplicate check set, only an empty name is refused.
    // On cancel the caller's name stays untouched.
    CdataDocParamHooks::Get().askDictName = [](std::string& name) {
        CoptDictRenameDlg dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
        dialog.SetDictName(name);
        if (dialog.DoModal() != IDOK)
            return false;
        name = dialog.GetDictName();
        return true;
    };
}
