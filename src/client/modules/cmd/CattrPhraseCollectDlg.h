#pragma once

#include "modules/cmd/CattrPhraseCollectModel.h"

#include <wx/dialog.h>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;

// The modal batch phrase dialog ("一括フレーズ") over the edit control.
class CattrPhraseCollectDlg : public wxDialog {
public:
    // The model is initialised here; editRect is the edit control's screen rectangle and side its
    // caret side (where the dialog is placed).
    CattrPhraseCollectDlg(wxWindow* parent, CattrPhraseCollectModel& model, const wxRect& editRect, int16_t side);

    void DoFindNext();
    void DoSet();
    void DoRemove();
    void DoSetAll();
    void DoRemoveAll();
    void DoClose();

private:
    void toModel();
    void fromModel();

    CattrPhraseCollectModel& m_model;
    wxTextCtrl* m_pText = nullptr;
    wxChoice* m_pKind = nullptr;
    wxCheckBox* m_pCase = nullptr;
    wxCheckBox* m_pRegExp = nullptr;
    wxButton* m_pFind = nullptr;
    wxButton* m_pSet = nullptr;
    wxButton* m_pRemove = nullptr;
    wxButton* m_pSetAll = nullptr;
    wxButton* m_pRemoveAll = nullptr;
};
