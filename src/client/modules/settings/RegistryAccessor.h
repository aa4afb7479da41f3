#pragma once

#include <string>

#include "modules/settings/RegIniAccessor.h"
#include "registry/Registry.h"

namespace kelmora {

using registry::HKEY;

// An accessor on a registry root, a key path under it and a current section (a sub-key of the key).
// The full path is always the key joined with the section. The forms that take a section join it
// to the key, not to the full path, and the section may hold several levels separated by "\".
// Integers are REG_DWORD values of exactly 4 bytes and texts REG_SZ values; a value of another
// type or size reads as the default. A null root (an unknown root name) reads defaults and refuses
// writes.
class RegistryAccessor : public RegIniAccessor {
public:
    RegistryAccessor() = default;
    RegistryAccessor(const std::string& rootName, const std::string& key, const std::string& section);
    RegistryAccessor(HKEY root, const std::string& key, const std::string& section);

    // Stores key and section and sets the root from its name: "HKCR" or "HKEY_CLASSES_ROOT", "HKCU" or
    // "HKEY_CURRENT_USER", "HKLM" or "HKEY_LOCAL_MACHINE", "HKEY_USERS", "HKEY_CURRENT_CONFIG", compared
    // exactly. Any other name leaves the root null and answers false.
    bool Init(const std::string& rootName, const std::string& key, const std::string& section);
    bool Init(HKEY root, const std::string& key, const std::string& section);

    HKEY GetRoot() const { return m_root; }
    const std::string& GetKey() const { return m_key; }
    const std::string& GetSection() const { return m_section; }
    const std::string& GetFullPath() const { return m_fullPath; }

    std::string SetSection(const std::string& section) override;
    int GetInt() override;
    int GetInt(const std::string& name) override;
    int GetInt(const std::string& name, int defaultValue) override;
    int GetInt(const std::string& section, const std::string& name, int defaultValue) override;
    std::string GetString() override;
    std::string GetString(const std::string& name) override;
    std::string GetString(const std::string& name, const std::string& defaultValue) override;
    std::string GetString(const std::string& section, const std::string& name, const std::string& defaultValue) override;
    bool SetInt(const std::string& name, int value) override;
    bool SetInt(const std::string& section, const std::string& name, int value) override;
    bool SetString(const std::string& name, const std::string& value) override;
    bool SetString(const std::string& section, const std::string& name, const std::string& value) override;
    bool CreateSection() override;
    bool CreateSection(const std::string& section) override;
    // Deletes only a key without sub-keys; a key with sub-keys stays and the answer is false.
    bool DeleteSection() override;
    bool DeleteSection(const std::string& section) override;
    bool DeleteValue(const std::string& name) override;
    bool DeleteValue(const std::string& section, const std::string& name) override;

private:
    std::string pathOf(const std::string& section) const;
    int readInt(const std::string& path, const std::string& name, int defaultValue) const;
    std::string readString(const std::string& path, const std::string& name, const std::string& defaultValue) const;

    HKEY m_root = nullptr;
    std::string m_key;
    std::string m_section;
    std::string m_fullPath;
};

class RegistryAccessorHKCR : public RegistryAccessor {
public:
    RegistryAccessorHKCR(const std::string& key, const std::string& section)
        : RegistryAccessor(registry::HKEY_CLASSES_ROOT, key, section) {}
};

class RegistryAccessorHKCU : public RegistryAccessor {
public:
    RegistryAccessorHKCU(const std::string& key, const std::string& section)
        : RegistryAccessor(registry::HKEY_CURRENT_USER, key, section) {}
};

class RegistryAccessorHKLM : public RegistryAccessor {
public:
    RegistryAccessorHKLM(const std::string& key, const std::string& section)
        : RegistryAccessor(registry::HKEY_LOCAL_MACHINE, key, section) {}
};

}  // namespace kelmora
