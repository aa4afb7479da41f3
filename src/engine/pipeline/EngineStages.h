#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class JEJob;
class MtbFile;
class PhraseSpanList;

// Records that the stages pass along the translation pipeline. Each is defined by the stage that
// makes it; the driver only hands them on.
struct BData;             // node sequence of a morphological analysis, owned through its links
struct PhraseNode;        // phrase tree of one analysis result, owned by the sentence analysis
struct EnglishNode;       // English tree of one candidate, owned by its word list
struct SentenceWordList;  // word list of one candidate translation
struct TargetWord;
struct AnalysisHints;     // a caller's hint table for the next analysis

// Deletes a node sequence with all its alternatives; null is allowed.
void FreeNodeTree(BData* node);
// Deletes a word list with all its records and its English tree; null is allowed.
void DeleteSentenceWordList(SentenceWordList* list);

// A position of the job's text where the morphological analysis must let a word end: kind 1 the
// start and 5 the end of a caller span, 2 the end and 3 the start of a caller segment, 4 a position
// of the caller's hint list.
struct BoundaryMark {
    std::int32_t kind = 0;
    std::int32_t position = 0;
};

// The engine's dictionary set: system folder, system table file, system and word-form dictionaries.
class DictionarySetStage {
public:
    virtual ~DictionarySetStage() = default;
    // Keeps the system folder (ending in a separator) and opens its table file; false when none opens.
    virtual bool SetSystemDir(const std::string& folder) = 0;
    // The system table file that every named-table loader reads.
    virtual const MtbFile& TableFile() const = 0;
    virtual bool OpenSystemDictionaries(const std::string& code) = 0;
    virtual bool OpenWordFormDict(const std::string& folder) = 0;
    // "-D", "-Z", "-P" with the date codes of the system dictionaries; empty before they open.
    virtual std::string Stamp() const = 0;
    virtual void CloseAll() = 0;
};

// The caller's target-text segments.
class FrontEndStage {
public:
    virtual ~FrontEndStage() = default;
    // Fills the job's segment records and working text from its target text and the target range of
    // every working source span (targetOfSpan); the segment count, or a negative status.
    virtual int SplitSegments(JEJob& job, const PhraseSpanList& targetOfSpan) = 0;
    // The caller segmentation built from the join markers of the target text, or null.
    virtual BData* ApplyJoinMarkers(JEJob& job) = 0;
    virtual void MatchCallerRanges(BData* result, JEJob& job) = 0;
    // The result trimmed to the caller's segments, followed by the job's caller segmentation (which
    // the sequence takes over), or null on failure (both are then freed).
    virtual BData* TrimSegmentSpaces(BData* result, JEJob& job) = 0;
    // True when the result text is the caller's target text with only its segments replaced.
    virtual bool MapResultSpans(const JEJob& job) = 0;
};

// Morphological analysis.
class MorphologyStage {
public:
    virtual ~MorphologyStage() = default;
    virtual bool LoadMorphTables(DictionarySetStage& dictionaries) = 0;
    virtual bool LoadHanziTable(const MtbFile& tables) = 0;
    virtual void FreeWordCostRules() = 0;
    // The unknown-word mode (1 as is, 2 romanised, 3 Thai, 4 Hangul) and the ignore-space flag that
    // the engine properties set.
    virtual void SetUnknownWordMode(int mode) = 0;
    virtual int GetUnknownWordMode() const = 0;
    virtual void SetIgnoreSpace(bool ignore) = 0;
    // The first node of the analysis of text, or null when nothing could be analysed; the caller
    // owns the sequence.
    virtual BData* AnalyzeMorphemes(const std::string& text, const std::vector<BoundaryMark>& breaks) = 0;
    // Replaces the job's morpheme records by those of result.
    virtual void MakeMorphemeList(JEJob& job, const BData* result) = 0;
};

// Japanese sentence analysis.
class AnalysisStage {
public:
    virtual ~AnalysisStage() = default;
    virtual bool CreateKakariDB(const MtbFile& tables) = 0;
    virtual void FreeKakariDB() = 0;
    // The senses of adverbs that their predicate decides; a missing table gives none.
    virtual void LoadAdverbSenses(const MtbFile& tables) = 0;
    virtual void FreeAdverbSenses() = 0;
    // Resets the hint table, refreshes the word description rules and installs the built-in rules.
    virtual void PrepareRules(DictionarySetStage& dictionaries) = 0;
    // Installs the caller's hints (null: none) for the next analysis and keeps mode as the last
    // analysis mode.
    virtual void SetAnalysisHints(const AnalysisHints* hints, int mode) = 0;
    // Adds the clause segments of the job's sentence (result: its morph result) to spans, the job's
    // clause segment list.
    virtual void SegmentSentence(JEJob& job, const BData* result, PhraseSpanList& spans) = 0;
    virtual void SetCandidateCount(int count) = 0;
    // Analyses result (taking ownership of it) into one analysis result per candidate and answers
    // the phrase tree of the selected one, or null. May throw JEException (-3000, -3001, -4000).
    virtual PhraseNode* Analyze(JEJob& job, BData* result, int mode, bool segmented, bool paired,
                                const PhraseSpanList& spans) = 0;
    // A morphological result that the analysis revised, or null.
    virtual const BData* RevisedResult() const = 0;
    // Selects result i (an index outside the list selects 0).
    virtual void SelectResult(int i) = 0;
    virtual PhraseNode* GetSelectedResult() = 0;
    virtual int GetTranslationCount() const = 0;
};

// English generation and the result output.
class GenerationStage {
public:
    virtual ~GenerationStage() = default;
    virtual bool LoadEnglishRelativeTable(const MtbFile& tables) = 0;
    virtual void FreeEnglishRelativeTable() = 0;
    // The dictionary set whose word-form dictionary inflects the English words (it outlives the
    // stage); until it is given, words keep their dictionary form.
    virtual void SetDictionaries(DictionarySetStage& dictionaries) = 0;
    virtual void SetVersionText(const std::string& version) = 0;
    // The value of the "HeOrShe" property, for the choice of a pronoun.
    virtual void SetPronounText(const std::string& text) = 0;
    virtual std::vector<BoundaryMark> CollectBreakPositions(const JEJob& job, const AnalysisHints* hints) = 0;
    // The English tree of tree, or null. May throw JEException.
    virtual EnglishNode* Generate(PhraseNode* tree) = 0;
    // A new word list (the caller owns it) that owns english, or null after deleting english.
    virtual SentenceWordList* BuildWordList(PhraseNode* tree, EnglishNode* english) = 0;
    virtual void SetSources(SentenceWordList& list, bool segmented, bool keepCase, int candidate,
                            PhraseNode* tree, EnglishNode* english) = 0;
    // The list's sentence text (the target words' offsets and lengths are set); 0 or a negative
    // status.
    virtual int AssembleTargetText(SentenceWordList& list, std::string& text) = 0;
    // Carries the job's span lists over to the result text; 0 or a negative status.
    virtual int MapSpansToResult(const SentenceWordList& list, JEJob& job, bool paired) = 0;
    // Chooses entry index of the last equivalents list for the word list in slot, which is made
    // anew (learned when learn and the dictionaries' learning store takes it); 0, -1001 or -1000.
    virtual int SelectEquivalent(SentenceWordList*& slot, int index, bool learn) = 0;
    // The inflected forms of a target word's English text; their number, or -1001.
    virtual int GetInflectionList(const TargetWord* word, std::vector<std::string>& forms) = 0;
};

// The stages of one engine.
struct EngineStages {
    std::unique_ptr<DictionarySetStage> dictionaries;
    std::unique_ptr<FrontEndStage> frontEnd;
    std::unique_ptr<MorphologyStage> morphology;
    std::unique_ptr<AnalysisStage> analysis;
    std::unique_ptr<GenerationStage> generation;
};
