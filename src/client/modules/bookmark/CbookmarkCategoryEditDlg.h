#pragma once

#include "modules/bookmark/CbookmarkCategoryEditModel.h"

#include <wx/dialog.h>

#include <string>
#include <vector>

class wxButton;
class wxColourPickerCtrl;
class wxTextCtrl;

// The dialog of one bookmark category: its name and colour. A thin window over its model: OK is
// enabled while the name is not empty and refused for a name another category has.
class CbookmarkCategoryEditDlg : public wxDialog
{
public:
    CbookmarkCategoryEditDlg(wxWindow* parent, CbookmarkCategoryEditModel& model);

    wxTextCtrl* GetNameEdit() const { return m_name; }
    wxButton* GetOkButton() const { return m_ok; }
    // OK as the button does it: true when the dialog closes.
    bool DoOk();

    // The category editor of the document's category dialog: the same dialog over a model.
    static bool Edit(wxWindow* parent, std::string& name, uint32_t& colour, const std::vector<std::string>& others);

private:
    CbookmarkCategoryEditModel& m_model;
    wxTextCtrl* m_name = nullptr;
    wxColourPickerCtrl* m_colour = nullptr;
    wxButton* m_ok = nullptr;
};
