/*
 * Runs AutoAlignMgr::Align on a worker thread and lets the GUI thread poll for its end. m_bEnded,
 * set after Align returns, tells when the thread can be joined without holding up the GUI; the
 * status then picks the outcome.
 */
#include "modules/assist/AutoAlignRun.h"

#include "modules/assist/AutoAlignMgr.h"

AutoAlignRun::~AutoAlignRun()
{
    if (m_worker.joinable()) {
        m_mgr.Cancel();
        m_worker.join();
    }
}

void AutoAlignRun::Start(CdataNBase& doc)
{
    m_bClosing = false;
    if (!m_mgr.Prepare(doc))
        return;
    // Must precede the thread: set afterwards, it could overwrite the worker's true and the run
    // would never end.
    m_bEnded = false;
    m_worker = std::thread([this] {
        m_mgr.Align();
        m_bEnded = true;
    });
}

bool AutoAlignRun::joinIfEnded()
{
    if (!m_bEnded)
        return false;
    if (m_worker.joinable())
        m_worker.join();
    return true;
}

AutoAlignRun::Outcome AutoAlignRun::Tick()
{
    if (!joinIfEnded())
        return kRunning;
    if (m_bClosing)
        return kCancel;
    switch (m_mgr.GetStatus()) {
    case AutoAlignMgr::kSucceeded: return kOk;
    case AutoAlignMgr::kFailed: return kCancel;
    default: return kRunning;
    }
}

AutoAlignRun::Outcome AutoAlignRun::OnButton()
{
    if (m_mgr.GetStatus() == AutoAlignMgr::kSucceeded && joinIfEnded())
        return kOk;
    m_mgr.Cancel();
    return kRunning;
}

void AutoAlignRun::RequestClose()
{
    m_bClosing = true;
    m_mgr.Cancel();
}
