/*
 * Checks the map in CdataAppParam that ties each frame window to its document parameters. Tests
 * register fake windows with fake parameter objects, then look at ownership, the default window,
 * the counts, the busy test and the dictionary calls that go to many windows. The fake parameters
 * report through a shared Counters record, which can still be read after they have been deleted.
 * The order in which the map is walked is not relied on.
 */
#include "FakeInstallation.h"
#include "modules/data/CdataDocParam.h"
#include "modules/data/CdataFrameWindow.h"

namespace {

// Owned by the fixture, so it outlives the settings objects that the tests create as locals. Each
// entry in sent pairs the engine with the report value passed along.
struct Counters {
    int deleted = 0;
    int closed = 0;
    int reloaded = 0;
    std::vector<std::pair<CengineAccessBase*, int>> sent;
};

class FakeDocParam : public CdataDocParam {
public:
    FakeDocParam(int direction, Counters& counters) : CdataDocParam(direction), m_counters(counters) {}
    ~FakeDocParam() override { ++m_counters.deleted; }
    // Mode 1 and defword 0 are expected on each call, so only the engine and report need to be
    // recorded.
    int SetDictToEngine(CengineAccessBase* engine, int mode, int defword, int report) override
    {
        EXPECT_EQ(mode, 1);
        EXPECT_EQ(defword, 0);
        m_counters.sent.emplace_back(engine, report);
        return 1;
    }
    int CloseUserDicts() override
    {
        ++m_counters.closed;
        return 0;
    }
    void ReloadDicts() override { ++m_counters.reloaded; }

private:
    Counters& m_counters;
};

// The state fields are public so that a test can hide, close or busy a window after it has been
// registered.
class FakeWindow : public CdataFrameWindow {
public:
    explicit FakeWindow(Kind kind) : m_kind(kind) {}
    Kind GetFrameKind() const override { return m_kind; }
    bool HasWindow() const override { return exists; }
    bool IsWindowVisible() const override { return visible; }
    bool IsTranslating() const override { return translating; }
    CengineAccessBase* GetEngineAccess(int) const override { return engine; }

    Kind m_kind;
    bool exists = true;
    bool visible = true;
    bool translating = false;
    CengineAccessBase* engine = nullptr;
};

class CdataAppParamFramesTest : public FakeInstallation {
protected:
    using Kind = CdataFrameWindow::Kind;
    Counters m_counters;
};

TEST_F(CdataAppParamFramesTest, TheMapDeletesEveryParametersObjectExactlyOnce)
{
    // Declared outside the block so that the windows are still alive when the settings object is
    // destroyed.
    FakeWindow a(Kind::ChildFrame), b(Kind::ChildFrame), c(Kind::VerifyTranWindow);
    {
        CdataAppParam param(programFolder());
        auto* pa = new FakeDocParam(0, m_counters);
        param.SetDocParam(&a, pa);
        // Registering the same pointer again must not count as a replacement; deleting the old
        // object would leave the map with a dangling pointer.
        param.SetDocParam(&a, pa);  // registered again: kept
        EXPECT_EQ(m_counters.deleted, 0);
        param.SetDocParam(&b, new FakeDocParam(1, m_counters));
        param.SetDocParam(&b, new FakeDocParam(1, m_counters));  // replaced: the old one is deleted
        EXPECT_EQ(m_counters.deleted, 1);
        // The deletions so far and to come: one for the object replaced at b, one when a is
        // removed, then those still held for b and c, which makes 4.
        param.SetDocParam(&c, new FakeDocParam(0, m_counters));

        param.RemoveDocParam(&a);
        EXPECT_EQ(m_counters.deleted, 2);
        param.RemoveDocParam(&a);  // no entry: nothing happens
        EXPECT_EQ(m_counters.deleted, 2);
        EXPECT_EQ(param.GetDocParam(&a), nullptr);
    }
    EXPECT_EQ(m_counters.deleted, 4);  // what was left went with the settings object
}

TEST_F(CdataAppParamFramesTest, TheLastActivatedFrameIsTheDefaultWindow)
{
    CdataAppParam param(programFolder());
    FakeWindow a(Kind::ChildFrame);
    auto* pa = new FakeDocParam(0, m_counters);
    param.SetDocParam(&a, pa);
    // Registering a window does not make it the default; that takes SetLastActivatedFrame.
    EXPECT_EQ(param.GetDocParam(), nullptr);
    param.SetLastActivatedFrame(&a);
    EXPECT_EQ(param.GetDocParam(), pa);
    EXPECT_EQ(param.GetFrameOfDocParam(pa), &a);
    EXPECT_EQ(param.GetFrameOfDocParam(nullptr), nullptr);
    // Removing the entry must also end its role as default, or GetDocParam would hand out a
    // deleted object.
    param.RemoveDocParam(&a);
    EXPECT_EQ(param.GetDocParam(), nullptr);
}

TEST_F(CdataAppParamFramesTest, CountsTellChildFramesFromTheBackTranslationWindow)
{
    CdataAppParam param(programFolder());
    FakeWindow ej(Kind::ChildFrame), je(Kind::ChildFrame), hidden(Kind::ChildFrame), verify(Kind::VerifyTranWindow);
    hidden.visible = false;
    param.SetDocParam(&ej, new FakeDocParam(0, m_counters));
    param.SetDocParam(&je, new FakeDocParam(1, m_counters));
    param.SetDocParam(&hidden, new FakeDocParam(0, m_counters));
    param.SetDocParam(&verify, new FakeDocParam(0, m_counters));
    // Any negative direction counts both directions. Direction 0 matches ej, hidden and verify:
    // the invisible one is left out, so there are 2 frames, and only ej is a child frame.
    struct Case {
        int direction;
        int frames;
        int childFrames;
    } cases[] = {{-1, 3, 2}, {-5, 3, 2}, {0, 2, 1}, {1, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(param.GetFrameCount(c.direction), c.frames) << c.direction;
        EXPECT_EQ(param.GetChildFrameCount(c.direction), c.childFrames) << c.direction;
    }
    verify.visible = false;
    EXPECT_EQ(param.GetFrameCount(0), 1);
    // Unlike the counts, this list includes the hidden child frame.
    EXPECT_EQ(param.GetChildFrames().size(), 3u);
}

TEST_F(CdataAppParamFramesTest, TheBusyTestWalksPastWindowsThatAreGone)
{
    CdataAppParam param(programFolder());
    std::vector<std::unique_ptr<FakeWindow>> windows;
    // Several closed windows are registered so that a walk which stopped at the first one would
    // miss the busy window in at least some positions.
    for (int i = 0; i < 6; ++i) {
        windows.push_back(std::make_unique<FakeWindow>(Kind::ChildFrame));
        windows.back()->exists = false;
        param.SetDocParam(windows.back().get(), new FakeDocParam(0, m_counters));
    }
    EXPECT_FALSE(param.IsAnyFrameBusy());
    // Whatever the map's order, one busy window among gone ones makes the program busy.
    for (auto& window : windows) {
        window->exists = true;
        window->translating = true;
        EXPECT_TRUE(param.IsAnyFrameBusy());
        window->exists = false;
    }
    FakeWindow verify(Kind::VerifyTranWindow), other(Kind::Other);
    // A busy window of kind Other does not count, whereas the back-translation window added next
    // does.
    other.translating = true;
    param.SetDocParam(&other, new FakeDocParam(0, m_counters));
    EXPECT_FALSE(param.IsAnyFrameBusy());
    verify.translating = true;
    param.SetDocParam(&verify, new FakeDocParam(1, m_counters));
    EXPECT_TRUE(param.IsAnyFrameBusy());
}

TEST_F(CdataAppParamFramesTest, DictionaryServicesReachEveryMatchingWindow)
{
    CdataAppParam param(programFolder());
    // Made-up addresses that are only compared and never dereferenced.
    auto* engineA = reinterpret_cast<CengineAccessBase*>(0x10);
    auto* engineB = reinterpret_cast<CengineAccessBase*>(0x20);
    FakeWindow ej(Kind::ChildFrame), je(Kind::ChildFrame), verify(Kind::VerifyTranWindow), noEngine(Kind::ChildFrame);
    ej.engine = engineA;
    verify.engine = engineB;
    param.SetDocParam(&ej, new FakeDocParam(0, m_counters));
    param.SetDocParam(&je, new FakeDocParam(1, m_counters));
    param.SetDocParam(&verify, new FakeDocParam(0, m_counters));
    param.SetDocParam(&noEngine, new FakeDocParam(0, m_counters));

    // Direction 0 leaves out je, and noEngine is skipped because its engine is null, so two
    // engines remain.
    param.SetDictToAllEngines(0, 0x80);
    // Sorted because the order of the map is not fixed.
    std::sort(m_counters.sent.begin(), m_counters.sent.end());
    EXPECT_EQ(m_counters.sent, (std::vector<std::pair<CengineAccessBase*, int>>{{engineA, 0x80}, {engineB, 0x80}}));
    param.CloseUserDicts(1);
    EXPECT_EQ(m_counters.closed, 1);
    m_counters.sent.clear();
    // Closes and reloads all four parameter objects, so closed goes from 1 to 5. Only the two
    // windows with an engine are sent their dictionaries again.
    param.ReloadAllDicts();
    EXPECT_EQ(m_counters.closed, 5);
    EXPECT_EQ(m_counters.reloaded, 4);
    EXPECT_EQ(m_counters.sent.size(), 2u);
}

}  // namespace
