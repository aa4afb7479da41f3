/*
 * Stands in for the document and the list window that the bookmark code works against, with public
 * state that a test sets and reads directly. The document keeps a text and a category mask per
 * sentence, both at the sentence number minus one, and answers questions about marks for the
 * current category. The row list keeps the cells as laid out and counts inserts and writes apart,
 * which tells a rewritten row from one left alone. The queue holds posted calls until the test
 * drains it, and its lock lets another thread post.
 */
#pragma once

#include "modules/bookmark/IbookmarkDocument.h"
#include "modules/bookmark/IbookmarkRows.h"

#include <mutex>
#include <string>
#include <vector>

// A pair document of its own for the bookmark tests: per sentence an original and a category mask.
class FakeBookmarkDocument : public IbookmarkDocument
{
public:
    explicit FakeBookmarkDocument(int32_t sentences, int32_t categories = 3)
    {
        for (int32_t s = 1; s <= sentences; ++s) originals.push_back("sentence " + std::to_string(s));
        // Has to keep the same length as the texts, since both are read with the same index.
        masks.assign(static_cast<size_t>(sentences), 0);
        // The colours are 0xFF moved up by one bit per category: 0x0000FF, 0x0001FE, 0x0003FC.
        for (int32_t c = 0; c < categories; ++c) categories_.push_back({"category " + std::to_string(c), 0x0000FFu << c});
    }
    // A negative category means the current one. The sentence must be within 1 and the sentence
    // count, because it is used as an index unchecked.
    void Mark(int32_t s, int32_t category = -1)
    {
        masks[static_cast<size_t>(s - 1)] |= 1u << (category < 0 ? current : category);
    }

    int32_t GetSentCount() override { return static_cast<int32_t>(originals.size()); }
    bool IsMarked(int32_t s) override
    {
        // The range test comes first, so a sentence outside the document is unmarked and never
        // indexes the masks. The shift binds before the mask: with mask 5 and category 2, 5 >> 2
        // is 1, so it is marked.
        return s >= 1 && s <= GetSentCount() && (masks[static_cast<size_t>(s - 1)] >> current & 1u);
    }
    std::string GetOriginal(int32_t s) override
    {
        // Outside the document the text is empty, just as for a sentence whose original was
        // cleared.
        return s >= 1 && s <= GetSentCount() ? originals[static_cast<size_t>(s - 1)] : std::string();
    }
    void SetMarks(int32_t first, int32_t last, bool on) override
    {
        // Both ends are included and must lie in the document. Only the current category's bit
        // changes: clearing category 2 in mask 5 leaves 1.
        for (int32_t s = first; s <= last; ++s) {
            if (on)
                masks[static_cast<size_t>(s - 1)] |= 1u << current;
            else
                masks[static_cast<size_t>(s - 1)] &= ~(1u << current);
        }
    }
    std::vector<DbookmarkCategory> GetCategories() override { return categories_; }
    int32_t GetCurCategory() override { return current; }
    void SetCurCategory(int32_t index) override { current = index; }
    bool AddCategory(const std::string& name, uint32_t colour) override
    {
        if (name.empty()) return false;
        categories_.push_back({name, colour});
        return true;
    }
    void ChangeCategory(int32_t index, const std::string& name, uint32_t colour) override
    {
        categories_[static_cast<size_t>(index)] = {name, colour};
    }
    void GetSelection(int32_t& first, int32_t& last) override
    {
        first = selFirst;
        last = selLast;
    }
    void JumpTo(int32_t s, bool) override { caret = s; }
    void Repaint() override { ++repaints; }
    void Activate() override {}

    // A test edits these directly, which gives the code under test no notice of the change.
    std::vector<std::string> originals;
    // Bit n set means marked in category n, which limits the categories to 32.
    std::vector<uint32_t> masks;
    std::vector<DbookmarkCategory> categories_;
    int32_t current = 0, selFirst = 1, selLast = 1, caret = 0, repaints = 0;
};

// A list that records what was written to it and keeps the cells as the window would.
class RecordingRows : public IbookmarkRows
{
public:
    bool IsListShown() override { return shown; }
    void SetCell(int32_t row, int32_t column, const std::string& text) override
    {
        cells[static_cast<size_t>(row)][static_cast<size_t>(column)] = text;
        // Counts every call, even one that writes the text already there.
        ++writes;
    }
    void InsertRow(int32_t row, const std::string& number, const std::string& text) override
    {
        // The row may equal the row count, which appends. The rows from there on move down by one.
        cells.insert(cells.begin() + row, {number, text});
        ++inserts;
    }
    // The row must not exceed the row count, as resizing upwards would add rows without cells.
    void DeleteRowsFrom(int32_t row) override { cells.resize(static_cast<size_t>(row)); }
    void DeleteRow(int32_t row) override { cells.erase(cells.begin() + row); }
    std::vector<std::string> Numbers() const
    {
        std::vector<std::string> out;
        for (const auto& c : cells) out.push_back(c[0]);
        return out;
    }

    bool shown = true;
    std::vector<std::vector<std::string>> cells;
    int writes = 0, inserts = 0;
};

// What the worker posts back, carried out when the test says so (as the window's event loop would).
class PostQueue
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
            // The calls are taken out under the lock and run without it. A call that posts again
            // would otherwise lock the same mutex twice; as it is, its post waits for the next
            // drain.
            calls.swap(m_calls);
        }
        for (auto& c : calls) c();
    }

private:
    std::mutex m_lock;
    std::vector<std::function<void()>> m_calls;
};
