#pragma once

#include "analysis/PhraseNode.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class JDDictSet;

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

    JEKakari(JDDictSet* dictSet, std::int32_t id);
    ~JEKakari();
    JEKakari(const JEKakari&) = delete;
    JEKakari& operator=(const JEKakari&) = delete;

    std::int32_t Id() const { return m_id; }
    JDDictSet* DictSet() const { return m_dictSet; }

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
    const PhraseSlot* Slot(std::int32_t p) const;
    // The node currently standing for (heading the chain of) the current index of slot p.
    PhraseNode* CurrentNode(std::int32_t p) const;
    PhraseNode* ChainHead(std::int32_t p) const;
    PhraseNode* NodeAt(std::int32_t nodeIndex) const;

private:
    std::int32_t m_id;
    JDDictSet* m_dictSet;
    std::vector<PhraseSlot> m_phraseSlots;
    std::vector<PhraseNode*> m_chainHeads;
    std::vector<PhraseNode*> m_currentNodes;
    std::int32_t m_phraseCount = 0;
    std::int32_t m_lastNodeIndex = -1;
    std::unique_ptr<PhraseNode> m_root;
};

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
// Runs the phrase attribute passes on a node. Those passes are not built yet: nothing changes.
void SetPhraseAttributes(JEKakari& analyzer, PhraseNode& node);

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
