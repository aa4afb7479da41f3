/*
 * Lets the user enter a sentence range and a bookmark choice, with the model holding the values.
 * Each edit goes into the model and the corrected numbers come back to the fields; OK then applies
 * the model to the document, and a refusal keeps the dialog open.
 */
#include "modules/bookmark/CbookmarkAddDialog.h"

#include "modules/bookmark/CbookmarkMgr.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// The base class is constructed before m_model and receives it by reference, so the base
// constructor must not read it.
CbookmarkAddDialog::CbookmarkAddDialog(wxWindow* parent, int32_t first, int32_t last, int32_t maximum,
                                       IbookmarkDocument* doc, CbookmarkMgr& mgr)
    : CbookmarkChoiceDlg(parent, wxString::FromUTF8("ブックマークを追加"), m_model, "既存の項目(&K)："),
      m_model(first, last, maximum), m_doc(doc), m_mgr(mgr)
{
    if (m_doc) m_model.Load(*m_doc);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* range = new wxStaticBoxSizer(wxHORIZONTAL, this, wxString::FromUTF8("文番号："));
    wxWindow* box = range->GetStaticBox();
    range->Add(new wxStaticText(box, wxID_ANY, wxString::FromUTF8("先頭(&S)：")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    m_first = new wxTextCtrl(box, kIdFirst, m_model.FirstText(), wxDefaultPosition, wxSize(80, -1));
    range->Add(m_first, 0, wxALL, 4);
    range->Add(new wxStaticText(box, wxID_ANY, wxString::FromUTF8("末尾(&E)：")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    m_last = new wxTextCtrl(box, kIdLast, m_model.LastText(), wxDefaultPosition, wxSize(80, -1));
    range->Add(m_last, 0, wxALL, 4);
    top->Add(range, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    Build(top);
    // Bound last, because OnField works on both fields whichever one changed.
    m_first->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnField(true); });
    m_last->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnField(false); });
}

void CbookmarkAddDialog::OnField(bool first)
{
    wxTextCtrl* edit = first ? m_first : m_last;
    const std::string text = edit->GetValue().utf8_string();
    if (first)
        m_model.SetFirstText(text);
    else
        m_model.SetLastText(text);
    // The fields show the values as read; ChangeValue sends no new text event.
    if (!text.empty()) {
        // With a maximum of 120, typing 500 shows 120 at once. Both fields are compared because a
        // new first number can raise the last; an emptied field is left empty for retyping.
        if (m_first->GetValue().utf8_string() != m_model.FirstText()) m_first->ChangeValue(m_model.FirstText());
        if (m_last->GetValue().utf8_string() != m_model.LastText()) m_last->ChangeValue(m_model.LastText());
    }
    UpdateEnabling();
}

bool CbookmarkAddDialog::DoOk()
{
    // Must come first, since CanOk and OnOk judge the model and not the controls.
    ReadChoice();
    if (!m_model.CanOk()) return false;
    if (m_doc == nullptr) return true;
    if (m_model.OnOk(*m_doc, m_mgr)) return true;
    Refill();
    return false;
}
