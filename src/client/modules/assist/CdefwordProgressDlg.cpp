/*
 * Shows the progress of a long defined-word run and lets the user ask it to stop. The run drives
 * the window through Open, Pump and Finish, with Restart for a further phase, and each Pump reads
 * the shared progress object and handles waiting events. Cancelling only sets a flag in that
 * object; the window goes when Finish is called.
 */
#include "modules/assist/CdefwordProgressDlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cmath>

namespace {

constexpr int kExtractResource = 802;

}  // namespace

CdefwordProgressDlg::CdefwordProgressDlg(int resource, DdefwordProgress& progress)
    : wxDialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxID_ANY,
               wxString::FromUTF8(resource == kExtractResource ? "定義語の抽出" : "訳振り処理")),
      m_progress(progress)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_status = new wxStaticText(this, wxID_ANY, resource == kExtractResource ? wxString::FromUTF8("抽出処理：") : wxString());
    top->Add(m_status, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_bar = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(260, 18));
    row->Add(m_bar, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    m_percent = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(70, -1), wxALIGN_RIGHT);
    row->Add(m_percent, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(row, 0, wxEXPAND | wxALL, 10);
    auto* cancel = new wxButton(this, wxID_CANCEL, wxString::FromUTF8("中止"));
    top->Add(cancel, 0, wxALIGN_CENTER | wxBOTTOM, 10);
    SetSizerAndFit(top);
    // "中止" asks the worker to stop; the dialog stays until the run ends.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_progress.m_bCancel.store(1); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { m_progress.m_bCancel.store(1); });
}

wxString CdefwordProgressDlg::PercentText(double percent)
{
    const double whole = std::floor(percent);
    return wxString::FromUTF8(wxString::Format("%d.%02d", static_cast<int>(whole),
                                               static_cast<int>(std::floor((percent - whole) * 100)))
                                  .utf8_string() +
                              "％");
}

void CdefwordProgressDlg::showPercent(double percent)
{
    // The label is rewritten only when its two shown decimals change: 12.341 and 12.349 both give
    // 12.34. The bar moves only on a new whole percent, which avoids needless repainting.
    const double shown = std::floor(percent * 100) / 100;
    if (shown != m_dLastPercent) {
        m_percent->SetLabel(PercentText(percent));
        m_dLastPercent = shown;
    }
    const int position = static_cast<int>(std::floor(percent));
    if (position != m_nLastPos) {
        m_bar->SetValue(std::min(100, std::max(0, position)));
        m_nLastPos = position;
    }
}

void CdefwordProgressDlg::Open(const std::string& status)
{
    // Disables the program's other top-level windows while the run goes on, since Pump handles
    // user input in the middle of the work.
    m_disabler.emplace(this);
    if (!status.empty()) m_status->SetLabel(wxString::FromUTF8(status));
    if (GetParent()) CentreOnParent();
    showPercent(0);
    wxDialog::Show(true);
    // Paints at once; otherwise the window could stay blank until the first Pump.
    Update();
}

void CdefwordProgressDlg::Restart(const std::string& status)
{
    // Values that no real progress has, so the following showPercent(0) redraws both the label and
    // the bar.
    m_nLastPos = -1;
    m_dLastPercent = -1.0;
    m_status->SetLabel(wxString::FromUTF8(status));
    showPercent(0);
}

void CdefwordProgressDlg::Pump()
{
    showPercent(m_progress.GetPercent());
    // Lets the cancel click and repaints through. The argument true makes a nested Yield return
    // quietly instead of raising an error.
    if (wxTheApp) wxTheApp->Yield(true);
}

void CdefwordProgressDlg::Finish()
{
    // The other windows are enabled before this one is hidden, so that the focus can return to one
    // of them and not to another program.
    m_disabler.reset();
    wxDialog::Show(false);
    // Destroy deletes the window, so the dialog pointer must not be used after Finish.
    Destroy();
}

void InstallDefwordProgressDialogs()
{
    // Registers the maker of progress views, so the code that runs the work needs no knowledge of
    // wxWidgets dialogs.
    SetDefwordProgressFactory([](int resource, DdefwordProgress& progress) -> std::unique_ptr<IdefwordProgressView> {
        auto* dialog = new CdefwordProgressDlg(resource, progress);
        // The window deletes itself when it finishes; the run holds a view that forwards to it.
        struct Forward : IdefwordProgressView {
            explicit Forward(CdefwordProgressDlg* d) : dlg(d) {}
            void Open(const std::string& s) override { dlg->Open(s); }
            void Restart(const std::string& s) override { dlg->Restart(s); }
            void Pump() override { dlg->Pump(); }
            void Finish() override { dlg->Finish(); }
            // Not owned: destroying the view leaves the window alone, and only Finish removes it.
            CdefwordProgressDlg* dlg;
        };
        return std::make_unique<Forward>(dialog);
    });
}
