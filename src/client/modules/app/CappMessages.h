#pragma once

#include <any>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modules/settings/RegisteredMessages.h"

namespace CappMessage {

// Commands and notices between the program's own windows and threads: a target (an opaque
// window token of this process), a command id and a typed payload.
struct Posted {
    const void* target = nullptr;
    unsigned id = 0;
    std::any payload;
    bool timer = false;  // the expiry of a timer with this id
};
}  // namespace CappMessage

// One queue for the posted commands and the timers of the program. Any thread may post; the GUI
// thread drains (wx after each wake-up, tests by hand). Timers run on the clock given, so tests
// can move time. Nothing crosses a process: a target is only ever a window of this one.
class CappCommandQueue {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit CappCommandQueue(Clock clock = [] { return std::chrono::steady_clock::now(); });

    void Post(const void* target, unsigned id, std::any payload = {});
    // A repeating timer (once: a single expiry); setting an existing timer again restarts it.
    void SetTimer(const void* target, unsigned id, std::chrono::milliseconds interval, bool once = false);
    void KillTimer(const void* target, unsigned id);
    // A window that goes: its posts and timers go with it.
    void RemoveTarget(const void* target);

    // The posts in their order, then the timers that expired by now (each once per drain).
    std::vector<CappMessage::Posted> Drain();
    // When the next timer expires, if any runs.
    std::optional<std::chrono::steady_clock::time_point> NextDue() const;
    // Called (on the posting thread) after each post, so the owner can schedule a drain.
    void SetWakeup(std::function<void()> wakeup);

private:
    struct Timer {
        const void* target;
        unsigned id;
        std::chrono::milliseconds interval;
        std::chrono::steady_clock::time_point due;
        bool once;
    };

    Clock m_clock;
    mutable std::mutex m_mutex;
    std::vector<CappMessage::Posted> m_posts;
    std::vector<Timer> m_timers;
    std::function<void()> m_wakeup;
};
