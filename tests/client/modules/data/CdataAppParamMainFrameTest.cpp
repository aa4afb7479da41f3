/*
 * Checks how the main window's frame settings are worked out from the display and how a stored
 * placement is restored, corrected and saved. The fake display and the defaults are set first,
 * then started() runs Init(), which computes the work area and default window. LoadFrameSetting()
 * then adjusts the placement the caller passes in. Stored values are applied only when the
 * defaults hold Restore=1.
 */
#include "FakeDisplay.h"
#include "FakeInstallation.h"
#include "WholeFile.h"
#include "modules/settings/RegistryAccessor.h"

namespace {

class CdataAppParamMainFrameTest : public FakeInstallation {
protected:
    std::unique_ptr<CdataAppParam> started()
    {
        auto param = std::make_unique<CdataAppParam>(programFolder());
        EXPECT_TRUE(param->Init());
        return param;
    }
    kelmora::RegistryAccessorHKCU frameKey() { return kelmora::RegistryAccessorHKCU("Software\\Kelmora\\Mirel-TolmeckV4", "FRAME"); }
    // Has to be called before started(), since it rewrites the defaults that switch restoring on.
    void restoring() { writeDefaults(std::string(kShippedDefaults) + "[FRAME]\nRestore=1\n"); }
    static WINDOWPLACEMENT placementAt(RECT normal, uint32_t show = SW_SHOWNORMAL)
    {
        WINDOWPLACEMENT placement;
        placement.showCmd = show;
        placement.rcNormalPosition = normal;
        return placement;
    }

    FakeDisplayGuard m_display;
};

TEST_F(CdataAppParamMainFrameTest, TheDefaultWindowAndArrangedSizesScaleWithTheWorkArea)
{
    m_display->desktop = RECT{0, 0, 1920, 1040};
    auto param = started();
    const DframeSetting& frame = param->GetFrameSetting();
    EXPECT_EQ(frame.rcWorkArea, (RECT{0, 0, 1920, 1040}));
    // The default window is 80 percent of the work area: 1920 gives 1536 and 1040 gives 832.
    EXPECT_EQ(frame.rcDefaultNormal, (RECT{0, 0, 1536, 832}));
    EXPECT_EQ(frame.ArrangeWidthSize, 418);
    EXPECT_EQ(frame.ArrangeHeightSize, 232);
    EXPECT_EQ(frame.lfToolBarFont.lfHeight, -11);
    EXPECT_EQ(frame.lfToolBarFont.lfCharSet, 128);
    EXPECT_STREQ(frame.lfToolBarFont.lfFaceName, "MS UI Gothic");
    EXPECT_EQ(frame.NewType, 3);
    EXPECT_EQ(frame.Maximize, 1);
}

TEST_F(CdataAppParamMainFrameTest, TheTaskbarTakesItsSideOfTheDesktop)
{
    // The work area always starts at 0,0, and only its size shrinks. A 40 high taskbar at the top
    // gives the same area as one at the bottom, 1080 - 40 = 1040. An automatically hidden taskbar
    // takes nothing.
    struct Case {
        const char* side;
        RECT taskbar;
        bool autoHide;
        RECT workArea;
    } cases[] = {
        {"bottom", {0, 1040, 1920, 1080}, false, {0, 0, 1920, 1040}},
        {"right", {1860, 0, 1920, 1080}, false, {0, 0, 1860, 1080}},
        {"top", {0, 0, 1920, 40}, false, {0, 0, 1920, 1040}},
        {"left", {0, 0, 60, 1080}, false, {0, 0, 1860, 1080}},
        {"hidden", {0, 1040, 1920, 1080}, true, {0, 0, 1920, 1080}},
    };
    m_display->hasTaskbar = true;
    for (const Case& c : cases) {
        m_display->taskbar = c.taskbar;
        m_display->autoHide = c.autoHide;
        EXPECT_EQ(started()->GetFrameSetting().rcWorkArea, c.workArea) << c.side;
    }
}

TEST_F(CdataAppParamMainFrameTest, WithoutRestoreNothingStoredIsApplied)
{
    frameKey().SetString("Placement", "0,3,0,0,0,0,10,10,500,500");
    frameKey().SetInt("NewType", 1);
    frameKey().SetInt("Maximize", 0);
    auto param = started();
    // The odd left edge and the show value 2 would be easy to correct by mistake; without Restore
    // they must come back unchanged.
    WINDOWPLACEMENT placement = placementAt(RECT{-5, 0, 100, 100}, 2);
    param->LoadFrameSetting(&placement, nullptr);
    EXPECT_EQ(placement, placementAt(RECT{-5, 0, 100, 100}, 2));
    EXPECT_EQ(param->GetFrameSetting().NewType, 3);
    EXPECT_EQ(param->GetFrameSetting().Maximize, 1);
    // This reports that a placement is stored, even though it was not applied.
    EXPECT_TRUE(param->HasFramePlacement());
}

TEST_F(CdataAppParamMainFrameTest, AStoredPlacementIsMadeVisibleAndKeptInsideTheWorkArea)
{
    restoring();
    // This is 80 percent of a 1920 by 1080 work area.
    const RECT fallback{0, 0, 1536, 864};
    // In the stored text the second number is the show command and the last four are the window
    // rectangle. Show values other than maximized become normal. A right edge of 1921 is one too
    // far, so the whole rectangle is replaced. With nothing stored the show value stays 0, but the
    // rectangle is still checked. Text that is no number keeps the passed rectangle, and a short
    // text replaces only left and top.
    struct Case {
        const char* stored;  // null: no Placement value
        WINDOWPLACEMENT passed;
        uint32_t show;
        RECT normal;
    } cases[] = {
        {"0,2,0,0,0,0,10,20,800,600", placementAt(RECT{}), SW_SHOWNORMAL, {10, 20, 800, 600}},
        {"0,3,0,0,0,0,10,20,800,600", placementAt(RECT{}), SW_SHOWMAXIMIZED, {10, 20, 800, 600}},
        {"0,0,0,0,0,0,10,20,1921,600", placementAt(RECT{}), SW_SHOWNORMAL, fallback},
        {nullptr, placementAt(RECT{0, 0, 2000, 100}, 0), 0, fallback},
        {"window", placementAt(RECT{5, 5, 50, 50}, 7), SW_SHOWNORMAL, {5, 5, 50, 50}},
        {"0,1,0,0,0,0,30,40", placementAt(RECT{5, 5, 50, 50}), SW_SHOWNORMAL, {30, 40, 50, 50}},
    };
    for (const Case& c : cases) {
        // Clears the previous row's placement, so that the row without one really finds nothing.
        registry::DeleteTree(registry::HKEY_CURRENT_USER, "Software\\Kelmora");
        if (c.stored)
            frameKey().SetString("Placement", c.stored);
        auto param = started();
        WINDOWPLACEMENT placement = c.passed;
        param->LoadFrameSetting(&placement, nullptr);
        EXPECT_EQ(placement.showCmd, c.show) << (c.stored ? c.stored : "none");
        EXPECT_EQ(placement.rcNormalPosition, c.normal) << (c.stored ? c.stored : "none");
        EXPECT_EQ(param->HasFramePlacement(), c.stored != nullptr);
    }
}

TEST_F(CdataAppParamMainFrameTest, SavedValuesComeBackAndAnExportHoldsOnlyTheDocumentKind)
{
    restoring();
    WINDOWPLACEMENT saved = placementAt(RECT{100, 100, 900, 700}, SW_SHOWMAXIMIZED);
    // Negative coordinates must survive being written as text and read back.
    saved.ptMaxPosition = POINT{-8, -8};
    std::string file = (m_root / "export.ini").string();
    {
        auto param = started();
        DframeSetting& frame = param->GetFrameSetting();
        frame.NewType = 2;
        frame.Maximize = 0;
        frame.ProgressBar = 0;
        frame.TabFlat = 1;
        param->SaveFrameSetting(&saved, nullptr);
        // Changed after the registry save, so the registry keeps 2 and only the file gets 1. The
        // two loads below tell the sources apart by this value.
        frame.NewType = 1;
        param->SaveFrameSetting(nullptr, file.c_str());
    }
    EXPECT_EQ(ReadWholeFile(file), "[FRAME]\nNewType=1\n");
    EXPECT_EQ(frameKey().GetInt("TabFlat", 0), 1);
    auto param = started();
    WINDOWPLACEMENT placement;
    param->LoadFrameSetting(&placement, nullptr);
    EXPECT_EQ(placement, saved);
    EXPECT_EQ(param->GetFrameSetting().NewType, 2);
    EXPECT_EQ(param->GetFrameSetting().Maximize, 0);
    EXPECT_EQ(param->GetFrameSetting().ProgressBar, 0);
    EXPECT_EQ(param->GetFrameSetting().TabFlat, 0) << "read back from the defaults only";
    // A null placement is accepted when only the settings are wanted.
    param->LoadFrameSetting(nullptr, file.c_str());
    EXPECT_EQ(param->GetFrameSetting().NewType, 1);
}

}  // namespace
