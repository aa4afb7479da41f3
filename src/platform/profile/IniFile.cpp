/*
 * Reads, edits and writes INI files as a plain list of lines, with no parsed model beside it.
 * Every query parses the lines afresh, so comments, blank lines and order survive edits to other
 * lines. Look-ups first find a section's range of lines and then search inside it; the first match
 * wins for sections and keys alike. Edits change only the lines in memory, and nothing reaches the
 * disk until Write replaces the file. Line indexes and ranges hold only until the next insertion
 * or removal.
 */
#include "profile/IniFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace profile {

namespace {

constexpr std::string_view kBlanks = " \t\r";

// Answers a view into the text it was given, so the result lives no longer than that text.
std::string_view trim(std::string_view text)
{
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// Folds only the ASCII letters, whatever the locale; other bytes, such as those of UTF-8 letters,
// must match exactly.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// The section name of a "[name]" line, or nothing for other lines.
std::optional<std::string_view> headerName(std::string_view line)
{
    std::string_view t = trim(line);
    if (t.empty() || t[0] != '[')
        return std::nullopt;
    // Text after the first "]" is ignored, and a missing "]" is tolerated: "[ Main ] x" and
    // "[Main" both give "Main".
    size_t close = t.find(']');
    return trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

// A line without "=" counts as an entry too. So would a header, which is why callers ask only
// about lines inside a Range.
bool isEntry(std::string_view line)
{
    std::string_view t = trim(line);
    return !t.empty() && t[0] != ';';
}

// Without "=", find gives npos and the whole trimmed line is the key.
std::string_view keyOf(std::string_view line)
{
    std::string_view t = trim(line);
    return trim(t.substr(0, t.find('=')));
}

std::string valueOf(std::string_view line)
{
    std::string_view t = trim(line);
    // The first "=" splits the line, so "a=b=c" has the value "b=c".
    size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return {};
    std::string_view v = trim(t.substr(eq + 1));
    // Strips one pair of matching quotes, which lets a value keep blanks at its ends. The size
    // test keeps a lone quote from being taken as both the opening and the closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

}  // namespace

// A file that can't be opened gives an empty object with m_exists false, not an error.
IniFile IniFile::Read(const std::string& path)
{
    IniFile file;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return file;
    file.m_exists = true;
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    size_t pos = 0;
    while (pos < all.size()) {
        // A last line without a line feed still counts, and a final line feed adds no empty line:
        // "a\nb\n" gives two lines.
        size_t end = all.find('\n', pos);
        std::string line = all.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            // One line ending in CR LF is enough for Write to end every line that way.
            file.m_crlf = true;
        }
        file.m_lines.push_back(std::move(line));
        pos = end == std::string::npos ? all.size() : end + 1;
    }
    return file;
}

// Writes a temporary file beside the target and renames it over it, so a reader finds the old
// content or the new, never half of it. Being in the same directory keeps the rename within one
// file system, and the process id keeps two processes from sharing the temporary name.
bool IniFile::Write(const std::string& path) const
{
    std::string text;
    for (const std::string& line : m_lines)
        text += line + (m_crlf ? "\r\n" : "\n");
    std::string temp = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        // write may take only part of the data; the loop goes on from where it stopped.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    // The calls stand left of the && so that they run even after a failed write; otherwise the
    // descriptor would leak. fsync comes before the rename, so that the new name isn't given to
    // data not yet flushed.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// Answers the header's index and the index just past the section. With the lines "[A]", "x=1", "",
// "[B]", section A is {0, 3}: the blank line belongs to it.
std::optional<IniFile::Range> IniFile::find(std::string_view section) const
{
    for (size_t i = 0; i < m_lines.size(); ++i) {
        std::optional<std::string_view> name = headerName(m_lines[i]);
        if (!name || !sameName(*name, section))
            continue;
        size_t end = i + 1;
        while (end < m_lines.size() && !headerName(m_lines[end]))
            ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

// The answer is an index into m_lines, not a position within the section.
std::optional<size_t> IniFile::findKey(const Range& range, std::string_view key) const
{
    for (size_t i = range.header + 1; i < range.end; ++i)
        if (isEntry(m_lines[i]) && sameName(keyOf(m_lines[i]), key))
            return i;
    return std::nullopt;
}

// Names come in file order, and a section that occurs twice is listed twice.
std::vector<std::string> IniFile::SectionNames() const
{
    std::vector<std::string> names;
    for (const std::string& line : m_lines)
        if (std::optional<std::string_view> name = headerName(line))
            names.emplace_back(*name);
    return names;
}

std::vector<std::string> IniFile::KeyNames(std::string_view section) const
{
    std::vector<std::string> names;
    if (std::optional<Range> range = find(section))
        for (size_t i = range->header + 1; i < range->end; ++i)
            if (isEntry(m_lines[i]))
                names.emplace_back(keyOf(m_lines[i]));
    return names;
}

// Whole trimmed lines, with quotes kept and comments left out, in the form ReplaceSection takes.
std::vector<std::string> IniFile::Entries(std::string_view section) const
{
    std::vector<std::string> entries;
    if (std::optional<Range> range = find(section))
        for (size_t i = range->header + 1; i < range->end; ++i)
            if (isEntry(m_lines[i]))
                entries.emplace_back(trim(m_lines[i]));
    return entries;
}

// nullopt means that the section or key is missing; a key with nothing after it, or without "=",
// gives an empty string.
std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const
{
    std::optional<Range> range = find(section);
    if (!range)
        return std::nullopt;
    std::optional<size_t> line = findKey(*range, key);
    if (!line)
        return std::nullopt;
    return valueOf(m_lines[*line]);
}

// Sets the new section off with a blank line unless the file is empty or already ends in one.
// Answers the header's index, from which callers make an empty range.
size_t IniFile::appendSection(std::string_view section)
{
    if (!m_lines.empty() && !trim(m_lines.back()).empty())
        m_lines.emplace_back();
    m_lines.push_back("[" + std::string(section) + "]");
    return m_lines.size() - 1;
}

bool IniFile::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    std::optional<Range> range = find(section);
    if (!range) {
        size_t header = appendSection(section);
        range = Range{header, header + 1};
    }
    if (std::optional<size_t> line = findKey(*range, key)) {
        // Keeps the key as the file spells it, but not the blanks around "=" or the old quotes:
        // Size = "3" set to 4 becomes Size=4.
        m_lines[*line] = std::string(keyOf(m_lines[*line])) + "=" + std::string(value);
        return true;
    }
    // Steps back over the blank lines that end the section, so the new key joins the others and
    // the gap before the next header stays. In the example {0, 3} above, it goes in at index 2.
    size_t at = range->end;
    while (at > range->header + 1 && trim(m_lines[at - 1]).empty())
        --at;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::string(key) + "=" + std::string(value));
    return true;
}

// Removes the first match only; a later duplicate of the key then becomes the one Value finds.
bool IniFile::RemoveKey(std::string_view section, std::string_view key)
{
    std::optional<Range> range = find(section);
    if (!range)
        return false;
    std::optional<size_t> line = findKey(*range, key);
    if (!line)
        return false;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*line));
    return true;
}

// Everything up to the next header goes, including comments that stand directly above that header.
bool IniFile::RemoveSection(std::string_view section)
{
    std::optional<Range> range = find(section);
    if (!range)
        return false;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(range->end));
    return true;
}

bool IniFile::ReplaceSection(std::string_view section, const std::vector<std::string>& entries)
{
    std::optional<Range> range = find(section);
    if (!range) {
        size_t header = appendSection(section);
        range = Range{header, header + 1};
    }
    // The header line stays, while comments and blank lines below it go with the old entries.
    // Erasing after the header leaves its index valid for the insertion. Entries go in as given,
    // so one starting with "[" would later be read as a header.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(range->header + 1),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(range->end));
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(range->header + 1), entries.begin(), entries.end());
    return true;
}

}  // namespace profile
