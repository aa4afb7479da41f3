/*
 * Checks the helpers that turn dictionary text into per-field term data: finding the fields of a
 * line, moving a field's senses to the front, sorting hand-written entries by section, judging
 * headwords and writing the index. A field is passed around as its position in TermFields(), so
 * the numbers expected here depend on the order of that list. The text helpers are checked in
 * memory. The index test writes a real file, reads it back through PatriciaIndex and removes it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "TermDicts.h"
#include "dict/PatriciaIndex.h"

namespace {

TEST(TermDictsTest, FieldsOfALineComeFromItsParenthesisedTags)
{
    struct Case {
        const char* line;
        std::vector<int> fields;
    };
    // A tag counts inside a list such as (n,med), and two tags can yield one index, as (econ) and
    // (bus) together give only 4. A tag must match whole and be closed: (lawful) and the unclosed
    // (law give nothing.
    const Case cases[] = {
        {"X [x] /(n) (law) capture/", {0}},
        {"X /(n,med) dose/(comp) bit/", {1, 2}},
        {"X /(n) (econ) market/(bus) trade/", {4}},
        {"X /(n) (chem) acid/ (lawful) nothing/", {5}},
        {"X /(n) lawyer (law/", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TermFieldsOfLine(c.line), c.fields) << c.line;
}

TEST(TermDictsTest, AFieldDictionaryGivesItsFieldsSenseFirst)
{
    struct Case {
        const char* line;
        const char* ordered;
    };
    // A moved sense takes its word class along. In the second row (v5k,vt) is written once for
    // three senses, so moving sense 2 forward repeats it before senses 2 and 1, while sense 3
    // follows as it was. A line stays unchanged when the field's sense is already first or the
    // only tagged sense belongs to another field.
    const Case cases[] = {
        {"X [x] /(n,vs) (1) transplanting/graft/(n,vs) (2) (comp) porting (software)/(P)/",
         "X [x] /(n,vs) (2) (comp) porting (software)/(n,vs) (1) transplanting/graft/(P)/"},
        {"X /(v5k,vt) (1) to draw/(2) (comp) to plot/(3) to pull/",
         "X /(v5k,vt) (2) (comp) to plot/(v5k,vt) (1) to draw/(3) to pull/"},
        {"X /(n) (1) (comp) bit/(2) piece/", "X /(n) (1) (comp) bit/(2) piece/"},
        {"X /(n) (comp) bit/piece/", "X /(n) (comp) bit/piece/"},
        {"X /(n) (1) bit/(2) (law) piece/", "X /(n) (1) bit/(2) (law) piece/"},
        // A loanword keeps the English word it comes from first: ブート (Shift-JIS, then EUC-JP).
        {"\x83\x75\x81\x5B\x83\x67 /(n,vs) (1) boot/(n,vs) (2) (comp) bootload/bootstrap/",
         "\x83\x75\x81\x5B\x83\x67 /(n,vs) (1) boot/(n,vs) (2) (comp) bootload/bootstrap/"},
        {"\xA5\xD6\xA1\xBC\xA5\xC8 /(n,vs) (1) boot/(n,vs) (2) (comp) bootload/bootstrap/",
         "\xA5\xD6\xA1\xBC\xA5\xC8 /(n,vs) (1) boot/(n,vs) (2) (comp) bootload/bootstrap/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldSensesFirst(c.line, {"comp"}), c.ordered) << c.line;
}

// Hand-written entries go to the field their section names, each with its continuation lines;
// comments stay out, and an entry outside a section or a section no field has is an error.
TEST(TermDictsTest, FieldWordsGoToTheFieldTheirSectionNames)
{
    std::istringstream text("# notes\n[comp]\n*a(V,S3)\n+1 2\n=1 do(V) 2\n[law]\n# why\n*b(N) = b(N)\n*c(N) = c(N)\n");
    LossReport report;
    std::string error;
    std::vector<std::vector<EntryText>> byField;
    ASSERT_TRUE(ReadFieldWords(text, byField, report, error)) << error;
    ASSERT_EQ(byField.size(), TermFields().size());
    // The result is indexed by field, not by order in the text: [comp] comes first in the text but
    // lands at 2, and [law] at 0.
    ASSERT_EQ(byField[2].size(), 1U);
    EXPECT_EQ(byField[2][0].source, "*a(V,S3)\n+1 2\n=1 do(V) 2\n");
    ASSERT_EQ(byField[0].size(), 2U);
    EXPECT_EQ(byField[0][1].source, "*c(N) = c(N)\n");
    EXPECT_TRUE(byField[1].empty());

    for (const char* bad : {"*a(N) = a(N)\n", "[lawful]\n*a(N) = a(N)\n"}) {
        std::istringstream wrong(bad);
        // Cleared for each input, so a message left by the previous one cannot satisfy the check
        // below.
        byField.clear();
        error.clear();
        EXPECT_FALSE(ReadFieldWords(wrong, byField, report, error)) << bad;
        EXPECT_NE(error.find("line "), std::string::npos) << bad;
    }
}

TEST(TermDictsTest, TermHeadwordsAreKanjiKatakanaLongMarkAndMiddleDot)
{
    EXPECT_TRUE(IsTermHeadword("\x8C\x5F\x96\xF1"));          // 契約
    EXPECT_TRUE(IsTermHeadword("\x83\x66\x81\x5B\x83\x5E"));  // データ
    EXPECT_TRUE(IsTermHeadword("\x83\x41\x81\x45\x83\x41"));  // ア・ア
    EXPECT_FALSE(IsTermHeadword("\x82\xBE\x95\xDF"));         // だ捕
    EXPECT_FALSE(IsTermHeadword("ABC"));
    EXPECT_FALSE(IsTermHeadword(""));
    // 0x8C opens a two-byte Shift-JIS character, so alone it is a cut-off character and must be
    // refused.
    EXPECT_FALSE(IsTermHeadword("\x8C"));
}

TEST(TermDictsTest, TheIndexHoldsDictionaryKeysAndTermMasks)
{
    // The process id keeps test runs going on at the same time from sharing a file.
    const std::string base = (std::filesystem::path(::testing::TempDir()) / ("jdsdb-" + std::to_string(::getpid()))).string();
    std::string error;
    ASSERT_TRUE(WriteSelectIndex(base, {"Law", "med"}, {{"term", 3}, {"wide", uint64_t{1} << 33}}, error)) << error;
    PatriciaIndex index(base, 'r', PatriciaFormat::kMaxVersionClient);
    ASSERT_TRUE(index.IsOpen());
    std::vector<PatriciaHit> hits;
    ASSERT_TRUE(index.SearchText("    law", PatriciaIndex::kExact, hits));
    EXPECT_EQ(hits, (std::vector<PatriciaHit>{{1, 7}}));
    ASSERT_TRUE(index.SearchText("term", PatriciaIndex::kExact, hits));
    EXPECT_EQ(hits, (std::vector<PatriciaHit>{{3, 4}}));
    ASSERT_TRUE(index.SearchText("wide", PatriciaIndex::kExact, hits));
    // A mask is split into 32-bit halves: bit 33 gives 0 for the low half and 2 for the high one.
    // The mask 3 above has an empty high half and so gives a single hit.
    EXPECT_EQ(hits, (std::vector<PatriciaHit>{{0, 4}, {2, 4}}));
    index.Close();
    std::filesystem::remove(base + ".idp");
}

}  // namespace
