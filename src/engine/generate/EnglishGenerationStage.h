#pragma once

#include "generate/EnglishGenerator.h"
#include "generate/WordListBuilder.h"
#include "pipeline/EngineStages.h"

#include <functional>

class EWordFormDict;

// Visits the phrases of an analysis result in sentence order: each phrase after its dependents,
// the content of a bracket phrase in place of the phrase.
void ForEachPhrase(PhraseNode* root, const std::function<void(PhraseNode&)>& visit);

// English generation and the result output of the engine: the English output tree (by its
// EnglishGenerator), the word list and the sentence text. Words are inflected with the word-form
// dictionary of the engine's dictionary set. Not thread-safe.
class EnglishGenerationStage : public GenerationStage {
public:
    // The process-wide relative table (EnglishRelativeTable.h).
    bool LoadEnglishRelativeTable(const MtbFile& tables) override;
    void FreeEnglishRelativeTable() override;
    // Words are inflected with the word-form dictionary of dictionaries when it is a JDDictSet.
    void SetDictionaries(DictionarySetStage& dictionaries) override { m_dictionaries = &dictionaries; }
    void SetVersionText(const std::string& version) override { m_generator.SetVersionText(version); }
    void SetPronounText(const std::string& text) override { m_generator.SetPronounText(text); }
    // Breaks at the start and end of every working source span and at every segment's ends.
    std::vector<BoundaryMark> CollectBreakPositions(const JEJob& job, const AnalysisHints* hints) override;
    EnglishNode* Generate(PhraseNode* tree) override;
    SentenceWordList* BuildWordList(PhraseNode* tree, EnglishNode* english) override;
    void SetSources(SentenceWordList& list, bool segmented, bool keepCase, int candidate, PhraseNode* tree,
                    EnglishNode* english) override;
    int AssembleTargetText(SentenceWordList& list, std::string& text) override;
    int MapSpansToResult(const SentenceWordList& list, JEJob& job, bool paired) override;
    int SelectEquivalent(SentenceWordList*& slot, int index, bool learn) override;
    int GetInflectionList(const TargetWord* word, std::vector<std::string>& forms) override;

    // The word-form dictionary of the dictionary set; null when there is none.
    EWordFormDict* WordForms() const;

private:
    DictionarySetStage* m_dictionaries = nullptr;
    EnglishGenerator m_generator;
    std::string m_sentence;  // the working text of the job being generated
    WordListBuilder m_builder;
};
