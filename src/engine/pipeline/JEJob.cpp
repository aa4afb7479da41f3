/*
 * Turns a caller's request into span lists clamped to the text lengths, and later rebuilds the
 * result text from the stored word list. The constructor keeps the source spans twice: in caller
 * order, and sorted for working use. Analysis and generation are reached through the global stage
 * pointers, so the rebuild needs a generator and a word list to be set first.
 */
#include "pipeline/JEJob.h"

#include "pipeline/CurrentStages.h"
#include "pipeline/EngineStatus.h"
#include "pipeline/MorphemeRecord.h"

namespace {

int CallerCount(const short* array)
{
    return array == nullptr ? 0 : array[0];
}

}  // namespace

JEJob::JEJob(int mode_, const char* text, const char* target, const short* sourceSpanArray,
             const short* targetSpanArray, int candidates)
    : sourceText(text == nullptr ? "" : text),
      mode(mode_),
      hasTargetText(target != nullptr),
      targetText(target == nullptr ? "" : target),
      candidateCount(candidates < 1 ? 1 : candidates)
{
    const auto sourceLength = static_cast<std::uint32_t>(sourceText.size());
    const int sourceCount = CallerCount(sourceSpanArray);
    // With equal counts of at least 1, each source span's reference takes the id of the target
    // span at the same index. Otherwise references stay -1, which PrepareResult reads as unpaired.
    if (sourceSpanArray != nullptr && targetSpanArray != nullptr && sourceCount >= 1 &&
        sourceCount == CallerCount(targetSpanArray))
        sourceSpans.FromCallerArrays(sourceSpanArray, targetSpanArray, sourceLength);
    else
        sourceSpans.FromCallerArray(sourceSpanArray, sourceLength);
    workingSourceSpans = sourceSpans;
    workingSourceSpans.Sort();
    if (hasTargetText) {
        // Target offsets are clamped to the target text, not the source; without a target text
        // both lists stay empty.
        const auto targetLength = static_cast<std::uint32_t>(targetText.size());
        targetSpans.FromCallerArray(targetSpanArray, targetLength);
        workingTargetSpans.FromCallerArray(targetSpanArray, targetLength);
    }
}

JEJob::~JEJob()
{
    DeleteSentenceWordList(wordList);
    FreeNodeTree(callerSegmentation);
}

int JEJob::GetTranslationCount() const
{
    return g_currentAnalyzer == nullptr ? 0 : g_currentAnalyzer->GetTranslationCount();
}

int JEJob::BuildResultText()
{
    if (g_currentGenerator == nullptr || wordList == nullptr)
        return EG_ERR_REFUSED;
    try {
        GenerationStage& generation = *g_currentGenerator;
        // Assembly comes first because it sets the target words' offsets and lengths that the span
        // mapping builds on.
        const int assembled = generation.AssembleTargetText(*wordList, resultText);
        if (assembled < 0)
            return assembled;
        const int mapped = generation.MapSpansToResult(*wordList, *this, PrepareResult());
        if (mapped < 0)
            return mapped;
        return EG_OK;
    } catch (...) {
        // A JEException ends here too, so its own code is replaced by this status.
        return EG_ERR_REFUSED;
    }
}

bool JEJob::PrepareResult() const
{
    if (sourceSpans.Empty() || sourceSpans[0].reference == -1)
        return false;
    for (const PhraseSpan& span : sourceSpans.spans) {
        if (span.id >= 901 && span.id <= 908)
            return false;
    }
    return true;
}

void JEJob::SetResult(SentenceWordList* list)
{
    // Storing the same list again must not delete it, or the job would keep a dangling pointer.
    if (list != wordList)
        DeleteSentenceWordList(wordList);
    wordList = list;
}

void JEJob::SetCallerSegmentation(BData* segmentation)
{
    if (segmentation != callerSegmentation)
        FreeNodeTree(callerSegmentation);
    callerSegmentation = segmentation;
}
