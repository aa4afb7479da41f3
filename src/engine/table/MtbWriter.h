#pragma once

#include <string>
#include <utility>
#include <vector>

// Writes table files that MtbFile reads, in the text or the binary form. Tables are written in
// the order they were added, each followed by one empty row.
class MtbWriter {
public:
    // False (and nothing added) when the name or a row is empty, holds a line feed or a zero byte,
    // or is longer than a binary row can be; such a table could not be read back as written.
    bool AddTable(const std::string& name, const std::vector<std::string>& rows);

    // The whole file as bytes.
    std::string TextBytes() const;
    std::string BinaryBytes() const;

    // False when the file cannot be written completely.
    bool WriteText(const std::string& path) const;
    bool WriteBinary(const std::string& path) const;

private:
    static bool IsWritableRow(const std::string& row);
    static bool WriteFile(const std::string& path, const std::string& bytes);

    std::vector<std::pair<std::string, std::vector<std::string>>> m_tables;
};
