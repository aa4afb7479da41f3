/*
 * Runs a piece of work on its own thread while the calling thread keeps a progress window alive.
 * The two sides meet only in the atomics of DdefwordProgress until the join, after which the
 * result may be read. The window comes from a factory kept under a mutex.
 */
#include "modules/defword/CdefwordRun.h"

#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

namespace {

std::mutex& factoryMutex()
{
    static std::mutex mutex;
    return mutex;
}

DdefwordProgressFactory& factory()
{
    static DdefwordProgressFactory made;
    return made;
}

}  // namespace

void DdefwordProgress::SetPercent(double percent)
{
    // Written as a negation so that NaN, which fails every comparison, also becomes 0. Fractions
    // are cut: 12.345 is stored as 1234.
    if (!(percent >= 0)) percent = 0;
    if (percent > 100) percent = 100;
    m_nHundredths.store(static_cast<int>(std::floor(percent * 100)));
}

void SetDefwordProgressFactory(DdefwordProgressFactory made)
{
    std::lock_guard lock(factoryMutex());
    factory() = std::move(made);
}

std::unique_ptr<IdefwordProgressView> MakeDefwordProgressView(int resource, DdefwordProgress& progress)
{
    std::lock_guard lock(factoryMutex());
    // The factory runs with the mutex held, so it must not call back into either factory function.
    return factory() ? factory()(resource, progress) : nullptr;
}

int RunDefwordWorker(DdefwordProgress& progress, IdefwordProgressView* view,
                     const std::function<int(DdefwordProgress&)>& work, int minimumMs)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // Set before the thread exists; otherwise the loop below could see 0 and stop pumping at once.
    progress.m_bRunning.store(1);
    int result = -1;
    std::thread worker([&] {
        try {
            result = work(progress);
        } catch (...) {
            result = -1;
        }
        progress.m_bRunning.store(0);
    });
    while (progress.m_bRunning.load() != 0) {
        if (view) view->Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(view ? 5 : 1));
    }
    worker.join();
    if (view) view->Pump();
    const auto elapsed = Clock::now() - start;
    const auto minimum = std::chrono::milliseconds(minimumMs);
    // Work that took 120 ms with a minimum of 500 waits another 380 ms, without pumping.
    if (elapsed < minimum) std::this_thread::sleep_for(minimum - elapsed);
    return result;
}
