/*
 * Pins the numeric results of the frame's pane layout, progress text and window activation without
 * opening a window. The geometry calls are pure functions of mode, height, split and bar size, so
 * they are compared with plain rectangles and placements. The progress object takes its clock as a
 * callback, and the tests move time by changing a local variable. Activation writes through an
 * engine access interface, and a recording stub turns those calls into strings so that their order
 * can be compared too.
 */
#include "modules/frame/CframeActivation.h"
#include "modules/frame/CframeProgress.h"
#include "modules/frame/CframeViewGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace G = CframeViewGeometry;

// Rectangles are x, y, width, height. The title strip takes the first 23 rows, and panes plus bar
// fill the rest exactly: with split 200, 23 + 177 + 6 + 194 = 400. An unshown pane is an empty
// rectangle.
TEST(CframeViewGeometry, ModesPlaceThePanesAndTheBar)
{
    struct Case {
        int mode, split;
        G::Rect upper, bar, lower;
    };
    // A view 600 x 400 with a 6-pixel bar.
    const Case cases[] = {
        {3, 0, {}, {0, 23, 600, 6}, {0, 29, 600, 371}},
        {1, 0, {0, 23, 600, 371}, {0, 394, 600, 6}, {}},
        {2, 200, {0, 23, 600, 177}, {0, 200, 600, 6}, {0, 206, 600, 194}},
    };
    for (const auto& c : cases) {
        const auto layout = G::Arrange(c.mode, 600, 400, c.split, 6);
        EXPECT_EQ(layout.upper, c.upper) << c.mode;
        EXPECT_EQ(layout.bar, c.bar) << c.mode;
        EXPECT_EQ(layout.lower, c.lower) << c.mode;
    }
}

TEST(CframeViewGeometry, DropPositionDecidesTheMode)
{
    const int height = 400, minimum = 36, bar = 6;
    struct Case {
        int y;
        G::Placement expected;
    };
    // The minimum is inclusive on both sides: 36 still splits, and so does 364, because 400 - 364
    // = 36. The clamp limit 371 is 400 - 23 - 6.
    const Case cases[] = {
        {-5, {3, G::kSplitLower}},     // above the view: the title strip, closer than the minimum
        {20, {3, G::kSplitLower}},
        {36, {2, 36}},
        {180, {2, 180}},
        {364, {2, 364}},
        {390, {1, G::kSplitUpper}},    // clamped to 371, closer to the bottom than the minimum
    };
    for (const auto& c : cases)
        EXPECT_EQ(G::Drop(c.y, height, minimum, bar), c.expected) << c.y;
    // A large minimum: a drop near the bottom hides the lower pane.
    EXPECT_EQ(G::Drop(330, height, 80, bar), (G::Placement{1, G::kSplitUpper}));
}

TEST(CframeViewGeometry, ResizeAndDoubleClick)
{
    // Shrinking a split view below split + minimum shows the upper pane alone; growing restores it.
    EXPECT_EQ(G::ModeAfterResize(2, 200, 180, 36), 1);
    // The split is kept while the lower pane is hidden, so 400 >= 180 + 36 brings mode 2 back at
    // the same place.
    EXPECT_EQ(G::ModeAfterResize(1, 400, 180, 36), 2);
    EXPECT_EQ(G::ModeAfterResize(1, 4000, G::kSplitUpper, 36), 1) << "dragged to the bottom stays single";
    EXPECT_EQ(G::ModeAfterResize(3, 50, 180, 36), 3);
    // A new window (mode 3) splits in the middle and returns.
    const auto split = G::DoubleClick(3, 3, 400, 0);
    // Integer division gives 423 / 2 = 211, the middle of the area below the title strip.
    EXPECT_EQ(split, (G::Placement{2, (23 + 400) / 2}));
    EXPECT_EQ(G::DoubleClick(2, 3, 400, split.split), (G::Placement{3, G::kSplitLower}));
    EXPECT_EQ(G::ClampTrack(-4, 400, 6), 0);
    // The bar's top stops at 400 - 6 = 394, so the whole bar stays inside the view.
    EXPECT_EQ(G::ClampTrack(500, 400, 6), 394);
}

TEST(CframeProgress, TextsOnAFakeClock)
{
    std::int64_t now = 1000;
    // The lambda captures now by reference, so each later change to it is the time the object
    // sees.
    CframeProgress progress([&] { return now; });
    EXPECT_EQ(progress.ShowProgress(0, 4, "翻訳中", true, 3000, 0), 0);
    EXPECT_EQ(progress.GetText(), "翻訳中");
    EXPECT_EQ(progress.GetPercent(), 0);
    now += 1250;
    // The return value is the milliseconds since step 0. The text shows 1250 ms as 1.2 seconds,
    // and 1 of 3 gives 33 percent.
    EXPECT_EQ(progress.ShowProgress(1, 3, "翻訳中", true, 3000, 0), 1250);
    EXPECT_EQ(progress.GetText(), "翻訳中(1.2秒経過)");
    EXPECT_EQ(progress.GetPercent(), 33);
    progress.ShowProgress(2, 3, "翻訳中", false, 3000, 0);
    EXPECT_EQ(progress.GetText(), "翻訳中");
    now += 1250;
    // Step equal to total ends the run: the text changes to the time taken and the percentage
    // becomes -1.
    EXPECT_EQ(progress.ShowProgress(3, 3, "翻訳中", true, 3000, 0), 2500);
    EXPECT_EQ(progress.GetText(), "翻訳中(処理に要した時間 2.5秒)");
    EXPECT_EQ(progress.GetPercent(), -1) << "the bar goes at the end";
    EXPECT_EQ(progress.GetClearDelay(), 3000u);
    progress.Clear();
    EXPECT_EQ(progress.GetText(), "");

    progress.ShowProgress(0, 2, "x", true, 100, 0);
    now += 500;
    // The last argument is time from elsewhere that is added in: 500 + 1500 ms gives 2.0. The 2500
    // ms of the earlier run are not counted.
    progress.ShowProgress(2, 2, "x", true, 100, 1500);
    EXPECT_EQ(progress.GetText(), "翻訳処理時間の合計 2.0秒");
}

struct RecordingAccess : IdocEngineAccess {
    std::vector<std::string> calls;
    // A marker address with no object behind it. It may be compared but must not be dereferenced.
    CengineAccessBase* next = reinterpret_cast<CengineAccessBase*>(0x1000);
    CengineAccessBase* Connect(int direction, const void*, int timeout) override
    {
        calls.push_back("connect " + std::to_string(direction) + " " + std::to_string(timeout));
        return next;
    }
    void DisConnect(const void*) override { calls.push_back("disconnect"); }
    void SetActivate(int direction, const void*, bool active) override
    {
        calls.push_back("mark " + std::to_string(direction) + " " + std::to_string(active));
    }
    void Release(const void*) override { calls.push_back("release"); }
};

TEST(CframeActivation, OutsideARunConnectsAndDisconnectsDuringARunOnlyMarks)
{
    RecordingAccess access;
    const int frame = 0;
    DframeActivationView view{true, false, true, false};
    auto in = CframeActivation::OnMDIActivate(access, 1, true, &frame, view, 0, nullptr);
    EXPECT_TRUE(in.connected);
    EXPECT_TRUE(in.initTrsState);
    EXPECT_EQ(in.engine, access.next);
    auto out = CframeActivation::OnMDIActivate(access, 1, false, &frame, view, 0, in.engine);
    EXPECT_FALSE(out.connected);
    // The timeout passed in was 0, and Connect received 60000 in its place.
    EXPECT_EQ(access.calls, (std::vector<std::string>{"connect 1 60000", "disconnect"}));

    access.calls.clear();
    view.trsBusy = true;
    // With trsBusy set, the same call neither connects nor disconnects. It marks the direction
    // active or inactive and hands back the engine it was given.
    auto busyIn = CframeActivation::OnMDIActivate(access, 0, true, &frame, view, 30000, in.engine);
    EXPECT_TRUE(busyIn.markedOnly);
    EXPECT_TRUE(busyIn.initTrsState);
    EXPECT_FALSE(busyIn.applyParams);
    EXPECT_EQ(busyIn.engine, in.engine) << "a running window keeps its engine";
    CframeActivation::OnMDIActivate(access, 0, false, &frame, view, 30000, in.engine);
    EXPECT_EQ(access.calls, (std::vector<std::string>{"mark 0 1", "mark 0 0"}));

    // A print preview takes no part at all.
    access.calls.clear();
    // Only the second flag differs from the view as first set up above, and that is enough to keep
    // the window out.
    const auto preview = CframeActivation::OnMDIActivate(access, 0, true, &frame, {true, true, true, false}, 0, nullptr);
    EXPECT_FALSE(preview.tookPart);
    EXPECT_FALSE(preview.initTrsState);
    EXPECT_TRUE(access.calls.empty());
}

}  // namespace
