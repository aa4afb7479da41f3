#pragma once

#include "modules/data/CdataNElement.h"
#include "modules/data/CdataNHeader.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

// Texts, attribute words and phrase record of one side, as handed to a list insert.
struct DdataNSideData
{
    const char* pText = nullptr;
    const uint16_t* pAttrs = nullptr;
    const int16_t* pPhrases = nullptr;
};

// New entries gathered for one bulk insert, in order: each one's header and texts. The texts are
// views of bytes that live until the insert returns and hold no NUL; a tag is its bytes as they
// stand. An entry whose translation is its original's text says so, and may then take its
// original as made.
struct DdataNEntryBatch
{
    struct Dentry
    {
        DdataNHeaderEntry header;
        std::string_view org;
        std::string_view trn;
        std::string_view tag;
        bool trnIsOrg = false;
        // The original and the translation are plain text (ASCII characters, blanks and double-byte
        // characters with a trail byte, as ToHalfWidthChecked tells): normalising would leave them
        // as they stand, so they are not walked again.
        bool plain = false;
    };
    std::vector<Dentry> entries;

    // A large import adds every entry through here: it is made part of the caller's walk, an
    // entry's header with its texts in one step.
    [[gnu::always_inline]] void Add(const DdataNHeaderEntry& header, std::string_view org, std::string_view trn,
                                    std::string_view tag, bool trnIsOrg, bool plain = false)
    {
        entries.push_back({header, org, trn, tag, trnIsOrg, plain});
    }
    // As Add for a header that differs from the default in its flags and pattern alone: the entry
    // is written in place, field by field (a header made beside it and copied over would be read
    // back whole right after its fields were written, which stalls).
    [[gnu::always_inline]] void Add(uint16_t flags, uint16_t pattern, std::string_view org, std::string_view trn,
                                    std::string_view tag, bool trnIsOrg, bool plain)
    {
        Dentry& e = entries.emplace_back();
        e.header.wFlags = flags;
        e.header.wPattern = pattern;
        e.org = org;
        e.trn = trn;
        e.tag = tag;
        e.trnIsOrg = trnIsOrg;
        e.plain = plain;
    }
    size_t Size() const { return entries.size(); }
    void Clear() { entries.clear(); }
};

// The storage of all entries of a pair document (and of its undo and snapshot copies): one header
// table and ten element columns; entry k is header entry k and record k of every column. Text records
// hold the bytes with their NUL, attribute records one word per text byte, phrase records a count and
// five values a range. A tag that is its entry's original text is an empty record (not even a NUL)
// and is read from the original: most tags of an imported text are their sentence as it stands.
// Likewise an attribute record of no words holds the words a bulk insert derives from its text as
// made; they are derived again when read. Changes are not thread-safe; reads may run together.
class CdataNSentList
{
public:
    enum Column { kTag = 0 };
    static constexpr int kColumns = 10;
    static int TextColumn(uint16_t side);
    static int AttrColumn(uint16_t side) { return TextColumn(side) + 1; }
    static int PhraseColumn(uint16_t side) { return TextColumn(side) + 2; }

    CdataNSentList() = default;
    virtual ~CdataNSentList() = default;
    CdataNSentList(const CdataNSentList&) = delete;
    CdataNSentList& operator=(const CdataNSentList&) = delete;

    // Mode 0 gives small steps; every list of the system uses mode 1.
    int16_t Create(uint16_t mode);
    void Destroy();
    int16_t Clear(int16_t releaseMode);

    // Inserts after the entry (index, numbering); sides are 0, 1 and 21 in that order. Leaves the list
    // as it was when an insertion fails.
    int16_t InsertEntry(int32_t index, uint16_t numbering, const DdataNHeaderEntry& header, const char* tag,
                        const std::array<DdataNSideData, 3>& sides);
    // One entry of a bulk insert.
    struct DnewEntry
    {
        DdataNHeaderEntry header;
        const char* pTag = nullptr;
        std::array<DdataNSideData, 3> sides;
    };
    // Inserts the entries in order after the entry (index, numbering) in one step per column: the
    // same list as inserting them one by one. Leaves the list as it was when an insertion fails.
    int16_t InsertEntries(int32_t index, uint16_t numbering, const DnewEntry* entries, int32_t count);
    // As InsertEntries for a batch of new entries without phrases or a third side (a large
    // import's): each original and translation is made as a single insert makes it in the edit
    // buffer (half-width kana made full-width, attribute words derived; quote: the original of an
    // English-to-Japanese document), written straight into the columns in one pass over the batch.
    // Leaves the list as it was when an insertion fails.
    int16_t InsertBatch(int32_t index, uint16_t numbering, const DdataNEntryBatch& batch, int16_t quote,
                        int16_t derive);
    // Room for `entries` more entries whose original, translation and tag texts hold about that many
    // bytes in all, so that a large import grows each column once.
    int16_t ReserveEntries(int32_t entries, int32_t orgBytes, int32_t trnBytes, int32_t tagBytes);
    int16_t DeleteEntry(int32_t index, uint16_t numbering);
    int16_t SetText(int32_t index, uint16_t numbering, uint16_t side, const char* text);
    int16_t SetTag(int32_t index, uint16_t numbering, const char* text);
    // The word count is the length of the side's current text record: replace the text first.
    int16_t SetAttrs(int32_t index, uint16_t numbering, uint16_t side, const uint16_t* words);
    int16_t SetPhrases(int32_t index, uint16_t numbering, uint16_t side, const int16_t* record);

    CdataNHeader* Header() { return m_pHeader.get(); }
    const CdataNHeader* Header() const { return m_pHeader.get(); }
    // A column to read or change directly: words derived before are forgotten.
    CdataNElement* GetColumn(int c)
    {
        ForgetDerived();
        return (c >= 0 && c < kColumns) ? m_columns[c].get() : nullptr;
    }
    int32_t GetCount() const { return m_pHeader ? m_pHeader->GetCount() : 0; }
    // Line index of (index, numbering); 0 when the list is missing.
    int32_t FindLine(int32_t index, uint16_t numbering);

    // Reads of line k; null or 0 when k is out of range. A tag that is the original's text stays
    // valid as long as the original does.
    const char* GetText(int32_t line, uint16_t side) const;
    // Words derived from the text stay valid until the next change or, in a long run of reads, for
    // thousands of reads after them.
    const uint16_t* GetAttrs(int32_t line, uint16_t side) const;
    // Whether line's words on side are derived from its text when read, and how many words it holds
    // (its text's bytes and the NUL's word).
    bool DerivesAttrs(int32_t line, uint16_t side) const;
    int32_t AttrCount(int32_t line, uint16_t side) const;
    // The AttrCount(line, side) words of a line whose words are derived, written to words.
    void CopyDerivedAttrs(int32_t line, uint16_t side, uint16_t* words) const;
    const int16_t* GetPhrases(int32_t line, uint16_t side) const;
    const char* GetTag(int32_t line) const;

private:
    int32_t LineOf(int32_t index, uint16_t numbering);
    // Before line's original becomes text: a tag that is read from the original keeps its own copy
    // of the old text.
    int16_t KeepTag(int32_t line, const char* text);
    void UndoInsert(int32_t after, int32_t count, int inserted);
    // Every change may move or alter what words were derived from.
    void ForgetDerived();

    uint16_t m_wMode = 0;
    std::unique_ptr<CdataNHeader> m_pHeader;
    std::array<std::unique_ptr<CdataNElement>, kColumns> m_columns;
    // Words derived by reads, by line and side, in two generations: a full one becomes the previous,
    // so that the words of recent reads stay where they are while a long walk reads on.
    struct DderivedAttrs
    {
        static constexpr size_t kGeneration = 4096;
        std::mutex lock;
        std::unordered_map<uint64_t, std::unique_ptr<uint16_t[]>> current;
        std::unordered_map<uint64_t, std::unique_ptr<uint16_t[]>> previous;
    };
    mutable DderivedAttrs m_derived;
};

// Number of values of a phrase record (count clamped to 0..32), the count included.
int32_t PhraseRecordLength(const int16_t* record);
// Which families a phrase record holds: 0 no range, 1 only plain ranges, 2 only gap ranges, 3 both.
int16_t PhraseMix(const int16_t* record);
