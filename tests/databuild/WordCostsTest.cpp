// Word costs of EDICT's hiragana headwords from IPADIC rows in their own format (EUC-JP CSV).

#include "WordCosts.h"

#include "Sjis.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Euc(const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codepage::kEUCJP, utf8, out);
    return out;
}

std::string Sjis(const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, out);
    return out;
}

const char* const kRows =
    "その,1315,1315,3869,連体詞,*,*,*,*,*,その,ソノ,ソノ\n"
    "これ,1306,1306,3304,名詞,代名詞,一般,*,*,*,これ,コレ,コレ\n"
    "した,1285,1285,9823,名詞,一般,*,*,*,*,した,シタ,シタ\n"
    "できる,919,919,10362,動詞,非自立,*,*,一段,基本形,できる,デキル,デキル\n"
    "できる,619,619,6575,動詞,自立,*,*,一段,基本形,できる,デキル,デキル\n"
    "でき,625,625,6575,動詞,自立,*,*,一段,連用形,できる,デキ,デキ\n"
    "きれい,1287,1287,3000,名詞,形容動詞語幹,*,*,*,*,きれい,キレイ,キレイ\n"
    "提供,1283,1283,4398,名詞,サ変接続,*,*,*,*,提供,テイキョウ,テイキョー\n"
    "ます,1,1,1000,助動詞,*,*,*,特殊・マス,基本形,ます,マス,マス\n"
    "broken line\n"
    "また,1285,1285,x,名詞,一般,*,*,*,*,また,マタ,マタ\n";

TEST(WordCosts, IpadicRowsGiveTheLowestCostPerSurfaceAndClass)
{
    LossReport report;
    IpadicCosts costs;
    std::istringstream in(Euc(kRows));
    ReadIpadicCosts(in, costs, report);
    EXPECT_EQ(costs.at({Sjis("できる"), "V"}), 6575) << "the cheaper of two verb rows";
    EXPECT_EQ(costs.count({Sjis("でき"), "V"}), 0u) << "only the dictionary form of a verb";
    EXPECT_EQ(costs.at({Sjis("その"), "AN"}), 3869);
    EXPECT_EQ(costs.at({Sjis("きれい"), "D1"}), 3000);
    EXPECT_EQ(costs.at({Sjis("きれい"), "N"}), 3000);
    EXPECT_EQ(costs.count({Sjis("提供"), "S"}), 1u) << "a noun that takes する";
    EXPECT_EQ(costs.count({Sjis("きれい"), "S"}), 0u);
    EXPECT_EQ(report.Count("IPADIC word line that does not parse, skipped"), 2);
}

TEST(WordCosts, HiraganaHeadwordsTakeIpadicCostsOrBecomeDear)
{
    LossReport report;
    IpadicCosts costs;
    std::istringstream in(Euc(kRows));
    ReadIpadicCosts(in, costs, report);
    struct Case {
        const char* headword;
        const char* wordClass;
        const char* conjType;
        int before;
        int after;
    };
    const Case cases[] = {
        {"その", "A", "", 1, 1},         // cheap in IPADIC: the largest bonus
        {"これ", "N", "", -2, -1},
        {"できる", "V", "UL", 0, 0},     // verbs keep their cost
        {"した", "N", "", -2, -6},       // a noun MeCab rarely takes: dear
        {"きれいな", "A", "D1", 0, 1},   // looked up without its な
        {"すこし", "N", "", 0, -2},      // IPADIC lacks it as a noun
        {"しい", "N", "", -2, -3},       // a rare word IPADIC lacks: dearer than a common one
        {"ます", "N", "", 0, -2},        // a common word spelt like an auxiliary: dear
        {"そ", "N", "", -3, -3},         // one character stays dear whatever IPADIC says
        {"ソノ", "N", "", -2, -2},       // katakana keeps its cost
        {"本", "N", "", 0, 0},
    };
    std::vector<LexEntry> entries;
    for (const Case& c : cases)
        entries.push_back({Sjis(c.headword), {}, c.wordClass, c.conjType, {}, {}, {}, c.before == 0, c.before, {}});
    // A rare word spelt like an auxiliary (ます "trout") is left out: text spelling ます means the
    // auxiliary.
    entries.push_back({Sjis("ます"), {}, "N", "", {}, {}, {"trout"}, false, -2, {}});
    ApplyIpadicCosts(entries, costs, report);
    ASSERT_EQ(entries.size(), std::size(cases));
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].costUnits, cases[i].after) << cases[i].headword;
    EXPECT_EQ(report.Count("rare hiragana words spelt like a particle or an auxiliary, left out"), 1);
    EXPECT_EQ(report.Count("hiragana word costs from IPADIC"), 5);
    EXPECT_EQ(report.Count("hiragana words IPADIC lacks in their class, made dear"), 4);
    EXPECT_EQ(report.Count("hiragana words spelt like a particle or an auxiliary, made dearer"), 1);
}

// A short spelling of an auxiliary is no reading of a kanji word (升 "measure" for ます);
// other readings stay.
TEST(WordCosts, ReadingsSpeltLikeAnAuxiliaryAreDropped)
{
    LossReport report;
    IpadicCosts costs;
    std::istringstream in(Euc(kRows));
    ReadIpadicCosts(in, costs, report);
    std::vector<LexEntry> entries(2);
    entries[0].headword = Sjis("升");
    entries[0].reading = Sjis("ます");
    entries[0].moreReadings = {Sjis("しょう")};
    entries[1].headword = Sjis("増す");
    entries[1].reading = Sjis("ます");
    entries[1].moreReadings = {Sjis("そう"), Sjis("ます")};
    ApplyIpadicCosts(entries, costs, report);
    EXPECT_EQ(entries[0].reading, Sjis("しょう"));
    EXPECT_TRUE(entries[0].moreReadings.empty());
    EXPECT_EQ(entries[1].reading, Sjis("そう"));
    EXPECT_TRUE(entries[1].moreReadings.empty());
    EXPECT_EQ(report.Count("readings spelt like a particle or an auxiliary, left out"), 3);
}

// The order a kana text finds the words it reads in: common words first, among them the one
// IPADIC makes cheaper; the build's order otherwise.
TEST(WordCosts, HomographsAreOrderedByCommonnessThenIpadicCost)
{
    LossReport report;
    IpadicCosts costs;
    std::istringstream in(Euc("物,1285,1285,6752,名詞,一般,*,*,*,*,物,モノ,モノ\n"
                              "者,1285,1285,9173,名詞,一般,*,*,*,*,者,モノ,モノ\n"));
    ReadIpadicCosts(in, costs, report);
    std::vector<LexEntry> entries;
    for (const auto& [headword, common] : {std::pair<const char*, bool>{"鬼", false}, {"者", true}, {"物", true},
                                           {"化", false}}) {
        LexEntry e;
        e.headword = Sjis(headword);
        e.wordClass = "N";
        e.common = common;
        entries.push_back(e);
    }
    OrderHomographs(entries, costs);
    std::vector<std::string> order;
    for (const LexEntry& e : entries)
        order.push_back(e.headword);
    EXPECT_EQ(order, (std::vector<std::string>{Sjis("物"), Sjis("者"), Sjis("鬼"), Sjis("化")}));
}

// Verbs spelt alike share IPADIC's cost of the spelling: the one conjugated as IPADIC's auxiliary
// verb of that spelling comes first, so that いる after a te-form is 居る "be", not 要る "be needed".
TEST(WordCosts, AVerbConjugatedAsTheAuxiliaryOfItsSpellingComesFirst)
{
    LossReport report;
    IpadicCosts costs;
    std::istringstream in(Euc("いる,919,919,9113,動詞,非自立,*,*,一段,基本形,いる,イル,イル\n"
                              "いる,772,772,9109,動詞,自立,*,*,五段・ラ行,基本形,いる,イル,イル\n"
                              "いる,619,619,9109,動詞,自立,*,*,一段,基本形,いる,イル,イル\n"));
    ReadIpadicCosts(in, costs, report);
    std::vector<LexEntry> entries;
    for (const auto& [conjType, english] : {std::pair<const char*, const char*>{"R5", "be needed"}, {"UL", "be"}}) {
        LexEntry e;
        e.headword = Sjis("いる");
        e.wordClass = "V";
        e.conjType = conjType;
        e.common = true;
        e.translations = {english};
        entries.push_back(e);
    }
    OrderHomographs(entries, costs);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].conjType, "UL");
    EXPECT_EQ(entries[1].conjType, "R5");
}

TEST(WordCosts, UnitsGrowByOneFor500CheaperWithinTheirRange)
{
    EXPECT_EQ(UnitsOfIpadicCost(7000), 0);
    EXPECT_EQ(UnitsOfIpadicCost(6500), 1);
    EXPECT_EQ(UnitsOfIpadicCost(8000), -2);
    EXPECT_EQ(UnitsOfIpadicCost(100), 1);
    EXPECT_EQ(UnitsOfIpadicCost(30000), -10);
}

}  // namespace
