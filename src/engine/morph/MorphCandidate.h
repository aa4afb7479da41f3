#pragma once

#include "entry/JDEntry.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Owns a chain of dictionary entries through its head, or borrows one entry that the analyzer's
// look-up store keeps for the sentence: most candidates never change their entry, and copying every
// decoded entry into every candidate cost more than finding it. A borrowed chain is never changed;
// OwnChain makes it a copy of its own first.
struct JDEntryChainDeleter {
    bool borrowed = false;
    void operator()(JDEntry* head) const
    {
        if (!borrowed)
            JDEntry::DeleteChain(head);
    }
};
using JDEntryChain = std::unique_ptr<JDEntry, JDEntryChainDeleter>;

// A chain that borrows entry (which must outlive it and is not changed through it).
inline JDEntryChain BorrowEntry(const JDEntry& entry)
{
    return JDEntryChain(const_cast<JDEntry*>(&entry), JDEntryChainDeleter{true});
}
inline bool IsBorrowedChain(const JDEntryChain& chain)
{
    return chain && chain.get_deleter().borrowed;
}
// Replaces a borrowed chain by a copy of its own.
inline void OwnChain(JDEntryChain& chain)
{
    if (IsBorrowedChain(chain))
        chain = JDEntryChain(JDEntry::CloneChain(chain.get()));
}

// Category, sub code (conjugation class) and third word (inflection-form bits, or a symbol's sub
// code) of a word.
struct MorphClassCode {
    std::int32_t category = 0;
    std::int32_t sub = 0;
    std::uint32_t third = 0;
};

// One recognised number or date expression, as the numeral step fills it.
struct NumeralRecord {
    std::string text;
    std::optional<std::string> withNi;
    std::optional<std::string> withDe;
    std::optional<std::string> withNo;
    std::optional<std::string> inflections;
    std::optional<std::string> inflections2;
    std::int32_t category = 0;
    std::int32_t symbol = 0;
    std::int32_t templateKind = 0;
    std::int32_t semantic = 0;
    std::vector<std::int16_t> categoryList;
    std::int32_t flags = 0;
    std::int32_t number = 0;
    std::int32_t count = 0;
    std::int32_t gender = 0;
    std::int32_t zen = 0;
    std::int32_t kou = 0;
    std::vector<std::int32_t> ginfo;
    std::vector<std::int32_t> rinfo;
    std::int32_t costMarks = 0;
    std::int32_t dpos = 0;
    std::int32_t sublang = 0;
    std::string core;
};
// A numeral record once filled: never changed again. The grammar's kept results place the same
// records at every position they serve, so the candidates share them instead of copying them.
using NumeralRecordPtr = std::shared_ptr<const NumeralRecord>;

// A sequence of words stored as one dictionary record; each element's entries are found when the
// sequence is resolved against the dictionary set.
struct MorphWordSequence {
    struct Element {
        JDEntryChain entries;
        std::int32_t length = 0;  // characters
        std::string headword;
        MorphClassCode classCode;
        std::int32_t extra = 0;
    };
    std::vector<Element> elements;
};

// One word inside a structured expression (a name of a family and a given name, say): its entry, class
// code, conjugation code, the form word it connects with, and the characters it covers.
struct MorphExprElement {
    JDEntryChain entry;
    std::int32_t classCode = 0;
    std::int32_t conjugation = 0;
    std::uint32_t formWord = 0;
    std::int32_t length = 0;
};

// The words of a structured expression in text order, covering it without gaps from start (a
// character of the working text). Shared, never changed once made: the candidate and every result
// part made from it hold the same list.
struct MorphExprParts {
    std::int32_t start = 0;
    std::vector<MorphExprElement> elements;
};
using MorphExprPartsPtr = std::shared_ptr<const MorphExprParts>;

// Flag word bits of a candidate.
enum MorphCandidateFlag : std::uint32_t {
    kMorphEndingForm = 0x1,       // costs 1 more; form of a class-44 ending (KOU codes 23/38/48 shift)
    kMorphGuessed = 0x2,          // unknown-word candidate
    kMorphPunctuation = 0x4,      // costs 10 more
    kMorphPrecedingCode3 = 0x8,   // preceding connection code 3 when the entry names none
    kMorphRegexEntry = 0x10,      // translations instantiated from the match
    kMorphNeverFollows = 0x20,    // never connected as the following word
    kMorphAbsorbedBlanks = 0x40,  // no kanji-junction cost
    kMorphTolerant = 0x80,        // found by a tolerant key comparison
    kMorphKeepKou = 0x100,        // keeps the KOU codes of kMorphEndingForm unchanged
    kMorphPattern7001 = 0x200,    // a category-48 word gets KOU code 16 instead of 11
};

// What EntryFlagsOf also tells of an entry, above the flag bits: whether one of its patterns has a
// code the lattice and the search ask about for every candidate, and what the path search's
// connection check reads of it (the entry itself lies far from the candidate in memory). Kept beside
// the flags, never among them.
enum MorphEntryMark : std::uint32_t {
    kMorphMarkPreNotation = 0x400,          // a context pattern for what precedes
    kMorphMarkPostNotation = 0x800,         // a context pattern for what follows
    kMorphMarkShiftedForms = 0x1000,        // inflection-type bit 0x2
    kMorphMarkBareRefusesContent = 0x2000,  // inflection-type bit 0x4
    kMorphMarkClosesChain = 0x10000000,     // ends a chain of merged entries for good
    kMorphMarkDropped = 0x20000000,         // the word is dropped from the lattice
    kMorphMarkAddressOnly = 0x40000000,     // the word never follows another one
    kMorphMarkCodesKnown = 0x80000000,      // the code fields hold the entry's ZEN and KOU codes
    kMorphEntryMarks = 0xFFFFFC00,
};
// What the connection rules ask of a candidate's surface (MorphCandidate::SurfaceTraits): whether its
// first and its last character is a letter (runs of them are not split) or a kanji (a word after one
// costs more).
enum MorphSurfaceTrait : std::uint8_t {
    kMorphFirstLetter = 0x1,
    kMorphFirstKanji = 0x2,
    kMorphLastLetter = 0x4,
    kMorphLastKanji = 0x8,
};

// The fields of the ZEN and KOU codes among the marks; a code past the field leaves
// kMorphMarkCodesKnown unset.
constexpr int kMorphMarkZenShift = 14;
constexpr int kMorphMarkKouShift = 21;
constexpr std::uint32_t kMorphMarkCodeField = 0x7F;

// The bytes of a candidate's surface. Most words are a piece of the lattice's text, which outlives
// them: their surface only points at those bytes (Point), as the copy of every word's bytes was a
// good part of the cost of placing it. Any other surface is copied into the candidate's own room (Assign). Either way
// the bytes are not NUL-terminated.
class MorphSurface {
public:
    MorphSurface() = default;
    MorphSurface(const MorphSurface& other) { *this = other; }
    MorphSurface& operator=(const MorphSurface& other)
    {
        if (other.Owned())
            Assign(other);
        else
            Point(other);
        return *this;
    }

    // Copies bytes into the surface's own room.
    void Assign(std::string_view bytes)
    {
        m_own.assign(bytes);
        m_data = m_own.data();
        m_size = m_own.size();
    }
    // Points at bytes, which must outlive the surface (or the next Assign or Point).
    void Point(std::string_view bytes)
    {
        m_data = bytes.data();
        m_size = bytes.size();
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const char* data() const { return m_data; }
    char operator[](std::size_t i) const { return m_data[i]; }
    std::string_view View() const { return {m_data, m_size}; }
    operator std::string_view() const { return View(); }

    friend bool operator==(const MorphSurface& a, std::string_view b) { return a.View() == b; }

private:
    bool Owned() const { return m_data == m_own.data(); }

    const char* m_data = "";
    std::size_t m_size = 0;
    std::string m_own;
};
std::ostream& operator<<(std::ostream& out, const MorphSurface& surface);

// Borrowed entries that merged candidates brought. A copy of a kept word points at a list the
// lattice holds for the text (Point); a candidate that takes another one over adds to a list in its
// own room, where the entries it pointed at are copied first.
class MorphMergedEntries {
public:
    MorphMergedEntries() = default;
    MorphMergedEntries(const MorphMergedEntries& other) { *this = other; }
    MorphMergedEntries& operator=(const MorphMergedEntries& other)
    {
        if (other.Owned()) {
            m_own.assign(other.begin(), other.end());
            m_data = m_own.data();
            m_size = m_own.size();
        } else {
            Point(std::span(other.begin(), other.end()));
        }
        return *this;
    }

    // Points at entries, which must outlive the list (or the next change of it).
    void Point(std::span<const JDEntry* const> entries)
    {
        m_data = entries.data();
        m_size = entries.size();
    }
    void clear()
    {
        m_own.clear();
        m_data = m_own.data();
        m_size = 0;
    }
    void reserve(std::size_t count) { m_own.reserve(count); }
    void push_back(const JDEntry* entry)
    {
        if (!Owned())
            m_own.assign(begin(), end());
        m_own.push_back(entry);
        m_data = m_own.data();
        m_size = m_own.size();
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const JDEntry* const* data() const { return m_data; }
    const JDEntry* const* begin() const { return m_data; }
    const JDEntry* const* end() const { return m_data + m_size; }

private:
    bool Owned() const { return m_data == m_own.data() && m_size == m_own.size(); }

    const JDEntry* const* m_data = nullptr;
    std::size_t m_size = 0;
    std::vector<const JDEntry*> m_own;
};

struct MorphCodeCosts;
struct MorphCodeSetCosts;
struct MorphKouCodeList;

// What the connection check asks of a word as the following side, in one byte that a description
// copies whole.
struct MorphNextTraits {
    bool firstLetter : 1 = false;
    bool firstKanji : 1 = false;
    bool content : 1 = false;
    bool refused : 1 = false;  // never follows anything (an address-only pattern, or flagged so)
    bool preNotation : 1 = false;  // its first entry has a context pattern for what precedes
    bool guessed : 1 = false;      // an unknown-word candidate
    bool transparent : 1 = false;  // KOU 2 or 3: it gets a path entry per predecessor
    // Not refused, without a context pattern or a first letter, and its ZEN code has a column in the
    // rows of costs.
    bool plain : 1 = false;
};

// What the connection check asks of a word as the preceding side, in one byte that a description
// copies whole.
struct MorphPrevTraits {
    bool transparent : 1 = false;             // KOU 2 or 3: the connection passes through to the word before
    bool postNotation : 1 = false;            // its last entry has a context pattern for what follows
    bool bareFormRefusesContent : 1 = false;  // form 0x800 does not take a content word after it
    bool lastLetter : 1 = false;
    // What a content word after it costs more: 5 when it starts with a kanji after this word's last
    // kanji (no blanks absorbed after it), 100 after a verb of one character.
    bool kanjiEnd : 1 = false;
    bool oneCharVerb : 1 = false;
    bool guessed : 1 = false;  // an unknown-word candidate
    // Neither the letter rule nor a context pattern, a transparent word or pair rules has a say: with
    // a plain following side, the row of costs of its code (row; not a bare form that refuses content
    // words) or of its codes (setRow) decides.
    bool plain : 1 = false;
};

// What the path search's connection check reads of a word on either side that does not depend on
// where the word stands: worked out once when the word is kept (MorphConnection::KeepForm) and copied
// with it, since most candidates are copies of kept words and the search describes every candidate
// on both sides. It holds for the connection tables of one load (generation; 0 for none) and without
// word cost rules; MorphConnectNext and MorphConnectPrev tell what each field means.
struct MorphConnectForm {
    std::uint32_t generation = 0;
    std::int32_t zen = 0;
    std::int32_t kou = 0;
    std::int32_t firstCode = 0;  // the one KOU code (codeCount 1)
    std::uint32_t firstForm = 0;
    std::uint8_t codeCount = 0;
    MorphNextTraits next;
    MorphPrevTraits prev;  // plain as without word cost rules
    const MorphCodeCosts* row = nullptr;
    const MorphCodeSetCosts* setRow = nullptr;
    const MorphKouCodeList* codes = nullptr;  // the codes and forms when there are several
};

struct MorphPathEntry;

// What a candidate holds of plain values, in one block that copies as plain bytes: where it stands,
// its class, flags and cost, the marks of its first entry, its surface's measures and its connection
// form. A copy of a kept word (MorphCandidate::ResetCopy) takes the block over whole from the form
// the word was kept with and then sets where it stands: most candidates are made so, a few at every
// position. What the search reads of every word comes first.
struct MorphCandidateForm {
    std::int32_t start = 0;
    std::int32_t length = 0;
    MorphClassCode classCode;
    std::uint32_t flags = 0;
    std::int32_t wordCost = 0;
    std::int32_t surfaceLength = 0;
    // The marks of entry marksOf (the chain's first entry when the candidate was made; the one entry
    // a copy borrows).
    std::uint32_t entryMarks = 0;
    std::uint8_t surfaceTraits = 0;
    const JDEntry* marksOf = nullptr;
    // Read by the search only.
    MorphConnectForm connect;
    std::uint32_t lastCharStart = 0;
    // The marks of the last entry of the merged ones.
    std::uint32_t lastMergedMarks = 0;
};

// One word that may occupy a stretch of the sentence: start and length in characters of the
// working text, its surface, class code triple and at most one of entry chain, numeral expression,
// word sequence and structured expression.
class alignas(64) MorphCandidate : private MorphCandidateForm {
public:
    using MorphCandidateForm::start;
    using MorphCandidateForm::length;
    using MorphCandidateForm::classCode;
    using MorphCandidateForm::flags;
    using MorphCandidateForm::wordCost;

    static constexpr std::int32_t kUnusable = 100000;
    static constexpr std::int32_t kSymbolCategory = 224;

    // A candidate of nothing (no surface, no words), to be made by Reset or ResetBorrowed.
    MorphCandidate() = default;
    // Stores the fields (for category 224 the sub code moves to the third word), computes the word
    // cost, adds extraCost unless the word is unusable, and derives flags 0x8, 0x200 and 0x20 from
    // the first entry of the chain. entryFlags, when given, are those flags as EntryFlagsOf gave them
    // for that entry earlier.
    MorphCandidate(std::int32_t start, std::int32_t length, std::string_view surface, MorphClassCode classCode,
                   JDEntryChain entries, NumeralRecordPtr numeral,
                   std::unique_ptr<MorphWordSequence> sequence, std::uint32_t flags, std::int32_t extraCost,
                   std::optional<std::uint32_t> entryFlags = std::nullopt);

    // Makes the candidate anew as the constructor would, copying surface into the room the candidate
    // keeps (the lattice reuses the candidates it drops). wordCost, when given, is what WordCostOf
    // answered for these fields.
    void Reset(std::int32_t start, std::int32_t length, std::string_view surface, MorphClassCode classCode,
               JDEntryChain entries, NumeralRecordPtr numeral,
               std::unique_ptr<MorphWordSequence> sequence, std::uint32_t flags, std::int32_t extraCost,
               std::optional<std::uint32_t> entryFlags = std::nullopt,
               std::optional<std::int32_t> wordCost = std::nullopt);

    // What the candidate finds of its surface's bytes when it is made (SurfaceLength, LastCharStart,
    // SurfaceTraits).
    struct SurfaceMeasures {
        std::int32_t length = 0;
        std::uint32_t lastCharStart = 0;
        std::uint8_t traits = 0;
    };
    static SurfaceMeasures MeasuresOf(std::string_view surface);
    // Reset for an expression candidate, with a numeral record or with the words of a structured
    // expression and no entries, without flags: the expression step places the same kept grammar
    // results again and again, and keeps with each what does not change. The candidate points at
    // surface, which must outlive it; measures are MeasuresOf(surface), rulelessCost is
    // RulelessWordCostOf for the stored class code without flags. extraCost is added as Reset adds it.
    // ruleCost, when given, is what WordCostRules::SingleCost answers for the surface and class now.
    void ResetExpression(std::int32_t start, std::int32_t length, std::string_view surface,
                         const SurfaceMeasures& measures, const MorphClassCode& storedClassCode,
                         NumeralRecordPtr numeral, MorphExprPartsPtr expression, std::int32_t rulelessCost,
                         std::int32_t extraCost, std::optional<std::int32_t> ruleCost = std::nullopt);

    // Reset for a candidate that borrows just entry, without extra cost: storedClassCode as the
    // constructor stores it, entryFlags as EntryFlagsOf gives them for entry; the candidate points at
    // surface, which must outlive it. The dictionary step makes most of its candidates so.
    void ResetBorrowed(std::int32_t start, std::int32_t length, std::string_view surface,
                       const MorphClassCode& storedClassCode, const JDEntry& entry, std::uint32_t flags,
                       std::uint32_t entryFlags, std::optional<std::int32_t> wordCost = std::nullopt);

    // What a candidate that borrows its entries holds besides where it stands, its surface and its
    // merged entries: a candidate made again from it (ResetCopy) equals the one it was taken of.
    using BorrowedForm = MorphCandidateForm;
    // The form of a candidate that borrows one entry (the merged ones aside), has no record, sequence
    // or expression and knows the marks of its first entry, as ResetBorrowed makes it; false for any other.
    bool BorrowedFormOf(BorrowedForm& form) const;
    // Makes the candidate anew as a copy of the one form was taken of, at start, of length characters,
    // pointing at that surface and that list of merged entries (both must outlive it).
    void ResetCopy(const BorrowedForm& form, std::int32_t start, std::int32_t length, std::string_view surface,
                   std::span<const JDEntry* const> mergedEntries);

    // The flags (0x8, 0x200, 0x20) a candidate takes from its first entry, with the entry's marks.
    static std::uint32_t EntryFlagsOf(const JDEntry& entry);
    // Whether the first entry of the chain has the mark of one of its patterns (false without a chain);
    // the marks found when the candidate was made answer while the chain still starts with that entry.
    bool FirstEntryMarked(MorphEntryMark mark) const
    {
        const JDEntry* first = entries.get();
        if (first == nullptr)
            return false;
        return ((first == marksOf ? entryMarks : MarksOf(*first)) & mark) != 0;
    }
    // Every mark EntryFlagsOf gave for the chain's first entry when the candidate was made, while the
    // chain still starts with that entry (or the copy OwnEntries made of it); 0 otherwise.
    std::uint32_t KnownFirstEntryMarks() const
    {
        return entries && entries.get() == marksOf ? entryMarks : 0;
    }

    // After the plain values (MorphCandidateForm), in the two cache lines the search reads of every
    // word, its own entry and the entry chain; the rarer records and the bytes of the surface and
    // the merged entries, read while the word is made or chosen, after them.

    // The shared entry the path search made for this candidate, valid only while pathEpoch is the
    // epoch of the search under way: found without looking through the slot for every link.
    mutable MorphPathEntry* pathEntry = nullptr;
    mutable std::uint64_t pathEpoch = 0;
    JDEntryChain entries;
    NumeralRecordPtr numeral;
    std::unique_ptr<MorphWordSequence> sequence;
    // The words of a structured expression; such a candidate has no entry and no numeral record.
    MorphExprPartsPtr expression;
    // Borrowed entries that merged candidates brought: they follow the chain of entries.
    MorphMergedEntries merged;
    MorphSurface surface;
    // The other renderings of the expression of numeral that joined the candidate, in the order they
    // came (a list of them only while numeral is set).
    std::vector<NumeralRecordPtr> joinedNumerals;

    // A new chain of copies of every entry: the chain, then the merged ones. Null when none. The
    // copies share the patterns they may share (JDEntry::ShareChain): a result node rarely changes
    // them, and one that does gets its own first.
    JDEntry* CloneEntries() const;
    // Makes the chain the candidate's own, the merged entries included.
    void OwnEntries();

    // The first entry of the chain, or of the word sequence's first element; null when none.
    const JDEntry* FirstEntry() const;
    // The first entry of the word sequence's last element, else the first entry of the chain.
    const JDEntry* LastEntry() const;
    bool IsSentinel() const { return classCode.category == -1; }
    // Character count of the surface (blanks absorbed after the word are not counted). Counted once:
    // the surface does not change after construction.
    std::int32_t SurfaceLength() const { return surfaceLength; }
    // Byte where the surface's last character starts (0 for an empty surface).
    std::size_t LastCharStart() const { return lastCharStart; }
    // MorphSurfaceTrait bits of the surface, found when it is measured: the search asks them of every
    // word on both sides, and the surface's bytes lie apart from the candidate.
    std::uint8_t SurfaceTraits() const { return surfaceTraits; }
    // The connection form the candidate was copied with, while it was made under the tables of
    // generation and the candidate still holds the entry it was made of; null otherwise.
    const MorphConnectForm* ConnectFormOf(std::uint32_t generation) const
    {
        return connect.generation == generation && marksOf != nullptr && entries.get() == marksOf ? &connect
                                                                                                   : nullptr;
    }

    // Sets the word cost from the class, flags, word cost rules and entry.
    void ComputeWordCost();
    // The cost ComputeWordCost sets for a candidate with these fields (surfaceLength: the surface's
    // character count; numeral: it has a numeral record).
    static std::int32_t WordCostOf(const MorphClassCode& classCode, std::uint32_t flags, std::int32_t length,
                                   std::string_view surface, std::int32_t surfaceLength, const JDEntry* entry,
                                   bool numeral);
    // WordCostOf while no word cost rule is loaded, for a word without a numeral record.
    static std::int32_t RulelessWordCostOf(const MorphClassCode& classCode, std::uint32_t flags, std::int32_t length,
                                           std::string_view surface, std::int32_t surfaceLength,
                                           const JDEntry* entry);
    // The class code the constructor stores for the given one: a symbol's sub code moves to the third
    // word.
    static MorphClassCode StoredClassCode(const MorphClassCode& given)
    {
        if (given.category == kSymbolCategory)
            return {kSymbolCategory, 0, static_cast<std::uint32_t>(given.sub)};
        return given;
    }

    // Takes x over into y when both behave alike in the search (same class, DPOS bits, flags but
    // 0x10, ZEN and KOU codes and notation patterns): x's entries join y's chain. True when x was
    // taken over: y holds what it needs of x, and the caller drops x.
    static bool MergeInto(MorphCandidate& y, MorphCandidate& x);
    // MergeInto for an x not made yet that would borrow just entry, with that class code (as stored)
    // and flags (the entry's included); entryMarks are the entry's marks from EntryFlagsOf.
    static bool MergeBorrowedInto(MorphCandidate& y, const MorphClassCode& classCode, std::uint32_t flags,
                                  const JDEntry& entry, std::uint32_t entryMarks)
    {
        // Asked of every candidate of the cell for every word found: most differ in class already.
        if (y.classCode.category != classCode.category || y.classCode.sub != classCode.sub ||
            y.classCode.third != classCode.third)
            return false;
        return MergeBorrowedAlike(y, classCode, flags, entry, entryMarks);
    }

private:
    // The constructor's work after the fields are stored.
    void Finish(MorphClassCode given, std::int32_t extraCost, std::optional<std::uint32_t> entryFlags,
                std::optional<std::int32_t> wordCost = std::nullopt);

    // Counts the surface's characters and finds its last one.
    void MeasureSurface();
    static std::uint32_t MarksOf(const JDEntry& entry);
    // Whether y and x behave alike in the search (MergeInto's test), x given by its fields.
    static bool Alike(const MorphCandidate& y, const MorphClassCode& classCode, std::uint32_t flags,
                      const JDEntry& first);
    // MergeBorrowedInto for a y of the same class code.
    static bool MergeBorrowedAlike(MorphCandidate& y, const MorphClassCode& classCode, std::uint32_t flags,
                                   const JDEntry& entry, std::uint32_t entryMarks);
    // Whether the last entry of the chain and the merged ones ends it for good.
    bool ChainClosed() const;
};

// Defined here: the dictionary step makes most of its candidates so, a few at every position.
inline void MorphCandidate::ResetCopy(const BorrowedForm& form, std::int32_t start_, std::int32_t length_,
                                      std::string_view surface_, std::span<const JDEntry* const> mergedEntries)
{
    // The plain values in one block; where the copy stands, after them.
    static_cast<MorphCandidateForm&>(*this) = form;
    start = start_;
    length = length_;
    pathEntry = nullptr;
    pathEpoch = 0;
    entries = BorrowEntry(*form.marksOf);
    // A candidate taken again owns none of these: they were let go of when it was given back.
    if (numeral || sequence || expression) [[unlikely]] {
        numeral.reset();
        sequence.reset();
        expression.reset();
    }
    merged.Point(mergedEntries);
    surface.Point(surface_);
}
