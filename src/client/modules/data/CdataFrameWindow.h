#pragma once

class CengineAccessBase;

// What the settings object needs to know of a window that holds translation parameters: the
// translation child frames and the hidden window of the back-translation manager. The windows
// themselves live in the window program; the settings object only keeps pointers to them.
class CdataFrameWindow {
public:
    enum class Kind { ChildFrame, VerifyTranWindow, Other };

    virtual ~CdataFrameWindow() = default;
    virtual Kind GetFrameKind() const = 0;
    // False once the window itself no longer exists.
    virtual bool HasWindow() const = 0;
    virtual bool IsWindowVisible() const = 0;
    // A child frame: a translation run is in progress in its view; the back-translation window:
    // the manager has a run in progress.
    virtual bool IsTranslating() const = 0;
    // The engine access of the window for the direction, or null.
    virtual CengineAccessBase* GetEngineAccess(int direction) const = 0;
};
