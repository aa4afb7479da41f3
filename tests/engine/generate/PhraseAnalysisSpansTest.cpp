/*
 * Checks how phrase records and word positions become a list of typed text spans. Records refer to
 * one another and to the words by index: a record names its first child and the number of its
 * children, and its wordRef picks an entry of the word list. BuildPhraseSpans starts at a given
 * record, stores the full extent in its second argument and adds spans to a list that may already
 * hold some. Spans in the list may nest but not cross.
 */
#include "analysis/PhraseNode.h"
#include "generate/PhraseAnalysisSpans.h"
#include "generate/SentenceWordList.h"
#include "pipeline/PhraseSpan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The parameters are plain ints so that the tables below stay readable; the casts narrow them to
// the 16-bit fields of the record.
PhraseRecord Record(int wordRef, int firstChild, int childRecords, int phraseClass, int recordCount, SourceWord* word)
{
    PhraseRecord record;
    record.wordRef = static_cast<std::int16_t>(wordRef);
    record.firstChild = static_cast<std::int16_t>(firstChild);
    record.childRecords = static_cast<std::int16_t>(childRecords);
    record.phraseClass = static_cast<std::uint16_t>(phraseClass);
    record.recordCount = recordCount;
    record.sourceWord = word;
    return record;
}

// "type start+length" of every span, in list order.
std::string Listed(const PhraseSpanList& spans)
{
    std::string out;
    for (const PhraseSpan& span : spans.spans)
        out += std::to_string(span.id) + " " + std::to_string(span.start) + "+" + std::to_string(span.length) + "; ";
    return out;
}

TEST(PhraseAnalysisSpans, AVerbWithAParticleGivesThePredicateTheVerbAndTheItem)
{
    SourceWord verb;
    SourceWord particle;
    particle.itemCode = 0x102;
    // The first record is the root: wordRef -1 means it has no word of its own, and its two
    // children start at index 1.
    const std::vector<PhraseRecord> records = {
        Record(-1, 1, 2, 0, 1, nullptr),
        Record(0, 0, 0, 33, 2, &verb),
        Record(1, 0, 0, 0, 1, &particle),
    };
    // The verb covers [0, 4) and the particle [4, 6), so the whole phrase is 0+6 and the predicate
    // covers the same range.
    const std::vector<WordSpan> words = {{0, 4}, {4, 2}};
    PhraseSpanList spans;
    WordSpan whole;
    EXPECT_EQ(BuildPhraseSpans(0, whole, records, words, spans), 1);
    EXPECT_EQ(whole.start, 0);
    EXPECT_EQ(whole.length, 6);
    EXPECT_EQ(Listed(spans), "7000 0+6; 5000 0+4; 12001 4+2; ");
}

TEST(PhraseAnalysisSpans, NestedNounPhrasesNestAndPartialOverlapsAreDropped)
{
    SourceWord outer;
    SourceWord inner;
    const std::vector<PhraseRecord> records = {
        Record(-1, 1, 1, 0, 1, nullptr),
        Record(0, 2, 1, 16, 1, &outer),  // its child follows the root's children
        Record(1, 0, 0, 16, 1, &inner),
    };
    // The outer noun is word 0 but stands at 4+2, behind its child at 0+4. The outer phrase
    // therefore starts at its child's position and covers 0+6, followed in the list by the inner
    // phrase and the outer noun's own word.
    const std::vector<WordSpan> words = {{4, 2}, {0, 4}};
    PhraseSpanList nested;
    WordSpan whole;
    BuildPhraseSpans(0, whole, records, words, nested);
    EXPECT_EQ(Listed(nested), "2000 0+6; 2000 0+4; 2000 4+2; ");

    PhraseSpanList crossed;
    // The span already there covers [2, 5). 0+6 encloses it and is listed in front of it, although
    // it was added later.
    crossed.Add(1, 2, 3, 0);
    BuildPhraseSpans(0, whole, records, words, crossed);
    EXPECT_EQ(Listed(crossed), "2000 0+6; 1 2+3; ") << "[0,4) and [4,6) cross [2,5)";
}

TEST(PhraseAnalysisSpans, AWordOfLengthZeroAddsNothing)
{
    SourceWord noun;
    const std::vector<PhraseRecord> records = {Record(-1, 1, 1, 0, 1, nullptr), Record(0, 0, 0, 16, 1, &noun)};
    // The word has a position but no length, so neither it nor its phrase gives a span.
    const std::vector<WordSpan> words = {{3, 0}};
    PhraseSpanList spans;
    WordSpan whole;
    BuildPhraseSpans(0, whole, records, words, spans);
    EXPECT_TRUE(spans.Empty());
    EXPECT_EQ(BuildPhraseSpans(7, whole, records, words, spans), 1) << "a record outside the array";
}

}  // namespace
