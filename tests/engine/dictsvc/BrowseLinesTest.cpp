/*
 * Checks the display texts built from the patterns and translations of an entry, the fixed marks
 * and labels used in them, and the spelling variants of katakana words. Patterns and translations
 * are put together in memory by small helpers, formatted to Shift-JIS and compared as UTF-8. The
 * variant rules are instead read from table files that the test first writes to a folder of its
 * own.
 */
#include "dictsvc/BrowsePatternText.h"
#include "dictsvc/BrowseTranslationText.h"
#include "dictsvc/BrowseWordLabels.h"
#include "dictsvc/KatakanaVariants.h"

#include "codes/JDCodeSchemaRegistry.h"
#include "dict/SemanticFeature.h"
#include "entry/JDEntry.h"
#include "table/MtbFile.h"
#include "table/MtbWriter.h"
#include "text/SJISConvert.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Plain literals are decoded as UTF-8 here, so the compiler has to use UTF-8 for them. A character
// without a Shift-JIS form fails the calling test.
std::string S(const std::string& utf8)
{
    std::wstring wide;
    UTF8ToWide(utf8, wide);
    std::string out;
    EXPECT_TRUE(WideToSJIS(wide, out)) << utf8;
    return out;
}

// Results are compared in UTF-8, so that a failure prints readable text.
std::string U(const std::string& sjis)
{
    std::string out;
    SJISToUTF8(sjis, out);
    return out;
}

std::int16_t Feature(const char* symbol)
{
    return static_cast<std::int16_t>(SemanticFeature::FromName(symbol).Number());
}

// Case particle codes; the expected lines show them as が, を and に.
constexpr std::int32_t kGa = 257;
constexpr std::int32_t kWo = 258;
constexpr std::int32_t kNi = 259;

// Slot 1 is the subject, which is hidden unless a row asks for it. In the rows below the class is
// 33 for a verb slot, 34 for an adjective slot and 127 for a sentence slot, and 0 when the slot
// has none.
struct Slot {
    std::int32_t number;
    std::vector<std::int32_t> particles;
    std::vector<const char*> features = {};
    std::int32_t slotClass = 0;
    bool optional = false;
    const char* word = nullptr;
};

JDPattern MakePattern(const std::vector<Slot>& slots, std::vector<const char*> features = {},
                      std::vector<std::int32_t> rinfo = {}, std::int32_t jspec = 0)
{
    JDPattern pattern;
    for (const Slot& s : slots) {
        JDCaseElem e;
        e.pos = s.slotClass;
        e.optional = s.optional ? 1 : 0;
        for (const char* f : s.features)
            e.features.Add(Feature(f));
        e.cases = s.particles;
        if (s.word)
            e.particles.Assign(S(s.word).c_str(), 1);
        pattern.caseElems.push_back(e);
        pattern.caseElems.back().number = s.number;
    }
    for (const char* f : features)
        pattern.features.Add(Feature(f));
    pattern.rinfo = std::move(rinfo);
    pattern.jspec = jspec;
    return pattern;
}

class BrowseLines : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitCodeRegistry(); }
};

// The first three marks are listed singly, and those from 4 to 9 follow each other in the code
// page: 4 is 83 BF and 9 is 83 C4. Numbers outside 1 to 9 give an empty text. Label names are
// case-sensitive, so K1 is found and k1 is not.
TEST_F(BrowseLines, FixedTextsAreTheirShiftJisBytes)
{
    EXPECT_EQ(std::string(SlotMarkText(1)), "\x81\x60");
    EXPECT_EQ(std::string(SlotMarkText(2)), "\x81\x63");
    EXPECT_EQ(std::string(SlotMarkText(3)), "\x81\x5C");
    for (int n = 4; n <= 9; ++n)
        EXPECT_EQ(std::string(SlotMarkText(n)), std::string("\x83") + static_cast<char>(0xBF + n - 4)) << n;
    EXPECT_EQ(std::string(SlotMarkText(0)), "");
    EXPECT_EQ(std::string(SlotMarkText(10)), "");
    std::string label;
    ASSERT_TRUE(LookupWordLabel("K1", label));
    EXPECT_EQ(U(label), "カ五");
    ASSERT_TRUE(LookupWordLabel("DEF", label));
    EXPECT_EQ(label, " the");
    EXPECT_FALSE(LookupWordLabel("k1", label));
}

// A mark depends on the slots shown, not on the slot number: with the subject hidden the object is
// ～を, with it shown the line is ～が …を. A feature with a category replaces the mark, as <人> does,
// and one without leaves it. A verb slot reads しに before に but ことを before を. Slot 10 has no mark
// and is left out.
TEST_F(BrowseLines, PatternLines)
{
    struct Row {
        const char* name;
        JDPattern pattern;
        std::int32_t entryClass;
        const char* headword;
        bool showFirst;
        std::string expected;
    } rows[] = {
        {"object slot", MakePattern({{1, {kGa}}, {2, {kWo}}}), 33, "読む", false, "～を"},
        {"object slot with the flag", MakePattern({{1, {kGa}}, {2, {kWo}}}), 33, "読む", true, "～が …を"},
        {"person", MakePattern({{1, {kGa}}, {2, {kWo}, {"HUM"}}}), 33, "読む", false, "<人>を"},
        {"no category in the table keeps the sign", MakePattern({{1, {kGa}}, {2, {kWo}, {"QAD"}}}), 33, "読む", false,
         "～を"},
        {"noun tail", MakePattern({}, {"LOC", "TIM"}), 16, "所", false, "<場所,時>"},
        {"adverb tail", MakePattern({}, {}, {66, 10}), 48, "決して", false, "<動詞修飾,決して～ない>"},
        {"optional slot", MakePattern({{1, {kGa}}, {2, {kNi}, {}, 0, true}}), 33, "行く", false, "(～に)"},
        {"hidden subject alone", MakePattern({{1, {kGa}}}), 33, "走る", false, ""},
        {"slots above 9", MakePattern({{1, {kGa}}, {10, {kWo}}}), 33, "読む", true, "～が"},
        {"slot word", MakePattern({{1, {kGa}}, {2, {kWo}, {}, 0, false, "*人"}}), 33, "読む", false, "<…人>を"},
        {"verb slot", MakePattern({{1, {kGa}}, {2, {kNi}, {}, 33}}), 33, "行く", false, "～しに"},
        {"verb slot of a case particle", MakePattern({{1, {kGa}}, {2, {kWo}, {}, 33}}), 33, "やめる", false, "～ことを"},
        {"sentence slot", MakePattern({{1, {kGa}}, {2, {}, {}, 127}}), 33, "思う", false, "～し"},
        {"sentence slot of a verbal noun", MakePattern({{1, {kGa}}, {2, {}, {}, 127}}, {}, {}, 0x7007), 33, "思う",
         false, "～する"},
        {"adjective slot", MakePattern({{1, {kGa}}, {2, {kNi}, {}, 34}}), 33, "なる", false, "～(形容詞)に"},
    };
    for (const Row& row : rows) {
        // The old content must be replaced, not extended. This matters most for the row whose only
        // slot is the hidden subject, where the result has to be empty.
        std::string out = "stale";
        FormatPatternText(out, row.pattern, row.entryClass, S(row.headword), row.showFirst, 0);
        EXPECT_EQ(U(out), row.expected) << row.name;
    }
}

// In the rows 71 goes with verbs, 65 with nouns and 75 with an adjective.
JDTransElem Word(const char* text, std::int32_t epos = 71, std::int32_t number = 0, std::int32_t definite = 0)
{
    JDTransElem e;
    e.word = std::make_unique<JDEWord>();
    e.word->text = text;
    e.word->epos = epos;
    e.word->number = number;
    e.word->definite = definite;
    return e;
}

// The codes in ginfo change how the slot is shown: in the rows 8 puts "whether" before the mark, 4
// puts "to" before it, and 20 adds "ing" after it.
JDTransElem SlotElem(std::int32_t number, std::vector<std::int32_t> ginfo = {})
{
    JDTransElem e;
    e.caseNo = number;
    e.ginfo = std::move(ginfo);
    return e;
}

JDTrans Trans(std::vector<JDTransElem> elems)
{
    JDTrans t;
    t.elems = std::move(elems);
    return t;
}

TEST_F(BrowseLines, TranslationLines)
{
    struct Row {
        const char* name;
        JDTrans trans;
        std::int32_t entryClass;
        bool showFirst;
        std::string expected;
    };
    // The elements are pushed one by one and moved along, because an initializer list would copy
    // them and each element holds its word through a pointer made for it alone.
    std::vector<Row> rows;
    auto add = [&rows](const char* name, std::vector<JDTransElem> elems, std::int32_t entryClass, bool showFirst,
                       const char* expected) { rows.push_back({name, Trans(std::move(elems)), entryClass, showFirst, expected}); };
    {
        std::vector<JDTransElem> e;
        e.push_back(SlotElem(1));
        e.push_back(Word("eat"));
        e.push_back(SlotElem(2));
        add("eat", std::move(e), 33, false, "eat ～");
    }
    {
        std::vector<JDTransElem> e;
        e.push_back(SlotElem(1));
        e.push_back(Word("eat"));
        e.push_back(SlotElem(2));
        add("eat with the flag", std::move(e), 33, true, "～ eat …");
    }
    {
        std::vector<JDTransElem> e;
        e.push_back(SlotElem(1));
        e.push_back(Word("ask"));
        e.push_back(SlotElem(2, {8}));
        add("whether", std::move(e), 33, false, "ask whether ～");
    }
    {
        std::vector<JDTransElem> e;
        e.push_back(SlotElem(1));
        e.push_back(Word("want"));
        e.push_back(SlotElem(2, {4}));
        add("to", std::move(e), 33, false, "want to ～");
    }
    {
        std::vector<JDTransElem> e;
        e.push_back(SlotElem(1));
        e.push_back(Word("enjoy"));
        e.push_back(SlotElem(2, {20}));
        add("ing", std::move(e), 33, false, "enjoy ～ing");
    }
    {
        std::vector<JDTransElem> e;
        e.push_back(SlotElem(1));
        // For an adjective entry, class 34, the leading "be" is left out whether or not the
        // subject is shown.
        e.push_back(Word("be"));
        e.push_back(Word("happy", 75));
        add("adjective drops be", std::move(e), 34, false, "happy");
    }
    {
        std::vector<JDTransElem> e;
        e.push_back(SlotElem(1));
        e.push_back(Word("be"));
        e.push_back(Word("happy", 75));
        add("adjective drops be with the flag", std::move(e), 34, true, "～ happy");
    }
    {
        std::vector<JDTransElem> e;
        // Bars separate alternatives: the first stands in the line and the others follow in
        // brackets.
        e.push_back(Word("a|b|c", 65));
        add("alternatives", std::move(e), 16, false, "a[b|c]");
    }
    {
        std::vector<JDTransElem> e;
        e.push_back(SlotElem(1));
        e.push_back(Word("take"));
        e.push_back(SlotElem(2));
        // The plus sign joins without a blank. The slot in front has already given the mark, so
        // the @ adds no second one; in "it+@" further down no slot is there and the @ itself
        // becomes ～.
        e.push_back(Word("@+s", 0));
        add("joined ending", std::move(e), 33, false, "take ～s");
    }
    {
        std::vector<JDTransElem> e;
        e.push_back(Word("it+@", 65));
        add("joined start", std::move(e), 16, false, "it～");
    }
    {
        std::vector<JDTransElem> e;
        e.push_back(Word("well-@", 76));
        add("hyphen joiner", std::move(e), 48, false, "well-～");
    }
    {
        std::vector<JDTransElem> e;
        e.push_back(Word("scissors", 65, 2));
        add("plural note", std::move(e), 16, false, "scissors  <複数扱い>");
    }
    {
        std::vector<JDTransElem> e;
        e.push_back(Word("sun", 65, 0, 1));
        add("the", std::move(e), 16, false, "the sun");
    }
    {
        std::vector<JDTransElem> e;
        e.push_back(SlotElem(1));
        e.push_back(Word("drive"));
        e.push_back(SlotElem(2));
        e.push_back(Word("car", 65));
        // The word now carries the number of the slot before it, so the noun fills that slot and
        // the mark is dropped.
        e.back().caseNo = 2;
        add("slot before its noun", std::move(e), 33, false, "drive car");
    }
    {
        std::vector<JDTransElem> e;
        e.push_back(SlotElem(1));
        e.push_back(Word("drive"));
        // Code 7 keeps the mark although the next word has the same slot number.
        e.push_back(SlotElem(2, {7}));
        e.push_back(Word("car", 65));
        e.back().caseNo = 2;
        add("slot kept before its noun", std::move(e), 33, false, "drive ～ car");
    }
    for (const Row& row : rows) {
        std::string out = "stale";
        FormatTranslationText(out, row.trans, row.entryClass, row.showFirst, 0);
        EXPECT_EQ(U(out), row.expected) << row.name;
    }
}

TEST(KatakanaVariants, RulesFromTheTableFile)
{
    TestFolder folder("katakana");
    const std::string without = (folder.Path() / "none.mtb").string();
    const std::string with = (folder.Path() / "rules.mtb").string();
    MtbWriter empty;
    ASSERT_TRUE(empty.AddTable("Other", {"x y"}));
    ASSERT_TRUE(empty.WriteBinary(without));
    MtbWriter rules;
    // A rule is a search text, a tab and its replacement. The second rule has no replacement and
    // so deletes, and its $ ties it to the end of the word.
    ASSERT_TRUE(rules.AddTable("MorphKatakanaVariantRule", {S("ヴィ\tビ"), S("ー$")}));
    ASSERT_TRUE(rules.WriteBinary(with));
    MtbFile noTable;
    MtbFile table;
    ASSERT_TRUE(noTable.Open(without));
    ASSERT_TRUE(table.Open(with));

    KatakanaVariantRules variants;
    // The entry already present shows that Append adds to the list and does not clear it.
    std::vector<std::string> out{"kept"};
    variants.Append(noTable, S("ヴィデオ"), out);
    EXPECT_EQ(out, std::vector<std::string>{"kept"}) << "no table: nothing added";
    // A table without the rules does not count as loaded, so the same object can still load them
    // from the next file.
    EXPECT_FALSE(variants.IsLoaded());

    out.clear();
    variants.Append(table, S("ヴィデオ"), out);
    EXPECT_TRUE(variants.IsLoaded()) << "a failed load is tried again";
    // Sorting keeps the order in which variants are produced out of the check. The expected lists
    // are in the byte order of their Shift-JIS form.
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out, (std::vector<std::string>{S("ビデオ"), S("ヴィデオ")}));

    out.clear();
    variants.Append(table, S("コーヒー"), out);
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out, (std::vector<std::string>{S("コーヒ"), S("コーヒー")})) << "only the final mark drops";

    out.clear();
    variants.Append(table, S("ホン"), out);
    EXPECT_EQ(out, std::vector<std::string>{S("ホン")}) << "no match: the word alone";

    out.clear();
    variants.Append(table, S("ヴィヴィヴィヴィヴィヴィ"), out);
    // Each place is either replaced or kept, so five places give 2^5 = 32 words, where all six
    // would give 64.
    EXPECT_EQ(out.size(), 32u) << "six places, five of them used";
}

}  // namespace
