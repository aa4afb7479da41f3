#pragma once

#include <wx/dialog.h>

#include "modules/cmd/CtrmCollectEntryModel.h"

class wxButton;
class wxCheckBox;
class wxListView;
class wxRadioButton;
class CmsgApi;

// The batch registration dialog "翻訳メモリ一括登録" (resource 797) over its model: the range radio
// buttons, the four condition boxes and the bookmark category list. OK stays open while no
// condition counts.
class CtrmCollectEntryDlg : public wxDialog {
public:
    CtrmCollectEntryDlg(wxWindow* parent, CtrmCollectEntryModel& model, CmsgApi* messages);

private:
    void toControls();
    void storeList();
    void onOk();

    CtrmCollectEntryModel& m_model;
    CmsgApi* m_pMessages;
    wxRadioButton* m_range[3] = {};  // all, current, selection
    wxCheckBox* m_boxes[CtrmCollectEntryModel::kBoxes] = {};
    wxListView* m_list = nullptr;
    wxButton* m_checkAll = nullptr;
    wxButton* m_clearAll = nullptr;
};
