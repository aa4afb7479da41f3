#include "analysis/KakariAnalysisStage.h"

#include "analysis/BuiltinEntries.h"
#include "dict/JDDictSet.h"
#include "pipeline/JEJob.h"

void KakariAnalysisStage::PrepareRules(DictionarySetStage& dictionaries)
{
    auto* set = dynamic_cast<JDDictSet*>(&dictionaries);
    m_analyzer.SetDictSet(set);
    m_analyzer.LoadWordDescriptionRules();
    if (set != nullptr)
        InstallBuiltinRules(*set);
}

PhraseNode* KakariAnalysisStage::Analyze(JEJob& job, BData* result, int mode, bool segmented, bool paired,
                                         const PhraseSpanList& spans)
{
    return m_analyzer.Analyze(job.workingText, result, mode, 0, segmented, paired, spans);
}

PhraseNode* KakariAnalysisStage::GetSelectedResult()
{
    AnalysisResult* selected = m_analyzer.GetSelectedResult();
    return selected != nullptr ? selected->tree : nullptr;
}
