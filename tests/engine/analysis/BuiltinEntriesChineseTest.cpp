/*
 * Checks the built-in entries as installed for the Chinese target, including the traditional
 * variant and the behaviour when a dictionary entry is absent. The suite installs the map once
 * from a small user dictionary, and the tests then look codes up in it. The character form is read
 * at look-up time, whereas the mode counts only at the first installation, so tests that change
 * either one put it back.
 */
#include "BuiltinEntriesSet.h"

#include "analysis/AnalysisValues.h"
#include "analysis/BuiltinEntries.h"
#include "text/SJISText.h"

#include "Sjis.h"

#include <gtest/gtest.h>

namespace {

// A program of its own: the map is process-wide and keeps the mode of its first installation, here
// the Chinese target, over a set without __jskak_free_ha.
class BuiltinEntriesChineseTest : public ::testing::Test {
protected:
    // The mode must be set before the installation, because the map is built for the mode in force
    // at that moment.
    static void SetUpTestSuite()
    {
        SetJCMode(1);
        s_set = std::make_unique<UserDictionarySet>(std::vector<std::string>{
            "*__jskak_dur(JSKAK)\n+ 1\n= \"during\"(P) 1",
            "*__jskak_ni(JSKAK)\n+ 1\n= \"at\"(P) 1",
        });
        InstallBuiltinRules(s_set->Set());
    }
    static void TearDownTestSuite()
    {
        s_set.reset();
        SetJCMode(0);
        SetCharForm(0);
    }

    static std::unique_ptr<UserDictionarySet> s_set;
};

std::unique_ptr<UserDictionarySet> BuiltinEntriesChineseTest::s_set;

// In this mode 0x10F gives "during" although the set also holds __jskak_ni, whose "at" is what the
// Japanese-to-English map returns for the same code.
TEST_F(BuiltinEntriesChineseTest, ChineseRecordsAreInstalledAndTheFirstRecordOfACodeWins)
{
    EXPECT_EQ(FirstWord(GetBuiltinEntry(0x10F)), "during");
    EXPECT_EQ(FirstWord(GetBuiltinEntry(0x103)), "at");
    EXPECT_EQ(GetBuiltinWord(0x7FFF000B), Sjis("没"));
    EXPECT_EQ(GetBuiltinWord(0x7FFF000C), Sjis("不"));
    EXPECT_EQ(GetBuiltinWord(0x7FFF000D), Sjis("将"));
    EXPECT_NE(GetBuiltinEntry(0xE01F), nullptr);
    EXPECT_EQ(GetBuiltinEntry(0x7FFF000A), nullptr);  // Japanese-to-English only
}

TEST_F(BuiltinEntriesChineseTest, WithoutFreeHaTheCaseFallbackIsNull)
{
    EXPECT_EQ(GetBuiltinCaseEntry(0x105), nullptr);
    EXPECT_NE(GetBuiltinCaseEntry(0x10F), nullptr);
}

// Entries are compared by address: form 101 yields a different entry with the same English word,
// while 102 and 103 return the very entry of form 0.
TEST_F(BuiltinEntriesChineseTest, OnlyTheFirstTraditionalFormSelectsTheTraditionalVariant)
{
    SetCharForm(0);
    const JDEntry* simplified = GetBuiltinEntry(0x4001);
    ASSERT_NE(simplified, nullptr);
    SetCharForm(101);
    const JDEntry* traditional = GetBuiltinEntry(0x4001);
    EXPECT_NE(traditional, simplified);
    EXPECT_EQ(FirstWord(traditional), FirstWord(simplified));
    for (int form : {102, 103}) {
        SetCharForm(form);
        EXPECT_EQ(GetBuiltinEntry(0x4001), simplified) << form;
    }
    SetCharForm(0);
}

TEST_F(BuiltinEntriesChineseTest, ASecondInstallationInAnotherModeKeepsTheFirstMap)
{
    SetJCMode(0);
    // This set supplies the entry missing from the first one and the mode is changed as well, so a
    // rebuilt map would answer the look-ups below with entries instead of null.
    UserDictionarySet other({"*__jskak_free_ha(JSKAK)\n+ 1\n= \"about\"(P) 1"});
    InstallBuiltinRules(other.Set());
    EXPECT_EQ(GetBuiltinEntry(0x7FFF000A), nullptr);
    EXPECT_EQ(GetBuiltinCaseEntry(0x105), nullptr);
    SetJCMode(1);
    EXPECT_EQ(FirstWord(GetBuiltinEntry(0x10F)), "during");
}

}  // namespace
