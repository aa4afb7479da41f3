#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

class wxColourPickerCtrl;
class wxTextCtrl;

// The dialog that edits one bookmark category: its name, which may not be one of the other
// categories' names, and its colour.
class CoptCategoryEditWindow : public wxDialog {
public:
    static constexpr unsigned kSameNameId = 513;
    static constexpr const char* kSameNameText = "同じ名称の分類が存在します。\n別の名称を指定して下さい。";

    CoptCategoryEditWindow(wxWindow* parent, const std::string& name, uint32_t colour,
                           std::vector<std::string> names, bool add);

    // Runs the dialog; true on OK with the name and the colour (red in the low byte).
    static bool Run(std::string& name, uint32_t& colour, const std::vector<std::string>& names, bool add);

    std::string GetCategoryName() const;
    uint32_t GetColour() const;

private:
    void onOK(wxCommandEvent& event);

    std::vector<std::string> m_names;
    wxTextCtrl* m_pName;
    wxColourPickerCtrl* m_pColour;
};
