#include "TestStages.h"

#include "pipeline/JEJob.h"
#include "standin/StandinRecords.h"
#include "standin/StandinStages.h"

#include <memory>
#include <stdexcept>

namespace {

StageHooks g_hooks;

bool Step(const char* name)
{
    if (g_hooks.throwingInitStep == name)
        throw std::runtime_error(name);
    return g_hooks.failingInitStep != name;
}

class TestDictionarySet : public StandinDictionarySet {
public:
    bool OpenSystemDictionaries(const std::string&) override { return Step("OpenSystemDictionaries"); }
    bool OpenWordFormDict(const std::string&) override { return Step("OpenWordFormDict"); }
    std::string Stamp() const override { return g_hooks.stamp; }
};

class TestFrontEnd : public StandinFrontEnd {
public:
    void SetMode(const std::string& mode) override { g_hooks.modes.push_back(mode); }
    void MatchCallerRanges(BData*, JEJob&) override
    {
        if (g_hooks.beforeHandover)
            g_hooks.beforeHandover();
    }
    BData* ApplyJoinMarkers(JEJob&) override { return g_hooks.segmentation ? new BData{} : nullptr; }
    BData* TrimSegmentSpaces(BData* result, JEJob&) override
    {
        if (!g_hooks.noTrimmedResult)
            return result;
        FreeNodeTree(result);
        return nullptr;
    }
    bool MapResultSpans(const JEJob&) override { return !g_hooks.spansNotMapped; }
};

class TestMorphology : public StandinMorphology {
public:
    bool LoadMorphTables(DictionarySetStage&) override { return Step("LoadMorphTables"); }
    BData* AnalyzeMorphemes(const std::string& text, const std::vector<BreakMark>& breaks) override
    {
        return g_hooks.noMorphemes ? nullptr : StandinMorphology::AnalyzeMorphemes(text, breaks);
    }
};

class TestAnalysis : public StandinAnalysis {
public:
    bool CreateKakariDB(const MtbFile&) override { return Step("CreateKakariDB"); }
    void SetCandidateCount(int count) override { g_hooks.candidateCount = count; }
    PhraseNode* Analyze(JEJob& job, BData* result, int mode, bool segmented, bool paired,
                        const PhraseSpanList& spans) override
    {
        g_hooks.analysedSegmented = segmented;
        PhraseNode* first = StandinAnalysis::Analyze(job, result, mode, segmented, paired, spans);
        m_results.clear();
        for (int i = 0; i < g_hooks.resultCount; ++i) {
            m_results.push_back(std::make_unique<PhraseNode>(*first));
            if (i > 0)
                m_results.back()->phrases.push_back(PhraseNode::Phrase{0, 0, "alt" + std::to_string(i)});
        }
        m_selected = 0;
        if (g_hooks.duringAnalysis)
            g_hooks.duringAnalysis();
        return g_hooks.noTree ? nullptr : GetSelectedResult();
    }
    void SelectResult(int i) override { m_selected = i >= 0 && i < static_cast<int>(m_results.size()) ? i : 0; }
    PhraseNode* GetSelectedResult() override { return m_results.empty() ? nullptr : m_results[m_selected].get(); }
    int GetTranslationCount() const override { return static_cast<int>(m_results.size()); }

private:
    std::vector<std::unique_ptr<PhraseNode>> m_results;
    std::size_t m_selected = 0;
};

class TestGeneration : public StandinGeneration {
public:
    bool LoadEnglishRelativeTable(const MtbFile&) override { return Step("LoadEnglishRelativeTable"); }
    EnglishNode* Generate(PhraseNode* tree) override
    {
        if (g_hooks.duringGeneration)
            g_hooks.duringGeneration();
        return g_hooks.noEnglish ? nullptr : StandinGeneration::Generate(tree);
    }
    SentenceWordList* BuildWordList(PhraseNode* tree, EnglishNode* english) override
    {
        if (g_hooks.noWordList) {
            delete english;
            return nullptr;
        }
        return StandinGeneration::BuildWordList(tree, english);
    }
    int AssembleTargetText(const SentenceWordList& list, std::string& text) override
    {
        const int result = StandinGeneration::AssembleTargetText(list, text);
        return g_hooks.assembleResult != 0 ? g_hooks.assembleResult : result;
    }
};

}  // namespace

StageHooks& Hooks()
{
    return g_hooks;
}

void ResetStageHooks()
{
    g_hooks = StageHooks{};
}

EngineStages MakeTestStages()
{
    EngineStages stages;
    stages.dictionaries = std::make_unique<TestDictionarySet>();
    stages.frontEnd = std::make_unique<TestFrontEnd>();
    stages.morphology = std::make_unique<TestMorphology>();
    stages.analysis = std::make_unique<TestAnalysis>();
    stages.generation = std::make_unique<TestGeneration>();
    return stages;
}
