#pragma once

#include "modules/bookmark/CbookmarkChoiceDlg.h"
#include "modules/bookmark/CbookmarkExtractModel.h"

class CbookmarkMgr;
class IbookmarkDocument;

// The dialog that bookmarks the sentences in which the terminology extraction found its terms.
class CtoolYougoExtractBookmarkDlg : public CbookmarkChoiceDlg
{
public:
    CtoolYougoExtractBookmarkDlg(wxWindow* parent, const CbookmarkExtractModel::Results& results,
                                 IbookmarkDocument* doc, CbookmarkMgr* mgr);

    // OK as the button does it: true when the dialog closes.
    bool DoOk();

protected:
    bool CanOk() const override { return m_model.CanOk(); }
    bool Ok() override { return DoOk(); }

private:
    CbookmarkExtractModel m_model;
    IbookmarkDocument* m_doc;
    CbookmarkMgr* m_mgr;
};
