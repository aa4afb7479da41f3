/*
 * Runs one back translation as a state machine. Start captures the frame, view, edit, document and
 * sentence, connects the engine and leaves the run in kTranslate or, on failure, in kEnd.
 * translate either finishes with a memory hit, going to kEnd, or sends an engine request, after
 * which kWait lasts until OnEngineAnswer moves the run to kFetch. Failures and Stop add a code to
 * m_results; end and showOutcome then run in separate steps. The window pointers are borrowed:
 * when Step finds the frame gone before the outcome, it drops them and ends the run.
 */
#include "modules/assist/CverifyTranMgr.h"

#include "modules/assist/CassignHtmlResource.h"
#include "modules/assist/CassignTranEquiv.h"
#include "modules/cmd/CcmdEngineData.h"
#include "modules/cmd/CcmdLinks.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "codepage/CodePage.h"
#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "notifex/CmsgApi.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int kResultBufferSize = 2048;
constexpr int kMemoryBufferSize = 4096;
// Bit in the flags of GetSelection; with it set, Start takes the sentence at the caret instead of
// the reported range.
constexpr int kSelectionMarkRange = 0x20;
constexpr int kResultTemplate = 863;
constexpr int kMessageTemplate = 859;

std::string toSjis(const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, out);
    return out;
}

// The host of a manager without windows: no pane, no engines, nothing to show.
class CverifyTranNoHost : public CverifyTranHost {
public:
    CcmdFrameLink* GetActiveFrame() override { return nullptr; }
    bool HasPane() override { return false; }
    bool IsPaneVisible() override { return false; }
    void ShowPane() override {}
    int GetActiveTab() override { return -1; }
    void SetActiveTab(int) override {}
    void ShowAnimation() override {}
    void StartTimer() override {}
    void WritePage(const std::string&) override {}
    int ConnectEngine(int, CengineAccessBase*& engine) override
    {
        engine = nullptr;
        return -13;
    }
    void SetAction(int, int) override {}
    const DverifyPageStyle* GetPageStyle() override { return nullptr; }
};

}  // namespace

// A code without a case, such as -6, gives an empty text, and showOutcome then displays nothing.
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
    // There is no English-to-Japanese engine: the engine access's own message says so.
    case EengineResult::kNoEJEngine: return CmsgApi::LoadString(CmsgApi::kNoEJEngineId);
    default: return {};
    }
}

// Falls back to one shared host without state, so callers need no null test; Start then stops at
// its missing active frame.
CverifyTranHost& CverifyTranMgr::host() const
{
    static CverifyTranNoHost none;
    return m_pHost ? *m_pHost : none;
}

bool CverifyTranMgr::isEJ() const { return m_pFrame && m_pFrame->GetTranKind() == 0; }

bool CverifyTranMgr::IsTabShown() const
{
    return host().HasPane() && host().IsPaneVisible() && host().GetActiveTab() == kVerifyTab;
}

void CverifyTranMgr::Start(int mode)
{
    if (m_nState != kIdle || host().IsScriptRunning())
        return;
    CcmdFrameLink* frame = host().GetActiveFrame();
    if (!frame || !host().HasPane())
        return;
    if (mode == 1 && !IsTabShown())
        return;
    CcmdViewLink* view = frame->GetActiveView();
    CcmdEditLink* edit = view ? view->GetCurrentEdit() : nullptr;
    CdataNBase* doc = edit ? edit->GetDoc() : nullptr;
    if (!doc)
        return;

    // Leaving kIdle before the first window call makes a nested Start return at once, and a Step
    // that comes in between does nothing.
    m_nState = kStarting;
    m_results.clear();
    m_strResult.clear();
    m_phrases.clear();
    m_nResultKind = 0;
    m_nRetries = 0;
    m_nMode = mode;
    m_pFrame = frame;
    m_pView = view;
    m_pEdit = edit;
    m_pDoc = doc;
    // The run goes against the document: an English-Japanese document (kind 0) takes index 1,
    // others index 0. isEJ reads m_pFrame, so this must follow its assignment.
    m_nIndex = isEJ() ? 1 : 0;

    int32_t first = 0, last = 0;
    uint32_t flags = 0;
    edit->GetSelection(first, last, flags);
    // A side of -1 records that sentences were selected; end then puts the caret at side 0, offset
    // 0 instead of at a saved position.
    m_nCaretSide = -1;
    m_nCaretOffset = 0;
    if (flags == 0 || (flags & kSelectionMarkRange) != 0) {
        int32_t offset = 0;
        uint16_t side = 0;
        edit->GetCaret(first, offset, side);
        last = first;
        m_nCaretSide = side;
        m_nCaretOffset = offset;
    }
    // Only the first sentence of the range is translated; m_nLast just bounds the redraw in end.
    m_nCurrent = first;
    m_nLast = last;

    if (!host().IsPaneVisible())
        host().ShowPane();
    host().ShowAnimation();
    host().StartTimer();
    edit->BeginWaitCursor();
    DtrsRunInfo& record = view->GetTrsRunRecord();
    // Plain assignment drops whatever other flags the record still held; translate later reads it
    // for a stop request.
    record.wFlags = 1;
    record.wOptionCode = 0;
    if (mode == 0) {
        host().SetActiveTab(kVerifyTab);
        edit->SelectRange(first, last);
        host().SetOrgOnlySelection(edit, true);
        edit->RedrawRange(first, last);
        frame->ShowProgress("逆翻訳開始", 0, 0, false, 3000);
        frame->AnimateIcon(1);
    }
    // Cleared first, so that a failed connection cannot leave the engine of the previous run in
    // place.
    m_pEngine = nullptr;
    const int code = host().ConnectEngine(m_nIndex, m_pEngine);
    if (code == 0)
        host().SetAction(m_nIndex, 1);
    if (code != 0) {
        // A failed connection still goes through kEnd, so its message comes from the same outcome
        // step as later failures.
        m_results.push_back(code);
        m_nState = kEnd;
    } else {
        m_nState = kTranslate;
    }
}

// Asks the engine why a request failed. Busy becomes -12, the one code that retryBusy repeats; a
// missing English-Japanese engine keeps its own code, and anything else becomes the caller's
// general code.
int CverifyTranMgr::failureCode(int other) const
{
    const int code = m_pEngine ? m_pEngine->GetResultCode() : 0;
    if (code == EengineResult::kBusy)
        return -12;
    if (code == EengineResult::kNoEJEngine)
        return EengineResult::kNoEJEngine;
    return other;
}

// Returning true leaves m_nState alone, so the next Step repeats the whole translate or fetch.
// With kMaxRetries at 20, the 21st busy answer in a row is recorded as -12 and ends the run; other
// codes end it at once.
bool CverifyTranMgr::retryBusy(int code)
{
    if (code == -12 && ++m_nRetries <= kMaxRetries)
        return true;
    m_results.push_back(code);
    m_nState = kEnd;
    m_nRetries = 0;
    return false;
}

int CverifyTranMgr::Step()
{
    if (m_nState != kIdle && m_nState != kOutcome && m_pFrame && !host().IsFrameLive(m_pFrame)) {
        // The window closed under the run: nothing of it is left to restore.
        if (m_pEngine)
            host().SetAction(m_nIndex, 0);
        // Returning from here skips end, which would call through these pointers.
        m_pFrame = nullptr;
        m_pView = nullptr;
        m_pEdit = nullptr;
        m_pDoc = nullptr;
        m_nState = kIdle;
        return 0;
    }
    switch (m_nState) {
    case kTranslate: {
        const int code = translate();
        if (code == 0) {
            // A memory hit has already set kEnd and sent no request; overwriting it with kWait
            // would wait for an answer that never comes.
            if (m_nState != kEnd)
                m_nState = kWait;
            m_nRetries = 0;
        } else {
            retryBusy(code);
        }
        break;
    }
    // Set only while translate is inside the memory search; a step arriving then must not begin a
    // second translation.
    case kMemory: break;
    case kWait: m_nRetries = 0; break;
    case kFetch: {
        const int code = fetch();
        if (code == 0) {
            m_nState = kEnd;
            m_nRetries = 0;
        } else {
            retryBusy(code);
        }
        break;
    }
    case kEnd:
        end();
        m_nState = kOutcome;
        break;
    case kOutcome:
        showOutcome();
        // The message box in showOutcome may let a new Start in, so the state is reset only if it
        // is still kOutcome; otherwise the new run would be lost.
        if (m_nState == kOutcome)
            m_nState = kIdle;
        return 0;
    default: return 0;
    }
    return 1;
}

int CverifyTranMgr::translate()
{
    if (!m_pEngine)
        return -13;
    const uint16_t numbering = m_pEdit->GetNumbering();
    if (m_nMode == 0) {
        m_pEdit->ClearTempMark();
        m_pEdit->SetTrsCurSent(m_nCurrent);
        m_pEdit->SetCaret(m_nCurrent, 0, 0);
        if (m_pEdit->ScrollToSent(m_nCurrent))
            m_pEdit->RedrawRange(m_nCurrent, m_nCurrent);
        m_pFrame->ShowProgress("逆翻訳中", 1, 1, false, 0);
    }
    std::string text;
    if (m_pDoc->GetTrnForTrans(m_nCurrent, text, numbering) <= 0 || text.empty())
        return -1;
    // Laid out as a count followed by three values per phrase, so two phrases fill 7 elements.
    std::array<int16_t, 1 + 3 * kNMaxPhrases> phrases{};
    // An unreadable phrase list counts as no phrases, and the sentence is still translated.
    if (m_pDoc->GetPhraseList(m_nCurrent, kNSideTrn, numbering, phrases.data()) < 0)
        phrases[0] = 0;

    DtrsRunInfo& record = m_pView->GetTrsRunRecord();
    // The memory is searched only for a sentence without phrases and while no stop is requested. A
    // busy retry comes through here again and repeats the search.
    CcmdTrmLink* memory = phrases[0] > 0 || (record.wFlags & DtrsRunInfo::kStopRequested) ? nullptr : host().GetMemory();
    if (memory) {
        m_nState = kMemory;
        record.wFlags |= DtrsRunInfo::kMemoryPending;
        host().SetMemoryDirection(m_nIndex);
        std::array<char, kMemoryBufferSize> hit{};
        std::array<int16_t, 1 + 3 * kNMaxPhrases> hitPhrases{};
        const int found = memory->TMSrch2(m_pEngine, text.c_str(), hit.data(), kMemoryBufferSize,
                                          host().GetMemorySearchFlags(m_nIndex), phrases.data(), hitPhrases.data());
        // Restored before the result is examined, so that a hit and a miss both leave the memory
        // in the document's direction. For an English-Japanese document the search ran with index
        // 1 and this returns it to 0.
        host().SetMemoryDirection(isEJ() ? 0 : 1);
        record.wFlags &= static_cast<uint16_t>(~DtrsRunInfo::kMemoryPending);
        m_nState = kTranslate;
        if (found == 0) {
            // Guarantees an end to the string even if the hit filled the whole buffer.
            hit.back() = '\0';
            m_strResult = hit.data();
            m_nResultKind = memory->TMGetTranType();
            if ((m_nResultKind & kVerifyMemoryPhraseKinds) && hitPhrases[0] > 0) {
                // The count comes from the search, so it is capped to keep the copied range inside
                // the array; 2 phrases copy 7 values.
                const size_t count = std::min<size_t>(static_cast<size_t>(hitPhrases[0]), kNMaxPhrases);
                m_phrases = VerifyPhrasesFromMemory(
                    m_strResult, std::vector<int16_t>(hitPhrases.begin(), hitPhrases.begin() + 1 + 3 * count));
            }
            // Tells Step that the result is already here and no engine answer is to be awaited.
            m_nState = kEnd;
            return 0;
        }
    }
    CengineAccessParam param;
    param.SetTranslateOriginalText(0, text);
    param.SetTranslatePhraseOrg(phrases.data());
    param.SetTranslateCmdID(kAnswerCommandId);
    // Success means only that the request was accepted; the text is collected by fetch after the
    // answer command arrives.
    if (m_pEngine->Request(EengineRequest::kTranslate, &param))
        return 0;
    return failureCode(-4);
}

// Reads the finished translation with a second request. The result members change only when it
// succeeds, so a busy engine can be asked again in the next step.
int CverifyTranMgr::fetch()
{
    if (!m_pEngine)
        return -13;
    CengineAccessParam param;
    param.SetTranslateBufferSize(kResultBufferSize);
    if (!m_pEngine->Request(EengineRequest::kTranslateResult, &param))
        return failureCode(-5);
    m_strResult = param.GetTranslateText();
    m_phrases = VerifyPhrasesFromEngine(param.GetTranslatePhraseTrs());
    return 0;
}

// Takes back the wait cursor, marks, run record, engine action and selection mode of the run. It
// must come before showOutcome, because the blank message written here would replace the outcome
// page.
void CverifyTranMgr::end()
{
    if (!m_pEngine)
        return;
    if (m_nMode == 0) {
        m_pFrame->ShowProgress("逆翻訳終了", 1, 1, false, 3000);
        m_pFrame->AnimateIcon(0);
    }
    m_pEdit->EndWaitCursor();
    m_pEdit->ClearMarks();
    if (m_pEdit->GetNumbering() == 1) {
        // A selection leaves the caret at the start of its first sentence; a caret goes back where
        // it was, on the lead byte of a double-byte character.
        const int side = std::max(0, m_nCaretSide);
        int offset = std::max(0, m_nCaretOffset);
        if (const char* text = m_pDoc->GetText(m_nCurrent, static_cast<uint16_t>(side), 1)) {
            const int length = static_cast<int>(std::strlen(text));
            offset = std::min(offset, length);
            int i = 0;
            // Walks whole characters, since a Shift-JIS trail byte cannot be told from a single
            // byte by itself. With two double-byte characters and offset 3, i goes to 2 and stops
            // there, because 2 + 2 passes 3. A lead byte at the very end counts as one byte.
            while (i < offset) {
                const int width = IsSjisLeadByte(static_cast<uint8_t>(text[i])) && i + 1 < length ? 2 : 1;
                if (i + width > offset)
                    break;
                i += width;
            }
            offset = i;
        }
        m_pEdit->SetCaret(m_nCurrent, offset, static_cast<uint16_t>(side));
        m_pEdit->ScrollToCaret();
    }
    DtrsRunInfo& record = m_pView->GetTrsRunRecord();
    record.wFlags = 0;
    record.wOptionCode = 0;
    m_strLastMessage.clear();
    writeMessage("");
    host().SetAction(m_nIndex, 0);
    host().SetOrgOnlySelection(m_pEdit, false);
    m_pEdit->RedrawRange(m_nCurrent, m_nLast);
    host().ActivateEdit(m_pEdit);
}

void CverifyTranMgr::showOutcome()
{
    // Success pushes no code, so an empty list means there is a result to show.
    if (m_results.empty()) {
        if (!host().IsPaneVisible())
            host().ShowPane();
        writeResultPage();
        return;
    }
    // The first code is the cause: when -4 is followed by a Stop before end has run, the list is
    // -4, -11 and the message is that of -4.
    const std::string text = ResultText(m_results.front());
    if (text.empty())
        return;
    if (host().IsPaneVisible()) {
        m_strLastMessage.clear();
        writeMessage(text);
    } else {
        // Set before the box opens, so that a timer step during it does not show the outcome a
        // second time.
        m_nState = kIdle;
        CmsgApi::Shared().Display(m_pFrame ? m_pFrame->GetWindow() : nullptr, CmsgType::kBox | CmsgType::kNotice,
                                  std::string_view(text));
    }
}

// Answers count only in kWait; one that arrives in kEnd after a Stop changes nothing.
void CverifyTranMgr::OnEngineAnswer()
{
    if (m_nState == kWait)
        m_nState = kFetch;
}

// Only kWait has a request outstanding to break. The windows are not restored here but by the
// following steps, through kEnd.
void CverifyTranMgr::Stop()
{
    if (m_nState == kIdle || m_nState == kOutcome || !m_pEngine)
        return;
    if (m_nState == kWait)
        m_pEngine->Request(EengineRequest::kBreakTranslate, nullptr);
    m_nState = kEnd;
    m_nRetries = 0;
    m_results.push_back(-11);
}

void CverifyTranMgr::ShowGuide()
{
    CcmdFrameLink* frame = host().GetActiveFrame();
    if (!frame)
        writeMessage("逆翻訳の対象の文書が開かれていません。");
    else if (host().IsHtmlFrame(frame))
        writeMessage("Web検索ウィンドウに対しては、逆翻訳は実行できません。");
    else
        writeMessage("文にカーソルを置き、逆翻訳ボタンを押してください。");
}

void CverifyTranMgr::RefreshPane()
{
    if (!host().HasPane() || !host().IsPaneVisible())
        return;
    if (m_bPageShown)
        writeResultPage();
    else
        ShowGuide();
}

void CverifyTranMgr::writeMessage(const std::string& text)
{
    // Skips rewriting the page for a repeated message. An empty m_strLastMessage never matches, so
    // clearing it forces the next write.
    if (!m_strLastMessage.empty() && m_strLastMessage == text)
        return;
    // Loaded once and kept; after a failed load it stays empty, so nothing is written and the next
    // call tries again.
    if (m_strMessageTemplate.empty())
        LoadHtmlResource(m_strMessageTemplate, kMessageTemplate);
    if (m_strMessageTemplate.empty())
        return;
    std::string sjis = toSjis(text);
    // Escaping after the conversion cannot split a character, because both angle brackets lie
    // below 0x40, where Shift-JIS trail bytes begin.
    EscapeAngleBrackets(sjis);
    host().WritePage(FormatHtmlTemplate(m_strMessageTemplate, {sjis}));
    m_strLastMessage = text;
}

void CverifyTranMgr::writeResultPage()
{
    m_bPageShown = false;
    // The result page replaces any message in the tab, so the same message must be writable again
    // afterwards.
    m_strLastMessage.clear();
    if (m_strResultTemplate.empty())
        LoadHtmlResource(m_strResultTemplate, kResultTemplate);
    // Fetched on each call, so RefreshPane redraws the kept result with the current fonts and
    // colours.
    const DverifyPageStyle* style = host().GetPageStyle();
    const std::string styleText = style ? VerifyStyleText(*style, m_nResultKind) : std::string();
    if (!styleText.empty() && !m_strResultTemplate.empty()) {
        const int16_t untranslated = isEJ() ? kVerifyUntranslatedEJ : kVerifyUntranslatedJE;
        const std::string body = VerifyTaggedText(m_strResult, m_phrases, m_nResultKind, untranslated);
        host().WritePage(FormatHtmlTemplate(m_strResultTemplate, {styleText, body}));
    }
    m_bPageShown = true;
}
