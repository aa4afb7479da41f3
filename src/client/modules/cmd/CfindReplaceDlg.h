#pragma once

#include "modules/cmd/CfindReplaceModel.h"

#include <wx/dialog.h>

class CdataAppParam;
class CeditNEditBase;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxTextCtrl;

// The modal replace dialog ("文字列を置換") over the edit control. Closing writes the replace
// history and marks the document modified after more than one replacement.
class CfindReplaceDlg : public wxDialog {
public:
    // The model's find data is set; the dialog initialises it.
    CfindReplaceDlg(wxWindow* parent, CfindReplaceModel& model, CeditNEditBase& edit, int kind, CdataAppParam* settings);

    // The buttons' work, as a click does it.
    void DoFindNext();
    void DoReplace();
    void DoReplaceAll();
    void DoClose();

private:
    void toModel();
    void fromModel();
    void updateButtons();
    void refillHistory();

    CfindReplaceModel& m_model;
    CeditNEditBase& m_edit;
    int m_nKind;
    CdataAppParam* m_pSettings;
    wxTextCtrl* m_pText = nullptr;
    wxComboBox* m_pReplace = nullptr;
    wxCheckBox* m_pCase = nullptr;
    wxCheckBox* m_pRegExp = nullptr;
    wxButton* m_pFind = nullptr;
    wxButton* m_pReplaceOne = nullptr;
    wxButton* m_pReplaceAll = nullptr;
    wxButton* m_pCancel = nullptr;
};
