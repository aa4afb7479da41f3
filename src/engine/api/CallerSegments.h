#pragma once

#include "pipeline/EngineStages.h"
#include "pipeline/JEJob.h"
#include "pipeline/PhraseSpan.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class JDEWord;

// The steps of a translation into a caller's pre-segmented target text: the caller marks segments
// of a template that stand for spans of the source; only those source spans are analysed, and their
// translations must fit back into the template, whose text between the segments stays unchanged.

using SegmentRecords = std::array<SegmentRecord, JEJob::kMaxSegments>;

// Attribute flags of a segment.
enum SegmentFlag : std::uint32_t {
    kSegmentUsed = 0x1,
    kSegmentVerbal = 0x80,
};

// The flags of the attribute words (DEF, NOART, PL, TO, ...) in the template text from offset, at
// most length bytes of it and at most 127; codes receives their codes in the order found.
std::uint32_t ParseSegmentAttributes(const std::string& text, std::uint32_t length, std::uint32_t offset,
                                     std::vector<std::int32_t>& codes);

// Fills one record per working source span with its source range and the range and attributes of
// its target span; working becomes the source with spaces outside the spans. The record count, 0
// when the two lists differ in size, -4008 for more than 100 spans.
int SplitSegments(const std::string& source, const std::string& preSegmented, const PhraseSpanList& sourceSpans,
                  const PhraseSpanList& targetSpans, std::string& working, SegmentRecords& records);

// One node (the caller owns it) at the end of the working text whose entry translates as the
// template: the literal template text between the segments (joined without blanks) and one slot
// per segment. The working source spans take the ids 2000 (nominal) or 5000 (verbal). Null without
// a template or segments.
BData* ApplyJoinMarkers(const std::string& working, const std::string* preSegmented, int count,
                        SegmentRecords& records, PhraseSpanList& sourceSpans);

// For every node whose head lies inside a masked range (start and end offsets in turn), the first
// English word of its entry becomes the text of the range (without the marks "\[" and "\]").
void MatchCallerRanges(BData* nodes, const std::string& text, const std::vector<int>& ranges);

// The start of the run of blanks (0x00-0x20 and the full-width space) that ends the span, or end.
std::uint32_t TrimSpanSpaces(std::uint32_t start, const std::string& text, std::uint32_t end);

// Trims the blanks from the ends of the analysed nodes, drops nodes made only of blanks, marks the
// nodes that end a segment and appends the caller segmentation node (taking it over). The sequence,
// the caller segmentation node alone when nothing remains, or null when the analysis does not fit
// the segments (everything is then freed).
BData* TrimSegmentSpaces(BData* nodes, BData* segmentation, const std::string& text, int count,
                         const SegmentRecords& records);
void TrimAlternativeSpaces(BData* chain, const std::string& text, int count, const SegmentRecords& records);

// True when every segment of the sequence ends in a word that can stand for it.
bool ValidateSegmentation(const BData* nodes, const std::string& text, int count, const SegmentRecords& records);
// True when the node's text has a character that is neither hiragana nor kanji.
bool HasNonHiraganaKanji(const std::string& text, const BData& node);

// True when the result text is the template with only its segments replaced: the spans pair up in
// the same order and the text between them is the same. False for spans outside their texts or
// overlapping.
bool MapResultSpans(const std::string& preSegmented, const PhraseSpanList& resultSpans, const std::string& result,
                    const PhraseSpanList& targetSpans);

// True when the word agrees with the number and case codes (24 SG, 25 PL, 31 UC) among codes, or
// codes holds none of them.
bool SegmentCodesAgree(const JDEWord& word, const std::vector<std::int32_t>& codes);

// The front-end stage of the engine: the operations above on the current job.
class EngineFrontEnd : public FrontEndStage {
public:
    int SplitSegments(JEJob& job, const PhraseSpanList& targetOfSpan) override;
    BData* ApplyJoinMarkers(JEJob& job) override;
    void MatchCallerRanges(BData* result, JEJob& job) override;
    // Takes the job's caller segmentation node into the sequence it answers.
    BData* TrimSegmentSpaces(BData* result, JEJob& job) override;
    bool MapResultSpans(const JEJob& job) override;
};
