/*
 * Runs a sentence through TranslateCurrent and then reads the outcome from the shared
 * g_currentJob, as an XML fragment or as phrase spans. Arguments are checked before the engine's
 * readiness, and a negative translation result is handed back unchanged. eg_get_esxml can also
 * report on the job already there, when it gets no text.
 */
#include "api/EngineInterface.h"

#include "api/JEEngine.h"
#include "generate/SentenceXml.h"
#include "generate/SentenceWordList.h"
#include "generate/StructureRecords.h"
#include "pipeline/EngineStatus.h"
#include "pipeline/JEJob.h"
#include "pipeline/PhraseSpan.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

// The XML fragment of the job's result into xml; false when it cannot be written.
bool WriteAnalysisXml(const JEJob& job, int options, std::string& xml)
{
    try {
        std::ostringstream out;
        // Without a word list the fragment is empty and the call still succeeds, so the caller
        // receives just the terminator.
        if (job.wordList != nullptr)
            WriteSentenceXml(*job.wordList, job, out, options);
        if (!out)
            return false;
        xml = out.str();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int eg_get_esxml(int mode, const char* text, const char* targetText, int* size, char* out, short* sourceSpans,
                 short* targetSpans, int options)
{
    if (size == nullptr || out == nullptr)
        return EG_ERR_ARGUMENT;
    if (g_engine == nullptr || !g_engine->IsReady())
        return EG_ERR_NOT_INITIALISED;
    if (text != nullptr && *text != '\0') {
        const int result = TranslateCurrent(0, mode, text, targetText, nullptr, sourceSpans, targetSpans, 1);
        if (result < 0)
            return result;
    }
    if (g_currentJob == nullptr)
        return EG_ERR_NO_JOB;
    std::string xml;
    if (!WriteAnalysisXml(*g_currentJob, options, xml))
        return EG_ERR_REFUSED;
    // The caller's capacity must be read before size is overwritten with the bytes needed,
    // terminator included; a too small buffer thus learns how much to provide.
    const int available = *size;
    *size = static_cast<int>(xml.size() + 1);
    int result = EG_ERR_BUFFER_SIZE;
    if (available >= 0 && static_cast<std::size_t>(available) >= xml.size() + 1) {
        std::memcpy(out, xml.c_str(), xml.size() + 1);
        result = EG_OK;
    }
    // Spans are copied even when the buffer was too small. sourceSpans[0] holds the span count, a
    // negative one counting as 0.
    if (targetSpans != nullptr && sourceSpans != nullptr)
        g_currentJob->targetSpans.CopyOut(targetSpans, static_cast<std::size_t>(std::max<short>(sourceSpans[0], 0)));
    return result;
}

int eg_analyze_phrase(int mode, const char* text, short* sourceSpans, short* phraseSpansOut)
{
    if (text == nullptr || phraseSpansOut == nullptr)
        return EG_ERR_ARGUMENT;
    if (g_engine == nullptr || !g_engine->IsReady())
        return EG_ERR_NOT_INITIALISED;
    const int result = TranslateCurrent(0, mode, text, nullptr, nullptr, sourceSpans, nullptr, 1);
    if (result < 0)
        return result;
    PhraseSpanList spans;
    if (g_currentJob->wordList != nullptr)
        CollectPhraseSpans(*g_currentJob->wordList, spans);
    // Element 0 is the room on entry. If that is too little, it becomes the number of spans found,
    // capped at 32767 to fit a short.
    const int room = std::max<short>(phraseSpansOut[0], 0);
    if (spans.Size() > static_cast<std::size_t>(room)) {
        phraseSpansOut[0] = static_cast<short>(std::min<std::size_t>(spans.Size(), 32767));
        return EG_ERR_BUFFER_SIZE;
    }
    spans.CopyOut(phraseSpansOut, spans.Size());
    return EG_OK;
}
