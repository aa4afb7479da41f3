/*
 * Names code pages, finds character boundaries, and reduces a dictionary entry to its translation.
 * CopyOut converts to the target code page first and then asks CharBoundary where to cut, because
 * lengths differ between encodings and the size limit applies to the converted bytes.
 * TranslationOf cleans each line with Trim. Nothing here keeps state between calls.
 */
#include "epwing/EpwingText.h"

#include <strings.h>

#include <cstring>

#include "codepage/CodePage.h"

namespace epwing {

namespace {

struct NamedCodePage {
    const char* name;
    unsigned codePage;
};

constexpr NamedCodePage kNames[] = {
    {"Shift_JIS", codepage::kShiftJIS},
    {"EUC-JP", codepage::kEUCJP},
    {"UTF-8", codepage::kUTF8},
};

// The length of the character that begins with lead; malformed leads count as one byte.
size_t charLength(unsigned codePage, unsigned char lead)
{
    // Trail bytes are not looked at: a two-byte lead takes the next byte with it, whatever that
    // byte is.
    switch (codePage) {
    case codepage::kShiftJIS:
        return (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC) ? 2 : 1;
    case codepage::kEUCJP:
        if (lead == 0x8F)
            return 3;
        return lead == 0x8E || (lead >= 0xA1 && lead <= 0xFE) ? 2 : 1;
    case codepage::kUTF8:
        if (lead >= 0xF0 && lead <= 0xF4)
            return 4;
        if (lead >= 0xE0 && lead <= 0xEF)
            return 3;
        // 0xC0, 0xC1 and stray continuation bytes fall to 1, so a scan moves on by a byte at a
        // time and cannot stall.
        return lead >= 0xC2 && lead <= 0xDF ? 2 : 1;
    default:
        return 1;
    }
}

}  // namespace

unsigned CodePageOfName(const char* name)
{
    if (!name)
        return 0;
    for (const NamedCodePage& row : kNames) {
        if (::strcasecmp(row.name, name) == 0)
            return row.codePage;
    }
    return 0;
}

// Walks from the start, since a trail byte cannot be told from a lead by looking backwards in
// Shift-JIS. Two 2-byte characters with limit 3 give 2: the second would end at 4. A last
// character cut short by the end of bytes is left out as well.
size_t CharBoundary(unsigned codePage, std::string_view bytes, size_t limit)
{
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t next = at + charLength(codePage, static_cast<unsigned char>(bytes[at]));
        if (next > limit || next > bytes.size())
            break;
        at = next;
    }
    return at;
}

void CopyOut(std::string_view utf8, unsigned codePage, char* buffer, size_t size)
{
    if (!buffer || size < 1)
        return;
    std::string converted;
    codepage::Convert(codepage::kUTF8, codePage, utf8, converted);
    // One byte of size is held back for the NUL, so size 1 yields an empty string.
    const size_t length = CharBoundary(codePage, converted, size - 1);
    std::memcpy(buffer, converted.data(), length);
    buffer[length] = '\0';
}

// The result is a view into the caller's text and lives no longer than it.
std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Starts at the first line end, so an entry of a single line has no translation. "head\n a
// \r\n\nb" gives "a; b": the carriage return goes before the blanks, and the empty line adds no
// separator.
std::string TranslationOf(std::string_view entryText)
{
    std::string joined;
    size_t at = entryText.find('\n');
    while (at != std::string_view::npos) {
        const size_t end = entryText.find('\n', at + 1);
        std::string_view line = entryText.substr(at + 1, end == std::string_view::npos ? end : end - at - 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = Trim(line);
        if (!line.empty()) {
            if (!joined.empty())
                joined += "; ";
            joined += line;
        }
        at = end;
    }
    return joined;
}

}  // namespace epwing
