#pragma once

#include "modules/wordcount/IwordCountListView.h"
#include "modules/wordcount/veskWordCountListCtrlItem.h"
#include "modules/wordcount/veskWordCounters.h"

#include <functional>
#include <memory>
#include <vector>

namespace vesk {

// The rows of the word count list: one per counter of the bound collection (file name, encoding,
// position of the English, result, folder), kept in step with the collection's changes and with
// each counter's property changes. A counter's changes arrive on its worker thread; they are posted
// to the GUI thread, which alone changes the rows. Rows are found by path, ignoring case.
//
// Everything except the counters' handlers runs on the GUI thread.
class WordCountListCtrl {
public:
    // Hands a call to the GUI thread, to run after the current event.
    using Poster = std::function<void(std::function<void()>)>;
    // Shows an exception to the user.
    using Shower = std::function<void(const Exception&)>;
    static constexpr int kKeyDelete = 46;

    WordCountListCtrl(IwordCountListView& view, Poster post, Shower show = {});
    WordCountListCtrl(const WordCountListCtrl&) = delete;
    WordCountListCtrl& operator=(const WordCountListCtrl&) = delete;

    // Binds the collection and shows its counters. Throws "入力された引数は NULL です。" for null.
    void SetItemsSource(const WordCountersPtr& counters);
    // The counters of the selected rows, in row order; never null.
    WordCountersPtr GetSelectedCounters();
    // Removes the selected rows' counters from the collection (their rows go with them); nothing while
    // not editable.
    void DeleteSelected();
    void SetEditable(bool editable) { m_bEditable = editable; }
    bool IsEditable() const { return m_bEditable; }
    // A released key: Delete removes the selected files while editable.
    void OnKeyUp(int key);

    // The first row showing the counter's path (ignoring case), or -1. Throws for a null counter.
    int FindRow(const WordCounterPtr& counter);
    int GetRowCount() const { return static_cast<int>(m_items.size()); }

    void OnCollectionChanged(const WordCounters::Args& args);
    // A property of the counter changed: the result column for "WordCount" and "ResultMessage",
    // the whole row otherwise; a counter without a row changes nothing.
    void OnCounterPropertyChanged(const WordCounterPtr& counter, const std::wstring& propertyName);

private:
    void InsertRow(const std::shared_ptr<WordCountListCtrlItem>& item, int index);
    void AppendRow(const std::shared_ptr<WordCountListCtrlItem>& item);
    void DeleteRow(int index);
    void MoveRow(int from, int to);
    void UpdateRow(const std::shared_ptr<WordCountListCtrlItem>& item, int index, bool resultOnly);
    void WriteColumns(WordCountListCtrlItem& item, int row, bool resultOnly);
    void DeleteAll();
    void AddCounter(const WordCounterPtr& counter, int index);
    void Subscribe(const WordCounterPtr& counter);
    bool HasRow(const WordCountListCtrlItem* item) const;

    IwordCountListView& m_view;
    Poster m_post;
    Shower m_show;
    WordCountersPtr m_counters;
    std::vector<std::shared_ptr<WordCountListCtrlItem>> m_items;
    bool m_bEditable = true;
    // Posted calls run only while the list lives.
    std::shared_ptr<WordCountListCtrl*> m_alive;
};

}  // namespace vesk
