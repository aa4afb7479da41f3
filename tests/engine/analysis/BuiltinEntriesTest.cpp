/*
 * Checks the built-in entries for the Japanese-to-English target: which records are installed,
 * where their content comes from, and what look-ups return for codes without an entry. A small
 * user dictionary is installed once for the suite, and its entries take precedence over the source
 * texts in the record table. Look-ups return entries belonging to the shared map, so a test that
 * changes one works on a copy.
 */
#include "BuiltinEntriesSet.h"

#include "analysis/BuiltinEntries.h"
#include "text/SJISText.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The map is process-wide and the first installation wins: every test of this program installs the
// same Japanese-to-English set, so that each sees the same map whether it runs alone or with others.
class BuiltinEntriesTest : public ::testing::Test {
protected:
    // All three target modes are cleared before the installation, since the first map stays for
    // the rest of the process.
    static void SetUpTestSuite()
    {
        SetJCMode(0);
        SetJKMode(0);
        SetJTMode(0);
        s_set = std::make_unique<UserDictionarySet>(std::vector<std::string>{
            "*__jd_tai(JD,OO) + 1 = desire(V) 1/to/",
            "*__jskak_free_ha(JSKAK)\n+ 1\n= \"about\"(P) 1",
            "*__jskak_ni(JSKAK)\n+ 1\n= \"at\"(P) 1",
        });
        InstallBuiltinRules(s_set->Set());
    }
    static void TearDownTestSuite() { s_set.reset(); }

    static std::unique_ptr<UserDictionarySet> s_set;
};

std::unique_ptr<UserDictionarySet> BuiltinEntriesTest::s_set;

TEST_F(BuiltinEntriesTest, EverySourceTextOfTheModeCompiles)
{
    ASSERT_TRUE(BuiltinRulesInstalled());
    int withSource = 0;
    std::set<std::int32_t> codes;
    // The table ends with a record of code 0. Records without a source text are skipped, as they
    // have nothing to compile.
    for (const BuiltinRuleRecord* r = BuiltinRuleRecords(); r->code != 0; ++r) {
        codes.insert(r->code);
        if (r->source == nullptr)
            continue;
        ++withSource;
        // A mode mask of 0 means the record applies to every mode; otherwise bit 0 must be set for
        // this one. Records for other targets are not expected in the map.
        if (r->modes == 0 || (r->modes & 1)) {
            EXPECT_NE(GetBuiltinEntry(r->code), nullptr) << r->name;
        }
    }
    EXPECT_EQ(withSource, 114);
    // Every source compiles with the parser of today, whatever its mode.
    auto lexer = JDLexer::CreateDefault();
    for (const BuiltinRuleRecord* r = BuiltinRuleRecords(); r->code != 0; ++r) {
        if (r->source == nullptr)
            continue;
        JDEntry entry;
        std::string messages;
        EXPECT_TRUE(lexer->CompileEntryReport(r->source, entry, messages)) << r->name << ": " << messages;
    }
}

TEST_F(BuiltinEntriesTest, ModeSpecificRecordsFollowTheTargetLanguage)
{
    EXPECT_EQ(FirstWord(GetBuiltinEntry(0x10F)), "at");  // __jskak_ni, not the Chinese __jskak_dur
    EXPECT_EQ(GetBuiltinWord(0x7FFF000A), "No.");
    EXPECT_EQ(GetBuiltinWord(0x7FFF000B), "");
    EXPECT_EQ(GetBuiltinEntry(0xE01F), nullptr);  // Chinese only
    EXPECT_EQ(GetBuiltinEntry(0xE01B), nullptr);  // Korean only
    EXPECT_EQ(GetBuiltinTranslationItem(0x7FFF000B), nullptr);
}

// The dictionary of the suite gives "desire" for 0x8001. It has no entry with "want", so the
// answer for 0x8002 shows that source texts still serve the codes the dictionary leaves out.
TEST_F(BuiltinEntriesTest, ADictionaryEntryWinsOverTheSourceText)
{
    const JDEntry* tai = GetBuiltinEntry(0x8001);
    ASSERT_NE(tai, nullptr);
    EXPECT_EQ(FirstWord(tai), "desire");
    EXPECT_EQ(tai->origin, (JDOrigin{0, -1, -1}));  // every look-up stamps the default origin
    EXPECT_EQ(FirstWord(GetBuiltinEntry(0x8002)), "want");
}

TEST_F(BuiltinEntriesTest, TheEntryOfARecordKeepsTheHeadwordOfItsSource)
{
    const JDEntry* madeFromTo = GetBuiltinEntry(0x113);
    ASSERT_NE(madeFromTo, nullptr);
    EXPECT_EQ(madeFromTo->headword, "__jakak_made_fromto");
}

// Code 8 has no entry, so it gives null alone and the entry of 0x103 when that is named as the
// second argument. The case look-up instead falls back to __jskak_free_ha, as code 9 shows, and
// the word look-up takes a fallback code as well.
TEST_F(BuiltinEntriesTest, LookUpsFallBackAsEachSays)
{
    EXPECT_EQ(GetBuiltinEntry(8), nullptr);
    EXPECT_EQ(FirstWord(GetBuiltinEntry(8, 0x103)), "at");
    EXPECT_EQ(FirstWord(GetBuiltinCaseEntry(9)), "about");  // __jskak_free_ha
    EXPECT_EQ(GetBuiltinCaseEntry(0x7FFF0007)->headword, "__jskak_template");
    ASSERT_NE(GetParenPhraseEntry(), nullptr);
    EXPECT_EQ(GetParenPhraseEntry()->headword, "__paren_phrase_n");
    EXPECT_EQ(GetBuiltinWord(9, 0x4001), "will");
}

// Clearing the patterns of the copy must leave the three patterns in the shared map, or later
// look-ups would see an emptied entry.
TEST_F(BuiltinEntriesTest, CopiesAreTheCallersToChange)
{
    std::unique_ptr<JDEntry> copula = NewBuiltinCopulaDa();
    ASSERT_NE(copula, nullptr);
    EXPECT_EQ(copula->patterns.size(), 3u);
    EXPECT_NE(copula.get(), GetBuiltinEntry(0x7FFF0000));
    copula->patterns.clear();
    EXPECT_EQ(GetBuiltinEntry(0x7FFF0000)->patterns.size(), 3u);
    for (auto* make : {NewBuiltinCopulaDaSimple, NewBuiltinCopulaKotoda, NewBuiltinCopulaSuginai, NewBuiltinMasenShall})
        EXPECT_NE(make(), nullptr);
}

}  // namespace
