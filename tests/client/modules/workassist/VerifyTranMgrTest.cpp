// The back translation's run over a document, a scripted engine and memory and a pane the test
// holds: directions, the memory first, busy engines, stops, and what the tab shows at the end.
#include "modules/workassist/CCnfTranMgr.h"
#include "modules/workassist/CverifyTranMgr.h"
#include "modules/workassist/CworkAssistManagers.h"
#include "lumeport/CengineAccessParam.h"
#include "notifex/CmsgRecordingDisplay.h"

#include "Sjis.h"
#include "TrsHarness.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {

// An engine whose answers the test scripts: per request a queue of result codes (0 success);
// request 10 hands back `result` with `phrases`.
class VerifyEngine : public CengineAccessBase {
public:
    // Each request takes the next code from its queue, then falls back to the standing code, then
    // to success. A scripted failure sets the result code and returns 0; success returns 1.
    int Request(int type, CengineAccessParam* param) override
    {
        requests.push_back(type);
        int code = 0;
        // A queued code is used once, a standing code on every request of its type after the queue
        // has run dry. Five busy codes queued for request 9 therefore refuse five attempts and let
        // the sixth through.
        if (auto& queue = answers[type]; !queue.empty()) {
            code = queue.front();
            queue.pop_front();
        } else if (standing.count(type)) {
            code = standing[type];
        }
        // A refused request stays in `requests` but leaves no original and no command id, so those
        // two lists hold accepted translations only.
        if (code != 0) {
            SetResultCode(code);
            return 0;
        }
        if (type == EengineRequest::kTranslate && param) {
            originals.push_back(param->GetTranslateOriginalText());
            commandIds.push_back(param->GetTranslateCmdID());
        }
        if (type == EengineRequest::kTranslateResult && param)
            param->SetTranslateResult(result, {}, phrases);
        SetResultCode(0);
        return 1;
    }
    // Counts attempts, refused ones included: a translate request that was busy twice and then
    // accepted counts as three.
    int Count(int type) const { return static_cast<int>(std::count(requests.begin(), requests.end(), type)); }

    std::map<int, std::deque<int>> answers;
    std::map<int, int> standing;
    std::string result = "the cat";
    // A count, then type, first and last byte of each phrase, both ends included: bytes 0 to 2 are
    // "the" and 4 to 6 are "cat". The space at byte 3 belongs to neither.
    std::vector<int16_t> phrases{2, 1, 0, 2, 1, 4, 6};
    std::vector<int> requests;
    std::vector<std::string> originals;
    std::vector<unsigned> commandIds;
};

// Gives the manager its frame, pane, engines and memory, and records what the manager does with
// them. Engines and memory are borrowed pointers, so the run that owns them has to outlive their
// use.
class VerifyHost : public CverifyTranHost {
public:
    CcmdFrameLink* GetActiveFrame() override { return active; }
    bool HasPane() override { return true; }
    bool IsPaneVisible() override { return visible; }
    void ShowPane() override { visible = true; }
    int GetActiveTab() override { return tab; }
    void SetActiveTab(int t) override { tab = t; }
    void ShowAnimation() override { ++animations; }
    // No timer runs here; the loop in VerifyRun::Run makes the steps instead.
    void StartTimer() override {}
    // Pages are kept after Utf8(), so that the tests can search them for plain literals although
    // the document text goes in through Sjis().
    void WritePage(const std::string& page) override { pages.push_back(Utf8(page)); }
    int ConnectEngine(int index, CengineAccessBase*& engine) override
    {
        // The index is noted before the outcome is decided, so a failed connection shows up in
        // `connected` as well.
        connected.push_back(index);
        engine = paramsFail ? nullptr : engines[index];
        return paramsFail ? -14 : 0;
    }
    // Packs engine and switch into one number: engine 1 switched on is 11, switched off again 10.
    void SetAction(int index, int on) override { actions.push_back(index * 10 + on); }
    CcmdTrmLink* GetMemory() override { return memory; }
    const DverifyPageStyle* GetPageStyle() override { return &style; }

    // Looks at the last page only, and is false as long as nothing was written. Earlier progress
    // pages cannot satisfy an expectation about the outcome.
    bool Shows(const std::string& text) const { return !pages.empty() && pages.back().find(text) != std::string::npos; }

    CcmdFrameLink* active = nullptr;
    bool visible = true;
    int tab = 0;
    int animations = 0;
    bool paramsFail = false;
    std::array<CengineAccessBase*, 2> engines{};
    CcmdTrmLink* memory = nullptr;
    DverifyPageStyle style;
    std::vector<std::string> pages;
    std::vector<int> connected, actions;
};

// One sentence of a document of direction 0 (EJ) or 1 (JE) with the translation given.
class VerifyRun {
public:
    // `pair` is declared before `frame` because the frame is built on the pair's document.
    VerifyRun(int direction, const std::string& translation, bool phrases = false)
        : pair(direction == 0), frame(direction, pair.doc)
    {
        pair.Add(direction == 0 ? "The cat." : Sjis("猫。").c_str(), translation.c_str());
        // Phrase ranges on the translation side are what makes the run pass over the memory and go
        // to the engine.
        if (phrases) {
            const int16_t ranges[] = {1, 1, 0, 1, 0, 0};
            pair.doc.SetPhraseRanges(1, kNSideTrn, 0, ranges, 0);
            pair.doc.FlushCurSent();
        }
        host.active = &frame;
        // Index 0 is the English-to-Japanese engine and index 1 the Japanese-to-English one, the
        // order ConnectEngine looks them up in.
        host.engines = {&ej, &je};
        // Sentences count from 1, so this is the only one in the document.
        frame.edit.caretSent = 1;
    }
    // Drives the manager until Step() reports the end, and returns the number of the step that
    // ended it, or -1 if 999 steps were not enough. With `answer` false a waiting request never
    // gets its answer.
    int Run(std::function<void()> during = {}, bool answer = true)
    {
        for (int steps = 1; steps < 1000; ++steps) {
            // Runs before the answer is given, so that a test can still catch the manager in
            // kWait.
            if (during) during();
            if (answer && mgr.GetState() == CverifyTranMgr::kWait) mgr.OnEngineAnswer();
            if (!mgr.Step()) return steps;
        }
        return -1;
    }

    CmsgScopedRecorder recorder;
    CtestPairDoc pair;
    TrsFrame frame;
    VerifyEngine ej, je;
    VerifyHost host;
    TrsMemory memory;
    // Declared last and so destroyed first, while the host, frame and engines it reaches through
    // `host` still exist.
    CverifyTranMgr mgr{&host};
};

TEST(VerifyTranRun, AnEnglishToJapaneseDocumentGoesBackThroughTheJapaneseToEnglishEngine)
{
    // The translation of a direction 0 document is Japanese, so going back needs engine 1,
    // whatever engine made the translation.
    VerifyRun run(0, Sjis("猫"));
    run.mgr.Start(0);
    EXPECT_EQ(run.mgr.GetRunIndex(), 1);
    EXPECT_EQ(run.host.tab, 1);
    run.Run();
    EXPECT_EQ(run.host.connected, std::vector<int>{1});
    // One translate request and one fetch, in this order; the fetch may only follow the engine's
    // answer.
    EXPECT_EQ(run.je.requests, (std::vector<int>{9, 10}));
    EXPECT_TRUE(run.ej.requests.empty());
    EXPECT_EQ(run.je.originals, std::vector<std::string>{Sjis("猫")});
    EXPECT_EQ(run.je.commandIds, std::vector<unsigned>{37254});
    EXPECT_EQ(run.host.actions, (std::vector<int>{11, 10}));
    // The list holds the codes of what went wrong, so a run that succeeded leaves it empty.
    EXPECT_TRUE(run.mgr.GetResults().empty());
    EXPECT_TRUE(run.host.Shows("<span class=phrs0>the</span> <span class=phrs0>cat</span>")) << run.host.pages.back();
    // The total is still 0 in the first progress text and becomes 1 when the sentence is taken up.
    EXPECT_EQ(run.frame.progress, (std::vector<std::string>{"逆翻訳開始 0/0", "逆翻訳中 1/1", "逆翻訳終了 1/1"}));
    EXPECT_EQ(run.mgr.GetState(), CverifyTranMgr::kIdle);
}

TEST(VerifyTranRun, AJapaneseToEnglishDocumentShowsTheNoEngineMessage)
{
    VerifyRun run(1, "the cat");
    // A standing code, so the answer would be the same however often the run asked.
    run.ej.standing[EengineRequest::kTranslate] = EengineResult::kNoEJEngine;
    run.mgr.Start(0);
    // Here the translation is English, which takes engine 0, the one scripted to be missing.
    EXPECT_EQ(run.mgr.GetRunIndex(), 0);
    run.Run();
    EXPECT_EQ(run.mgr.GetResults(), std::vector<int>{EengineResult::kNoEJEngine});
    EXPECT_TRUE(run.host.Shows("英日翻訳エンジンがインストールされていないため、訳文の英語を逆翻訳できません。"));
    EXPECT_TRUE(run.je.requests.empty());
}

TEST(VerifyTranRun, TheMemoryComesFirstUnlessTheTranslationHasPhrases)
{
    // The counts tell the paths apart: a hit makes one search and no engine request, a miss makes
    // both, and phrases leave the search out even though the memory holds a hit.
    struct Case {
        const char* name;
        bool hit;
        bool phrases;
        int searches;
        int engineTranslations;
    };
    const Case cases[] = {
        {"hit", true, false, 1, 0},
        {"miss", false, false, 1, 1},
        {"phrases skip the memory", true, true, 0, 1},
    };
    for (const auto& c : cases) {
        VerifyRun run(0, Sjis("猫"), c.phrases);
        run.host.memory = &run.memory;
        // The memory is keyed by the Shift-JIS translation, the same text the engine would get.
        // The 4 comes back as the result kind.
        if (c.hit) run.memory.hits[Sjis("猫")] = {"a cat", 4};
        run.mgr.Start(0);
        run.Run();
        EXPECT_EQ(static_cast<int>(run.memory.searched.size()), c.searches) << c.name;
        EXPECT_EQ(run.je.Count(EengineRequest::kTranslate), c.engineTranslations) << c.name;
        if (c.hit && !c.phrases) {
            EXPECT_EQ(run.mgr.GetResultKind(), 4) << c.name;
            // Kind 4 uses the class without a level number, unlike the engine's phrs0.
            EXPECT_TRUE(run.host.Shows("<span class=phrs>a </span>cat")) << c.name;
        }
        // The view's flags have to read 0 after the run, whichever source answered.
        EXPECT_EQ(run.frame.view.record.wFlags, 0) << c.name;
    }
}

TEST(VerifyTranRun, FailuresBecomeTheTextOfTheFirstCode)
{
    using Q = std::deque<int>;
    // The first two rows mark the retry limit. Twenty busy answers drain the queue and the next
    // attempt succeeds, so the page carries the scripted "the"; a twenty-first ends the run with
    // the busy text. The fetch has the same limit.
    const struct Row {
        const char* name;
        std::function<void(VerifyRun&)> script;
        std::string text;
    } rows[] = {
        {"busy 20 times, then free", [](VerifyRun& r) { r.je.answers[9] = Q(20, EengineResult::kBusy); }, "the"},
        {"busy 21 times on translate", [](VerifyRun& r) { r.je.answers[9] = Q(21, EengineResult::kBusy); }, "翻訳エンジンが使用中です。"},
        {"busy 21 times on fetch", [](VerifyRun& r) { r.je.answers[10] = Q(21, EengineResult::kBusy); }, "翻訳エンジンが使用中です。"},
        {"translate refused", [](VerifyRun& r) { r.je.answers[9] = {-3}; }, "翻訳処理に失敗しました。"},
        {"fetch refused", [](VerifyRun& r) { r.je.answers[10] = {EengineResult::kNoAnswer}; }, "翻訳情報の取得に失敗しました。"},
        {"parameters cannot be made", [](VerifyRun& r) { r.host.paramsFail = true; }, "エラーが発生しました。"},
    };
    for (const Row& row : rows) {
        VerifyRun run(0, Sjis("猫"));
        // The script has to run before Start, since the engines and the host are asked from then
        // on.
        row.script(run);
        run.mgr.Start(0);
        // Run gives -1 when the manager never finishes, so this also catches a retry that goes on
        // for ever.
        EXPECT_GT(run.Run(), 0) << row.name;
        EXPECT_TRUE(run.host.Shows(row.text)) << row.name << ": " << run.host.pages.back();
        EXPECT_EQ(run.mgr.GetState(), CverifyTranMgr::kIdle) << row.name;
    }
    // An empty translation is turned down before the engine is asked for anything.
    VerifyRun empty(0, "");
    empty.mgr.Start(0);
    empty.Run();
    EXPECT_TRUE(empty.host.Shows("逆翻訳対象の訳文が空です。"));
    EXPECT_EQ(empty.je.Count(EengineRequest::kTranslate), 0);
}

// A stop in kWait has a request at the engine that must be broken off. A stop in kTranslate falls
// between busy refusals, where the engine has accepted nothing and there is nothing to break.
TEST(VerifyTranRun, StopBreaksOnlyARequestBeingWaitedFor)
{
    for (const int stopIn : {CverifyTranMgr::kWait, CverifyTranMgr::kTranslate}) {
        VerifyRun run(0, Sjis("猫"));
        // The busy answers keep the run in kTranslate long enough for the stop to land there.
        if (stopIn == CverifyTranMgr::kTranslate) run.je.answers[9] = std::deque<int>(5, EengineResult::kBusy);
        run.mgr.Start(0);
        bool stopped = false;
        run.Run(
            [&] {
                // For kTranslate the stop waits until one request has been made and refused, so
                // that it meets a retry and not the first attempt.
                if (!stopped && run.mgr.GetState() == stopIn && (stopIn != CverifyTranMgr::kTranslate || run.je.Count(9) > 0)) {
                    run.mgr.Stop();
                    stopped = true;
                }
            },
            false);
        EXPECT_TRUE(stopped);
        EXPECT_EQ(run.je.Count(EengineRequest::kBreakTranslate), stopIn == CverifyTranMgr::kWait ? 1 : 0) << stopIn;
        // Both stops end with the same code and text, and the action is switched off again in
        // both.
        EXPECT_EQ(run.mgr.GetResults(), std::vector<int>{-11}) << stopIn;
        EXPECT_TRUE(run.host.Shows("逆翻訳を中止しました。")) << stopIn;
        EXPECT_EQ(run.host.actions, (std::vector<int>{11, 10})) << stopIn;
    }
}

TEST(VerifyTranRun, WithThePaneHiddenTheOutcomeIsAMessageBox)
{
    VerifyRun run(0, "");
    run.mgr.Start(0);
    // Cleared after Start, because any ShowPane call on the way would set the flag again.
    run.host.visible = false;
    run.Run();
    ASSERT_FALSE(run.recorder->Shown().empty());
    EXPECT_EQ(run.recorder->Shown().back().text, "逆翻訳対象の訳文が空です。");
}

}  // namespace

namespace {

TEST(VerifyTranEngines, WithoutSettingsTheParametersCannotBeMadeAndTheRunEnds)
{
    CverifyTranEngines engines;
    // A non-null start value that is never dereferenced: the null expected below can then only
    // come from Connect.
    CengineAccessBase* engine = reinterpret_cast<CengineAccessBase*>(1);
    EXPECT_EQ(engines.Connect(1, engine), -14);
    EXPECT_EQ(engine, nullptr);
    EXPECT_EQ(engines.GetParams(1), nullptr);
}

TEST(VerifyTranEngines, AnswersToTheAnswerWindowsReachTheBackTranslation)
{
    CworkAssistManagers managers;
    CverifyTranEngines& engines = managers.GetVerifyEngines();
    // Each engine has an answer window of its own, and its address is the key by which an answer
    // finds its engine index.
    EXPECT_NE(engines.AnswerWindow(0), engines.AnswerWindow(1));
    EXPECT_EQ(engines.IndexOfAnswerWindow(engines.AnswerWindow(1)), 1);
    // The address of a local is a window no engine owns, so delivery has to be refused.
    int other = 0;
    EXPECT_FALSE(managers.DeliverToAnswerWindow(&other, CverifyTranMgr::kAnswerCommandId));
    // Puts the manager where a run waits for its answer; delivery then moves it on to kFetch
    // without a real engine.
    managers.GetVerify().SetState(CverifyTranMgr::kWait);
    EXPECT_TRUE(managers.DeliverToAnswerWindow(engines.AnswerWindow(0), CverifyTranMgr::kAnswerCommandId));
    EXPECT_EQ(managers.GetVerify().GetState(), CverifyTranMgr::kFetch);
    // The state was set by hand, so it is put back by hand before the managers are destroyed.
    managers.GetVerify().SetState(CverifyTranMgr::kIdle);
}

}  // namespace

// ----------------------------------------------------------------------------------------------
// Confirmation translation

namespace {

// The counterpart of VerifyHost for a run without a pane: outcomes arrive as notices, and engine
// releases are counted.
class CnfHost : public CcnfTranHost {
public:
    CcmdFrameLink* GetActiveFrame() override { return active; }
    int ConnectEngine(int index, CengineAccessBase*& engine) override
    {
        connected.push_back(index);
        engine = paramsFail ? nullptr : engines[index];
        return paramsFail ? -14 : 0;
    }
    void SetAction(int index, int on) override { actions.push_back(index * 10 + on); }
    void ReleaseEngines() override { ++releases; }
    void StartTimer() override { ++timers; }
    // Notices are compared as they arrive, without the Utf8() step that pages go through.
    void Notice(const std::string& text) override { notices.push_back(text); }

    CcmdFrameLink* active = nullptr;
    bool paramsFail = false;
    std::array<CengineAccessBase*, 2> engines{};
    std::vector<int> connected, actions;
    int releases = 0, timers = 0;
    std::vector<std::string> notices;
};

class CnfRun {
public:
    // Sentences of a document of direction 0 (EJ) or 1 (JE), each with a translation.
    CnfRun(int direction, int sentences) : pair(direction == 0), frame(direction, pair.doc)
    {
        // Numbered from 1 like the document's sentences: in direction 0 the second pair is
        // "Sentence 2." with "文2".
        for (int i = 1; i <= sentences; ++i)
            pair.Add(direction == 0 ? ("Sentence " + std::to_string(i) + ".").c_str() : Sjis("文").c_str(),
                     direction == 0 ? Sjis("文" + std::to_string(i)).c_str() : ("sentence " + std::to_string(i)).c_str());
        host.active = &frame;
        host.engines = {&ej, &je};
    }
    // Works like VerifyRun::Run, but a waiting request is always answered.
    int Run(std::function<void()> during = {})
    {
        for (int steps = 1; steps < 1000; ++steps) {
            if (during) during();
            if (mgr.GetState() == CCnfTranMgr::kWait) mgr.OnEngineAnswer();
            if (!mgr.Step()) return steps;
        }
        return -1;
    }
    // The confirmation text stored for a sentence, empty if the run stored none.
    std::string Conf(int sentence) { return pair.doc.GetText(sentence, kNSideConf, 1); }

    CmsgScopedRecorder recorder;
    CtestPairDoc pair;
    TrsFrame frame;
    VerifyEngine ej, je;
    CnfHost host;
    CCnfTranMgr mgr{&host};
};

TEST(CnfTranRun, ARangeWithALockedSentenceStoresTheOthersAndNamesIt)
{
    CnfRun run(0, 3);
    // Locks the middle sentence, so the run has to carry on past one it cannot store.
    run.pair.doc.SetLockState(2, kNFlagTransLock, 1, 0);
    run.mgr.Start(1, 3);
    EXPECT_EQ(run.mgr.GetRunIndex(), 1);
    run.Run();
    EXPECT_EQ(run.host.connected, std::vector<int>{1});
    // Two requests for three sentences: the locked one never reaches the engine.
    EXPECT_EQ(run.je.Count(EengineRequest::kTranslate), 2);
    EXPECT_EQ(run.Conf(1), "the cat");
    EXPECT_EQ(run.Conf(2), "");
    EXPECT_EQ(run.Conf(3), "the cat");
    EXPECT_EQ(run.mgr.GetStored(), (std::vector<int>{1, 3}));
    ASSERT_FALSE(run.host.notices.empty());
    EXPECT_EQ(run.host.notices.front(), "現在1文目で確認翻訳中、残り2文です。");
    // The closing notice gives the whole range and names the sentence left out; GetStored lists
    // just the ones that got a text.
    EXPECT_EQ(run.host.notices.back(), "1文目から3文目まで確認翻訳しました。（2文目は確認翻訳できませんでした。）");
    EXPECT_EQ(run.host.actions, (std::vector<int>{11, 10}));
    EXPECT_EQ(run.host.releases, 1);
    EXPECT_EQ(run.mgr.GetState(), CCnfTranMgr::kIdle);
    EXPECT_EQ(run.frame.view.record.wFlags, 0);
}

TEST(CnfTranRun, OneSentence)
{
    CnfRun run(0, 2);
    // A range of one sentence has its own wording, with no remaining count and no "from, to".
    run.mgr.Start(2, 2);
    run.Run();
    EXPECT_EQ(run.Conf(1), "");
    EXPECT_EQ(run.Conf(2), "the cat");
    EXPECT_EQ(run.host.notices.front(), "現在2文目で確認翻訳中");
    EXPECT_EQ(run.host.notices.back(), "2文目を確認翻訳しました。");
}

TEST(CnfTranRun, StopMidRangeLeavesTheRestAlone)
{
    CnfRun run(0, 3);
    run.mgr.Start(1, 3);
    bool stopped = false;
    for (int steps = 0; steps < 1000; ++steps) {
        // One sentence stored while waiting means the request for sentence 2 is out, so the stop
        // falls in the middle of the range.
        if (!stopped && run.mgr.GetState() == CCnfTranMgr::kWait && run.mgr.GetStored().size() == 1) {
            run.mgr.Stop();
            stopped = true;
        }
        if (run.mgr.GetState() == CCnfTranMgr::kWait) run.mgr.OnEngineAnswer();
        if (!run.mgr.Step()) break;
    }
    EXPECT_TRUE(stopped);
    EXPECT_EQ(run.je.Count(EengineRequest::kBreakTranslate), 1);
    // What was stored before the stop is kept; the sentence in progress gets nothing.
    EXPECT_EQ(run.Conf(1), "the cat");
    EXPECT_EQ(run.Conf(2), "");
    EXPECT_EQ(run.Conf(3), "");
    EXPECT_EQ(run.host.notices.back(), "2文目で確認翻訳は中止されました。");
    EXPECT_EQ(run.host.releases, 1);
}

TEST(CnfTranRun, NothingStoredIsNeverReportedAsDone)
{
    struct Case {
        const char* name;
        int direction;
        std::function<void(CnfRun&)> script;
        std::string notice;
        // Requests expected for two sentences. A missing engine ends the run at the first, while a
        // plain failure moves on to the next sentence and so makes two. Locks and missing
        // parameters keep the engine from being asked.
        int translations;
    };
    const Case cases[] = {
        {"a Japanese-to-English document has no engine for its English", 1,
         [](CnfRun& r) { r.ej.standing[EengineRequest::kTranslate] = EengineResult::kNoEJEngine; },
         "英日翻訳エンジンがインストールされていないため、訳文の英語を逆翻訳できません。", 1},
        {"parameters cannot be made", 0, [](CnfRun& r) { r.host.paramsFail = true; }, "エラーが発生しました。", 0},
        {"every sentence locked", 0,
         [](CnfRun& r) { r.pair.doc.SetLockStateRange(1, 2, kNFlagUserLock, 1); },
         "翻訳エンジンエラーが発生しました。（1、2文目は確認翻訳できませんでした。）", 0},
        {"the engine fails every sentence", 0,
         [](CnfRun& r) { r.je.standing[EengineRequest::kTranslate] = -3; },
         "翻訳エンジンエラーが発生しました。（1、2文目は確認翻訳できませんでした。）", 2},
    };
    for (const auto& c : cases) {
        CnfRun run(c.direction, 2);
        c.script(run);
        run.mgr.Start(1, 2);
        EXPECT_GT(run.Run(), 0) << c.name;
        ASSERT_FALSE(run.host.notices.empty()) << c.name;
        EXPECT_EQ(run.host.notices.back(), c.notice) << c.name;
        // Adds up both engines because the direction of the case decides which one is used.
        EXPECT_EQ(run.ej.Count(EengineRequest::kTranslate) + run.je.Count(EengineRequest::kTranslate), c.translations)
            << c.name;
        EXPECT_EQ(run.Conf(1), "") << c.name;
        EXPECT_EQ(run.mgr.GetState(), CCnfTranMgr::kIdle) << c.name;
        // The engines are released exactly once, also when connecting to them failed.
        EXPECT_EQ(run.host.releases, 1) << c.name;
    }
}

}  // namespace
