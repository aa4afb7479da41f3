#pragma once

#include "modules/wordcount/IwordCountHost.h"
#include "modules/wordcount/veskWordCountAskFileTypeParam.h"
#include "modules/wordcount/veskWordCounters.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vesk {

// What the word count dialog's logic asks of its window.
class IwordCountDialogView {
public:
    virtual ~IwordCountDialogView() = default;
    // A message box with the information icon, or the warning icon.
    virtual void ShowMessage(const std::wstring& text, bool information) = 0;
    virtual void ShowException(const Exception& exception) = 0;
    // Running: adding, changing, deleting and closing are disabled, the list is read-only and the
    // start button reads "中断"; idle: the reverse, and the button reads "開始".
    virtual void ShowRunning(bool running) = 0;
    // Asks for the encoding and the position of the English; true on OK with the answers in param.
    virtual bool AskFileType(WordCountAskFileTypeParam& param) = 0;
};

// The logic of the word count dialog: the files to count (one counter each), and the run that
// counts them one after another. Each counter reports its end on its worker thread; the report is
// posted to the GUI thread, which closes that file's window and starts the next. A failed file does
// not end the run: its row shows why. Every member runs on the GUI thread.
class WordCountDialogModel {
public:
    using Poster = std::function<void(std::function<void()>)>;

    WordCountDialogModel(IwordCountHost& host, IwordCountDialogView& view, Poster post);
    WordCountDialogModel(const WordCountDialogModel&) = delete;
    WordCountDialogModel& operator=(const WordCountDialogModel&) = delete;

    const WordCountersPtr& GetCounters() const { return m_counters; }
    bool IsRunning() const { return m_bRunning; }

    // A file chosen in the open dialog, with its encoding index and English position; a file that is
    // in the list already is refused with a message.
    void AddFile(const std::wstring& path, int encodingIndex, int translationType);
    // Dropped names: empty ones, missing ones, folders and files in the list already are skipped
    // without a word; when any are left the user is asked for their encoding and position once.
    void DropFiles(const std::vector<std::wstring>& names);
    // Asks for the encoding and position of the selected files, starting from the first one's.
    void ChangeFileSettings(const WordCountersPtr& selected);
    // The start button: starts the run with the first file, or while running asks the count to stop.
    void OnOK();
    // The posted end of one file's count.
    void OnCountComplete(WordCounter* sender);

private:
    void AddCounter(const std::wstring& path, int codePage, int translationType);
    bool Contains(const std::wstring& path) const;
    void SetRunning(bool running);
    // Leaves the run after a failure: the message, the file's window closed, idle again.
    void StopOnError(const Exception& exception, WordCounter* counter);

    IwordCountHost& m_host;
    IwordCountDialogView& m_view;
    Poster m_post;
    WordCountersPtr m_counters;
    bool m_bRunning = false;
    bool m_bStopRequested = false;
    std::shared_ptr<WordCountDialogModel*> m_alive;
};

}  // namespace vesk
