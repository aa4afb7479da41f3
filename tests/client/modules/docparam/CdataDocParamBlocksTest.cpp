/*
 * Checks how document parameters are written to and read from the byte blocks kept in a pair file.
 * The blocks are rows of 32-bit little-endian integers, with strings stored as a length, the bytes
 * and zero padding. The tests build them with ints() or CdataDocParamBlockWriter, hand them to a
 * CdataDocParamEJ or CdataDocParamJE, and compare the written bytes or the settings read back. A
 * refused block answers 0 and must leave the settings alone, which is why it is tried on settings
 * whose values are known.
 */
#include "DocParamFixture.h"
#include "modules/docparam/CdataDocParamBlock.h"
#include "modules/defword/CdefwordMgr.h"

namespace {

class CdataDocParamBlocksTest : public DocParamFixture {};

TEST_F(CdataDocParamBlocksTest, ModeCheckAndTranslationBlocksOfANewDocument)
{
    CdataDocParamEJ ej(&app(), nullptr);
    std::vector<uint8_t> block;
    ASSERT_TRUE(ej.GetModeData(block));
    // The second integer holds the memory switches as bits, here 0x11 = 0x01 for m_bExact + 0x10
    // for m_bTolmeck. The third goes to m_bUseTM, which starts as 1 for EJ and 0 for JE.
    EXPECT_EQ(hex(block), "FFFFFFFF 11000000 01000000");
    ASSERT_TRUE(ej.GetSpellData(block));
    EXPECT_EQ(hex(block), "FFFFFFFF 00000000 00000000");
    ASSERT_TRUE(ej.GetTranslationData(block));
    // Thirteen integers closed by -1; the seventh is the same 0x11 switch set that the mode block
    // holds.
    EXPECT_EQ(hex(block), "00000000 00000000 00000000 00000000 01000000 01000000 11000000 01000000 "
                          "00000000 01000000 00000000 01000000 FFFFFFFF");

    CdataDocParamJE je(&app(), nullptr);
    ASSERT_TRUE(je.GetModeData(block));
    EXPECT_EQ(hex(block), "FFFFFFFF 11000000 00000000");
    ASSERT_TRUE(je.GetTranslationData(block));
    // A string's length counts its closing NUL, so three characters are stored with length 4 and
    // need no padding. One -1 closes the integers before the strings and another follows the
    // strings.
    EXPECT_EQ(hex(block), "00000000 01000000 01000000 01000000 01000000 01000000 01000000 FFFFFFFF "
                          "04000000 5B535D00 04000000 5B4F5D00 FFFFFFFF 00000000 00000000");
}

TEST_F(CdataDocParamBlocksTest, ModeAndCheckReadersTakeWhatTheSizeHolds)
{
    CdataDocParamEJ ej(&app(), nullptr);
    EXPECT_EQ(ej.SetModeData(ints({0, 0x1607, 0}).data(), 12), 0) << "the first integer must be negative";
    ASSERT_EQ(ej.SetModeData(ints({-1, 0x1607}).data(), 8), 1);
    const DdataDocParamMode& m = ej.GetMode();
    // 0x1607 = 0x1000 + 0x400 + 0x200 + 4 + 2 + 1. The 0x10 bit is absent, so m_bTolmeck is 0.
    EXPECT_EQ((std::vector<int>{m.m_bExact, m.m_bNear, m.m_bPattern, m.m_bTolmeck, m.m_bPartialPerfect,
                                m.m_bPartialPattern, m.m_bAutoPattern, m.m_bUseTM}),
              (std::vector<int>{1, 2, 4, 0, 0x200, 0x400, 0x1000, 1}))
        << "switches keep their bit value; an 8-byte block leaves OptTranUseTM";
    EXPECT_EQ(ej.GetTMSearchFlags(), 0x1607);
    // Sixteen bytes are accepted as well: the fourth integer is ignored, and the 5 meant for
    // m_bUseTM is stored as 1.
    ASSERT_EQ(ej.SetModeData(ints({-1, 0, 5, 99}).data(), 16), 1);
    EXPECT_EQ(ej.GetMode().m_bUseTM, 1);

    EXPECT_EQ(ej.SetSpellData(ints({1, 1, 2}).data(), 12), 0);
    ASSERT_EQ(ej.SetSpellData(ints({-1, 1, 2}).data(), 12), 1);
    EXPECT_EQ(ej.GetSpell().m_bSpellCheck, 1);
    EXPECT_EQ(ej.GetSpell().m_nSyntaxLevel, 2);
}

TEST_F(CdataDocParamBlocksTest, EnglishToJapaneseBlocksOfThirteenNineAndFourteenIntegers)
{
    CdataDocParamEJ ej(&app(), nullptr);
    ASSERT_EQ(ej.SetTranslationData(ints({1, 1, 0, 1, 0, 0, 0x06, 0, -1}).data(), 36, 0), 1);
    // A reference into ej, so the checks after each later call read what that call left behind.
    const DdataDocParamEJ& t = ej.GetTranslation();
    EXPECT_EQ((std::vector<int>{t.m_bUp, t.m_bLong, t.m_bMeirei, t.m_bDesumasu, t.m_bNakaguro}),
              (std::vector<int>{1, 1, 0, 1, 0}));
    EXPECT_EQ(ej.GetDictInfo().m_bUseLearnDic, 0);
    // 0x06 is 2 + 4, which turns near and pattern on and leaves exact and Tolmeck off.
    EXPECT_EQ(ej.GetMode().m_bExact, 0);
    EXPECT_NE(ej.GetMode().m_bNear, 0);
    EXPECT_NE(ej.GetMode().m_bPattern, 0);
    EXPECT_EQ(ej.GetMode().m_bTolmeck, 0);
    EXPECT_EQ(t.m_bCompound, 1) << "the older block leaves the later switches";
    EXPECT_EQ(ej.GetMode().m_bUseTM, 1);

    ASSERT_EQ(ej.SetTranslationData(ints({0, 0, 0, 0, 1, 1, 0x11, 1, 1, 0, 5, 0, -1}).data(), 52, 0), 1);
    EXPECT_EQ(t.m_bProperNoun, 1);
    EXPECT_EQ(t.m_bCompound, 0);
    EXPECT_EQ(t.m_bApostropheS, 1);
    EXPECT_EQ(ej.GetMode().m_bUseTM, 0);
    EXPECT_EQ(ej.GetMode().m_bTolmeck, 0x10);

    // The -1 sits in the thirteenth place, but one more integer follows it. The first integer is 1
    // while m_bUp is 0 from the block before, so a block that was applied before being refused
    // would show.
    std::vector<uint8_t> fourteen = ints({1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, -1, 0});
    EXPECT_EQ(ej.SetTranslationData(fourteen.data(), fourteen.size(), 0), 0);
    EXPECT_EQ(t.m_bUp, 0) << "a refused block changes nothing";

    // The switch integer is 0 here, yet m_bExact keeps the 1 it got from 0x11 in the
    // thirteen-integer block, because the last argument is 1.
    ASSERT_EQ(ej.SetTranslationData(ints({1, 0, 0, 0, 0, 0, 0x00, 0, -1}).data(), 36, 1), 1);
    EXPECT_EQ(ej.GetMode().m_bExact, 1) << "with the flag the memory switches are not read";
}

TEST_F(CdataDocParamBlocksTest, JapaneseToEnglishBlocksWithAndWithoutTheRukZeros)
{
    // Builds eight integers, two strings, an optional pair of zeros, then -1, the integer for
    // m_bUnknownRoman and an optional one for m_nArticle. In a plain file the zeros stand where
    // the -1 is expected, so that row is refused; a file of type 9 may have them or not.
    auto block = [](bool rukZeros, bool withArticle) {
        std::vector<uint8_t> b = ints({1, 5, 3, 2, 0, 4, 0, -1});
        CdataDocParamBlockWriter writer(b);
        writer.LenString("彼");
        writer.LenString("");
        if (rukZeros) {
            writer.Int(0);
            writer.Int(0);
        }
        writer.Int(-1);
        writer.Int(1);
        if (withArticle)
            writer.Int(1);
        return b;
    };
    const struct {
        const char* name;
        int fileType;
        bool rukZeros;
        bool withArticle;
        int result;
    } rows[] = {
        {"plain block, plain file", 0, false, true, 1},
        {"Ruk block, plain file", 0, true, true, 0},
        {"Ruk block, Ruk pair file", 9, true, true, 1},
        {"plain block, Ruk pair file", 9, false, true, 1},
        {"ends after UnknownRoman", 0, false, false, 1},
    };
    for (const auto& row : rows) {
        // New parameters for each row keep the defaults visible: m_nSyugo is 1 until an accepted
        // block sets it to 5.
        CdataDocParamJE je(&app(), nullptr);
        app().SetCurrentFileType(row.fileType);
        const std::vector<uint8_t> b = block(row.rukZeros, row.withArticle);
        EXPECT_EQ(je.SetTranslationData(b.data(), b.size(), 0), row.result) << row.name;
        const DdataDocParamJE& j = je.GetTranslation();
        if (row.result) {
            EXPECT_EQ(j.m_nSyugo, 5) << row.name;
            EXPECT_EQ(j.m_nShugoRyaku, 2) << row.name;
            EXPECT_EQ(j.m_nSiteiru, 2) << row.name;
            EXPECT_EQ(j.m_bMokuteki, 0) << row.name;
            EXPECT_EQ(j.m_strMokuteki, "") << row.name;
            EXPECT_EQ(je.GetDictInfo().m_bUseLearnDic, 0) << row.name;
            EXPECT_EQ(j.m_bUnknownRoman, 1) << row.name;
            EXPECT_EQ(j.m_nArticle, row.withArticle ? 1 : 0) << row.name;
        } else {
            EXPECT_EQ(j.m_nSyugo, 1) << row.name << ": a refused block changes nothing";
        }
    }
    // The file type belongs to the application and not to one document, so it is put back after
    // the rows have changed it.
    app().SetCurrentFileType(0);
}

TEST_F(CdataDocParamBlocksTest, DictionaryBlockStopsAfterItsFirstEmptyEntry)
{
    CdataDocParamJE je(&app(), nullptr);
    CengineAccessDataDictList& list = je.GetDictInfo().m_dictList;
    list.Clear();
    list.Add(CengineAccessDataDict(10, 3, 0x0000FF, "/u/a", "A", false));
    list.Add(CengineAccessDataDict(0, 0, 0, "", "", false));
    list.Add(CengineAccessDataDict(1, 1, 0, "", "基本語辞書", false));
    std::vector<uint8_t> block;
    ASSERT_TRUE(je.SaveDict(block));
    // The count is the full list size, 3, although writing ends after the second entry, whose kind
    // is 0. Each entry is path, name, kind, id and colour. "/u/a" has 4 bytes plus NUL, so its
    // length is 5 and it is padded to 8 bytes.
    EXPECT_EQ(hex(block), "09000000 8EAB8F91 90DD92E8 00000000 03000000 "
                          "05000000 2F752F61 00000000 02000000 41000000 03000000 0A000000 FF000000 "
                          "01000000 00000000 01000000 00000000 00000000 00000000 00000000");

    // The file has to exist, so that the third entry can be absent below only because of the stop
    // at kind 0 and not because its dictionary is missing.
    touch(m_root / "u" / "a.jdc");
    const std::string path = (m_root / "u" / "a").string();
    list.Clear();
    list.Add(CengineAccessDataDict(1, 1, 0, "", "基本語辞書", false));
    list.Add(CengineAccessDataDict(0, 0, 0, "", "", false));
    list.Add(CengineAccessDataDict(0, 3, 0, path, "A", false));
    ASSERT_TRUE(je.SaveDict(block));
    list.Clear();
    ASSERT_EQ(je.LoadDict(block.data(), block.size()), 1);
    ASSERT_EQ(list.GetCount(), 1) << "a count of 3 with kind 0 second yields one entry";
    EXPECT_EQ(list.GetAt(0).GetDictName(), "基本語辞書");
    EXPECT_EQ(list.GetAt(0).GetID(), 1);
}

TEST_F(CdataDocParamBlocksTest, TruncatedAndHostileBlocksAnswerZero)
{
    CdataDocParamJE je(&app(), nullptr);
    CdataDocParamEJ ej(&app(), nullptr);
    touch(m_root / "u" / "a.jdc");
    je.GetDictInfo().m_dictList.Insert(0, CengineAccessDataDict(10, 3, 0, (m_root / "u" / "a").string(), "A", false));
    std::vector<uint8_t> dict;
    std::vector<uint8_t> translation;
    ASSERT_TRUE(je.SaveDict(dict));
    ASSERT_TRUE(je.GetTranslationData(translation));
    // Every cut of a whole block: the readers may take a shorter block where the format allows,
    // but they never read past it (the sanitizers watch the copies).
    for (size_t cut = 0; cut < dict.size(); ++cut) {
        std::vector<uint8_t> part(dict.begin(), dict.begin() + static_cast<long>(cut));
        EXPECT_EQ(je.LoadDict(part.data(), part.size()), 0) << cut;
    }
    // Ends before the last eight bytes, which are the final two integers: a block that lacks just
    // the article integer is a valid shorter form and would answer 1.
    for (size_t cut = 0; cut < translation.size() - 8; ++cut) {
        std::vector<uint8_t> part(translation.begin(), translation.begin() + static_cast<long>(cut));
        EXPECT_EQ(je.SetTranslationData(part.data(), part.size(), 0), 0) << cut;
    }
    // Each row breaks one rule of the leading string or the count. In the NUL row the length 5
    // does end on a NUL, but the earlier one after 'a' is enough to refuse it. The huge count
    // follows a valid name and has no entries behind it.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } hostile[] = {
        {"length past the end", ints({0x7FFFFFFF, 0})},
        {"negative length", ints({-8, 0})},
        {"zero length", ints({0, 0})},
        {"NUL inside the text", {5, 0, 0, 0, 'a', 0, 'b', 'c', 0, 0, 0, 0}},
        {"no NUL at the end", {4, 0, 0, 0, 'a', 'b', 'c', 'd'}},
        {"huge count", [] {
             std::vector<uint8_t> b;
             CdataDocParamBlockWriter w(b);
             w.LenString("x");
             w.Int(0x7FFFFFFF);
             return b;
         }()},
    };
    for (const auto& h : hostile)
        EXPECT_EQ(je.LoadDict(h.bytes.data(), h.bytes.size()), 0) << h.name;
    // A null pointer is refused whatever size comes with it.
    EXPECT_EQ(je.LoadDict(nullptr, 100), 0);
    EXPECT_EQ(ej.SetModeData(nullptr, 12), 0);
    EXPECT_EQ(ej.SetSpellData(ints({-1}).data(), 3), 0);
}

TEST_F(CdataDocParamBlocksTest, BlocksOverThePairFileLimitFailCleanly)
{
    CdataDocParamJE je(&app(), nullptr);
    je.GetTranslation().m_strSyugo = std::string(70000, 'S');
    // The three bytes show that a failed write empties the buffer instead of leaving old contents
    // in it.
    std::vector<uint8_t> block{1, 2, 3};
    EXPECT_EQ(je.GetTranslationData(block), 0);
    EXPECT_TRUE(block.empty());

    CengineAccessDataDictList& list = je.GetDictInfo().m_dictList;
    // Twenty paths of 4001 bytes come to more than 80000 bytes, so here the sum is refused, where
    // the case above had a single oversized string.
    for (int i = 0; i < 20; ++i)
        list.Add(CengineAccessDataDict(20 + i, 3, 0, "/" + std::string(4000, 'p'), "N", false));
    EXPECT_EQ(je.SaveDict(block), 0);
    EXPECT_TRUE(block.empty());
}

}  // namespace
