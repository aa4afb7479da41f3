#pragma once

#include "modules/bookmark/CbookmarkChoiceModel.h"

#include <wx/dialog.h>

class CbookmarkCategoryComboBox;
class wxButton;
class wxColourPickerCtrl;
class wxRadioButton;
class wxSizer;
class wxStaticText;
class wxTextCtrl;

// The common window of the two bookmarking dialogs: the existing-category box or a new category's
// name and colour, and the Add and Cancel buttons. Subclasses put their own controls above and
// decide OK.
class CbookmarkChoiceDlg : public wxDialog
{
public:
    enum { kIdExisting = 6667, kIdNew = 6668, kIdCombo = 6669, kIdName = 6670, kIdColour = 6671, kIdNameLabel = 6672,
           kIdColourLabel = 6673 };

    wxRadioButton* GetNewRadio() const { return m_newRadio; }
    wxRadioButton* GetExistingRadio() const { return m_existing; }
    wxTextCtrl* GetNameEdit() const { return m_name; }
    CbookmarkCategoryComboBox* GetCombo() const { return m_combo; }
    wxButton* GetOkButton() const { return m_ok; }

protected:
    CbookmarkChoiceDlg(wxWindow* parent, const wxString& caption, CbookmarkChoiceModel& choice,
                       const char* existingLabel);
    // Builds the window: top holds the subclass's controls.
    void Build(wxSizer* top);
    // The model's enabling, shown again.
    void UpdateEnabling();
    // Takes the window's choice into the model.
    void ReadChoice();
    void Refill();
    virtual bool CanOk() const = 0;
    virtual bool Ok() = 0;

private:
    CbookmarkChoiceModel& m_choice;
    const char* m_existingLabel;
    wxRadioButton* m_existing = nullptr;
    wxRadioButton* m_newRadio = nullptr;
    CbookmarkCategoryComboBox* m_combo = nullptr;
    wxStaticText* m_nameLabel = nullptr;
    wxStaticText* m_colourLabel = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxColourPickerCtrl* m_colour = nullptr;
    wxButton* m_ok = nullptr;
};
