#pragma once

#include "analysis/KakariScoring.h"
#include "analysis/PhraseNode.h"
#include "analysis/passes/SpanNesting.h"
#include "dict/WordDescriptionRule.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class JDDictSet;
class PhraseSpanList;

// One ranked analysis result: an owned copy of a complete structure (a root of kind -2).
struct AnalysisResult {
    PhraseNode* tree = nullptr;
    std::int32_t cost = 0;
    bool finished = false;
};

// The sentence analyzer: builds the phrase nodes of one sentence in its phrase pool and links them
// into dependency structures. The pool holds at most kMaxPhrases phrases and kMaxNodes node indices
// per sentence; a phrase's alternatives are the node indices first..last of its slot, and each node
// index heads a continuation chain of nodes (prevChain/nextChain) whose last node currently stands
// for it. The pool owns every node it made. Not thread-safe: one analysis at a time.
class JEKakari {
public:
    static constexpr std::int32_t kMaxPhrases = 2500;
    static constexpr std::int32_t kMaxNodes = 10000;

    struct PhraseSlot {
        std::int32_t current = 0;
        std::int32_t first = 0;
        std::int32_t last = 0;
    };

    using Callback = std::function<int()>;
    static constexpr int kBracketSwitch = 9876;

    JEKakari(JDDictSet* dictSet, std::int32_t id);
    ~JEKakari();
    JEKakari(const JEKakari&) = delete;
    JEKakari& operator=(const JEKakari&) = delete;

    std::int32_t Id() const { return m_id; }
    JDDictSet* DictSet() const { return m_dictSet; }
    // The engine's dictionary set, once it is open; children made later share it.
    void SetDictSet(JDDictSet* set) { m_dictSet = set; }

    // Analyses the morph result (taking it over; a deep copy stays as MorphCopy) of text into ranked
    // results and answers the selected result's tree, or null when the sentence cannot be analysed.
    // sw 9876 analyses bracket content. Throws JEException -4000 (pool), -3000/-3001 (callback).
    PhraseNode* Analyze(const std::string& text, BData* morph, int mode, int sw, bool spansGiven,
                        bool rangesGiven, const PhraseSpanList& segments);
    // Builds the phrases of chart (taken over) with the phrase passes and searches their dependency
    // structures (SearchPool); the selected tree, or null when the passes fail or no structure could
    // be recorded. Throws JEException -3000/-3001 (callback) and -1003 (an inconsistent pool).
    PhraseNode* Search(BData* chart, int modeBits, const PhraseSpanList& segments);
    // The search over the phrases already in the pool: every phrase depends on a phrase to its right
    // or on the root; structures are built from the right end, enumerated by backtracking, costed,
    // and the cheapest MaxResults kept in order of cost (equal costs in order of discovery). A pool
    // without phrases gives one symbol phrase. Without a structure at the strict rules the search
    // relaxes them up to three times (not with caller spans, and only once with caller ranges).
    PhraseNode* SearchPool(int modeBits, const PhraseSpanList& segments);
    // Balances the brackets of nodes (taken over) and analyses each pair's content in a child;
    // answers the chart, null for an empty input.
    BData* BuildChart(BData* nodes, const PhraseSpanList& segments);

    // Results. An index outside the list selects entry 0; the selected entry is finished once.
    void SelectResult(int i);
    AnalysisResult* GetSelectedResult();
    const std::vector<AnalysisResult>& Results() const { return m_results; }
    std::int32_t SelectedIndex() const { return m_selectedResult; }
    void SetMaxResults(std::uint32_t n) { m_maxResults = n == 0 ? 1 : n; }
    std::uint32_t MaxResults() const { return m_maxResults; }
    // Costs root's structure and keeps a copy of it in list when it ranks among the MaxResults
    // cheapest and list holds no equal structure before it. With caller spans and their segmentation
    // phrase in the pool, only a structure whose first top phrase is that phrase (flag 0x400) and
    // binds all its children is considered. Answers whether
    // the search goes on: false at a cost of AcceptableCost or less and once the cost evaluations
    // reach the limit.
    bool RecordStructure(PhraseNode& root, std::vector<AnalysisResult>& list);
    // Moves the entries of list to the end of the results.
    void TakeResults(std::vector<AnalysisResult>& list);
    // Deletes the results, the pool and the root; the analyzer is ready for a new search.
    void ResetSearch();

    const BData* MorphCopy() const { return m_morphCopy; }
    // Finishes a result's structure once for generation (placeholder copulas joined, の phrases
    // restructured, topics, requests and questions marked, learned translations applied) and
    // brings MorphCopy in line with it. Nothing for null.
    void FinishResult(PhraseNode* root);
    // Hands the chart of the last search back to the caller (null when there is none).
    BData* TakeChart();
    // The chart of the last search as Disambiguate left it; null when there is none.
    const BData* Chart() const { return m_passTree; }
    const std::string& InputText() const { return m_inputText; }
    // A substring of the sentence (standard substring rules; empty past the end), valid until the next call.
    const std::string& InputSubstring(std::size_t pos, std::size_t len);
    bool BracketMode() const { return m_bracketMode; }
    void SetBracketMode(bool on) { m_bracketMode = on; }

    // Sets the progress callback here and in every child; answers the previous one.
    Callback SetCallback(Callback callback);
    // Calls the callback: 1 throws JEException -3000, 2 throws -3001.
    void PollCallback() const;
    // Replaces the word description rules by those of the dictionary set's table file (none without
    // a set or without that table).
    void LoadWordDescriptionRules();
    const WDRTable* WordDescriptionRules() const { return m_wordDescriptionRules.get(); }
    // Cleans the node sequence of a sentence (taken over) before its phrases are built: applies the
    // word description rules, marks nodes, removes competing readings (never a user dictionary's)
    // and rewrites nodes, items, entries and translations. segments: the runs of the sentence's
    // spans, null when it has none. Answers the new head (null for null).
    BData* Disambiguate(BData* sequence, const SpanRunTable* segments);
    // The number of spans that the last search's span runs entered.
    std::int32_t PassBase() const { return m_passBase; }

    // Builds the phrase pool of one sentence from its chart (taken over): cleans the chart
    // (Disambiguate, keeping the result as the pass tree), walks its positions with the caller's
    // and the segmentation's spans, treats brackets and punctuation, builds each position's phrases
    // and ends with FinishPhrases. 0 on success, -1 when a phrase could not be built; the pool
    // limits throw JEException -4000.
    int RunPhrasePasses(BData* chart, const PhraseSpanList& spans);
    // The last pass over every phrase node: counts, the time comma, bracket words, comma predicates,
    // priorities and the missing topic; then the name lists.
    void FinishPhrases();
    // Marks the phrase that closes a label the line opens with ("arm64: ..."), so that it hangs on
    // the root; nothing when the line opens with no label.
    void MarkOpeningLabel();
    // Phrase nodes and their candidates counted by the last FinishPhrases.
    std::int32_t PassPhraseCount() const { return m_passPhraseCount; }
    std::int32_t PassCandidateCount() const { return m_passCandidateCount; }
    // The cleaned chart the phrases of the last pass were built from; null before any pass.
    const BData* PassTree() const { return m_passTree; }
    // Keeps a node that a phrase refers to as its source until the pool is reset; answers it.
    BData* KeepPassNode(BData* node);
    bool SpansGiven() const { return m_spansGiven; }

    // Child analyzers of bracket contents: ids parent * 100 + 1, then the previous child's + 1.
    JEKakari& NewChild();
    void DeleteChildren();
    const std::vector<std::unique_ptr<JEKakari>>& Children() const { return m_children; }

    // A new phrase node registered in the pool. Without predecessor it opens a new phrase with a new
    // node index; with one (which must stand for the last node index, else JEException -1003) it
    // continues that node's chain under the same phrase and index. JEException -4000 when the
    // phrase or node limit is reached; a refused call registers and leaks nothing.
    PhraseNode* NewPhrase(PhraseNode* predecessor = nullptr);
    // A further alternative of node's phrase under a new node index (the phrase's last index moves
    // to it). JEException -4000 past the node limit, -1003 for a node that is not in the pool.
    PhraseNode* NewPhraseAlternative(PhraseNode& node);

    // Deletes the pool's nodes and the root; the pool is empty afterwards.
    void ResetPool();
    // Deletes the root and makes a new one (kind -2).
    void NewRoot();
    PhraseNode* GetRoot() const { return m_root.get(); }

    std::int32_t PhraseCount() const { return m_phraseCount; }
    std::int32_t LastNodeIndex() const { return m_lastNodeIndex; }
    // The pool's accessors are inline: the search steps through the pool at every step.
    const PhraseSlot* Slot(std::int32_t p) const
    {
        return p >= 0 && p < m_phraseCount ? &m_phraseSlots[static_cast<std::size_t>(p)] : nullptr;
    }
    // The node currently standing for (heading the chain of) the current index of slot p.
    PhraseNode* CurrentNode(std::int32_t p) const
    {
        const PhraseSlot* slot = Slot(p);
        return slot != nullptr ? NodeAt(slot->current) : nullptr;
    }
    PhraseNode* ChainHead(std::int32_t p) const
    {
        const PhraseSlot* slot = Slot(p);
        if (slot == nullptr || slot->current < 0 || slot->current > m_lastNodeIndex)
            return nullptr;
        return m_chainHeads[static_cast<std::size_t>(slot->current)];
    }
    PhraseNode* NodeAt(std::int32_t nodeIndex) const
    {
        return nodeIndex >= 0 && nodeIndex <= m_lastNodeIndex ? m_currentNodes[static_cast<std::size_t>(nodeIndex)] : nullptr;
    }
    // Slot p's current becomes k (-1 first, -2 last) when k lies in first..last.
    void SetCurrent(std::int32_t p, std::int32_t k);
    // The node's slot back to its first alternative; that node, null for an unreal node.
    PhraseNode* ResetPhrase(const PhraseNode* node);
    // The next alternative of node's phrase made current; null (and back to the first) past the last.
    PhraseNode* NextAlternative(const PhraseNode* node);
    // The node before node in its chain, else the current node of the phrase before (reset to its
    // first alternative, or not); null at the left end.
    PhraseNode* PreviousNode(const PhraseNode* node);
    PhraseNode* PreviousNodeNoReset(const PhraseNode* node) const;
    PhraseNode* NextNode(const PhraseNode* node) const
    {
        if (node == nullptr)
            return nullptr;
        return node->nextChain != nullptr ? node->nextChain : ChainHead(node->index + 1);
    }
    // Resets node's phrase to its first alternative and readies the root and that node for a new
    // attempt; answers the node, null for an unreal one.
    PhraseNode* PrepareStart(PhraseNode* node);
    // PreviousNode, then the same preparation of the node it answers; null when that is not real.
    PhraseNode* PreviousPrepared(const PhraseNode* node);

    // Structure cost: per top-level phrase 200 plus its node cost, stopping once bound is reached.
    std::int32_t StructureCost(PhraseNode* first, std::int32_t bound);
    // The cost of the sub-tree under node; 0 once the evaluation limit is reached. During a search,
    // which marks every phrase it changes, a sub-tree that nothing changed since its last cost, in
    // the same context, is not walked again: its kept cost is taken and its evaluations counted as
    // if it were.
    std::int32_t NodeCost(PhraseNode* node);
    // The costs kept for sub-trees (PhraseNode::subtreeCost) lapse, all at once.
    void DropKeptCosts() { ++m_costGeneration; }
    // What the walk over one node's children carries from one dependency cost to the next.
    struct DependencyWalk {
        int walkFlag = 0;           // set by the node's case-slot penalty
        int walked = 0;             // children costed so far
        int memberRun = 0;          // member children in a row so far
        bool earlierState = false;  // an earlier sibling's reading was in a second try
        bool commaCounted = false;
        // Noun-like children with a case particle, the first kRememberedCases of them. Every node
        // cost makes a walk: no allocation, and only the first caseSiblingCount entries are set.
        static constexpr std::size_t kRememberedCases = 19;
        std::array<const PhraseNode*, kRememberedCases> caseSiblings;
        std::size_t caseSiblingCount = 0;
    };
    // The cost of child depending on head, previous being the sibling walked before it.
    std::int32_t DependencyCost(PhraseNode* head, PhraseNode* child, PhraseNode* previous, DependencyWalk& walk);
    std::int32_t DependencyCost(PhraseNode* head, PhraseNode* child, PhraseNode* previous)
    {
        DependencyWalk walk;
        return DependencyCost(head, child, previous, walk);
    }
    // Set by a node whose conjunctive particle opens a group, for its dependents' costs.
    bool PendingGroupMarker() const { return m_pendingGroup; }

    // The terms of a dependency's cost that read the head, the dependent and their readings alone.
    struct PairCost {
        std::int32_t cost = 0;
        std::int8_t unboundRelation = 0;  // for a dependent that fills no slot, on an adjective or a walk flag
        // The rules that read around the pair and may apply to it: most pairs are asked none.
        std::uint32_t rules = 0;
        static constexpr std::uint32_t kCaseSibling = 1u << 0;
        static constexpr std::uint32_t kTopic = 1u << 1;
        static constexpr std::uint32_t kCommaTeForm = 1u << 2;
        static constexpr std::uint32_t kGroupParticle = 1u << 3;
        static constexpr std::uint32_t kCaseParticle = 1u << 4;
        static constexpr std::uint32_t kComma = 1u << 5;
        static constexpr std::uint32_t kFlag10 = 1u << 6;
        static constexpr std::uint32_t kSlotFlag26 = 1u << 7;
        static constexpr std::uint32_t kAdverb = 1u << 8;
        static constexpr std::uint32_t kThan = 1u << 9;
        static constexpr std::uint32_t kAttributive = 1u << 10;
        static constexpr std::uint32_t kSubject = 1u << 11;
        static constexpr std::uint32_t kConditionInClause = 1u << 12;
        static constexpr std::uint32_t kMemberPenalty = 1u << 13;  // the unbound dependent's penalty, not in cost
    };
    PairCost ComputePairCost(const PhraseNode& head, const PhraseNode& child, const PhraseCandidate& reading, bool member) const;
    // The pair's terms, kept for the search: a structure is costed walk after walk, and most of its
    // dependencies were costed in the structures before it.
    const PairCost& DependencyPairCost(const PhraseNode& head, const PhraseNode& child, const PhraseCandidate& reading, bool member);
    const PairCost& RefillPairCost(const PhraseNode& head, const PhraseNode& child, const PhraseCandidate& reading, bool member,
                                   std::size_t at, std::uint64_t key, std::uint64_t cases);

    // Dependency scoring: whether filler can depend on owner by filling one case slot of owner's
    // selected frame; 1 with the accepted fills appended to work.slotFills, 0 when no slot takes it
    // (nothing appended).
    int AttachToFrame(PhraseNode& filler, PhraseNode& owner, AttachmentWork& work);
    int AttachByCase(PhraseNode& filler, PhraseNode& owner, int skipSlot, const ScoringContext& context,
                     AttachmentWork& work);
    // Places filler and the phrases bound in frame's usable slots (at most 10 slots and rows) on the
    // assignment of lowest total; 1 with the fills recorded, 0 when none is below 999.
    int ReassignSlots(PhraseNode& filler, PhraseNode& owner, PhraseCandidate& frame, int skipSlot, int skipSlot2,
                      const ScoringContext& context, AttachmentWork& work);
    // Entry points of the attachment rules: each scores one slot of owner's selected frame with a
    // zeroed context and records the fill (saving the frame's bindings on filler) when it is taken.
    // The first slot of a noun type; 1 or 0.
    int AttachFirstSlot(PhraseNode& owner, PhraseNode& filler, AttachmentWork& work);
    // The last slot when it is strict (flag 23) or a free clause slot that takes filler; 1, else
    // what AttachToFrame answers.
    int AttachLastSlot(PhraseNode& filler, PhraseNode& owner, AttachmentWork& work);
    // The free first slot of a frame whose second slot is bound; 1, 0, or -1 for a particle that
    // refuses the slot outright.
    int AttachHeadSlot(PhraseNode& filler, PhraseNode& owner, AttachmentWork& work);
    // A free slot without case codes, from the last; 1 or 0.
    int AttachFreeSlot(PhraseNode& filler, PhraseNode& owner, AttachmentWork& work);
    // The last free slot; 1 or 0.
    int AttachLastFreeSlot(PhraseNode& filler, PhraseNode& owner, AttachmentWork& work);
    // As AttachLastFreeSlot, refusing a phrase of class 20 without an exact fit; 2, 1 for a frame
    // without slots, 0.
    int AttachLastFreeSlotClass20(PhraseNode& filler, PhraseNode& owner, AttachmentWork& work);
    // The self slot of owner's frame by the categories of the two patterns; 2, 1 when owner's
    // pattern has no case-element record, -1 when refused.
    int AttachSelfSlot(PhraseNode& filler, PhraseNode& owner, AttachmentWork& work);

    std::int32_t ScoreDependency(PhraseNode& filler, PhraseNode* owner, PhraseMember& slot, int slotIndex,
                                 const ScoringContext& context, SlotFill& fill);
    bool CanFill(PhraseNode& filler, PhraseNode* owner, PhraseMember& slot, int slotIndex, SlotFill& fill);
    std::int32_t ScoreCaseMatch(PhraseNode& filler, PhraseNode* owner, PhraseMember& slot, int slotIndex,
                                const ScoringContext& context, SlotFill& fill);
    std::int32_t ScoreClauseFiller(PhraseNode& filler, PhraseMember& slot, SlotFill& fill);
    // The slot kind the filler may take (16 a noun, 126/127 clauses), 0 for none; clause is set for a
    // noun standing for the clause before it.
    int SlotTypeMatch(PhraseNode& filler, const PhraseMember& slot, int& clause);
    // 1 when the slot's words name the filler's head, -1 when they do not and the slot has no
    // categories to fall back on, 0 otherwise.
    int MatchSlotWords(const PhraseNode& filler, const PhraseMember& slot);

    // Steps of the search. SearchStep attaches the phrases from start leftwards, backtracking where a
    // phrase finds no head; false when nothing is left to try or the step limit is reached.
    bool SearchStep(PhraseNode* start, PhraseNode* right, int modeBits, PhraseNode*& lastOut);
    // Detaches node and the attached phrases to its right until one can try another head, its second
    // try, another reading or another alternative; that node with its right context in rightOut,
    // null when nothing is left. JEException -1003 when a node is not its head's first child.
    PhraseNode* Backtrack(PhraseNode* node, PhraseNode*& rightOut);
    void ApplyAttachment(PhraseNode& phrase, AttachmentWork& work);
    // The first acceptable head among start and its ancestors (flags: 1 skip start, 2 allow closed
    // heads, 4 a head with feature 1 must hang on the root, 8 prefer a comma head or a top phrase,
    // 0x10 allow attached heads); the unreal node where the walk ended when none is acceptable.
    PhraseNode* FindHeadCandidate(PhraseNode* start, int flags, PhraseNode* phrase);
    // The next ancestor of candidate whose dependency types meet phrase's (any at relaxed levels).
    // Inline: the head searches ask it at every step up the tree.
    PhraseNode* NextHeadCandidate(PhraseNode* candidate, PhraseNode* phrase) const
    {
        if (candidate == nullptr)
            return nullptr;
        for (PhraseNode* parent = candidate->parent; parent != nullptr; parent = parent->parent)
            if (!IsRealPhrase(parent) || phrase == nullptr || PassesTypeTest(*parent, *phrase))
                return parent;
        return nullptr;
    }
    // Where a head walk begins: start itself when it may be tried (flag 1 not set) and its types meet
    // phrase's, else the next candidate above it.
    PhraseNode* FirstHeadCandidate(PhraseNode* start, int flags, PhraseNode* phrase) const
    {
        return !(flags & 1) && PassesTypeTest(*start, *phrase) ? start : NextHeadCandidate(start, phrase);
    }
    // Builds the texts of every phrase of the structure and chooses the particle translations its
    // cost reads.
    void ChooseTreeParticleTranslations(PhraseNode& root);
    // Chooses the particle and auxiliary translations that only the English reads, for a structure
    // about to be kept.
    void ChooseTreeGeneratedTranslations(PhraseNode& root);

    // The head of phrase: 0 with work.head set, 1 when the current reading has none (backtrack), 2
    // when no head is in reach. JEException -1003 for a phrase of a negative class.
    int ChooseHead(PhraseNode& phrase, PhraseNode* right, int modeBits, AttachmentWork& work);
    bool CanDependOnSpan(std::int32_t code, const PhraseNode& phrase) const;
    // The current reading asks no form flag the phrase lacks (or none is asked from relaxation
    // level 2 on). Inline: every head choice asks it.
    bool ReadingNeedsMet(const PhraseNode& phrase) const
    {
        const PhraseCandidate* reading = phrase.GetCurrentCandidate();
        if (reading == nullptr || reading->word1 == 0 || relaxLevel >= 2)
            return true;
        return (reading->word1 & ~phrase.formFlags) == 0;
    }
    PhraseNode* AttachToMarked(PhraseNode& phrase, PhraseNode* right, AttachmentWork& work);
    PhraseNode* FirstAncestorWithFlags(PhraseNode* node, std::uint32_t mask) const;
    // 81 to 87 for a conjunction by its first reading's code, 0 for another phrase.
    int ParallelMarker(const PhraseNode& phrase) const;
    // 32767 for a shared category, 5 for categories with a common row, else 0.
    int SemanticSimilarity(const PhraseNode& a, const PhraseNode& b) const;
    // How firmly the structure closes after c: 0 to 9, 1000 before a head that ends a sentence part.
    int BoundaryStrength(PhraseNode* c);
    PhraseNode* SimilarCandidate(PhraseNode& phrase, PhraseNode* right, int threshold, int flags, int* scoreOut,
                                 PhraseNode* reference);
    PhraseNode* FindSameClassHead(PhraseNode& phrase, PhraseNode* right, int threshold);
    PhraseNode* ParallelHead(PhraseNode& phrase, PhraseNode* right);
    // Head finders: the first (or, for FindLastFiniteHead, the last) candidate from start upwards
    // that passes the finder's test; null when none does.
    PhraseNode* FindPredicateHead(PhraseNode& phrase, PhraseNode* start);
    PhraseNode* FindVerbHead(PhraseNode& phrase, PhraseNode* start);
    PhraseNode* FindFiniteHead(PhraseNode& phrase, PhraseNode* start, int flags);
    PhraseNode* FindLastFiniteHead(PhraseNode& phrase, PhraseNode* start, int flags);
    PhraseNode* FindNominalHead(PhraseNode& phrase, PhraseNode* start, int flags);
    // The last noun of the list that the nominal head start begins, which a modifier of start
    // speaks of as a whole; start itself when it begins none.
    PhraseNode* ExtendNominalHead(PhraseNode& phrase, PhraseNode* start);

    std::int32_t relaxLevel = 0;
    PhraseNode* relaxedRoot = nullptr;
    std::int32_t backtrackCount = 0;
    // The owner whose nominal slot could not take a clause back; the search reads it.
    PhraseNode* pendingOwner = nullptr;
    BData* openBracketNode = nullptr;
    BData* closeBracketNode = nullptr;
    std::int32_t stepCount = 0;
    // Set by the phrase passes when the span list holds a span whose flag is 0.
    bool hasUnflaggedSegment = false;
    // The separator symbols of the last pass, by their span number minus PassBase minus 1.
    std::vector<const BData*> passNodes;

private:
    // Makes room for node index m_lastNodeIndex + 1 (null, as ResetPool leaves an index).
    void GrowNodeIndices();
    // Rule handlers of ChooseHead: each answers the head, null for none, or the phrase itself when
    // it decides nothing.
    int ChooseHeadByRules(PhraseNode& phrase, PhraseNode* right, int modeBits, AttachmentWork& work);
    int Decide(PhraseNode& phrase, PhraseNode* head, AttachmentWork& work);
    bool CheckReadingMarks(PhraseNode& phrase, AttachmentWork& work);
    PhraseNode* ParticleHead(PhraseNode& phrase, PhraseNode* right, PhraseNode* h, AttachmentWork& work);
    PhraseNode* FallbackHead(PhraseNode& phrase, PhraseNode* h, AttachmentWork& work);
    PhraseNode* MoHead(PhraseNode& phrase, PhraseNode* right, PhraseNode* h, AttachmentWork& work);
    PhraseNode* KindEightHead(PhraseNode& phrase, PhraseNode* right, PhraseNode* h, AttachmentWork& work);
    PhraseNode* NoHead(PhraseNode& phrase, PhraseNode* right, PhraseNode* h, AttachmentWork& work);
    PhraseNode* ToHead(PhraseNode& phrase, PhraseNode* right, PhraseNode* h, AttachmentWork& work);
    PhraseNode* KaraHead(PhraseNode& phrase, PhraseNode* right, PhraseNode* h, AttachmentWork& work);
    PhraseNode* YaHead(PhraseNode& phrase, PhraseNode* right, PhraseNode* h, AttachmentWork& work);
    PhraseNode* LastFiniteHead(PhraseNode& phrase, PhraseNode* right, PhraseNode* h, AttachmentWork& work);
    PhraseNode* KaHead(PhraseNode& phrase, PhraseNode* right, PhraseNode* h, AttachmentWork& work);
    PhraseNode* FeatureElevenHead(PhraseNode& phrase, PhraseNode* right, PhraseNode* h, AttachmentWork& work);
    PhraseNode* SubtypeTwoHead(PhraseNode& phrase, PhraseNode* right, PhraseNode* h, AttachmentWork& work);
    PhraseNode* CommaHead(PhraseNode& phrase, PhraseNode* right, PhraseNode* h, AttachmentWork& work);
    PhraseNode* Comma3Head(PhraseNode& phrase, PhraseNode* right, PhraseNode* h, AttachmentWork& work);
    PhraseNode* DefaultHead(PhraseNode& phrase, PhraseNode* h, AttachmentWork& work);
    PhraseNode* NounLikeHead(PhraseNode& phrase, PhraseNode* h, AttachmentWork& work);
    PhraseNode* PredicateHead(PhraseNode& phrase, PhraseNode* h, AttachmentWork& work);
    PhraseNode* AdverbialHead(PhraseNode& phrase, PhraseNode* h);
    PhraseNode* BareNounHead(PhraseNode& phrase, PhraseNode* h);
    PhraseNode* InterrogativeHead(PhraseNode& phrase);
    PhraseNode* CopulaHead(PhraseNode& phrase, PhraseNode* h, AttachmentWork& work);
    PhraseNode* KotoHead(PhraseNode& phrase, PhraseNode* h, AttachmentWork& work);
    PhraseNode* EmbeddedHead(PhraseNode& phrase, PhraseNode* h, AttachmentWork& work);
    PhraseNode* ConnectedHead(PhraseNode& phrase, PhraseNode* h, AttachmentWork& work);
    // The test is a template argument, not a std::function: the head searches ask it of every
    // candidate up the tree at every search step. Used in the head finders' source only.
    template <typename Test>
    PhraseNode* FindHead(PhraseNode& phrase, PhraseNode* start, int flags, const Test& test, bool closedTest, bool last);
    bool IsFiniteHead(PhraseNode& c, int flags);
    // phrasePrefixLike: whether phrase itself reads as a prefix (code 0x7001 or 0x7008), which the
    // caller reads once for all the candidates it tries.
    bool AcceptableHead(PhraseNode& candidate, int flags, PhraseNode& phrase, bool phrasePrefixLike) const;
    // Inline: every step of the search asks it of each head candidate up the tree.
    bool PassesTypeTest(const PhraseNode& candidate, const PhraseNode& phrase) const
    {
        if (candidate.featureSetA.IsEmpty() || phrase.featureSetA.IsEmpty() ||
            FeatureSet::Intersects(candidate.featureSetA, phrase.featureSetA))
            return true;
        return hasUnflaggedSegment ? relaxLevel >= 3 || (relaxLevel >= 2 && !IsRealPhrase(&candidate)) : relaxLevel >= 2;
    }
    void DetachFromHead(PhraseNode& node);
    PhraseNode* RightContextOf(PhraseNode& node);
    // NodeCost without a kept cost: walks the sub-tree and, during a search, keeps what it found.
    std::int32_t WalkNodeCost(PhraseNode* node);
    // What the cost of node's sub-tree reads from outside it, as it stands, into context.
    void ReadCostContext(const PhraseNode& node, PhraseNode::CostContext& context) const;
    // Whether context holds what the cost of node's sub-tree reads from outside it, as it stands.
    bool SameCostContext(const PhraseNode& node, const PhraseNode::CostContext& context) const;
    // The particle choice of ChooseTreeParticleTranslations for node and the phrases under it.
    void ChooseParticleTranslationsUnder(PhraseNode& node);
    // The same with TextsInputsStand(node) told (textsStand; false outside a search).
    void ChooseParticleTranslationsUnder(PhraseNode& node, bool textsStand);
    // The slot of node's head that brings its words into node's text1: null when the head's frame
    // (headFrame, the head's current reading) has no slot words.
    static const PhraseMember* TextsRecord(const PhraseNode& node, const PhraseCandidate* headFrame)
    {
        return headFrame != nullptr && node.parent->textsSlotWords ? node.FindMemberRecord() : nullptr;
    }
    // Nothing under node (a phrase) changed since the last structure costed, and its text1 takes the
    // same slot words from the same head and frame as when its dependents last chose. Inline: the
    // search asks it of every phrase of every structure.
    bool TextsInputsStand(const PhraseNode& node) const
    {
        if (!node.keptCostValid || node.subtreeCost->generation != m_costGeneration || node.textsParent != node.parent)
            return false;
        const PhraseCandidate* headFrame = IsRealPhrase(node.parent) ? node.parent->GetCurrentCandidate() : nullptr;
        return node.textsParentFrame == headFrame && node.textsRecord == TextsRecord(node, headFrame);
    }

    std::int32_t m_id;
    JDDictSet* m_dictSet;
    std::string m_inputText;
    std::string m_substring;
    bool m_bracketMode = false;
    bool m_spansGiven = false;
    bool m_spansBindStructure = false;  // caller spans and a segmentation phrase (flag 0x400) in the pool
    bool m_rangesGiven = false;
    std::int32_t m_passBase = 0;
    std::unique_ptr<WDRTable> m_wordDescriptionRules;
    Callback m_callback;
    std::vector<std::unique_ptr<JEKakari>> m_children;
    BData* m_morphCopy = nullptr;
    BData* m_passTree = nullptr;  // the cleaned chart of the last search, kept while its phrases refer to it
    std::vector<BData*> m_passNodeList;  // copies of source nodes made by the phrase passes
    std::int32_t m_passPhraseCount = 0;
    std::int32_t m_passCandidateCount = 0;
    std::vector<AnalysisResult> m_results;
    std::uint32_t m_maxResults = 1;
    std::int32_t m_selectedResult = 0;
    // The pool's slots and node indices grow as phrases are made, up to kMaxPhrases and kMaxNodes,
    // and keep their room from sentence to sentence: a child analyzer of a bracket pair holds a few
    // phrases, and making the whole pool for each cost more than analysing them.
    std::vector<PhraseSlot> m_phraseSlots;
    std::vector<PhraseNode*> m_chainHeads;
    std::vector<PhraseNode*> m_currentNodes;
    std::int32_t m_phraseCount = 0;
    std::int32_t m_lastNodeIndex = -1;
    std::unique_ptr<PhraseNode> m_root;
    std::int32_t m_costDepth = 0;  // nesting of node cost evaluations in one structure cost
    std::string m_childTexts;      // the node cost's list of its children's words
    AttachmentWork m_stepWork;     // what the search step's attachment does, reused from step to step
    // A head rule's trial attachment to one candidate, emptied for each trial: the rules try one
    // candidate after another at every search step, and a work record of their own would allocate
    // its fill list anew each time.
    AttachmentWork m_trialWork;
    AttachmentWork& FreshTrialWork()
    {
        m_trialWork.Reset();
        return m_trialWork;
    }
    std::vector<SlotFill> m_reassignFills;  // the fills a slot reassignment scores, row after row
    bool m_pendingGroup = false;
    // The pair terms kept for the search, one slot for each hash of the pair; a slot of another
    // search or another pair is costed afresh.
    struct PairCostSlot {
        std::uint64_t search = 0;
        const PhraseNode* head = nullptr;
        const PhraseNode* child = nullptr;
        std::uint64_t key = 0;    // the head's reading, the dependent's reading, whether it fills a slot
        std::uint64_t cases = 0;  // the head's case and the dependent's
        PairCost pair;
    };
    static constexpr unsigned kPairCostBits = 12;
    static constexpr std::size_t kPairCostSlots = std::size_t{1} << kPairCostBits;
    std::vector<PairCostSlot> m_pairCosts;
    PairCost m_pairScratch;
    std::uint64_t m_costGeneration = 1;  // sub-tree costs kept under another number have lapsed
    bool m_keepCosts = false;            // a search is costing structures: sub-tree costs are kept
    std::int32_t m_unkeptCosts = 0;      // node costs that read a phrase outside their sub-tree
    std::uint64_t m_searchNumber = 0;  // process-wide number of the current search (what nodes keep for it)
};

// Brings the morph result sequence from head in line with a finished tree in three walks: the
// readings the phrases were built from are kept, the ambiguous の items settled, the chosen head
// translations carried into the morph nodes. Answers the new head.
BData* UpdateMorphCopy(const PhraseNode& root, BData* head);
// Deletes a structure that a result owns (nothing for null).
void DeleteStructure(PhraseNode* root);

// Gives node an (empty) head entry, runs the phrase attributes and makes it a symbol phrase
// (category 224, embedded kind 25). Answers node.
PhraseNode* MakeSymbolPhrase(JEKakari& analyzer, PhraseNode& node);
// A new noun phrase (kind 2, category 16) at a source position for an English word, outside the
// pool (the caller owns it); with dependent, that node becomes its first child.
PhraseNode* MakeInsertedNounPhrase(const JDEWord& word, const std::vector<std::int32_t>& codes,
                                   const SemanticFeatureList& features, std::uint32_t position,
                                   PhraseNode* dependent);
// An entry with one pattern (the given categories) and one translation of one element: a copy of
// the word with the codes; stamped with the built-in origin.
std::unique_ptr<JDEntry> NewWordEntry(const JDEWord& word, const std::vector<std::int32_t>& codes,
                                      const SemanticFeatureList& features);

// Entry helpers.
// The English word of the current element of pattern's first translation; null when none.
const JDEWord* CurrentEnglishWord(const JDPattern& pattern);
// 1 for a digit, -1 for "$", "%", "+", "-", ".", "/" and "\\", 0 otherwise.
int ClassifyNumberChar(int c);
// The text's length when it holds only digits, "?" and "-"; 0 for an empty text or any other.
std::size_t NumberTokenLength(const std::string& text);
// Stamps the built-in origin on the entry and each of its patterns.
void StampEntryOrigin(JDEntry& entry);
// Collects the translations of patterns first..last into the first, then copies the n patterns
// after last down behind the first (the patterns between are dropped).
void MergePatterns(JDEntry& entry, std::size_t first, std::size_t last, std::size_t n);
// Drops the first two elements of a translation; its current element moves down by 2 (0 when outside).
void DropLeadingElements(JDTrans& trans);
