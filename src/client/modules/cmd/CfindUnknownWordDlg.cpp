/*
 * Shows one unknown word at a time and passes the user's edits and clicks to the model, which does
 * the searching and replacing. After each step fromModel copies the model back into the controls,
 * or end closes the dialog when the model answers false. The model belongs to the caller and must
 * outlive the dialog.
 */
#include "modules/cmd/CfindUnknownWordDlg.h"

#include "modules/cmd/FindWxText.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
enum { kWord = 6291, kReplacement = 6292, kSkip = 6352, kFind = 6024, kReplace = 6032, kRegister = 6293 };
}  // namespace

CfindUnknownWordDlg::CfindUnknownWordDlg(wxWindow* parent, CfindUnknownWordModel& model, const wxRect& editRect)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("未知語検索")), m_model(model)
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("未知語(&N):")), 0, wxALIGN_CENTER_VERTICAL);
    m_pWord = new wxTextCtrl(this, kWord, {}, wxDefaultPosition, wxSize(260, -1), wxTE_READONLY);
    grid->Add(m_pWord, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("置換後(&P):")), 0, wxALIGN_CENTER_VERTICAL);
    m_pReplacement = new wxTextCtrl(this, kReplacement, {}, wxDefaultPosition, wxSize(260, -1));
    grid->Add(m_pReplacement, 1, wxEXPAND);
    left->Add(grid, 0, wxEXPAND | wxBOTTOM, 8);
    m_pSkip = new wxCheckBox(this, kSkip, wxString::FromUTF8("同じ未知語は検索しない(&S)"));
    left->Add(m_pSkip);
    top->Add(left, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    m_pFind = new wxButton(this, kFind, wxString::FromUTF8("次を検索(&F)"));
    m_pReplace = new wxButton(this, kReplace, wxString::FromUTF8("置換(&R)"));
    m_pRegister = new wxButton(this, kRegister, wxString::FromUTF8("辞書登録(&W)"));
    auto* cancel = new wxButton(this, wxID_CANCEL, wxString::FromUTF8("キャンセル"));
    for (wxButton* b : {m_pFind, m_pReplace, m_pRegister, cancel})
        buttons->Add(b, 0, wxEXPAND | wxBOTTOM, 6);
    top->Add(buttons, 0, wxTOP | wxRIGHT, 10);
    SetSizerAndFit(top);
    m_pFind->SetDefault();
    // Runs before the handlers are bound, so the first word and the button states come straight
    // from the model.
    fromModel();
    // An edit rectangle with right edge 899 and top 200, under a caption of 23, puts the dialog at
    // 449, 177. GetMetric answers -1 for a metric it doesn't know, which the max turns into 0. An
    // empty rectangle leaves the placement to the window system.
    if (!editRect.IsEmpty())
        Move(editRect.GetRight() / 2, editRect.GetTop() - std::max(wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, this), 0));

    // Each keystroke goes to the model at once, because the replace button may be enabled only
    // while the text differs from the word found.
    m_pReplacement->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        m_model.m_replacement = WxToSjis(m_pReplacement->GetValue());
        m_pReplace->Enable(m_model.CanReplace());
    });
    m_pSkip->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_model.m_bSkipRepeated = m_pSkip->GetValue(); });
    m_pFind->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoFindNext(); });
    m_pReplace->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoReplace(); });
    m_pRegister->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoRegister(); });
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoClose(); });
    // The close box takes the same way out as the cancel button, so neither destroys the window.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { DoClose(); });
}

void CfindUnknownWordDlg::fromModel()
{
    // ChangeValue, unlike SetValue, sends no text event, so filling the controls doesn't run the
    // handler above; that is why the replace button is set by hand below.
    m_pWord->ChangeValue(SjisToWx(m_model.m_word));
    m_pReplacement->ChangeValue(SjisToWx(m_model.m_replacement));
    m_pSkip->SetValue(m_model.m_bSkipRepeated);
    m_pFind->Enable(m_model.CanSearch());
    m_pRegister->Enable(m_model.CanSearch());
    m_pReplace->Enable(m_model.CanReplace());
}

void CfindUnknownWordDlg::end()
{
    // EndModal is valid only while ShowModal runs. Shown in another way, the dialog is just hidden
    // and its owner still has to delete it.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

void CfindUnknownWordDlg::DoFindNext()
{
    // On false the model has already ended the search, so only the window is left to close.
    if (!m_model.FindNext()) {
        end();
        return;
    }
    fromModel();
}

void CfindUnknownWordDlg::DoReplace()
{
    // The text is read again so that the model replaces with exactly what the control shows. If it
    // equals the word, Replace answers true without searching and the dialog stays on that word.
    m_model.m_replacement = WxToSjis(m_pReplacement->GetValue());
    if (!m_model.Replace()) {
        end();
        return;
    }
    fromModel();
}

void CfindUnknownWordDlg::DoRegister() { m_model.RegisterWord(); }

void CfindUnknownWordDlg::DoClose() { end(); }
