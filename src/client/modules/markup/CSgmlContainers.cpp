/*
 * Adapts the shared binary tree to the DTD's records, ordered by SgmlCompareNames. The record
 * trees compare whole records, so a look-up builds a temporary record that holds just the name and
 * searches for that. The element and entity trees own what they store and release it through
 * ReleaseValue, while the model index merely points at its tokens.
 */
#include "modules/markup/CSgmlContainers.h"

#include "modules/markup/CSgmlRecords.h"

int CModelindex::Compare(const SGML_GROUP* const& stored, const SGML_GROUP* const& key, int mode) const
{
    return SgmlCompareNames(stored->Text(), key->Text(), mode);
}

void CModelindex::Clear()
{
    CSimpleBinTree::Clear();
    m_pGroup = nullptr;
    m_bSequence = false;
}

void CModelindex::Fill(const SGML_GROUP* list)
{
    if (list == nullptr) return;
    // The first list stays even when Fill is called again, until Clear.
    if (m_pGroup == nullptr) m_pGroup = list;
    CSpVector<const SGML_GROUP*> lists;
    lists.Add(list);
    while (lists.GetCount() > 0) {
        const SGML_GROUP* token = lists[lists.GetCount() - 1];
        lists.RemoveLast();
        // Only the first token of each list is asked, so one nested "," list marks the whole model
        // as a sequence.
        if (token->chConnector == ',') m_bSequence = true;
        for (; token != nullptr; token = token->pNext) {
            if (token->nType == SGML_GROUP::kName || token->nType == SGML_GROUP::kReserved) {
                if (token->Text() != nullptr) Add(token, 1);
            } else if (token->nType == SGML_GROUP::kGroup && token->List() != nullptr) {
                // Nested lists wait until this one is done and come off last first:
                // (a,(b|c),(d|e)) adds a, d, e, b, c.
                lists.Add(token->List());
            }
        }
    }
}

const SGML_GROUP* CModelindex::FindName(const char* name) const
{
    SGML_GROUP key;
    key.pValue = name;
    // A look-up changes nothing; the tree's search is shared with the insertions.
    const SGML_GROUP* const* slot = const_cast<CModelindex*>(this)->Find(&key, 1);
    return slot != nullptr ? *slot : nullptr;
}

int CStrPtrContainer::Compare(const char* const& stored, const char* const& key, int mode) const
{
    return SgmlCompareNames(stored, key, mode);
}

// The nodes are freed here because a virtual call from the base destructor would no longer reach
// this class's ReleaseValue.
CSgmlElemContainer::~CSgmlElemContainer() { FreeNodes(); }

int CSgmlElemContainer::Compare(CSgmlElement* const& stored, CSgmlElement* const& key, int mode) const
{
    return SgmlCompareNames(stored->pName, key->pName, mode);
}

CSgmlElement* CSgmlElemContainer::FindName(const char* name)
{
    CSgmlElement key;
    key.pName = name;
    CSgmlElement* const* slot = Find(&key, 1);
    return slot != nullptr ? *slot : nullptr;
}

void CSgmlElemContainer::ReleaseValue(CSgmlElement*& value)
{
    // Releasing the element destroys its three model indexes with it.
    SgmlReleaseElement(value);
    value = nullptr;
}

CSgmlEntContainer::~CSgmlEntContainer() { FreeNodes(); }

int CSgmlEntContainer::Compare(CSgmlEntity* const& stored, CSgmlEntity* const& key, int mode) const
{
    return SgmlCompareNames(stored->pName, key->pName, mode);
}

CSgmlEntity* CSgmlEntContainer::FindName(const char* name)
{
    CSgmlEntity key;
    key.pName = name;
    CSgmlEntity* const* slot = Find(&key, 1);
    return slot != nullptr ? *slot : nullptr;
}

void CSgmlEntContainer::ReleaseValue(CSgmlEntity*& value)
{
    SgmlReleaseEntity(value);
    value = nullptr;
}
