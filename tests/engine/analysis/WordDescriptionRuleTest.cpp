/*
 * Checks the rules that change a word's dictionary entry when an expression matches the sentence
 * around it. Rows are written to a real table file and read back, so the file format is tested
 * along with the parsing. The tests build up in steps: the parts of a row, the labels of a class
 * code, the match of one rule, its effect on one entry, the walk over a tree of nodes, and loading
 * through a dictionary set. Rules taken from a loaded table point into the fixture's table, so
 * they hold only until the next load.
 */
#include "analysis/BData.h"
#include "analysis/WordDescriptionRuleApply.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDDictSet.h"
#include "entry/JDEntry.h"
#include "table/MtbFile.h"
#include "table/MtbWriter.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A table "WordDescriptionRule" of rows written to a table file and read back.
class WordDescriptionRuleTest : public ::testing::Test {
protected:
    // The rows name their codes by symbol, so the registry is filled before a table is read.
    void SetUp() override { InitCodeRegistry(); }

    // Each call overwrites the same file and fills the fixture's one table anew; the row test
    // relies on this when it expects a single row after each load. The checks are EXPECT because
    // ASSERT returns without a value and so can't stand in a function that returns one.
    WDRTable& Load(const std::vector<std::string>& rows)
    {
        MtbWriter writer;
        EXPECT_TRUE(writer.AddTable("WordDescriptionRule", rows));
        const std::string path = (m_folder.Path() / "jesyst.mtb").string();
        EXPECT_TRUE(writer.WriteBinary(path));
        MtbFile file;
        EXPECT_TRUE(file.Open(path));
        EXPECT_TRUE(ReadWordDescriptionRuleTable(m_table, file, "WordDescriptionRule"));
        return m_table;
    }

    TestFolder m_folder{"wdr"};
    WDRTable m_table;
};

// An entry with one pattern per group of English words (one translation per word).
std::unique_ptr<JDEntry> Entry(const std::string& headword, std::int32_t classCode,
                               const std::vector<std::vector<std::string>>& patterns = {{"x"}})
{
    auto entry = std::make_unique<JDEntry>();
    entry->headword = headword;
    entry->classCode = classCode;
    for (const auto& words : patterns) {
        std::vector<JDTrans> translations;
        for (const std::string& word : words) {
            // Each translation gets a single element, so its text is just the one word.
            JDTransElem elem;
            elem.SetWord(std::make_unique<JDEWord>());
            elem.word->text = word;
            JDTrans translation;
            translation.SetElems({elem});
            translations.push_back(translation);
        }
        JDPattern pattern;
        pattern.SetTranslations(translations);
        entry->patterns.push_back(std::move(pattern));
    }
    return entry;
}

// Gives the texts in the stored order of the translations, so that a test can see a word move
// within its pattern.
std::vector<std::string> Words(const JDPattern& pattern)
{
    std::vector<std::string> words;
    for (std::uint32_t i = 0; i < pattern.transCount; ++i) {
        std::string text;
        pattern.trans[i].GetText(text);
        words.push_back(text);
    }
    return words;
}

// The key is the word, a tab and the label, whatever blanks stood around them in the row. A row
// that can't be fully understood is still kept: an unknown symbol leaves field and value at 0 but
// keeps the expression, while a malformed expression such as "(ab" empties the expression and also
// drops the code, although N alone is known.
TEST_F(WordDescriptionRuleTest, RowsGiveKeyExpressionFieldAndValue)
{
    struct Case {
        std::string row;
        std::string key;
        std::string pattern;
        std::int32_t field;
        std::int32_t value;
        std::string literal;
    };
    // A pair of slashes around the expression is removed, but "//" with nothing between them stays
    // as it is. Repeated tabs count as one separator, and a quoted last column becomes the
    // literal, with value 0.
    const Case cases[] = {
        {"neko N\t/ab/\tDET_ADJ", "neko\tN", "ab", 5, 2, ""},
        {"neko N\tab\tDET_ADJ", "neko\tN", "ab", 5, 2, ""},
        {"neko N\t//\tDET_ADJ", "neko\tN", "//", 5, 2, ""},
        {"  neko \t JO\t\t\tab\t\t\"the cat\"\tignored", "neko\tJO", "ab", 26, 0, "the cat"},
        {"neko N\tab\tN", "neko\tN", "ab", 4, 16, ""},
        {"neko N\tab\tR_CS", "neko\tN", "ab", 21, 103, ""},
        {"neko N ab\tN", "neko\tN", " ab", 4, 16, ""},  // a blank after the label belongs to the expression
        {"neko N\tab\tNOSUCHCODE", "neko\tN", "ab", 0, 0, ""},
        {"neko N\tab\tJSPEC", "neko\tN", "ab", 0, 0, ""},  // a restricted symbol is unknown here
        {"neko N\t(ab\tN", "neko\tN", "", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const WDRTable& table = Load({c.row});
        ASSERT_EQ(table.rowsInOrder.size(), 1u);
        const auto& [key, data] = table.rowsInOrder.front();
        EXPECT_EQ(key.text, c.key);
        EXPECT_EQ(data.pattern, c.pattern);
        EXPECT_EQ(data.field, c.field);
        EXPECT_EQ(data.value, c.value);
        EXPECT_EQ(data.literal, c.literal);
    }
}

// Codes of the JO group give the general label first and the specific one second. 0x50D and 0x60D
// differ only above the low byte, yet give JSSET and JSHO, so the low byte alone doesn't decide.
// 0x310 has no specific label and gives JO alone.
TEST_F(WordDescriptionRuleTest, LabelsFollowTheClassCode)
{
    struct Case {
        std::int32_t classCode;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {16, {"N"}},         {33, {"V"}},           {34, {"A"}},           {48, {"D"}},
        {0xD000, {"JD"}},    {35, {"X"}},           {0x1FF, {"JO", "JSKAK"}}, {0x50D, {"JO", "JSSET"}},
        {0x60D, {"JO", "JSHO"}}, {0x705, {"JO", "JSHOTAI"}}, {0x9FF, {"JO", "JSTAI"}}, {0x310, {"JO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classCode);
        EXPECT_EQ(WordDescriptionLabels(c.classCode), c.labels);
    }
}

TEST_F(WordDescriptionRuleTest, AMatchMustCoverTheWord)
{
    const WDRTable& table = Load({"w N\tab\tN", "w N\t(ab\tN"});
    const WDRData& rule = table.rowsInOrder.front().second;
    // The malformed expression was stored empty, and such a rule must match nowhere, not
    // everywhere.
    const WDRData& broken = table.rowsInOrder.back().second;
    struct Case {
        std::uint32_t start;
        std::uint32_t length;
        bool matches;
    };
    // "ab" occurs at 0 and 3; the search goes on after the first character of each match.
    const Case cases[] = {{0, 2, true}, {3, 2, true}, {4, 1, true}, {1, 3, false}, {5, 1, false}, {4, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << "+" << c.length);
        EXPECT_EQ(rule.Matches("abxab", c.start, c.length), c.matches);
        EXPECT_FALSE(broken.Matches("abxab", c.start, c.length));
    }
    // Two-byte characters are stepped over whole: "ああ" then "ab".
    EXPECT_TRUE(rule.Matches("\x82\xA0\x82\xA0" "ab", 4, 2));
}

TEST_F(WordDescriptionRuleTest, ApplySetsItsField)
{
    const WDRTable& table = Load({"w N\tx\tDET_ADJ", "w N\tx\t\x83\x89\x83\x8C\x83\x8B\x91\xB8\x8C\x68", "w N\tx\tV",
                                  "w N\tx\t\x8E\xAF\x95\xCA\x8F\xEE\x95\xF1\x82\xA8\x82\xE6\x82\xD1", "w N\tx\tR_CS",
                                  "w N\tx\t\"dog\"", "w N\tx\t\"bird\""});
    std::vector<const WDRData*> rules;
    for (const auto& row : table.rowsInOrder)
        rules.push_back(&row.second);
    const WDRData& dposAdd = *rules[0];
    const WDRData& dposGroup = *rules[1];  // ラレル尊敬, value 8
    const WDRData& pos = *rules[2];
    const WDRData& jspec = *rules[3];  // 識別情報および, value 257
    const WDRData& rinfo = *rules[4];
    const WDRData& eword = *rules[5];
    const WDRData& ewordMissing = *rules[6];

    // Starts at -1 to show that Apply writes it even when the rule doesn't concern the class code:
    // it becomes 0 then, and the new code otherwise.
    std::int32_t code = -1;
    auto entry = Entry("w", 16, {{"cat", "dog", "cow"}, {"dog"}});
    // 4 and 8 exclude each other, so the rule with value 8 replaces the 4 and leaves the 32: 36
    // becomes 40. The rule with value 2 below only adds its bit: 36 becomes 38.
    entry->dpos = 4 | 32;
    dposGroup.Apply(*entry, code);
    EXPECT_EQ(entry->dpos, 8u | 32u);
    EXPECT_EQ(code, 0);
    entry->dpos = 4 | 32;
    dposAdd.Apply(*entry, code);
    EXPECT_EQ(entry->dpos, 4u | 32u | 2u);

    pos.Apply(*entry, code);
    EXPECT_EQ(entry->classCode, 33);
    EXPECT_EQ(code, 33);

    // A second entry in the chain shows that these two rules reach the patterns of the following
    // entries too, not just those of the head.
    entry->next = Entry("w", 16).release();
    jspec.Apply(*entry, code);
    rinfo.Apply(*entry, code);
    for (const JDEntry* e = entry.get(); e != nullptr; e = e->next) {
        for (const JDPattern& pattern : e->patterns) {
            EXPECT_EQ(pattern.jspec, 257);
            EXPECT_EQ(pattern.rinfo, (std::vector<std::int32_t>{103}));
        }
    }

    // The named word moves to the front and the others keep their order: cat, dog, cow becomes
    // dog, cat, cow. A word that the pattern doesn't have, such as "bird", changes nothing.
    eword.Apply(*entry, code);
    EXPECT_EQ(Words(entry->patterns[0]), (std::vector<std::string>{"dog", "cat", "cow"}));
    EXPECT_EQ(Words(entry->patterns[1]), (std::vector<std::string>{"dog"}));
    ewordMissing.Apply(*entry, code);
    EXPECT_EQ(Words(entry->patterns[0]), (std::vector<std::string>{"dog", "cat", "cow"}));
    // The second entry was released from its unique_ptr, so it is freed by hand, and the link is
    // cleared so that the head doesn't keep a dangling pointer.
    JDEntry::DeleteChain(entry->next);
    entry->next = nullptr;
}

TEST_F(WordDescriptionRuleTest, RulesApplyToEveryWordPositionOfTheSentence)
{
    // The particle "no" (class 0x60D) gets the rules keyed JO before those keyed JSHO; the rule of
    // part of speech on an item changes the item's code, not the node's category.
    const WDRTable& table = Load({"no JSHO\tno\tR_PAST", "no JO\tno\tR_CS", "no JO\tzzz\tR_MUST", "no JO\tno\tV",
                                  "neko N\tneko\tDET_ADJ", "inu N\tinu\tV"});
    // Byte positions: "neko" 0 to 3, "no" 4 to 5, "inu" 6 to 8. Node ends are exclusive, so the
    // first node, 0 to 6, takes in the particle as an item that starts at 4.
    const std::string sentence = "nekonoinu";
    BData* node = NewBData();
    node->start = 0;
    node->end = 6;
    node->category = 16;
    node->SetEntry(Entry("neko", 16).release());
    node->AppendItem(0x60D, Entry("no", 0x60D).release(), 4);
    node->nextAlternative = NewBData();
    node->nextAlternative->start = 0;
    node->nextAlternative->end = 4;
    node->nextAlternative->category = 16;
    node->nextAlternative->SetEntry(Entry("neko", 16).release());
    node->next = NewBData();
    node->next->start = 6;
    node->next->end = 9;
    node->next->category = 16;
    node->next->SetEntry(Entry("inu", 16).release());

    ApplyWordDescriptionRules(node, sentence, &table);
    EXPECT_EQ(node->entry->dpos, 2u);
    EXPECT_EQ(node->category, 16);
    EXPECT_EQ(node->nextAlternative->entry->dpos, 2u) << "alternatives are visited too";
    EXPECT_EQ(node->items[0].code, 33);
    // 103 comes from the JO row and 20 from the JSHO row, although the JSHO row stands first in
    // the table: the order of the labels wins over the order of the rows. The row with "zzz"
    // matches nothing and leaves no value.
    EXPECT_EQ(node->items[0].entry->patterns[0].rinfo, (std::vector<std::int32_t>{103, 20}));
    // Here the rule hits the node's own entry, so the category follows the new class code.
    EXPECT_EQ(node->next->category, 33);
    EXPECT_EQ(node->next->entry->classCode, 33);

    // A missing table is accepted, as when the dictionary has none.
    ApplyWordDescriptionRules(node, sentence, nullptr);
    FreeNodeTree(node);
}

// Nodes of one word may hold one shared copy of its entry, as the analyzer's result nodes do: a
// rule changes the word where it matches, and the other nodes and the shared copy stay as they were.
TEST_F(WordDescriptionRuleTest, ARuleChangesOnlyTheNodesItMatchesOfNodesSharingAnEntry)
{
    const WDRTable& table = Load({"inu N\tnekoinu\tV", "neko N\tnekoinu\tR_CS"});
    // "nekoinu" occurs once, at 3 to 9. It covers the "neko" at 3 and the "inu" at 7, but not the
    // "inu" at 0 or the "neko" at 10, so each rule hits just one of the two nodes.
    const std::string sentence = "inunekoinuneko";
    const std::unique_ptr<JDEntry> inu = Entry("inu", 16);
    const std::unique_ptr<JDEntry> neko = Entry("neko", 16);
    BData* node = NewBData();
    node->start = 0;
    node->end = 7;
    node->category = 16;
    node->SetEntry(JDEntry::SharedCopy(*inu));
    node->AppendItem(16, JDEntry::SharedCopy(*neko), 3);
    node->next = NewBData();
    BData* second = node->next;
    second->start = 7;
    second->end = 14;
    second->category = 16;
    second->SetEntry(JDEntry::SharedCopy(*inu));
    second->AppendItem(16, JDEntry::SharedCopy(*neko), 10);

    ApplyWordDescriptionRules(node, sentence, &table);
    EXPECT_EQ(node->category, 16);
    EXPECT_EQ(node->entry->classCode, 16);
    EXPECT_EQ(second->category, 33);
    EXPECT_EQ(second->entry->classCode, 33);
    EXPECT_EQ(node->items[0].entry->patterns[0].rinfo, (std::vector<std::int32_t>{103}));
    EXPECT_TRUE(second->items[0].entry->patterns[0].rinfo.empty());
    // Fresh shared copies show what the shared entry holds after the rules ran; each is given back
    // with DeleteChain.
    for (JDEntry* kept : {JDEntry::SharedCopy(*inu), JDEntry::SharedCopy(*neko)}) {
        EXPECT_EQ(kept->classCode, 16);
        EXPECT_TRUE(kept->patterns[0].rinfo.empty());
        JDEntry::DeleteChain(kept);
    }
    FreeNodeTree(node);
}

TEST_F(WordDescriptionRuleTest, TheDictionarySetsTableFileGivesTheRules)
{
    // The first turn writes a file without the rule table and expects null, which the delete call
    // must also accept. The second overwrites the file with two rows of the same key, and both
    // must survive in the lookup table.
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present);
        MtbWriter writer;
        ASSERT_TRUE(writer.AddTable("Other", {"a b"}));
        if (present) {
            ASSERT_TRUE(writer.AddTable("WordDescriptionRule", {"w N\tx\tV", "w N\tx\tA"}));
        }
        ASSERT_TRUE(writer.WriteBinary((m_folder.Path() / "jesyst.mtb").string()));
        JDDictSet set;
        ASSERT_TRUE(set.SetSystemDir(m_folder.Path().string()));
        WDRTable* table = LoadWordDescriptionRuleTable(set);
        EXPECT_EQ(table != nullptr, present);
        if (table != nullptr) {
            EXPECT_EQ(table->table.count(WDRKey{"w\tN"}), 2u);
        }
        DeleteWordDescriptionRuleTable(table);
    }
}

}  // namespace
