#pragma once

#include <memory>
#include <string>

#include "modules/cmd/CcmdTrmLinks.h"
#include "modules/cmd/CcmdTrmMemoryAccess.h"

class CfindCancelDlg;
class CtaMiroMainFrame;
class CtrmAccessManage;
class wxWindowDisabler;

// The main window as the memory commands see it: the memory pane, the batch dialog, the progress
// dialog and the modal state of a batch registration. Installed by the main frame while its memory
// pane exists.
class CtaMiroTrmHost : public CcmdTrmHost {
public:
    CtaMiroTrmHost(CtaMiroMainFrame& frame, CtrmAccessManage& manager);
    ~CtaMiroTrmHost() override;

    CcmdTrmMemory* GetTrmAccess() override;
    CmsgApi* GetMsgApi() override;
    std::string GetActiveDocPath() override;
    bool IsPaneVisible() override;
    void ShowPane() override;
    bool RunCollectDialog(CtrmCollectEntryModel& model) override;
    void BeginModal() override;
    void EndModal() override;
    void CreateProgress(const std::string& caption) override;
    void SetProgressRange(int32_t low, int32_t high) override;
    void SetProgressPos(int32_t position) override;
    void SetProgressText(const std::string& text) override;
    bool IsProgressCancelled() override;
    void DestroyProgress() override;

private:
    CtaMiroMainFrame& m_frame;
    CtrmAccessManage& m_manager;
    CcmdTrmMemoryAccess m_access;
    CfindCancelDlg* m_pProgress = nullptr;
    std::unique_ptr<wxWindowDisabler> m_pModal;
};
