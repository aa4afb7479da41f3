/*
 * Keeps the web-search options and edits the engine list. An engine is one index across four
 * parallel lists (name, two URL parts, encoding), so inserting, removing and moving apply the same
 * index to all four. The name list sets the engine count; the other lists are bounds-checked on
 * their own, so a shorter one does not cause access past its end. Inserting is limited by
 * m_nMaxEngine, which must be set before the first engine is added.
 */
#include "modules/opt/CoptWebData.h"

#include <algorithm>

namespace {

template <typename T>
bool validIndex(const std::vector<T>& list, int index)
{
    // The sign is tested first, since a negative index would become a huge number in the cast.
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

template <typename T>
void eraseAt(std::vector<T>& list, int index)
{
    if (validIndex(list, index))
        list.erase(list.begin() + index);
}

}  // namespace

void CoptWebData::CopyFrom(const CoptWebData& other)
{
    // Clearing first empties m_engineExtra, which is not copied below. It would also wipe the
    // source if other were this same object, which is why the assignment operator tests for that.
    Clear();
    m_nEngineIndex = other.m_nEngineIndex;
    m_nMaxEngine = other.m_nMaxEngine;
    m_engineNames = other.m_engineNames;
    m_engineURL1 = other.m_engineURL1;
    m_engineURL2 = other.m_engineURL2;
    m_engineEncode = other.m_engineEncode;
    m_bHistoryWebPage = other.m_bHistoryWebPage;
    m_bHistoryKeyword = other.m_bHistoryKeyword;
    m_nCharSize = other.m_nCharSize;
    m_strStyleEJ = other.m_strStyleEJ;
    m_strStyleJE = other.m_strStyleJE;
    m_styleNamesEJ = other.m_styleNamesEJ;
    m_styleNamesJE = other.m_styleNamesJE;
    m_bFixedWindow = other.m_bFixedWindow;
}

void CoptWebData::Clear()
{
    m_nEngineIndex = -1;
    // With a maximum of 0, InsertEngine refuses every engine until a new maximum is set.
    m_nMaxEngine = 0;
    m_engineNames.clear();
    m_engineURL1.clear();
    m_engineURL2.clear();
    m_engineExtra.clear();
    m_engineEncode.clear();
    m_bHistoryWebPage = 1;
    m_bHistoryKeyword = 1;
    m_nCharSize = -1;
    m_strStyleEJ.clear();
    m_strStyleJE.clear();
    m_bFixedWindow = 1;
}

int CoptWebData::InsertEngine(int index, const std::string& name, const std::string& url1, const std::string& url2,
                              uint8_t encode)
{
    // An index equal to the count is allowed and appends.
    if (GetEngineCount() >= m_nMaxEngine || index < 0 || index > GetEngineCount())
        return 0;
    m_engineNames.insert(m_engineNames.begin() + index, name);
    // The position is capped at this list's own end: index 3 with only 2 URL entries inserts at 2,
    // keeping the iterator valid.
    m_engineURL1.insert(m_engineURL1.begin() + std::min<int>(index, static_cast<int>(m_engineURL1.size())), url1);
    m_engineURL2.insert(m_engineURL2.begin() + std::min<int>(index, static_cast<int>(m_engineURL2.size())), url2);
    m_engineEncode.insert(m_engineEncode.begin() + std::min<int>(index, static_cast<int>(m_engineEncode.size())),
                          encode);
    return 1;
}

void CoptWebData::SetEngine(int index, const std::string& url1, const std::string& url2, uint8_t encode)
{
    if (validIndex(m_engineURL1, index))
        m_engineURL1[static_cast<size_t>(index)] = url1;
    if (validIndex(m_engineURL2, index))
        m_engineURL2[static_cast<size_t>(index)] = url2;
    if (validIndex(m_engineEncode, index))
        m_engineEncode[static_cast<size_t>(index)] = encode;
}

void CoptWebData::RemoveEngine(int index)
{
    eraseAt(m_engineNames, index);
    eraseAt(m_engineURL1, index);
    eraseAt(m_engineURL2, index);
    eraseAt(m_engineEncode, index);
}

void CoptWebData::MoveEngine(int index, bool up)
{
    const int target = up ? index - 1 : index + 1;
    // The first engine has no place above it and the last none below, so the target test stops
    // both moves.
    if (!validIndex(m_engineNames, index) || !validIndex(m_engineNames, target))
        return;
    auto move = [&](auto& list) {
        if (validIndex(list, index) && validIndex(list, target))
            std::swap(list[static_cast<size_t>(index)], list[static_cast<size_t>(target)]);
    };
    // All four lists swap the same pair, so each name stays with its URLs and encoding.
    move(m_engineNames);
    move(m_engineURL1);
    move(m_engineURL2);
    move(m_engineEncode);
}

bool CoptWebData::HasString(int list, const std::string& text) const
{
    const std::vector<std::string>* lists[] = {&m_engineNames, &m_engineURL1, &m_engineURL2};
    if (list < 0 || list > 2)
        return false;
    // The numbers 0 to 2 follow the order of the array above.
    const auto& strings = *lists[list];
    return std::find(strings.begin(), strings.end(), text) != strings.end();
}
