/*
 * Callers push jobs onto a queue under the mutex, and the worker thread takes them off the front
 * one by one.
 */
#include "lumeport/CengineWorker.h"

CengineWorker::CengineWorker() : m_thread([this] { loop(); }) {}

CengineWorker::~CengineWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void CengineWorker::Post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void CengineWorker::loop()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            // Checking the queue rather than m_stop means jobs left at shutdown are still run.
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
}
