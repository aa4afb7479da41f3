/*
 * Converts between the search text of the dialogs and the list of search strings. The lines are
 * split afresh from m_text on each call, so a changed text counts at once.
 */
#include "modules/cmd/CfindDialogModel.h"

#include "modules/cmd/CcmdFindState.h"
#include "modules/data/FindText.h"
#include "modules/edit/CeditNEditBase.h"

std::vector<std::string> CfindDialogModel::GetLines() const
{
    std::vector<std::string> lines;
    SplitLines(m_text, lines);
    return lines;
}

std::string CfindDialogModel::PreviousText() const
{
    std::string text;
    JoinLines(m_previous, text);
    return text;
}

const char* CfindDialogModel::CancelLabel() const { return m_bSearched ? "閉じる" : "キャンセル"; }

void CfindDialogModel::StoreLines(CeditNEditBase& edit, int kind) const
{
    CcmdFindState::SetFindStrings(kind, edit, GetLines());
}
