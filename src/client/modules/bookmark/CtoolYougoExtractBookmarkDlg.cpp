/*
 * Lets the user choose the bookmark for sentences that contain extracted terms, and hands the
 * choice to the model with the document and the manager.
 */
#include "modules/bookmark/CtoolYougoExtractBookmarkDlg.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

CtoolYougoExtractBookmarkDlg::CtoolYougoExtractBookmarkDlg(wxWindow* parent,
                                                           const CbookmarkExtractModel::Results& results,
                                                           IbookmarkDocument* doc, CbookmarkMgr* mgr)
    : CbookmarkChoiceDlg(parent, wxString::FromUTF8("ブックマーク"), m_model, "既存の項目(&E)："), m_model(results),
      m_doc(doc), m_mgr(mgr)
{
    if (m_doc) m_model.Load(*m_doc);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("抽出した用語が存在する文に、ブックマークをつけます")), 0,
             wxLEFT | wxRIGHT | wxTOP, 10);
    Build(top);
}

bool CtoolYougoExtractBookmarkDlg::DoOk()
{
    // The choice is read first because CanOk and OnOk work on the model. If OnOk fails, Refill
    // runs and the result is false.
    ReadChoice();
    if (!m_model.CanOk()) return false;
    if (m_model.OnOk(m_doc, m_mgr)) return true;
    Refill();
    return false;
}
