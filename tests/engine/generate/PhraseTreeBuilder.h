#pragma once

#include "analysis/PhraseNode.h"

#include <memory>
#include <string>
#include <vector>

// Phrase trees for the generation tests, built by hand: a root with phrases under it, each with a
// category, an entry compiled from dictionary source text (whose first translation is selected),
// and whatever case, link and feature fields a test sets on it directly. Owns every phrase it made.
class PhraseTreeBuilder {
public:
    static constexpr int kNoun = 16;
    static constexpr int kVerb = 33;
    static constexpr int kAdjective = 34;
    static constexpr int kAdverb = 48;
    static constexpr int kSymbol = 224;

    PhraseTreeBuilder();
    ~PhraseTreeBuilder();
    PhraseTreeBuilder(const PhraseTreeBuilder&) = delete;
    PhraseTreeBuilder& operator=(const PhraseTreeBuilder&) = delete;

    PhraseNode* Root() { return m_root; }

    // A phrase of category under parent (the root when null), last among its children, whose entry
    // translates it as english (no entry when english is empty); source is its text.
    PhraseNode& Add(int category, const std::string& english, PhraseNode* parent = nullptr,
                    const std::string& source = "x");
    // A phrase of category whose entry is compiled from the translation lines of dictionary source
    // ("= book(N,UC)", "= *1 of *2(N)"; several lines give several translations) under a noun
    // headword; the first translation is selected and each pattern gives a candidate.
    PhraseNode& AddEntry(int category, const std::string& translations, PhraseNode* parent = nullptr,
                         const std::string& source = "x");
    // Gives phrase the case particle code whose dictionary entry translates it as preposition
    // (several separated by "|" give several translations, the first chosen), as the analysis sets a
    // noun's case particle.
    void SetCaseParticle(PhraseNode& phrase, std::int32_t code, const std::string& preposition) const;
    // A symbol phrase of symbol kind (its data kind), translated as english when that is not empty.
    PhraseNode& AddSymbol(int symbolKind, const std::string& english, PhraseNode* parent = nullptr);
    // Hangs a bracket on phrase: its content root (kind -2), under which the test adds the bracket
    // symbols (kinds 8 and 9) and the phrases between them.
    PhraseNode& AddBracket(PhraseNode& phrase);

    // Every phrase kind of the tree and its brackets, in walk order, for comparing two states.
    std::vector<int> Kinds() const;

private:
    std::unique_ptr<JDEntry> Compile(const std::string& english, const char* part) const;

    PhraseNode* m_root;
    std::vector<PhraseNode*> m_phrases;
    std::vector<PhraseNode*> m_brackets;
};
