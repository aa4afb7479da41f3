/*
 * Checks how names, addresses and routes are recognized, both in the text of each reading and in
 * the dictionary entries that a reading carries. LookupNames plays the caller's dictionary and
 * builds a fresh entry for each match, which the recognizer may then change: patterns are rebuilt,
 * marked to be ignored or given a gender. The entry tests take the first result with
 * FirstWholeResult, read it, and then step on through the results with GetNextExprResult. The
 * target language is a global mode, as the changed expectations after SetJCMode and SetJTMode
 * show.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ExprTestSupport.h"
#include "entry/JDEntry.h"
#include "numexpr/ExprNameWords.h"

namespace {

// The caller's dictionary for these tests: name parts and place names, each with one pattern.
struct NameWord {
    const char* surface;
    int symbol;
    const char* text;
    int nounType;
    int gender;
    const char* translation;
    unsigned dpos;
    int otherNounType = 0;  // a second reading, or 0
};
const NameWord kNames[] = {
    {"山田", 11000, "Yamada{{PROPER}}", 2, 0, "Yamada", 0},
    {"佐藤", 11000, "Sato{{PROPER}}", 1, 0, "Sato", 0, 2},
    {"太郎", 11001, "Taro{{PROPER}}{{MAS}}", 3, 1, "Taro", 0},
    {"田中", 11000, "Tanaka{{PROPER}}", 2, 2, "Tanaka", 0},
    {"ジョン", 11000, "John{{PROPER}}", 2, 0, "John", 0},
    {"スミス", 11001, "Smith{{PROPER}}", 3, 0, "Smith", 0},
    {"東京", 11013, "Tokyo", 1, 0, "Tokyo", 0},
    {"千代田", 11018, "Chiyoda", 1, 0, "Chiyoda", 0},
    {"さま", 11006, "Mr.", 0, 0, "Mr.", 0},
    // Name words of the kind that a full name must outgrow: together at least three characters.
    {"森", 11000, "Mori{{PROPER}}", 2, 0, "Mori", 0x40000},
    {"茂", 11001, "Shigeru{{PROPER}}", 3, 0, "Shigeru", 0x40000},
    {"一郎", 11001, "Ichiro{{PROPER}}", 3, 0, "Ichiro", 0x40000},
};

// Builds an entry with one pattern, whose translation is a single word, and a second pattern if
// the row has another noun type. 佐藤 thus gets type 1 first and type 2 second, an order that the
// test on family readings relies on.
JDEntry* NewNameEntry(const NameWord& word)
{
    auto entry = std::make_unique<JDEntry>();
    entry->headword = Sjis(word.surface);
    entry->dpos = word.dpos;
    JDPattern pattern;
    pattern.nounType = word.nounType;
    pattern.gender = word.gender;
    JDTrans trans;
    JDTransElem elem;
    elem.word = std::make_unique<JDEWord>();
    elem.word->text = word.translation;
    trans.elems.push_back(std::move(elem));
    pattern.SetTranslations({trans});
    if (word.otherNounType != 0) {
        // The copy has to be taken before the move in the next lines, which leaves the first
        // pattern without its contents.
        JDPattern other = pattern;
        other.nounType = word.otherNounType;
        entry->patterns.push_back(std::move(pattern));
        pattern = std::move(other);
    }
    entry->patterns.push_back(std::move(pattern));
    // Ownership leaves this function here: whoever takes the raw pointer has to delete the entry.
    return entry.release();
}

int LookupNames(const char* text, int, int, int* length, ExprItem* item, char* buffer, JDEntry** entry, void*)
{
    // One match for each position is all this dictionary gives, so any call after the first ends
    // the search.
    if (*length != 0)
        return 0;
    // The first row that begins the text wins, so a surface that begins another one would have to
    // stand after it to let the longer match.
    for (const NameWord& word : kNames) {
        const std::string surface = Sjis(word.surface);
        if (std::strncmp(text, surface.c_str(), surface.size()) != 0)
            continue;
        *length = static_cast<int>(surface.size());
        item->symbol = word.symbol;
        std::snprintf(buffer, 512, "%s", word.text);
        if (word.symbol == 11006)
            item->marks[0] = 'p';
        *entry = NewNameEntry(word);
        return 1;
    }
    return 0;
}

std::vector<std::string> WholeTexts(const char* utf8)
{
    // Qualified with :: because the function of the same name here would hide the global one.
    return ::WholeTexts(utf8, LookupNames);
}

class ExprNameTableTest : public ::testing::Test {
protected:
    void SetUp() override { SortExprRuleTables(); }
    ExprStateGuard m_guard;
};

TEST_F(ExprNameTableTest, PersonsAddressesAndRoutes)
{
    // The family name comes first in 山田太郎 and is put last, while ジョン・スミス keeps its order. 森茂 has
    // two characters in all, too few for words with the 0x40000 bit, so it gives nothing; 森一郎 has
    // three and passes.
    const struct {
        const char* input;
        std::vector<std::string> texts;
    } cases[] = {
        {"山田太郎", {"Taro{{PROPER}}{{MAS}} Yamada{{PROPER}}{{COSTW}}"}},
        {"田中様", {"Tanaka{{PROPER}}", "Mr. Tanaka{{PROPER}}", "Ms. Tanaka{{PROPER}}", "Mrs. Tanaka{{PROPER}}",
                    "Miss Tanaka{{PROPER}}"}},
        {"故田中博士", {"late Dr. Tanaka{{PROPER}}"}},
        {"ジョン・スミス", {"John{{PROPER}} Smith{{PROPER}}"}},
        {"東京都千代田区", {"Chiyoda-ku, Tokyo{{TOCOST}}"}},
        {"千代田区区", {}},
        {"1丁目2番3号", {"1-2-3{{KOU_NNI}}"}},
        {"国道1号", {"Route 1"}},
        {"森茂", {}},
        {"森一郎", {"Ichiro{{PROPER}} Mori{{PROPER}}{{COSTW}}{{Length>3}}"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WholeTexts(c.input), c.texts) << c.input;
    SetJCMode(1);
    EXPECT_TRUE(WholeTexts("国道1号").empty());
    EXPECT_TRUE(WholeTexts("ジョン・スミス").empty());
    // The mode must be cleared here, or the last check would run with both targets set.
    ExprStateGuard::Plain();
    SetJTMode(1);
    EXPECT_TRUE(WholeTexts("ジョン・スミス").empty());
}

// The elements of each translation of a name pattern: "F" for the family slot, else the word.
std::vector<std::string> TranslationShapes(const JDPattern& pattern)
{
    std::vector<std::string> shapes;
    for (std::uint32_t t = 0; t < pattern.transCount; ++t) {
        std::string shape;
        // An element without a word is the slot that the family name fills, so "Taro F" reads as
        // the given name followed by the family name.
        for (const JDTransElem& elem : pattern.trans[t].elems)
            shape += (shape.empty() ? "" : " ") + (elem.word ? elem.word->text : std::string("F"));
        shapes.push_back(shape);
    }
    return shapes;
}

const ExprItem* FirstWholeResult(const char* utf8)
{
    const std::string sjis = Sjis(utf8);
    // These are EXPECT checks because the ASSERT forms return without a value and cannot stand in
    // a function that returns one.
    EXPECT_GT(RecognizeExpressions(sjis.c_str(), LookupNames, nullptr, nullptr), 0);
    int32_t end = 0;
    const ExprItem* item = nullptr;
    EXPECT_EQ(GetFirstExprResult(&end, &item), 1);
    // The end counts characters: 4 for 山田太郎, though it has 8 bytes in Shift-JIS. An equal length
    // proves that the first result covers the whole input.
    EXPECT_EQ(end, static_cast<int32_t>(SJISLength(sjis)));
    return item;
}

TEST_F(ExprNameTableTest, FullNameRebuildsTheGivenNameAsANamePattern)
{
    const ExprItem* item = FirstWholeResult("山田太郎");
    ASSERT_EQ(CountExprWordRefs(item->words), 2);
    const JDEntry& family = *item->words[0].entry;
    const JDEntry& given = *item->words[1].entry;
    EXPECT_EQ(family.headword, Sjis("山田"));
    // Word starts count characters as well; 山田 takes 0 and 1, so the given name begins at 2.
    EXPECT_EQ(item->words[1].start, 2);
    const JDPattern& name = given.patterns.at(0);
    EXPECT_EQ(name.jspec, kExprNamePatternCode);
    // The rebuilt pattern has one case element, numbered 1, and its translations refer to the
    // family name through a slot instead of naming Yamada.
    ASSERT_EQ(name.CaseElemCount(), 1u);
    EXPECT_EQ(name.caseElems[0].number, 1);
    EXPECT_EQ(TranslationShapes(name), (std::vector<std::string>{"Taro F", "F Taro"}));
    GetNextExprResult(nullptr, nullptr);

    SetJCMode(1);
    // For this target the pattern keeps the family name first and has no second order, though the
    // item's own text still has the given name first.
    const ExprItem* chinese = FirstWholeResult("山田太郎");
    ASSERT_EQ(CountExprWordRefs(chinese->words), 2);
    EXPECT_EQ(ItemText(*chinese), "Taro{{PROPER}}{{MAS}} Yamada{{PROPER}}{{COSTW}}");
    EXPECT_EQ(TranslationShapes(chinese->words[1].entry->patterns.at(0)), (std::vector<std::string>{"F Taro"}));
    while (GetNextExprResult(nullptr, nullptr) == 1) {
    }
}

// Of a family word's readings only the one that fits the given name counts; a word of one reading
// is left as it is.
TEST_F(ExprNameTableTest, FullNameIgnoresTheFamilyReadingsThatDoNotFit)
{
    const ExprItem* item = FirstWholeResult("佐藤太郎");
    ASSERT_EQ(CountExprWordRefs(item->words), 2);
    const JDEntry& family = *item->words[0].entry;
    ASSERT_EQ(family.patterns.size(), 2u);
    // 太郎 has noun type 3, a given name, and goes with the family reading of type 2. The reading of
    // type 1 stays in the entry but is marked, so the positions of the patterns do not shift.
    EXPECT_EQ(family.patterns[0].rinfo, (std::vector<std::int32_t>{kExprRinfoIgnore}));
    EXPECT_TRUE(family.patterns[1].rinfo.empty());
    while (GetNextExprResult(nullptr, nullptr) == 1) {
    }

    item = FirstWholeResult("山田太郎");
    ASSERT_EQ(CountExprWordRefs(item->words), 2);
    ASSERT_EQ(item->words[0].entry->patterns.size(), 1u);
    EXPECT_TRUE(item->words[0].entry->patterns[0].rinfo.empty());
    // With a single reading there is nothing to choose between, so no mark is set and the type is
    // unchanged.
    EXPECT_EQ(item->words[0].entry->patterns[0].nounType, 2);
    while (GetNextExprResult(nullptr, nullptr) == 1) {
    }
}

TEST_F(ExprNameTableTest, AnHonorificTakesTheGenderOfTheName)
{
    const ExprItem* item = FirstWholeResult("田中さま");
    EXPECT_EQ(ItemText(*item), "Mr. Tanaka{{PROPER}}");
    ASSERT_EQ(CountExprWordRefs(item->words), 2);
    // さま comes from the dictionary with gender 0, so the 2 can only have been taken over from 田中.
    // The text does not follow it and still says "Mr.".
    EXPECT_EQ(item->words[1].entry->patterns.at(0).gender, 2);
    while (GetNextExprResult(nullptr, nullptr) == 1) {
    }
}

// Blanks at both ends go and each run inside shrinks to one; a text without blanks and an empty
// one come back unchanged.
TEST_F(ExprNameTableTest, BlanksAreSqueezed)
{
    for (auto [in, out] : {std::pair{"  late  Dr.  X ", "late Dr. X"}, std::pair{"a", "a"}, std::pair{"", ""}}) {
        std::string text = in;
        SqueezeBlanks(text);
        EXPECT_EQ(text, out) << in;
    }
}

}  // namespace
