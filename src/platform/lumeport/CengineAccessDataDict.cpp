/*
 * Names, compares and numbers dictionary records, and edits and searches the ordered list that
 * holds them. Path searches go through EqualPathNoCase, so spellings that differ only in ASCII
 * case mean the same dictionary. AssignDictID ties a record to the identifier manager, and the
 * list can then find it by that number. The list holds its records by value, so a pointer it
 * returns is good only until the list is changed.
 */
#include "lumeport/CengineAccessDataDict.h"

#include <algorithm>

#include "lumeport/CengineAccessManageDictID.h"

namespace {

char lowerAscii(char c)
{
    // Only A to Z change; bytes of non-ASCII characters are compared as they are, whatever the
    // locale.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lastElement(const std::string& path)
{
    // Both separators count: "C:\dict\USER" and "/dict/USER" give "USER". A path that ends in a
    // separator gives an empty text.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool EqualPathNoCase(const std::string& a, const std::string& b)
{
    // The size test comes first because std::equal is given no end for b and would read past a
    // shorter one.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

std::string CengineAccessDataDict::GetKindName(bool wrap) const
{
    const char* text = "種類不明";
    switch (m_nKind) {
    case EdictKind::kBasic: text = "基本語"; break;
    case EdictKind::kUserWrite: text = "ユーザー(書込)"; break;
    case EdictKind::kUserRead: text = "ユーザー(読込)"; break;
    case EdictKind::kOptional: text = "専門語"; break;
    case EdictKind::kOldUser: text = "旧ユーザー"; break;
    case EdictKind::kShared: text = "ユーザー(共有)"; break;
    default: break;
    }
    return wrap ? std::string("【") + text + "】" : std::string(text);
}

std::string CengineAccessDataDict::GetDictExt(int direction)
{
    // Every direction other than 0 gets the Japanese-to-English extension.
    return direction == 0 ? ".UDC" : ".JDC";
}

std::string CengineAccessDataDict::GetBaseName() const
{
    return lastElement(m_strPathName);
}

int CengineAccessDataDict::AssignDictID(CengineAccessManageDictID& manager)
{
    // The four fixed kinds return here and never reach the manager.
    switch (m_nKind) {
    case EdictKind::kBasic: m_nID = EdictID::kBasic; return m_nID;
    case EdictKind::kLearnWrite: m_nID = EdictID::kLearnWrite; return m_nID;
    case EdictKind::kLearnRead: m_nID = EdictID::kLearnRead; return m_nID;
    case EdictKind::kDefWord: m_nID = EdictID::kDefWord; return m_nID;
    default: break;
    }
    const int known = manager.FindIDByPath(m_strPathName);
    // A path the manager already knows keeps its number, so the same dictionary in two lists has
    // one identifier. A negative number is stored and answered but not recorded. SetDict comes
    // after the assignment so that the record it receives carries its new identifier.
    m_nID = known >= 0 ? known : manager.GetFreeID();
    if (m_nID >= 0)
        manager.SetDict(static_cast<uint16_t>(m_nID), *this);
    return m_nID;
}

void CengineAccessDataDictList::Insert(int index, const CengineAccessDataDict& dict)
{
    // In a list of two entries, index -3 becomes 0 and index 9 becomes 2, which appends.
    index = std::clamp(index, 0, GetCount());
    m_dicts.insert(m_dicts.begin() + index, dict);
}

bool CengineAccessDataDictList::ReplaceAt(int index, const CengineAccessDataDict& dict)
{
    if (!valid(index))
        return false;
    m_dicts[static_cast<size_t>(index)] = dict;
    return true;
}

bool CengineAccessDataDictList::RemoveAt(int index)
{
    if (!valid(index))
        return false;
    m_dicts.erase(m_dicts.begin() + index);
    return true;
}

int CengineAccessDataDictList::RemoveForDictPath(const std::string& path)
{
    const auto removed = std::erase_if(m_dicts, [&](const CengineAccessDataDict& d) {
        return EqualPathNoCase(d.GetPathName(), path);
    });
    return static_cast<int>(removed);
}

int CengineAccessDataDictList::Find(const std::string& path) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (EqualPathNoCase(m_dicts[static_cast<size_t>(i)].GetPathName(), path))
            return i;
    return -1;
}

int CengineAccessDataDictList::Find2(const std::string& text) const
{
    if (text.empty())
        return -1;
    for (int i = 0; i < GetCount(); ++i) {
        const CengineAccessDataDict& d = m_dicts[static_cast<size_t>(i)];
        // The three tests are made entry by entry, so an earlier entry that matches by base name
        // wins over a later one that matches by display name. The display name must match exactly,
        // case included.
        if (d.GetDictName() == text || EqualPathNoCase(d.GetPathName(), text)
            || (!d.GetPathName().empty() && EqualPathNoCase(d.GetBaseName(), text)))
            return i;
    }
    return -1;
}

CengineAccessDataDict* CengineAccessDataDictList::GetAtByID(int id)
{
    for (auto& dict : m_dicts)
        if (dict.GetID() == id)
            return &dict;
    return nullptr;
}

const CengineAccessDataDict* CengineAccessDataDictList::GetAtByID(int id) const
{
    // The cast is sound because the other overload only searches and changes nothing.
    return const_cast<CengineAccessDataDictList*>(this)->GetAtByID(id);
}

std::string CengineAccessDataDictList::GetDictName(int index) const
{
    return valid(index) ? m_dicts[static_cast<size_t>(index)].GetDictName() : std::string();
}

const CengineAccessDataDict* CengineAccessDataDictList::GetWriteUserDicInfo() const
{
    for (const auto& dict : m_dicts)
        if (dict.GetKind() == EdictKind::kUserWrite)
            return &dict;
    return nullptr;
}

std::vector<int> CengineAccessDataDictList::CreateYougoDicIDs() const
{
    std::vector<int> ids;
    for (const CengineAccessDataDict& dict : m_dicts)
        if (dict.IsYougo())
            ids.push_back(dict.GetID());
    return ids;
}
