/*
 * Checks and corrects the texts of a defined word: leading spaces, control sequences, half-width
 * katakana and length. A check answers for the text as it was given, so it returns false even when
 * the fix has just corrected it. The scans move by whole Shift-JIS characters through charLength,
 * and the byte limits share DefwordCutLength.
 */
#include "modules/defword/DefwordChecks.h"

#include "codepage/CodePage.h"
#include "modules/importexport/StrToHalfWidth.h"

namespace {

constexpr char kFullWidthSpace[] = "\x81\x40";

// Length of the character that starts at position i.
size_t charLength(const std::string& text, size_t i)
{
    // A lead byte at the very end counts as one byte, so no walk steps past the text.
    return IsDefwordLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

bool isControlFollower(char c) { return c == '|' || c == '[' || c == ']' || c == '{' || c == '}'; }

}  // namespace

bool IsDefwordLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

size_t DefwordCutLength(const std::string& text, size_t limit)
{
    size_t end = 0;
    while (end < text.size()) {
        const size_t next = end + charLength(text, end);
        // With limit 100, 99 single bytes followed by a double-byte character give 99, since the
        // next end would be 101.
        if (next > limit) break;
        end = next;
    }
    return end;
}

bool checkDefwordLeadingSpace(std::string& text, bool fix)
{
    bool passed = true;
    const size_t spaces = text.find_first_not_of(' ');
    if (spaces != 0 && !text.empty()) {
        if (!fix) return false;
        // A text of nothing but half-width spaces has no first other character and is emptied.
        text.erase(0, spaces == std::string::npos ? text.size() : spaces);
        passed = false;
    }
    size_t wide = 0;
    while (text.compare(wide, 2, kFullWidthSpace) == 0) wide += 2;
    if (wide > 0) {
        passed = false;
        if (fix) text.erase(0, wide);
    }
    return passed;
}

bool checkDefwordControlCode(std::string& text, bool fix)
{
    std::string kept;
    bool passed = true;
    for (size_t i = 0; i < text.size();) {
        const size_t length = charLength(text, i);
        // The length test matters because 0x5C is also a trail byte: 0x83 0x5C followed by "[" is
        // kept whole. With the fix "a\[b" becomes "ab", while a backslash before any other
        // character stays.
        if (length == 1 && text[i] == '\\' && i + 1 < text.size() && isControlFollower(text[i + 1])) {
            if (!fix) return false;
            passed = false;
            i += 2;
            continue;
        }
        kept.append(text, i, length);
        i += length;
    }
    if (!passed) text = std::move(kept);
    return passed;
}

bool checkDefwordHalfKana(std::string& text, bool fix)
{
    for (size_t i = 0; i < text.size();) {
        const size_t length = charLength(text, i);
        const auto c = static_cast<unsigned char>(text[i]);
        if (length == 1 && c >= 0xA1 && c <= 0xDF) {
            // The whole text is handed over at once, so the scan can end at the first hit.
            if (fix) StrToHalfWidth(text);
            return false;
        }
        i += length;
    }
    return true;
}

bool checkDefwordWordLength(std::string& text, bool fix, bool ej)
{
    if (ej) {
        constexpr size_t kLimit = 100;
        if (text.size() <= kLimit) return true;
        if (fix) text.resize(DefwordCutLength(text, kLimit));
        return false;
    }
    // Units are not bytes: 50 double-byte characters take 100 bytes and still pass.
    constexpr size_t kUnits = 50;
    std::u16string wide;
    codepage::ToUTF16(codepage::kShiftJIS, text, wide);
    if (wide.size() <= kUnits) return true;
    if (fix) {
        size_t keep = kUnits;
        // A surrogate pair is not cut in two.
        if (wide[keep - 1] >= 0xD800 && wide[keep - 1] <= 0xDBFF) --keep;
        wide.resize(keep);
        codepage::FromUTF16(codepage::kShiftJIS, wide, text);
    }
    return false;
}

bool checkDefwordTranLength(std::string& text, bool fix, bool ej)
{
    const size_t limit = ej ? 100 : 200;
    if (text.size() <= limit) return true;
    // Cutting 201 bytes that end in a double-byte character to 200 leaves 199.
    if (fix) text.resize(DefwordCutLength(text, limit));
    return false;
}
