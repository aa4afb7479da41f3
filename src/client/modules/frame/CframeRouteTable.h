#pragma once

#include "modules/frame/IframeTargets.h"

#include <cstdint>
#include <string_view>

// The routing of the translation view's commands: one table of ids and id ranges, each with the
// pattern that carries it and its target. The view looks a command up here and runs it.
namespace CframeRoute {

enum class Pattern : std::uint8_t {
    P,         // pass to the current pane's handler of the same id
    PW,        // pass, then start the wait cursor on the pane
    PE,        // pass, then end the wait cursor on the pane
    PF,        // pass when the focus is on the pane and no translation run holds it
    PFocus,    // pass when the focus is on the pane
    VT,        // the view's dictionary factory
    VTBlock,   // the view's dictionary factory with a parameter block (words 6 and 10 zero)
    VTRefresh, // the view's dictionary factory, then the pane refreshes its terminology display
    VO,        // the view's tool factory
    VOPane,    // the view's tool factory, only with a current pane
    VF,        // the view's find factory
    FF,        // a file factory made for the call, with the run id
    OS,        // one-side line operation of the kind
    AL,        // the pane's align-mode operation
    AlignToggle,
    KeyReturn,
    View,      // handled by the view itself (print, preview, split, word count, extraction)
    Nothing,   // consumed without effect
};

// Which factory of the pane serves a passed command (the pane's handler chooses it; the table
// names it so that a reader, and a stand-in pane, see where a command lands).
enum class Target : std::uint8_t { None, Trs, Trm, Tdic, Attr, Edit, Find, ViewTdic, ViewTool, ViewFind, File, Align, ViewSelf };

struct Entry {
    unsigned first;
    unsigned last;
    Pattern pattern;
    Target target;
    unsigned ask = 0;   // the translation-memory library is asked first with this id (0: not asked)
    unsigned run = 0;   // FF: the run id; OS: the kind
};

// The entry of an id, or null when the view does not route it.
const Entry* Find(unsigned id);
std::string_view NameOf(Target target);

}  // namespace CframeRoute

// Runs one command of the translation view by the table. Pop-up entries (37000 up to the end the
// equivalent menu set) are answered before the table. Returns false for an id the view does not
// route (the framework then offers it to the next handler).
class CframeRouter {
public:
    static constexpr unsigned kEquivFirst = 37000;
    static constexpr unsigned kPosFirst = 37100;

    explicit CframeRouter(IframeViewTargets& targets) : m_targets(targets) {}

    // One past the last id of the equivalent and part-of-speech pop-up menus (0: no menu).
    void SetEquivCmdEnd(unsigned end) { m_equivEnd = end; }
    unsigned GetEquivCmdEnd() const { return m_equivEnd; }
    void SetPosCmdEnd(unsigned end) { m_posEnd = end; }
    unsigned GetPosCmdEnd() const { return m_posEnd; }

    // Whether the id is an entry of an open pop-up menu (answered by the view, not the table).
    bool IsPopupEntry(unsigned id) const;
    // The update answer of a pop-up entry: checked for the first entry, always enabled.
    static bool PopupChecked(unsigned id) { return id == kEquivFirst || id == kPosFirst; }

    bool Run(unsigned id);

private:
    void pass(IframePane& pane, unsigned id) { pane.RunCommand(id); }

    IframeViewTargets& m_targets;
    unsigned m_equivEnd = 0;
    unsigned m_posEnd = 0;
};
