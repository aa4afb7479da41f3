#pragma once

#include "pipeline/EngineStages.h"
#include "pipeline/MorphemeRecord.h"
#include "pipeline/PhraseSpan.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One segment of a caller's target text: the source and target ranges of a span pair (byte
// offsets) and the attribute words of the target segment.
struct SegmentRecord {
    std::int32_t sourceEnd = 0;
    std::int32_t sourceStart = 0;
    std::int32_t sourceLength = 0;
    std::int32_t targetStart = 0;
    std::int32_t targetLength = 0;
    // The flags of the attribute words; bit 0x1 marks a record taken into the caller segmentation.
    std::uint32_t flags = 0;
    std::vector<std::int32_t> codes;
};

// The current translation job: the caller's request, the working state of the pipeline and the
// result of the current candidate. One job at a time; it stays current until the next translate
// call or eg_end. Not copyable.
class JEJob {
public:
    static constexpr int kMaxSegments = 100;

    // A job for text (null: empty) with an optional target text and caller span arrays; a candidate
    // count below 1 counts as 1.
    JEJob(int mode, const char* text, const char* targetText, const short* sourceSpanArray,
          const short* targetSpanArray, int candidateCount);
    ~JEJob();
    JEJob(const JEJob&) = delete;
    JEJob& operator=(const JEJob&) = delete;

    // Number of analysis results that the current sentence analyzer holds (one per candidate).
    int GetTranslationCount() const;
    // Rebuilds the result text of the current candidate from the word list; 0 or negative.
    int BuildResultText();
    // True when the source spans came paired with target spans and none names an entity (901-908).
    bool PrepareResult() const;
    // Stores list (owned from here on), deleting the previous word list.
    void SetResult(SentenceWordList* list);
    // Stores the caller segmentation (owned from here on), freeing the previous one.
    void SetCallerSegmentation(BData* segmentation);

    std::string sourceText;
    std::string workingText;
    std::string resultText;
    int mode = 0;
    bool hasTargetText = false;
    std::string targetText;
    PhraseSpanList sourceSpans;
    PhraseSpanList workingSourceSpans;
    PhraseSpanList targetSpans;
    PhraseSpanList workingTargetSpans;
    // The English ranges of the caller's source spans, one per span (id -1 where none renders it).
    PhraseSpanList resultSpans;
    std::vector<MorphemeRecord> morphemes;
    SentenceWordList* wordList = nullptr;
    // Owned until the front end moves it into the analysed sequence (null from then on).
    BData* callerSegmentation = nullptr;
    int segmentCount = 0;
    std::array<SegmentRecord, kMaxSegments> segments;
    // Start and end offset of each masked span in turn.
    std::vector<int> maskedRanges;
    bool keepCase = false;
    int candidateCount = 1;
};
