/*
 * Answers the command layer's requests by passing them to the application object, its main frame,
 * its settings and its command queue. Frames and settings are looked up on each request and not
 * kept, so a missing main window or missing settings shows as null, an empty string, a fixed
 * default or no action. For the paste with pre-processing, the clipboard text goes into a work
 * file, the type dialog supplies the scripts, and a global state value tells the main frame what
 * to do when the script ends.
 */
#include "project/CtaMiroAppLink.h"
#include "project/CtoolTrsStyleDlg.h"

#include "modules/tdic/CtdicMainCtrlBar.h"

#include "modules/defword/CdefwordMgr.h"
#include "modules/workassist/CworkAssistManagers.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNClip.h"
#include "notifex/CmsgApi.h"
#include "project/CfilePreOpenTypeDlg.h"
#include "modules/docparam/CdataDocParam.h"
#include "modules/edit/CeditNEditBase.h"
#include "modules/opt/CoptOptionLauncher.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMiroView.h"

#include <fstream>

#include <wx/evtloop.h>
#include <wx/utils.h>

CcmdFrameLink* CtaMiroAppLink::GetActiveChildFrame()
{
    auto* main = m_app.GetMainFrame();
    return main ? main->GetActiveMiroChild() : nullptr;
}

CmsgApi* CtaMiroAppLink::GetMsgApi()
{
    auto* main = m_app.GetMainFrame();
    return main ? &main->GetMsgApi() : nullptr;
}

void CtaMiroAppLink::PostCommand(const void* window, unsigned id) { m_app.GetCommandQueue().Post(window, id); }

void CtaMiroAppLink::SetTimer(const void* window, unsigned id, std::chrono::milliseconds interval)
{
    m_app.SetCommandTimer(window, id, interval, false);
}

void CtaMiroAppLink::KillTimer(const void* window, unsigned id) { m_app.GetCommandQueue().KillTimer(window, id); }

const void* CtaMiroAppLink::GetMainWindow() { return m_app.GetMainFrame(); }

void CtaMiroAppLink::ActivateFrame(CcmdFrameLink* frame)
{
    // The passed frame is only compared, never dereferenced, so a pointer to a window already gone
    // activates nothing. The conditional yields a vector of its own, which keeps the loop valid if
    // an activation changes the main frame's list.
    for (auto* child : m_app.GetMainFrame() ? m_app.GetMainFrame()->GetChildren() : std::vector<CtaMiroChildFrame*>{})
        if (static_cast<CcmdFrameLink*>(child) == frame)
            child->Activate();
}

CcmdTrmLink* CtaMiroAppLink::GetTrmAccess() { return m_app.GetReadyTrmAccess(); }

CengineAccessManage* CtaMiroAppLink::GetEngineManage() { return &m_app.GetEngineAccess(); }

int CtaMiroAppLink::CountTranslatingDocs(int direction)
{
    int count = 0;
    if (auto* main = m_app.GetMainFrame())
        for (auto* child : main->GetChildren())
            if (child->GetDirection() == direction && child->IsTranslating())
                ++count;
    return count;
}

bool CtaMiroAppLink::IsShiftDown() { return wxGetKeyState(WXK_SHIFT); }

int CtaMiroAppLink::GetEngineTimeOut()
{
    auto* param = m_app.GetAppParam();
    return param ? param->GetFileSetting().TimeOut : 60000;
}

int CtaMiroAppLink::GetMultiTranMax()
{
    auto* param = m_app.GetAppParam();
    return param ? param->GetFileSetting().MultiTranMax : -1;
}

void CtaMiroAppLink::PumpOneMessage()
{
    // Dispatch would block on an empty queue, hence the Pending test first. GetActive is null when
    // no event loop runs.
    if (auto* loop = wxEventLoopBase::GetActive(); loop && loop->Pending())
        loop->Dispatch();
}

void CtaMiroAppLink::PumpAppMessages()
{
    auto* loop = wxEventLoopBase::GetActive();
    // Handlers run inside this call and may close windows, so a caller must check its frames again
    // afterwards. Events that the handlers add are dispatched too before it returns.
    while (loop && loop->Pending())
        loop->Dispatch();
}

CtaMiroChildFrame* CtaMiroAppLink::FindFrame(const void* target) const
{
    auto* main = m_app.GetMainFrame();
    if (!main || !target)
        return nullptr;
    for (auto* child : main->GetChildren()) {
        // Only addresses of live windows are compared, so a stale target is harmless. It has to be
        // the address of the child frame itself: a pointer to one of its bases, turned into a void
        // pointer, can differ under multiple inheritance and would not match.
        if (static_cast<const void*>(child) == target)
            return child;
        // For a view the address to match is the one its GetWindow reports, not that of the view
        // link.
        if (auto* view = child->GetMiroView(); view && static_cast<const CcmdViewLink*>(view)->GetWindow() == target)
            return child;
    }
    return nullptr;
}

void CtaMiroAppLink::ShowTranslationSettings(CcmdFrameLink*, int)
{
    CoptOptionLauncher::OpenOptionSheet(m_app.GetAppParam(), 1, 0, false, true);
}

void CtaMiroAppLink::ShowStyleDialog(int direction, intptr_t word3)
{
    CdataAppParam* settings = m_app.GetAppParam();
    CdataDocParam* params = settings ? settings->GetDocParam(nullptr) : nullptr;
    CtaMiroMainFrame* frame = m_app.GetMainFrame();
    if (!settings || !params || !frame || (direction != 0 && direction != 1))
        return;
    // The style name is read again after the dialog, from the same parameters it worked on.
    // Nothing here tests how the dialog ended, so the combo and the style change follow a
    // cancelled dialog as well.
    CtaMiroRunStyleDialog(frame, *settings, *params, direction, word3 != 0);
    frame->UpdateStyleCombo(params->GetStyleName(), direction);
    frame->ChangeTranStyle(params->GetStyleName(), true);
}

namespace {

// Takes the parameters of the given frame, or of the active document window when the frame is null
// or of another class. Null when neither leads to a manager, which the callers treat as nothing to
// do.
CdefwordMgr* defwordMgrOf(CtaMiroApp& app, CcmdFrameLink* frame)
{
    auto* child = dynamic_cast<CtaMiroChildFrame*>(frame);
    if (!child) child = app.GetActiveChildFrame();
    CdataDocParam* param = child ? child->GetDocParam() : nullptr;
    return param ? param->GetDefwordMgr() : nullptr;
}

// The selected text of one side of one sentence, else the word at the caret (Shift-JIS).
std::string selectedWord(CeditNEditBase& edit)
{
    int32_t s1 = 0, o1 = 0, s2 = 0, o2 = 0;
    int16_t side1 = 0, side2 = 0;
    edit.GetSelection(s1, o1, side1, s2, o2, side2);
    const int16_t kind = edit.GetSelKind();
    CdataNBase* doc = edit.GetDocument();
    // A selection counts only when it is not empty and stays within one side of one sentence.
    // Offsets 4 and 9 in a text of 12 bytes give the 5 bytes from offset 4; an end offset of 13
    // lies past the text and falls through to the word at the caret.
    if ((kind == 1 || kind == 3) && s1 == s2 && side1 == side2 && o2 > o1 && doc) {
        const uint16_t numbering = edit.GetIndexKind() == 1 ? 1 : 0;
        const char* text = doc->GetText(s1, static_cast<uint16_t>(side1), numbering);
        const std::string whole = text ? text : "";
        if (static_cast<size_t>(o2) <= whole.size()) return whole.substr(static_cast<size_t>(o1), static_cast<size_t>(o2 - o1));
    }
    char buffer[1024] = {};
    return edit.GetWordAtCaret(buffer, -1) > 0 ? std::string(buffer) : std::string();
}

}  // namespace

void CtaMiroAppLink::ShowDefinedWords(CcmdFrameLink* frame)
{
    if (CdefwordMgr* mgr = defwordMgrOf(m_app, frame)) mgr->ShowSetupDlg();
}

void CtaMiroAppLink::ExtractDefinedWordsIfAsked(CcmdFrameLink* frame)
{
    CdataAppParam* settings = GetSettings();
    if (!settings || !settings->GetFileSetting().ExtractDefword || !CdefwordExtractor::CanExtract(*settings))
        return;
    if (CdefwordMgr* mgr = defwordMgrOf(m_app, frame)) mgr->Extract();
}

void CtaMiroAppLink::RegisterDefinedWord(CcmdFrameLink* frame, CcmdEditLink* edit)
{
    CdefwordMgr* mgr = defwordMgrOf(m_app, frame);
    CeditNEditBase* editor = edit ? edit->GetPairEditor() : nullptr;
    if (!mgr) return;
    // Without a pair editor the registration still starts, with an empty word.
    mgr->Register(editor ? selectedWord(*editor) : std::string(), std::string());
}

CdataAppParam* CtaMiroAppLink::GetSettings() { return m_app.GetAppParam(); }

CcmdManagersLink* CtaMiroAppLink::GetManagers() { return &m_app.GetWorkAssistManagers(); }

std::string CtaMiroAppLink::GetSearchKeyword()
{
    auto* main = m_app.GetMainFrame();
    return main ? main->GetSearchKeyword() : std::string();
}

void CtaMiroAppLink::AddSearchKeyword(const std::string& keyword)
{
    if (auto* main = m_app.GetMainFrame())
        main->AddSearchKeyword(keyword);
}

CcmdEquivPaneLink* CtaMiroAppLink::GetEquivPane()
{
    auto* frame = m_app.GetMainFrame();
    CeqivMainCtrlBar* bar = frame ? frame->GetEquivBar() : nullptr;
    return bar ? &bar->GetSubWnd() : nullptr;
}

bool CtaMiroAppLink::WriteClipboardLines(int direction, const std::string& file)
{
    IdataNClipboard* board = CdataNClip::GetDefaultClipboard();
    std::string text;
    if (!board || !board->Open())
        return false;
    // The result is kept so that the clipboard is closed on success and failure alike, and before
    // the question below, which would otherwise hold it open while the user decides.
    const bool hasText = board->GetText(text);
    board->Close();
    if (!hasText || text.empty())
        return false;
    // Japanese text has double-byte characters; a text of the other language is pasted only when
    // the user says so.
    bool japanese = false;
    // These are the lead byte ranges of Shift-JIS. "あ" is 0x82 0xA0, so its first byte ends the
    // scan; single-byte katakana, 0xA1 to 0xDF, do not count.
    for (unsigned char c : text)
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            japanese = true;
            break;
        }
    // Direction 1 expects Japanese and the others expect none, so only a mismatch asks. Without a
    // message object a mismatch is refused.
    if (japanese != (direction == 1)) {
        CmsgApi* msg = GetMsgApi();
        if (!msg)
            return false;
        msg->Display(0x401u, "クリップボードの内容は文書の翻訳方向と違う言語のようです。貼り付けますか?");
        if (msg->GetResultCode() != CmsgResult::kYes)
            return false;
    }
    // The file is truncated only after the user has agreed, so a refusal leaves its earlier
    // content. Binary mode keeps the line ends exactly as written below.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::string line;
    // The step past the end supplies a newline that writes out the last line: "a\nb" becomes
    // "a\r\nb\r\n". A text that already ends in a newline gains an empty line.
    for (size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\n';
        if (c == '\r')
            continue;
        if (c == '\n') {
            out << line << "\r\n";
            line.clear();
        } else {
            line += c;
        }
    }
    // The flush brings out a late write error; a file that could not be opened also ends here as
    // false.
    return static_cast<bool>(out.flush());
}

bool CtaMiroAppLink::RunPreOpenDialog(int direction, std::vector<std::string>& scripts, int& nonAscii)
{
    CdataAppParam* settings = GetSettings();
    if (!settings)
        return false;
    CfilePreOpenTypeModel model(*settings, direction, 0);
    model.m_bEncodingEnabled = false;
    model.m_bDirectionEnabled = false;
    model.Init();
    if (!CfilePreOpenTypeDlg::Ask(m_app.GetMainFrame(), model))
        return false;
    // The order is fixed: pre-filter, runner script, input script. After a cancelled dialog
    // neither output has been touched.
    scripts = {model.GetPreFilterFile(), model.GetRunnerScript(), model.GetInputScript()};
    nonAscii = model.IsNonAscii() ? 1 : 0;
    return true;
}

void CtaMiroAppLink::SetScriptEndMode(int mode) { g_nScriptFileState = mode; }
