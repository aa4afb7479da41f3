#pragma once

#include "dict/JDOrigin.h"
#include "dict/SemanticFeature.h"
#include "entry/JDRecordBody.h"
#include "entry/JDStrList.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

// The in-memory form of one dictionary word: headword, grammatical and connection codes, notation
// patterns, and its case frames (patterns) with their English translations. Every code below is the
// internal value of a code of the registry in the field named beside it, not the code's id; 0 means
// not set unless stated. Text is Shift-JIS.

// Codes of a case slot's particles (values of the field CASE).
using IntCodeSet = std::vector<std::int32_t>;

// A notation pattern before or after the headword.
struct JDNotationPattern {
    static constexpr std::uint32_t kPositive = 2;
    static constexpr std::uint32_t kOptionS = 4;
    static constexpr std::uint32_t kOptionW = 8;

    std::uint32_t flags = kPositive;
    std::string regex;  // as matched: "...$" before, "^..." after
    std::string text;   // as written

    bool IsPresent() const { return !regex.empty(); }
    bool Equals(const JDNotationPattern& other) const
    {
        return flags == other.flags && regex == other.regex && text == other.text;
    }
    void ToText(std::string& out) const;
};

// Category information of name-like and local-analysis entries.
struct JDCatInfo {
    std::int32_t catCode = 0;
    std::string eword;
    SemanticFeature feature;
    char loctLocation = 0;
    char loctCountability = 0;
    char loctNumber = 0;
    char loctTense = 0;
    std::int32_t gender = 0;
    std::int32_t notLoct = 0;
    JDOrigin origin;

    bool Equals(const JDCatInfo& other) const;
    void ToText(std::string& out) const;
};

// The English (or target-language) word of a translation element.
class JDEWord {
public:
    std::string text;
    JDStrList inflections;
    std::int32_t epos = 0;
    std::int32_t usage = 0;
    std::int32_t count = 0;
    std::vector<std::pair<std::int32_t, std::string>> attrs;  // alternative translations by code
    std::int32_t number = 0;
    std::int32_t definite = 0;
    std::int32_t indefinite = 0;
    std::uint8_t an = 0;

    bool Equals(const JDEWord& other) const;
    // The alternative translation with that code, or null.
    const std::string* GetAttr(std::int32_t code) const;
    const std::string* GetNiAttr() const { return GetAttr(259); }
    const std::string* GetDeAttr() const { return GetAttr(260); }
    void SetAttr(std::int32_t code, const std::string& text);
    // A text beginning with TAB is split at TABs (the first dropped), any other at commas; null
    // clears the list.
    void SetInflections(const char* text);
    bool IsAdjectiveLike() const { return epos == 75 || epos == 83; }
    // Answers false when an item could not be written.
    bool ToText(std::string& out, unsigned flags) const;
};

// One element of a translation: a word, or a slot standing for a case element.
class JDTransElem {
public:
    JDTransElem() = default;
    JDTransElem(const JDTransElem& other);
    JDTransElem& operator=(const JDTransElem& other);
    JDTransElem(JDTransElem&&) = default;
    JDTransElem& operator=(JDTransElem&&) = default;

    std::int32_t caseNo = 0;
    std::unique_ptr<JDEWord> word;
    std::vector<std::int32_t> ginfo;  // generation information values, non-zero
    std::vector<std::pair<std::int32_t, std::string>> forms;  // 0 default, 1 default imperative, 2 prior

    bool Equals(const JDTransElem& other) const;
    bool HasAttr(std::int32_t kind) const;
    const std::string& GetAttr(std::int32_t kind) const;
    void SetWord(std::unique_ptr<JDEWord> newWord) { word = std::move(newWord); }
    void SetForm(const std::string& text, std::int32_t kind);
    void RemoveForm(std::int32_t kind);
    bool ToText(std::string& out, unsigned flags) const;
    bool IsBareSlot() const { return !word && caseNo >= 1; }

    // Reads up to ekaku_end; with skip the tokens are consumed and nothing is stored.
    void ReadRecord(JDTokenReader& reader, const JDRecord& record, bool skip);
};

// One English translation of a pattern.
class JDTrans {
public:
    JDTrans() = default;

    std::string comment;
    std::int32_t current = 0;
    std::vector<std::int32_t> rinfo;
    std::vector<JDTransElem> elems;
    std::int32_t subLang = 0;

    std::uint32_t ElemCount() const { return static_cast<std::uint32_t>(elems.size()); }
    bool Equals(const JDTrans& other) const;
    std::unique_ptr<JDTrans> Clone() const { return std::make_unique<JDTrans>(*this); }
    // Replaces the elements; current falls back to 0 when it is not below the new count.
    void SetElems(std::vector<JDTransElem> newElems);
    const JDTransElem* GetElem(std::size_t i) const { return i < elems.size() ? &elems[i] : nullptr; }
    JDTransElem* GetElem(std::size_t i) { return i < elems.size() ? &elems[i] : nullptr; }
    const JDTransElem* GetCurrentElem() const { return current >= 0 ? GetElem(current) : nullptr; }
    // Picks the head element for a word class (16 nouns, 48 adverbs, others).
    void ChooseElem(std::int32_t category);
    // The first bare slot with that case number; null for 0 or none.
    const JDTransElem* FindElem(std::int32_t number) const;
    // The English words joined by single blanks.
    void GetText(std::string& out) const;
    bool ToText(std::string& out, unsigned flags) const;

    void ReadRecord(JDTokenReader& reader, const JDRecord& record, std::int32_t headerClass, bool skip);
};

// One Japanese case slot of a pattern.
class JDCaseElem {
public:
    JDCaseElem() = default;

    std::int32_t number = 0;  // 1-based; 0 for the passive element
    std::int32_t pos = 0;
    std::uint8_t optional = 0;
    SemanticFeatureList features;
    IntCodeSet cases;
    JDStrList particles;
    std::vector<std::int32_t> rinfo;
    JDStrList keys;
    JDStrList reqs;

    bool Equals(const JDCaseElem& other) const;
    void SetCases(IntCodeSet newCases) { cases = std::move(newCases); }
    // Copies the positive codes of a list ended by 0 or a negative value, at most 30.
    void AssignCases(const std::int32_t* list);
    bool HasCase(std::int32_t code) const;
    bool ToText(std::string& out, unsigned flags) const;

    void ReadRecord(JDTokenReader& reader, const JDRecord& record);
};

// One case frame with its translations. The translation array holds transCount + 1 items when it
// exists: the last is an empty spare translation that accessors may reach.
class JDPattern {
public:
    JDPattern() = default;
    JDPattern(const JDPattern& other);
    JDPattern& operator=(const JDPattern& other);
    JDPattern(JDPattern&&) = default;
    JDPattern& operator=(JDPattern&&) = default;

    std::int32_t srcFile = 0;   // code id of the SRCFILE code naming the source file
    std::int32_t srcLine = 0;
    std::int32_t headLine = 0;
    JDStrList keys;
    JDStrList reqs;
    std::int32_t nounType = 0;
    std::int32_t person = 0;
    std::int32_t gender = 0;
    std::int32_t tense = 0;  // of an adverb (a time word): 1 past ... 6 perfect progressive
    std::uint8_t unmodified = 0;
    std::uint8_t jaat = 0;
    std::int32_t jspec = 0;
    SemanticFeatureList features;
    std::vector<std::int32_t> rinfo;
    std::vector<JDCaseElem> caseElems;
    std::unique_ptr<JDCaseElem> passiveElem;
    std::uint32_t transCount = 0;
    std::vector<JDTrans> trans;
    JDOrigin origin;
    JDOrigin origin2;

    std::uint32_t CaseElemCount() const { return static_cast<std::uint32_t>(caseElems.size()); }
    // Replaces the case elements and numbers them 1 to n.
    void SetCaseElems(std::vector<JDCaseElem> elems);
    // Replaces the translations by these (the spare slot is added).
    void SetTranslations(std::vector<JDTrans> translations);
    // Copies of the list's translations; an empty list changes nothing.
    void SetTranslationsFromList(const std::list<JDTrans>& list);
    // Translation i, or the spare slot for i == transCount; null beyond or without translations.
    const JDTrans* GetTrans(std::size_t i) const;
    JDTrans* GetTrans(std::size_t i);

    bool Equals(const JDPattern& other) const;
    bool EqualsWithOrigin(const JDPattern& other) const;
    bool IsCode7002() const { return jspec == 0x7002; }
    bool IsNumeralSuffix() const;
    bool IsPlainSuffix() const;
    void SetProper(bool proper) { nounType = proper ? 1 : 0; }
    // The last modification restriction (66-71, 87), 0 when none.
    std::int32_t GetModifierCode() const;
    void GetSourceRef(std::string& out) const;
    void GetSourceFileRef(std::string& out) const;
    bool ToText(std::string& out, unsigned flags, std::int32_t entryClass, bool headOnly) const;

    void ReadRecord(JDTokenReader& reader, const JDRecord& record, unsigned flagBits, bool skip);
};

// The patterns of an entry, laid out and used like a vector of them. Result nodes of the analyzer
// hold copies of nearly every entry it looks up, and hardly any of them changes a pattern afterwards:
// a list made by Share holds the same storage as its source until either of them is changed. Reading
// through a const list never copies; asking a non-const list for anything that could change it
// (an element, an iterator, the vector itself) first gives it storage of its own, and from then on
// that list is copied in full, not shared, since a reference into it may still be held. Freeze
// declares that no such reference is held any more, so that the list may be shared again.
// Ordinary copies are full copies, as with a vector. A reference taken through a const list belongs
// to the storage, not to the list: once the list is changed it shows the other sharers' patterns and
// lives only as long as they do, so code that changes an entry takes such references again.
class JDPatternList {
public:
    using Vector = std::vector<JDPattern>;
    using value_type = JDPattern;
    using size_type = Vector::size_type;
    using iterator = Vector::iterator;
    using const_iterator = Vector::const_iterator;
    using reference = JDPattern&;
    using const_reference = const JDPattern&;

    JDPatternList() = default;
    JDPatternList(Vector items);  // NOLINT(google-explicit-constructor): assigned like a vector
    JDPatternList(std::initializer_list<JDPattern> items) : JDPatternList(Vector(items)) {}
    JDPatternList(const JDPatternList& other);
    JDPatternList& operator=(const JDPatternList& other);
    JDPatternList(JDPatternList&& other) noexcept;
    JDPatternList& operator=(JDPatternList&& other) noexcept;
    ~JDPatternList() { Release(); }

    // Makes this list hold source's patterns, sharing its storage when source may be shared.
    void Share(const JDPatternList& source)
    {
        // Nearly every list shared into is a new copy's, without storage of its own: it only joins
        // the source's users.
        if (m_block == nullptr && source.m_frozen && source.m_block != nullptr) {
            source.m_block->users.fetch_add(1, std::memory_order_relaxed);
            m_block = source.m_block;
            m_frozen = true;
            return;
        }
        ShareStored(source);
    }
    // Allows sharing again; the caller holds no reference, pointer or iterator into the list
    // obtained through non-const access.
    void Freeze() { m_frozen = true; }
    // Whether this list and other hold the same storage.
    bool SharesWith(const JDPatternList& other) const { return m_block != nullptr && m_block == other.m_block; }

    const Vector& Items() const { return m_block != nullptr ? m_block->items : EmptyItems(); }
    // The storage, this list's own from now on.
    Vector& Mutable();
    operator const Vector&() const { return Items(); }  // NOLINT(google-explicit-constructor)
    operator Vector&() { return Mutable(); }              // NOLINT(google-explicit-constructor)

    size_type size() const { return Items().size(); }
    bool empty() const { return Items().empty(); }
    const JDPattern& operator[](size_type i) const { return Items()[i]; }
    JDPattern& operator[](size_type i) { return Mutable()[i]; }
    const JDPattern& at(size_type i) const { return Items().at(i); }
    JDPattern& at(size_type i) { return Mutable().at(i); }
    const JDPattern& front() const { return Items().front(); }
    JDPattern& front() { return Mutable().front(); }
    const JDPattern& back() const { return Items().back(); }
    JDPattern& back() { return Mutable().back(); }
    const_iterator begin() const { return Items().begin(); }
    const_iterator end() const { return Items().end(); }
    const_iterator cbegin() const { return Items().cbegin(); }
    const_iterator cend() const { return Items().cend(); }
    iterator begin() { return Mutable().begin(); }
    iterator end() { return Mutable().end(); }

    void clear();
    void reserve(size_type n) { Mutable().reserve(n); }
    void resize(size_type n) { Mutable().resize(n); }
    void push_back(const JDPattern& pattern) { Mutable().push_back(pattern); }
    void push_back(JDPattern&& pattern) { Mutable().push_back(std::move(pattern)); }
    template <typename... Args>
    JDPattern& emplace_back(Args&&... args)
    {
        return Mutable().emplace_back(std::forward<Args>(args)...);
    }
    template <typename It>
    void assign(It first, It last)
    {
        Mutable().assign(first, last);
    }
    template <typename... Args>
    iterator insert(const_iterator at, Args&&... args)
    {
        // at may point into storage this call is about to replace: go by its index.
        const auto index = at - Items().begin();
        Vector& items = Mutable();
        return items.insert(items.begin() + index, std::forward<Args>(args)...);
    }
    iterator erase(const_iterator at);
    iterator erase(const_iterator first, const_iterator last);

private:
    struct Block {
        Vector items;
        std::atomic<std::uint32_t> users{1};
    };
    static const Vector& EmptyItems();
    void Release();
    // Share for a list that has storage of its own or a source that may not be shared.
    void ShareStored(const JDPatternList& source);

    Block* m_block = nullptr;
    // False once a reference into the storage may have been handed out.
    bool m_frozen = true;
};

// An English equivalent of an entry with its position.
struct JDEquivalent {
    std::string text;
    JDTransPos pos;
};

// Option bits of CollectEquivalents.
enum JDEquivalentOption : unsigned {
    kJDEquivKeepEmpty = 1,
    kJDEquivPlainOnly = 2,
    kJDEquivWithGinfo = 4,
    kJDEquivDropBe = 8,
};

void JDPatternCollectEquivalents(const JDPattern& pattern, std::int32_t entryClass, std::list<JDEquivalent>& out,
                                 std::size_t patternIndex, unsigned options);

// One dictionary word. Entries found for one headword form a chain through next; the head of a
// chain owns the rest (DeleteChain), while the destructor of one entry does not follow next.
// A shared copy (SharedCopy, SharedChainCopy) is the exception: several holders own it together
// through its head, which owns the rest of its chain, each letting go of it with DeleteChain, and
// none may change it while another holds it (IsShared).
class JDEntry {
    struct ChainMemo;
    static constexpr std::size_t kLineBytes = 64;

    // First, in the line of the headword and next, which the look-ups and the search read anyway: a
    // result node asks for the shared copy of an entry kept long before, and a holder for its count.
    // The shared copy made of this entry, null until SharedCopy makes it.
    mutable std::atomic<JDEntry*> m_sharedCopy{nullptr};
    // The shared chain made of this entry and the entries after it that SharedChainCopy was first
    // given, null until then.
    mutable std::atomic<ChainMemo*> m_sharedChain{nullptr};
    // The holders of a shared copy, the entry it was made of counted among them while it lives; 0
    // for any other entry.
    mutable std::atomic<std::uint32_t> m_holders{0};

public:
    // In the same line, where the holders' count leaves room: the analyzer's result filters read
    // the flags of the entries of every node, whose shared copies the nodes' holds brought in.
    std::uint32_t dpos = 0;

    JDEntry() = default;
    // A copy has no next entry and is nobody's shared copy.
    JDEntry(const JDEntry& other);
    // Copies every field and deep copies of the patterns; keeps this entry's next. This entry's
    // shared copy and shared chain, if any, are let go: they no longer equal the entry.
    JDEntry& operator=(const JDEntry& other);
    // Lets go of the entry's shared copy and shared chain (they live on while other holders hold
    // them).
    ~JDEntry();

    // The analyzer makes and frees copies of entries by the hundred thousand: their storage comes
    // from the blocks that earlier entries of the thread gave back (FreeBlockCache).
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    // Before the other fields, in the line of the shared copy that result nodes ask for.
    JDEntry* next = nullptr;
    std::string headword;
    std::int32_t aux0 = 0;
    std::int32_t aux1 = 0;
    std::int32_t conjType = 0;
    std::uint32_t ktypeFlags = 0;
    std::int32_t kform = 0;
    JDOrigin origin;
    std::int32_t classCode = 0;
    std::int32_t zen = 0;
    std::int32_t kou = 0;
    std::int32_t wordCost = 0;
    JDNotationPattern preNotation;
    JDNotationPattern postNotation;
    JDPatternList patterns;
    std::unique_ptr<JDCatInfo> catInfo;

    std::uint32_t PatternCount() const { return static_cast<std::uint32_t>(patterns.size()); }

    // Copies the fields (not the patterns, not next) of other.
    void CopyFields(const JDEntry& other);
    std::unique_ptr<JDEntry> Clone() const { return std::make_unique<JDEntry>(*this); }
    // A new copy of entry and of every entry chained after it; null for null. The caller deletes it
    // with DeleteChain.
    static JDEntry* CloneChain(const JDEntry* entry);
    // CloneChain whose copies share the patterns of the entries whose patterns allow it (see
    // JDPatternList): for holders that seldom change what they copy.
    static JDEntry* ShareChain(const JDEntry* entry);
    // A new copy of entry alone (no next), sharing its patterns when they allow it.
    static JDEntry* ShareEntry(const JDEntry& entry);
    // A copy of entry alone (no next, patterns shared as by ShareEntry) that every call for the same
    // entry answers while entry lives: the analyzer's result nodes hold the words its look-ups keep
    // by the million, and one copy serves them all. The caller becomes one of its holders and lets go
    // with DeleteChain; the copy must not be changed while IsShared. entry itself must not change
    // any more (the look-ups' kept entries never do) except by assignment, which lets the copy go.
    // With holders, the caller becomes that many of its holders at once (a result node's head and
    // first item hold the same word) and lets go of each, or of all with DeleteChain(copy, holders).
    static JDEntry* SharedCopy(const JDEntry& entry, std::uint32_t holders = 1);
    // A chain of copies of head alone and then of each entry of rest (patterns shared as by
    // ShareEntry) that every call with the same head and rest answers while they live: the words of
    // one headword that behave alike come back together sentence after sentence. The caller becomes
    // one of its holders and lets go with DeleteChain; the chain must not be changed while its head
    // IsShared. A head whose shared chain was made with other entries answers a new chain of the
    // caller's own (shared by the holders alone when they are more than one). The entries must not
    // change any more, as with SharedCopy; holders as with SharedCopy.
    static JDEntry* SharedChainCopy(const JDEntry& head, std::span<const JDEntry* const> rest,
                                    std::uint32_t holders = 1);
    // Starts bringing in what SharedCopy and SharedChainCopy read of the copies made of entry
    // already, without waiting for it: a caller about to ask for the copies of many entries that lie
    // far apart in memory asks this of each first, and the waits overlap.
    static void PrefetchShared(const JDEntry& entry)
    {
        if (const JDEntry* copy = entry.m_sharedCopy.load(std::memory_order_relaxed))
            __builtin_prefetch(copy);
        if (const ChainMemo* memo = entry.m_sharedChain.load(std::memory_order_relaxed)) {
            __builtin_prefetch(memo);
            __builtin_prefetch(reinterpret_cast<const char*>(memo) + kLineBytes);
        }
    }
    // Whether holders share this entry besides the one asking: it must not be changed, and a holder
    // that changes it changes a copy of its own instead (OwnChain).
    bool IsShared() const { return m_holders.load(std::memory_order_acquire) > 1; }
    // chain itself when no entry of it is shared, else a copy (ShareChain) with the chain let go: a
    // chain that the holder may change.
    static JDEntry* OwnChain(const JDEntry* chain);
    // Deletes entry and every entry chained after it; a shared copy only loses a holder, and is
    // deleted with the rest of its chain with its last one.
    static void DeleteChain(JDEntry* entry);
    // DeleteChain for a caller that holds entry's chain holders times (SharedCopy with holders): a
    // shared copy loses them all at once. A chain that is no shared copy is deleted once.
    static void DeleteChain(JDEntry* entry, std::uint32_t holders);
    // Clears the codes, patterns, category information and next, and lets the shared copies go.
    void Reset();
    void SetPatterns(std::vector<JDPattern> newPatterns) { patterns = std::move(newPatterns); }
    // Copies of the list's patterns; an empty list changes nothing.
    void SetPatternsFromList(const std::list<JDPattern>& list);
    bool Equals(const JDEntry& other) const;
    // One entry with the head's fields and the patterns of the whole chain, grouped by origin in
    // ascending slot order; each pattern carries its entry's origin. The chain is unchanged.
    static std::unique_ptr<JDEntry> MergeChain(const JDEntry& head);

    // Decoding a stored record. False (the entry then holds no patterns) when the record's tokens
    // or counts do not fit its body.
    bool ReadRecord(const JDRecord& record, const JDOrigin& entryOrigin);
    // A new entry from the record, or null when the record is refused.
    static std::unique_ptr<JDEntry> CreateFromRecord(const JDRecord& record, const JDOrigin& entryOrigin);

    // Look-ups.
    const JDPattern* GetPattern(std::size_t i) const { return i < patterns.size() ? &patterns[i] : nullptr; }
    const JDPattern* GetPatternAt(const JDTransPos& pos) const;
    const JDPattern* GetPatternChecked(const JDTransPos& pos) const { return GetPatternAt(pos); }
    const JDTrans* GetTransAt(const JDTransPos& pos) const;
    const JDTrans* GetTransAtChecked(const JDTransPos& pos) const { return GetTransAt(pos); }
    int FindPatternWithAttr(std::int32_t code, int from) const;
    int FindPatternWithCode(std::int32_t code, int from) const;
    bool HasOverwritePattern() const;
    bool HasDisabledPattern() const;
    bool HasProperNounPattern() const;
    bool IsBuiltin() const { return headword.size() >= 2 && headword.compare(0, 2, "__") == 0; }
    static void CollectEquivalents(const JDEntry& head, std::list<JDEquivalent>& out, unsigned options);

    // Writing as dictionary source text; answers whether every item could be expressed.
    static bool ToText(const JDEntry& entry, std::string& out, unsigned flags);
    static bool ToWideText(const JDEntry& entry, std::wstring& out, unsigned flags);
    // Appends to out the text that ReadRecord followed by ToText would write for the record, read
    // straight from its tokens, when the record has the plain shape of most stored words: header
    // codes only, then patterns without items of their own whose translations hold only English
    // words with a part of speech and simple word codes. Answers false, having appended nothing,
    // for any other record (damaged ones included) and for the annotated, headword-only,
    // header-only and wide forms: the caller then reads the entry in full.
    static bool AppendRecordText(const JDRecord& record, std::string& out, unsigned flags);
    static void HeadwordToText(const JDEntry& entry, std::int32_t conjType, std::int32_t kform, std::string& out);

private:
    struct SharePatterns {};
    JDEntry(const JDEntry& other, SharePatterns);
    // Drops holders holders of a shared copy; answers whether the entry is to be deleted (always for
    // an entry that is no shared copy).
    bool LetGo(std::uint32_t holders = 1) const;
    // Lets go of the shared copy and the shared chain made of this entry.
    void DropSharedCopy();
    // A shared chain made of head and rest, held once by the memo it answers.
    static ChainMemo* MakeChainMemo(const JDEntry& head, std::span<const JDEntry* const> rest);
    // Whether memo was made of rest (with the head it hangs from).
    static bool MadeOf(ChainMemo& memo, std::span<const JDEntry* const> rest);
    static void DropChainMemo(ChainMemo* memo);
};

// While one lives on its thread, entry reads take the global id, field and value of each code, and
// JDEntry::ToText the names of codes, from tables filled on first use instead of asking the record's
// code table and the registry for every token. For loops that read and write many records and
// neither register or change codes nor change or free a dictionary's code table meanwhile (a
// decompile). Nests.
class JDEntryReadCache {
public:
    JDEntryReadCache();
    ~JDEntryReadCache();
    JDEntryReadCache(const JDEntryReadCache&) = delete;
    JDEntryReadCache& operator=(const JDEntryReadCache&) = delete;
};

// Join markers of English words written without a blank: 1 for "-@", 2 for "+@" at the end (words
// of at least three bytes); 1 for "@-", 2 for "@+" at the start.
int JDGetJoinBefore(const std::string& word);
int JDGetJoinAfter(const std::string& word);
