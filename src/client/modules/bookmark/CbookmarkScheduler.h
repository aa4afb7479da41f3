#pragma once

#include "modules/bookmark/CbookmarkWorker.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class CbookmarkMarkList;
class IbookmarkDocument;
class IbookmarkRows;

// One row of the bookmark pane: the sentence it shows and the text its cell holds.
struct DbookmarkRow
{
    int32_t sentence = 0;
    std::string text;
};

// The bookmark pane's logic: refresh requests, the timer's decisions, at most one worker thread at
// a time, and the rows. The worker runs on a snapshot and hands its result back through post (the
// window's CallAfter), so that only the GUI thread touches the document, the rows and the state
// here; it never waits for the GUI thread, so stopping it cannot deadlock. A refresh of a few
// sentences does the same work on the calling thread, as it is quicker than starting a thread. The
// rows keep which sentence each one shows, since sentences without an original have no row. Not
// thread-safe: every call but the worker's own comes from the GUI thread.
class CbookmarkScheduler
{
public:
    // A refresh of fewer sentences than this runs on the calling thread.
    static constexpr int32_t kInlineRange = 64;
    using DocumentFn = std::function<IbookmarkDocument*()>;
    using PostFn = std::function<void(std::function<void()>)>;

    CbookmarkScheduler(CbookmarkMarkList& marks, IbookmarkRows& rows, DocumentFn document, PostFn post);
    ~CbookmarkScheduler();
    CbookmarkScheduler(const CbookmarkScheduler&) = delete;
    CbookmarkScheduler& operator=(const CbookmarkScheduler&) = delete;

    // Asks for the rows of first..last to be refreshed; -1, -1 rebuilds the whole list. A later
    // request replaces one that has not started.
    void RequestUpdateRange(int32_t first, int32_t last);
    // One timer tick: starts the worker when one is due, or stops a running one that a new request
    // overtook (the next tick then rebuilds the whole list).
    void Tick();
    // Stops the worker and waits for it; returns at once, since the worker polls its flag every step.
    void Stop();
    // Waits for a running worker to end by itself (its result is still to be delivered).
    void WaitForWorker();
    bool IsWorking() const { return m_busy; }
    // Deletes every row (the pane is disabled); the mark list stays.
    void ClearRows();

    // Marks first..last (clamped to the document, first never past last) and lays the rows out again
    // over the span of the old and new marks. The row to select: the first at or after first, -1.
    int32_t AddMarks(int32_t first, int32_t last);
    // Clears the mark of a row's sentence and deletes the row. The row to select next, -1 for none.
    int32_t RemoveRow(int32_t row);
    // The sentence a row shows, -1 for none.
    int32_t SentenceOfRow(int32_t row) const;
    const std::vector<DbookmarkRow>& Rows() const { return m_rows; }
    static std::string NumberText(int32_t sentence) { return std::to_string(sentence); }

private:
    void Start(int32_t first, int32_t last);
    void Apply(const DbookmarkResult& result);
    void ApplyRows(IbookmarkDocument& doc, const std::vector<int32_t>& sentences);
    void ApplyRefresh(IbookmarkDocument& doc, const std::vector<int32_t>& sentences);
    int32_t RowOf(int32_t sentence) const;
    void Join();

    CbookmarkMarkList& m_marks;
    IbookmarkRows& m_list;
    DocumentFn m_document;
    PostFn m_post;
    std::vector<DbookmarkRow> m_rows;
    std::thread m_thread;
    std::atomic<bool> m_run{false};
    uint64_t m_generation = 0;
    IbookmarkDocument* m_doc = nullptr;
    bool m_busy = false;
    bool m_done = false;
    bool m_refreshRequested = false;
    bool m_listValid = false;
    int32_t m_first = -1, m_last = -1;
};
