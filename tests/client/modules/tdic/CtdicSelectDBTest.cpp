/*
 * These tests open selection indexes through one shared set of slots and check which dictionary
 * names a text earns. A test writes its own index into a temporary folder, opens it for a
 * direction letter, passes sentences with candidate names, and compares the names left in that
 * same vector. The slots are state outside the tests, so each index must be closed before its
 * folder goes and before the next test opens another. Further tests cover the picking rule on
 * hand-made scores, damaged index files, and the Shift-JIS string functions.
 */
#include <gtest/gtest.h>

#include <iconv.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "dict/PatriciaIndex.h"
#include "modules/tdic/CtdicSelectDB.h"
#include "modules/tdic/CtdicSjis.h"

namespace {

namespace fs = std::filesystem;
using namespace CtdicSelect;

// Converts UTF-8 text to CP932 bytes. iconv counts outLeft down as it writes, so cutting that many
// bytes off the oversized buffer leaves just the output: "契約" is 6 bytes in, the buffer is 16, 4
// are written, outLeft ends at 12 and the string shrinks to 4.
std::string sjis(const std::string& utf8)
{
    iconv_t cd = iconv_open("CP932", "UTF-8");
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* to = out.data();
    size_t outLeft = out.size();
    iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

// A direction folder with a selection index of the test's own: key -> values.
class SelectIndex {
public:
    // Direction 'E' is tested with the file "edsdb" and 'J' with the default "jdsdb", so the name
    // given here must match the letter opened later.
    explicit SelectIndex(const std::vector<std::pair<std::string, std::vector<uint32_t>>>& keys, const char* file = "jdsdb")
    {
        // The process id keeps test processes running side by side apart, and the counter keeps
        // several indexes within one process apart.
        folder = (fs::path(::testing::TempDir()) / ("tdic-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count)))
                     .string();
        fs::create_directories(folder + "/data");
        PatriciaIndex index(folder + "/data/" + file, 'w');
        for (const auto& [key, values] : keys)
            for (uint32_t value : values)
                EXPECT_TRUE(index.Insert(PatriciaKey(key), value, false)) << key;
        // Closed before a test opens or reads the file through the selection functions.
        index.Close();
    }
    // Closes the slots before deleting the files behind them, which also leaves no open index for
    // the next test.
    ~SelectIndex()
    {
        CloseSelectDB();
        fs::remove_all(folder);
    }
    std::string path(const char* file = "jdsdb") const { return folder + "/data/" + file + ".idp"; }
    std::string folder;

private:
    static inline int s_count = 0;
};

// Keys with four leading spaces give a dictionary name its bit, and the other keys are terms
// carrying the bits of the dictionaries they speak for. A second value continues the bits from 32
// on: "kernel" has 4 in the first value, which is comp, and 1 in the second, which is wide. The
// single value 1 | 2 makes "due diligence" count for both law and med.
std::vector<std::pair<std::string, std::vector<uint32_t>>> englishKeys()
{
    return {
        {"    law", {1}},
        {"    med", {2}},
        {"    comp", {4}},
        {"    wide", {0, 1}},  // bit 32
        {"Contract law", {1}},
        {"due diligence", {1 | 2}},
        {"patient", {2}},
        {"kernel", {4, 1}},  // also bit 32
    };
}

TEST(CtdicSelectTest, EnglishTermsCountAtWordEndsOnly)
{
    SelectIndex index(englishKeys(), "edsdb");
    ASSERT_TRUE(OpenSelectDB(index.folder, 'E'));
    struct Case {
        std::vector<std::string> sentences;
        std::vector<std::string> names;
        std::vector<std::string> chosen;
    };
    // "Contract lawyer" holds the letters of "Contract law" but goes on after them, so it earns
    // nothing. Two spaces inside "due  diligence" also miss the key. In the "kernel" case law is
    // offered because its bit is 1 in the first value: mixing up the two values would choose it
    // wrongly.
    const Case cases[] = {
        {{"Contract law."}, {"law", "med"}, {"law"}},
        {{"Contract lawyer"}, {"law", "med"}, {}},
        {{"We did due diligence."}, {"law", "med", "comp"}, {"law", "med"}},
        {{"We did due  diligence."}, {"law", "med"}, {}},
        {{"The \"kernel\" (and kernel)"}, {"comp", "wide", "law"}, {"comp", "wide"}},
        // Names without a key are never chosen; names keep their case and are sorted and unique.
        {{"patient patient"}, {"Med", "med", "Med", "nokey"}, {"Med", "med"}},
    };
    for (const Case& c : cases) {
        // The vector is both input and output, candidates going in and chosen names coming out, so
        // each case works on a copy.
        std::vector<std::string> names = c.names;
        EXPECT_EQ(SelectDictionaries(c.sentences, 'E', names, -1), static_cast<int>(c.sentences.size()));
        // Equal counts come in any order.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.chosen) << c.sentences[0];
    }
    // Without an open slot of that direction, or for another letter: negative, names only sorted.
    std::vector<std::string> names = {"med", "law", "med"};
    // Only the 'E' slot is open here. The duplicate "med" goes and the rest is sorted, but no name
    // is dropped for lack of a count.
    EXPECT_LT(SelectDictionaries({"law"}, 'J', names, -1), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"law", "med"}));
    EXPECT_LT(SelectDictionaries({"law"}, 'X', names, -1), 0);
    EXPECT_FALSE(OpenSelectDB(index.folder, 'X'));
}

TEST(CtdicSelectTest, TimeLimitZeroExaminesOneSentenceNegativeAll)
{
    SelectIndex index(englishKeys(), "edsdb");
    ASSERT_TRUE(OpenSelectDB(index.folder, 'E'));
    const std::vector<std::string> sentences = {"a patient", "Contract law", "Contract law"};
    std::vector<std::string> names = {"law", "med"};
    // With limit 0 only "a patient" is examined, so law has no count and drops out although two
    // later sentences would favour it.
    EXPECT_EQ(SelectDictionaries(sentences, 'E', names, 0), 1);
    EXPECT_EQ(names, (std::vector<std::string>{"med"}));
    // The first call cut the list down to med, so both candidates must be put back.
    names = {"law", "med"};
    EXPECT_EQ(SelectDictionaries(sentences, 'E', names, -1), 3);
    // Compared without sorting: law counted twice and med once, so law has to come first.
    EXPECT_EQ(names, (std::vector<std::string>{"law", "med"}));
}

TEST(CtdicSelectTest, JapaneseRunsMustEqualTheTerm)
{
    SelectIndex index({{"    law", {1}}, {sjis("契約"), {1}}, {sjis("コンピュータ・システム"), {1}}});
    ASSERT_TRUE(OpenSelectDB(index.folder, 'J'));
    struct Case {
        std::string sentence;
        bool found;
    };
    // The run of term characters is compared as a whole. "契約書" is one run of three kanji and
    // differs from the key, while the hiragana in "この契約" ends a run and leaves "契約" alone. The
    // middle dot is a term character, so "コンピュータ・システム" stays one run.
    const Case cases[] = {
        {sjis("契約を結ぶ。"), true},
        {sjis("契約書を結ぶ。"), false},
        {sjis("この契約"), true},
        {sjis("コンピュータ・システムが"), true},
        // A lead byte that lost its trail at the end separates and is no term.
        {sjis("契約") + "\x82", true},
        {sjis("契") + "\x96", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names = {"law"};
        EXPECT_EQ(SelectDictionaries({c.sentence}, 'J', names, -1), 1);
        EXPECT_EQ(names.size(), c.found ? 1u : 0u) << c.sentence.size();
    }
}

TEST(CtdicSelectTest, PickTakesTheFirstGroupWholeAndLaterGroupsWhileThreeFit)
{
    struct Case {
        std::vector<int> counts;
        std::vector<std::string> chosen;
    };
    // Names with equal counts form a group. For 2, 5, 5, 5, 5 the top group is taken whole
    // although it has four names. For 1, 4, 4, 7 the pair at 4 brings d to three names and a no
    // longer fits. For 3, 3, 3, 6 the second group would make four, so d stays alone. Zero counts
    // are never chosen.
    const Case cases[] = {
        {{2, 5, 5, 5, 5}, {"b", "c", "d", "e"}},
        {{1, 4, 4, 7}, {"d", "b", "c"}},
        {{3, 3, 3, 6}, {"d"}},
        {{0, 0, 0}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<DictScore> scores;
        for (size_t i = 0; i < c.counts.size(); ++i)
            scores.push_back({1, 0, c.counts[i], std::string(1, static_cast<char>('a' + i))});
        // The scores are handed over in ascending order of count, so the best group stands at the
        // end.
        std::stable_sort(scores.begin(), scores.end(), [](const DictScore& a, const DictScore& b) { return a.count < b.count; });
        // The old content must be replaced, even when nothing is chosen.
        std::vector<std::string> names = {"stale"};
        PickDictionaries(scores, names);
        std::vector<std::string> sortedChosen = names, expected = c.chosen;
        std::sort(sortedChosen.begin(), sortedChosen.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sortedChosen, expected);
        // The highest count comes first.
        if (c.chosen.size() == 3 || c.chosen.size() == 1) {
            EXPECT_EQ(names[0], "d");
        }
    }
}

TEST(CtdicSelectTest, MissingDamagedAndOtherVersionIndexesDoNotOpen)
{
    SelectIndex index(englishKeys(), "edsdb");
    EXPECT_FALSE(OpenSelectDB(index.folder + "/none", 'E'));
    std::string bytes;
    {
        std::ifstream in(index.path("edsdb"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Guarantees that the byte changed at offset 1026 and both shortened copies below lie within
    // the file.
    ASSERT_GT(bytes.size(), 1100u);
    struct Case {
        const char* name;
        std::string content;
    };
    std::string magic = bytes, version = bytes, node = bytes;
    magic[1] ^= 0x01;
    version[6] = 1;
    node[1024 + 2] ^= 0x40;
    const Case cases[] = {
        {"truncated header", bytes.substr(0, 100)},
        {"truncated nodes", bytes.substr(0, bytes.size() - 20)},
        {"magic", magic},
        {"version 1", version},
        {"node", node},
    };
    for (const Case& c : cases) {
        // The stream is a temporary, destroyed at the end of this statement, so the content is
        // flushed and closed before the index is opened.
        std::ofstream(index.path("edsdb"), std::ios::binary | std::ios::trunc) << c.content;
        EXPECT_FALSE(OpenSelectDB(index.folder, 'E')) << c.name;
        std::vector<std::string> names = {"law"};
        // A failed open must not leave a slot that can be searched.
        EXPECT_LT(SelectDictionaries({"Contract law"}, 'E', names, -1), 0) << c.name;
        CloseSelectDB();
    }
}

TEST(CtdicSjisTest, StringFunctionsAndClasses)
{
    const std::string text = "a" + sjis("漢ア") + "b";  // bytes: a, 2, 2, b
    EXPECT_EQ(SjisCharCount(text), 4u);
    // Byte 2 is the trail byte of "漢", so the lookup has to step back to its lead at byte 1.
    EXPECT_EQ(SjisCharAt(text, 1).Code(), SjisCharContaining(text, 2).Code());
    EXPECT_EQ(SjisCharIndexOf(text, 4), 2u);
    EXPECT_EQ(SjisBytePosOf(text, 3), 5u);
    EXPECT_EQ(SjisSubstr(text, 1, 2), sjis("漢ア"));
    EXPECT_EQ(SjisSubstr(text, 2), sjis("ア") + "b");
    EXPECT_EQ(SjisCharAtIndex(text, 3).lead, 'b');
    // This search answers with a byte position, whereas the character-index search on the next
    // line answers 2 for a character that starts at byte 3.
    EXPECT_EQ(SjisFind(text, "b"), 5);
    EXPECT_EQ(SjisFindCharIndex(text, sjis("ア"), 0), 2);
    EXPECT_EQ(SjisFindLast(text, "a"), 0);
    EXPECT_TRUE(StartsWith(text, "a") && EndsWith(text, "b") && !EndsWith("b", text));
    // A trail byte that equals an ASCII byte is not a match on a character boundary.
    const std::string hyou = sjis("表");  // 0x95 0x5C
    EXPECT_EQ(SjisFind(hyou + "\\", "\\"), 2);
    EXPECT_EQ(SjisFindLast(hyou, "\\"), -1);
    // The text has 6 bytes, so offset 6 is just past the end; the next line has a lead byte with
    // no trail after it.
    EXPECT_THROW(SjisCharAt(text, 6), std::out_of_range);
    EXPECT_THROW(SjisCharAt("a\x82", 1), std::out_of_range);
    EXPECT_THROW(SjisBytePosOf(text, 5), std::out_of_range);

    struct Case {
        std::string ch;
        bool kanji, katakana, hiragana, term, symbol;
    };
    // The long-vowel mark counts as katakana. The middle dot is both a symbol and a term character
    // without being katakana, and hiragana is no term character.
    const Case cases[] = {
        {sjis("漢"), true, false, false, true, false},  {sjis("ア"), false, true, false, true, false},
        {sjis("ー"), false, true, false, true, false},  {sjis("・"), false, false, false, true, true},
        {sjis("あ"), false, false, true, false, false}, {sjis("。"), false, false, false, false, true},
        {"A", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const SjisChar ch = SjisCharAt(c.ch, 0);
        EXPECT_EQ(IsKanji(ch), c.kanji) << c.ch;
        EXPECT_EQ(IsKatakana(ch), c.katakana) << c.ch;
        EXPECT_EQ(IsHiragana(ch), c.hiragana) << c.ch;
        EXPECT_EQ(IsJapaneseTermChar(ch), c.term) << c.ch;
        EXPECT_EQ(IsFullWidthSymbol(ch), c.symbol) << c.ch;
    }
    EXPECT_TRUE(IsFullWidthDigit(SjisCharAt(sjis("１"), 0)));
    EXPECT_TRUE(IsFullWidthLetter(SjisCharAt(sjis("Ａ"), 0)));
    EXPECT_TRUE(IsHalfWidthChar(SjisCharAt("A", 0)));
    EXPECT_FALSE(IsHalfWidthChar(SjisChar{}));
}

}  // namespace
