/*
 * Turns a list of file names into one self-delimiting byte block and back. Both directions go byte
 * by byte through putWord and getWord, so the layout does not depend on the machine's byte order.
 * The parser accepts a block only as a whole: one bad spot and no names come back.
 */
#include "instance/DropBlock.h"

namespace instance {
namespace {

void putWord(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint32_t getWord(std::span<const std::uint8_t> block, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(block[at + i]) << (8 * i);
    return value;
}

std::optional<std::vector<std::string>> refuse(std::string* error, const char* why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

}  // namespace

std::vector<std::uint8_t> BuildDropBlock(const std::vector<std::string>& names)
{
    // The extra byte is the list's closing zero. A single name "/a" gives 20 + 3 + 1 = 24 bytes;
    // no names at all give 21, the shortest block the parser takes.
    std::size_t size = kDropHeaderSize + 1;
    for (const auto& name : names)
        size += name.size() + 1;
    std::vector<std::uint8_t> out;
    out.reserve(size);
    putWord(out, kDropHeaderSize);
    putWord(out, 10);
    putWord(out, 10);
    putWord(out, 1);
    putWord(out, 0);
    for (const auto& name : names) {
        // A name cannot hold the separator; the command line never gives one.
        for (char c : name)
            if (c != '\0')
                out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(0);
    }
    out.push_back(0);
    return out;
}

std::optional<std::vector<std::string>> ParseDropBlock(std::span<const std::uint8_t> block, std::string* error)
{
    if (block.size() > kMaxDropBlock)
        return refuse(error, "the block is larger than a hand-off can be");
    if (block.size() < kDropHeaderSize + 1)
        return refuse(error, "the block is shorter than its header");
    // Only the list offset and the narrow flag are compared; the three words between them are not
    // looked at.
    if (getWord(block, 0) != kDropHeaderSize || getWord(block, 16) != 0)
        return refuse(error, "the block's header is not a narrow file list");
    std::vector<std::string> names;
    std::size_t at = kDropHeaderSize;
    for (;;) {
        if (at >= block.size())
            return refuse(error, "the file list is not terminated");
        // A zero where a name would begin ends the list, so an empty name cannot be represented.
        if (block[at] == 0)
            break;
        std::size_t end = at;
        while (end < block.size() && block[end] != 0)
            ++end;
        if (end == block.size())
            return refuse(error, "a file name is not terminated");
        names.emplace_back(reinterpret_cast<const char*>(block.data() + at), end - at);
        at = end + 1;
    }
    // The closing zero must be the block's last byte.
    if (at + 1 != block.size())
        return refuse(error, "bytes follow the end of the file list");
    return names;
}

}  // namespace instance
