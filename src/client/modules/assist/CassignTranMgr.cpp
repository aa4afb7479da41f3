/*
 * Drives the translation of the selected sentences as a state machine and shows the collected
 * equivalents as a page in the host's pane. Start checks the selection, fills the run's members
 * and enters kLock; each Step then does one piece of work: lock the engine, translate and fetch
 * each sentence, unlock, restore the editor, show the outcome. Between translate and fetch the run
 * rests in kWait until OnEngineAnswer moves it on. Failures gather in m_results, whose first code
 * picks the message. An engine that was locked gets its unlock request after a failure or a Stop
 * as well, except when the window has gone.
 */
#include "modules/assist/CassignTranMgr.h"

#include "modules/assist/CassignHtmlResource.h"
#include "modules/cmd/CcmdEngineData.h"
#include "modules/cmd/CcmdLinks.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/data/DdataSettings.h"
#include "codepage/CodePage.h"
#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "notifex/CmsgApi.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int kOrgBytes = 2049;
constexpr int kResultBufferSize = 2048;
constexpr int kRubyTab = 0;
constexpr int kSelectionMarkRange = 0x20;
constexpr uint16_t kPhraseListInvalid = 0x8000;

std::string toSjis(const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, out);
    return out;
}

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

namespace {

// The host of a manager without windows: no pane, no window, nothing to show.
class CassignTranNoHost : public CassignTranHost {
public:
    CcmdFrameLink* GetActiveFrame() override { return nullptr; }
    const DtransRubiSetting* GetSetting() override { return nullptr; }
    bool HasPane() override { return false; }
    bool IsPaneVisible() override { return false; }
    void ShowPane() override {}
    int GetActiveTab() override { return -1; }
    void SetActiveTab(int) override {}
    void ShowAnimation() override {}
    void StartTimer() override {}
    void WritePage(const std::string&) override {}
    void SetAction(int, CcmdFrameLink*, int) override {}
};

}  // namespace

// Without a host the shared empty one answers, whose null frame makes Start return at once; so no
// caller tests for null.
CassignTranHost& CassignTranMgr::host() const
{
    static CassignTranNoHost none;
    return m_pHost ? *m_pHost : none;
}

bool CassignTranMgr::isEJ() const { return m_pFrame && m_pFrame->GetTranKind() == 0; }

bool CassignTranMgr::IsTabShown() const
{
    return host().HasPane() && host().IsPaneVisible() && host().GetActiveTab() == kRubyTab;
}

void CassignTranMgr::Start(int mode)
{
    if (m_nState != kIdle)
        return;
    CcmdFrameLink* frame = host().GetActiveFrame();
    if (!frame || !host().HasPane())
        return;
    // Mode 1 runs only while its tab can be seen; mode 0 brings the tab up itself further down.
    if (mode == 1 && !IsTabShown())
        return;
    CcmdViewLink* view = frame->GetActiveView();
    CcmdEditLink* edit = view ? view->GetCurrentEdit() : nullptr;
    CdataNBase* doc = edit ? edit->GetDoc() : nullptr;
    if (!doc)
        return;

    // The earlier run's results go before the sentence limit is tested, so a refused run clears
    // them too and a visible pane falls back to the guide.
    m_results.clear();
    m_nRetries = 0;
    m_bPageShown = false;
    m_equivalents.RemoveAll();
    m_nMode = mode;
    m_pFrame = frame;
    m_pView = view;
    m_pEdit = edit;
    m_pDoc = doc;

    int32_t first = 0, last = 0;
    uint32_t flags = 0;
    edit->GetSelection(first, last, flags);
    // Without a selection, or with bit 0x20 set in its flags, the run covers just the caret's
    // sentence, and side and offset are kept for end() to put the caret back.
    m_bCaretTaken = flags == 0 || (flags & kSelectionMarkRange) != 0;
    m_nCaretSide = 0;
    m_nCaretOffset = 0;
    if (m_bCaretTaken) {
        int32_t offset = 0;
        uint16_t side = 0;
        edit->GetCaret(first, offset, side);
        last = first;
        m_nCaretSide = side;
        m_nCaretOffset = offset;
    }
    m_nFirst = first;
    m_nLast = last;
    m_nCurrent = first;

    // A limit below 1 would refuse even one sentence with the text about several: one is allowed.
    const DtransRubiSetting* setting = host().GetSetting();
    const int limit = std::clamp(setting ? setting->MaxSentNum : 1, 1, kMaxSentences);
    // The test is on the difference: with a limit of 3, sentences 4 to 6 pass (6 - 4 = 2) and 4 to
    // 7 are refused (3).
    if (last - first >= limit) {
        std::string text = "複数の文は訳振りできません。";
        if (limit >= 2)
            text = "選択している文が多すぎます。訳振り可能な文は" + std::to_string(limit) + "文までです。";
        CmsgApi::Shared().Display(frame->GetWindow(), CmsgType::kBox | CmsgType::kNotice, std::string_view(text));
        if (host().IsPaneVisible())
            ShowGuide();
        return;
    }

    if (!host().IsPaneVisible())
        host().ShowPane();
    host().ShowAnimation();
    host().StartTimer();
    // From here on the editor is altered; end() takes back the wait cursor, the record's flags,
    // the selection mode and the action state, so a run that gets this far has to pass through
    // kEnd while its window lives.
    edit->BeginWaitCursor();
    DtrsRunInfo& record = view->GetTrsRunRecord();
    record.wFlags = 1;
    record.wOptionCode = 0;
    if (mode == 0) {
        host().SetActiveTab(kRubyTab);
        edit->SelectRange(first, last);
        host().SetOrgOnlySelection(edit, true);
        edit->RedrawRange(first, last);
        frame->ShowProgress("訳振り開始", 0, 0, false, 3000);
        frame->AnimateIcon(1);
    }
    host().SetAction(isEJ() ? 0 : 1, frame, 1);
    m_nState = kLock;
}

// Reads the engine's current result code, so it belongs right after the failed request. Busy
// becomes -12, which retryBusy may repeat; a missing English-to-Japanese engine keeps its code for
// ResultText; anything else is reported as the caller's own code.
int CassignTranMgr::failureCode(int other) const
{
    CengineAccessBase* engine = m_pFrame->GetEngineAccess();
    const int code = engine ? engine->GetResultCode() : 0;
    if (code == EengineResult::kBusy)
        return -12;
    if (code == EengineResult::kNoEJEngine)
        return EengineResult::kNoEJEngine;
    return other;
}

// True leaves m_nState alone, so the next Step repeats the same request. Only -12 is repeated,
// kMaxRetries times at most; after that, or with another code, the code is recorded and the run
// goes to failState.
bool CassignTranMgr::retryBusy(int code, int failState)
{
    if (code == -12 && ++m_nRetries <= kMaxRetries)
        return true;
    m_results.push_back(code);
    m_nState = failState;
    m_nRetries = 0;
    return false;
}

void CassignTranMgr::nextSentence()
{
    // The index before the increment decides: for sentences 3 and 4, leaving 3 gives kTranslate
    // with m_nCurrent 4, and leaving 4 gives kUnlock.
    const int old = m_nCurrent++;
    m_nState = old < m_nLast ? kTranslate : kUnlock;
    m_nRetries = 0;
}

// Does the work of the current state and returns 1 while more is to come, 0 once the run is over.
// Failures after the lock lead to kUnlock, failures of the lock or unlock itself to kEnd, so the
// editor is restored either way.
int CassignTranMgr::Step()
{
    if (m_nState != kIdle && m_nState != kOutcome && m_pFrame && !host().IsFrameLive(m_pFrame)) {
        // The window closed under the run: nothing of it is left to unlock or to restore.
        m_pFrame = nullptr;
        m_pView = nullptr;
        m_pEdit = nullptr;
        m_pDoc = nullptr;
        m_nState = kIdle;
        return 0;
    }
    CengineAccessBase* engine = m_pFrame ? m_pFrame->GetEngineAccess() : nullptr;
    switch (m_nState) {
    case kLock:
        if (engine && engine->Request(EengineRequest::kLock, nullptr)) {
            m_nState = kTranslate;
            m_nRetries = 0;
        } else {
            retryBusy(engine ? failureCode(-13) : -13, kEnd);
        }
        break;
    case kTranslate: {
        const int code = translateCurrent();
        if (code == 0) {
            m_nState = kWait;
            m_nRetries = 0;
        } else if (code == -1) {
            // A blank sentence is an error only when it is the whole selection; among several it
            // is passed over.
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
    case kOutcome:
        showOutcome();
        // showOutcome goes idle itself before it opens a message box, and a new run may have begun
        // under that box; only an untouched kOutcome is closed here.
        if (m_nState == kOutcome)
            m_nState = kIdle;
        return 0;
    default: return 0;
    }
    return 1;
}

int CassignTranMgr::translateCurrent()
{
    const uint16_t numbering = m_pEdit->GetNumbering();
    if (m_nMode == 0) {
        m_pEdit->ClearTempMark();
        m_pEdit->SetTrsCurSent(m_nCurrent);
        m_pEdit->SetCaret(m_nCurrent, 0, 0);
        if (m_pEdit->ScrollToSent(m_nCurrent))
            m_pEdit->RedrawRange(m_nCurrent == m_nFirst ? m_nCurrent : m_nCurrent - 1, m_nCurrent);
        m_pFrame->ShowProgress("訳振り中", m_nCurrent - m_nFirst + 1, m_nLast - m_nFirst + 1, false, 0);
    }
    std::array<char, kOrgBytes> visible{};
    m_pDoc->GetVisibleText(m_nCurrent, kNSideOrg, visible.data(), kOrgBytes, numbering);
    visible.back() = '\0';
    if (visible[0] == '\0' || onlyBlanks(visible.data()))
        return -1;
    std::string source;
    if (m_pDoc->GetOrgForTrans(m_nCurrent, source, numbering) <= 0)
        return -1;
    // Room for one leading value and three for each phrase; the top bit of the leading value marks
    // the list as invalid, hence the unsigned cast below.
    std::array<int16_t, 1 + 3 * kNMaxPhrases> phrases{};
    if (m_pDoc->GetPhraseList(m_nCurrent, kNSideOrg, numbering, phrases.data()) < 0
        || (static_cast<uint16_t>(phrases[0]) & kPhraseListInvalid) != 0)
        return -2;
    const uint16_t pattern = m_pDoc->GetSentPattern(m_nCurrent, numbering);
    CengineAccessParam param;
    // The pattern goes in unshifted for English to Japanese and four bits higher the other way,
    // where 3 becomes 0x30.
    param.SetTranslateOriginalText(isEJ() ? pattern : static_cast<uint16_t>(pattern << 4), source);
    param.SetTranslatePhraseOrg(phrases.data());
    param.SetTranslateCmdID(kAnswerCommandId);
    CengineAccessBase* engine = m_pFrame->GetEngineAccess();
    if (engine && engine->Request(EengineRequest::kTranslate, &param))
        return 0;
    return engine ? failureCode(-4) : -4;
}

int CassignTranMgr::fetchResult()
{
    CengineAccessBase* engine = m_pFrame->GetEngineAccess();
    CengineAccessParam param;
    param.SetTranslateBufferSize(kResultBufferSize);
    if (!engine || !engine->Request(EengineRequest::kTranslateResult, &param))
        return engine ? failureCode(-5) : -5;
    const std::vector<uint8_t>& record = param.GetTranslateInfo();
    // Asking the engine for the equivalents comes first; the record already fetched serves when
    // that yields nothing, and only when both fail is the result -6.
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
    if (m_nMode == 0) {
        m_pFrame->ShowProgress("訳振り終了", 1, 1, false, 3000);
        m_pFrame->AnimateIcon(0);
    }
    m_pEdit->EndWaitCursor();
    m_pEdit->ClearMarks();
    if (m_pEdit->GetNumbering() == 1) {
        if (m_nFirst == m_nLast) {
            // The remembered offset may have been taken inside a double-byte character: the caret
            // goes back to its lead byte.
            int offset = std::max(0, m_nCaretOffset);
            const char* text = m_pDoc->GetText(m_nFirst, static_cast<uint16_t>(m_nCaretSide), 1);
            if (text) {
                const int length = static_cast<int>(std::strlen(text));
                offset = std::min(offset, length);
                // Steps by whole characters from the start, because a trail byte cannot be told by
                // its value alone. For an "a" followed by a double-byte character, offset 2 gives
                // the positions 0 and 1; the next would be 3, so the caret goes to 1.
                int i = 0;
                while (i < offset) {
                    const int width = IsSjisLeadByte(static_cast<uint8_t>(text[i])) && i + 1 < length ? 2 : 1;
                    if (i + width > offset)
                        break;
                    i += width;
                }
                offset = i;
            }
            m_pEdit->SetCaret(m_nFirst, offset, static_cast<uint16_t>(m_nCaretSide));
        } else {
            m_pEdit->SetCaret(m_nFirst, 0, 0);
        }
        m_pEdit->ScrollToCaret();
    }
    DtrsRunInfo& record = m_pView->GetTrsRunRecord();
    record.wFlags = 0;
    record.wOptionCode = 0;
    host().SetAction(isEJ() ? 0 : 1, m_pFrame, 0);
    // m_bPageShown is still false from Start, so a visible pane gets the guide here until the next
    // Step shows the outcome.
    RefreshPane();
    host().SetOrgOnlySelection(m_pEdit, false);
    m_pEdit->RedrawRange(m_nFirst, m_nLast);
    host().ActivateEdit(m_pEdit);
}

void CassignTranMgr::showOutcome()
{
    if (m_results.empty()) {
        if (!host().IsPaneVisible())
            host().ShowPane();
        writeResultPage();
        return;
    }
    // The first code is the cause: a failed translation followed by a failed unlock is reported as
    // -4, not -13.
    const std::string text = ResultText(m_results.front());
    if (text.empty())
        return;
    if (host().IsPaneVisible()) {
        writeMessage(text);
    } else {
        m_nState = kIdle;
        CmsgApi::Shared().Display(m_pFrame ? m_pFrame->GetWindow() : nullptr, CmsgType::kBox | CmsgType::kNotice,
                                  std::string_view(text));
    }
}

// An answer counts only in kWait; one that arrives after Stop has moved the run on is ignored.
void CassignTranMgr::OnEngineAnswer()
{
    if (m_nState == kWait)
        m_nState = kFetch;
}

// Cuts the run short but still goes through the remaining clean-up states. The comparison from
// kTranslate to kUnlock needs the enum to keep those states in one block. An earlier failure stays
// first in m_results and keeps its message.
void CassignTranMgr::Stop()
{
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

void CassignTranMgr::ShowGuide()
{
    CcmdFrameLink* frame = host().GetActiveFrame();
    if (!frame)
        writeMessage("訳振り対象の文書が開かれていません。");
    else if (host().IsHtmlFrame(frame))
        writeMessage("Web検索ウィンドウに対しては、訳振りは実行できません。");
    else
        writeMessage("文にカーソルを置き、訳振りボタンを押してください。");
}

void CassignTranMgr::RefreshPane()
{
    if (!host().HasPane() || !host().IsPaneVisible())
        return;
    if (m_bPageShown)
        writeResultPage();
    else
        ShowGuide();
}

// The template is loaded on first use and kept; after a failed load the next call tries again. The
// text is converted before escaping, so EscapeAngleBrackets works on Shift-JIS.
void CassignTranMgr::writeMessage(const std::string& text)
{
    if (m_strMessageTemplate.empty())
        LoadHtmlResource(m_strMessageTemplate, 813);
    if (m_strMessageTemplate.empty())
        return;
    std::string sjis = toSjis(text);
    EscapeAngleBrackets(sjis);
    host().WritePage(FormatHtmlTemplate(m_strMessageTemplate, {sjis}));
}

// m_bPageShown turns true only after the page is written; until then RefreshPane shows the guide.
// A refresh builds the page anew from m_equivalents with the settings of the moment.
void CassignTranMgr::writeResultPage()
{
    m_bPageShown = false;
    if (m_strResultTemplate.empty())
        LoadHtmlResource(m_strResultTemplate, 812);
    const DtransRubiSetting* setting = host().GetSetting();
    if (m_strResultTemplate.empty() || !setting)
        return;
    host().WritePage(MakeRubyResultPage(m_strResultTemplate, *setting, m_equivalents));
    m_bPageShown = true;
}
