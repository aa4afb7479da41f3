/*
 * Pins the text and codes that number expressions turn into. Plain digits become words, ordinals
 * or comma groups; {{...}} marks in a rendering are taken out of its text and stored as flags,
 * costs and fields of a NumeralRecord; a grammar result is filled into such a record, and two
 * records are compared for merging. The tests are mostly tables whose rows go through one function
 * and are checked field by field. Those that read marks or fill records call InitCodeRegistry
 * first, while the pure text and comparison tests do without it.
 */
#include "codes/JDCodeSchemaRegistry.h"
#include "morph/MorphNumerals.h"
#include "numexpr/ExprChart.h"

#include "Sjis.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

std::string Or(const std::optional<std::string>& text)
{
    return text ? *text : "<none>";
}

TEST(NumberWords, Renderers)
{
    // The records differ in one field each, so a changed rendering of the same digits comes from
    // that field: "3" is "three" for plain but stays "3" with the digit flag or with semantic 90.
    NumeralRecord plain;
    NumeralRecord digitsAsked;
    digitsAsked.flags = kNumeralNumDigit;
    NumeralRecord unit;
    unit.semantic = 90;
    NumeralRecord duration;
    duration.semantic = 110;
    // Got is computed while the table is built, so all the calls have run before the loop compares
    // anything.
    struct Case {
        std::string got;
        const char* expected;
    };
    // AutoNumber's first switch allows words: 1200000 gives "1.2 million" with it and "1,200,000"
    // without, while 1234567 keeps its commas either way it could be shortened. The last argument
    // matters for semantic 110, where 5 stays a digit when it is true. In ordinals only the last
    // word changes, as in "two million twenty-first", and 113 takes "th" although it ends in 3.
    // Nineteen digits, a stray letter or empty input give no value, but DateToWords hands back
    // "May 123" unchanged.
    const Case cases[] = {
        {Or(AutoNumber(plain, "1200000", true)), "1.2 million"},
        {Or(AutoNumber(plain, "1234567", true)), "1,234,567"},
        {Or(AutoNumber(plain, "3000000000", true)), "3 billion"},
        {Or(AutoNumber(plain, "1200000", false)), "1,200,000"},
        {Or(AutoNumber(plain, "3", true)), "three"},
        {Or(AutoNumber(plain, "12", true)), "12"},
        {Or(AutoNumber(digitsAsked, "3", true)), "3"},
        {Or(AutoNumber(unit, "3", true)), "3"},
        {Or(AutoNumber(duration, "5", true, true)), "5"},
        {Or(AutoNumber(duration, "5", true, false)), "five"},
        {Or(NumberToWords("21", false)), "twenty-one"},
        {Or(NumberToWords("21", true)), "twenty-first"},
        {Or(NumberToWords("20", true)), "twentieth"},
        {Or(NumberToWords("100", true)), "one hundredth"},
        {Or(NumberToWords("1000", true)), "one thousandth"},
        {Or(NumberToWords("105", false)), "one hundred five"},
        {Or(NumberToWords("2000021", true)), "two million twenty-first"},
        {Or(NumberToWords("0", false)), "zero"},
        {Or(NumberToWords("1234567890123456789", false)), "<none>"},
        {Or(NumberToWords("12a", false)), "<none>"},
        {Or(DigitsWithCommas("11", true)), "11th"},
        {Or(DigitsWithCommas("22", true)), "22nd"},
        {Or(DigitsWithCommas("113", true)), "113th"},
        {Or(DigitsWithCommas("1234", false)), "1,234"},
        {Or(DigitsWithCommas("", false)), "<none>"},
        {Or(WordsWithDigits("5")), "five (5)"},
        {DateToWords("May 5", false), "fifth day of May"},
        {DateToWords("on May 5 and June 21, 2024", true), "on fifth (5th) day of May and twenty-first (21st) day of June, 2024"},
        {DateToWords("May 123", false), "May 123"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(NumberWords, FindNextNumber)
{
    // Both are filled by the call. A search can go on from the found position plus the length: 5 +
    // 2 = 7, and from there the next number starts at 11.
    std::size_t length = 0;
    bool standalone = false;
    EXPECT_EQ(FindNextNumber("page 12 of 300", 0, length, standalone), 5);
    EXPECT_EQ(length, 2u);
    EXPECT_TRUE(standalone);
    EXPECT_EQ(FindNextNumber("page 12 of 300", 7, length, standalone), 11);
    EXPECT_TRUE(standalone);
    // A number joined to a letter or a decimal point is still found, but not as standalone; one
    // with leading zeros is passed over and gives -1 like text without digits.
    EXPECT_EQ(FindNextNumber("v1.5", 0, length, standalone), 1);
    EXPECT_FALSE(standalone);
    EXPECT_EQ(FindNextNumber("no 007 here", 0, length, standalone), -1);
    EXPECT_EQ(FindNextNumber("none", 0, length, standalone), -1);
}

TEST(NumberWords, RenderingMarks)
{
    InitCodeRegistry();
    struct Case {
        const char* rendering;
        const char* text;
        std::int32_t cost;
        std::int32_t limit;
        std::int32_t flags;
    };
    // Costs add up: COSTB alone gives 30 in the grammar table below, and COST+ brings it to 31. A
    // later Length>1 does not lower the limit of 2. Blanks left around a removed mark collapse, so
    // "a {{howmany}} b" becomes "a b", and a mark that never closes stays in the text.
    const Case cases[] = {
        {"{{COSTB}}{{COST+}}3 days", "3 days", 31, 0, 0},
        {"{{Length>2}}{{Length>1}}5 pieces", "5 pieces", 0, 2, 0},
        {"{{mnum}} {{DEF}} the third", "the third", 0, 0, kNumeralMnum | kNumeralDefinite},
        {"12:30 {{$TIM}}", "12:30", 0, 0, kNumeralTime},
        {"a {{howmany}} b", "a b", 0, 0, kNumeralHowMany},
        {"x{{>STRICT}}{{nsfx}}{{INDEF}}", "x", 0, 0, kNumeralStrict | kNumeralNsfx | kNumeralIndefinite},
        {"{{unclosed", "{{unclosed", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The record, limit and cost start anew for each row, so nothing one rendering sets can
        // show up in the next.
        NumeralRecord record;
        std::int32_t limit = 0;
        std::int32_t cost = 0;
        ParseRenderingMarks(record, c.rendering, limit, cost);
        EXPECT_EQ(record.text, c.text) << c.rendering;
        EXPECT_EQ(cost, c.cost) << c.rendering;
        EXPECT_EQ(limit, c.limit) << c.rendering;
        EXPECT_EQ(record.flags, c.flags) << c.rendering;
    }

    NumeralRecord record;
    std::int32_t limit = 0;
    std::int32_t cost = 0;
    // Many marks on one rendering: the doubled PROPER leaves a single entry in rinfo, the parts
    // after "ni:" and "js:" go to withNi and core, and the unknown code disappears from the text
    // without stopping the others.
    ParseRenderingMarks(record,
                        "Taro Yamada{{PROPER}}{{PROPER}}{{TOCOST}}{{T}}{{ni:on 5}}{{js:five}}{{MAS}}{{>HUM}}"
                        "{{NoSuchCode}}",
                        limit, cost);
    EXPECT_EQ(record.text, "Taro Yamada");
    EXPECT_EQ(record.rinfo, std::vector<std::int32_t>{77});
    EXPECT_EQ(record.costMarks, 1);
    EXPECT_EQ(record.sublang, 101);
    EXPECT_EQ(record.withNi.value_or(""), "on 5");
    EXPECT_EQ(record.core, "five");
    EXPECT_NE(record.gender, 0);
    EXPECT_EQ(record.categoryList, std::vector<std::int16_t>{6});
}

// Grammar results made by hand, as the recognizer hands them over.
TEST(NumeralRecords, FilledFromGrammarResults)
{
    InitCodeRegistry();
    struct Case {
        std::int32_t symbol;
        std::int32_t feature;
        const char* marks;  // marks 0 to 3; blank for none
        const char* rendering;
        const char* source;  // UTF-8
        bool kept;
        const char* text;
        std::int32_t flags;
        std::int32_t category;
        std::int32_t semantic;
        std::int32_t number;
        std::int32_t count;
        std::int32_t zen;
        std::int32_t kou;
        std::int32_t cost;
    };
    // The digits-only flag follows the source, not the rendering: "?" from １ has it, "10000" from
    // １万 does not. Length>2 counts source characters, so ３冊 with 2 is refused and ３０冊 with 3 is
    // kept. The leading "the" of "the third" moves into the definite flag here, whereas mark
    // parsing alone leaves it in the text. A symbol outside the kind table is still kept, with its
    // category and semantic at 0.
    const Case cases[] = {
        {20000, 0, "    ", "12", "１２", true, "12", kNumeralDigitsOnly, 0x10, 89, 0, 2, 1, 9, 0},
        {20000, 0, "    ", "the third", "第３", true, "third", kNumeralDefinite, 0x10, 89, 0, 2, 1, 9, 0},
        {20000, 0, "    ", "10000", "１万", true, "10000", 0, 0x10, 89, 0, 2, 1, 9, 0},  // 万 multiplies
        // A number with a counter joins a verb after it as a noun does.
        {20000, 0, "    ", "3", "３個", true, "3", kNumeralCounted, 0x10, 89, 0, 2, 1, 6, 0},
        {20003, 0, "  p ", "{{Length>2}}3 books", "３冊", false, "3 books", kNumeralCounted, 0x10, 89, 2, 1, 1, 6, 0},
        {20003, 0, " up ", "{{Length>2}}30 books", "３０冊", true, "30 books", kNumeralCounted, 0x10, 89, 2, 2, 1, 6,
         0},
        {20004, 104, "    ", "{{COSTB}}Tokyo", "東京", true, "Tokyo", 0x20, 0x10, 104, 0, 2, 1, 6, 30},
        {20001, 0, "  s ", "May 5", "五月五日", true, "May 5", 0, 0x10, 105, 1, 2, 1, 9, 0},
        {21001, 0, "    ", "fast", "速く", true, "fast", 0, 0x22, 0, 0, 2, 0, 0, 0},
        {20000, 0, "    ", "?", "１", false, "?", kNumeralDigitsOnly, 0x10, 89, 0, 2, 1, 9, 0},
        {29999, 0, "    ", "x", "１", true, "x", 0, 0, 0, 0, 2, 0, 0, 0},  // not in the kind table
    };
    for (const Case& c : cases) {
        ExprItem item;
        item.symbol = c.symbol;
        item.feature = c.feature;
        // Reads four characters whatever the row holds, so each marks string must be exactly that
        // long.
        for (int k = 0; k < 4; ++k)
            item.marks[k] = c.marks[k] == ' ' ? 0 : static_cast<std::uint8_t>(c.marks[k]);
        item.text = c.rendering;
        const std::string source = Sjis(c.source);
        NumeralRecord record;
        std::int32_t cost = 0;
        // Length in characters, taken from the UTF-8 bytes: 五月五日 is 12 bytes, so 4. This holds
        // only while every source character takes three bytes; an ASCII digit would make the count
        // too small.
        const auto n = static_cast<std::int32_t>(std::string(c.source).size() / 3);
        // A refused row is checked like the others below, since the record is filled even when the
        // result is false.
        EXPECT_EQ(FillNumeralRecord(record, item, source, n, cost), c.kept) << c.rendering;
        EXPECT_EQ(record.text, c.text) << c.rendering;
        EXPECT_EQ(record.flags, c.flags) << c.rendering;
        EXPECT_EQ(record.category, c.category) << c.rendering;
        // Only symbols 21000 to 21006 are carried over as the template kind; the row with 21001
        // expects its own symbol, the rest 0.
        EXPECT_EQ(record.templateKind, c.symbol >= 21000 && c.symbol <= 21006 ? c.symbol : 0) << c.rendering;
        EXPECT_EQ(record.semantic, c.semantic) << c.rendering;
        EXPECT_EQ(record.number, c.number) << c.rendering;
        EXPECT_EQ(record.count, c.count) << c.rendering;
        EXPECT_EQ(record.zen, c.zen) << c.rendering;
        EXPECT_EQ(record.kou, c.kou) << c.rendering;
        EXPECT_EQ(cost, c.cost) << c.rendering;
    }
}

// Records that merge: the same codes, lists and flags; candidates also need the same texts.
TEST(NumeralRecords, EqualityOfRecordsAndCandidates)
{
    // The two records start out differing in text alone, which keeps them equal as records but not
    // as candidates.
    NumeralRecord a;
    a.category = 0x10;
    a.text = "12";
    a.zen = 1;
    a.kou = 9;
    NumeralRecord b;
    b.category = 0x10;
    b.text = "twelve";
    b.zen = 1;
    b.kou = 9;
    EXPECT_TRUE(NumeralRecordEquals(a, b));
    EXPECT_FALSE(NumeralCandidateEquals(a, b));
    b.text = "12";
    EXPECT_TRUE(NumeralCandidateEquals(a, b));
    // The text in withNi counts for candidates too, even when the main texts agree.
    b.withNi = "on 12";
    EXPECT_FALSE(NumeralCandidateEquals(a, b));
    // Each difference is undone before the next is tried, so a failed comparison has one cause.
    b.withNi.reset();
    b.flags = kNumeralDefinite;
    EXPECT_FALSE(NumeralRecordEquals(a, b));
    b.flags = 0;
    a.category = b.category = 0x22;  // only noun expressions merge
    EXPECT_FALSE(NumeralRecordEquals(a, b));
}

}  // namespace
