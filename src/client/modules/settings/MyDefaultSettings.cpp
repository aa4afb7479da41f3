/*
 * Locates DefaultSettings.ini and reads it through the inherited ini accessor, adding the lookup
 * of the registry path that the file names. The static forms share one reader.
 */
#include "modules/settings/MyDefaultSettings.h"

#include <filesystem>

#include "modules/settings/RegIniPath.h"

namespace kelmora {

namespace {

constexpr const char* kRegistryKeySection = "RegistryKey";

}  // namespace

std::string GetDefaultSettingsPath(const std::string& folder)
{
    return GetProgramFilePath("DefaultSettings.ini", folder);
}

MyDefaultSettings::MyDefaultSettings() : IniFileAccessor(GetDefaultSettingsPath(""), "")
{
}

MyDefaultSettings::MyDefaultSettings(const std::string& folder) : IniFileAccessor(GetDefaultSettingsPath(folder), "")
{
}

void MyDefaultSettings::SetFolder(const std::string& folder)
{
    SetFileName(GetDefaultSettingsPath(folder), "");
}

std::string MyDefaultSettings::GetRegistryRoot()
{
    std::string company = GetString(kRegistryKeySection, "Company", "");
    std::string product = GetString(kRegistryKeySection, "Product", "");
    // Both parts are needed: CombinePath stops at an empty part, so a missing company would give
    // just "Software" and a missing product "Software\<Company>".
    if (company.empty() || product.empty())
        return {};
    return CombinePath("Software", company, product);
}

std::string MyDefaultSettings::GetRegistryKeyValue(const std::string& name, const std::string& defaultValue)
{
    return GetString(kRegistryKeySection, name, defaultValue);
}

MyDefaultSettings& MyDefaultSettings::GetInstance()
{
    // Made once even when threads race to the first call. SetFolder or SetSection on it changes
    // what later users of the instance see.
    static MyDefaultSettings instance;
    return instance;
}

std::string MyDefaultSettings::GetRegistryRootStatic()
{
    return GetInstance().GetRegistryRoot();
}

}  // namespace kelmora
