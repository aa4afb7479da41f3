#pragma once

#include "modules/tool/CtoolTrsFileRunModel.h"

#include <wx/dialog.h>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

// The file translation dialog ("ファイル翻訳(EJ)" or "(JE)"): the files, the encoding, where and as
// what the outputs go, the filters and scripts, the confirmation check box. A thin window over its
// model; OK ("翻訳開始(&R)") is possible once a file is listed. The program's folder never changes:
// the file choosers open in the output folder.
class CtoolTrsFileRunDlg : public wxDialog {
public:
    CtoolTrsFileRunDlg(wxWindow* parent, CdataAppParam& settings, int direction);

    // The run's choice after OK.
    const DtoolTrsFileRunChoice& GetChoice() const { return m_choice; }
    CtoolTrsFileRunModel& GetModel() { return m_model; }

private:
    void fillList();
    void updateButtons();
    void onOk();

    CtoolTrsFileRunModel m_model;
    int m_nDirection;
    std::string m_strChooserFolder;
    DtoolTrsFileRunChoice m_choice;
    wxListBox* m_pFiles = nullptr;
    wxStaticText* m_pCount = nullptr;
    wxTextCtrl* m_pPath = nullptr;
    wxButton* m_pRemove = nullptr;
    wxButton* m_pUp = nullptr;
    wxButton* m_pDown = nullptr;
    wxChoice* m_pEncoding = nullptr;
    wxRadioButton* m_pBeside = nullptr;
    wxRadioButton* m_pFolder = nullptr;
    wxTextCtrl* m_pOutDir = nullptr;
    wxButton* m_pBrowse = nullptr;
    wxChoice* m_pOutType = nullptr;
    wxChoice* m_pFilter[2] = {};
    wxChoice* m_pScript[2] = {};
    wxCheckBox* m_pConfirm = nullptr;
    wxButton* m_pStart = nullptr;
};
