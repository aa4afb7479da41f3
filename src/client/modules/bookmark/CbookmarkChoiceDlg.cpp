/*
 * Lays out the category choice shared by the bookmarking dialogs and keeps it in step with a
 * model. Each change of a radio button or of the name reads the whole window into the model, then
 * sets the enabling from the model's answers. OK reads the window once more before asking the
 * subclass. A subclass has to call Build, since the constructor creates no controls.
 */
#include "modules/bookmark/CbookmarkChoiceDlg.h"

#include "modules/bookmark/CbookmarkCategoryComboBox.h"
#include "modules/bookmark/CbookmarkCategoryEditModel.h"

#include <wx/button.h>
#include <wx/clrpicker.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CbookmarkChoiceDlg::CbookmarkChoiceDlg(wxWindow* parent, const wxString& caption, CbookmarkChoiceModel& choice,
                                       const char* existingLabel)
    : wxDialog(parent, wxID_ANY, caption), m_choice(choice), m_existingLabel(existingLabel)
{
}

// Calls the pure virtual CanOk through UpdateEnabling, so it cannot run in this class's
// constructor. The subclass calls it from its own, once whatever its CanOk reads is ready.
void CbookmarkChoiceDlg::Build(wxSizer* top)
{
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    // wxRB_GROUP starts the group that the second radio button joins, so choosing one clears the
    // other.
    m_existing = new wxRadioButton(this, kIdExisting, wxString::FromUTF8(m_existingLabel), wxDefaultPosition,
                                   wxDefaultSize, wxRB_GROUP);
    m_combo = new CbookmarkCategoryComboBox(this, kIdCombo, wxSize(220, -1));
    grid->Add(m_existing, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_combo, 1, wxEXPAND);
    m_newRadio = new wxRadioButton(this, kIdNew, wxString::FromUTF8("新規作成(&M)："));
    grid->Add(m_newRadio, 0, wxALIGN_CENTER_VERTICAL);
    // Fills the cell to the right of the radio button; the spacer further down fills a left cell,
    // which puts the name and colour fields in the second column.
    grid->AddSpacer(0);
    auto* fields = new wxFlexGridSizer(2, 6, 8);
    fields->AddGrowableCol(1);
    m_nameLabel = new wxStaticText(this, kIdNameLabel, wxString::FromUTF8("名称(&N)："));
    m_name = new wxTextCtrl(this, kIdName, wxEmptyString, wxDefaultPosition, wxSize(200, -1));
    m_name->SetMaxLength(static_cast<unsigned long>(CbookmarkCategoryEditModel::kMaxName));
    m_colourLabel = new wxStaticText(this, kIdColourLabel, wxString::FromUTF8("色(&C)："));
    m_colour = new wxColourPickerCtrl(this, kIdColour, *wxRED);
    fields->Add(m_nameLabel, 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_name, 1, wxEXPAND);
    fields->Add(m_colourLabel, 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_colour);
    grid->AddSpacer(0);
    grid->Add(fields, 1, wxEXPAND);
    top->Add(grid, 0, wxEXPAND | wxALL, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_ok = new wxButton(this, wxID_OK, wxString::FromUTF8("追加(&A)"));
    buttons->AddStretchSpacer();
    buttons->Add(m_ok, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("キャンセル")));
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    m_ok->SetDefault();

    m_existing->SetValue(!m_choice.IsNewChosen());
    m_newRadio->SetValue(m_choice.IsNewChosen());
    // Must come before UpdateEnabling, which copies the box's selection into the model: with the
    // box still empty, the model's selected category would be lost.
    Refill();
    for (wxRadioButton* r : {m_existing, m_newRadio}) r->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateEnabling(); });
    m_name->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateEnabling(); });
    // A different category does not alter what the model enables, so reading the choice is enough.
    m_combo->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ReadChoice(); });
    // The colour picker has no handler of its own; its latest value is picked up here. The event
    // is not skipped, so the dialog stays open when Ok returns false.
    m_ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        ReadChoice();
        if (CanOk() && Ok()) EndModal(wxID_OK);
    });
    UpdateEnabling();
}

void CbookmarkChoiceDlg::Refill()
{
    // Limits the drop-down to 16 rows of 15 pixels, 240 in all; longer lists scroll.
    m_combo->SetPopupMaxHeight(CbookmarkCategoryComboBox::kItemHeight * 16);
    m_combo->Fill(m_choice.Categories(), m_choice.GetSelected());
}

void CbookmarkChoiceDlg::ReadChoice()
{
    m_choice.ChooseNew(m_newRadio->GetValue());
    m_choice.Select(m_combo->GetSelection());
    m_choice.SetNewName(m_name->GetValue().utf8_string());
    const wxColour c = m_colour->GetColour();
    // Packs red into the low byte: 255,128,0 becomes 0x000080FF.
    m_choice.SetNewColour(static_cast<uint32_t>(c.Red()) | static_cast<uint32_t>(c.Green()) << 8 |
                          static_cast<uint32_t>(c.Blue()) << 16);
}

void CbookmarkChoiceDlg::UpdateEnabling()
{
    // The model must hold the current window state first, as the enabling below is computed from
    // it.
    ReadChoice();
    m_combo->Enable(m_choice.BoxEnabled());
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_name, m_colour, m_nameLabel, m_colourLabel})
        w->Enable(m_choice.NewFieldsEnabled());
    m_ok->Enable(CanOk());
}
