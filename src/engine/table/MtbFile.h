#pragma once

#include <cstdint>
#include <fstream>
#include <istream>
#include <map>
#include <string>

// The engine's table file (".mtb"): named tables whose rows are lines of Shift-JIS text, in a
// plain text form or a scrambled binary form (see MtbFormat.h). A table starts with a row holding
// its name and ends at the first empty row or at the end of the file.
//
// MtbFile opens the file once and keeps a directory of its tables; each table loader then opens a
// stream of its own with SeekTable and reads exactly the table's row count with ReadRow.
// Not thread-safe: the engine reads its tables from one thread during initialisation.
class MtbFile {
public:
    struct DirEntry {
        std::string name;
        // Stream position of the table's first row (just after its name row).
        std::streamoff position = 0;
        std::uint32_t rowCount = 0;
    };

    // Opens path and adds its tables to the directory. False when the file does not open or cannot
    // be read to its end (a folder, say), when it names a table that the directory holds already,
    // or when a binary file is truncated (header
    // shorter than 1,024 bytes, or a row shorter than its count): such a file is refused as a whole
    // and the object (path, form and directory) stays as it was before the call.
    bool Open(const std::string& path);

    // False when the directory has no table name. Otherwise opens stream (which must not be open)
    // on the file, positions it at the table's first row, stores the row count and answers true;
    // when the file can no longer be opened the stream is left failed and every row read is empty.
    bool SeekTable(const std::string& name, std::ifstream& stream, std::uint32_t& rowCount) const;

    // Reads the next row into row; the stream's state tells whether a row was read (row is left
    // unchanged when none was). Text form: the bytes up to the next line feed.
    std::istream& ReadRow(std::istream& stream, std::string& row) const;

    bool IsBinary() const { return m_binary; }
    const std::string& Path() const { return m_path; }
    const std::map<std::string, DirEntry>& Directory() const { return m_directory; }

private:
    enum class RowRead { Row, End, Truncated };

    static RowRead ReadBinaryRow(std::istream& stream, std::string& row);
    static RowRead ReadAnyRow(std::istream& stream, bool binary, std::string& row);
    // Position of the next row: the end of the file when the stream has reached it.
    static std::streamoff NextRowPosition(std::istream& stream, std::streamoff fileSize);
    static bool ReadDirectory(std::istream& stream, bool binary, std::streamoff fileSize,
                              std::map<std::string, DirEntry>& directory);

    std::string m_path;
    bool m_binary = false;
    std::map<std::string, DirEntry> m_directory;
};
