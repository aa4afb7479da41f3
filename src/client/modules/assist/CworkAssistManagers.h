#pragma once

#include "modules/assist/CassignTranMgr.h"
#include "modules/assist/CverifyTranEngines.h"
#include "modules/assist/CverifyTranMgr.h"
#include "modules/cmd/CcmdLinks.h"

// The work-assist tools as the translation commands reach them: the translation ruby and the back
// translation with its engine connections. Owned by the application for the whole
// run; the main window gives the tools their host while its pane exists. GUI thread only.
class CworkAssistManagers : public CcmdManagersLink {
public:
    static constexpr int kAssignJob = 1;
    static constexpr int kVerifyJob = 2;

    CassignTranMgr& GetAssign() { return m_assign; }
    CverifyTranMgr& GetVerify() { return m_verify; }
    CverifyTranEngines& GetVerifyEngines() { return m_verifyEngines; }
    // A command posted to one of the back translation's answer windows: the engine's answer.
    bool DeliverToAnswerWindow(const void* window, unsigned id);

    // 1 while the ruby runs for that window, 2 while the back translation does, else 0.
    int RunningJobOf(const CcmdFrameLink* frame) const override;
    void StopJob(int manager) override;
    bool IsAssignPaneActive() const override { return m_assign.IsTabShown(); }
    bool IsVerifyPaneActive() const override { return m_verify.IsTabShown(); }
    void StartAssign(int mode) override { m_assign.Start(mode); }
    void StartVerify(int mode) override { m_verify.Start(mode); }
    bool HasConfirmation() const override { return false; }
    void StartConfirmation(int32_t /*first*/, int32_t /*last*/, int64_t /*elapsedMs*/) override {}
    // 36190: the ruby's translation answer; 37254: the back translation's.
    void OnEngineAnswer(unsigned id) override;

private:
    CassignTranMgr m_assign;
    CverifyTranMgr m_verify;
    CverifyTranEngines m_verifyEngines;
};
