/*
 * Keeps per-document search state, dialog values and a few small switches in the settings stores.
 * Document and dialog data go straight to the registry accessor of their section, under a
 * subsection name built by the helpers below. The option, system, pane and Yougo values go through
 * chooseAccessor, which is handed the section and the settings file. Each Load method mirrors a
 * Save method with the same key names, so a key changed on one side must be changed on the other.
 */
#include <algorithm>

#include "modules/data/CdataAppParam.h"
#include "notifex/CmsgFormat.h"

namespace {

constexpr int kDefaultFindMode = 10;
// No search history holds this many strings; a damaged count must not make a document's set-up
// read keys until memory runs out.
constexpr int kMaxFindStrings = 1000;

// Kinds 0, 1 and 2 map to EJ, JE and APP. Any other kind falls back to index 0, so kind 5 reads
// and writes the same DOC\EJ section as kind 0.
std::string docSection(int kind)
{
    static const char* const kKinds[] = {"EJ", "JE", "APP"};
    return std::string("DOC\\") + kKinds[kind >= 0 && kind <= 2 ? kind : 0];
}

// Numbers start at 1 and are padded to at least two digits: 1 gives FindStr01, 100 gives
// FindStr100.
std::string findKey(int n)
{
    return CmsgFormatWith("FindStr%02d", n);
}

std::string dialogSection(const std::string& dialog)
{
    return "DIALOG\\" + dialog;
}

}  // namespace

// Strings are appended to findStrings without clearing it, so the caller passes an empty list to
// get just the stored ones. A zero or negative count reads none.
void CdataAppParam::LoadDocSetting(int kind, std::vector<std::string>& findStrings, uint16_t& findMode,
                                   std::unique_ptr<WINDOWPLACEMENT>& placement)
{
    kelmora::RegistryAccessor& accessor = m_sections[eSectionDoc].registry;
    const std::string section = docSection(kind);
    int count = std::min(accessor.GetInt(section, "FindStrCount", 0), kMaxFindStrings);
    for (int n = 1; n <= count; ++n)
        findStrings.push_back(accessor.GetString(section, findKey(n), ""));
    findMode = static_cast<uint16_t>(accessor.GetInt(section, "FindMode", kDefaultFindMode));
    // A null placement tells the caller that none is stored; it stays null for kinds other than 2
    // and for an empty text.
    placement.reset();
    if (kind != 2)
        return;
    std::string text = accessor.GetString(section, "Placement", "");
    if (text.empty())
        return;
    placement = std::make_unique<WINDOWPLACEMENT>();
    ScanPlacementText(text, *placement);
}

void CdataAppParam::SaveDocSetting(int kind, const std::vector<std::string>& findStrings, uint16_t findMode,
                                   const WINDOWPLACEMENT* placement)
{
    kelmora::RegistryAccessor& accessor = m_sections[eSectionDoc].registry;
    const std::string section = docSection(kind);
    // The count decides how much LoadDocSetting reads back. Saving two strings after five rewrites
    // FindStr01 and FindStr02; the higher keys are not touched here, but lie beyond the new count.
    accessor.SetInt(section, "FindStrCount", static_cast<int>(findStrings.size()));
    for (size_t i = 0; i < findStrings.size(); ++i)
        accessor.SetString(section, findKey(static_cast<int>(i) + 1), findStrings[i]);
    accessor.SetInt(section, "FindMode", findMode);
    // With a null placement the stored one is left as it was.
    if (kind == 2 && placement)
        accessor.SetString(section, "Placement", FormatPlacementText(*placement));
}

void CdataAppParam::GetDialogInt(const std::string& dialog, const std::string& key, int& value, int defaultValue)
{
    value = m_sections[eSectionDialog].registry.GetInt(dialogSection(dialog), key, defaultValue);
}

void CdataAppParam::GetDialogString(const std::string& dialog, const std::string& key, std::string& value,
                                    const std::string& defaultValue)
{
    value = m_sections[eSectionDialog].registry.GetString(dialogSection(dialog), key, defaultValue);
}

void CdataAppParam::SetDialogInt(const std::string& dialog, const std::string& key, int value)
{
    m_sections[eSectionDialog].registry.SetInt(dialogSection(dialog), key, value);
}

void CdataAppParam::SetDialogString(const std::string& dialog, const std::string& key, const std::string& value)
{
    m_sections[eSectionDialog].registry.SetString(dialogSection(dialog), key, value);
}

// The current member is the fallback, so a missing key leaves the value unchanged.
// LoadSystemSetting works the same way.
void CdataAppParam::LoadOptionSetting(const char* settingsFile)
{
    m_nMouseOver = chooseAccessor(eSectionOption, settingsFile).GetInt("MouseOver", m_nMouseOver);
}

void CdataAppParam::SaveOptionSetting(const char* settingsFile)
{
    chooseAccessor(eSectionOption, settingsFile).SetInt("MouseOver", m_nMouseOver);
}

void CdataAppParam::LoadSystemSetting(const char* settingsFile)
{
    m_nTMIniSw = chooseAccessor(eSectionSystem, settingsFile).GetInt("TMIniSw", m_nTMIniSw);
}

void CdataAppParam::SaveSystemSetting(const char* settingsFile)
{
    chooseAccessor(eSectionSystem, settingsFile).SetInt("TMIniSw", m_nTMIniSw);
}

// Unlike the option and system values, a missing key here resets the tab to 0 instead of keeping
// the current one.
void CdataAppParam::LoadWorkAssistPaneSetting()
{
    m_nActiveTab = chooseAccessor(eSectionWorkAssistPane, nullptr).GetInt("ActiveTab", 0);
}

void CdataAppParam::SaveWorkAssistPaneSetting()
{
    chooseAccessor(eSectionWorkAssistPane, nullptr).SetInt("ActiveTab", m_nActiveTab);
}

// Any nonzero stored number becomes 1 and a missing key becomes 0; saving applies the same rule,
// so the store receives only 0 or 1.
void CdataAppParam::LoadYougoEnvSetting(const char* settingsFile)
{
    m_nLiveUpdate = chooseAccessor(eSectionYougoEnv, settingsFile).GetInt("LiveUpdate", 0) ? 1 : 0;
}

void CdataAppParam::SaveYougoEnvSetting(const char* settingsFile)
{
    chooseAccessor(eSectionYougoEnv, settingsFile).SetInt("LiveUpdate", m_nLiveUpdate ? 1 : 0);
}
