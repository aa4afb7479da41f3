#pragma once

#include "modules/wordcount/veskWaitEvent.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vesk {

// Result codes of the worker thread and its clients.
using HResult = int32_t;
constexpr HResult kOk = 0;
constexpr HResult kFail = static_cast<HResult>(0x80004005u);
constexpr HResult kOutOfMemory = static_cast<HResult>(0x8007000Eu);
// A full table (the invalid-parameter error).
constexpr HResult kInvalidParameter = static_cast<HResult>(0x80070057u);
// The thread did not end within the wait.
constexpr HResult kWaitTimeout = static_cast<HResult>(0x80070102u);

// A client of the worker thread, called on the thread when its handle is signalled.
class IWorkerThreadClient {
public:
    virtual ~IWorkerThreadClient() = default;
    virtual HResult Execute(uintptr_t parameter, WaitEvent* handle) = 0;
    // The handle left the table; the client releases it if it owns it.
    virtual HResult CloseHandle(WaitEvent* handle) = 0;
};

// A thread that sleeps on a table of at most 64 events: slot 0 ends it, slot 1 makes it copy the
// table again, every further slot belongs to a client whose Execute runs on the thread when the
// slot's event is signalled (the first signalled slot in table order goes first). The table is
// changed under a lock by the owner's thread, which hands each change over and waits until the
// thread has copied it; the thread itself never takes the lock. The thread owns only its own two
// events; the owner of any other event keeps it alive while it is in the table.
class FixedWorkerThread {
public:
    static constexpr size_t kMaxHandles = 64;

    FixedWorkerThread() = default;
    FixedWorkerThread(const FixedWorkerThread&) = delete;
    FixedWorkerThread& operator=(const FixedWorkerThread&) = delete;
    // Shuts the thread down, waiting for it.
    ~FixedWorkerThread();

    // Makes the two events of slots 0 and 1 and starts the thread; answers once the thread has
    // copied its table.
    HResult Initialize();
    // Appends the handle with its client (may be null) and parameter. kInvalidParameter when the
    // table is full (nothing added); with 3 or more handles the thread is refreshed and its result
    // answered.
    HResult AddHandle(WaitEvent* handle, IWorkerThreadClient* client, uintptr_t parameter);
    // Removes the handle, refreshes the thread and lets the client release the handle; kFail when the
    // handle is not in the table.
    HResult RemoveHandle(WaitEvent* handle);
    // Makes the thread copy the table again and waits until it has.
    HResult Refresh();
    // Ends the thread: signals slot 0 and waits up to waitMs for it; a thread that is still running
    // a client's call then is waited for all the same, since the table and the lock must outlive it
    // (the answer is then kWaitTimeout). Every handle is released and the table emptied. Does nothing
    // when no thread was started.
    HResult Shutdown(int waitMs);

    size_t GetHandleCount() const;
    bool IsRunning() const { return m_thread.joinable(); }

private:
    struct Client {
        IWorkerThreadClient* client = nullptr;
        uintptr_t parameter = 0;
    };

    void WorkerProc();
    int ThreadLoop();
    // The thread's copies of the table.
    void CopyTables();

    mutable std::mutex m_lock;
    std::vector<WaitEvent*> m_handles;
    std::vector<Client> m_clients;
    std::unique_ptr<WaitEvent> m_shutdown, m_refresh, m_refreshComplete, m_ended;
    std::thread m_thread;
    // Touched by the thread only.
    std::array<WaitEvent*, kMaxHandles> m_localHandles{};
    std::array<Client, kMaxHandles> m_localClients{};
    size_t m_localCount = 0;
};

}  // namespace vesk
