/*
 * Checks the bookmark categories of a CdataNBase and its sentence snapshot, on small documents
 * built through CtestPairDoc. A category's index in the list is also its bit number in every
 * sentence's bookmark bits, so the tests change the list and then read the bits back.
 * CmsgScopedRecorder collects the messages shown, so a refusal can be checked by its text as well
 * as by its return of 0. The snapshot test depends on its order: save, reset, add the sentences
 * again, restore.
 */
#include "PairDocFixture.h"

#include "modules/data/CdataAppParam.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Names(CdataNBase& doc)
{
    std::vector<std::string> out;
    doc.GetBookmarkCategoryNames(out);
    return out;
}

void AddSentences(CtestPairDoc& d, int n)
{
    for (int i = 0; i < n; ++i) d.Add(("s" + std::to_string(i + 1)).c_str(), "t");
}

} // namespace

TEST(BookmarkCategories, AddRefusesEmptyDuplicateAndThirtyThird)
{
    CmsgScopedRecorder shown;
    CtestPairDoc d;
    CdataNBase& doc = d.doc;
    EXPECT_EQ(doc.AddBookmarkCategory("", 1), 0);
    EXPECT_EQ(doc.AddBookmarkCategory("b", 1), 1);
    EXPECT_EQ(doc.AddBookmarkCategory("B", 2), 1) << "names compare case-sensitively";
    EXPECT_EQ(doc.AddBookmarkCategory("b", 3), 0);
    // "b" and "B" are already in, and c2 to c31 add thirty more, which fills the list at 32. The
    // next add is the thirty-third.
    for (int i = 2; i < 32; ++i) ASSERT_EQ(doc.AddBookmarkCategory("c" + std::to_string(i), 0), 1);
    EXPECT_EQ(doc.AddBookmarkCategory("more", 0), 0);
    std::vector<std::string> texts;
    for (const auto& r : shown->Shown()) texts.push_back(r.text);
    // One message per refusal, in call order: empty, duplicate, full. Accepted names show nothing.
    EXPECT_EQ(texts, (std::vector<std::string>{"名称が空なので追加できません。",
                                               "同じ名称の分類が存在します。\n別の名称を指定して下さい。",
                                               "これ以上追加できません。"}));
    EXPECT_EQ(shown->Shown()[0].type, 0x201u);
    EXPECT_EQ(Names(doc).size(), 32u);
}

// Removing index 1 takes bit 1 out of each sentence and shifts the bits above it down by one:
// 0b111 becomes 0b11, 0b100 becomes 0b10 and 0b001 stays.
TEST(BookmarkCategories, RemoveMovesHigherBitsDownAndAddClearsItsBit)
{
    CmsgScopedRecorder shown;
    CtestPairDoc d;
    CdataNBase& doc = d.doc;
    AddSentences(d, 3);
    doc.SetBookmarkCategories({{"A", 1}, {"B", 2}, {"C", 3}});
    doc.SetBookmarkBits(1, 0b111, 0, kNNumberSent, 0);
    doc.SetBookmarkBits(2, 0b100, 0, kNNumberSent, 0);
    doc.SetBookmarkBits(3, 0b001, 0, kNNumberSent, 0);
    doc.SetCurBookmarkCategory(2);
    EXPECT_EQ(doc.RemoveBookmarkCategory(1), 1);
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(doc.GetBookmarkBits(1, kNNumberSent), 0b11u);
    EXPECT_EQ(doc.GetBookmarkBits(2, kNNumberSent), 0b10u);
    EXPECT_EQ(doc.GetBookmarkBits(3, kNNumberSent), 0b01u);
    EXPECT_EQ(doc.GetCurBookmarkCategory(), 1u) << "the removed last index moves to the new last";
    // Bit 2 is stale from the removed category; a new category must not inherit it.
    doc.SetBookmarkBits(2, 0b110, 0, kNNumberSent, 0);
    // "D" takes index 2, so only bit 2 is cleared: 0b110 becomes 0b010, and the mark for "C" at
    // bit 1 survives.
    EXPECT_EQ(doc.AddBookmarkCategory("D", 4), 1);
    EXPECT_EQ(doc.GetBookmarkBits(2, kNNumberSent), 0b010u);
    EXPECT_EQ(doc.RemoveBookmarkCategory(7), 0);
    doc.SetBookmarkCategories({{"only", 1}});
    EXPECT_EQ(doc.RemoveBookmarkCategory(0), 0);
    EXPECT_EQ(shown->Shown().back().text,
              "これ以上ブックマークカテゴリを削除できません。\nブックマークカテゴリは少なくとも１つは必要です。");
}

TEST(BookmarkCategories, CategoryTextBothWays)
{
    CtestPairDoc d;
    CdataNBase& doc = d.doc;
    // A category needs its name and a colour line after it, so the trailing "B" is dropped. Red is
    // the low byte of the value: 255,0,0 gives 0x000000FF.
    doc.SetBookmarkCategoryText("A\n255,0,0\nB");
    ASSERT_EQ(doc.GetCategories().size(), 1u);
    EXPECT_EQ(doc.GetCategories()[0].crValue, 0x000000FFu);
    // Blank lines before a name are skipped. "bad" stands where X's colour belongs and can't be
    // read as one, so X is kept with value 0.
    doc.SetBookmarkCategoryText("\nX\nbad\n\nY\n1,2,3\n");
    ASSERT_EQ(Names(doc), (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(doc.GetCategories()[0].crValue, 0u);
    EXPECT_EQ(doc.GetCategories()[1].crValue, 0x00030201u);
    // Written out low byte first: 0x56 is 86, 0x34 is 52 and 0x12 is 18.
    doc.SetBookmarkCategories({{"N", 0x00123456}});
    std::string text;
    doc.GetBookmarkCategoryText(text);
    EXPECT_EQ(text, "N\n86,52,18\n");
}

TEST(BookmarkCategories, CurrentCategoryRenameAndRanges)
{
    CmsgScopedRecorder shown;
    CtestPairDoc d;
    CdataNBase& doc = d.doc;
    AddSentences(d, 4);
    CdataAppParam settings("/nonexistent-program-folder");
    settings.SetBookmarkCategories({{"one", 0x10}, {"two", 0x20}});
    doc.LoadBookmarkCategories(&settings);
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"one", "two"}));
    // With two categories the valid indexes are 0 and 1.
    EXPECT_EQ(doc.SetCurBookmarkCategory(2), 0);
    EXPECT_EQ(doc.SetCurBookmarkCategory(1), 1);
    EXPECT_EQ(doc.GetCurCategoryValue(), 0x20u);
    EXPECT_EQ(doc.RenameBookmarkCategory(1, ""), 0);
    EXPECT_EQ(shown->Shown().back().text, "名称が空なので名称変更できません。");
    EXPECT_EQ(doc.RenameBookmarkCategory(5, "x"), 0);
    EXPECT_EQ(doc.RenameBookmarkCategory(1, "zwei"), 1);
    EXPECT_EQ(doc.GetBookmarkCategoryName(1), "zwei");
    EXPECT_EQ(doc.GetBookmarkCategoryName(9), "");

    // Sets the current category's bit, here bit 1, on sentences 2 to 3 with both ends included.
    // Success is 0 here, while the category calls above return 1.
    EXPECT_EQ(doc.SetCurCategoryRange(2, 3, 1), 0);
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(doc.IsInCurCategory(s, kNNumberSent), s == 2 || s == 3) << s;
    EXPECT_EQ(doc.GetBookmarkBits(2, kNNumberSent), 0b10u);
    // A last argument of 0 clears the bit instead of setting it.
    doc.SetCurCategoryRange(3, 3, 0);
    EXPECT_FALSE(doc.IsInCurCategory(3, kNNumberSent));
    doc.ClearAllBookmarkBits();
    EXPECT_EQ(doc.GetBookmarkBits(2, kNNumberSent), 0u);
}

TEST(Snapshot, RestoresSentencesByNumberAfterAReimport)
{
    CtestPairDoc d;
    CdataNBase& doc = d.doc;
    d.Add("one", "eins", kNFlagTranslated);
    d.Add("sep", "", kNFlagUnnumbered);
    d.Add("two", "zwei");
    doc.SetSentTag(2, "<b>", kNNumberSent, 0);
    doc.SetBookmarkBits(2, 4, 0, kNNumberSent, 0);
    doc.SetSentPattern(1, 9, kNNumberSent, 0);
    ASSERT_EQ(doc.SaveSnapshot(), 0);
    EXPECT_TRUE(doc.IsModified());

    // A re-import rebuilds the sentences from the original.
    doc.Reset(0, 0);
    d.Add("one", "");
    d.Add("two", "");
    d.Add("three", "drei");
    ASSERT_EQ(doc.RestoreSnapshot(), 0);
    EXPECT_EQ(d.Text(1, kNSideTrn), "eins");
    EXPECT_EQ(d.Text(2, kNSideTrn), "zwei");
    EXPECT_EQ(d.Text(3, kNSideTrn), "drei") << "entries after the snapshot stay";
    EXPECT_EQ(doc.GetSentFlags(1, kNNumberLine) & kNFlagTranslated, kNFlagTranslated);
    EXPECT_EQ(doc.GetSentPattern(1, kNNumberLine), 9);
    EXPECT_STREQ(doc.GetSentTag(2, kNNumberLine), "<b>");
    EXPECT_EQ(doc.GetBookmarkBits(2, kNNumberLine), 4u);
    // The snapshot is used up.
    doc.SetText(1, kNSideTrn, "changed", kNNumberSent, 0, 0);
    doc.FlushCurSent();
    EXPECT_EQ(doc.RestoreSnapshot(), 0);
    EXPECT_EQ(d.Text(1, kNSideTrn), "changed");

    // A document built with false as the last argument can't take a snapshot and returns -1.
    CtestPairDoc headless(false, {}, false);
    EXPECT_EQ(headless.doc.SaveSnapshot(), -1);
}
