#pragma once

#include <wx/propdlg.h>

#include <vector>

#include "modules/opt/CoptOptionSheet.h"

class wxBookCtrlEvent;
class wxButton;
class wxTextCtrl;

// The option sheet's window: a property sheet with one tab per added page, the style-name edit of
// the translation options and the Reset button beside OK and Cancel. The decisions live in
// CoptOptionSheet; the window runs the modal loop, tells the pages when they are shown, left and
// confirmed, and reads the style name.
class CoptOptionPropertySheet : public wxPropertySheetDialog, public CoptOptionSheet {
public:
    CoptOptionPropertySheet(wxWindow* parent, const std::string& caption, int direction, CdataAppParam* app);

    // Lets the options open in this window (the launcher's sheet factory), on the main window.
    static void Install();

    wxTextCtrl* GetStyleEdit() const { return m_pStyleEdit; }
    wxButton* GetResetButton() const { return m_pResetButton; }
    // Builds the tabs and the button row for the added pages and shows the first page (what the
    // modal loop does before it starts).
    void PrepareWindow(int firstPage);

protected:
    int RunModal(int firstPage) override;
    std::string GetStyleText() const override;
    void SetStyleText(const std::string& text) override;
    void SelectStyleText() override;
    void EnableResetButton(bool enable) override;

private:
    void buildButtonRow();
    void showPage(int index);
    void onPageChanging(wxBookCtrlEvent& event);
    void onPageChanged(wxBookCtrlEvent& event);
    void onOK(wxCommandEvent& event);
    void onReset(wxCommandEvent& event);

    wxTextCtrl* m_pStyleEdit = nullptr;
    wxButton* m_pResetButton = nullptr;
    bool m_bPrepared = false;
};
