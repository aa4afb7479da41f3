/*
 * Collects search lines and options and hands them to the callbacks given at construction.
 * DoFindNext writes them to the shared CcmdFindState before it calls m_find, so they are stored
 * even if nothing is found. DoClose calls m_onClose and then destroys the dialog.
 */
#include "CtaMiroWebFindDlg.h"

#include "modules/cmd/CcmdFindState.h"
#include "modules/cmd/FindWxText.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

namespace {
constexpr uint16_t kForward = 0x02, kMatchCase = 0x04, kWrap = 0x08, kWholeWord = 0x20;
}  // namespace

CtaMiroWebFindDlg::CtaMiroWebFindDlg(wxWindow* parent, const std::string& text, uint16_t mode,
                                     std::function<bool(const std::vector<std::string>&, uint16_t)> find,
                                     std::function<void()> onClose)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("文字列を検索")), m_find(std::move(find)),
      m_onClose(std::move(onClose))
{
    const DfindDialogControls c =
        BuildFindDialogLayout(this, wxString::FromUTF8(text), wxString::FromUTF8("キャンセル"), true);
    m_pText = c.text;
    m_pCase = c.matchCase;
    m_pWhole = c.wholeWord;
    m_pUp = c.up;
    m_pDown = c.down;
    m_pFind = c.find;
    m_pCancel = c.cancel;
    m_pText->SetToolTip(wxString::FromUTF8("1行に1つの検索文字列"));
    m_pCase->SetValue((mode & kMatchCase) != 0);
    m_pWhole->SetValue((mode & kWholeWord) != 0);
    m_pDown->SetValue((mode & kForward) != 0);
    m_pUp->SetValue((mode & kForward) == 0);
    // The initial text is in place before the wxEVT_TEXT handler below is bound, so the button
    // gets its first state here.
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
    // Wrap has no box and is part of each result: down and whole words without case give 0x08 |
    // 0x02 | 0x20 = 0x2A.
    return static_cast<uint16_t>((m_pCase->GetValue() ? kMatchCase : 0) | kWrap | (m_pDown->GetValue() ? kForward : 0) |
                                 (m_pWhole->GetValue() ? kWholeWord : 0));
}

bool CtaMiroWebFindDlg::DoFindNext()
{
    std::vector<std::string> strings;
    // wxTOKEN_STRTOK skips empty tokens, so blank lines add no string. Text made of line breaks
    // alone ends below with false and leaves the stored strings and mode as they were.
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
    // Cleared so that a second close before wx deletes the dialog does not notify the owner twice.
    m_onClose = nullptr;
    Destroy();
}
