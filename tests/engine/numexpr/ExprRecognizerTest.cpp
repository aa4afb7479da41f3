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

int Counted(ExprRuleContext* ctx, ExprItem*, char*)
{
    MergeExprWordRefs(ctx, ExprItemWords(ctx, 1), ExprItemWords(ctx, 2));
    return ExprAcceptText(ctx, std::string(ctx->Text(1)) + " " + ExprPluralText(ctx->Text(2)));
}

// 年 ends a year; the callback supplies 人.
const ExprLexRow kLexicon[] = {{"\x94\x4E", 12000, 0, {0, 0, 0, 0}, "year,years"}};
const ExprRuleRow kRules[] = {
    {TheYear, ExprMother(20000), {10002, 12000}},
    {nullptr, ExprMother(20002), {10002}},
    {nullptr, ExprMother(20001), {10002}},
    {Counted, ExprMother(20003), {10000, 12001}},
};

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

class ExprRecognizerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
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
    const std::vector<ExprResultRow> expected = {{5, 20000, "the year 2020"}, {4, 20001, "2020"}, {4, 20002, "2020"}};
    EXPECT_EQ(Recognize(Sjis("２０２０年"), 3), expected);
    EXPECT_EQ(Recognize(Sjis("2020年"), 3), expected);
    int32_t end = 0;
    const ExprItem* item = nullptr;
    EXPECT_EQ(GetNextExprResult(&end, &item), 0);
    EXPECT_EQ(GetNextExprResult(&end, &item), 0);
}

TEST_F(ExprRecognizerTest, InputSizeAndBrokenCharactersGiveNoResults)
{
    const std::string year = Sjis("2020年");
    EXPECT_EQ(Recognize(year + std::string(255 - year.size(), 'x'), 3).size(), 3u);
    EXPECT_TRUE(Recognize(year + std::string(256 - year.size(), 'x'), 0).empty());
    EXPECT_TRUE(Recognize(year + "\x88", 0).empty());
    EXPECT_TRUE(Recognize("", 0).empty());
    EXPECT_TRUE(Recognize("x2020", 0).empty());
}

TEST_F(ExprRecognizerTest, DictionaryWordsTravelWithTheirResults)
{
    // 20 is a two-digit numeral and, through the numeral table, a four-digit one as well.
    EXPECT_EQ(RecognizeExpressions(Sjis("20人").c_str(), LookupPerson, nullptr, nullptr), 3);
    int32_t end = 0;
    const ExprItem* item = nullptr;
    ASSERT_EQ(GetFirstExprResult(&end, &item), 1);
    EXPECT_EQ(end, 3);
    EXPECT_EQ(ItemText(*item), "20 people");
    ASSERT_EQ(CountExprWordRefs(item->words), 1);
    EXPECT_EQ(item->words[0].start, 2);
    EXPECT_EQ(item->words[0].length, 1);
    ASSERT_EQ(GetNextExprResult(&end, &item), 1);
    EXPECT_EQ(ItemText(*item), "20");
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
    std::string digits;
    for (int i = 0; i < 127; ++i)
        digits += Sjis(i % 2 ? "１" : "，");
    inputs.push_back(digits);
    std::string kanji;
    for (int i = 0; i < 60; ++i)
        kanji += Sjis(i % 3 == 0 ? "数" : (i % 3 == 1 ? "百" : "～"));
    inputs.push_back(kanji);
    std::mt19937 random(20);
    for (int i = 0; i < 40; ++i) {
        std::string bytes(random() % 300, '\0');
        for (char& b : bytes)
            b = static_cast<char>(1 + random() % 255);
        inputs.push_back(bytes);
    }
    for (const std::string& input : inputs) {
        for (std::size_t p = 0; p < input.size(); ++p) {
            const int r = RecognizeExpressions(input.c_str() + p, LookupPerson, nullptr, nullptr);
            ASSERT_GE(r, 0);
            DeliveredResults();
        }
    }
}

}  // namespace
