#pragma once

// Waiting for what another thread or process does in its own time: poll the condition until it
// holds or a deadline passes, rather than sleeping for a guess that a loaded machine outlasts.

#include <chrono>
#include <functional>
#include <thread>

// Polls until the condition holds or the time is up; answers the condition's last value.
inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
