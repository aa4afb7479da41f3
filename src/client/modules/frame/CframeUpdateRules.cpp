/*
 * Decides whether a command of the translation view is enabled and checked, given its id and one
 * snapshot of the view's conditions. Evaluate walks a table of id ranges, stops at the first range
 * holding the id and hands both id and snapshot to that row's rule. The rules combine small
 * predicates, so a condition shared by several commands is changed in one place. Nothing is kept
 * between calls, and the only call that leaves this code is the translation-memory query carried
 * in the snapshot.
 */
#include "modules/frame/CframeUpdateRules.h"

namespace CframeUpdateRules {
namespace {

using Rule = DframeCmdUI (*)(unsigned id, const DframeCmdState& s);

// Leaves the check mark without a value, which is different from answering unchecked.
DframeCmdUI on(bool enabled) { return {true, enabled, std::nullopt}; }
DframeCmdUI checkedIf(bool enabled, bool checked) { return {true, enabled, checked}; }

// The function object is tested first because calling an empty std::function throws; without one
// the answer counts as not taken.
bool Q(const DframeCmdState& s, unsigned id) { return s.tmAnswer && s.tmAnswer(id) != 0; }
bool C(const DframeCmdState& s) { return s.hasPane; }
bool K(const DframeCmdState& s) { return s.focusOnPane; }
bool N(const DframeCmdState& s) { return !s.paginating; }
bool I(const DframeCmdState& s) { return !s.trsBusy; }
bool L(const DframeCmdState& s) { return !s.alignMode; }
// Needs the child frame as well, since engineOk is true by default and says nothing when no frame
// is active.
bool E(const DframeCmdState& s) { return s.engineOk && s.hasChildFrame; }
bool M(const DframeCmdState& s) { return !s.tmSearching; }
bool O(const DframeCmdState& s) { return !s.docOpening; }
bool S(const DframeCmdState& s) { return !s.assignOrVerify; }
bool R(const DframeCmdState& s) { return s.runFlags == 0; }
bool X(const DframeCmdState& s) { return !s.xmlOrg; }
// The common base for commands that touch the pane's text. It tests neither focus nor align mode,
// so a rule that depends on those adds K or L itself.
bool U(const DframeCmdState& s) { return C(s) && N(s) && I(s); }
bool noBlock(const DframeCmdState& s) { return (s.selectionFlags & 0x10u) == 0; }
// Passes when there are no document parameters at all; once they exist, they must hold a
// dictionary.
bool yougo(const DframeCmdState& s) { return !s.hasDocParams || s.hasYougoDict; }
bool englishSide(const DframeCmdState& s)
{
    // The English text is the original in an EJ frame and the translation in a JE frame. A caret
    // in the confirmation side (21) or a direction of -1 fails both halves.
    return (s.frameDirection == 0 && s.caretSide == 0) || (s.frameDirection == 1 && s.caretSide == 1);
}

DframeCmdUI trsRun(unsigned, const DframeCmdState& s)
{
    // Compared with trsSetup this also needs the focus on the pane, but it does not look at runs
    // in other document windows.
    return on(K(s) && C(s) && s.hasDisplay && N(s) && E(s) && M(s) && O(s) && I(s) && S(s) && L(s));
}
DframeCmdUI trsSetup(unsigned, const DframeCmdState& s)
{
    // A run in any document window blocks these commands, not just one in the current pane.
    if (s.anyFrameBusy || s.alignMode)
        return on(false);
    return on(C(s) && s.hasDisplay && N(s) && E(s) && M(s) && O(s) && I(s) && S(s));
}
// The reverse of the other run rules: trsBusy must be true here, so the command is available only
// while a run holds the pane.
DframeCmdUI trsStop(unsigned, const DframeCmdState& s) { return on(C(s) && N(s) && E(s) && s.trsBusy); }
DframeCmdUI fileTrs(unsigned, const DframeCmdState& s)
{
    return on(C(s) && N(s) && E(s) && I(s) && M(s) && O(s) && !s.fileRunForDirection);
}
DframeCmdUI locks(unsigned, const DframeCmdState& s) { return on(U(s) && L(s)); }
DframeCmdUI assignOrBack(unsigned, const DframeCmdState& s) { return on(C(s) && I(s) && L(s)); }
DframeCmdUI always(unsigned, const DframeCmdState&) { return on(true); }
DframeCmdUI never(unsigned, const DframeCmdState&) { return on(false); }

DframeCmdUI copy(unsigned id, const DframeCmdState& s)
{
    // The order matters: the translation-memory library may claim the command first, then a focus
    // outside the pane leaves the answer to the work-assist page, and only then does the pane's
    // own selection count.
    if (Q(s, id))
        return on(true);
    if (!K(s))
        return on(s.workAssistCanCopy);
    return on(U(s) && s.hasSelection);
}
DframeCmdUI cut(unsigned id, const DframeCmdState& s) { return on(Q(s, id) || (K(s) && U(s) && s.hasSelection)); }
DframeCmdUI paste(unsigned id, const DframeCmdState& s) { return on(Q(s, id) || (K(s) && U(s) && s.canPaste)); }
DframeCmdUI undo(unsigned id, const DframeCmdState& s) { return on(Q(s, id) || (K(s) && U(s) && s.canUndo)); }
DframeCmdUI redo(unsigned id, const DframeCmdState& s) { return on(Q(s, id) || (K(s) && U(s) && s.canRedo)); }
DframeCmdUI selectAll(unsigned id, const DframeCmdState& s) { return on(Q(s, id) || (K(s) && U(s))); }
DframeCmdUI linePaste(unsigned id, const DframeCmdState& s)
{
    const bool base = K(s) && U(s) && s.numbersSentences && s.canPaste && X(s);
    // 36166 is limited to the original side (caretSide 0), while 36051 follows the base condition
    // on any side.
    return on(id == 36166 ? base && s.caretSide == 0 : base);
}
DframeCmdUI oneSide(unsigned, const DframeCmdState& s)
{
    return on(K(s) && U(s) && !s.docEmpty && X(s) && !s.ooxmlOrg);
}
DframeCmdUI original(unsigned, const DframeCmdState& s)
{
    return on(K(s) && C(s) && N(s) && s.sentHasTag && noBlock(s) && I(s) && X(s));
}
DframeCmdUI equiv(unsigned, const DframeCmdState& s) { return on(K(s) && U(s) && L(s)); }
DframeCmdUI yougoShow(unsigned, const DframeCmdState& s) { return on(K(s) && U(s) && yougo(s)); }
DframeCmdUI yougoExtract(unsigned, const DframeCmdState& s) { return on(C(s) && I(s) && yougo(s)); }
DframeCmdUI browser(unsigned, const DframeCmdState& s) { return on(U(s) && !s.docEmpty); }
DframeCmdUI outline(unsigned, const DframeCmdState& s) { return on(U(s) && !s.docEmpty && s.xmlOrg); }
DframeCmdUI phraseSet(unsigned, const DframeCmdState& s) { return on(K(s) && U(s) && s.canSetPhrase[1] && L(s)); }
DframeCmdUI phraseChange(unsigned, const DframeCmdState& s) { return on(K(s) && U(s) && s.canSetPhrase[2] && L(s)); }
DframeCmdUI phraseRelease(unsigned, const DframeCmdState& s) { return on(K(s) && U(s) && s.canSetPhrase[3] && L(s)); }
// The library is asked with 57636, not with the command's own id, and a non-zero answer enables
// the command even without focus or pane. findNext does the same with 36160.
DframeCmdUI find(unsigned, const DframeCmdState& s) { return on(Q(s, 57636) || (K(s) && U(s) && noBlock(s))); }
DframeCmdUI findNext(unsigned, const DframeCmdState& s)
{
    return on(Q(s, 36160) || (K(s) && U(s) && noBlock(s) && !s.searchHistoryEmpty));
}
DframeCmdUI findPrev(unsigned, const DframeCmdState& s)
{
    // No library query here, so the pane's conditions alone decide.
    return on(K(s) && U(s) && noBlock(s) && !s.searchBackwardOff && !s.searchHistoryEmpty);
}
DframeCmdUI replace(unsigned, const DframeCmdState& s) { return on(K(s) && U(s) && noBlock(s)); }
DframeCmdUI focusBase(unsigned, const DframeCmdState& s) { return on(K(s) && U(s)); }
DframeCmdUI unknownWords(unsigned, const DframeCmdState& s)
{
    return on(s.numbersSentences && noBlock(s) && R(s) && K(s) && C(s) && N(s) && s.caretSide == 0 && I(s));
}
DframeCmdUI lists(unsigned, const DframeCmdState& s)
{
    return on(K(s) && C(s) && N(s) && s.numbersSentences && noBlock(s) && R(s) && !s.docEmpty && s.caretSide == 0 &&
              I(s));
}
DframeCmdUI englishCheck(unsigned, const DframeCmdState& s)
{
    return on(C(s) && N(s) && !s.docEmpty && s.grammarAvailable && englishSide(s) && s.numbersSentences && I(s));
}
DframeCmdUI parse(unsigned, const DframeCmdState& s) { return on(C(s) && N(s) && !s.docEmpty && s.sentHasEngineData && I(s)); }
DframeCmdUI webSearch(unsigned, const DframeCmdState& s)
{
    // Disabled only when all four conditions meet: a main frame, a pane, no selection and an empty
    // keyword box. Any single one failing enables the command.
    return on(!(s.hasMainFrame && C(s) && !s.hasSelection && s.webKeywordEmpty));
}
DframeCmdUI base(unsigned, const DframeCmdState& s) { return on(U(s)); }
DframeCmdUI baseNotEmpty(unsigned, const DframeCmdState& s) { return on(U(s) && !s.docEmpty); }
DframeCmdUI trmRegister(unsigned, const DframeCmdState& s)
{
    // Registering needs visible text on both sides of the caret's sentence; trmSelect is content
    // with either one.
    return on(s.hasTrm && C(s) && N(s) && s.orgVisibleText && s.trnVisibleText && M(s) && O(s) && I(s));
}
DframeCmdUI trmSelect(unsigned, const DframeCmdState& s)
{
    return on(s.hasTrm && C(s) && N(s) && (s.orgVisibleText || s.trnVisibleText) && M(s) && O(s) && I(s));
}
DframeCmdUI trmConfirm(unsigned, const DframeCmdState& s)
{
    return on(s.hasTrm && C(s) && N(s) && M(s) && Q(s, 3019) && O(s) && I(s));
}
DframeCmdUI trmBatch(unsigned, const DframeCmdState& s)
{
    return on(s.hasTrm && C(s) && N(s) && !s.docEmpty && I(s) && O(s));
}
DframeCmdUI trmLibrary(unsigned id, const DframeCmdState& s)
{
    // Translates the command id into the code the library is asked with, for example 36087 into
    // 3002. The default serves 36049, and a further id added to the table without its own case
    // would also be asked as 3043.
    unsigned code = 0;
    switch (id) {
    case 36087: code = 3002; break;
    case 36088: code = 3003; break;
    case 36016: code = 3046; break;
    case 36018: code = 3008; break;
    case 36020: code = 3045; break;
    case 36047: code = 3041; break;
    case 36048: code = 3042; break;
    default: code = 3043; break;
    }
    // The search test comes first, so the library is not queried while a search runs.
    return on(M(s) && Q(s, code));
}
DframeCmdUI trmStop(unsigned, const DframeCmdState& s) { return on(s.tmSearching); }
DframeCmdUI trmSettings(unsigned, const DframeCmdState& s) { return on(M(s)); }
DframeCmdUI bookmarkCategory(unsigned id, const DframeCmdState& s)
{
    // Ids count up from 36250 by category, so category 3 checks 36253 and unchecks the others. The
    // sign test runs before the cast, keeping -1 from wrapping to a huge unsigned value. The check
    // mark is answered even when the item is disabled.
    return checkedIf(U(s), C(s) && s.bookmarkCategory >= 0 && static_cast<unsigned>(s.bookmarkCategory) + 36250 == id);
}
DframeCmdUI alignToggle(unsigned, const DframeCmdState& s)
{
    if (!s.hasChildFrame)
        return checkedIf(false, false);
    if (s.activeViewIsWeb)
        return checkedIf(false, false);
    // Stays enabled in align mode, with the check mark showing it, so that the mode can be
    // switched off again.
    return checkedIf(true, s.alignMode);
}
DframeCmdUI alignRerun(unsigned, const DframeCmdState& s) { return on(C(s) && s.alignMode); }
DframeCmdUI alignSel(unsigned id, const DframeCmdState& s)
{
    if (!C(s) || !s.alignMode)
        return on(false);
    switch (id) {
    case 38168: return on(s.selOneSide);
    case 38150: return on(s.selBothSides);
    case 38158:
    case 38159: return on(s.blocksOneSide);
    case 38157:
    case 38181:
    case 38182: return on(s.twoBlocksOneSide);
    // Needs bits 0x01, 0x02 and 0x10 all clear; flags of 0x04 pass, 0x12 do not.
    case 38174: return on((s.selectionFlags & 0x13u) == 0);
    // Serves the remaining ids of the table: 38161, 38169 and 38170.
    default: return on(s.oneBlockOneSide);
    }
}
DframeCmdUI pageSetup(unsigned, const DframeCmdState& s) { return on(C(s) && I(s)); }
// Answers set = false, just as for an id without a row, so the item's state is not touched.
DframeCmdUI leaveAlone(unsigned, const DframeCmdState&) { return {}; }
DframeCmdUI option(unsigned, const DframeCmdState& s) { return on(OptionTrsEnabled(s)); }
DframeCmdUI posChange(unsigned, const DframeCmdState& s) { return on(K(s) && U(s) && L(s)); }
DframeCmdUI thesaurus(unsigned, const DframeCmdState& s)
{
    // Some flag in the low 16 bits must be set, but not the block bit: 0x0001 enables, 0x0011 and
    // 0x10000 do not.
    return on(N(s) && C(s) && I(s) && (s.selectionFlags & 0x10u) == 0 && (s.selectionFlags & 0xFFFFu) != 0);
}

// Both ends of the range are inclusive; a single command repeats its id. The default direction of
// -1 makes the row valid in both views.
struct Row {
    unsigned first, last;
    Rule rule;
    int direction = -1;  // a command of one view only: 0 EJ, 1 JE
};

// The first matching row decides, so ranges must not overlap: a later row for the same id would
// never be reached. Adding a command means checking that no wider range already covers it.
constexpr Row kRules[] = {
    {36021, 36021, trsRun}, {36056, 36057, trsRun},
    {36170, 36171, trsSetup}, {36179, 36179, trsSetup},
    {36022, 36022, trsStop}, {36139, 36139, fileTrs},
    {36111, 36113, locks}, {36189, 36189, assignOrBack}, {37253, 37253, assignOrBack}, {38050, 38051, always},
    {57634, 57634, copy}, {57635, 57635, cut}, {57637, 57637, paste}, {57643, 57643, undo}, {57644, 57644, redo},
    {57642, 57642, selectAll}, {36051, 36051, linePaste}, {36166, 36166, linePaste},
    {36114, 36114, oneSide}, {36197, 36198, oneSide}, {36052, 36052, original}, {36002, 36003, equiv},
    {36225, 36225, yougoShow}, {36227, 36227, yougoExtract}, {38029, 38029, browser}, {38166, 38166, outline},
    {36062, 36065, phraseSet}, {36067, 36067, phraseSet}, {36069, 36069, phraseSet}, {36199, 36199, phraseSet},
    {36072, 36075, phraseChange}, {36077, 36077, phraseChange}, {36079, 36079, phraseChange},
    {36081, 36081, phraseRelease},
    {36004, 36004, find}, {36005, 36005, findNext}, {36006, 36006, findPrev}, {36007, 36007, replace},
    {36129, 36129, focusBase}, {36053, 36053, unknownWords}, {36098, 36099, lists}, {36096, 36096, englishCheck},
    {36097, 36097, parse}, {36211, 36211, webSearch}, {36221, 36221, always}, {38049, 38049, always},
    {36034, 36035, base}, {36092, 36094, base}, {36168, 36168, base}, {36159, 36159, baseNotEmpty},
    {36130, 36130, trmRegister}, {36033, 36033, trmSelect}, {36091, 36091, trmConfirm}, {36172, 36172, trmBatch},
    {36087, 36088, trmLibrary}, {36016, 36016, trmLibrary}, {36018, 36018, trmLibrary}, {36020, 36020, trmLibrary},
    {36047, 36049, trmLibrary}, {36115, 36115, trmStop}, {36117, 36117, trmSettings},
    {36181, 36184, focusBase}, {36241, 36241, base}, {36229, 36236, base}, {36250, 36280, bookmarkCategory},
    {38140, 38140, alignToggle}, {38197, 38197, alignRerun}, {38168, 38168, alignSel}, {38150, 38150, alignSel},
    {38157, 38159, alignSel}, {38181, 38182, alignSel}, {38161, 38161, alignSel}, {38169, 38170, alignSel},
    {38174, 38174, alignSel},
    {57607, 57607, base}, {57609, 57609, base}, {57605, 57605, pageSetup}, {57606, 57606, leaveAlone},
    {57653, 57653, leaveAlone},
    {36205, 36210, never}, {38019, 38021, never},
    // the EJ view's own
    {36058, 36059, option, 0}, {36167, 36167, option, 0}, {36060, 36060, option}, {36041, 36041, option, 0},
    {36107, 36107, posChange, 0},
    {36066, 36066, phraseSet, 0}, {36068, 36068, phraseSet, 0}, {36070, 36070, phraseSet, 0},
    {36076, 36076, phraseChange, 0}, {36078, 36078, phraseChange, 0}, {36080, 36080, phraseChange, 0},
    // the JE view's own
    {36140, 36152, option, 1}, {36050, 36050, thesaurus, 1},
};

}  // namespace

// Also called by the table's option rule, so outside callers and the menu items get the same
// answer. Neither focus nor an opening document is considered.
bool OptionTrsEnabled(const DframeCmdState& s)
{
    return C(s) && N(s) && E(s) && M(s) && I(s) && L(s);
}

DframeCmdUI Evaluate(unsigned id, const DframeCmdState& state)
{
    for (const auto& row : kRules) {
        if (id < row.first || id > row.last)
            continue;
        // A row of the other view ends the search instead of skipping on. In a JE view 36058
        // matches its EJ row and answers set = false, so one id cannot have separate rows for the
        // two directions.
        if (row.direction >= 0 && row.direction != state.viewDirection)
            return {};
        return row.rule(id, state);
    }
    return {};
}

}  // namespace CframeUpdateRules
