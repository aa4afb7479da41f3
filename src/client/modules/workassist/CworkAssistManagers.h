#pragma once

#include "modules/cmd/CcmdLinks.h"
#include "modules/workassist/CCnfTranMgr.h"
#include "modules/workassist/CassignTranMgr.h"
#include "modules/workassist/CverifyTranEngines.h"
#include "modules/workassist/CverifyTranMgr.h"

// The work-assist tools as the translation commands reach them: the translation ruby, the back
// translation and the confirmation translation, with the engine connections of the last two. Owned by the application for the whole
// run; the main window gives the tools their host while its pane exists. GUI thread only.
class CworkAssistManagers : public CcmdManagersLink {
public:
    static constexpr int kAssignJob = 1;
    static constexpr int kVerifyJob = 2;
    static constexpr int kConfirmJob = 3;

    CassignTranMgr& GetAssign() { return m_assign; }
    CverifyTranMgr& GetVerify() { return m_verify; }
    CverifyTranEngines& GetVerifyEngines() { return m_verifyEngines; }
    CCnfTranMgr& GetConfirmation() { return m_confirm; }
    CverifyTranEngines& GetConfirmationEngines() { return m_confirmEngines; }
    // A command posted to one of the answer windows of the back or confirmation translation: the
    // engine's answer.
    bool DeliverToAnswerWindow(const void* window, unsigned id);

    // 1 while the ruby runs for that window, 2 while the back translation does, 3 while the
    // confirmation translation does, else 0.
    int RunningJobOf(const CcmdFrameLink* frame) const override;
    void StopJob(int manager) override;
    bool IsAssignPaneActive() const override { return m_assign.IsTabShown(); }
    bool IsVerifyPaneActive() const override { return m_verify.IsTabShown(); }
    void StartAssign(int mode) override { m_assign.Start(mode); }
    void StartVerify(int mode) override { m_verify.Start(mode); }
    bool HasConfirmation() const override { return true; }
    // The end of a translation run (37255): only for an edit control that shows the confirmation line.
    void StartConfirmation(int32_t first, int32_t last, int64_t /*elapsedMs*/) override
    {
        if (!m_confirm.ActiveEditShowsConfirmation())
            return;
        m_confirm.SetQuiet(0);
        m_confirm.Start(first, last);
    }
    // 36190: the ruby's translation answer; 37254: the back translation's; 37256: the confirmation's.
    void OnEngineAnswer(unsigned id) override;

private:
    CassignTranMgr m_assign;
    CverifyTranMgr m_verify;
    CverifyTranEngines m_verifyEngines;
    CCnfTranMgr m_confirm;
    CverifyTranEngines m_confirmEngines;
};
