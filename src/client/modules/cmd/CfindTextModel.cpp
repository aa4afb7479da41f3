/*
 * Turns a 16-bit find mode into the dialog's boxes and direction and back again, and starts the
 * search. SetFindData has to come before Init, which reads the stored mode. FindNext then writes
 * the lines and the mode to the kind's state before it hands that mode to the edit control and
 * searches.
 */
#include "modules/cmd/CfindTextModel.h"

#include "modules/cmd/CcmdFind.h"
#include "modules/cmd/CcmdFindState.h"
#include "modules/edit/CeditNEditBase.h"

namespace {
constexpr uint16_t kForward = 0x02, kCase = 0x04, kWrap = 0x08, kRegExp = 0x10, kWholeWord = 0x20;
}  // namespace

void CfindTextModel::SetFindData(const std::string& text, uint16_t mode, int16_t side)
{
    m_text = text;
    m_wMode = mode;
    m_nSide = side;
}

void CfindTextModel::Init(int kind)
{
    m_bMatchCase = (m_wMode & kCase) != 0;
    m_bRegExp = !m_bHtml && (m_wMode & kRegExp) != 0;
    m_bWholeWord = m_bHtml && (m_wMode & kWholeWord) != 0;
    m_bDown = (m_wMode & kForward) != 0;
    if (!m_bHtml) {
        m_previous = CcmdFindState::Of(kind).GetStrings();
        if (m_bRegExp)
            m_bDown = true;
    }
}

void CfindTextModel::ClickRegExp(bool on)
{
    m_bRegExp = on;
    if (on)
        m_bDown = true;
}

uint16_t CfindTextModel::GetMode() const
{
    // Wrap is added whatever mode came in, so 0x06 (case and down) goes through Init and comes
    // back as 0x0E.
    return static_cast<uint16_t>((m_bMatchCase ? kCase : 0) | kWrap | (m_bRegExp ? kRegExp : 0) | (m_bDown ? kForward : 0) |
                                 (m_bWholeWord ? kWholeWord : 0));
}

int16_t CfindTextModel::FindNext(CeditNEditBase& edit, int kind)
{
    // Without something to search for, the state and the edit control stay untouched.
    if (!CanSearch())
        return -1;
    CcmdFindState& state = CcmdFindState::Of(kind);
    StoreLines(edit, kind);
    state.SetMode(GetMode());
    edit.SetFindOptions(state.GetMode());
    m_bSearched = true;
    return CcmdFind::FindNextIn(edit, kind, m_bDown);
}
