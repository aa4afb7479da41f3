#pragma once

#include "morph/MappedText.h"
#include "morph/MorphConnection.h"
#include "morph/MorphKanaTables.h"
#include "morph/MorphLattice.h"
#include "pipeline/EngineStages.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class JDDictSet;
class MorphPathArray;
struct BData;

// A stretch of the sentence as given: byte start and length.
using MorphSpan = std::pair<std::int32_t, std::int32_t>;

// The steps of an attempt that rewrite the text and fill gaps: pre-analysis (installs the working
// text into the lattice and marks its positions) and the unknown-word step (adds guessed words where
// the search stalls and answers the position to resume from).
class MorphTextSteps {
public:
    virtual ~MorphTextSteps() = default;
    virtual void ApplyPreSubstitutions(MappedText& text, MorphLattice& lattice, const std::vector<BreakMark>& breaks,
                                       const std::vector<MorphSpan>& retrySpans) = 0;
    virtual std::int32_t AddUnknownCandidates(MorphLattice& lattice, JDDictSet& set, const std::string& text,
                                              std::int32_t p, const MorphKanaTables& tables, int mode,
                                              bool late) = 0;
};

// The Japanese morphological analyzer: one Shift-JIS sentence into a sequence of analysis nodes with
// their dictionary entries and alternatives. Its tables load once with the engine; the same object
// analyses every sentence. Not thread-safe; not copyable.
class JEMorph : public MorphologyStage {
public:
    static constexpr int kAttempts = 3;
    static constexpr int kStallLimit = 200;

    explicit JEMorph(std::unique_ptr<MorphTextSteps> steps);
    ~JEMorph() override;
    JEMorph(const JEMorph&) = delete;
    JEMorph& operator=(const JEMorph&) = delete;

    // Remembers the set and loads, in order, the unknown-word templates, the kana tables, the word
    // cost rules and the connection tables; false at the first required table that fails.
    bool LoadMorphTables(DictionarySetStage& dictionaries) override;
    bool LoadMorphTables(JDDictSet& set);
    // Loads the process-wide simplified-to-traditional table (morph/HanziTable.h); always true.
    bool LoadHanziTable(const MtbFile& tables) override;
    void FreeWordCostRules() override;
    void SetUnknownWordMode(int mode) override { unknownWordMode = mode; }
    int GetUnknownWordMode() const override { return unknownWordMode; }
    void SetIgnoreSpace(bool ignore) override { ignoreSpace = ignore; }
    // The first node of the analysis of text; null when no tables are loaded or three attempts found
    // no path. The caller owns the sequence (FreeNodeTree).
    BData* AnalyzeMorphemes(const std::string& text, const std::vector<BreakMark>& breaks) override;
    void MakeMorphemeList(JEJob& job, const BData* result) override;

    int unknownWordMode = 1;
    bool ignoreSpace = false;
    int attempt = 0;

    const MappedText& Text() const { return m_text; }
    MorphLattice& Lattice() { return m_lattice; }

private:
    void SearchRound(MorphPathArray& paths, std::int32_t p);
    bool CollectRetrySpans(const BData* result, std::vector<MorphSpan>& spans) const;
    BData* BuildResultTree(MorphPathArray& paths);
    BData* MakePathNode(const std::deque<std::pair<const MorphCandidate*, MorphPathLink>>& stack,
                        std::int32_t segmentEnd);
    std::uint32_t SourceOffset(std::int32_t character) const;
    BData* RunAttempt(const std::vector<BreakMark>& breaks, const std::vector<MorphSpan>& retrySpans);

    std::unique_ptr<MorphTextSteps> m_steps;
    MappedText m_text;
    JDDictSet* m_set = nullptr;
    MorphLattice m_lattice;
    MorphKanaTables m_kana;
    MorphConnection m_connection;
};

// Kind words and flags of a node from its MorphBData payload.
void ApplyMorphPayload(BData& node);
// Penalties among the alternatives of one segment.
void AdjustAlternativePenalties(BData* first, const std::string& input);
// {start, end} of the node's parts whose entry has a DPOS bit of mask (every part for mask 0).
void CollectFlaggedSpans(const BData& node, std::uint32_t mask, std::vector<MorphSpan>& spans);
// The filters of the result: alternatives that split a word flagged 0x80 of an earlier alternative,
// or keep a stretch flagged 0x200 whole; answers the sequence head.
BData* FilterAlternativesBySpans(BData* sequence, std::uint32_t mask);
// Drops alternatives whose part flagged 0x100 lies inside one part of another alternative.
BData* DropContainedAlternatives(BData* sequence);
