// The bookmark pane's scheduler and worker over a document of its own: what reaches the list.
#include "modules/bookmark/CbookmarkMarkList.h"
#include "modules/bookmark/CbookmarkScheduler.h"

#include "FakeBookmarkDocument.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// The scheduler sees its surroundings through two callbacks. One looks up the document and gives
// null while present is false; the other puts the worker's result in the queue, so it is carried
// out only when the test drains it.
struct SchedulerRig
{
    explicit SchedulerRig(int32_t sentences = 20)
        : doc(sentences), scheduler(marks, rows, [this] { return present ? &doc : nullptr; },
                                    [this](std::function<void()> call) { queue.Post(std::move(call)); })
    {
    }
    // One tick, the worker's end and the delivery of its result.
    void Cycle()
    {
        // The order matters: waiting for the worker first means that its result is already queued
        // when the queue is drained. A drain before that could find nothing and leave the result
        // for a later cycle.
        scheduler.Tick();
        scheduler.WaitForWorker();
        queue.Drain();
    }

    FakeBookmarkDocument doc;
    CbookmarkMarkList marks;
    RecordingRows rows;
    PostQueue queue;
    bool present = true;
    // Declared last so that it is built after the marks, rows and queue it uses and destroyed
    // before them.
    CbookmarkScheduler scheduler;
};

std::vector<std::string> Strings(std::initializer_list<const char*> list) { return {list.begin(), list.end()}; }

TEST(CbookmarkScheduler, TheFirstTickRebuildsAndLaterTicksRestUntilAsked)
{
    SchedulerRig rig;
    for (int32_t s : {3, 8, 15}) rig.doc.Mark(s);
    // Category 0 is current, so a mark in category 1 must not bring sentence 5 into the list.
    rig.doc.Mark(5, 1);
    rig.Cycle();
    EXPECT_EQ(rig.rows.Numbers(), Strings({"3", "8", "15"}));
    EXPECT_EQ(rig.rows.cells[1][1], "sentence 8");
    EXPECT_EQ(rig.marks.Copy(), (std::vector<int32_t>{3, 8, 15}));
    // Kept from after the first fill, so that the second cycle can be shown to add no row.
    const int inserts = rig.rows.inserts;
    rig.Cycle();
    EXPECT_FALSE(rig.scheduler.IsWorking());
    EXPECT_EQ(rig.rows.inserts, inserts);
    // Only SetCell counts as a write. InsertRow brings both texts with it, so filling three rows
    // leaves this at 0.
    EXPECT_EQ(rig.rows.writes, 0);
}

TEST(CbookmarkScheduler, RefreshRequestsRewriteOnlyWhatChanged)
{
    SchedulerRig rig;
    for (int32_t s : {3, 8, 15}) rig.doc.Mark(s);
    rig.Cycle();
    // Past the last mark: nothing to refresh.
    rig.doc.originals[17] = "changed";
    // Index 17 holds sentence 18, as the texts are counted from 0 and the sentences from 1. The
    // last mark is at 15.
    rig.scheduler.RequestUpdateRange(18, 18);
    rig.Cycle();
    EXPECT_EQ(rig.rows.writes, 0);
    // A marked sentence: its one text cell.
    rig.doc.originals[7] = "eight, edited";
    rig.scheduler.RequestUpdateRange(8, 8);
    rig.Cycle();
    EXPECT_EQ(rig.rows.writes, 1);
    EXPECT_EQ(rig.rows.cells[1][1], "eight, edited");
    // A whole rebuild with nothing changed writes nothing.
    rig.scheduler.RequestUpdateRange(-1, -1);
    rig.Cycle();
    // The counters run on through the whole test: still the one write for sentence 8 and the three
    // inserts of the first fill.
    EXPECT_EQ(rig.rows.writes, 1);
    EXPECT_EQ(rig.rows.inserts, 3);
}

TEST(CbookmarkScheduler, ARequestDuringARebuildEndsInAWholeRebuild)
{
    SchedulerRig rig(60000);
    // Every sixth sentence from 1 to 59995, which makes 10000 marks. Sentence 2 is not among them
    // and brings the count to 10001 below.
    for (int32_t s = 1; s <= 60000; s += 6) rig.doc.Mark(s);
    rig.scheduler.Tick();
    // The rest of the test has a meaning only if the request arrives while a rebuild is under way.
    ASSERT_TRUE(rig.scheduler.IsWorking());
    rig.doc.Mark(2);
    rig.scheduler.RequestUpdateRange(2, 2);
    rig.scheduler.Tick(); // stops the worker under way
    rig.scheduler.WaitForWorker();
    rig.queue.Drain();
    EXPECT_FALSE(rig.scheduler.IsWorking());
    rig.Cycle();
    // An assertion that ends the test, because the next line reads the second row by its index.
    ASSERT_EQ(rig.marks.GetMarkCount(), 10001);
    EXPECT_EQ(rig.rows.Numbers()[1], "2") << "the newly marked sentence is in the rebuilt list";
    EXPECT_EQ(rig.rows.cells.size(), 10001u);
}

TEST(CbookmarkScheduler, ChangingTheCategoryRebuildsForIt)
{
    SchedulerRig rig;
    for (int32_t s : {3, 8}) rig.doc.Mark(s, 0);
    for (int32_t s : {4, 9, 12}) rig.doc.Mark(s, 2);
    rig.Cycle();
    rig.doc.SetCurCategory(2);
    // Setting the category on the fake only changes its index and tells the scheduler nothing, so
    // the rebuild has to be asked for.
    rig.scheduler.RequestUpdateRange(-1, -1);
    rig.Cycle();
    EXPECT_EQ(rig.rows.Numbers(), Strings({"4", "9", "12"}));
    EXPECT_EQ(rig.marks.Copy(), (std::vector<int32_t>{4, 9, 12}));
    rig.doc.SetCurCategory(1);
    rig.scheduler.RequestUpdateRange(-1, -1);
    rig.Cycle();
    EXPECT_TRUE(rig.rows.cells.empty());
    // Category 1 has no marks at all: the old rows must go, and the first mark is reported as -1.
    EXPECT_EQ(rig.marks.GetFirstMark(), -1);
}

TEST(CbookmarkScheduler, SentencesWithoutAnOriginalHaveMarksButNoRowsAndTheRowsStayInStep)
{
    SchedulerRig rig;
    for (int32_t s : {3, 5, 8, 15}) rig.doc.Mark(s);
    // Index 4 is sentence 5. Only its text goes; the mark stays set.
    rig.doc.originals[4].clear();
    rig.Cycle();
    EXPECT_EQ(rig.rows.Numbers(), Strings({"3", "8", "15"}));
    EXPECT_EQ(rig.marks.Copy(), (std::vector<int32_t>{3, 5, 8, 15}));
    // Refreshing sentence 8 writes its own row, not the row at its place in the mark list.
    rig.doc.originals[7] = "new eight";
    rig.scheduler.RequestUpdateRange(8, 8);
    rig.Cycle();
    // Sentence 8 is at index 2 of the marks 3, 5, 8, 15 but in row 1, as sentence 5 has no row.
    // Writing by mark index would have overwritten the row of 15.
    EXPECT_EQ(rig.rows.cells[1][1], "new eight");
    EXPECT_EQ(rig.rows.cells[2][1], "sentence 15");
    // Sentence 5 gets an original: a row appears in its place.
    rig.doc.originals[4] = "five";
    rig.scheduler.RequestUpdateRange(5, 5);
    rig.Cycle(); // finds the layout changed
    rig.Cycle(); // lays the rows out again
    EXPECT_EQ(rig.rows.Numbers(), Strings({"3", "5", "8", "15"}));
    EXPECT_EQ(rig.rows.cells[1][1], "five");
    // Deleting the row of 8 clears its mark; the mark list follows on the next tick.
    EXPECT_EQ(rig.scheduler.RemoveRow(2), 2);
    EXPECT_FALSE(rig.doc.IsMarked(8));
    // Row 3 has moved up to row 2 before any tick has run, so the row lookup must already leave
    // out the deleted sentence.
    EXPECT_EQ(rig.scheduler.SentenceOfRow(2), 15);
    rig.Cycle();
    EXPECT_EQ(rig.marks.Copy(), (std::vector<int32_t>{3, 5, 15}));
    EXPECT_EQ(rig.rows.Numbers(), Strings({"3", "5", "15"}));
}

TEST(CbookmarkScheduler, AddingARangeLaysOutTheSpanAndSelectsItsFirstRow)
{
    SchedulerRig rig;
    for (int32_t s : {2, 18}) rig.doc.Mark(s);
    rig.Cycle();
    // The first is lowered from 12 to 10, so sentence 10 alone is marked. Its row falls between
    // those of 2 and 18, hence the result 1. No cycle follows: the rows must be right when the
    // call returns.
    EXPECT_EQ(rig.scheduler.AddMarks(12, 10), 1) << "a first past the last is brought down to it";
    EXPECT_EQ(rig.rows.Numbers(), Strings({"2", "10", "18"}));
    // The span 0 to 99 becomes 1 to 20, so every sentence is marked and the first row of the span
    // is row 0.
    EXPECT_EQ(rig.scheduler.AddMarks(0, 99), 0) << "clamped to the document";
    EXPECT_EQ(rig.marks.GetMarkCount(), 20);
    EXPECT_EQ(rig.rows.cells.size(), 20u);
}

TEST(CbookmarkScheduler, NoDocumentMeansNoWorkAndAHiddenListIsNotWritten)
{
    SchedulerRig rig;
    rig.doc.Mark(4);
    rig.present = false;
    rig.Cycle();
    EXPECT_FALSE(rig.scheduler.IsWorking());
    rig.present = true;
    rig.rows.shown = false;
    rig.Cycle();
    EXPECT_TRUE(rig.rows.cells.empty());
    EXPECT_EQ(rig.marks.Copy(), (std::vector<int32_t>{4})) << "the marks follow even while hidden";
}

TEST(CbookmarkScheduler, StoppingARebuildOfSixtyThousandReturnsAtOnce)
{
    SchedulerRig rig(60000);
    // The odd sentences up to 59999, which makes 30000 marks.
    for (int32_t s = 1; s <= 60000; s += 2) rig.doc.Mark(s);
    rig.scheduler.Tick();
    // The clock starts after the tick, so only the stop itself is measured.
    const auto start = std::chrono::steady_clock::now();
    rig.scheduler.Stop();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::milliseconds(200));
    // Whatever the stopped worker managed to post is run here, and it must leave both the rows and
    // the working state alone.
    rig.queue.Drain();
    EXPECT_FALSE(rig.scheduler.IsWorking());
    EXPECT_TRUE(rig.rows.cells.empty()) << "a stopped worker's result is dropped";
    rig.Cycle();
    EXPECT_EQ(rig.marks.GetMarkCount(), 30000) << "the next tick rebuilds whole";
}

} // namespace
