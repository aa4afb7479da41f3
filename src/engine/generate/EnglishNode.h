#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class JDEWord;
class JDTransElem;
struct BData;
struct PhraseNode;
struct PhraseSpanData;

// A byte range {start, end} of the sentence source.
struct SourceSpan {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    bool operator==(const SourceSpan&) const = default;
};

// The node of the English output tree. Inner nodes (kinds 1-18) are clauses and phrases, word
// nodes (kinds 64-127) carry an English word; every node may point back to the phrase node it
// renders. A node owns its children, its two child-list sentinels (kind -3) and its copy of the
// dictionary element; the phrase nodes it points to belong to the analyzer. Operations treat a
// null argument or a missing neighbour as nothing to do; sibling walks stop after 100,000 steps.
// Not copyable; not thread-safe.
struct EnglishNode {
    enum Kind : std::int32_t {
        kSentinel = -3,
        kS = 1, kCC = 2, kRC = 3, kSC = 4, kSUBJP = 5, kVP = 6, kCP = 7, kNP = 8, kAP = 9, kAP_SIMPLE = 10,
        kDMP = 11, kDP = 12, kPP = 13, kPOSTP = 14, kPARAP = 15, kSYMP = 16, kNULLP = 17, kPARENP = 18,
        kN = 65, kPN = 66, kI = 67, kDPN = 68, kIPN = 69, kAUX = 70, kV = 71, kBE = 72, kDO = 73, kHAVE = 74,
        kA = 75, kD = 76, kDPT = 77, kP = 78, kPOST = 79, kPARA = 80, kDEF = 81, kINDEF = 82, kDM = 83,
        kR = 84, kRP = 85, kRI = 86, kRD = 87, kDSM = 88, kQ = 89, kQN = 90, kQI = 91, kQA = 92, kQD = 93,
        kPERIOD = 94, kFIX = 95, kNONE = 96, kCOMMA = 97,
    };
    static constexpr int kMaxSiblingSteps = 100000;
    static constexpr int kMaxChainDeletes = 1000;

    // A node of that kind; any kind but -3 gets its empty child list.
    explicit EnglishNode(int nodeKind);
    // A word node of kind 64 + (class & 63) with a copy of text.
    EnglishNode(const char* wordText, int nodeClass);
    // The same, rendering itemCode of phrase (a phrase that cannot be rendered is not stored).
    EnglishNode(const char* wordText, int nodeClass, PhraseNode* phrase, int item);
    ~EnglishNode();
    EnglishNode(const EnglishNode&) = delete;
    EnglishNode& operator=(const EnglishNode&) = delete;

    // Back to a just-made node of kind k: every link and field cleared; the child list made anew
    // unless k is -3. The previous children are not freed (Clear does that).
    void Init(int k);
    // Frees the children (recursively), the element copy, the codes and the text.
    void Clear();

    // Tree editing; each answers the node it linked (or the argument, unchanged, when it could not).
    EnglishNode* InsertAfter(EnglishNode* node);
    EnglishNode* InsertBefore(EnglishNode* node);
    EnglishNode* InsertRunAfter(EnglishNode* first, EnglishNode* last);
    EnglishNode* PrependChild(EnglishNode* node);
    EnglishNode* AppendChild(EnglishNode* node);
    void PrependChildren(EnglishNode* first, EnglishNode* last);
    // Takes the node out of its sibling list; its children stay. Answers the node.
    EnglishNode* Unlink();

    bool IsWord() const { return (kind & 64) != 0; }
    bool IsReal() const { return kind >= 0; }
    // The owner of the sibling list the node is in, found through the first sentinel; null when
    // the walk ends at null.
    EnglishNode* GetParent() const;
    // The first child (the last sentinel when there is none); null for a sentinel.
    EnglishNode* FirstChild() const;
    EnglishNode* LastChild() const;
    EnglishNode* FirstLeaf();
    const JDEWord* GetEWord() const;
    // Keeps a deep copy of elem (null clears).
    void SetTransElem(const JDTransElem* elem);
    void ClearTransElem();
    PhraseNode* SetSourcePhrase(PhraseNode* phrase);
    void SetSource(PhraseNode* phrase, int item);
    void SetRelatedPhrase(PhraseNode* phrase);
    // number = n; 1 is ignored while feature 16 is set.
    void SetNumber(int n);
    int SetCode(int v) { return code = v; }
    int SetFormKind(int v) { return formKind = v; }
    int SetDegree(int v) { return degree = v; }
    // Flag bits 0-31 (formFlags). SetFlag throws std::out_of_range for a larger number; TestFlag
    // answers false for one.
    void SetFlag(std::size_t i);
    bool TestFlag(std::size_t i) const { return i < formFlags.size() && formFlags.test(i); }
    // Feature bits 0-63; larger numbers set nothing and test false.
    void SetFeature(int i);
    bool TestFeature(int i) const;
    // The source span of a word from its own phrase; of any other node the union over its
    // descendants that render a whole phrase; {0, 0} when nothing contributes.
    SourceSpan GetSourceSpan() const;

    std::int32_t wordNumber = -1;
    std::int32_t kind = 0;
    EnglishNode* parent = nullptr;
    EnglishNode* firstChild = nullptr;
    EnglishNode* lastChild = nullptr;
    EnglishNode* next = nullptr;
    EnglishNode* prev = nullptr;
    PhraseNode* sourcePhrase = nullptr;
    std::int32_t itemCode = 0;
    PhraseNode* relatedPhrase = nullptr;
    const BData* openQuote = nullptr;
    PhraseNode* closeQuote = nullptr;
    std::string text;
    std::unique_ptr<JDTransElem> transElem;
    std::vector<std::int32_t> attrCodes;
    std::int32_t wordClass = 0;
    std::int32_t code = 0;
    std::int32_t caseCode = 0;
    std::int32_t person = 0;
    std::int32_t gender = 0;
    std::int32_t number = 0;
    std::int32_t numberKind = 0;
    std::int32_t wordAttr = 0;
    std::int16_t anFlag = 0;
    std::int32_t formKind = 0;
    std::int32_t degree = 0;
    // Article wishes of a noun group or word: bit 0 no "a", bit 1 no "the", bit 2 the article not
    // forbidden is required; 0x100 from the dictionary, 0x200 a request, 0x400 the topic or relative
    // rule, 0x800 the context rule.
    std::int32_t articleFlags = 0;
    std::bitset<32> formFlags;
    std::bitset<64> features;
    EnglishNode* referent = nullptr;
    PhraseNode* markPhrase = nullptr;
    PhraseNode* anchorPhrase = nullptr;
    // The span marks of the output: the span data of the group the word opens and the tag phrase
    // of the group it closes.
    std::shared_ptr<const PhraseSpanData> spanData;
    PhraseNode* tagPhrase = nullptr;
};

// Frees first and the nodes after it up to last (at most 1,000); nothing when either is null.
void DeleteEnglishChain(EnglishNode* first, EnglishNode* last);
// Takes the run first..last out of its list; the neighbours are joined.
void UnlinkEnglishRun(EnglishNode* first, EnglishNode* last);
// True for a phrase node that English nodes may point to: not null, index >= 0 or -2.
bool IsRenderablePhrase(const PhraseNode* phrase);
// The span of a phrase node's head word: from its analysis node's start to its first item (or its
// end).
SourceSpan PhraseHeadSpan(const PhraseNode& phrase);

// The groups (kind PARENP) one generation run has made of quoted text, each with the bracket chain
// it renders. Quoted text is generated wherever its phrase is, so that a trial the generator throws
// away cannot use it up; where the sentence keeps more than one group of the same chain, the first
// one in the tree stays and the others go. Groups deleted meanwhile leave the ledger. The ledger made
// last on a thread is the current one; groups made or deleted while no ledger lives are not noted.
// Not copyable.
class BracketGroupLedger {
public:
    BracketGroupLedger();
    ~BracketGroupLedger();
    BracketGroupLedger(const BracketGroupLedger&) = delete;
    BracketGroupLedger& operator=(const BracketGroupLedger&) = delete;

    // Notes group as made from the chain that starts at chain.
    static void Record(const EnglishNode* group, const PhraseNode* chain);
    // A group being deleted leaves the current ledger.
    static void Release(const EnglishNode* group);
    // Deletes from the tree under root every noted group whose chain a group before it in the tree
    // (in pre-order) already renders.
    void DropRepeats(EnglishNode* root);

private:
    void CollectRepeats(EnglishNode* node, std::vector<const PhraseNode*>& seen, std::vector<EnglishNode*>& repeats,
                        int depth) const;

    std::vector<std::pair<const EnglishNode*, const PhraseNode*>> m_groups;
    BracketGroupLedger* m_previous;
};
