#pragma once

#include <memory>
#include <string>
#include <vector>

// One defined word of a contract: the headword, the translation this document must use and the
// semantic code (a code of the semantic table; empty means automatic). Texts are Shift-JIS.
class CdataDefinedWordRecord {
public:
    std::string m_strWord;
    std::string m_strTran;
    std::string m_strSemantic;

    void Assign(const CdataDefinedWordRecord& other) { *this = other; }
    bool operator==(const CdataDefinedWordRecord&) const = default;
};

// The defined words of one window, in insertion order, which is also the order of display, of the
// document block and of the engine registration. The list owns its records. It enforces neither
// unique headwords nor the 256-word limit: the operations that add words do. Not thread-safe;
// workers get copies.
class CdataDefinedWordList {
public:
    // A window holds at most this many words.
    static constexpr int kMaxWords = 256;

    CdataDefinedWordList() = default;
    CdataDefinedWordList(const CdataDefinedWordList& other) { AppendCopies(other); }
    CdataDefinedWordList& operator=(const CdataDefinedWordList& other)
    {
        if (this != &other) CopyFrom(other);
        return *this;
    }
    CdataDefinedWordList(CdataDefinedWordList&&) noexcept = default;
    CdataDefinedWordList& operator=(CdataDefinedWordList&&) noexcept = default;

    int GetCount() const { return static_cast<int>(m_records.size()); }
    bool IsEmpty() const { return m_records.empty(); }
    bool IsFull() const { return GetCount() >= kMaxWords; }

    void RemoveAllRecords() { m_records.clear(); }
    // Empties the list, then appends a copy of each record of other, in order.
    void CopyFrom(const CdataDefinedWordList& other);
    void AppendCopies(const CdataDefinedWordList& other);
    void AddCopy(const CdataDefinedWordRecord& record);
    // Removes the record at position; nothing for a position outside the list.
    void RemoveAt(int position);
    // The record at a zero-based position; null when the position is outside the list.
    CdataDefinedWordRecord* GetAt(int position);
    const CdataDefinedWordRecord* GetAt(int position) const;
    // Position of the first record whose headword equals word byte for byte; -1 when none.
    int FindWord(const std::string& word) const;

    bool operator==(const CdataDefinedWordList& other) const;

private:
    std::vector<std::unique_ptr<CdataDefinedWordRecord>> m_records;
};
