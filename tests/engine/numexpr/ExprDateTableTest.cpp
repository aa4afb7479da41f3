/*
 * Runs Japanese numbers, amounts, dates and times through the expression tables and compares the
 * texts of the readings that cover the whole input. Words outside the tables come from
 * LookupFixture, which stands for the caller's dictionary. The target language is a global mode,
 * English unless SetJCMode or SetJTMode is called, so a test that changes it goes back through
 * ExprStateGuard::Plain before it tries the other. The fixture sorts the rule tables before each
 * test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ExprTestSupport.h"
#include "entry/JDEntry.h"
#include "numexpr/ExprTimeActions.h"

namespace {

// The caller's dictionary for these tests: counters, a unit and a name that spans a word of the
// table and the one after it.
struct FixtureWord {
    const char* surface;
    int symbol;
    int feature;
    char marks[4];
    const char* text;
};
const FixtureWord kWords[] = {
    {"人", 12001, 0, {'n', 'c', 0, 0}, "person,people"},
    {"個", 12001, 0, {'n', 'c', 0, 0}, "piece,pieces"},
    {"ｋｍ", 12001, 90, {'n', 'c', 0, 0}, "kilometer,kilometers"},
    {"日後", 11000, 0, {0, 0, 0, 0}, "Higo{{PROPER}}"},
};

// The caller passes a length of 0 at first and then the length of the last match, until the answer
// is 0. Each match hands over a new entry, to which this function keeps no pointer.
int LookupFixture(const char* text, int, int, int* length, ExprItem* item, char* buffer, JDEntry** entry, void*)
{
    // Each call past the first continues after the word the previous call gave.
    int index = 0;
    // Finds the row of the previous answer again: after 人, 2 bytes long, index stops at 1 and the
    // search goes on with 個. If no row fits, index has run past the list and the search below ends
    // at once.
    if (*length != 0) {
        for (const FixtureWord& word : kWords) {
            ++index;
            if (static_cast<int>(Sjis(word.surface).size()) == *length &&
                std::strncmp(text, Sjis(word.surface).c_str(), static_cast<std::size_t>(*length)) == 0)
                break;
        }
    }
    for (int i = index; i < static_cast<int>(std::size(kWords)); ++i) {
        const std::string surface = Sjis(kWords[i].surface);
        if (std::strncmp(text, surface.c_str(), surface.size()) != 0)
            continue;
        *length = static_cast<int>(surface.size());
        item->symbol = kWords[i].symbol;
        item->feature = kWords[i].feature;
        for (int k = 0; k < 4; ++k)
            item->marks[k] = static_cast<uint8_t>(kWords[i].marks[k]);
        // The caller's buffer has to hold 512 bytes.
        std::snprintf(buffer, 512, "%s", kWords[i].text);
        *entry = new JDEntry();
        return 1;
    }
    return 0;
}

std::vector<std::string> WholeTexts(const char* utf8)
{
    // The leading :: is needed, since the one-argument function here hides the global one from a
    // plain call.
    return ::WholeTexts(utf8, LookupFixture);
}

class ExprDateTableTest : public ::testing::Test {
protected:
    void SetUp() override { SortExprRuleTables(); }
    ExprStateGuard m_guard;
};

TEST_F(ExprDateTableTest, NumbersAmountsRatesAndCountedQuantities)
{
    // Lists are compared whole and in order; an empty one means that no reading covers the full
    // input.
    const struct {
        const char* input;
        // In 3万5000 the tail is added to 3 × 10000, but 50000 does not fit below 万, so 3万50000
        // gives nothing. 1.25万 comes to 12500, while 1.23456万 would be 12345.6, not a whole
        // number, and is refused too.
        std::vector<std::string> texts;
    } cases[] = {
        {"3万5000", {"35000"}},
        {"3万50000", {}},
        {"1.5万", {"15000"}},
        {"1.25万", {"12500"}},
        {"1.23456万", {}},
        {"一、二", {"1 or 2{{Length>3}}"}},
        {"第3", {"the third"}},
        {"第3号", {"No. 3"}},
        {"第3～5号", {"Nos. 3-5"}},
        {"＄5", {"$5"}},
        {"－5", {"-5"}},
        {"－　5", {}},  // a blank after the sign: an operator, not the number's sign
        {"2割", {"20%", "20 percent", ".200"}},
        {"2割5分", {"25%", "25 percent", ".250"}},
        {"3割2分5厘", {"32.5%", "32.5 percent", ".325"}},
        {"11割", {}},
        {"37度5分", {"37.5 degrees C"}},
        {"8度5分", {"38.5 degrees C"}},
        {"30度15分", {Sjis("30°15'")}},
        {"10人中3人", {"3 of 10 people{{loct_num_of}}{{nsfx}}", "3 of 10 people"}},
        {"10人中3個", {}},
        {"3人", {"3 people{{loct_num_of}}{{nsfx}}{{js:" + Sjis("人") + "}}", "3 people{{js:" + Sjis("人") + "}}"}},
        // 約 and ほど make a quantity inexact: "about", before it.
        {"約3人", {"about 3 people{{loct_num_of}}{{nsfx}}{{js:" + Sjis("人") + "}}",
                    "about 3 people{{js:" + Sjis("人") + "}}"}},
        {"約10分", {"about 10 minutes"}},
        {"およそ5分", {"about 5 minutes"}},
        {"10分ほど", {"about 10 minutes", "around 10 minutes"}},
        {"5ｋｍ", {"5 kilometers{{js:" + Sjis("ｋｍ") + "}}"}},
    };
    // 割, 分 and 厘 are tenths, hundredths and thousandths: 3割2分5厘 is 0.3 + 0.02 + 0.005, or 32.5%.
    // After 度, 5分 is half a degree, and a lone 8 is read as 38, as in body temperatures. 10人中3個
    // fails because its two counters differ.
    for (const auto& c : cases)
        EXPECT_EQ(WholeTexts(c.input), c.texts) << c.input;
}

TEST_F(ExprDateTableTest, DatesErasClockTimesPeriodsAndAges)
{
    const std::string tail = "{{KOU_NNI}}";
    // Dates are checked against the calendar even without a year: 2/29 passes, as it exists in
    // leap years, and 2/30 does not. 32日 can still be a count of days, so one of the two readings
    // that 5日 has remains.
    const struct {
        const char* input;
        std::vector<std::string> texts;
    } cases[] = {
        {"32日", {"32 days"}},  // no day of the month
        {"5日", {"5th", "5 days"}},
        // A count of days before 後 or 前 is a length of time, a name spelt 日後 notwithstanding.
        {"5日後", {"5 days later{{ni:}}{{mnum}}", "after{{ni:}} 5 days{{mnum}}"}},
        {"5日前", {"5 days ago{{ni:}}{{mnum}}", "before{{ni:}} 5 days{{mnum}}"}},
        {"2/29(木)", {"Thursday{{dow_paren}}{{dow_short}}, February 29" + tail}},
        {"2/30(月)", {}},
        {"平成元年", {"1989", "the first year of the Heisei era"}},
        {"1989（平成元）年", {"1989 (Heisei 1)"}},
        {"'95", {"'95"}},
        {"30年間", {"30 years{{COST-}}"}},
        {"2000年間", {"2000 years"}},
        {"午後7時半", {"half past 7 p.m."}},
        {"7時10分前", {"10 minutes to 7", "10 minutes to 7"}},
        {"3～5月", {"from March to May"}},
        {"5歳", {"5 years old"}},
        {"5歳3ヶ月", {"5 years and 3 months old"}},
        {"2021年5月3日(月)", {"Monday{{dow_paren}}{{dow_short}}, May 3, 2021"}},
        {"昨年", {"last year{{Length>2}}"}},
        {"今年", {"this year"}},
        {"3時間", {"3 hours"}},
        // 以内 after a length of time bounds it, "within", and に after it adds nothing.
        {"10日以内", {"within{{ni:}} 10 days"}},
        {"3時間以内", {"within{{ni:}} 3 hours"}},
    };
    // Equal texts are not merged: 7時10分前 is reached in two ways and is listed twice.
    for (const auto& c : cases)
        EXPECT_EQ(WholeTexts(c.input), c.texts) << c.input;
}

TEST_F(ExprDateTableTest, OtherTargetsWriteStructuredTimes)
{
    SetJCMode(1);
    EXPECT_EQ(WholeTexts("午後7時半"), std::vector<std::string>{"7:30: p.m."});
    EXPECT_TRUE(WholeTexts("7時10分前").empty());
    // Clears the first mode, so that the checks below see the second one alone.
    ExprStateGuard::Plain();
    SetJTMode(1);
    // The year as the first field of the structured date.
    EXPECT_EQ(WholeTexts("'95"), std::vector<std::string>{"1995//"});
    // The two digits decide the century: 95 becomes 1995 and 05 becomes 2005.
    EXPECT_EQ(WholeTexts("'05"), std::vector<std::string>{"2005//"});
    EXPECT_EQ(WholeTexts("30年間"), std::vector<std::string>{"30///"});
}

TEST_F(ExprDateTableTest, DateHelpers)
{
    EXPECT_EQ(FormatExprDate("2021", "May", "3", "Monday"), "Monday, May 3, 2021");
    // A null part is left out together with its separator. The clock below differs: without
    // minutes it writes 00, and a single digit such as 5 is padded to 05.
    EXPECT_EQ(FormatExprDate("2021", "May", nullptr, nullptr), "May, 2021");
    EXPECT_EQ(FormatExprClock("7", nullptr, nullptr, nullptr), "7:00");
    EXPECT_EQ(FormatExprClock("7", "5", "3", "p.m."), "7:05:03 p.m.");
    std::string range;
    // The result tells whether the text was a range of months. A single month is none, and 13 is
    // no month.
    EXPECT_EQ(ExprMonthRange("3 or 5", range), 1);
    EXPECT_EQ(range, "from March to May");
    EXPECT_EQ(ExprMonthRange("3", range), 0);
    EXPECT_EQ(ExprMonthRange("3-13", range), 0);
    EXPECT_TRUE(IsValidMonthDayText("2", "29"));
    EXPECT_FALSE(IsValidMonthDayText("2", "30"));
    EXPECT_FALSE(IsValidMonthDayText("4", "31"));
    EXPECT_FALSE(IsValidMonthDayText("13", "1"));
    // Every character has to be a digit; "1a" is not cut down to 1.
    EXPECT_FALSE(IsValidMonthDayText("1", "1a"));
    // Set after the English checks, because the same helpers write another form from here on, with
    // empty fields kept as in "7::".
    SetJCMode(1);
    EXPECT_EQ(FormatExprDate("2021", "5", "3", nullptr), "2021/5/3");
    EXPECT_EQ(FormatExprClock("7", nullptr, nullptr, nullptr), "7::");
}

TEST_F(ExprDateTableTest, OtherTargetsKeepDigitsAndPairs)
{
    SetJCMode(1);
    EXPECT_EQ(WholeTexts("第3"), std::vector<std::string>{"3"});
    EXPECT_EQ(WholeTexts("一、二"), std::vector<std::string>{"1,2{{Length>3}}"});
    ExprStateGuard::Plain();
    SetJTMode(1);
    // Without 第 and 号 in the grammar for this target, no reading covers the whole text, so the
    // list is empty.
    EXPECT_TRUE(WholeTexts("第3～5号").empty());  // numbering with 第 and 号 is English only
    EXPECT_EQ(WholeTexts("＄5"), std::vector<std::string>{"$5"});
}

}  // namespace
