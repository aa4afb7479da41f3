#pragma once

#include "modules/assist/CassignTranMgr.h"
#include "modules/cmd/CcmdLinks.h"

// The work-assist tools as the translation commands reach them: the translation ruby now; the back
// translation and the confirmation translation extend it. Owned by the application for the whole
// run; the main window gives the tools their host while its pane exists. GUI thread only.
class CworkAssistManagers : public CcmdManagersLink {
public:
    static constexpr int kAssignJob = 1;

    CassignTranMgr& GetAssign() { return m_assign; }

    // 1 while the ruby runs for that window, else 0.
    int RunningJobOf(const CcmdFrameLink* frame) const override;
    void StopJob(int manager) override;
    bool IsAssignPaneActive() const override { return m_assign.IsTabShown(); }
    bool IsVerifyPaneActive() const override { return false; }
    void StartAssign(int mode) override { m_assign.Start(mode); }
    void StartVerify(int /*mode*/) override {}
    bool HasConfirmation() const override { return false; }
    void StartConfirmation(int32_t /*first*/, int32_t /*last*/, int64_t /*elapsedMs*/) override {}
    // 36190: the ruby's translation answer.
    void OnEngineAnswer(unsigned id) override;

private:
    CassignTranMgr m_assign;
};
