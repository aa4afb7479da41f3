/*
 * Turns a tool command id into work on the active document: Execute makes sure a host is
 * installed, then the chosen method gathers what it needs from the edit, frame and settings links
 * and returns without a message when a link it depends on is absent. The unknown-word list runs in
 * two stages that share m_mapWordCount and m_arrWords: the search fills them, then the writer
 * turns them into a file. The frequency list instead goes through a temporary text file that is
 * handed to CfreqList.
 */
#include "modules/tool/CcmdTool.h"

#include "lumeport/CengineAccessBase.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/edit/CeditNEditBase.h"
#include "modules/tool/CtoolScriptData.h"
#include "notifex/CmsgApi.h"
#include "notifex/CtraceApi.h"
#include "tallyer/CfreqList.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A plain pointer, not owned: whoever installs a host has to keep it alive until another one, or
// null, is installed.
IcmdToolHost* g_host = nullptr;

// The application's own message API comes first; the shared one stands in when there is no
// application link or it has no API, so callers get a usable reference either way.
CmsgApi& messages()
{
    auto* app = CcmdAppLink::Get();
    auto* msg = app ? app->GetMsgApi() : nullptr;
    return msg ? *msg : CmsgApi::Shared();
}

// Null when there is no application link, so callers test the result before they read a path from
// it.
CdataAppParam* settings()
{
    auto* app = CcmdAppLink::Get();
    return app ? app->GetSettings() : nullptr;
}

}  // namespace

IcmdToolHost* IcmdToolHost::Get() { return g_host; }
void IcmdToolHost::Install(IcmdToolHost* host) { g_host = host; }

std::unique_ptr<CcmdBase> CcmdToolFactory::Create() { return std::make_unique<CcmdTool>(); }

// The host is tested once here, and the methods that use it dereference Get() without a test of
// their own. A direct call to one of them therefore needs an installed host. An id without a case
// does nothing.
void CcmdTool::Execute(int id, DcmdParam*)
{
    if (!IcmdToolHost::Get())
        return;
    switch (id) {
    case 36037: execScript(); break;
    case 36096: execEnglishCheck(); break;
    case 36097: execAnalyze(); break;
    case 36098: execUnknownWordList(); break;
    case 36099: execFreqList(); break;
    default: break;
    }
}

void CcmdTool::execScript()
{
    IcmdToolHost& host = *IcmdToolHost::Get();
    // An empty document window is offered to the script to fill.
    std::string docType = "New";
    if (auto* edit = GetEdit(); edit && edit->GetDoc() && edit->GetDoc()->IsEmpty())
        docType = "Opened";
    // Without a frame the direction starts at -1, and a negative kind from the frame is treated
    // the same way: the user is asked, and cancelling ends the command.
    int direction = GetFrame() ? GetTranKind() : -1;
    if (direction < 0 && !host.AskDirection(direction))
        return;
    std::string script;
    // The quit test comes after the dialog because the program may have begun to close while it
    // was open.
    if (!host.SelectScript(script) || script.empty() || host.IsQuitPending())
        return;
    CtoolScriptData request;
    request.m_bNotify = 1;
    request.m_strPath = script;
    request.m_strDocType = docType;
    host.RunScript(direction, request, false);
}

void CcmdTool::execEnglishCheck()
{
    if (auto* edit = GetEdit())
        IcmdToolHost::Get()->CheckEnglish(*edit);
}

void CcmdTool::execAnalyze()
{
    auto* frame = GetFrame();
    auto* edit = GetEdit();
    CdataNBase* doc = edit ? edit->GetDoc() : nullptr;
    if (!frame || !doc)
        return;
    int32_t sentence = 0, offset = 0;
    uint16_t side = 0;
    edit->GetCaret(sentence, offset, side);
    // The analysis data is fetched into a fixed 64000-byte buffer, whose size is passed along as
    // the limit.
    std::vector<uint8_t> data(64000);
    int32_t length = 0;
    if (doc->GetExtraData(sentence, edit->GetNumbering(), &length, data.data(), static_cast<int32_t>(data.size()),
                          nullptr, nullptr) < 0)
        return;
    // The reported length is held within the buffer before the cut: 1200 keeps 1200 bytes, 70000
    // keeps 64000 and -5 leaves none.
    data.resize(static_cast<size_t>(std::clamp<int32_t>(length, 0, static_cast<int32_t>(data.size()))));
    frame->ShowAnalyzeDialog(data, frame->GetTranKind());
}

int32_t CcmdTool::lastSentence(CeditNEditBase& editor) { return editor.GetIndexCount(); }

// Searches from sentence 1 to the end under the engine lock and collects each unknown word with
// its count. Both containers are emptied first, so a failed or cancelled run leaves no words of an
// earlier one, though it may leave a partial list. Callers go by the return value.
bool CcmdTool::getUnknownWordList()
{
    IcmdToolHost& host = *IcmdToolHost::Get();
    auto* edit = GetEdit();
    CeditNEditBase* editor = edit ? edit->GetPairEditor() : nullptr;
    CengineAccessBase* engine = GetEngineAccess();
    if (!editor || !engine)
        return false;
    m_mapWordCount.clear();
    m_arrWords.clear();
    const int32_t last = lastSentence(*editor);
    // The lock is taken before the modal state and the progress window, so this early return has
    // nothing to undo. Past this point the exits from the loop are breaks, which lead to the
    // unlock, the closing of the window and EndModalState.
    if (engine->Request(EengineRequest::kLock, nullptr) == 0) {
        messages().Display(static_cast<unsigned>(engine->GetResultCode()), "");
        return false;
    }
    host.BeginModalState();
    editor->ShowFindProgress(1, "未知語検索処理中", 1, last);
    bool complete = false;
    int32_t sentence = 1, offset = 0;
    for (;;) {
        // Messages are pumped on each round so that the progress window can react to a cancel
        // while this loop holds the thread.
        if (auto* app = CcmdAppLink::Get())
            app->PumpAppMessages();
        // The progress window answers non-zero once the user cancelled.
        if (editor->ShowFindProgress(1, CmsgFormatWith("%d 文中 %d 文目を処理しています...", last, sentence), sentence,
                                     last) != 0) {
            messages().Display(0x100u, "キャンセルされました。");
            break;
        }
        std::string word;
        // The loop never changes sentence or offset itself; it relies on this call to move them
        // on, and so to reach the end.
        const int16_t found = editor->FindUnknownWord(sentence, offset, word, 0);
        if (found > 0) {
            // The count before the increment is 0 just at the first finding, so a word met three
            // times ends with count 3 and a single place in m_arrWords.
            if (m_mapWordCount[word]++ == 0)
                m_arrWords.push_back(word);
            continue;
        }
        // A negative answer stops the search as incomplete, without a message from here.
        if (found < 0)
            break;
        CtraceApi::TraceFile("CcmdTool::getUnknownWordList() MaxLine=%d,Line=%d\n", last, sentence);
        // Zero means no word this time, which is the end only once sentence has passed last: with
        // last 20, sentence 20 goes round again and 21 finishes.
        if (sentence <= last)
            continue;
        editor->EndUnknownWordSearch();
        complete = true;
        break;
    }
    engine->Request(EengineRequest::kUnLock, nullptr);
    editor->ShowFindProgress(0, "", 0, 0);
    host.EndModalState();
    return complete;
}

void CcmdTool::execUnknownWordList()
{
    IcmdToolHost& host = *IcmdToolHost::Get();
    auto* edit = GetEdit();
    CeditNEditBase* editor = edit ? edit->GetPairEditor() : nullptr;
    CdataAppParam* param = settings();
    if (!editor || !param)
        return;
    // Temporary marks go even when the next test then refuses the command because of the selection
    // mode or a caret outside the original side.
    editor->ClearTempMark();
    if ((editor->GetSelMode() & 0x10) || editor->GetCaretSide() != kNSideOrg)
        return;
    int32_t sentence = 0, offset = 0, sub = 0;
    int16_t side = 0;
    // The caret is saved before the search and put back afterwards whether or not the search
    // completed.
    editor->GetCaretPos(sentence, offset, sub, side);
    const bool complete = getUnknownWordList();
    editor->ScrollToSent(sentence);
    editor->SetCaretPos(sentence, offset + sub, 0, int16_t{0}, int16_t{-1}, int16_t{0});
    if (!complete) {
        if (auto* view = GetView())
            view->TakeFocus();
        return;
    }
    if (m_arrWords.empty()) {
        messages().Display(0x100u, "未知語はありません。");
        return;
    }
    messages().Display(0x100u, "最後まで未知語検索を行いました。未知語は %d 個ありました。", static_cast<int>(m_arrWords.size()));
    // Any kind other than 1 counts as direction 0, which picks the folder, the extension and the
    // line format together.
    const int direction = GetTranKind() == 1 ? 1 : 0;
    const bool ej = direction == 0;
    std::string path;
    if (!host.AskSaveFile(param->GetPath().m_strUserSubPath[direction], ej ? "opt" : "dic",
                          ej ? "default.opt" : "default.dic",
                          ej ? "英日辞書ソースファイル (*.opt)|*.opt|全てのファイル (*.*)|*.*||"
                             : "日英辞書ソースファイル (*.dic)|*.dic|全てのファイル (*.*)|*.*||",
                          path))
        return;
    if (!writeUnknownWordList(direction, path))
        return;
    if (messages().Display(0x400u, "未知語リスト出力が終了しました。\r\n%s をメモ帳で開きますか?", path) == 6)
        host.OpenInNotepad(path);
}

// The counts go only to the trace; the file gets the words alone. The list is built in memory
// before the file is opened and truncated.
bool CcmdTool::writeUnknownWordList(int direction, const std::string& path)
{
    std::string list;
    for (const auto& word : m_arrWords) {
        CtraceApi::TraceFile("未知語 %s %d\n", word, m_mapWordCount[word]);
        list += direction == 0 ? word + ":\r\n" : "*" + word + " = \r\n";
    }
    // Binary mode keeps the CR LF pairs as written, where text mode on Windows would add a second
    // CR.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The flush belongs to the test: a full disk may show only when the buffered bytes really go
    // out.
    if (!out || !(out << list) || !out.flush()) {
        messages().Display(0x202u, "未知語リスト出力に失敗しました。");
        return false;
    }
    return true;
}

bool CtoolWriteOriginalText(CdataNBase& doc, uint16_t numbering, const std::string& path)
{
    // The numbering decides both the count and the length mode below, so the two choices have to
    // stay in step.
    const int32_t last = numbering == kNNumberSent ? doc.GetSentCount() : doc.GetLineCount();
    std::string text;
    for (int32_t i = 1; i <= last; ++i) {
        const int32_t length = doc.GetTextLength(i, kNSideOrg, numbering == kNNumberSent ? 1 : 3, 0);
        // One byte is added for the terminating NUL, and a negative length counts as 0. The zero
        // filling means that a call which writes nothing yields an empty line, so line i of the
        // file still stands for unit i.
        std::string line(static_cast<size_t>(std::max<int32_t>(length, 0)) + 1, '\0');
        doc.GetVisibleText(i, kNSideOrg, line.data(), static_cast<int32_t>(line.size()), numbering);
        line.resize(std::strlen(line.c_str()));
        text += line + "\r\n";
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        messages().Display(0x202u, 40220);
        return false;
    }
    if (!(out << text) || !out.flush()) {
        messages().Display(0x202u, 40230, path);
        return false;
    }
    return true;
}

void CcmdTool::execFreqList()
{
    IcmdToolHost& host = *IcmdToolHost::Get();
    auto* edit = GetEdit();
    CdataNBase* doc = edit ? edit->GetDoc() : nullptr;
    CdataAppParam* param = settings();
    if (!doc || !param)
        return;
    std::string input;
    // Takes the first free number: with frq-0 and frq-1 present the name ends in frq-2. An error
    // from exists also reads as free and ends the loop.
    for (int n = 0;; ++n) {
        input = param->GetPath().m_strWorkPath + "frq-" + std::to_string(n);
        std::error_code ec;
        if (!fs::exists(input, ec))
            break;
    }
    std::string output = host.GetDocumentPath();
    // The extension is cut at the last dot before the suffix is added: report.v2.txt proposes
    // report.v2_freq.txt.
    if (const auto dot = output.find_last_of('.'); dot != std::string::npos)
        output.resize(dot);
    output += "_freq.txt";
    // Deletes the temporary file on every way out below, a failed write included. It is declared
    // before the list object, so it is destroyed after it and the input lasts as long as the list.
    // The error code keeps remove from throwing out of a destructor.
    struct Remove {
        std::string path;
        ~Remove()
        {
            std::error_code ec;
            fs::remove(path, ec);
        }
    } remove{input};
    if (!CtoolWriteOriginalText(*doc, edit->GetNumbering(), input))
        return;
    CfreqList list([&host](std::string& path) { return host.AskFreqListOutput(path); });
    // Any result but 1 ends the command without a message; an empty output name after a result of
    // 1 is reported as a failure.
    if (list.CreateFreqListDlg(input, output) != 1 || host.IsQuitPending())
        return;
    const std::string written = list.GetOutputFile();
    if (written.empty()) {
        messages().Display(0x202u, "頻度リスト出力に失敗しました。");
        return;
    }
    if (messages().Display(0x400u, "頻度リスト出力が終了しました\r\n%s をメモ帳で開きますか?", written) == 6)
        host.OpenInNotepad(written);
}
