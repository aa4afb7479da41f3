/*
 * Splits and joins lists kept as one text with 0x01 between items, and cuts character spans out of
 * Shift-JIS text. Assign turns another separator into that byte; GetItem, ToText and Items walk
 * the text through GetNextItem, which leaves the splitting to NextSeparatedField. The cursor is a
 * byte offset that starts at 0 and becomes -1 after the last item.
 */
#include "entry/JDStrList.h"

#include "text/SJISText.h"

namespace {

constexpr char kSeparator = '\x01';

}  // namespace

void JDStrList::Assign(const char* text, int mode)
{
    Clear();
    if (!text)
        return;
    m_text = text;
    m_present = true;
    if (mode == 1)
        return;
    for (char& c : m_text)
        if (static_cast<unsigned char>(c) == static_cast<unsigned char>(mode))
            c = kSeparator;
}

bool JDStrList::GetItem(std::size_t i, std::string& out) const
{
    int cursor = 0;
    for (std::size_t k = 0; GetNextItem(cursor, out); ++k)
        if (k == i)
            return true;
    return false;
}

bool JDStrList::GetNextItem(int& cursor, std::string& out) const
{
    if (!m_present)
        return false;
    std::size_t length = 0;
    const char* item = NextSeparatedField(m_text, cursor, length);
    if (!item)
        return false;
    out.assign(item, length);
    return true;
}

void JDStrList::ToText(std::string& out, const std::string& separator) const
{
    out.clear();
    int cursor = 0;
    std::string item;
    // The flag, rather than a test of out, keeps the separator after an empty first item.
    for (bool first = true; GetNextItem(cursor, item); first = false) {
        if (!first)
            out += separator;
        out += item;
    }
}

std::vector<std::string> JDStrList::Items() const
{
    std::vector<std::string> items;
    int cursor = 0;
    std::string item;
    while (GetNextItem(cursor, item))
        items.push_back(item);
    return items;
}

const char* NextSeparatedField(const std::string& list, int& cursor, std::size_t& length)
{
    // A cursor equal to the size is still valid: "a" followed by 0x01 yields "a" and then an empty
    // item.
    if (cursor < 0 || static_cast<std::size_t>(cursor) > list.size())
        return nullptr;
    const std::size_t start = static_cast<std::size_t>(cursor);
    const std::size_t hit = list.find(kSeparator, start);
    if (hit == std::string::npos) {
        length = list.size() - start;
        cursor = -1;
    } else {
        length = hit - start;
        cursor = static_cast<int>(hit + 1);
    }
    return list.data() + start;
}

void JDSpan::GetText(std::string& out) const
{
    out.clear();
    const std::size_t count = SJISLength(text);
    // Subtracting avoids overflow in start + length. Of 5 characters, start 3 with length 2 fits;
    // length 3 leaves out empty.
    if (start >= count || length > count - start)
        return;
    out = SJISSubstr(text, start, length);
}
