/*
 * Lets the user pick one of the scripts listed by the model. The constructor only builds the
 * controls; each ShowModal reloads the list and refills the combo box, and OK turns the selected
 * index into a path through the model.
 */
#include "project/CtoolScriptSelectDlg.h"

#include "notifex/CmsgApi.h"
#include "project/CtaMiroMenus.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>

CtoolScriptSelectDlg::CtoolScriptSelectDlg(wxWindow* parent, CdataAppParam& settings)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("スクリプト")), m_model(settings)
{
    m_pCombo = new wxComboBox(this, CtaMiroMenus::WxId(6570), wxEmptyString, wxDefaultPosition, wxSize(280, -1), 0,
                              nullptr, wxCB_READONLY);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, wxString::FromUTF8("実行(&R)")), 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("キャンセル(&C)")));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_pCombo, 0, wxEXPAND | wxALL, 12);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The index counts in the order of GetNames, as the box was filled, and the path is kept
        // before the modal loop ends.
        m_strPath = m_model.Ok(m_pCombo->GetSelection());
        EndModal(wxID_OK);
    }, wxID_OK);
}

int CtoolScriptSelectDlg::ShowModal()
{
    // Cleared first, so that a cancelled run leaves no path from an earlier one.
    m_strPath.clear();
    if (!m_model.Load()) {
        CmsgApi::Shared().Display(0x201u, "実行可能なスクリプトがありません。");
        return wxID_CANCEL;
    }
    m_pCombo->Clear();
    for (const auto& name : m_model.GetNames())
        m_pCombo->Append(wxString::FromUTF8(name));
    const int selection = m_model.GetSelection();
    // An index beyond the list selects nothing: 3 with three names becomes wxNOT_FOUND.
    m_pCombo->SetSelection(selection < static_cast<int>(m_pCombo->GetCount()) ? selection : wxNOT_FOUND);
    CentreOnParent();
    return wxDialog::ShowModal();
}
