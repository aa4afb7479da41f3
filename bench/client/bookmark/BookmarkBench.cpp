// The bookmark pane's work on a 60,000-sentence pair document with 10,000 bookmarks: a whole rebuild
// (snapshot on the calling thread, the worker, the rows applied to a list model) into an empty list
// and over rows already there, and a one-sentence refresh; against a plain loop over the same
// bookmark bits (and, for the refresh, one sentence's bit and text) in the same run. Goals: rebuild
// under 200 ms, refresh under 1 ms.
#include "modules/edit/CbookmarkEditDocument.h"
#include "modules/bookmark/CbookmarkMarkList.h"
#include "modules/bookmark/CbookmarkScheduler.h"
#include "modules/bookmark/IbookmarkRows.h"
#include "modules/cmd/CeditNCmdAdapter.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/edit/CeditNRecordSurface.h"
#include "modules/edit/CtaMiroEdit.h"
#include "modules/edit/IeditNWindow.h"
#include "notifex/CmsgApi.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Takes a copy, so the caller's order stays as it was. The list must not be empty. With the seven
// runs used here index 3 is taken, the fourth smallest, so a single slow run doesn't move the
// result.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Answers each message with 1 at once and shows nothing, so the run can't stop at a dialog.
class CquietDisplay : public CmsgDisplay
{
public:
    int Show(const CmsgRequest&) override { return 1; }
};

// Stands in for the editor's window: a fixed client size, moves ignored, and a surface that
// belongs to the window and so lives as long as it does.
class BenchWindow : public IeditNWindow
{
public:
    IeditNSurface* GetSurface() override { return &surface; }
    void GetOwnerClientSize(int32_t& w, int32_t& h) override
    {
        w = 1016;
        h = 700;
    }
    void Move(int32_t, int32_t, int32_t, int32_t, bool) override {}
    CeditNRecordSurface surface;
};

// A list model: the cells as strings.
class BenchRows : public IbookmarkRows
{
public:
    bool IsListShown() override { return true; }
    void SetCell(int32_t row, int32_t column, const std::string& text) override
    {
        // Rows and columns count from 0 and aren't checked, so the row must have been inserted
        // before.
        cells[static_cast<size_t>(row)][static_cast<size_t>(column)] = text;
    }
    void InsertRow(int32_t row, const std::string& number, const std::string& text) override
    {
        // The new row goes in front of the given one and the later rows move down. A row equal to
        // the current count appends.
        cells.insert(cells.begin() + row, {number, text});
    }
    // Keeps the rows before the given one, so 0 empties the list. The row must not exceed the
    // count, as resize would then add rows without cells.
    void DeleteRowsFrom(int32_t row) override { cells.resize(static_cast<size_t>(row)); }
    void DeleteRow(int32_t row) override { cells.erase(cells.begin() + row); }
    std::vector<std::vector<std::string>> cells;
};

// Carries calls from the scheduler to the main thread. Post may be called from another thread; the
// calls run in the order posted, on whichever thread calls Drain.
class Queue
{
public:
    void Post(std::function<void()> call)
    {
        std::lock_guard guard(m_lock);
        m_calls.push_back(std::move(call));
    }
    void Drain()
    {
        std::vector<std::function<void()>> calls;
        {
            std::lock_guard guard(m_lock);
            // The list is taken out under the lock and run after its release, so a call may itself
            // Post without a deadlock. What it posts waits for the next Drain.
            calls.swap(m_calls);
        }
        for (auto& c : calls) c();
    }

private:
    std::mutex m_lock;
    std::vector<std::function<void()>> m_calls;
};

std::string Sentence(int i)
{
    return "Clause " + std::to_string(i) + ": the supplier shall deliver the goods described in schedule " +
           std::to_string(i % 97) + ".";
}

} // namespace

int main()
{
    // Set before the editor is created, so that messages during its creation go to the quiet
    // display too.
    CmsgApi::SetDisplay(std::make_shared<CquietDisplay>());
    const auto folder = std::filesystem::temp_directory_path() / ("bench_bookmark_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    {
        // This block ends before the folder is removed, so the editor and the scheduler are
        // destroyed while their folder still exists. The window is declared before the editor and
        // so outlives it.
        BenchWindow window;
        CtaMiroEdit edit(1, nullptr, OwnEditCommands());
        if (edit.Create(&window, 0x0400, nullptr, 4, folder.c_str(), folder.c_str(), 1) != 0) {
            std::fprintf(stderr, "editor not created\n");
            return 1;
        }
        // Any lines the new document starts with are removed, so that the inserted sentences are
        // numbered from 1 to 60,000.
        CdataNBase& doc = *edit.GetDocument();
        while (doc.GetLineCount() > 0) doc.DeleteSent(1, 0);
        const int32_t n = 60000;
        // Each sentence is inserted behind the one before it, so sentence i gets number i, which
        // the bookmark positions below count on.
        for (int32_t i = 1; i <= n; ++i)
            doc.InsertSent(i - 1, Sentence(i).c_str(), "訳文", MakeEntryHeader(0, 0, 0, 0, 0, -1), nullptr, 0, 1);
        doc.SetBookmarkCategories({{"bench", 0xFF}});
        doc.SetCurBookmarkCategory(0);
        // Marks 1, 7, 13 and so on up to 59,995, which makes 10,000 bookmarks, the count checked
        // in each run.
        for (int32_t s = 1; s <= n; s += 6) doc.SetInCurCategory(s, 1, kNNumberSent, 0);
        doc.FlushCurSent();

        CbookmarkEditDocument document(edit);
        CbookmarkMarkList marks;
        BenchRows rows;
        Queue queue;
        // The scheduler holds references to the marks and rows, and its callbacks refer to the
        // document and the queue. It is declared last and so destroyed first, while all of them
        // are still alive.
        CbookmarkScheduler scheduler(marks, rows, [&document]() -> IbookmarkDocument* { return &document; },
                                     [&queue](std::function<void()> call) { queue.Post(std::move(call)); });
        // One full update as the pane would see it. The wait comes before Drain because calls the
        // worker posts later would stay in the queue, and the timing and the row count would miss
        // them.
        auto cycle = [&] {
            scheduler.Tick();
            scheduler.WaitForWorker();
            queue.Drain();
        };

        std::vector<double> emptyMs, fullMs, refreshMs, plainFullMs, plainOneMs;
        for (int run = 0; run < 7; ++run) {
            // Emptying the list and making the request happen before the clock starts, so only the
            // update itself is timed.
            scheduler.ClearRows();
            scheduler.RequestUpdateRange(-1, -1);
            auto t0 = Clock::now();
            cycle();
            emptyMs.push_back(Ms(Clock::now() - t0));
            // The rows of the first rebuild are still there, so this one measures updating a
            // filled list.
            scheduler.RequestUpdateRange(-1, -1);
            t0 = Clock::now();
            cycle();
            fullMs.push_back(Ms(Clock::now() - t0));
            // Sentence 30,001 is 1 + 6 * 5,000 and so has a bookmark; the refresh deals with a row
            // that exists, in the middle of the list.
            scheduler.RequestUpdateRange(30001, 30001);
            t0 = Clock::now();
            cycle();
            refreshMs.push_back(Ms(Clock::now() - t0));

            // The reference: the same bits read in a plain loop; one sentence's bit and text.
            t0 = Clock::now();
            std::vector<int32_t> plain;
            for (int32_t s = 1; s <= n; ++s)
                if (doc.IsInCurCategory(s, kNNumberSent)) plain.push_back(s);
            plainFullMs.push_back(Ms(Clock::now() - t0));
            // Checked in each run, after the three updates: the bits, the marks and the rows must
            // all come to 10,000, or the times would belong to incomplete work.
            if (plain.size() != 10000 || marks.GetMarkCount() != 10000 || rows.cells.size() != 10000) {
                std::fprintf(stderr, "wrong count: %zu marks %d rows %zu\n", plain.size(), marks.GetMarkCount(),
                             rows.cells.size());
                return 1;
            }
            t0 = Clock::now();
            std::string text;
            if (doc.IsInCurCategory(30001, kNNumberSent)) text = doc.GetText(30001, kNSideOrg, kNNumberSent);
            plainOneMs.push_back(Ms(Clock::now() - t0));
        }
        const double empty = Median(emptyMs), full = Median(fullMs), refresh = Median(refreshMs);
        const double plainFull = Median(plainFullMs), plainOne = Median(plainOneMs);
        std::printf("bookmark pane, %d sentences, 10000 bookmarks (median of 7)\n", n);
        std::printf("  rebuild into an empty list  %8.2f ms  (goal < 200 ms)  plain loop %7.2f ms  ratio %6.1fx\n", empty,
                    plainFull, empty / plainFull);
        std::printf("  rebuild over the same rows  %8.2f ms  (goal < 200 ms)  plain loop %7.2f ms  ratio %6.1fx\n", full,
                    plainFull, full / plainFull);
        // The plain read may be shorter than the clock can resolve. The floor of 1e-6 ms keeps the
        // ratio from dividing by zero.
        std::printf("  one-sentence refresh        %8.3f ms  (goal < 1 ms)    plain read %7.4f ms  ratio %6.1fx\n",
                    refresh, plainOne, refresh / std::max(plainOne, 1e-6));
    }
    std::filesystem::remove_all(folder);
    return 0;
}
