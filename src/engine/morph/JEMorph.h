#pragma once

#include "morph/MappedText.h"
#include "morph/MorphConnection.h"
#include "morph/MorphKanaTables.h"
#include "morph/MorphLattice.h"
#include "morph/MorphPathArray.h"
#include "morph/MorphSubstitution.h"
#include "morph/MorphUnknownWords.h"
#include "pipeline/EngineStages.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class JDDictSet;
namespace Kelmora {
class PluvoSubst;
}
class MorphPathArray;
class NumeralEntryMemo;
class ResultNodeParts;
struct BData;

// A stretch of the sentence as given: byte start and length.
using MorphSpan = std::pair<std::int32_t, std::int32_t>;

// The Japanese morphological analyzer: one Shift-JIS sentence into a sequence of analysis nodes with
// their dictionary entries and alternatives. Its tables load once with the engine; the same object
// analyses every sentence. Not thread-safe; not copyable.
class JEMorph : public MorphologyStage {
public:
    static constexpr int kAttempts = 3;
    static constexpr int kStallLimit = 200;

    JEMorph();
    ~JEMorph() override;
    JEMorph(const JEMorph&) = delete;
    JEMorph& operator=(const JEMorph&) = delete;

    // Remembers the set and loads, in order, the unknown-word templates, the substitution rules, the
    // kana tables, the word cost rules and the connection tables; false at the first required table
    // that fails.
    bool LoadMorphTables(DictionarySetStage& dictionaries) override;
    bool LoadMorphTables(JDDictSet& set);
    // Loads the process-wide simplified-to-traditional table (table/HanziTable.h); always true.
    bool LoadHanziTable(const MtbFile& tables) override;
    void FreeWordCostRules() override;
    void SetUnknownWordMode(int mode) override { unknownWordMode = mode; }
    int GetUnknownWordMode() const override { return unknownWordMode; }
    void SetIgnoreSpace(bool ignore) override { ignoreSpace = ignore; }
    // The first node of the analysis of text; null when no tables are loaded or three attempts found
    // no path. The caller owns the sequence (FreeNodeTree).
    BData* AnalyzeMorphemes(const std::string& text, const std::vector<BoundaryMark>& breaks) override;
    void MakeMorphemeList(JEJob& job, const BData* result) override;

    int unknownWordMode = 1;
    bool ignoreSpace = false;
    int attempt = 0;

    const MappedText& Text() const { return m_text; }
    MorphLattice& Lattice() { return m_lattice; }

    // Pre-analysis of one attempt over the text installed by MappedText::Reset: typographic quotes and
    // variable markers, leading blanks, the substitution rules (the ones without option P only from
    // the second attempt on and, with retry spans, only where a match touches one), then the working
    // text goes into the lattice with its position marks.
    void ApplyPreSubstitutions(const std::vector<BoundaryMark>& breaks, const std::vector<MorphSpan>& retrySpans);
    // Starts an attempt on sentence: source and working text become it.
    void ResetText(const std::string& sentence);
    void NormalizeInputMarks();
    // The byte offset, in the sentence as given, of the character that working character came from.
    std::uint32_t SourceOffsetOfChar(std::int32_t character) const;
    std::int32_t WorkingCharCount() const;
    // Where the search stalls at p: unknown-word candidates over the run of one character class
    // around p. Answers the run's start, or p when there is none (0 for an empty text).
    std::int32_t AddUnknownCandidates(MorphLattice& lattice, JDDictSet& set, std::int32_t p,
                                      const MorphKanaTables& tables, int mode, bool late);

    // Replaces each node of the sequence whose head or items came from a structured expression by
    // nodes of the expression's words (a content word starts a node, other words become items) and
    // drops the node's alternatives; from other nodes, drops the alternatives that hold one. Positions
    // go through the maps of the current text. Answers the new first node.
    BData* ExpandExpressionNodes(BData* first);

    // The pre-analysis rules; null until the tables are loaded.
    std::unique_ptr<SubstitutionTable> substitutionTable;

private:
    // What a case particle that opens the text costs (MorphLattice::IsLineStartParticle): dear, so
    // that a word of the same letters (でも, もし) keeps the start.
    static constexpr std::int32_t kLineStartParticleCost = 60;

    void SearchRound(MorphPathArray& paths, std::int32_t p);
    // Whether next may follow prev where the connection table refuses it: a case particle, or a binding
    // particle (は, も), after a comma. It marks the phrase before the comma, which the comma sets apart (ターミナルタイプ、
    // "$TERM"、を ... に変更します); read as an unknown word it would be copied into the English. Then
    // result holds the link, as dear as a particle that opens the text.
    bool ParticleAfterComma(const MorphCandidate& prev, const MorphCandidate& next, MorphConnectResult& result) const;
    // AnalyzeMorphemes' attempts with the particles left from before allowed as the lattice says.
    BData* AnalyzeAttempts(const std::string& text, const std::vector<BoundaryMark>& breaks);
    static constexpr std::int32_t kCommaCategory = 0xC01;  // 、 read as the comma particle
    // The words of AddUnknownCandidates' general step for the run [start, end) of class c (its text
    // in m_unknownRun) where the search stalled at p; digitFlag: the run follows an ordinal prefix
    // (its split points inside letters or digits lose their flag).
    void MakeUnknownWords(MorphLattice& lattice, std::int32_t start, std::int32_t end, std::int32_t p, int c,
                          bool digitFlag, const MorphKanaTables& tables, int mode,
                          std::vector<UnknownWordForm>& words);
    bool CollectRetrySpans(const BData* result, std::vector<MorphSpan>& spans) const;
    BData* BuildResultTree(MorphPathArray& paths);
    // An incoming link that the walk of BuildResultTree follows: its source, where the source's word
    // starts, the link's form word and whether it leads to a content word.
    struct FollowedLink {
        MorphPathEntry* from;
        std::int32_t start;
        std::uint32_t formWord;
        bool content;
    };
    // One morpheme of the path that BuildResultTree walks back over a segment: its entry, the form
    // word of the link that leaves it, where the links it follows lie in m_followedLinks and the
    // next of them, and whether one of its links completed the path at the segment's start.
    struct PathFrame {
        MorphPathEntry* head;
        std::uint32_t formWord;
        std::uint32_t firstLink;
        std::uint32_t link;
        std::uint32_t linksEnd;
        bool complete;
    };
    // The morphemes of the path being walked, its last morpheme first.
    using PathStack = std::vector<PathFrame>;
    // A node of the path's morphemes (the last one first) that ends at working character segmentEnd.
    BData* MakePathNode(std::span<const PathFrame> path, std::int32_t segmentEnd, ResultNodeParts& parts);
    // Whether variant v of a segment (its variants from firstVariant on; frames and their ends as the
    // walk lists them) reads the same words as an earlier variant of the segment.
    static bool RepeatsEarlierVariant(std::span<const PathFrame> variant, std::size_t firstVariant, std::size_t v,
                                      const std::vector<PathFrame>& frames, const std::vector<std::size_t>& ends);
    // One segment of the walk: the working character where it ends, and the paths through it that
    // become its nodes (ends into m_variantEnds, each the end of its morphemes in m_variantFrames).
    struct WalkedSegment {
        std::int32_t end;
        std::size_t firstVariant;
        std::size_t variantsEnd;
    };
    std::int32_t WorkingToSourceClamped(std::size_t working) const;
    // For every byte of the sentence as given, the start of the character that holds it: made when
    // a working text that replacements changed first needs it (most texts are not changed).
    void IndexSourceCharacters() const;
    mutable std::vector<std::uint32_t> m_sourceCharStart;
    mutable bool m_sourceIndexed = false;
    std::int32_t SourceToWorkingClamped(std::size_t source) const;
    // Null as well when reuseIfUnchanged and the pre-analysis applied no rule that the first
    // attempt skips (*unchanged then true): the attempt would repeat the first one.
    BData* RunAttempt(const std::vector<BoundaryMark>& breaks, const std::vector<MorphSpan>& retrySpans,
                      bool* unchanged = nullptr);
    // The two halves of ApplyPreSubstitutions: the rewriting of the working text, which also counts
    // m_retryRulesApplied, sets m_retryRulesHeld and lists m_keptWords, and its installation in the
    // lattice with the marks.
    void RewriteWorkingText(const std::vector<BoundaryMark>& breaks, const std::vector<MorphSpan>& retrySpans);
    void InstallWorkingText(const std::vector<BoundaryMark>& breaks);
    // Where the first attempt's result guessed words, for the second attempt's rules (kept to reuse
    // its capacity).
    std::vector<MorphSpan> m_retrySpans;
    // How many rules that only later attempts run changed the working text of this attempt.
    int m_retryRulesApplied = 0;
    // Whether the first attempt's rewriting passed over a rule that only later attempts run: without
    // one, a second attempt would repeat the first.
    bool m_retryRulesHeld = false;
    // Where the replacements of the rules with option N start in the sentence as given, and what
    // they put there.
    std::vector<std::pair<std::int32_t, std::string>> m_keptWords;
    // The "s" commands of the substitution table, compiled once each: compiling them for every
    // sentence cost more than analysing it. With each, the text its every match must hold (empty
    // when that is not known): a sentence without it is not searched. Null for a command that does
    // not compile.
    struct CompiledSubst {
        std::unique_ptr<Kelmora::PluvoSubst> command;
        std::string required;
        std::uint64_t requiredBits = 0;  // the characters of required, as RewriteWorkingText tells them
    };
    // The compiled command of a rule's text (its "s" command, a trailing g dropped), kept under the text.
    const CompiledSubst* CompiledCommand(const std::string& text);
    // CompiledCommand of the rule at that place in the table's order, remembered for the place: every
    // attempt of every sentence asks for every rule, and hashing the text each time cost more than
    // the rest of the rules' tests. A place that holds another text now is looked up again.
    const CompiledSubst* CompiledCommandOfRow(std::size_t row, const std::string& text);
    std::unordered_map<std::string, CompiledSubst> m_compiledCommands;
    std::vector<const std::pair<const std::string, CompiledSubst>*> m_rowCommands;

    MappedText m_text;
    JDDictSet* m_set = nullptr;
    MorphLattice m_lattice;
    MorphKanaTables m_kana;
    MorphConnection m_connection;
    // The following sides of one position's candidates during SearchRound (kept to reuse its capacity).
    std::vector<MorphConnectNext> m_nextSides;
    // The split points of the run AddUnknownCandidates covers, and which of them were inside a run
    // of letters or digits (kept to reuse their capacity).
    std::vector<std::int32_t> m_unknownBoundaries;
    std::vector<bool> m_unknownOpen;
    // The run AddUnknownCandidates covers and the text of its candidate at hand (kept to reuse their
    // room).
    std::string m_unknownRun;
    std::string m_unknownText;
    // The unknown words of the run at hand (kept to reuse their room), and the words of earlier runs.
    std::vector<UnknownWordForm> m_unknownWords;
    KeptUnknownWords m_keptUnknownWords;
    // The paths of the current attempt; its entries are reused from sentence to sentence.
    MorphPathArray m_paths;
    // The walk of BuildResultTree back over the paths (kept to reuse its room from sentence to
    // sentence): the entries that end the current and the next segment with the form word of the
    // link that leaves each, and the path being walked.
    std::vector<std::pair<MorphPathEntry*, std::uint32_t>> m_segmentEnds;
    std::vector<std::pair<MorphPathEntry*, std::uint32_t>> m_nextSegmentEnds;
    PathStack m_path;
    // Room for the links that the frames of the path follow, each frame's after its parent's.
    std::vector<FollowedLink> m_followedLinks;
    // The segments walked, from the last one, and the morphemes of their complete paths, one path
    // after the other (kept to reuse their room).
    std::vector<WalkedSegment> m_walkedSegments;
    std::vector<PathFrame> m_variantFrames;
    std::vector<std::size_t> m_variantEnds;
    // The source offsets of the working characters that a result's nodes looked up (kept to reuse
    // their room).
    std::vector<std::uint32_t> m_sourceOffsets;
    // The entries of numeral candidates, kept across sentences; made by the first result that needs one.
    std::unique_ptr<NumeralEntryMemo> m_numeralEntries;
};

// Whether the node's head or one of its items is a structured expression whose words are not yet
// expanded.
bool HoldsExpression(const BData& node);
// Kind words and flags of a node from its MorphBData payload.
void ApplyMorphPayload(BData& node);
// Penalties among the alternatives of one segment.
void AdjustAlternativePenalties(BData* first, const std::string& input);
// {start, end} of the node's parts whose entry has a DPOS bit of mask (every part for mask 0).
void CollectFlaggedSpans(const BData& node, std::uint32_t mask, std::vector<MorphSpan>& spans);
// The filters of the result, position by position and in this order: alternatives that split a word
// flagged 0x80 of an earlier alternative, then those that keep a stretch flagged 0x200 of an earlier
// one whole, then those whose part flagged 0x100 lies inside one part of another alternative. The
// first alternative of a position stays through the first two, the last one left through the third.
// Answers the sequence head.
BData* FilterResultAlternatives(BData* sequence);
