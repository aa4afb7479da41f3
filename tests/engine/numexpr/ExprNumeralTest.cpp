/*
 * Checks which digit texts the built-in numeral table gives for kanji and full-width numerals,
 * ranges, ratios, times and dates. A text is widened, run through RunExprTable, and its results
 * are then read back through the shared edge accessors, so they have to be read before the next
 * run. The pass flag and the target mode are shared state too and must be set before the run,
 * since both change what is found.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ExprTestSupport.h"
#include "numexpr/ExprBuiltinTables.h"

namespace {

class ExprNumeralTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetExprResults();
        SortExprRuleTables();
    }

    // Texts of the numeral results of one symbol (0: any) that span the whole input.
    static std::set<std::string> Texts(const char* utf8, bool firstPass, int symbol)
    {
        SetExprFirstTablePass(firstPass);
        const std::string input = WideInput(utf8);
        std::set<std::string> texts;
        // A failed run and a run without results both give the empty set, so a case that expects
        // {} does not tell them apart.
        if (RunExprTable(3, 0, &ExprBuiltinTable2(), nullptr, input.c_str(), nullptr, nullptr) < 1)
            return texts;
        // Symbols below 10000 are dropped even when symbol is 0, and equal texts found under
        // different symbols merge into one entry.
        for (const auto& [s, text] : WholeSpanEdges(input))
            if (s >= 10000 && (symbol == 0 || s == symbol))
                texts.insert(text);
        return texts;
    }

    ExprStateGuard m_guard;
};

TEST_F(ExprNumeralTest, KanjiAndDigitNumeralsBecomeDigitTexts)
{
    // 二～三十 has two readings in the first pass: the tens count for both ends (20-30) or only for
    // the second (2-30).
    const struct {
        const char* input;
        bool firstPass;
        int symbol;
        std::set<std::string> texts;
    } cases[] = {
        {"二十三", true, 0, {"23"}},
        {"三百五", true, 0, {"305"}},
        {"三千五", true, 0, {"3005"}},
        {"三千二百", true, 0, {"3200"}},
        {"十", true, 0, {"10"}},
        {"十三", true, 0, {"13"}},
        {"百", true, 0, {"100"}},
        {"一百", true, 0, {"100"}},
        {"一百二十", true, 0, {"120"}},
        {"千二百", true, 0, {"1200"}},
        {"二〇二〇", true, 0, {"2020"}},
        {"壱萬", true, 0, {}},
        {"数十", true, 0, {"?0"}},
        {"数百", true, 0, {"?00"}},
        {"百数十", true, 0, {"1?0"}},
        {"数千", true, 0, {"?000"}},
        {"零", true, 0, {"0"}},
        {"一・五", true, 10005, {"1.5"}},
        {"十二：三十", true, 10011, {"12:30"}},
        {"二～三十", true, 10010, {"20-30", "2-30"}},
        {"二～三十", false, 10010, {}},
        {"二～三", true, 10010, {"2-3"}},
        {"十～五", true, 10010, {}},
        {"２０２０－１－５", true, 10013, {"2020-1-5"}},
        {"二〇二〇－一－五", true, 10013, {}},
        {"一二－三四", false, 10012, {"12-34"}},
        {"一二－三四", true, 10012, {}},
        {"１：２～３：４", true, 10014, {"1:2-3:4"}},
        {"１／２～３／４", true, 10014, {"1/2-3/4"}},
        {"１：２～３：４", false, 10014, {}},
        {"三百二十一", true, 0, {"321"}},
        {"三百二百", true, 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Texts(c.input, c.firstPass, c.symbol), c.texts) << c.input << (c.firstPass ? " first" : " third");
}

TEST_F(ExprNumeralTest, RatioRangeIsARateInPlainEnglishOnly)
{
    SetExprFirstTablePass(true);
    const std::string input = WideInput("１：２～３：４");
    ASSERT_EQ(RunExprTable(3, 0, &ExprBuiltinTable2(), nullptr, input.c_str(), nullptr, nullptr), 1);
    bool found = false;
    // Texts does not return feature or marks, so the edges are searched for the item itself.
    for (int e = 0; e < ExprCompleteEdgeCount(); ++e) {
        const ExprEdge& edge = ExprCompleteEdgeAt(e);
        if (edge.item->symbol == 10014) {
            found = true;
            EXPECT_EQ(edge.item->feature, 98);
            EXPECT_EQ(edge.item->marks[1], 'u');
        }
    }
    EXPECT_TRUE(found);

    // The same text in the same pass must lose its 10014 reading once this mode is on.
    SetJCMode(1);
    EXPECT_TRUE(Texts("１：２～３：４", true, 10014).empty());
}

}  // namespace
