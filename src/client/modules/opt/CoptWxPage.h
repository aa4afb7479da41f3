#pragma once

#include <wx/panel.h>

#include <map>
#include <memory>

#include "modules/opt/IoptDialogItems.h"

class IoptPage;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxFlexGridSizer;
class wxRadioButton;
class wxSizer;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;

// The window of an option page: the page's controls under their ids, reached by the page's logic
// through IoptDialogItems; clicks, checks and selections go to the page as commands. The builders
// add a control to a sizer and register it.
class CoptWxPage : public wxPanel, public IoptDialogItems {
public:
    CoptWxPage(wxWindow* parent, IoptPage& page);
    ~CoptWxPage() override;

    IoptItem* FindItem(int id) override;

    // A labelled group; id (when given) stands for its label and frame.
    wxStaticBoxSizer* Group(wxSizer* sizer, const char* label, int id = -1);
    wxStaticText* Label(wxSizer* sizer, const char* text, int id = -1);
    wxCheckBox* Check(wxSizer* sizer, int id, const char* label);
    // first: the button that starts a group of radio buttons.
    wxRadioButton* Radio(wxSizer* sizer, int id, const char* label, bool first);
    wxChoice* List(wxSizer* sizer, int id, int width = -1);
    wxComboBox* Combo(wxSizer* sizer, int id, int width = -1);
    wxTextCtrl* Edit(wxSizer* sizer, int id, int width = -1, long style = 0);
    wxButton* Button(wxSizer* sizer, int id, const char* label);
    // Controls side by side in a row; controls one under another in a column (proportion: its
    // share of a row); a grid of columns whose second column grows.
    wxBoxSizer* Row(wxSizer* sizer);
    wxBoxSizer* Column(wxSizer* sizer, int proportion = 1);
    wxFlexGridSizer* Grid(wxSizer* sizer, int columns);
    // The window a control added to the sizer belongs to (a group's frame, or the page).
    wxWindow* parentOf(wxSizer* sizer) const;
    // Registers a control made by the caller.
    void Register(int id, wxWindow* window);

    wxBoxSizer* GetMainSizer() const { return m_pMain; }

private:
    void onCommand(wxCommandEvent& event);

    IoptPage& m_page;
    wxBoxSizer* m_pMain;
    std::map<int, std::unique_ptr<IoptItem>> m_items;
    std::map<wxSizer*, wxWindow*> m_parents;
};
