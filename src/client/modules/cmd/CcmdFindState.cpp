/*
 * Moves search strings and mode between the process-wide state of a kind, the settings and an edit
 * control. The edit control gets copies, so a later change of the state reaches it only when
 * copied again.
 */
#include "modules/cmd/CcmdFindState.h"

#include "modules/data/CdataAppParam.h"
#include "modules/edit/CeditNEditBase.h"

#include <array>
#include <memory>

CcmdFindState& CcmdFindState::Of(int kind)
{
    static std::array<CcmdFindState, kKinds> states;
    // Kind 3 or -1 lands on index 0, so the lookup stays inside the array.
    return states[static_cast<size_t>(kind >= 0 && kind < kKinds ? kind : 0)];
}

void CcmdFindState::Load(CdataAppParam& settings, int kind)
{
    std::vector<std::string> strings;
    uint16_t mode = kDefaultMode;
    std::unique_ptr<WINDOWPLACEMENT> placement;
    settings.LoadDocSetting(kind, strings, mode, placement);
    m_strings = std::move(strings);
    // SetMode drops a stored replace bit: 0x0B becomes 0x0A.
    SetMode(mode);
}

void CcmdFindState::Save(CdataAppParam& settings, int kind) const
{
    settings.SaveDocSetting(kind, m_strings, m_mode, nullptr);
}

void CcmdFindState::CopyTo(CeditNEditBase& edit) const
{
    edit.GetFindList() = m_strings;
    edit.SetFindOptions(m_mode);
}

void CcmdFindState::SetFindStrings(int kind, CeditNEditBase& edit, const std::vector<std::string>& strings)
{
    Of(kind).SetStrings(strings);
    edit.GetFindList() = strings;
}
