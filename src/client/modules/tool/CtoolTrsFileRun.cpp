/*
 * Translates a list of files one after another in one document window per direction.
 * execTrsFileRun asks for the list when none is active, opens the current file and starts its
 * translation; execTrsFileNext saves the result, advances the list and calls execTrsFileRun again,
 * or closes the window at the end. The position and choices live in the frame's run state, and
 * g_runFrame tells which frame carries the list of a direction.
 */
#include "modules/tool/CtoolTrsFileRun.h"
#include "modules/tool/CtoolTrsFileRunModel.h"

#include "modules/cmd/CcmdLinks.h"
#include "modules/cmd/CcmdTrs.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataNotifexMessages.h"
#include "modules/data/DdataFileEnv.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"

namespace {

IcmdFileRunHost* g_host = nullptr;
// Index 0 is EJ, 1 is JE. The pointers do not own the frames, so a slot has to be cleared, as
// ForgetFrame does, before its frame goes away.
CcmdFrameLink* g_runFrame[2] = {nullptr, nullptr};

CmsgApi& messages()
{
    auto* app = CcmdAppLink::Get();
    auto* msg = app ? app->GetMsgApi() : nullptr;
    return msg ? *msg : CmsgApi::Shared();
}

const char* directionName(int direction) { return direction == 0 ? "EJ" : "JE"; }

// Sends a command to the frame's current edit control, as the view's routing does.
void sendToEdit(CcmdFrameLink& frame, unsigned id)
{
    CcmdViewLink* view = frame.GetActiveView();
    if (CcmdEditLink* edit = view ? view->GetCurrentEdit() : nullptr)
        edit->SendCommand(id, nullptr);
}

}  // namespace

IcmdFileRunHost* IcmdFileRunHost::Get() { return g_host; }
void IcmdFileRunHost::Install(IcmdFileRunHost* host) { g_host = host; }

namespace CtoolTrsFileRun {

CcmdFrameLink* GetRunFrame(int direction) { return direction == 0 || direction == 1 ? g_runFrame[direction] : nullptr; }

void ForgetFrame(const CcmdFrameLink* frame)
{
    for (auto& runFrame : g_runFrame)
        if (runFrame == frame)
            runFrame = nullptr;
}

void execTrsFileRun(CcmdFrameLink* frame, int direction)
{
    IcmdFileRunHost* host = IcmdFileRunHost::Get();
    CcmdAppLink* app = CcmdAppLink::Get();
    CdataAppParam* settings = app ? app->GetSettings() : nullptr;
    if (!host || !app || !settings || direction < 0 || direction > 1)
        return;
    if (!frame || !frame->GetActiveView() || !frame->GetActiveView()->GetCurrentEdit())
        return;
    CtraceApi::TraceInfo("CtoolTrsFileRun.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CcmdTrs::execTrsFileRun() nTranKind=%d\n", direction);
    const int multiTranMax = app->GetMultiTranMax();
    // A negative limit means no limit. With a limit of 2 and two documents translating, a third is
    // refused.
    if (multiTranMax >= 0 && app->CountTranslatingDocs(direction) >= multiTranMax) {
        messages().Display(0x200u, 42005, directionName(direction));
        return;
    }
    CcmdFrameLink* runFrame = g_runFrame[direction];
    CtoolTrsFileRunState* record = runFrame ? runFrame->GetFileRunState() : nullptr;
    DtoolTrsFileRunChoice choice;
    std::string current;
    const bool running = record && record->m_bActive;
    if (!running) {
        // Checked for a new list alone, since a running one already has its window.
        const int multiBootMax = settings->GetFileSetting().MultiBootMax;
        if (multiBootMax >= 0 && host->GetChildFrameCount(direction) >= multiBootMax) {
            messages().Display(0x201u, 42003);
            return;
        }
        if (!host->RunDialog(direction, choice) || choice.files.empty())
            return;
        current = choice.files.front();
    } else {
        // Asked again while a file of the list is being translated: the list goes on by itself.
        if (CcmdTrs(runFrame).IsBusy())
            return;
        current = record->GetCurrentFile();
        choice.encoding = record->m_nEncoding;
        choice.showConfirmations = !record->m_bConfirmAnswered;
        for (int i = 0; i < 6; ++i)
            choice.filters[i] = record->m_strFilters[i];
    }
    const int type = host->GetFileType(current);
    settings->SetCurrentFileType(type);
    if (!running && !runFrame) {
        std::string pathName;
        runFrame = host->NewDocument(direction, pathName);
        record = runFrame ? runFrame->GetFileRunState() : nullptr;
        if (!record)
            return;
        g_runFrame[direction] = runFrame;
        // Reset comes before the path is stored, so it cannot wipe it; RestoreDocument gets this
        // path when the list ends.
        record->Reset();
        record->m_strDocPath = pathName;
    }
    // Entered for the first file of a list; an active record keeps its choices and the confirm
    // setting, which execTrsFileNext sets back to 0 at the end.
    if (!record->m_bActive) {
        record->Fill(choice, type, record->m_strDocPath);
        messages().ControlConfirm(record->m_bConfirmAnswered, runFrame->GetWindow(),
                                  settings->GetPath().m_strWorkPath.c_str());
    }
    messages().SetControlConfirmFileName(current);
    // Encoding 0 asks for detection, done afresh for each file as the result is not stored in the
    // record. If it fails, the file is opened with 0.
    int codePage = record->m_nEncoding;
    if (codePage == 0) {
        int detected = 0;
        if (host->PrepareInput(current, type, detected))
            codePage = detected;
    }
    const bool opened = host->OpenFile(*runFrame, direction, type, codePage, current, record->m_strFilters);
    // execTrsFileNext reads this to skip saving, yet still advances, so one file that does not
    // open does not end the list.
    record->m_bOpenFailed = opened ? 0 : 1;
    record->m_nEffectiveOutputIndex = CtoolTrsFileRunModel::EffectiveOutputIndex(type, record->m_nOutputIndex);
    if (opened) {
        // The whole document, as "translate all" does; the run's end sends the next step. A file
        // with no sentence to translate starts no run, so no run's end would come and the list
        // would wait for ever: it goes on from here.
        sendToEdit(*runFrame, 36057);
        if (CcmdTrs(runFrame).IsBusy())
            return;
    } else {
        CtraceApi::TraceFile("CcmdTrs::execTrsFileRun() エラー終了\n");
    }
    if (CcmdViewLink* view = runFrame->GetActiveView())
        app->PostCommand(view->GetWindow(), record->m_nNextId);
}

void execTrsFileNext(int direction)
{
    IcmdFileRunHost* host = IcmdFileRunHost::Get();
    CcmdAppLink* app = CcmdAppLink::Get();
    CdataAppParam* settings = app ? app->GetSettings() : nullptr;
    CcmdFrameLink* runFrame = GetRunFrame(direction);
    CtoolTrsFileRunState* record = runFrame ? runFrame->GetFileRunState() : nullptr;
    if (!host || !settings || !record || !record->m_bActive)
        return;
    CtraceApi::TraceInfo("CtoolTrsFileRun.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CcmdTrs::execTrsFileNext() nTranKind=%d,File=%d/%d\n", direction, record->m_nCurrent + 1,
                         record->m_nTotal);
    if (!record->m_bOpenFailed && !record->m_bStopped) {
        const std::string output = record->MakeOutputPath();
        DdataFileEnv env = MakeFileEnv(*settings, nullptr);
        const std::string typeName = CdataFileType::SetSaveFileTypeByFilterIndex(env, record->m_nEffectiveOutputIndex);
        settings->SetCurrentFileType(env.currentFileType);
        // There are six filters: OpenFile gets them from entry 0, SaveFile from entry 3.
        host->SaveFile(*runFrame, direction, output, record->m_strFilters + 3, typeName);
    }
    // Advance is evaluated first, so it is called even after a stop, but a stop ends the list
    // whatever is left.
    if (record->Advance() && !record->m_bStopped) {
        record->m_bOpenFailed = 0;
        host->RebuildDisplay(*runFrame);
        execTrsFileRun(runFrame, direction);
        return;
    }
    // The stop flag and the path are read before Reset, because the restore and the closing
    // message need the values of the finished list.
    const bool stopped = record->m_bStopped != 0;
    const std::string pathName = record->m_strDocPath;
    record->Reset();
    host->RebuildDisplay(*runFrame);
    host->RestoreDocument(*runFrame, pathName);
    messages().ControlConfirm(0, runFrame->GetWindow(), nullptr);
    if (stopped)
        messages().Display(0x201u, 40442);
    else
        messages().Display(0x100u, 40441);
    // Cleared before the window closes, so that GetRunFrame does not return a frame being closed.
    g_runFrame[direction] = nullptr;
    host->CloseFrame(*runFrame);
    settings->SetCurrentFileType(0);
}

}  // namespace CtoolTrsFileRun
