/*
 * Implements events whose flags all sit behind one shared lock and condition. Set raises a flag
 * and wakes the waiters, and WaitAny, which Wait also uses, rechecks its own table on each wake.
 */
#include "modules/wordcount/veskWaitEvent.h"

namespace vesk {

std::mutex WaitEvent::s_lock;
std::condition_variable WaitEvent::s_changed;

void WaitEvent::Set()
{
    {
        std::lock_guard<std::mutex> lock(s_lock);
        m_bSignalled = true;
    }
    // Waiters for different events share the condition, so waking just one could pick a thread
    // whose table lacks this event.
    s_changed.notify_all();
}

void WaitEvent::Reset()
{
    std::lock_guard<std::mutex> lock(s_lock);
    m_bSignalled = false;
}

bool WaitEvent::IsSet() const
{
    std::lock_guard<std::mutex> lock(s_lock);
    return m_bSignalled;
}

bool WaitEvent::Wait(std::chrono::milliseconds timeout)
{
    WaitEvent* self = this;
    return WaitAny(&self, 1, timeout) == 0;
}

int WaitEvent::WaitAny(WaitEvent* const* events, size_t count, std::chrono::milliseconds timeout)
{
    int found = kTimeout;
    auto signalled = [&] {
        for (size_t i = 0; i < count; ++i) {
            if (events[i] && events[i]->m_bSignalled) {
                found = static_cast<int>(i);
                return true;
            }
        }
        return false;
    };
    std::unique_lock<std::mutex> lock(s_lock);
    if (timeout.count() < 0)
        s_changed.wait(lock, signalled);
    else if (!s_changed.wait_for(lock, timeout, signalled))
        return kTimeout;
    // The lock is still held here, so two waiters cannot both consume one auto-reset signal.
    if (!events[found]->m_bManualReset)
        events[found]->m_bSignalled = false;
    return found;
}

}  // namespace vesk
