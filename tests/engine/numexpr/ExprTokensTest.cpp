/*
 * Tests how input text becomes tokens before any rule applies. MakeExprDigitTokens is checked
 * alone through Digits, and ScanExprTokens is run on small tables built in the tests, some with a
 * lookup function standing for the caller's dictionary. The lookups keep their state behind the
 * context pointer because the scan asks them repeatedly at one position until they return 0. The
 * fixture's guard restores modes and tables after each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "ExprTestSupport.h"
#include "entry/JDEntry.h"
#include "numexpr/ExprBuiltinTables.h"

namespace {

// A digit token reduced to what the tests compare. Start and end count characters, not bytes.
struct DigitToken {
    int symbol;
    std::string text;
    int start;
    int end;
    bool operator==(const DigitToken&) const = default;
};

// Lets gtest print readable tokens when a comparison fails.
std::ostream& operator<<(std::ostream& os, const DigitToken& t)
{
    return os << "{" << t.symbol << " \"" << t.text << "\" " << t.start << "-" << t.end << "}";
}

// Widens the text and scans it for digits at its beginning. The scanner reports the bytes it used
// through the second parameter, and its return value must equal the number of tokens stored.
std::vector<DigitToken> Digits(const std::string& utf8, int& bytes)
{
    ExprTokenList list;
    const std::string input = WideInput(utf8);
    const int r = MakeExprDigitTokens(input.c_str(), list, 0, bytes);
    std::vector<DigitToken> out;
    EXPECT_EQ(r, list.count);
    for (int i = 0; i < list.count; ++i)
        out.push_back({list[i].item.symbol, ItemText(list[i].item), list[i].start,
                       list[i].end});
    return out;
}

class ExprTokensTest : public ::testing::Test {
protected:
    void SetUp() override { ResetExprResults(); }
    // gtest builds a new fixture for each test, so the guard saves the current tables before the
    // test body and puts them back after it.
    ExprStateGuard m_guard;
};

TEST_F(ExprTokensTest, DigitScannerClassifiesRuns)
{
    const struct {
        const char* input;
        std::vector<DigitToken> tokens;
        int bytes;
    } cases[] = {
        {"５", {{9001, "5", 0, 1}, {9002, "5", 0, 1}, {9003, "5", 0, 1}}, 2},
        {"１", {{9001, "1", 0, 1}, {9002, "1", 0, 1}}, 2},
        {"０", {{9001, "0", 0, 1}}, 2},
        {"　５", {{9001, "5", 0, 2}, {9002, "5", 0, 2}, {9003, "5", 0, 2}}, 4},
        {"　１２　年", {{10000, "12", 0, 4}}, 8},
        {"１２３", {{10001, "123", 0, 3}}, 6},
        {"１，２３４", {{10002, "1234", 0, 5}}, 10},
        {"１２，３４５，６７８", {{10003, "12345678", 0, 10}}, 20},
        {"１２，", {{10000, "12", 0, 2}}, 4},
        {"，１２", {}, 0},
        {"・５", {}, 0},
        {"年", {}, 0},
        {"．５", {{10005, ".5{{COST+}}", 0, 2}}, 4},
        {"１．５", {{10005, "1.5", 0, 3}}, 6},
        {"１・５", {{10005, "1.5", 0, 3}}, 6},
        {"１２，３", {}, 0},
        {"１．２．３", {{10004, "1.2.3", 0, 5}}, 10},
        {"２×３－４", {{10004, "2*3-4", 0, 5}}, 10},
        {"２－３", {{9001, "2", 0, 1}, {9002, "2", 0, 1}, {9003, "2", 0, 1}}, 2},
    };
    for (const auto& c : cases) {
        // Starting from -1 shows that the scanner sets the count even when it finds nothing and 0
        // is expected.
        int bytes = -1;
        EXPECT_EQ(Digits(c.input, bytes), c.tokens) << c.input;
        EXPECT_EQ(bytes, c.bytes) << c.input;
    }
}

// In the plain mode the same input gives symbol 10002 and "1234", without the comma.
TEST_F(ExprTokensTest, GroupedDigitsKeepTheirCommaInTheChineseAndKoreanModes)
{
    for (auto set : {SetJCMode, SetJKMode}) {
        // Clears the mode set in the round before, so that each mode is tested alone.
        ExprStateGuard::Plain();
        set(1);
        int bytes = 0;
        EXPECT_EQ(Digits("１，２３４", bytes), (std::vector<DigitToken>{{10003, "1,234", 0, 5}}));
    }
}

TEST_F(ExprTokensTest, TooManyTokensFailBeforeAnyIsStored)
{
    std::vector<ExprLexRow> rows;
    // All rows have the same one-character surface, so a single position yields one token for each
    // row and the row count alone decides whether the list overflows.
    for (int i = 0; i < 126; ++i)
        rows.push_back({"\x82\x60", 1, 0, {0, 0, 0, 0}, nullptr});
    for (int count : {125, 126}) {
        ExprRuleTable table = BuildExprRuleTable(rows.data(), static_cast<std::size_t>(count), nullptr, 0);
        const std::string input = "\x82\x60";
        ExprTokenList tokens;
        const int r = ScanExprTokens(1, 0, &table, nullptr, input.c_str(), nullptr, nullptr, tokens);
        // 125 tokens fit and 126 do not. RunExprTable must hand on the same error code instead of
        // parsing a partial list.
        EXPECT_EQ(r, count == 125 ? 125 : -1002) << count;
        EXPECT_EQ(RunExprTable(1, 0, &table, nullptr, input.c_str(), nullptr, nullptr), count == 125 ? 1 : -1002);
    }
}

// A dictionary that knows 人 (a counter) and a few malformed words that the scan must drop.
struct FixtureWords {
    // Counts the answers given so far and selects the next length from kLengths, so one object
    // serves one scan.
    int calls = 0;
};

int LookupFixture(const char* text, int, int, int* length, ExprItem* item, char* buffer, JDEntry** entry,
                  void* context)
{
    auto* words = static_cast<FixtureWords*>(context);
    // Compares the first two bytes, which is one double-byte character.
    if (std::string(text).compare(0, 2, Sjis("人")) != 0)
        return 0;
    // Successive calls: an empty word, an odd length, one past the input's end, then 人 itself.
    static const int kLengths[] = {0, 3, 400, 2};
    // Returning 0 after the fourth answer ends the repeated questions at this position.
    if (words->calls >= 4)
        return 0;
    *length = kLengths[words->calls++];
    item->symbol = 12001;
    // The bound relies on the scan passing a buffer of at least 512 bytes.
    std::snprintf(buffer, 512, "person,people");
    *entry = new JDEntry();
    return 1;
}

TEST_F(ExprTokensTest, DictionaryWordsBecomeTokensWithTheirEntriesAndBadLengthsAreDropped)
{
    std::vector<ExprLexRow> none;
    ExprRuleTable table = BuildExprRuleTable(none.data(), 0, nullptr, 0);
    FixtureWords words;
    const std::string input = WideInput("人");
    ExprTokenList tokens;
    // The lookup answers four times, but only the last length, 2 bytes, fits the one-character
    // input, so one token is left.
    ASSERT_EQ(ScanExprTokens(1, 0, &table, nullptr, input.c_str(), LookupFixture, &words, tokens), 1);
    EXPECT_EQ(tokens[0].item.symbol, 12001);
    EXPECT_EQ(ItemText(tokens[0].item), "person,people");
    EXPECT_EQ(tokens[0].end, 1);
    ASSERT_EQ(CountExprWordRefs(tokens[0].item.words), 1);
    // The lookup reported 2 bytes; the word reference holds the length in characters, which is 1.
    EXPECT_EQ(tokens[0].item.words[0].length, 1);
    FreeExprResults();
}

TEST_F(ExprTokensTest, ScanFollowsTheLongestTokensInMode1AndEveryMarkedPositionInMode4)
{
    const ExprLexRow rows[] = {
        {"\x82\x60\x82\x61", 1, 0, {0, 0, 0, 0}, "ab"},  // ＡＢ
        {"\x82\x60", 2, 0, {0, 0, 0, 0}, "a"},           // Ａ
        {"\x82\x61", 3, 0, {0, 0, 0, 0}, "b"},           // Ｂ
        {"\x82\x62", 4, 0, {0, 0, 0, 0}, "c"},           // Ｃ
    };
    ExprRuleTable table = BuildExprRuleTable(rows, std::size(rows), nullptr, 0);
    UseExprTables({&table, &ExprBuiltinTable2(), &table});
    SortExprRuleTables();
    const std::string input = "\x82\x60\x82\x61\x82\x62";  // ＡＢＣ
    ExprTokenList longest;
    // Both ＡＢ and Ａ become tokens at position 0. The scan then goes on from the end of the longer
    // one, at 2, and adds Ｃ.
    ASSERT_EQ(ScanExprTokens(1, 0, &table, nullptr, input.c_str(), nullptr, nullptr, longest), 3);
    EXPECT_EQ(longest[2].item.symbol, 4);  // Ｂ alone is skipped
    ExprTokenList every;
    // Here the end of the shorter Ａ is followed too, so Ｂ at position 1 joins ＡＢ, Ａ and Ｃ.
    ASSERT_EQ(ScanExprTokens(4, 0, &table, nullptr, input.c_str(), nullptr, nullptr, every), 4);
    ExprTokenList unknownFirst;
    // Nothing matches at the x in front, so there is no token end to go on from and the count is
    // 0.
    EXPECT_EQ(ScanExprTokens(4, 0, &table, nullptr, ("x" + input).c_str(), nullptr, nullptr, unknownFirst), 0);
}

// A caller's word two characters long: ＸＹ, or ＡＣ over the table's Ａ and Ｃ.
int LookupTwoCharacterWord(const char* text, int, int, int* length, ExprItem* item, char* buffer, JDEntry** entry,
                           void* context)
{
    // Searching backwards from position 0 can match only at the front, so both tests ask whether
    // the text begins with the word.
    const std::string at(text);
    if (at.rfind("\x82\x77\x82\x78", 0) != 0 && at.rfind("\x82\x60\x82\x62", 0) != 0)
        return 0;
    // One word a position: the scan asks again until the dictionary has no more.
    auto*& last = *static_cast<const char**>(context);
    // Compares addresses, not contents: the scan passes a pointer into its input, so the same
    // pointer means the same position asked again.
    if (last == text)
        return 0;
    last = text;
    *length = 4;
    item->symbol = 12001;
    std::snprintf(buffer, 512, "word");
    *entry = new JDEntry();
    return 1;
}

// The scan goes on after a caller's word: past it when the table has no word where it starts, and
// after the table's own word when it has one (a name 日後 over the count 日 and 後).
TEST_F(ExprTokensTest, ScanGoesOnPastACallersWordOrFromInsideIt)
{
    const ExprLexRow rows[] = {
        {"\x82\x60", 2, 0, {0, 0, 0, 0}, "a"},  // Ａ
        {"\x82\x62", 4, 0, {0, 0, 0, 0}, "c"},  // Ｃ
    };
    ExprRuleTable table = BuildExprRuleTable(rows, std::size(rows), nullptr, 0);
    const struct {
        const char* input;
        std::vector<int> symbols;
    } cases[] = {
        {"\x82\x60\x82\x77\x82\x78\x82\x62", {2, 12001, 4}},  // ＡＸＹＣ: past ＸＹ to Ｃ
        {"\x82\x60\x82\x62", {2, 12001, 4}},                      // ＡＣ: Ｃ after Ａ, inside ＡＣ
    };
    for (const auto& c : cases) {
        ExprTokenList tokens;
        // Starts as null so that the first position is answered, and is renewed for each input.
        const char* last = nullptr;
        const int count = ScanExprTokens(1, 0, &table, nullptr, c.input, LookupTwoCharacterWord, &last, tokens);
        std::vector<int> symbols;
        // A negative count skips this loop and leaves the list empty, which then fails the
        // comparison.
        for (int i = 0; i < count; ++i)
            symbols.push_back(tokens[i].item.symbol);
        EXPECT_EQ(symbols, c.symbols) << c.input;
        FreeExprResults();
    }
}

}  // namespace
