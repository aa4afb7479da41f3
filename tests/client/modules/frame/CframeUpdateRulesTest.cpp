/*
 * Checks how the enabled state, the check mark and the very presence of a rule for a frame command
 * depend on a DframeCmdState filled by hand. Each test starts from idle(), changes a few fields
 * and asks CframeUpdateRules::Evaluate about numeric command ids. In the answer, set tells whether
 * the rules touch the item at all, while enabled and checked give its look. The enabled() helper
 * also expects set to be true, so tests of commands without a rule call Evaluate directly.
 */
#include "modules/frame/CframeUpdateRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A JE window with the caret in a pane that has the focus, nothing running.
DframeCmdState idle()
{
    DframeCmdState s;
    s.hasPane = s.focusOnPane = true;
    s.frameDirection = 1;
    s.viewDirection = 1;
    s.hasTrm = true;
    s.hasSelection = true;
    s.canPaste = s.canUndo = s.canRedo = true;
    s.orgVisibleText = s.trnVisibleText = true;
    s.canSetPhrase[1] = s.canSetPhrase[2] = s.canSetPhrase[3] = true;
    s.searchHistoryEmpty = false;
    s.sentHasTag = s.sentHasEngineData = true;
    s.caretSide = 0;
    // Answers 1 for whatever id is asked; tests that care which ids the memory window accepts put
    // a narrower function here.
    s.tmAnswer = [](unsigned) { return 1; };
    return s;
}

bool enabled(unsigned id, const DframeCmdState& s)
{
    const auto ui = CframeUpdateRules::Evaluate(id, s);
    // A non-fatal check: without it, a command that has no rule could pass an expectation of
    // "disabled" merely through the default value of enabled.
    EXPECT_TRUE(ui.set) << id;
    return ui.enabled;
}

struct Situation {
    const char* name;
    std::function<void(DframeCmdState&)> make;
    std::vector<unsigned> disabled;
    std::vector<unsigned> enabledIds;
};

TEST(CframeUpdateRules, SituationsLockTheirCommands)
{
    const std::vector<unsigned> runLocked = {36021, 36056, 36057, 36111, 36189, 37253, 36062, 36072, 36081, 36002,
        36130, 36033, 36091, 36172, 36034, 36035, 57607, 36129, 36140, 36148, 36060, 57605};
    // The idle row is the control for the others: 36021 is enabled there, so its disabled result
    // in the translation run row comes from trsBusy alone. It works the other way too: 36022 is
    // disabled when idle and becomes enabled during a run, as 36115 does during a memory search.
    const Situation cases[] = {
        {"idle", [](DframeCmdState&) {}, {36022, 36115, 38197, 36205},
            {36021, 36056, 36057, 36111, 36130, 36062, 57634, 57637, 36140, 36117, 38140, 38049}},
        {"translation run", [](DframeCmdState& s) { s.trsBusy = true; }, runLocked, {36022, 38050, 36221, 38140}},
        {"memory search", [](DframeCmdState& s) { s.tmSearching = true; },
            {36021, 36056, 36057, 36130, 36033, 36091, 36087, 36088, 36016, 36018, 36020, 36047, 36117, 36140, 36170},
            {36115, 36111, 36002}},
        {"align mode", [](DframeCmdState& s) { s.alignMode = true; },
            {36062, 36072, 36081, 36111, 36112, 36113, 36021, 36056, 36002, 36003, 36189, 37253, 36170, 36140},
            {38197, 38140}},
        {"XML original", [](DframeCmdState& s) { s.xmlOrg = true; }, {36051, 36166, 36114, 36197, 36198, 36052},
            {38166, 36021}},
        {"document opening", [](DframeCmdState& s) { s.docOpening = true; }, {36021, 36130, 36091, 36172, 36139},
            {36111}},
        {"focus elsewhere", [](DframeCmdState& s) { s.focusOnPane = false; }, {36021, 57635, 57637, 57643, 57642, 36002},
            {36034, 36170}},
        {"engine error", [](DframeCmdState& s) { s.engineOk = false; }, {36021, 36022, 36139, 36170, 36140}, {36111}},
    };
    for (const auto& c : cases) {
        // A fresh state for each row, so a flag set by one situation can't leak into the next.
        auto s = idle();
        s.tmAnswer = [](unsigned id) { return id == 3019 || (id >= 3002 && id <= 3046) ? 1 : 0; };
        c.make(s);
        for (unsigned id : c.disabled)
            EXPECT_FALSE(enabled(id, s)) << c.name << ": " << id;
        for (unsigned id : c.enabledIds)
            EXPECT_TRUE(enabled(id, s)) << c.name << ": " << id;
    }
}

TEST(CframeUpdateRules, TheMemoryWindowTakesClipboardCommandsWhateverThePaneSays)
{
    auto s = idle();
    s.focusOnPane = false;
    // The memory window accepts 57637 and nothing else, so with the focus off the pane that id is
    // enabled while 57635 stays disabled.
    s.tmAnswer = [](unsigned id) { return id == 57637 ? 1 : 0; };
    EXPECT_TRUE(enabled(57637, s));
    EXPECT_FALSE(enabled(57635, s));
    // Copy without the focus: the work-assist pane decides.
    EXPECT_FALSE(enabled(57634, s));
    s.workAssistCanCopy = true;
    EXPECT_TRUE(enabled(57634, s));
}

TEST(CframeUpdateRules, DirectionDecidesTheViewsOwnCommands)
{
    auto je = idle();
    EXPECT_TRUE(enabled(38049, je)) << "the English of a JE translation is counted too";
    // A missing rule is not the same as a disabled command: set is false, and the enabled() helper
    // would report that as a failure.
    EXPECT_FALSE(CframeUpdateRules::Evaluate(36066, je).set) << "an EJ phrase kind has no rule in a JE view";
    je.selectionFlags = 0x01;
    EXPECT_TRUE(enabled(36050, je)) << "thesaurus with a selection";
    // English check: the translation side in a JE frame, the original side in an EJ frame.
    je.caretSide = 1;
    EXPECT_TRUE(enabled(36096, je));
    auto ej = idle();
    // Both directions switch together, 1 standing for JE and 0 for EJ. Caret side 1, which enabled
    // 36096 in the JE state, now disables it, and side 0 enables it.
    ej.frameDirection = ej.viewDirection = 0;
    ej.caretSide = 1;
    EXPECT_FALSE(enabled(36096, ej));
    ej.caretSide = 0;
    EXPECT_TRUE(enabled(36096, ej));
    EXPECT_TRUE(enabled(38049, ej));
    EXPECT_TRUE(enabled(36066, ej));
    EXPECT_FALSE(CframeUpdateRules::Evaluate(36140, ej).set);
}

TEST(CframeUpdateRules, CheckMarksFollowTheState)
{
    auto s = idle();
    s.bookmarkCategory = 3;
    const auto current = CframeUpdateRules::Evaluate(36253, s);
    EXPECT_TRUE(current.enabled);
    EXPECT_EQ(current.checked, true);
    // The mark belongs to the id whose distance from 36250 equals the category: category 3 marks
    // 36253 and leaves 36250 unmarked.
    EXPECT_EQ(CframeUpdateRules::Evaluate(36250, s).checked, false);

    s.alignMode = true;
    EXPECT_EQ(CframeUpdateRules::Evaluate(38140, s).checked, true);
    // alignMode is still true here, so this shows that an active web view wins over it and removes
    // both the enabling and the mark.
    s.activeViewIsWeb = true;
    const auto web = CframeUpdateRules::Evaluate(38140, s);
    EXPECT_FALSE(web.enabled);
    EXPECT_EQ(web.checked, false);
    // Rules that leave the item alone.
    EXPECT_FALSE(CframeUpdateRules::Evaluate(57653, s).set);
    EXPECT_FALSE(CframeUpdateRules::Evaluate(57606, s).set);
}

TEST(CframeUpdateRules, AlignCommandsFollowTheirSelectionTests)
{
    auto s = idle();
    s.alignMode = true;
    EXPECT_FALSE(enabled(38168, s));
    s.selOneSide = true;
    EXPECT_TRUE(enabled(38168, s));
    // One selected side is enough for 38168 but not for 38150, which waits for selBothSides.
    EXPECT_FALSE(enabled(38150, s));
    s.selBothSides = true;
    EXPECT_TRUE(enabled(38150, s));
    s.selectionFlags = 0x02;
    EXPECT_FALSE(enabled(38174, s));
    s.selectionFlags = 0x04;
    EXPECT_TRUE(enabled(38174, s));
}

}  // namespace
