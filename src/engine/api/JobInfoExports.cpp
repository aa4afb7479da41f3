#include "api/EngineInterface.h"

#include "analysis/AnalysisHints.h"
#include "api/JEEngine.h"
#include "api/JobInfoBlock.h"
#include "api/MessageList.h"
#include "api/WordQueryState.h"
#include "dictsvc/SpanAligner.h"
#include "generate/SentenceWordList.h"
#include "pipeline/EngineStatus.h"
#include "pipeline/JEJob.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// The block's last bytes stay free: a field that starts before the limit may end behind it.
constexpr int kBlockSlack = 32;
// Each of the two word parts leaves this much room before the limit for the fields after it.
constexpr int kPartReserve = 256;
// The smallest block: the slack, three 16-bit fields, the four analysis header integers at
// their longest, the two zero bytes and the message list's final NUL.
constexpr int kMinBlockSize = kBlockSlack + 6 + 16 + 2 + 1;
constexpr int kMaxSpansOut = 32;
constexpr std::size_t kMaxSavedMessages = 4095;

void PutBigEndian16(unsigned char* p, int v)
{
    p[0] = static_cast<unsigned char>((v >> 8) & 0xFF);
    p[1] = static_cast<unsigned char>(v & 0xFF);
}

// The 16-bit big-endian field at p; false when it does not lie before end.
bool ReadBigEndian16(const unsigned char* p, const unsigned char* end, int& v)
{
    if (p > end || end - p < 2)
        return false;
    v = (p[0] << 8) | p[1];
    return true;
}

// The analysis state of the job's selected result: mode, the two header values, the entries.
struct AnalysisState {
    std::int32_t mode = 0;
    AnalysisHints hints;
    std::vector<AnalysisHintEntry> entries;
};

void ReadAnalysisState(const JEJob& job, AnalysisState& state)
{
    state.entries.assign(kMaxAnalysisHints, AnalysisHintEntry{});
    state.hints.count = static_cast<std::int32_t>(kMaxAnalysisHints);
    state.hints.entries = state.entries.data();
    const PhraseNode* tree = job.wordList != nullptr ? job.wordList->phraseRoot : nullptr;
    state.mode = ExportAnalysisHints(&state.hints, tree);
    state.entries.resize(static_cast<std::size_t>(std::clamp<std::int32_t>(state.hints.count, 0, kMaxAnalysisHints)));
    state.hints.count = static_cast<std::int32_t>(state.entries.size());
    state.hints.entries = state.entries.data();
}

// Writes the analysis state as integers from p while p lies before limit; answers p.
unsigned char* WriteAnalysisState(const AnalysisState& state, unsigned char* p, const unsigned char* limit)
{
    for (const std::int32_t v : {state.mode, state.hints.acceptableCost, state.hints.candidatesPerPhrase,
                                 state.hints.count})
        p = EncodeVarInt(p, v);
    for (const AnalysisHintEntry& entry : state.entries) {
        if (p >= limit)
            break;
        p = EncodeVarInt(p, entry.second);
        p = EncodeVarInt(p, entry.first);
    }
    return p;
}

// The saved message list becomes the list: at most 4,095 bytes, an empty text ends it.
void RestoreMessages(const unsigned char* p, const unsigned char* end)
{
    ClearMessages();
    std::string saved(reinterpret_cast<const char*>(p),
                      std::min(static_cast<std::size_t>(end - p), kMaxSavedMessages));
    saved += '\0';
    for (std::size_t at = 0; at < saved.size() && saved[at] != '\0';) {
        const std::string text(saved.c_str() + at);
        AddMessage(text.c_str());
        at += text.size() + 1;
    }
}

void ReplaceCurrentJob(JEJob* job)
{
    delete g_currentJob;
    g_currentJob = job;
}

// A job made from the source text and the word list restored from the equivalents part, without a
// translation. 0 or the assembly's code; -1 when the word list cannot be restored.
int RestoreJobFromEquivalents(const char* resultText, const unsigned char* part, std::size_t size,
                              const char* sourceText)
{
    std::vector<unsigned char> packed;
    if (!DecodeEquivLists(part, size, packed))
        return -1;
    std::unique_ptr<SentenceWordList> list(RestoreWordList(resultText, packed.data(), packed.size()));
    if (list == nullptr)
        return -1;
    std::string assembled;
    const int result = g_engine->Stages().generation->AssembleTargetText(*list, assembled);
    auto job = std::make_unique<JEJob>(0, sourceText, nullptr, nullptr, nullptr, 1);
    job->resultText = assembled;
    job->SetResult(list.release());
    ReplaceCurrentJob(job.release());
    return result;
}

// Translates sourceText again until the job's result equals resultText: first with the saved
// analysis state, then without. 0 (also when the current job is that translation already); -4002
// when the rest of the block is cut short or no attempt gives the result (no job remains); the
// translation's code when the second attempt fails.
int ReplayTranslation(short* sourceSpans, const std::string& sourceText, const std::string& resultText,
                      const unsigned char* rest, const unsigned char* end, short* targetSpans)
{
    if (g_currentJob != nullptr && g_currentJob->sourceText == sourceText && g_currentJob->resultText == resultText)
        return EG_OK;
    int targetFlag = 0;
    if (!ReadBigEndian16(rest, end, targetFlag))
        return EG_ERR_PAIR_MISMATCH;
    const unsigned char* p = rest + 2;
    std::int32_t mode = 0;
    AnalysisHints hints;
    std::int32_t count = 0;
    if (!DecodeVarInt(p, end, mode) || !DecodeVarInt(p, end, hints.acceptableCost) ||
        !DecodeVarInt(p, end, hints.candidatesPerPhrase) || !DecodeVarInt(p, end, count))
        return EG_ERR_PAIR_MISMATCH;
    std::vector<AnalysisHintEntry> entries(static_cast<std::size_t>(std::clamp<std::int32_t>(count, 0, kMaxAnalysisHints)));
    for (AnalysisHintEntry& entry : entries)
        if (!DecodeVarInt(p, end, entry.second) || !DecodeVarInt(p, end, entry.first))
            return EG_ERR_PAIR_MISMATCH;
    hints.count = static_cast<std::int32_t>(entries.size());
    hints.entries = entries.data();
    for (int skipped = 0; skipped < 2; ++skipped) {
        std::int32_t zero = 0;
        if (!DecodeVarInt(p, end, zero))
            return EG_ERR_PAIR_MISMATCH;
    }
    const unsigned char* const messages = p;

    const bool withTarget = targetFlag != 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        ClearMessages();
        ReplaceCurrentJob(new JEJob(mode, sourceText.c_str(), withTarget ? resultText.c_str() : nullptr, sourceSpans,
                                    withTarget ? targetSpans : nullptr, 1));
        const int result = g_engine->Translate(*g_currentJob, attempt == 0 ? &hints : nullptr);
        if (result >= 0 && g_currentJob->resultText == resultText) {
            RestoreMessages(messages, end);
            return result;
        }
        if (result < 0 && attempt == 1) {
            ReplaceCurrentJob(nullptr);
            return result;
        }
    }
    ReplaceCurrentJob(nullptr);
    return EG_ERR_PAIR_MISMATCH;
}

// Maps spans of oldText onto newText as edit records.
int MapSpans(bool source, const std::string& oldText, const std::string& newText,
             const std::vector<std::pair<std::int32_t, std::int32_t>>& spans, std::vector<EditMapRecord>& records)
{
    std::vector<std::int32_t> out;
    const std::int32_t changed = source ? AlignSourceSpans(oldText, newText, spans, out)
                                        : AlignTargetSpans(oldText, newText, spans, out);
    if (changed < 0)
        return -1;
    records.clear();
    for (std::size_t i = 0; i + 3 < out.size(); i += 4)
        records.push_back(EditMapRecord{out[i], out[i + 1], out[i + 2], out[i + 3]});
    return changed;
}

// Fits the job's word list and texts to the caller's present texts. 0; -1 when a step fails.
int RebaseJobTexts(JEJob& job, const std::string& sourceText, const std::string& resultText)
{
    if (job.wordList == nullptr)
        return -1;
    std::vector<std::pair<std::int32_t, std::int32_t>> sourcePositions;
    std::vector<std::pair<std::int32_t, std::int32_t>> targetPositions;
    for (const auto& word : job.wordList->sourceWords)
        sourcePositions.emplace_back(static_cast<std::int32_t>(word->offset), static_cast<std::int32_t>(word->length));
    for (const auto& word : job.wordList->targetWords)
        targetPositions.emplace_back(static_cast<std::int32_t>(word->offset), static_cast<std::int32_t>(word->length));
    std::vector<EditMapRecord> sourceMap;
    std::vector<EditMapRecord> targetMap;
    const int sourceChanges = MapSpans(true, job.sourceText, sourceText, sourcePositions, sourceMap);
    const int targetChanges = MapSpans(false, job.resultText, resultText, targetPositions, targetMap);
    if (sourceChanges < 0 || targetChanges < 0)
        return -1;
    SentenceWordList* list = job.wordList;
    if (SentenceWordList::RemapFromEdit(list, sourceChanges + targetChanges, resultText, sourceMap, targetMap) < 0)
        return -1;
    job.wordList = list;
    job.sourceText = sourceText;
    job.resultText = resultText;
    return EG_OK;
}

// Restores the job the block describes. A block without its texts (its job's word list had no
// phrase tree, as after an edit) is restored over the caller's texts, the only ones at hand.
int RestoreFromBlock(const unsigned char* block, const unsigned char* end, const char* sourceText,
                     const char* resultText, short* sourceSpans, short* targetSpans)
{
    int l1 = 0;
    if (!ReadBigEndian16(block, end, l1))
        return EG_ERR_PAIR_MISMATCH;
    const unsigned char* const textPart = block + 2;
    if (end - textPart < l1)
        return EG_ERR_PAIR_MISMATCH;
    std::string blockSource = sourceText;
    std::string blockResult = resultText;
    if (l1 >= 5) {
        const unsigned char* afterList = nullptr;
        const unsigned char* afterSource = nullptr;
        const unsigned char* afterResult = nullptr;
        const unsigned char* const textEnd = textPart + l1;
        if (!SkipVarIntList(textPart, textEnd, afterList, afterSource))
            return EG_ERR_PAIR_MISMATCH;
        const void* nul = std::memchr(afterSource, 0, static_cast<std::size_t>(textEnd - afterSource));
        if (nul == nullptr)
            return EG_ERR_PAIR_MISMATCH;
        afterResult = static_cast<const unsigned char*>(nul);
        blockSource.assign(reinterpret_cast<const char*>(afterList));
        blockResult.assign(reinterpret_cast<const char*>(afterSource),
                           static_cast<std::size_t>(afterResult - afterSource));
    }
    const unsigned char* const l2Field = textPart + l1;
    int l2 = 0;
    if (!ReadBigEndian16(l2Field, end, l2))
        return EG_ERR_PAIR_MISMATCH;
    const unsigned char* const equivPart = l2Field + 2;
    if (l2 > 0) {
        if (end - equivPart < l2)
            return EG_ERR_PAIR_APPLY;
        if (RestoreJobFromEquivalents(blockResult.c_str(), equivPart, static_cast<std::size_t>(l2), blockSource.c_str()) < 0)
            return EG_ERR_PAIR_APPLY;
        return EG_OK;
    }
    if (ReplayTranslation(sourceSpans, blockSource, blockResult, equivPart, end, targetSpans) < 0)
        return EG_ERR_PAIR_MISMATCH;
    return EG_OK;
}

}  // namespace

int eg_getinfo(char* block, int size, short* sourceSpansOut, short* targetSpansOut)
{
    if (g_currentJob == nullptr || g_currentJob->wordList == nullptr)
        return EG_ERR_NO_JOB;
    if (block == nullptr)
        return EG_ERR_ARGUMENT;
    if (size < kMinBlockSize)
        return EG_ERR_BUFFER_SIZE;
    const JEJob& job = *g_currentJob;
    if (sourceSpansOut != nullptr)
        job.sourceSpans.CopyOut(sourceSpansOut, kMaxSpansOut);
    if (targetSpansOut != nullptr)
        job.targetSpans.CopyOut(targetSpansOut, kMaxSpansOut);

    auto* const start = reinterpret_cast<unsigned char*>(block);
    const unsigned char* const limit = start + (size - kBlockSlack);
    unsigned char* p = start;
    const int textLength = EncodeJobTextBlock(job, p + 2, static_cast<int>(limit - start) - kPartReserve);
    PutBigEndian16(p, textLength);
    p += 2 + textLength;
    const int equivLength = EncodeEquivLists(*job.wordList, p + 2, static_cast<int>(limit - p) - kPartReserve);
    PutBigEndian16(p, equivLength);
    p += 2 + equivLength;
    PutBigEndian16(p, job.hasTargetText ? 1 : 0);
    p += 2;
    AnalysisState state;
    ReadAnalysisState(job, state);
    p = WriteAnalysisState(state, p, limit);
    *p++ = 0;
    *p++ = 0;
    if (p < limit)
        p += ReadMessages(reinterpret_cast<char*>(p), static_cast<int>(limit - p));
    return static_cast<int>(p - start);
}

int eg_setinfo(const char* sourceText, const char* resultText, const char* block, int blockLength,
               short* sourceSpans, short* targetSpans)
{
    if (sourceText == nullptr || resultText == nullptr || block == nullptr)
        return EG_ERR_ARGUMENT;
    if (blockLength > 0) {
        if (g_engine == nullptr || !g_engine->IsReady())
            return EG_ERR_NOT_INITIALISED;
        const auto* const start = reinterpret_cast<const unsigned char*>(block);
        try {
            const int result = RestoreFromBlock(start, start + blockLength, sourceText, resultText, sourceSpans, targetSpans);
            if (result < 0)
                return result;
        } catch (const std::bad_alloc&) {
            return EG_ERR_MEMORY;
        }
    }
    SetLearnFlag(false);
    if (g_currentJob == nullptr)
        return EG_ERR_REFUSED;
    try {
        return RebaseJobTexts(*g_currentJob, sourceText, resultText);
    } catch (const std::bad_alloc&) {
        return EG_ERR_MEMORY;
    }
}
