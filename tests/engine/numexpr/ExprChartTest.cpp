/*
 * Checks the chart parser by what it leaves in its stores: RunExprTable parses an input with a
 * rule table, and the tests then count or look up the edges and items. Small grammars come from
 * MakeTable, with plain numbers as symbols and the letters Ａ to Ｅ as input; some tests also run
 * the built-in tables. The stores, the text pool and the set of tables in use are shared state, so
 * the fixture resets the results before each test.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <string>

#include "ExprTestSupport.h"
#include "numexpr/ExprActionHelpers.h"
#include "numexpr/ExprBuiltinTables.h"

namespace {

// Full-width Ａ to Ｅ, the test grammar's terminals.
constexpr char kA[] = "\x82\x60";
constexpr char kB[] = "\x82\x61";
constexpr char kC[] = "\x82\x62";
constexpr char kD[] = "\x82\x63";
constexpr char kE[] = "\x82\x64";

// The starting values differ from what a call out of range must give (an empty text, 0 and 0), so
// a read that never happened shows up. The last field is the reverse case: it has to keep its
// value.
struct Seen {
    std::string outside;
    int featureOutside = -7;
    int markOutside = -7;
    std::string motherSource;
    std::string untouched = "untouched";
};
// The parser calls the action, so what Concat saw reaches the test through this global.
Seen g_seen;

// Written for a rule of two daughters: index 0 is the mother, 1 and 2 are the daughters, and 3
// lies past the end. The accepted text joins the daughters' texts, "a" and "b" to "ab", while the
// source of index 0 is the input itself.
int Concat(ExprRuleContext* ctx, ExprItem*, char*)
{
    g_seen.outside = ctx->Text(3);
    g_seen.featureOutside = ctx->Feature(0);
    g_seen.markOutside = ctx->Mark(0, 9);
    GetExprItemSource(ctx, 0, g_seen.motherSource);
    GetExprItemSource(ctx, 3, g_seen.untouched);
    return ExprAcceptText(ctx, std::string(ctx->Text(1)) + ctx->Text(2));
}

// A result other than 0 refuses the edge that the rule was about to add.
int Refuse(ExprRuleContext*, ExprItem*, char*)
{
    return 1;
}

int Throw(ExprRuleContext*, ExprItem*, char*)
{
    throw std::out_of_range("invalid string position");
}

// Leaves at most 8 bytes free, then sets a text that needs more. It still returns 0, which accepts
// the edge, so the failure the test waits for comes from the full pool and not from a refusal.
int FillPool(ExprRuleContext* ctx, ExprItem*, char*)
{
    ExprPoolAlloc(kExprPoolSize - ExprPoolUsed() - 8);
    ctx->SetText("a text longer than the pool has left");
    return 0;
}

// Ａ has two entries, symbols 1 and 7, so one character gives two tokens. The texts differ from the
// surfaces, which lets a test tell composed text from copied source.
const ExprLexRow kLexicon[] = {
    {kA, 1, 0, {0, 0, 0, 0}, "a"}, {kA, 7, 0, {0, 0, 0, 0}, "a7"}, {kB, 2, 0, {0, 0, 0, 0}, "b"},
    {kC, 3, 0, {0, 0, 0, 0}, "c"}, {kD, 5, 0, {0, 0, 0, 0}, "d"},   {kE, 6, 0, {0, 0, 0, 0}, "e"},
};

// SortExprRuleTables takes no table but works on the set in use, so the new table is put in use
// for the sort alone. The earlier set must be back before the return, because this one points at a
// local variable.
ExprRuleTable MakeTable(std::initializer_list<ExprRuleRow> rules)
{
    const std::vector<ExprRuleRow> rows(rules);
    ExprRuleTable table = BuildExprRuleTable(kLexicon, std::size(kLexicon), rows.data(), rows.size());
    const ExprTableSet set{&table, nullptr, nullptr};
    const ExprTableSet previous = UseExprTables(set);
    SortExprRuleTables();
    UseExprTables(previous);
    return table;
}

int Parse(ExprRuleTable& table, const std::string& input)
{
    return RunExprTable(1, 0, &table, nullptr, input.c_str(), nullptr, nullptr);
}

class ExprChartTest : public ::testing::Test {
protected:
    void SetUp() override { ResetExprResults(); }
    ExprStateGuard m_guard;
};

TEST_F(ExprChartTest, ActionComposesTheTextAndARefusalRestoresTheStores)
{
    const std::string input = std::string(kA) + kB;
    ExprRuleTable accepting = MakeTable({{Concat, ExprMother(20000), {1, 2}}});
    ASSERT_EQ(Parse(accepting, input), 1);
    EXPECT_TRUE(WholeSpanEdges(input).count({20000, "ab"}));
    // Ａ gives two tokens and Ｂ one, so with the rule's edge there are four. The refusing run below
    // starts its stores afresh and must end at three, with the refused edge's item given back too.
    const int acceptedEdges = ExprCompleteEdgeCount();
    const int acceptedItems = ExprItemStoreCount();
    EXPECT_EQ(g_seen.outside, "");
    EXPECT_EQ(g_seen.featureOutside, 0);
    EXPECT_EQ(g_seen.markOutside, 0);
    EXPECT_EQ(g_seen.motherSource, input);
    EXPECT_EQ(g_seen.untouched, "untouched");

    ExprRuleTable refusing = MakeTable({{Refuse, ExprMother(20000), {1, 2}}});
    ASSERT_EQ(Parse(refusing, input), 1);
    EXPECT_EQ(ExprCompleteEdgeCount(), acceptedEdges - 1);
    EXPECT_EQ(ExprItemStoreCount(), acceptedItems - 1);
    EXPECT_FALSE(WholeSpanEdges(input).count({20000, "ab"}));
}

// Without an action, a mother that has no text takes its daughter's, and one that has a text keeps
// it. The first two rules share the key 1, so a search that stopped at the first match would lose
// 20003.
TEST_F(ExprChartTest, TemplatesInheritOrKeepTheirTextAndRulesWithOneKeyAllStart)
{
    ExprRuleTable table = MakeTable({
        {nullptr, ExprMother(20002), {1}},
        {nullptr, ExprMother(20003, "fixed"), {1}},
        {nullptr, ExprMother(20004), {7}},
    });
    ASSERT_EQ(Parse(table, kA), 1);
    const auto edges = WholeSpanEdges(kA);
    EXPECT_TRUE(edges.count({20002, "a"}));
    EXPECT_TRUE(edges.count({20003, "fixed"}));
    EXPECT_TRUE(edges.count({20004, "a7"}));  // the second lexicon entry of the same surface

    // MakeTable sorted nothing but its own set, so the built-in tables still need their sort
    // before one of them is run.
    SortExprRuleTables();
    SetExprFirstTablePass(true);
    const std::string ten = WideInput("十");
    ASSERT_EQ(RunExprTable(3, 0, &ExprBuiltinTable2(), nullptr, ten.c_str(), nullptr, nullptr), 1);
    EXPECT_TRUE(WholeSpanEdges(ten).count({10000, "10"}));
}

// The rule turns a 5 into another 5 over the same span and could go on for ever. The generation
// limit ends it: one token and 35 edges make 36, and the parse still counts as a success.
TEST_F(ExprChartTest, GrowthStopsAtGeneration35WithoutError)
{
    ExprRuleTable table = MakeTable({{nullptr, ExprMother(5), {5}}});
    ASSERT_EQ(Parse(table, kD), 1);
    EXPECT_EQ(ExprCompleteEdgeCount(), 36);  // the token and one edge in each generation
}

// Both rules start on the same token, and the one that throws comes first, so the second shows
// that the parse goes on after the exception.
TEST_F(ExprChartTest, AThrowingActionRefusesOnlyItsEdge)
{
    ExprRuleTable table = MakeTable({{Throw, ExprMother(20004), {3}}, {nullptr, ExprMother(20005), {3}}});
    ASSERT_EQ(Parse(table, kC), 1);
    const auto edges = WholeSpanEdges(kC);
    EXPECT_FALSE(edges.count({20004, "c"}));
    EXPECT_TRUE(edges.count({20005, "c"}));
}

TEST_F(ExprChartTest, RulesOfMoreThan19DaughtersAreRefused)
{
    ExprRuleTable table = MakeTable({});
    // The rules below are appended after MakeTable's sort, so the mark that the table is sorted no
    // longer holds.
    table.sorted = false;
    for (int daughters : {19, 20}) {
        const auto first = static_cast<uint32_t>(table.items.size());
        table.items.push_back(ExprMother(20000 + daughters));
        for (int d = 0; d < daughters; ++d) {
            ExprItem item;
            item.symbol = 6;
            table.items.push_back(item);
        }
        // A rule names its items by the index of the first and their number. The mother comes
        // first and counts too, so 19 daughters make 20 items.
        table.rules.push_back({nullptr, 6, first, static_cast<uint32_t>(daughters + 1), ""});
    }
    // Twenty characters are enough for both rules, so it is the limit that keeps the longer one
    // out, not a short input.
    std::string input;
    for (int i = 0; i < 20; ++i)
        input += kE;
    ASSERT_EQ(Parse(table, input), 1);
    bool nineteen = false;
    bool twenty = false;
    for (int e = 0; e < ExprCompleteEdgeCount(); ++e) {
        const ExprEdge& edge = ExprCompleteEdgeAt(e);
        // Edge positions count characters, not bytes: 19 full-width letters take 38 bytes but span
        // 19.
        nineteen |= edge.item->symbol == 20019 && edge.end - edge.start == 19;
        twenty |= edge.item->symbol == 20020;
    }
    EXPECT_TRUE(nineteen);
    EXPECT_FALSE(twenty);
}

// Blocks are rounded up to 4 bytes, and even an empty one takes 4. "abc" with its end mark fits in
// 4, while "abcd" needs 5 and takes 8, which brings the total to 16. Once the rest is taken,
// ExprPoolAlloc answers null but ExprPoolCopy answers a fixed text.
TEST_F(ExprChartTest, TextPoolRoundsItsBlocksAndAFullPoolEndsTheRecognition)
{
    ASSERT_EQ(ExprPoolUsed(), 0u);
    EXPECT_NE(ExprPoolAlloc(0), nullptr);
    EXPECT_EQ(ExprPoolUsed(), 4u);
    EXPECT_STREQ(ExprPoolCopy("abc"), "abc");
    EXPECT_EQ(ExprPoolUsed(), 8u);
    ExprPoolCopy("abcd");
    EXPECT_EQ(ExprPoolUsed(), 16u);
    ASSERT_NE(ExprPoolAlloc(kExprPoolSize - 16), nullptr);
    EXPECT_EQ(ExprPoolAlloc(1), nullptr);
    EXPECT_EQ(ExprPoolCopy(""), kExprTextPoolFull);

    ExprRuleTable table1 = MakeTable({{FillPool, ExprMother(20000), {1}}});
    ExprRuleTable table3 = MakeTable({});
    UseExprTables({&table1, &ExprBuiltinTable2(), &table3});
    SortExprRuleTables();
    EXPECT_EQ(RecognizeExpressions("A", nullptr, nullptr, nullptr), -1002);
}

}  // namespace

// The edges that start at the input's start, in chart order: symbol, end and text.
std::vector<ExprResultRow> EdgesFromStart()
{
    std::vector<ExprResultRow> rows;
    // The rows are left unsorted because callers compare whole vectors, so a changed order fails
    // as well as a lost edge.
    for (int e = 0; e < ExprCompleteEdgeCount(); ++e) {
        const ExprEdge& edge = ExprCompleteEdgeAt(e);
        if (edge.start == 0)
            rows.push_back({edge.end, edge.item->symbol, ItemText(*edge.item)});
    }
    return rows;
}

TEST_F(ExprChartTest, OnlyFromStartDropsWhatCannotReachTheStart)
{
    // 2 and 9 are later daughters; 3 begins 9. 20001 and 20002 can only stand alone.
    ExprRuleTable table = MakeTable({
        {nullptr, ExprMother(20000), {1, 2}},
        {nullptr, ExprMother(20001), {2}},
        {nullptr, ExprMother(20002), {3}},
        {nullptr, ExprMother(9), {3}},
        {nullptr, ExprMother(20003), {1, 9}},
    });
    // A symbol can join an earlier start if it is a later daughter of some rule or can begin one.
    // 3 passes through 9, the second daughter of 20003; 1 is never more than a first daughter.
    for (int32_t symbol : {2, 3, 9})
        EXPECT_TRUE(table.MayJoinEarlierStart(symbol)) << symbol;
    for (int32_t symbol : {1, 7, 20001, 20002, 44})
        EXPECT_FALSE(table.MayJoinEarlierStart(symbol)) << symbol;
    // The relation follows rules downwards, 9 to 3, and holds for a symbol with itself.
    EXPECT_TRUE(table.MayBeginWith(9, 3));
    EXPECT_TRUE(table.MayBeginWith(2, 2));
    EXPECT_FALSE(table.MayBeginWith(9, 1));
    EXPECT_FALSE(table.MayBeginWith(2, 3));

    // Active edges go too where nothing they wait for can start: after Ａ only a 2 (Ｂ) can follow
    // 20000, only a 9 (from Ｃ) 20003.
    const struct {
        std::string input;
        int allEdges;
        int keptEdges;
        int keptActive;
    } cases[] = {
        {std::string(kA) + kC, 6, 5, 1},       // 20002 after the start goes
        {std::string(kA) + kB, 5, 4, 1},       // 20001 after the start goes
        {std::string(kC) + kA + kC, 9, 5, 0},  // and the words that begin nothing after the start
    };
    // In ＣＡＣ the four tokens, a 20002 and a 9 over each Ｃ, and 20003 over ＡＣ make nine edges.
    // Three of them begin at the start; of the others only the last 3 and its 9 could still join
    // something earlier, so five stay.
    for (const auto& c : cases) {
        ASSERT_EQ(RunExprTable(1, 0, &table, nullptr, c.input.c_str(), nullptr, nullptr), 1);
        const std::vector<ExprResultRow> all = EdgesFromStart();
        EXPECT_EQ(ExprCompleteEdgeCount(), c.allEdges);
        // Each input has one Ａ, which opens 20000 and 20003; both wait for a second daughter.
        EXPECT_EQ(ExprActiveEdgeCount(), 2);
        ASSERT_EQ(RunExprTable(1 | kExprOnlyFromStart, 0, &table, nullptr, c.input.c_str(), nullptr, nullptr), 1);
        EXPECT_EQ(EdgesFromStart(), all) << c.input;
        EXPECT_EQ(ExprCompleteEdgeCount(), c.keptEdges) << c.input;
        EXPECT_EQ(ExprActiveEdgeCount(), c.keptActive) << c.input;
    }
}

// Over the built-in tables with their nested numerals: the same edges at the start, in the same
// order, and less work elsewhere.
TEST_F(ExprChartTest, OnlyFromStartKeepsTheBuiltinTablesResults)
{
    SortExprRuleTables();
    const ExprTableSet& set = CurrentExprTables();
    int fewer = 0;
    const char* const texts[] = {
        "２０２０年３月５日午後３時から約３０００円",
        "東京都千代田区1丁目2番3号の5階",
        "第3章の5ページから三百二十五人",
        "国道1号線で10km先",
        "1,234.5kgと12%増",
    };
    for (const char* utf8 : texts) {
        const std::string input = WideInput(utf8);
        for (const auto& [mode, table] : {std::pair{1, set.table1}, std::pair{4, set.table3}}) {
            SetExprFirstTablePass(mode == 1);
            ResetExprResults();
            const int found = RunExprTable(mode, 0, table, ExprNestedCallback, input.c_str(), nullptr, nullptr);
            ASSERT_GE(found, 0) << utf8;
            const std::vector<ExprResultRow> all = EdgesFromStart();
            const int allEdges = ExprCompleteEdgeCount();
            ResetExprResults();
            ASSERT_EQ(RunExprTable(mode | kExprOnlyFromStart, 0, table, ExprNestedCallback, input.c_str(), nullptr,
                                   nullptr),
                      found);
            // With nothing found there are no results to compare, but the two runs must already
            // have agreed on that.
            if (found == 0)
                continue;
            EXPECT_EQ(EdgesFromStart(), all) << utf8 << " table mode " << mode;
            EXPECT_LE(ExprCompleteEdgeCount(), allEdges);
            fewer += ExprCompleteEdgeCount() < allEdges;
        }
    }
    // A text may have nothing to drop, so the check in the loop allows equal counts. This one
    // makes sure that the flag had an effect somewhere.
    EXPECT_GT(fewer, 0);
}
