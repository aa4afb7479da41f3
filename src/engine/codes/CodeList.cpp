/*
 * Searches integer lists, compares arrays and splits text, without state of its own. Searches
 * report an index or -1, and splitting yields at least one part.
 */
#include "codes/CodeList.h"

#include <algorithm>

int CodeList::FindIf(const std::vector<int>& list, const std::function<bool(int)>& pred, std::size_t from)
{
    for (std::size_t i = from; i < list.size(); ++i)
        if (pred(list[i]))
            return static_cast<int>(i);
    return -1;
}

int CodeList::FindIfFn(const std::vector<int>& list, bool (*pred)(int), std::size_t from)
{
    // A null pred ends the loop before the first call, so the result is -1.
    for (std::size_t i = from; i < list.size() && pred != nullptr; ++i)
        if (pred(list[i]))
            return static_cast<int>(i);
    return -1;
}

bool CodeList::Contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool IntArrayEquals(const int* a, std::size_t n, const int* b, std::size_t m)
{
    // The test for n == 0 keeps std::equal from being called for empty arrays, whose pointers may
    // then be null.
    return n == m && (n == 0 || std::equal(a, a + n, b));
}

bool IsSeparatorMark(const char* field)
{
    return field && field[0] == '\x01' && field[1] == '\0';
}

// Splitting "a,b," at "," gives "a", "b" and "". Neither argument may be an element of out, which
// is cleared before they are read.
void SplitString(const std::string& separator, const std::string& text, std::vector<std::string>& out)
{
    out.clear();
    std::size_t p = 0;
    // An empty separator would be found at every position without moving on.
    while (!separator.empty() && p < text.size()) {
        const std::size_t hit = text.find(separator, p);
        if (hit == std::string::npos)
            break;
        out.push_back(text.substr(p, hit - p));
        p = hit + separator.size();
    }
    // Runs on every path: it adds the rest after the last separator, an empty part when the text
    // ends in one, or a single empty part for empty text.
    out.push_back(p < text.size() ? text.substr(p) : std::string());
}

std::vector<std::string> SplitStringToVector(const std::string& separator, const std::string& text)
{
    std::vector<std::string> parts;
    SplitString(separator, text, parts);
    return parts;
}
