#pragma once

// Text helpers of the data build: EUC-JP (the encoding of the Debian lexicons) to Shift-JIS and
// UTF-8, and the counters of mapping choices that lose information.

#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <string>

// EUC-JP to Shift-JIS: JIS X 0208 pairs and half-width katakana convert, and a vowel with a macron
// (JIS X 0212) becomes its plain letter; false (out partial) when the text holds another JIS X 0212
// character or a broken byte sequence, which Shift-JIS cannot hold.
bool EucToSjis(const std::string& euc, std::string& out);
// EUC-JP to UTF-8 through Shift-JIS; false as for EucToSjis.
bool EucToUtf8(const std::string& euc, std::string& out);
// UTF-8 to Shift-JIS; false when a character has no Shift-JIS form.
bool Utf8ToSjis(const std::string& utf8, std::string& out);

// The next line of a hand-written data file that says something: the CR before its newline dropped,
// blank lines and "#" comments skipped. number counts the lines read, so that it is the returned
// line's own number (start it at 0). False at the end of the file.
bool NextDataLine(std::istream& in, std::string& line, int& number);

// Counts by kind of what the build skipped or changed; printed as one line per kind, sorted.
class LossReport {
public:
    void Add(const std::string& kind, std::int64_t count = 1) { m_counts[kind] += count; }
    std::int64_t Count(const std::string& kind) const
    {
        const auto it = m_counts.find(kind);
        return it == m_counts.end() ? 0 : it->second;
    }
    const std::map<std::string, std::int64_t>& Counts() const { return m_counts; }
    void Print(std::ostream& out) const
    {
        for (const auto& [kind, count] : m_counts)
            out << "databuild: " << kind << ": " << count << '\n';
    }

private:
    std::map<std::string, std::int64_t> m_counts;
};
