/*
 * Translates the translation of one sentence back into its source language, as a state machine
 * driven by repeated Step calls. Start prepares the window and the engine; the steps then go
 * through translating, waiting and fetching to the end and outcome states. OnEngineAnswer moves
 * the run from waiting to fetching, while a hit in the translation memory skips both. Failures and
 * Stop lead to the end state as well. m_strResult, m_phrases and m_nResultKind carry the result
 * from either source to writeResultPage.
 */
#include "modules/workassist/CverifyTranMgr.h"

#include "modules/cmd/CcmdEngineData.h"
#include "modules/cmd/CcmdLinks.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/workassist/CassignHtmlResource.h"
#include "modules/workassist/CassignTranEquiv.h"
#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "notifex/CmsgApi.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kResultTemplate = 863;
constexpr int kMessageTemplate = 859;

}  // namespace

std::string CverifyTranMgr::ResultText(int code)
{
    switch (code) {
    case 0: return "逆翻訳処理が正常に終了しました。";
    case -1: return "逆翻訳対象の訳文が空です。";
    case -2: return "訳文のフレーズ情報が不正です。";
    case -3: return "逆翻訳対象の文が選択されていません。";
    case -4: return "翻訳処理に失敗しました。";
    case -5: return "翻訳情報の取得に失敗しました。";
    case -7: return "逆翻訳の実行アニメーションの表示に失敗しました。";
    case -8: return "逆翻訳の結果の表示に失敗しました。";
    case -9: return "逆翻訳アニメーションのHTMLファイルが見つかりません。";
    case -10: return "逆翻訳結果HTMLファイルの生成に失敗しました。";
    case -11: return "逆翻訳を中止しました。";
    case -12: return "翻訳エンジンが使用中です。";
    case -13: return "翻訳エンジンエラーが発生しました。";
    case -14: return "エラーが発生しました。";
    // Back-translating the English of a Japanese-to-English document needs the English-to-Japanese
    // engine, which is not installed: the engine's own message would speak of opening English
    // documents, which is not what the translator did.
    case EengineResult::kNoEJEngine: return kNoBackTranslationEngine;
    default: return {};
    }
}

CverifyTranMgr::CverifyTranMgr(CverifyTranHost* host)
    : CtranPaneRunOn({kVerifyTab, kWait, kFetch, kOutcome, kMessageTemplate,
                      {"逆翻訳の対象の文書が開かれていません。", "Web検索ウィンドウに対しては、逆翻訳は実行できません。",
                       "文にカーソルを置き、逆翻訳ボタンを押してください。"},
                      true, ResultText},
                     host)
{
}

void CverifyTranMgr::Start(int mode)
{
    // attachActiveEdit comes last because it overwrites the stored window pointers, which a start
    // refused during a run must not touch.
    if (m_nState != kIdle || host().IsScriptRunning() || !attachActiveEdit(mode))
        return;
    m_nState = kStarting;
    m_results.clear();
    m_strResult.clear();
    m_phrases.clear();
    m_nResultKind = 0;
    m_nRetries = 0;
    // The engine runs opposite to the document: an English-to-Japanese window needs index 1,
    // Japanese into English.
    m_nIndex = isEJ() ? 1 : 0;

    int32_t first = 0, last = 0;
    takeSelection(first, last, -1);
    // Only the first sentence is translated. With sentences 3 to 5 selected, 3 is translated back,
    // and the last one only bounds the highlighting and redrawing.
    m_nCurrent = first;
    m_nLast = last;

    beginRun(first, last, "逆翻訳開始");
    m_pEngine = nullptr;
    const int code = host().ConnectEngine(m_nIndex, m_pEngine);
    if (code == 0)
        host().SetAction(m_nIndex, 1);
    if (code != 0) {
        m_results.push_back(code);
        m_nState = kEnd;
    } else {
        m_nState = kTranslate;
    }
}

// Answers 1 to be called again and 0 when the run is over.
int CverifyTranMgr::Step()
{
    if (frameClosed()) {
        // Nothing of the closed window is left to restore.
        if (m_pEngine)
            host().SetAction(m_nIndex, 0);
        forgetFrame();
        return 0;
    }
    switch (m_nState) {
    case kTranslate: {
        const int code = translate();
        if (code == 0) {
            // A memory hit has already set kEnd inside translate. Overwriting it with kWait would
            // leave the run waiting for an engine answer that was never requested.
            if (m_nState != kEnd)
                m_nState = kWait;
            m_nRetries = 0;
        } else {
            retryBusy(code, kEnd);
        }
        break;
    }
    // Set only while translate searches the memory, so a Step call that arrives during the search
    // does nothing and asks for another.
    case kMemory: break;
    // Nothing to poll here: OnEngineAnswer moves the state on.
    case kWait: m_nRetries = 0; break;
    case kFetch: {
        const int code = fetch();
        if (code == 0) {
            m_nState = kEnd;
            m_nRetries = 0;
        } else {
            retryBusy(code, kEnd);
        }
        break;
    }
    case kEnd:
        end();
        m_nState = kOutcome;
        break;
    case kOutcome: return outcomeStep();
    default: return 0;
    }
    return 1;
}

int CverifyTranMgr::translate()
{
    if (!m_pEngine)
        return -13;
    const uint16_t numbering = m_pEdit->GetNumbering();
    showCurrentSentence(m_nCurrent, m_nCurrent, "逆翻訳中", 1, 1);
    std::string text;
    if (m_pDoc->GetTrnForTrans(m_nCurrent, text, numbering) <= 0 || text.empty())
        return -1;
    std::array<int16_t, 1 + 3 * kNMaxPhrases> phrases{};
    // The first entry is the phrase count, so zeroing it discards whatever a failed call left in
    // the array.
    if (m_pDoc->GetPhraseList(m_nCurrent, kNSideTrn, numbering, phrases.data()) < 0)
        phrases[0] = 0;

    DtrsRunInfo& record = m_pView->GetTrsRunRecord();
    // The memory is asked only for a sentence without phrases of its own and while no stop is
    // requested. A sentence with phrases goes straight to the engine with them.
    CcmdTrmLink* memory = phrases[0] > 0 || (record.wFlags & DtrsRunInfo::kStopRequested) ? nullptr : host().GetMemory();
    if (memory) {
        m_nState = kMemory;
        record.wFlags |= DtrsRunInfo::kMemoryPending;
        // The direction is switched for this one search and then set to the document's own, hit or
        // miss. In an English-to-Japanese window it is 1 during the search and 0 after it.
        host().SetMemoryDirection(m_nIndex);
        DtranMemoryHit hit;
        const bool found =
            SearchTranMemory(*memory, m_pEngine, text, host().GetMemorySearchFlags(m_nIndex), phrases.data(), hit);
        host().SetMemoryDirection(isEJ() ? 0 : 1);
        record.wFlags &= static_cast<uint16_t>(~DtrsRunInfo::kMemoryPending);
        // Restored before the result is judged, so that a miss goes on to the engine request and
        // Step can then move to kWait.
        m_nState = kTranslate;
        if (found) {
            m_strResult = hit.text;
            m_nResultKind = hit.kind;
            if ((m_nResultKind & kVerifyMemoryPhraseKinds) && hit.phrases[0] > 0) {
                // The count comes from the memory, so it is capped to the record's capacity before
                // it sets the copy length. With 2 phrases, 1 + 3 * 2 = 7 values are copied.
                const size_t count = std::min<size_t>(static_cast<size_t>(hit.phrases[0]), kNMaxPhrases);
                m_phrases = VerifyPhrasesFromMemory(
                    m_strResult, std::vector<int16_t>(hit.phrases.begin(), hit.phrases.begin() + 1 + 3 * count));
            }
            m_nState = kEnd;
            return 0;
        }
    }
    return RequestTranslation(m_pEngine, 0, text, phrases.data(), kAnswerCommandId);
}

int CverifyTranMgr::fetch()
{
    CengineAccessParam param;
    if (const int code = FetchTranslation(m_pEngine, param, -13))
        return code;
    // An engine result leaves m_nResultKind at the 0 set by Start; only a memory hit assigns it.
    m_strResult = param.GetTranslateText();
    m_phrases = VerifyPhrasesFromEngine(param.GetTranslatePhraseTrs());
    return 0;
}

void CverifyTranMgr::end()
{
    if (!m_pEngine)
        return;
    endRun("逆翻訳終了");
    if (m_pEdit->GetNumbering() == 1) {
        // A selection leaves the caret at the start of its first sentence; a caret goes back where
        // it was.
        restoreCaret(m_nCurrent, std::max(0, m_nCaretSide), m_nCaretOffset);
        m_pEdit->ScrollToCaret();
    }
    clearRunRecord();
    m_strLastMessage.clear();
    // The blank message page takes the place of the animation until the next step shows the
    // outcome.
    writeMessage("");
    host().SetAction(m_nIndex, 0);
    releaseEdit(m_nCurrent, m_nLast);
}

// Only notes the cancellation; restoring the editor is left to the next Step, which finds kEnd.
void CverifyTranMgr::Stop()
{
    if (m_nState == kIdle || m_nState == kOutcome || !m_pEngine)
        return;
    // In the waiting state a request is outstanding at the engine and has to be broken off.
    if (m_nState == kWait)
        m_pEngine->Request(EengineRequest::kBreakTranslate, nullptr);
    m_nState = kEnd;
    m_nRetries = 0;
    // Appended, so a failure recorded earlier stays first and is the one shown.
    m_results.push_back(-11);
}

void CverifyTranMgr::writeResultPage()
{
    m_bPageShown = false;
    // The result page replaces the message in the tab, so the next message must be written even if
    // its text is unchanged.
    m_strLastMessage.clear();
    if (m_strResultTemplate.empty())
        LoadHtmlResource(m_strResultTemplate, kResultTemplate);
    const DverifyPageStyle* style = host().GetPageStyle();
    const std::string styleText = style ? VerifyStyleText(*style, m_nResultKind) : std::string();
    if (!styleText.empty() && !m_strResultTemplate.empty()) {
        const int16_t untranslated = isEJ() ? kVerifyUntranslatedEJ : kVerifyUntranslatedJE;
        const std::string body = VerifyTaggedText(m_strResult, m_phrases, m_nResultKind, untranslated);
        host().WritePage(FormatHtmlTemplate(m_strResultTemplate, {styleText, body}));
    }
    m_bPageShown = true;
}
