/*
 * Checks the helpers that turn recognized numbers and units into target-language text: spelling,
 * ordinals, era years, unit placement, the symbol filter, and the small text tests used on the
 * way. They are called directly, without running the recognizer. Several depend on the shared
 * target mode, so a test that moves from one mode to another returns to the plain state in
 * between. Return codes differ between helpers: NumberToEnglish gives 1 for a number it handled,
 * while FormatExprNumber gives 0 after writing its text.
 */
#include <gtest/gtest.h>

#include <string>

#include "ExprTestSupport.h"
#include "numexpr/ExprActionHelpers.h"
#include "numexpr/ExprNumberWords.h"
#include "text/SJISConvert.h"

namespace {

class ExprRenderTest : public ::testing::Test {
protected:
    ExprStateGuard m_guard;
};

std::string Spelled(const char* digits, int expected)
{
    // The buffer begins with a known word, so a call that writes nothing can be told from one that
    // writes an empty text.
    char out[512] = "untouched";
    EXPECT_EQ(NumberToEnglish(digits, out), expected) << digits;
    return out;
}

TEST_F(ExprRenderTest, NumbersAreSpelledInEnglish)
{
    // Zero is handled but spelled as an empty text. Up to 16 digits count as a number, though the
    // 16-digit one is copied rather than spelled, and 17 digits are copied with result 0. "and"
    // follows a hundred only: 105 has it, 1001 does not.
    const struct {
        const char* digits;
        int result;
        const char* words;
    } cases[] = {
        {"0", 1, ""},
        {"00", 1, ""},
        {"000", 1, ""},
        {"7", 1, "seven"},
        {"21", 1, "twenty one"},
        {"05", 1, "five"},
        {"105", 1, "one hundred and five"},
        {"120", 1, "one hundred and twenty"},
        {"300", 1, "three hundred"},
        {"1001", 1, "one thousand one"},
        {"1?0", 1, "one hundred"},
        {"2?", 1, "twenty and several"},
        {"?", 1, "several"},
        {"?0", 1, "dozens of"},
        {"?00", 1, "several hundred"},
        {"?0000", 1, "tens of thousands of"},
        {"1234567", 1, "one million two hundred and thirty four thousand five hundred and sixty seven"},
        {"1000000", 1, "one million"},
        {"1000500", 1, "one million five hundred"},
        {"12003000000", 1, "twelve billion three million"},
        {"0123", 1, "one hundred and twenty three"},
        {"1234567890123456", 1, "1234567890123456"},
        {"12345678901234567", 0, "12345678901234567"},
        {"3-5", 0, "3-5"},
        {"1,2", 0, "1,2"},
        {"?:00", 0, "what time"},
        {"", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Spelled(c.digits, c.result), c.words) << c.digits;
}

TEST_F(ExprRenderTest, OtherTargetsCopyOrUseTheirOwnPhrases)
{
    SetJCMode(1);
    EXPECT_EQ(Spelled("?00", 0), "?00");
    // Without this the next mode would be set on top of the previous one.
    ExprStateGuard::Plain();
    SetJTMode(1);
    // A ? inside the number is refused in this mode and the buffer is left alone, whereas a
    // leading one, as in ?00, gives a fixed phrase.
    EXPECT_EQ(Spelled("1?0", -1), "untouched");
    EXPECT_EQ(Spelled("?00", 1), ExprVaguePhrase(3));
    ExprStateGuard::Plain();
    SetJKMode(1);
    EXPECT_EQ(Spelled("?", 1), "\xF0\x76\xF7\xD8");  // 몇
    std::string utf8;
    SJISXToUTF8(ExprVaguePhrase(3), utf8);
    EXPECT_EQ(utf8, "수백");
    ExprStateGuard::Plain();
    SetJTMode(1);
    SJISXToUTF8(ExprVaguePhrase(4), utf8);
    EXPECT_EQ(utf8, "หลายพัน");
}

TEST_F(ExprRenderTest, OrdinalsFormattedNumbersAndEraYears)
{
    char out[512];
    // Words are used up to twelfth in these cases, while 21 and 22 already take a suffix. 111 and
    // 112 end in th because their last two digits are 11 and 12, not st and nd as the last digit
    // alone would give.
    const struct {
        const char* digits;
        const char* ordinal;
        const char* suffixed;
    } ordinals[] = {
        {"1", "first", "1st"},     {"3", "third", "3rd"},    {"11", "eleventh", "11th"}, {"12", "twelfth", "12th"},
        {"22", "22nd", "22nd"},    {"111", "111th", "111th"}, {"21", "21st", "21st"},    {"112", "112th", "112th"},
        {"0", "zeroth", "0th"},    {"", "", ""},
    };
    for (const auto& o : ordinals) {
        EXPECT_EQ(EnglishOrdinal(o.digits, out), 1);
        EXPECT_STREQ(out, o.ordinal) << o.digits;
        EXPECT_EQ(EnglishOrdinalSuffix(o.digits, out), 1);
        EXPECT_STREQ(out, o.suffixed) << o.digits;
    }
    EXPECT_EQ(EnglishOrdinal("1a", out), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(EnglishCardinal("123", out), 0);

    // Only the vague number is put into words; plain digits and a range with an unknown end keep
    // their form. A null buffer is reported with 1.
    EXPECT_EQ(FormatExprNumber("?00", out), 0);
    EXPECT_STREQ(out, "several hundred");
    EXPECT_EQ(FormatExprNumber("105", out), 0);
    EXPECT_STREQ(out, "105");
    EXPECT_EQ(FormatExprNumber("3-?", out), 0);
    EXPECT_STREQ(out, "3-?");
    EXPECT_EQ(FormatExprNumber("?00", nullptr), 1);

    // The era's first year counts as 1, so year 10 from 1989 is 1989 + 10 - 1 = 1998, and 645 with
    // 5 gives 649, padded with a blank to four places. "1.2" stands for two years, 1989 and 1990.
    // An era given by name gets an ordinal phrase instead of a sum.
    const struct {
        const char* era;
        const char* year;
        int result;
        const char* text;
    } eras[] = {
        {"1989", "10", 1, "1998"},
        {"1989", "200", 0, ""},
        {"1989", "?", 0, ""},
        {"645", "5", 1, " 649"},
        {"1989", "1.2", 1, "1989, 1990"},
        {"Heisei", "1", 1, "the first year of the Heisei era"},
        {"Heisei", "10", 1, "the tenth year of the Heisei era"},
    };
    for (const auto& e : eras) {
        EXPECT_EQ(FormatEraYear(e.era, e.year, out), e.result) << e.era << " " << e.year;
        EXPECT_STREQ(out, e.text) << e.era << " " << e.year;
    }
    // In this mode a named era and a pair of years are both refused, and only the single computed
    // year remains.
    SetJTMode(1);
    EXPECT_EQ(FormatEraYear("Heisei", "1", out), 0);
    EXPECT_EQ(FormatEraYear("1989", "1.2", out), 0);
    EXPECT_EQ(FormatEraYear("1989", "2", out), 1);
}

TEST_F(ExprRenderTest, NumbersAndUnitsJoinByPlacement)
{
    // 'c' attaches the unit directly and needs digits before it, 'n' puts it after a blank, 'p'
    // puts it in front with a blank, and 's' attaches a sign in front, which "US" is not. 'f'
    // needs the braced marker and drops it from the result. An unknown letter leaves the unit out
    // and still succeeds.
    const struct {
        const char* number;
        const char* unit;
        char placement;
        bool ok;
        const char* out;
    } cases[] = {
        {"5", "%", 'c', true, "5%"},
        {"five", "%", 'c', false, ""},
        {"5", "yen", 'n', true, "5 yen"},
        {"5", "No.", 'p', true, "No. 5"},
        {"5", "$", 's', true, "$5"},
        {"5", "US", 's', false, ""},
        {"5", "{{$}} times", 'f', true, "5 times"},
        {"5", "times", 'f', false, ""},
        {"5", "", 'n', true, "5"},
        {"5", "yen", 'x', true, "5"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(CombineNumberUnit(c.number, c.unit, c.placement, out), c.ok) << c.number << c.unit;
        // The text is compared only on success; for a refused pair the expected text in the table
        // is just a filler.
        if (c.ok) {
            EXPECT_EQ(out, c.out);
        }
    }
    std::string out;
    // The first letter picks the form from "day,days": 'p' the second, 's' the first.
    ASSERT_TRUE(CombineCountedUnit("3", "day,days", 'p', 'c', 'n', out));
    EXPECT_EQ(out, "3 days");
    ASSERT_TRUE(CombineCountedUnit("1", "day,days", 's', 'c', 'n', out));
    EXPECT_EQ(out, "1 day");
    // The phrase is added to each form, so the result is again a pair of forms separated by a
    // comma.
    ASSERT_TRUE(CombineFormPair("yen,yen", 'c', "a day", 'n', out));
    EXPECT_EQ(out, "yen a day,yen a day");
    // A number word with 'c' is refused in the plain mode, as "five" above, but here it succeeds
    // and gets a blank.
    SetJKMode(1);
    ASSERT_TRUE(CombineNumberUnit("\xF0\x76\xF7\xD8", "x", 'c', out));
    EXPECT_EQ(out, "\xF0\x76\xF7\xD8 x");
}

TEST_F(ExprRenderTest, SymbolFilterFollowsTheTargetMode)
{
    const struct {
        int symbol;
        bool plain, thai, chinese, korean;
    } cases[] = {
        {12040, true, true, true, true},   {9008, true, true, false, false},  {20004, true, true, false, false},
        {11005, true, false, false, false}, {12006, true, false, false, false}, {12031, true, false, false, false},
        {21006, true, false, false, false}, {500, true, true, true, true},
    };
    for (const auto& c : cases) {
        // Each column needs its mode alone, so the state is reset before every switch, also at the
        // start of each row.
        ExprStateGuard::Plain();
        EXPECT_EQ(IsExprSymbolEnabled(c.symbol), c.plain) << c.symbol;
        SetJTMode(1);
        EXPECT_EQ(IsExprSymbolEnabled(c.symbol), c.thai) << c.symbol;
        ExprStateGuard::Plain();
        SetJCMode(1);
        EXPECT_EQ(IsExprSymbolEnabled(c.symbol), c.chinese) << c.symbol;
        ExprStateGuard::Plain();
        SetJKMode(1);
        EXPECT_EQ(IsExprSymbolEnabled(c.symbol), c.korean) << c.symbol;
    }
}

TEST_F(ExprRenderTest, TextTestsOfTheScannerAndTheActions)
{
    std::string digits;
    // The result is the number of digits without the commas, 4 for "1,234", and 0 when a group
    // after a comma does not have exactly three digits.
    EXPECT_EQ(ExprUngroupDigits("1,23", digits), 0);
    EXPECT_EQ(ExprUngroupDigits("12,3456", digits), 0);
    EXPECT_EQ(ExprUngroupDigits("1,234", digits), 4);
    EXPECT_EQ(digits, "1234");
    EXPECT_EQ(ExprUngroupDigits("12,345,678", digits), 8);

    // One point with a digit after it is needed; the digits before it may be missing. The
    // full-width point and the middle dot count as points.
    for (const char* yes : {".5", "1.5", "１．５", "1・5"})
        EXPECT_TRUE(IsExprDecimalText(Sjis(yes))) << yes;
    for (const char* no : {"1.2.3", "12.", "15", "1a.5", ""})
        EXPECT_FALSE(IsExprDecimalText(Sjis(no))) << no;
    EXPECT_TRUE(HasExprNonDigitChar("1.5"));
    EXPECT_FALSE(HasExprNonDigitChar(Sjis("１，２")));

    // The order matters: the second text may go on after a blank, the first must be the bare word.
    EXPECT_TRUE(AreBothExprApproxWords("about", "about 5"));
    EXPECT_TRUE(AreBothExprApproxWords("around", "about"));
    EXPECT_FALSE(AreBothExprApproxWords("about", "aboutx"));
    EXPECT_FALSE(AreBothExprApproxWords("about 5", "about"));

    // Only a complete marker is removed. An opening without a close stays, and a close that stands
    // before the opening is ordinary text.
    for (auto [text, stripped] : {std::pair{"a{{COST+}}b{{ni:x}}", "ab"}, std::pair{"a{{open", "a{{open"},
                                  std::pair{"{{", "{{"}, std::pair{"x}}{{y}}z", "x}}z"}}) {
        std::string s = text;
        StripExprMarkers(s);
        EXPECT_EQ(s, stripped) << text;
    }
    EXPECT_TRUE(EndsWithUnmarkedText("5 years{{COST-}}", "years"));
    // Trailing markers are ignored, but something must stand before the word: "years" on its own
    // does not count.
    EXPECT_FALSE(EndsWithUnmarkedText("years{{COST-}}", "years"));
    EXPECT_TRUE(HasCorrespondenceMarker(Sjis("x{{呼応:前}}"), Sjis("前")));
    // The marker's value is compared as a whole, so 前 does not match 前後.
    EXPECT_FALSE(HasCorrespondenceMarker(Sjis("x{{呼応:前後}}"), Sjis("前")));

    EXPECT_TRUE(IsExprDigitsText(Sjis("１２")));
    EXPECT_TRUE(IsExprDigitsText("12"));
    EXPECT_FALSE(IsExprDigitsText("1a"));
    EXPECT_FALSE(IsExprDigitsText(""));
    EXPECT_TRUE(IsExprClockText(Sjis("１２：３０")));
    EXPECT_TRUE(IsExprClockText("12:30"));
    EXPECT_FALSE(IsExprClockText("12:"));

    std::string padded;
    EXPECT_TRUE(ExprZeroPad(2, "5", padded));
    EXPECT_EQ(padded, "05");
    // A text already longer than the width is refused, not cut.
    EXPECT_FALSE(ExprZeroPad(2, "123", padded));
    EXPECT_TRUE(WouldJoinWords("five", "%"));
    EXPECT_FALSE(WouldJoinWords("5", "%"));
    EXPECT_FALSE(WouldJoinWords("five", " %"));
    EXPECT_TRUE(ExprStartsWith("about 5", "about"));
    EXPECT_FALSE(ExprStartsWith("ab", "about"));
    EXPECT_FALSE(ExprStartsWith("ab", nullptr));
}

TEST_F(ExprRenderTest, NumberAndUnitOfTwoDaughters)
{
    // Items 1 and 2 are the daughters, as the indexes passed to FormatNumberUnit show; item 0
    // stays empty.
    ExprItem items[3];
    items[1].text = "3";
    // The number's marks[2] picks the unit's form and the unit's marks[0] its placement. 'p'
    // therefore means the second form here, but "in front" when set on the unit below, where 's'
    // and 'p' give "day 3".
    items[1].marks[2] = 'p';
    items[2].text = "day,days";
    items[2].marks[0] = 'n';
    ExprRuleContext ctx{items, 3, ""};
    std::string out;
    FormatNumberUnit(&ctx, 1, 2, out);
    EXPECT_EQ(out, "3 days");
    items[1].marks[2] = 's';
    items[2].marks[0] = 'p';
    FormatNumberUnit(&ctx, 1, 2, out);
    EXPECT_EQ(out, "day 3");
    items[2].marks[0] = 'c';
    items[2].text = "%";
    FormatNumberUnit(&ctx, 1, 2, out);
    EXPECT_EQ(out, "3%");
}

}  // namespace
