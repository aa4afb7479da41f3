/*
 * Checks how numeric codes turn into names: by schema field and language, as lists of bit names,
 * and as combined labels for relations. An unknown code gives the caller's fallback text, and a
 * mask bit without a name adds nothing.
 */
#include "codes/CodeLabel.h"

#include "codes/JDCodeSchemaRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CodeName, PicksByLanguageAndFallsBack)
{
    EXPECT_EQ(CodeName(16, JDF_POS, 'E', "?"), "N");
    EXPECT_EQ(CodeName(16, JDF_POS, 'J', "?"), "\x96\xBC\x8E\x8C");  // 名詞
    EXPECT_EQ(CodeName(784, JDF_POS, 'J', "?"), "JSF");                // no Japanese name
    EXPECT_EQ(CodeName(9999, JDF_POS, 'E', "?"), "?");
}

TEST(CodeMaskNames, SlashSeparatedBitNames)
{
    EXPECT_STREQ(CodeMaskNames(0, JDF_DPOS, 'E'), "");
    // Two bits give two names between slashes, while a mask without named bits gives an empty
    // string and no slash.
    EXPECT_STREQ(CodeMaskNames(64 | 128, JDF_DPOS, 'E'), "/ABBR/NODIV/");
    EXPECT_STREQ(CodeMaskNames(0x80000000u, JDF_DPOS, 'E'), "");
}

TEST(CodeDisplayName, FixedNamesThenRegistry)
{
    EXPECT_EQ(CodeDisplayName(77, "?"), "PROPER");
    EXPECT_EQ(CodeDisplayName(80, "?"), "FEM");
    EXPECT_EQ(CodeDisplayName(6, "?"), "NING");
    EXPECT_EQ(CodeDisplayName(5000, "?"), "?");
    EXPECT_TRUE(IsEnglishPosCode(87));
    EXPECT_FALSE(IsEnglishPosCode(72));
    EXPECT_TRUE(IsNingCode(6));
}

TEST(RelationLabel, WordAndParticleLabels)
{
    EXPECT_STREQ(RelationLabel(16, 0), "N");
    EXPECT_STREQ(RelationLabel(16, 1024), "N/SYMBOL/");
    EXPECT_STREQ(RelationLabel(34, 1 | 64), "RT/ABBR/");
    // が with the detailed bit ABBR: group label, bit names, the particle's name
    EXPECT_STREQ(RelationLabel(0x101, 64), "JSKAK/ABBR/,\x82\xAA");
    // 受身助動詞レル
    EXPECT_STREQ(RelationLabel(0x1001, 0), "JD,\x8E\xF3\x90\x67\x8F\x95\x93\xAE\x8E\x8C\x83\x8C\x83\x8B");
    // For code 243 the second argument gives one name after a comma, not a list of bit names
    // between slashes.
    EXPECT_STREQ(RelationLabel(243, 11000), "L,CAT_SEI");
    EXPECT_STREQ(RelationLabel(0xE2, 0), "SYM,\x83\x4A\x83\x62\x83\x52\x8A\x4A");  // カッコ開
}

}  // namespace
