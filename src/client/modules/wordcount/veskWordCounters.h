#pragma once

#include "modules/wordcount/veskObservableCollection.h"
#include "modules/wordcount/veskWordCounter.h"

#include <boost/shared_ptr.hpp>

namespace vesk {

using WordCounterPtr = boost::shared_ptr<WordCounter>;

// The files of a word count, in the order they are counted. Always made as a shared object.
class WordCounters : public ObservableCollection<WordCounterPtr> {
};

using WordCountersPtr = boost::shared_ptr<WordCounters>;

}  // namespace vesk
