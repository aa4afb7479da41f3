/*
 * Holds the editable shortcut tables in memory: a table owns its command records through pointers,
 * and a record holds its key entries by value. Lookups are linear walks, so where a key or command
 * occurs twice, the earliest one is found. Record pointers handed out stay owned by the table;
 * they outlast the growth of its vector, but not RemoveAt of that record, Clear or Copy.
 */
#include "modules/opt/CoptAccelData.h"

#include <algorithm>
#include <stdexcept>

namespace {

void checkIndex(int index, int count)
{
    if (index < 0 || index >= count)
        throw std::out_of_range("shortcut index out of range");
}

}  // namespace

void CoptAccelParam::Swap(int first, int second)
{
    checkIndex(first, GetCount());
    checkIndex(second, GetCount());
    std::swap(m_keys[static_cast<size_t>(first)], m_keys[static_cast<size_t>(second)]);
}

void CoptAccelParam::RemoveAt(int index)
{
    checkIndex(index, GetCount());
    m_keys.erase(m_keys.begin() + index);
}

void CoptAccelParam::InsertAt(int index, uint32_t entry)
{
    // An index equal to the count is accepted here, unlike in the other index operations: it
    // appends.
    if (index < 0 || index > GetCount())
        throw std::out_of_range("shortcut index out of range");
    m_keys.insert(m_keys.begin() + index, entry);
}

uint32_t CoptAccelParam::GetAt(int index) const
{
    checkIndex(index, GetCount());
    return m_keys[static_cast<size_t>(index)];
}

bool CoptAccelParam::RemoveKey(uint32_t entry)
{
    const auto before = m_keys.size();
    std::erase(m_keys, entry);
    return m_keys.size() != before;
}

bool CoptAccelParam::FindKey(uint32_t entry, int* index) const
{
    const auto it = std::find(m_keys.begin(), m_keys.end(), entry);
    if (it == m_keys.end())
        return false;
    if (index)
        *index = static_cast<int>(it - m_keys.begin());
    return true;
}

void CoptAccelData::RemoveAt(int index)
{
    checkIndex(index, GetCount());
    m_params.erase(m_params.begin() + index);
}

CoptAccelParam* CoptAccelData::GetAt(int index) const
{
    checkIndex(index, GetCount());
    // Null for an empty slot, so callers test the result even when the index is in range.
    return m_params[static_cast<size_t>(index)].get();
}

void CoptAccelData::RemoveKey(uint32_t entry)
{
    for (auto& param : m_params)
        if (param)
            param->RemoveKey(entry);
}

void CoptAccelData::Copy(const CoptAccelData& other)
{
    // Without this test, copying a table onto itself would clear the records it is about to read.
    if (&other == this)
        return;
    Clear();
    for (const auto& param : other.m_params)
        m_params.push_back(param ? std::make_unique<CoptAccelParam>(*param) : nullptr);
}

CoptAccelParam* CoptAccelData::FindByKey(uint32_t entry, int* keyIndex) const
{
    for (const auto& param : m_params)
        if (param && param->FindKey(entry, keyIndex))
            return param.get();
    return nullptr;
}

CoptAccelParam* CoptAccelData::FindByCommand(uint32_t command) const
{
    for (const auto& param : m_params)
        if (param && param->GetCommand() == command)
            return param.get();
    return nullptr;
}

CoptAccelParam* CoptAccelData::AddCommand(uint32_t command)
{
    m_params.push_back(std::make_unique<CoptAccelParam>(command));
    return m_params.back().get();
}

CoptAccelParam* CoptAccelData::FindOrAddCommand(uint32_t command)
{
    // A record whose keys are all gone still counts as found, so its command gets no second
    // record.
    if (auto* param = FindByCommand(command))
        return param;
    return AddCommand(command);
}
