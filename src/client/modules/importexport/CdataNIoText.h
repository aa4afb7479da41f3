#pragma once

// Shift-JIS text helpers the import readers share (plain text and tagged documents).

#include <cstdint>
#include <string>
#include <string_view>

namespace nio_text {

inline bool IsLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Length of the text's prefix that ends on a character boundary and not on a CR, so that a
// double-byte character or a CR LF pair cut by a chunk end goes with the next chunk.
// Read from the start, a lead byte takes the next byte with it whatever that is. A byte that is no
// lead ends its character, so the bytes after the last such byte are all leads read in pairs: the
// prefix ends inside a character exactly when that run is odd. Only the tail is looked at.
inline int32_t WholeCharacters(const uint8_t* text, int32_t length)
{
    int32_t run = 0;
    while (run < length && IsLead(text[length - 1 - run])) ++run;
    if (run % 2 == 1) return length - 1;
    if (length > 0 && text[length - 1] == '\r') return length - 1;
    return length;
}

// A text has no letters when it holds no ASCII letter and no double-byte character.
inline bool HasLetters(std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<uint8_t>(text[i]);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) return true;
        if (IsLead(b) && i + 1 < text.size()) return true;
    }
    return false;
}

// Removes backslash-bracket pairs; other backslash pairs stay.
inline std::string Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsLead(static_cast<uint8_t>(text[i])) && i + 1 < text.size()) {
            out += text[i];
            out += text[++i];
            continue;
        }
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '[' || text[i + 1] == ']')) {
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

}  // namespace nio_text
