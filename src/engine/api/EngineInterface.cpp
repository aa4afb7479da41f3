/*
 * Runs the life of the engine and of its single current job: creation, translation, morpheme
 * listing and teardown. The translating calls go through TranslateCurrent, which replaces the
 * current job, lets the engine fill it and copies out spans and text. The job stays current after
 * a success, and also when the text does not fit, so a later call can read it; a failed
 * translation leaves none. The state lives in process-wide globals, so eg_init must come before a
 * translation and eg_end clears them.
 */
#include "api/EngineInterface.h"

#include "pipeline/EngineStatus.h"
#include "api/EngineStagesFactory.h"
#include "api/JEEngine.h"
#include "pipeline/JEJob.h"
#include "api/MessageList.h"
#include "generate/DictionaryReference.h"
#include "generate/SegmentKeys.h"
#include "morph/MorphemeList.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace {

void DeleteCurrentJob()
{
    delete g_currentJob;
    g_currentJob = nullptr;
}

void EmptyOutput(char* output, int size)
{
    if (output != nullptr && size > 0)
        output[0] = '\0';
}

// The candidate texts of the current job, each ended by a NUL, then one more NUL; the job's
// current candidate is the last one afterwards.
std::string CandidateTexts(JEJob& job, int count)
{
    // The engine has already built candidate 0's text during translation, so the loop starts at 1.
    // Texts "A" and "BC" give A, NUL, B, C, NUL, NUL: 6 bytes.
    std::string texts = job.resultText;
    texts += '\0';
    for (int i = 1; i < count; ++i) {
        g_engine->SelectTranslation(job, i);
        job.BuildResultText();
        texts += job.resultText;
        texts += '\0';
    }
    texts += '\0';
    return texts;
}

}  // namespace

int TranslateCurrent(int outputSize, int mode, const char* text, const char* targetText, char* output,
                     short* sourceSpans, short* targetSpans, int candidateCount)
{
    if (g_engine == nullptr || !g_engine->IsReady())
        return EG_ERR_NOT_INITIALISED;
    ClearMessages();
    // The old job goes before the new one is made, so whichever way the steps below fail, no stale
    // job stays current.
    DeleteCurrentJob();
    try {
        g_currentJob = new JEJob(mode, text, targetText, sourceSpans, targetSpans, candidateCount);
    } catch (const std::bad_alloc&) {
        EmptyOutput(output, outputSize);
        return EG_ERR_MEMORY;
    }
    const int result = g_engine->Translate(*g_currentJob, nullptr);
    if (result < 0) {
        DeleteCurrentJob();
        EmptyOutput(output, outputSize);
        return result;
    }
    if (targetSpans != nullptr) {
        // Word 0 of sourceSpans bounds how many spans are written; a negative count, like a null
        // array, gives 0.
        const std::size_t limit = sourceSpans == nullptr ? 0 : static_cast<std::size_t>(std::max<short>(sourceSpans[0], 0));
        // Without target spans of the caller's, the caller receives where its spans lie in the
        // English.
        const PhraseSpanList& spans = g_currentJob->hasTargetText ? g_currentJob->targetSpans : g_currentJob->resultSpans;
        spans.CopyOut(targetSpans, limit);
    }
    if (output == nullptr || outputSize == 0)
        return EG_OK;
    const std::string& translation = g_currentJob->resultText;
    // Equality fails too because the NUL needs a byte: a 5-byte translation needs an outputSize of
    // 6.
    if (translation.size() >= static_cast<std::size_t>(outputSize)) {
        output[0] = '\0';
        return EG_ERR_BUFFER_SIZE;
    }
    std::memcpy(output, translation.c_str(), translation.size() + 1);
    return EG_OK;
}

int eg_init(const char* dataFolder)
{
    ClearMessages();
    if (g_engine != nullptr)
        return EG_ERR_REFUSED;
    try {
        g_engine = new JEEngine(MakeEngineStages());
        g_currentGenerator = g_engine->Stages().generation.get();
    } catch (const std::bad_alloc&) {
        return EG_ERR_MEMORY;
    }
    try {
        return g_engine->Init(dataFolder) == 0 ? EG_OK : EG_ERR_REFUSED;
    } catch (...) {
        // A loader that throws fails initialisation like one that answers false.
        return EG_ERR_REFUSED;
    }
}

void eg_end(void)
{
    DeleteCurrentJob();
    // Cleared before the engine is deleted, since it points at a stage the engine owns.
    g_currentGenerator = nullptr;
    ReleaseKeyAnalyzers();
    ClearUnregisteredWordCache();
    delete g_engine;
    g_engine = nullptr;
}

int eg_version(char* buffer)
{
    if (buffer == nullptr)
        return EG_ERR_ARGUMENT;
    GetVersionString(buffer);
    return EG_OK;
}

int eg_translate(int candidates, int mode, const char* text, int* size, char* output, short* sourceSpans)
{
    if (candidates < 1 || text == nullptr || size == nullptr || output == nullptr || *size < 0)
        return EG_ERR_ARGUMENT;
    const int available = *size;
    // Size 0 and a null output make TranslateCurrent skip its copy; the text is taken from the job
    // afterwards.
    const int result = TranslateCurrent(0, mode, text, nullptr, nullptr, sourceSpans, nullptr, candidates);
    if (result < 0) {
        EmptyOutput(output, available);
        return result;
    }
    // A count of 0 still yields the text already built, and more results than asked for are cut: 5
    // found with 3 asked gives 3.
    const int count = std::clamp(g_currentJob->GetTranslationCount(), 1, candidates);
    const std::string texts = CandidateTexts(*g_currentJob, count);
    *size = static_cast<int>(texts.size());
    // *size already holds the need, so the caller's room comes from the copy in available.
    if (texts.size() > static_cast<std::size_t>(available)) {
        EmptyOutput(output, available);
        return EG_ERR_BUFFER_SIZE;
    }
    std::memcpy(output, texts.data(), texts.size());
    return count;
}

int eg_translate_one(int mode, const char* text, const char* targetText, int size, char* output,
                     short* sourceSpans, short* targetSpans)
{
    if (text == nullptr || size < 0)
        return EG_ERR_ARGUMENT;
    return TranslateCurrent(size, mode, text, targetText, output, sourceSpans, targetSpans, 1);
}

int eg_get_morph(const char* text, const char* format, int* size, char* out)
{
    if (format == nullptr || size == nullptr || out == nullptr)
        return EG_ERR_ARGUMENT;
    if (g_engine == nullptr || !g_engine->IsReady())
        return EG_ERR_NOT_INITIALISED;
    if (text != nullptr && *text != '\0') {
        const int result = TranslateCurrent(0, 0, text, nullptr, nullptr, nullptr, nullptr, 1);
        if (result < 0)
            return result;
    }
    if (g_currentJob == nullptr)
        return EG_ERR_NO_JOB;
    std::string listed;
    if (FormatMorphemeList(g_currentJob->morphemes, format, listed, true) < 0)
        return EG_ERR_REFUSED;
    const int available = *size;
    *size = static_cast<int>(listed.size());
    // No NUL is copied, so an exact fit is enough. The negative check must come first, because the
    // cast would turn a negative size into a huge one.
    if (available < 0 || listed.size() > static_cast<std::size_t>(available))
        return EG_ERR_BUFFER_SIZE;
    std::memcpy(out, listed.data(), listed.size());
    return EG_OK;
}
