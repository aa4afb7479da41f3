#include "modules/app/CappMessages.h"

#include <algorithm>
#include <map>

CappCommandQueue::CappCommandQueue(Clock clock) : m_clock(std::move(clock)) {}

void CappCommandQueue::Post(const void* target, unsigned id, std::any payload)
{
    std::function<void()> wakeup;
    {
        std::lock_guard lock(m_mutex);
        m_posts.push_back({target, id, std::move(payload), false});
        wakeup = m_wakeup;
    }
    if (wakeup)
        wakeup();
}

void CappCommandQueue::SetTimer(const void* target, unsigned id, std::chrono::milliseconds interval, bool once)
{
    std::lock_guard lock(m_mutex);
    const auto due = m_clock() + interval;
    for (auto& timer : m_timers)
        if (timer.target == target && timer.id == id) {
            timer = {target, id, interval, due, once};
            return;
        }
    m_timers.push_back({target, id, interval, due, once});
}

void CappCommandQueue::KillTimer(const void* target, unsigned id)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_timers, [&](const Timer& t) { return t.target == target && t.id == id; });
}

void CappCommandQueue::RemoveTarget(const void* target)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_posts, [&](const CappMessage::Posted& p) { return p.target == target; });
    std::erase_if(m_timers, [&](const Timer& t) { return t.target == target; });
}

std::vector<CappMessage::Posted> CappCommandQueue::Drain()
{
    std::lock_guard lock(m_mutex);
    std::vector<CappMessage::Posted> out = std::move(m_posts);
    m_posts.clear();
    const auto now = m_clock();
    for (auto& timer : m_timers) {
        if (timer.due > now)
            continue;
        out.push_back({timer.target, timer.id, {}, true});
        // A late drain fires once, not once per missed interval.
        timer.due = now + timer.interval;
    }
    std::erase_if(m_timers, [&](const Timer& t) {
        return t.once && std::any_of(out.begin(), out.end(), [&](const CappMessage::Posted& p) {
            return p.timer && p.target == t.target && p.id == t.id;
        });
    });
    return out;
}

std::optional<std::chrono::steady_clock::time_point> CappCommandQueue::NextDue() const
{
    std::lock_guard lock(m_mutex);
    std::optional<std::chrono::steady_clock::time_point> next;
    for (const auto& timer : m_timers)
        if (!next || timer.due < *next)
            next = timer.due;
    return next;
}

void CappCommandQueue::SetWakeup(std::function<void()> wakeup)
{
    std::lock_guard lock(m_mutex);
    m_wakeup = std::move(wakeup);
}
