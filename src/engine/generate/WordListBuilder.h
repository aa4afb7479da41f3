#pragma once

#include "dict/EWordFormDict.h"

#include <cstdint>
#include <string>

struct EnglishNode;
struct PhraseNode;
struct SentenceWordList;
struct TargetWord;

// The word-list stage: turns the phrase tree of an analysis and the English output tree made from
// it into a SentenceWordList. Source words come from the phrase nodes and their items; target words
// from the English words, with their surface forms decided here (articles, plurals, pronoun cases,
// verb forms and agreement, comparison, "not" contractions, small numbers spelled out, commas and
// quotation marks). Every English node is numbered afterwards. One builder per engine; its state
// lives for one build. Not thread-safe.
class WordListBuilder {
public:
    // Forms are looked up in forms (may be null: every word then keeps its text and takes its
    // article by spelling).
    explicit WordListBuilder(EWordFormDict* forms = nullptr) : m_forms(forms) {}
    void SetWordFormDict(EWordFormDict* forms) { m_forms = forms; }

    // A new list (the caller owns it; it does not own englishRoot yet), or null when it cannot be
    // allocated.
    SentenceWordList* BuildWordList(PhraseNode* phraseRoot, EnglishNode* englishRoot);

private:
    // Source words.
    void CollectSourceWords(PhraseNode* phrase, int depth);
    void AddSourceSpan(PhraseNode* phrase, std::uint32_t start, std::uint32_t end, std::uint32_t item);

    // Target words.
    void WalkChildren(EnglishNode* node);
    void EmitNode(EnglishNode* node);
    void EmitPhrase(EnglishNode* node);
    void EmitCoordination(EnglishNode* from);
    void EmitDeterminerPhrase(EnglishNode* node);
    void EmitClause(EnglishNode* clause);
    void ApplyThereRule(EnglishNode* subject, EnglishNode* phrase);
    void EmitVerbPhrase(EnglishNode* phrase, EnglishNode* subject);
    void EmitVerbPhraseWord(EnglishNode* node, int person, int number);
    void EmitWord(EnglishNode* node);
    void EmitVerbOutsidePhrase(EnglishNode* node, int formKind, int depth);
    void EmitNoun(EnglishNode* node);
    void EmitPronounI(EnglishNode* node);
    void EmitPronounCase(EnglishNode* node);
    void EmitNumber(EnglishNode* node);
    void EmitVerbForm(EnglishNode* node, int formKind, int person, int number);
    void EmitAuxiliary(EnglishNode* node, int formKind);
    void EmitAdjective(EnglishNode* node);
    void SettleArticle(EnglishNode* word, bool pluralDrop);
    void DropPendingIndefinite();
    void EmitText(const std::string& text, EnglishNode* node);
    TargetWord* AddTarget(const std::string& text, EnglishNode* node);
    void LinkToSource(TargetWord* word, PhraseNode* phrase, std::uint32_t code);

    // Forms.
    int LookupClass(const EnglishNode& node) const;
    bool Lookup(const std::string& word, int wordClass, EWordFormDict::Forms& record) const;
    // Irregular item i of the node's word: 1 found (form set), 0 none, -1 the list is only the
    // separator (an adjective that is not compared).
    int Irregular(const EnglishNode& node, std::size_t i, int wordClass, std::string& form) const;

    // Numbering.
    void NumberNodes(EnglishNode* root);
    void NumberNode(EnglishNode* node, bool childrenFirst, int depth);

    EWordFormDict* m_forms = nullptr;
    SentenceWordList* m_list = nullptr;
    bool m_commaBlocked = false;
    TargetWord* m_pendingComma = nullptr;
    bool m_notContractible = false;
    EnglishNode* m_pendingArticle = nullptr;
    EnglishNode* m_pendingDegree = nullptr;
    bool m_afterWhereWhen = false;
    bool m_lastNounPluralS = false;
    bool m_afterNo = false;  // the last word written is "no": the noun after it takes no article
    std::int32_t m_counter = 0;
};
