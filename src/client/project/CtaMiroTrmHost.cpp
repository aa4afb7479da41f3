/*
 * Gives the translation memory commands their access object, pane and progress dialog. A run calls
 * CreateProgress, then the setters and the cancel query, then DestroyProgress. m_pModal keeps the
 * other windows disabled and m_pProgress is null outside a run, which turns the setters into
 * no-ops.
 */
#include "project/CtaMiroTrmHost.h"

#include <wx/utils.h>

#include "modules/cmd/CfindCancelDlg.h"
#include "modules/cmd/CtrmCollectEntryDlg.h"
#include "modules/trm/CtrmAccessManage.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMiroView.h"

CtaMiroTrmHost::CtaMiroTrmHost(CtaMiroMainFrame& frame, CtrmAccessManage& manager)
    : m_frame(frame), m_manager(manager), m_access(manager)
{
}

CtaMiroTrmHost::~CtaMiroTrmHost()
{
    if (m_pProgress) m_pProgress->Destroy();
}

CcmdTrmMemory* CtaMiroTrmHost::GetTrmAccess()
{
    m_frame.InitTrmAccess();
    // The pointer belongs to this host and is given out only once the manager is both bound and
    // initialised.
    return m_manager.IsBound() && m_manager.IsInitDone() ? &m_access : nullptr;
}

CmsgApi* CtaMiroTrmHost::GetMsgApi() { return &m_frame.GetMsgApi(); }

std::string CtaMiroTrmHost::GetActiveDocPath()
{
    CtaMiroView* view = m_frame.GetActiveView();
    CtaMiroDoc* doc = view ? view->GetMiroDoc() : nullptr;
    return doc ? doc->GetPathName() : std::string();
}

bool CtaMiroTrmHost::IsPaneVisible() { return m_frame.IsPaneShown(CtaMiroMainFrame::kTrmPane); }

void CtaMiroTrmHost::ShowPane() { m_frame.ShowPane(CtaMiroMainFrame::kTrmPane, true); }

bool CtaMiroTrmHost::RunCollectDialog(CtrmCollectEntryModel& model)
{
    CtrmCollectEntryDlg dialog(&m_frame, model, &m_frame.GetMsgApi());
    return dialog.ShowModal() == wxID_OK;
}

void CtaMiroTrmHost::BeginModal() { m_pModal = std::make_unique<wxWindowDisabler>(); }

void CtaMiroTrmHost::EndModal() { m_pModal.reset(); }

void CtaMiroTrmHost::CreateProgress(const std::string& caption)
{
    // The frame is disabled around the run; the progress dialog alone stays live.
    m_pModal.reset();
    m_pProgress = new CfindCancelDlg(&m_frame);
    m_pProgress->SetCaption(caption, true);
    // The dialog must exist first, to be exempted. The old disabler is released beforehand because
    // its destructor, run after this one started, would enable the windows again.
    m_pModal = std::make_unique<wxWindowDisabler>(m_pProgress);
    m_pProgress->Show();
}

void CtaMiroTrmHost::SetProgressRange(int32_t low, int32_t high)
{
    if (m_pProgress) m_pProgress->SetRange(low, high);
}

void CtaMiroTrmHost::SetProgressPos(int32_t position)
{
    if (m_pProgress) m_pProgress->SetPos(position);
}

void CtaMiroTrmHost::SetProgressText(const std::string& text)
{
    if (m_pProgress) m_pProgress->SetText(text);
}

bool CtaMiroTrmHost::IsProgressCancelled() { return m_pProgress && m_pProgress->IsCancelled(); }

void CtaMiroTrmHost::DestroyProgress()
{
    // The windows are enabled before the dialog goes, so that focus can return to the frame.
    // Clearing the pointer keeps the destructor from destroying the dialog twice.
    m_pModal.reset();
    if (m_pProgress) m_pProgress->Destroy();
    m_pProgress = nullptr;
}
