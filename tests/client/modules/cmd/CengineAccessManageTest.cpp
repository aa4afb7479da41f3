// The engine access over the real liborlinde (its stand-in stages) on a small data folder the
// engine's own writers made: the translation run end to end, and the connections' answers.
#include "TrsHarness.h"

#include "Sjis.h"
#include "TestFolder.h"
#include "api/EngineInterface.h"
#include "lumeport/CengineAccessJE.h"
#include "lumeport/CengineAccessParam.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <spawn.h>
#include <sys/wait.h>

#include <mutex>

// Each test opens its own engine manager on a data folder that a separate writer program fills
// once for the suite. A translation is queued with one parameter block, run by a worker, announced
// by a post to the window, and then collected with a second request. Flush lets the queued work
// finish before posts or answers are checked. Expected texts are not spelled out: they come from
// calling the engine directly under the same engine mutex.
extern char** environ;

namespace {

using Post = std::pair<const void*, unsigned>;

void ExpectZero(const DtrsRunInfo& r)
{
    EXPECT_EQ(r.wFlags, 0);
    EXPECT_EQ(r.nStart, 0);
    EXPECT_EQ(r.nCurrent, 0);
    EXPECT_EQ(r.nEnd, 0);
}

// The folder is static, so the data is written once, while the manager and the recorded posts
// belong to one test. No connection or pending answer passes from one test to the next.
class EngineAccess : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = new TestFolder("lumeport");
        const std::string folder = s_folder->Path().string();
        // The argument list must end with a null pointer. The strings are only read, so the casts
        // change nothing, and folder is a named variable so that its characters outlive the spawn
        // call.
        char* argv[] = {const_cast<char*>(WRITE_ENGINE_DATA), const_cast<char*>(folder.c_str()), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, WRITE_ENGINE_DATA, nullptr, nullptr, argv, environ), 0);
        int status = 0;
        // Waiting here guarantees the data files are complete before a test opens them. The exit
        // status means something only after a normal exit, hence the order of the two checks
        // below.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }

    void SetUp() override
    {
        // The tests connect with these same numbers, 0 for the English document and 1 for the
        // Japanese ones. Entry 0 reports an error later on, yet the result code of Init stays 0.
        DengineSet set[] = {{0, nullptr, nullptr}, {1, nullptr, nullptr}};
        ASSERT_NE(manage.Init(s_folder->Path().string().c_str(), 2, set), 0);
        ASSERT_EQ(manage.GetResultCode(), 0);
        // Posts can arrive while the test thread goes on, so the list is written and read under
        // one mutex.
        manage.SetPoster([this](const void* window, unsigned id) {
            std::lock_guard lock(m_mutex);
            posts.emplace_back(window, id);
        });
    }

    std::vector<Post> Posts()
    {
        std::lock_guard lock(m_mutex);
        return posts;
    }

    // The command id given here is the id that comes back in the post. The parameter block ends
    // with this call, so the answer has to be taken through another block, as Fetch does.
    static int Translate(CengineAccessBase* access, const std::string& text)
    {
        CengineAccessParam p;
        p.SetTranslateOriginalText(0, text);
        p.SetTranslateCmdID(36042);
        return access->Request(EengineRequest::kTranslate, &p);
    }
    static std::string Fetch(CengineAccessBase* access, int* code = nullptr, int bufferSize = 2048)
    {
        CengineAccessParam p;
        p.SetTranslateBufferSize(bufferSize);
        const int ok = access->Request(EengineRequest::kTranslateResult, &p);
        // The code belongs to the connection's latest request, so it is read before anything else
        // is asked of it.
        if (code)
            *code = access->GetResultCode();
        return ok ? p.GetTranslateText() : "<failed>";
    }
    // What the engine itself makes of a text, asked directly.
    static std::string Direct(const std::string& text)
    {
        std::lock_guard engine(CengineAccessJE::EngineMutex());
        std::string out(4096, '\0');
        EXPECT_EQ(eg_translate_one(0, text.c_str(), nullptr, 4096, out.data(), nullptr, nullptr), 0);
        // Going through c_str() ends the text at its first zero byte. Returning the buffer itself
        // would give 4096 characters and no comparison would match.
        return out.c_str();
    }

    static TestFolder* s_folder;
    CengineAccessManage manage;
    std::vector<Post> posts;
    std::mutex m_mutex;
    // Only the addresses are used, as two different window keys; the values are never read.
    int w1 = 0, w2 = 0;
};

TestFolder* EngineAccess::s_folder = nullptr;

const std::string kCat = Sjis("猫が走る。");
const std::string kDog = Sjis("犬が歩く。");
const std::string kBird = Sjis("鳥が飛ぶ。");

}  // namespace

TEST_F(EngineAccess, ThreeJapaneseSentencesAreTranslatedEndToEnd)
{
    CmsgScopedRecorder recorder;
    TrsApp app;
    CtestPairDoc pair;
    for (const std::string& s : {kCat, kDog, kBird})
        pair.Add(s.c_str());
    TrsFrame frame(1, pair.doc);
    frame.docParam.GetMode() = DdataDocParamMode{0, 0, 0, 0, 0, 0, 1, 1};
    app.frames = {&frame};
    app.active = &frame;
    app.manage = &manage;
    // This replaces the fixture's recorder: posts now go into the application's queue, from where
    // Drain hands them on to the frame.
    manage.SetPoster([&app](const void* window, unsigned id) { app.queue.Post(window, id); });
    frame.engine = manage.Connect(1, &frame, 60000);
    ASSERT_NE(frame.engine, nullptr);
    manage.SetActivate(1, &frame, 1);
    frame.Route(EcmdTrsId::kInitState);
    frame.edit.lastCommand = EcmdTrsId::kRunAll;
    frame.Route(EcmdTrsId::kRunAll);
    // Flush lets the worker answer and Drain delivers the posts, which may start the next request,
    // so several passes can be needed. The limit of 100 turns a run that never finishes into a
    // failed check below, not a hang.
    for (int i = 0; i < 100 && frame.StateName() != "CcmdTrsStateDone"; ++i) {
        manage.Flush();
        app.Drain();
    }
    EXPECT_EQ(frame.StateName(), "CcmdTrsStateDone");
    int32_t sentence = 1;
    for (const std::string& s : {kCat, kDog, kBird}) {
        EXPECT_EQ(pair.doc.GetSentFlags(sentence, 1), 0x101) << sentence;
        const std::string expected = Direct(s);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(pair.doc.GetText(sentence, kNSideTrn, 1), expected) << sentence;
        ++sentence;
    }
    EXPECT_EQ(recorder->Shown().back().id, 40202u);
    // The end of the run clears the action state but leaves the activation that was switched on
    // before it.
    EXPECT_EQ(manage.IsAction(1, &frame), 0);
    EXPECT_EQ(manage.IsActivate(1, &frame), 1);
    ExpectZero(frame.view.record);
    // The manager outlives this local frame, whose address is its key, so the connection is given
    // up first.
    manage.Release(&frame);
}

TEST_F(EngineAccess, TwoConnectionsGetTheirOwnAnswers)
{
    CengineAccessBase* a = manage.Connect(1, &w1, 60000);
    CengineAccessBase* b = manage.Connect(1, &w2, 60000);
    ASSERT_TRUE(a && b && a != b);
    ASSERT_EQ(Translate(a, kCat), 1);
    ASSERT_EQ(Translate(b, kDog), 1);
    manage.Flush();
    // The posts come in the order of the requests, each to its own window. The answers are then
    // fetched in reverse order, to show that each connection holds its own.
    EXPECT_EQ(Posts(), (std::vector<Post>{{&w1, 36042}, {&w2, 36042}}));
    EXPECT_EQ(Fetch(b), Direct(kDog));
    EXPECT_EQ(Fetch(a), Direct(kCat));
    // An answer is handed back once.
    int code = 0;
    EXPECT_EQ(Fetch(a, &code), "<failed>");
    EXPECT_EQ(code, EengineResult::kNoAnswer);
    // A translation longer than the caller's buffer is cut to it, never inside a character.
    ASSERT_EQ(Translate(a, kCat), 1);
    manage.Flush();
    const std::string whole = Direct(kCat);
    // A translation of four bytes or fewer would fit whole and the cut would prove nothing.
    ASSERT_GT(whole.size(), 4u);
    const std::string cut = Fetch(a, nullptr, 5);
    // A buffer of 5 leaves 4 bytes beside the terminating zero. If the fourth byte would be the
    // first half of a two-byte character it is dropped as well, so 3 and 4 are both right.
    EXPECT_LE(cut.size(), 4u);
    EXPECT_GE(cut.size(), 3u);
    EXPECT_EQ(whole.compare(0, cut.size(), cut), 0);
    // DisConnect keeps the connection: the pointer the window kept still serves.
    manage.DisConnect(&w1);
    EXPECT_EQ(manage.Connect(1, &w1, 60000), a);
    EXPECT_EQ(manage.GetEngineVersion(1, &w1).substr(0, 1), "E");
}

TEST_F(EngineAccess, ReleaseOrBreakWithAnAnswerPendingDeliversNothing)
{
    CengineAccessBase* a = manage.Connect(1, &w1, 60000);
    CengineAccessBase* b = manage.Connect(1, &w2, 60000);
    {
        // The worker waits for the engine while both requests are dropped.
        std::lock_guard engine(CengineAccessJE::EngineMutex());
        // The request succeeds although the engine is locked, because it only queues the work.
        ASSERT_EQ(Translate(a, kCat), 1);
        ASSERT_EQ(Translate(b, kDog), 1);
        manage.Release(&w1);
        ASSERT_EQ(b->Request(EengineRequest::kBreakTranslate, nullptr), 1);
    }
    // This has to stand outside the block above: the worker needs the engine mutex to finish, so
    // waiting for it while holding the mutex would never end.
    manage.Flush();
    EXPECT_TRUE(Posts().empty());
    int code = 0;
    EXPECT_EQ(Fetch(b, &code), "<failed>");
    EXPECT_EQ(code, EengineResult::kNoAnswer);
    // The connection goes on after a break.
    ASSERT_EQ(Translate(b, kBird), 1);
    manage.Flush();
    EXPECT_EQ(Fetch(b), Direct(kBird));
}

TEST_F(EngineAccess, EnglishDocumentGetsTheMissingEngineMessageAndStaysUnchanged)
{
    CmsgScopedRecorder recorder;
    TrsApp app;
    CtestPairDoc pair(true);
    pair.Add("The cat runs.");
    TrsFrame frame(0, pair.doc);
    app.frames = {&frame};
    app.active = &frame;
    app.manage = &manage;
    frame.engine = manage.Connect(0, &frame, 60000);
    ASSERT_NE(frame.engine, nullptr);
    // Connect still hands out an access for an engine in error; the error has to be asked for
    // separately.
    EXPECT_NE(manage.IsError(0, &frame), 0);
    frame.Route(EcmdTrsId::kInitState);
    frame.edit.lastCommand = EcmdTrsId::kRun;
    frame.Route(EcmdTrsId::kRun);
    // One Drain without a Flush is enough, since the refusal needs no answer from the worker.
    app.Drain();
    ASSERT_EQ(recorder->ShownIds(), (std::vector<unsigned>{CmsgApi::kNoEJEngineId}));
    EXPECT_NE(recorder->Shown()[0].text.find("英日翻訳エンジン"), std::string::npos);
    EXPECT_EQ(std::string(pair.doc.GetText(1, kNSideTrn, 1)), "");
    EXPECT_EQ(pair.doc.GetSentFlags(1, 1), 0);
    EXPECT_EQ(frame.StateName(), "CcmdTrsStateDone");
    ExpectZero(frame.view.record);
}

TEST(EngineAccessStart, AnEngineThatDoesNotStartIsReportedNotFatal)
{
    TestFolder empty("lumeport-empty");
    CengineAccessManage manage;
    DengineSet set[] = {{1, nullptr, nullptr}};
    // Without a folder Init itself fails. With an empty folder Init succeeds, the failure shows as
    // a negative result code, and every connection can still be made but refuses its requests with
    // a server error.
    EXPECT_EQ(manage.Init(nullptr, 1, set), 0);
    ASSERT_NE(manage.Init(empty.Path().string().c_str(), 1, set), 0);
    EXPECT_LT(manage.GetResultCode(), 0);
    int w = 0;
    CengineAccessBase* access = manage.Connect(1, &w, 60000);
    ASSERT_NE(access, nullptr);
    EXPECT_NE(manage.IsError(1, &w), 0);
    EXPECT_EQ(access->Request(EengineRequest::kLock, nullptr), 0);
    EXPECT_TRUE(CmsgApi::IsServerError(access->GetResultCode()));
}

TEST_F(EngineAccess, OtherInterpretationsComeAtOnceAndTakingOneNeedsTheEngineExport)
{
    CengineAccessBase* a = manage.Connect(1, &w1, 60000);
    ASSERT_NE(a, nullptr);
    CengineAccessParam ask;
    // Asking for several solutions changes the way the answer travels: it is written into this
    // block and no window is told.
    ask.SetTranslateMaxSol(3);
    ask.SetTranslateOriginalText(0, kCat);
    ASSERT_EQ(a->Request(EengineRequest::kTranslate, &ask), 1) << a->GetResultCode();
    manage.Flush();
    EXPECT_TRUE(Posts().empty()) << "no answer is posted: the candidates are in the block";
    ASSERT_GE(ask.GetTranslateNSol(), 1);
    ASSERT_LE(ask.GetTranslateNSol(), 3);
    const std::string& all = ask.GetTranslateSolutions();
    EXPECT_EQ(std::string(all.c_str()), Direct(kCat)) << "the first candidate is the translation";
    // The candidates lie in one string, each ended by a zero byte, with one more closing the list.
    // Two candidates therefore give three zero bytes.
    EXPECT_EQ(static_cast<int>(std::count(all.begin(), all.end(), '\0')), ask.GetTranslateNSol() + 1);

    CengineAccessParam take;
    take.SetTranslateNSol(ask.GetTranslateNSol());
    // Candidates are counted from 1, so 1 names the first and 99 lies beyond the at most three
    // that were asked for.
    take.SetTranslateSolNo(1);
    take.SetTranslateBufferSize(2048);
    EXPECT_EQ(a->Request(EengineRequest::kTranslateResult, &take), 1) << a->GetResultCode();
    EXPECT_EQ(take.GetTranslateText(), Direct(kCat)) << "the first candidate taken back";
    take.SetTranslateSolNo(99);
    EXPECT_EQ(a->Request(EengineRequest::kTranslateResult, &take), 0);
    EXPECT_EQ(a->GetResultCode(), -1011) << "a candidate past the results";

    CengineAccessParam empty;
    empty.SetTranslateMaxSol(3);
    empty.SetTranslateOriginalText(0, "");
    a->Request(EengineRequest::kTranslate, &empty);
    // An empty text may be refused or answered, but the two signs must agree: a negative code
    // exactly when there are no candidates.
    EXPECT_EQ(a->GetResultCode() < 0, empty.GetTranslateNSol() == 0);
}
