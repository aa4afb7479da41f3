/*
 * Holds the files of the word count dialog as counters and runs them in list order, one at a time.
 * Files come in through AddFile or DropFiles, which both end in AddCounter, where the counter's
 * Complete event is tied to the model. OnOK starts the first counter, and a completion posted to
 * OnCountComplete closes that document and starts the next one, so the run carries itself forward.
 * m_bRunning and m_bStopRequested are the state these steps share; an Exception caught on the way
 * is shown by the view.
 */
#include "modules/wordcount/veskWordCountDialogModel.h"

#include "modules/wordcount/veskText.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>

namespace vesk {

namespace {

#define THROW_WARNING(text) throw Exception((text), __FILE__, __LINE__, ExceptionType::Warning)

}  // namespace

WordCountDialogModel::WordCountDialogModel(IwordCountHost& host, IwordCountDialogView& view, Poster post)
    : m_host(host), m_view(view), m_post(std::move(post)), m_counters(new WordCounters),
      m_alive(std::make_shared<WordCountDialogModel*>(this))
{
}

// Paths are compared without case, so C:\A.txt and c:\a.txt are one file. The list finds its rows
// in the same way and relies on a path being there once.
bool WordCountDialogModel::Contains(const std::wstring& path) const
{
    const auto& items = m_counters->Items();
    return std::any_of(items.begin(), items.end(),
                       [&path](const WordCounterPtr& c) { return EqualsNoCase(c->GetFileName(), path); });
}

void WordCountDialogModel::AddCounter(const std::wstring& path, int codePage, int translationType)
{
    WordCounterPtr counter = WordCounter::Create(m_host);
    counter->SetFileName(path);
    counter->SetCodePage(codePage);
    counter->SetTranslationType(translationType);
    // Begin and Progress need no answer of the dialog; the end of a count is handed to the GUI thread.
    std::weak_ptr<WordCountDialogModel*> alive = m_alive;
    // The handler runs on the worker thread, so it gets its own copy of the poster and a weak
    // pointer instead of this. If the model is gone when the posted call runs, lock() gives null
    // and the call does nothing.
    Poster post = m_post;
    counter->Complete.Subscribe([alive, post](void* sender, WordCounterCompleteEventArgs* args) {
        if (!sender || !args)
            return;
        auto* counter = static_cast<WordCounter*>(sender);
        post([alive, counter] {
            if (auto model = alive.lock())
                (*model)->OnCountComplete(counter);
        });
    });
    // Added last, with path, code page and position already set, so a list that reacts to the
    // addition reads the final values.
    m_counters->Add(counter);
}

void WordCountDialogModel::AddFile(const std::wstring& path, int encodingIndex, int translationType)
{
    try {
        if (path.empty())
            return;
        if (Contains(path)) {
            m_view.ShowMessage(L"指定されたファイルは既に追加されています。", false);
            return;
        }
        AddCounter(path, WordCountCodePageAt(encodingIndex), translationType);
    } catch (const Exception& e) {
        m_view.ShowException(e);
    }
}

void WordCountDialogModel::DropFiles(const std::vector<std::wstring>& names)
{
    try {
        std::vector<std::wstring> kept;
        for (const auto& name : names) {
            boost::system::error_code ec;
            const boost::filesystem::path path(ToUtf8(name));
            // The error_code overloads do not throw boost's own exception, which the catch below
            // would not take.
            if (name.empty() || !boost::filesystem::exists(path, ec) || boost::filesystem::is_directory(path, ec))
                continue;
            // One drop may name a file twice, and Contains cannot see that because nothing is
            // added until the user has answered.
            const bool twice = std::any_of(kept.begin(), kept.end(), [&name](const std::wstring& k) {
                return EqualsNoCase(k, name);
            });
            if (!twice && !Contains(name))
                kept.push_back(name);
        }
        if (kept.empty())
            return;
        WordCountAskFileTypeParam param;
        param.Message = L"追加するファイルのエンコードと英語データの位置を指定してください。";
        if (!m_view.AskFileType(param))
            return;
        for (const auto& name : kept)
            AddCounter(name, param.CodePage, param.TranslationType);
    } catch (const Exception& e) {
        m_view.ShowException(e);
    }
}

void WordCountDialogModel::ChangeFileSettings(const WordCountersPtr& selected)
{
    try {
        if (!selected || selected->Count() == 0)
            return;
        WordCountAskFileTypeParam param;
        param.Message = L"ファイルのエンコードと英語データの位置を指定してください。";
        // The dialog opens with the first selected counter's settings, but its answer is written
        // to all selected counters, also where they differed.
        param.CodePage = selected->At(0)->GetCodePage();
        param.TranslationType = selected->At(0)->GetTranslationType();
        if (!m_view.AskFileType(param))
            return;
        for (const auto& counter : selected->Items()) {
            counter->SetCodePage(param.CodePage);
            counter->SetTranslationType(param.TranslationType);
        }
    } catch (const Exception& e) {
        m_view.ShowException(e);
    }
}

void WordCountDialogModel::SetRunning(bool running)
{
    m_bRunning = running;
    m_view.ShowRunning(running);
}

void WordCountDialogModel::StopOnError(const Exception& exception, WordCounter* counter)
{
    m_view.ShowException(exception);
    // A stop request left over from the failed run would end the next run after its first file.
    m_bStopRequested = false;
    try {
        // Closing can fail as well. It has its own catch so that SetRunning(false) is still
        // reached and the dialog does not stay locked.
        if (counter)
            counter->CloseDocument();
    } catch (const Exception& e) {
        m_view.ShowException(e);
    }
    SetRunning(false);
}

void WordCountDialogModel::OnOK()
{
    if (m_bRunning) {
        // Cancel makes a counter leave its loop, but the count may finish before it notices. The
        // flag makes OnCountComplete end the run in that case too, and the dialog stays in the
        // running state until then.
        m_bStopRequested = true;
        for (const auto& counter : m_counters->Items())
            counter->Cancel();
        return;
    }
    if (m_counters->Count() == 0)
        return;
    SetRunning(true);
    WordCounter* first = m_counters->At(0).get();
    try {
        first->StartAsync();
    } catch (const Exception& e) {
        StopOnError(e, first);
    }
}

void WordCountDialogModel::OnCountComplete(WordCounter* sender)
{
    const auto& items = m_counters->Items();
    // The pointer is compared, not followed, until it is found among the counters the list still
    // owns.
    const auto it = std::find_if(items.begin(), items.end(), [sender](const WordCounterPtr& c) { return c.get() == sender; });
    if (it == items.end())
        return;
    WordCounter* next = nullptr;
    try {
        // Tested before the end of the list, so a stop during the last file is reported as a stop
        // and not as a finished run.
        if (m_bStopRequested) {
            m_bStopRequested = false;
            m_view.ShowMessage(L"ワードカウントを中断しました。", true);
            sender->CloseDocument();
            SetRunning(false);
            return;
        }
        if (it + 1 == items.end()) {
            m_view.ShowMessage(L"ワードカウントが終了しました。", true);
            sender->CloseDocument();
            SetRunning(false);
            return;
        }
        sender->CloseUserDictionaries();
        sender->CloseDocument();
        // Set just before the start, so that a failed start closes the next counter's document,
        // while an earlier failure is handled for the sender.
        next = (it + 1)->get();
        next->StartAsync();
    } catch (const Exception& e) {
        StopOnError(e, next ? next : sender);
    }
}

}  // namespace vesk
