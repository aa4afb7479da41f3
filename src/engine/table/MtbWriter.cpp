/*
 * Collects named tables in memory and serialises them on request as text or binary. AddTable
 * admits only rows that both forms can carry, so the byte builders need no checks of their own;
 * WriteFile then stores the finished bytes in one go.
 */
#include "table/MtbWriter.h"

#include "table/MtbFormat.h"

#include <filesystem>
#include <fstream>

namespace {

// Relies on IsWritableRow for a size that fits 16 bits; an empty string becomes two zero bytes,
// the end-of-table row.
void AppendBinaryRow(std::string& out, const std::string& plain)
{
    out.push_back(static_cast<char>(plain.size() & 0xFF));
    out.push_back(static_cast<char>((plain.size() >> 8) & 0xFF));
    out += MtbFormat::Scramble(plain);
}

}  // namespace

// An empty row would end the table, a line feed would split a text row, and a zero byte would cut
// a binary one on decoding.
bool MtbWriter::IsWritableRow(const std::string& row)
{
    return !row.empty() && row.size() <= MtbFormat::kMaxRowSize && row.find('\n') == std::string::npos &&
           row.find('\0') == std::string::npos;
}

bool MtbWriter::AddTable(const std::string& name, const std::vector<std::string>& rows)
{
    if (!IsWritableRow(name))
        return false;
    for (const auto& row : rows) {
        if (!IsWritableRow(row))
            return false;
    }
    // Reached only after every row has passed, so a refusal adds nothing. Names should differ
    // between calls, since MtbFile::Open refuses a repeated one.
    m_tables.emplace_back(name, rows);
    return true;
}

std::string MtbWriter::TextBytes() const
{
    std::string out;
    for (const auto& [name, rows] : m_tables) {
        out += name + '\n';
        for (const auto& row : rows)
            out += row + '\n';
        out += '\n';
    }
    return out;
}

std::string MtbWriter::BinaryBytes() const
{
    std::string out(MtbFormat::kHeaderSize, '\0');
    out.replace(0, MtbFormat::kMagicSize, MtbFormat::kMagic, MtbFormat::kMagicSize);
    for (const auto& [name, rows] : m_tables) {
        AppendBinaryRow(out, name);
        for (const auto& row : rows)
            AppendBinaryRow(out, row);
        AppendBinaryRow(out, std::string());
    }
    return out;
}

bool MtbWriter::WriteText(const std::string& path) const
{
    return WriteFile(path, TextBytes());
}

bool MtbWriter::WriteBinary(const std::string& path) const
{
    return WriteFile(path, BinaryBytes());
}

bool MtbWriter::WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(std::filesystem::path(path), std::ios::out | std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also sees late write errors; a failed open
    // shows up there too.
    out.close();
    return !out.fail();
}
