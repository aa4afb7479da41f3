#pragma once

#include "dict/JDBase.h"
#include "dict/JDHashIndex.h"
#include "dict/JDValueFile.h"
#include "dict/JDWordList.h"
#include "dict/PatriciaIndex.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// A compiled dictionary on disk: the value file base + ".jdc" with one index beside it, the hash
// index ".idx" or the Patricia index ".idp"; or, opened for reading where no ".jdc" exists, the word
// list base + ".jk", read-only, whose records are compiled when a look-up finds them. Offers the
// dictionary look-ups (exact, prefix and, for dictionaries of kind 1, by leading character) and the
// changes (add, delete, replace, merge), the title, a full scan and index rebuilds.
//
// The sharing bits of the flag word become advisory locks on the value file for as long as it is
// open (isam/SharedFileOpen.h): two openers that both deny writing never write one dictionary at
// once. A dictionary opened for reading is mapped, value file and index (dict/JDFileAccess.h), and
// holds the guard against shrinking on its value file while it is open: an opener that would
// create the dictionary anew or rebuild its index in place is refused (-2006) meanwhile. Errors
// are kept in ErrorCode(). Not thread-safe.
class JDFile : public JDBase {
public:
    // Index kinds.
    static constexpr int32_t kHashIndex = 'H';
    static constexpr int32_t kPatriciaIndex = 'P';
    static constexpr int32_t kWordList = 'O';

    // Flag word of Open.
    static constexpr uint32_t kKindMask = 0xFF;
    static constexpr uint32_t kIndexMask = 0xF00;
    static constexpr uint32_t kIndexHash = 0x100;
    static constexpr uint32_t kIndexPatricia = 0x200;
    static constexpr uint32_t kJapaneseChinese = 0x1000;
    static constexpr uint32_t kShareMask = 0xFF0000;
    static constexpr uint32_t kShareDenyWrite = 0x10000;
    static constexpr uint32_t kShareDenyAll = 0x20000;

    JDFile() = default;
    ~JDFile() override;
    JDFile(const JDFile&) = delete;
    JDFile& operator=(const JDFile&) = delete;

    // Opens the dictionary named by path (an extension ".jdc", ".idx" or ".idp" in any case is
    // dropped). Mode letters are tried in order: "r" read (the word list ".jk" when there is no
    // ".jdc"), "u" update, "w" create; "R" reads without an index; null or empty is "r". False with
    // ErrorCode() set: -9998 already open, -1001 bad flag word, -2006 refused by another opener's
    // lock or permissions, -2000 nothing opened, -2004 a new file could not be written, -2017 a
    // damaged header, code table or index.
    bool Open(const std::string& path, const char* modes, uint32_t flags, bool autoflush, int32_t countHint);
    // Writes what is pending and closes; false when writing failed or nothing was open.
    bool Close() override;

    std::unique_ptr<JDRecord> FindExact(JDQuery& query) override;
    std::unique_ptr<JDRecord> FindPrefixes(JDQuery& query) override;
    // With a Patricia index the hits are read into record, one after the other.
    bool VisitExact(const std::string& key, JDRecord& record, JDHitVisit visit) override;
    bool VisitPrefixes(const std::string& key, int32_t options, JDRecord& record, JDHitVisit visit,
                       JDHeldRecords* held = nullptr) override;
    // Marks the stored record deleted and drops its index entries. Look-ups never return a
    // deleted record, so this succeeds for both index kinds.
    bool DeleteRecord(JDRecord& record) override;
    uint32_t IdentityHook(uint32_t value) override { return value; }

    // For dictionaries of kind 1: adds the records whose key matches the start of the query when
    // blanks and character widths are ignored, as loose matches. False for other kinds.
    bool FindByLeadingChar(JDQuery& query);
    // The live record at an index value, or null.
    std::unique_ptr<JDRecord> ReadRecordAt(uint32_t indexValue);

    // Appends record (bound to this file's code table) and indexes it. When indexing fails the
    // record is marked deleted again and false answered: the file keeps no unindexed entry.
    bool AddRecord(JDRecord& record);
    // Replaces the stored record at record.offset: in place when it fits (hash index), else at the
    // end of the file. The new keys are indexed before the old entry is given up, so a failure
    // keeps the old entry.
    bool ReplaceRecord(JDRecord& record);
    // Merges a compiled entry (record bound to this file's code table) into the stored entry of the
    // same key, class and conjugation type: the patterns of both are written back as one entry,
    // the new ones after the stored ones when append is set, else before them; the merged entry is
    // found under every headword of both. Without such a stored entry the record is added as it is.
    // The merged entry is written before the stored one is given up, so a failure keeps the stored
    // entry. False with ErrorCode() set: -1001 a record of another table, an entry without patterns,
    // or a merged entry that the source text cannot spell in full or that does not compile back to
    // the same entry, -1009 a pattern the stored entry already has, -50013 a stored entry of 100
    // patterns or more, -4018 a failed write.
    bool MergeEntry(JDRecord& record, bool append);
    bool Flush();
    bool SetTitle(const std::string& title);

    // Walks every live entry record and counts headwords and translations; false when a record
    // inside the value area cannot be read.
    bool CountRecords(int32_t& headwords, int32_t& translations);
    // Indexes every live entry record again; false at the first failed insert.
    bool ReindexAll();
    // Distinct keys and key-value pairs of the Patricia index; false without one.
    bool CountPatriciaKeys(int32_t& keys, int32_t& hits);

    // Builds a new index of kind 'H' or 'P' for the dictionary at path.
    static bool RebuildIndex(const std::string& path, int32_t countHint, int32_t kind);
    // The kind byte of a dictionary's header, -1 when it does not open for reading.
    static int GetKindOfFile(const std::string& path);
    // 'P' when the Patricia index is the one to use for base, else 'H'.
    static int32_t ChooseIndexKind(const std::string& base);

    // The title of the header, or the base name when the title is empty.
    void GetTitle(std::string& out) const;
    // The base path after its last separator.
    void GetBaseName(std::string& out) const;
    bool IsSamePath(const std::string& name) const;

    bool IsOpen() const { return m_value.IsOpen() || m_wordList != nullptr; }
    bool IsReadOnly() const { return m_readOnly; }
    int32_t IndexKind() const { return m_indexKind; }
    const std::string& BasePath() const { return m_basePath; }
    uint8_t Kind() const { return m_value.Header().kind; }
    int32_t EntryCount() const { return m_value.Header().entryCount; }
    JDCodeTable& CodeTable() { return m_value.CodeTable(); }
    JDValueFile& ValueFile() { return m_value; }
    // Bytes the index keeps in memory beside its file (the key trie of a mapped Patricia index).
    size_t IndexMemoryBytes() const { return m_patricia ? m_patricia->MemoryBytes() : 0; }
    // Modification time of the value file, 0 when unknown.
    int64_t ModificationTime() const;

private:
    friend class JDFileScan;

    bool OpenValueFile(const std::string& modes, uint32_t flags, char& opened);
    bool OpenIndex(char letter, uint32_t indexChoice, int32_t countHint);
    bool OpenWordList(uint32_t flags);
    bool IndexInsert(const JDRecord& record, uint32_t offset, bool front);
    bool IndexRemove(const JDRecord& record);
    uint32_t IndexValue(uint32_t offset) const;
    void ExactHits(const std::string& key, JDQuery& query);
    void HashPrefixHits(JDQuery& query);
    void PatriciaPrefixHits(JDQuery& query);
    // Hands every hit to take with the record read into record; false when take stopped.
    using TakeHit = JDFunctionRef<bool(JDRecord& record, int32_t hitValue)>;
    // A hit of a record held gives held->Take instead.
    bool PatriciaPrefixWalk(const std::string& text, int32_t options, JDRecord& record, TakeHit take,
                            JDHeldRecords* held = nullptr);
    // The walk of FindByLeadingChar; false when the dictionary has none.
    bool LeadingCharWalk(const std::string& text, JDRecord& record, TakeHit take, bool& stopped,
                         JDHeldRecords* held = nullptr);
    // The caller's copy of the record at an index value, when this file is read-only and held has one.
    const JDRecord* HeldRecord(JDHeldRecords* held, uint32_t indexValue, bool loose) const;
    // The live record at an index value read into record; false for a failed read or a deleted one.
    bool ReadRecordInto(uint32_t indexValue, JDRecord& record);
    void Release();

    JDValueFile m_value;
    std::unique_ptr<JDHashIndex> m_hash;
    std::unique_ptr<PatriciaIndex> m_patricia;
    std::unique_ptr<JDWordList> m_wordList;
    std::FILE* m_lock = nullptr;
    std::string m_basePath;
    int32_t m_indexKind = 0;
    bool m_readOnly = false;
    bool m_autoflush = false;
    bool m_indexBuilder = false;  // opened "R": no index, the value file only
};

// A walk over the live entry records of a dictionary, in file order.
class JDFileScan {
public:
    void Start(JDFile& file);
    // The next live entry record; false at the end, with Error() -4017 when a record inside the
    // value area could not be read.
    bool Next(JDRecord& record);
    int32_t Error() const { return m_error; }

private:
    JDFile* m_file = nullptr;
    uint32_t m_offset = 0;
    int32_t m_error = 0;
};

// path without a final ".jdc", ".idx" or ".idp" (any case).
std::string JDStripDictExtension(const std::string& path);
std::string JDMakePath(const std::string& base, const std::string& extension);
// Deletes base + ".jdc", ".idx", ".idp" of a dictionary and the key trie beside its index; a missing
// file counts as deleted.
bool JDDeleteDictionaryFiles(const std::string& name);
// True when path was deleted, or is missing and strict is false.
bool JDDeleteFile(const std::string& path, bool strict);
