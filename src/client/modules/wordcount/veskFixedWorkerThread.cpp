/*
 * Runs one thread that waits on a table of events and calls the client registered for the one that
 * fires. Owners change the shared tables under the lock, while the worker waits on private copies;
 * the refresh event asks for a new copy and refreshComplete confirms it. Slot 0 is shutdown, slot
 * 1 is refresh and clients start at slot 2, so Initialize has to run before any client adds a
 * handle.
 */
#include "modules/wordcount/veskFixedWorkerThread.h"

#include <algorithm>
#include <chrono>

namespace vesk {

FixedWorkerThread::~FixedWorkerThread() { Shutdown(10000); }

HResult FixedWorkerThread::Initialize()
{
    if (m_thread.joinable())
        return kOk;
    m_refreshComplete = std::make_unique<WaitEvent>(false);
    m_ended = std::make_unique<WaitEvent>(true);
    m_shutdown = std::make_unique<WaitEvent>(false);
    m_refresh = std::make_unique<WaitEvent>(false);
    HResult result = AddHandle(m_shutdown.get(), nullptr, 0);
    if (result == kOk)
        result = AddHandle(m_refresh.get(), nullptr, 0);
    if (result != kOk) {
        Shutdown(10000);
        return result;
    }
    try {
        m_thread = std::thread([this] { WorkerProc(); });
    } catch (const std::system_error&) {
        Shutdown(10000);
        return kFail;
    }
    // Consumes the signal of the worker's first copy. Left pending, it could release a later
    // AddHandle before its handle was copied.
    m_refreshComplete->Wait();
    return kOk;
}

// Not to be called from a client's Execute: it would wait for a copy that only the worker, busy in
// that call, can make.
HResult FixedWorkerThread::AddHandle(WaitEvent* handle, IWorkerThreadClient* client, uintptr_t parameter)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_handles.size() >= kMaxHandles)
        return kInvalidParameter;
    try {
        m_handles.push_back(handle);
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
    try {
        m_clients.push_back({client, parameter});
    } catch (const std::bad_alloc&) {
        // Handles and clients are paired by index, so both vectors must keep the same length.
        m_handles.pop_back();
        return kOutOfMemory;
    }
    // The first two entries are the control events, added before the thread exists; its first copy
    // picks them up.
    if (m_handles.size() >= 3 && m_thread.joinable()) {
        m_refresh->Set();
        m_refreshComplete->Wait();
    }
    return kOk;
}

HResult FixedWorkerThread::RemoveHandle(WaitEvent* handle)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = std::find(m_handles.begin(), m_handles.end(), handle);
    if (it == m_handles.end())
        return kFail;
    const auto index = it - m_handles.begin();
    const Client client = m_clients[static_cast<size_t>(index)];
    m_handles.erase(it);
    m_clients.erase(m_clients.begin() + index);
    // The worker copies only between runs, so after this wait it has finished any Execute in
    // progress and no longer waits on the handle. CloseHandle may then release it.
    if (m_thread.joinable()) {
        m_refresh->Set();
        m_refreshComplete->Wait();
    }
    if (client.client)
        client.client->CloseHandle(handle);
    return kOk;
}

HResult FixedWorkerThread::Refresh()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_thread.joinable())
        return kOk;
    m_refresh->Set();
    m_refreshComplete->Wait();
    return kOk;
}

HResult FixedWorkerThread::Shutdown(int waitMs)
{
    HResult result = kOk;
    if (m_thread.joinable()) {
        m_shutdown->Set();
        if (!m_ended->Wait(std::chrono::milliseconds(std::max(0, waitMs))))
            result = kWaitTimeout;
        // The time limit affects only the result: with waitMs 10000 and a run of 12 seconds, this
        // still waits for the end and returns kWaitTimeout. The handles are closed only after the
        // join, when the worker can no longer use them.
        m_thread.join();
    }
    std::lock_guard<std::mutex> lock(m_lock);
    for (size_t i = 0; i < m_handles.size(); ++i) {
        if (m_clients[i].client)
            m_clients[i].client->CloseHandle(m_handles[i]);
    }
    m_handles.clear();
    m_clients.clear();
    return result;
}

size_t FixedWorkerThread::GetHandleCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_handles.size();
}

void FixedWorkerThread::CopyTables()
{
    // The owner holds the lock while it waits for this copy, so the table cannot change under it.
    m_localHandles.fill(nullptr);
    // WaitAny gets the whole array, so slots beyond the count must not keep removed handles. Going
    // from four handles to three leaves slot 3 null.
    m_localClients.fill({});
    m_localCount = m_handles.size();
    std::copy(m_handles.begin(), m_handles.end(), m_localHandles.begin());
    std::copy(m_clients.begin(), m_clients.end(), m_localClients.begin());
    m_refreshComplete->Set();
}

int FixedWorkerThread::ThreadLoop()
{
    CopyTables();
    for (;;) {
        const int slot = WaitEvent::WaitAny(m_localHandles.data(), kMaxHandles);
        if (slot == 0)
            return 0;
        if (slot == 1) {
            CopyTables();
            continue;
        }
        if (slot < 2 || static_cast<size_t>(slot) >= m_localCount)
            return 1;
        // The reference stays valid during Execute, since only this thread rewrites the local
        // table.
        const Client& client = m_localClients[static_cast<size_t>(slot)];
        if (client.client)
            client.client->Execute(client.parameter, m_localHandles[static_cast<size_t>(slot)]);
    }
}

void FixedWorkerThread::WorkerProc()
{
    try {
        ThreadLoop();
    } catch (...) {
        // An escaping exception ends the thread, as a failed wait does.
    }
    // Reached on every way out of the loop, so Shutdown's timed wait also ends after an exception.
    m_ended->Set();
}

}  // namespace vesk
