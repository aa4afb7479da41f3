/*
 * Common mechanics for translation runs that advance in small steps: asking the engine, counting
 * busy retries, and taking the editor and the work-assist pane into and out of a run. A pane run
 * calls attachActiveEdit first, because the selection, caret and record methods use the pointers
 * it stores without checking them. beginRun and endRun then bracket the engine work, and m_nState
 * carries the run from one step to the next. Failures collect in m_results; showOutcome reads that
 * list, and an empty one leads to the result page.
 */
#include "modules/workassist/CtranStepRun.h"

#include "modules/cmd/CcmdEngineData.h"
#include "modules/cmd/CcmdLinks.h"
#include "modules/data/CdataNBase.h"
#include "modules/workassist/CassignHtmlResource.h"
#include "modules/workassist/CassignTranEquiv.h"
#include "codepage/CodePage.h"
#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "notifex/CmsgApi.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kResultBufferSize = 2048;
constexpr int kMemoryBufferSize = 4096;
constexpr int kSelectionMarkRange = 0x20;

std::string toSjis(const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, out);
    return out;
}

}  // namespace

// A null engine counts as code 0 and so ends in `other`, as does an engine code not singled out
// here. Callers pass the code of their own step, for example -4 for a request and -5 for a fetch.
int CtranStepRun::EngineFailure(const CengineAccessBase* engine, int other)
{
    const int code = engine ? engine->GetResultCode() : 0;
    if (code == EengineResult::kBusy)
        return -12;
    if (code == EengineResult::kNoEJEngine)
        return EengineResult::kNoEJEngine;
    return other;
}

bool CtranStepRun::isEJ() const { return m_pFrame && m_pFrame->GetTranKind() == 0; }

bool CtranStepRun::retryBusy(int code, int failState)
{
    // The counter moves only on -12, since the condition short-circuits. With a limit of 20, the
    // twentieth busy answer still returns true and leaves the state alone, so the same step runs
    // again; the twenty-first is recorded and sends the run to `failState`. The caller must zero
    // m_nRetries when a step succeeds, or old busy answers would count against the next step.
    if (code == -12 && ++m_nRetries <= kMaxRetries)
        return true;
    m_results.push_back(code);
    m_nState = failState;
    m_nRetries = 0;
    return false;
}

bool SearchTranMemory(CcmdTrmLink& memory, CengineAccessBase* engine, const std::string& text, int flags,
                      int16_t* phrases, DtranMemoryHit& hit)
{
    std::array<char, kMemoryBufferSize> found{};
    if (memory.TMSrch2(engine, text.c_str(), found.data(), kMemoryBufferSize, flags, phrases, hit.phrases.data()) != 0)
        return false;
    // Guarantees an end to the string copied next, even if the search filled the whole buffer.
    found.back() = '\0';
    hit.text = found.data();
    hit.kind = memory.TMGetTranType();
    return true;
}

int RequestTranslation(CengineAccessBase* engine, uint16_t pattern, const std::string& text, const int16_t* phrases,
                       unsigned commandId)
{
    CengineAccessParam param;
    param.SetTranslateOriginalText(pattern, text);
    param.SetTranslatePhraseOrg(phrases);
    param.SetTranslateCmdID(commandId);
    if (engine && engine->Request(EengineRequest::kTranslate, &param))
        return 0;
    return engine ? CtranStepRun::EngineFailure(engine, -4) : -4;
}

int FetchTranslation(CengineAccessBase* engine, CengineAccessParam& param, int noEngine)
{
    param.SetTranslateBufferSize(kResultBufferSize);
    if (!engine)
        return noEngine;
    if (!engine->Request(EengineRequest::kTranslateResult, &param))
        return CtranStepRun::EngineFailure(engine, -5);
    return 0;
}

bool CtranPaneRun::IsTabShown() const
{
    CtranPaneHost& host = paneHost();
    return host.HasPane() && host.IsPaneVisible() && host.GetActiveTab() == m_setup.tab;
}

void CtranPaneRun::ShowGuide()
{
    CcmdFrameLink* frame = paneHost().GetActiveFrame();
    if (!frame)
        writeMessage(m_setup.guide.noDocument);
    else if (paneHost().IsHtmlFrame(frame))
        writeMessage(m_setup.guide.htmlFrame);
    else
        writeMessage(m_setup.guide.guide);
}

void CtranPaneRun::RefreshPane()
{
    if (!paneHost().HasPane() || !paneHost().IsPaneVisible())
        return;
    if (m_bPageShown)
        writeResultPage();
    else
        ShowGuide();
}

bool CtranPaneRun::attachActiveEdit(int mode)
{
    CcmdFrameLink* frame = paneHost().GetActiveFrame();
    if (!frame || !paneHost().HasPane())
        return false;
    if (mode == 1 && !IsTabShown())
        return false;
    CcmdViewLink* view = frame->GetActiveView();
    CcmdEditLink* edit = view ? view->GetCurrentEdit() : nullptr;
    CdataNBase* doc = edit ? edit->GetDoc() : nullptr;
    if (!doc)
        return false;
    // The members change only after the last check, so a refused start leaves the earlier pointers
    // as they were.
    m_nMode = mode;
    m_pFrame = frame;
    m_pView = view;
    m_pEdit = edit;
    m_pDoc = doc;
    return true;
}

bool CtranPaneRun::takeSelection(int32_t& first, int32_t& last, int noCaretSide)
{
    uint32_t flags = 0;
    m_pEdit->GetSelection(first, last, flags);
    m_nCaretSide = noCaretSide;
    m_nCaretOffset = 0;
    // Only a non-zero flag word without bit 0x20 is a real selection. Flags of 0x21, for example,
    // fall through to the caret, and GetCaret then overwrites `first`, so the range becomes that
    // one sentence.
    if (flags != 0 && (flags & kSelectionMarkRange) == 0)
        return false;
    int32_t offset = 0;
    uint16_t side = 0;
    m_pEdit->GetCaret(first, offset, side);
    last = first;
    m_nCaretSide = side;
    m_nCaretOffset = offset;
    return true;
}

void CtranPaneRun::beginRun(int32_t first, int32_t last, const std::string& caption)
{
    CtranPaneHost& host = paneHost();
    if (!host.IsPaneVisible())
        host.ShowPane();
    host.ShowAnimation();
    host.StartTimer();
    m_pEdit->BeginWaitCursor();
    DtrsRunInfo& record = m_pView->GetTrsRunRecord();
    // Assigned rather than or-ed in, so bits left by an earlier run do not carry into this one.
    record.wFlags = 1;
    record.wOptionCode = 0;
    if (m_nMode == 0) {
        host.SetActiveTab(m_setup.tab);
        m_pEdit->SelectRange(first, last);
        host.SetOrgOnlySelection(m_pEdit, true);
        m_pEdit->RedrawRange(first, last);
        m_pFrame->ShowProgress(caption, 0, 0, false, 3000);
        m_pFrame->AnimateIcon(1);
    }
}

void CtranPaneRun::endRun(const std::string& caption)
{
    if (m_nMode == 0) {
        m_pFrame->ShowProgress(caption, 1, 1, false, 3000);
        m_pFrame->AnimateIcon(0);
    }
    // beginRun starts the wait cursor in both modes, so it has to end outside the mode 0 branch.
    m_pEdit->EndWaitCursor();
    m_pEdit->ClearMarks();
}

void CtranPaneRun::restoreCaret(int sentence, int side, int offset)
{
    // The remembered offset may have been taken inside a double-byte character: the caret goes
    // back to its lead byte.
    offset = std::max(0, offset);
    if (const char* text = m_pDoc->GetText(sentence, static_cast<uint16_t>(side), 1)) {
        const int length = static_cast<int>(std::strlen(text));
        offset = std::min(offset, length);
        int i = 0;
        // Walks whole characters from the start, since a trail byte cannot be told apart on its
        // own. With a one-byte character followed by a two-byte one, offset 2 stops at 1, because
        // 1 + 2 passes it. A lead byte that ends the text counts as one byte.
        while (i < offset) {
            const int width = IsSjisLeadByte(static_cast<uint8_t>(text[i])) && i + 1 < length ? 2 : 1;
            if (i + width > offset)
                break;
            i += width;
        }
        offset = i;
    }
    m_pEdit->SetCaret(sentence, offset, static_cast<uint16_t>(side));
}

void CtranPaneRun::clearRunRecord()
{
    DtrsRunInfo& record = m_pView->GetTrsRunRecord();
    record.wFlags = 0;
    record.wOptionCode = 0;
}

void CtranPaneRun::releaseEdit(int first, int last)
{
    paneHost().SetOrgOnlySelection(m_pEdit, false);
    m_pEdit->RedrawRange(first, last);
    paneHost().ActivateEdit(m_pEdit);
}

bool CtranPaneRun::frameClosed() const
{
    return m_nState != 0 && m_nState != m_setup.outcomeState && m_pFrame && !paneHost().IsFrameLive(m_pFrame);
}

// Drops the pointers without calling through them, as the objects behind them may be gone already.
void CtranPaneRun::forgetFrame()
{
    m_pFrame = nullptr;
    m_pView = nullptr;
    m_pEdit = nullptr;
    m_pDoc = nullptr;
    m_nState = 0;
}

void CtranPaneRun::showCurrentSentence(int32_t sentence, int32_t redrawFrom, const char* caption, int32_t position,
                                       int32_t range)
{
    if (m_nMode != 0)
        return;
    m_pEdit->ClearTempMark();
    m_pEdit->SetTrsCurSent(sentence);
    m_pEdit->SetCaret(sentence, 0, 0);
    if (m_pEdit->ScrollToSent(sentence))
        m_pEdit->RedrawRange(redrawFrom, sentence);
    m_pFrame->ShowProgress(caption, position, range, false, 0);
}

int CtranPaneRun::outcomeStep()
{
    showOutcome();
    // showOutcome may have changed the state: it goes idle itself before a message box, and a run
    // started meanwhile has its own state. Only an untouched outcome state is reset.
    if (m_nState == m_setup.outcomeState)
        m_nState = 0;
    return 0;
}

void CtranPaneRun::showOutcome()
{
    if (m_results.empty()) {
        if (!paneHost().IsPaneVisible())
            paneHost().ShowPane();
        writeResultPage();
        return;
    }
    // Only the first failure is told: with -4 followed by -11, the text for -4 is shown.
    const std::string text = m_setup.resultText(m_results.front());
    if (text.empty())
        return;
    if (paneHost().IsPaneVisible()) {
        // Forgetting the last message makes the outcome appear even when its text equals the one
        // written before.
        m_strLastMessage.clear();
        writeMessage(text);
    } else {
        // Idle is set before the box, so code that runs while Display is at work finds the run
        // finished.
        m_nState = 0;
        CmsgApi::Shared().Display(m_pFrame ? m_pFrame->GetWindow() : nullptr, CmsgType::kBox | CmsgType::kNotice,
                                  std::string_view(text));
    }
}

void CtranPaneRun::writeMessage(const std::string& text)
{
    // Compares the text as passed, before conversion and escaping, because that form is remembered
    // below. An empty remembered text never holds back a write.
    if (m_setup.skipRepeatedMessage && !m_strLastMessage.empty() && m_strLastMessage == text)
        return;
    // Loaded on first use and kept. If it stays empty, nothing is written and the next message
    // tries again.
    if (m_strMessageTemplate.empty())
        LoadHtmlResource(m_strMessageTemplate, m_setup.messageTemplate);
    if (m_strMessageTemplate.empty())
        return;
    std::string sjis = toSjis(text);
    EscapeAngleBrackets(sjis);
    paneHost().WritePage(FormatHtmlTemplate(m_strMessageTemplate, {sjis}));
    if (m_setup.skipRepeatedMessage)
        m_strLastMessage = text;
}
