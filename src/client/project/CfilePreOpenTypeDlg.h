#pragma once

#include "modules/file/CfilePreOpenTypeModel.h"

#include <wx/dialog.h>

#include <functional>

class wxCheckBox;
class wxChoice;
class wxRadioButton;

// "前処理操作": asks how a file that did not come through the open dialog is to be opened. The
// caller prepares the model (rows on or off, the table of tag filters); the dialog fills its lists
// from it, and after wxID_OK the model holds the answers.
class CfilePreOpenTypeDlg : public wxDialog {
public:
    CfilePreOpenTypeDlg(wxWindow* parent, CfilePreOpenTypeModel& model);

    // Runs the question: the dialog, or, while a hook is set, the hook on the initialised model (a
    // window test answers it so). True when answered with OK.
    static bool Ask(wxWindow* parent, CfilePreOpenTypeModel& model);
    static void SetAnswerHook(std::function<bool(CfilePreOpenTypeModel&)> hook);

private:
    void onDirection(int direction);
    void onOK(wxCommandEvent& event);
    void fillFilters();
    void takeSelections();

    CfilePreOpenTypeModel& m_model;
    wxChoice* m_pEncoding = nullptr;
    wxRadioButton* m_pNone = nullptr;
    wxRadioButton* m_pEJ = nullptr;
    wxRadioButton* m_pJE = nullptr;
    wxChoice* m_pFilter = nullptr;
    wxChoice* m_pScript = nullptr;
    wxChoice* m_pTagFilter = nullptr;
    wxCheckBox* m_pDefword = nullptr;
};
