#pragma once

#include "analysis/BData.h"
#include "analysis/FeatureSet.h"
#include "codes/ClassCode.h"
#include "dict/SemanticFeature.h"
#include "entry/JDEntry.h"
#include "entry/JDStrList.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct PhraseNode;

// The first restriction list of entry's first pattern holds value.
bool EntryFirstPatternHas(const JDEntry* entry, std::int32_t value);

// The values a marked source span carries to the output; none when values is empty.
struct PhraseSpanData {
    std::vector<std::string> values;
};

// A phrase bound into a case slot with the cost of binding it.
struct BoundPhrase {
    PhraseNode* phrase = nullptr;
    std::int32_t cost = 0;
    bool operator==(const BoundPhrase&) const = default;
};
using BoundPhraseList = std::vector<BoundPhrase>;

// One case slot of a case frame: what it accepts and the phrases bound into it.
struct PhraseMember {
    std::int32_t slotType = 0;  // 0 or 16 a noun phrase, 33 a verb clause, 34 an adjective clause, 126/127 clauses
    JDStrList words;            // words accepted literally ("*x" matches a text ending in x)
    SemanticFeatureList slotFeatures;
    std::bitset<32> slotFlags;
    BoundPhraseList phrases;
    std::int32_t bindCost = 0;
    std::uint32_t word1 = 0;
    std::uint32_t word2 = 0;
    std::int32_t caseCount = 0;
    std::uint16_t caseCodes[6] = {};
    std::int32_t baseCost = 0;
    std::int32_t costFlag = 0;  // non-zero: an optional slot
    std::int32_t boundMark = 0;
    std::int32_t pairMode = 0;
    std::int32_t linkedSlot = 0;
    std::int32_t altSlot = 0;
    std::int32_t role = 0;
    std::int32_t causeeSlot = 0;

    // Appends {phrase, cost} (nothing for null): bindCost becomes cost for an empty slot, else grows
    // by it; bit 0 of the phrase's searchByte follows slot flag 9.
    void Bind(PhraseNode* phrase, std::int32_t cost);
    // Empties the slot and binds the one phrase.
    void RebindOne(PhraseNode* phrase, std::int32_t cost);
    // Empties the slot, binds each pair, then sets bindCost to cost.
    void Rebind(const BoundPhraseList& pairs, std::int32_t cost);
    void ClearPhrases() { phrases.clear(); }
    // bindCost back to baseCost; an optional slot costs nothing (baseCost - 12 with slot flag 15).
    void ResetBindCost();
    // The first entry of from gets to (is removed for null), later entries of from are removed;
    // true when from was bound.
    bool ReplacePhrase(const PhraseNode* from, PhraseNode* to);
    // Case code i, 0 past caseCount.
    std::int32_t GetCaseCode(std::size_t i) const
    {
        return i < static_cast<std::size_t>(caseCount) && i < 6 ? static_cast<std::int16_t>(caseCodes[i]) : 0;
    }
    bool HasCaseCode(std::int32_t code) const;
    // The first slot category, the empty category when there is none.
    SemanticFeature FirstCategory() const
    {
        return slotFeatures.Numbers().empty() ? SemanticFeature{} : SemanticFeature(slotFeatures.Numbers().front());
    }
};

// The first phrase bound into the slot, null when it binds none.
inline PhraseNode* GetMemberPhrase(const PhraseMember& member)
{
    return member.phrases.empty() ? nullptr : member.phrases.front().phrase;
}

// One case frame of a phrase's head entry.
struct PhraseCandidate {
    SemanticFeatureList features;
    const JDPattern* pattern = nullptr;  // the head entry's pattern this frame stands for
    PhraseNode* spareWord = nullptr;
    std::uint16_t code = 0;   // the frame's identification code (JSPEC)
    std::int16_t code2 = 0;   // the reading's cost as filled
    std::uint32_t requiredCount = 0;
    std::vector<PhraseMember> members;
    PhraseMember self;  // the slot through which this phrase is bound to its head
    std::uint32_t word1 = 0;
    std::uint32_t word2 = 0;
    std::bitset<32> flags;
    std::uint8_t exhausted = 0;
    std::int32_t frameCost = 0;
    SemanticFeature semantic;
    std::uint32_t frameMode = 0;

    std::uint32_t MemberCount() const { return static_cast<std::uint32_t>(members.size()); }
    // The English part of speech of the current word of the pattern's first translation into out;
    // 0 without a pattern or word.
    void GetEnglishPos(std::int32_t& out) const;
    // Flag i; false for 32 or more.
    bool TestFlag(std::size_t i) const { return i < flags.size() && flags.test(i); }
    PhraseMember* GetMemberRecord(std::size_t i) { return i < members.size() ? &members[i] : nullptr; }
    // ReplacePhrase on every slot: the first slot that held from keeps to (and gets boundMark mark
    // when mark > 0), later slots lose from. Answers that first slot, null when none held it.
    PhraseMember* ReplacePhraseInMembers(const PhraseNode* from, PhraseNode* to, std::int32_t mark);
    // In a frame of frameMode 1, the first slot whose first phrase is supplied with feature 25.
    PhraseMember* FindSupplementedMember25();
    void ResizeMembers(std::size_t n) { members.assign(n, PhraseMember{}); }
    bool PatternHas(std::int32_t value) const;
};

// The node of the dependency tree: one phrase (a head word with the particles and auxiliaries that
// follow it) over an embedded analysis node. A phrase node has two sentinel children (kind -4) with
// its real children between them; it owns its sentinels, its alternatives chain, attached, its
// particle entries, its candidates and the entries of data, but not its children, which belong to
// the analyzer's pool (DeletePhraseTree deletes them explicitly). Not copyable: CopyFrom and
// CloneForSearch copy what each is documented to.
struct PhraseNode {
    enum Kind : std::int32_t {
        kSentinel = -4,
        kRoot = -2,
        kChartPhrase = 0,
        kNew = 1,
        kSupplied = 2,
    };

    // A tree node (kind 1) with its two linked sentinels.
    PhraseNode();
    // A sentinel (kind -4) under parent, without sentinels of its own.
    explicit PhraseNode(PhraseNode* parentNode);
    ~PhraseNode();
    PhraseNode(const PhraseNode&) = delete;
    PhraseNode& operator=(const PhraseNode&) = delete;

    // The analyzer makes and frees phrases, three blocks each with their sentinels, by the ten
    // thousand in a sentence, and a phrase is too large for the general allocator's small caches:
    // their storage comes from the blocks that earlier phrases of the thread gave back
    // (FreeBlockCache).
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    PhraseNode* parent = nullptr;
    PhraseNode* prev = nullptr;
    PhraseNode* next = nullptr;
    std::int32_t kind = kSentinel;
    PhraseNode* clonedFrom = nullptr;
    PhraseNode* alternatives = nullptr;  // owned chain through next
    PhraseNode* firstSentinel = nullptr;
    PhraseNode* lastSentinel = nullptr;
    PhraseNode* prevChain = nullptr;
    PhraseNode* nextChain = nullptr;
    std::int32_t index = 0;
    std::uint32_t passWord1 = 0;
    std::uint32_t passWord2 = 0;
    std::uint16_t shortMarks = 0;
    std::uint8_t markByte = 0;
    std::bitset<64> features;
    std::uint32_t marks = 0;
    FeatureSet featureSetA;
    FeatureSet featureSetB;
    ClassCode classCode;
    std::int32_t classIndex = -1;
    std::uint16_t classFlags = 0;
    std::uint32_t classWord1 = 0;
    std::uint32_t classWord2 = 0;
    std::uint16_t subtypeLow = 0;
    std::uint16_t subtype = 0;
    std::int32_t subtypeValue = 0;
    std::uint16_t particleCount = 0;
    std::uint16_t particleCode = 0;
    std::int32_t caseCode = 0;
    std::int32_t secondCaseCode = 0;
    std::unique_ptr<JDEntry> caseEntry;
    std::int32_t prevCaseCode = 0;
    std::unique_ptr<JDEntry> prevCaseEntry;
    std::int32_t conjunctiveCode = 0;
    std::unique_ptr<JDEntry> conjunctiveEntry;
    std::int32_t complementCode = 0;
    std::unique_ptr<JDEntry> complementEntry;
    std::int32_t complementAttrCode = 0;
    std::unique_ptr<JDEntry> complementAttrEntry;
    std::int32_t innerCode2 = 0;
    std::int32_t innerCode = 0;
    std::unique_ptr<JDEntry> innerEntry;
    // The entry of a parallel particle that says a word of its own (その他の "and other"); null for
    // one that only joins (や, 及び).
    std::unique_ptr<JDEntry> parallelEntry;
    std::uint16_t tailCodes[6] = {};
    std::vector<std::int32_t> extraCodes;
    std::vector<std::unique_ptr<JDEntry>> extraEntries;
    std::int32_t extraWord = 0;
    std::vector<PhraseCandidate> candidates;
    JDTransPos headPos;
    JDTransPos casePos;
    std::uint32_t posWord = 0;
    std::uint8_t posFlag = 0;
    JDTransPos innerPos;
    JDTransPos conjunctivePos;
    JDTransPos complementPos;
    JDTransPos complementAttrPos;
    std::uint16_t transWord = 0;
    std::uint8_t learnedDiffers = 0;  // the applied learned translation is none of the pattern's own
    std::vector<JDTransPos> extraPositions;
    const void* sourceNode = nullptr;
    BData data;
    PhraseCandidate* savedFrame = nullptr;
    // The slot lists saved for savedFrame are the first savedListCount entries: the search saves
    // and restores them at every attachment, and the entries past the count keep their storage
    // for the next save.
    std::vector<BoundPhraseList> savedLists;
    std::size_t savedListCount = 0;
    std::vector<std::int32_t> savedBindCosts;
    std::uint32_t savedState = 0;
    std::uint32_t savedStateHigh = 1;  // bit 0: nothing saved
    std::uint32_t phraseClass = 0;
    std::uint32_t selected = 0;
    std::uint32_t selectedStep = 0;
    std::uint16_t childWeight = 0;
    std::int32_t boundSlotMatch = 0;
    std::int32_t boundSlotCode = 0;
    std::int32_t boundFillerCode = 0;
    std::uint16_t costMarks = 0;
    std::uint16_t secondTryState = 0;
    PhraseNode* secondTryHead = nullptr;
    // How often the search re-attached the node, counted for the search numbered reattachSearch
    // (a count of an earlier search reads as 0). Not copied.
    std::uint64_t reattachSearch = 0;
    std::int32_t reattachments = 0;
    std::uint8_t searchByte = 0;
    std::uint32_t formFlags = 0;
    // The search leaves the words of the slots out of text1 until a cost reads it (SlotText1): most
    // structures' costs read no phrase's text1.
    mutable std::string text1;
    std::string text2;
    std::string text3;
    // What BuildTexts last built the texts from: the search, the frame and its pattern. text1 begins
    // with textsFixedLength characters taken from the frame and the items alone. Not copied.
    std::uint64_t textsSearch = 0;
    const PhraseCandidate* textsFrame = nullptr;
    const JDPattern* textsPattern = nullptr;
    std::size_t textsFixedLength = 0;
    bool textsSlotWords = false;  // some slot of textsFrame has words
    mutable bool slotWordsPending = false;  // BuildFrameTexts left the slots' words out of text1
    // The pattern number of the head translation the particle choice last took, for the search,
    // frame, pattern and entry it was taken with. Not copied.
    std::uint64_t headPatternSearch = 0;
    const PhraseCandidate* headPatternFrame = nullptr;
    const JDPattern* headPatternPattern = nullptr;
    const JDEntry* headPatternEntry = nullptr;
    int headPattern = 0;
    // What the case particle's translation was last chosen from, within the search numbered
    // caseChoiceSearch: the entry, the phrase's reading and codes, whether its head is an
    // adjective, and the period word the phrase takes (its own and its head's period bits and
    // readings). The search moves a phrase from head to head far more often than that changes
    // the choice. An entry some of whose patterns read the head's text1 or needs is chosen for
    // again every time. Not copied.
    struct CaseChoiceInputs {
        const JDEntry* entry = nullptr;
        const PhraseCandidate* reading = nullptr;
        std::int32_t caseCode = 0;
        std::int32_t innerCode2 = 0;
        bool headAdjective = false;
        const char* periodText = nullptr;
        bool operator==(const CaseChoiceInputs&) const = default;
    };
    std::uint64_t caseChoiceSearch = 0;
    CaseChoiceInputs caseChoiceInputs;
    const JDEntry* caseChoiceEntry = nullptr;  // the entry caseChoiceReadsHead was worked out for
    bool caseChoiceReadsHead = true;
    PhraseNode* attached = nullptr;  // owned
    std::uint32_t stateExtra = 0;
    std::uint32_t state = 0;
    std::uint32_t stateHigh = 0;
    std::uint32_t stateWord3 = 0;
    std::uint32_t constructionCode = 0;
    std::uint16_t memberNumber = 0;
    std::uint16_t consumedMark = 0;  // set by noun generation: the phrase is placed inside another's group
    std::int32_t spanGroup = 0;  // > 0: the marked source span the phrase belongs to
    std::shared_ptr<const PhraseSpanData> spanData;  // what the span carries to the output
    std::int32_t basePenaltyCount = 0;  // the node cost charges 20 for each
    std::int32_t extraCost = 0;         // added to the node cost as it stands

    // What a structure's cost read from outside the sub-tree under a phrase, besides the sub-tree
    // itself: the phrase's own search fields, its neighbours, its head and the head's reading, and
    // the particle translations chosen for it. Two structures whose sub-trees are the same and
    // whose contexts are equal give the sub-tree the same cost.
    struct CostContext {
        const PhraseNode* parent = nullptr;
        const PhraseNode* grandparent = nullptr;
        // Of the neighbours the sub-tree's cost reads only whether they are phrases: an adverb's
        // whether one stands before it, a head's whether one stands after it. A pointer would tell
        // apart the contexts of a phrase whose new neighbour is one more dependent of its head.
        bool adverbAfterPhrase = false;
        bool beforePhrase = false;
        const void* memberRecord = nullptr;  // the head's slot that binds the phrase
        bool lastSlotBindsIt = false;
        bool groupOpen = false;  // the structure cost's group marker
        std::uint32_t parentSelected = 0;
        std::uint32_t parentState = 0;
        std::uint32_t parentStateHigh = 0;
        std::int32_t parentBoundSlotMatch = 0;
        std::uint32_t selected = 0;
        std::uint32_t phraseClass = 0;
        std::uint32_t state = 0;
        std::uint32_t stateHigh = 0;
        std::uint16_t memberNumber = 0;
        std::uint16_t costMarks = 0;
        std::uint16_t secondTryState = 0;
        std::int32_t boundSlotMatch = 0;
        std::int32_t boundSlotCode = 0;
        std::int32_t boundFillerCode = 0;
        std::int32_t caseCode = 0;
        const void* caseEntry = nullptr;
        JDTransPos casePos;
        JDTransPos headPos;
        std::uint32_t posWord = 0;
        bool operator==(const CostContext&) const = default;
    };
    // The cost the structure cost last found for the sub-tree under this phrase (the phrase and its
    // dependents), with the context it found it in and what the walk left behind: how many node
    // evaluations it counted, whether it opened a group, the phrase's member number and whether the
    // phrase fills a slot of its head. Valid (keptCostValid) while generation is the analyzer's and
    // nothing of the sub-tree changed (MarkCostChanged). Made by the first cost kept and held apart
    // from the phrase, so that the fields every walk reads stay as close together as they were.
    // Not copied.
    struct SubtreeCost {
        bool opensGroup = false;
        bool bindsParent = false;
        std::uint16_t memberNumberAfter = 0;
        std::int32_t cost = 0;
        std::int32_t evaluations = 0;
        std::uint64_t generation = 0;
        CostContext context;
    };
    std::unique_ptr<SubtreeCost> subtreeCost;
    bool keptCostValid = false;
    // What the search's particle choice last found the phrase's text1 taking from its head: the
    // head, its frame and the slot of it that binds the phrase (null when the frame has no slot
    // words). Not copied.
    const PhraseNode* textsParent = nullptr;
    const PhraseCandidate* textsParentFrame = nullptr;
    const PhraseMember* textsRecord = nullptr;
    // The search changed this phrase (attached, detached, rebound or re-read it) or a dependent of
    // it: the costs kept for its sub-tree and for every sub-tree above it lapse.
    void MarkCostChanged()
    {
        for (PhraseNode* n = this; n != nullptr && n->kind >= 0 && n->keptCostValid; n = n->parent)
            n->keptCostValid = false;
    }

    // Life cycle.
    // Deletes the particle entries and clears the particle codes, counts and tail codes.
    void Reset();
    // Back to a just-made node (kind 1): links, analysis words, sets, counts, particles, candidates
    // and positions cleared; then ResetSearchState.
    void Init();
    void ResetSearchState();
    void ResetSelection();
    // ResetSearchState, unlinks the children, leaves the parent (unless feature 2), prepares the
    // selected frame.
    void DetachForSearch();
    void ResetAndDetach();

    // Copies. CopyFrom takes the phrase's content (not links, kind, chain links, search fields,
    // state words); CloneForSearch also the search fields and re-points the candidates into the
    // copy's own head entry. target null makes a new tree node; answers the target.
    void CopyFrom(const PhraseNode& source);
    static PhraseNode* CloneForSearch(const PhraseNode& source, PhraseNode* target);

    // Particle slots; every entry stored is a fresh single copy (null for none).
    void SetCaseEntry(const JDEntry* entry) { caseEntry = Copy(entry); }
    void SetPrevCaseEntry(const JDEntry* entry) { prevCaseEntry = Copy(entry); }
    // Sets the case; a present case (not 262) moves aside to the previous case unless keepFirst.
    void SetCase(std::int32_t code, const JDEntry* entry, bool keepFirst);
    void SetSecondCase(std::int32_t code, const JDEntry* entry);
    void PromoteSecondCase();
    void SetConjunctive(std::int32_t code, const JDEntry* entry);
    void SetComplement(std::int32_t code, const JDEntry* entry);
    void SetComplementAttr(std::int32_t code, const JDEntry* entry);
    void SetInner(std::int32_t code, const JDEntry* entry);
    void SetParallel(const JDEntry* entry) { parallelEntry = Copy(entry); }
    // The entry (position) of a particle code's class; null (an empty position) for other classes.
    const JDEntry* GetParticleEntry(std::int32_t code) const;
    const JDTransPos& GetParticlePos(std::int32_t code) const;
    void AddExtraParticle(std::int32_t code, const JDEntry* entry);
    void InsertExtraParticle(std::size_t i, std::int32_t code, const JDEntry* entry);
    void SetExtraParticle(std::size_t i, std::int32_t code, const JDEntry* entry);
    void ClearExtraParticles();
    // The code of function word i (an auxiliary or particle attached after the head), 0 past the last.
    std::int32_t GetFunctionWordCode(std::size_t i) const { return i < extraCodes.size() ? extraCodes[i] : 0; }
    // Gives extra auxiliaries of class 0x2000 the built-in causative entry (and, for a Chinese target,
    // class 0x1000 the built-in ignored auxiliary).
    void FillExtraParticleEntries();

    // Candidates.
    // Inline: the search and the structure cost ask this in every step.
    PhraseCandidate* GetCurrentCandidate() { return HasCurrentCandidate() ? &candidates[selected] : nullptr; }
    const PhraseCandidate* GetCurrentCandidate() const { return HasCurrentCandidate() ? &candidates[selected] : nullptr; }
    // selected < CandidateCount(), checked in bytes as the reading's address is reckoned: the count
    // would divide by a reading's size.
    bool HasCurrentCandidate() const
    {
        return std::size_t{selected} * sizeof(PhraseCandidate) < candidates.size() * sizeof(PhraseCandidate);
    }
    std::uint32_t CandidateCount() const { return static_cast<std::uint32_t>(candidates.size()); }
    // Moves to the next selectable candidate; answers the new index (CandidateCount past the last).
    std::uint32_t NextCandidate();
    // The slot of the parent's selected frame that binds this phrase; null without a phrase parent.
    PhraseMember* FindMemberRecord() const;
    bool HasCandidateCode(std::uint16_t code) const { return !candidates.empty() && candidates.front().code == code; }
    void SaveMemberLists(const PhraseCandidate* frame);
    void RestoreMemberLists(PhraseNode& head);
    // Readies the selected frame for a search: semantic cleared, frameCost from code2, unfixed slots
    // emptied, the class and form flags computed.
    void PrepareSelectedFrame();

    // Tree.
    // Takes the node out of its sibling list: its former neighbours (each that exists) are joined,
    // its own previous, next and parent links cleared. Its children stay.
    void Unlink();
    // Takes the run first..last out of its sibling list, joins the nodes around it and clears the
    // parent of each node of the run (at most 100,000); nothing when either is null.
    static void UnlinkRange(PhraseNode* first, PhraseNode* last);
    // Links node right after this one with this node's parent; nothing for null.
    void InsertAfter(PhraseNode* node);
    // Candidate i; null when i is not below the candidate count.
    PhraseCandidate* GetCandidate(std::size_t i) { return i < candidates.size() ? &candidates[i] : nullptr; }
    // The pattern of the entry at the head's translation position; null without an entry or pattern.
    const JDPattern* GetSelectedPattern() const;
    void AddChildFirst(PhraseNode* child);
    // Links child after the last child and makes this node its parent (nothing for null).
    void AppendChild(PhraseNode* child);
    void LinkRangeFirst(PhraseNode* first, PhraseNode* last);
    PhraseNode* FirstChild() const
    {
        PhraseNode* child = firstSentinel != nullptr ? firstSentinel->next : nullptr;
        return child != nullptr && child->kind >= 0 ? child : nullptr;
    }
    PhraseNode* PrevInSentence() const;
    PhraseNode* NextInTree() const;
    static bool IsAdjacent(const PhraseNode& a, const PhraseNode& b) { return b.index == a.index || b.index == a.index + 1; }

    // The phrase that closes a label the line opens with ("arm64:"): it hangs on the root.
    static constexpr std::size_t kOpeningLabelFeature = 52;
    // Features (bits 64 and up: false, nothing set).
    bool TestFeature(std::size_t bit) const { return bit < features.size() && features.test(bit); }
    void SetFeature(std::size_t bit, bool on = true)
    {
        if (bit < features.size())
            features.set(bit, on);
    }

    // Views for generation. Indices out of range answer 0 (null, an empty position).
    PhraseCandidate* CurrentCandidate() { return GetCurrentCandidate(); }
    const PhraseCandidate* CurrentCandidate() const { return GetCurrentCandidate(); }
    // The head entry's translation at headPos; null without an entry or translation.
    const JDTrans* GetSelectedTranslation() const;
    std::size_t GetAttrItemCount() const { return data.items.size(); }
    std::int32_t GetAttrItemCode(std::size_t i) const { return i < data.items.size() ? data.items[i].code : 0; }
    const JDEntry* GetAttrItemValue(std::size_t i) const { return i < data.items.size() ? data.items[i].entry : nullptr; }
    std::int32_t GetItemOffset(std::size_t i) const { return i < data.items.size() ? data.items[i].offset : 0; }
    // The first category of the current reading minus 1; 0 without a reading or categories.
    std::int32_t GetCandidateCategory() const;
    // A real noun with a second case whose current English word is not of number kind 2.
    bool HasCountableTranslation() const;
    // A real phrase without items (and without flag 0x200) alone under the root, or under a bare
    // noun alone that the analyzer did not insert.
    bool IsBareNounAlone() const;
    const JDEntry* GetExtraEntry(std::size_t k) const { return k < extraEntries.size() ? extraEntries[k].get() : nullptr; }
    std::size_t GetExtraCount() const { return extraCodes.size(); }
    JDTransPos GetExtraPosition(std::size_t k) const { return k < extraPositions.size() ? extraPositions[k] : JDTransPos{}; }
    void SetExtraPosition(std::size_t k, const JDTransPos& pos)
    {
        if (k < extraPositions.size())
            extraPositions[k] = pos;
    }
    // Bits of the 64-bit state word (state low, stateHigh high). A bit of 64 or more is a caller's
    // error: std::out_of_range.
    bool TestStateBit(std::size_t bit) const;
    void SetStateBit(std::size_t bit);
    void ClearStateBit(std::size_t bit);

    // Predicates; the category is data.category.
    bool IsNoun() const { return (data.category & 0xF0) == 0x10; }
    bool IsCategory36() const { return data.category == 36; }
    bool IsNounLike() const { return IsNoun() || IsCategory36(); }
    bool IsBareNoun() const { return IsNoun() && particleCount == 0 && tailCodes[5] == 0; }
    bool IsVerb() const { return data.category == 33; }
    bool IsAdjective() const { return data.category == 34; }
    bool IsAdverb() const { return data.category == 48; }
    bool IsPredicate() const { return IsVerb() || IsAdjective(); }
    bool HasSubtype2() const { return subtype == 2; }
    bool IsCategoryClass5() const { return (data.category & 0xF0) == 0x50; }
    bool IsSymbolEntry() const;
    bool IsSupplemented() const { return kind == kSupplied; }
    bool IsClassGroup40() const { return (phraseClass & 0xF0) == 0x40; }
    bool IsPhraseClass65() const { return phraseClass == 65; }
    bool IsPhraseClass66() const { return phraseClass == 66; }
    bool IsPhraseClass20() const { return phraseClass == 20; }
    bool IsFinitePredicate() const { return IsPredicate() && !IsClassGroup40() && !(state & 0x10); }
    bool IsPredicativeOrBareNoun() const;
    bool IsPlainPredicate() const;
    bool ParentIsClass50Predicate() const;
    bool TestFeature9Group() const { return TestFeature(9) && (TestFeature(41) || subtype == 1 || subtype == 2); }
    bool IsFeature35OrFrame7013() const;
    bool HasDposBits(std::uint32_t mask) const;
    int GetItemMark() const;
    int GetCaseItemMark() const;
    bool IsPrefixOrAttr64() const;
    // 1, -1 or 0: whether the head's selected translation binds a noun before an English verb.
    int CheckCase71Binding() const;
    // The current element of the head's selected translation has the text attribute "*ACTIVE".
    bool IsActive() const;
    // The slot's entry has restriction 54; with flag also 52, or 53 for a bare comma-linked phrase.
    bool ConjunctiveHas54Group(bool flag) const;
    bool ComplementHas54Group(bool flag) const;
    // Where the entry of an item code (0: the head) came from; {0, -1, -1} when incomplete.
    JDOrigin GetDescriptionOrigin(std::int32_t code) const;
    // text1..text3 from the selected frame, the items' entries and the slots binding this phrase and
    // its children; nothing without a selected frame. Within one search (searchNumber, never 0) the
    // part read from the frame and the items is kept while the frame stays: the dictionary's lists
    // are not read again for every structure.
    void BuildTexts(std::uint64_t searchNumber);
    // BuildTexts in two steps, for a structure whose phrases have all had the first: the texts
    // from the frame and the items, then text1's slot words, added by SlotText1 when first asked
    // for. Nothing may change a frame, a binding or a link of the structure in between.
    // Inline while the frame's part stands: the search asks it of every phrase it costs.
    void BuildFrameTexts(std::uint64_t searchNumber)
    {
        const PhraseCandidate* frame = GetCurrentCandidate();
        if (frame == nullptr)
            return;
        if (searchNumber != 0 && textsSearch == searchNumber && textsFrame == frame && textsPattern == frame->pattern)
            text1.resize(textsFixedLength);
        else
            ReadFrameTexts(*frame, searchNumber);
        slotWordsPending = true;
    }
    const std::string& SlotText1() const;

    // Sets phraseClass from the category, the frames and the flags.
    void Classify();
    // Sets formFlags from the marks, the subtype and the particles.
    void ComputeFormFlags();

    // Entry attribute tests: the slot's entry has patterns and its first holds the restriction.
    // Inline for a phrase without the particle, as most phrases are: the structure cost asks it of
    // every phrase.
    bool ConjunctiveHas(std::int32_t value) const
    {
        return conjunctiveEntry != nullptr && EntryFirstPatternHas(conjunctiveEntry.get(), value);
    }
    bool ComplementHas(std::int32_t value) const
    {
        return complementEntry != nullptr && EntryFirstPatternHas(complementEntry.get(), value);
    }
    bool ComplementAttrHas(std::int32_t value) const;
    // 0 without a complement; 8, 5, 1 or 2 for the first code 55, 56, 57 or 58; 10 for none.
    int ComplementKind() const;

    // Small operations.
    // Cuts the phrase before item i: data.end becomes its offset and items i on go. Nothing for an
    // index at or past the items.
    void TruncateItems(std::size_t i);
    bool IsNounWithParticles(int n) const;
    std::uint32_t HeadLength() const { return data.GetHeadLength(); }
    // Keeps the node's state words when nothing is saved yet.
    void SaveState(const PhraseNode& node);
    // Writes a saved state back (keeping the node's state bit 0x10) and empties the slot.
    void RestoreState(PhraseNode& node);
    bool HasSavedState() const { return !(savedStateHigh & 1u); }

private:
    static std::unique_ptr<JDEntry> Copy(const JDEntry* entry)
    {
        return entry != nullptr ? std::unique_ptr<JDEntry>(JDEntry::ShareEntry(*entry)) : nullptr;
    }
    void MakeSentinels();
    void UnlinkChildren();
    // BuildFrameTexts for a frame whose texts are not kept: reads them from the frame's pattern and
    // the items' entries, and keeps them.
    void ReadFrameTexts(const PhraseCandidate& frame, std::uint64_t searchNumber);
};

// A node's candidate at index selected; null without one.
inline PhraseCandidate* CurrentCandidateOf(PhraseNode* node) { return node != nullptr ? node->GetCurrentCandidate() : nullptr; }
// Non-null and not a sentinel or the root (kind at least 0).
inline bool IsRealPhrase(const PhraseNode* node) { return node != nullptr && node->kind >= 0; }
// The tense a time word among the phrase's children implies: the first tense code (1 past, 2 future,
// 3 present, 4 progressive, 5 perfect, 6 perfect progressive) of a child's current reading, read in
// child order; 0 when none, at the first child without readings, or for a null phrase or sentinel.
int GetImpliedTense(const PhraseNode* phrase);
// Item codes of auxiliaries in generation's word lists: 0xD000 + k.
constexpr std::int32_t AuxItemCode(std::int32_t k) { return 0xD000 + k; }
constexpr std::int32_t AuxItemIndex(std::int32_t code) { return code - 0xD000; }
constexpr bool IsAuxItemCode(std::int32_t code) { return code >= 0xD000; }

// Pattern index of node's head entry as the node's own to change (a shared entry or pattern list is
// copied first); the readings are pointed into the changed storage. Null without such a pattern.
JDPattern* OwnHeadPattern(PhraseNode& node, std::size_t index);
// Deletes node and its following siblings up to a sentinel: children first (unless feature 2),
// alternatives, then the node.
void DeletePhraseTree(PhraseNode* node);

// The last phrase with the tag feature 9, not supplied, of span group id met walking each phrase,
// then (with flags bit kWalkBrackets) its bracket content, then its children, then its next siblings
// from root; bracket roots (kinds -2 and -5) are walked like phrases, other sentinels end a walk.
// Null when none.
constexpr unsigned kWalkBrackets = 2;
PhraseNode* FindTaggedPhrase(PhraseNode* root, std::int32_t group, unsigned flags);

// Translation picks: a new copy of the first translation of the first pattern that has a case
// element whose codes are exactly the given ones; null when none.
std::unique_ptr<JDTrans> PickTransWith(const JDEntry& entry, const std::vector<std::int32_t>& codes);
// The first translation of the first pattern without such codes (of the first pattern when all have).
std::unique_ptr<JDTrans> PickPlainTrans(const JDEntry& entry);

// Code tests.
inline bool IsCategory16Or17(std::int32_t c) { return c == 16 || c == 17; }
inline bool IsCode3076To3081(std::int32_t c) { return c >= 3076 && c <= 3081; }
bool IsOpenBracket(std::int32_t category, std::int32_t symbolType);
bool IsCloseBracket(std::int32_t category, std::int32_t symbolType);
// Minus the number of mask bits missing from value when any is missing, else the number present.
int MatchBits(std::uint32_t value, std::uint32_t mask);
std::uint32_t CodesToFormBits(const std::vector<std::int32_t>& codes);
// Some item equals text, or an item "*x" (two or more characters) equals text's end.
bool StrListMatches(const JDStrList& list, const std::string& text);
