#pragma once

#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"

#include <cstdint>
#include <string>

// Which translation of a phrase's particles and auxiliaries English uses, and the words a case
// particle puts around its noun. Not thread-safe: the cached record of GetParticleWordsCached is
// process-wide.

// The English words a case particle contributes around its noun phrase. The pointers point into the
// particle entry that the phrase holds and live as long as it does.
struct ParticleWords {
    const JDPattern* pattern = nullptr;  // the chosen translation's pattern, null when none
    const JDTrans* trans = nullptr;      // the chosen translation, null when none
    std::int32_t caseCode = 0;           // the code the words were taken for
    std::int32_t posCode = 0;            // the last generation code of the words' elements, 0 when none
    std::int32_t articleRule = 0;        // 1 no "a", 3 no article, 5 definite, 6 indefinite, 0 free
    std::int32_t numberRule = 0;         // 2 plural, 0 free
    std::int32_t spare1 = 0;
    std::int32_t spare2 = 0;
    std::string before;                        // the words before the noun, joined by blanks
    const JDTransElem* beforeElement = nullptr;  // the last of them with a part of speech or codes
    std::string after;                         // the words after the noun
    const JDTransElem* afterElement = nullptr;
};

// What the generator tells GetParticleWords about the clause a noun phrase is generated in: mode 1
// or 2 makes an agent particle read "by"; a particle code set here stands in for a bare topic.
struct ParticleContext {
    std::int32_t mode = 0;
    bool hasParticle = false;
    std::uint16_t particleCode = 0;
};

// The translation of entry that suits node: a period phrase ("from", "between", "after") takes the
// translation of that text when entry has one (flag true, score 0); otherwise every pattern is
// scored against the node and its head and the best one's first translation is taken. Answers the
// best score divided by 10 (rounded half away from zero); 0 with nothing chosen for null arguments.
std::int32_t ChooseParticleTranslation(const PhraseNode* node, const JDEntry* entry, JDTransPos& pos, bool& flag);
// A particle score on the scale of posWord: a tenth, rounded half away from zero.
std::int32_t ParticleScoreTenth(std::int32_t score);
// casePos, posWord and posFlag from the case entry; nothing without one.
void ChooseCaseTranslation(PhraseNode& node);
// innerPos from the inner particle's entry; nothing without one.
void ChooseInnerTranslation(PhraseNode& node);
// The position of node's head translation: headPos once it is set (a learned translation, a
// selection), else the first translation of the pattern of the selected reading. Generation still
// reads an unset headPos as "the first translation with words", so the choice leaves it unset.
JDTransPos HeadPosition(const PhraseNode& node);
// The case, inner and every auxiliary's translation position of one phrase. A search passes its
// number (never 0): the head's pattern number is then kept while the phrase keeps its reading.
void ChooseNodeParticleTranslations(PhraseNode& node, std::uint64_t searchNumber = 0);
// The two steps of ChooseCostedParticleTranslations that read dictionary entries: the head's
// pattern number, and the case particle's translation for a phrase with a case entry.
void ReadHeadPattern(PhraseNode& node, std::uint64_t searchNumber);
void ChooseSearchCaseTranslation(PhraseNode& node, std::uint64_t searchNumber);
// The part of ChooseNodeParticleTranslations that a structure's cost reads: the head's pattern and
// the case particle's translation (posWord, casePos, posFlag). Inline: a search asks it of every
// phrase of every structure it costs, and most phrases keep what they chose.
inline void ChooseCostedParticleTranslations(PhraseNode& node, std::uint64_t searchNumber = 0)
{
    // The head takes the first translation of its current reading's pattern. The search chooses
    // again whenever the reading changes: a position kept from an earlier reading would name the
    // pattern of a frame the phrase no longer has. Within one search an entry's patterns stay
    // where they are, so the number found for a reading holds while the reading does.
    if (node.data.entry != nullptr) {
        const PhraseCandidate* reading = node.GetCurrentCandidate();
        if (searchNumber == 0 || reading == nullptr || node.headPatternSearch != searchNumber ||
            node.headPatternFrame != reading || node.headPatternPattern != reading->pattern ||
            node.headPatternEntry != node.data.entry)
            ReadHeadPattern(node, searchNumber);
        node.headPos = JDTransPos{node.headPattern, 1};
    }
    if (node.caseEntry != nullptr)
        ChooseSearchCaseTranslation(node, searchNumber);
}
// ChooseCostedParticleTranslations for a phrase the search chose for before, when neither the
// phrase, its reading nor its head (the phrase and its reading) changed since: the head takes its
// first translation again (a kept structure's sense may have moved it) and the case particle keeps
// its translation. Answers false, changing nothing, when the choice would read anything else: the
// choice was made in another search, or some pattern of the case entry reads more of the head, or
// whether the head is an adjective or the period word differ from what it was chosen with.
bool RetakeCostedParticleTranslations(PhraseNode& node, std::uint64_t searchNumber);
// The rest: an adverb's sense by its predicate, the inner particle's and every auxiliary's
// translation, which only the English of a kept structure reads. Reads the head position the
// costed part chose.
void ChooseGeneratedParticleTranslations(PhraseNode& node);
// The first translation of entry, over its patterns in order, whose words read exactly text.
bool FindTranslationByText(const JDEntry& entry, const std::string& text, JDTransPos& pos);
// Some category of node's selected reading is category or lies under it.
bool CandidateCovers(const PhraseNode& node, std::int32_t category);

// The words of entry's translation at pos; out is left as it is when pos names none.
void FillParticleWords(const JDEntry& entry, const JDTransPos& pos, ParticleWords& out);
// The words node's case particle gives its noun in English. context may be null; unused is not
// read. May change node's case (a を read as a bare object becomes 0x104) and its case position.
void GetParticleWords(PhraseNode& node, const ParticleContext* context, int unused, ParticleWords& out);
// The words GetParticleWords would give without a context, read without changing node: a code the
// call would move node to is read from that code's built-in entry.
ParticleWords PeekParticleWords(const PhraseNode& node);
// GetParticleWords into one process-wide record, overwritten by every call.
const ParticleWords& GetParticleWordsCached(PhraseNode& node, const ParticleContext* context, int unused);
// The words before and after node's noun read word and second; false for a null node or word.
bool HasPeriodWords(PhraseNode* node, const char* word, const char* second);

// What the chosen case translation of a phrase that fills no slot costs its structure: minus
// posWord with a case entry, else 0.
inline std::int32_t CaseTranslationBonus(const PhraseNode& node)
{
    return node.caseEntry != nullptr ? -static_cast<std::int32_t>(node.posWord) : 0;
}
// Two dependents of one head translate as siblings of one list: their case particles give the same
// non-empty words before the noun. Reads without changing either phrase.
bool SiblingTranslationTest(const PhraseNode& a, const PhraseNode& b);
