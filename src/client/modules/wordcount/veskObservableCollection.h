#pragma once

#include "modules/wordcount/veskNotifyPropertyChanged.h"

#include <cstddef>
#include <vector>

namespace vesk {

// An ordered list that announces its changes through CollectionChanged (the sender is the
// collection). Not thread-safe: the word count changes and reads it on the GUI thread only.
template <class T>
class ObservableCollection : public NotifyPropertyChanged {
public:
    using Args = CollectionChangedEventArgs<T>;

    // Appends the item and raises Add with its index.
    void Add(const T& item)
    {
        m_items.push_back(item);
        Args args;
        args.Action = CollectionChangedAction::Add;
        args.NewItems = {item};
        args.NewStartingIndex = static_cast<int>(m_items.size()) - 1;
        CollectionChanged.Raise(this, &args);
    }
    // Removes the item at index and raises Remove with it; an index at or past the end does nothing.
    void RemoveAt(size_t index)
    {
        if (index >= m_items.size())
            return;
        Args args;
        args.Action = CollectionChangedAction::Remove;
        args.OldItems = {m_items[index]};
        args.OldStartingIndex = static_cast<int>(index);
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        CollectionChanged.Raise(this, &args);
    }
    size_t Count() const { return m_items.size(); }
    const T& At(size_t index) const { return m_items.at(index); }
    const std::vector<T>& Items() const { return m_items; }

    Event<Args> CollectionChanged;

private:
    std::vector<T> m_items;
};

}  // namespace vesk
