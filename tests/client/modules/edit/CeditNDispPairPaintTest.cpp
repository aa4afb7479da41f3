/*
 * Paints sentence pairs onto a surface that records its drawing calls, then checks the position,
 * text and colours of those calls. A test fills the rig, flushes changes made directly to the
 * document, chooses the top row, paints, and reads back the calls of one row or column. The
 * expected colours are taken from the rig's own colour table, so the tests check which entry is
 * used and not its value.
 */
#include "DisplayFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Top edge of a row, counted from 1: row 1 starts at 4 and row 2 at 20.
constexpr int32_t RowY(int row) { return (row - 1) * 16 + 4; }

// Builds a phrase record: the count in element 0, then five values per range one after another,
// with the rest zero. The caller must keep the ranges within the array, since nothing checks the
// index.
std::array<int16_t, kNPhraseRecordValues> Phrases(std::initializer_list<std::array<int16_t, 5>> ranges)
{
    std::array<int16_t, kNPhraseRecordValues> rec{};
    rec[0] = static_cast<int16_t>(ranges.size());
    int i = 1;
    for (const auto& r : ranges)
        for (int16_t v : r) rec[static_cast<size_t>(i++)] = v;
    return rec;
}

// (x, text, foreground, background, bold) of each text run drawn on a row, left to right.
struct DrawnRun
{
    int32_t x;
    std::string text;
    COLORREF fg, bg;
    bool bold;
    bool operator==(const DrawnRun&) const = default;
};

// A run belongs to the column its left edge lies in, with the right limit excluded. In these tests
// 40 to 236 is the original and 240 to 436 the translation.
std::vector<DrawnRun> RunsAt(const DisplayRig& rig, int row, int32_t fromX, int32_t toX)
{
    std::vector<DrawnRun> out;
    for (const auto& c : rig.TextsAt(row))
        if (c.x >= fromX && c.x < toX) out.push_back({c.x, c.text, c.fg, c.bg, c.bold});
    return out;
}

// GoogleTest finds this by name and uses it to print a run when a comparison fails; colours appear
// in hex.
void PrintTo(const DrawnRun& r, std::ostream* os) { *os << "(" << r.x << " '" << r.text << "' " << std::hex << r.fg << "/" << r.bg << std::dec << (r.bold ? " bold" : "") << ")"; }

TEST(PairPaint, TextGoesOutInRunsWithRowBackgroundsThatAlternate)
{
    DisplayRig rig;
    rig.Add("hello world", "bonjour");
    rig.Add(KAN JI "ab", "x");
    rig.Top();
    rig.Paint();
    const CeditNColor& c = *rig.colours;
    // The low seven bits of a character's attribute select the ink slot; the other bits are masked
    // off.
    const COLORREF ink = c.GetSlot(rig.pair.doc.GetAttrs(1, 0, kNNumberSent)[0] & 0x7F);
    EXPECT_EQ(RunsAt(rig, 1, 40, 236), (std::vector<DrawnRun>{{40, "hello world", ink, c.GetState(17), false}}));
    EXPECT_EQ(RunsAt(rig, 1, 240, 436), (std::vector<DrawnRun>{{240, "bonjour", ink, c.GetState(17), false}}));
    // The original of a Japanese-to-English document is Japanese: kanji and letters share font 0, one run.
    const auto row3 = rig.TextsAt(3);
    std::vector<std::pair<int32_t, std::string>> org;
    for (const auto& t : row3)
        if (t.x >= 40 && t.x < 236) org.emplace_back(t.x, t.text);
    EXPECT_EQ(org, (std::vector<std::pair<int32_t, std::string>>{{40, KAN JI "ab"}}));
    for (const auto& t : row3)
        if (t.x >= 40 && t.x < 236) {
            EXPECT_EQ(t.bg, c.GetState(18));
        }
    // Row fills of the text columns: state 17 for sentence 1, 18 for sentence 2, window below.
    auto fillAt = [&](int32_t x, int32_t y) {
        // The last fill covering the point wins, because later drawing lies over earlier. The
        // start value shows up in the result if no fill covers the point.
        COLORREF colour = 0xFFFFFFFF;
        for (const auto& f : rig.surface.Of("fill"))
            if (x >= f.x && x < f.x2 && y >= f.y && y < f.y2) colour = f.bg;
        return colour;
    };
    EXPECT_EQ(fillAt(300, RowY(2) + 1), c.GetState(17));
    EXPECT_EQ(fillAt(300, RowY(4) + 1), c.GetState(18));
    EXPECT_EQ(fillAt(300, RowY(6) + 1), c.GetBackground(0));
    EXPECT_EQ(fillAt(300, rig.editor.height - 1), c.GetBackground(0));
    // Numbers right-aligned at the original column's left less the margin.
    const auto numbers = RunsAt(rig, 1, 12, 36);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0].text, "1");
    // A single digit with its right edge at the margin starts at 25; a wider number would start
    // further left.
    EXPECT_EQ(numbers[0].x, 32 - 8 + 1);
}

TEST(PairPaint, NestedPhrasesAndASelectionInsideThem)
{
    DisplayRig rig;
    rig.Add("abcdefghij", "x");
    // In each range the second and third values are the first and last byte, both included: 0 to 9
    // is the whole text and 2 to 5 is "cdef". The inner phrase's background covers the outer one.
    const auto rec = Phrases({{2, 0, 9, 0, 0}, {2, 2, 5, 0, 0}});
    ASSERT_EQ(rig.pair.doc.SetPhraseRanges(1, 0, kNNumberSent, rec.data(), 0), 0);
    rig.pair.doc.FlushCurSent();
    rig.Top();
    // The end at 5 is excluded, so "de" is selected and splits the inner phrase into "c", "de" and
    // "f". The runs start at 40 plus 8 per letter, hence 56, 64, 80 and 88.
    rig.display.SelectRange(1, 3, 0, 1, 5, 0, 0);
    rig.Paint();
    const CeditNColor& c = *rig.colours;
    const COLORREF ink = c.GetSlot(rig.pair.doc.GetAttrs(1, 0, kNNumberSent)[0] & 0x7F);
    EXPECT_EQ(RunsAt(rig, 1, 40, 236), (std::vector<DrawnRun>{{40, "ab", ink, c.GetBackground(1), false},
                                                         {56, "c", ink, c.GetBackground(2), false},
                                                         {64, "de", c.GetSlot(6), c.GetBackground(7), false},
                                                         {80, "f", ink, c.GetBackground(2), false},
                                                         {88, "ghij", ink, c.GetBackground(1), false}}));
}

TEST(PairPaint, OriginColourSearchHitsAndTerminologyUnderlines)
{
    DisplayRig rig;
    rig.Add("find me", "memory", 0x0300);
    const uint16_t* stored = rig.pair.doc.GetAttrs(1, 1, kNNumberSent);
    // Copied because SetAttrs changes what the document stores. The seven values are the six
    // letters of "memory" and one more after them.
    std::vector<uint16_t> attrs(stored, stored + 7);
    // Gives the text ink 7 and keeps the higher bits, which include the origin. The origin's
    // colour must still win when the text is painted.
    for (auto& a : attrs) a = static_cast<uint16_t>((a & ~0x7F) | 7);
    ASSERT_EQ(rig.pair.doc.SetAttrs(1, 1, attrs.data(), kNNumberSent, 0), 0);
    rig.pair.doc.FlushCurSent();
    rig.Top();
    DeditNMarks hits;
    hits.orgCount = 1;
    // A hit is a start and a length: 5 and 2 cover "me", which is drawn from x = 40 + 5 * 8 = 80.
    hits.ranges[0][0] = 5;
    hits.ranges[0][1] = 2;
    rig.display.SetMarks(1, hits, 0, 1);
    DeditNTermRecord term;
    term.kind = 1;
    term.orgCount = 1;
    // The start is in the low half and the length in the high half: 0 and 4 cover "find", so the
    // underline runs from x = 40 to 72.
    term.ranges[0] = 0 | (4u << 16);
    rig.display.SetTermList({term});
    rig.display.SetCaretPos(1, 0, 0, 0);
    rig.Paint();
    const CeditNColor& c = *rig.colours;
    // Memory text keeps its origin colour on the row background.
    EXPECT_EQ(RunsAt(rig, 1, 240, 436), (std::vector<DrawnRun>{{240, "memory", c.GetState(3), c.GetState(17), false}}));
    // The search hit is bold in the search colour; the dictionary word is underlined in green.
    const auto org = RunsAt(rig, 1, 40, 236);
    // The space between the two words forms the third run.
    ASSERT_EQ(org.size(), 3u);
    EXPECT_EQ(org[0].text, "find");
    EXPECT_EQ(org[2], (DrawnRun{80, "me", c.GetSlot(148), c.GetBackground(0), true}));
    bool green = false;
    for (const auto& f : rig.surface.Of("fill"))
        if (f.bg == c.GetBrushColor(8) && f.x == 40 && f.x2 == 72 && f.y == RowY(1) + 13) green = true;
    EXPECT_TRUE(green);
}

// Each glyph is recognised by one kind of drawing call, and the count tells apart glyphs that use
// the same kind.
struct GlyphCase
{
    const char* name;
    bool ej;
    uint16_t flags;
    uint16_t pattern;
    const char* kind;  // the recorded call that marks the glyph
    int count;
};

class Glyphs : public ::testing::TestWithParam<GlyphCase>
{
};

TEST_P(Glyphs, AttributeColumnShowsLockOrPattern)
{
    const GlyphCase& g = GetParam();
    DisplayRig rig(g.ej);
    rig.Add("a", "b", g.flags);
    rig.pair.doc.SetSentPattern(1, g.pattern, kNNumberSent, 0);
    rig.pair.doc.FlushCurSent();
    rig.Top();
    rig.Paint();
    int n = 0;
    // Counts calls in the attribute column, left of x = 12, that start within row 1, so drawing
    // elsewhere cannot disturb the result.
    for (const auto& call : rig.surface.calls)
        if (call.kind == g.kind && call.x < 12 && call.y >= RowY(1) && call.y < RowY(2)) ++n;
    EXPECT_EQ(n, g.count) << g.name;
}

// With both lock flags set, 0x12, just the translation lock's ellipse is looked for. The
// exclamation mark takes two polygons and the arrow one, and pattern 0 must draw none.
INSTANTIATE_TEST_SUITE_P(
    Table, Glyphs,
    ::testing::Values(GlyphCase{"both_locks_show_the_translation_lock", false, 0x12, 0, "ellipse", 1},
                      GlyphCase{"user_lock", false, 0x10, 0, "arc", 1},
                      GlyphCase{"je_pattern_12_exclamation", false, 0, 12, "polygon", 2},
                      GlyphCase{"je_pattern_15_exclamation", false, 0, 15, "polygon", 2},
                      GlyphCase{"je_pattern_11_arrow", false, 0, 11, "polygon", 1},
                      GlyphCase{"je_pattern_0_nothing", false, 0, 0, "polygon", 0},
                      GlyphCase{"ej_pattern_2_box", true, 0, 2, "rect", 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct BookmarkCase
{
    const char* name;
    int bookmarkColumn, attrColumn;
    bool inCategory;
    int32_t markY;  // top of the mark, -1 for none
};

class BookmarkMarks : public ::testing::TestWithParam<BookmarkCase>
{
};

// Sentence 1 wraps onto a second row; the category colour marks the mark's rectangles.
TEST_P(BookmarkMarks, DrawnInTheCurrentCategorysColour)
{
    const BookmarkCase& b = GetParam();
    // A colour of the test's own, by which the mark's rectangles are picked out from the rest of
    // the drawing.
    constexpr uint32_t kColour = 0x00123456;
    DisplayRig rig;
    rig.Add(std::string(30, 'c').c_str(), "t");
    rig.Add("d", "u");
    rig.pair.doc.SetBookmarkCategories({{"todo", kColour}});
    // Must come before the mark is set, since the mark goes to the current category.
    rig.pair.doc.SetCurBookmarkCategory(0);
    if (b.inCategory) rig.pair.doc.SetInCurCategory(1, 1, kNNumberSent, 0);
    rig.pair.doc.FlushCurSent();
    rig.display.SetColumnWidth(CeditNDisplay::kDispBookmark, b.bookmarkColumn);
    rig.display.SetColumnWidth(CeditNDisplay::kDispAttr, b.attrColumn);
    rig.display.RecalcLayout(0);
    rig.Top();
    rig.Paint();
    std::vector<int32_t> tops;
    for (const auto& call : rig.surface.calls)
        if (call.kind == "rect" && (call.bg == kColour || call.fg == kColour) && call.x < 12) tops.push_back(call.y);
    if (b.markY < 0) {
        EXPECT_TRUE(tops.empty()) << b.name;
    } else {
        ASSERT_EQ(tops.size(), 2u) << b.name;  // the flag and the band under it
        EXPECT_EQ(tops[0], b.markY) << b.name;
    }
}

// A mark starts 2 pixels below its row's top: 6 on row 1 and 22 on row 2. With a bookmark column
// it goes on the first row; with just the attribute column it moves to the second row, which is
// why the sentence has to wrap.
INSTANTIATE_TEST_SUITE_P(
    Table, BookmarkMarks,
    ::testing::Values(BookmarkCase{"bookmark_column_first_row", 1, 1, true, 6},
                      BookmarkCase{"attribute_column_only_second_row", 0, 1, true, 16 + 6},
                      BookmarkCase{"neither_column_no_mark", 0, 0, true, -1},
                      BookmarkCase{"not_in_category_no_mark", 1, 1, false, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PairPaint, PatternOneDrawsFigureZeroAndZeroFormatPadsNumbers)
{
    DisplayRig rig;
    for (int i = 0; i < 7; ++i) rig.Add("a", "b");
    rig.pair.doc.SetSentPattern(7, 1, kNNumberSent, 0);
    rig.pair.doc.FlushCurSent();
    rig.display.SetColumnWidth(CeditNDisplay::kZeroFormat, 1);
    // Puts sentence 7 on the first row, so its glyph and number can be read from row 1.
    rig.Top(7, 1);
    rig.Paint();
    const auto texts = rig.TextsAt(1);
    std::vector<std::string> left;
    for (const auto& t : texts)
        if (t.x < 36) left.push_back(t.text);
    // The "0" is the glyph for pattern 1 in the attribute column; "07" is the sentence number
    // padded to two digits.
    EXPECT_EQ(left, (std::vector<std::string>{"0", "07"}));
}

TEST(PairPaint, BadRangesAndLongSidesDoNotOverrun)
{
    DisplayRig rig;
    std::string longSide;
    for (int i = 0; i < 2000; ++i) longSide += "abcdefghi ";  // 20,000 bytes
    rig.Add("abc", longSide.c_str());
    rig.Add("xyz", "q");
    // Ranges beyond the text, counts above the ten slots.
    const auto rec = Phrases({{2, 1, 30000, 0, 0}, {2, -5, 2, 0, 0}});
    rig.pair.doc.SetPhraseRanges(1, 0, kNNumberSent, rec.data(), 0);
    rig.pair.doc.FlushCurSent();
    DeditNMarks marks;
    marks.orgCount = 40;
    marks.trnCount = 40;
    for (auto& r : marks.ranges) {
        r[0] = 0;
        r[1] = 30000;
    }
    rig.display.SetMarks(1, marks, 0, 0);
    DeditNTermRecord term;
    term.kind = 0;
    term.orgCount = 99;
    term.trnCount = 99;
    // Both halves become 65535, so start and length each lie far outside the text, on top of
    // counts of 99.
    for (auto& r : term.ranges) r = 0xFFFFFFFFu;
    rig.display.SetTermList({term});
    rig.display.SetCaretPos(1, 0, 0, 0);
    rig.Top();
    rig.Paint();
    // With every range out of bounds, the painter still has to draw the row's text.
    EXPECT_FALSE(rig.TextsAt(1).empty());
    // Starts at row 300 of sentence 1. The translation's 20,000 bytes need more than 800 rows at
    // 24 letters each, so the row exists on that side, while the short original ended long before.
    rig.Top(1, 300);
    rig.Paint();
    EXPECT_FALSE(rig.TextsAt(1).empty());
    int32_t x = 0, y = 0;
    // Offset 30000 is past the 20,000 bytes of the translation, and the call must still return 1.
    EXPECT_EQ(rig.display.GetCharPoint(1, 30000, 0, 1, &x, &y), 1);
}

}  // namespace
