#pragma once

// Links of the command layer around a real pair editor that do nothing: the test harnesses take
// them as bases and give what their tests look at.

#include "modules/cmd/CcmdLinks.h"
#include "modules/cmd/CcmdTrsState.h"
#include "modules/cmd/CeditNCmdAdapter.h"
#include "modules/edit/CtaMiroEdit.h"

#include <chrono>

// An edit link over the editor: its document and editor, numbered sentences, and no drawing.
class StubEditLink : public CeditNControlLink {
public:
    StubEditLink(CtaMiroEdit& edit, CcmdFrameLink& frame) : CeditNControlLink(edit), m_frame(frame) {}
    CcmdFrameLink* GetFrame() override { return &m_frame; }
    uint16_t GetNumbering() const override { return 1; }
    void SelectRange(int32_t, int32_t) override {}
    void RedrawRange(int32_t, int32_t) override {}
    void SetTrsCurSent(int32_t) override {}
    void RepaintSent(int32_t) override {}
    void ScrollToCaret() override {}
    void SendCommand(unsigned, DcmdParam*) override {}

private:
    CcmdFrameLink& m_frame;
};

// A document window of the direction (0 EJ, 1 JE) that shows no progress and keeps no timer.
class StubFrameLink : public CcmdFrameLink {
public:
    explicit StubFrameLink(int direction) : m_direction(direction) {}
    int GetTranKind() const override { return m_direction; }
    CcmdTrsStateHolder& GetTrsStateHolder() override { return holder; }
    void SetEngineTimerId(unsigned) override {}
    unsigned GetEngineTimerId() const override { return 0; }
    void ShowProgress(const std::string&, int32_t, int32_t, bool, int) override {}
    void AnimateIcon(int) override {}
    const void* GetWindow() const override { return this; }

    CcmdTrsStateHolder holder;

private:
    int m_direction;
};

// The application, installed while it lives: `active` is the active document window; no
// messages, timers, engines or memory.
class StubAppLink : public CcmdAppLink {
public:
    StubAppLink() { Install(this); }
    ~StubAppLink() override { Install(nullptr); }
    StubAppLink(const StubAppLink&) = delete;
    StubAppLink& operator=(const StubAppLink&) = delete;
    CcmdFrameLink* GetActiveChildFrame() override { return active; }
    CmsgApi* GetMsgApi() override { return nullptr; }
    void PostCommand(const void*, unsigned) override {}
    void SetTimer(const void*, unsigned, std::chrono::milliseconds) override {}
    void KillTimer(const void*, unsigned) override {}
    const void* GetMainWindow() override { return this; }
    void ActivateFrame(CcmdFrameLink* frame) override { active = frame; }
    CengineAccessManage* GetEngineManage() override { return nullptr; }
    CcmdTrmLink* GetTrmAccess() override { return nullptr; }
    bool IsTrmWindowBusy() override { return false; }
    int CountTranslatingDocs(int) override { return 0; }
    bool IsShiftDown() override { return false; }
    int GetEngineTimeOut() override { return 0; }
    int GetMultiTranMax() override { return 0; }

    CcmdFrameLink* active = nullptr;
};
