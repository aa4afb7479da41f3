#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ExprTestSupport.h"
#include "numexpr/ExprBuiltinTables.h"
#include "numexpr/ExprStartFilter.h"

namespace {

// Ａ leads to a result through 500; Ｂ only follows one; Ｃ leads nowhere; Ｄ is a result itself.
const ExprLexRow kLexicon[] = {
    {"\x82\x60", 700, 0, {0, 0, 0, 0}, "a"},
    {"\x82\x61", 600, 0, {0, 0, 0, 0}, "b"},
    {"\x82\x62", 800, 0, {0, 0, 0, 0}, "c"},
    {"\x82\x63", 20009, 0, {0, 0, 0, 0}, "d"},
};
const ExprRuleRow kRules[] = {
    {nullptr, ExprMother(20005), {500, 600}},
    {nullptr, ExprMother(500), {700}},
    {nullptr, ExprMother(900), {800}},
};

TEST(ExprStartFilterTest, FollowsFirstDaughtersFromTheLoadedTables)
{
    ExprStateGuard guard;
    ExprRuleTable table1 = BuildExprRuleTable(kLexicon, std::size(kLexicon), kRules, std::size(kRules));
    ExprRuleTable table3 = BuildExprRuleTable(nullptr, 0, nullptr, 0);
    UseExprTables({&table1, &ExprBuiltinTable2(), &table3});
    SortExprRuleTables();
    const ExprStartFilter& filter = CurrentExprStartFilter();
    EXPECT_TRUE(filter.CharMayStart("\x82\x60"));
    EXPECT_TRUE(filter.CharMayStart("A"));  // read as its full-width form
    EXPECT_FALSE(filter.CharMayStart("\x82\x61"));
    EXPECT_FALSE(filter.CharMayStart("\x82\x62"));
    EXPECT_TRUE(filter.CharMayStart("\x82\x63"));
    EXPECT_TRUE(filter.CharMayStart(Sjis("１２").c_str()));  // the nested numerals' digits
    EXPECT_TRUE(filter.CharMayStart("7"));
    EXPECT_TRUE(filter.SymbolMayStart(700));
    EXPECT_TRUE(filter.SymbolMayStart(500));
    EXPECT_FALSE(filter.SymbolMayStart(600));
    EXPECT_FALSE(filter.SymbolMayStart(800));
    EXPECT_TRUE(filter.SymbolMayStart(20100));

    // Another current set gets a filter of its own.
    ExprRuleTable other = BuildExprRuleTable(kLexicon + 1, 1, nullptr, 0);
    const ExprRuleRow leadB[] = {{nullptr, ExprMother(20001), {600}}};
    ExprRuleTable third = BuildExprRuleTable(nullptr, 0, leadB, 1);
    UseExprTables({&other, &ExprBuiltinTable2(), &third});
    SortExprRuleTables();
    EXPECT_FALSE(CurrentExprStartFilter().CharMayStart("\x82\x61"));
    EXPECT_TRUE(CurrentExprStartFilter().SymbolMayStart(600));
    EXPECT_FALSE(CurrentExprStartFilter().SymbolMayStart(700));
}

// ＡＢ leads in the first table, ＡＤ is a result of the third; Ｃ leads nowhere.
const ExprLexRow kFirstLexicon[] = {
    {"\x82\x60\x82\x61", 700, 0, {0, 0, 0, 0}, "ab"},
    {"\x82\x62", 800, 0, {0, 0, 0, 0}, "c"},
};
const ExprRuleRow kFirstRules[] = {{nullptr, ExprMother(20005), {700}}};
const ExprLexRow kThirdLexicon[] = {{"\x82\x60\x82\x63", 20010, 0, {0, 0, 0, 0}, "ad"}};
const ExprRuleRow kThirdRules[] = {{nullptr, ExprMother(20002), {300}}};

TEST(ExprStartFilterTest, AnswersForEachOuterTableByTheWholeSurface)
{
    ExprStateGuard guard;
    ExprRuleTable table1 =
        BuildExprRuleTable(kFirstLexicon, std::size(kFirstLexicon), kFirstRules, std::size(kFirstRules));
    ExprRuleTable table3 =
        BuildExprRuleTable(kThirdLexicon, std::size(kThirdLexicon), kThirdRules, std::size(kThirdRules));
    UseExprTables({&table1, &ExprBuiltinTable2(), &table3});
    SortExprRuleTables();
    const ExprStartFilter& filter = CurrentExprStartFilter();
    const std::string spaces(2 * 40, ' ');
    const struct {
        std::string text;
        unsigned tables;
    } cases[] = {
        {"\x82\x60\x82\x61\x82\x62", kExprDatesTable},
        {"AB", kExprDatesTable},  // read as its full-width form
        {"\x82\x60\x82\x63", kExprNamesTable},
        {"\x82\x60" "B", kExprDatesTable},  // a one-byte character inside the surface, read full-width
        {"\x82\x60" "B" "\x82\x62", kExprDatesTable},
        {"\x82\x60\x82\x61", kExprDatesTable},  // the text ends where the surface does
        {"\x82\x60\x82", kExprBothTables},        // ends inside a character: the recognizer refuses it
        {"\x82\x60\x82\x63\x82", kExprBothTables},
        {"\x82\x60", 0},  // both surfaces begin so, neither is there
        {"\x82\x60\x82\x62", 0},
        {"\x82\x62", 0},
        {Sjis("１２"), kExprBothTables},  // the nested numerals' digits
        {Sjis("　　７"), kExprBothTables},
        {"  .5", kExprBothTables},
        {Sjis("　　Ｃ"), 0},  // blanks that no digit follows
        {" a b", 0},
        {" \x82", kExprBothTables},  // ends inside a character after the blanks
        {" x\x82", 0},  // past the first character after the blanks nothing is read
        {Sjis("　") + " +5", kExprBothTables},  // an operator goes on with a digit run
        {" +x", 0},
        {Sjis("＋－"), 0},
        {spaces + "7", kExprBothTables},  // the digit lies beyond what the filter reads
    };
    for (const auto& c : cases)
        EXPECT_EQ(filter.TablesForText(c.text.c_str()), c.tables) << c.text;
    EXPECT_EQ(filter.TablesForSymbol(700), kExprDatesTable);
    EXPECT_EQ(filter.TablesForSymbol(300), kExprNamesTable);
    EXPECT_EQ(filter.TablesForSymbol(800), 0u);
    EXPECT_EQ(filter.TablesForSymbol(20100), kExprBothTables);
}

// Ｅ is a lead alone in the first table and begins ＥＦ in the third; Ｇ is a lead alone in both.
const ExprLexRow kAloneFirstLexicon[] = {
    {"\x82\x64", 700, 0, {0, 0, 0, 0}, "e"},
    {"\x82\x66", 700, 0, {0, 0, 0, 0}, "g"},
};
const ExprLexRow kAloneThirdLexicon[] = {
    {"\x82\x64\x82\x65", 20010, 0, {0, 0, 0, 0}, "ef"},
    {"\x82\x66", 20011, 0, {0, 0, 0, 0}, "g"},
};

TEST(ExprStartFilterTest, ALeadOfOneCharacterAnswersOnlyForItsOwnTables)
{
    ExprStateGuard guard;
    ExprRuleTable table1 = BuildExprRuleTable(kAloneFirstLexicon, std::size(kAloneFirstLexicon), kFirstRules,
                                              std::size(kFirstRules));
    ExprRuleTable table3 = BuildExprRuleTable(kAloneThirdLexicon, std::size(kAloneThirdLexicon), nullptr, 0);
    UseExprTables({&table1, &ExprBuiltinTable2(), &table3});
    SortExprRuleTables();
    const ExprStartFilter& filter = CurrentExprStartFilter();
    const struct {
        std::string text;
        unsigned tables;
    } cases[] = {
        {"\x82\x64", kExprDatesTable},
        {"\x82\x64\x82\x65", kExprBothTables},  // the longer lead of the other table is there
        {"\x82\x64\x82\x60", kExprDatesTable},
        {"\x82\x64" "F", kExprBothTables},  // read as its full-width form
        {"\x82\x66", kExprBothTables},
        {"\x82\x66\x82\x60\x82\x61", kExprBothTables},
        // A text cut inside its second character may still go on to the longer lead; a character
        // that is a lead alone in every table needs nothing after it.
        {"\x82\x64\x82", kExprBothTables},
        {"\x82\x66\x82", kExprBothTables},
        {"\x82", kExprBothTables},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filter.TablesForText(c.text.c_str()), c.tables) << c.text;
}

// With the built-in tables, a table the filter leaves out finds nothing at the text's start, and
// the tables it keeps find what both find: over every lexicon surface, with tails that continue it.
TEST(ExprStartFilterTest, TablesLeftOutFindNothingWithTheBuiltinTables)
{
    ExprStateGuard guard;
    SortExprRuleTables();
    const ExprStartFilter& filter = CurrentExprStartFilter();
    const ExprTableSet& set = CurrentExprTables();
    const std::vector<std::string> tails = {"", Sjis("１２年３月"), Sjis("三百円の人")};
    std::set<std::string> heads;
    for (const ExprRuleTable* table : {set.table1, set.table2, set.table3})
        for (const ExprLexEntry& entry : table->lexicon)
            heads.insert(entry.surface);
    int narrowed = 0;
    for (const std::string& head : heads) {
        for (const std::string& tail : tails) {
            const std::string text = head + tail;
            const unsigned tables = filter.TablesForText(text.c_str());
            if (tables == kExprBothTables)
                continue;
            ++narrowed;
            RecognizeExpressions(text.c_str(), nullptr, nullptr, nullptr);
            const std::vector<ExprResultRow> both = DeliveredResults();
            if (tables != 0) {
                RecognizeExpressions(text.c_str(), nullptr, nullptr, nullptr, tables);
                EXPECT_EQ(DeliveredResults(), both) << text;
            } else {
                EXPECT_TRUE(both.empty()) << text;
            }
            for (unsigned left : {kExprDatesTable, kExprNamesTable}) {
                if (tables & left)
                    continue;
                EXPECT_LE(RecognizeExpressions(text.c_str(), nullptr, nullptr, nullptr, left), 0) << text;
                ResetExprResults();
            }
        }
    }
    EXPECT_GT(narrowed, 300);
}

// With the built-in tables, no character the filter rejects begins a text that gives a result: a
// double-byte one, or an ASCII one that the recognizer reads as its full-width form.
TEST(ExprStartFilterTest, RejectedCharactersNeverBeginAnExpression)
{
    ExprStateGuard guard;
    SortExprRuleTables();
    const ExprStartFilter& filter = CurrentExprStartFilter();
    const std::vector<std::string> tails = {"", Sjis("１２年３月"), Sjis("三百円"), Sjis("時")};
    std::vector<std::string> firsts;
    for (unsigned lead = 0x81; lead <= 0xEF; ++lead) {
        if (lead > 0x9F && lead < 0xE0)
            continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail)
            if (trail != 0x7F)
                firsts.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    }
    for (unsigned ascii = 0x20; ascii <= 0x7F; ++ascii)
        firsts.push_back({static_cast<char>(ascii)});
    int rejected = 0;
    int rejectedAscii = 0;
    for (const std::string& first : firsts) {
        if (filter.CharMayStart(first.c_str()))
            continue;
        ++rejected;
        if (first.size() == 1)
            ++rejectedAscii;
        for (const std::string& tail : tails) {
            const std::string text = first + tail;
            EXPECT_LE(RecognizeExpressions(text.c_str(), nullptr, nullptr, nullptr), 0) << testing::PrintToString(text);
            ResetExprResults();
        }
    }
    EXPECT_GT(rejected, 1000);
    EXPECT_GT(rejectedAscii, 10);
    // An ASCII digit begins a number in both outer tables, as its full-width form does.
    for (const char* digits : {"7", "2020"})
        EXPECT_EQ(filter.TablesForText(digits), filter.TablesForText(Sjis("７").c_str())) << digits;
    EXPECT_EQ(filter.TablesForText(Sjis("７").c_str()), kExprBothTables);
}

}  // namespace
