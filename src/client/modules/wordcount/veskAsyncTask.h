#pragma once

#include "modules/wordcount/veskFixedWorkerThread.h"
#include "modules/wordcount/veskWaitEvent.h"

#include <chrono>

namespace vesk {

// A piece of work run on a worker thread each time its start event is signalled. Registered, it is
// idle (the idle event signalled) until the thread picks the start event up; then the started event
// is signalled, Run goes, and the task is idle again. Signalling the start event during a run queues
// at most one further run. Start and the waits may be called from any thread.
class AsyncTask : public IWorkerThreadClient {
public:
    explicit AsyncTask(FixedWorkerThread& worker) : m_worker(worker) {}
    AsyncTask(const AsyncTask&) = delete;
    AsyncTask& operator=(const AsyncTask&) = delete;

    HResult Execute(uintptr_t parameter, WaitEvent* handle) override;
    // The task owns its events: nothing is released here.
    HResult CloseHandle(WaitEvent*) override { return kOk; }

    HResult Register();
    HResult Unregister();

    // Signals the start event and waits until the worker has begun the run (not for its end). One
    // caller at a time: the started event releases one wait per run.
    void Start();
    // Signals the start event only.
    void SignalStart() { m_start.Set(); }
    // True when no run is in progress within the time.
    bool WaitIdle(std::chrono::milliseconds timeout) { return m_idle.Wait(timeout); }

protected:
    // The task's work; an exception that escapes it is dropped.
    virtual void Run() = 0;

private:
    FixedWorkerThread& m_worker;
    WaitEvent m_start{false};
    WaitEvent m_idle{true};
    WaitEvent m_started{false};
};

}  // namespace vesk
