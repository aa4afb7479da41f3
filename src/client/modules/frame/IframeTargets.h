#pragma once

#include <cstdint>
#include <memory>

// What the translation view's command routing reaches. The command objects and the pair editor
// are built elsewhere; these are the least the routing needs of them, so the view can be built and
// tested before they join it.

// The command framework's twelve-word parameter block; word 2 carries an index where a route says so.
struct DframeCmdParam {
    std::int64_t m_words[12] = {};
};

// A command factory: makes the command object for one call and runs it.
class IframeCommandFactory {
public:
    virtual ~IframeCommandFactory() = default;
    virtual void Execute(unsigned id, DframeCmdParam* param) = 0;
};

// The command side of one pair edit pane of the view.
class IframePane {
public:
    virtual ~IframePane() = default;
    // The pane's own handler of the command id (it picks the factory and the parameter block).
    virtual void RunCommand(unsigned id) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    virtual bool HasFocus() const = 0;
    virtual bool IsTrsBusy() const = 0;
    // The entry chosen in the equivalent (37000...) and part-of-speech (37100...) pop-up menus.
    virtual void SetEquivIndex(int index) = 0;
    virtual void SetPosIndex(int index) = 0;
    virtual bool GetAlignMode() const = 0;
    virtual void SetAlignMode(bool on) = 0;
    // The align-mode operation of the command id.
    virtual void AlignOperation(unsigned id) = 0;
    // One-side line operation: 1 line break, 2 join with the sentence above, 3 with the one below.
    virtual void EditOneSide(int kind) = 0;
    // Split the text at the caret (a Return key).
    virtual void KeyReturn() = 0;
    virtual void RefreshTermDisplay() = 0;
};

// What the view reaches beyond its current pane.
class IframeViewTargets {
public:
    virtual ~IframeViewTargets() = default;
    virtual IframePane* GetPane() = 0;
    // Both panes, for the align-mode toggle (either may be null).
    virtual IframePane* GetUpperPane() = 0;
    virtual IframePane* GetLowerPane() = 0;
    // The view's own dictionary, tool and find factories.
    virtual IframeCommandFactory& TdicFactory() = 0;
    virtual IframeCommandFactory& ToolFactory() = 0;
    virtual IframeCommandFactory& FindFactory() = 0;
    // A file factory made for one call.
    virtual std::unique_ptr<IframeCommandFactory> MakeFileFactory() = 0;
    // The translation-memory library's window: non-zero when it takes the command.
    virtual int TmEnableUpdateCmdUI(unsigned askId) = 0;
    virtual void TmExecCommand(unsigned askId) = 0;
    virtual void AppWaitCursor(bool on) = 0;
    virtual void RequestBookmarkUpdateAll() = 0;
    // The main frame hides (true) or shows again (false) its docking panes and toolbars.
    virtual void HidePanes(bool hide) = 0;
    // Commands the view handles itself: print 57607/57608, preview 57609, split 57653, word count
    // 38049, terminology extraction 36227.
    virtual void RunViewCommand(unsigned id) = 0;
};
