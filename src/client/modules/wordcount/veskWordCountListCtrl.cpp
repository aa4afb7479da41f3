/*
 * Mirrors a collection of counters as rows of a list view. SetItemsSource builds the rows and
 * subscribes to the collection; later changes arrive in OnCollectionChanged, and a counter's
 * property changes are posted to OnCounterPropertyChanged. Both look rows up with FindRow and go
 * through the small row methods, which change the view and m_items together. The rule behind them
 * all is that m_items[i] describes row i of the view. Deleting takes the other way round:
 * DeleteSelected changes the collection, and the rows follow from its event.
 */
#include "modules/wordcount/veskWordCountListCtrl.h"

#include "modules/wordcount/veskText.h"

#include <algorithm>

namespace vesk {

namespace {

#define THROW_WARNING(text) throw Exception((text), __FILE__, __LINE__, ExceptionType::Warning)

// The item's getters answer null for no text, and a std::string must not be built from a null
// pointer.
std::string textOf(const char* text) { return text ? text : ""; }

}  // namespace

WordCountListCtrl::WordCountListCtrl(IwordCountListView& view, Poster post, Shower show)
    : m_view(view), m_post(std::move(post)), m_show(std::move(show)), m_alive(std::make_shared<WordCountListCtrl*>(this))
{
}

void WordCountListCtrl::SetItemsSource(const WordCountersPtr& counters)
{
    if (!counters)
        THROW_WARNING(L"入力された引数は NULL です。");
    m_counters = counters;
    std::weak_ptr<WordCountListCtrl*> alive = m_alive;
    counters->CollectionChanged.Subscribe([alive](void*, WordCounters::Args* args) {
        if (auto list = alive.lock(); list && args)
            (*list)->OnCollectionChanged(*args);
    });
    // Rows of an earlier binding go first, so the list starts again from the new collection.
    DeleteAll();
    for (const auto& counter : counters->Items())
        AddCounter(counter, GetRowCount());
}

void WordCountListCtrl::Subscribe(const WordCounterPtr& counter)
{
    // The handler runs on the counter's worker thread: it only hands the change to the GUI thread.
    std::weak_ptr<WordCountListCtrl*> alive = m_alive;
    Poster post = m_post;
    counter->SubscribePropertyChanged([alive, post](void* sender, PropertyChangedEventArgs* args) {
        if (!sender || !args)
            return;
        // The call runs after this handler has returned, when the counter may have been removed.
        // It therefore holds a weak pointer, which does not keep the counter alive, and its own
        // copy of the property name.
        boost::weak_ptr<WordCounter> weak = static_cast<WordCounter*>(sender)->weak_from_this();
        post([alive, weak, name = args->PropertyName] {
            auto list = alive.lock();
            WordCounterPtr counter = weak.lock();
            // Either side may be gone by now; the change is then dropped, since there is no row
            // left to refresh.
            if (list && counter)
                (*list)->OnCounterPropertyChanged(counter, name);
        });
    });
}

void WordCountListCtrl::AddCounter(const WordCounterPtr& counter, int index)
{
    InsertRow(std::make_shared<WordCountListCtrlItem>(counter), index);
    Subscribe(counter);
}

// Compares the item objects, not their paths: two items made for the same counter are different
// here.
bool WordCountListCtrl::HasRow(const WordCountListCtrlItem* item) const
{
    return std::any_of(m_items.begin(), m_items.end(), [item](const auto& row) { return row.get() == item; });
}

void WordCountListCtrl::WriteColumns(WordCountListCtrlItem& item, int row, bool resultOnly)
{
    if (!resultOnly) {
        m_view.SetCellText(row, 0, textOf(item.GetFileNameText()));
        m_view.SetCellText(row, 1, textOf(item.GetEncodingText()));
        m_view.SetCellText(row, 2, textOf(item.GetPositionText()));
        m_view.SetCellText(row, 4, textOf(item.GetFolderText()));
    }
    // Column 3 is written in both cases. A running count changes it often, and resultOnly spares
    // the other four cells.
    m_view.SetCellText(row, 3, textOf(item.GetResultText()));
}

void WordCountListCtrl::InsertRow(const std::shared_ptr<WordCountListCtrlItem>& item, int index)
{
    if (HasRow(item.get()))
        return;
    // With 3 rows, an index of 7 becomes 3 and appends, and -2 becomes 0.
    index = std::clamp(index, 0, GetRowCount());
    const int row = m_view.InsertRow(index, textOf(item->GetFileNameText()));
    if (row < 0)
        return;
    WriteColumns(*item, row, false);
    // Placed where the view says the row went, not at the index asked for. When the view refuses
    // the row, m_items is left alone too, which keeps both the same length.
    m_items.insert(m_items.begin() + row, item);
}

void WordCountListCtrl::AppendRow(const std::shared_ptr<WordCountListCtrlItem>& item) { InsertRow(item, GetRowCount()); }

void WordCountListCtrl::DeleteRow(int index)
{
    // The view deletes first, and the item goes only if that worked, so the row numbers of both
    // still agree after a refusal.
    if (index >= 0 && index < GetRowCount() && m_view.DeleteRow(index))
        m_items.erase(m_items.begin() + index);
}

// The target counts positions after the removal: with rows A, B, C, moving 0 to 2 leaves B, C and
// then gives B, C, A. The local shared pointer keeps the item alive between the two steps. If the
// view refuses the deletion, InsertRow finds the item still present and changes nothing.
void WordCountListCtrl::MoveRow(int from, int to)
{
    if (from < 0 || from >= GetRowCount() || from == to)
        return;
    const auto item = m_items[static_cast<size_t>(from)];
    DeleteRow(from);
    InsertRow(item, to);
}

// The item must be a new one: an item that already has a row is ignored. It replaces the old item
// even when just the result cell is written.
void WordCountListCtrl::UpdateRow(const std::shared_ptr<WordCountListCtrlItem>& item, int index, bool resultOnly)
{
    if (index < 0 || index >= GetRowCount() || HasRow(item.get()))
        return;
    WriteColumns(*item, index, resultOnly);
    m_items[static_cast<size_t>(index)] = item;
}

void WordCountListCtrl::DeleteAll()
{
    m_view.DeleteAllRows();
    m_items.clear();
}

int WordCountListCtrl::FindRow(const WordCounterPtr& counter)
{
    if (!counter)
        THROW_WARNING(L"入力された引数は NULL です。");
    // Both paths are read from the counters during the search, so a counter whose file name
    // changed after its row was made is still found.
    const std::wstring path = counter->GetFileName();
    for (int row = 0; row < GetRowCount(); ++row) {
        const char* text = m_items[static_cast<size_t>(row)]->GetPathText();
        if (EqualsNoCase(FromUtf8(textOf(text)), path))
            return row;
    }
    return -1;
}

void WordCountListCtrl::OnCollectionChanged(const WordCounters::Args& args)
{
    try {
        switch (args.Action) {
        case CollectionChangedAction::Add:
            for (size_t i = 0; i < args.NewItems.size(); ++i)
                AddCounter(args.NewItems[i], args.NewStartingIndex + static_cast<int>(i));
            break;
        case CollectionChangedAction::Remove:
            for (const auto& counter : args.OldItems) {
                if (const int row = FindRow(counter); row >= 0)
                    DeleteRow(row);
            }
            break;
        case CollectionChangedAction::Replace:
            // Old and new counters are paired by position, so lists of different length cannot be
            // matched and change nothing.
            if (args.NewItems.size() != args.OldItems.size())
                break;
            for (size_t i = 0; i < args.OldItems.size(); ++i) {
                const int row = FindRow(args.OldItems[i]);
                if (row >= 0 && args.NewItems[i]) {
                    UpdateRow(std::make_shared<WordCountListCtrlItem>(args.NewItems[i]), row, false);
                    // The new counter has no handler of this list yet; without one its results
                    // would not reach the row.
                    Subscribe(args.NewItems[i]);
                }
            }
            break;
        case CollectionChangedAction::Move:
            if (args.NewItems.size() != args.OldItems.size())
                break;
            for (size_t i = 0; i < args.OldItems.size(); ++i) {
                if (const int row = FindRow(args.OldItems[i]); row >= 0)
                    MoveRow(row, args.NewStartingIndex + static_cast<int>(i));
            }
            break;
        case CollectionChangedAction::Reset:
            DeleteAll();
            for (const auto& counter : args.NewItems)
                AddCounter(counter, GetRowCount());
            break;
        }
    } catch (const Exception& e) {
        // The rows stay as far as they got.
        if (m_show)
            m_show(e);
    }
}

void WordCountListCtrl::OnCounterPropertyChanged(const WordCounterPtr& counter, const std::wstring& propertyName)
{
    try {
        const int row = FindRow(counter);
        if (row < 0)
            return;
        const bool resultOnly = EqualsNoCase(propertyName, L"ResultMessage") || EqualsNoCase(propertyName, L"WordCount");
        // A fresh item is made because UpdateRow ignores the one already in the row.
        UpdateRow(std::make_shared<WordCountListCtrlItem>(counter), row, resultOnly);
    } catch (const Exception& e) {
        if (m_show)
            m_show(e);
    }
}

WordCountersPtr WordCountListCtrl::GetSelectedCounters()
{
    // A new collection around the same counters: changing a counter's settings through it changes
    // the listed file, while adding or removing here leaves the bound collection as it is.
    WordCountersPtr selected(new WordCounters);
    for (const int row : m_view.GetSelectedRows()) {
        if (row >= 0 && row < GetRowCount())
            selected->Add(m_items[static_cast<size_t>(row)]->GetCounter());
    }
    return selected;
}

void WordCountListCtrl::DeleteSelected()
{
    if (!m_bEditable || !m_counters)
        return;
    // Taken before the first removal, since deleting rows changes what the view has selected.
    const std::vector<int> rows = m_view.GetSelectedRows();
    for (size_t k = 0; k < rows.size(); ++k) {
        // Each removal moves the later rows up by one, so the k-th index is lowered by k. Rows 1,
        // 3, 4 become removals at 1, 2, 2. This needs the rows in ascending order and at the same
        // positions as their counters.
        const int index = rows[k] - static_cast<int>(k);
        if (index >= 0 && static_cast<size_t>(index) < m_counters->Count())
            m_counters->RemoveAt(static_cast<size_t>(index));
    }
}

void WordCountListCtrl::OnKeyUp(int key)
{
    if (m_bEditable && key == kKeyDelete)
        DeleteSelected();
}

}  // namespace vesk
