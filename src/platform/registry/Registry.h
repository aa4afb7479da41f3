#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A typed, file-backed registry in the user's configuration folder: roots, keys with sub-keys and
// typed values, as the settings code expects of a registry.
//
// Key paths are "\"-separated and compared without regard to ASCII case (the case of creation is
// kept); empty parts are ignored, so "a\\b\" is "a\b". Value names are compared the same way; the
// empty name is the key's unnamed (default) value.
//
// Each root is one file, "<root name>.reg" in StoreFolder(). Every operation opens the store, does
// its work and closes it; nothing is cached, so several processes share the registry. A change is
// made under an exclusive lock: the store is read again, changed, written to a temporary file,
// flushed to disk and renamed over the store, so a crash at any point leaves either the old or the
// new store, and two processes never lose each other's keys.
//
// Nothing throws. Thread-safe: operations of one process are serialised.
namespace registry {

struct RootKey {
    const char* name;
};
// A registry root. Null stands for no root: reads find nothing and writes fail.
using HKEY = const RootKey*;

extern const HKEY HKEY_CLASSES_ROOT;
extern const HKEY HKEY_CURRENT_USER;
extern const HKEY HKEY_LOCAL_MACHINE;
extern const HKEY HKEY_USERS;
extern const HKEY HKEY_CURRENT_CONFIG;

// Value types.
constexpr uint32_t REG_NONE = 0;
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_EXPAND_SZ = 2;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;
constexpr uint32_t REG_DWORD_BIG_ENDIAN = 5;
constexpr uint32_t REG_MULTI_SZ = 7;
constexpr uint32_t REG_QWORD = 11;

// A value: its type and its bytes as stored (a REG_SZ holds its terminating zero when the writer
// gave one; a REG_DWORD is 4 bytes little-endian when well formed, but any size may be stored).
struct RegValue {
    uint32_t type = REG_NONE;
    std::string data;

    bool operator==(const RegValue&) const = default;
};

RegValue MakeDword(uint32_t value);
RegValue MakeString(std::string_view text, uint32_t type = REG_SZ);  // adds the terminating zero

// The folder of the store files: $XDG_CONFIG_HOME/brennic/registry, or ~/.config/brennic/registry.
std::filesystem::path StoreFolder();

bool KeyExists(HKEY root, std::string_view path);
// The value, or nothing when the key or the value does not exist.
std::optional<RegValue> QueryValue(HKEY root, std::string_view path, std::string_view name);
// The names of the key's direct sub-keys and of its values, in name order; empty for a missing key.
std::vector<std::string> EnumKeys(HKEY root, std::string_view path);
std::vector<std::string> EnumValues(HKEY root, std::string_view path);

// Creates the key and every missing key above it. True when the key exists afterwards.
bool CreateKey(HKEY root, std::string_view path);
// Sets a value, creating the key as CreateKey does.
bool SetValue(HKEY root, std::string_view path, std::string_view name, const RegValue& value);
// Deletes a value; false when the key or the value does not exist.
bool DeleteValue(HKEY root, std::string_view path, std::string_view name);
// Deletes a key that has no sub-keys; false (and nothing deleted) when it has sub-keys, when it does
// not exist, and for the root itself.
bool DeleteKey(HKEY root, std::string_view path);
// Deletes a key with all its sub-keys; false when it does not exist. An empty path empties the root.
bool DeleteTree(HKEY root, std::string_view path);

}  // namespace registry
