#include "modules/cmd/CfindTextDlg.h"

#include "modules/data/FindText.h"
#include "modules/cmd/FindWxText.h"
#include "modules/edit/CeditNEditBase.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

namespace {
enum { kText = 6623, kCase = 6018, kRegExp = 6019, kWhole = 6044, kUp = 6020, kDown = 6021, kFind = 6023 };
}  // namespace

CfindTextDlg::CfindTextDlg(wxWindow* parent, CeditNEditBase& edit, int kind, const std::string& text, uint16_t mode,
                           int16_t side, std::function<void()> onClose)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("文字列を検索")), m_edit(edit), m_nKind(kind),
      m_onClose(std::move(onClose))
{
    m_model.SetFindData(text, mode, side);
    m_model.Init(kind);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    m_pText = new wxTextCtrl(this, kText, SearchTextToWx(m_model.m_text), wxDefaultPosition, wxSize(300, 64),
                             wxTE_MULTILINE);
    SetSearchTip(m_pText);
    BindPreviousStrings(m_pText, [this] { return m_model.PreviousText(); });
    left->Add(m_pText, 1, wxEXPAND | wxBOTTOM, 8);
    auto* options = new wxBoxSizer(wxHORIZONTAL);
    auto* boxes = new wxBoxSizer(wxVERTICAL);
    m_pCase = new wxCheckBox(this, kCase, wxString::FromUTF8("大文字と小文字を区別する(&C)"));
    m_pRegExp = new wxCheckBox(this, kRegExp, wxString::FromUTF8("正規表現を使用する(&X)"));
    m_pWhole = new wxCheckBox(this, kWhole, wxString::FromUTF8("単語単位で検索する(&W)"));
    boxes->Add(m_pCase, 0, wxBOTTOM, 4);
    boxes->Add(m_pRegExp, 0, wxBOTTOM, 4);
    boxes->Add(m_pWhole);
    // Pair mode searches regular expressions; the web-search view whole words in their place.
    (m_model.IsHtml() ? m_pRegExp : m_pWhole)->Hide();
    options->Add(boxes, 1, wxRIGHT, 8);
    auto* direction = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8("検索する方向"));
    m_pUp = new wxRadioButton(direction->GetStaticBox(), kUp, wxString::FromUTF8("上へ(&U)"), wxDefaultPosition,
                              wxDefaultSize, wxRB_GROUP);
    m_pDown = new wxRadioButton(direction->GetStaticBox(), kDown, wxString::FromUTF8("下へ(&D)"));
    direction->Add(m_pUp, 0, wxALL, 2);
    direction->Add(m_pDown, 0, wxALL, 2);
    options->Add(direction);
    left->Add(options, 0, wxEXPAND);
    top->Add(left, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    m_pFind = new wxButton(this, kFind, wxString::FromUTF8("次を検索(&F)"));
    m_pCancel = new wxButton(this, wxID_CANCEL, wxString::FromUTF8(m_model.CancelLabel()));
    buttons->Add(m_pFind, 0, wxEXPAND | wxBOTTOM, 6);
    buttons->Add(m_pCancel, 0, wxEXPAND);
    top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    m_pFind->SetDefault();
    fromModel();

    if (parent && !m_model.IsHtml()) {
        const wxRect view = parent->GetScreenRect();
        const wxRect desk = wxDisplay(static_cast<unsigned>(std::max(wxDisplay::GetFromWindow(parent), 0))).GetGeometry();
        const int caption = wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, this);
        int32_t x = 0, y = 0;
        if (PlaceSearchDialog({view.GetLeft(), view.GetTop(), view.GetRight() + 1, view.GetBottom() + 1}, GetSize().x,
                              GetSize().y, {desk.GetLeft(), desk.GetTop(), desk.GetRight() + 1, desk.GetBottom() + 1},
                              m_model.GetSide(), 2 * std::max(caption, 0), x, y))
            Move(x, y);
    } else if (parent) {
        CentreOnParent();
    }

    m_pText->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { updateButtons(); });
    m_pRegExp->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        toModel();
        m_model.ClickRegExp(m_pRegExp->GetValue());
        fromModel();
    });
    m_pFind->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoFindNext(); });
    m_pCancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoClose(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { DoClose(); });
}

void CfindTextDlg::toModel()
{
    m_model.m_text = SearchTextFromWx(m_pText->GetValue());
    m_model.m_bMatchCase = m_pCase->GetValue();
    m_model.m_bRegExp = m_pRegExp->IsShown() && m_pRegExp->GetValue();
    m_model.m_bWholeWord = m_pWhole->IsShown() && m_pWhole->GetValue();
    m_model.m_bDown = m_pDown->GetValue();
}

void CfindTextDlg::fromModel()
{
    m_pCase->SetValue(m_model.m_bMatchCase);
    m_pRegExp->SetValue(m_model.m_bRegExp);
    m_pWhole->SetValue(m_model.m_bWholeWord);
    m_pDown->SetValue(m_model.m_bDown);
    m_pUp->SetValue(!m_model.m_bDown);
    m_pUp->Enable(m_model.DirectionEnabled());
    m_pDown->Enable(m_model.DirectionEnabled());
    m_pCancel->SetLabel(wxString::FromUTF8(m_model.CancelLabel()));
    updateButtons();
}

void CfindTextDlg::updateButtons() { m_pFind->Enable(!m_pText->GetValue().empty()); }

void CfindTextDlg::DoFindNext()
{
    toModel();
    m_model.FindNext(m_edit, m_nKind);
    fromModel();
}

void CfindTextDlg::DoClose()
{
    if (m_onClose)
        m_onClose();
    m_onClose = nullptr;
    Destroy();
}
