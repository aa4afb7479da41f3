/*
 * Shows the progress of an alignment run and turns its outcome into the dialog's result. ShowModal
 * starts the run and a timer, and each tick asks the run for its outcome and otherwise redraws the
 * bar and text from the manager's counters. Ending goes through finish, whether the button or a
 * tick brought the outcome. RunAutoAlignDialog wraps this and applies the result to the document
 * only after OK.
 */
#include "modules/assist/AutoAlignDlg.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cstdio>

#include "modules/assist/AutoAlignMgr.h"

AutoAlignDlg::AutoAlignDlg(wxWindow* parent, AutoAlignMgr& mgr, CdataNBase& doc)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("自動アライン")), m_mgr(mgr), m_doc(doc),
      m_pRun(std::make_unique<AutoAlignRun>(mgr)), m_timer(this, kTimer)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_text = new wxStaticText(this, kText, wxString(), wxDefaultPosition, wxSize(260, -1));
    top->Add(m_text, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    m_bar = new wxGauge(this, kBar, 100, wxDefaultPosition, wxSize(260, 18));
    top->Add(m_bar, 0, wxEXPAND | wxALL, 10);
    top->Add(new wxButton(this, kButton, wxString::FromUTF8("キャンセル")), 0, wxALIGN_CENTER | wxBOTTOM, 10);
    SetSizerAndFit(top);

    Bind(wxEVT_TIMER, &AutoAlignDlg::onTimer, this, kTimer);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { finish(m_pRun->OnButton()); }, kButton);
    // Esc and the close box end the dialog with Cancel, but only once the worker has stopped.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE)
            m_pRun->RequestClose();
        else
            event.Skip();
    });
    // The veto keeps the window open; the request only asks the run to stop, and a later tick ends
    // the dialog.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto())
            event.Veto();
        m_pRun->RequestClose();
    });
}

AutoAlignDlg::~AutoAlignDlg() { m_timer.Stop(); }

int AutoAlignDlg::ShowModal()
{
    m_text->SetLabel(wxString());
    m_bar->SetRange(100);
    m_bar->SetValue(0);
    // Set before Start, so it cannot overwrite a status the run sets.
    m_mgr.SetStatus(AutoAlignMgr::kIdle);
    m_pRun->Start(m_doc);
    m_timer.Start(100);
    if (GetParent())
        CentreOnParent();
    const int result = wxDialog::ShowModal();
    m_timer.Stop();
    return result;
}

void AutoAlignDlg::finish(AutoAlignRun::Outcome outcome)
{
    // EndModal is valid only while the dialog is modal, so an outcome that arrives after the end
    // is ignored.
    if (outcome == AutoAlignRun::kRunning || !IsModal())
        return;
    m_timer.Stop();
    EndModal(outcome == AutoAlignRun::kOk ? wxID_OK : wxID_CANCEL);
}

void AutoAlignDlg::onTimer(wxTimerEvent&)
{
    const AutoAlignRun::Outcome outcome = m_pRun->Tick();
    if (outcome != AutoAlignRun::kRunning) {
        finish(outcome);
        return;
    }
    const int total = m_mgr.GetProgressTotal(), current = m_mgr.GetProgressCurrent();
    Freeze();
    // Until a total is known the bar stays as it is. The value is held within the range: 12 of 10
    // shows as 10.
    if (total > 0) {
        m_bar->SetRange(total);
        m_bar->SetValue(std::clamp(current, 0, total));
    }
    m_text->SetLabel(wxString::FromUTF8(m_mgr.ProgressText()));
    Thaw();
    Update();
}

int32_t RunAutoAlignDialog(wxWindow* parent, AutoAlignMgr& mgr, CdataNBase& doc, std::string& message)
{
    message.clear();
    mgr.Reset();
    AutoAlignDlg dialog(parent, mgr, doc);
    // Any other ending returns before ApplyResult, so no pairs are rebuilt from a failed or
    // cancelled run.
    if (dialog.ShowModal() != wxID_OK) {
        message = mgr.GetErrorText();
        return 0;
    }
    int32_t bad = 0;
    const int32_t made = mgr.ApplyResult(doc, &bad);
    // A message here does not mean failure: the pairs were made, and the return value still gives
    // their number.
    if (bad > 0) {
        char text[160];
        std::snprintf(text, sizeof text, "自動アラインの結果に範囲外の文番号が%d件あり、空欄として扱いました。",
                      static_cast<int>(bad));
        message = text;
    }
    return made;
}
