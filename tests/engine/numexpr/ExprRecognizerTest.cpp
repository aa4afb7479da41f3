/*
 * Drives the recognizer from the start of a text through to its delivered results, first with
 * small tables and a stub dictionary, then with the built-in tables. Rules combine numerals from
 * the built-in second table with lexicon words and with words the lookup callback supplies, and
 * their actions build the English text. RecognizeExpressions leaves its results in shared state,
 * which the tests drain through DeliveredResults or the first/next calls before recognizing again.
 * The later tests check how many leading bytes of a text settle its results.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "ExprTestSupport.h"
#include "entry/JDEntry.h"
#include "numexpr/ExprActionHelpers.h"
#include "numexpr/ExprBuiltinTables.h"

namespace {

int TheYear(ExprRuleContext* ctx, ExprItem*, char*)
{
    return ExprAcceptText(ctx, std::string("the year ") + ctx->Text(1));
}

// Daughter 1 is the numeral and daughter 2 the counted word with its forms as "person,people". For
// 20人 the second form is taken, which gives "20 people".
int Counted(ExprRuleContext* ctx, ExprItem*, char*)
{
    // The mother takes over the word references of both daughters; without this the result would
    // not say which dictionary word it contains.
    MergeExprWordRefs(ctx, ExprItemWords(ctx, 1), ExprItemWords(ctx, 2));
    return ExprAcceptText(ctx, std::string(ctx->Text(1)) + " " + ExprPluralText(ctx->Text(2)));
}

// 年 ends a year; the callback supplies 人.
const ExprLexRow kLexicon[] = {{"\x94\x4E", 12000, 0, {0, 0, 0, 0}, "year,years"}};
// A row without an action passes its daughter's text on, so 2020 stays "2020" under 20001 and
// 20002. 20002 stands before 20001 here, so the symbol order the tests expect cannot come from the
// row order.
const ExprRuleRow kRules[] = {
    {TheYear, ExprMother(20000), {10002, 12000}},
    {nullptr, ExprMother(20002), {10002}},
    {nullptr, ExprMother(20001), {10002}},
    {Counted, ExprMother(20003), {10000, 12001}},
};

// A nonzero length on entry is answered with 0, so the word is offered only while length is still
// 0. The length set is in bytes, 2 for the one character 人, and the new entry is handed to the
// caller through entry. The buffer must hold 512 bytes.
int LookupPerson(const char* text, int, int, int* length, ExprItem* item, char* buffer, JDEntry** entry, void*)
{
    if (*length != 0 || std::string(text).compare(0, 2, Sjis("人")) != 0)
        return 0;
    *length = 2;
    item->symbol = 12001;
    std::snprintf(buffer, 512, "person,people");
    *entry = new JDEntry();
    return 1;
}

// 人 as LookupPerson gives it, and the family name 田中, a word of two characters.
int LookupPersonOrName(const char* text, int position, int size, int* length, ExprItem* item, char* buffer,
                       JDEntry** entry, void* context)
{
    // The name is tried first; a text that begins with 田 but not with 田中 falls through to
    // LookupPerson, which rejects it.
    if (std::string(text).compare(0, 4, Sjis("田中")) != 0)
        return LookupPerson(text, position, size, length, item, buffer, entry, context);
    if (*length != 0)
        return 0;
    *length = 4;
    item->symbol = 11000;
    std::snprintf(buffer, 512, "Tanaka{{PROPER}}");
    return 1;
}

class ExprRecognizerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tables are members because the current set is given their addresses, which must stay
        // valid while a test body runs. The third table is empty, so the results come from the
        // rows above and the built-in numerals.
        m_table1 = BuildExprRuleTable(kLexicon, std::size(kLexicon), kRules, std::size(kRules));
        m_table3 = BuildExprRuleTable(nullptr, 0, nullptr, 0);
        UseExprTables({&m_table1, &ExprBuiltinTable2(), &m_table3});
        SortExprRuleTables();
    }

    static std::vector<ExprResultRow> Recognize(const std::string& sjis, int expectedCount)
    {
        EXPECT_EQ(RecognizeExpressions(sjis.c_str(), LookupPerson, nullptr, nullptr), expectedCount);
        return DeliveredResults();
    }

    ExprStateGuard m_guard;
    ExprRuleTable m_table1;
    ExprRuleTable m_table3;
};

TEST_F(ExprRecognizerTest, LongerResultsComeFirstThenBySymbol)
{
    // The end position counts characters, not bytes: both spellings end at 5, although the
    // full-width text has 10 bytes and the half-width one 6.
    const std::vector<ExprResultRow> expected = {{5, 20000, "the year 2020"}, {4, 20001, "2020"}, {4, 20002, "2020"}};
    EXPECT_EQ(Recognize(Sjis("２０２０年"), 3), expected);
    EXPECT_EQ(Recognize(Sjis("2020年"), 3), expected);
    int32_t end = 0;
    const ExprItem* item = nullptr;
    // The results are already drained here, and asking again past the end must keep giving 0.
    EXPECT_EQ(GetNextExprResult(&end, &item), 0);
    EXPECT_EQ(GetNextExprResult(&end, &item), 0);
}

TEST_F(ExprRecognizerTest, InputSizeAndBrokenCharactersGiveNoResults)
{
    const std::string year = Sjis("2020年");
    // The limit is in bytes: the year takes 6, so 249 fillers make 255, which is accepted, and one
    // more makes the whole text refused.
    EXPECT_EQ(Recognize(year + std::string(255 - year.size(), 'x'), 3).size(), 3u);
    EXPECT_TRUE(Recognize(year + std::string(256 - year.size(), 'x'), 0).empty());
    // A lone lead byte at the end refuses the whole text, even though the complete year stands
    // before it.
    EXPECT_TRUE(Recognize(year + "\x88", 0).empty());
    EXPECT_TRUE(Recognize("", 0).empty());
    // Recognition begins at the first character only, so a number further on is not found.
    EXPECT_TRUE(Recognize("x2020", 0).empty());
}

TEST_F(ExprRecognizerTest, DictionaryWordsTravelWithTheirResults)
{
    // 20 is a two-digit numeral and, through the numeral table, a four-digit one as well.
    EXPECT_EQ(RecognizeExpressions(Sjis("20人").c_str(), LookupPerson, nullptr, nullptr), 3);
    int32_t end = 0;
    const ExprItem* item = nullptr;
    ASSERT_EQ(GetFirstExprResult(&end, &item), 1);
    // Three characters, although 20人 has four bytes; the word reference below counts characters in
    // the same way.
    EXPECT_EQ(end, 3);
    EXPECT_EQ(ItemText(*item), "20 people");
    ASSERT_EQ(CountExprWordRefs(item->words), 1);
    EXPECT_EQ(item->words[0].start, 2);
    EXPECT_EQ(item->words[0].length, 1);
    ASSERT_EQ(GetNextExprResult(&end, &item), 1);
    EXPECT_EQ(ItemText(*item), "20");
    // The shorter result does not cover 人, so it must not carry the word's reference.
    EXPECT_EQ(CountExprWordRefs(item->words), 0);
}

// Random bytes, lone lead bytes and long digit runs at every position: the sanitizers watch.
TEST_F(ExprRecognizerTest, HostileInputAtEveryPosition)
{
    std::vector<std::string> inputs = {
        std::string(255, '1'),
        Sjis(std::string(127 * 3 / 3, ' ')) + Sjis("１"),
        "\x81",
        "\x81\x81\x81",
        std::string(120, '\x82') + "\x4F",
    };
    // 127 double-byte characters make 254 bytes, just inside the 255-byte limit.
    std::string digits;
    for (int i = 0; i < 127; ++i)
        digits += Sjis(i % 2 ? "１" : "，");
    inputs.push_back(digits);
    std::string kanji;
    for (int i = 0; i < 60; ++i)
        kanji += Sjis(i % 3 == 0 ? "数" : (i % 3 == 1 ? "百" : "～"));
    inputs.push_back(kanji);
    // The fixed seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937 random(20);
    for (int i = 0; i < 40; ++i) {
        // Lengths run from 0 to 299, so some inputs begin over the size limit and come within it
        // as p advances. The bytes are 1 to 255, because a zero byte would end the C string early.
        std::string bytes(random() % 300, '\0');
        for (char& b : bytes)
            b = static_cast<char>(1 + random() % 255);
        inputs.push_back(bytes);
    }
    for (const std::string& input : inputs) {
        // p moves by bytes, so recognition also begins on the second byte of double-byte
        // characters.
        for (std::size_t p = 0; p < input.size(); ++p) {
            const int r = RecognizeExpressions(input.c_str() + p, LookupPerson, nullptr, nullptr);
            ASSERT_GE(r, 0);
            DeliveredResults();
        }
    }
}

// The bytes that decided a recognition decide it for every text that begins with them: random
// texts of numbers, units, dates, names and other words, each cut after its deciding bytes and
// continued otherwise, find the same results. A text is decided by its end only where a token or
// the scan reached it.
TEST(ExprDecidingBytes, ATextThatBeginsWithTheDecidingBytesFindsTheSameResults)
{
    ExprStateGuard guard;
    UseExprTables(BuiltinExprTables());
    SortExprRuleTables();
    const std::vector<std::string> pieces = {
        "１", "2", "０", "3", "，", ",", "．", ".", "十", "百", "万", "一", "二", "年", "月", "日", "時", "分", "秒",
        "人", "円", "％", "第", "約", "午前", "平成", "元年", "の", "本", "　", " ", "株式会社", "大学", "県", "市",
        "丁目", "番地", "-", "～", "a", "ア", "ｱ", "東京", "田中", "田", "様", "さん", "から", "まで", "個", "ドル",
        "度"};
    std::mt19937 random(41);
    // Joins 0 to most - 1 pieces, so the result may be empty.
    auto someText = [&](int most) {
        std::string text;
        for (int n = static_cast<int>(random() % most); n > 0; --n)
            text += Sjis(pieces[random() % pieces.size()]);
        return text;
    };
    for (int i = 0; i < 4000; ++i) {
        const std::string text = Sjis(pieces[random() % pieces.size()]) + someText(8);
        const int count = RecognizeExpressions(text.c_str(), LookupPersonOrName, nullptr, nullptr);
        const std::vector<ExprResultRow> results = DeliveredResults();
        // The count belongs to the latest recognition and has to be saved before the loop below
        // recognizes other texts.
        const std::size_t decided = ExprDecidingBytes();
        ASSERT_GE(decided, 1u) << text;
        // The end of the text counts as one more byte, hence size + 1. Such a text says nothing
        // about longer ones and is skipped below.
        ASSERT_LE(decided, text.size() + 1) << text;
        if (decided > text.size())
            continue;
        for (int k = 0; k < 3; ++k) {
            const std::string other = text.substr(0, decided) + someText(5);
            EXPECT_EQ(RecognizeExpressions(other.c_str(), LookupPersonOrName, nullptr, nullptr), count)
                << text << " | " << other;
            EXPECT_EQ(DeliveredResults(), results) << text << " | " << other;
        }
    }
}

TEST(ExprDecidingBytes, WhatDecidesSomeTexts)
{
    ExprStateGuard guard;
    UseExprTables(BuiltinExprTables());
    SortExprRuleTables();
    struct Case {
        std::string text;
        std::size_t least;  // the deciding bytes are at least these
        std::size_t most;
    };
    const std::string nothing = Sjis("あいうえお");
    const std::string year = Sjis("２０２０年のあいうえお");
    const std::string longText = Sjis("2020年") + std::string(256, 'x');
    // Four full-width digits are 8 bytes and the end counts as one more, which makes 9. The
    // refused text has 6 + 256 = 262 bytes and so gives 263.
    const std::vector<Case> cases = {
        {nothing, 1, nothing.size() - 1},                 // nothing begins here: the rest does not decide
        {Sjis("２０２０"), 9, 9},                         // the digit run reaches the end, which decides too
        {year, Sjis("２０２０年").size(), year.size() - 1},  // the year and what comes next decide
        {longText, longText.size() + 1, longText.size() + 1},  // refused as a whole
    };
    for (const Case& c : cases) {
        RecognizeExpressions(c.text.c_str(), LookupPerson, nullptr, nullptr);
        DeliveredResults();
        EXPECT_GE(ExprDecidingBytes(), c.least) << c.text;
        EXPECT_LE(ExprDecidingBytes(), c.most) << c.text;
    }
}

}  // namespace
