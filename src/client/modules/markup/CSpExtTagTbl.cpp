/*
 * Turns the lines of tag tables into rows and looks names up in them. ParseLine cuts a line into
 * words and fills one row, Sort orders the rows by CompareTagNames, and the look-ups share one
 * binary search that uses the same comparison, so they need the loaded rows to be sorted first.
 */
#include "modules/markup/CSpExtTagTbl.h"

#include <algorithm>
#include <cstring>

namespace {

// strchr also finds the terminating zero of its list, so '\0' must be ruled out to count as no
// separator.
bool IsTagSeparator(char c) { return std::strchr(" \t\r\n</>", c) != nullptr && c != '\0'; }

// The words of a tag-table line, cut at blanks, tabs, line ends, "<", "/" and ">".
std::string NextWord(const char*& p)
{
    while (*p != '\0' && IsTagSeparator(*p)) ++p;
    const char* start = p;
    while (*p != '\0' && !IsTagSeparator(*p)) ++p;
    return std::string(start, p);
}

unsigned char Fold(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

std::string Upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(Fold(static_cast<unsigned char>(c)));
    return s;
}

// The rows must be in CompareTagNames order. Among equal names, the one the halving meets first is
// returned. An empty table starts with hi at -1 and gives null.
template <class Row>
const Row* Search(const Row* rows, int32_t count, const std::string& name)
{
    int32_t lo = 0, hi = count - 1;
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const int c = CompareTagNames(rows[mid].strName, name);
        if (c == 0) return &rows[mid];
        if (c < 0) lo = mid + 1;
        else hi = mid - 1;
    }
    return nullptr;
}

}  // namespace

int CompareTagNames(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = Fold(static_cast<unsigned char>(a[i]));
        const unsigned char y = Fold(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Leaves item untouched when the line has no word. "<b></b>" yields the words b and b, hence the
// name B, paired; "<br>" has no second word and stays unpaired. Words after the second are
// ignored.
int CSpExtTagTbl::ParseLine(CExtTag& item, const char* line)
{
    const char* p = line;
    std::string name = NextWord(p);
    if (name.empty()) return -1;
    const std::string second = NextWord(p);
    item.strName = Upper(std::move(name));
    item.bPaired = !second.empty() && CompareTagNames(item.strName, second) == 0;
    return 0;
}

void CSpExtTagTbl::MoveItem(CExtTag& destination, CExtTag& source)
{
    destination = std::move(source);
    // A moved-from string has an unspecified value and bPaired would keep its old one, so the
    // source is reset to an empty row.
    source = CExtTag{};
}

void CSpExtTagTbl::Sort()
{
    std::sort(m_pItems, m_pItems + m_nCount,
              [](const CExtTag& a, const CExtTag& b) { return CompareTagNames(a.strName, b.strName) < 0; });
}

bool CSpExtTagTbl::Find(CExtTag& key)
{
    const CExtTag* row = Search(m_pItems, m_nCount, key.strName);
    if (row == nullptr) return false;
    key.bPaired = row->bPaired;
    return true;
}

bool CSpExtTagTbl::Find(const char* name)
{
    // A null name is searched as an empty one, which ParseLine never stores.
    CExtTag key{name ? name : "", false};
    return Find(key);
}

int CTagFilter::ParseLine(CExtFilterTag& item, const char* line)
{
    const char* p = line;
    std::string name = NextWord(p);
    if (name.empty()) return -1;
    // With a nonzero flag the spelling is kept; Sort and Search still agree because the comparison
    // folds both sides.
    item.strName = m_nCaseFlag ? std::move(name) : Upper(std::move(name));
    item.strReplace.clear();
    return 0;
}

void CTagFilter::MoveItem(CExtFilterTag& destination, CExtFilterTag& source)
{
    destination = std::move(source);
    source = CExtFilterTag{};
}

void CTagFilter::Sort()
{
    std::sort(m_pItems, m_pItems + m_nCount, [](const CExtFilterTag& a, const CExtFilterTag& b) {
        return CompareTagNames(a.strName, b.strName) < 0;
    });
}

bool CTagFilter::Find(CExtFilterTag& key) { return Search(m_pItems, m_nCount, key.strName) != nullptr; }

// The pointer leads into the table's own row, so it holds only while the rows stay in place.
const std::string* CTagFilter::FindTag(const char* name)
{
    const CExtFilterTag* row = Search(m_pItems, m_nCount, std::string(name ? name : ""));
    return row ? &row->strReplace : nullptr;
}
