/*
 * Follows command ids from the router to the pane, factory or view that must receive them. Every
 * recorder in a RecordingView writes to one shared journal, so a comparison covers the target, the
 * arguments and the order across targets. Run's result is a separate answer: true means the
 * command was consumed, even when nothing was recorded, and false leaves it to the caller. The
 * last test covers the mapping between these ids and the range wxWidgets accepts.
 */
#include "modules/frame/CframeCommandIds.h"
#include "modules/frame/CframeRouteTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every call that reaches a pane, a factory or the view.
struct Journal {
    // Lines add up until a test clears them, so a test that runs several commands on one view
    // clears between its checks.
    std::vector<std::string> lines;
    void add(std::string s) { lines.push_back(std::move(s)); }
};

class RecordingFactory : public IframeCommandFactory {
public:
    RecordingFactory(Journal& j, std::string name) : m_j(j), m_name(std::move(name)) {}
    void Execute(unsigned id, DframeCmdParam* param) override
    {
        // The word block records that a parameter block came along; its contents are not looked
        // at.
        m_j.add(m_name + " " + std::to_string(id) + (param ? " block" : ""));
    }

private:
    // Held by reference: the journal must outlive the recorder, including a file factory handed
    // out through unique_ptr.
    Journal& m_j;
    std::string m_name;
};

class RecordingPane : public IframePane {
public:
    RecordingPane(Journal& j, std::string name) : m_j(j), m_name(std::move(name)) {}
    void RunCommand(unsigned id) override { m_j.add(m_name + " " + std::to_string(id)); }
    void BeginWaitCursor() override { m_j.add(m_name + " wait on"); }
    void EndWaitCursor() override { m_j.add(m_name + " wait off"); }
    bool HasFocus() const override { return focus; }
    bool IsTrsBusy() const override { return busy; }
    void SetEquivIndex(int index) override { m_j.add(m_name + " equiv " + std::to_string(index)); }
    void SetPosIndex(int index) override { m_j.add(m_name + " pos " + std::to_string(index)); }
    bool GetAlignMode() const override { return align; }
    void SetAlignMode(bool on) override
    {
        align = on;
        m_j.add(m_name + " align " + std::to_string(on));
    }
    void AlignOperation(unsigned id) override { m_j.add(m_name + " align-op " + std::to_string(id)); }
    void EditOneSide(int kind) override { m_j.add(m_name + " one-side " + std::to_string(kind)); }
    void KeyReturn() override { m_j.add(m_name + " return"); }
    void RefreshTermDisplay() override { m_j.add(m_name + " terms"); }
    // Public so that a test can set the pane's state directly. The router sees it through
    // HasFocus, IsTrsBusy and GetAlignMode.
    bool focus = true, busy = false, align = false;

private:
    Journal& m_j;
    std::string m_name;
};

class RecordingView : public IframeViewTargets {
public:
    // Declared before the panes and factories that refer to it, so it is constructed first and
    // destroyed last.
    Journal j;
    RecordingPane upper{j, "upper"}, lower{j, "lower"};
    RecordingFactory tdic{j, "view-tdic"}, tool{j, "view-tool"}, find{j, "view-find"};
    bool hasPane = true;
    // The one id the memory pane claims. 0 means it claims none of the commands used here.
    unsigned tmTakes = 0;

    // hasPane affects this call alone; GetUpperPane and GetLowerPane still return their panes.
    // GetPane yields the lower pane, so active-pane commands appear as lower in the journal.
    IframePane* GetPane() override { return hasPane ? &lower : nullptr; }
    IframePane* GetUpperPane() override { return &upper; }
    IframePane* GetLowerPane() override { return &lower; }
    IframeCommandFactory& TdicFactory() override { return tdic; }
    IframeCommandFactory& ToolFactory() override { return tool; }
    IframeCommandFactory& FindFactory() override { return find; }
    // The caller owns the new factory, while its journal line stays in the view after the factory
    // is gone.
    std::unique_ptr<IframeCommandFactory> MakeFileFactory() override
    {
        return std::make_unique<RecordingFactory>(j, "file");
    }
    int TmEnableUpdateCmdUI(unsigned id) override { return id == tmTakes ? 1 : 0; }
    void TmExecCommand(unsigned id) override { j.add("tm " + std::to_string(id)); }
    void AppWaitCursor(bool on) override { j.add(on ? "app wait on" : "app wait off"); }
    void RequestBookmarkUpdateAll() override { j.add("bookmarks"); }
    void HidePanes(bool hide) override { j.add(hide ? "hide panes" : "show panes"); }
    void RunViewCommand(unsigned id) override { j.add("view " + std::to_string(id)); }
};

using Lines = std::vector<std::string>;

TEST(CframeRouting, EachIdReachesItsTargetByItsPattern)
{
    struct Case {
        unsigned id;
        Lines expected;
    };
    // Order within a row counts. 36168 refreshes the terms after the dictionary command has run,
    // and 36197 puts the application wait cursor around both the edit and the bookmark update.
    // 36221 is consumed without reaching a target.
    const Case cases[] = {
        {36056, {"lower 36056", "lower wait on"}},         // a run starts: wait cursor on the pane
        {36025, {"lower 36025", "lower wait off"}},        // a run's end command
        {36042, {"lower 36042", "lower wait off"}},
        {36154, {"lower 36154", "lower wait off"}},
        {36111, {"lower 36111"}},
        {37255, {"lower 37255"}},
        {36234, {"lower 36234"}},                          // bookmark 6 through the pane
        {36035, {"view-tdic 36035 block"}},
        {36168, {"view-tdic 36168", "lower terms"}},
        {36097, {"view-tool 36097"}},
        {36129, {"view-find 36129"}},
        {38029, {"file 38030"}},                           // browser display runs the file command 38030
        {57605, {"file 57605"}},
        {36197, {"app wait on", "lower one-side 2", "bookmarks", "app wait off"}},
        {38157, {"lower align-op 38157"}},
        {38174, {"lower return"}},
        {57653, {"view 57653"}},
        {38049, {"view 38049"}},
        {36221, {}},
    };
    for (const auto& c : cases) {
        // A new view for each case keeps lines and pane state of one command out of the next.
        RecordingView view;
        CframeRouter router(view);
        EXPECT_TRUE(router.Run(c.id)) << c.id;
        EXPECT_EQ(view.j.lines, c.expected) << c.id;
    }
}

TEST(CframeRouting, TableNamesThePaneFactoryOfPassedCommands)
{
    using CframeRoute::Target;
    const std::pair<unsigned, Target> cases[] = {{36021, Target::Trs}, {36130, Target::Trm}, {36034, Target::Tdic},
        {36074, Target::Attr}, {36003, Target::Edit}, {36270, Target::Edit}, {36006, Target::Find},
        {38140, Target::Align}};
    for (const auto& [id, target] : cases) {
        const auto* entry = CframeRoute::Find(id);
        // ASSERT, not EXPECT: it leaves the test before the null entry would be dereferenced
        // below.
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_EQ(entry->target, target) << id;
    }
    EXPECT_EQ(CframeRoute::Find(36205), nullptr) << "web-search commands are the main frame's";
    RecordingView view;
    // No table entry means Run returns false, so the caller can offer the id elsewhere.
    EXPECT_FALSE(CframeRouter(view).Run(36205));
}

TEST(CframeRouting, PopupEntriesCarryTheirIndexUpToTheMenuEnd)
{
    RecordingView view;
    CframeRouter router(view);
    // The end is exclusive: 37000 to 37004 are entries and 37005 is not.
    router.SetEquivCmdEnd(37005);
    router.Run(37002);
    // The index is 37002 - 37000 = 2. It must be set before the base command 37000 runs, because
    // that command carries no index itself.
    EXPECT_EQ(view.j.lines, (Lines{"lower equiv 2", "lower 37000"}));
    view.j.lines.clear();
    EXPECT_FALSE(router.Run(37005)) << "at the menu end the id is no entry";
    EXPECT_TRUE(view.j.lines.empty());

    router.SetPosCmdEnd(37103);
    router.Run(37101);
    // The second popup works the same way from its own base: 37101 - 37100 = 1, then 37100 runs.
    EXPECT_EQ(view.j.lines, (Lines{"lower pos 1", "lower 37100"}));
    EXPECT_TRUE(CframeRouter::PopupChecked(37000));
    EXPECT_FALSE(CframeRouter::PopupChecked(37001));

    // Without an open menu 37000 passes with the index the pane already holds.
    view.j.lines.clear();
    // A new router has no menu end set, so nothing from the popup above carries over.
    CframeRouter closed(view);
    closed.Run(37000);
    EXPECT_EQ(view.j.lines, (Lines{"lower 37000"}));
}

TEST(CframeRouting, ClipboardGoesToTheMemoryWindowFirstThenNeedsFocusAndNoRun)
{
    RecordingView view;
    CframeRouter router(view);
    view.tmTakes = 57634;
    router.Run(57634);
    EXPECT_EQ(view.j.lines, (Lines{"tm 57634"})) << "the memory pane takes the copy";

    view.j.lines.clear();
    view.tmTakes = 57636;  // find asks the library with 57636
    // The id is translated before the memory pane is asked, and the translated id is also the one
    // executed: 36004 goes in, 57636 comes out.
    router.Run(36004);
    EXPECT_EQ(view.j.lines, (Lines{"tm 57636"}));

    view.tmTakes = 0;
    // Each pair breaks one condition: first no focus, then focus during a run. Either one is
    // enough to stop the paste, and no line is recorded.
    for (auto [focus, busy] : {std::pair{false, false}, std::pair{true, true}}) {
        view.j.lines.clear();
        view.lower.focus = focus;
        view.lower.busy = busy;
        router.Run(57637);
        EXPECT_TRUE(view.j.lines.empty()) << focus << busy;
    }
    // Select-all needs only the focus.
    router.Run(57642);
    EXPECT_EQ(view.j.lines, (Lines{"lower 57642"}));
}

TEST(CframeRouting, WithoutAPaneCommandsAreConsumedQuietly)
{
    RecordingView view;
    view.hasPane = false;
    CframeRouter router(view);
    // Makes 37001 a popup entry, so it too is consumed and not refused as an unknown id.
    router.SetEquivCmdEnd(37003);
    for (unsigned id : {36056u, 36002u, 36114u, 38140u, 37001u, 36098u})
        EXPECT_TRUE(router.Run(id)) << id;
    // The upper and lower panes are still reachable here, so 38140 shows that the align toggle
    // also stops when GetPane returns null.
    EXPECT_TRUE(view.j.lines.empty());
}

TEST(CframeRouting, AlignToggleSwitchesBothPanesAndThePanes)
{
    RecordingView view;
    CframeRouter router(view);
    router.Run(38140);
    EXPECT_EQ(view.j.lines, (Lines{"upper align 1", "lower align 1", "hide panes"}));
    view.j.lines.clear();
    // The mode is kept in the panes, not passed in, so the same id now switches it off. Both panes
    // change before the hidden panes are shown again.
    router.Run(38140);
    EXPECT_EQ(view.j.lines, (Lines{"upper align 0", "lower align 0", "show panes"}));
}

TEST(CframeCommandIds, EveryIdMapsToAUsableWxIdAndBack)
{
    // Besides ordinary commands, the list has the edges where a mapping may change its rule: 4998
    // and 4999, 5999 and 6000, 32766 and 32767, and 65535 as the largest 16-bit id.
    const unsigned ids[] = {1, 610, 793, 891, 2007, 4998, 4999, 5032, 5999, 6000, 6735, 9999, 32766, 32767, 36000,
        36056, 37000, 37249, 38999, 39000, 57344, 57634, 59393, 59441, 59999, 60000, 65535};
    std::vector<int> seen;
    for (unsigned id : ids) {
        // A usable id is positive, below 32767 and outside 4999 to 5999, which wxWidgets keeps for
        // its stock ids. Ids that already break this, such as 5032 or 57634, must be moved and
        // still come back unchanged from FromWx.
        const int wx = CframeCommandIds::ToWx(id);
        EXPECT_GT(wx, 0) << id;
        EXPECT_LT(wx, 32767) << id;
        EXPECT_FALSE(wx >= 4999 && wx <= 5999) << id << " lands in wx's stock range";
        EXPECT_EQ(CframeCommandIds::FromWx(wx), id) << id;
        EXPECT_EQ(CframeCommandIds::ToWx(id), wx) << "stable";
        // Compared with all earlier results before being added itself, so two commands sharing one
        // wx id would be caught.
        for (int other : seen)
            EXPECT_NE(other, wx) << id;
        seen.push_back(wx);
    }
    // A range of ours is a range of wx ids.
    EXPECT_EQ(CframeCommandIds::ToWx(37005) - CframeCommandIds::ToWx(37000), 5);
    EXPECT_FALSE(CframeCommandIds::FromWx(5100).has_value()) << "wx's own stock ids are not ours";
}

}  // namespace
