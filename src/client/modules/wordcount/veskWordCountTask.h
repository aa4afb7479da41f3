#pragma once

#include "modules/wordcount/veskAsyncTask.h"

namespace vesk {

class WordCounter;

// The task of a counter's worker thread: each run is the counter's Execute.
class WordCountTask : public AsyncTask {
public:
    WordCountTask(FixedWorkerThread& worker, WordCounter& counter) : AsyncTask(worker), m_counter(counter) {}

protected:
    void Run() override;

private:
    WordCounter& m_counter;
};

}  // namespace vesk
