/*
 * Takes a range of sentences through a small state machine, turning each sentence's translation
 * back into the original's language and keeping the answer with the sentence. Start fixes the
 * range and connects the engine; from then on each Step does one piece of work, such as asking,
 * fetching, checking or storing. Error codes collect in m_results, which the check reads to end
 * the run early and store reads to count the sentence as failed. Regular and early ends alike go
 * through finish, which gives the engines back and makes the next Start possible.
 */
#include "modules/workassist/CCnfTranMgr.h"

#include "modules/cmd/CcmdLinks.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/edit/CeditNEditBase.h"
#include "modules/workassist/CverifyTranMgr.h"
#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "notifex/CmsgApi.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr uint16_t kSkippedFlags = kNFlagTransLock | kNFlagUnnumbered | kNFlagUserLock;

// Patterns with a single %d leave b unused; a longer text would be cut at 159 bytes.
std::string format(const char* pattern, int a, int b = 0)
{
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

}  // namespace

// Without a host or an active view, during a script or while a run goes on, nothing changes. A
// failed connection is not reported here: its code goes into m_results and the next Step deals
// with it in kCheck.
void CCnfTranMgr::Start(int first, int last)
{
    if (m_nState != kIdle || !m_pHost || m_pHost->IsScriptRunning())
        return;
    CcmdFrameLink* frame = m_pHost->GetActiveFrame();
    CcmdViewLink* view = frame ? frame->GetActiveView() : nullptr;
    if (!view)
        return;
    m_nFirst = first;
    // A last before first shrinks the run to one sentence: Start(5, 2) handles only 5.
    m_nLast = std::max(first, last);
    m_nCurrent = first;
    m_nState = kStarting;
    m_results.clear();
    m_strResult.clear();
    m_nResultKind = 0;
    m_nRetries = 0;
    m_stored.clear();
    m_failed.clear();
    m_nFirstFailure = 0;
    m_pFrame = frame;
    m_pView = view;
    m_pEdit = view->GetCurrentEdit();
    // The opposite of the document's direction: an English-to-Japanese document's English goes
    // back on the Japanese-to-English engine.
    m_nIndex = isEJ() ? 1 : 0;
    m_pHost->StartTimer();
    if (m_pEdit)
        m_pEdit->BeginWaitCursor();
    DtrsRunInfo& record = view->GetTrsRunRecord();
    record.wFlags = 1;
    record.wOptionCode = 0;
    m_pEngine = nullptr;
    const int code = m_pHost->ConnectEngine(m_nIndex, m_pEngine);
    if (code == 0 && m_pEngine) {
        m_pHost->SetAction(m_nIndex, 1);
        m_nState = kTranslate;
        return;
    }
    // -13 is used when the host answered 0 but gave no connection.
    m_results.push_back(code != 0 ? code : -13);
    m_nState = kCheck;
}

// Returns 1 while the run goes on, 0 when it has ended or none was started. A sentence sent to the
// engine passes kTranslate, kWait, kFetch, kCheck and kStore; one found in the memory goes from
// kTranslate straight to kCheck.
int CCnfTranMgr::Step()
{
    switch (m_nState) {
    case kTranslate: {
        if (m_nFirst == m_nLast)
            m_pHost->Notice(format("現在%d文目で確認翻訳中", m_nCurrent));
        else
            m_pHost->Notice(format("現在%d文目で確認翻訳中、残り%d文です。", m_nCurrent, m_nLast - m_nCurrent));
        if (m_nFirst != m_nLast && m_pEdit) {
            // Only the success of GetCharPoint counts; the coordinates are thrown away.
            int32_t x = 0, y = 0;
            if (m_pEdit->GetCharPoint(m_nCurrent, 0, 0, x, y))
                m_pEdit->ScrollToSent(m_nCurrent);
        }
        const int code = translate();
        if (code == 0) {
            // A memory hit has already filled m_strResult and set kCheck; kWait would then wait
            // for an answer that was never requested.
            if (m_nState != kCheck)
                m_nState = kWait;
            m_nRetries = 0;
        } else {
            retryBusy(code, kCheck);
        }
        return 1;
    }
    // translate holds this state during the memory search, so a step arriving meanwhile does
    // nothing.
    case kMemory: return 1;
    // The step does not poll for the answer; the move to kFetch comes from outside this switch.
    case kWait: m_nRetries = 0; return 1;
    case kFetch: {
        const int code = fetch();
        if (code == 0) {
            m_nState = kCheck;
            m_nRetries = 0;
        } else {
            retryBusy(code, kCheck);
        }
        return 1;
    }
    case kCheck: {
        const bool stopped = std::find(m_results.begin(), m_results.end(), -11) != m_results.end();
        if (stopped) {
            finish("", format("%d文目で確認翻訳は中止されました。", m_nCurrent));
            return 0;
        }
        // Without the engine, or with parameters that cannot be made, no sentence can succeed.
        const bool hopeless = std::any_of(m_results.begin(), m_results.end(), [](int code) {
            return code == -13 || code == -14 || code == EengineResult::kNoEJEngine;
        });
        // Once a sentence has been stored, such a code no longer ends the run: it goes on to the
        // last sentence, and finishedText names the failed ones.
        if (hopeless && m_stored.empty()) {
            finish("", CverifyTranMgr::ResultText(m_results.front()));
            return 0;
        }
        m_nState = kStore;
        return 1;
    }
    case kStore: {
        store();
        // Cleared after store has read them, or this sentence's failure would be charged to the
        // next one.
        m_results.clear();
        // In a run over 3 to 5, old is 3 and then 4 for the passes that go on; at 5 the run ends.
        const int old = m_nCurrent++;
        if (old < m_nLast) {
            m_nState = kTranslate;
            return 1;
        }
        if (m_nFirst != m_nLast && m_pEdit)
            m_pEdit->ScrollToSent(m_nFirst);
        finish("確認翻訳", finishedText());
        return 0;
    }
    default: return 0;
    }
}

// For 3 to 5 with only sentence 4 failed, the range text is followed by （4文目は確認翻訳できませんでした。）.
std::string CCnfTranMgr::finishedText() const
{
    std::string failed;
    for (int sentence : m_failed)
        failed += (failed.empty() ? "" : "、") + std::to_string(sentence);
    if (!failed.empty())
        failed = "（" + failed + "文目は確認翻訳できませんでした。）";
    // Nothing was stored: the engine's failure, never that the run succeeded.
    if (m_stored.empty())
        return CverifyTranMgr::ResultText(m_nFirstFailure == EengineResult::kNoEJEngine ? m_nFirstFailure : -13) + failed;
    const std::string done = m_nFirst == m_nLast ? format("%d文目を確認翻訳しました。", m_nFirst)
                                                 : format("%d文目から%d文目まで確認翻訳しました。", m_nFirst, m_nLast);
    return done + failed;
}

// Returns 0 both when the engine has been asked and when the memory had the answer; the caller
// tells them apart by m_nState. Other values are the reason the sentence was not sent, such as -7
// for a locked one and -1 for an empty translation.
int CCnfTranMgr::translate()
{
    if (!m_pEngine)
        return -13;
    CdataNBase* doc = m_pEdit ? m_pEdit->GetDoc() : nullptr;
    if (!doc)
        return -13;
    const uint16_t numbering = m_pEdit->GetNumbering();
    if (doc->GetSentFlags(m_nCurrent, numbering) & kSkippedFlags)
        return -7;
    if (!m_nQuiet) {
        // Sentence 4 of the range 3 to 5 shows as 2 of 3.
        if (m_nFirst != m_nLast)
            m_pFrame->ShowProgress("確認翻訳", m_nCurrent - m_nFirst + 1, m_nLast - m_nFirst + 1, false, 3000);
        else
            m_pFrame->ShowProgress("確認翻訳", m_nFirst, m_nFirst, false, 3000);
    }
    std::string text;
    if (doc->GetTrnForTrans(m_nCurrent, text, numbering) <= 0 || text.empty())
        return -1;
    std::array<int16_t, 1 + 3 * kNMaxPhrases> phrases{};
    if (doc->GetPhraseList(m_nCurrent, kNSideTrn, numbering, phrases.data()) < 0)
        phrases[0] = 0;
    DtrsRunInfo& record = m_pView->GetTrsRunRecord();
    // A sentence with phrases of its own bypasses the memory and goes to the engine together with
    // them; a requested stop also bypasses the memory.
    CcmdTrmLink* memory = phrases[0] > 0 || (record.wFlags & DtrsRunInfo::kStopRequested) ? nullptr : m_pHost->GetMemory();
    if (memory) {
        m_nState = kMemory;
        record.wFlags |= DtrsRunInfo::kMemoryPending;
        DtranMemoryHit hit;
        const bool found =
            SearchTranMemory(*memory, m_pEngine, text, m_pHost->GetMemorySearchFlags(m_nIndex), phrases.data(), hit);
        record.wFlags &= static_cast<uint16_t>(~DtrsRunInfo::kMemoryPending);
        m_nState = kTranslate;
        if (found) {
            m_strResult = hit.text;
            m_nResultKind = hit.kind;
            m_nState = kCheck;
            return 0;
        }
    }
    return RequestTranslation(m_pEngine, 0, text, phrases.data(), kAnswerCommandId);
}

int CCnfTranMgr::fetch()
{
    CengineAccessParam param;
    if (const int code = FetchTranslation(m_pEngine, param, -13))
        return code;
    m_strResult = param.GetTranslateText();
    // An earlier memory hit may have left its kind here.
    m_nResultKind = 0;
    return 0;
}

// Any code in m_results, a missing document or a refused SetText puts the sentence into m_failed.
// Only the first code of the run is kept, for the closing notice when nothing was stored.
void CCnfTranMgr::store()
{
    CdataNBase* doc = m_pEdit ? m_pEdit->GetDoc() : nullptr;
    if (!m_results.empty() || !doc) {
        m_failed.push_back(m_nCurrent);
        if (m_nFirstFailure == 0 && !m_results.empty())
            m_nFirstFailure = m_results.front();
        return;
    }
    const uint16_t numbering = m_pEdit->GetNumbering();
    if (doc->SetText(m_nCurrent, kNSideConf, m_strResult.c_str(), numbering, 1, 1) == kNOk) {
        doc->FlushCurSent();
        doc->SetModified();
        m_stored.push_back(m_nCurrent);
        m_pEdit->RepaintSent(m_nCurrent);
    } else {
        m_failed.push_back(m_nCurrent);
    }
}

// Resets m_nCurrent, so callers format their notice before the call. m_stored and m_failed stay
// readable until the next Start.
void CCnfTranMgr::finish(const std::string& caption, const std::string& notice)
{
    if (!notice.empty())
        m_pHost->Notice(notice);
    if (m_pFrame)
        m_pFrame->ShowProgress(caption, -1, -1, true, 3000);
    // Start sets the action to 1 only with a connection, so only this branch takes it back; the
    // wait cursor and the flags are undone either way.
    if (m_pEngine) {
        if (m_pEdit)
            m_pEdit->EndWaitCursor();
        DtrsRunInfo& record = m_pView->GetTrsRunRecord();
        record.wFlags = 0;
        record.wOptionCode = 0;
        m_pHost->SetAction(m_nIndex, 0);
    } else if (m_pEdit) {
        m_pEdit->EndWaitCursor();
        m_pView->GetTrsRunRecord().wFlags = 0;
    }
    m_pHost->ReleaseEngines();
    m_pEngine = nullptr;
    m_nCurrent = 0;
    m_nState = kIdle;
}

// Breaks the engine's work and leaves -11 for the next Step, which finds it in kCheck and finishes
// the run with the notice.
void CCnfTranMgr::Stop()
{
    if (m_nState == kIdle || !m_pEngine)
        return;
    m_pEngine->Request(EengineRequest::kBreakTranslate, nullptr);
    m_nState = kCheck;
    m_nRetries = 0;
    m_results.push_back(-11);
}

// A missing link anywhere between the host and the pair editor answers false.
bool CCnfTranMgr::ActiveEditShowsConfirmation() const
{
    CcmdFrameLink* frame = m_pHost ? m_pHost->GetActiveFrame() : nullptr;
    CcmdViewLink* view = frame ? frame->GetActiveView() : nullptr;
    CcmdEditLink* edit = view ? view->GetCurrentEdit() : nullptr;
    CeditNEditBase* editor = edit ? edit->GetPairEditor() : nullptr;
    return editor && editor->IsThreeLine();
}
