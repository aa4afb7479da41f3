#pragma once

#include <memory>
#include <string>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "modules/assist/AutoAlignRun.h"

class AutoAlignMgr;
class CdataNBase;
class wxGauge;
class wxStaticText;

// The progress dialog 891 "自動アライン" of an alignment run: the button 6732 ("キャンセル"), the
// bar 6730 and the text 6731 ("進行状況(n％)"), refreshed by a 100 ms timer. It ends with wxID_OK
// when the run succeeded and wxID_CANCEL otherwise, never before the worker thread has ended: Esc,
// the close box and the button ask the run to stop and the dialog keeps pumping events until the
// worker is done.
class AutoAlignDlg : public wxDialog {
public:
    enum { kTemplate = 891, kBar = 6730, kText = 6731, kButton = 6732, kTimer = 1 };

    AutoAlignDlg(wxWindow* parent, AutoAlignMgr& mgr, CdataNBase& doc);
    ~AutoAlignDlg() override;

    int ShowModal() override;
    AutoAlignRun& GetRun() { return *m_pRun; }

private:
    void onTimer(wxTimerEvent&);
    void finish(AutoAlignRun::Outcome outcome);

    AutoAlignMgr& m_mgr;
    CdataNBase& m_doc;
    std::unique_ptr<AutoAlignRun> m_pRun;
    wxTimer m_timer;
    wxGauge* m_bar = nullptr;
    wxStaticText* m_text = nullptr;
};

// The starter of both places that align: runs the dialog over doc with the manager (its cancel
// flag and status reset first) and, when it ends with OK, rebuilds the pairs. Returns the pairs
// made, or 0 when the run failed or was cancelled; message gets the manager's error text then, or
// after a rebuild a note of indexes the library gave outside the lists.
int32_t RunAutoAlignDialog(wxWindow* parent, AutoAlignMgr& mgr, CdataNBase& doc, std::string& message);
