/*
 * Fills the script selection dialog with names and turns the chosen index back into a path,
 * storing the index for the next time. Load must run before Ok, which looks the index up in the
 * names Load collected.
 */
#include "modules/tool/CtoolScriptSelectModel.h"

#include "modules/data/CdataAppParam.h"

CtoolScriptSelectModel::CtoolScriptSelectModel(CdataAppParam& settings) : m_settings(settings), m_manager(settings) {}

bool CtoolScriptSelectModel::Load()
{
    int index = 0;
    m_settings.GetDialogInt("ScriptSelect", "Idx", index, 0);
    m_nSelection = index < 0 ? 0 : index;
    m_names.clear();
    if (!m_manager.LoadScriptList())
        return false;
    // Indexes count the names kept here: a list of System, Input, Output gives the Output entry
    // index 1, so Ok goes back to the manager by name.
    for (const CtoolScriptData& entry : m_manager.GetScripts())
        if (entry.m_nType != CtoolScriptData::kSystem)
            m_names.push_back(entry.m_strName);
    return true;
}

std::string CtoolScriptSelectModel::Ok(int selection)
{
    const CtoolScriptData* entry = selection >= 0 && selection < static_cast<int>(m_names.size())
                                       ? m_manager.FindScript(0, m_names[static_cast<size_t>(selection)])
                                       : nullptr;
    m_settings.SetDialogInt("ScriptSelect", "Idx", entry ? selection : -1);
    return entry ? entry->m_strPath : std::string();
}
