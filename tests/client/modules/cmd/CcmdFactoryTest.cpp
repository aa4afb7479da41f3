// The factories' id table, the parameter blocks, the accessors and the translation commands that
// are not the run.
#include "ScriptedEngine.h"
#include "TrsHarness.h"

#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

TEST(CcmdFactory, OneTableNamesTheFactoryOfEachId)
{
    // An id that is not served still needs a factory value to fill its row; the loop does not
    // compare it. 36071 shows that a gap can lie between two served ids, so the table cannot be
    // read as ranges.
    struct Case {
        int id;
        bool served;
        EcmdFactory factory;
    } cases[] = {
        {57634, true, EcmdFactory::Edit}, {36233, true, EcmdFactory::Edit}, {36107, true, EcmdFactory::Edit},
        {36004, true, EcmdFactory::Find}, {36211, true, EcmdFactory::Find},
        {36021, true, EcmdFactory::Trs}, {36042, true, EcmdFactory::Trs}, {36109, true, EcmdFactory::Trs},
        {36153, true, EcmdFactory::Trs}, {37255, true, EcmdFactory::Trs}, {38051, true, EcmdFactory::Trs},
        {36070, true, EcmdFactory::Attr}, {36072, true, EcmdFactory::Attr}, {36071, false, EcmdFactory::Attr},
        {36172, true, EcmdFactory::Trm}, {36034, true, EcmdFactory::Tdic}, {36099, true, EcmdFactory::Tool},
        {57601, true, EcmdFactory::File}, {36102, true, EcmdFactory::File}, {36203, true, EcmdFactory::File},
        {36008, false, EcmdFactory::Edit}, {0, false, EcmdFactory::Edit},
    };
    for (const Case& c : cases) {
        EcmdFactory f{};
        EXPECT_EQ(CcmdFactoryOf(c.id, f), c.served) << c.id;
        if (c.served) {
            EXPECT_EQ(f, c.factory) << c.id;
        }
    }
}

namespace {

// A command that notes its calls, made by a factory that counts what it made.
struct Probe : CcmdBase {
    // The count is held by reference because it belongs to the factory and has to outlive the
    // command, which Create hands over in a unique_ptr.
    explicit Probe(int& calls) : m_calls(calls) {}
    void Execute(int, DcmdParam*) override { ++m_calls; }
    int& m_calls;
};
// Only Create is replaced, so Execute and Query below are those of CcmdFactory. The count goes up
// in the command's Execute, not in Create, so it proves that a command ran.
struct ProbeFactory : CcmdFactory {
    std::unique_ptr<CcmdBase> Create() override { return std::make_unique<Probe>(calls); }
    int calls = 0;
};

}  // namespace

TEST(CcmdFactory, ATooShortBlockIsRefusedBeforeTheCommandRuns)
{
    ProbeFactory factory;
    DcmdParam shortBlock;
    // Two entries are too few for 36158, whose request pointer travels in block[2], the third
    // entry. 36171 has the same limit.
    shortBlock.count = 2;
    factory.Execute(36158, &shortBlock);
    factory.Execute(36171, &shortBlock);
    EXPECT_EQ(factory.calls, 0);
    shortBlock.count = 3;
    factory.Execute(36158, &shortBlock);
    // 36021 has no such minimum: it runs without a block at all. Together with 36158 at count 3
    // and the next call, that makes three runs.
    factory.Execute(36021, nullptr);
    factory.Execute(36021, &shortBlock);
    EXPECT_EQ(factory.calls, 3);
    EXPECT_EQ(factory.Query(0), 1);
}

TEST(CcmdFactory, AccessorsWithoutAnyFrameAnswerNothing)
{
    TrsApp app;
    // A factory built without a frame has to look for the active one, and here there is none. The
    // accessors then answer null or -1, Query answers 0, and Execute must simply return.
    CcmdTrsFactory mainFrameFactory;
    auto cmd = mainFrameFactory.Create();
    EXPECT_EQ(cmd->GetFrame(), nullptr);
    EXPECT_EQ(cmd->GetEdit(), nullptr);
    EXPECT_EQ(cmd->GetTrsRunRecord(), nullptr);
    EXPECT_EQ(cmd->GetTranKind(), -1);
    EXPECT_EQ(mainFrameFactory.Query(0), 0);
    mainFrameFactory.Execute(EcmdTrsId::kRun, nullptr);
}

TEST(CcmdTrs, StateCreationRunsOnceAndACommandOfABackgroundFrameActsOnItsOwnFrame)
{
    CmsgScopedRecorder recorder;
    TrsApp app;
    CtestPairDoc docA, docB;
    docA.Add("a");
    docB.Add("b");
    TrsFrame a(1, docA.doc), b(1, docB.doc);
    app.frames = {&a, &b};
    app.active = &b;
    a.Route(EcmdTrsId::kInitState);
    CcmdTrsState* first = a.holder.Get();
    // The second request must leave the existing state object in place, hence the comparison of
    // pointers. Frame b is the active one throughout, yet its holder stays empty.
    a.Route(EcmdTrsId::kInitState);
    EXPECT_EQ(a.holder.Get(), first);
    EXPECT_EQ(a.timerId, EcmdTrsId::kStepDone);
    EXPECT_EQ(b.holder.Get(), nullptr);

    auto cmd = a.factory.Create();
    EXPECT_EQ(cmd->GetFrame(), &a);
    // The factory inside a frame keeps to that frame, while one built without a frame takes
    // whichever is active, here b.
    CcmdTrsFactory mainFrameFactory;
    EXPECT_EQ(mainFrameFactory.Create()->GetFrame(), &b);

    a.Route(EcmdTrsId::kDeleteState);
    EXPECT_EQ(a.holder.Get(), nullptr);
}

TEST(CcmdTrs, TranslationLocksOnTheCaretOrOnTheSelection)
{
    CmsgScopedRecorder recorder;
    TrsApp app;
    CtestPairDoc pair;
    for (const char* s : {"a", "b", "c", "d", "e", "f", "g"})
        pair.Add(s);
    TrsFrame frame(1, pair.doc);
    app.frames = {&frame};
    app.active = &frame;
    frame.edit.caretSent = 2;
    frame.Route(36111);
    // The mask 0x12 covers both lock bits, 0x02 and 0x10, so the check also shows that the other
    // lock was not set.
    EXPECT_EQ(pair.doc.GetSentFlags(2, 1) & 0x12, 0x02);
    EXPECT_EQ(recorder->Shown().back().id, 40270u);

    // The caret stays on sentence 2, but the selection now decides: sentences 3 to 7 are locked,
    // both ends included.
    frame.edit.selFirst = 3;
    frame.edit.selLast = 7;
    frame.edit.selFlags = 1;
    frame.Route(36112);
    EXPECT_EQ(recorder->Shown().back().id, 40271u);
    EXPECT_EQ(recorder->Shown().back().text, CmsgFormatWith(CmsgApi::LoadString(40271), 3, 7, "ユーザーロック"));
    for (int32_t s = 3; s <= 7; ++s)
        EXPECT_EQ(pair.doc.GetSentFlags(s, 1) & 0x12, 0x10) << s;

    frame.Route(36113);
    for (int32_t s = 3; s <= 7; ++s)
        EXPECT_EQ(pair.doc.GetSentFlags(s, 1) & 0x12, 0) << s;
    // Sentence 2 lies outside the selection, so unlocking 3 to 7 must leave its 0x02 bit alone.
    EXPECT_EQ(pair.doc.GetSentFlags(2, 1) & 0x12, 0x02);
}

TEST(CcmdTrs, OneEngineRequestLocksTranslatesAndUnlocks)
{
    TrsApp app;
    CtestPairDoc pair;
    TrsFrame frame(1, pair.doc);
    ScriptedEngine engine(&frame);
    // The scripted answer to the translation is negative, which shows that the unlock, entry "4",
    // still follows it and that the code reaches the caller through the request.
    engine.sendCode = -4000;
    frame.engine = &engine;
    app.active = &frame;
    CengineAccessParam request;
    request.SetTranslateOriginalText(0, "x");
    DcmdParam block;
    // The block carries the address of the request as an integer, so the request must stay alive
    // until Route returns.
    block[2] = reinterpret_cast<intptr_t>(&request);
    frame.Route(36158, &block);
    EXPECT_EQ(engine.journal, (std::vector<std::string>{"3", "9 x p0", "4"}));
    EXPECT_EQ(request.GetResultCode(), -4000);
}

namespace {

// The three managers, with one job running for a frame.
struct Managers : CcmdManagersLink {
    // Only busyFrame has a job; for another frame the answer is 0, meaning that nothing runs
    // there.
    int RunningJobOf(const CcmdFrameLink* frame) const override { return frame == busyFrame ? job : 0; }
    void StopJob(int manager) override { stopped.push_back(manager); }
    bool IsAssignPaneActive() const override { return false; }
    bool IsVerifyPaneActive() const override { return false; }
    void StartAssign(int) override {}
    void StartVerify(int) override {}
    bool HasConfirmation() const override { return false; }
    void StartConfirmation(int32_t, int32_t, int64_t) override {}
    // Ids are kept in order of arrival, so the test can compare the sequence as well as the set.
    void OnEngineAnswer(unsigned id) override { answers.push_back(id); }

    const CcmdFrameLink* busyFrame = nullptr;
    int job = 0;
    std::vector<int> stopped;
    std::vector<unsigned> answers;
};

struct ManagedApp : TrsApp {
    CcmdManagersLink* GetManagers() override { return &managers; }
    Managers managers;
};

}  // namespace

TEST(CcmdTrs, StopInTheFrameOfARunningManagerJobStopsThatJobOnly)
{
    ManagedApp app;
    CtestPairDoc pair;
    pair.Add("a");
    TrsFrame frame(1, pair.doc);
    ScriptedEngine engine(&frame);
    frame.engine = &engine;
    app.frames = {&frame};
    app.active = &frame;
    frame.Route(EcmdTrsId::kInitState);
    app.managers.busyFrame = &frame;
    app.managers.job = 2;
    EXPECT_EQ(frame.factory.Query(0), 1);
    // The job number 2 selects the manager to stop. The frame's own state stays at Done and the
    // engine gets no call, because the work to stop is not the frame's.
    frame.Route(EcmdTrsId::kStop);
    app.Drain();
    EXPECT_EQ(app.managers.stopped, (std::vector<int>{2}));
    EXPECT_EQ(frame.StateName(), "CcmdTrsStateDone");
    EXPECT_TRUE(engine.journal.empty());
    // These three ids must reach the managers unchanged and in the order they were routed.
    for (unsigned id : {36190u, 37254u, 37256u})
        frame.Route(id);
    EXPECT_EQ(app.managers.answers, (std::vector<unsigned>{36190, 37254, 37256}));
}

TEST(CcmdTrs, NothingRunsWhileTheViewIsAPrintPreview)
{
    CmsgScopedRecorder recorder;
    TrsApp app;
    CtestPairDoc pair;
    pair.Add("a");
    TrsFrame frame(1, pair.doc);
    ScriptedEngine engine(&frame);
    frame.engine = &engine;
    app.frames = {&frame};
    app.active = &frame;
    frame.Route(EcmdTrsId::kInitState);
    // The state is created before the preview is switched on, so a missing state cannot be the
    // reason that nothing runs.
    frame.view.printPreview = true;
    auto cmd = frame.factory.Create();
    EXPECT_EQ(cmd->GetEdit(), nullptr);
    for (unsigned id : {EcmdTrsId::kRun, 36111u})
        frame.Route(id);
    app.Drain();
    EXPECT_TRUE(engine.journal.empty());
    EXPECT_TRUE(recorder->Shown().empty());
    // In a normal view 36111 sets a lock bit on the caret's sentence, so flags of 0 show that the
    // command stopped before touching the document.
    EXPECT_EQ(pair.doc.GetSentFlags(1, 1), 0);
    EXPECT_EQ(frame.factory.Query(0), 0);
}
