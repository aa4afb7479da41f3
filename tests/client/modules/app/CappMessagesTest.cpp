/*
 * Checks a command queue that hands out posted messages and expired timers in one drain, and two
 * constant tables indexed by edition. The timer test moves a fake clock by hand, so due times are
 * exact and nothing sleeps. The thread test uses the default clock and real threads, with one
 * thread draining while four post.
 */
#include "modules/app/CappConstants.h"
#include "modules/app/CappMessages.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

struct FakeClock {
    std::chrono::steady_clock::time_point now{};
    CappCommandQueue::Clock Fn()
    {
        // The lambda holds a pointer to this object, so the clock must outlive the queue and stay
        // where it is.
        return [this] { return now; };
    }
};

std::vector<unsigned> idsOf(const std::vector<CappMessage::Posted>& posted)
{
    std::vector<unsigned> ids;
    for (const auto& p : posted)
        ids.push_back(p.id);
    return ids;
}

}  // namespace

TEST(CappCommandQueue, PostsArriveInOrderWithTheirPayloadThenExpiredTimers)
{
    FakeClock clock;
    CappCommandQueue queue(clock.Fn());
    int frame = 0, view = 0;
    queue.SetTimer(&frame, 2008, 1000ms);
    queue.SetTimer(&frame, 2013, 200ms, true);
    queue.Post(&view, 36042, std::string("answer"));
    queue.Post(&frame, 36022);

    auto first = queue.Drain();
    EXPECT_EQ(idsOf(first), (std::vector<unsigned>{36042, 36022}));
    EXPECT_EQ(std::any_cast<std::string>(first[0].payload), "answer");
    EXPECT_EQ(first[0].target, &view);

    clock.now += 250ms;
    EXPECT_EQ(idsOf(queue.Drain()), (std::vector<unsigned>{2013}));
    clock.now += 5000ms;  // a late drain: the repeating timer fires once, the one-shot is gone
    auto late = queue.Drain();
    EXPECT_EQ(idsOf(late), (std::vector<unsigned>{2008}));
    EXPECT_TRUE(late[0].timer);
    ASSERT_TRUE(queue.NextDue());
    // The repeat counts from the late drain at 5250 ms, so it is next due at 6250 ms, not at 6000
    // ms.
    EXPECT_EQ(*queue.NextDue(), clock.now + 1000ms);

    queue.Post(&frame, 1);
    queue.Post(&view, 2);
    // Removal drops the frame's waiting message 1 and its repeating timer, but leaves the view's
    // message 2.
    queue.RemoveTarget(&frame);
    clock.now += 2000ms;
    EXPECT_EQ(idsOf(queue.Drain()), (std::vector<unsigned>{2}));
    EXPECT_FALSE(queue.NextDue());
}

TEST(CappCommandQueue, ThreadsPostWhileTheOwnerDrainsAndNothingIsLost)
{
    CappCommandQueue queue;
    std::atomic<int> wakeups{0};
    queue.SetWakeup([&] { ++wakeups; });
    int target = 0;
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // The id carries both numbers: thread 3's post 42 is 3042, taken apart below by / and
            // %.
            for (unsigned i = 0; i < 500; ++i)
                queue.Post(&target, t * 1000 + i);
        });
    std::size_t received = 0;
    std::vector<unsigned> last(4, 0);
    bool ordered = true;
    // A lost post would keep this loop running forever rather than fail an expectation.
    while (received < 2000) {
        for (const auto& p : queue.Drain()) {
            const unsigned thread = p.id / 1000, i = p.id % 1000;
            ordered = ordered && (i == 0 || i == last[thread] + 1);
            last[thread] = i;
            ++received;
        }
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(received, 2000u);
    EXPECT_TRUE(ordered) << "each thread's posts keep their order";
    // One wakeup per post, read after the joins so that no poster is still between queueing and
    // counting.
    EXPECT_EQ(wakeups.load(), 2000);
}

TEST(CappConst, EditionTablesFollowTheEditionOrderEjFirst)
{
    constexpr int kRuk = 1;
    // The index is edition * 2 + direction, so 1 * 2 + 0 is entry 2.
    EXPECT_STREQ(CappConst::kUserDictFolders[kRuk * 2 + 0], "ej/rukuser");
    EXPECT_STREQ(CappConst::kLearningDictFolders[kRuk * 2 + 1], "je/learn");
    EXPECT_STREQ(CappConst::kPartOfSpeechNames[1][7], "不定");
    EXPECT_STREQ(CappConst::kPartOfSpeechNames[1][8], "");
}
