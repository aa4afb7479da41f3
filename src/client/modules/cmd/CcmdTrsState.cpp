// The translation run's states: start, progress, step ends, finish and stop.
#include "modules/cmd/CcmdTrsState.h"

#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessManage.h"
#include "modules/cmd/CcmdBase.h"
#include "modules/data/CdataNBase.h"
#include "modules/docparam/CdataDocParam.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"

namespace {

constexpr int kProgressClearMs = 3000;

CcmdAppLink* app() { return CcmdAppLink::Get(); }

// Pairs a command number with the option code that a run started by it carries in its record.
struct DoptionCode {
    unsigned id;
    uint16_t code;
};

// Two commands may share a code, as 36058 and 36140 do. 36060 is listed although its code is 0:
// being found is what gives the run the flags value 2 instead of 1.
constexpr DoptionCode kOptionCodes[] = {
    {36058, 1}, {36140, 1}, {36059, 2}, {36141, 2}, {36142, 3}, {36167, 3}, {36143, 4},  {36144, 5},
    {36145, 6}, {36146, 7}, {36147, 8}, {36148, 11}, {36149, 12}, {36150, 13}, {36151, 14}, {36152, 15},
    {36060, 0},
};

// For an unlisted command code is left untouched and the result is false.
bool optionCodeOf(unsigned id, uint16_t& code)
{
    for (const DoptionCode& entry : kOptionCodes)
        if (entry.id == id) {
            code = entry.code;
            return true;
        }
    return false;
}

bool isTMPreSearch(CcmdBase* cmd)
{
    CcmdFrameLink* frame = cmd->GetFrame();
    CdataDocParam* param = frame ? frame->GetDocParam() : nullptr;
    // Without a frame or document parameters the answer is no.
    return param && param->IsTMPreSearch();
}

const void* frameWindow(CcmdBase* cmd)
{
    CcmdFrameLink* frame = cmd->GetFrame();
    return frame ? frame->GetWindow() : nullptr;
}

void setAction(CcmdBase* cmd, int on)
{
    if (CengineAccessManage* manage = app() ? app()->GetEngineManage() : nullptr)
        manage->SetAction(cmd->GetTranKind(), frameWindow(cmd), on);
}

// After a run or a stop: a frame whose engine is no longer the active one lets its connection go.
bool engineInactive(CcmdBase* cmd)
{
    CengineAccessManage* manage = app() ? app()->GetEngineManage() : nullptr;
    // Without an engine manager this is false, so the callers do not try to disconnect.
    return manage && !manage->IsActivate(cmd->GetTranKind(), frameWindow(cmd));
}

void disConnect(CcmdBase* cmd)
{
    if (CengineAccessManage* manage = app() ? app()->GetEngineManage() : nullptr)
        manage->DisConnect(frameWindow(cmd));
}

void killEngineTimer(CcmdBase* cmd)
{
    CcmdFrameLink* frame = cmd->GetFrame();
    if (frame && app())
        app()->KillTimer(frame->GetWindow(), frame->GetEngineTimerId());
}

// The last sentence the run translated: its end, or the sentence before the one whose failure
// ended it (below the start when that was the first).
int32_t translatedEnd(const DtrsRunInfo& rec)
{
    // A run from 3 to 8 that failed at 6 ends at 5; one that failed at 3 gives 2, which is below
    // its start.
    return (rec.wFlags & DtrsRunInfo::kEndedByFailure) ? rec.nCurrent - 1 : rec.nEnd;
}

// The completion message of a finished run, in the frame form when owner is given. A run that an
// engine failure ended names only what it translated, and nothing when that was nothing.
void showCompletion(CcmdBase* cmd, const DtrsRunInfo& finished, const void* owner)
{
    CmsgApi* msg = cmd->GetMsgApi();
    if (!msg || translatedEnd(finished) < finished.nStart)
        return;
    // Works on a copy, because the base DoDone still compares the record's real start and end
    // after this returns.
    DtrsRunInfo rec = finished;
    rec.nEnd = translatedEnd(finished);
    const bool preSearch = isTMPreSearch(cmd);
    unsigned type = 0x100;
    // The shortened end decides the form: a run from 3 to 8 that failed at 4 ends at 3 and is
    // reported as a single sentence.
    if (rec.nStart != rec.nEnd) {
        if (preSearch)
            msg->Display(owner, 0x101, 40308, rec.nStart, rec.nEnd);
        else if (rec.nLockedCount > 0 && rec.nTMBusyCount > 0)
            msg->Display(owner, type, 40273, rec.nStart, rec.nEnd, rec.nLockedCount, rec.nTMBusyCount);
        else if (rec.nLockedCount > 0)
            msg->Display(owner, type, 40272, rec.nStart, rec.nEnd, rec.nLockedCount);
        else if (rec.nTMBusyCount > 0)
            msg->Display(owner, type, 40274, rec.nStart, rec.nEnd, rec.nTMBusyCount);
        else
            msg->Display(owner, type, 40202, rec.nStart, rec.nEnd);
        return;
    }
    CengineAccessBase* engine = cmd->GetEngineAccess();
    const int engineType = engine ? engine->GetEngineType() : -1;
    const uint16_t code = rec.wOptionCode;
    unsigned id = 40201;
    // The option code picks the message by engine type. For type 1, code 5 gives 40256 and code 13
    // gives 40258, while 0 and 10 fall back to 40201, as does a missing engine (type -1).
    if (engineType == 0)
        id = code == 1 ? 40252 : code == 2 ? 40253 : code == 3 ? 40254 : 40201;
    else if (engineType == 1)
        id = (code >= 1 && code <= 9) ? 40256 : code == 11 ? 40257 : (code >= 12 && code <= 15) ? 40258 : 40201;
    if (preSearch)
        msg->Display(owner, 0x101, 40307, rec.nEnd);
    else if (rec.wMsgSuppressed != 1)
        msg->Display(owner, type, id, rec.nEnd);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Helpers shared by the states

std::unique_ptr<CcmdTrsState> CcmdTrsState::CreateByName(const std::string& name)
{
    // The names must match the makers below exactly: an unknown one returns null, and the holder
    // would then be left without a state.
    if (name == "CcmdTrsStateDone")
        return std::make_unique<CcmdTrsStateDone>();
    if (name == "CcmdTrsStateConduct")
        return std::make_unique<CcmdTrsStateConduct>();
    if (name == "CcmdTrsStateSkip")
        return std::make_unique<CcmdTrsStateSkip>();
    if (name == "CcmdTrsStateStop")
        return std::make_unique<CcmdTrsStateStop>();
    return nullptr;
}

std::unique_ptr<CcmdTrsState> CcmdTrsState::NewTrsStateDone() { return CreateByName("CcmdTrsStateDone"); }
std::unique_ptr<CcmdTrsState> CcmdTrsState::NewTrsStateConduct() { return CreateByName("CcmdTrsStateConduct"); }
std::unique_ptr<CcmdTrsState> CcmdTrsState::NewTrsStateSkip() { return CreateByName("CcmdTrsStateSkip"); }
std::unique_ptr<CcmdTrsState> CcmdTrsState::NewTrsStateStop() { return CreateByName("CcmdTrsStateStop"); }

// Callers post first and set the next state afterwards. This relies on the command being handled
// later, so that the new state is the one that receives it. Without a view nothing is posted.
void CcmdTrsState::PostToView(CcmdBase* cmd, unsigned id)
{
    CcmdViewLink* view = cmd->GetView();
    if (view && app())
        app()->PostCommand(view->GetWindow(), id);
}

void CcmdTrsState::ShowStepSignal(CcmdBase* cmd)
{
    if (CmsgApi* msg = cmd->GetMsgApi())
        msg->Display(frameWindow(cmd), 0x2000u, 0);
}

void CcmdTrsState::ShowResultCode(CcmdBase* cmd, int code)
{
    CmsgApi* msg = cmd->GetMsgApi();
    if (msg && cmd->m_bShowEngineError)
        msg->DisplayResult(frameWindow(cmd), code);
}

bool CcmdTrsState::IsActiveFrame(CcmdBase* cmd)
{
    return app() && cmd->GetFrame() && app()->GetActiveChildFrame() == cmd->GetFrame();
}

// Moves the run to the next sentence without translating the current one; the posted step makes
// the Skip state translate it. The result is 0 on each path.
int CcmdTrsState::SkipSentence(CcmdBase* cmd)
{
    DtrsRunInfo* rec = cmd->GetTrsRunRecord();
    if (!rec)
        return 0;
    // With an end of 5, a current sentence of 4 moves on to 5, while 5 ends the run.
    if (rec->nCurrent + 1 > rec->nEnd)
        return EndRun(cmd);
    ++rec->nCurrent;
    PostToView(cmd, EcmdTrsId::kStepDone);
    cmd->SetTrsState(NewTrsStateSkip());
    return 0;
}

// Does not finish the run itself: it marks the record and goes idle, and the posted step then
// reaches the idle state's DoDone, which releases the engine and reports.
int CcmdTrsState::EndRun(CcmdBase* cmd)
{
    if (DtrsRunInfo* rec = cmd->GetTrsRunRecord())
        rec->wFlags |= DtrsRunInfo::kEndAtNextStep;
    PostToView(cmd, EcmdTrsId::kStepDone);
    cmd->SetTrsState(NewTrsStateDone());
    return 0;
}

void CcmdTrsState::PumpMessages()
{
    if (app())
        app()->PumpOneMessage();
}

// The parameters of whichever child frame is active, which need not be the frame of the run.
CdataDocParam* CcmdTrsState::GetActiveDocParam()
{
    CcmdFrameLink* frame = app() ? app()->GetActiveChildFrame() : nullptr;
    return frame ? frame->GetDocParam() : nullptr;
}

void CcmdTrsState::ClearTranslation(CcmdBase* cmd, int32_t sentence)
{
    CcmdEditLink* edit = cmd->GetEdit();
    CdataNBase* doc = edit ? edit->GetDoc() : nullptr;
    if (!doc)
        return;
    const uint16_t numbering = edit->GetNumbering();
    doc->SetText(sentence, kNSideTrn, "", numbering, 1, 1);
    const char* org = doc->GetText(sentence, kNSideOrg, numbering);
    // The translated flag is dropped where there is an original to translate; a sentence with an
    // empty original keeps its flag.
    if (org && *org)
        doc->PutSentFlags(sentence, doc->GetSentFlags(sentence, numbering) & ~kNFlagTranslated, numbering, 1);
}

// ---------------------------------------------------------------------------------------------
// Base implementations

int CcmdTrsState::DoConduct(CcmdBase* cmd)
{
    // The shared progress display, which the derived states call by its qualified name once a
    // sentence is under way. It changes neither the state nor the record.
    CcmdFrameLink* frame = cmd->GetFrame();
    DtrsRunInfo* rec = cmd->GetTrsRunRecord();
    if (!frame || !rec)
        return 1;
    std::string text = "翻訳中";
    if (frame->IsFileRunLeft())
        text = CmsgFormatWith("ファイル翻訳中 %d/%d ", frame->GetFileRunNumber(), frame->GetFileRunCount());
    // Counted from the start of the run: in a run from 3 to 8, sentence 5 is step 3 of 6.
    frame->ShowProgress(text, rec->nCurrent - rec->nStart + 1, rec->nEnd - rec->nStart + 1, true, kProgressClearMs);
    CmsgApi* msg = cmd->GetMsgApi();
    // A run in a background frame updates its own progress but writes no message. At sentence 5 of
    // 3 to 8 the message says that 3 are left.
    if (msg && IsActiveFrame(cmd) && rec->nCurrent != 0) {
        if (rec->nStart != rec->nEnd)
            msg->Display(0x100u, 40207, rec->nCurrent, rec->nEnd - rec->nCurrent);
        else
            msg->Display(0x100u, 40206, rec->nCurrent);
    }
    return 1;
}

int CcmdTrsState::DoSkip(CcmdBase*) { return 0; }

int CcmdTrsState::DoDone(CcmdBase* cmd)
{
    // The common end of a run: shows the finish, starts the confirmation and reports, then resets
    // the record and starts any follow-up. What needs the range has to come before the reset.
    DtrsRunInfo* rec = cmd->GetTrsRunRecord();
    CcmdFrameLink* frame = cmd->GetFrame();
    if (!rec || !frame)
        return 0;
    // A current sentence of 0 means that no run is on.
    if (rec->nCurrent == 0) {
        rec->Reset();
        return 1;
    }
    // A requested stop takes precedence, so a stopped run is not announced as finished.
    if (rec->wFlags & DtrsRunInfo::kStopRequested) {
        DoStop(cmd);
        return 1;
    }
    CcmdEditLink* edit = cmd->GetEdit();
    frame->AnimateIcon(0);
    frame->ShowProgress("翻訳終了", 1, 1, true, kProgressClearMs);
    CcmdManagersLink* managers = app() ? app()->GetManagers() : nullptr;
    // Confirms just what was translated; a run that failed on its first sentence has nothing to
    // confirm.
    if (managers && managers->HasConfirmation() && translatedEnd(*rec) >= rec->nStart)
        managers->StartConfirmation(rec->nStart, translatedEnd(*rec), 0);
    showCompletion(cmd, *rec, nullptr);
    // Worked out before Reset, which would lose the range. A run started by another command, even
    // over one sentence, does not trigger the follow-up below.
    const bool singleRun = rec->nStart == rec->nEnd && edit && edit->GetLastCommandId() == EcmdTrsId::kRun;
    rec->Reset();
    if (edit)
        edit->EndWaitCursor();
    // The assign pane comes first; the verify pane is served when the assign pane is not active.
    if (singleRun && managers) {
        if (managers->IsAssignPaneActive())
            managers->StartAssign(1);
        else if (managers->IsVerifyPaneActive())
            managers->StartVerify(1);
    }
    if (edit)
        edit->RefreshPanes();
    return 1;
}

int CcmdTrsState::DoStop(CcmdBase* cmd)
{
    DtrsRunInfo* rec = cmd->GetTrsRunRecord();
    CcmdFrameLink* frame = cmd->GetFrame();
    if (!rec)
        return 1;
    // With no current sentence there is no stop to announce, but the record, wait cursor and panes
    // are still tidied below.
    if (rec->nCurrent != 0 && frame) {
        frame->AnimateIcon(0);
        frame->ShowProgress("翻訳中止", 1, 1, true, kProgressClearMs);
        if (CmsgApi* msg = cmd->GetMsgApi())
            msg->Display(0x100u, 40208, rec->nCurrent);
    }
    rec->Reset();
    if (CcmdEditLink* edit = cmd->GetEdit()) {
        edit->EndWaitCursor();
        edit->RefreshPanes();
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Done: idle

int CcmdTrsStateDone::DoConduct(CcmdBase* cmd)
{
    // Starts a run: saves the caret, works out the sentence range, fills the record, locks the
    // engine and hands over the first sentence. The record must be complete before doTranslateOne,
    // which works from the command's run record.
    CcmdFrameLink* frame = cmd->GetFrame();
    CengineAccessBase* engine = cmd->GetEngineAccess();
    CcmdEditLink* edit = cmd->GetEdit();
    DtrsRunInfo* rec = cmd->GetTrsRunRecord();
    if (!frame || !engine || !edit || !rec)
        return 0;
    // From here a failed start has to end the wait cursor itself; after a successful one the base
    // DoDone or DoStop does it.
    edit->BeginWaitCursor();
    int32_t caretSent = 0, caretPos = 0;
    uint16_t caretSide = 0;
    edit->GetCaret(caretSent, caretPos, caretSide);
    // Kept so that a run over the caret's own sentence can put the caret back where it was.
    rec->nCaretSent = caretSent;
    rec->nCaretPos = caretPos;
    rec->wCaretSide = caretSide;
    int32_t first = 0, last = 0;
    uint32_t selFlags = 0;
    edit->GetSelection(first, last, selFlags);
    rec->wOptionCode = 0;
    // Must not be zero, since DoDone takes zero flags to mean that no run is on.
    rec->wFlags = 1;

    const unsigned id = edit->GetLastCommandId();
    const int32_t lastSent = edit->GetLastSentence();
    // With the caret in sentence 4 of 10 and no selection, kRunFromCaret gives 4 to 10, kRunAll 1
    // to 10 and the other commands 4 alone. With a selection, those others use its range.
    if (id == EcmdTrsId::kRunFromCaret) {
        first = caretSent;
        last = lastSent;
    } else if (id == EcmdTrsId::kRunAll) {
        first = 1;
        last = lastSent;
    } else if (selFlags == 0) {
        first = last = caretSent;
    }
    // Catches an empty document and a reversed or unnumbered range before the engine is touched.
    if (lastSent == 0 || first < 1 || last < first) {
        rec->Reset();
        edit->EndWaitCursor();
        return 0;
    }
    // A selection with flags of exactly 4 is left as it is; for the others the whole range is
    // selected and redrawn.
    if (selFlags != 4) {
        edit->SelectRange(first, last);
        edit->RedrawRange(first, last);
    }
    uint16_t option = 0;
    if (optionCodeOf(id, option)) {
        rec->wOptionCode = option;
        rec->wFlags = 2;
    }
    rec->wMsgSuppressed = 0;
    rec->nStart = first;
    rec->nCurrent = first;
    rec->nEnd = last;
    rec->wShift = app() && app()->IsShiftDown() ? 1 : 0;
    rec->nLockedCount = 0;
    rec->nTMBusyCount = 0;
    rec->nSplitSent = 0;

    // One lock covers the whole run and is released when the run finishes or stops. On failure the
    // marks, record and wait cursor are put back, and the state stays idle.
    if (!engine->Request(EengineRequest::kLock, nullptr)) {
        edit->ClearMarks();
        rec->Reset();
        ShowResultCode(cmd, engine->GetResultCode());
        edit->EndWaitCursor();
        return 0;
    }
    frame->ShowProgress(frame->IsFileRunLeft() ? "ファイル翻訳開始" : "翻訳開始", 0, 1, true, 0);
    frame->AnimateIcon(1);
    setAction(cmd, 1);
    // Nonzero means that a sentence is under way. On zero no state is set here, so one chosen
    // further down is not overwritten.
    if (doTranslateOne(cmd)) {
        cmd->SetTrsState(NewTrsStateConduct());
        return CcmdTrsState::DoConduct(cmd);
    }
    return 0;
}

int CcmdTrsStateDone::DoSkip(CcmdBase* cmd)
{
    DtrsRunInfo* rec = cmd->GetTrsRunRecord();
    if (!rec)
        return 0;
    // Past the last sentence the run finishes at once, without waiting for a posted step.
    if (rec->nCurrent + 1 > rec->nEnd) {
        rec->wFlags |= DtrsRunInfo::kEndAtNextStep;
        return DoDone(cmd);
    }
    ++rec->nCurrent;
    PostToView(cmd, EcmdTrsId::kStepDone);
    cmd->SetTrsState(NewTrsStateSkip());
    return 0;
}

int CcmdTrsStateDone::DoDone(CcmdBase* cmd)
{
    DtrsRunInfo* rec = cmd->GetTrsRunRecord();
    if (!rec)
        return 0;
    // Catches a step that arrives after a stop or when no run is on; the cleanup below must not
    // run for it.
    if (rec->wFlags == 0 || (rec->wFlags & DtrsRunInfo::kStopRequested) || rec->nCurrent == 0) {
        rec->Reset();
        return 0;
    }
    CcmdEditLink* edit = cmd->GetEdit();
    if (edit) {
        edit->ClearMarks();
        // The caret moves in plain sentence numbering and when the last sentence was reached. A
        // run over the caret's own sentence restores the exact position; others go to the start of
        // the first original.
        if (edit->GetNumbering() == kNNumberSent && rec->nCurrent == rec->nEnd) {
            if (rec->nStart == rec->nEnd && rec->nStart == rec->nCaretSent)
                edit->SetCaret(rec->nCaretSent, rec->nCaretPos, rec->wCaretSide);
            else
                edit->SetCaret(rec->nStart, 0, kNSideOrg);
            edit->ScrollToCaret();
        }
        edit->RedrawRange(rec->nStart, rec->nEnd);
    }
    // Releases the lock taken in DoConduct. A failure is traced and the cleanup goes on, so the
    // record is still reset.
    if (CengineAccessBase* engine = cmd->GetEngineAccess(); engine && !engine->Request(EengineRequest::kUnLock, nullptr)) {
        CtraceApi::TraceInfo(__FILE__, __LINE__, 1);
        CtraceApi::TraceFile("CcmdTrsStateDone::DoDone() eRequestTypeUnLock Error Result=%d", engine->GetResultCode());
    }
    setAction(cmd, 0);
    if (engineInactive(cmd)) {
        showCompletion(cmd, *rec, frameWindow(cmd));
        disConnect(cmd);
    }
    CcmdFrameLink* frame = cmd->GetFrame();
    const int result = CcmdTrsState::DoDone(cmd);
    // Sent last, once the base has reset the record that the next file's run will fill.
    if (frame && frame->IsFileRunLeft() && edit)
        edit->SendCommand(frame->GetFileRunNextId(), nullptr);
    return result;
}

int CcmdTrsStateDone::DoStop(CcmdBase* cmd)
{
    // Marks the stop and queues it; the posted command then finds the Stop state, which is the one
    // that deals with the engine.
    if (DtrsRunInfo* rec = cmd->GetTrsRunRecord())
        rec->wFlags |= DtrsRunInfo::kStopRequested;
    PostToView(cmd, EcmdTrsId::kStop);
    cmd->SetTrsState(NewTrsStateStop());
    return CcmdTrsState::DoStop(cmd);
}

// ---------------------------------------------------------------------------------------------
// Conduct: a sentence is being translated (its answer: CcmdTrsTranslate.cpp)

int CcmdTrsStateConduct::DoSkip(CcmdBase* cmd)
{
    // Does not advance the current sentence: the Skip state translates whatever sentence the
    // record names when the step arrives.
    PostToView(cmd, EcmdTrsId::kStepDone);
    cmd->SetTrsState(NewTrsStateSkip());
    return 1;
}

int CcmdTrsStateConduct::DoStop(CcmdBase* cmd)
{
    // Just requests the stop. The record is not reset here, so the Stop state still finds the
    // range to redraw and the sentence to report.
    if (DtrsRunInfo* rec = cmd->GetTrsRunRecord())
        rec->wFlags |= DtrsRunInfo::kStopRequested;
    PostToView(cmd, EcmdTrsId::kStop);
    cmd->SetTrsState(NewTrsStateStop());
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Skip: the current sentence was skipped

int CcmdTrsStateSkip::DoDone(CcmdBase* cmd)
{
    // Shows the new sentence before handing it over, then again below once it is under way.
    CcmdTrsState::DoConduct(cmd);
    if (doTranslateOne(cmd)) {
        cmd->SetTrsState(NewTrsStateConduct());
        CcmdTrsState::DoConduct(cmd);
    }
    return 1;
}

int CcmdTrsStateSkip::DoStop(CcmdBase* cmd)
{
    // The stop goes to this run's own view, whichever window is active.
    PostToView(cmd, EcmdTrsId::kStop);
    cmd->SetTrsState(NewTrsStateStop());
    return CcmdTrsState::DoStop(cmd);
}

// ---------------------------------------------------------------------------------------------
// Stop: carries out the stop

int CcmdTrsStateStop::DoStop(CcmdBase* cmd)
{
    // Breaks off the pending work, releases the engine and timer, and returns the frame to idle.
    // Failed requests are traced and do not interrupt the sequence, so the frame does not stay in
    // the Stop state.
    DtrsRunInfo* rec = cmd->GetTrsRunRecord();
    CengineAccessBase* engine = cmd->GetEngineAccess();
    CcmdEditLink* edit = cmd->GetEdit();
    CcmdFrameLink* frame = cmd->GetFrame();
    // A sentence waiting on the translation memory has no engine translation to break, so the
    // memory is told to stop instead. The same branch is taken without a record.
    if (rec && !(rec->wFlags & DtrsRunInfo::kMemoryPending)) {
        if (engine && !engine->Request(EengineRequest::kBreakTranslate, nullptr)) {
            CtraceApi::TraceInfo(__FILE__, __LINE__, 1);
            CtraceApi::TraceFile("CcmdTrsStateStop::DoStop() eRequestTypeBreakTranslate Error Result=%d",
                                 engine->GetResultCode());
            ShowResultCode(cmd, engine->GetResultCode());
        }
    } else if (CcmdTrmLink* trm = app() ? app()->GetTrmAccess() : nullptr) {
        trm->TMStop();
    }
    if (engine && !engine->Request(EengineRequest::kUnLock, nullptr)) {
        CtraceApi::TraceInfo(__FILE__, __LINE__, 1);
        CtraceApi::TraceFile("CcmdTrsStateStop::DoStop() eRequestTypeUnLock Error Result=%d", engine->GetResultCode());
    }
    ShowStepSignal(cmd);
    killEngineTimer(cmd);
    setAction(cmd, 0);
    if (edit) {
        edit->ClearMarks();
        // Needs the range, so it has to come before the base DoStop resets the record.
        if (rec)
            edit->RedrawRange(rec->nStart, rec->nEnd);
    }
    if (engineInactive(cmd))
        disConnect(cmd);
    if (frame && frame->IsFileRunLeft()) {
        // Set before the next command is sent, so that the file run's handler finds the stop
        // already marked.
        frame->SetFileRunStop();
        if (edit)
            edit->SendCommand(frame->GetFileRunNextId(), nullptr);
    }
    // Idle is set before the base tidies up; this object remains usable for that call as long as
    // the command's scope is open.
    cmd->SetTrsState(NewTrsStateDone());
    return CcmdTrsState::DoStop(cmd);
}

// ---------------------------------------------------------------------------------------------

void CcmdTrsStateHolder::Set(std::unique_ptr<CcmdTrsState> state)
{
    // Within a command the state being replaced may be the one whose method is running, so it is
    // parked instead of destroyed. Outside any scope the assignment below destroys it at once.
    if (m_current && m_depth > 0)
        m_retired.push_back(std::move(m_current));
    m_current = std::move(state);
}

CcmdTrsStateHolder::Scope::Scope(CcmdTrsStateHolder* holder) : m_holder(holder)
{
    // A null holder is accepted, as Execute passes one when there is no frame.
    if (m_holder)
        ++m_holder->m_depth;
}

CcmdTrsStateHolder::Scope::~Scope()
{
    // Commands can nest when a state sends another one: the depth goes from 1 to 2, the inner
    // scope brings it back to 1 and frees nothing, and the outer one reaches 0 and clears the
    // parked states.
    if (m_holder && --m_holder->m_depth == 0)
        m_holder->m_retired.clear();
}
