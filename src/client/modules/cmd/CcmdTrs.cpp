/*
 * Carries out the translation menu's commands for one frame, turning a command number into a run,
 * stop or step, a lock change, an engine request, or a call to the application or its managers.
 * The progress of a run is kept in state objects owned by the frame's holder: execTrsRun,
 * execTrsStop and execTrsDone pass control to the current state, which may replace itself on the
 * way. InitTrsState puts the idle state in place before the first run. The states post step
 * commands to the view, and these come back through Execute to move the run on.
 */
#include "modules/cmd/CcmdTrs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "modules/cmd/CcmdTrsState.h"
#include "modules/data/CdataNBase.h"
#include "notifex/CmsgApi.h"
#include "modules/tool/CtoolTrsFileRun.h"
#include "notifex/CtraceApi.h"

namespace {

CcmdAppLink* app() { return CcmdAppLink::Get(); }

// Formats the address as text, since the trace lines below print it with %s.
std::string pointerText(const void* p)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", p);
    return text;
}

// These commands share one action. Which one was given is not passed on: the idle state reads it
// from the edit control's last command id when it chooses the range and option.
bool isRunCommand(int id)
{
    return id == 36021 || id == 36056 || id == 36057 || (id >= 36058 && id <= 36060) || id == 36167
           || (id >= 36140 && id <= 36152);
}

}  // namespace

std::unique_ptr<CcmdBase> CcmdTrsFactory::Create()
{
    return std::make_unique<CcmdTrs>(m_pEdit ? m_pEdit->GetFrame() : nullptr);
}

void CcmdTrs::Execute(int id, DcmdParam* param)
{
    CcmdFrameLink* frame = GetFrame();
    // Keeps a state that gets replaced during this command alive until the command returns; the
    // outermost scope frees it.
    CcmdTrsStateHolder::Scope scope(frame ? &frame->GetTrsStateHolder() : nullptr);
    CcmdManagersLink* managers = app() ? app()->GetManagers() : nullptr;
    if (isRunCommand(id)) {
        execTrsRun();
        return;
    }
    if (id >= static_cast<int>(EcmdTrsId::kDoneFirst) && id <= static_cast<int>(EcmdTrsId::kDoneLast)) {
        execTrsDone(id);
        return;
    }
    switch (id) {
    case EcmdTrsId::kStop: execTrsStop(); break;
    case EcmdTrsId::kStepDone: execTrsDone(id); break;
    case EcmdTrsId::kInitState: InitTrsState(); break;
    case EcmdTrsId::kDeleteState: DeleteTrsState(); break;
    case 36111: SetTranslationLock(1); break;
    case 36112: SetTranslationLock(2); break;
    case 36113: SetTranslationLock(0); break;
    case 36158:
        // Slot 2 carries the address of the engine's parameter block.
        if (param)
            RequestEngineOnce(param->Pointer<CengineAccessParam>(2));
        break;
    case 36170:
        if (app())
            app()->ShowTranslationSettings(frame, param ? static_cast<int>((*param)[2]) : GetTranKind());
        break;
    case 36171:
        if (app())
            app()->ShowStyleDialog(param ? static_cast<int>((*param)[2]) : GetTranKind(), param ? (*param)[3] : 0);
        break;
    case 36179:
        if (app())
            app()->ShowDefinedWords(frame);
        break;
    case 36180:
        if (app() && frame)
            app()->RegisterDefinedWord(frame, GetEdit());
        break;
    case 36189:
        // At the limit the assignment is not started and the message names the direction: EJ for
        // kind 0, JE for the other.
        if (overMultiTranMax()) {
            if (CmsgApi* msg = GetMsgApi())
                msg->Display(0x200u, 42006, GetTranKind() == 0 ? "EJ" : "JE");
        } else if (managers) {
            managers->StartAssign(0);
        }
        break;
    case 36190:
    case 37254:
    case 37256:
        if (managers)
            managers->OnEngineAnswer(static_cast<unsigned>(id));
        break;
    case 36139: execTrsFileRun(param ? static_cast<int>((*param)[2]) : GetTranKind()); break;
    case 36153: CtoolTrsFileRun::execTrsFileNext(0); break;
    case 36154: CtoolTrsFileRun::execTrsFileNext(1); break;
    case 38050: AnalyzePhrase(); break;
    case 38051: ReadWordCombination(); break;
    case 37253:
        if (managers)
            managers->StartVerify(0);
        break;
    case 37255:
        // Slots 2 and 3 are the first and last sentence to confirm.
        if (managers && managers->HasConfirmation() && param)
            managers->StartConfirmation(static_cast<int32_t>((*param)[2]), static_cast<int32_t>((*param)[3]), 0);
        break;
    default: break;
    }
}

// A managers' job on this frame counts as busy even while the frame's own state is idle. A frame
// without a state is not busy.
int CcmdTrs::IsBusy() const
{
    CcmdFrameLink* frame = GetFrame();
    if (!frame)
        return 0;
    CcmdManagersLink* managers = app() ? app()->GetManagers() : nullptr;
    if (managers && managers->RunningJobOf(frame) != 0)
        return 1;
    CcmdTrsState* state = frame->GetTrsStateHolder().Get();
    return state && state->GetKind() != CcmdTrsState::Kind::Done ? 1 : 0;
}

bool CcmdTrs::overMultiTranMax() const
{
    if (!app())
        return false;
    const int limit = app()->GetMultiTranMax();
    // A negative limit means no limit. The count is taken for this command's translation kind:
    // with a limit of 2 and two such documents translating, 2 >= 2 refuses the next.
    return limit >= 0 && app()->CountTranslatingDocs(GetTranKind()) >= limit;
}

void CcmdTrs::execTrsRun()
{
    CcmdEditLink* edit = GetEdit();
    if (!edit)
        return;
    edit->RefreshDisplayState();
    if (overMultiTranMax()) {
        if (CmsgApi* msg = GetMsgApi())
            msg->Display(0x200u, 42004, std::to_string(app()->GetMultiTranMax()));
        return;
    }
    CcmdTrsState* state = GetTrsState();
    // Zero does not have to mean an engine error: the idle state also returns it when there is no
    // sentence to translate.
    if (state && !state->DoConduct(this)) {
        CtraceApi::TraceInfo(__FILE__, __LINE__, 2);
        CtraceApi::TraceFile("CcmdTrs::execTrsRun DoConduct Error this=%s", pointerText(this));
    }
}

void CcmdTrs::execTrsFileRun(int direction) { CtoolTrsFileRun::execTrsFileRun(GetFrame(), direction); }

void CcmdTrs::execTrsStop()
{
    CcmdManagersLink* managers = app() ? app()->GetManagers() : nullptr;
    if (managers && GetFrame()) {
        // A managers' job on this frame is stopped alone; the frame's own run is asked to stop
        // when there is no such job.
        if (const int job = managers->RunningJobOf(GetFrame())) {
            managers->StopJob(job);
            return;
        }
    }
    CcmdTrsState* state = GetTrsState();
    if (state && !state->DoStop(this)) {
        CtraceApi::TraceInfo(__FILE__, __LINE__, 2);
        CtraceApi::TraceFile("CcmdTrs::execTrsStop DoStop Error this=%s", pointerText(this));
    }
}

// The id serves the trace alone; the current state decides what the step means. The idle state
// returns zero for a step that arrives when no run is on, and that is traced too.
void CcmdTrs::execTrsDone(int id)
{
    CcmdTrsState* state = GetTrsState();
    if (state && !state->DoDone(this)) {
        CtraceApi::TraceInfo(__FILE__, __LINE__, 4);
        CtraceApi::TraceFile("CcmdTrs::execTrsDone DoDone Error this=%s,ID=%d", pointerText(this), id);
    }
}

void CcmdTrs::InitTrsState()
{
    CcmdFrameLink* frame = GetFrame();
    // An existing state is kept, so a repeated call cannot throw away a run in progress.
    if (!frame || frame->GetTrsStateHolder().Get())
        return;
    frame->GetTrsStateHolder().Set(CcmdTrsState::NewTrsStateDone());
    // The timer takes the step command's number as its id; a stop reads it back from the frame to
    // kill the timer.
    frame->SetEngineTimerId(EcmdTrsId::kStepDone);
}

void CcmdTrs::DeleteTrsState()
{
    if (CcmdFrameLink* frame = GetFrame())
        frame->GetTrsStateHolder().Delete();
}

void CcmdTrs::SetTranslationLock(int mode)
{
    CcmdEditLink* edit = GetEdit();
    CdataNBase* doc = edit ? edit->GetDoc() : nullptr;
    if (!doc)
        return;
    const uint16_t numbering = edit->GetNumbering();
    int32_t first = 0, last = 0;
    uint32_t flags = 0;
    edit->GetSelection(first, last, flags);
    // Without a selection, or with flag 0x20, the lock applies to the caret's sentence alone.
    if (flags == 0 || (flags & 0x20)) {
        int32_t pos = 0;
        uint16_t side = 0;
        edit->GetCaret(first, pos, side);
        last = first;
    }
    if (first > last)
        return;
    uint16_t sentFlags = doc->GetSentFlags(first, numbering);
    const char* label = "翻訳ロックを解除";
    if (mode == 0) {
        // Unlocking clears both kinds of lock.
        sentFlags &= static_cast<uint16_t>(~(kNFlagTransLock | kNFlagUserLock));
    } else if (mode == 1) {
        // A user lock that is already set stays set beside this one.
        sentFlags |= kNFlagTransLock;
        label = "翻訳ロック";
    } else {
        // The user lock replaces the translation lock, so a sentence that had the latter ends with
        // the user lock alone.
        sentFlags = static_cast<uint16_t>((sentFlags & ~kNFlagTransLock) | kNFlagUserLock);
        label = "ユーザーロック";
    }
    CmsgApi* msg = GetMsgApi();
    if (first == last) {
        doc->SetSentFlags(first, sentFlags, numbering, 1);
        if (msg)
            msg->Display(0x100u, 40270, first, label);
    } else {
        // A range passes the mode and not sentFlags, which was worked out from the first sentence
        // and would overwrite the other flags of the rest.
        doc->SetLockRange(first, last, static_cast<uint16_t>(mode), numbering);
        if (msg)
            msg->Display(0x100u, 40271, first, last, label);
    }
}

void CcmdTrs::RequestEngineOnce(CengineAccessParam* param)
{
    CengineAccessBase* engine = GetEngineAccess();
    if (!engine || !param)
        return;
    engine->Request(EengineRequest::kLock, nullptr);
    engine->Request(EengineRequest::kTranslate, param);
    // Read before the unlock request, while the translate request is still the last one made.
    param->SetResultCode(engine->GetResultCode());
    engine->Request(EengineRequest::kUnLock, nullptr);
}

void CcmdTrs::AnalyzePhrase()
{
    CcmdEditLink* edit = GetEdit();
    CengineAccessBase* engine = GetEngineAccess();
    CdataNBase* doc = edit ? edit->GetDoc() : nullptr;
    if (!engine || !doc)
        return;
    int32_t sentence = 0, offset = 0;
    uint16_t side = 0;
    edit->GetCaret(sentence, offset, side);
    const uint16_t numbering = edit->GetNumbering();
    char text[2049] = {};
    // The original (side 0) is read whichever side the caret is in. A failure leaves before the
    // engine is locked, so there is nothing to undo.
    if (doc->GetVisibleText(sentence, 0, text, sizeof text, numbering) < 0)
        return;
    int16_t phrases[100] = {};
    doc->GetPhraseList(sentence, 0, numbering, phrases);
    CengineAccessParam param;
    param.SetTranslateOriginalText(doc->GetSentPattern(sentence, numbering), text);
    param.SetTranslatePhraseOrg(phrases);
    // Once the lock is taken, the path below must reach the unlock.
    if (!engine->Request(EengineRequest::kLock, &param))
        return;
    engine->Request(EengineRequest::kAnalyzePhrase, &param);
    engine->Request(EengineRequest::kUnLock, &param);
    (void)param.GetAnalyzePhraseResult();
}

// Asks with a growing buffer for up to ten rounds, locking and unlocking the engine in each, then
// walks the zero-terminated texts that follow a four-byte count.
void CcmdTrs::ReadWordCombination()
{
    CengineAccessBase* engine = GetEngineAccess();
    if (!engine)
        return;
    CengineAccessParam param;
    int size = 1024;
    bool done = false;
    for (int round = 0; round < 10 && !done; ++round) {
        param.SetWordCombinationParam(100, size, 0, 0);
        if (!engine->Request(EengineRequest::kLock, &param))
            return;
        engine->Request(EengineRequest::kWordCombination, &param);
        const int code = engine->GetResultCode();
        engine->Request(EengineRequest::kUnLock, &param);
        if (code == 0) {
            done = true;
            break;
        }
        // A first round at 1024 that reports 5000 needed leads to 10000; with nothing reported the
        // size just doubles to 2048. Capping at 1 << 23 before doubling keeps the product within
        // an int.
        int needed = 0;
        param.GetWordData(needed);
        // The engine names the room it needs; the buffer grows no further than 16 MiB.
        size = std::min(std::max(size, needed), 1 << 23) * 2;
    }
    if (!done)
        return;
    int needed = 0;
    const std::vector<char>& data = param.GetWordData(needed);
    // Fewer than four bytes cannot hold the count.
    if (data.size() < 4)
        return;
    int32_t count = 0;
    // Copied rather than read through a cast pointer, which would depend on alignment.
    std::memcpy(&count, data.data(), sizeof count);
    // The texts are walked within the bytes there are, whatever the count says.
    size_t at = 4;
    for (int32_t i = 0; i < count && at < data.size(); ++i) {
        const void* end = std::memchr(data.data() + at, 0, data.size() - at);
        if (!end)
            break;
        // Steps over the terminator: a two-character text at 4 has its zero at 6, so the next
        // starts at 7.
        at = static_cast<size_t>(static_cast<const char*>(end) - data.data()) + 1;
    }
}
