/*
 * Tests look-ups of English inflection forms by word and class number in a dictionary made of an
 * index file and a block file. Most tests write a sample into their own folder, open it and query
 * it. A stored word gives its stored codes; when an open dictionary lacks the word, GetForms
 * returns false but still fills in forms worked out from the spelling, so its result and its
 * output must be judged separately. The last test damages the files and checks that look-ups
 * survive it.
 */
#include "dict/EWordFormDict.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Forms = EWordFormDict::Forms;

class EWordFormDictTest : public ::testing::Test {
protected:
    // A dictionary of several blocks: filler words around the words the tests ask for.
    void WriteSample()
    {
        // Each entry is a word, its class, a leading number and four form codes. GetForms returns
        // the number followed by the codes, so give comes back as 1, 5, 6, 7, 8. The list is not
        // in alphabetical order, so the writer must not depend on the caller for that.
        std::vector<EWordFormEntry> entries = {
            {"give", 71, 1, {5, 6, 7, 8}},
            {"officer", 65, 2, {9, 0, 0, 0}},
            {"record", 65, 1, {1, 0, 0, 0}},
            {"record", 71, 1, {2, 2, 2, 3}},
            {"hour", 65, 2, {2, 0, 0, 0}},
            {"odd", 65, 2, {0xFF, 0, 0, 0}},
        };
        // The fillers, filler1000 to filler1299, spread the dictionary over several blocks. If
        // kBlockSize grows, more of them may be needed to pass the size check below.
        for (int i = 0; i < 300; ++i) {
            entries.push_back({"filler" + std::to_string(1000 + i), 65, 1, {2, 0, 0, 0}});
        }
        // A failed ASSERT leaves WriteSample but not the test that called it, which goes on with
        // whatever was written.
        ASSERT_TRUE(WriteEWordFormDict(base, entries));
        ASSERT_GT(fs::file_size(base + ".dic"), 4u * EWordFormDict::kBlockSize);
    }

    // The order of these members matters: dir is made from folder and base from dir, and members
    // are initialised in the order of their declaration.
    TestFolder folder{"gendic"};
    const fs::path dir = folder.Path();
    const std::string base = (dir / "gendic").string();
};

TEST_F(EWordFormDictTest, WordsOfTheDictionaryGiveTheirStoredForms)
{
    WriteSample();
    EWordFormDict dict;
    ASSERT_TRUE(dict.Open(base));
    Forms forms{};
    EXPECT_TRUE(dict.GetForms("give", 71, forms, false));
    EXPECT_EQ(forms, (Forms{1, 5, 6, 7, 8}));
    EXPECT_TRUE(dict.GetForms("hour", 65, forms, false));
    EXPECT_EQ(forms, (Forms{2, 2, 0, 0, 0}));
    // Entry bytes are sign-extended.
    EXPECT_TRUE(dict.GetForms("odd", 65, forms, false));
    EXPECT_EQ(forms, (Forms{2, -1, 0, 0, 0}));
    EXPECT_TRUE(dict.GetForms("filler1150", 65, forms, false));
    EXPECT_EQ(forms, (Forms{1, 2, 0, 0, 0}));
}

TEST_F(EWordFormDictTest, TheClassChoosesBetweenEqualWords)
{
    WriteSample();
    EWordFormDict dict;
    ASSERT_TRUE(dict.Open(base));
    EWordFormDict::Entry entry{};
    ASSERT_TRUE(dict.Find("record", 71, EWordFormDict::kRetryNone, entry));
    // Byte 2 of an entry is the class and byte 7 the last form code, here the 3 of 2, 2, 2, 3.
    EXPECT_EQ(entry[2], 71);
    EXPECT_EQ(entry[7], 3);
    ASSERT_TRUE(dict.Find("record", 65, EWordFormDict::kRetryNone, entry));
    EXPECT_EQ(entry[2], 65);
    // No entry is stored with class 0; it matches whatever the class. Which of the two records
    // comes back is not checked.
    ASSERT_TRUE(dict.Find("record", 0, EWordFormDict::kRetryNone, entry));
    EXPECT_FALSE(dict.Find("record", 72, EWordFormDict::kRetryNone, entry));
}

TEST_F(EWordFormDictTest, PhrasesAndCompoundsAreLookedUpByOneOfTheirWords)
{
    WriteSample();
    EWordFormDict dict;
    ASSERT_TRUE(dict.Open(base));
    Forms forms{};
    // A phrase is inflected on its first word and takes no form codes.
    EXPECT_TRUE(dict.GetForms("give up", 71, forms, true));
    // The stored codes 5 to 8 of give are replaced by zeros, and the leading 1 stays.
    EXPECT_EQ(forms, (Forms{1, 0, 0, 0, 0}));
    // A compound is looked up by its last word.
    EXPECT_TRUE(dict.GetForms("police  officer", 65, forms, false));
    // The two spaces in the compound must not produce an empty last word; 2 and 9 are the stored
    // values of officer.
    EXPECT_EQ(forms, (Forms{2, 9, 0, 0, 0}));
    EWordFormDict::Entry entry{};
    // A plural is not reduced to its singular, and a single word leaves the retry nothing to drop.
    EXPECT_FALSE(dict.Find("officers", 0, EWordFormDict::kRetryDropFirstWord, entry));
    EXPECT_FALSE(dict.Find("give", 65, EWordFormDict::kRetryNone, entry));
}

// The expected forms begin with 2 for a word that starts with a vowel sound and 1 otherwise,
// followed by the codes derived from the spelling.
struct SpellingCase {
    const char* word;
    int wordClass;
    Forms expected;
};

// None of the words listed below is in the sample, so each look-up misses and the spelling rules
// decide.
class EWordFormSpellingTest : public EWordFormDictTest, public ::testing::WithParamInterface<SpellingCase> {};

TEST_P(EWordFormSpellingTest, MissingWordsFollowTheirSpelling)
{
    WriteSample();
    EWordFormDict dict;
    ASSERT_TRUE(dict.Open(base));
    Forms forms{};
    EXPECT_FALSE(dict.GetForms(GetParam().word, GetParam().wordClass, forms, false));
    EXPECT_EQ(forms, GetParam().expected) << GetParam().word;
}

// Some rows form contrasts: party, with a consonant before the y, gets 3, while day, with a vowel
// there, gets 2. In class 71, try and play differ in the same way. Class 30 gets no codes, just
// the leading number. Each word also becomes a test name, so it must be unique and made of letters
// or digits.
INSTANTIATE_TEST_SUITE_P(Words, EWordFormSpellingTest,
                         ::testing::Values(SpellingCase{"party", 65, {1, 3, 0, 0, 0}},
                                           SpellingCase{"day", 65, {1, 2, 0, 0, 0}},
                                           SpellingCase{"thesis", 65, {1, 17, 0, 0, 0}},
                                           SpellingCase{"box", 65, {1, 1, 0, 0, 0}},
                                           SpellingCase{"church", 65, {1, 1, 0, 0, 0}},
                                           SpellingCase{"apple", 65, {2, 2, 0, 0, 0}},
                                           SpellingCase{"a", 65, {2, 2, 0, 0, 0}},
                                           SpellingCase{"try", 71, {1, 3, 3, 3, 1}},
                                           SpellingCase{"bake", 71, {1, 2, 2, 2, 2}},
                                           SpellingCase{"fix", 71, {1, 1, 1, 1, 1}},
                                           SpellingCase{"walk", 71, {1, 1, 1, 2, 1}},
                                           SpellingCase{"play", 71, {1, 1, 1, 2, 1}},
                                           SpellingCase{"quick", 30, {1, 0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.word); });

TEST(EWordFormArticle, TheSpellingTellsTheArticle)
{
    // 1 stands for "a" and 2 for "an". Capitals can be read letter by letter, so FBI takes 2 but
    // UN takes 1; 18 takes 2 but 180 takes 1. By spelling hour gives 1, whereas its entry in the
    // sample dictionary stores 2: such exceptions come from the dictionary.
    const std::pair<const char*, int> cases[] = {
        {"FBI", 2},   {"X-ray", 2}, {"MP3", 2},  {"A", 2},      {"UN", 1},     {"U.S.", 1},
        {"apple", 2}, {"Apple", 2}, {"8th", 2},  {"18-year", 2}, {"euro", 1},  {"Europe", 1},
        {"hour", 1},  {"180", 1},   {"one", 1},  {"unit", 1},   {"umbrella", 2}, {"", 1},
        // A u said as "you" before one consonant and a vowel; the negative un- keeps "an".
        {"user", 1},  {"usual", 1}, {"utility", 1}, {"Unix", 1}, {"uninstall", 2}, {"unable", 2},
        {"update", 2}, {"unstable", 2}, {"u", 2},
    };
    for (const auto& [word, expected] : cases) {
        EXPECT_EQ(EWordFormDict::StartsWithVowelSound(word), expected) << word;
    }
}

TEST_F(EWordFormDictTest, AClosedOrEmptyDictionaryFindsNothing)
{
    EWordFormDict dict;
    Forms forms{};
    EXPECT_FALSE(dict.Open(base));
    EXPECT_FALSE(dict.GetForms("party", 65, forms, false));
    // Without an open dictionary the spelling rules are not applied either: party gives zeros
    // here, but 3 as its first code when an open dictionary lacks it.
    EXPECT_EQ(forms, (Forms{1, 0, 0, 0, 0}));

    ASSERT_TRUE(WriteEWordFormDict(base, {}));
    ASSERT_TRUE(dict.Open(base));
    EWordFormDict::Entry entry{};
    EXPECT_FALSE(dict.Find("anything", 0, EWordFormDict::kRetryNone, entry));

    // Cuts the index to zero bytes. Open must refuse that, although it accepts the index of a
    // dictionary without words.
    std::ofstream(base + ".idx", std::ios::trunc).close();
    EXPECT_FALSE(dict.Open(base));
}

TEST_F(EWordFormDictTest, DamagedFilesNeverCrashALookUp)
{
    WriteSample();
    const std::string dic = base + ".dic";
    const std::string idx = base + ".idx";
    std::ifstream in(dic, std::ios::binary);
    const std::vector<char> good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::ifstream inIdx(idx, std::ios::binary);
    const std::vector<char> goodIdx{std::istreambuf_iterator<char>(inIdx), std::istreambuf_iterator<char>()};
    const char* words[] = {"give", "record", "filler1100", "officer", "zzz"};
    for (std::size_t at = 0; at < goodIdx.size(); ++at) {
        auto bytes = goodIdx;
        bytes[at] = static_cast<char>(0xFF);
        // The temporary stream is closed at the end of this statement, so the damaged bytes are
        // written out before Open reads the file.
        std::ofstream(idx, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
        EWordFormDict dict;
        // Open is expected to accept a damaged index, so the look-up itself has to cope with bad
        // contents. Its results are ignored; reaching the end of the loop is the test.
        ASSERT_TRUE(dict.Open(base));
        Forms forms{};
        for (const char* w : words) {
            dict.GetForms(w, 65, forms, false);
        }
    }
    // Restores the index, so that the next loop meets damage in the block file alone.
    std::ofstream(idx, std::ios::binary | std::ios::trunc).write(goodIdx.data(), goodIdx.size());
    for (std::size_t at = 0; at < EWordFormDict::kBlockSize; at += 3) {
        auto bytes = good;
        bytes[at] = static_cast<char>(0xFF);
        std::ofstream(dic, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
        EWordFormDict dict;
        ASSERT_TRUE(dict.Open(base));
        Forms forms{};
        for (const char* w : words) {
            dict.GetForms(w, 65, forms, false);
        }
    }
    // A block file cut short: the look-up fails and the spelling decides.
    fs::resize_file(dic, EWordFormDict::kBlockSize / 2);
    EWordFormDict dict;
    ASSERT_TRUE(dict.Open(base));
    Forms forms{};
    EXPECT_FALSE(dict.GetForms("give", 71, forms, false));
    // These are the codes that bake gets from its spelling, not the stored 5, 6, 7, 8.
    EXPECT_EQ(forms, (Forms{1, 2, 2, 2, 2}));
}

}  // namespace
