#pragma once

#include "modules/assist/CdefwordEditModel.h"

#include <memory>

#include <wx/dialog.h>
#include <wx/timer.h>

class wxButton;
class wxChoice;
class wxComboBox;
class wxTextCtrl;

// The defined-word edit dialog (801): headword, translation (with the dictionary's candidates when
// the installation has assignment dictionaries) and semantic feature. A 100 ms timer checks and
// corrects what was typed and restarts the candidate search; the search runs on a worker and its
// result is shown through an event on the GUI thread.
class CdefwordEditDlg : public wxDialog {
public:
    // The model's texts (Shift-JIS) fill the controls; after OK, GetModel holds the user's texts.
    CdefwordEditDlg(wxWindow* parent, CdefwordEditModel model);
    ~CdefwordEditDlg() override;

    CdefwordEditModel& GetModel() { return m_model; }
    CdataDefinedWordRecord GetRecord() const { return m_model.GetRecord(); }
    bool UsesCandidates() const { return m_bUseCandidates; }

    // The controls, for the window tests.
    wxTextCtrl* GetWordCtrl() const { return m_word; }
    wxComboBox* GetTranCombo() const { return m_tranCombo; }
    wxTextCtrl* GetTranEdit() const { return m_tranEdit; }
    wxChoice* GetSemanticCtrl() const { return m_semantic; }
    // Runs one check tick at once (what the timer does).
    void CheckNow() { onTimer(); }

private:
    void onTimer();
    void checkWord();
    void checkTran();
    void enableOk();
    void updateCandidates(bool select);
    void onSelchangeTran();
    wxString tranText() const;
    void setTranText(const wxString& text);
    void readControls();

    CdefwordEditModel m_model;
    bool m_bUseCandidates = false;
    bool m_bWordChanged = false;
    bool m_bTranChanged = false;
    wxTextCtrl* m_word = nullptr;
    wxComboBox* m_tranCombo = nullptr;
    wxTextCtrl* m_tranEdit = nullptr;
    wxChoice* m_semantic = nullptr;
    wxButton* m_ok = nullptr;
    wxTimer m_timer;
    std::vector<DdefwordAssignElementData> m_aCandidates;
    std::unique_ptr<CdefwordCandidateSearch> m_search;
};
