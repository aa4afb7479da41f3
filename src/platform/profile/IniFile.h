#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace profile {

// The lines of one ini file and the look-ups over them. Lines are kept as they were read, so a
// change rewrites only the lines it touches.
class IniFile {
public:
    // Reads the file; a missing or unreadable file is an empty one (exists() tells which).
    static IniFile Read(const std::string& path);
    // Replaces the file with the lines (temporary file, flush, rename). False on any failure.
    bool Write(const std::string& path) const;

    bool exists() const { return m_exists; }
    std::vector<std::string> SectionNames() const;
    // The key names and the "key=value" lines of a section; empty for a missing section.
    std::vector<std::string> KeyNames(std::string_view section) const;
    std::vector<std::string> Entries(std::string_view section) const;
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // Each answers whether the lines changed.
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);
    bool RemoveKey(std::string_view section, std::string_view key);
    bool RemoveSection(std::string_view section);
    bool ReplaceSection(std::string_view section, const std::vector<std::string>& entries);

private:
    struct Range {
        size_t header;  // index of the "[section]" line
        size_t end;  // one past the section's last line
    };
    std::optional<Range> find(std::string_view section) const;
    std::optional<size_t> findKey(const Range& range, std::string_view key) const;
    size_t appendSection(std::string_view section);

    std::vector<std::string> m_lines;
    bool m_exists = false;
    bool m_crlf = false;
};

}  // namespace profile
