// Rebuilding a word list from the packed record that eg_setinfo hands over.

#include "generate/SentenceWordList.h"
#include "generate/WordListOutput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Little-endian 16-bit values, then raw bytes where a value is a string.
struct Packed {
    // Keeps the low 16 bits, low byte first, so -2 is stored as FE FF; the tests of negative
    // counts and lengths depend on this.
    Packed& operator<<(int value)
    {
        bytes.push_back(static_cast<unsigned char>(value & 0xFF));
        bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
        return *this;
    }
    // Adds neither a length nor a terminator; a block needs its length written as a value just
    // before it.
    Packed& operator<<(const std::string& raw)
    {
        bytes.insert(bytes.end(), raw.begin(), raw.end());
        return *this;
    }
    std::vector<unsigned char> bytes;
};

// The cut only shortens the length passed on, leaving the bytes in place. It must not exceed the
// size of the data, or the unsigned subtraction wraps.
std::unique_ptr<SentenceWordList> Restore(const char* text, const Packed& data, std::size_t cut = 0)
{
    return std::unique_ptr<SentenceWordList>(RestoreWordList(text, data.bytes.data(), data.bytes.size() - cut));
}

TEST(WordListRestore, EmptyDataGivesAnEmptyRebuiltList)
{
    const auto list = Restore("", Packed() << 0 << 0);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->rebuilt);
    EXPECT_EQ(list->SourceCount(), 0u);
    EXPECT_EQ(list->TargetCount(), 0u);
    DeleteSentenceWordList(nullptr);
}

TEST(WordListRestore, LinksTextsAndAlternatives)
{
    // Two source words (the second linked to itself), two target words; the first target carries
    // the block "ab", NUL, NUL.
    Packed data;
    // After the count, each source word takes five values: offset, length, number of its first
    // target, number of its next part and a last one that is 0 here. Numbers start at 1 and 0
    // means no link, so the second word has no target and names itself as next part.
    data << 2 << 0 << 3 << 1 << 0 << 0 << 4 << 2 << 0 << 2 << 0;
    // A target word takes offset, length, source number, next number and block length, followed by
    // the block. The first NUL ends "ab" and the second ends the list of strings.
    data << 2 << 0 << 5 << 1 << 2 << 4 << std::string("ab\0\0", 4);
    // The text has 9 characters, so a length of 20 from offset 6 leaves only the 3 of "it.".
    data << 6 << 20 << 9 << 0 << 0;
    const auto list = Restore("I see it.", data);
    ASSERT_NE(list, nullptr);
    SourceWord* first = list->GetSourceWord(1);
    SourceWord* second = list->GetSourceWord(2);
    EXPECT_EQ(first->firstTarget, list->GetTargetWord(1));
    EXPECT_EQ(first->nextPart, nullptr);
    EXPECT_EQ(second->firstTarget, nullptr) << "target number 0";
    EXPECT_EQ(second->nextPart, second) << "a chain onto itself";
    TargetWord* t1 = list->GetTargetWord(1);
    TargetWord* t2 = list->GetTargetWord(2);
    EXPECT_EQ(t1->text, "I see");
    EXPECT_EQ(t1->source, first);
    EXPECT_EQ(t1->next, t2);
    EXPECT_EQ(t1->equivalents, std::vector<std::string>{"ab"});
    EXPECT_EQ(t2->text, "it.") << "cut at the end of the text";
    EXPECT_EQ(t2->source, nullptr) << "source number 9 of 2";
    EXPECT_TRUE(t2->equivalents.empty());
}

TEST(WordListRestore, ReadsBackWhatTheSerializerWrites)
{
    const char* text = "I see it.";
    SentenceWordList list;
    list.equivalentsFixed = true;
    SourceWord* see = list.AddSourceWord(new SourceWord{0, 0, 6, nullptr, 0, nullptr, nullptr});
    SourceWord* it = list.AddSourceWord(new SourceWord{0, 6, 3, nullptr, 0, nullptr, nullptr});
    // The text of a target word is cut from the sentence by offset and length; 2 and 3 give "see".
    TargetWord* i = list.AddTargetWord(new TargetWord(0, 1, text));
    TargetWord* verb = list.AddTargetWord(new TargetWord(2, 3, text));
    TargetWord* object = list.AddTargetWord(new TargetWord(6, 3, text));
    // Only the source links are set. The next link expected after the restore is worked out by the
    // serializer from the two words that share see.
    i->source = see;
    verb->source = see;
    object->source = it;
    see->firstTarget = i;
    it->firstTarget = object;
    verb->equivalents = {"01see", "02look"};

    std::vector<std::uint16_t> buffer(2000);
    // The 4,000 bytes passed leave 2,000 for the record after the serializer's reserve, far more
    // than these five words need.
    const int written = SerializeWordLists(&list, buffer.data(), static_cast<int>(buffer.size() * 2));
    ASSERT_GT(written, 0);
    const std::unique_ptr<SentenceWordList> back(
        RestoreWordList(text, reinterpret_cast<const unsigned char*>(buffer.data()), static_cast<std::size_t>(written)));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->SourceCount(), 2u);
    ASSERT_EQ(back->TargetCount(), 3u);
    EXPECT_EQ(back->GetSourceWord(1)->firstTarget, back->GetTargetWord(1));
    EXPECT_EQ(back->GetSourceWord(2)->offset, 6u);
    EXPECT_EQ(back->GetSourceWord(2)->length, 3u);
    EXPECT_EQ(back->GetTargetWord(1)->next, back->GetTargetWord(2)) << "the next word of the same source";
    EXPECT_EQ(back->GetTargetWord(2)->text, "see");
    EXPECT_EQ(back->GetTargetWord(2)->equivalents, verb->equivalents);
    EXPECT_EQ(back->GetTargetWord(3)->source, back->GetSourceWord(2));
    EXPECT_EQ(back->GetTargetWord(3)->text, "it.");
}

TEST(WordListRestore, ShortOrBadDataGivesNull)
{
    struct Case {
        const char* name;
        Packed data;
        std::size_t cut;
    };
    // Each record breaks off or contradicts itself at another point. Three source words would need
    // 15 values where 5 follow, and a block of 8 bytes has only 2 left. The length -2 is stored as
    // FE FF, which must be refused whether it is read as negative or as 65,534.
    const Case cases[] = {
        {"nothing", Packed(), 0},
        {"one byte", Packed() << 0, 1},
        {"source entries missing", Packed() << 3 << 0 << 0 << 0 << 0 << 0, 0},
        {"target count missing", Packed() << 0, 0},
        {"target entry cut", Packed() << 0 << 1 << 0 << 1 << 0 << 0, 0},
        {"block longer than the data", Packed() << 0 << 1 << 0 << 1 << 0 << 0 << 8 << std::string("ab"), 0},
        {"negative block length", Packed() << 0 << 1 << 0 << 1 << 0 << 0 << -2 << std::string("abcd"), 0},
        {"negative count", Packed() << -1 << 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Restore("text", c.data, c.cut), nullptr);
    }
    // A null pointer is refused even when the size claims 10 bytes.
    EXPECT_EQ(RestoreWordList("text", nullptr, 10), nullptr);
}

TEST(WordListRestore, OddBlocksAndOffsetsPastTheText)
{
    // A block of 3 bytes without its end; the next entry starts right after it.
    Packed data;
    // The two counts, five values and three block bytes put the second entry at byte 17, so the
    // reader must accept values at odd positions and may not skip padding. Offset 40 lies beyond
    // the three characters of the text and gives an empty word.
    data << 0 << 2 << 40 << 2 << 0 << 0 << 3 << std::string("xyz") << 0 << 2 << 0 << 0 << 0;
    const auto list = Restore("abc", data);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetTargetWord(1)->text, "") << "offset past the text";
    EXPECT_EQ(list->GetTargetWord(1)->equivalents, std::vector<std::string>{"xyz"});
    EXPECT_EQ(list->GetTargetWord(2)->text, "ab");
}

}  // namespace
