/*
 * Turns the phrase lists of an engine answer or a memory hit into byte ranges, and draws a result
 * text as HTML with those ranges marked and coloured. The phrases from either list function are
 * what VerifyTaggedText takes, and the same result kind has to go to it and to VerifyStyleText,
 * since the kind decides both the span classes and the rules that colour them. Offsets count
 * Shift-JIS bytes, not characters. Nothing is kept between calls.
 */
#include "modules/workassist/CverifyTranPage.h"

#include <algorithm>
#include <cstdio>

namespace {

// Lead bytes of Shift-JIS double-byte characters. The gap from 0xA0 to 0xDF holds single bytes,
// among them the half-width katakana.
bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The lowest byte is red, so 0x000080FF gives "rgb(255, 128, 0)".
std::string rgb(uint32_t color)
{
    char text[48];
    std::snprintf(text, sizeof text, "rgb(%u, %u, %u)", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return text;
}

// Working byte by byte suits Shift-JIS: a trail byte is never below 0x40, so half of a double-byte
// character is not mistaken for one of these characters.
void escapeChar(char c, std::string& out)
{
    switch (c) {
    case '&': out += "&amp;"; break;
    case '>': out += "&gt;"; break;
    case '<': out += "&lt;"; break;
    case '"':
    case '\'': out += "&quot;"; break;
    default: out += c;
    }
}

// The text as a sequence of its bytes, with tags as tokens of their own between them: a tag put in
// counts as one place, so phrase positions move as the tags go in, and the bytes are escaped only
// when the page is written.
struct Token {
    int tag = -1;  // index into the tag list, or -1 for a text byte
    char byte = 0;
};

}  // namespace

std::vector<DverifyPhrase> VerifyPhrasesFromEngine(const std::vector<int16_t>& list)
{
    std::vector<DverifyPhrase> out;
    if (list.empty())
        return out;
    // A negative count word reads as no phrases.
    const size_t count = static_cast<size_t>(std::max<int16_t>(list[0], 0));
    // A count beyond the list reads the triples there are.
    for (size_t k = 0; k < count && 3 * k + 3 < list.size(); ++k) {
        // The last offset is inclusive, hence the + 1: the list {1, 12, 0, 4} gives one phrase of
        // type 12 with start 0 and length 5.
        const int16_t type = list[1 + 3 * k], first = list[2 + 3 * k], last = list[3 + 3 * k];
        out.push_back({type, 0, first, static_cast<int16_t>(last - first + 1)});
    }
    return out;
}

std::vector<DverifyPhrase> VerifyPhrasesFromMemory(std::string_view text, const std::vector<int16_t>& list)
{
    std::vector<DverifyPhrase> out = VerifyPhrasesFromEngine(list);
    // Where each character starts, to know whether a byte is a lead byte.
    std::vector<bool> lead(text.size(), false);
    for (size_t at = 0; at < text.size(); ++at) {
        // A lead byte at the very end has no trail byte and stays unmarked. The extra step passes
        // over the trail byte, whose own value may lie in the lead range.
        if (isLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size()) {
            lead[at] = true;
            ++at;
        }
    }
    for (auto& phrase : out) {
        // In the bytes 82 A0 41 a phrase from 0 to 0 ends on the lead byte 82 and grows to length
        // 2; otherwise its closing tag would split the character.
        const int32_t last = phrase.start + phrase.length - 1;
        if (last >= 0 && static_cast<size_t>(last) + 1 < text.size() && lead[static_cast<size_t>(last)])
            ++phrase.length;
    }
    return out;
}

std::string VerifyStyleText(const DverifyPageStyle& style, int kind)
{
    uint32_t textColor = 0;
    // Kind 0, and a kind without a colour in the settings, keep black text.
    if (kind != 0) {
        const auto found = style.kindColors.find(kind);
        if (found != style.kindColors.end())
            textColor = found->second;
    }
    char head[256];
    std::snprintf(head, sizeof head, "BODY { font-size: %dpt; font-family: %s; color: %s;} \n", style.fontSize,
                  style.fontName.c_str(), rgb(textColor).c_str());
    std::string out = head;
    if (kind & kVerifyMemoryPhraseKinds) {
        out += "span.phrs {color: rgb(0, 0, 0);}\n";
    } else if (kind == 0) {
        char rule[128];
        for (int level = 0; level < 4; ++level) {
            std::snprintf(rule, sizeof rule, "span.phrs%d {background-color: %s;}\n", level,
                          rgb(style.levelColors[static_cast<size_t>(level)]).c_str());
            out += rule;
        }
        for (int level = 0; level < 4; ++level) {
            std::snprintf(rule, sizeof rule, "span.ntrn_phrs%d {color: %s; background-color: %s;}\n", level,
                          rgb(style.untranslatedColor).c_str(),
                          rgb(style.levelColors[static_cast<size_t>(level)]).c_str());
            out += rule;
        }
    }
    return out;
}

std::string VerifyTaggedText(std::string_view text, const std::vector<DverifyPhrase>& phrases, int kind,
                             int16_t untranslatedType)
{
    std::vector<Token> tokens;
    for (char c : text)
        tokens.push_back({-1, c});
    std::vector<std::string> tags;
    // Positions are token indexes, so each insertion moves everything at or after it by one. A
    // position outside the text is pulled to the nearer end.
    auto insert = [&](int32_t at, const std::string& tag) {
        at = std::clamp<int32_t>(at, 0, static_cast<int32_t>(tokens.size()));
        tags.push_back(tag);
        tokens.insert(tokens.begin() + at, Token{static_cast<int>(tags.size()) - 1, 0});
    };
    std::vector<DverifyPhrase> sorted = phrases;
    if (kind & kVerifyMemoryPhraseKinds) {
        // From the last phrase back, so that the earlier positions stand.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const DverifyPhrase& a, const DverifyPhrase& b) { return a.start > b.start; });
        for (const auto& p : sorted) {
            // The closing tag goes in first, because the opening tag would move the end by one.
            insert(p.start + p.length, "</span>");
            insert(p.start, "<span class=phrs>");
        }
    } else {
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const DverifyPhrase& a, const DverifyPhrase& b) { return a.start < b.start; });
        // The level: how many other phrases hold this one.
        for (size_t i = 0; i < sorted.size(); ++i) {
            // Levels are worked out before any tag goes in, while all starts still count plain
            // bytes. Two phrases with the same range hold each other, so each raises the other's
            // level.
            int16_t level = 0;
            const int32_t end = sorted[i].start + sorted[i].length;
            for (size_t j = 0; j < sorted.size(); ++j)
                if (j != i && sorted[j].start <= sorted[i].start && sorted[j].start + sorted[j].length >= end)
                    ++level;
            sorted[i].level = level;
        }
        for (size_t i = 0; i < sorted.size(); ++i) {
            const DverifyPhrase p = sorted[i];
            const int32_t oldEnd = p.start + p.length;
            char open[48];
            std::snprintf(open, sizeof open, p.type == untranslatedType ? "<span class=ntrn_phrs%d>" : "<span class=phrs%d>",
                          p.level);
            insert(oldEnd, "</span>");
            insert(p.start, open);
            // A later phrase moves by two when it starts behind both new tags and by one when it
            // starts inside this phrase. With "abcdef" and phrases at 0 (length 6) and 2 (length
            // 2), the first moves the second to 3, which then closes at 5 and opens at 3, around
            // "cd".
            for (size_t j = i + 1; j < sorted.size(); ++j) {
                if (sorted[j].start >= oldEnd)
                    sorted[j].start = static_cast<int16_t>(sorted[j].start + 2);
                else if (sorted[j].start >= p.start)
                    sorted[j].start = static_cast<int16_t>(sorted[j].start + 1);
            }
        }
    }
    std::string out;
    for (const auto& token : tokens) {
        if (token.tag >= 0)
            out += tags[static_cast<size_t>(token.tag)];
        else
            escapeChar(token.byte, out);
    }
    return out;
}
