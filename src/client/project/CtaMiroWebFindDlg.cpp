#include "CtaMiroWebFindDlg.h"

#include "modules/cmd/CcmdFindState.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

namespace {
enum { kText = 6623, kCase = 6018, kWhole = 6044, kUp = 6020, kDown = 6021, kFind = 6023 };
constexpr uint16_t kForward = 0x02, kMatchCase = 0x04, kWrap = 0x08, kWholeWord = 0x20;
}  // namespace

CtaMiroWebFindDlg::CtaMiroWebFindDlg(wxWindow* parent, const std::string& text, uint16_t mode,
                                     std::function<bool(const std::vector<std::string>&, uint16_t)> find,
                                     std::function<void()> onClose)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("文字列を検索")), m_find(std::move(find)),
      m_onClose(std::move(onClose))
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    m_pText = new wxTextCtrl(this, kText, wxString::FromUTF8(text), wxDefaultPosition, wxSize(300, 64), wxTE_MULTILINE);
    m_pText->SetToolTip(wxString::FromUTF8("1行に1つの検索文字列"));
    left->Add(m_pText, 1, wxEXPAND | wxBOTTOM, 8);
    auto* options = new wxBoxSizer(wxHORIZONTAL);
    auto* boxes = new wxBoxSizer(wxVERTICAL);
    m_pCase = new wxCheckBox(this, kCase, wxString::FromUTF8("大文字と小文字を区別する(&C)"));
    m_pWhole = new wxCheckBox(this, kWhole, wxString::FromUTF8("単語単位で検索する(&W)"));
    boxes->Add(m_pCase, 0, wxBOTTOM, 4);
    boxes->Add(m_pWhole);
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
    m_pCancel = new wxButton(this, wxID_CANCEL, wxString::FromUTF8("キャンセル"));
    buttons->Add(m_pFind, 0, wxEXPAND | wxBOTTOM, 6);
    buttons->Add(m_pCancel, 0, wxEXPAND);
    top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    m_pFind->SetDefault();
    m_pCase->SetValue((mode & kMatchCase) != 0);
    m_pWhole->SetValue((mode & kWholeWord) != 0);
    m_pDown->SetValue((mode & kForward) != 0);
    m_pUp->SetValue((mode & kForward) == 0);
    m_pFind->Enable(!m_pText->IsEmpty());
    if (parent)
        CentreOnParent();

    m_pText->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_pFind->Enable(!m_pText->IsEmpty()); });
    m_pFind->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoFindNext(); });
    m_pCancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoClose(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { DoClose(); });
}

uint16_t CtaMiroWebFindDlg::GetMode() const
{
    return static_cast<uint16_t>((m_pCase->GetValue() ? kMatchCase : 0) | kWrap | (m_pDown->GetValue() ? kForward : 0) |
                                 (m_pWhole->GetValue() ? kWholeWord : 0));
}

bool CtaMiroWebFindDlg::DoFindNext()
{
    std::vector<std::string> strings;
    wxStringTokenizer lines(m_pText->GetValue(), "\r\n", wxTOKEN_STRTOK);
    while (lines.HasMoreTokens())
        strings.push_back(lines.GetNextToken().utf8_string());
    if (strings.empty())
        return false;
    // The strings and options serve every web-search window and its F3 from now on.
    CcmdFindState& state = CcmdFindState::Of(2);
    state.SetStrings(strings);
    state.SetMode(GetMode());
    const bool found = m_find && m_find(strings, state.GetMode());
    m_pCancel->SetLabel(wxString::FromUTF8("閉じる"));
    return found;
}

void CtaMiroWebFindDlg::DoClose()
{
    if (m_onClose)
        m_onClose();
    m_onClose = nullptr;
    Destroy();
}
