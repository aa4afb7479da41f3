#pragma once

#include <string>

#include "modules/settings/IniFileAccessor.h"

namespace kelmora {

// The path of "DefaultSettings.ini" in the folder; an empty folder stands for the program's folder.
std::string GetDefaultSettingsPath(const std::string& folder);

// The reader of DefaultSettings.ini, the installation's defaults beside the program. Its section
// "RegistryKey" names the company and product that form the registry key; its other sections hold
// the defaults of the settings sections. The program only reads it. Readers always name the section
// they read: the current section is whatever the last user set.
class MyDefaultSettings : public IniFileAccessor {
public:
    MyDefaultSettings();
    explicit MyDefaultSettings(const std::string& folder);

    // Re-points the reader at the file of another folder, current section empty.
    void SetFolder(const std::string& folder);

    // "Software\<Company>\<Product>" from [RegistryKey]; empty when either is missing or empty.
    std::string GetRegistryRoot();
    std::string GetRegistryKeyValue(const std::string& name, const std::string& defaultValue);

    // The process-wide reader on the file beside the program, made on first use.
    static MyDefaultSettings& GetInstance();
    static std::string GetRegistryRootStatic();
};

}  // namespace kelmora
