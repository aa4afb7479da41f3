/*
 * Keeps the pane's rows and the mark list in step with the document, driven by Tick. Start takes a
 * snapshot and runs the worker, on a thread or at once; Apply accepts the result only if its
 * generation is current and the document is still m_doc. m_done stays false from Start until a
 * result is accepted, so a run that was stopped, refused or incomplete leads to a whole rebuild.
 * m_rows stays in ascending sentence order, which RowOf needs for its binary search.
 */
#include "modules/bookmark/CbookmarkScheduler.h"

#include "modules/bookmark/CbookmarkMarkList.h"
#include "modules/bookmark/IbookmarkDocument.h"
#include "modules/bookmark/IbookmarkRows.h"

#include <algorithm>

CbookmarkScheduler::CbookmarkScheduler(CbookmarkMarkList& marks, IbookmarkRows& rows, DocumentFn document, PostFn post)
    : m_marks(marks), m_list(rows), m_document(std::move(document)), m_post(std::move(post))
{
}

CbookmarkScheduler::~CbookmarkScheduler() { Stop(); }

void CbookmarkScheduler::RequestUpdateRange(int32_t first, int32_t last)
{
    m_first = first;
    m_last = last;
    m_refreshRequested = true;
    // Kept apart from the request, so a range request that replaces a whole one still leaves the
    // rebuild due: the range runs first, then Tick finds m_listValid false.
    if (first == -1 && last == -1) m_listValid = false;
}

void CbookmarkScheduler::Tick()
{
    if (!m_busy) {
        Join();
        if (!m_done)
            Start(-1, -1);
        else if (m_refreshRequested)
            Start(m_first, m_last);
        else if (!m_listValid)
            Start(-1, -1);
        return;
    }
    if (m_refreshRequested) {
        // The worker gives up at its next step; as it did not complete, the next tick rebuilds whole.
        m_run = false;
        // The run may have completed already with its result queued; without m_doc Apply refuses
        // that one too.
        m_doc = nullptr;
    }
}

void CbookmarkScheduler::Start(int32_t first, int32_t last)
{
    IbookmarkDocument* doc = m_document ? m_document() : nullptr;
    // The flags are left as they are, so each idle tick tries again until there is a document.
    if (doc == nullptr) return;
    m_doc = doc;
    m_refreshRequested = false;
    m_done = false;
    m_run = true;
    std::vector<int32_t> copy = m_marks.Copy();
    // Without marks to refresh against a range is rebuilt whole anyway.
    if (copy.empty()) first = last = -1;
    DbookmarkSnapshot snapshot = DbookmarkSnapshot::Take(*doc, first, last);
    const uint64_t generation = ++m_generation;
    m_busy = true;
    // A range 1..64 differs by 63 and runs here; 1..65 starts a thread, as does a whole rebuild of
    // whatever size.
    if (snapshot.IsRange() && snapshot.last - snapshot.first < kInlineRange) {
        // A few sentences are looked up faster than a thread starts: the same work, done here.
        DbookmarkResult result = CbookmarkWorker::Run(snapshot, copy, m_run);
        result.generation = generation;
        Apply(result);
        return;
    }
    // The thread owns its snapshot and mark copy and watches m_run, which is atomic. It does not
    // touch the rows itself: the result goes through m_post, whose callback runs Apply.
    m_thread = std::thread([this, snapshot = std::move(snapshot), copy = std::move(copy), generation] {
        DbookmarkResult result = CbookmarkWorker::Run(snapshot, copy, m_run);
        result.generation = generation;
        m_post([this, result = std::move(result)] { Apply(result); });
    });
}

void CbookmarkScheduler::Apply(const DbookmarkResult& result)
{
    // A result of a worker that was stopped since belongs to nobody.
    if (result.generation != m_generation || !m_busy) return;
    // Cleared before the checks below, so that a refused result lets the next tick start again.
    // The Join is short, as posting was the thread's last act.
    m_busy = false;
    Join();
    IbookmarkDocument* doc = m_document ? m_document() : nullptr;
    if (!result.completed || doc == nullptr || doc != m_doc) return;
    if (result.full) {
        if (m_list.IsListShown()) ApplyRows(*doc, result.rowSentences);
        // Replaced even while the list is hidden, because the mark list has readers besides this
        // pane.
        m_marks.Replace(result.marks);
        m_listValid = true;
    } else if (m_list.IsListShown()) {
        ApplyRefresh(*doc, result.refreshed);
    }
    m_done = true;
}

// Rewrites the rows in place: with rows 3, 7, 9 and new sentences 3, 9, row 1 changes from 7 to 9
// and row 2 is cut off. Cells that stay equal are not written.
void CbookmarkScheduler::ApplyRows(IbookmarkDocument& doc, const std::vector<int32_t>& sentences)
{
    m_list.SetRedraw(false);
    const size_t old = m_rows.size();
    for (size_t j = 0; j < sentences.size(); ++j) {
        const int32_t s = sentences[j];
        const int32_t row = static_cast<int32_t>(j);
        std::string text = doc.GetOriginal(s);
        if (j < old) {
            if (m_rows[j].sentence != s) m_list.SetCell(row, 0, NumberText(s));
            if (m_rows[j].text != text) m_list.SetCell(row, 1, text);
            m_rows[j] = {s, std::move(text)};
        } else {
            m_list.InsertRow(row, NumberText(s), text);
            m_rows.push_back({s, std::move(text)});
        }
    }
    if (sentences.size() < old) {
        m_list.DeleteRowsFrom(static_cast<int32_t>(sentences.size()));
        m_rows.resize(sentences.size());
    }
    m_list.SetRedraw(true);
}

void CbookmarkScheduler::ApplyRefresh(IbookmarkDocument& doc, const std::vector<int32_t>& sentences)
{
    for (int32_t s : sentences) {
        const int32_t row = RowOf(s);
        std::string text = doc.IsMarked(s) ? doc.GetOriginal(s) : std::string();
        // A sentence that lost its mark or its original, or gained an original, changes which rows
        // exist: the rows are laid out again rather than written at a wrong place.
        if (!doc.IsMarked(s) || (row < 0) != text.empty()) {
            m_listValid = false;
            continue;
        }
        if (row >= 0 && m_rows[static_cast<size_t>(row)].text != text) {
            m_list.SetCell(row, 1, text);
            m_rows[static_cast<size_t>(row)].text = std::move(text);
        }
    }
}

// The flag goes down first so that the join is short; the new generation then disowns a result
// already posted, which cannot be taken back.
void CbookmarkScheduler::Stop()
{
    m_run = false;
    Join();
    ++m_generation;
    m_busy = false;
}

void CbookmarkScheduler::WaitForWorker() { Join(); }

void CbookmarkScheduler::Join()
{
    if (m_thread.joinable()) m_thread.join();
}

void CbookmarkScheduler::ClearRows()
{
    if (!m_rows.empty()) m_list.DeleteRowsFrom(0);
    m_rows.clear();
}

int32_t CbookmarkScheduler::AddMarks(int32_t first, int32_t last)
{
    IbookmarkDocument* doc = m_document ? m_document() : nullptr;
    if (doc == nullptr) return -1;
    const int32_t count = doc->GetSentCount();
    if (count < 1) return -1;
    // With 100 sentences, 90..150 becomes 90..100; a reversed 20..10 becomes 10..10.
    first = std::clamp(first, 1, count);
    last = std::clamp(last, 1, count);
    first = std::min(first, last);
    // A worker under way would bring back rows of the document as it was.
    Stop();
    doc->SetMarks(first, last, true);
    doc->Repaint();
    const int32_t oldFirst = m_marks.GetFirstMark(), oldLast = m_marks.GetLastMark();
    // With marks from 5 to 40 and 30..50 added, 5..50 is read again; -1 means there were no marks.
    const int32_t from = oldFirst == -1 ? first : std::min(oldFirst, first);
    const int32_t to = oldLast == -1 ? last : std::max(oldLast, last);
    ClearRows();
    std::vector<int32_t> marks;
    for (int32_t s = from; s <= to; ++s) {
        if (!doc->IsMarked(s)) continue;
        marks.push_back(s);
        std::string text = doc->GetOriginal(s);
        if (text.empty()) continue;
        m_list.InsertRow(static_cast<int32_t>(m_rows.size()), NumberText(s), text);
        m_rows.push_back({s, std::move(text)});
    }
    m_marks.Replace(std::move(marks));
    m_doc = doc;
    // The rows are current now, so the next tick has no rebuild to do unless a request is still
    // pending.
    m_done = true;
    m_listValid = true;
    for (size_t r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].sentence >= first) return static_cast<int32_t>(r);
    return -1;
}

int32_t CbookmarkScheduler::RemoveRow(int32_t row)
{
    IbookmarkDocument* doc = m_document ? m_document() : nullptr;
    const int32_t s = SentenceOfRow(row);
    if (doc == nullptr || s < 0) return -1;
    doc->SetMarks(s, s, false);
    doc->Repaint();
    m_list.DeleteRow(row);
    m_rows.erase(m_rows.begin() + row);
    // The mark list follows with the refresh this asks for.
    RequestUpdateRange(-1, -1);
    if (m_rows.empty()) return -1;
    // Deleting row 2 of 5 selects the row that moved up to 2; deleting row 4 selects row 3.
    return std::min(row, static_cast<int32_t>(m_rows.size()) - 1);
}

int32_t CbookmarkScheduler::SentenceOfRow(int32_t row) const
{
    return row >= 0 && static_cast<size_t>(row) < m_rows.size() ? m_rows[static_cast<size_t>(row)].sentence : -1;
}

int32_t CbookmarkScheduler::RowOf(int32_t sentence) const
{
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), sentence,
                                     [](const DbookmarkRow& r, int32_t s) { return r.sentence < s; });
    return it != m_rows.end() && it->sentence == sentence ? static_cast<int32_t>(it - m_rows.begin()) : -1;
}
