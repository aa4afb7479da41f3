#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace vesk {

// A waitable event: auto-reset (a successful wait clears it, so each signal releases one wait) or
// manual-reset (it stays signalled until Reset). A thread can wait for any one of several events,
// the first signalled in table order winning. Safe for concurrent use from any thread.
class WaitEvent {
public:
    static constexpr int kTimeout = -1;

    explicit WaitEvent(bool manualReset, bool signalled = false) : m_bManualReset(manualReset), m_bSignalled(signalled) {}
    WaitEvent(const WaitEvent&) = delete;
    WaitEvent& operator=(const WaitEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    // True when the event was signalled within the time; a negative time waits without end.
    bool Wait(std::chrono::milliseconds timeout = std::chrono::milliseconds(-1));
    // Waits for the first signalled event of the table (null entries are never signalled) and
    // answers its index, or kTimeout when none was signalled within the time.
    static int WaitAny(WaitEvent* const* events, size_t count,
                       std::chrono::milliseconds timeout = std::chrono::milliseconds(-1));

private:
    // One lock and one condition for every event, so that a wait can cover several of them.
    static std::mutex s_lock;
    static std::condition_variable s_changed;

    const bool m_bManualReset;
    bool m_bSignalled;
};

}  // namespace vesk
