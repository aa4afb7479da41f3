#pragma once

#include "modules/wordcount/veskException.h"

#include <boost/optional.hpp>

#include <string>
#include <vector>

// The argument records of the word count's events. Each carries an optional error, so that a
// failure can travel with the event.
namespace vesk {

struct PropertyChangedEventArgs {
    boost::optional<Exception> Error;
    std::wstring PropertyName;
};

enum class CollectionChangedAction { Add = 0, Remove = 1, Replace = 2, Move = 3, Reset = 4 };

// An index that does not apply is -1.
template <class T>
struct CollectionChangedEventArgs {
    boost::optional<Exception> Error;
    CollectionChangedAction Action = CollectionChangedAction::Add;
    std::vector<T> NewItems;
    int NewStartingIndex = -1;
    std::vector<T> OldItems;
    int OldStartingIndex = -1;
};

struct WordCounterBeginEventArgs {
    boost::optional<Exception> Error;
};

struct WordCounterProgressEventArgs {
    boost::optional<Exception> Error;
    // 0 to 100.
    boost::optional<double> Percent;
};

struct WordCounterCompleteEventArgs {
    boost::optional<Exception> Error;
    boost::optional<bool> Succeeded;
    boost::optional<int> WordCount;
};

}  // namespace vesk
