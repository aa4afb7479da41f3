/*
 * Checks the logic behind the count's dialog and its Add dialog without opening a window.
 * CtestDialogView stands in for the window: it records messages, running states and questions, and
 * queues the calls that the model posts. Counting goes on in another thread while the test's
 * thread plays the GUI thread, so a test calls OnOK, lets RunUntilIdle run the queue and then
 * compares the records. The last two tests call functions of the Add dialog's model directly, for
 * filter indexes and for guesses about a file.
 */
#include "WordCountTestSupport.h"

#include "modules/data/CdataMLang.h"
#include "modules/data/DdataFileEnv.h"
#include "modules/wordcount/CfileCustomOpenWordCountModel.h"
#include "modules/wordcount/veskText.h"
#include "modules/wordcount/veskWordCountDialogModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

using namespace vesk;
using namespace std::chrono_literals;

namespace {

// The dialog window as its logic sees it: messages and states are recorded, questions answered
// with what the test set, and posted calls wait for the test to run them.
class CtestDialogView : public IwordCountDialogView {
public:
    void ShowMessage(const std::wstring& text, bool information) override
    {
        // The suffix tells an information box from a warning, so that one string comparison checks
        // both text and kind.
        messages.push_back(ToUtf8(text) + (information ? " (i)" : " (!)"));
    }
    void ShowException(const Exception& e) override { messages.push_back("exception: " + ToUtf8(e.GetMessage())); }
    void ShowRunning(bool running) override { states.push_back(running); }
    bool AskFileType(WordCountAskFileTypeParam& param) override
    {
        // The question is copied before the answer overwrites it. With no answer set, param stays
        // as it came, like a user who presses OK without changing anything.
        asked.push_back(param);
        // The answer replaces the whole structure, so the message of the question is put back from
        // the copy just recorded.
        if (answer)
            param = *answer, param.Message = asked.back().Message;
        return answerOk;
    }

    void Post(std::function<void()> call)
    {
        // Calls come from the counting thread as well as from the test's, hence the lock around
        // the queue.
        std::lock_guard<std::mutex> lock(m_lock);
        m_posted.push_back(std::move(call));
        m_changed.notify_all();
    }
    // Runs posted calls until the run is idle again (or the time is up).
    bool RunUntilIdle(const WordCountDialogModel& model)
    {
        // One deadline for the whole run, not a fresh one for each call; a count that hangs ends
        // in false instead of blocking the test.
        const auto end = std::chrono::steady_clock::now() + 20s;
        // The state is looked at between calls, so the call that ends the run also ends the loop,
        // even with further calls in the queue.
        while (model.IsRunning()) {
            std::function<void()> call;
            {
                std::unique_lock<std::mutex> lock(m_lock);
                // The condition is tested before waiting, so a call posted earlier is not missed
                // and a spurious wake-up does no harm.
                if (!m_changed.wait_until(lock, end, [this] { return !m_posted.empty(); }))
                    return false;
                call = std::move(m_posted.front());
                m_posted.pop_front();
            }
            // Runs after the lock is released: a call may post the next one, and taking the same
            // mutex twice in one thread would deadlock.
            call();
        }
        return true;
    }

    std::vector<std::string> messages;
    std::vector<bool> states;
    std::vector<WordCountAskFileTypeParam> asked;
    boost::optional<WordCountAskFileTypeParam> answer;
    bool answerOk = true;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_posted;
};

struct CtestDialog {
    CtestDialog() : model(host, view, [this](std::function<void()> call) { view.Post(std::move(call)); }) {}
    std::wstring File(const std::string& name, const std::string& text)
    {
        WriteBytes(host.File(name), text);
        return FromUtf8(host.File(name).string());
    }
    std::vector<std::wstring> Results() const
    {
        std::vector<std::wstring> out;
        // A count other than zero is shown as a number, otherwise the first ten characters of the
        // message: a cancelled file gives "ワードカウントを中断", a file never counted gives an empty
        // string.
        for (const auto& c : model.GetCounters()->Items())
            out.push_back(c->GetWordCount() ? std::to_wstring(c->GetWordCount()) : c->GetResultMessage().substr(0, 10));
        return out;
    }

    // Host and view come before the model because the model is built with references to them;
    // members are destroyed in reverse, so the model goes first.
    CtestWordCountHost host;
    CtestDialogView view;
    WordCountDialogModel model;
};

}  // namespace

TEST(veskWordCountDialogModel, ThreeFilesWithAFailingSecondCountToTheEnd)
{
    CtestDialog t;
    t.model.AddFile(t.File("a.txt", "one two three\n"), 0, 0);
    // An empty file ends with a message instead of a count, and the chain still has to go on to
    // the third file.
    t.model.AddFile(t.File("b.txt", ""), 0, 0);
    t.model.AddFile(t.File("c.txt", "four five\n"), 0, 0);
    t.model.OnOK();
    ASSERT_TRUE(t.view.RunUntilIdle(t.model));
    EXPECT_EQ(t.view.messages, (std::vector<std::string>{"ワードカウントが終了しました。 (i)"}));
    // The running state covers the whole chain: it changes once at the start and once at the end,
    // not per file.
    EXPECT_EQ(t.view.states, (std::vector<bool>{true, false}));
    EXPECT_EQ(t.Results(), (std::vector<std::wstring>{L"3", L"ファイル内容が空であ", L"2"}));
    EXPECT_EQ(t.host.closed, 3) << "every file's window is closed";
}

TEST(veskWordCountDialogModel, StopDuringTheSecondFileLeavesTheThirdUncounted)
{
    CtestDialog t;
    std::string longText;
    for (int i = 0; i < 40; ++i)
        longText += "some words here\n";
    t.model.AddFile(t.File("a.txt", "one\n"), 0, 0);
    t.model.AddFile(t.File("b.txt", longText), 0, 0);
    t.model.AddFile(t.File("c.txt", "two\n"), 0, 0);
    // The stop arrives while the second file counts: its first progress waits for the button.
    std::mutex lock;
    std::condition_variable pressed;
    bool stopped = false;
    bool waiting = false;
    // The handler holds the counting thread inside the second file until the stop has been
    // handled. The two flags share one condition variable, so each wait tests its own flag; once
    // stopped is set, later progress passes straight through.
    t.model.GetCounters()->At(1)->Progress.Subscribe([&](void*, WordCounterProgressEventArgs*) {
        std::unique_lock<std::mutex> l(lock);
        waiting = true;
        pressed.notify_all();
        pressed.wait(l, [&] { return stopped; });
    });
    t.model.OnOK();
    std::thread button([&] {
        std::unique_lock<std::mutex> l(lock);
        pressed.wait(l, [&] { return waiting; });
        // Released before posting, since the posted call takes the same mutex on the test's
        // thread.
        l.unlock();
        // The press is posted like any window event, so that it runs on the test's GUI thread.
        t.view.Post([&] {
            // During a run OnOK means stop. It comes before the flag is set, so the counting
            // thread wakes up with the cancel already in place.
            t.model.OnOK();
            std::lock_guard<std::mutex> g(lock);
            stopped = true;
            pressed.notify_all();
        });
    });
    ASSERT_TRUE(t.view.RunUntilIdle(t.model));
    button.join();
    EXPECT_EQ(t.view.messages, (std::vector<std::string>{"ワードカウントを中断しました。 (i)"}));
    EXPECT_EQ(t.view.states, (std::vector<bool>{true, false}));
    const auto results = t.Results();
    EXPECT_EQ(results[0], L"1");
    EXPECT_EQ(results[1], L"ワードカウントを中断");
    EXPECT_EQ(results[2], L"") << "the third file was never counted";
}

TEST(veskWordCountDialogModel, AStartThatFailsShowsWhyAndReturnsToIdle)
{
    CtestDialog t;
    t.model.OnOK();
    EXPECT_TRUE(t.view.states.empty()) << "an empty list starts nothing";
    t.model.AddFile(t.File("a.txt", "one\n"), 0, 0);
    // The host now refuses to supply a window, so the start fails within OnOK itself and the model
    // is idle again on return; no posted call has to run.
    t.host.noPairDoc = true;
    t.model.OnOK();
    EXPECT_FALSE(t.model.IsRunning());
    EXPECT_EQ(t.view.states, (std::vector<bool>{true, false}));
    EXPECT_EQ(t.view.messages, (std::vector<std::string>{"exception: アクセス違反が発生しました。"}));
}

TEST(veskWordCountDialogModel, AFailingNextStartInsideTheChainReturnsToIdle)
{
    CtestDialog t;
    t.model.AddFile(t.File("a.txt", "one\n"), 0, 0);
    t.model.AddFile(t.File("b.txt", "two\n"), 0, 0);
    // Once the first file has its window, the second cannot get one.
    t.model.GetCounters()->At(0)->Begin.Subscribe([&t](void*, WordCounterBeginEventArgs*) { t.host.noPairDoc = true; });
    // Unlike a failing first start, the second one happens while posted calls are being run, after
    // this call has returned. The error must be shown from there and the chain ended; the message
    // about a finished count does not appear.
    t.model.OnOK();
    ASSERT_TRUE(t.view.RunUntilIdle(t.model));
    EXPECT_EQ(t.view.messages, (std::vector<std::string>{"exception: アクセス違反が発生しました。"}));
    EXPECT_EQ(t.view.states, (std::vector<bool>{true, false}));
}

TEST(veskWordCountDialogModel, AddingAFileTwiceIsRefusedAndDroppingItAgainAddsNothing)
{
    CtestDialog t;
    const std::wstring a = t.File("a.txt", "x\n");
    t.model.AddFile(a, 4, 1);
    ASSERT_EQ(t.model.GetCounters()->Count(), 1u);
    // AddFile takes a position in the encoding list, not a code page: 4 is stored as the code page
    // found at entry 4. The last argument is the side, stored as it is.
    EXPECT_EQ(t.model.GetCounters()->At(0)->GetCodePage(), CdataMLang::GetCodePageAt(4));
    EXPECT_EQ(t.model.GetCounters()->At(0)->GetTranslationType(), 1);
    std::wstring upper = a;
    for (auto& ch : upper)
        ch = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(ch)));
    t.model.AddFile(a, 0, 0);
    EXPECT_EQ(t.view.messages, (std::vector<std::string>{"指定されたファイルは既に追加されています。 (!)"}));
    t.view.messages.clear();
    // Four entries that add nothing: a file already in the list, an empty name, a missing file and
    // a folder. They are dropped before the question, and without the message that AddFile shows
    // for a duplicate.
    t.model.DropFiles({a, L"", FromUtf8(t.host.File("missing.txt").string()), FromUtf8(t.host.folder.Path().string())});
    EXPECT_TRUE(t.view.asked.empty()) << "nothing left to ask about";
    EXPECT_TRUE(t.view.messages.empty());
    EXPECT_EQ(t.model.GetCounters()->Count(), 1u);
}

TEST(veskWordCountDialogModel, DroppedFilesAreAskedAboutOnceFromTheFirstEntryAndOriginalSide)
{
    CtestDialog t;
    const std::wstring a = t.File("a.txt", "x\n"), b = t.File("b.txt", "y\n");
    // The same name twice in one drop counts once, so three names make two counters and a single
    // question.
    t.model.DropFiles({a, b, a});
    ASSERT_EQ(t.view.asked.size(), 1u);
    EXPECT_EQ(t.view.asked[0].Message, L"追加するファイルのエンコードと英語データの位置を指定してください。");
    EXPECT_EQ(t.view.asked[0].CodePage, 0);
    EXPECT_EQ(t.view.asked[0].TranslationType, 0);
    // The question dialog shows code page 0 as the first entry; OK answers its code page.
    EXPECT_EQ(WordCountEncodingIndexOf(0), 0);
    EXPECT_EQ(WordCountCodePageAt(WordCountEncodingIndexOf(0)), CdataMLang::GetCodePageAt(0));
    EXPECT_EQ(WordCountEncodingIndexOf(51932), CdataMLang::GetCodePageIndex(51932));
    ASSERT_EQ(t.model.GetCounters()->Count(), 2u);
    EXPECT_EQ(t.model.GetCounters()->At(1)->GetFileName(), b);

    // Changing the selected files starts from the first one's answers.
    t.model.GetCounters()->At(0)->SetCodePage(65001);
    // The message is left empty because the view puts the one from the question back; the code
    // page and the side go to all the files passed in.
    t.view.answer = WordCountAskFileTypeParam{L"", 1200, 1};
    t.model.ChangeFileSettings(t.model.GetCounters());
    EXPECT_EQ(t.view.asked[1].Message, L"ファイルのエンコードと英語データの位置を指定してください。");
    EXPECT_EQ(t.view.asked[1].CodePage, 65001);
    for (const auto& c : t.model.GetCounters()->Items()) {
        EXPECT_EQ(c->GetCodePage(), 1200);
        EXPECT_EQ(c->GetTranslationType(), 1);
    }
}

TEST(CfileCustomOpenWordCountModel, FilterIndexesStandForTheirFileTypes)
{
    using M = CfileCustomOpenWordCountModel;
    // Expected file type per filter index, for the flag pairs (false, false), (true, false) and
    // (true, true) in this order. Index 6, for example, stands for 15, 0 and 11: the flags shift
    // what an index means, so an index is of no use without them.
    struct Dcase {
        int index;
        int32_t without, with, dravon;
    };
    const Dcase cases[] = {
        {1, 2, 2, 2}, {3, 1, 1, 1}, {4, 13, 13, 13}, {5, 3, 3, 3}, {6, 15, 0, 11}, {7, 0, 17, 15},
        {8, 0, 18, 0}, {10, 0, 10, 0}, {12, 0, 12, 0}, {13, 0, 15, 0}, {14, 0, 0, 0}, {0, 0, 0, 0},
    };
    // A result of 0 means no file type, as for index 0 in all three columns; with that type the
    // encoding choice is disabled.
    for (const auto& c : cases) {
        EXPECT_EQ(M::FilterFileType(c.index, false, false), c.without) << c.index;
        EXPECT_EQ(M::FilterFileType(c.index, true, false), c.with) << c.index;
        EXPECT_EQ(M::FilterFileType(c.index, true, true), c.dravon) << c.index;
    }
    EXPECT_EQ(M::AllFilesFilterIndex(false, false), 10);
    EXPECT_EQ(M::AllFilesFilterIndex(true, false), 13);
    EXPECT_EQ(M::AllFilesFilterIndex(true, true), 11);
    EXPECT_TRUE(M::IsEncodingEnabled(M::FilterFileType(1, false, false)));
    EXPECT_FALSE(M::IsEncodingEnabled(M::FilterFileType(8, true, true))) << "no type disables the encoding";
}

TEST(CfileCustomOpenWordCountModel, ASelectedFileTellsItsEncodingAndEnglishSide)
{
    CtestWordCountHost host;
    DdataFileEnv env;
    env.workFolder = host.Work();
    using M = CfileCustomOpenWordCountModel;
    // Position is the side on which the English stands: 0 for the English text, 1 for the Japanese
    // one, where English is expected in the translation.
    WriteBytes(host.File("en.txt"), "This is an English text of some length.\n");
    WriteBytes(host.File("ja.txt"), Encode(65001, "これは日本語の文章です。日本語が書かれています。\n"));
    // Both files hold the same single byte, so the different answers below can come from their
    // names alone, not from the text.
    WriteBytes(host.File("doc_ej.edh"), "x");
    WriteBytes(host.File("doc_je.jdh"), "x");
    M::Dguess g = M::Examine(env, nullptr, host.File("en.txt"));
    EXPECT_TRUE(g.changed);
    EXPECT_EQ(g.position, 0);
    g = M::Examine(env, nullptr, host.File("ja.txt"));
    EXPECT_TRUE(g.changed);
    EXPECT_EQ(g.position, 1);
    EXPECT_EQ(g.encodingIndex, CdataMLang::GetCodePageIndex(65001));
    g = M::Examine(env, nullptr, host.File("doc_je.jdh"));
    EXPECT_EQ(g.position, 1);
    g = M::Examine(env, nullptr, host.File("doc_ej.edh"));
    EXPECT_EQ(g.position, 0);
    EXPECT_FALSE(M::Examine(env, nullptr, host.folder.Path()).changed) << "a folder changes nothing";
    EXPECT_FALSE(M::Examine(env, nullptr, host.File("none.txt")).changed);
}
