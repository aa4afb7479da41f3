/*
 * Walks a Shift-JIS text character by character and swaps two-byte characters for ASCII where a
 * range or table provides a form. Digits and letters are computed by offset, box-drawing
 * characters are indexed directly, and signs are found by binary search. Whatever finds no form is
 * appended with its original bytes.
 */
#include "text/FullWidthToAscii.h"

#include "text/SJISText.h"

#include <algorithm>
#include <iterator>

namespace {

// Rows of kSigns must stay in ascending code order, because the lookup is a binary search.
struct SignRow {
    unsigned code;
    char ascii;
};

// Full-width signs of the row 0x8140-0x81FC with an ASCII form, by code.
constexpr SignRow kSigns[] = {
    {0x8140, ' '}, {0x8143, ','}, {0x8144, '.'}, {0x8146, ':'},  {0x8147, ';'}, {0x8148, '?'}, {0x8149, '!'},
    {0x814D, '`'}, {0x814F, '^'}, {0x8151, '_'}, {0x815D, '-'},  {0x815E, '/'}, {0x815F, '\\'}, {0x8160, '~'},
    {0x8162, '|'}, {0x8165, '\''}, {0x8166, '\''}, {0x8167, '"'}, {0x8168, '"'}, {0x8169, '('}, {0x816A, ')'},
    {0x816D, '['}, {0x816E, ']'}, {0x816F, '{'}, {0x8170, '}'},  {0x817B, '+'}, {0x817C, '-'}, {0x8181, '='},
    {0x8183, '<'}, {0x8184, '>'}, {0x818F, '\\'}, {0x8190, '$'}, {0x8193, '%'}, {0x8194, '#'}, {0x8195, '&'},
    {0x8196, '*'}, {0x8197, '@'},
};

// The 32 box-drawing characters from 0x849F.
constexpr char kBoxDrawing[] = "-|++++++++++-|++++++++++++++++++";

}  // namespace

std::string FullWidthToAscii(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t bytes = 1;
        const unsigned code = SJISCharCodeAt(text, at, bytes);
        // Zero stands for "no ASCII form", so no table may map a character to it.
        char ascii = 0;
        if (bytes == 2) {
            // Each range maps by distance from its first code: 0x8251 is 2 past 0x824F and gives
            // '2'.
            if (code >= 0x824F && code <= 0x8258)
                ascii = static_cast<char>('0' + (code - 0x824F));
            else if (code >= 0x8260 && code <= 0x8279)
                ascii = static_cast<char>('A' + (code - 0x8260));
            else if (code >= 0x8281 && code <= 0x829A)
                ascii = static_cast<char>('a' + (code - 0x8281));
            else if (code >= 0x849F && code < 0x849F + 32)
                ascii = kBoxDrawing[code - 0x849F];
            else if (code >= 0x8140 && code <= 0x81FC) {
                // The search stops at the first code not below the wanted one, so equality must
                // still be checked: 0x8145 lands on the row of 0x8146 and is left unconverted.
                const auto row = std::lower_bound(std::begin(kSigns), std::end(kSigns), code,
                                                  [](const SignRow& r, unsigned c) { return r.code < c; });
                if (row != std::end(kSigns) && row->code == code)
                    ascii = row->ascii;
            }
        }
        if (ascii != 0)
            out += ascii;
        else
            out.append(text, at, bytes);
        at += bytes;
    }
    return out;
}
