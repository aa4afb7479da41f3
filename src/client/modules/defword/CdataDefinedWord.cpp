/*
 * Keeps an ordered list of separately allocated records: copying, appending, removing and
 * comparing go by position, and a headword is looked up by walking the list from the front.
 */
#include "modules/defword/CdataDefinedWord.h"

void CdataDefinedWordList::CopyFrom(const CdataDefinedWordList& other)
{
    // Without this, clearing the list would also empty the source of the copy.
    if (this == &other) return;
    RemoveAllRecords();
    AppendCopies(other);
}

void CdataDefinedWordList::AppendCopies(const CdataDefinedWordList& other)
{
    // Read once, so that appending a list to itself doubles it instead of chasing its own growing
    // end; growth moves the pointers, not the record being copied.
    const int count = other.GetCount();  // other may be this list
    for (int i = 0; i < count; ++i) AddCopy(*other.GetAt(i));
}

void CdataDefinedWordList::AddCopy(const CdataDefinedWordRecord& record)
{
    m_records.push_back(std::make_unique<CdataDefinedWordRecord>(record));
}

void CdataDefinedWordList::RemoveAt(int position)
{
    if (position >= 0 && position < GetCount()) m_records.erase(m_records.begin() + position);
}

CdataDefinedWordRecord* CdataDefinedWordList::GetAt(int position)
{
    return position >= 0 && position < GetCount() ? m_records[static_cast<size_t>(position)].get() : nullptr;
}

const CdataDefinedWordRecord* CdataDefinedWordList::GetAt(int position) const
{
    return position >= 0 && position < GetCount() ? m_records[static_cast<size_t>(position)].get() : nullptr;
}

int CdataDefinedWordList::FindWord(const std::string& word) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_records[static_cast<size_t>(i)]->m_strWord == word) return i;
    return -1;
}

bool CdataDefinedWordList::operator==(const CdataDefinedWordList& other) const
{
    if (GetCount() != other.GetCount()) return false;
    for (int i = 0; i < GetCount(); ++i)
        if (!(*GetAt(i) == *other.GetAt(i))) return false;
    return true;
}
