/*
 * Checks what is written out from a finished word list: a packed record of 16-bit values, two flat
 * vectors of spans, and XML text with its escapes and spacing. The record and span tests share one
 * small list whose source words are added against their order in the text, so that the kept order
 * of the record and the sorted order of the spans can be told apart. Both outputs need
 * equivalentsFixed to be set and return 0 without it. The last test covers the first-person word,
 * which depends on a speaker gender set beforehand.
 */
#include "api/TranslationOptions.h"
#include "generate/EnglishNode.h"
#include "generate/SentenceWordList.h"
#include "generate/SjisLiteral.h"
#include "generate/WordListOutput.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Two source words given out of order (offset 4 first) and three target words; the second source
// word is translated by the first two target words.
SourceWord* Source(std::uint32_t offset, std::uint32_t length)
{
    auto* word = new SourceWord;
    word->offset = offset;
    word->length = length;
    return word;
}

TargetWord* Target(std::uint32_t offset, std::uint32_t length)
{
    auto* word = new TargetWord;
    word->offset = offset;
    word->length = length;
    return word;
}

// Words are numbered from 1 in the order they are added, so the source word at offset 4 is number
// 1 and the one at offset 0 is number 2.
struct SmallList {
    SmallList()
    {
        SourceWord* late = list.AddSourceWord(Source(4, 2));
        SourceWord* early = list.AddSourceWord(Source(0, 4));
        TargetWord* the = list.AddTargetWord(Target(0, 3));
        TargetWord* book = list.AddTargetWord(Target(4, 4));
        TargetWord* period = list.AddTargetWord(Target(8, 1));
        the->source = early;
        book->source = early;
        early->firstTarget = the;
        late->firstTarget = period;
        period->source = late;
        book->equivalents = {"01book", "01volume"};
        list.equivalentsFixed = true;
    }
    SentenceWordList list;
};

std::vector<std::uint16_t> Units(const std::vector<std::uint16_t>& buffer, int bytes)
{
    return std::vector<std::uint16_t>(buffer.begin(), buffer.begin() + bytes / 2);
}

TEST(WordListOutput, ThePackedRecordHoldsTheWordsAndTheirEquivalents)
{
    SmallList words;
    // The filler makes a value that was not written differ from an expected 0. The buffer has
    // 2,000 units, which is 4,000 bytes, and the serializer is given the size in bytes.
    std::vector<std::uint16_t> buffer(2000, 0xEEEE);
    // Both counts take one value, and each of the two source and three target words takes five: 27
    // values or 54 bytes. With the 18 bytes of the block the record has 72.
    const int bytes = SerializeWordLists(&words.list, buffer.data(), 4000);
    // "01book\0" "01volume\0" "\0" is 17 bytes, padded to 18.
    ASSERT_EQ(bytes, 2 * (1 + 10 + 1 + 15) + 18);
    const std::vector<std::uint16_t> head = Units(buffer, 2 * 12);
    EXPECT_EQ(head, (std::vector<std::uint16_t>{2, 4, 2, 3, 0, 0, 0, 4, 1, 0, 0, 3}));
    // The first target entry reads offset 0, length 3, source 2, next word 2 and block length 0.
    // SmallList sets no next link; the serializer finds that book shares the source.
    EXPECT_EQ(Units(buffer, 2 * 17), (std::vector<std::uint16_t>{2, 4, 2, 3, 0, 0, 0, 4, 1, 0, 0, 3, 0, 3, 2, 2, 0}));
    const auto* raw = reinterpret_cast<const char*>(buffer.data());
    // The block of book starts after 1 + 10 + 1 + 5 + 5 = 22 values, at byte 44.
    EXPECT_EQ(std::string(raw + 2 * 22, 18), std::string("01book\0" "01volume\0\0\0", 18));
    EXPECT_EQ(buffer[(2 * 22 + 18) / 2], 8) << "the period's offset after the block";

    // With a record of 72 bytes the size passed is 2,071, which leaves 71 after the reserve of
    // 2,000, one too few.
    EXPECT_EQ(SerializeWordLists(&words.list, buffer.data(), 2000 + bytes - 1), 0) << "beyond size - 2,000";
    EXPECT_EQ(SerializeWordLists(&words.list, buffer.data(), 1999), 0);
    EXPECT_EQ(SerializeWordLists(&words.list, buffer.data(), -5), 0);
    words.list.equivalentsFixed = false;
    EXPECT_EQ(SerializeWordLists(&words.list, buffer.data(), 4000), 0);
    EXPECT_EQ(SerializeWordLists(nullptr, buffer.data(), 4000), 0);
}

TEST(WordListOutput, SpansComeSortedBySourceOffset)
{
    SmallList words;
    // The old 99 must be gone afterwards, which shows that the vector is replaced and not appended
    // to.
    std::vector<int> source{99};
    std::vector<int> target;
    EXPECT_EQ(GetWordSpans(&words.list, source, target), 1);
    EXPECT_EQ(source, (std::vector<int>{0, 4, 4, 2}));
    EXPECT_EQ(target, (std::vector<int>{0, 3, 4, 4, 8, 1}));
    words.list.equivalentsFixed = false;
    EXPECT_EQ(GetWordSpans(&words.list, source, target), 0);
    EXPECT_EQ(GetWordSpans(nullptr, source, target), -1001);
    EXPECT_TRUE(source.empty());
}

TEST(WordListOutput, XmlEscapesMarkupButNotQuotes)
{
    std::ostringstream out;
    EscapeXml(out, "a<b>&\"c'");
    EXPECT_EQ(out.str(), "a&lt;b&gt;&amp;\"c'");
}

TEST(WordListOutput, SpacingFollowsPunctuationBracketsAndJoiningMarks)
{
    struct Case {
        const char* text;
        bool inner;
        bool before;
        bool after;
    };
    // The same text can change with inner: -1 joins the word before it only when inner is false.
    // The character after the ampersand matters too, since &x joins to the left and an ampersand
    // with a space does not.
    const Case cases[] = {
        {"-1", true, false, false}, {"-1", false, true, false}, {",", false, true, false},
        {"(", false, true, true},   {"word", false, false, false}, {"&x", false, true, false},
        {"& ", false, false, false}, {"\"", false, true, true},   {"a/", true, false, false},
        {"a/", false, false, true}, {":", false, true, true},
    };
    for (const Case& c : cases) {
        EnglishNode node(c.text, EnglishNode::kN);
        EXPECT_EQ(NoSpaceBefore(&node, c.inner), c.before) << c.text << " inner " << c.inner;
        EXPECT_EQ(NoSpaceAfter(&node, c.inner), c.after) << c.text << " inner " << c.inner;
    }
    EnglishNode bracket(SjisLiteral("《").c_str(), EnglishNode::kN);
    EXPECT_TRUE(NoSpaceBefore(&bracket, false));
    EXPECT_TRUE(NoSpaceAfter(&bracket, false));
    EnglishNode joined("word", EnglishNode::kN);
    // The table expects false for a plain "word", so the feature alone causes the joining here.
    joined.SetFeature(43);
    EXPECT_TRUE(NoSpaceBefore(&joined, false));
    EnglishNode period(".", EnglishNode::kPERIOD);
    EXPECT_TRUE(NoSpaceBefore(&period, false));
}

TEST(WordListOutput, TheSpeakersGenderPicksTheFirstPersonWord)
{
    SetSpeakerGender("M");
    const std::string male = GetSpeakerFirstPerson();
    SetSpeakerGender("Female");
    const std::string female = GetSpeakerFirstPerson();
    // The lower-case spelling is not recognised, so the earlier Female does not stay in force and
    // the name becomes Unknown.
    SetSpeakerGender("male");
    EXPECT_EQ(GetSpeakerGenderName(), "Unknown");
    const std::string unknown = GetSpeakerFirstPerson();
    EXPECT_NE(male, female);
    EXPECT_NE(male, unknown);
    EXPECT_NE(female, unknown);
    EXPECT_FALSE(unknown.empty());
}

}  // namespace
