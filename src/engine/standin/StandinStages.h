#pragma once

#include "analysis/PhraseNode.h"
#include "pipeline/EngineStages.h"
#include "table/MtbFile.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Stand-ins for the pipeline stages that are not built yet. They let eg_translate run end to end
// and say plainly what they are: the morphology cuts the text into runs of one script, the
// analysis makes one phrase per run and one result, and the generation echoes each phrase with its
// kana romanised. None of them translates. The analysis is the real stage (analysis/), whose search
// is itself a stand-in for now. The stand-in pipeline opens the real dictionary set
// (dict/JDDictSet.h).

// A dictionary set that opens only the table file, for engines run over a folder without
// dictionaries.
class StandinDictionarySet : public DictionarySetStage {
public:
    // Opens the first of jesyst.mtb, jcsyst.mtb, jksyst.mtb and jtsyst.mtb in folder; false when
    // none opens or a folder was set already.
    bool SetSystemDir(const std::string& folder) override;
    const MtbFile& TableFile() const override { return m_tables; }
    // No dictionary is opened: true.
    bool OpenSystemDictionaries(const std::string& code) override;
    bool OpenWordFormDict(const std::string& folder) override;
    std::string Stamp() const override { return std::string(); }
    void CloseAll() override {}

private:
    std::string m_folder;
    MtbFile m_tables;
};

// Visits the phrases of an analysis result in sentence order: each phrase after its dependents,
// the content of a bracket phrase in place of the phrase.
void ForEachPhrase(const PhraseNode* root, const std::function<void(const PhraseNode&)>& visit);

class StandinGeneration : public GenerationStage {
public:
    bool LoadEnglishRelativeTable(const MtbFile&) override { return true; }
    void FreeEnglishRelativeTable() override {}
    void SetVersionText(const std::string&) override {}
    // Breaks at the start and end of every working source span and at every segment's ends.
    std::vector<BreakMark> CollectBreakPositions(const JEJob& job, const AnalysisHints* hints) override;
    // Each phrase echoed with its kana romanised.
    EnglishNode* Generate(PhraseNode* tree) override;
    SentenceWordList* BuildWordList(PhraseNode* tree, EnglishNode* english) override;
    void SetSources(SentenceWordList& list, bool segmented, bool keepCase, int candidate, PhraseNode* tree,
                    EnglishNode* english) override;
    // The words joined by spaces, the first letter capitalised unless the list keeps the case.
    int AssembleTargetText(const SentenceWordList& list, std::string& text) override;
    int MapSpansToResult(const SentenceWordList&, JEJob&, bool) override { return 0; }
};

// The stand-in stages; the front end is left to the engine's interface layer.
EngineStages MakeStandinStages();
