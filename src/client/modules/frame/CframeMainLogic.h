#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The main frame's decisions that need no window: broadcasts between the program's windows and
// other programs, the memory-search notices, the edit-area maximisation and the files it reaches.

namespace CframeBroadcast {

// The answer of a broadcast handler that ignores its own broadcast.
constexpr int kOwnBroadcast = 2;

// What the setup-changed handler reaches.
struct SetupHooks {
    // Reloads the settings' setup section; the reloaded style name of the active direction, or
    // nothing when there are no settings.
    std::function<std::optional<std::string>()> reloadStyleName;
    // The active document parameters' style name, or nothing without active parameters.
    std::function<std::optional<std::string>()> activeStyleName;
    // The parameters select the style again; true when their values changed by it.
    std::function<bool(const std::string&)> selectStyle;
    // The main frame's style change (apply 0); broadcast says whether it tells the other windows.
    std::function<void(const std::string&, bool broadcast)> changeTranStyle;
};

// "QZ_BROADCAST_TRAN_SETUP_CHANGED": 2 for the frame's own broadcast or without settings or active
// parameters, else 0. A style that is re-applied is broadcast again only when it changed the
// parameters, so two windows that answer each other stop after one round.
int OnTranSetupChanged(const void* sender, const void* self, const SetupHooks& hooks);

// Style names compare without case on single-byte letters; double-byte characters compare as bytes.
bool SameStyleName(const std::string& a, const std::string& b);

}  // namespace CframeBroadcast

// A request a memory-search worker hands the main frame for the engine: typed, owned by both
// sides, never a pointer cast into a message word.
struct DframeTmemRequest {
    const void* client = nullptr;  // the window that asked and gets the reply
    std::string text;              // the sentence or words to translate or analyse
    bool carriesEngine = false;    // the request names an engine access object
    int resultCode = 0;
    std::string resultText;
};

struct DframeTmemNotice {
    int kind = 0;
    int subKind = 0;
    const void* window = nullptr;            // kinds 1, 2 and 10: the pane that reports
    std::shared_ptr<DframeTmemRequest> request;  // kinds 3, 5 and 7
};

class IframeTmemTargets {
public:
    virtual ~IframeTmemTargets() = default;
    virtual bool IsLiveWindow(const void* window) = 0;
    // An engine request (3 lock, 9 translate, 4 unlock, 35 phrase analysis, 37 word combinations).
    virtual int EngineRequest(int code, DframeTmemRequest& request) = 0;
    // The translation command that serves a block without an engine object.
    virtual void RunTrsCommand(unsigned id, DframeTmemRequest& request) = 0;
    virtual void StartSearch(unsigned id) = 0;
    virtual void SetSearching(bool searching) = 0;
    virtual void UpdateCmdUI() = 0;
    virtual void Reply(const void* client, int kind) = 0;
    virtual void InvalidateFrame() = 0;
};

namespace CframeTmemNotify {
constexpr int kNoEngine = -9998;
// Handles one notice; always 0.
int Handle(const DframeTmemNotice& notice, IframeTmemTargets& targets);
}  // namespace CframeTmemNotify

// The edit-area maximisation: the visibility of the docking panes and the web toolbar is noted
// when they are hidden and given back when the area is restored.
class CframeHidePanes {
public:
    // hide: the visibility now of each item; answers the items to hide (those visible), nothing
    // when already hidden.
    std::vector<bool> Hide(const std::vector<bool>& visible);
    // The items to show again; nothing when not hidden.
    std::vector<bool> Restore();
    bool IsMaximized() const { return m_maximized; }

private:
    bool m_maximized = false;
    std::vector<bool> m_saved;
};
