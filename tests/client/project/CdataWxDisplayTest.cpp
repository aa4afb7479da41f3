/*
 * Runs the wx display against a real screen. The wx library is started once for the whole suite,
 * and each test fails at its set-up if that start did not succeed. The tests then ask the display
 * for fonts and measurements, and the last one installs a display as the program's own to see the
 * font defaults use it.
 */
#include "modules/data/DdataSettings.h"
#include "project/CdataWxDisplay.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

namespace {

class CdataWxDisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        int argc = 1;
        char arg0[] = "brennic";
        char* argv[] = {arg0, nullptr};
        wxApp::SetInstance(new wxApp);
        s_started = wxEntryStart(argc, argv);
    }
    static void TearDownTestSuite()
    {
        // Cleanup also deletes the application object, so nothing here frees it.
        if (s_started)
            wxEntryCleanup();
    }
    void SetUp() override { ASSERT_TRUE(s_started) << "no display: run under xvfb-run"; }

    static inline bool s_started = false;
    CdataWxDisplay m_display;
};

// scripts/setup installs the Noto CJK fonts.
TEST_F(CdataWxDisplayTest, FindsInstalledFamiliesOnly)
{
    EXPECT_TRUE(m_display.IsFontFamilyInstalled("Noto Sans CJK JP"));
    EXPECT_FALSE(m_display.IsFontFamilyInstalled("No Such Family 4711"));
}

TEST_F(CdataWxDisplayTest, MakesFontsAndMeasuresTheScreen)
{
    EXPECT_GT(m_display.GetScreenPixelsPerInchY(), 0);
    RECT desktop = m_display.GetDesktopRect();
    EXPECT_GT(desktop.right - desktop.left, 0);
    EXPECT_GT(desktop.bottom - desktop.top, 0);

    LOGFONTA font;
    // A negative height asks for the character height, not the cell height, and must come back
    // unchanged.
    font.lfHeight = -16;
    font.lfWeight = 700;
    font.lfCharSet = 128;
    SetFaceName(font, "Noto Sans CJK JP");
    ASSERT_TRUE(m_display.MakeFont(font));
    EXPECT_STREQ(font.lfFaceName, "Noto Sans CJK JP");
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfHeight, -16);
    EXPECT_EQ(font.lfCharSet, 128);

    LOGFONTA system = m_display.GetSystemFont();
    EXPECT_LT(system.lfHeight, 0);
    EXPECT_NE(system.lfFaceName[0], '\0');
}

// With wx installed, the font defaults are made by the platform: the Japanese font keeps the
// height the screen's resolution gives it.
TEST_F(CdataWxDisplayTest, MakeLogFontUsesTheScreensResolution)
{
    CdataDisplay::Install(std::make_shared<CdataWxDisplay>());
    LOGFONTA font;
    ASSERT_EQ(MakeLogFont(font, "Noto Sans CJK JP", 12), 1);
    // At 96 pixels per inch 12 points are 12 * 96 / 72 = 16 pixels, so the height would be -16.
    EXPECT_EQ(font.lfHeight, -MulDiv(12, m_display.GetScreenPixelsPerInchY(), 72));
    EXPECT_STREQ(font.lfFaceName, "Noto Sans CJK JP");
    // The installed display is shared by the whole process, so it is taken out again.
    CdataDisplay::Install(nullptr);
}

}  // namespace
