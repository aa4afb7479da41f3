#pragma once

#include "modules/tool/CtoolScriptSelectModel.h"

#include <wx/dialog.h>

#include <string>

class wxComboBox;

// The script selection dialog ("スクリプト"): a combo box of the listed scripts, "実行(&R)" and
// "キャンセル(&C)". Without any listed script it says so and ends as cancelled.
class CtoolScriptSelectDlg : public wxDialog {
public:
    CtoolScriptSelectDlg(wxWindow* parent, CdataAppParam& settings);

    int ShowModal() override;
    // The chosen script after OK; empty for none.
    const std::string& GetScriptPath() const { return m_strPath; }

private:
    CtoolScriptSelectModel m_model;
    wxComboBox* m_pCombo = nullptr;
    std::string m_strPath;
};
