#pragma once

#include "pipeline/EngineStages.h"
#include "dict/EWordFormDict.h"
#include "dict/JDFile.h"
#include "dict/JDMemory.h"
#include "dict/JDOrigin.h"
#include "table/MtbFile.h"
#include "dict/JLDFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The look-up state of JDDictSet::FindEntryRecord: the word, its query, the current slot and strip
// count, and the origin of the last hit.
class JDSetWordLookup {
public:
    // With a valid origin the look-up stays in that origin's slot.
    JDSetWordLookup(const std::string& word, const JDOrigin& origin);

    std::string word;
    JDQuery query;
    int32_t slot = 0;
    bool singleSlot = false;
    JDOrigin origin;
    // Accept only records of the class of the ending that matches.
    bool restrictClass = false;
    std::vector<bool> stripCounts;
    int32_t step = 0;
};

// One registration record of the caller (kind 0-6, two-character dictionary code, path).
struct JDDictRecord {
    int kind = 0;
    std::string code;
    std::string path;
};

// The engine's ordered set of dictionaries: the system dictionaries of the target language, the
// user and memory dictionaries the caller registers, an optional replacement dictionary, the
// ".jld" source store, the English word-form dictionary and the system table file. Searches run
// over the slots in order and stamp every hit with the origin of its slot. The set owns its
// dictionaries. Not thread-safe: the engine is used by one caller at a time.
class JDDictSet : public DictionarySetStage {
public:
    enum LockMode { kLoose = 0, kStrict = 1 };

    struct Slot {
        std::shared_ptr<JDBase> dict;
        JDOrigin origin;
        bool replacement = false;
    };

    JDDictSet() = default;
    ~JDDictSet() override;
    JDDictSet(const JDDictSet&) = delete;
    JDDictSet& operator=(const JDDictSet&) = delete;

    // Keeps folder (with a trailing separator) and opens the first of its table files
    // "jesyst.mtb", "jcsyst.mtb", "jksyst.mtb", "jtsyst.mtb", which fixes the language kind. False
    // for an empty folder, a set whose folder is set already, or when no table file opens.
    bool SetSystemDir(const std::string& folder) override;
    const MtbFile& TableFile() const override { return m_tables; }
    // Opens the system dictionaries of the language kind (once per set) and registers them as
    // slots in the order extension, main, third, with the number of code. False when one of them
    // does not open.
    bool OpenSystemDictionaries(const std::string& code) override;
    // Opens "gendic" in folder (the system folder when empty); languages other than Japanese-
    // English need none and answer true.
    bool OpenWordFormDict(const std::string& folder) override;
    std::string Stamp() const override { return m_stamp; }
    void CloseAll() override;

    bool AddUserDictionary(const std::string& path, const std::string& code, bool writable);
    bool OpenReplacementDict(const std::string& path, const std::string& code);
    // Reads the replacement rules of a dictionary titled "__REPLDIC__"; false for any other.
    bool LoadReplacementDict(JDFile& file);
    bool OpenSourceStore(const std::string& path, const std::string& code, bool writable);
    bool AddMemoryDict(const std::string& name, const std::string& code);
    // Closes every slot but the system and memory dictionaries, and the source store.
    void CloseDictionaries();
    // The registration of one caller request: closes the caller's dictionaries and registers the
    // records in order; adds the system dictionaries ("01") and a memory dictionary ("0A") when
    // the records name none. False with failedIndex at the first record that fails.
    bool RegisterDictionaries(const std::vector<JDDictRecord>& records, int& failedIndex);

    // The next exact (prefix) match over the slots from the cursor's slot on; null at the end.
    std::unique_ptr<JDRecord> FindNext(JDSetCursor& cursor);
    std::unique_ptr<JDRecord> FindNextPrefixes(JDSetCursor& cursor);
    // The visiting forms of FindNext and FindNextPrefixes, for callers that look up much (the
    // morphological analyzer): the same hits in the same order, each handed to visit with the
    // origin of its slot and the hit value (what cursor.origin and cursor.query.LastHitValue()
    // give after the same hit), without a record allocated for each. The record is valid only
    // during the call; visit may look up in the set again but must not change its dictionaries.
    // False when visit answered false, which ends the search.
    using HitVisit = JDFunctionRef<bool(const JDRecord& record, const JDOrigin& origin, int32_t hitValue)>;
    bool VisitExact(const std::string& key, HitVisit visit);
    // Records the caller holds from earlier visits of read-only files (JDHeldRecords), by the slot's
    // origin; a hit of one goes to Take instead of visit.
    class HeldRecords {
    public:
        virtual ~HeldRecords() = default;
        virtual const JDRecord* Find(const JDOrigin& origin, uint32_t offset, bool loose) = 0;
        virtual bool Take(const JDRecord& held, const JDOrigin& origin, int32_t hitValue) = 0;
        // The keys of JDHeldRecords, by the slot's origin.
        virtual int32_t TakeKey(const JDOrigin& /*origin*/, const void* /*key*/, int32_t /*hitValue*/, bool /*loose*/,
                                bool& /*going*/)
        {
            return -1;
        }
        virtual void BeginKey(const JDOrigin& /*origin*/, const void* /*key*/, bool /*loose*/) {}
        virtual void EndKey() {}
        // JDHeldRecords::Decided of the slot's file; a slot whose dictionary does not tell gives none.
        virtual void Decided(const JDOrigin& /*origin*/, std::size_t /*bytes*/) {}
        // JDHeldRecords::DecidedBefore of the slot's file.
        virtual void DecidedBefore(const JDOrigin& /*origin*/, std::size_t /*bytes*/, std::span<const uint16_t> /*taken*/,
                                   bool /*widened*/)
        {
        }
    };
    bool VisitPrefixes(const std::string& key, int32_t options, HitVisit visit, HeldRecords* held = nullptr);
    // The next ordinary word entry that is a dictionary form of the look-up's word.
    std::unique_ptr<JDRecord> FindEntryRecord(JDSetWordLookup& lookup);

    JDFile* GetFile(int32_t slot) const;
    int32_t FindSlotByNumber(int32_t number) const;
    int32_t FindSlotByCode(const std::string& code) const;
    JDOrigin GetOrigin(const std::string& code) const;
    JDFile* FindFileByPath(const std::string& path) const;
    bool HasFileNamed(const std::string& fileName) const;
    bool HasKind2Dict() const;
    bool GetSlotFileName(const JDOrigin& origin, std::string& out) const;

    const std::vector<Slot>& Slots() const { return m_slots; }
    JDMemory& GetMemoryDict();
    const JDOrigin& UserOrigin() const { return m_userOrigin; }
    const JDOrigin& FirstSystemOrigin() const { return m_firstSystemOrigin; }
    JLDFile* SourceStore() const { return m_sourceStore.get(); }
    const JDOrigin& SourceStoreOrigin() const { return m_sourceStoreOrigin; }
    EWordFormDict* WordFormDict() const { return m_wordForms.get(); }
    const std::vector<std::string>& ReplacementRules() const { return m_replacementRules; }
    const std::string& SystemFolder() const { return m_systemFolder; }
    int LanguageKind() const { return m_languageKind; }
    int GetLockMode() const { return m_lockMode; }
    // The origin of the slot that gave the last hit of a search of the set (none before the first).
    const JDOrigin& LastHitOrigin() const { return m_lastHitOrigin; }
    void SetLockMode(int mode) { m_lockMode = mode; }

private:
    using Search = std::unique_ptr<JDRecord> (JDBase::*)(JDQuery&);
    std::unique_ptr<JDRecord> FindNextWith(JDSetCursor& cursor, Search search);
    bool VisitSlots(const std::string& key, int32_t options, bool prefixes, HitVisit visit, HeldRecords* held);
    void AddSlot(std::shared_ptr<JDBase> dict, JDOrigin origin, bool replacement);
    void ResetOrigins();

    int m_lockMode = kLoose;
    JDOrigin m_lastHitOrigin;
    std::vector<Slot> m_slots;
    std::vector<std::shared_ptr<JDFile>> m_systemFiles;
    std::shared_ptr<JDMemory> m_memory;
    std::string m_systemFolder;
    std::string m_stamp;
    JDOrigin m_userOrigin;
    JDOrigin m_firstSystemOrigin;
    bool m_systemUnregistered = false;
    std::unique_ptr<JLDFile> m_sourceStore;
    JDOrigin m_sourceStoreOrigin;
    std::unique_ptr<EWordFormDict> m_wordForms;
    MtbFile m_tables;
    std::vector<std::string> m_replacementRules;
    int m_languageKind = 0;
    // The record buffers of the visiting searches, one for each search in progress.
    std::vector<std::unique_ptr<JDRecord>> m_visitRecords;
    std::size_t m_visitDepth = 0;
};
