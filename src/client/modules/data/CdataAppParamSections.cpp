/*
 * Ties each settings section to its registry key and, for some, to the method that loads it.
 * bindUserSettings walks the table once, pointing each section's registry accessor at the user's
 * key and reading what is needed at once. Afterwards the load and save methods call chooseAccessor
 * to get the registry or a settings file for their section.
 */
#include "modules/data/CdataAppParam.h"

namespace {

struct SectionBinding {
    EdataSection section;
    const char* name;
    // The load of the user's values at binding; null when the section is read on demand.
    void (CdataAppParam::*load)(const char*);
};

// Every section in the order of binding.
constexpr SectionBinding kSections[] = {
    {eSectionSystem, "SYSTEM", nullptr},
    {eSectionFrame, "FRAME", nullptr},
    {eSectionWorkspaceSummary, "WORKSPACE-Summary", nullptr},
    {eSectionOption, "OPTION", &CdataAppParam::LoadOptionSetting},
    {eSectionSetup, "SETUP", &CdataAppParam::LoadSetupSetting},
    {eSectionDoc, "DOC", nullptr},
    {eSectionFile, "FILE", &CdataAppParam::LoadFileSetting},
    {eSectionDialog, "DIALOG", nullptr},
    {eSectionPrint, "PRINT", &CdataAppParam::LoadPrintSetting},
    {eSectionWorkAssistPane, "WORK_ASSIST_PANE", nullptr},
    {eSectionTransRubi, "TRANSRUBI", &CdataAppParam::LoadTransRubiSetting},
    {eSectionVerifyTran, "VERIFYTRAN", &CdataAppParam::LoadVerifyTranSetting},
    {eSectionSharedFilesEnv, "SHARED_FILES_ENV", &CdataAppParam::LoadSharedFilesEnvSetting},
    {eSectionYougoEnv, "YOUGO_ENV", &CdataAppParam::LoadYougoEnvSetting},
    {eSectionDict, "DICT", nullptr},
    {eSectionFont, "FONT", &CdataAppParam::LoadFontSetting},
    {eSectionEditor, "EDITOR", &CdataAppParam::LoadEditorSetting},
    {eSectionWebSearch, "WEBSRCH", &CdataAppParam::LoadWebSearchSetting},
    {eSectionBookmarkEnv, "BOOKMARK_ENV", &CdataAppParam::LoadBookmarkEnvSetting},
};
// Checks the number of rows only. nameOf uses the section value as an index, so the rows must also
// stand in the order of EdataSection, or sections would get each other's names.
static_assert(std::size(kSections) == eSectionCount);

const char* nameOf(EdataSection section)
{
    return kSections[section].name;
}

}  // namespace

void CdataAppParam::bindUserSettings()
{
    for (const SectionBinding& binding : kSections) {
        kelmora::RegistryAccessor& accessor = GetSectionRegistry(binding.section);
        // Init has to come before the reads below, since the loaders reach this same accessor
        // through chooseAccessor. They are called with null, which selects the registry.
        accessor.Init("HKEY_CURRENT_USER", m_strRegistryRoot, binding.name);
        // The three sections handled by name have no loader in the table; for SYSTEM and FRAME
        // only a single value is read here.
        if (binding.section == eSectionSystem)
            m_nTMIniSw = accessor.GetInt("TMIniSw", m_nTMIniSw);
        else if (binding.section == eSectionFrame)
            m_nPaneDockingLayoutType = accessor.GetInt("PaneDockingLayoutType", m_nPaneDockingLayoutType);
        else if (binding.section == eSectionWorkAssistPane)
            LoadWorkAssistPaneSetting();
        else if (binding.load)
            (this->*binding.load)(nullptr);
    }
}

kelmora::RegIniAccessor& CdataAppParam::chooseAccessor(EdataSection section, const char* settingsFile)
{
    kelmora::RegIniAccessor* accessor = &GetSectionRegistry(section);
    // A null or empty file name means the registry. The file accessor is a member shared by all
    // calls for the section, so a call with another file redirects a reference obtained earlier.
    if (settingsFile && *settingsFile) {
        m_sections[section].file.SetFileName(settingsFile, "");
        accessor = &m_sections[section].file;
    }
    accessor->SetSection(nameOf(section));
    return *accessor;
}
