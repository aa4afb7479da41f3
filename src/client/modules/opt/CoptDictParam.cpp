/*
 * Holds the dictionary rows of the options and keeps two display orders that refer to them by
 * index into m_rows. Because the orders store positions rather than pointers, whatever erases a
 * row must also drop its index and shift the higher ones, as the merge does. Rows are matched by
 * path without regard to case, not by name or identifier, and null rows are tolerated throughout.
 */
#include "modules/opt/CoptDictParam.h"

#include <algorithm>

#include "lumeport/CengineAccessDataDict.h"

std::string CoptDictParam::KindName(int kind, bool wrap)
{
    const char* text = "種類不明";
    switch (kind) {
    case EdictKind::kBasic: text = "基本語"; break;
    case EdictKind::kUserWrite: text = "ユーザー(書込)"; break;
    case EdictKind::kUserRead: text = "ユーザー(読込)"; break;
    case EdictKind::kOptional: text = "専門語"; break;
    case EdictKind::kOldUser: text = "旧ユーザー"; break;
    case EdictKind::kShared: text = "ユーザー(共有)"; break;
    default: break;
    }
    return wrap ? "【" + std::string(text) + "】" : std::string(text);
}

std::string CoptDictParam::GetKindName(bool wrap) const
{
    return KindName(m_nKind, wrap);
}

void CoptDictData::Clear()
{
    m_rows.clear();
    m_availOrder.clear();
    m_useOrder.clear();
    m_bUseLearn = false;
    m_nLearnMode = 0;
    m_strLearnPath.clear();
}

void CoptDictData::CopyFrom(const CoptDictData& other)
{
    // Emptying comes first, so other must not be this object: its rows would be gone before the
    // loop. The assignment operator checks for that; direct callers must do so themselves.
    Clear();
    for (const auto& row : other.m_rows)
        m_rows.push_back(row ? std::make_unique<CoptDictParam>(*row) : nullptr);
    m_availOrder = other.m_availOrder;
    m_useOrder = other.m_useOrder;
    m_bUseLearn = other.m_bUseLearn;
    m_nLearnMode = other.m_nLearnMode;
    m_strLearnPath = other.m_strLearnPath;
}

void CoptDictData::CopyWithWriteRule(const CoptDictData& other, const std::string& userDictPath)
{
    CopyFrom(other);
    for (auto& row : m_rows) {
        if (!row)
            continue;
        row->m_crColor = 0;
        // With an empty userDictPath no row can become the write dictionary, and every kind-2 row
        // drops to kind 3.
        if (!userDictPath.empty() && EqualPathNoCase(row->m_strPath, userDictPath))
            row->m_nKind = EdictKind::kUserWrite;
        else if (row->m_nKind == EdictKind::kUserWrite)
            row->m_nKind = EdictKind::kUserRead;
    }
}

CoptDictParam* CoptDictData::AddEntry(int kind, const std::string& name, const std::string& path, bool inUse,
                                      uint32_t color, int id, bool yougo)
{
    auto entry = std::make_unique<CoptDictParam>();
    entry->m_nKind = kind;
    entry->m_strName = name;
    entry->m_strPath = path;
    entry->m_bInUse = inUse;
    entry->m_crColor = color;
    entry->m_nID = id;
    entry->m_bYougo = yougo;
    m_rows.push_back(std::move(entry));
    // The pointer outlives later growth of m_rows, since the vector moves only the owning
    // pointers; it dies when its row is erased.
    return m_rows.back().get();
}

int CoptDictData::FindPath(const std::string& path) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i] && EqualPathNoCase(m_rows[i]->m_strPath, path))
            return static_cast<int>(i);
    return -1;
}

void CoptDictData::MergeFrom(const CoptDictData& other, const std::string& userDictPath)
{
    for (const auto& row : other.m_rows) {
        // A row whose path is already here keeps its own name, colour and kind; nothing is
        // refreshed from other.
        if (!row || FindPath(row->m_strPath) >= 0)
            continue;
        CoptDictParam* added = AddEntry(row->m_nKind == EdictKind::kUserWrite ? EdictKind::kUserRead : row->m_nKind,
                                        row->m_strName, row->m_strPath, false, row->m_crColor, row->m_nID,
                                        row->m_bYougo);
        added->m_nSearchID = row->m_nID;
        // AddEntry appends, so the new row's index is the last one.
        m_availOrder.push_back(static_cast<uint32_t>(m_rows.size() - 1));
    }
    // Remove from the back so that the indexes still to be looked at stay valid.
    for (size_t i = m_rows.size(); i-- > 0;) {
        const auto& row = m_rows[i];
        if (!row || other.FindPath(row->m_strPath) >= 0)
            continue;
        if (!userDictPath.empty() && EqualPathNoCase(row->m_strPath, userDictPath))
            continue;
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(i));
        for (auto* order : {&m_availOrder, &m_useOrder}) {
            order->erase(std::remove(order->begin(), order->end(), static_cast<uint32_t>(i)), order->end());
            // Indexes above the erased row move down by one: erasing row 2 turns the order {3, 0,
            // 2} into {2, 0}.
            for (uint32_t& index : *order)
                if (index > i)
                    --index;
        }
    }
}
