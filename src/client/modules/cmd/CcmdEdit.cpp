/*
 * Routes command ids to handlers through one table, and carries out the commands that need no word
 * analysis: clipboard, undo, selection, bookmarks, thesaurus, restoring an original and the
 * pre-processed paste. Execute finds the handler, the handler fetches document and editor anew
 * through the edit link, acts, and reports with a status or refusal message. A missing link ends a
 * command quietly. Text edits go through the document's undoable replace, which counts positions
 * in characters but the new text in bytes, so offsets are converted on the way. The message,
 * engine-result and access helpers here also serve the word commands of the same class.
 */
#include "modules/cmd/CcmdEdit.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNClip.h"
#include "modules/data/CdataNDefs.h"
#include "modules/edit/CtaMiroEdit.h"
#include "notifex/CmsgApi.h"

namespace {

constexpr unsigned kStatus = 0x100;
constexpr unsigned kRefused = 0x2100;

}  // namespace

// Both ends of a range are inclusive and the ranges do not overlap, so the order of rows does not
// matter. The handler gets the id, which lets one row serve a pair or a series. 37000 and 37100
// have one row each although the popup numbers its entries upwards from them: the chosen entry
// reaches the handler through the parameter block or the edit switches.
const CcmdEdit::Dentry CcmdEdit::kTable[] = {
    {36002, 36002, &CcmdEdit::execEditShowCorrespondence},
    {36003, 36003, &CcmdEdit::execEditChangeEquiv},
    {36041, 36041, &CcmdEdit::execEditOtherUnderstand},
    {36050, 36050, &CcmdEdit::execEditThesaurus},
    {36051, 36051, &CcmdEdit::execEditPasteLines},
    {36052, 36052, &CcmdEdit::execEditSetOriginal},
    {36107, 36107, &CcmdEdit::execEditChangeParts},
    {36108, 36108, &CcmdEdit::execEditWordListClear},
    {36116, 36116, &CcmdEdit::execEditUnlearnParts},
    {36125, 36125, &CcmdEdit::execEditUnlearnEquiv},
    {36157, 36157, &CcmdEdit::execEditHoverCorrespondence},
    {36166, 36166, &CcmdEdit::execEditPastePreprocessed},
    {36181, 36182, &CcmdEdit::execEditBookmark},
    {36183, 36184, &CcmdEdit::execEditBookmarkJump},
    {36225, 36225, &CcmdEdit::execEditShowYougo},
    {36226, 36226, &CcmdEdit::execEditReplaceYougo},
    {36228, 36228, &CcmdEdit::execEditHighlightYougo},
    {36229, 36236, &CcmdEdit::execEditBookmarkNumber},
    {36241, 36241, &CcmdEdit::execEditBookmarkCategory},
    {36250, 36280, &CcmdEdit::execEditSelectBookmarkCategory},
    {37000, 37000, &CcmdEdit::execEditSelectEquiv},
    {37100, 37100, &CcmdEdit::execEditSelectParts},
    {57634, 57634, &CcmdEdit::execEditCopy},
    {57635, 57635, &CcmdEdit::execEditCut},
    {57637, 57637, &CcmdEdit::execEditPaste},
    {57642, 57642, &CcmdEdit::execEditSelectAll},
    {57643, 57643, &CcmdEdit::execEditUndo},
    {57644, 57644, &CcmdEdit::execEditRedo},
};

std::unique_ptr<CcmdBase> CcmdEditFactory::Create()
{
    return std::make_unique<CcmdEdit>(m_pEdit ? m_pEdit->GetFrame() : nullptr, m_pEdit);
}

// An id without a row runs nothing, yet the view still takes the focus. The parameter block may be
// null and is passed on as it is, so a handler that reads it has to check first.
void CcmdEdit::Execute(int id, DcmdParam* param)
{
    // The hover correspondence is asked for on every mouse pause: its engine failures stay silent.
    if (id == 36157)
        m_bShowEngineError = 0;
    for (const Dentry& entry : kTable)
        if (id >= entry.first && id <= entry.last) {
            (this->*entry.handler)(id, param);
            break;
        }
    // The hover leaves before TakeFocus, so resting the mouse does not pull the focus away from
    // another window. The flag goes back to 1 for later engine messages.
    if (id == 36157) {
        m_bShowEngineError = 1;
        return;
    }
    if (CcmdViewLink* view = GetView())
        view->TakeFocus();
}

// Null when the edit link or its document is missing; callers test the result before use.
CdataNBase* CcmdEdit::doc()
{
    CcmdEditLink* edit = GetEdit();
    return edit ? edit->GetDoc() : nullptr;
}

CeditNEditBase* CcmdEdit::editor()
{
    CcmdEditLink* edit = GetEdit();
    return edit ? edit->GetPairEditor() : nullptr;
}

// Without an edit link the numbering falls back to 1. The value accompanies nearly every document
// call, so a read and the write that follows it must use the same one.
uint16_t CcmdEdit::numbering()
{
    CcmdEditLink* edit = GetEdit();
    return edit ? edit->GetNumbering() : 1;
}

void CcmdEdit::showMessage(unsigned type, unsigned id)
{
    if (CmsgApi* msg = GetMsgApi())
        msg->Display(type, id);
}

// With no message object the answer is No, so a caller that goes on only at kYes stops. The result
// code belongs to the message just displayed and has to be read straight after it.
int CcmdEdit::askQuestion(unsigned type, unsigned id)
{
    CmsgApi* msg = GetMsgApi();
    if (!msg)
        return CmsgResult::kNo;
    msg->Display(type, id);
    return msg->GetResultCode();
}

// Execute holds the flag at 0 while command 36157 runs; in that time an engine failure leaves no
// message.
void CcmdEdit::showEngineResult(int code)
{
    if (!m_bShowEngineError)
        return;
    if (CmsgApi* msg = GetMsgApi()) {
        CcmdFrameLink* frame = GetFrame();
        msg->DisplayResult(frame ? frame->GetWindow() : nullptr, code);
    }
}

bool CcmdEdit::runActive()
{
    DtrsRunInfo* run = GetTrsRunRecord();
    return run && run->wFlags != 0;
}

bool CcmdEdit::blockSelected()
{
    CeditNEditBase* ed = editor();
    return ed && (ed->GetSelMode() & 0x10) != 0;
}

// Clipboard, undo and selection.

void CcmdEdit::execEditCopy(int, DcmdParam*)
{
    CdataNBase* d = doc();
    CdataNClip* clip = d ? d->GetClip() : nullptr;
    if (!clip)
        return;
    // A set top bit means failure: -1 is 0xFFFF as a 16-bit word, and masking it with 0x8000
    // leaves a non-zero value.
    const int16_t r = clip->Copy();
    if (static_cast<uint16_t>(r) & 0x8000)
        showMessage(kRefused, 40066);
    else
        showMessage(kStatus, 40062);
}

void CcmdEdit::execEditCut(int, DcmdParam*)
{
    CdataNBase* d = doc();
    CdataNClip* clip = d ? d->GetClip() : nullptr;
    if (!clip)
        return;
    if (clip->Cut() < 0)
        showMessage(kRefused, 40065);
    else
        showMessage(kStatus, 40061);
}

void CcmdEdit::execEditPaste(int, DcmdParam*)
{
    CdataNBase* d = doc();
    CdataNClip* clip = d ? d->GetClip() : nullptr;
    if (!clip)
        return;
    // The clipboard's flag word says how the text splits.
    if (clip->Paste(-1, 0) < 0)
        showMessage(kRefused, 40067);
    else
        showMessage(kStatus, 40063);
}

void CcmdEdit::execEditPasteLines(int, DcmdParam*)
{
    CdataNBase* d = doc();
    CdataNClip* clip = d ? d->GetClip() : nullptr;
    if (!clip)
        return;
    // One line of the clipboard is one sentence.
    if (clip->Paste(0, 0) < 0)
        showMessage(kRefused, 40067);
    else
        showMessage(kStatus, 40063);
}

void CcmdEdit::execEditUndo(int, DcmdParam*)
{
    if (CdataNBase* d = doc())
        d->Undo();
}

void CcmdEdit::execEditRedo(int, DcmdParam*)
{
    if (CdataNBase* d = doc())
        d->Redo();
}

void CcmdEdit::execEditSelectAll(int, DcmdParam*)
{
    CeditNEditBase* ed = editor();
    CdataNBase* d = doc();
    if (!ed || !d || d->IsEmpty())
        return;
    // All three bits of 0x13 must be set for SelectAll(2). A mode of 0x11 gives 0x11 under the
    // mask, so the side of the caret decides instead.
    if ((ed->GetSelMode() & 0x13) == 0x13) {
        ed->SelectAll(2);
        return;
    }
    ed->SelectAll(ed->GetCaretSide() == 1 ? 1 : 0);
}

// Bookmarks: the edit control keeps them with the document.

void CcmdEdit::execEditBookmark(int id, DcmdParam*)
{
    // The cast gives null for a missing editor and for one of another type, and the command then
    // does nothing. The same holds for the other bookmark commands.
    if (auto* ed = dynamic_cast<CtaMiroEdit*>(editor()))
        ed->SetBookmarkAtSel(id == 36181);
}

void CcmdEdit::execEditBookmarkJump(int id, DcmdParam*)
{
    if (auto* ed = dynamic_cast<CtaMiroEdit*>(editor()))
        ed->JumpToBookmark(id == 36183 ? 1 : -1);
}

void CcmdEdit::execEditBookmarkNumber(int, DcmdParam*)
{
    // The numbered bookmarks have no jump of their own: the ids are taken and nothing changes.
}

void CcmdEdit::execEditBookmarkCategory(int, DcmdParam*)
{
    if (auto* ed = dynamic_cast<CtaMiroEdit*>(editor()))
        ed->EditBookmarkCategories();
}

void CcmdEdit::execEditSelectBookmarkCategory(int id, DcmdParam* param)
{
    auto* ed = dynamic_cast<CtaMiroEdit*>(editor());
    if (!ed)
        return;
    // Word 2 of the block wins when there is a block; otherwise the id itself carries the index,
    // so 36253 means index 3 and 36280 index 30.
    const int32_t index = param ? static_cast<int32_t>((*param)[2]) : id - 36250;
    ed->SelectBookmarkCategory(index);
}

// The thesaurus, the original as read and the pre-processed paste.

void CcmdEdit::execEditThesaurus(int, DcmdParam*)
{
    // Takes one stretch of the translation, from the marks or from the selection, lets the user
    // choose a replacement, and puts it in as one undoable change.
    CcmdEditLink* edit = GetEdit();
    CeditNEditBase* ed = editor();
    CdataNBase* d = doc();
    if (!edit || !ed || !d)
        return;
    const uint16_t mode = ed->GetSelMode();
    if (mode & 0x10)
        return;
    int32_t sentence = 0, start = 0, length = 0;
    if (mode & 0x20) {
        DeditNMarks marks;
        ed->GetMarks(sentence, marks, 0);
        // The translation ranges follow the original ones in an array of ten, so with two original
        // ranges the first translation range is ranges[2]. Needing one translation range and at
        // most ten in all keeps that index inside the array.
        if (marks.trnCount <= 0 || marks.orgCount + marks.trnCount > 10)
            return;
        start = marks.ranges[marks.orgCount][0];
        length = marks.ranges[marks.orgCount][1];
    } else {
        int32_t s2 = 0, o2 = 0;
        int16_t side1 = 0, side2 = 0;
        // Only a non-empty selection within one sentence, with both ends on the translation side,
        // can be looked up.
        if (ed->GetSelection(sentence, start, side1, s2, o2, side2) <= 0 || s2 != sentence || side1 != 1 ||
            side2 != 1 || o2 <= start)
            return;
        length = o2 - start;
    }
    const char* text = d->GetText(sentence, kNSideTrn, numbering());
    if (!text)
        return;
    const std::string trn = text;
    const int32_t b0 = d->CharToBytePos(sentence, kNSideTrn, start, numbering(), 1);
    const int32_t b1 = d->CharToBytePos(sentence, kNSideTrn, start + length, numbering(), 0);
    // The document counts characters while the string is cut in bytes. A failed conversion, an
    // empty stretch or an end past the text stops here, before substr uses the offsets.
    if (b0 < 0 || b1 <= b0 || static_cast<size_t>(b1) > trn.size())
        return;
    std::string word = trn.substr(static_cast<size_t>(b0), static_cast<size_t>(b1 - b0));
    if (word.size() > 250)
        word.resize(250);
    std::string chosen;
    if (!edit->RunThesaurus(word, chosen) || chosen.empty())
        return;
    d->ReplaceTextUndo(sentence, start, kNSideTrn, length, chosen.c_str(), static_cast<int32_t>(chosen.size()),
                       numbering(), 1);
    // The lock bit is added to the flags already set, so the others survive.
    d->SetSentFlags(sentence, d->GetSentFlags(sentence, numbering()) | kNFlagTransLock, numbering(), 1);
    // The chosen word may hold double-byte characters, so its end is found in bytes and converted
    // back. With b0 at 4 and three double-byte characters chosen, byte 10 becomes character start
    // + 3.
    const int32_t chars = d->ByteToCharPos(sentence, kNSideTrn, b0 + static_cast<int32_t>(chosen.size()), numbering());
    ed->SelectRange(sentence, start, 1, sentence, chars, 1, 0);
    ed->SetCaretPos(sentence, start, 0, 1, static_cast<int16_t>(numbering()), 0);
}

void CcmdEdit::execEditSetOriginal(int, DcmdParam*)
{
    // Replaces the original of the caret's sentence with the text kept in its tag. The dialog gets
    // a filtered form, while the replacement writes the tag's bytes unfiltered.
    CcmdEditLink* edit = GetEdit();
    CdataNBase* d = doc();
    if (!edit || !d)
        return;
    edit->ClearMarks();
    int32_t sentence = 0, offset = 0;
    uint16_t side = 0;
    edit->GetCaret(sentence, offset, side);
    const char* tag = d->GetSentTag(sentence, numbering());
    if (!tag || !*tag)
        return;
    const std::string original = tag;
    // Double-byte characters stay; a blank only right after a kept character; bytes 0x80 and up
    // that are not lead bytes are dropped.
    std::string shown;
    bool afterKept = false;
    for (size_t i = 0; i < original.size();) {
        const auto c = static_cast<uint8_t>(original[i]);
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        // The pair is kept without testing its second byte. A lead byte at the very end has no
        // partner and falls to the branch that drops it.
        if (lead && i + 1 < original.size()) {
            shown.append(original, i, 2);
            afterKept = true;
            i += 2;
            continue;
        }
        if (c >= 0x80) {
            afterKept = false;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            // A run of blanks shrinks to its first one and leading blanks vanish: "a", two blanks,
            // "b" gives "a b". A blank after a dropped byte goes too, because that byte cleared
            // afterKept.
            if (afterKept)
                shown += static_cast<char>(c);
            afterKept = false;
        } else {
            shown += static_cast<char>(c);
            afterKept = true;
        }
        ++i;
    }
    if (!edit->RunSetOriginalDialog(shown))
        return;
    // Each question is put only when the sentence has phrases or engine data to lose. Both come
    // before the replacement, so any answer but Yes leaves the text as it was.
    if (d->GetPhraseMix(sentence, kNSideOrg, numbering()) > 0 && askQuestion(0x401, 40282) != CmsgResult::kYes)
        return;
    if (d->GetExtraOffset(sentence, numbering()) >= 0 && askQuestion(0x401, 40284) != CmsgResult::kYes)
        return;
    const int32_t length = d->GetTextLength(sentence, kNSideOrg, 1, 0);
    d->ReplaceTextUndo(sentence, 0, kNSideOrg, length, original.c_str(), static_cast<int32_t>(original.size()),
                       numbering(), 1);
    edit->RepaintSent(sentence);
    edit->ClearTempMark();
    showMessage(kStatus, 40283);
}

void CcmdEdit::execEditPastePreprocessed(int, DcmdParam*)
{
    // Writes the clipboard to a work file, lets the user pick scripts, and has the view run
    // command 36165 on that file.
    CcmdAppLink* app = CcmdAppLink::Get();
    CcmdViewLink* view = GetView();
    CcmdFrameLink* frame = GetFrame();
    if (!app || !view || !frame)
        return;
    const int direction = frame->GetTranKind();
    CdataAppParam* settings = app->GetSettings();
    std::filesystem::path folder = settings ? settings->GetPath().m_strWorkPath : std::string();
    if (folder.empty())
        folder = std::filesystem::temp_directory_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A name no other paste uses: the work file goes on every way out.
    std::filesystem::path file;
    // Tries CLIP0000.txt to CLIP9999.txt and takes the first name not in the folder. If all are
    // taken, file stays empty and the command ends.
    for (int n = 0; n < 10000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "CLIP%04d.txt", n);
        if (!std::filesystem::exists(folder / name, ec)) {
            file = folder / name;
            break;
        }
    }
    if (file.empty())
        return;
    // Declared before the file is written, so each later return removes it. The error_code form
    // keeps the destructor from throwing, and a file that was not created is no error.
    struct Dremove {
        std::filesystem::path path;
        ~Dremove()
        {
            std::error_code e;
            std::filesystem::remove(path, e);
        }
    } removeOnExit{file};

    if (!app->WriteClipboardLines(direction, file.string()))
        return;
    std::vector<std::string> scripts;
    int nonAscii = 0;
    if (!app->RunPreOpenDialog(direction, scripts, nonAscii))
        return;
    // Guarantees three entries for the indexing below; scripts the dialog did not supply become
    // empty strings.
    scripts.resize(3);
    DcmdFileParam fileParam;
    fileParam.wordArray = {static_cast<uint16_t>(direction), 2};
    fileParam.stringArray = {file.string(), scripts[0], scripts[1], scripts[2]};
    if (!scripts[2].empty())
        app->SetScriptEndMode(scripts[0].empty() ? 3 : 4);
    if (direction == 0)
        if (CdataAppParam* settings = app->GetSettings())
            settings->SetAsciiSource(nonAscii == 0);
    DcmdParam param;
    // The block carries the address of a local, so the command must be finished with it when
    // RunFileCommand returns. The result is read from the same structure right after.
    param[10] = reinterpret_cast<intptr_t>(&fileParam);
    view->RunFileCommand(36165, param);
    if (fileParam.result != 0) {
        showMessage(kStatus, 40063);
        // A script that reads the text in leaves nothing of the clipboard to extract from.
        if (scripts[2].empty())
            app->ExtractDefinedWordsIfAsked(frame);
    } else
        showMessage(kRefused, 40067);
    // Runs after success and failure alike, so no undo step reaches back across the paste.
    if (CdataNBase* d = doc())
        d->ClearUndoHistory();
}
