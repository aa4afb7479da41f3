/*
 * Scans a table file once to record where each table's rows start and how many there are, then
 * serves rows from streams that callers own. Open detects the form from the first bytes and lets
 * ReadDirectory walk the whole file through ReadAnyRow. SeekTable later reopens the stored path at
 * a recorded position, and ReadRow has to use the same form, which m_binary remembers.
 */
#include "table/MtbFile.h"

#include "table/MtbFormat.h"

#include <cstring>
#include <filesystem>

bool MtbFile::Open(const std::string& path)
{
    std::ifstream stream(std::filesystem::path(path), std::ios::in | std::ios::binary);
    if (!stream)
        return false;
    stream.seekg(0, std::ios::end);
    const std::streamoff fileSize = stream.tellg();
    stream.seekg(0, std::ios::beg);

    char magic[MtbFormat::kMagicSize] = {};
    stream.read(magic, sizeof magic);
    const bool binary = stream.gcount() == static_cast<std::streamsize>(sizeof magic) &&
                        std::memcmp(magic, MtbFormat::kMagic, sizeof magic) == 0;
    // A file shorter than the magic leaves the stream failed, and the seek back to the start would
    // then do nothing.
    stream.clear();
    stream.seekg(0, std::ios::beg);
    if (binary) {
        if (fileSize < static_cast<std::streamoff>(MtbFormat::kHeaderSize))
            return false;
        stream.seekg(static_cast<std::streamoff>(MtbFormat::kHeaderSize), std::ios::beg);
    }
    // Work goes into a copy so that a refused file leaves the members untouched; starting from the
    // present entries also makes names from earlier files count as duplicates.
    std::map<std::string, DirEntry> directory = m_directory;
    if (!ReadDirectory(stream, binary, fileSize, directory))
        return false;
    m_path = path;
    m_binary = binary;
    m_directory = std::move(directory);
    return true;
}

bool MtbFile::ReadDirectory(std::istream& stream, bool binary, std::streamoff fileSize,
                            std::map<std::string, DirEntry>& directory)
{
    std::string name;
    for (;;) {
        const RowRead nameRead = ReadAnyRow(stream, binary, name);
        if (nameRead == RowRead::Truncated)
            return false;
        // A read error also ends the row loop, so bad() separates it from a normal end of file.
        if (nameRead == RowRead::End)
            return !stream.bad();
        if (name.empty())
            continue;
        // The position is taken before any row is read. In text form, "T", "a", "b" and an empty
        // line give position 2 and rowCount 2.
        DirEntry entry{name, NextRowPosition(stream, fileSize), 0};
        std::string row;
        RowRead rowRead;
        while ((rowRead = ReadAnyRow(stream, binary, row)) == RowRead::Row && !row.empty())
            ++entry.rowCount;
        if (rowRead == RowRead::Truncated)
            return false;
        if (!directory.emplace(name, entry).second)
            return false;
        if (rowRead == RowRead::End)
            return !stream.bad();
    }
}

std::streamoff MtbFile::NextRowPosition(std::istream& stream, std::streamoff fileSize)
{
    // A name on the last line without a line feed sets eof, after which tellg would answer -1.
    if (stream.eof())
        return fileSize;
    return static_cast<std::streamoff>(stream.tellg());
}

bool MtbFile::SeekTable(const std::string& name, std::ifstream& stream, std::uint32_t& rowCount) const
{
    const auto found = m_directory.find(name);
    if (found == m_directory.end())
        return false;
    rowCount = found->second.rowCount;
    stream.open(std::filesystem::path(m_path), std::ios::in | std::ios::binary);
    // If the file did not open, the stream stays failed and the answer is still true, because the
    // directory does know the table.
    if (stream.is_open())
        stream.seekg(found->second.position, std::ios::beg);
    return true;
}

std::istream& MtbFile::ReadRow(std::istream& stream, std::string& row) const
{
    if (!m_binary)
        return std::getline(stream, row, '\n');
    if (ReadBinaryRow(stream, row) != RowRead::Row)
        stream.setstate(std::ios::failbit);
    return stream;
}

MtbFile::RowRead MtbFile::ReadAnyRow(std::istream& stream, bool binary, std::string& row)
{
    if (binary)
        return ReadBinaryRow(stream, row);
    return std::getline(stream, row, '\n') ? RowRead::Row : RowRead::End;
}

MtbFile::RowRead MtbFile::ReadBinaryRow(std::istream& stream, std::string& row)
{
    unsigned char count[MtbFormat::kRowCountSize] = {};
    stream.read(reinterpret_cast<char*>(count), sizeof count);
    // No byte at all is a clean end; a single byte is half a count and means truncation.
    if (stream.gcount() == 0)
        return RowRead::End;
    if (stream.gcount() != static_cast<std::streamsize>(sizeof count))
        return RowRead::Truncated;
    // Low byte first: 0x2C 0x01 gives 44 + 256 = 300. A count of 0 yields an empty row, not End.
    const std::size_t length = count[0] + 256u * count[1];
    std::string stored(length, '\0');
    stream.read(stored.data(), static_cast<std::streamsize>(length));
    if (stream.gcount() != static_cast<std::streamsize>(length))
        return RowRead::Truncated;
    row = MtbFormat::Unscramble(stored);
    return RowRead::Row;
}
