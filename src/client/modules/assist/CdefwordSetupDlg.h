#pragma once

#include "modules/assist/CdefwordSetupModel.h"

#include <memory>

#include <wx/dialog.h>

class CdefwordMgr;
class wxButton;
class wxCheckBox;
class wxListCtrl;
class wxStaticText;

// The defined-word list dialog (798): the words of one window with their translations and
// semantic features, the use flag, and the commands that add, change, delete, copy, paste, search,
// extract and read translations. It edits the model's copy; OK hands it to the manager. A paste
// runs on a worker over copies; the clipboard and the overwrite question stay on the GUI thread,
// and closing the dialog abandons the paste and joins the worker.
class CdefwordSetupDlg : public wxDialog {
public:
    // Command ids of the buttons and of the context menu (804).
    enum {
        kIdUse = 6457,
        kIdList = 6459,
        kIdExtract = 6461,
        kIdReadTranFile = 6465,
        kIdAdd = 6467,
        kIdChange = 6469,
        kIdDelete = 6471,
        kIdCopy = 6473,
        kIdPaste = 6475,
        kIdSearch = 6508,
    };

    // mgr may be null (nothing is committed on OK, the model keeps the result).
    CdefwordSetupDlg(wxWindow* parent, CdefwordMgr* mgr, CdefwordSetupModel model, const std::string& docTitle);
    ~CdefwordSetupDlg() override;

    CdefwordSetupModel& GetModel() { return m_model; }
    wxListCtrl* GetList() const { return m_list; }
    wxButton* GetButton(int id) const;
    bool IsPasting() const { return m_bPasting; }

    // The commands, for the buttons, the context menu and the window tests.
    void EditDefword(bool change);
    void OnDelete(bool ask = true);
    void OnCopy();
    void OnPaste();
    void OnExtract();
    void OnSearch();
    void OnReadTranFile();
    // Selects the rows (and only them), the first scrolled into view.
    void SelectRows(const std::vector<int>& rows);
    std::vector<int> GetSelectedRows() const;
    void UpdateList();
    void UpdateControls();

private:
    void onPasteDone();
    void onOk();
    void endDialog(int code);
    void onContextMenu();

    CdefwordMgr* m_pMgr;
    CdefwordSetupModel m_model;
    bool m_bPasting = false;
    std::unique_ptr<CdefwordPasteJob> m_paste;
    wxCheckBox* m_use = nullptr;
    wxListCtrl* m_list = nullptr;
    wxStaticText* m_count = nullptr;
    std::vector<wxButton*> m_buttons;
};
