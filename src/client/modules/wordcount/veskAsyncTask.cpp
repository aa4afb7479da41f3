#include "modules/wordcount/veskAsyncTask.h"

namespace vesk {

HResult AsyncTask::Execute(uintptr_t, WaitEvent* handle)
{
    if (handle != &m_start)
        return kOk;
    m_idle.Reset();
    m_started.Set();
    try {
        Run();
    } catch (...) {
        // The task's own Execute never fails: its body reports its failures itself.
    }
    m_idle.Set();
    return kOk;
}

HResult AsyncTask::Register()
{
    m_idle.Set();
    return m_worker.AddHandle(&m_start, this, 0);
}

HResult AsyncTask::Unregister() { return m_worker.RemoveHandle(&m_start); }

void AsyncTask::Start()
{
    SignalStart();
    m_started.Wait();
}

}  // namespace vesk
