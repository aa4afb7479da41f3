// The bookmark dialogs without their windows, and the geometry and colour text of the swatches.
#include "modules/bookmark/CbookmarkAddModel.h"
#include "modules/bookmark/CbookmarkCategoryEditModel.h"
#include "modules/data/FindText.h"
#include "modules/bookmark/CbookmarkExtractModel.h"
#include "modules/bookmark/CbookmarkMgr.h"
#include "modules/bookmark/CbookmarkSwatch.h"
#include "modules/bookmark/IbookmarkPane.h"

#include "notifex/CmsgRecordingDisplay.h"

#include "FakeBookmarkDocument.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// A pane that counts what the manager forwards.
class CountingPane : public IbookmarkPane
{
public:
    void RequestUpdateRange(int32_t first, int32_t last) override { requests.push_back({first, last}); }
    void UpdateCategoryList() override { ++categoryRefills; }
    void EnablePane(bool) override {}
    void StopWorker() override {}
    std::vector<std::pair<int32_t, int32_t>> requests;
    int categoryRefills = 0;
};

// A single character that is no digit spoils the whole field, so 12a and a leading blank read as
// 1. The text is rewritten from the value, which turns 007 into 7. The number of twenty nines is
// too big for 64 bits and must still end at the maximum instead of overflowing.
TEST(CbookmarkAddModel, SentenceFieldsReadDigitsOnlyAndStayInRange)
{
    struct Case { const char* text; int32_t first; };
    // Maximum 120; "0", "abc" and blanks become 1, digits past the maximum the maximum.
    for (const Case& c : {Case{"0", 1}, Case{"abc", 1}, Case{"12a", 1}, Case{" 7", 1}, Case{"-5", 1}, Case{"121", 120},
                          Case{"99999999999999999999", 120}, Case{"7", 7}, Case{"007", 7},
                          // Digits whose ends alternate were once partly left over and read as 1.
                          Case{"1012", 120}, Case{"101", 101}, Case{"11", 11}}) {
        CbookmarkAddModel model(1, 1, 120);
        model.SetFirstText(c.text);
        EXPECT_EQ(model.GetFirst(), c.first) << c.text;
        EXPECT_EQ(model.FirstText(), std::to_string(c.first)) << c.text;
    }
}

TEST(CbookmarkAddModel, TheFirstRaisesTheLastAndOkFollowsTheFields)
{
    CbookmarkAddModel model(2, 4, 50);
    EXPECT_TRUE(model.CanOk());
    // The last was 4 and is pulled up to 9, so raising the first cannot leave a reversed range.
    model.SetFirstText("9");
    EXPECT_EQ(model.GetLast(), 9);
    EXPECT_EQ(model.LastText(), "9");
    // The other way round nothing is corrected: a last below the first stays as typed and blocks
    // OK until it is changed.
    model.SetLastText("3");
    EXPECT_FALSE(model.CanOk()) << "last before first";
    model.SetLastText("");
    EXPECT_FALSE(model.CanOk()) << "an empty field";
    model.SetLastText("12");
    EXPECT_TRUE(model.CanOk());
    // The new-category choice enables its fields and needs a name.
    EXPECT_TRUE(model.BoxEnabled());
    EXPECT_FALSE(model.NewFieldsEnabled());
    // The box of existing categories and the fields for a new one exclude each other. OK goes off
    // because the new name is still empty.
    model.ChooseNew(true);
    EXPECT_FALSE(model.BoxEnabled());
    EXPECT_TRUE(model.NewFieldsEnabled());
    EXPECT_FALSE(model.CanOk());
    model.SetNewName("todo");
    EXPECT_TRUE(model.CanOk());
}

TEST(CbookmarkAddModel, OkChoosesOrCreatesTheCategoryAndHoldsTheLimits)
{
    CmsgScopedRecorder rec;
    FakeBookmarkDocument doc(20);
    CbookmarkMgr mgr;
    CountingPane pane;
    mgr.SetPane(&pane);

    // An existing category other than the current one becomes current; the pane follows.
    CbookmarkAddModel pick(3, 5, 20);
    pick.Load(doc);
    // The index counts from 0. Choosing another category makes the manager forward one range
    // update and one refill of the category list.
    pick.Select(2);
    EXPECT_TRUE(pick.OnOk(doc, mgr));
    EXPECT_EQ(doc.current, 2);
    EXPECT_EQ(pane.requests.size(), 1u);
    EXPECT_EQ(pane.categoryRefills, 1);

    // A 33rd category is refused with the 32 message; nothing is added.
    while (doc.categories_.size() < 32) doc.categories_.push_back({"c" + std::to_string(doc.categories_.size()), 0});
    CbookmarkAddModel full(3, 5, 20);
    full.Load(doc);
    full.ChooseNew(true);
    full.SetNewName("one more");
    // The refusal comes from OnOk, which shows the message itself and returns false, so the dialog
    // can stay open.
    EXPECT_FALSE(full.OnOk(doc, mgr));
    EXPECT_EQ(doc.categories_.size(), 32u);
    ASSERT_EQ(rec->Shown().size(), 1u);
    EXPECT_EQ(rec->Shown()[0].text,
              "これ以上ブックマークの分類を作成することはできません。\n作成可能な分類は32個までです。");
    // Back to the three categories from before, so the new one gets index 3.
    doc.categories_.resize(3);

    // A new category is added and made current.
    CbookmarkAddModel fresh(3, 5, 20);
    fresh.Load(doc);
    fresh.ChooseNew(true);
    fresh.SetNewName("later");
    fresh.SetNewColour(0x00FF00);
    EXPECT_TRUE(fresh.OnOk(doc, mgr));
    EXPECT_EQ(doc.categories_.back(), (DbookmarkCategory{"later", 0x00FF00}));
    EXPECT_EQ(doc.current, 3);

    // The limit: an empty list and a range past 10,000; then a list with marks.
    rec->Clear();
    // The maximum of 20000 comes from the constructor, so the ranges may go far beyond the 20 the
    // fake document was built with. Here 10,001 sentences are too many even for an empty list.
    CbookmarkAddModel wide(1, 10001, 20000);
    wide.Load(doc);
    EXPECT_FALSE(wide.OnOk(doc, mgr));
    std::vector<int32_t> marks(10000);
    std::iota(marks.begin(), marks.end(), 1);
    // The marks go into the manager's list and not into the document: that list is what the limit
    // is measured against. It is full, so one further sentence is refused, with the other wording.
    mgr.Marks().Replace(marks);
    CbookmarkAddModel more(20000, 20000, 20000);
    more.Load(doc);
    EXPECT_FALSE(more.OnOk(doc, mgr));
    ASSERT_EQ(rec->Shown().size(), 2u);
    EXPECT_EQ(rec->Shown()[0].text, "10000件を超えるブックマークは登録できません。");
    EXPECT_EQ(rec->Shown()[1].text, "これ以上ブックマークを追加できません。\n登録できるブックマークは10000件までです。");
}

TEST(CbookmarkCategoryEditModel, NamesAreComparedExactly)
{
    CmsgScopedRecorder rec;
    // No name means a new category; a name, as in change below, means an existing one is being
    // edited. Caption and button text follow from that.
    CbookmarkCategoryEditModel model(std::nullopt, 0x0000FF);
    EXPECT_TRUE(model.IsNew());
    EXPECT_STREQ(model.Caption(), "ブックマーク：分類の追加");
    EXPECT_FALSE(model.CanOk());
    model.SetNameList({"Important", "later"});
    struct Case { const char* name; bool accepted; };
    for (const Case& c : {Case{"Important", false}, Case{"Important ", true}, Case{"important", true}, Case{"LATER", true}}) {
        model.SetName(c.name);
        // OK is enabled even for a name already taken. The duplicate is found in OnOk, so the user
        // gets a message and not a dead button.
        EXPECT_TRUE(model.CanOk());
        EXPECT_EQ(model.OnOk(), c.accepted) << c.name;
    }
    // One message for four tries: a trailing blank or a different case makes a different name.
    ASSERT_EQ(rec->Shown().size(), 1u);
    EXPECT_EQ(rec->Shown()[0].type, 0x201u);
    EXPECT_EQ(rec->Shown()[0].text, "同じ名称の分類が存在します。\n別の名称を指定して下さい。");

    CbookmarkCategoryEditModel change(std::string("old"), 0);
    EXPECT_STREQ(change.Caption(), "ブックマーク：分類の変更");
    EXPECT_STREQ(change.OkText(), "変更(&M)");
    change.SetName(std::string(200, 'x'));
    // A name that is too long is cut to kMaxName, not refused.
    EXPECT_EQ(change.GetName().size(), CbookmarkCategoryEditModel::kMaxName);
}

TEST(CbookmarkExtractModel, EveryOccurrenceAboveZeroIsMarked)
{
    CmsgScopedRecorder rec;
    FakeBookmarkDocument doc(20);
    CbookmarkMgr mgr;
    // One inner list per search result. 0 and -1 are no sentences and are skipped, 7 occurs in two
    // lists and is marked once, and the empty list adds nothing.
    const CbookmarkExtractModel::Results results = {{3, 0, 7}, {-1, 7, 12}, {}};
    CbookmarkExtractModel model(results);
    model.Load(doc);
    EXPECT_TRUE(model.CanOk());
    model.ChooseNew(true);
    EXPECT_FALSE(model.CanOk());
    model.SetNewName("terms");
    ASSERT_TRUE(model.OnOk(&doc, &mgr));
    EXPECT_EQ(doc.current, 3);
    std::vector<int32_t> marked;
    for (int32_t s = 1; s <= 20; ++s)
        if (doc.IsMarked(s)) marked.push_back(s);
    EXPECT_EQ(marked, (std::vector<int32_t>{3, 7, 12}));
}

TEST(CbookmarkSwatch, SwatchesFitTheirCells)
{
    struct Case { int32_t width, height; DbookmarkRect swatch; };
    // Rectangles are left, top, width, height. A 40x20 cell keeps 4 px free at the sides and 3
    // above and below: 40 - 8 = 32 and 20 - 6 = 14. At width 20 the swatch stays 14 wide, centred
    // at 3. A cell 5 wide or 6 high is filled completely in that direction.
    for (const Case& c : {Case{40, 20, {4, 3, 32, 14}}, Case{20, 20, {3, 3, 14, 14}}, Case{5, 20, {0, 3, 5, 14}},
                          Case{40, 6, {4, 0, 32, 6}}}) {
        EXPECT_EQ(CbookmarkSwatch::InListCell({0, 0, c.width, c.height}), c.swatch) << c.width << "x" << c.height;
    }
    // In the combo box the swatch is a square of the item height less 6, here 15 - 6 = 9, and 3 px
    // in. The text starts at 3 + 9 + 4 = 16.
    EXPECT_EQ(CbookmarkSwatch::InComboItem({0, 10, 200, 15}), (DbookmarkRect{3, 13, 9, 9}));
    EXPECT_EQ(CbookmarkSwatch::ComboTextLeft({0, 10, 200, 15}), 16);
}

TEST(BookmarkColourText, TheTextFormRoundTripsAndAnythingElseIsBlack)
{
    // Red is the lowest byte: 0x00FF8001 splits into 01, 80 and FF, which is 1, 128 and 255.
    EXPECT_EQ(FormatRGB(0x00FF8001), "1,128,255");
    EXPECT_EQ(ParseRGB("1,128,255"), 0x00FF8001u);
    EXPECT_EQ(ParseRGB("0, 0, 0"), 0u);
    EXPECT_EQ(ParseRGB("1,2"), 0u);
    // Failure and black give the same value, so a caller cannot tell unreadable text from a stored
    // 0,0,0.
    EXPECT_EQ(ParseRGB("red"), 0u);
}

} // namespace
