/*
 * Checks the colour table: its default palette, the slots given to attribute codes, and the
 * desktop colours it takes over. A new code set through SetColor with 1 first takes the next free
 * entry of the code table, and entry n belongs to slot 10 + n unless the code has a fixed index.
 * Init comes before a table is used, and the grey flag is set before Init.
 */
#include "modules/data/CeditNColor.h"

#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

TEST(CeditNColor, StartsWithTheDefaultPalette)
{
    CeditNColor c;
    ASSERT_EQ(c.Init(), 0);
    EXPECT_EQ(c.GetSlot(0), RGB(0, 0, 255));
    EXPECT_EQ(c.GetSlot(2), RGB(128, 0, 0));
    EXPECT_EQ(c.GetSlot(127), RGB(0, 128, 128));
    EXPECT_EQ(c.GetBackground(1), RGB(255, 255, 128));
    EXPECT_EQ(c.GetBackground(12), 0u) << "beyond the palette is black";
    EXPECT_EQ(c.GetState(6), RGB(15, 139, 240));
    EXPECT_EQ(c.GetSlot(148), RGB(192, 192, 192));
    EXPECT_EQ(c.GetPenColor(0), RGB(192, 192, 192));
    EXPECT_EQ(c.GetBrushColor(8), RGB(0, 240, 0));
    CeditNColor grey;
    grey.SetGreyFlag(0);
    grey.Init();
    EXPECT_EQ(grey.GetSlot(148), RGB(128, 128, 128));
}

TEST(CeditNColor, ColourIndexOfAttributeCodes)
{
    CeditNColor c;
    c.Init();
    // 40 is the sixth code set, so it holds entry 5 and gets index 15. The other five use up
    // entries 0 to 4 but answer with fixed indexes, such as 8 for 1260.
    for (uint16_t code : {0, 1, 2, 9, 1260, 40}) ASSERT_EQ(c.SetColor(1, code, RGB(1, 2, 3)), 1);
    struct Case
    {
        int16_t code, index;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {9, 9}, {1260, 8}, {40, 15}, {41, 0}};
    for (const auto& k : cases) EXPECT_EQ(c.GetColorIndex(k.code), k.index) << k.code;
}

TEST(CeditNColor, CodeTableReusesEntriesAndRefusesTheHundredNineteenth)
{
    CeditNColor c;
    c.Init();
    ASSERT_EQ(c.SetColor(1, 500, RGB(9, 9, 9)), 1);
    ASSERT_EQ(c.SetColor(1, 500, RGB(8, 8, 8)), 1);
    EXPECT_EQ(c.GetColorIndex(500), 10);
    EXPECT_EQ(c.GetSlot(10), RGB(8, 8, 8));
    // Code 500 and the 117 codes from 601 to 717 fill the 118 entries, slots 10 to 127; 999 finds
    // no room.
    for (uint16_t code = 1; code < 118; ++code) ASSERT_EQ(c.SetColor(1, static_cast<uint16_t>(600 + code), 0), 1);
    EXPECT_EQ(c.SetColor(1, 999, RGB(7, 7, 7)), -1);
    EXPECT_EQ(c.GetColorIndex(999), 0);
    const uint16_t* table = c.GetCodeTable();
    EXPECT_EQ(table[0], 500 | 0x1000);
    EXPECT_EQ(table[118], 0);
}

TEST(CeditNColor, SettingTheLearnedColourResetsTheCodedSlotsButKeepsTheCodes)
{
    CeditNColor c;
    c.Init();
    c.SetColor(1, 77, RGB(1, 1, 1));
    ASSERT_EQ(c.SetColor(0, 2, RGB(5, 5, 5)), 1);
    EXPECT_EQ(c.GetSlot(10), c.GetSlot(0));
    EXPECT_EQ(c.GetColorIndex(77), 10);
    EXPECT_EQ(c.GetCodeTable()[0], 77) << "the set-since-reset bit is cleared";
    // Unlike the reset that SetColor(0, ...) caused, this one drops the codes too, so 77 falls
    // back to index 0.
    c.ResetCodeColors(1);
    EXPECT_EQ(c.GetColorIndex(77), 0);
}

TEST(CeditNColor, ACodeWithBitFifteenIsRefusedWithTheSignal)
{
    CeditNColor c;
    c.Init();
    CmsgScopedRecorder rec;
    // 0 means a refused code, as against -1 for a full table.
    EXPECT_EQ(c.SetColor(1, 0x8001, 0), 0);
    ASSERT_EQ(rec->Shown().size(), 1u);
    EXPECT_EQ(rec->Shown()[0].type, 0x2000u);
    EXPECT_EQ(rec->Shown()[0].id, 0u);
}

TEST(CeditNColor, ATableMadeAfterTheDesktopColoursAreSetHoldsThem)
{
    const DeditNSysColors before = CeditNColor::GetDesktopColors();
    DeditNSysColors desktop;
    desktop.crWindowText = RGB(10, 20, 30);
    desktop.crWindow = RGB(40, 50, 60);
    desktop.crHighlight = RGB(70, 80, 90);
    desktop.crGrayText = RGB(1, 1, 1);
    CeditNColor::SetDesktopColors(desktop);
    CeditNColor c;
    c.Init();
    // Put back before the checks, since the desktop colours are shared with other tests; c keeps
    // the ones it was filled with.
    CeditNColor::SetDesktopColors(before);
    EXPECT_EQ(c.GetSlot(1), RGB(10, 20, 30)) << "ordinary text";
    EXPECT_EQ(c.GetBackground(0), RGB(40, 50, 60));
    EXPECT_EQ(c.GetBackground(7), RGB(70, 80, 90));
    EXPECT_EQ(c.GetPenColor(6), RGB(1, 1, 1));
    CeditNColor later;
    later.Init();
    EXPECT_EQ(later.GetSlot(1), before.crWindowText);
}
