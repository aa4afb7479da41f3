#pragma once

#include "modules/defword/CdefwordRun.h"

#include <memory>
#include <optional>

#include <wx/dialog.h>
#include <wx/utils.h>

class wxGauge;
class wxStaticText;

// The progress dialog of a defined-word run: 802 "定義語の抽出" (label "抽出処理：") or 803
// "訳振り処理" (a status text), a bar, the percentage and "中止". Modeless over the window that
// was in the foreground, which stays disabled while the dialog exists. It reads the run's progress
// on the GUI thread only; "中止" sets the run's cancel flag and leaves the dialog open.
class CdefwordProgressDlg : public wxDialog, public IdefwordProgressView {
public:
    CdefwordProgressDlg(int resource, DdefwordProgress& progress);

    void Open(const std::string& status) override;
    void Restart(const std::string& status) override;
    void Pump() override;
    void Finish() override;

    // The percentage as shown: "%d.%02d％".
    static wxString PercentText(double percent);

private:
    void showPercent(double percent);

    DdefwordProgress& m_progress;
    std::optional<wxWindowDisabler> m_disabler;
    wxStaticText* m_status = nullptr;
    wxGauge* m_bar = nullptr;
    wxStaticText* m_percent = nullptr;
    int m_nLastPos = -1;
    double m_dLastPercent = -1.0;
};

// Makes the defined-word runs show their progress dialogs.
void InstallDefwordProgressDialogs();
