#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

// What a defined-word worker shares with the thread that started it. The starter sets m_bRunning
// before the worker starts and the worker clears it as its last step; the GUI thread sets
// m_bCancel and the worker polls it; the worker writes the progress, which the GUI thread shows.
// Every member is atomic: the two threads touch nothing else of each other's.
struct DdefwordProgress {
    std::atomic<int> m_bRunning{0};
    std::atomic<int> m_bCancel{0};
    // Percent done, in hundredths of a percent (0 to 10000).
    std::atomic<int> m_nHundredths{0};

    void SetPercent(double percent);
    double GetPercent() const { return m_nHundredths.load() / 100.0; }
    bool IsCancelled() const { return m_bCancel.load() != 0; }
};

// The window of a run: the progress dialogs 802 ("定義語の抽出") and 803 ("訳振り処理"). All calls
// come on the starting (GUI) thread.
class IdefwordProgressView {
public:
    virtual ~IdefwordProgressView() = default;
    // Shows the dialog with its status text (empty for the extraction) at 0 percent.
    virtual void Open(const std::string& status) = 0;
    // Back to 0 percent with a new status, for a second pass.
    virtual void Restart(const std::string& status) = 0;
    // Handles waiting window events and shows the progress; may set the progress' cancel flag
    // (the "中止" button). Returns at once.
    virtual void Pump() = 0;
    // Destroys the window, which gives the disabled window back.
    virtual void Finish() = 0;
};

// Makes the progress window of a dialog resource (802 or 803) over a run's progress; the GUI sets
// it at start. Without one, runs are headless.
using DdefwordProgressFactory = std::function<std::unique_ptr<IdefwordProgressView>(int resource, DdefwordProgress&)>;
void SetDefwordProgressFactory(DdefwordProgressFactory factory);
std::unique_ptr<IdefwordProgressView> MakeDefwordProgressView(int resource, DdefwordProgress& progress);

// The run protocol of every defined-word worker: work runs on a thread of its own while the
// calling thread pumps the view's events until the worker has cleared m_bRunning; the thread is
// then joined and the run lasts at least minimumMs from start (so that the dialog can be seen).
// work gets the progress and must not touch any window; its result is the run's result. A worker
// that throws answers -1. The view is optional and is not closed here.
int RunDefwordWorker(DdefwordProgress& progress, IdefwordProgressView* view, const std::function<int(DdefwordProgress&)>& work,
                     int minimumMs = 500);
