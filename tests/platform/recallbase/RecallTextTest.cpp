/*
 * Checks the text helpers of the translation memory on Shift-JIS strings, where a character takes
 * one or two bytes. The literals are converted by Sjis, and SjisChars splits them into characters
 * for the edit distance. The rest covers copying into small buffers and carrying numbers and Latin
 * words from a query into a stored translation.
 */
#include <gtest/gtest.h>

#include "Sjis.h"
#include "recallbase/RecallText.h"

namespace {

using namespace recall;

TEST(RecallText, EditDistanceCountsADoubleByteCharacterOnce)
{
    // The distance counts replaced, added and removed characters. From 開く to 閉じる two are replaced
    // and one is added, which makes 3; counted in bytes it would be more.
    struct Case {
        std::string a, b;
        int distance;
    } cases[] = {
        {Sjis("翻訳します"), Sjis("翻訳します"), 0},
        {Sjis("翻訳します"), Sjis("翻訳しました"), 2},
        {Sjis("日本語"), Sjis("英語"), 2},
        {Sjis("あ"), "a", 1},
        {"", Sjis("あいう"), 3},
        {Sjis("ファイルを開く"), Sjis("ファイルを閉じる"), 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EditDistance(SjisChars(c.a), SjisChars(c.b), 100), c.distance);
        EXPECT_EQ(EditDistance(SjisChars(c.b), SjisChars(c.a), 100), c.distance);
        // Past the bound only "more than the bound" is known.
        if (c.distance > 0) {
            // With the bound one below the distance the answer is the bound plus one: a distance
            // of 3 under a bound of 2 still gives 3.
            EXPECT_EQ(EditDistance(SjisChars(c.a), SjisChars(c.b), c.distance - 1), c.distance);
        }
    }
    // Two double-byte and three single-byte characters are seven bytes but five characters.
    EXPECT_EQ(SjisChars(Sjis("日本abc")).size(), 5u);
}

TEST(RecallText, CopyOutNeverSplitsACharacter)
{
    std::string text = Sjis("日本語");  // six bytes
    char buffer[8];
    // The answer is 0 for a whole copy, 1 for a cut one and -1 when there is no room even for the
    // closing zero.
    EXPECT_EQ(CopyOut(text, buffer, 8), 0);
    EXPECT_EQ(std::string(buffer), text);
    // Six bytes leave five for text. The third character would need bytes five and six, so the
    // copy ends after four.
    EXPECT_EQ(CopyOut(text, buffer, 6), 1);
    EXPECT_EQ(std::string(buffer), text.substr(0, 4));
    EXPECT_EQ(CopyOut(text, buffer, 1), 1);
    EXPECT_EQ(std::string(buffer), "");
    EXPECT_EQ(CopyOut(text, buffer, 0), -1);
}

TEST(RecallText, PlaceablesCarryIntoTheTranslation)
{
    struct Case {
        std::string unitSource, unitTranslation, query;
        bool carried;
        std::string translation;
    } cases[] = {
        {Sjis("ページ12を参照してください。"), "See page 12.", Sjis("ページ345を参照してください。"), true, "See page 345."},
        {Sjis("Windowsを起動します。"), "Start Windows.", Sjis("Linuxを起動します。"), true, "Start Linux."},
        {Sjis("２０個のファイル"), "20 files", Sjis("３個のファイル"), false, ""},
        {Sjis("3.5版とv2の違い"), "3.5 differs from v2", Sjis("4.0版とv3の違い"), true, "4.0 differs from v3"},
        // The same number twice in the source with different replacements cannot be carried.
        {Sjis("3から3まで"), "from 3 to 3", Sjis("3から5まで"), false, ""},
    };
    for (const Case& c : cases) {
        PlaceableKey unit = MakePlaceableKey(c.unitSource);
        PlaceableKey query = MakePlaceableKey(c.query);
        // Texts that differ just in their numbers or Latin words share a key, and the spans hold
        // what differs. Without equal keys there would be nothing to carry.
        ASSERT_EQ(unit.key, query.key) << c.translation;
        std::string out;
        // A refusal is an ordinary answer: the full-width number of the third case is not taken
        // for the plain 20 in its translation.
        bool carried = CarryPlaceables(unit.spans, query.spans, c.unitTranslation, out);
        EXPECT_EQ(carried, c.carried) << c.unitTranslation;
        if (c.carried) {
            EXPECT_EQ(out, c.translation);
        }
    }
    // A number and a word of the same length do not stand for each other.
    EXPECT_NE(MakePlaceableKey(Sjis("12個")).key, MakePlaceableKey(Sjis("ab個")).key);
}

}  // namespace
