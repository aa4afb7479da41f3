// The translation ruby's run over a document, a scripted engine access and a pane the test holds:
// engine answers become states, result codes and a text in the tab or a message box.
#include "modules/data/DdataSettings.h"
#include "modules/workassist/CassignTranMgr.h"
#include "notifex/CmsgRecordingDisplay.h"

#include "AssignTestSupport.h"
#include "Sjis.h"
#include "TrsHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The pane and main window as the ruby sees them.
class RubyHost : public CassignTranHost {
public:
    CcmdFrameLink* GetActiveFrame() override { return active; }
    // Clearing the flag lets a test close the window in the middle of a run.
    bool IsFrameLive(CcmdFrameLink*) override { return live; }
    const DtransRubiSetting* GetSetting() override { return &setting; }
    bool HasPane() override { return hasPane; }
    bool IsPaneVisible() override { return visible; }
    void ShowPane() override
    {
        visible = true;
        ++shown;
    }
    int GetActiveTab() override { return tab; }
    void SetActiveTab(int t) override { tab = t; }
    void ShowAnimation() override { ++animations; }
    void StartTimer() override { ++timers; }
    // Kept as UTF-8, so the tests can compare pages with plain literals.
    void WritePage(const std::string& page) override { pages.push_back(Utf8(page)); }
    // Packs direction and state into one number: direction 1 switched on and off gives 11, 10, and
    // direction 0 gives 1, 0.
    void SetAction(int direction, CcmdFrameLink*, int on) override { actions.push_back(direction * 10 + on); }
    void SetOrgOnlySelection(CcmdEditLink*, bool on) override { orgOnly = on; }

    // The text of the last page: a message page's cell, or "RESULT" for a result page.
    std::string LastText() const
    {
        if (pages.empty())
            return "<none>";
        const std::string& page = pages.back();
        const size_t cell = page.find("valign=\"middle\">");
        // The marker is 16 characters long, which is the offset skipped. The search for the
        // closing tag starts at the top of the page, so the message cell has to be the first one
        // closed.
        if (cell != std::string::npos)
            return page.substr(cell + 16, page.find("</TD>") - cell - 16);
        return page.find("<RUBY") != std::string::npos || page.find("<hr>") != std::string::npos ? "RESULT" : "?";
    }

    CcmdFrameLink* active = nullptr;
    bool live = true;
    DtransRubiSetting setting;
    bool hasPane = true;
    bool visible = true;
    int tab = 0;
    int shown = 0;
    int animations = 0;
    int timers = 0;
    bool orgOnly = false;
    std::vector<std::string> pages;
    std::vector<int> actions;
};

// A document, its window, a scripted engine and a pane, wired to one manager. A test adjusts the
// script or the caret after construction, calls Start, then Run.
class RubyRun {
public:
    explicit RubyRun(const std::vector<std::string>& originals, int direction = 1)
        : pair(direction == 0), frame(direction, pair.doc)
    {
        for (const std::string& org : originals)
            pair.Add(org.c_str());
        frame.engine = &engine;
        // As the engine access answers until the job queries offer request 14.
        engine.equivFailure = EengineResult::kNotOffered;
        host.active = &frame;
        host.setting.MaxSentNum = 10;
        TranslationRecord rec;
        rec.original = Sjis("東京の会社");
        rec.translation = "the company in Tokyo";
        // Only 東京 gets a phrase, so result pages show 会社 as plain text. The same record answers
        // for every sentence, whatever its original was.
        rec.Range(0, 4).Range(15, 5).Entry(0, 1, 1);
        engine.record = rec.Bytes();
    }

    // Sentence numbers start at 1 and both ends are included.
    void Select(int first, int last)
    {
        frame.edit.selFirst = first;
        frame.edit.selLast = last;
        frame.edit.selFlags = 1;
    }
    // Steps as the pane's timer does until the run ends; the engine's answer arrives while the run
    // waits for it, unless `answer` is off. `during` runs before every step.
    int Run(std::function<void()> during = {}, bool answer = true)
    {
        // The cap turns a run that never ends into -1 instead of a hanging test.
        for (int steps = 1; steps < 1000; ++steps) {
            // Called before the answer is given, so a callback that sees the waiting state can
            // still stop the run there.
            if (during)
                during();
            if (answer && mgr.GetState() == CassignTranMgr::kWait)
                mgr.OnEngineAnswer();
            if (!mgr.Step())
                return steps;
        }
        return -1;
    }
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> texts;
        for (const auto& r : recorder->Shown())
            texts.push_back(r.text);
        return texts;
    }

    // The order of these members matters: the frame is built from the pair's document and the
    // manager from the host's address, so both must exist first. Destruction runs the other way,
    // and the manager goes before everything it points to.
    CmsgScopedRecorder recorder;
    CtestPairDoc pair;
    TrsFrame frame;
    RubyScriptedEngine engine;
    RubyHost host;
    CassignTranMgr mgr{&host};
};

const std::string kA = Sjis("東京の会社");
const std::string kB = Sjis("犬が歩く。");
const std::string kC = Sjis("鳥が飛ぶ。");

TEST(AssignTranRun, OneSentenceAtTheCaretBecomesARubyPage)
{
    RubyRun run({kB, kA, kC});
    // Counted from 1: the caret is in kA, the middle sentence.
    run.frame.edit.caretSent = 2;
    run.mgr.Start(0);
    EXPECT_EQ(run.mgr.GetState(), CassignTranMgr::kLock);
    EXPECT_EQ(run.host.animations, 1);
    EXPECT_EQ(run.host.timers, 1);
    EXPECT_EQ(run.frame.view.record.wFlags, 1);
    EXPECT_EQ(run.frame.edit.waitCursor, 1);
    EXPECT_TRUE(run.host.orgOnly);
    run.Run();
    EXPECT_EQ(run.mgr.GetState(), CassignTranMgr::kIdle);
    EXPECT_TRUE(run.mgr.GetResults().empty());
    EXPECT_EQ(run.host.LastText(), "RESULT");
    EXPECT_NE(run.host.pages.back().find("<RUBY class=\"QrHTML_RUBY\">東京<RT>Tokyo&nbsp;</RUBY>の会社"), std::string::npos);
    EXPECT_TRUE(run.mgr.IsPageShown());
    // Lock, translate, fetch, equivalents, unlock. Request 14 is asked once and answered as not
    // offered, after which the phrase comes from the fetched record.
    EXPECT_EQ(run.engine.requests, (std::vector<int>{3, 9, 10, 14, 4}));
    EXPECT_EQ(run.engine.originals, std::vector<std::string>{kA});
    // The command id under which the engine's answer comes back to the window.
    EXPECT_EQ(run.engine.commandIds, std::vector<unsigned>{36190});
    EXPECT_EQ(run.engine.bufferSizes, std::vector<int>{2048});
    EXPECT_EQ(run.host.actions, (std::vector<int>{11, 10}));
    EXPECT_EQ(run.frame.view.record.wFlags, 0);
    EXPECT_EQ(run.frame.edit.waitCursor, 0);
    EXPECT_FALSE(run.host.orgOnly);
    EXPECT_EQ(run.frame.progress, (std::vector<std::string>{"訳振り開始 0/0", "訳振り中 1/1", "訳振り終了 1/1"}));
    EXPECT_EQ(run.frame.icon, 0);
    // The page comes back when the pane is refreshed.
    run.host.pages.clear();
    run.mgr.RefreshPane();
    EXPECT_EQ(run.host.LastText(), "RESULT");
}

TEST(AssignTranRun, EngineAnswersBecomeTheTextOfTheFirstCode)
{
    using Q = std::deque<int>;
    // A busy answer is retried up to 20 times, and the 21st ends the run. After 20 the scripted
    // queue is empty, and the next request succeeds.
    const Q busy21(21, EengineResult::kBusy);
    Q busy20(20, EengineResult::kBusy);
    const struct Row {
        const char* name;
        std::function<void(RubyRun&)> script;
        std::string text;
        // The expected number of unlock requests. It is 0 where the lock was not obtained, since
        // there is nothing to release, and 1 for any later failure, so the engine is not left
        // locked.
        int unlocks;
    } rows[] = {
        {"done", [](RubyRun&) {}, "RESULT", 1},
        {"busy 20 times on lock, then free", [&](RubyRun& r) { r.engine.answers[3] = busy20; }, "RESULT", 1},
        {"busy 21 times on lock", [&](RubyRun& r) { r.engine.answers[3] = busy21; }, "翻訳エンジンが使用中です。", 0},
        {"busy 21 times on translate", [&](RubyRun& r) { r.engine.answers[9] = busy21; }, "翻訳エンジンが使用中です。", 1},
        {"busy 21 times on fetch", [&](RubyRun& r) { r.engine.answers[10] = busy21; }, "翻訳エンジンが使用中です。", 1},
        {"lock refused", [](RubyRun& r) { r.engine.answers[3] = {-3}; }, "翻訳エンジンエラーが発生しました。", 0},
        {"translate refused", [](RubyRun& r) { r.engine.answers[9] = {-3}; }, "翻訳処理に失敗しました。", 1},
        {"fetch refused", [](RubyRun& r) { r.engine.answers[10] = {EengineResult::kNoAnswer}; }, "翻訳情報の取得に失敗しました。", 1},
        {"unlock refused", [](RubyRun& r) { r.engine.answers[4] = {-3}; }, "翻訳エンジンエラーが発生しました。", 1},
        // Until the job queries fill request 10's record, a run ends here.
        {"no record", [](RubyRun& r) { r.engine.record.clear(); }, "対訳情報の生成に失敗しました。", 1},
        {"equivalents through request 14", [](RubyRun& r) {
             // Replaces "not offered" by "nothing at this position", so that the equivalents are
             // really asked position by position.
             r.engine.equivFailure = -1012;
             r.engine.equivAt[0] = {1, 1, {DassignTranPhrase::MakeRange(0, 4), DassignTranPhrase::MakeRange(15, 5)}};
         }, "RESULT", 1},
        {"request 14 fails otherwise: the record alone", [](RubyRun& r) { r.engine.equivFailure = -13; }, "RESULT", 1},
    };
    for (const Row& row : rows) {
        RubyRun run({kA});
        // Applied before Start, so the script is in place for the first request.
        row.script(run);
        run.mgr.Start(0);
        EXPECT_GT(run.Run(), 0) << row.name;
        EXPECT_EQ(run.host.LastText(), row.text) << row.name;
        EXPECT_EQ(run.engine.Count(4), row.unlocks) << row.name;
        EXPECT_EQ(run.host.actions, (std::vector<int>{11, 10})) << row.name;
        EXPECT_EQ(run.mgr.GetState(), CassignTranMgr::kIdle) << row.name;
        EXPECT_TRUE(run.Boxes().empty()) << row.name;
    }
}

TEST(AssignTranRun, AnEnglishToJapaneseDocumentShowsThatThereIsNoSuchEngine)
{
    RubyRun run({"A dog walks."}, 0);
    // Standing codes answer every request of their type, so a run that went on after the lock
    // would show up as further requests.
    run.engine.standing = {{3, EengineResult::kNoEJEngine}, {4, EengineResult::kNoEJEngine},
                           {9, EengineResult::kNoEJEngine}, {10, EengineResult::kNoEJEngine}};
    run.mgr.Start(0);
    run.Run();
    EXPECT_EQ(run.host.LastText(), CmsgApi::LoadString(CmsgApi::kNoEJEngineId));
    EXPECT_FALSE(CmsgApi::LoadString(CmsgApi::kNoEJEngineId).empty());
    EXPECT_EQ(run.host.actions, (std::vector<int>{1, 0}));
    // The refused lock is the only request: no translation follows, and no unlock either.
    EXPECT_EQ(run.engine.requests, std::vector<int>{3});
}

TEST(AssignTranRun, TheSentenceLimitOfTheSettings)
{
    // One sentence more than the highest limit, 100, to reach the refusal beyond it.
    std::vector<std::string> many(101, kB);
    const struct {
        // Limits of 0 and 1 both mean a single sentence, with a message of their own, and anything
        // above 100 is cut to 100: 150 accepts 100 sentences and refuses 101.
        int maxSentNum;
        int count;
        std::string refusal;  // empty: the run starts
    } rows[] = {
        {0, 1, ""},
        {0, 2, "複数の文は訳振りできません。"},
        {1, 1, ""},
        {1, 2, "複数の文は訳振りできません。"},
        {2, 2, ""},
        {2, 3, "選択している文が多すぎます。訳振り可能な文は2文までです。"},
        {150, 100, ""},
        {150, 101, "選択している文が多すぎます。訳振り可能な文は100文までです。"},
    };
    for (const auto& row : rows) {
        RubyRun run(many);
        run.host.setting.MaxSentNum = row.maxSentNum;
        run.Select(1, row.count);
        run.mgr.Start(0);
        if (row.refusal.empty()) {
            EXPECT_EQ(run.mgr.GetState(), CassignTranMgr::kLock) << row.maxSentNum << " " << row.count;
            EXPECT_TRUE(run.Boxes().empty());
            run.Run();
            EXPECT_EQ(run.engine.Count(9), row.count) << row.maxSentNum << " " << row.count;
            EXPECT_EQ(run.mgr.GetEquivalents().GetCount(), static_cast<size_t>(row.count));
        } else {
            EXPECT_EQ(run.mgr.GetState(), CassignTranMgr::kIdle);
            EXPECT_EQ(run.Boxes(), std::vector<std::string>{row.refusal}) << row.maxSentNum << " " << row.count;
            EXPECT_EQ(run.recorder->Shown().front().type, CmsgType::kBox | CmsgType::kNotice);
            // A refused start writes the guide text into the pane and gets no further: no
            // animation, no engine request.
            EXPECT_EQ(run.host.LastText(), "文にカーソルを置き、訳振りボタンを押してください。");
            EXPECT_EQ(run.host.animations, 0);
            EXPECT_TRUE(run.engine.requests.empty());
        }
    }
}

TEST(AssignTranRun, AfterATranslationRunOnlyWhileTheRubyTabShows)
{
    RubyRun run({kA});
    run.host.tab = 1;
    // The argument 1 marks a start that follows a translation. Unlike the user's start with 0, it
    // neither switches tabs nor opens the pane; it runs only if tab 0 is active and the pane is
    // visible.
    run.mgr.Start(1);
    EXPECT_EQ(run.mgr.GetState(), CassignTranMgr::kIdle);
    EXPECT_EQ(run.host.animations, 0);
    run.host.visible = false;
    run.host.tab = 0;
    // Now the tab is right but the pane is hidden, which is also reason enough not to run.
    run.mgr.Start(1);
    EXPECT_EQ(run.mgr.GetState(), CassignTranMgr::kIdle);

    run.host.visible = true;
    run.mgr.Start(1);
    EXPECT_EQ(run.mgr.GetState(), CassignTranMgr::kLock);
    run.Run();
    EXPECT_EQ(run.host.LastText(), "RESULT");
    EXPECT_TRUE(run.frame.progress.empty());  // progress and busy icon stay as they are
    EXPECT_FALSE(run.host.orgOnly);

    // The user's start makes the ruby tab active and shows a hidden pane.
    run.host.tab = 1;
    run.host.visible = false;
    run.mgr.Start(0);
    EXPECT_EQ(run.host.tab, 0);
    EXPECT_TRUE(run.host.visible);
    run.Run();
}

TEST(AssignTranRun, BlankOriginals)
{
    RubyRun alone({kA, " \t "});
    alone.frame.edit.caretSent = 2;
    alone.mgr.Start(0);
    alone.Run();
    EXPECT_EQ(alone.host.LastText(), "訳振り処理対象の原文が空です。");
    // The blank sentence is noticed after the lock: no translation is requested, but the one
    // unlock must still come.
    EXPECT_EQ(alone.engine.Count(9), 0);
    EXPECT_EQ(alone.engine.Count(4), 1);

    RubyRun range({kA, " ", kC});
    range.Select(1, 3);
    range.mgr.Start(0);
    range.Run();
    EXPECT_EQ(range.host.LastText(), "RESULT");
    // Within a range a blank sentence is passed over without an error, and the others are
    // translated as usual.
    EXPECT_EQ(range.engine.originals, (std::vector<std::string>{kA, kC}));
    EXPECT_EQ(range.mgr.GetEquivalents().GetCount(), 2u);
    EXPECT_EQ(std::count(range.host.pages.back().begin(), range.host.pages.back().end(), '<') > 0, true);
    // A single rule stands between the two results, as the blank sentence left no entry in the
    // list.
    EXPECT_NE(range.host.pages.back().find("</DIV><hr><DIV>"), std::string::npos);
    EXPECT_EQ(range.frame.edit.caretSent, 1);  // back at the start of the range
    EXPECT_EQ(range.frame.edit.caretPos, 0);
}

TEST(AssignTranRun, StopWhileWaitingBreaksTheRequestThenUnlocks)
{
    RubyRun waiting({kA});
    waiting.mgr.Start(0);
    waiting.Run([&] {
        if (waiting.mgr.GetState() == CassignTranMgr::kWait)
            waiting.mgr.Stop();
    }, false);
    // Request 13 breaks off the translation still outstanding and has to come before the unlock.
    EXPECT_EQ(waiting.engine.requests, (std::vector<int>{3, 9, 13, 4}));
    EXPECT_EQ(waiting.host.LastText(), "訳振り処理を中止しました。");
    waiting.mgr.OnEngineAnswer();  // a late answer changes nothing
    EXPECT_EQ(waiting.mgr.GetState(), CassignTranMgr::kIdle);

    RubyRun translating({kA, kB});
    translating.Select(1, 2);
    translating.mgr.Start(0);
    bool stopped = false;
    translating.Run([&] {
        // One request made and the state back at translate means the first sentence is finished
        // and the second not yet sent. The flag makes sure Stop is called only once.
        if (translating.mgr.GetState() == CassignTranMgr::kTranslate && translating.engine.Count(9) == 1 && !stopped) {
            translating.mgr.Stop();
            stopped = true;
        }
    });
    EXPECT_EQ(translating.engine.requests.back(), 4);
    // Nothing is outstanding between two sentences, so there is no request to break and the run
    // goes to the unlock.
    EXPECT_EQ(translating.engine.Count(13), 0);
    EXPECT_EQ(translating.engine.Count(9), 1);
    EXPECT_EQ(translating.host.LastText(), "訳振り処理を中止しました。");
}

TEST(AssignTranRun, APaneClosedDuringTheRunGetsAMessageBox)
{
    RubyRun run({kA});
    run.engine.answers[9] = std::deque<int>(21, EengineResult::kBusy);
    run.mgr.Start(0);
    run.Run([&] {
        // Hidden only at the unlock, when the failure is already settled and just its text remains
        // to be shown. With no visible pane, that text goes to a message box.
        if (run.mgr.GetState() == CassignTranMgr::kUnlock)
            run.host.visible = false;
    });
    EXPECT_EQ(run.Boxes(), std::vector<std::string>{"翻訳エンジンが使用中です。"});
    EXPECT_EQ(run.mgr.GetState(), CassignTranMgr::kIdle);
}

TEST(AssignTranRun, AWindowClosedDuringTheRunEndsItQuietly)
{
    RubyRun run({kA});
    run.mgr.Start(0);
    run.mgr.Step();
    run.host.live = false;
    // The window is checked at each step shown here: once it is gone, the step returns 0, and the
    // manager drops its frame pointer so that it cannot be used later.
    EXPECT_EQ(run.mgr.Step(), 0);
    EXPECT_EQ(run.mgr.GetState(), CassignTranMgr::kIdle);
    EXPECT_EQ(run.mgr.GetFrame(), nullptr);
}

TEST(AssignTranRun, TheCaretGoesBackOntoALeadByte)
{
    const std::string text = Sjis("東京") + "ab";
    const struct {
        int taken;
        int restored;
    } rows[] = {{0, 0}, {1, 0}, {2, 2}, {3, 2}, {4, 4}, {5, 5}, {9, 6}};
    for (const auto& row : rows) {
        RubyRun run({text});
        run.frame.edit.caretPos = row.taken;
        run.mgr.Start(0);
        run.Run();
        EXPECT_EQ(run.frame.edit.caretSent, 1);
        EXPECT_EQ(run.frame.edit.caretPos, row.restored) << row.taken;
    }
}

TEST(AssignTranRun, GuideTexts)
{
    RubyRun run({kA});
    run.mgr.ShowGuide();
    EXPECT_EQ(run.host.LastText(), "文にカーソルを置き、訳振りボタンを押してください。");
    run.host.active = nullptr;
    run.mgr.ShowGuide();
    EXPECT_EQ(run.host.LastText(), "訳振り対象の文書が開かれていません。");
    run.host.visible = false;
    run.host.pages.clear();
    // A hidden pane gets no page at all.
    run.mgr.RefreshPane();
    EXPECT_TRUE(run.host.pages.empty());
    EXPECT_EQ(CassignTranMgr::ResultText(-7), "訳振り実行アニメーションの表示に失敗しました。");
    // A code without a text gives an empty string.
    EXPECT_EQ(CassignTranMgr::ResultText(-15), "");
}

}  // namespace

#include "modules/workassist/CworkAssistManagers.h"

namespace {

// An application with real managers, so that commands routed through a window reach the ruby as
// they do in the program.
class RubyApp : public TrsApp {
public:
    CcmdManagersLink* GetManagers() override { return &managers; }
    CworkAssistManagers managers;
};

TEST(AssignTranRun, TheTranslationCommandsReachTheRubyThroughTheManagers)
{
    RubyApp app;
    RubyRun run({kA});
    app.frames.push_back(&run.frame);
    app.active = &run.frame;
    CassignTranMgr& ruby = app.managers.GetAssign();
    ruby.SetHost(&run.host);
    run.frame.Route(EcmdTrsId::kInitState);

    run.frame.Route(36189);  // the menu's 訳振り
    EXPECT_EQ(ruby.GetState(), CassignTranMgr::kLock);
    EXPECT_EQ(app.managers.RunningJobOf(&run.frame), 1);
    EXPECT_EQ(run.frame.factory.Query(0), 1);  // the window counts as busy
    ruby.Step();
    // Two steps, lock and translate, bring the run to the point where it waits for the engine.
    ruby.Step();
    EXPECT_EQ(ruby.GetState(), CassignTranMgr::kWait);
    // While the run waits, only its own command id may move it on to the fetch; other ids leave
    // the state alone.
    run.frame.Route(37254);  // another tool's answer
    EXPECT_EQ(ruby.GetState(), CassignTranMgr::kWait);
    run.frame.Route(36190);  // the engine's answer, as the engine access posts it to the window
    EXPECT_EQ(ruby.GetState(), CassignTranMgr::kFetch);
    while (ruby.Step()) {
    }
    EXPECT_EQ(run.host.LastText(), "RESULT");
    EXPECT_EQ(app.managers.RunningJobOf(&run.frame), 0);

    // The stop command of the window stops the ruby's run.
    run.frame.Route(36189);
    ruby.Step();
    ruby.Step();
    run.frame.Route(EcmdTrsId::kStop);
    while (ruby.Step()) {
    }
    EXPECT_EQ(run.host.LastText(), "訳振り処理を中止しました。");
    // The first run ended normally, so the single break request belongs to the second, stopped
    // while waiting.
    EXPECT_EQ(run.engine.Count(13), 1);
    // The host belongs to the run object, which is declared after the application and destroyed
    // before it. Detaching it keeps the managers from holding a pointer to a dead host, and a
    // start without a host stays idle.
    ruby.SetHost(nullptr);
    ruby.Start(0);
    EXPECT_EQ(ruby.GetState(), CassignTranMgr::kIdle);
}

}  // namespace
