/*
 * Routes a command id to the pane, factory or view that carries it out. Run first answers the two
 * popup menus, whose ids are computed at run time, then looks the id up in a constant table. An
 * entry may offer the command to the memory library's window before its pattern picks the receiver
 * and the conditions. The router reaches its receivers through m_targets, and the pane can be
 * absent at any time.
 */
#include "modules/frame/CframeRouteTable.h"

#include <array>

namespace CframeRoute {
namespace {

using P = Pattern;
using T = Target;

// Each row gives the first and last id, both included, then pattern and target. The next number is
// the id offered to the memory library's window: 0 for no offer, 1 for the command's own id,
// otherwise a substitute, as 57636 for 36004. The last number is what the pattern needs in place
// of the id: the command a file factory executes, so 38029 runs 38030, or the mode 1 to 3 of a
// one-side edit.
constexpr Entry kTable[] = {
    // translation runs and their steps
    {36021, 36021, P::PW, T::Trs}, {36056, 36057, P::PW, T::Trs}, {36139, 36139, P::PW, T::Trs},
    {38050, 38051, P::PW, T::Trs},
    {36022, 36032, P::PE, T::Trs}, {36042, 36042, P::PE, T::Trs}, {36153, 36154, P::PE, T::Trs},
    {36111, 36113, P::P, T::Trs}, {36170, 36171, P::P, T::Trs}, {36179, 36179, P::P, T::Trs},
    {36189, 36190, P::P, T::Trs}, {37253, 37256, P::P, T::Trs},
    // option translations of the EJ and JE views
    {36058, 36060, P::P, T::Trs}, {36167, 36167, P::P, T::Trs}, {36140, 36152, P::P, T::Trs},
    // translation memory through the pane
    {36033, 36033, P::P, T::Trm}, {36091, 36091, P::P, T::Trm}, {36130, 36130, P::P, T::Trm},
    {36172, 36172, P::P, T::Trm},
    {36034, 36034, P::P, T::Tdic},
    // phrases: set (36062-36070), change (36072-36080), release, batch
    {36062, 36070, P::P, T::Attr}, {36072, 36081, P::P, T::Attr}, {36199, 36199, P::P, T::Attr},
    // edit factory
    {36002, 36003, P::P, T::Edit}, {36041, 36041, P::P, T::Edit}, {36050, 36052, P::P, T::Edit},
    {36107, 36107, P::P, T::Edit}, {36116, 36116, P::P, T::Edit}, {36125, 36125, P::P, T::Edit},
    {36166, 36166, P::P, T::Edit}, {36181, 36184, P::P, T::Edit}, {36225, 36225, P::P, T::Edit},
    {36229, 36236, P::P, T::Edit}, {36241, 36241, P::P, T::Edit}, {36250, 36280, P::P, T::Edit},
    {37000, 37000, P::P, T::Edit}, {37100, 37100, P::P, T::Edit},
    // find through the pane, the first two offered to the memory library's window
    {36004, 36004, P::P, T::Find, 57636}, {36005, 36005, P::P, T::Find, 36160},
    {36006, 36007, P::P, T::Find}, {36053, 36053, P::P, T::Find},
    // clipboard and undo: the memory library's window first, then the pane with the focus
    {57634, 57635, P::PF, T::Edit, 1}, {57637, 57637, P::PF, T::Edit, 1}, {57643, 57644, P::PF, T::Edit, 1},
    {57642, 57642, P::PFocus, T::Edit, 1},
    // the view's own factories
    {36035, 36035, P::VTBlock, T::ViewTdic}, {36092, 36094, P::VT, T::ViewTdic}, {36159, 36159, P::VT, T::ViewTdic},
    {36168, 36168, P::VTRefresh, T::ViewTdic},
    {36096, 36097, P::VO, T::ViewTool}, {36103, 36104, P::VO, T::ViewTool}, {36098, 36099, P::VOPane, T::ViewTool},
    {36129, 36129, P::VF, T::ViewFind}, {36155, 36155, P::VF, T::ViewFind}, {36211, 36211, P::VF, T::ViewFind},
    // file commands
    {57605, 57605, P::FF, T::File, 0, 57605}, {38029, 38029, P::FF, T::File, 0, 38030},
    {38166, 38166, P::FF, T::File, 0, 38166},
    // one-side lines
    {36114, 36114, P::OS, T::Edit, 0, 1}, {36197, 36197, P::OS, T::Edit, 0, 2}, {36198, 36198, P::OS, T::Edit, 0, 3},
    // align mode
    {38140, 38140, P::AlignToggle, T::Align}, {38150, 38150, P::AL, T::Align}, {38157, 38159, P::AL, T::Align},
    {38161, 38161, P::AL, T::Align}, {38168, 38170, P::AL, T::Align}, {38181, 38182, P::AL, T::Align},
    {38197, 38197, P::AL, T::Align}, {38174, 38174, P::KeyReturn, T::Align},
    // the view itself
    {57607, 57609, P::View, T::ViewSelf}, {57653, 57653, P::View, T::ViewSelf}, {38049, 38049, P::View, T::ViewSelf},
    {36227, 36227, P::View, T::ViewSelf},
    {36221, 36221, P::Nothing, T::None},
};

}  // namespace

// A linear search in which the first matching row wins, so a new range must not cover ids of a
// later row. Null means that the table does not know the id.
const Entry* Find(unsigned id)
{
    for (const auto& entry : kTable)
        if (id >= entry.first && id <= entry.last)
            return &entry;
    return nullptr;
}

std::string_view NameOf(Target target)
{
    // Indexed by the target's numeric value without a range check: the names must stay in the
    // order of the enumerators, and a new target needs its name here.
    static constexpr std::array<std::string_view, 13> kNames = {
        "none", "trs", "trm", "tdic", "attr", "edit", "find", "view-tdic", "view-tool", "view-find", "file", "align", "view"};
    return kNames[static_cast<std::size_t>(target)];
}

}  // namespace CframeRoute

// The end values are exclusive, so a menu whose end equals its first id has no entries.
bool CframeRouter::IsPopupEntry(unsigned id) const
{
    return (id >= kPosFirst && id < m_posEnd) || (id >= kEquivFirst && id < m_equivEnd);
}

// Answers whether the id belongs to this router, not whether something was done: a known command
// without a pane, or without the needed focus, still gives true. Only an id that is in neither
// popup menu nor the table gives false.
bool CframeRouter::Run(unsigned id)
{
    using CframeRoute::Pattern;
    // The part-of-speech menu (EJ only) is answered before the equivalents, as the EJ view does.
    if (id >= kPosFirst && id < m_posEnd) {
        if (auto* pane = m_targets.GetPane()) {
            // The chosen entry travels as an index, and the command run is the menu's first id:
            // the third entry, kPosFirst + 2, stores 2 and runs kPosFirst. The index must be set
            // before the command.
            pane->SetPosIndex(static_cast<int>(id - kPosFirst));
            pane->RunCommand(kPosFirst);
        }
        return true;
    }
    if (id >= kEquivFirst && id < m_equivEnd) {
        if (auto* pane = m_targets.GetPane()) {
            // Same scheme as the part-of-speech menu, with its own index and base id.
            pane->SetEquivIndex(static_cast<int>(id - kEquivFirst));
            pane->RunCommand(kEquivFirst);
        }
        return true;
    }
    const auto* entry = CframeRoute::Find(id);
    if (!entry)
        return false;
    if (entry->ask) {
        const unsigned ask = entry->ask == 1 ? id : entry->ask;
        // A nonzero answer means that the memory library's window takes the command, and the pane
        // is not touched. On zero the pattern below runs with the original id, not with the
        // substitute.
        if (m_targets.TmEnableUpdateCmdUI(ask) != 0) {
            m_targets.TmExecCommand(ask);
            return true;
        }
    }
    IframePane* pane = m_targets.GetPane();
    switch (entry->pattern) {
    case Pattern::P:
    case Pattern::PW:
    case Pattern::PE:
        if (!pane)
            break;
        // All three patterns pass the command alike and differ only in the wait cursor afterwards.
        // PW switches it on and leaves it on; a later PE command, such as one of 36022-36032,
        // switches it off.
        pass(*pane, id);
        if (entry->pattern == Pattern::PW)
            pane->BeginWaitCursor();
        else if (entry->pattern == Pattern::PE)
            pane->EndWaitCursor();
        break;
    case Pattern::PF:
        // Needs the focus and no running translation, whereas PFocus below asks only for the
        // focus, so 57642 still goes through during a run.
        if (pane && pane->HasFocus() && !pane->IsTrsBusy())
            pass(*pane, id);
        break;
    case Pattern::PFocus:
        if (pane && pane->HasFocus())
            pass(*pane, id);
        break;
    case Pattern::VT:
        m_targets.TdicFactory().Execute(id, nullptr);
        break;
    case Pattern::VTBlock: {
        DframeCmdParam param;  // words 6 and 10 stay zero
        m_targets.TdicFactory().Execute(id, &param);
        break;
    }
    case Pattern::VTRefresh:
        // The command runs before the refresh, and the pane is asked for again afterwards instead
        // of using the pointer taken before it.
        m_targets.TdicFactory().Execute(id, nullptr);
        if (auto* after = m_targets.GetPane())
            after->RefreshTermDisplay();
        break;
    case Pattern::VO:
        m_targets.ToolFactory().Execute(id, nullptr);
        break;
    case Pattern::VOPane:
        // The pane is only a condition here; the command itself goes to the tool factory.
        if (pane)
            m_targets.ToolFactory().Execute(id, nullptr);
        break;
    case Pattern::VF:
        m_targets.FindFactory().Execute(id, nullptr);
        break;
    case Pattern::FF:
        // A factory is made for each command and may be null. It executes the row's own command
        // number, which can differ from the id.
        if (auto factory = m_targets.MakeFileFactory())
            factory->Execute(entry->run, nullptr);
        break;
    case Pattern::OS:
        if (!pane)
            break;
        // The wait cursor covers both the edit and the bookmark update. The pane is checked before
        // it is switched on, so leaving early cannot leave it showing.
        m_targets.AppWaitCursor(true);
        pane->EditOneSide(static_cast<int>(entry->run));
        m_targets.RequestBookmarkUpdateAll();
        m_targets.AppWaitCursor(false);
        break;
    case Pattern::AL:
        if (pane)
            pane->AlignOperation(id);
        break;
    case Pattern::AlignToggle: {
        if (!pane)
            break;
        // The new state comes from the current pane and is set on both panes, so they agree
        // afterwards even if they differed before. HidePanes receives the same value: entering
        // align mode hides, leaving it restores.
        const bool on = !pane->GetAlignMode();
        for (auto* each : {m_targets.GetUpperPane(), m_targets.GetLowerPane()})
            if (each)
                each->SetAlignMode(on);
        m_targets.HidePanes(on);
        break;
    }
    case Pattern::KeyReturn:
        if (pane)
            pane->KeyReturn();
        break;
    case Pattern::View:
        m_targets.RunViewCommand(id);
        break;
    // The id is known but has no action; having a row makes Run answer true for it.
    case Pattern::Nothing:
        break;
    }
    return true;
}
