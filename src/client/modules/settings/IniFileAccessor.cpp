/*
 * Serves settings from an ini file by passing each read or write to the private-profile functions
 * with the stored path. The short forms fill in the current section, and 0 or the empty text as
 * default, and forward to the form that takes a section, where the profile call is made. Nothing
 * of the file is kept between calls, so SetFileName and SetSection only swap strings and take
 * effect with the next call. Lists of names arrive in one buffer and are cut apart by a shared
 * helper.
 */
#include "modules/settings/IniFileAccessor.h"

#include <utility>

#include "profile/PrivateProfile.h"

namespace kelmora {

namespace {

// Walks names that each end in a NUL, up to length or an empty name: "a\0bc\0" with length 5 moves
// pos 0, 2, 5 and gives "a" and "bc". Each name is read up to its NUL, so the buffer must hold one
// after the last name; the callers pass zero-filled buffers.
std::vector<std::string> splitList(const std::vector<char>& buffer, size_t length)
{
    std::vector<std::string> names;
    size_t pos = 0;
    while (pos < length && buffer[pos] != '\0') {
        std::string name(&buffer[pos]);
        pos += name.size() + 1;
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace

IniFileAccessor::IniFileAccessor(const std::string& path, const std::string& section) : m_path(path), m_section(section)
{
}

void IniFileAccessor::SetFileName(const std::string& path, const std::string& section)
{
    m_path = path;
    m_section = section;
}

std::string IniFileAccessor::SetSection(const std::string& section)
{
    return std::exchange(m_section, section);
}

int IniFileAccessor::GetInt()
{
    return 0;
}

int IniFileAccessor::GetInt(const std::string& name)
{
    return GetInt(m_section, name, 0);
}

int IniFileAccessor::GetInt(const std::string& name, int defaultValue)
{
    return GetInt(m_section, name, defaultValue);
}

int IniFileAccessor::GetInt(const std::string& section, const std::string& name, int defaultValue)
{
    return static_cast<int>(profile::GetPrivateProfileInt(section.c_str(), name.c_str(), defaultValue, m_path.c_str()));
}

std::string IniFileAccessor::GetString()
{
    return {};
}

std::string IniFileAccessor::GetString(const std::string& name)
{
    return GetString(m_section, name, "");
}

std::string IniFileAccessor::GetString(const std::string& name, const std::string& defaultValue)
{
    return GetString(m_section, name, defaultValue);
}

std::string IniFileAccessor::GetString(const std::string& section, const std::string& name,
                                       const std::string& defaultValue)
{
    // The vector is made anew for each call, so calls share no buffer.
    std::vector<char> buffer(kBufferSize);
    size_t n = profile::GetPrivateProfileString(section.c_str(), name.c_str(), defaultValue.c_str(), buffer.data(),
                                                buffer.size(), m_path.c_str());
    // n bounds the copy, so the zero bytes left in the buffer stay out of the result. A count of 0
    // covers a missing key and an empty value alike.
    return n > 0 ? std::string(buffer.data(), n) : defaultValue;
}

bool IniFileAccessor::SetInt(const std::string& name, int value)
{
    return SetInt(m_section, name, value);
}

bool IniFileAccessor::SetInt(const std::string& section, const std::string& name, int value)
{
    // Numbers are stored as decimal text, so -5 is written as "-5".
    return SetString(section, name, std::to_string(value));
}

bool IniFileAccessor::SetString(const std::string& name, const std::string& value)
{
    return SetString(m_section, name, value);
}

bool IniFileAccessor::SetString(const std::string& section, const std::string& name, const std::string& value)
{
    // An empty value is passed as "" and not as null: null would delete the key.
    return profile::WritePrivateProfileString(section.c_str(), name.c_str(), value.c_str(), m_path.c_str());
}

bool IniFileAccessor::CreateSection()
{
    return CreateSection(m_section);
}

bool IniFileAccessor::CreateSection(const std::string& section)
{
    std::vector<char> buffer(kBufferSize);
    // A count above 0 means the section already holds keys. Returning here matters because writing
    // a section replaces its whole content, which would drop those keys.
    if (profile::GetPrivateProfileSection(section.c_str(), buffer.data(), buffer.size(), m_path.c_str()) > 0)
        return true;
    return profile::WritePrivateProfileSection(section.c_str(), "", m_path.c_str());
}

bool IniFileAccessor::DeleteSection()
{
    return DeleteSection(m_section);
}

bool IniFileAccessor::DeleteSection(const std::string& section)
{
    // A null key name removes the section with all its keys. m_section is left alone, so a later
    // write through the short forms makes the section again.
    return profile::WritePrivateProfileString(section.c_str(), nullptr, nullptr, m_path.c_str());
}

bool IniFileAccessor::DeleteValue(const std::string& name)
{
    return DeleteValue(m_section, name);
}

bool IniFileAccessor::DeleteValue(const std::string& section, const std::string& name)
{
    // A null value removes this one key and leaves the rest of the section.
    return profile::WritePrivateProfileString(section.c_str(), name.c_str(), nullptr, m_path.c_str());
}

std::vector<std::string> IniFileAccessor::GetSectionNames()
{
    std::vector<char> buffer(kBufferSize);
    size_t n = profile::GetPrivateProfileSectionNames(buffer.data(), buffer.size(), m_path.c_str());
    return splitList(buffer, n);
}

std::vector<std::string> IniFileAccessor::GetKeyNames(const std::string& section)
{
    const std::string& name = section.empty() ? m_section : section;
    std::vector<char> buffer(kBufferSize);
    // A null key name asks for the list of key names instead of one value.
    size_t n = profile::GetPrivateProfileString(name.c_str(), nullptr, "", buffer.data(), buffer.size(), m_path.c_str());
    return splitList(buffer, n);
}

}  // namespace kelmora
