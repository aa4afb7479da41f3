/*
 * Decides whether the text typed as a dictionary name can be taken, with no window involved. Check
 * trims the text, then tries the refusals in a fixed order: empty, duplicate, and last the notify
 * function, which can still refuse. The stored name changes only after these have passed, so
 * GetDictName keeps the earlier name through a refusal.
 */
#include "modules/opt/CoptDictRename.h"

#include <algorithm>

#include "modules/opt/CoptDictParam.h"

namespace {

// Blanks at either end: ASCII white space and the ideographic space.
std::string trimBlanks(const std::string& text)
{
    static const std::string kIdeographicSpace = "\xE3\x80\x80";
    size_t begin = 0;
    size_t end = text.size();
    // Repeats until a pass moves nothing, since the two kinds of blank can alternate: a space, an
    // ideographic space and a tab before a name take two passes, and a third ends the loop.
    for (bool moved = true; moved;) {
        moved = false;
        while (begin < end && std::string(" \t\r\n\f\v").find(text[begin]) != std::string::npos) {
            ++begin;
            moved = true;
        }
        if (text.compare(begin, kIdeographicSpace.size(), kIdeographicSpace) == 0 && begin < end) {
            begin += kIdeographicSpace.size();
            moved = true;
        }
    }
    for (bool moved = true; moved;) {
        moved = false;
        while (end > begin && std::string(" \t\r\n\f\v").find(text[end - 1]) != std::string::npos) {
            --end;
            moved = true;
        }
        if (end - begin >= kIdeographicSpace.size()
            && text.compare(end - kIdeographicSpace.size(), kIdeographicSpace.size(), kIdeographicSpace) == 0) {
            end -= kIdeographicSpace.size();
            moved = true;
        }
    }
    return text.substr(begin, end - begin);
}

bool equalNoCase(const std::string& a, const std::string& b)
{
    // Folds only A to Z, so ABC equals abc, while letters outside ASCII must match byte for byte.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

CoptDictRename::Result CoptDictRename::Check(const std::string& text, std::string& trimmed)
{
    trimmed = trimBlanks(text);
    if (trimmed.empty())
        return Result::Empty;
    if (m_bCheckDuplicate && m_pData) {
        // The entry being renamed is skipped by its ID, so keeping its name or changing just the
        // case is no duplicate.
        const int self = m_pEntry ? m_pEntry->m_nID : 0;
        for (const auto& row : m_pData->m_rows)
            if (row && row->m_nID != self && equalNoCase(row->m_strName, trimmed))
                return Result::Duplicate;
    }
    if (m_notify && m_notify(m_pEntry, trimmed) != 0)
        return Result::Refused;
    m_strName = trimmed;
    return Result::Accepted;
}

const char* CoptDictRename::MessageOf(Result result)
{
    switch (result) {
    case Result::Empty: return kEmptyText;
    case Result::Duplicate: return kDuplicateText;
    default: return nullptr;
    }
}
