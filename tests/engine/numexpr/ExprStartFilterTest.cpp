#include <gtest/gtest.h>

#include <iterator>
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

// With the built-in tables, no character the filter rejects begins a text that gives a result.
TEST(ExprStartFilterTest, RejectedCharactersNeverBeginAnExpression)
{
    ExprStateGuard guard;
    SortExprRuleTables();
    const ExprStartFilter& filter = CurrentExprStartFilter();
    const std::vector<std::string> tails = {"", Sjis("１２年３月"), Sjis("三百円"), Sjis("時")};
    int rejected = 0;
    for (unsigned lead = 0x81; lead <= 0xEF; ++lead) {
        if (lead > 0x9F && lead < 0xE0)
            continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            const std::string first{static_cast<char>(lead), static_cast<char>(trail)};
            if (filter.CharMayStart(first.c_str()))
                continue;
            ++rejected;
            for (const std::string& tail : tails) {
                const std::string text = first + tail;
                EXPECT_LE(RecognizeExpressions(text.c_str(), nullptr, nullptr, nullptr), 0) << std::hex << lead << trail;
                ResetExprResults();
            }
        }
    }
    EXPECT_GT(rejected, 1000);
}

}  // namespace
