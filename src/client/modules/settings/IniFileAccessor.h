#pragma once

#include <string>
#include <vector>

#include "modules/settings/RegIniAccessor.h"

namespace kelmora {

// An accessor on an ini file and a current section, over the private-profile functions. Texts are
// read through a 32000-byte buffer (longer values are cut at 31,999 bytes) and an empty value reads
// as the default. The forms without a name answer 0 and the empty text whatever the file holds.
// The file is made by the first write.
class IniFileAccessor : public RegIniAccessor {
public:
    static constexpr size_t kBufferSize = 32000;

    IniFileAccessor() = default;
    IniFileAccessor(const std::string& path, const std::string& section);

    // Re-points the accessor at another file and section.
    void SetFileName(const std::string& path, const std::string& section);
    const std::string& GetFileName() const { return m_path; }
    const std::string& GetSection() const { return m_section; }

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
    bool DeleteSection() override;
    bool DeleteSection(const std::string& section) override;
    bool DeleteValue(const std::string& name) override;
    bool DeleteValue(const std::string& section, const std::string& name) override;

    // Every section name of the file; empty for a missing file.
    std::vector<std::string> GetSectionNames();
    // Every key name of the section (the current section when the argument is empty).
    std::vector<std::string> GetKeyNames(const std::string& section);

private:
    std::string m_path;
    std::string m_section;
};

}  // namespace kelmora
