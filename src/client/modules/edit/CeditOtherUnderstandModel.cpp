/*
 * Splits a buffer of NUL-ended candidate texts into a list and answers what a dialog needs to show
 * it. The constructors fill the list, and Caption and Ok read it with indexes counted from 0. Wrap
 * and ItemHeight are static and keep no state; the caller supplies the pixel measure.
 */
#include "modules/edit/CeditOtherUnderstandModel.h"

#include <algorithm>
#include <cstring>

CeditOtherUnderstandModel::CeditOtherUnderstandModel(const char* candidates, size_t size, int count)
{
    if (!candidates)
        return;
    size_t at = 0;
    for (int i = 0; i < count && at < size; ++i) {
        // The search is bounded by size, so a last text without its NUL takes the rest: "ab", NUL,
        // "cd" in 5 bytes gives "ab" and "cd", then at becomes 6 and ends the loop.
        const void* nul = std::memchr(candidates + at, 0, size - at);
        const size_t end = nul ? static_cast<size_t>(static_cast<const char*>(nul) - candidates) : size;
        m_texts.emplace_back(candidates + at, end - at);
        at = end + 1;
    }
}

std::string CeditOtherUnderstandModel::Caption(int selected) const
{
    if (m_texts.empty())
        return "別解釈";
    return "別解釈 (" + std::to_string(selected + 1) + " / " + std::to_string(m_texts.size()) + ")";
}

bool CeditOtherUnderstandModel::Ok(int selection, int& chosen) const
{
    // A refusal leaves chosen as it was.
    if (selection < 0 || selection >= GetCount())
        return false;
    chosen = selection;
    return true;
}

namespace {

size_t charLength(const std::string& text, size_t at)
{
    const auto b = static_cast<unsigned char>(text[at]);
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    // A lead byte that ends the text counts as one byte, so a step never passes the end.
    return lead && at + 1 < text.size() ? 2 : 1;
}

}  // namespace

std::vector<std::string> CeditOtherUnderstandModel::Wrap(const std::string& text, int width,
                                                         const std::function<int(const std::string&)>& measure)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        size_t lastBlank = std::string::npos;
        while (end < text.size()) {
            if (text[end] == '\n')
                break;
            const size_t next = end + charLength(text, end);
            // The first character of a line is taken unmeasured; otherwise a width below one
            // character would never advance.
            if (end > start && measure(text.substr(start, next - start)) > width)
                break;
            if (text[end] == ' ')
                lastBlank = next;
            end = next;
        }
        // Goes back to the last blank only when the width ended the line. At one pixel per byte
        // and width 4, "ab cd" gives "ab " and "cd".
        if (end < text.size() && text[end] != '\n' && lastBlank != std::string::npos && lastBlank > start)
            end = lastBlank;
        lines.push_back(text.substr(start, end - start));
        start = end;
        if (start < text.size() && text[start] == '\n')
            ++start;
    }
    // An empty text still yields one empty line, while a newline at the very end adds none.
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

int CeditOtherUnderstandModel::ItemHeight(int textHeight) { return std::min(textHeight + 8, 255); }
