/*
 * Encodes and decodes one row by chained exclusive-or, both directions starting from the same
 * seed. For example, "AB" (0x41 0x42) is stored as 0xE4 0xA6.
 */
#include "table/MtbFormat.h"

namespace MtbFormat {

std::string Scramble(const std::string& plain)
{
    std::string stored(plain.size(), '\0');
    unsigned char previous = kScrambleSeed;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        previous = static_cast<unsigned char>(static_cast<unsigned char>(plain[i]) ^ previous);
        stored[i] = static_cast<char>(previous);
    }
    return stored;
}

std::string Unscramble(const std::string& stored)
{
    std::string plain;
    plain.reserve(stored.size());
    unsigned char previous = kScrambleSeed;
    for (char c : stored) {
        const auto byte = static_cast<unsigned char>(c);
        const auto value = static_cast<unsigned char>(byte ^ previous);
        // A stored byte equal to its predecessor decodes to zero and ends the row early.
        if (value == 0)
            break;
        plain.push_back(static_cast<char>(value));
        previous = byte;
    }
    return plain;
}

}  // namespace MtbFormat
