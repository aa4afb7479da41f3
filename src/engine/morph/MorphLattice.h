#pragma once

#include "morph/MorphCandidate.h"
#include "morph/MorphHitWords.h"
#include "morph/MorphLookupCache.h"
#include "morph/MorphUnknownEntries.h"

class ExprStartFilter;
class JDDictSet;
class JDRecord;
class MorphConnection;

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// When set, no candidate may span the whole text (engine property "MorphMustSplit").
extern bool MorphMustSplit;

// How an expression compares with another one whose record is record: NumeralCandidateEquals and
// NumeralRecordEquals of the two records, worked out once for the results of one grammar run, which
// are placed together again and again and meet in their cells.
struct NumeralLikeness {
    const NumeralRecord* record = nullptr;
    bool sameCandidate = false;
    bool sameRecord = false;
};

// What a regular-expression entry matched while the lattice is built: where, the candidate's entry
// chain, and the character start and length of every group.
struct MorphRegexMatch {
    std::int32_t start = 0;
    std::int32_t length = 0;
    const JDEntry* entries = nullptr;
    std::vector<std::int32_t> groupStarts;
    std::vector<std::int32_t> groupLengths;
};

// Per-character facts about one position of the working text.
struct MorphPositionFacts {
    bool hardBoundary = false;  // look-up keys stop here; letter runs may connect here
    bool spanEnd = false;       // a hard boundary only as a caller span's end: a key runs on past it
    bool covered = false;       // only content words may start here
    bool penalty = false;       // non-content words starting here cost 30 more
    bool insideAlnum = false;   // inside a run of letters or digits
    bool mark = false;          // set by the pre-analysis step
    bool wholeRun = false;      // whole-run connection, read by the unknown-word step
    std::uint32_t byteOffset = 0;
    char bytes[3] = {0, 0, 0};
    bool space = false;

    // Whether no word may start here: inside a run of letters or digits, where no boundary stands.
    bool NoStart() const { return insideAlnum && !hardBoundary && !covered; }
};

// The facts and the words other steps attached to one position.
struct MorphPositionInfo : MorphPositionFacts {
    // The record of a new position: every fact false or zero, nothing attached. The room of attached
    // stays for the words of the new position.
    void Renew()
    {
        static_cast<MorphPositionFacts&>(*this) = MorphPositionFacts();
        attached.clear();
    }

    std::vector<std::pair<std::int32_t, JDEntryChain>> attached;
};

// The words that may occupy each stretch of the sentence being analysed, and the per-position flags
// the search reads. Positions and lengths count Shift-JIS characters of the working text.
class MorphLattice {
public:
    static constexpr std::int32_t kVerbCategory = 33;
    static constexpr std::int32_t kSahenNounConjugation = 15;  // S2: the verbs of nouns that take する
    static constexpr std::uint32_t kImperativeFormBits = 0x400;
    static constexpr std::int32_t kAdnominalNo = 0x109;        // の
    static constexpr std::int32_t kComparativeYori = 0x108;    // より
    // The candidates of one cell. The lattice owns them: they stay valid until the next Clear.
    using CandidateList = std::vector<MorphCandidate*>;

    // Clears the lattice and installs text ("" installs one blank and sets the empty-input flag);
    // fills each position's offset, bytes and space flag, and marks a two-byte character that follows
    // blanks after a two-byte character other than a closing quotation mark (」, 』) as covered
    // (penalised when blanks are ignored, and when the character is hiragana). With
    // markAlnumRuns, also marks every letter or digit after another one as inside a run of letters or
    // digits (SetInsideAlnum), in the same walk over the characters.
    void SetText(const std::string& text, bool markAlnumRuns = false);
    // Empties every cell, frees what the candidates own and drops the position records; the text
    // stays. The candidates and cell lists are kept, emptied, for the next text.
    void Clear();
    // Fills the lattice from the dictionary set: dictionary words (plain, inflected, word sequences,
    // regular-expression entries) and punctuation at every position, then the replacement rules
    // and the regular-expression translations.
    void BuildLattice(JDDictSet& set);
    // Whether a word of this category may start the text though it is no content word: a case particle
    // that belongs to a phrase that stood before the text, on a line of its own (a command shown above
    // "を実行してください"). Read as the particle it opens no result node, and the words after it read
    // as if what it marks were omitted; read as an unknown word it would be copied into the English.
    // The path search takes it only with more text after it (the static form): the particle alone
    // keeps the unknown word's reading.
    bool IsLineStartParticle(std::int32_t category) const
    {
        return lineStartParticles && IsOpeningParticleCategory(category);
    }
    static bool IsLineStartParticle(const MorphCandidate& candidate, std::int32_t n)
    {
        return candidate.start == 0 && !candidate.sequence && IsOpeningParticleCategory(candidate.classCode.category) &&
               candidate.length < n;
    }
    // The case particles (が, を, に, の, から, ... 0x1xx) and the adnominal ones (0x9xx) that may stand
    // where their phrase was left before: not より, which opens a phrase as the adverb "more" (より大規模な
    // リスト "a more extensive list").
    static bool IsOpeningParticleCategory(std::int32_t category)
    {
        return category >= 0 && ((category & 0xF00) == 0x100 || (category & 0xF00) == 0x900) && category < 0x1000 &&
               category != kComparativeYori;
    }
    // Whether the candidate is the bare stem of a する verb read as its imperative where the text ends
    // (設定を変更): it follows only a case particle other than の, which marks a phrase that fills the
    // verb's slot; after anything else the line is a noun phrase (関数定義, ファイルの一覧).
    static bool IsBareImperative(const MorphCandidate& candidate)
    {
        if (candidate.classCode.category != kVerbCategory || candidate.classCode.sub != kSahenNounConjugation ||
            candidate.classCode.third != kImperativeFormBits)
            return false;
        const std::string_view surface = candidate.surface;
        return !surface.empty() && !EndsInHiragana(surface);
    }
    // Whether the Shift-JIS character of lead and trail byte is hiragana; whether text ends in one.
    static bool IsHiragana(unsigned char lead, unsigned char trail) { return lead == 0x82 && trail >= 0x9F && trail <= 0xF1; }
    static bool EndsInHiragana(std::string_view text)
    {
        return text.size() >= 2 && IsHiragana(static_cast<unsigned char>(text[text.size() - 2]),
                                              static_cast<unsigned char>(text.back()));
    }
    static bool MayPrecedeBareImperative(const MorphCandidate& candidate)
    {
        const std::int32_t c = candidate.classCode.category;
        return c >= 0 && c < 0x1000 && (c & 0xF00) == 0x100 && c != kAdnominalNo;
    }
    // Takes the candidate; answers 1 when it went into a cell, 0 when it was dropped (the text must be
    // split, the cell is invalid, the word is unusable, a non-content word at position 0 other than a
    // line-start particle) or merged
    // into a candidate of the same cell. Blanks after the word are absorbed into its length.
    int AddCandidate(std::int32_t start, std::int32_t length, std::unique_ptr<MorphCandidate> candidate);
    // AddCandidate for the candidate MorphCandidate's constructor would make of these fields (no
    // numeral record, no word sequence), made in the room of a spare one: the unknown-word step
    // adds dozens at every stall of the search.
    int AddCandidate(std::int32_t start, std::int32_t length, std::string_view surface, MorphClassCode classCode,
                     JDEntryChain entries, std::uint32_t flags, std::int32_t extraCost,
                     std::optional<std::uint32_t> entryFlags = std::nullopt);
    // Numbers, dates, amounts, names and addresses that the expression grammar finds at position p
    // (a window of at most 40 characters up to boundary, the next hard boundary after p or the text's
    // end, found once for all the positions before it); filter is CurrentExprStartFilter(), fetched
    // once for the whole text, and pass the NewNumeralPass() of this pass over the text's positions.
    void AddNumeralCandidates(std::int32_t p, std::int32_t boundary, const ExprStartFilter& filter,
                              std::uint64_t pass);
    // True when cell (start, length) holds a content word the dictionary gave.
    bool HoldsDictionaryWord(std::int32_t start, std::int32_t length) const;

    // The candidates of cell (start, length); an empty list for a cell that has none.
    const CandidateList& Cell(std::int32_t start, std::int32_t length) const
    {
        if (start < 0 || start >= m_n || length < 1)
            return m_empty;
        const CellRow& row = m_cells[static_cast<std::size_t>(start)];
        if (length > row.longest)
            return m_empty;
        const CandidateList* cell = row.cells[static_cast<std::size_t>(length - 1)];
        return cell == nullptr ? m_empty : *cell;
    }
    // The lists of the cells that start at start, which lies in the text, by length - 1 up to the
    // longest cell (null for a cell that has none), without the checks of Cell: the path search
    // reads every cell of a position.
    std::span<CandidateList* const> CellsAt(std::int32_t start) const
    {
        const CellRow& row = m_cells[static_cast<std::size_t>(start)];
        return {row.cells.data(), static_cast<std::size_t>(row.longest)};
    }
    // No cell starting at start is longer than this (0 when none was made).
    std::int32_t LongestCell(std::int32_t start) const
    {
        return start < 0 || start >= m_n ? 0 : m_cells[static_cast<std::size_t>(start)].longest;
    }
    // The cell's list, made when missing; null for a cell outside the text.
    CandidateList* CellFor(std::int32_t start, std::int32_t length);
    bool AbsorbFollowingBlanks(std::int32_t start, std::int32_t& length);

    std::int32_t Size() const { return m_n; }
    const std::string& Text() const { return m_text; }
    // Tells this text from every other one installed by SetText, in any lattice (never 0).
    std::uint64_t TextSerial() const { return m_textSerial; }
    bool EmptyInput() const { return m_emptyInput; }
    bool ignoreSpace = false;
    // While set, a case particle may begin the text (IsLineStartParticle); the analyzer clears it when
    // a text of nothing but particles found no reading so.
    bool lineStartParticles = true;
    // While set, SetText keeps the dictionary look-ups of earlier texts: the analyzer sets it for the
    // attempts of one sentence. ForgetLookups drops them.
    bool keepLookups = false;
    // The connection check of the analyzer's path search, when there is one: the words the lattice
    // keeps take their connection forms from it (MorphConnection::KeepForm).
    const MorphConnection* connection = nullptr;
    void ForgetLookups()
    {
        m_lookups.Forget();
        m_sentenceEpoch = m_lookups.KeptEpoch();
    }

    // Byte offset of character i, or the text's length for i equal to the character count. Inline:
    // the lattice's steps ask it several times at every position.
    std::uint32_t ByteOffset(std::int32_t i) const
    {
        if (i >= 0 && i < m_n)
            return m_positions[static_cast<std::size_t>(i)].byteOffset;
        return static_cast<std::uint32_t>(m_text.size());
    }

    // Flags of a position; a position outside the text reads and writes position 0.
    bool IsHardBoundary(std::int32_t i) const { return Position(i).hardBoundary; }
    bool IsSpanEnd(std::int32_t i) const { return Position(i).spanEnd; }
    bool IsCovered(std::int32_t i) const { return Position(i).covered; }
    bool IsPenalised(std::int32_t i) const { return Position(i).penalty; }
    bool IsNoStart(std::int32_t i) const { return Position(i).NoStart(); }
    // The facts of position i, which lies in the text (0 <= i < Size()), without the checks of the
    // accessors above: the path search reads them at every position of every round.
    const MorphPositionFacts& FactsAt(std::int32_t i) const { return m_positions[static_cast<std::size_t>(i)]; }
    bool IsWholeRun(std::int32_t i) const { return Position(i).wholeRun; }
    bool IsSpace(std::int32_t i) const { return Position(i).space; }
    void SetHardBoundary(std::int32_t i, bool on = true) { Position(i).hardBoundary = on; }
    void SetSpanEnd(std::int32_t i, bool on = true)
    {
        Position(i).spanEnd = on;
        m_anySpanEnd = m_anySpanEnd || on;
    }
    // The inside-alphanumeric setters leave position 0 alone.
    void SetInsideAlnum(std::int32_t i);
    void ClearInsideAlnum(std::int32_t i);
    void SetMark(std::int32_t i, bool on = true) { Position(i).mark = on; }
    void SetWholeRun(std::int32_t i, bool on = true) { Position(i).wholeRun = on; }

    // The entries other steps attached to position i.
    std::vector<std::pair<std::int32_t, JDEntryChain>>& Attached(std::int32_t i) { return Position(i).attached; }
    // Character position of byte offset b of the working text.
    std::int32_t CharAt(std::uint32_t b) const;

private:
    // An ordinary word the dictionary step found at a position, which borrows its entry: made into a
    // candidate only if it gets a place of its own in a cell (most join a candidate of their cell as
    // soon as they are found). Its surface is the first surfaceBytes of the look-up key.
    struct FoundWord {
        std::int32_t start = 0;
        std::int32_t length = 0;
        std::size_t surfaceBytes = 0;
        MorphClassCode classCode;
        const JDEntry* entry = nullptr;
        std::uint32_t flags = 0;
        std::uint32_t entryFlags = 0;
        // Added to the word's cost (a kanji word read from kana through its reading).
        std::int32_t extraCost = 0;
    };
    // The words found at position p, whose look-up key ends at character keyEnd; spanEnd: the first
    // span's end inside the key (IsSpanEnd), keyEnd or beyond when there is none.
    void AddDictionaryCandidates(JDDictSet& set, std::int32_t p, std::int32_t keyEnd, std::int32_t spanEnd,
                                 std::vector<MorphRegexMatch>& matches);
    // The words found at p from hits over key, which ends at character keyEnd and is text (the
    // lattice's own bytes), where no kept words serve them (keptList, context: what the look-up named
    // them and decided them by); kept for later positions when keepable. spanEnd as above.
    void MakeDictionaryWords(JDDictSet& set, std::int32_t p, std::int32_t keyEnd, std::int32_t spanEnd,
                             const std::string& key, std::string_view text, std::span<const MorphLookupHit> hits,
                             const MorphHitWords::KeptList& keptList, std::uint64_t context, bool keepable,
                             std::vector<MorphRegexMatch>& matches);
    // The first position after from and before to that is a span's end (IsSpanEnd); to when none is.
    std::int32_t SpanEndBetween(std::int32_t from, std::int32_t to) const;
    // AddCandidate for a found word that is not made yet; text: the lattice's text from the word's
    // start, which its surface points into.
    void AddFoundWord(const FoundWord& word, std::string_view text);
    // The cell of the found word added last, kept for the words of one position: the cell (start,
    // length), null when none may hold it, and once a word was taken, the cell that holds it after
    // the blanks that follow it (target, of absorbedLength). costRules: word cost rules are loaded.
    struct FoundCell {
        std::int32_t start = -1;
        std::int32_t length = 0;
        CandidateList* cell = nullptr;
        CandidateList* target = nullptr;
        std::int32_t absorbedLength = 0;
        bool absorbed = false;
        bool costRules = false;
    };
    // The punctuation candidate at p, whose key (text: the lattice's text from p) starts with a
    // character of punctuation code code.
    void AddPunctuationCandidate(JDDictSet& set, std::int32_t p, std::string_view text, int code);
    // Drops the words of position p whose first entry is marked so.
    void DropMarkedWords(std::int32_t p);
    // Whether a word of length characters at p would take blanks after it.
    bool TakesBlanksAfter(std::int32_t p, std::int32_t length) const;
    // Keeps the words the dictionary step made at p from hits (named keptList by the look-up cache)
    // in context over key, which ends at character keyEnd, with reach: what the step read of key, to
    // which the blanks after the words are added (attached words from attachedBefore on).
    void KeepMadeWords(std::span<const MorphLookupHit> hits, const MorphHitWords::KeptList& keptList,
                       std::uint64_t context, const std::string& key, MorphKeyReach& reach, std::int32_t p,
                       std::int32_t keyEnd, std::size_t attachedBefore);
    // Drops the marked words of p, then makes the kept words at p over text (the lattice's text
    // from p, which their surfaces point into).
    void PlaceMadeWords(const MorphHitWords::Made& made, std::int32_t p, std::string_view text);
    bool MatchRegexEntry(std::int32_t p, const JDRecord& record, std::string& surface, std::int32_t& start,
                         MorphRegexMatch& match);
    void ApplyReplacementRules(JDDictSet& set);
    // AddCandidate for the candidate taken last (TakeCandidate, Adopt). likeness may tell how an
    // expression compares with others it meets in its cell.
    int PlaceCandidate(std::int32_t start, std::int32_t length, MorphCandidate& candidate,
                       std::span<const NumeralLikeness> likeness = {});
    // A spare candidate, taken for the text; its fields are what it was left with: the caller makes it
    // anew (Reset, ResetBorrowed).
    MorphCandidate& TakeCandidate()
    {
        if (m_usedCandidates == m_candidates.size())
            AddSpareCandidate();
        return *m_candidates[m_usedCandidates++];
    }
    void AddSpareCandidate();
    // A spare cell list, empty, taken for the text.
    CandidateList* TakeCellList()
    {
        if (m_usedCellLists == m_cellLists.size())
            AddSpareCellList();
        return m_cellLists[m_usedCellLists++].get();
    }
    void AddSpareCellList();
    // Takes candidate over as the one taken last.
    MorphCandidate& Adopt(std::unique_ptr<MorphCandidate> candidate);
    // Gives the candidate taken last back, emptied: it went into no cell.
    void DropLast();
    void InstantiateMatches(const std::vector<MorphRegexMatch>& matches);
    // Frees what a candidate owns: its entries, sequence and expression, and lets go of its numeral
    // records.
    void EmptyCandidate(MorphCandidate& candidate);
    // A copy of entries that stays in place until the next Clear, for a copy of a kept word to point at.
    std::span<const JDEntry* const> HoldMerged(std::span<const JDEntry* const> entries)
    {
        if (entries.size() > m_mergedRoom)
            NextMergedBlock(entries.size());
        const JDEntry** const held = m_mergedAt;
        for (std::size_t i = 0; i < entries.size(); ++i)
            held[i] = entries[i];
        m_mergedAt += entries.size();
        m_mergedRoom -= entries.size();
        return {held, entries.size()};
    }
    // Makes the next block with room for least entries the one HoldMerged fills.
    void NextMergedBlock(std::size_t least);
    std::string TextBetween(std::int32_t from, std::int32_t to) const;

    MorphPositionInfo& Position(std::int32_t i)
    {
        if (m_positionCount == 0)
            return NoPosition();
        if (i < 0 || i >= m_n)
            i = 0;
        return m_positions[static_cast<std::size_t>(i)];
    }
    const MorphPositionInfo& Position(std::int32_t i) const { return const_cast<MorphLattice*>(this)->Position(i); }
    static MorphPositionInfo& NoPosition();

    // The cells of one start, by length - 1: the cell's list, null for a cell never asked for. The
    // row keeps its room from text to text; the cells past the longest one asked for are null. The
    // rows of the text are the first m_n; the others are empty.
    struct CellRow {
        std::vector<CandidateList*> cells;
        std::int32_t longest = 0;
        // Whether a candidate whose first entry is marked dropped went into one of the cells: until
        // one did, the dictionary step has nothing to sweep from the row.
        bool dropped = false;
    };
    std::vector<CellRow> m_cells;
    std::span<CellRow> TextRows() { return std::span(m_cells).first(static_cast<std::size_t>(m_n)); }
    CandidateList m_empty;
    // Every candidate the text took is one of the first m_usedCandidates: in a cell, or dropped from
    // one after it went in. The others are spare, emptied, with their room: every attempt of every
    // sentence makes hundreds of candidates, kept from text to text instead of freed and made again.
    static constexpr std::size_t kMaxSpareCandidates = 4096;
    std::vector<std::unique_ptr<MorphCandidate>> m_candidates;
    std::size_t m_usedCandidates = 0;
    // The text's candidates that came to own something (NoteOwner): the only ones Clear has to
    // empty. Nearly all candidates borrow their entry and own nothing, and Clear would otherwise
    // read two cache lines of every one.
    std::vector<MorphCandidate*> m_owners;
    // Whether the candidate owns its entries, a numeral record, a word sequence or an expression.
    static bool OwnsParts(const MorphCandidate& candidate)
    {
        return (candidate.entries && !IsBorrowedChain(candidate.entries)) || candidate.numeral ||
               candidate.sequence || candidate.expression;
    }
    // Lists a candidate of the text that owns something, for Clear; call it once a candidate in a
    // cell came to own something.
    void NoteOwner(MorphCandidate& candidate)
    {
        if (OwnsParts(candidate))
            m_owners.push_back(&candidate);
    }
    // The cell lists likewise: the first m_usedCellLists are the text's.
    std::vector<std::unique_ptr<CandidateList>> m_cellLists;
    std::size_t m_usedCellLists = 0;
    // The merged entries of the text's copies of kept words (HoldMerged), in blocks that stay in
    // place and are kept from text to text: the text's fill the blocks before m_nextMergedBlock, up
    // to m_mergedAt, which has room for m_mergedRoom more in its block.
    static constexpr std::size_t kMergedBlockEntries = 1024;
    struct MergedBlock {
        std::unique_ptr<const JDEntry*[]> room;
        std::size_t size = 0;
    };
    std::vector<MergedBlock> m_mergedBlocks;
    std::size_t m_nextMergedBlock = 0;
    const JDEntry** m_mergedAt = nullptr;
    std::size_t m_mergedRoom = 0;
    // The text's position records are the first m_positionCount (none after Clear); the others are
    // spare, kept with the room of their attached words for the next, longer text.
    std::vector<MorphPositionInfo> m_positions;
    std::int32_t m_positionCount = 0;
    // Whether a position of the text was ever made a span's end: most texts have none, and the
    // search for the next one is then not walked.
    bool m_anySpanEnd = false;
    bool m_emptyInput = false;
    std::int32_t m_n = 0;
    // The dictionary step's words point into it for their surfaces: it is only replaced once the
    // lattice is cleared.
    std::string m_text;
    std::uint64_t m_textSerial = NextTextSerial();
    static std::uint64_t NextTextSerial();
    MorphLookupCache m_lookups;
    FoundCell m_foundCell;
    MorphHitWords m_hitWords;
    // The look-up cache's epoch when its look-ups were last forgotten. A list of hits made before a
    // kept record was made again may still point at the old one, freed when the sentence's look-ups
    // are: the words of a sentence whose epoch changed are not kept.
    std::uint64_t m_sentenceEpoch = 0;
    MorphHitWords::Words m_madeWords;  // room for KeepMadeWords
    // The stretch probe of each position's look-up key, worked out by BuildLattice as it fetches
    // the keys' buckets ahead, with the context and size of the key it was made for: the first
    // m_stretchAheadCount are the text's (none when the text must be split).
    struct StretchAhead {
        MorphHitWords::StretchProbe probe;
        std::uint64_t context = 0;
        std::size_t keyBytes = 0;
    };
    std::vector<StretchAhead> m_stretchAhead;
    std::size_t m_stretchAheadCount = 0;
    // The word cost rules' generation the kept words were priced under (WordCostRules::Generation).
    std::uint64_t m_rulesGeneration = 0;
    // Engaged while the lattice holds a text: its unknown words borrow the entries the process keeps.
    UnknownEntryHold m_unknownEntries;
};
