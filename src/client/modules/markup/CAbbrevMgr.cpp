/*
 * Keeps two process-wide abbreviation lists and answers whether a text is exactly one of their
 * entries. LoadTables fills a list through the base class's Load, which passes lines to ParseLine
 * and sorts the result; the two queries then search it by halves. Before loading and after
 * UnloadTables a query answers false.
 */
#include "modules/markup/CAbbrevMgr.h"

#include <algorithm>

namespace {

struct DabbrevTable
{
    CAbbrevTbl table;
    bool loaded = false;
};

DabbrevTable& NonEndTable()
{
    static DabbrevTable t;
    return t;
}

DabbrevTable& GeneralTable()
{
    static DabbrevTable t;
    return t;
}

void LoadOnce(DabbrevTable& t, const char* path)
{
    if (t.loaded || path == nullptr) return;
    t.table.Load(path);
    t.loaded = true;
}

}  // namespace

int CAbbrevTbl::ParseLine(CAbbrev& item, const char* line)
{
    const char* end = line;
    while (*end != '\0' && *end != '\r' && *end != '\n') ++end;
    // Load skips empty lines itself, but a last line holding just a CR still gets here and gives
    // no item.
    if (end == line) return -1;
    item.strText.assign(line, end);
    return 0;
}

void CAbbrevTbl::MoveItem(CAbbrev& destination, CAbbrev& source)
{
    destination = std::move(source);
    source = CAbbrev{};
}

// std::string compares as unsigned bytes, a prefix first.
void CAbbrevTbl::Sort()
{
    std::sort(m_pItems, m_pItems + m_nCount, [](const CAbbrev& a, const CAbbrev& b) { return a.strText < b.strText; });
}

bool CAbbrevTbl::Find(CAbbrev& key) { return Contains(key.strText); }

bool CAbbrevTbl::Contains(std::string_view text) const
{
    const CAbbrev* end = m_pItems + m_nCount;
    const CAbbrev* begin = m_pItems;
    const CAbbrev* it = std::lower_bound(begin, end, text,
                                         [](const CAbbrev& row, std::string_view t) { return row.strText < t; });
    // The search stops at the first row not below text, which may be a longer one: "Mr" stops at
    // "Mr.", so equality decides.
    return it != end && it->strText == text;
}

void CAbbrevMgr::LoadTables(const char* nonEndPath, const char* generalPath)
{
    LoadOnce(NonEndTable(), nonEndPath);
    LoadOnce(GeneralTable(), generalPath);
}

bool CAbbrevMgr::IsNonEndAbbrev(std::string_view text) { return NonEndTable().table.Contains(text); }

bool CAbbrevMgr::IsGeneralAbbrev(std::string_view text) { return GeneralTable().table.Contains(text); }

void CAbbrevMgr::UnloadTables()
{
    // A null path makes Load empty the table and return before reading.
    NonEndTable().table.Load(nullptr);
    NonEndTable().loaded = false;
    GeneralTable().table.Load(nullptr);
    GeneralTable().loaded = false;
}
