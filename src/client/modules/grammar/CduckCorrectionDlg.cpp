/*
 * Shows a CduckCorrection in a modal wxWidgets dialog and connects the checker's user interface
 * hooks to it. The model holds the state: showModel, showCandidates and selectSpan copy it into
 * the controls, and events go back as model calls. Commands that can close the dialog pass through
 * act(), which ends the modal loop with the model's close code or refreshes the list and buttons.
 * The last function installs the callbacks through which the checker shows messages, runs this
 * dialog, handles pending events and sets the wait cursor.
 */
#include "modules/grammar/CduckCorrectionDlg.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "codepage/CodePage.h"
#include "modules/grammar/DuckGc.h"

namespace {

// The sentence is the document's Shift-JIS; the model's other texts are UTF-8.
wxString fromSjis(const std::string& sjis)
{
    std::string utf8;
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis, utf8);
    return wxString::FromUTF8(utf8);
}

std::string toSjis(const wxString& text)
{
    std::string sjis;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, std::string(text.utf8_str()), sjis);
    return sjis;
}

wxString fromUtf8(const std::string& text) { return wxString::FromUTF8(text); }

}  // namespace

CduckCorrectionDlg::CduckCorrectionDlg(wxWindow* parent, CduckCorrection& model)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("英文チェック"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      m_model(model)
{
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxVERTICAL);

    // Each label is created just before its control, because on Windows a label's access key moves
    // the focus to the next control.
    left->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("原文(&S)")), 0, wxBOTTOM, 2);
    // wxTE_NOHIDESEL keeps the marked span visible while the focus is in the candidate list.
    m_sentence = new wxTextCtrl(this, kSentence, wxEmptyString, wxDefaultPosition, wxSize(420, 64),
                                wxTE_MULTILINE | wxTE_NOHIDESEL);
    left->Add(m_sentence, 0, wxEXPAND | wxBOTTOM, 6);
    left->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("エラー情報(&M)")), 0, wxBOTTOM, 2);
    m_message = new wxTextCtrl(this, kMessage, wxEmptyString, wxDefaultPosition, wxSize(420, 72),
                               wxTE_MULTILINE | wxTE_READONLY);
    left->Add(m_message, 0, wxEXPAND | wxBOTTOM, 6);
    const int groupIds[2][2] = {{kGroup1, kGroup1Text}, {kGroup2, kGroup2Text}};
    for (int g = 0; g < 2; ++g) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        // wxRB_GROUP on the first button starts a group that the second joins, so choosing one
        // clears the other.
        m_group[g] = new wxRadioButton(this, groupIds[g][0], wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                       g == 0 ? wxRB_GROUP : 0);
        m_groupText[g] = new wxTextCtrl(this, groupIds[g][1], wxEmptyString, wxDefaultPosition, wxSize(390, 44),
                                        wxTE_MULTILINE | wxTE_READONLY);
        row->Add(m_group[g], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        row->Add(m_groupText[g], 1, wxEXPAND);
        left->Add(row, 0, wxEXPAND | wxBOTTOM, 2);
        if (g == 0) {
            m_or = new wxStaticText(this, kOr, "OR");
            left->Add(m_or, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 2);
        }
        // g is captured by value because the loop variable is gone when the event comes.
        m_group[g]->Bind(wxEVT_RADIOBUTTON, [this, g](wxCommandEvent&) {
            m_model.ChooseGroup(g);
            selectSpan();
            showCandidates();
        });
    }
    left->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("候補リスト(&L)")), 0, wxBOTTOM, 2);
    m_candidates = new wxListBox(this, kCandidates, wxDefaultPosition, wxSize(420, 90));
    left->Add(m_candidates, 1, wxEXPAND);

    auto button = [&](int id, const char* label) {
        auto* b = new wxButton(this, id, wxString::FromUTF8(label));
        buttons->Add(b, 0, wxEXPAND | wxBOTTOM, 4);
        return b;
    };
    wxButton* skip = button(wxID_CANCEL, "スキップ(&I)");
    m_replace = button(kReplace, "置換(&A)");
    m_delete = button(kDelete, "削除(&D)");
    m_ignore = button(kIgnore, "無視(&P)");
    button(kStop, "中止(&T)");
    skip->SetDefault();
    // Skip has the cancel id, and without this line Esc would press it.
    SetEscapeId(wxID_NONE);

    columns->Add(left, 1, wxEXPAND | wxALL, 8);
    columns->Add(buttons, 0, wxTOP | wxRIGHT, 8);
    SetSizer(columns);

    // The tiny access-key buttons of the original layout are keys here: Alt+E explains, Alt+K
    // skips the rest of the sentence.
    wxAcceleratorEntry keys[2];
    keys[0].Set(wxACCEL_ALT, 'E', kExplain);
    keys[1].Set(wxACCEL_ALT, 'K', kSkipSentence);
    // Accelerators arrive as menu events, so their handlers are bound to wxEVT_MENU although there
    // is no menu.
    SetAcceleratorTable(wxAcceleratorTable(2, keys));

    skip->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { act(&CduckCorrection::Skip); });
    m_replace->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { act(&CduckCorrection::Replace); });
    m_delete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { act(&CduckCorrection::Delete); });
    m_ignore->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { act(&CduckCorrection::Ignore); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { act(&CduckCorrection::Stop); }, kStop);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { act(&CduckCorrection::SkipSentence); }, kSkipSentence);
    // Explain returns text and leaves the dialog open, so it does not go through act().
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        if (!m_model.ExplainEnabled())
            return;
        const std::string text = m_model.Explain();
        if (!text.empty())
            wxMessageBox(fromUtf8(text), wxString::FromUTF8("英文チェック"), wxOK | wxICON_INFORMATION, this);
    }, kExplain);
    // The event is not skipped, so the title bar's close box means Stop and not the dialog's
    // default cancel.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { act(&CduckCorrection::Stop); });
    m_candidates->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) { m_model.SelectCandidate(e.GetSelection()); });
    m_candidates->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& e) {
        // The clicked entry must be selected first, because Replace takes the model's selected
        // candidate.
        m_model.SelectCandidate(e.GetSelection());
        act(&CduckCorrection::Replace);
    });
    m_sentence->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { onText(); });
    for (wxTextCtrl* box : {m_message, m_groupText[0], m_groupText[1]})
        box->Bind(wxEVT_SET_FOCUS, [box](wxFocusEvent& e) {
            // The caret is moved after the control has finished its own focus handling, which
            // could otherwise set it again.
            box->CallAfter([box] { box->SetInsertionPoint(0); });
            e.Skip();
        });

    // The model is shown before Fit because hidden controls take no space in the sizers.
    showModel();
    Fit();
    // Centred across the screen, a little below the top of the window being checked.
    const wxRect screen = wxDisplay(parent ? wxDisplay::GetFromWindow(parent) : 0).GetClientArea();
    // Adding 4 and clearing the low three bits rounds to the nearest multiple of 8: a margin of
    // 655 becomes 656.
    const int x = ((screen.GetWidth() - GetSize().GetWidth()) / 2 + 4) & ~7;
    // The metric can be -1 where the platform does not know it, so 20 is the least height used.
    const int caption = std::max(20, wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, this));
    const int top = parent ? parent->GetScreenPosition().y + 4 * caption : screen.y + 80;
    // The position is kept from going beyond the left and top edges of the screen.
    Move(screen.x + std::max(0, x), std::max(screen.y, top));
}

void CduckCorrectionDlg::showModel()
{
    // ChangeValue sends no text event, so filling the box does not reach onText and count as a
    // hand edit.
    m_sentence->ChangeValue(fromSjis(m_model.Text()));
    const size_t groups = m_model.Groups().size();
    // A single group has its text in the model's message, so the two group rows appear only from
    // two groups on.
    const bool several = groups >= 2;
    m_message->Show(!several);
    m_message->ChangeValue(fromUtf8(m_model.Message()));
    for (int g = 0; g < 2; ++g) {
        m_group[g]->Show(several);
        m_groupText[g]->Show(several);
        if (several)
            m_groupText[g]->ChangeValue(fromUtf8(m_model.Groups()[g].text));
    }
    m_or->Show(several);
    if (several)
        m_group[m_model.CurrentGroup() == 1 ? 1 : 0]->SetValue(true);
    showCandidates();
    selectSpan();
    m_sentence->SetFocus();
    // The focus goes to the list when it can be used; otherwise it stays in the sentence.
    if (m_candidates->IsEnabled() && m_candidates->GetCount() > 0)
        m_candidates->SetFocus();
    Layout();
}

void CduckCorrectionDlg::showCandidates()
{
    m_candidates->Clear();
    // Candidates are the checker's own Shift-JIS bytes, unlike the messages, which the model has
    // already converted.
    for (const std::string& candidate : m_model.Candidates())
        m_candidates->Append(fromSjis(candidate));
    // With -1, as after a hand edit, no entry is selected.
    if (m_model.SelectedCandidate() >= 0 && m_model.SelectedCandidate() < static_cast<int>(m_candidates->GetCount()))
        m_candidates->SetSelection(m_model.SelectedCandidate());
    m_candidates->Enable(m_model.ListEnabled());
    m_replace->SetLabel(wxString::FromUTF8(m_model.ReplaceCaption()));
    m_replace->Enable(m_model.ReplaceEnabled());
    m_delete->Enable(m_model.DeleteEnabled());
    m_ignore->Enable(m_model.IgnoreEnabled());
}

// The model counts Shift-JIS bytes and the control counts characters, so the text before each end
// is converted and measured. A three-byte start such as "あa" becomes position 2.
void CduckCorrectionDlg::selectSpan()
{
    const std::string& text = m_model.Text();
    const long from = static_cast<long>(fromSjis(text.substr(0, m_model.SelStart())).length());
    const long to = static_cast<long>(fromSjis(text.substr(0, m_model.SelEnd())).length());
    m_sentence->SetSelection(from, to);
    m_sentence->ShowPosition(from);
}

void CduckCorrectionDlg::onText()
{
    m_model.Edit(toSjis(m_sentence->GetValue()));
    // Only the list and buttons are refreshed; writing the sentence back while the user types
    // would move the caret.
    showCandidates();
}

void CduckCorrectionDlg::act(void (CduckCorrection::*action)())
{
    (m_model.*action)();
    // A closed model is not shown again. EndModal may be called only while the dialog is modal,
    // and its code becomes the result of ShowModal.
    if (m_model.Closed() != CduckCorrection::kOpen) {
        if (IsModal())
            EndModal(m_model.Closed());
        return;
    }
    showCandidates();
}

void DuckInstallWxUi()
{
    DuckUi& ui = DuckGetUi();
    ui.message = [](const void*, const std::string& text, bool withCaption) {
        const wxString caption = withCaption ? wxString::FromUTF8(DuckCaption()) : wxTheApp->GetAppDisplayName();
        wxMessageBox(wxString::FromUTF8(text), caption, wxOK | wxICON_ERROR, wxTheApp->GetTopWindow());
    };
    ui.runDialog = [](CduckCorrection& model) {
        // There may be no active window, for instance when another application is in front; the
        // top window is then the parent.
        wxWindow* parent = wxGetActiveWindow();
        if (!parent)
            parent = wxTheApp->GetTopWindow();
        CduckCorrectionDlg dialog(parent, model);
        return dialog.ShowModal();
    };
    ui.pump = [] {
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        // Dispatch can wait for an event, so it is called only when one is pending, and one call
        // handles at most one.
        if (loop && loop->Pending())
            loop->Dispatch();
    };
    // wxWidgets counts nested busy cursors, so each call with true needs one with false.
    ui.waitCursor = [](bool on) {
        if (on)
            wxBeginBusyCursor();
        else
            wxEndBusyCursor();
    };
}
