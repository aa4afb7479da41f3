#pragma once

#include "modules/doc/IdocEngineAccess.h"

class CengineAccessBase;

// The view side of an activation: whether there is a view that takes part.
struct DframeActivationView {
    bool hasView = false;
    bool printPreview = false;
    bool hasEdit = false;
    bool trsBusy = false;
};

// What an activation did.
struct DframeActivationResult {
    bool tookPart = false;        // false: no view, a print preview or no edit control
    bool connected = false;       // a new connection was asked for
    bool markedOnly = false;      // a run holds the window: only its active mark changed
    bool initTrsState = false;    // command 36109 is to run through the edit control
    bool applyParams = false;     // the parameters are stored and pushed to the engine
    CengineAccessBase* engine = nullptr;  // the window's engine afterwards
};

namespace CframeActivation {

constexpr int kDefaultTimeout = 60000;

// A translation window is activated (activate true) or left. Outside a run, entering connects and
// leaving disconnects; during a run only the engine's active mark changes.
DframeActivationResult OnMDIActivate(IdocEngineAccess& access, int direction, bool activate, const void* frame,
                                     const DframeActivationView& view, int timeoutMs, CengineAccessBase* engine);

}  // namespace CframeActivation
