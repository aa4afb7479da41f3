/*
 * Checks how Shift-JIS text is folded to ASCII or spelled in romaji, both with the built-in data
 * and with tables loaded from a file. The plain tests pass default MorphKanaTables, where the
 * built-in data answers. The fixture writes its rows to a text table file, reads that back and
 * loads it, so its tests cover the parsing as well as the spelling. Literals are mostly UTF-8 and
 * go through Sjis first, because the functions work on Shift-JIS bytes.
 */
#include "morph/KanjiReadingIndex.h"
#include "morph/MorphKanaTables.h"
#include "morph/MorphTransliterate.h"
#include "table/MtbWriter.h"

#include "Sjis.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Romaji(const std::string& utf8, const MorphKanaTables& tables = {}, int mode = 0)
{
    return Transliterate(Sjis(utf8), tables, mode);
}

TEST(ToAsciiText, FoldsFullWidthLettersDigitsAndSymbols)
{
    // The full-width yen sign folds to byte 0x5C, which Shift-JIS shows as a yen sign. Katakana
    // and kanji have no ASCII form and pass through unchanged.
    const struct {
        const char* in;
        std::string out;
    } rows[] = {{"ＡＢＣ１２３", "ABC123"}, {"ａｚ", "az"}, {"（￥１，０００）", "(\\1,000)"},
                {"「テスト」", "\"" + Sjis("テスト") + "\""}, {"a－b～c", "a-b-c"}, {"漢", Sjis("漢")}};
    for (const auto& row : rows) {
        // Starts out filled to show that the output is replaced, not appended to.
        std::string result = "old";
        ToAsciiText(Sjis(row.in), result);
        EXPECT_EQ(result, row.out) << row.in;
    }
}

TEST(Transliterate, BuiltInRomajiTable)
{
    // ン turns into m before ブ. ッ doubles the next consonant (gakkou) but gives t before チ
    // (matchi), and x when nothing follows it (pox). Hiragana is left as it is.
    const struct {
        const char* in;
        const char* out;
    } rows[] = {{"キョウト", "kyoto"}, {"シンブン", "shimbun"}, {"マッチ", "matchi"}, {"ガッコウ", "gakkou"},
                {"ポッ", "pox"},       {"テスト a", "tesuto a"}, {"ひらがな", "ひらがな"}};
    for (const auto& row : rows)
        EXPECT_EQ(Romaji(row.in), Sjis(row.out)) << row.in;
}

TEST(Transliterate, KanjiAreReadFirst)
{
    // Readings from the built-in array: its first rows and an unread second-level kanji give "*"
    // only where the dictionary has no on-reading.
    EXPECT_EQ(Romaji("亜"), "a");
    EXPECT_EQ(Romaji("悪"), "aku");
    EXPECT_EQ(Romaji("宇"), "u");
    EXPECT_EQ(Romaji("際"), "sai");
    // A full lead byte holds 188 codes: 94 from 0x889F on, 33 full lead bytes and 94 under 0xEA
    // make 6392, so the last index is 6391. The count includes the unassigned codes between the
    // two levels.
    EXPECT_EQ(KanjiReadingIndex("\x88\x9F"), 0);
    EXPECT_EQ(KanjiReadingIndex("\xEA\x9E"), 6391);
    EXPECT_EQ(KanjiReadingIndex("\x88\x9E"), -1);
    EXPECT_EQ(KanjiReadingIndex("\xEA\x9F"), -1);
    std::string reading;
    EXPECT_FALSE(KanjiReading("\x98\x80", nullptr, reading));  // between the two kanji levels
}

class KanaTableTest : public ::testing::Test {
protected:
    // tables: {name, rows}; rows are UTF-8 with "\t" separators.
    MorphKanaTables Load(const std::vector<std::pair<std::string, std::vector<std::string>>>& tables,
                         bool expected = true)
    {
        MtbWriter writer;
        for (const auto& [name, rows] : tables) {
            std::vector<std::string> sjis;
            for (const std::string& row : rows)
                sjis.push_back(Sjis(row));
            EXPECT_TRUE(writer.AddTable(name, sjis));
        }
        const std::string path = (m_folder.Path() / "tables.mtb").string();
        EXPECT_TRUE(writer.WriteText(path));
        MtbFile file;
        EXPECT_TRUE(file.Open(path));
        // The file object ends with this call while the tables are used afterwards, so they must
        // not depend on it.
        MorphKanaTables loaded;
        EXPECT_EQ(LoadKanaTables(loaded, file), expected);
        return loaded;
    }

    TestFolder m_folder{"kanatables"};
};

TEST_F(KanaTableTest, OptionalTablesMayBeMissingButVariantRulesMayNot)
{
    MorphKanaTables tables = Load({{"MorphKatakanaVariantRule", {"ヴァ バ", "ヴァ ワ"}}});
    ASSERT_TRUE(tables.variants);
    EXPECT_FALSE(tables.kanjiYomi);
    EXPECT_FALSE(tables.romaji);
    // Both values of a doubled key stay, in file order.
    const auto [first, last] = tables.variants->table.equal_range(Sjis("ヴァ"));
    ASSERT_EQ(std::distance(first, last), 2);
    EXPECT_EQ(first->second, Sjis("バ"));
    EXPECT_EQ(Romaji("キョウト", tables), "kyoto");
    Load({{"MorphKanjiYomi", {"亜 ア"}}}, false);
}

TEST_F(KanaTableTest, ADoubledKanjiDropsTheReadingTable)
{
    // One doubled kanji costs the whole reading table, yet loading still succeeds; variant rules,
    // in contrast, may repeat a key.
    MorphKanaTables tables = Load({{"MorphKatakanaVariantRule", {}}, {"MorphKanjiYomi", {"亜 ア", "亜 イ"}}});
    EXPECT_FALSE(tables.kanjiYomi);
    tables = Load({{"MorphKatakanaVariantRule", {}}, {"MorphKanjiYomi", {"亜 イ"}}});
    ASSERT_TRUE(tables.kanjiYomi);
    EXPECT_EQ(Romaji("亜", tables), "i");
    // With a loaded table there is no fallback to the built-in readings.
    EXPECT_EQ(Romaji("宇", tables), Sjis("宇"));
}

TEST_F(KanaTableTest, LoadedSpellingTablesWithAnchorsAndLookAhead)
{
    // The columns are key, spelling, anchor and the number of bytes handed back. For ンア the
    // longest key matches and gives n', then the two bytes of ア are handed back and spelled a.
    MorphKanaTables tables = Load({{"MorphKatakanaVariantRule", {}},
                                   {"MorphKatakanaToRomaji",
                                    {"MAXLENGTH\t2", "カ\tKA\t^\t", "カ\tka", "キ\tki", "カキ\tKK\t$\t", "ン\tn",
                                     "ンア\tn'\t\t2", "ア\ta"}},
                                   {"MorphKatakanaToThai", {"カ\tk"}}});
    ASSERT_TRUE(tables.romaji);
    EXPECT_EQ(ReadMaxKeyLength(tables.romaji.get()), 2);
    EXPECT_EQ(ReadMaxKeyLength(tables.thai.get()), 0);
    EXPECT_EQ(ReadMaxKeyLength(nullptr), 3);
    EXPECT_EQ(Romaji("カカ", tables), "KAka");      // "^" only at the first character
    EXPECT_EQ(Romaji("カキ", tables), "KK");        // "$" in the first, longest window
    EXPECT_EQ(Romaji("ンア", tables), "n'a");       // two bytes left for the next match
    EXPECT_EQ(Romaji("カ", tables, 3), Sjis("カ"));  // a table without MAXLENGTH spells nothing
    EXPECT_EQ(Romaji("カ", tables, 4), "KA");       // no Hangul table: romaji
}

TEST(KanaHelpers, CodesAndHiragana)
{
    // Two bytes are packed as lead byte times 256 plus trail byte, a single byte is its own code,
    // and an empty or longer text gives 0.
    EXPECT_EQ(KanaCharCode(""), 0);
    EXPECT_EQ(KanaCharCode("a"), 'a');
    EXPECT_EQ(KanaCharCode("\x83\x41"), 0x8341);
    EXPECT_EQ(KanaCharCode("abc"), 0);
    // み and む lie on both sides of a gap: ミ is 0x837E and ム is 0x8380, because 0x7F is no trail
    // byte. A constant offset would get one of them wrong.
    std::string text = Sjis("あみむ漢x");
    HiraganaToKatakana(text);
    EXPECT_EQ(text, Sjis("アミム漢x"));
    EXPECT_TRUE(IsAllFullWidthSymbols(Sjis("、。（）")));
    // Empty text counts as all symbols, so a caller that needs at least one has to check for that
    // itself.
    EXPECT_TRUE(IsAllFullWidthSymbols(""));
    EXPECT_FALSE(IsAllFullWidthSymbols(Sjis("ー")));
    EXPECT_FALSE(IsAllFullWidthSymbols(Sjis("、a")));
    EXPECT_LT(CompareKanaKeys("\x83\x41", "\x83\x42"), 0);
}

}  // namespace
