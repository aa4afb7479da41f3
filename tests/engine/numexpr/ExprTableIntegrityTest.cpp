/*
 * Checks the built-in expression tables as data, without running the recognizer. Shapes supplies
 * each table with its expected counts, and most tests loop over it to check how items are laid
 * out, whether daughter symbols can be made, how actions are shared and how surfaces are encoded.
 * The last test searches the text from ExprTableDump for known lines, which ties the stored data
 * to its written notation. A deliberate change to a table usually means changing the numbers here
 * as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ExprTableDumpText.h"
#include "ExprTestSupport.h"
#include "numexpr/ExprBuiltinTables.h"

namespace {

// The expected size of one table. The number selects the exceptions that hold for a single table
// and labels the failure messages.
struct TableShape {
    const ExprRuleTable* table;
    int number;
    int rules;
    int ruleItems;
    // For table 1 this leaves out the entries with symbol 41; for the other tables it is the whole
    // lexicon.
    int lexiconOutsideEras;
    int actions;
};

std::vector<TableShape> Shapes()
{
    // The columns follow the fields of TableShape. Table 2 has 247 items in all, of which 41
    // belong to its lexicon, so 206 are left for the rules.
    return {{&ExprBuiltinTable1(), 1, 419, 1197, 500, 230},
            {&ExprBuiltinTable2(), 2, 65, 247 - 41, 41, 38},
            {&ExprBuiltinTable3(), 3, 174, 467, 253, 86}};
}

// Collects the symbols that the table's rules can make: the first item of each rule's run.
std::set<int> Mothers(const ExprRuleTable& table)
{
    std::set<int> out;
    for (const ExprRule& rule : table.rules)
        out.insert(table.items[rule.firstItem].symbol);
    return out;
}

// Collects the symbols that the table's lexicon can make directly from a surface.
std::set<int> Terminals(const ExprRuleTable& table)
{
    std::set<int> out;
    for (const ExprLexEntry& entry : table.lexicon)
        out.insert(table.items[entry.itemIndex].symbol);
    return out;
}

TEST(ExprTableIntegrity, CountsAndItemRunsMatchTheGrammar)
{
    for (const TableShape& shape : Shapes()) {
        const ExprRuleTable& table = *shape.table;
        SCOPED_TRACE(shape.number);
        EXPECT_EQ(table.RuleCount(), shape.rules);
        EXPECT_EQ(table.ItemCount() - table.LexiconCount(), shape.ruleItems);
        int eras = 0;
        // The condition adds 1 or 0. Symbol 41 is set apart in table 1 only, so eras stays 0 for
        // tables 2 and 3.
        for (const ExprLexEntry& entry : table.lexicon)
            eras += table.items[entry.itemIndex].symbol == 41 && shape.number == 1;
        EXPECT_EQ(table.LexiconCount() - eras, shape.lexiconOutsideEras);

        // Each lexicon entry owns one item, and the rules' runs follow one another in stored order.
        std::vector<uint32_t> lexItems;
        for (const ExprLexEntry& entry : table.lexicon)
            lexItems.push_back(entry.itemIndex);
        std::sort(lexItems.begin(), lexItems.end());
        // Once sorted, the indices must equal their positions, which rules out gaps, duplicates
        // and lexicon items placed among the rule items.
        for (std::size_t i = 0; i < lexItems.size(); ++i)
            ASSERT_EQ(lexItems[i], i);
        std::vector<const ExprRule*> rules;
        for (const ExprRule& rule : table.rules)
            rules.push_back(&rule);
        std::sort(rules.begin(), rules.end(), [](auto a, auto b) { return a->firstItem < b->firstItem; });
        // The rules' items begin right after the lexicon's. Each run must start where the one
        // before it ended, so an overlap or a hole stops the test at the first rule affected.
        uint32_t next = static_cast<uint32_t>(table.LexiconCount());
        for (const ExprRule* rule : rules) {
            ASSERT_EQ(rule->firstItem, next);
            // The count includes the mother, so these bounds allow one to eight daughters.
            ASSERT_GE(rule->itemCount, 2u);
            ASSERT_LE(rule->itemCount, 9u);
            // The key repeats the symbol of the rule's first daughter, so the two must be changed
            // together.
            EXPECT_EQ(rule->key, table.items[rule->firstItem + 1].symbol);
            next += rule->itemCount;
        }
        // The last run must end exactly at the end of the items, with none left over.
        EXPECT_EQ(next, static_cast<uint32_t>(table.ItemCount()));
    }
    EXPECT_EQ(kExprEraRowCount, 501u);
}

// A daughter that nothing makes would leave its rule dead, so each daughter symbol is traced to a
// source: this table, another table, the digit scanner or the caller's dictionary.
TEST(ExprTableIntegrity, EveryDaughterIsMadeSomewhere)
{
    // Tables 1 and 2 may make daughters for other tables, so their mothers are collected once,
    // outside the loop.
    const std::set<int> numeralMothers = Mothers(ExprBuiltinTable2());
    const std::set<int> dateMothers = Mothers(ExprBuiltinTable1());
    for (const TableShape& shape : Shapes()) {
        const ExprRuleTable& table = *shape.table;
        const std::set<int> mothers = Mothers(table);
        const std::set<int> terminals = Terminals(table);
        for (const ExprRule& rule : table.rules) {
            for (uint32_t d = 1; d < rule.itemCount; ++d) {
                const int s = table.items[rule.firstItem + d].symbol;
                bool made = false;
                // Symbols that no entry or rule makes: their rules never apply.
                const bool unproduced = (shape.number == 1 && (s == 172 || s == 173)) || (shape.number == 2 && s == 200);
                // The bounds rise, so each branch sees only what the earlier ones let through.
                // Symbol 9005 passes the first two and must be in table 3's lexicon; 10500 must be
                // a mother in table 1 or 2; 12033 is accepted as a daughter in tables 1 and 3 but
                // not in table 2.
                if (s < 9000)
                    made = mothers.count(s) || terminals.count(s) || unproduced;
                else if (s <= 9003)
                    made = true;  // the digit scanner
                else if (s <= 9007)
                    made = Terminals(ExprBuiltinTable3()).count(s) > 0;
                else if (s <= 9009)
                    made = shape.number == 3;  // place words from the caller's dictionary
                else if (s <= 10005)
                    made = true;  // digit tokens
                else if (s < 11000)
                    made = numeralMothers.count(s) || dateMothers.count(s);
                else if (s < 13000)
                    made = shape.number != 2;  // the caller's words and the lexicon
                else
                    made = mothers.count(s) > 0;
                EXPECT_TRUE(made) << "table " << shape.number << " daughter " << s;
            }
        }
    }
}

// An action may belong to one rule of a table only. The map starts afresh for each table, so
// sharing between tables is not checked here.
TEST(ExprTableIntegrity, EveryActionServesOneRule)
{
    for (const TableShape& shape : Shapes()) {
        std::map<ExprAction, int> uses;
        int withAction = 0;
        for (const ExprRule& rule : shape.table->rules) {
            if (!rule.action)
                continue;
            ++withAction;
            // The map creates a missing count as 0, so the first use gives 1 and a second use of
            // the same action gives 2 and fails.
            EXPECT_EQ(++uses[rule.action], 1) << "table " << shape.number;
        }
        EXPECT_EQ(withAction, shape.actions) << "table " << shape.number;
    }
}

TEST(ExprTableIntegrity, SurfacesAreWholeDoubleByteCharactersThatRoundTrip)
{
    for (const TableShape& shape : Shapes()) {
        for (const ExprLexEntry& entry : shape.table->lexicon) {
            const std::string surface = entry.surface;
            // The bounds of 2 and 14 bytes mean one to seven double-byte characters.
            ASSERT_GE(surface.size(), 2u) << surface;
            ASSERT_LE(surface.size(), 14u) << surface;
            ASSERT_EQ(surface.size() % 2, 0u) << surface;
            for (std::size_t i = 0; i < surface.size(); i += 2) {
                const auto lead = static_cast<unsigned char>(surface[i]);
                // Stepping by two bytes looks at lead bytes only. A single-byte character inside a
                // surface would shift the pairs, and the even length alone would not show it when
                // there are two of them.
                ASSERT_TRUE((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) << surface;
            }
            // Converting to UTF-8 and back must give the same bytes, so a surface printed in a
            // dump can be copied back into a table.
            EXPECT_EQ(Sjis(ExprUtf8(surface.c_str())), surface);
        }
    }
}

TEST(ExprTableIntegrity, DumpWritesTheNotationBack)
{
    const std::string dump = ExprTableDump(ExprBuiltinTable1(), 1);
    EXPECT_NE(dump.find("- R1.143: 12033 (TIM; mark 3 'k'; \"two months ago\") ← 52\n"), std::string::npos);
    // Both symbols have a single entry without text or marks. Matching the two lines together also
    // pins that 182 follows 167 directly.
    EXPECT_NE(dump.find("- 167: 歳\n- 182: 号\n"), std::string::npos);
    EXPECT_NE(dump.find("よっか → \"the fourth\""), std::string::npos);
    const std::string names = ExprTableDump(ExprBuiltinTable3(), 3);
    // Two entries of one symbol share a line, separated by "; ". The match stops at the second
    // surface, so what follows it is left open.
    EXPECT_NE(names.find("- 210: 銀行 → \"Bank\" (mark 0 'n'); 証券取引所"), std::string::npos);
}

}  // namespace
