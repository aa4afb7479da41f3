/*
 * Creates and frees the phrase nodes of an analysis and builds entries for words that the engine
 * supplies itself. A phrase number, kept in each pool node's index, covers one or more
 * alternatives; each alternative is a chain whose first node is in m_chainHeads and whose latest
 * is in m_currentNodes. NewPhrase and NewPhraseAlternative fill this pool, and ResetPool empties
 * it, which ends the life of its nodes. The free functions at the end build or reshape entries and
 * translations without touching the pool's counters.
 */
#include "analysis/JEKakari.h"

#include "analysis/EntryAssembly.h"
#include "analysis/PhraseAttributes.h"
#include "pipeline/EngineStatus.h"
#include "pipeline/JEException.h"

#include <algorithm>

namespace {

constexpr int kInconsistentChart = -1003;
constexpr int kPoolExhausted = -4000;

}  // namespace

JEKakari::JEKakari(JDDictSet* dictSet, std::int32_t id)
    : m_id(id), m_dictSet(dictSet)
{
}

JEKakari::~JEKakari()
{
    DeleteChildren();
    ResetSearch();
    FreeNodeTree(m_morphCopy);
}

PhraseNode* JEKakari::NewPhrase(PhraseNode* predecessor)
{
    if (m_phraseCount >= kMaxPhrases)
        throw JEException{kPoolExhausted};
    if (predecessor != nullptr) {
        // Only the chain opened last can be extended, and only at its tail.
        if (m_lastNodeIndex < 0 || m_currentNodes[static_cast<std::size_t>(m_lastNodeIndex)] != predecessor)
            throw JEException{kInconsistentChart};
        auto* node = new PhraseNode();
        predecessor->nextChain = node;
        node->prevChain = predecessor;
        node->index = predecessor->index;
        // The chain's first node stays in m_chainHeads, from which ResetPool reaches the rest
        // through nextChain.
        m_currentNodes[static_cast<std::size_t>(m_lastNodeIndex)] = node;
        return node;
    }
    if (m_lastNodeIndex + 1 >= kMaxNodes)
        throw JEException{kPoolExhausted};
    // ResetPool zeroes the count but keeps the slots, so one is added only when no old slot can be
    // reused.
    if (static_cast<std::size_t>(m_phraseCount) == m_phraseSlots.size())
        m_phraseSlots.emplace_back();
    GrowNodeIndices();
    auto* node = new PhraseNode();
    const std::int32_t index = ++m_lastNodeIndex;
    // From an empty pool the first phrase gets {0, 0, 0}. An alternative to it takes node index 1
    // and sets last to 1; the next phrase is then number 1 with {2, 2, 2}.
    m_phraseSlots[static_cast<std::size_t>(m_phraseCount)] = {index, index, index};
    m_chainHeads[static_cast<std::size_t>(index)] = node;
    m_currentNodes[static_cast<std::size_t>(index)] = node;
    node->index = m_phraseCount++;
    return node;
}

PhraseNode* JEKakari::NewPhraseAlternative(PhraseNode& node)
{
    if (m_lastNodeIndex + 1 >= kMaxNodes)
        throw JEException{kPoolExhausted};
    if (node.index < 0 || node.index >= m_phraseCount)
        throw JEException{kInconsistentChart};
    GrowNodeIndices();
    auto* alternative = new PhraseNode();
    const std::int32_t index = ++m_lastNodeIndex;
    m_chainHeads[static_cast<std::size_t>(index)] = alternative;
    m_currentNodes[static_cast<std::size_t>(index)] = alternative;
    alternative->index = node.index;
    m_phraseSlots[static_cast<std::size_t>(node.index)].last = index;
    return alternative;
}

// Must run before m_lastNodeIndex is raised, as it makes room for just the next index. Both arrays
// grow together, and places left from before a reset are reused.
void JEKakari::GrowNodeIndices()
{
    if (static_cast<std::size_t>(m_lastNodeIndex + 1) < m_chainHeads.size())
        return;
    m_chainHeads.push_back(nullptr);
    m_currentNodes.push_back(nullptr);
}

void JEKakari::ResetPool()
{
    for (std::int32_t i = 0; i <= m_lastNodeIndex; ++i) {
        PhraseNode* node = m_chainHeads[static_cast<std::size_t>(i)];
        while (node != nullptr) {
            // The link has to be read before the delete.
            PhraseNode* following = node->nextChain;
            delete node;
            node = following;
        }
        m_chainHeads[static_cast<std::size_t>(i)] = nullptr;
        m_currentNodes[static_cast<std::size_t>(i)] = nullptr;
    }
    m_root.reset();
    FreeNodeTree(m_passTree);
    // Cleared so that the next reset does not free the same tree again.
    m_passTree = nullptr;
    for (BData* node : m_passNodeList)
        FreeNodeTree(node);
    m_passNodeList.clear();
    passNodes.clear();
    m_lastNodeIndex = -1;
    m_phraseCount = 0;
}

// Hands node over to the analyzer, which frees it in ResetPool. Pass a tree once only, or it would
// be freed twice.
BData* JEKakari::KeepPassNode(BData* node)
{
    m_passNodeList.push_back(node);
    return node;
}

void JEKakari::NewRoot()
{
    m_root = std::make_unique<PhraseNode>();
    m_root->kind = PhraseNode::kRoot;
}

// The empty BData has no entry, so node gets the guessed-word entry. Category and kind are written
// last so that the attribute step cannot replace them.
PhraseNode* MakeSymbolPhrase(JEKakari& analyzer, PhraseNode& node)
{
    const BData empty;
    BuildNodeEntry(node, empty);
    SetPhraseAttributes(analyzer, node);
    node.data.category = 224;
    node.data.kind = 25;
    return &node;
}

// Wraps a copy of word in an entry with one pattern, one translation and one element; zero codes
// are dropped.
std::unique_ptr<JDEntry> NewWordEntry(const JDEWord& word, const std::vector<std::int32_t>& codes,
                                      const SemanticFeatureList& features)
{
    JDTransElem elem;
    elem.word = std::make_unique<JDEWord>(word);
    for (std::int32_t code : codes)
        if (code != 0)
            elem.ginfo.push_back(code);
    JDTrans trans;
    trans.elems.push_back(std::move(elem));
    JDPattern pattern;
    pattern.features = features;
    pattern.SetTranslations({std::move(trans)});
    auto entry = std::make_unique<JDEntry>();
    entry->patterns.push_back(std::move(pattern));
    // Comes after the pattern is added, because only patterns already in the entry are stamped.
    StampEntryOrigin(*entry);
    return entry;
}

// The caller owns the returned node. Entry and headPos are in place before SetPhraseAttributes
// runs; dependent may be null.
PhraseNode* MakeInsertedNounPhrase(const JDEWord& word, const std::vector<std::int32_t>& codes,
                                   const SemanticFeatureList& features, std::uint32_t position,
                                   PhraseNode* dependent)
{
    auto node = std::make_unique<PhraseNode>();
    node->data.start = node->data.end = position;
    node->kind = PhraseNode::kSupplied;
    node->data.category = 16;
    node->data.SetEntry(NewWordEntry(word, codes, features).release());
    node->headPos = JDTransPos{1, 1};
    SetPhraseAttributes(*node);
    if (dependent != nullptr)
        node->AddChildFirst(dependent);
    return node.release();
}

const JDEWord* CurrentEnglishWord(const JDPattern& pattern)
{
    const JDTrans* trans = pattern.transCount > 0 ? pattern.GetTrans(0) : nullptr;
    // With no elements, any value of current is out of range and the result is null.
    if (trans == nullptr || trans->current < 0 || static_cast<std::size_t>(trans->current) >= trans->elems.size())
        return nullptr;
    return trans->elems[static_cast<std::size_t>(trans->current)].word.get();
}

// For example '7' gives 1, '%' gives -1 and 'a' gives 0.
int ClassifyNumberChar(int c)
{
    if (c >= '0' && c <= '9')
        return 1;
    switch (c) {
    case '$':
    case '%':
    case '+':
    case '-':
    case '.':
    case '/':
    case '\\': return -1;
    default: return 0;
    }
}

// Accepts the whole text or nothing: "10-?" gives 4 and "10a" gives 0. No digit is required, so
// "-" gives 1.
std::size_t NumberTokenLength(const std::string& text)
{
    if (text.empty())
        return 0;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '?' || c == '-'))
            return 0;
    return text.size();
}

void StampEntryOrigin(JDEntry& entry)
{
    const JDOrigin origin{0, -1, -1};
    entry.origin.kind = origin.kind;
    entry.origin.number = origin.number;
    for (JDPattern& pattern : entry.patterns)
        pattern.origin = origin;
}

// Gathers the translations of patterns first to last, both included, into first, keeps up to n
// patterns after last and drops the rest. With six patterns, first 1, last 2 and n 2, the result
// is 0, 1 with 2 merged in, 3 and 4; pattern 5 goes. An invalid range changes nothing.
void MergePatterns(JDEntry& entry, std::size_t first, std::size_t last, std::size_t n)
{
    std::vector<JDPattern>& patterns = entry.patterns;
    if (first > last || last >= patterns.size())
        return;
    std::vector<JDTrans> merged;
    for (std::size_t i = first; i <= last; ++i)
        for (std::uint32_t t = 0; t < patterns[i].transCount; ++t)
            merged.push_back(*patterns[i].GetTrans(t));
    if (!merged.empty())
        patterns[first].SetTranslations(std::move(merged));
    const std::size_t moved = std::min(n, patterns.size() - last - 1);
    // Ascending order matters: each target lies at or before its source, so no pattern is
    // overwritten before it is copied.
    for (std::size_t k = 0; k < moved; ++k)
        patterns[first + 1 + k] = patterns[last + 1 + k];
    patterns.erase(patterns.begin() + static_cast<std::ptrdiff_t>(first + 1 + moved), patterns.end());
}

// Removes the first two elements and shifts current with them: of five elements with current 3,
// three remain with current 1. If current pointed at a removed element, or nothing remains, it
// becomes 0.
void DropLeadingElements(JDTrans& trans)
{
    std::vector<JDTransElem> rest;
    for (std::size_t i = 2; i < trans.elems.size(); ++i)
        rest.push_back(trans.elems[i]);
    trans.elems = std::move(rest);
    trans.current -= 2;
    if (trans.current < 0 || static_cast<std::size_t>(trans.current) >= trans.elems.size())
        trans.current = 0;
}
