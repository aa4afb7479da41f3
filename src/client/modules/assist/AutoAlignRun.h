#pragma once

#include <atomic>
#include <thread>

class AutoAlignMgr;
class CdataNBase;

// One alignment run as its progress dialog drives it: the texts are copied on the GUI thread, the
// library runs on a worker thread, and the dialog's timer asks how it ends. The dialog never ends
// while the worker runs: closing it (Esc, its close box, the button) only asks the library to
// stop, and the end comes on the first tick after the worker has finished. GUI thread only,
// except for the worker itself.
class AutoAlignRun {
public:
    enum Outcome { kRunning, kOk, kCancel };

    explicit AutoAlignRun(AutoAlignMgr& mgr) : m_mgr(mgr) {}
    // Waits for a worker still running.
    ~AutoAlignRun();
    AutoAlignRun(const AutoAlignRun&) = delete;
    AutoAlignRun& operator=(const AutoAlignRun&) = delete;

    // Copies the document's texts and starts the worker; a manager that is not ready fails at once
    // (status 7) and the first tick ends the run.
    void Start(CdataNBase& doc);
    // The timer: kOk when the worker has ended with success, kCancel when it has ended with failure
    // or after a close request; kRunning while it works.
    Outcome Tick();
    // The dialog's button: kOk once the run has succeeded; otherwise the library is asked to stop.
    Outcome OnButton();
    // Esc or the close box: asks the library to stop; the run ends with kCancel on a later tick.
    void RequestClose();
    bool IsClosing() const { return m_bClosing; }
    bool WorkerEnded() const { return m_bEnded; }

private:
    bool joinIfEnded();

    AutoAlignMgr& m_mgr;
    std::thread m_worker;
    std::atomic<bool> m_bEnded{true};
    bool m_bClosing = false;
};
