/*
 * Runs the modal editor for one defined word: the texts live in a model object, and the controls
 * are copied back into it when the headword has been checked and when OK is pressed. Typing only
 * sets flags, and the timer tick acts on them, so checking and searching happen between keystrokes
 * rather than inside them. A changed headword starts a worker search, whose completion comes back
 * as a queued event that fills the translation list. Corrections go in through calls that raise no
 * text event, so they don't count as typing.
 */
#include "modules/assist/CdefwordEditDlg.h"

#include "modules/defword/CdefwordAssignor.h"
#include "modules/settings/RegisteredMessages.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/thread.h>

namespace {

// Length limit, in characters, of the plain text controls. It lies well above the 50 to 200
// characters the checks allow, so overlong input still reaches them and gets a message.
constexpr size_t kMaxInput = 1024;

// The model's texts are Shift-JIS and wxString is Unicode, so every text crosses between them by
// way of UTF-8 through this pair.
wxString W(const std::string& sjis) { return wxString::FromUTF8(DefwordUtf8(sjis)); }
std::string S(const wxString& text) { return DefwordSjis(text.utf8_string()); }

}  // namespace

CdefwordEditDlg::CdefwordEditDlg(wxWindow* parent, CdefwordEditModel model)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(model.GetCaption())), m_model(std::move(model)), m_timer(this)
{
    // Decides which translation control exists: exactly one of m_tranCombo and m_tranEdit is
    // created, and the other stays null. The rest of the class tests the pointers to tell which.
    m_bUseCandidates = CdefwordAssignor::CanAssign();
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("見出し語：")), 0, wxALIGN_CENTER_VERTICAL);
    m_word = new wxTextCtrl(this, wxID_ANY, W(m_model.m_strWord), wxDefaultPosition, wxSize(300, -1));
    m_word->SetMaxLength(kMaxInput);
    grid->Add(m_word, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("訳語：")), 0, wxALIGN_CENTER_VERTICAL);
    if (m_bUseCandidates) {
        m_tranCombo = new wxComboBox(this, wxID_ANY, W(m_model.m_strTran), wxDefaultPosition, wxSize(300, -1), 0, nullptr,
                                     wxCB_DROPDOWN);
        grid->Add(m_tranCombo, 1, wxEXPAND);
    } else {
        m_tranEdit = new wxTextCtrl(this, wxID_ANY, W(m_model.m_strTran), wxDefaultPosition, wxSize(300, -1));
        m_tranEdit->SetMaxLength(kMaxInput);
        grid->Add(m_tranEdit, 1, wxEXPAND);
    }
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("意味素性：")), 0, wxALIGN_CENTER_VERTICAL);
    m_semantic = new wxChoice(this, wxID_ANY);
    for (const auto& name : m_model.GetSemanticNames()) m_semantic->Append(W(name));
    m_semantic->SetSelection(m_model.FindSemantic(m_model.m_strSemanticName));
    grid->Add(m_semantic, 0);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_ok = new wxButton(this, wxID_OK, wxString::FromUTF8(m_model.GetOkText()));
    buttons->Add(m_ok, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("キャンセル")));
    top->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    m_ok->SetDefault();
    enableOk();

    m_word->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_bWordChanged = true; });
    if (m_tranCombo) {
        m_tranCombo->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_bTranChanged = true; });
        m_tranCombo->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { onSelchangeTran(); });
    }
    if (m_tranEdit) m_tranEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_bTranChanged = true; });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { onTimer(); });
    // The model gets the final texts before Skip lets the dialog's own OK handling close it.
    // Without Skip the dialog would stay open.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        readControls();
        event.Skip();
    }, wxID_OK);

    // In a change the headword is already given, so the translation gets the focus; in a new entry
    // typing starts at the headword.
    if (m_model.m_bChange) {
        if (m_tranCombo) m_tranCombo->SetFocus();
        if (m_tranEdit) {
            m_tranEdit->SetFocus();
            m_tranEdit->SelectAll();
        }
    } else {
        m_word->SetFocus();
        m_word->SelectAll();
    }
    // The callback runs on the worker, where no control may be touched. It only queues an event,
    // which wxQueueEvent allows from any thread.
    m_search = std::make_unique<CdefwordCandidateSearch>([this] {
        // The registered message: the combo box is refilled on the GUI thread.
        auto* done = new wxThreadEvent(wxEVT_THREAD);
        done->SetExtraLong(
            static_cast<long>(RegisteredMessage::Register(RegisteredMessage::kDefwordEditUpdateComboboxes)));
        wxQueueEvent(this, done);
    });
    Bind(wxEVT_THREAD, [this](wxThreadEvent& event) {
        if (event.GetExtraLong() !=
            static_cast<long>(RegisteredMessage::Register(RegisteredMessage::kDefwordEditUpdateComboboxes))) {
            event.Skip();
            return;
        }
        // An active search here means that a newer one was started after this event was queued;
        // its own event will bring the list.
        if (!m_search || m_search->IsActive()) return;
        m_search->Join();
        // A later search may have been abandoned since the event was queued, and then there are no
        // candidates to show.
        if (!m_search->WasCompleted()) return;
        m_aCandidates = m_search->GetCandidates();
        updateCandidates(true);
    });
    // The first list is collected at once, without the worker, since m_bWordChanged is still false
    // and no tick would start a search. Passing false keeps the translation that came with the
    // model.
    if (m_bUseCandidates) {
        m_aCandidates = CdefwordEditModel::CollectCandidates(m_model.m_strWord, m_model.m_bEJ);
        updateCandidates(false);
    }
    m_timer.Start(100);
}

CdefwordEditDlg::~CdefwordEditDlg()
{
    // The worker's callback posts to this dialog, so the worker must have ended before the window
    // goes. Abandon comes first to keep the wait in Join short.
    m_timer.Stop();
    if (m_search) {
        m_search->Abandon();
        m_search->Join();
    }
}

wxString CdefwordEditDlg::tranText() const { return m_tranCombo ? m_tranCombo->GetValue() : m_tranEdit->GetValue(); }

void CdefwordEditDlg::setTranText(const wxString& text)
{
    // ChangeValue, unlike SetValue, raises no wxEVT_TEXT, so m_bTranChanged is not set by the
    // program's own writes.
    if (m_tranCombo) {
        m_tranCombo->ChangeValue(text);
        m_tranCombo->SelectAll();
    } else {
        m_tranEdit->ChangeValue(text);
        m_tranEdit->SelectAll();
    }
}

void CdefwordEditDlg::readControls()
{
    m_model.m_strWord = S(m_word->GetValue());
    m_model.m_strTran = S(tranText());
    // GetSelection gives -1 when nothing is selected; the model then holds an empty name.
    const int selected = m_semantic->GetSelection();
    m_model.m_strSemanticName = selected >= 0 ? S(m_semantic->GetString(static_cast<unsigned>(selected))) : std::string();
}

void CdefwordEditDlg::enableOk() { m_ok->Enable(CdefwordEditModel::CanOk(m_word->GetValue().utf8_string())); }

// One tick. While a search is active nothing is checked, but the change flags stay set, so the
// work is done on a later tick. If the headword changes during a search, the search is abandoned
// and the tick after its end starts one for the new text.
void CdefwordEditDlg::onTimer()
{
    if (m_search && m_search->IsActive()) {
        if (m_bWordChanged) m_search->Abandon();
        return;
    }
    if (m_bTranChanged) {
        checkTran();
        m_bTranChanged = false;
    }
    if (m_bWordChanged) {
        // The order matters: checkWord may correct the field, and only then are the OK button set
        // and the texts read, so the search gets the corrected headword.
        checkWord();
        enableOk();
        readControls();
        m_bWordChanged = false;
        if (m_bUseCandidates && m_search) {
            // The old candidates go now, but the combo box keeps its old labels until the search
            // completes.
            m_aCandidates.clear();
            m_search->Start(m_model.m_strWord, m_model.m_bEJ);
        }
    }
}

// CheckWord corrects its argument in place, so text holds the replacement when a message comes
// back. The field is rewritten before the message box opens, and the user sees the corrected word
// behind it.
void CdefwordEditDlg::checkWord()
{
    std::string text = S(m_word->GetValue());
    const std::string message = CdefwordEditModel::CheckWord(text, m_model.m_bEJ);
    if (message.empty()) return;
    m_word->ChangeValue(W(text));
    m_word->SelectAll();
    wxMessageBox(wxString::FromUTF8(message), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_INFORMATION,
                 this);
}

void CdefwordEditDlg::checkTran()
{
    std::string text = S(tranText());
    const std::string message = CdefwordEditModel::CheckTran(text, m_model.m_bEJ);
    if (message.empty()) return;
    setTranText(W(text));
    wxMessageBox(wxString::FromUTF8(message), wxString::FromUTF8("入力文字エラー"), wxOK, this);
}

void CdefwordEditDlg::updateCandidates(bool select)
{
    if (!m_tranCombo) return;
    // Clear also empties the edit part of the combo box, so the typed text is saved and put back
    // after the refill.
    const wxString text = m_tranCombo->GetValue();
    m_tranCombo->Clear();
    for (const auto& label : CdefwordEditModel::CandidateLabels(m_aCandidates, m_model.m_bEJ))
        m_tranCombo->Append(wxString::FromUTF8(label));
    m_tranCombo->ChangeValue(text);
    // After a search the first candidate replaces the translation and sets the semantic feature to
    // match; with no candidates both stay as they were.
    if (select && !m_aCandidates.empty()) {
        setTranText(W(m_aCandidates.front().m_strTran));
        m_semantic->SetSelection(m_model.FindSemantic(m_model.NameOfCandidate(m_aCandidates.front())));
    }
}

void CdefwordEditDlg::onSelchangeTran()
{
    const int selected = m_tranCombo->GetSelection();
    // Labels and m_aCandidates run in the same order, one label each, so the selected index fits
    // both. The range test also covers the time after onTimer has cleared the candidates while the
    // old labels can still be picked.
    if (selected < 0 || static_cast<size_t>(selected) >= m_aCandidates.size()) return;
    const DdefwordAssignElementData& chosen = m_aCandidates[static_cast<size_t>(selected)];
    // The label carries the semantic name; the field takes the translation alone.
    CallAfter([this, tran = chosen.m_strTran, name = m_model.NameOfCandidate(chosen)] {
        setTranText(W(tran));
        m_semantic->SetSelection(m_model.FindSemantic(name));
        m_bTranChanged = false;
    });
}
