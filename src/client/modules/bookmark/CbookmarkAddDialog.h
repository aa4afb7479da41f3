#pragma once

#include "modules/bookmark/CbookmarkAddModel.h"
#include "modules/bookmark/CbookmarkChoiceDlg.h"

class CbookmarkMgr;
class IbookmarkDocument;

// The dialog that adds bookmarks to a range of sentences ("ブックマークを追加"). The pane reads the
// first and last sentence from its model after OK.
class CbookmarkAddDialog : public CbookmarkChoiceDlg
{
public:
    enum { kIdFirst = 6499, kIdLast = 6500 };

    // doc null: no active document; OK then only closes.
    CbookmarkAddDialog(wxWindow* parent, int32_t first, int32_t last, int32_t maximum, IbookmarkDocument* doc,
                       CbookmarkMgr& mgr);

    const CbookmarkAddModel& GetModel() const { return m_model; }
    wxTextCtrl* GetFirstEdit() const { return m_first; }
    wxTextCtrl* GetLastEdit() const { return m_last; }
    // OK as the button does it: true when the dialog closes.
    bool DoOk();

protected:
    bool CanOk() const override { return m_model.CanOk(); }
    bool Ok() override { return DoOk(); }

private:
    void OnField(bool first);

    CbookmarkAddModel m_model;
    IbookmarkDocument* m_doc;
    CbookmarkMgr& m_mgr;
    wxTextCtrl* m_first = nullptr;
    wxTextCtrl* m_last = nullptr;
};
