#include "lumeport/CengineAccessDataDict.h"

CengineAccessDataDict* CengineAccessDataDictList::GetAtByID(uint32_t id) const
{
    for (const auto& dict : m_dicts)
        if (dict->GetID() == id)
            return dict.get();
    return nullptr;
}
