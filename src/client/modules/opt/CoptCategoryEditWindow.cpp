/*
 * Shows a modal dialog with a name field and a colour picker and hands the result back through
 * Run. Run copies the values out only after OK, so on Cancel the caller's name and colour stay
 * unchanged. The constructor's names are the ones already taken; the OK handler compares the
 * entered name with them.
 */
#include "modules/opt/CoptCategoryEditWindow.h"

#include <wx/button.h>
#include <wx/clrpicker.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "modules/opt/CoptUtil.h"
#include "notifex/CmsgApi.h"

CoptCategoryEditWindow::CoptCategoryEditWindow(wxWindow* parent, const std::string& name, uint32_t colour,
                                               std::vector<std::string> names, bool add)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(add ? "ブックマーク：分類の追加" : "ブックマーク：分類の変更")),
      m_names(std::move(names))
{
    auto* grid = new wxFlexGridSizer(2, 6, 6);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("名称(&N):")), 0, wxALIGN_CENTER_VERTICAL);
    m_pName = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(name.c_str()), wxDefaultPosition, wxSize(220, -1));
    grid->Add(m_pName, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("カラー(&C):")), 0, wxALIGN_CENTER_VERTICAL);
    // The colour has red in the low byte: 0x0000FF gives (255, 0, 0) and 0xFF0000 gives (0, 0,
    // 255). GetColour packs the bytes in the same order.
    m_pColour = new wxColourPickerCtrl(this, wxID_ANY,
                                       wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    grid->Add(m_pColour);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, &CoptCategoryEditWindow::onOK, this, wxID_OK);
}

bool CoptCategoryEditWindow::Run(std::string& name, uint32_t& colour, const std::vector<std::string>& names, bool add)
{
    CoptCategoryEditWindow window(wxGetActiveWindow(), name, colour, names, add);
    if (window.ShowModal() != wxID_OK)
        return false;
    name = window.GetCategoryName();
    colour = window.GetColour();
    return true;
}

std::string CoptCategoryEditWindow::GetCategoryName() const
{
    return m_pName->GetValue().ToStdString(wxConvUTF8);
}

uint32_t CoptCategoryEditWindow::GetColour() const
{
    const wxColour colour = m_pColour->GetColour();
    return static_cast<uint32_t>(colour.Red()) | static_cast<uint32_t>(colour.Green()) << 8
        | static_cast<uint32_t>(colour.Blue()) << 16;
}

void CoptCategoryEditWindow::onOK(wxCommandEvent&)
{
    // The comparison is exact, so names that differ only in case count as different. On a match
    // the handler returns without EndModal, which keeps the dialog open with the focus on the
    // name.
    if (std::find(m_names.begin(), m_names.end(), GetCategoryName()) != m_names.end()) {
        CoptUtil::ShowMessage({}, kSameNameText, CmsgType::kBox, kSameNameId);
        m_pName->SetFocus();
        return;
    }
    EndModal(wxID_OK);
}
