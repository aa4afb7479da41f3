#pragma once

class CengineAccessBase;

// The least of the engine-access manager a document window needs when it is activated and left:
// connect to an engine, let it go, or only mark it active or inactive while a run holds it.
class IdocEngineAccess {
public:
    virtual ~IdocEngineAccess() = default;
    // The engine the window works with now, or null when none could be had.
    virtual CengineAccessBase* Connect(int direction, const void* frame, int timeoutMs) = 0;
    virtual void DisConnect(const void* frame) = 0;
    virtual void SetActivate(int direction, const void* frame, bool active) = 0;
    virtual void Release(const void* frame) = 0;
};
