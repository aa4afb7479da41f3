/*
 * Edits one category's name and colour in a modal window and passes each change of the name to the
 * model, which decides whether OK is enabled. The colour reaches the model only once OK has been
 * accepted. The static entry point builds model and dialog on the stack and copies the result back
 * to the caller after OK.
 */
#include "modules/bookmark/CbookmarkCategoryEditDlg.h"

#include <wx/button.h>
#include <wx/clrpicker.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

constexpr int kIdName = 6638, kIdColour = 6650;

// Colours are packed with red in the low byte: 255,128,0 is 0x000080FF. ToRef is the inverse.
wxColour FromRef(uint32_t c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
uint32_t ToRef(const wxColour& c)
{
    return static_cast<uint32_t>(c.Red()) | static_cast<uint32_t>(c.Green()) << 8 | static_cast<uint32_t>(c.Blue()) << 16;
}

} // namespace

CbookmarkCategoryEditDlg::CbookmarkCategoryEditDlg(wxWindow* parent, CbookmarkCategoryEditModel& model)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(model.Caption())), m_model(model)
{
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("名称(&N)：")), 0, wxALIGN_CENTER_VERTICAL);
    m_name = new wxTextCtrl(this, kIdName, wxString::FromUTF8(model.GetName()), wxDefaultPosition, wxSize(220, -1));
    m_name->SetMaxLength(static_cast<unsigned long>(CbookmarkCategoryEditModel::kMaxName));
    grid->Add(m_name, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("色(&C)：")), 0, wxALIGN_CENTER_VERTICAL);
    m_colour = new wxColourPickerCtrl(this, kIdColour, FromRef(model.GetColour()));
    grid->Add(m_colour);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_ok = new wxButton(this, wxID_OK, wxString::FromUTF8(model.OkText()));
    buttons->AddStretchSpacer();
    buttons->Add(m_ok, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("キャンセル")));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);

    m_ok->SetDefault();
    m_ok->Enable(model.CanOk());
    // Bound after m_ok exists, because the handler uses it.
    m_name->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        m_model.SetName(m_name->GetValue().utf8_string());
        m_ok->Enable(m_model.CanOk());
    });
    // The event is not skipped, so the dialog's default OK handling does not run and a refused
    // name leaves the window open.
    m_ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (DoOk()) EndModal(wxID_OK);
    });
    m_name->SetFocus();
    m_name->SetInsertionPointEnd();
}

bool CbookmarkCategoryEditDlg::DoOk()
{
    // Reads the field again, so a direct call does not depend on an earlier text event.
    m_model.SetName(m_name->GetValue().utf8_string());
    if (!m_model.CanOk() || !m_model.OnOk()) return false;
    m_model.SetColour(ToRef(m_colour->GetColour()));
    return true;
}

bool CbookmarkCategoryEditDlg::Edit(wxWindow* parent, std::string& name, uint32_t& colour,
                                    const std::vector<std::string>& others)
{
    // An empty name means a new category, which also selects the caption and the OK text. On
    // Cancel, name and colour keep the caller's values.
    CbookmarkCategoryEditModel model(name.empty() ? std::nullopt : std::optional<std::string>(name), colour);
    model.SetNameList(others);
    CbookmarkCategoryEditDlg dlg(parent, model);
    if (dlg.ShowModal() != wxID_OK) return false;
    name = model.GetName();
    colour = model.GetColour();
    return true;
}
