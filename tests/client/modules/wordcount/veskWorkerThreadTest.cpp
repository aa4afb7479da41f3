/*
 * Exercises the wait events, the worker thread that waits on many handles for its clients, and the
 * tasks that run on such a thread. The tests signal from their own thread and read the effects
 * through atomics and events that the worker side sets. A worker is initialized before handles or
 * tasks are added to it and shut down at the end. Waits for something expected have long limits,
 * while short ones show that nothing happens.
 */
#include "modules/wordcount/veskAsyncTask.h"
#include "modules/wordcount/veskFixedWorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace vesk;
using namespace std::chrono_literals;

namespace {

// A client that counts its calls.
class CcountingClient : public IWorkerThreadClient {
public:
    HResult Execute(uintptr_t parameter, WaitEvent*) override
    {
        lastParameter = parameter;
        ++calls;
        // Set last, so a test that wakes on it already sees the new count and parameter.
        done.Set();
        return kFail;  // the thread ignores a client's result
    }
    HResult CloseHandle(WaitEvent*) override
    {
        ++closed;
        return kOk;
    }
    std::atomic<int> calls{0};
    std::atomic<int> closed{0};
    std::atomic<uintptr_t> lastParameter{0};
    // Auto reset: a successful wait uses up the signal, so a later wait can succeed only after
    // another call.
    WaitEvent done{false};
};

// A task whose run waits until the test lets it go.
class CgatedTask : public AsyncTask {
public:
    using AsyncTask::AsyncTask;
    WaitEvent gate{false};
    std::atomic<int> runs{0};

protected:
    void Run() override
    {
        ++runs;
        // The gate is auto reset too, so every run needs a Set of its own.
        gate.Wait();
    }
};

}  // namespace

TEST(veskWaitEvent, AutoResetReleasesOneWaitAndManualResetStays)
{
    // The first argument chooses manual reset, the second the initial state.
    WaitEvent automatic(false, true), manual(true, true);
    EXPECT_TRUE(automatic.Wait(0ms));
    EXPECT_FALSE(automatic.Wait(0ms));
    EXPECT_TRUE(manual.Wait(0ms));
    EXPECT_TRUE(manual.Wait(0ms));
    WaitEvent a(false), b(false, true), c(false, true);
    WaitEvent* table[] = {&a, nullptr, &b, &c};
    // The null entry at index 1 is skipped. Each wait consumes the event it reports, so b at index
    // 2 comes first, then c at 3, then nothing is left.
    EXPECT_EQ(WaitEvent::WaitAny(table, 4, 0ms), 2) << "the first signalled in table order";
    EXPECT_EQ(WaitEvent::WaitAny(table, 4, 0ms), 3);
    EXPECT_EQ(WaitEvent::WaitAny(table, 4, 0ms), WaitEvent::kTimeout);
}

TEST(veskFixedWorkerThread, CallsTheClientOfTheSignalledHandleOnItsThread)
{
    FixedWorkerThread worker;
    ASSERT_EQ(worker.Initialize(), kOk);
    EXPECT_EQ(worker.GetHandleCount(), 2u) << "shutdown and refresh";
    CcountingClient client;
    WaitEvent handle(false);
    ASSERT_EQ(worker.AddHandle(&handle, &client, 42), kOk);
    handle.Set();
    ASSERT_TRUE(client.done.Wait(5000ms));
    EXPECT_EQ(client.calls, 1);
    EXPECT_EQ(client.lastParameter, 42u);
    EXPECT_EQ(worker.RemoveHandle(&handle), kOk);
    EXPECT_EQ(client.closed, 1);
    EXPECT_EQ(worker.RemoveHandle(&handle), kFail) << "an unknown handle";
    handle.Set();
    EXPECT_FALSE(client.done.Wait(100ms)) << "a removed handle calls nobody";
    EXPECT_EQ(worker.Shutdown(10000), kOk);
    EXPECT_FALSE(worker.IsRunning());
}

TEST(veskFixedWorkerThread, HoldsAtMost64HandlesSoA63rdClientIsRefused)
{
    FixedWorkerThread worker;
    ASSERT_EQ(worker.Initialize(), kOk);
    CcountingClient client;
    std::vector<std::unique_ptr<WaitEvent>> handles;
    // Two of the 64 slots already belong to shutdown and refresh, which leaves 62.
    for (int i = 0; i < 62; ++i) {
        handles.push_back(std::make_unique<WaitEvent>(false));
        ASSERT_EQ(worker.AddHandle(handles.back().get(), &client, static_cast<uintptr_t>(i)), kOk) << i;
    }
    WaitEvent extra(false);
    EXPECT_EQ(worker.AddHandle(&extra, &client, 99), kInvalidParameter);
    EXPECT_EQ(worker.GetHandleCount(), 64u);
    // The last slot works.
    handles.back()->Set();
    ASSERT_TRUE(client.done.Wait(5000ms));
    EXPECT_EQ(client.lastParameter, 61u);
    EXPECT_EQ(worker.Shutdown(10000), kOk);
    EXPECT_EQ(client.closed, 62) << "shutdown releases every client's handle";
    EXPECT_EQ(worker.GetHandleCount(), 0u);
}

TEST(veskAsyncTask, TwoStartsDuringARunGiveExactlyOneMoreRun)
{
    FixedWorkerThread worker;
    ASSERT_EQ(worker.Initialize(), kOk);
    CgatedTask task(worker);
    ASSERT_EQ(task.Register(), kOk);
    EXPECT_TRUE(task.WaitIdle(0ms));
    task.Start();  // returns once the run has begun
    EXPECT_FALSE(task.WaitIdle(0ms));
    while (task.runs < 1)
        std::this_thread::sleep_for(1ms);
    // Two more signals while the first run waits at its gate.
    task.SignalStart();
    // Signals that arrive during a run merge into one pending run, so the count ends at 2, not 3.
    task.SignalStart();
    task.gate.Set();
    while (task.runs < 2)
        std::this_thread::sleep_for(1ms);
    // Set only after the second run has begun: two early Sets of an auto-reset event could
    // collapse into one and leave that run blocked.
    task.gate.Set();
    ASSERT_TRUE(task.WaitIdle(5000ms));
    // Leaves time for an unwanted third run to show itself.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(task.runs, 2);
    EXPECT_TRUE(task.WaitIdle(0ms));
    EXPECT_EQ(task.Unregister(), kOk);
    EXPECT_EQ(worker.Shutdown(10000), kOk);
}

TEST(veskFixedWorkerThread, ShutdownWaitsForARunningClientEvenPastItsTime)
{
    FixedWorkerThread worker;
    ASSERT_EQ(worker.Initialize(), kOk);
    CgatedTask task(worker);
    ASSERT_EQ(task.Register(), kOk);
    task.Start();
    std::thread opener([&task] {
        std::this_thread::sleep_for(200ms);
        task.gate.Set();
    });
    // The gate opens after about 200 ms, far past the 10 ms limit: the result reports the timeout,
    // yet the call returns only when the thread is done.
    EXPECT_EQ(worker.Shutdown(10), kWaitTimeout);
    EXPECT_FALSE(worker.IsRunning()) << "the thread had ended when Shutdown returned";
    EXPECT_TRUE(task.WaitIdle(0ms));
    // Joined before the task goes out of scope, because the opener holds a reference to it.
    opener.join();
}
