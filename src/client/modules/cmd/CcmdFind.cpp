/*
 * Turns a search command id into calls on the active view and its pair edit control, both looked
 * up anew for each command. Dialogs and the keyboard focus go through the view, searches and jumps
 * through the edit control, and find next and previous take their strings and mode from the
 * CcmdFindState of the frame's direction. The web search gathers a keyword, records it in the
 * settings and the main frame, then hands it to the view as a file command.
 */
#include "modules/cmd/CcmdFind.h"

#include "codepage/CodePage.h"
#include "modules/cmd/CcmdFindState.h"
#include "modules/data/CdataAppParam.h"
#include "modules/edit/CeditNEditBase.h"

#include <string>

namespace {
constexpr int kWebSearchFileCommand = 36203;
constexpr int kKeywordWord = 6;
}  // namespace

std::unique_ptr<CcmdBase> CcmdFindFactory::Create()
{
    // An explicit frame wins over the edit control's own; with neither, the command gets null.
    CcmdFrameLink* frame = m_pFrame ? m_pFrame : (m_pEdit ? m_pEdit->GetFrame() : nullptr);
    return std::make_unique<CcmdFind>(frame);
}

CeditNEditBase* CcmdFind::pairEditor() const
{
    CcmdEditLink* edit = GetEdit();
    return edit ? edit->GetPairEditor() : nullptr;
}

void CcmdFind::Execute(int id, DcmdParam*)
{
    switch (id) {
    case 36004: execFindText(); break;
    case 36005: execFindNext(true); break;
    case 36006: execFindNext(false); break;
    case 36007: execFindReplace(); break;
    case 36053: execFindUnknownWord(); break;
    case 36129: execFindJump(); break;
    case 36155: execFindGoToTarget(); break;
    case 36211: execFindWebSearch(); break;
    default: break;
    }
}

int16_t CcmdFind::FindNextIn(CeditNEditBase& edit, int kind, bool forward)
{
    const CcmdFindState& state = CcmdFindState::Of(kind);
    edit.GetFindList() = state.GetStrings();
    // Only the direction is decided per call, the stored mode stays as it is: from the default
    // 0x0A a backward search runs with 0x08, still wrapping.
    uint16_t mode = static_cast<uint16_t>(state.GetMode() & ~CeditNEditBase::kFindReplace);
    mode = forward ? static_cast<uint16_t>(mode | CeditNEditBase::kFindForward)
                   : static_cast<uint16_t>(mode & ~CeditNEditBase::kFindForward);
    return edit.FindString(mode, nullptr, nullptr, 1);
}

void CcmdFind::execFindText()
{
    // The dialog belongs to the view, yet it opens only when there is an edit control for it to
    // search.
    if (CcmdViewLink* view = GetView(); view && pairEditor())
        view->ShowFindDialog();
}

void CcmdFind::execFindNext(bool forward)
{
    if (CeditNEditBase* edit = pairEditor())
        FindNextIn(*edit, GetTranKind(), forward);
}

void CcmdFind::execFindReplace()
{
    CeditNEditBase* edit = pairEditor();
    if (!edit)
        return;
    edit->OpenFindDialog();
    if (CcmdViewLink* view = GetView())
        view->TakeFocus();
}

void CcmdFind::execFindUnknownWord()
{
    CeditNEditBase* edit = pairEditor();
    if (!edit)
        return;
    edit->StartUnknownWordSearch();
    if (CcmdViewLink* view = GetView())
        view->TakeFocus();
}

void CcmdFind::execFindJump()
{
    if (CcmdViewLink* view = GetView())
        view->ShowJumpDialog();
}

void CcmdFind::execFindGoToTarget()
{
    if (CeditNEditBase* edit = pairEditor())
        edit->JumpToSavedPos();
}

void CcmdFind::execFindWebSearch()
{
    CcmdAppLink* app = CcmdAppLink::Get();
    std::string keyword;
    if (CeditNEditBase* edit = pairEditor(); edit && edit->GetSelKind() > 0) {
        // The original side's selection or word, at most 250 bytes, in the program's UTF-8.
        char buffer[512] = {};
        // A negative answer or an empty word leaves keyword empty, so the main frame's keyword box
        // is tried next.
        if (edit->GetWordAtCaret(buffer, 0) >= 0 && buffer[0])
            codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, buffer, keyword);
    }
    if (keyword.empty() && app)
        keyword = app->GetSearchKeyword();
    if (keyword.empty())
        return;
    // The history trims the keyword in place; what it answers does not matter here.
    if (CdataAppParam* settings = app ? app->GetSettings() : nullptr)
        settings->AddFindString(keyword);
    // Tested again because the trim can leave nothing of a keyword made of blanks.
    if (keyword.empty())
        return;
    if (app)
        app->AddSearchKeyword(keyword);
    CcmdViewLink* view = GetView();
    if (!view)
        return;
    DcmdParam param;
    // The parameter borrows the string's buffer, so keyword must stay alive and unchanged until
    // RunFileCommand returns.
    param[kKeywordWord] = reinterpret_cast<intptr_t>(keyword.c_str());
    view->RunFileCommand(kWebSearchFileCommand, param);
}
