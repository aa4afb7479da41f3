#pragma once

#include "modules/wordcount/IwordCountHost.h"
#include "modules/wordcount/veskEvent.h"
#include "modules/wordcount/veskEventArgs.h"
#include "modules/wordcount/veskFixedWorkerThread.h"
#include "modules/wordcount/veskNotifyPropertyChanged.h"
#include "modules/wordcount/veskWordCountTask.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

class CdataNBase;

namespace vesk {

// The count of one file: which file, how to read it (its code page and which side holds the
// English), and the outcome. StartAsync opens a document window for the file; the count itself
// (Execute) runs on the counter's own worker thread, which reads the file into that window's pair
// document and counts the space-separated tokens of every original side, publishing WordCount as it
// goes. Begin, Progress and Complete are raised on the worker thread; every run of Execute ends
// with exactly one Complete. Always made as a shared object (Create).
//
// Thread safety: the properties may be read from any thread while the worker writes them; Cancel
// may be called from any thread; StartAsync, CloseDocument and destruction belong to the GUI thread,
// and a counter is destroyed only while no count runs.
class WordCounter : public NotifyPropertyChanged, public boost::enable_shared_from_this<WordCounter> {
public:
    static constexpr int kDefaultCodePage = 932;

    // Throws a vesk::Exception (warning) when the worker thread cannot be started.
    static boost::shared_ptr<WordCounter> Create(IwordCountHost& host);
    ~WordCounter() override;
    WordCounter(const WordCounter&) = delete;
    WordCounter& operator=(const WordCounter&) = delete;

    // Each setter stores the value and raises PropertyChanged with the property's name, also when the
    // value did not change.
    std::wstring GetFileName() const;
    void SetFileName(const std::wstring& value);
    int GetCodePage() const;
    void SetCodePage(int value);
    // 0: the English is the original side (read into an EJ document), 1: the translation side (JE).
    int GetTranslationType() const;
    void SetTranslationType(int value);
    int GetWordCount() const;
    void SetWordCount(int value);
    std::wstring GetResultMessage() const;
    void SetResultMessage(const std::wstring& value);
    bool IsRunning() const { return m_bRunning; }

    // Asks the running count to stop before its next sentence.
    void Cancel() { m_bCancel = true; }
    // Opens the document window and starts the count on the worker thread; returns once the worker
    // has begun. Throws "アクセス違反が発生しました。" when no window with an edit control opened.
    void StartAsync();
    // After Complete: shows the window's document again, deletes the office package's work files
    // and closes the window. Does nothing when no window was opened.
    void CloseDocument();
    // Closes the user dictionaries of every window of both directions.
    void CloseUserDictionaries();

    // Counts the file into the pair document (on the worker thread). Never throws.
    void Execute();
    // Reads the file into the pair document by its type; fileType receives the type. Throws a
    // vesk::Exception with the reason.
    void ReadDocument(const std::wstring& path, int codePage, int translationType, CdataNBase* doc,
                      int32_t& fileType);
    // Counts the words of the originals of the imported pair document, publishing WordCount every
    // ten words and raising Progress per entry; throws the cancellation (information) when Cancel
    // was called. On the worker thread, or wherever the document is read alone.
    int32_t CountEntries(CdataNBase& doc, int32_t fileType);
    // The words of one original: its tokens between spaces, except a bare line break.
    static int CountWordsOfText(std::string_view text);
    // "message [source file (line)]".
    static std::wstring FormatExceptionMessage(const Exception& exception);

    // Where the worker is: tests wait on it.
    bool WaitIdle(int milliseconds) { return m_task.WaitIdle(std::chrono::milliseconds(milliseconds)); }

    Event<WordCounterBeginEventArgs> Begin;
    Event<WordCounterProgressEventArgs> Progress;
    Event<WordCounterCompleteEventArgs> Complete;

private:
    explicit WordCounter(IwordCountHost& host);
    void Initialize();
    void readOoxml(CdataNBase& doc, int16_t direction, int32_t fileType, const std::string& path,
                   const std::wstring& original);

    IwordCountHost& m_host;
    mutable std::mutex m_lock;
    std::wstring m_strFileName;
    int m_nCodePage = kDefaultCodePage;
    int m_nTranslationType = 0;
    std::atomic<bool> m_bCancel{false};
    std::atomic<bool> m_bRunning{false};
    int m_nWordCount = 0;
    std::wstring m_strResultMessage;
    std::unique_ptr<IwordCountDocument> m_pDocument;
    CdataNBase* m_pEdit = nullptr;
    unsigned m_nWordsSinceReport = 0;
    FixedWorkerThread m_worker;
    WordCountTask m_task{m_worker, *this};
};

}  // namespace vesk
