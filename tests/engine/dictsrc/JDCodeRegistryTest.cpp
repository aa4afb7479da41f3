/*
 * Checks the code registry, the shared table of fields and codes that dictionary files also use.
 * Each field owns a run of consecutive code ids, and a code is reached by id, by symbol or
 * Japanese name, or by value within its field. The fixture rebuilds the registry around each test,
 * because several tests register codes or change values in it. Fixed counts and ids pin the static
 * table, so adding a static code means updating them here.
 */
#include "codes/JDCodeSchemaRegistry.h"

#include "codes/JDCodeRegistry.h"
#include "dict/JDCodeTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class CodeRegistry : public ::testing::Test {
protected:
    void SetUp() override { InitCodeRegistry(); }
    // Drops codes that the test registered, so suites that run later in the process start from the
    // static table.
    void TearDown() override { InitCodeRegistry(); }
};

// 英語品詞, 名詞
const std::string kEposFieldName = "\x89\x70\x8C\xEA\x95\x69\x8E\x8C";
const std::string kNoun = "\x96\xBC\x8E\x8C";

TEST_F(CodeRegistry, FieldRowsByIdAndName)
{
    // Valid field ids run from 1 to 65; both neighbours answer null.
    EXPECT_EQ(jdfield_row(0), nullptr);
    EXPECT_EQ(jdfield_row(66), nullptr);
    ASSERT_NE(jdfield_row(65), nullptr);
    EXPECT_STREQ(jdfield_row(65)->key, "UNKNOWN");
    ASSERT_NE(jdfield_by_name(kEposFieldName), nullptr);
    EXPECT_EQ(jdfield_by_name(kEposFieldName)->id, 28);
    EXPECT_EQ(jdfield_by_name("EPOS")->id, 28);
    EXPECT_EQ(jdfield_by_name("")->id, 0);
    EXPECT_EQ(jdfield_by_name("NOSUCHFIELD"), nullptr);
}

TEST_F(CodeRegistry, EveryStaticCodeLiesInsideItsFieldsRun)
{
    // The count includes the unused id 0, so the last static code is 1076 and the next registered
    // one gets 1077.
    EXPECT_EQ(jdcode_count(), 1077);
    for (int f = 1; f < kJDFieldCount; ++f) {
        const JDFieldRow* row = jdfield_row(f);
        for (int id = row->firstCode; id < row->firstCode + row->codeCount; ++id)
            EXPECT_EQ(JDCodeField(jdcode_record(id)), f) << "code " << id;
    }
}

TEST_F(CodeRegistry, NamesAreUniqueAndRestrictionsFollowTheTable)
{
    std::set<std::string> symbols;
    std::set<std::string> jnames;
    int restrictedSymbols = 0;
    for (int id = 1; id < kJDStaticCodeCount; ++id) {
        const JDCodeRecord* rec = jdcode_record(id);
        ASSERT_FALSE(rec->symbol.empty() && rec->jname.empty()) << id;
        if (!rec->symbol.empty()) {
            // insert reports false for a name already present, which would make a lookup by name
            // ambiguous.
            EXPECT_TRUE(symbols.insert(rec->symbol).second) << rec->symbol;
            // Counts restricted codes that have a symbol; those without one are checked below and
            // stay out of the 34.
            restrictedSymbols += rec->symbolRestricted;
        }
        if (!rec->jname.empty()) {
            EXPECT_TRUE(jnames.insert(rec->jname).second) << id;
        }
        // A code without a Japanese name counts as restricted for it, and no other static code
        // does.
        EXPECT_EQ(rec->jnameRestricted, rec->jname.empty()) << id;
        if (rec->symbol.empty()) {
            EXPECT_TRUE(rec->symbolRestricted) << id;
        }
    }
    EXPECT_EQ(symbols.size(), 746u);
    EXPECT_EQ(restrictedSymbols, 34);
}

struct ValueCase {
    const char* symbol;
    int field;
    int value;
};

// Values the engine's stages compare against.
const ValueCase kValues[] = {
    {"N", JDF_POS, 16}, {"V", JDF_POS, 33}, {"JSKAK", JDF_POS, 0x1FF}, {"JD", JDF_POS, 53248},
    {"L", JDF_POS, 243}, {"LOCTONLY", JDF_DPOS, 262144}, {"ABBR", JDF_DPOS, 64}, {"OO", JDF_IT, 0},
    {"K5", JDF_IT, 2}, {"W5", JDF_IT, 10}, {"DX", JDF_IT, 46}, {"KF_RENYO", JDF_KFORM, 64},
    {"KF_SHUREN", JDF_KFORM, 384}, {"KF_KANOU_GOKAN", JDF_KFORM, 0x40000}, {"SUF", JDF_FEAT, 119},
    {"EQU", JDF_FEAT, -1}, {"NUM", JDF_FEAT, 89}, {"E_NOPOS", JDF_EPOS, 96}, {"E_AUX", JDF_EPOS, 70},
    {"NING", JDF_RINFO, 6}, {"M_A_ND", JDF_RINFO, 87}, {"IGNORE", JDF_RINFO, 82}, {"TRANPP", JDF_RINFO, 999},
    {"prep", JDF_GINFO, 62}, {"not", JDF_GINFO, 56}, {"aux_shall", JDF_GINFO, 80}, {"KF_NULL", JDF_GINFO, 135},
    {"polite", JDF_GINFO, 136}, {"CAT_SEI", JDF_CATCODE, 11000}, {"CAT_UNKNOWN", JDF_CATCODE, 11028},
    {"SUBLANG_H", JDF_SUBLANG, 102}, {"DEF_ALWAYS", JDF_DEFINITE, 3}, {"ZEN_SBEG", JDF_ZEN, 93},
    {"KOU_SEND", JDF_KOU, 94},
};

TEST_F(CodeRegistry, KnownValuesOfTheSchema)
{
    for (const ValueCase& c : kValues) {
        const JDNameEntry* entry = jdcode_lookup(c.symbol, true);
        ASSERT_NE(entry, nullptr) << c.symbol;
        EXPECT_EQ(entry->code->field, c.field) << c.symbol;
        EXPECT_TRUE(entry->code->hasValue) << c.symbol;
        EXPECT_EQ(entry->code->value, c.value) << c.symbol;
    }
    // が and を, 接尾辞
    EXPECT_EQ(jdcode_lookup("\x82\xAA", true)->code->value, 257);
    EXPECT_EQ(jdcode_lookup("\x82\xF0", true)->code->value, 258);
    EXPECT_EQ(jdcode_lookup("\x90\xDA\x94\xF6\x8E\xAB", true)->code->value, 0x7002);
}

TEST_F(CodeRegistry, NamedCodeIdsMatchTheTable)
{
    // A static code inserted before one of these shifts its id, and the constant would then name a
    // neighbour.
    const std::pair<int, const char*> ids[] = {
        {JDC_JIKEIGO, "JIKEIGO"}, {JDC_RENTAISHI, "RENTAISHI"}, {JDC_DET_ADJ, "DET_ADJ"},
        {JDC_REL_NEG, "REL_NEG"}, {JDC_DNOTNOT, "DNOTNOT"}, {JDC_EWORD, "EWORD"}, {JDC_TWORD, "TWORD"},
        {JDC_DEFAULT_FORM, "DEFAULT_FORM"}, {JDC_PRIOR_FORM, "PRIOR_FORM"}, {JDC_AGREEMENT_KEY, "key"},
        {JDC_AGREEMENT_REQ, "req"}, {JDC_DE, "DE"}, {JDC_PT_NONE, "PT_NONE"}, {JDC_RT_NR, "RT_NR"},
        {JDC_RT_DEKIRU, "RT_DEKIRU"}, {JDC_COMMENT, "COMMENT"}, {JDC_PATTERN_BEGIN, "pattern_begin"},
        {JDC_PATTERN_NO, "pattern_no"}, {JDC_YAKU_BEGIN, "yaku_begin"}, {JDC_YAKU_NO, "yaku_no"},
        {JDC_JKAKU_END, "jkaku_end"}, {JDC_PARENT_JKAKU_END, "parent_jkaku_end"}, {JDC_EKAKU_NO, "ekaku_no"},
        {JDC_LOCT_LOCATION, "LOCT_LOCATION"}, {JDC_LOCT_TENSE, "LOCT_TENSE"}, {JDC_JSPEC, "JSPEC"},
        {JDC_PRENEGPATTERN, "PRENEGPATTERN"}, {JDC_POSTNEGPATTERN, "POSTNEGPATTERN"}, {JDC_SRCFILE, "SRCFILE"},
        {JDC_AMIDASHI, "AMIDASHI"},
    };
    for (const auto& [id, symbol] : ids)
        EXPECT_STREQ(jdcode_name(id), symbol) << id;
}

TEST_F(CodeRegistry, CanonicalNameAndRange)
{
    EXPECT_EQ(jdcode_canonical(45), 0);
    EXPECT_EQ(jdcode_canonical(589), 589);
    // An id beyond the table comes back unchanged, unlike 45, which maps to 0.
    EXPECT_EQ(jdcode_canonical(5000), 5000);
    EXPECT_EQ(jdcode_name(0), nullptr);
    EXPECT_EQ(jdcode_name(1077), nullptr);
    EXPECT_STREQ(jdcode_name(28), "");
    EXPECT_STREQ(jdcode_name(4), "N");
    EXPECT_EQ(jdcode_record(0), nullptr);
    EXPECT_EQ(jdcode_info(0), nullptr);
    ASSERT_NE(jdcode_info(591), nullptr);
    EXPECT_EQ(jdcode_info(591)->field->id, JDF_EPOS);
}

TEST_F(CodeRegistry, RestrictedNamesNeedAllowAll)
{
    EXPECT_EQ(jdcode_lookup("AX", false)->code->id, 45);
    EXPECT_EQ(jdcode_lookup("AX", false)->kind, 'A');
    EXPECT_EQ(jdcode_lookup("EWORD", false), nullptr);
    EXPECT_EQ(jdcode_lookup("pattern_begin", false), nullptr);
    EXPECT_NE(jdcode_lookup("N", false), nullptr);
    EXPECT_NE(jdcode_lookup(kNoun, false), nullptr);
    EXPECT_NE(jdcode_lookup("EWORD", true), nullptr);
    EXPECT_NE(jdcode_lookup("pattern_begin", true), nullptr);
    // Names are case-sensitive: N exists, n does not, even with restricted names allowed.
    EXPECT_EQ(jdcode_lookup("n", true), nullptr);
    ASSERT_NE(jdcode_info_by_name(kNoun, false), nullptr);
    EXPECT_EQ(jdcode_info_by_name(kNoun, false)->code->id, 4);
}

TEST_F(CodeRegistry, ByValueFindsTheFirstCodeOfTheField)
{
    EXPECT_EQ(jdcode_by_value(62, JDF_GINFO)->symbol, "prep");
    // DEF and DEFINITE share the value 1, and the first in the field wins.
    EXPECT_EQ(jdcode_by_value(1, JDF_DEFINITE)->symbol, "DEF");
    EXPECT_EQ(jdcode_by_value(589, JDF_EWORD), nullptr);  // valueless
    // A value means nothing without a field: 16 is N in JDF_POS but oneself in JDF_GINFO, so an
    // invalid field finds nothing.
    EXPECT_EQ(jdcode_by_value(16, 0), nullptr);
    EXPECT_EQ(jdcode_by_value(16, 66), nullptr);
    // Maps a JDF_POS value to a JDF_EPOS value: 16 for N gives 65 for E_N, while 35 for AD gives
    // 0.
    EXPECT_EQ(jdcode_epos_of_pos(16), 65);
    EXPECT_EQ(jdcode_epos_of_pos(35), 0);
}

TEST_F(CodeRegistry, RegisteredCodesGrowTheRegistry)
{
    const int id = RegisterCode(nullptr, "SRC/a.txt", JDF_SRCFILE, 0, 7, 1);
    EXPECT_EQ(id, 1077);
    EXPECT_EQ(jdcode_count(), 1078);
    // The 7 is dropped because the flag before it says that the code has no value.
    EXPECT_EQ(jdcode_record(id)->value, 0);
    EXPECT_TRUE(jdcode_record(id)->jnameRestricted);
    EXPECT_EQ(jdcode_lookup("SRC/a.txt", false), nullptr);
    EXPECT_EQ(jdcode_lookup("SRC/a.txt", true)->code->id, id);
    // Registering the same name again still takes a new id, 1078, but lookup stays with the first
    // code.
    EXPECT_EQ(RegisterCode(nullptr, "SRC/a.txt", JDF_SRCFILE, 0, 0, 1), 1078);
    EXPECT_EQ(jdcode_lookup("SRC/a.txt", true)->code->id, id);
    // An existing name keeps its code.
    RegisterCode(nullptr, "N", JDF_UNKNOWN, 0, 0, 1);
    EXPECT_EQ(jdcode_lookup("N", false)->code->id, 4);
}

TEST_F(CodeRegistry, SetValueMovesOnlyUnknownOrSameFieldCodes)
{
    const int id = RegisterCode(nullptr, "NEWFEAT", JDF_UNKNOWN, 0, 0, 1);
    // Gives the unknown code the field JDF_FEAT and the value 120, one past the static features;
    // the last argument 0 lifts the restriction, so a plain lookup finds it afterwards.
    jdcode_set_value(id, JDF_FEAT, 1, 120, 0);
    ASSERT_NE(jdcode_by_value(120, JDF_FEAT), nullptr);
    EXPECT_EQ(jdcode_by_value(120, JDF_FEAT)->id, id);
    EXPECT_NE(jdcode_lookup("NEWFEAT", false), nullptr);
    jdcode_set_value(4, JDF_FEAT, 1, 121, 0);  // N belongs to POS
    EXPECT_EQ(jdcode_record(4)->value, 16);
    // An id outside the table is ignored; the one extra code in the count is NEWFEAT.
    jdcode_set_value(99999, JDF_FEAT, 1, 1, 0);
    EXPECT_EQ(jdcode_count(), 1078);
}

TEST_F(CodeRegistry, DictionaryFilesSeeTheRegistry)
{
    ASSERT_NE(JDCodeRegistry::Installed(), nullptr);
    JDCodeTable table;
    table.Reset(false);
    // POS, IT and KFORM codes in field order.
    EXPECT_EQ(table.GetCode(1), 4);
    // Slot 0 plus 22 JDF_POS, 38 JDF_IT and 18 JDF_KFORM codes gives 79.
    EXPECT_EQ(table.Size(), 1 + 22 + 38 + 18);
    EXPECT_EQ(JDCodeRegistry::Installed()->CodeName(4), "N");
    EXPECT_EQ(JDCodeRegistry::Installed()->CodeName(28), "\x83\x89\x83\x8C\x83\x8B\x89\xC2\x94\x5C");  // ラレル可能
    // A name the registry lacks is registered there as an unknown, valueless, restricted code; the
    // table keeps its own index, which GetCode turns into the registry id.
    const int local = table.AddByName("NEW_CODE_OF_A_FILE");
    const JDCodeRecord* added = jdcode_record(table.GetCode(local));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->field, JDF_UNKNOWN);
    EXPECT_FALSE(added->hasValue);
    EXPECT_EQ(jdcode_lookup("NEW_CODE_OF_A_FILE", false), nullptr);
    // A name the registry knows resolves to the existing id.
    EXPECT_EQ(table.GetCode(table.AddByName("E_N")), 592);
}

}  // namespace
