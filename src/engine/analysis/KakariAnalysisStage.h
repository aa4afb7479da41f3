#pragma once

#include "analysis/JEKakari.h"
#include "pipeline/EngineStages.h"

// The analysis stage of the pipeline over the engine's analyzer (id 1). It owns the analyzer, which
// owns the chart built from the sequence it is handed and keeps a deep copy of that sequence as the
// revised morphological result.
class KakariAnalysisStage : public AnalysisStage {
public:
    KakariAnalysisStage() = default;

    // The process-wide dependency database; a missing table is no failure.
    bool CreateKakariDB(const MtbFile& tables) override;
    void FreeKakariDB() override;
    void LoadAdverbSenses(const MtbFile& tables) override;
    void FreeAdverbSenses() override;
    // Reloads the word description rules and installs the built-in rule entries (once per process)
    // when the set is the real one.
    void PrepareRules(DictionarySetStage& dictionaries) override;
    void SetAnalysisHints(const AnalysisHints* hints, int mode) override;
    void SegmentSentence(JEJob& job, const BData* result, PhraseSpanList& spans) override;
    void SetCandidateCount(int count) override { m_analyzer.SetMaxResults(count > 0 ? static_cast<std::uint32_t>(count) : 1); }
    PhraseNode* Analyze(JEJob& job, BData* result, int mode, bool segmented, bool paired,
                        const PhraseSpanList& spans) override;
    const BData* RevisedResult() const override { return m_analyzer.MorphCopy(); }
    void SelectResult(int i) override { m_analyzer.SelectResult(i); }
    PhraseNode* GetSelectedResult() override;
    int GetTranslationCount() const override { return static_cast<int>(m_analyzer.Results().size()); }

    JEKakari& Analyzer() { return m_analyzer; }

private:
    JEKakari m_analyzer{nullptr, 1};
};
