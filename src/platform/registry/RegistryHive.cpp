/*
 * Keeps the keys of one root in an ordered map and converts them to and from line-based text. Map
 * keys are full paths, normalised and ASCII-folded, so the keys below one key form a contiguous
 * range; each entry also holds its path as first written. Create adds the parents along with a
 * key. Serialize ends with a line count, which lets Parse report a cut store while keeping the
 * entries it could read.
 */
#include "registry/RegistryHive.h"

#include <charconv>

namespace registry {

namespace {

constexpr std::string_view kHeader = "brennic-registry 1";
constexpr char kHex[] = "0123456789ABCDEF";

// Blanks separate fields and newlines end lines, so both are escaped: "a b" becomes ":a%20b". The
// leading colon keeps an empty name or empty data from becoming an empty field.
std::string escapeField(std::string_view bytes)
{
    std::string out = ":";
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (b < '!' || b > '~' || c == '%' || c == ':') {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool unescapeField(std::string_view field, std::string& out)
{
    out.clear();
    if (field.empty() || field[0] != ':')
        return false;
    for (size_t i = 1; i < field.size(); ++i) {
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        // Both digits must lie inside the field: ":%4" has size 3 and fails, while ":%41" gives
        // "A".
        if (i + 2 >= field.size())
            return false;
        int hi = hexDigit(field[i + 1]);
        int lo = hexDigit(field[i + 2]);
        if (hi < 0 || lo < 0)
            return false;
        out += static_cast<char>(hi << 4 | lo);
        i += 2;
    }
    return true;
}

std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t pos = 0;
    // The <= yields a last empty field after a trailing blank, so a stray blank changes the field
    // count and Parse rejects the line.
    while (pos <= line.size()) {
        size_t blank = line.find(' ', pos);
        if (blank == std::string_view::npos)
            blank = line.size();
        fields.push_back(line.substr(pos, blank - pos));
        pos = blank + 1;
    }
    return fields;
}

template <class T>
bool parseNumber(std::string_view text, T& value)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string RegistryHive::Normalize(std::string_view path)
{
    std::string out;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t sep = path.find('\\', pos);
        if (sep == std::string_view::npos)
            sep = path.size();
        if (sep > pos) {
            if (!out.empty())
                out += '\\';
            out.append(path.substr(pos, sep - pos));
        }
        pos = sep + 1;
    }
    return out;
}

std::string RegistryHive::Fold(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

const RegistryHive::Key* RegistryHive::Find(std::string_view path) const
{
    std::string folded = Fold(Normalize(path));
    if (folded.empty()) {
        // The root exists even when nothing is stored for it, so a shared empty key is returned
        // instead of null.
        static const Key root;
        auto it = m_keys.find(folded);
        return it != m_keys.end() ? &it->second : &root;
    }
    auto it = m_keys.find(folded);
    return it != m_keys.end() ? &it->second : nullptr;
}

RegistryHive::Key& RegistryHive::Create(std::string_view path)
{
    std::string normal = Normalize(path);
    size_t pos = 0;
    // For "A\B" the passes create "A" and then "A\B". An existing key keeps its first spelling,
    // and an empty path makes one pass and returns the root's entry.
    while (true) {
        size_t sep = normal.find('\\', pos);
        std::string prefix = normal.substr(0, sep);
        Key& key = m_keys[Fold(prefix)];
        if (key.path.empty())
            key.path = prefix;
        if (sep == std::string::npos)
            return key;
        pos = sep + 1;
    }
}

bool RegistryHive::HasSubKeys(std::string_view path) const
{
    return !SubKeyNames(path).empty();
}

std::vector<std::string> RegistryHive::SubKeyNames(std::string_view path) const
{
    std::string prefix = Fold(Normalize(path));
    if (!prefix.empty())
        prefix += '\\';
    std::vector<std::string> names;
    // The trailing separator keeps "ab" out of the range for "a". The root's empty prefix matches
    // every entry, its own included, hence the test for an empty rest.
    for (auto it = m_keys.lower_bound(prefix); it != m_keys.end() && it->first.starts_with(prefix); ++it) {
        std::string_view rest = std::string_view(it->first).substr(prefix.size());
        // Folding keeps the length, so the end of the written path is the name: "app" from
        // "soft\app" picks "App" out of "Soft\App".
        if (!rest.empty() && rest.find('\\') == std::string_view::npos)
            names.push_back(it->second.path.substr(it->second.path.size() - rest.size()));
    }
    return names;
}

void RegistryHive::Remove(std::string_view path, bool tree)
{
    std::string folded = Fold(Normalize(path));
    // The range covers only what lies below a named key; the last erase removes the key itself.
    // Without tree, the caller must have ruled out sub-keys, or they would stay without a parent.
    if (tree) {
        std::string prefix = folded.empty() ? folded : folded + '\\';
        for (auto it = m_keys.lower_bound(prefix); it != m_keys.end() && it->first.starts_with(prefix);)
            it = m_keys.erase(it);
    }
    m_keys.erase(folded);
}

std::string RegistryHive::Serialize() const
{
    std::string out(kHeader);
    out += '\n';
    size_t lines = 0;
    for (const auto& [folded, key] : m_keys) {
        // The root's entry is left out while it has no values, as it exists without being stored.
        if (folded.empty() && key.values.empty())
            continue;
        out += "K " + escapeField(key.path) + '\n';
        ++lines;
        for (const auto& [foldedName, named] : key.values) {
            out += "V " + std::to_string(named.second.type) + ' ' + escapeField(named.first) + ' '
                + escapeField(named.second.data) + '\n';
            ++lines;
        }
    }
    out += "end " + std::to_string(lines) + '\n';
    return out;
}

bool RegistryHive::Parse(std::string_view text)
{
    m_keys.clear();
    // Without the header, reading starts at the first byte and still collects entries, but the
    // result is false.
    bool whole = text.starts_with(std::string(kHeader) + '\n');
    bool ended = false;
    size_t lines = 0;
    Key* current = nullptr;
    size_t pos = whole ? kHeader.size() + 1 : 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        bool complete = end != std::string_view::npos;
        std::string_view line = text.substr(pos, complete ? end - pos : std::string_view::npos);
        pos = complete ? end + 1 : text.size();
        std::vector<std::string_view> fields = splitFields(line);
        std::string a, b;
        // A line without its newline may be cut short, so it is dropped. It makes the store not
        // whole, as does any line after the closing one.
        if (ended || !complete) {
            whole = false;
        } else if (fields.size() == 2 && fields[0] == "K" && unescapeField(fields[1], a)) {
            current = &Create(a);
            ++lines;
        } else if (fields.size() == 4 && fields[0] == "V" && current && unescapeField(fields[2], a)
                   && unescapeField(fields[3], b)) {
            RegValue value;
            if (!parseNumber(fields[1], value.type)) {
                whole = false;
                continue;
            }
            value.data = std::move(b);
            current->values[Fold(a)] = {a, std::move(value)};
            ++lines;
        } else if (fields.size() == 2 && fields[0] == "end") {
            size_t count = 0;
            ended = true;
            // The count covers the accepted key and value lines: "end 3" after only two of them
            // means that the store is not whole.
            whole = whole && parseNumber(fields[1], count) && count == lines;
        } else {
            whole = false;
        }
    }
    return whole && ended;
}

}  // namespace registry
