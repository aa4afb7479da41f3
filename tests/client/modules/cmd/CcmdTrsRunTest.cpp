// The translation run over a real pair document with a scripted engine access, a memory the test
// fills and a clock the test moves.
#include "ScriptedEngine.h"
#include "TrsHarness.h"

#include "Sjis.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace std::chrono_literals;

struct Sent {
    std::string org;
    uint16_t flags = 0;
};

// One document window with its run, as a test row sets it up.
class RunFixture {
public:
    // Direction 1, the default, is used here with Japanese originals and direction 0 with an
    // English one. The frame needs its engine and its place in the app before the initial state is
    // routed to it.
    explicit RunFixture(const std::vector<Sent>& sents, int direction = 1)
        : pair(direction == 0), frame(direction, pair.doc), engine(&frame, direction)
    {
        for (const Sent& s : sents)
            pair.Add(s.org.c_str(), "", s.flags);
        frame.engine = &engine;
        app.frames.push_back(&frame);
        app.active = &frame;
        frame.Route(EcmdTrsId::kInitState);
        // No memory search unless a row asks for one.
        frame.docParam.GetMode() = DdataDocParamMode{0, 0, 0, 0, 0, 0, 1, 1};
    }

    // Starts a run with the command, as the menu does, and lets it go to its end.
    void Run(unsigned id)
    {
        // The command is noted in the edit window and then routed. Drain also returns while a run
        // waits for an engine that was scripted to stay silent, so a run can still be busy after
        // this call.
        frame.edit.lastCommand = id;
        frame.Route(id);
        app.Drain();
    }
    std::string Trn(int32_t sentence) { return Text(sentence, kNSideTrn); }
    std::string Text(int32_t sentence, uint16_t side)
    {
        const char* t = pair.doc.GetText(sentence, side, 1);
        // A std::string must not be built from a null pointer, and the marker keeps a missing text
        // apart from an empty one.
        return t ? t : "<null>";
    }
    uint16_t Flags(int32_t sentence) { return pair.doc.GetSentFlags(sentence, 1); }
    std::vector<unsigned> Ids() const { return recorder->ShownIds(); }
    bool Shown(unsigned id) const
    {
        const auto ids = Ids();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    int Requests(const std::string& prefix) const
    {
        // Compares only the start of an entry, because a sentence request carries its text and
        // pattern after the number. A prefix of "1" would therefore count both "10" and "13".
        return static_cast<int>(std::count_if(engine.journal.begin(), engine.journal.end(),
                                              [&](const std::string& j) { return j.rfind(prefix, 0) == 0; }));
    }
    // Every run ends idle with a zero record.
    void ExpectIdle() const
    {
        EXPECT_EQ(frame.StateName(), "CcmdTrsStateDone");
        const DtrsRunInfo& r = frame.view.record;
        EXPECT_EQ(r.wFlags, 0);
        EXPECT_EQ(r.nStart, 0);
        EXPECT_EQ(r.nCurrent, 0);
        EXPECT_EQ(r.nEnd, 0);
        EXPECT_EQ(r.nLockedCount, 0);
        EXPECT_EQ(frame.edit.waitCursor, 0);
    }

    // The order of these members matters: they are built from top to bottom, frame is given pair's
    // document and engine is given frame.
    CmsgScopedRecorder recorder;
    TrsApp app;
    CtestPairDoc pair;
    TrsFrame frame;
    ScriptedEngine engine;
};

const std::string kA = Sjis("猫が走る。");
const std::string kB = Sjis("犬が歩く。");
const std::string kC = Sjis("鳥が飛ぶ。");
const std::string kD = Sjis("魚が泳ぐ。");
const std::string kE = Sjis("馬が跳ぶ。");

// The answer of the scripted engine to a sentence that has no script of its own.
std::string en(const std::string& org) { return "EN(" + org + ")"; }

}  // namespace

TEST(CcmdTrsRun, RangeWithALockedSentenceSkipsItAndCountsIt)
{
    RunFixture f({{kA}, {kB}, {kC}, {kD, 0x02}, {kE}});
    f.frame.edit.selFirst = 3;
    f.frame.edit.selLast = 5;
    f.frame.edit.selFlags = 1;
    f.Run(EcmdTrsId::kRun);

    EXPECT_EQ(f.Trn(3), en(kC));
    // 0x101 is what a sentence translated by the engine carries. The locked one keeps its 0x02 and
    // gets no translation.
    EXPECT_EQ(f.Flags(3), 0x101);
    EXPECT_EQ(f.Trn(4), "");
    EXPECT_EQ(f.Flags(4), 0x02);
    EXPECT_EQ(f.Trn(5), en(kE));
    EXPECT_EQ(f.Trn(2), "");
    EXPECT_EQ(f.Ids(), (std::vector<unsigned>{40207, 40209, 40207, 40207, 40272}));
    // The arguments are the first and last sentence of the range and the number of locked ones
    // skipped in it.
    EXPECT_EQ(f.recorder->Shown().back().text, CmsgFormatWith(CmsgApi::LoadString(40272), 3, 5, 1));
    // "3" opens the engine and "4" releases it, once per run. Each sentence sent adds a "9" with
    // its text and pattern and a "10" for the answer; the locked sentence 4 adds nothing.
    EXPECT_EQ(f.engine.journal, (std::vector<std::string>{"3", "9 " + kC + " p0", "10", "9 " + kE + " p0", "10", "4"}));
    f.ExpectIdle();
}

TEST(CcmdTrsRun, OneLockedSentenceHasNoCompletionMessage)
{
    RunFixture f({{kA}, {kB, 0x10}});
    f.frame.edit.caretSent = 2;
    f.Run(EcmdTrsId::kRun);
    // The message about the locked sentence is the only one, as the completion message is
    // suppressed when nothing but that sentence was asked for.
    EXPECT_EQ(f.Ids(), (std::vector<unsigned>{40209}));
    EXPECT_EQ(f.Requests("9"), 0);
    EXPECT_EQ(f.frame.view.record.wMsgSuppressed, 1);
    f.ExpectIdle();
}

TEST(CcmdTrsRun, StopWhileTheEngineWorksBreaksUnlocksAndReports)
{
    RunFixture f({{kA}, {kB}});
    // A script entry is the result code, the answer, whether the engine stays silent and, where
    // given, whether it refuses the request. A silent engine keeps the run waiting on sentence 1.
    f.engine.script[kA] = {{0, "", true}};
    f.Run(EcmdTrsId::kRunAll);
    EXPECT_EQ(f.frame.StateName(), "CcmdTrsState");
    EXPECT_EQ(f.frame.factory.Query(0), 1);

    f.frame.Route(EcmdTrsId::kStop);
    f.app.Drain();
    // The break "13" has to come before the release "4", as the engine is still working on the
    // sentence.
    EXPECT_EQ(f.engine.journal, (std::vector<std::string>{"3", "9 " + kA + " p0", "13", "4"}));
    EXPECT_TRUE(f.Shown(40208));
    EXPECT_EQ(f.recorder->Shown().back().text, CmsgFormatWith(CmsgApi::LoadString(40208), 1));
    EXPECT_EQ(f.frame.progress.back(), "翻訳中止 1/1");
    EXPECT_EQ(f.Trn(1), "");
    EXPECT_EQ(f.frame.factory.Query(0), 0);
    // The response timer went with the stop.
    f.app.Advance(100s);
    EXPECT_EQ(f.Requests("10"), 0);
    f.ExpectIdle();
}

TEST(CcmdTrsRun, LockRefusedShowsTheEngineMessageAndStaysIdle)
{
    RunFixture f({{kA}});
    f.engine.lockCode = EengineResult::kNoEJEngine;
    f.Run(EcmdTrsId::kRun);
    EXPECT_EQ(f.Ids(), (std::vector<unsigned>{CmsgApi::kNoEJEngineId}));
    // The refusal comes before the first sentence, so none is sent.
    EXPECT_EQ(f.Requests("9"), 0);
    EXPECT_EQ(f.Trn(1), "");
    f.ExpectIdle();
}

TEST(CcmdTrsRun, ASentenceWithoutAnswerTimesOutAfterNinetySecondsAndTheRunGoesOn)
{
    RunFixture f({{kA}, {kB}});
    f.engine.script[kA] = {{0, "", true}};
    f.Run(EcmdTrsId::kRunAll);
    ASSERT_EQ(f.app.timers.size(), 1u);
    EXPECT_EQ(f.app.timers[0], 90000ms);
    // One millisecond short of the limit nothing may happen; the next one ends the wait for
    // sentence 1 and the run moves on to sentence 2.
    f.app.Advance(89999ms);
    EXPECT_EQ(f.Requests("10"), 0);
    f.app.Advance(1ms);
    EXPECT_EQ(f.Trn(1), "");
    EXPECT_EQ(f.Flags(1), 0);
    EXPECT_EQ(f.Trn(2), en(kB));
    // The completion message appears although sentence 1 was left without a translation.
    EXPECT_TRUE(f.Shown(40202));
    f.ExpectIdle();
}

TEST(CcmdTrsRun, ALongSentenceIsSplitAndBothPartsAreTranslated)
{
    std::string longText;
    // Five characters at a time gives 300 words and exactly 1500 characters, long enough for one
    // split.
    while (longText.size() < 1500)
        longText += "word ";
    RunFixture f({{longText}});
    f.Run(EcmdTrsId::kRun);
    ASSERT_EQ(f.pair.doc.GetSentCount(), 2);
    EXPECT_EQ(f.Flags(1), 0x101);
    EXPECT_EQ(f.Flags(2), 0x101);
    EXPECT_EQ(f.Requests("9"), 2);
    // The run was started on one sentence, but its end moves with the split, so the message names
    // 1 to 2 and the second part is translated too.
    EXPECT_EQ(f.recorder->Shown().back().text, CmsgFormatWith(CmsgApi::LoadString(40202), 1, 2));
    f.ExpectIdle();
}

TEST(CcmdTrsRun, BlanksOnlyEmptiesTheTranslationAndClearsTheFlags)
{
    RunFixture f({{"   "}, {kB}});
    // An old translation and its flags are put in first, so that the test can see them being
    // removed.
    f.pair.doc.SetText(1, kNSideTrn, "old", 1, 1, 1);
    f.pair.doc.PutSentFlags(1, 0x101, 1, 1);
    f.pair.doc.FlushCurSent();
    f.Run(EcmdTrsId::kRunAll);
    EXPECT_EQ(f.Trn(1), "");
    EXPECT_EQ(f.Flags(1), 0);
    EXPECT_EQ(f.Trn(2), en(kB));
    // Only sentence 2 is sent; blanks never reach the engine.
    EXPECT_EQ(f.Requests("9"), 1);
    f.ExpectIdle();
}

TEST(CcmdTrsRun, PreSearchWithoutHitLeavesTheSentenceAndAsksNoEngine)
{
    RunFixture f({{kA}, {kB}});
    f.frame.docParam.GetMode() = DdataDocParamMode{1, 0, 0, 0, 0, 0, 0, 1};
    f.app.memory.hits[kB] = {"B from memory", 0x1};
    f.Run(EcmdTrsId::kRunAll);
    EXPECT_EQ(f.Trn(1), "");
    EXPECT_EQ(f.Trn(2), "B from memory");
    // The high byte tells where a translation came from: 01 for the engine, 02 for this memory
    // hit.
    EXPECT_EQ(f.Flags(2), 0x201);
    EXPECT_EQ(f.Requests("9"), 0);
    EXPECT_EQ(f.recorder->Shown().back().id, 40308u);
    f.ExpectIdle();
}

TEST(CcmdTrsRun, ShiftHeldSkipsTheMemory)
{
    RunFixture f({{kA}});
    f.frame.docParam.GetMode() = DdataDocParamMode{1, 0, 0, 0, 0, 0, 1, 1};
    // The hit is there to be found, so the empty search list shows that the search was skipped and
    // did not just come back empty.
    f.app.memory.hits[kA] = {"A from memory", 0x1};
    f.app.shift = true;
    f.Run(EcmdTrsId::kRun);
    EXPECT_TRUE(f.app.memory.searched.empty());
    EXPECT_EQ(f.Trn(1), en(kA));
    EXPECT_EQ(f.Flags(1), 0x101);
    f.ExpectIdle();
}

TEST(CcmdTrsRun, PatternHitOfTheMemoryStandsForTheEngine)
{
    RunFixture f({{kA}, {kB}});
    f.frame.docParam.GetMode() = DdataDocParamMode{1, 0, 1, 0, 0, 0, 1, 1};
    // A hit of kind 0x4 leads to origin 03, where kind 0x1 leads to 02.
    f.app.memory.hits[kA] = {"A by pattern", 0x4};
    f.Run(EcmdTrsId::kRunAll);
    EXPECT_EQ(f.Trn(1), "A by pattern");
    EXPECT_EQ(f.Flags(1), 0x301);
    EXPECT_EQ(f.Trn(2), en(kB));
    // The engine is still opened for the run, but the sentence answered by the memory is not sent.
    EXPECT_EQ(f.engine.journal, (std::vector<std::string>{"3", "9 " + kB + " p0", "10", "4"}));
    EXPECT_EQ(f.recorder->Shown().back().id, 40202u);
    f.ExpectIdle();
}

TEST(CcmdTrsRun, PipelineFailureIsRetriedOnceAsTwoPhrasesThenLeftUntranslated)
{
    const std::string text = Sjis("今日は雨が降っているので、明日の予定を変更します");
    RunFixture f({{text}});
    // One entry is used per request, so both the first try and the retry fail with the same code.
    f.engine.script[text] = {{-1003, "", false}, {-1003, "", false}};
    f.Run(EcmdTrsId::kRun);
    // The retry sends the same text with p2 in place of p0, and there is no third try.
    EXPECT_EQ(f.engine.journal, (std::vector<std::string>{"3", "9 " + text + " p0", "10", "9 " + text + " p2", "10", "4"}));
    EXPECT_EQ(f.Trn(1), "");
    // The phrase setting made for the retry is taken back when it fails.
    EXPECT_EQ(f.pair.doc.GetPhraseMix(1, kNSideOrg, 1), 0);
    EXPECT_EQ(f.recorder->Shown().back().text, CmsgFormatWith(CmsgApi::LoadString(40215), 1, -1003));
    f.ExpectIdle();
}

TEST(CcmdTrsRun, RetryThatSucceedsKeepsTheTranslation)
{
    const std::string text = Sjis("今日は雨が降っているので、明日の予定を変更します");
    RunFixture f({{text}});
    // The first request fails and the second gets a usable answer, so the sentence ends up like
    // any other engine translation.
    f.engine.script[text] = {{-1003, "", false}, {0, "Plans change.", false}};
    f.Run(EcmdTrsId::kRun);
    EXPECT_EQ(f.Trn(1), "Plans change.");
    EXPECT_EQ(f.Flags(1), 0x101);
    f.ExpectIdle();
}

// The engine fails sentence k of three with a code that ends the run (level 3), either refusing
// the request or failing the answer: the failure names k and the code, the completion message names
// only the sentences before k, and nothing when k is the first.
TEST(CcmdTrsRun, AnEngineFailureThatEndsTheRunReportsOnlyWhatWasTranslated)
{
    const std::vector<std::string> texts = {kA, kB, kC};
    struct Row {
        int failed;
        bool refused;
    };
    for (const Row row : {Row{1, true}, Row{2, true}, Row{3, true}, Row{1, false}, Row{2, false}, Row{3, false}}) {
        SCOPED_TRACE("sentence " + std::to_string(row.failed) + (row.refused ? " refused" : " failed"));
        RunFixture f({{kA}, {kB}, {kC}});
        constexpr int kCode = -1004;
        // The last field chooses between a refused request and a failed answer. Both must lead to
        // the same result, so each sentence number is tried both ways.
        f.engine.script[texts[static_cast<size_t>(row.failed - 1)]] = {{kCode, "", false, row.refused}};
        f.Run(EcmdTrsId::kRunAll);

        for (int32_t s = 1; s <= 3; ++s) {
            EXPECT_EQ(f.Flags(s), s < row.failed ? 0x101 : 0) << s;
            EXPECT_EQ(f.Trn(s), s < row.failed ? en(texts[static_cast<size_t>(s - 1)]) : "") << s;
        }
        // A refused request is in the journal too, so the count equals the number of the failed
        // sentence in both modes and no later sentence is sent.
        EXPECT_EQ(f.Requests("9"), row.failed);
        EXPECT_EQ(f.Requests("4"), 1);
        std::vector<std::string> texts40215;
        for (const CmsgRequest& m : f.recorder->Shown())
            if (m.id == 40215)
                texts40215.push_back(m.text);
        EXPECT_EQ(texts40215, (std::vector<std::string>{CmsgFormatWith(CmsgApi::LoadString(40215), row.failed, kCode)}));
        // With failure at 1 the failure message is the last. At 2 one sentence is done, and 40201
        // takes its number alone; at 3 two are done, and 40202 takes the range 1 to 2.
        const CmsgRequest& last = f.recorder->Shown().back();
        if (row.failed == 1)
            EXPECT_EQ(last.id, 40215u);
        else if (row.failed == 2)
            EXPECT_EQ(last.text, CmsgFormatWith(CmsgApi::LoadString(40201), 1));
        else
            EXPECT_EQ(last.text, CmsgFormatWith(CmsgApi::LoadString(40202), 1, 2));
        EXPECT_EQ(f.frame.factory.Query(0), 0);
        f.ExpectIdle();
    }
}

// A refusal of another level leaves the run waiting, busy, until the user stops it; the last word
// is the stop's, at the refused sentence.
TEST(CcmdTrsRun, ARefusalOfAnotherLevelWaitsForTheStop)
{
    for (const int failed : {1, 2}) {
        SCOPED_TRACE("sentence " + std::to_string(failed));
        RunFixture f({{kA}, {kB}, {kC}});
        f.engine.script[failed == 1 ? kA : kB] = {{-3000, "", false, true}};
        f.Run(EcmdTrsId::kRunAll);
        EXPECT_EQ(f.Requests("9"), failed);
        // The engine stays taken and no release is sent, unlike after code -1004, which ends the
        // run by itself.
        EXPECT_EQ(f.frame.factory.Query(0), 1);
        EXPECT_EQ(f.Requests("4"), 0);
        EXPECT_FALSE(f.Shown(40202));

        f.frame.Route(EcmdTrsId::kStop);
        f.app.Drain();
        EXPECT_EQ(f.Requests("4"), 1);
        EXPECT_EQ(f.recorder->Shown().back().text, CmsgFormatWith(CmsgApi::LoadString(40208), failed));
        EXPECT_FALSE(f.Shown(40202));
        // With failure at 2, sentence 1 was finished before the refusal and keeps its translation
        // flags after the stop.
        EXPECT_EQ(f.Flags(1), failed > 1 ? 0x101 : 0);
        EXPECT_EQ(f.Trn(failed), "");
        EXPECT_EQ(f.Trn(3), "");
        f.ExpectIdle();
    }
}

TEST(CcmdTrsRun, MultiTranMaxReachedRefusesASecondDocumentOfTheDirection)
{
    RunFixture busy({{kA}});
    // A silent engine keeps this run going, so it holds the one place of its direction for the
    // rest of the test.
    busy.engine.script[kA] = {{0, "", true}};
    busy.Run(EcmdTrsId::kRun);
    ASSERT_EQ(busy.frame.factory.Query(0), 1);

    RunFixture second({{kB}});
    // The second app counts the busy frame because it is in its own list. busy is declared first
    // and so outlives the fixtures that point to its frame.
    second.app.frames.push_back(&busy.frame);
    second.app.multiTranMax = 1;
    second.Run(EcmdTrsId::kRun);
    EXPECT_EQ(second.Ids(), (std::vector<unsigned>{42004}));
    EXPECT_TRUE(second.engine.journal.empty());
    EXPECT_EQ(second.frame.factory.Query(0), 0);

    RunFixture ej({{"A cat runs."}}, 0);
    // The same limit of 1 and the same busy frame do not stop direction 0, as the limit counts
    // each direction separately.
    ej.app.frames.push_back(&busy.frame);
    ej.app.multiTranMax = 1;
    ej.Run(EcmdTrsId::kRun);
    EXPECT_EQ(ej.Trn(1), en("A cat runs."));
}

TEST(CcmdTrsRun, OptionRunSendsItsCodeShiftedForJapanese)
{
    RunFixture f({{kA}});
    f.Run(36146);  // "she": option code 7
    ASSERT_EQ(f.engine.patterns.size(), 1u);
    // The engine gets 7 shifted left by four bits, which is 112, while the document keeps the
    // plain 7.
    EXPECT_EQ(f.engine.patterns[0], 7 << 4);
    EXPECT_EQ(f.pair.doc.GetSentPattern(1, 1), 7);
    EXPECT_EQ(f.recorder->Shown().back().id, 40256u);
    f.ExpectIdle();
}

TEST(CcmdTrsRun, StopWhileSkippingGoesToTheRunsOwnFrameWhicheverIsActive)
{
    RunFixture f({{kA, 0x02}, {kB}});
    CtestPairDoc otherDoc;
    otherDoc.Add(kC.c_str());
    TrsFrame other(1, otherDoc.doc);
    ScriptedEngine otherEngine(&other);
    other.engine = &otherEngine;
    f.app.frames.push_back(&other);
    other.Route(EcmdTrsId::kInitState);

    // The command is routed by hand because Run would drain the queue, and the run has to be
    // caught while it is still skipping the locked sentence 1.
    f.frame.edit.lastCommand = EcmdTrsId::kRunAll;
    f.frame.Route(EcmdTrsId::kRunAll);
    ASSERT_EQ(f.frame.holder.Get()->GetKind(), CcmdTrsState::Kind::Skip);
    // Making the other window active must not redirect the stop: it goes to the frame it was
    // routed to, and the other engine's journal stays empty.
    f.app.active = &other;
    f.frame.Route(EcmdTrsId::kStop);
    f.app.Drain();
    // The engine was opened but got no sentence, so there is a break and a release without any
    // "9".
    EXPECT_EQ(f.engine.journal, (std::vector<std::string>{"3", "13", "4"}));
    EXPECT_TRUE(otherEngine.journal.empty());
    EXPECT_EQ(other.StateName(), "CcmdTrsStateDone");
    EXPECT_EQ(f.Trn(2), "");
    f.ExpectIdle();
}
