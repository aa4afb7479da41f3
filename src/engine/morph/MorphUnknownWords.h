#pragma once

#include "morph/MappedText.h"
#include "morph/MorphKanaTables.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class JDDictSet;
class MorphLattice;
struct JDEntry;

// Character classes of the unknown-word step: 0 one-byte characters, letters, digits and a few
// symbols; 2 hiragana; 3 katakana (and the middle dot with the dot flag); 4 kanji; 5 other
// two-byte characters.
enum MorphCharClass { kCharAlnum = 0, kCharHiragana = 2, kCharKatakana = 3, kCharKanji = 4, kCharSymbol = 5 };

// The class of the character at a lattice position (the previous character decides the dashes and
// the long-vowel mark).
int CharClassAt(const MorphLattice& lattice, std::int32_t position, bool dot);

// Split points (character indexes, ascending, from 0 to the run's length) of a run that is not
// katakana: around brackets, punctuation and 及, and with the digit flag between digits and others.
void UnknownRunBoundaries(const std::string& run, bool digitFlag, std::vector<std::int32_t>& boundaries);

// 45 for every bracket without its partner, 10 for punctuation at either end.
std::int32_t BracketBalancePenalty(const std::string& text);

// One place where a katakana spelling rule applies: its key (without an end mark), its value and
// the byte offset of the key in the text.
struct KanaVariantMatch {
    std::string key;
    std::string value;
    std::size_t offset = 0;
};

// The rule keys found in text, in table order, at most maximum: a key written with a final "$"
// only at the end of the text, any other at each of its occurrences.
void FindVariantRuleMatches(const KanaVariantTable& table, const std::string& text,
                            std::vector<KanaVariantMatch>& matches, std::size_t maximum);

// Every combination of applied and unapplied matches from index next on: at the end, the variant
// text is looked up and each stored noun becomes a candidate for [start, start + length). Answers
// the number of candidates made.
std::int32_t AddVariantDictionaryCandidates(MorphLattice& lattice, JDDictSet& set, std::int32_t start,
                                            std::int32_t length, const MappedText& state,
                                            const std::vector<KanaVariantMatch>& matches, std::size_t next);

// The same walk collecting the variant texts (the unchanged text among them) instead.
void EnumerateKatakanaVariants(const std::string& text, const std::vector<KanaVariantMatch>& matches,
                               std::vector<std::string>& results);

// The katakana branch: dictionary nouns among the spelling variants of the run, and (when none was
// found, or late) the unknown word of its first wordLength characters.
void AddKatakanaCandidates(JDDictSet& set, const MorphKanaTables& tables, MorphLattice& lattice, std::int32_t start,
                           std::int32_t length, std::int32_t wordLength, const std::string& run, int mode, bool late);

// One unknown word the general step makes where the search stalls: the stretch [from, to) of the
// run in characters, its extra cost, its class category (noun or particle) and the entry it borrows
// with that entry's flags (MorphCandidate::EntryFlagsOf); null when none was made. wholeRun: the
// word covers a run the caller marked as one, and connects with a copy of the entry with codes of
// its own.
struct UnknownWordForm {
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::int32_t penalty = 0;
    std::int32_t category = 0;
    const JDEntry* entry = nullptr;
    std::uint32_t entryFlags = 0;
    bool wholeRun = false;
};

// The words the general unknown-word step made for a run, kept across sentences by what decides
// them: the run's bytes, its character class, where in it the search stalled and whether it is
// marked whole. The same unknown names and marks stall the search in sentence after sentence, and
// splitting a run, weighing its brackets and finding each stretch's entry cost more than placing
// the words. The words borrow kept entries (KeptUnknownWordEntry): the kept words are forgotten
// when those entries are dropped, and when the store is full. Not thread-safe.
class KeptUnknownWords {
public:
    // The words kept for the run, valid until the next call; nullopt when none are.
    std::optional<std::span<const UnknownWordForm>> Find(std::string_view run, int charClass, std::int32_t stall,
                                                         bool wholeRun);
    // Keeps words for the run, made while the kept entries were dropped drops times (KeptUnknownEntriesDrops):
    // words made across a drop are not kept.
    void Keep(std::string_view run, int charClass, std::int32_t stall, bool wholeRun,
              std::span<const UnknownWordForm> words, std::uint64_t drops);

private:
    // The key of a run in m_key, and its hash.
    void MakeKey(std::string_view run, int charClass, std::int32_t stall, bool wholeRun);
    // Forgets every run when the kept entries were dropped since the runs were kept.
    void Check(std::uint64_t drops);
    void Clear();
    // The slot of m_key: the one that holds it, or the free one it would take.
    std::size_t SlotOf() const;

    static constexpr std::size_t kLimit = 16384;
    // A kept run in an open-addressed table (a power of two of slots, at most half of them taken):
    // its key's hash (0 for a free slot), where its key lies in m_keys and its words in m_words.
    struct Slot {
        std::size_t hash = 0;
        std::uint32_t key = 0;
        std::uint32_t keyBytes = 0;
        std::uint32_t words = 0;
        std::uint32_t wordCount = 0;
    };
    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
    std::string m_keys;
    std::vector<UnknownWordForm> m_words;
    std::string m_key;
    std::size_t m_hash = 0;
    std::uint64_t m_drops = 0;
};
