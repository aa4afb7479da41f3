#include "dict/JDNormalizeKey.h"

#include "text/SJISText.h"

#include <algorithm>

namespace {

constexpr unsigned kFullWidthSpace = 0x8140;

// Forms of 0x20 to 0x7E.
constexpr unsigned kAsciiForms[] = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, 0x8169, 0x816A, 0x8196, 0x817B,
    0x8143, 0x817C, 0x8144, 0x815E, 0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, 0x8197, 0x8260, 0x8261, 0x8262,
    0x8263, 0x8264, 0x8265, 0x8266, 0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276, 0x8277, 0x8278, 0x8279, 0x816D,
    0x818F, 0x816E, 0x814F, 0x8151, 0x814D, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F, 0x8290, 0x8291, 0x8292, 0x8293,
    0x8294, 0x8295, 0x8296, 0x8297, 0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150,
};

// Forms of the half-width katakana and punctuation 0xA1 to 0xDF.
constexpr unsigned kKanaForms[] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8383,
    0x8385, 0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E,
    0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360, 0x8363, 0x8365, 0x8367,
    0x8369, 0x836A, 0x836B, 0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E,
    0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389, 0x838A, 0x838B, 0x838C, 0x838D, 0x838F,
    0x8393, 0x814A, 0x814B,
};

// One character of a text: its code (byte, or lead * 256 + trail) and length.
struct Char {
    unsigned code = 0;
    size_t length = 0;

    bool IsDoubleByte() const { return length == 2; }
    bool IsFullWidthSpace() const { return code == kFullWidthSpace; }
};

Char CharAt(const std::string& text, size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (IsSJISLeadByte(lead) && at + 1 < text.size())
        return {lead * 256u + static_cast<unsigned char>(text[at + 1]), 2};
    return {lead, 1};
}

// The "C" locale blanks: tab, line feed, vertical tab, form feed, carriage
// return and space, and the full-width space.
bool IsBlank(const Char& c)
{
    if (c.IsDoubleByte())
        return c.IsFullWidthSpace();
    return c.code == 0x20 || (c.code >= 0x09 && c.code <= 0x0D);
}

// Whether a space 0x20 between Japanese and other words stays (mode 0).
bool KeepSpace(const std::string& input, size_t at, const Char& previous)
{
    if (at == 0 || at + 1 >= input.size())
        return true;
    const Char next = CharAt(input, at + 1);
    const size_t afterNext = at + 1 + next.length;
    const bool afterNextBlank = afterNext >= input.size() || IsBlank(CharAt(input, afterNext));
    if (previous.IsDoubleByte() && !next.IsDoubleByte() && !IsBlank(next))
        return false;
    if (!previous.IsDoubleByte() && !IsBlank(previous) && next.IsDoubleByte())
        return false;
    return IsBlank(previous) || next.code == 0x20 || afterNextBlank;
}

} // namespace

unsigned JDFullWidthForm(unsigned char byte)
{
    if (byte >= 0x20 && byte <= 0x7E)
        return kAsciiForms[byte - 0x20];
    if (byte >= 0xA1 && byte <= 0xDF)
        return kKanaForms[byte - 0xA1];
    return 0;
}

int32_t JDNormalizeKey(const std::string& input, std::string& output, std::vector<int32_t>& positions)
{
    return JDNormalizeKeyMode(input, output, positions, false);
}

int32_t JDNormalizeKeyMode(const std::string& input, std::string& output, std::vector<int32_t>& positions,
                           bool removeBlanks)
{
    std::size_t covered = 0;
    return JDNormalizeKeyPrefix(input, output, positions, removeBlanks, input.size(), covered);
}

int32_t JDNormalizeKeyPrefix(const std::string& input, std::string& output, std::vector<int32_t>& positions,
                             bool removeBlanks, std::size_t limit, std::size_t& covered)
{
    // Every prefix look-up of the analyzer normalises its key: the output is written in place, at most
    // two bytes for each byte of input (the last character may pass the limit by one byte).
    const std::size_t room = std::min(input.size(), limit + 1);
    output.resize(room * 2);
    positions.resize(room * 2 + 1);
    char* out = output.data();
    int32_t* position = positions.data();
    size_t written = 0;
    position[0] = 0;
    int32_t firstChange = -1;
    int32_t firstRemoved = -1;
    Char previous;
    size_t at = 0;
    while (at < input.size() && at < limit) {
        const Char c = CharAt(input, at);
        const auto here = static_cast<int32_t>(at);
        bool append = true;
        unsigned code = c.code;
        if (c.IsDoubleByte() && !(removeBlanks && c.IsFullWidthSpace())) {
            // kept as it is
        } else if (!c.IsDoubleByte() && c.code != 0x20) {
            if (const unsigned form = JDFullWidthForm(static_cast<unsigned char>(c.code)); form != 0) {
                code = form;
                if (firstChange < 0)
                    firstChange = here;
            }
        } else if (!removeBlanks && KeepSpace(input, at, previous)) {
            code = kFullWidthSpace;
            if (firstChange < 0)
                firstChange = here;
        } else {
            append = false;
            if (firstChange < 0)
                firstChange = here;
            if (firstRemoved < 0)
                firstRemoved = static_cast<int32_t>(written);
        }
        if (append) {
            // A byte inside a double-byte character maps to no position of the input.
            if (code > 0xFF) {
                out[written++] = static_cast<char>(code >> 8);
                position[written] = 0;
            }
            out[written++] = static_cast<char>(code & 0xFF);
            position[written] = static_cast<int32_t>(at + c.length);
        }
        previous = c;
        at += c.length;
    }
    covered = at;
    output.resize(written);
    positions.resize(written + 1);
    return removeBlanks ? firstRemoved : firstChange;
}

std::size_t JDTextDecidedBy(const std::string& input, std::size_t last)
{
    if (last >= input.size())
        return std::string::npos;
    size_t at = 0;
    while (at <= last)
        at += CharAt(input, at).length;
    // A lead byte that ends the input begins a double-byte character in a longer one.
    if (at == input.size() && IsSJISLeadByte(static_cast<unsigned char>(input.back())))
        return std::string::npos;
    return at;
}

std::size_t JDNormalizedFormDecidedBy(const std::string& input, const std::vector<int32_t>& positions,
                                      std::size_t last, bool removeBlanks)
{
    // The character that made byte last ends at the position after it, or after the next byte when
    // byte last begins a double-byte form.
    if (last + 1 >= positions.size())
        return std::string::npos;
    auto end = static_cast<std::size_t>(positions[last + 1]);
    if (end == 0) {
        if (last + 2 >= positions.size())
            return std::string::npos;
        end = static_cast<std::size_t>(positions[last + 2]);
    }
    std::size_t decided = end;
    if (!removeBlanks) {
        // Mode 0 keeps or drops a space by the two characters after it, or by the end of the input.
        for (size_t at = 0; at < end;) {
            const Char c = CharAt(input, at);
            if (!c.IsDoubleByte() && c.code == 0x20 && at != 0) {
                if (at + 1 >= input.size())
                    return std::string::npos;
                const size_t afterNext = at + 1 + CharAt(input, at + 1).length;
                if (afterNext >= input.size())
                    return std::string::npos;
                decided = std::max(decided, afterNext + CharAt(input, afterNext).length);
            }
            at += c.length;
        }
    }
    // A lead byte that ends the input begins a double-byte character in a longer one.
    if (decided >= input.size() && !input.empty() && IsSJISLeadByte(static_cast<unsigned char>(input.back())))
        return std::string::npos;
    return decided;
}

std::size_t JDNormalizedFormBefore(const std::string& input, const std::vector<int32_t>& positions, std::size_t last,
                                   bool removeBlanks, std::size_t& formStart)
{
    // A zero position follows the first byte of a double-byte form.
    std::size_t start = 0;
    if (last + 1 < positions.size() && positions[last + 1] == 0)
        start = last;
    else if (last >= 1 && last < positions.size() && positions[last] == 0)
        start = last - 1;
    else
        return std::string::npos;
    if (start + 2 >= positions.size())
        return std::string::npos;
    const auto end = static_cast<std::size_t>(positions[start + 2]);
    for (size_t at = 0; at < end;) {
        const Char c = CharAt(input, at);
        if (IsBlank(c) && (removeBlanks || at + c.length == end))
            return std::string::npos;
        if (at + c.length == end) {
            formStart = start;
            return at;
        }
        if (!c.IsDoubleByte() && c.code == 0x20 && at != 0) {
            // Mode 0 keeps or drops a space by the two characters after it.
            const size_t afterNext = at + 1 + CharAt(input, at + 1).length;
            if (afterNext >= end || afterNext + CharAt(input, afterNext).length >= end)
                return std::string::npos;
        }
        at += c.length;
    }
    return std::string::npos;
}

int32_t JDFirstKeyChange(const std::string& input)
{
    // Mode 0 keeps every double-byte character, the full-width space included, and any one-byte
    // character without a full-width form; a space is widened or dropped, a change either way.
    for (size_t at = 0; at < input.size();) {
        const Char c = CharAt(input, at);
        if (!c.IsDoubleByte() && (c.code == 0x20 || JDFullWidthForm(static_cast<unsigned char>(c.code)) != 0))
            return static_cast<int32_t>(at);
        at += c.length;
    }
    return -1;
}

bool JDKeyMayNormalize(const std::string& input)
{
    return JDFirstNormalizable(input) >= 0;
}

int32_t JDFirstNormalizable(const std::string& input)
{
    for (size_t at = 0; at < input.size();) {
        const Char c = CharAt(input, at);
        if (!c.IsDoubleByte() || c.IsFullWidthSpace())
            return static_cast<int32_t>(at);
        at += c.length;
    }
    return -1;
}

int32_t JDFuzzyLeadMatch(const std::string& query, const std::string& key, bool& blankSkipped)
{
    size_t q = 0;
    size_t k = 0;
    int tolerated = 0;
    bool blank = false;
    while (q < query.size() && k < key.size()) {
        const Char qc = CharAt(query, q);
        const Char kc = CharAt(key, k);
        if (qc.code == kc.code && qc.length == kc.length) {
            q += qc.length;
            k += kc.length;
        } else if (!qc.IsDoubleByte() && kc.IsDoubleByte() &&
                   JDFullWidthForm(static_cast<unsigned char>(qc.code)) == kc.code) {
            ++tolerated;
            q += qc.length;
            k += kc.length;
        } else if (IsBlank(qc)) {
            ++tolerated;
            blank = true;
            q += qc.length;
        } else {
            break;
        }
    }
    blankSkipped = false;
    if (k < key.size() || tolerated == 0)
        return 0;
    blankSkipped = blank;
    return static_cast<int32_t>(q);
}
