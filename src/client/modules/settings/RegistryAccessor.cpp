/*
 * Reads and writes settings as registry values below a root and a key. The public forms differ
 * only in the path they use, the stored full path or one built by pathOf for a single call, and
 * then go to readInt, readString or a registry function. The full path is a cached join, so Init
 * and SetSection rebuild it whenever key or section changes. The read helpers check type and size,
 * so callers get their default instead of a misread value.
 */
#include "modules/settings/RegistryAccessor.h"

#include <utility>

#include "modules/settings/RegIniPath.h"

namespace kelmora {

namespace {

struct RootName {
    const char* name;
    HKEY root;
};

// The comparison respects case, so "hkcu" finds no root and gives null, which the accessor then
// carries as its root.
HKEY rootOfName(const std::string& name)
{
    const RootName names[] = {
        {"HKCR", registry::HKEY_CLASSES_ROOT},    {"HKEY_CLASSES_ROOT", registry::HKEY_CLASSES_ROOT},
        {"HKCU", registry::HKEY_CURRENT_USER},    {"HKEY_CURRENT_USER", registry::HKEY_CURRENT_USER},
        {"HKLM", registry::HKEY_LOCAL_MACHINE},   {"HKEY_LOCAL_MACHINE", registry::HKEY_LOCAL_MACHINE},
        {"HKEY_USERS", registry::HKEY_USERS},     {"HKEY_CURRENT_CONFIG", registry::HKEY_CURRENT_CONFIG},
    };
    for (const RootName& entry : names)
        if (name == entry.name)
            return entry.root;
    return nullptr;
}

}  // namespace

RegistryAccessor::RegistryAccessor(const std::string& rootName, const std::string& key, const std::string& section)
{
    Init(rootName, key, section);
}

RegistryAccessor::RegistryAccessor(HKEY root, const std::string& key, const std::string& section)
{
    Init(root, key, section);
}

bool RegistryAccessor::Init(const std::string& rootName, const std::string& key, const std::string& section)
{
    Init(rootOfName(rootName), key, section);
    return m_root != nullptr;
}

// Key, section and full path are stored even when the root is null; the answer tells only whether
// there is a root.
bool RegistryAccessor::Init(HKEY root, const std::string& key, const std::string& section)
{
    m_key = key;
    m_section = section;
    m_fullPath = CombinePath(m_key, m_section);
    m_root = root;
    return m_root != nullptr;
}

std::string RegistryAccessor::SetSection(const std::string& section)
{
    // The old section is saved before the path is rebuilt, so a caller can hand it back later to
    // restore both.
    std::string previous = std::exchange(m_section, section);
    m_fullPath = CombinePath(m_key, m_section);
    return previous;
}

// Starts from the key, not the current full path: with key "Software\A" and current section "X",
// section "Y\Z" gives "Software\A\Y\Z". An empty section gives the key itself.
std::string RegistryAccessor::pathOf(const std::string& section) const
{
    return CombinePath(m_key, section);
}

int RegistryAccessor::readInt(const std::string& path, const std::string& name, int defaultValue) const
{
    std::optional<registry::RegValue> value = registry::QueryValue(m_root, path, name);
    // The size is checked before the bytes are read, so the loop below stays inside the data.
    if (!value || value->type != registry::REG_DWORD || value->data.size() != 4)
        return defaultValue;
    uint32_t n = 0;
    // Puts the little-endian bytes together from the highest down: 10 01 00 00 (hex) gives 0x110,
    // or 272. The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over
    // the bits already gathered. Four bytes of FF come back as -1.
    for (int i = 3; i >= 0; --i)
        n = n << 8 | static_cast<unsigned char>(value->data[static_cast<size_t>(i)]);
    return static_cast<int>(n);
}

std::string RegistryAccessor::readString(const std::string& path, const std::string& name,
                                         const std::string& defaultValue) const
{
    std::optional<registry::RegValue> value = registry::QueryValue(m_root, path, name);
    if (!value || value->type != registry::REG_SZ)
        return defaultValue;
    // Cuts at the first NUL, so a stored terminator stays out of the text; without a NUL, find
    // answers npos and the whole data is taken. An empty text that is present comes back empty,
    // not as the default, unlike in the ini accessor.
    return value->data.substr(0, value->data.find('\0'));
}

int RegistryAccessor::GetInt()
{
    // The empty name addresses the unnamed value of the key, which the ini accessor has no
    // counterpart for.
    return readInt(m_fullPath, "", 0);
}

int RegistryAccessor::GetInt(const std::string& name)
{
    return readInt(m_fullPath, name, 0);
}

int RegistryAccessor::GetInt(const std::string& name, int defaultValue)
{
    return readInt(m_fullPath, name, defaultValue);
}

int RegistryAccessor::GetInt(const std::string& section, const std::string& name, int defaultValue)
{
    return readInt(pathOf(section), name, defaultValue);
}

std::string RegistryAccessor::GetString()
{
    return readString(m_fullPath, "", "");
}

std::string RegistryAccessor::GetString(const std::string& name)
{
    return readString(m_fullPath, name, "");
}

std::string RegistryAccessor::GetString(const std::string& name, const std::string& defaultValue)
{
    return readString(m_fullPath, name, defaultValue);
}

std::string RegistryAccessor::GetString(const std::string& section, const std::string& name,
                                        const std::string& defaultValue)
{
    return readString(pathOf(section), name, defaultValue);
}

bool RegistryAccessor::SetInt(const std::string& name, int value)
{
    // The cast keeps the bit pattern of a negative number, which readInt turns back into the same
    // int.
    return registry::SetValue(m_root, m_fullPath, name, registry::MakeDword(static_cast<uint32_t>(value)));
}

bool RegistryAccessor::SetInt(const std::string& section, const std::string& name, int value)
{
    return registry::SetValue(m_root, pathOf(section), name, registry::MakeDword(static_cast<uint32_t>(value)));
}

bool RegistryAccessor::SetString(const std::string& name, const std::string& value)
{
    return registry::SetValue(m_root, m_fullPath, name, registry::MakeString(value));
}

bool RegistryAccessor::SetString(const std::string& section, const std::string& name, const std::string& value)
{
    return registry::SetValue(m_root, pathOf(section), name, registry::MakeString(value));
}

bool RegistryAccessor::CreateSection()
{
    // With an empty current section the full path is the key, so this creates the key itself.
    return registry::CreateKey(m_root, m_fullPath);
}

bool RegistryAccessor::CreateSection(const std::string& section)
{
    return registry::CreateKey(m_root, pathOf(section));
}

bool RegistryAccessor::DeleteSection()
{
    // The accessor still points at the deleted section afterwards; reads there answer their
    // defaults until the key exists again.
    return registry::DeleteKey(m_root, m_fullPath);
}

bool RegistryAccessor::DeleteSection(const std::string& section)
{
    // An empty section names the key itself here, not the current section.
    return registry::DeleteKey(m_root, pathOf(section));
}

bool RegistryAccessor::DeleteValue(const std::string& name)
{
    return registry::DeleteValue(m_root, m_fullPath, name);
}

bool RegistryAccessor::DeleteValue(const std::string& section, const std::string& name)
{
    // Removes one value by name; the key that held it is not deleted.
    return registry::DeleteValue(m_root, pathOf(section), name);
}

}  // namespace kelmora
