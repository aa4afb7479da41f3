#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "registry/Registry.h"

namespace registry {

// The keys and values of one root in memory, and its text form in the store file.
//
// Store file: a first line "brennic-registry 1", then one line per key and per value, then a last
// line "end <number of key and value lines>":
//   K <path>
//   V <type> <name> <data>
// Every field is written as ":" followed by the field's bytes, each byte outside "!".."~" and
// every ":" and "%" as "%" and two hex digits, so fields never hold a blank or a line end.
class RegistryHive {
public:
    struct Key {
        std::string path;  // as created
        std::map<std::string, std::pair<std::string, RegValue>> values;  // folded name -> (name, value)
    };

    // Parses a store file. Lines that cannot be read are skipped; Parse answers false when the
    // text was not a whole, well-formed store (the hive then holds what could be read).
    bool Parse(std::string_view text);
    std::string Serialize() const;

    static std::string Normalize(std::string_view path);  // drops empty parts
    static std::string Fold(std::string_view text);  // ASCII lower case

    const Key* Find(std::string_view path) const;
    Key& Create(std::string_view path);
    bool HasSubKeys(std::string_view path) const;
    std::vector<std::string> SubKeyNames(std::string_view path) const;
    // Removes the key and, with tree, its sub-keys.
    void Remove(std::string_view path, bool tree);

private:
    std::map<std::string, Key> m_keys;  // folded normalised path -> key; "" is the root
};

}  // namespace registry
