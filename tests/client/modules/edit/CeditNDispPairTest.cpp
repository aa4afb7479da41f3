#include "DisplayFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

// Three sentences: a one-line pair, an original of 30 letters that wraps after 24, a short one.
// Rows from the top: (1,1) (1,2) (2,1) (2,2) (2,3) (3,1) (3,2), then nothing.
struct ThreeSentences : DisplayRig
{
    ThreeSentences()
    {
        Add("aaa", "bbb");
        Add(std::string(30, 'c').c_str(), "t");
        Add("d", "");
        Top();
    }
};

using RowKey = std::tuple<int32_t, int32_t, int32_t, int32_t>;  // sentence, line, original end, translation end

std::vector<RowKey> Keys(const CeditNDispPair& d, int from, int to)
{
    std::vector<RowKey> out;
    for (int r = from; r <= to; ++r) {
        const auto& e = d.Rows()[static_cast<size_t>(r)];
        out.emplace_back(e.sent, e.line, e.end[0], e.end[1]);
    }
    return out;
}

struct GeometryCase
{
    const char* name;
    int bookmark, attr, num;
    bool third;
    int32_t numberLeft, orgLeft, column;
};

class Geometry : public ::testing::TestWithParam<GeometryCase>
{
};

TEST_P(Geometry, ColumnsFollowTheEditorSwitches)
{
    const GeometryCase& c = GetParam();
    DisplayRig rig(false, c.third);
    rig.display.SetColumnWidth(CeditNDisplay::kDispBookmark, c.bookmark);
    rig.display.SetColumnWidth(CeditNDisplay::kDispAttr, c.attr);
    rig.display.SetColumnWidth(CeditNDisplay::kDispNum, c.num);
    rig.display.RecalcLayout(0);
    EXPECT_EQ(rig.display.GetNumberLeft(), c.numberLeft);
    EXPECT_EQ(rig.display.GetOrgTextLeft(), c.orgLeft);
    EXPECT_EQ(rig.display.GetTrsTextLeft(), c.orgLeft + c.column);
    EXPECT_EQ(rig.display.GetColumnWidth(CeditNDisplay::kTextWidth), c.column);
    EXPECT_GT(rig.editor.titles, 0);
}

// Cell 8, margin 4 (unit 2), client width 436.
INSTANTIATE_TEST_SUITE_P(Table, Geometry,
                         ::testing::Values(GeometryCase{"defaults", 0, 1, 1, false, 12, 36, 200},
                                           GeometryCase{"bookmarks", 1, 1, 1, false, 24, 48, 194},
                                           GeometryCase{"no_attributes", 0, 0, 1, false, 4, 28, 204},
                                           GeometryCase{"no_numbers", 0, 1, 0, false, 12, 16, 210},
                                           GeometryCase{"third_column", 0, 1, 1, true, 12, 36, 133}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PairRows, FromTopAndBottomAndScrollLimits)
{
    ThreeSentences rig;
    const auto& rows = rig.display.Rows();
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(Keys(rig.display, 0, 8), (std::vector<RowKey>{{0, -1, 0, 0},
                                                           {1, 1, 3, 3},
                                                           {1, 2, 0, 0},
                                                           {2, 1, 24, 1},
                                                           {2, 2, 30, 0},
                                                           {2, 3, 0, 0},
                                                           {3, 1, 1, 0},
                                                           {3, 2, 0, 0},
                                                           {0, -1, 0, 0}}));
    EXPECT_EQ(rig.display.GetTopSent(), 1);

    // Bottom row (2, 2) in a 3-row editor: the table starts at (1, 2) with (1, 1) above it.
    rig.editor.rows = 3;
    rig.display.SetBottomRow(2, 2);
    EXPECT_EQ(Keys(rig.display, 0, 4),
              (std::vector<RowKey>{{1, 1, 3, 3}, {1, 2, 0, 0}, {2, 1, 24, 1}, {2, 2, 30, 0}, {2, 3, 0, 0}}));
    // Walking past the first line from the bottom starts at the top instead, no blank rows above.
    rig.display.SetBottomRow(1, 2);
    EXPECT_EQ(std::get<0>(Keys(rig.display, 1, 1)[0]), 1);
    EXPECT_EQ(std::get<1>(Keys(rig.display, 1, 1)[0]), 1);

    // Up stops at line 1 of sentence 1; down stops once the last text row is row 1.
    rig.display.ScrollRows(-1);
    EXPECT_EQ(rows[1].sent, 1);
    EXPECT_EQ(rows[1].line, 1);
    for (int i = 0; i < 20; ++i) rig.display.ScrollRows(1);
    EXPECT_EQ(rows[1].sent, 3);
    EXPECT_EQ(rows[1].line, 1);
    rig.display.ScrollRows(-1);
    EXPECT_EQ(rows[1].sent, 2);
    EXPECT_EQ(rows[1].line, 3);
    EXPECT_EQ(rows[0].sent, 2);
    EXPECT_EQ(rows[0].line, 2);
}

TEST(PairRows, PagesAndShowRange)
{
    ThreeSentences rig;
    rig.editor.rows = 3;
    rig.Top();
    rig.display.ScrollPage(1);  // the last visible row becomes row 1
    EXPECT_EQ(rig.display.Rows()[1].sent, 2);
    EXPECT_EQ(rig.display.Rows()[1].line, 1);
    rig.display.ScrollPage(1);
    rig.display.ScrollPage(1);
    EXPECT_EQ(rig.display.Rows()[1].sent, 3);
    EXPECT_EQ(rig.display.Rows()[1].line, 1);
    rig.display.ScrollPage(-1);
    rig.display.ScrollPage(-1);
    rig.display.ScrollPage(-1);
    EXPECT_EQ(rig.display.Rows()[1].sent, 1);
    EXPECT_EQ(rig.display.Rows()[1].line, 1);

    // On screen: nothing moves; below: the line becomes the bottom row; at-top: row 1.
    int32_t x = 0, y = 0;
    EXPECT_EQ(rig.display.ShowRange(1, 1, 0, 0, 0), 0);
    EXPECT_EQ(rig.display.ShowRange(2, 26, 0, 0, 0), 1);
    EXPECT_EQ(rig.display.Rows()[3].sent, 2);
    EXPECT_EQ(rig.display.Rows()[3].line, 2);
    EXPECT_EQ(rig.display.GetCharPoint(2, 26, 0, 0, &x, &y), 0);
    EXPECT_EQ(rig.display.ShowRange(3, 0, 0, 0, 1), 1);
    EXPECT_EQ(rig.display.Rows()[1].sent, 3);
}

TEST(PairHit, PointsToSentenceOffsetLengthRegionEdge)
{
    ThreeSentences rig;
    struct Case
    {
        int32_t x, y;
        int16_t result;
        int32_t sent, offset;
        int16_t length, region, edge;
    };
    const int32_t row1 = 4 + 1, row4 = 3 * 16 + 4 + 1, row9 = 8 * 16 + 4 + 1;
    const Case cases[] = {
        {40 + 10, row1, 1, 1, 1, 0, 0, 0},       // left half of the second letter
        {40 + 14, row1, 1, 1, 1, 1, 0, 0},       // right half
        {40 + 100, row1, 0, 1, 2, 1, 0, 0},      // past the end: after the last letter
        {38, row1, 1, 1, 0, 0, 0, 0},            // in the margin, left of the text
        {240 + 3, row1, 1, 1, 0, 0, 1, 0},       // translation
        {20, row1, 1, 1, -1, -1, 4, 0},          // number column
        {5, row1, 1, 1, -1, -1, 5, 0},           // attribute column
        {240 + 50, row4, 0, 2, 0, 1, 1, 0},      // below the short translation: its last row
        {40 + 3, -10, 1, 1, 0, 0, 0, 9},         // above the window
        {40 + 3, row9, 1, 3, 0, 0, 0, 0},        // below the last sentence: its separator row
        {-5, row1, 1, 1, 0, 0, 11, 7},           // left of the window
    };
    for (const Case& c : cases) {
        int32_t sent = -9, offset = -9;
        int16_t length = -9, region = 0, edge = -9;
        const int16_t result = rig.display.HitTest(c.x, c.y, &sent, &offset, &length, &region, &edge);
        SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(region, c.region);
        EXPECT_EQ(edge, c.edge);
    }
    // Without outputs: the region only.
    EXPECT_EQ(rig.display.HitTest(500, 5, nullptr, nullptr, nullptr, nullptr, nullptr), 11);
}

TEST(PairCaret, BothFormsAtAWrapPoint)
{
    ThreeSentences rig;
    int32_t x = 0, y = 0;
    // After the 24th letter: the end of line 1.
    EXPECT_EQ(rig.display.GetCharPoint(2, 23, 1, 0, &x, &y), -2);
    EXPECT_EQ(x, 40 + 24 * 8);
    EXPECT_EQ(y, 2 * 16 + 4);
    // Before the 25th: the start of line 2.
    EXPECT_EQ(rig.display.GetCharPoint(2, 24, 0, 0, &x, &y), -1);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 3 * 16 + 4);
    EXPECT_EQ(rig.display.GetCharPoint(2, 26, 0, 0, &x, &y), 0);
    EXPECT_EQ(x, 40 + 2 * 8);
    EXPECT_EQ(rig.display.GetCharPoint(1, 3, 0, 1, &x, &y), -2);  // end of a one-line side
    EXPECT_EQ(x, 240 + 3 * 8);
    EXPECT_EQ(rig.display.GetCharPoint(9, 0, 0, 0, &x, &y), -10);

    rig.display.SetCaretPos(2, 24, 0, 0);
    rig.display.ShowCaret(1);
    EXPECT_EQ(rig.surface.caretX, 40);
    EXPECT_EQ(rig.surface.caretY, 3 * 16 + 4);
    EXPECT_EQ(rig.display.IsCaretVisible(), 1);
    rig.editor.rows = 2;
    rig.Top();
    rig.display.ShowCaret(1);
    EXPECT_EQ(rig.surface.caretX, -1000);
    EXPECT_EQ(rig.display.IsCaretVisible(), 0);
}

TEST(PairLayout, HundredthSentenceWidensBothEditors)
{
    DisplayRig rig;
    CtestEditor second;
    second.doc = &rig.pair.doc;
    CeditNPaint paint2;
    CeditNDispPair display2;
    CeditNRecordSurface surface2;
    paint2.Init(&second, rig.colours, &surface2);
    display2.Init(&second, &paint2);
    second.display = &display2;
    rig.editor.linked = &second;
    second.linked = &rig.editor;
    display2.RecalcLayout(0);
    for (int i = 0; i < 99; ++i) rig.Add("a", "b");
    rig.Paint();
    EXPECT_EQ(rig.display.GetNumberDigits(), 2);
    rig.Add("a", "b");
    second.redraws = 0;
    rig.Paint();
    EXPECT_EQ(rig.display.GetNumberDigits(), 3);
    EXPECT_EQ(display2.GetNumberDigits(), 3);
    EXPECT_EQ(rig.display.GetOrgTextLeft(), 12 + 3 * 8 + 8);
    EXPECT_EQ(display2.GetOrgTextLeft(), 12 + 3 * 8 + 8);
    EXPECT_GT(second.redraws, 0);
}

TEST(PairLayout, EmptyDocumentGetsOneEmptySentenceWhenPainted)
{
    DisplayRig rig;
    rig.Paint();
    EXPECT_EQ(rig.pair.doc.GetSentCount(), 1);
    EXPECT_EQ(rig.display.Rows()[1].sent, 1);
}

}  // namespace
