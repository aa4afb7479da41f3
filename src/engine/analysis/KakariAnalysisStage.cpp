/*
 * Connects the pipeline's analysis stage to the analyzer and to free functions that hold the
 * dependency data, adverb senses and hints. PrepareRules gives the analyzer its dictionary set and
 * rules. Analyze then strips the caller's segmentation nodes and passes the remaining sequence on
 * with the job's working text, and GetSelectedResult hands out the tree of the selected result.
 */
#include "analysis/KakariAnalysisStage.h"

#include "analysis/AdverbSenses.h"
#include "analysis/AnalysisHints.h"
#include "analysis/BuiltinEntries.h"
#include "analysis/ClauseSegmentation.h"
#include "analysis/KakariDB.h"
#include "dict/JDDictSet.h"
#include "pipeline/JEJob.h"

bool KakariAnalysisStage::CreateKakariDB(const MtbFile& tables)
{
    // Without the leading :: the name would find this method again and recurse.
    return ::CreateKakariDB(tables);
}

void KakariAnalysisStage::FreeKakariDB()
{
    ::FreeKakariDB();
}

void KakariAnalysisStage::LoadAdverbSenses(const MtbFile& tables)
{
    ::LoadAdverbSenses(tables);
}

void KakariAnalysisStage::FreeAdverbSenses()
{
    ::FreeAdverbSenses();
}

void KakariAnalysisStage::PrepareRules(DictionarySetStage& dictionaries)
{
    // Any other kind of set casts to null, which the analyzer is given too.
    auto* set = dynamic_cast<JDDictSet*>(&dictionaries);
    m_analyzer.SetDictSet(set);
    ClearAnalysisHints();
    m_analyzer.LoadWordDescriptionRules();
    if (set != nullptr)
        InstallBuiltinRules(*set);
}

void KakariAnalysisStage::SetAnalysisHints(const AnalysisHints* hints, int mode)
{
    ::SetAnalysisHints(hints, mode);
}

void KakariAnalysisStage::SegmentSentence(JEJob& job, const BData* result, PhraseSpanList& spans)
{
    ::SegmentSentence(job.workingText, result, spans);
}

PhraseNode* KakariAnalysisStage::Analyze(JEJob& job, BData* result, int mode, bool segmented, bool paired,
                                         const PhraseSpanList& spans)
{
    // The caller's segmentation node carries the target template, not words of the sentence: it
    // takes no part in the analysis.
    BData** link = &result;
    while (*link != nullptr) {
        BData* node = *link;
        if ((node->flags & BData::kCallerSegment) == 0) {
            link = &node->next;
            continue;
        }
        *link = node->next;
        // Unlinked first, so that freeing this node does not take the rest of the sequence with
        // it.
        node->next = nullptr;
        FreeNodeTree(node);
    }
    return m_analyzer.Analyze(job.workingText, result, mode, 0, segmented, paired, spans);
}

PhraseNode* KakariAnalysisStage::GetSelectedResult()
{
    AnalysisResult* selected = m_analyzer.GetSelectedResult();
    return selected != nullptr ? selected->tree : nullptr;
}
