/*
 * Drives the painter against a recording surface and reads back the fonts, caret, scroll values
 * and drawing calls it receives. Fonts fix the cell size that later drawing depends on, and
 * drawing works only between OpenDC and CloseDC. Tests clear the recorded calls or counters first
 * where the rig's own setup could have left some.
 */
#include "DisplayFixture.h"

#include <gtest/gtest.h>

namespace {

// One argument is missing at a time, so each of the three checks is proven on its own.
TEST(Paint, InitNeedsOwnerColoursAndSurface)
{
    DisplayRig rig;
    CeditNPaint p;
    EXPECT_EQ(p.Init(nullptr, rig.colours, &rig.surface), -1);
    EXPECT_EQ(p.Init(&rig.editor, nullptr, &rig.surface), -1);
    EXPECT_EQ(p.Init(&rig.editor, rig.colours, nullptr), -1);
}

TEST(Paint, FontsAreNormalisedAndDefineTheCell)
{
    DisplayRig rig;
    LOGFONTA jp, en;
    jp.lfWeight = 700;
    jp.lfItalic = 1;
    en.lfUnderline = 1;
    rig.surface.charWidth = 9;
    rig.surface.metrics[0] = {20, 16, 4};
    rig.surface.metrics[1] = {18, 14, 2};
    rig.editor.redraws = 0;
    ASSERT_EQ(rig.paint.SetFonts(jp, en), 0);
    EXPECT_EQ(rig.surface.fonts[0].lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(rig.surface.fonts[0].lfWeight, FW_NORMAL);
    EXPECT_EQ(rig.surface.fonts[0].lfItalic, 0);
    EXPECT_EQ(rig.surface.fonts[1].lfUnderline, 0);
    EXPECT_EQ(rig.paint.GetCharWidth(), 9);
    // The line takes the height of the taller font, 20 against 18, and without tightening nothing
    // is shifted up.
    EXPECT_EQ(rig.paint.GetLineHeight(), 20);
    EXPECT_EQ(rig.paint.GetLeading(0), 0);
    EXPECT_EQ(rig.editor.redraws, 1);

    // Tightened rows: the taller font less half its leading; a quarter of the leading drawn higher.
    rig.paint.SetCondenseLines(true);
    ASSERT_EQ(rig.paint.SetFonts(jp, en), 0);
    // The taller font is 20 high with a leading of 4, so the row is 20 - 4 / 2 = 18. The shifts
    // are 4 / 4 = 1 and, by integer division, 2 / 4 = 0.
    EXPECT_EQ(rig.paint.GetLineHeight(), 18);
    EXPECT_EQ(rig.paint.GetLeading(0), 1);
    EXPECT_EQ(rig.paint.GetLeading(1), 0);
}

TEST(Paint, CaretFollowsFocusAndNegativeModesRecreateIt)
{
    DisplayRig rig;
    rig.surface.focus = false;
    rig.surface.caretShown = false;
    rig.paint.SetCaret(50, 60, 1);
    EXPECT_FALSE(rig.surface.caretShown);
    // A negative mode shows the caret even though the surface has no focus, where mode 1 just
    // before did not.
    rig.paint.SetCaret(50, 60, -1);
    EXPECT_TRUE(rig.surface.caretShown);
    EXPECT_EQ(rig.surface.caretX, 50);
    EXPECT_EQ(rig.surface.caretHeight, 16);
    rig.surface.focus = true;
    rig.paint.SetCaret(70, 80, 1);
    EXPECT_EQ(rig.surface.caretX, 70);
    EXPECT_EQ(rig.surface.imeX, 70);
    EXPECT_EQ(rig.surface.imeY, 80);
    rig.paint.SetCaret(0, 0, 0);
    EXPECT_FALSE(rig.surface.caretShown);
}

TEST(Paint, ScrollRangeIsDividedBelowThirtyThousand)
{
    DisplayRig rig;
    rig.paint.SetScrollRange(70000, 30000);
    // Dividing 70000 by 2 still gives 35000, so 3 is the smallest divisor that gets below the
    // limit. The position is divided alike, 30000 / 3 = 10000, to stay in proportion.
    EXPECT_EQ(rig.paint.GetScrollDivisor(), 3);
    EXPECT_EQ(rig.surface.scrollMax, 23333);
    EXPECT_EQ(rig.surface.scrollPos, 10000);
    rig.paint.SetScrollRange(1, 0);
    EXPECT_EQ(rig.surface.scrollMax, 2);
}

TEST(Paint, PrimitivesDoNothingOutsideASession)
{
    DisplayRig rig;
    rig.surface.calls.clear();
    rig.paint.DrawColoredText(0, 0, "abc", 3, 1, 0, 0, 0, 0);
    rig.paint.FillPalette(0, 0, 5, 5, 1, 0);
    rig.paint.DrawLockMark(0, 0, 0);
    EXPECT_TRUE(rig.surface.calls.empty());
    rig.surface.canDraw = false;
    EXPECT_EQ(rig.paint.OpenDC(), -1);
}

TEST(Paint, TextColoursUnderlineAndNumbers)
{
    DisplayRig rig;
    ASSERT_EQ(rig.paint.OpenDC(), 1);
    // The second call answers 0 because the session is already open, and the single CloseDC at the
    // end matches the first.
    EXPECT_EQ(rig.paint.OpenDC(), 0);
    rig.surface.calls.clear();
    // Kind 1: text palette on the state palette; a red-and-green underline band first.
    rig.paint.DrawColoredText(10, 20, "ab", 2, 2, 17, 1, 1, 3);
    // Two fills come before the text, so the letters lie on top of the underline band.
    ASSERT_EQ(rig.surface.calls.size(), 3u);
    EXPECT_EQ(rig.surface.calls[0].kind, "fill");
    EXPECT_EQ(rig.surface.calls[0].y, 20 + 13);
    EXPECT_EQ(rig.surface.calls[0].bg, rig.colours->GetBrushColor(9));
    EXPECT_EQ(rig.surface.calls[1].bg, rig.colours->GetBrushColor(8));
    EXPECT_EQ(rig.surface.calls[1].y2 - rig.surface.calls[1].y, 2);
    const auto& t = rig.surface.calls[2];
    EXPECT_EQ(t.text, "ab");
    EXPECT_TRUE(t.bold);
    EXPECT_EQ(t.fg, rig.colours->GetSlot(2));
    EXPECT_EQ(t.bg, rig.colours->GetState(17));
    // Beyond the palettes: black.
    rig.paint.SetColors(200, 40, 0);
    EXPECT_EQ(rig.paint.TextColour(), 0u);
    EXPECT_EQ(rig.paint.BackColour(), 0u);

    rig.surface.calls.clear();
    rig.paint.DrawNumber(100, 4, 7, 2, 17, 0, "%04ld");
    ASSERT_EQ(rig.surface.Of("text").size(), 1u);
    EXPECT_EQ(rig.surface.Of("text")[0].text, "0007");
    // The number is placed from its right edge: four digits of 8 pixels end at 100, which puts the
    // start at 69.
    EXPECT_EQ(rig.surface.Of("text")[0].x, 100 - 4 * 8 + 1);
    EXPECT_EQ(rig.surface.Of("text")[0].fg, rig.colours->GetState(2));
    rig.paint.DrawNumber(100, 4, 12, 99, 17, 1, nullptr);
    EXPECT_EQ(rig.surface.Of("text")[1].fg, rig.colours->GetSlot(151));
    rig.paint.CloseDC();
}

TEST(Paint, MeasuringBuffersGrowToTheLongestText)
{
    DisplayRig rig;
    std::string text(20000, 'x');
    const int32_t* en = nullptr;
    const int32_t* jp = nullptr;
    rig.paint.MeasureWidths(text.c_str(), 20000, &en, &jp);
    // Entries are running totals, so the last one holds the whole width, 160000, which would not
    // fit 16 bits.
    EXPECT_EQ(en[19999], 20000 * 8);
    EXPECT_EQ(jp[0], 8);
}

}  // namespace
