/*
 * Runs a ruby translation as a state machine: Start attaches the edit and fixes the sentence
 * range, and each call of Step then performs one state. The engine is locked once, every sentence
 * in the range passes through translate, wait and fetch, and the unlock and the closing work
 * follow. Step never leaves kWait by itself; the change to kFetch comes from outside it. Fetched
 * equivalents gather in m_equivalents in sentence order until writeResultPage turns them into one
 * page. Result codes collect in m_results, and m_nRetries starts again from 0 whenever a state
 * succeeds.
 */
#include "modules/workassist/CassignTranMgr.h"

#include "modules/cmd/CcmdEngineData.h"
#include "modules/cmd/CcmdLinks.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/data/DdataSettings.h"
#include "modules/workassist/CassignHtmlResource.h"
#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "notifex/CmsgApi.h"

#include <algorithm>
#include <array>

namespace {

// Room for 2048 bytes of visible text and a closing zero.
constexpr int kOrgBytes = 2049;
constexpr int kRubyTab = 0;
// This bit in the first word of a phrase list marks the whole list as unusable.
constexpr uint16_t kPhraseListInvalid = 0x8000;

// True for an empty text too. Only the one-byte space and the tab are blanks; a full-width space
// counts as text.
bool onlyBlanks(const char* text)
{
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t')
            return false;
    return true;
}

}  // namespace

std::string CassignTranMgr::ResultText(int code)
{
    switch (code) {
    case 0: return "訳振り処理が正常に終了しました。";
    case -1: return "訳振り処理対象の原文が空です。";
    case -2: return "原文のフレーズ情報が不正です。";
    case -3: return "訳振り対象の文が選択されていません。";
    case -4: return "翻訳処理に失敗しました。";
    case -5: return "翻訳情報の取得に失敗しました。";
    case -6: return "対訳情報の生成に失敗しました。";
    case -7: return "訳振り実行アニメーションの表示に失敗しました。";
    case -8: return "訳振り結果の表示に失敗しました。";
    case -9: return "訳振りアニメーションのHTMLファイルが見つかりません。";
    case -10: return "訳振り結果HTMLファイルの生成に失敗しました。";
    case -11: return "訳振り処理を中止しました。";
    case -12: return "翻訳エンジンが使用中です。";
    case -13: return "翻訳エンジンエラーが発生しました。";
    case -14: return "エラーが発生しました。";
    // The engine access has no English-to-Japanese engine: its own message says so.
    case EengineResult::kNoEJEngine: return CmsgApi::LoadString(CmsgApi::kNoEJEngineId);
    default: return {};
    }
}

// The base is told which states are the wait, the fetch and the outcome, and gets ResultText to
// word the codes.
CassignTranMgr::CassignTranMgr(CassignTranHost* host)
    : CtranPaneRunOn({kRubyTab, kWait, kFetch, kOutcome, 813,
                      {"訳振り対象の文書が開かれていません。", "Web検索ウィンドウに対しては、訳振りは実行できません。",
                       "文にカーソルを置き、訳振りボタンを押してください。"},
                      false, ResultText},
                     host)
{
}

void CassignTranMgr::Start(int mode)
{
    if (m_nState != kIdle || !attachActiveEdit(mode))
        return;
    // A Start turned away above does not reach these lines, so the results and equivalents of the
    // earlier run stay in place.
    m_results.clear();
    m_nRetries = 0;
    m_bPageShown = false;
    m_equivalents.RemoveAll();

    int32_t first = 0, last = 0;
    m_bCaretTaken = takeSelection(first, last, 0);
    m_nFirst = first;
    m_nLast = last;
    m_nCurrent = first;

    // A limit below 1 would refuse even one sentence with the text about several: one is allowed.
    const DtransRubiSetting* setting = host().GetSetting();
    // The upper bound holds whatever the settings say: 500 becomes 100. The range includes both
    // ends, so with a limit of 3 sentences 5 to 7 pass (7 - 5 = 2), while 5 to 8 are refused (8 -
    // 5 = 3). A refusal leaves m_nState at kIdle.
    const int limit = std::clamp(setting ? setting->MaxSentNum : 1, 1, kMaxSentences);
    if (last - first >= limit) {
        std::string text = "複数の文は訳振りできません。";
        if (limit >= 2)
            text = "選択している文が多すぎます。訳振り可能な文は" + std::to_string(limit) + "文までです。";
        CmsgApi::Shared().Display(m_pFrame->GetWindow(), CmsgType::kBox | CmsgType::kNotice, std::string_view(text));
        if (host().IsPaneVisible())
            ShowGuide();
        return;
    }

    beginRun(first, last, "訳振り開始");
    // The mark set here is taken back in end(), which must therefore be reached on the normal way
    // out. The engine itself is first asked for something in the next Step.
    host().SetAction(isEJ() ? 0 : 1, m_pFrame, 1);
    m_nState = kLock;
}

int CassignTranMgr::failureCode(int other) const
{
    return EngineFailure(m_pFrame->GetEngineAccess(), other);
}

void CassignTranMgr::nextSentence()
{
    // The comparison uses the index before the increment. For sentences 4 to 5, finishing 4 leads
    // to kTranslate with 5 current; finishing 5 leads to kUnlock.
    const int old = m_nCurrent++;
    m_nState = old < m_nLast ? kTranslate : kUnlock;
    m_nRetries = 0;
}

int CassignTranMgr::Step()
{
    if (frameClosed()) {
        // Nothing of the closed window is left to unlock or to restore.
        forgetFrame();
        return 0;
    }
    CengineAccessBase* engine = m_pFrame ? m_pFrame->GetEngineAccess() : nullptr;
    switch (m_nState) {
    case kLock:
        if (engine && engine->Request(EengineRequest::kLock, nullptr)) {
            m_nState = kTranslate;
            m_nRetries = 0;
        } else {
            // Without the lock there is nothing to give back, so kEnd is passed here; failures in
            // the translate and fetch states pass kUnlock instead.
            retryBusy(engine ? failureCode(-13) : -13, kEnd);
        }
        break;
    case kTranslate: {
        const int code = translateCurrent();
        if (code == 0) {
            m_nState = kWait;
            m_nRetries = 0;
        } else if (code == -1) {
            // An empty sentence is reported only when it is the whole run; among several it is
            // passed over without a message.
            if (m_nFirst == m_nLast)
                m_results.push_back(-1);
            nextSentence();
        } else {
            retryBusy(code, kUnlock);
        }
        break;
    }
    case kWait: m_nRetries = 0; break;
    case kFetch: {
        const int code = fetchResult();
        if (code == 0)
            nextSentence();
        else
            retryBusy(code, kUnlock);
        break;
    }
    case kUnlock:
        if (engine && engine->Request(EengineRequest::kUnLock, nullptr)) {
            m_nState = kEnd;
            m_nRetries = 0;
        } else {
            retryBusy(engine ? failureCode(-13) : -13, kEnd);
        }
        break;
    case kEnd:
        end();
        m_nState = kOutcome;
        break;
    case kOutcome: return outcomeStep();
    default: return 0;
    }
    // Non-zero tells the caller to go on stepping; only the outcome step, an idle manager or a
    // closed window can answer otherwise.
    return 1;
}

int CassignTranMgr::translateCurrent()
{
    const uint16_t numbering = m_pEdit->GetNumbering();
    // The second index is the sentence shown before this one; the first sentence has none and
    // names itself. The last two numbers are the progress, counted from 1: for sentences 4 to 6,
    // sentence 5 is 2 of 3.
    showCurrentSentence(m_nCurrent, m_nCurrent == m_nFirst ? m_nCurrent : m_nCurrent - 1, "訳振り中",
                        m_nCurrent - m_nFirst + 1, m_nLast - m_nFirst + 1);
    std::array<char, kOrgBytes> visible{};
    m_pDoc->GetVisibleText(m_nCurrent, kNSideOrg, visible.data(), kOrgBytes, numbering);
    visible.back() = '\0';
    // The visible text decides whether there is anything to translate; the text sent to the engine
    // is read separately below and may still turn out empty.
    if (visible[0] == '\0' || onlyBlanks(visible.data()))
        return -1;
    std::string source;
    if (m_pDoc->GetOrgForTrans(m_nCurrent, source, numbering) <= 0)
        return -1;
    // One leading word, which carries the invalid mark, and three words for each possible phrase.
    std::array<int16_t, 1 + 3 * kNMaxPhrases> phrases{};
    if (m_pDoc->GetPhraseList(m_nCurrent, kNSideOrg, numbering, phrases.data()) < 0
        || (static_cast<uint16_t>(phrases[0]) & kPhraseListInvalid) != 0)
        return -2;
    const uint16_t pattern = m_pDoc->GetSentPattern(m_nCurrent, numbering);
    // A Japanese-to-English pattern travels four bits higher: 0x0003 is sent as 0x0030.
    return RequestTranslation(m_pFrame->GetEngineAccess(), isEJ() ? pattern : static_cast<uint16_t>(pattern << 4),
                              source, phrases.data(), kAnswerCommandId);
}

int CassignTranMgr::fetchResult()
{
    CengineAccessBase* engine = m_pFrame->GetEngineAccess();
    CengineAccessParam param;
    if (const int code = FetchTranslation(engine, param, -5))
        return code;
    const std::vector<uint8_t>& record = param.GetTranslateInfo();
    // The requests ask about the sentence the engine translated last, so this must happen before
    // the next one is sent. The record alone serves as the second source.
    std::unique_ptr<CassignTranEquivInfo> info = BuildEquivByRequests(*engine, record, isEJ());
    if (!info)
        info = BuildEquivFromRecord(record, isEJ());
    if (!info)
        return -6;
    m_equivalents.Add(std::move(info));
    return 0;
}

void CassignTranMgr::end()
{
    endRun("訳振り終了");
    // One sentence gets its caret back at the saved side and offset; after several, the caret goes
    // to the start of the first.
    if (m_pEdit->GetNumbering() == 1) {
        if (m_nFirst == m_nLast)
            restoreCaret(m_nFirst, m_nCaretSide, m_nCaretOffset);
        else
            m_pEdit->SetCaret(m_nFirst, 0, 0);
        m_pEdit->ScrollToCaret();
    }
    clearRunRecord();
    host().SetAction(isEJ() ? 0 : 1, m_pFrame, 0);
    RefreshPane();
    // Comes last because the steps above still work through m_pEdit and m_pFrame.
    releaseEdit(m_nFirst, m_nLast);
}

void CassignTranMgr::Stop()
{
    // Only a waiting run has a translation to break off. The unlock is not done here: the state is
    // merely set, and the next Step carries it out. The range test below relies on the order of
    // the State values.
    if (m_nState == kWait) {
        if (CengineAccessBase* engine = m_pFrame->GetEngineAccess())
            engine->Request(EengineRequest::kBreakTranslate, nullptr);
    }
    // Before the lock there is nothing to unlock; the end and the outcome are under way already.
    if (m_nState == kLock)
        m_nState = kEnd;
    else if (m_nState >= kTranslate && m_nState <= kUnlock)
        m_nState = kUnlock;
    else
        return;
    m_nRetries = 0;
    m_results.push_back(-11);
}

void CassignTranMgr::writeResultPage()
{
    m_bPageShown = false;
    // The template is loaded once and kept; after a failed load it is still empty, so the next
    // page tries again. m_bPageShown stays false unless a page was really handed to the host.
    if (m_strResultTemplate.empty())
        LoadHtmlResource(m_strResultTemplate, 812);
    const DtransRubiSetting* setting = host().GetSetting();
    if (m_strResultTemplate.empty() || !setting)
        return;
    host().WritePage(MakeRubyResultPage(m_strResultTemplate, *setting, m_equivalents));
    m_bPageShown = true;
}
