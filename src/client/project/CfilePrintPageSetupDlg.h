#pragma once

#include "modules/file/CfilePrintPageSetupModel.h"

#include <wx/dialog.h>

#include <memory>

class CdataAppParam;
class wxCheckBox;
class wxComboBox;
class wxRadioButton;
class wxSpinCtrl;
class wxTextCtrl;

// "ページ設定": the print form, margins, header and footer with their item menus, distances, border and
// sentence-number switches and the print font, over the settings' print record.
class CfilePrintPageSetupDlg : public wxDialog
{
public:
    CfilePrintPageSetupDlg(wxWindow* parent, CdataAppParam& settings);
    ~CfilePrintPageSetupDlg() override;

    CfilePrintPageSetupModel& Model() { return *m_model; }
    // OK as the button does; true when the dialog closed.
    bool PressOk();

private:
    void fill();
    void takeControls();
    void listSizes();
    void showItemMenu(wxTextCtrl* edit, bool header);

    std::unique_ptr<CfilePrintPageSetupModel> m_model;
    wxRadioButton* m_pForm[3] = {};
    wxCheckBox* m_pSentNum = nullptr;
    wxCheckBox* m_pBorder = nullptr;
    wxSpinCtrl* m_pMargin[4] = {};  // top, bottom, left, right
    wxSpinCtrl* m_pHeaderSpace = nullptr;
    wxSpinCtrl* m_pFooterSpace = nullptr;
    wxTextCtrl* m_pHeader = nullptr;
    wxTextCtrl* m_pFooter = nullptr;
    wxComboBox* m_pFace = nullptr;
    wxComboBox* m_pSize = nullptr;
};
