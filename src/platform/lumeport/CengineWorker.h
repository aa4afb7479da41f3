#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <type_traits>

// The one thread that makes the engine calls of the process. Jobs run one at a time in the order
// they were posted. Post returns at once; Run waits for its job and hands back the result (called
// on the worker itself, it runs the job in place). The destructor lets the queued jobs finish and
// joins the thread. Thread-safe.
class CengineWorker {
public:
    CengineWorker();
    ~CengineWorker();
    CengineWorker(const CengineWorker&) = delete;
    CengineWorker& operator=(const CengineWorker&) = delete;

    void Post(std::function<void()> job);

    template <class F>
    auto Run(F f) -> std::invoke_result_t<F>
    {
        if (IsWorkerThread())
            return f();
        std::packaged_task<std::invoke_result_t<F>()> task(std::move(f));
        auto result = task.get_future();
        Post([&task] { task(); });
        return result.get();
    }

    bool IsWorkerThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    void loop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stop = false;
    std::thread m_thread;
};
