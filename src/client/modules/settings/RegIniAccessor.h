#pragma once

#include <string>
#include <vector>

namespace kelmora {

// One interface over the two stores of settings: a registry key and an ini file. An accessor points
// at a location and a current section, and reads and writes integers and texts by name. The forms
// that take a section address that section for the one call and leave the current section as it is.
// No handle stays open between calls. Nothing throws: a read that cannot be done answers its
// default and a write that cannot be done answers false.
class RegIniAccessor {
public:
    virtual ~RegIniAccessor() = default;

    // Sets the current section; answers the section that was current before.
    virtual std::string SetSection(const std::string& section) = 0;

    virtual int GetInt() = 0;
    virtual int GetInt(const std::string& name) = 0;
    virtual int GetInt(const std::string& name, int defaultValue) = 0;
    virtual int GetInt(const std::string& section, const std::string& name, int defaultValue) = 0;
    virtual std::string GetString() = 0;
    virtual std::string GetString(const std::string& name) = 0;
    virtual std::string GetString(const std::string& name, const std::string& defaultValue) = 0;
    virtual std::string GetString(const std::string& section, const std::string& name,
                                  const std::string& defaultValue) = 0;

    virtual bool SetInt(const std::string& name, int value) = 0;
    virtual bool SetInt(const std::string& section, const std::string& name, int value) = 0;
    virtual bool SetString(const std::string& name, const std::string& value) = 0;
    virtual bool SetString(const std::string& section, const std::string& name, const std::string& value) = 0;

    virtual bool CreateSection() = 0;
    virtual bool CreateSection(const std::string& section) = 0;
    virtual bool DeleteSection() = 0;
    virtual bool DeleteSection(const std::string& section) = 0;
    virtual bool DeleteValue(const std::string& name) = 0;
    virtual bool DeleteValue(const std::string& section, const std::string& name) = 0;

protected:
    RegIniAccessor() = default;
    RegIniAccessor(const RegIniAccessor&) = default;
    RegIniAccessor& operator=(const RegIniAccessor&) = default;
};

}  // namespace kelmora
