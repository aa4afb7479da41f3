/*
 * Checks how CdataAppParam loads, validates and stores the page layout and font for printing, with
 * a fake display standing for the printer and the system font. The tests put defaults and user
 * values in place first and then call started(), because Init() is what reads them. After that
 * they work on the DprintSetting that GetPrintSetting() returns by reference, so a value written
 * there is what the next margin check or save sees.
 */
#include "FakeDisplay.h"
#include "FakeInstallation.h"
#include "modules/settings/RegistryAccessor.h"

namespace {

class CdataAppParamPrintTest : public FakeInstallation {
protected:
    void SetUp() override
    {
        // The base class is set up first. The printer then has 600 dpi and a page of 210 by 297
        // mm, the numbers behind the limits and pixel counts below.
        FakeInstallation::SetUp();
        m_display->printer = DdataPrinterInfo{true, true, 600, 600, 210, 297};
    }
    std::unique_ptr<CdataAppParam> started()
    {
        auto param = std::make_unique<CdataAppParam>(programFolder());
        EXPECT_TRUE(param->Init());
        return param;
    }
    kelmora::RegistryAccessorHKCU printKey() { return kelmora::RegistryAccessorHKCU("Software\\Kelmora\\Mirel-TolmeckV4", "PRINT"); }

    FakeDisplayGuard m_display;
};

// A pair of opposite margins is refused once it reaches 7/10 of the page, the limit itself
// included: 210 * 7 / 10 is 147, and 297 * 7 / 10 is 207.9, cut to 207. Result 1 stands for left
// and right, 2 for top and bottom.
TEST_F(CdataAppParamPrintTest, MarginsMustLeaveMostOfThePage)
{
    auto param = started();
    DprintSetting& print = param->GetPrintSetting();
    struct Case {
        int left, right, top, bottom, result;
    } cases[] = {
        {70, 77, 10, 10, 1},   // 147 mm of a 210 mm page
        {70, 76, 10, 10, 0},   // 146 mm
        {10, 10, 100, 107, 2},  // 207 mm of 297 (limit 207)
        {10, 10, 100, 106, 0},
    };
    for (const Case& c : cases) {
        print.MLEFT = c.left;
        print.MRIGHT = c.right;
        print.MTOP = c.top;
        print.MBOTTOM = c.bottom;
        EXPECT_EQ(param->CheckPrintMargins(), c.result) << c.left << "+" << c.right << ", " << c.top << "+" << c.bottom;
    }
}

TEST_F(CdataAppParamPrintTest, PixelMarginsFollowThePrinterOrThe300DpiFallback)
{
    auto param = started();
    DprintSetting& print = param->GetPrintSetting();
    print.MLEFT = print.MTOP = print.MRIGHT = print.MBOTTOM = 10;
    print.HSP = 5;
    print.FSP = 0;
    EXPECT_EQ(param->CheckPrintMargins(), 0);
    // 10 mm at 600 dpi is 10 * 600 / 25.4 = 236.2, kept as 236, and the header's 5 mm gives 118.
    // At the fallback's 300 dpi the same 10 mm gives 118.
    EXPECT_EQ(print.rcMarginPixels, (RECT{236, 236, 236, 236}));
    EXPECT_EQ(print.nHeaderPixels, 118);

    m_display->printer.measured = false;  // the printer's device context cannot be made
    EXPECT_EQ(param->CheckPrintMargins(), 0);
    EXPECT_EQ(print.rcMarginPixels, (RECT{118, 118, 118, 118}));
    print.MLEFT = 133;  // 7/10 of the fallback's 190 mm
    // With the right margin still 10 the sum is 143: under the 147 allowed on a 210 mm page but
    // over the fallback's 133, so the refusal proves that the narrower page was used.
    EXPECT_EQ(param->CheckPrintMargins(), 1);

    m_display->printer = DdataPrinterInfo{};
    // 20 + 10 mm would pass on either page, so the 3 is not about the margins. The pixels still
    // being 118 shows that neither this call nor the refused one before it stored new ones.
    print.MLEFT = 20;
    EXPECT_EQ(param->CheckPrintMargins(), 3);
    EXPECT_EQ(print.rcMarginPixels, (RECT{118, 118, 118, 118})) << "left alone without a printer";
}

TEST_F(CdataAppParamPrintTest, DefaultsComeFromTheFileAndPicturesNeverFromTheUser)
{
    writeDefaults(std::string(kShippedDefaults)
                  + "[PRINT]\nTYPE=0\nMLEFT=15\nHSTR=&F\nHFDT1=dd.MM.yyyy\nFONTINFO=-20,0,0,0,700,0,0,0,0,0\n"
                    "FONTNAME=IPAGothic\n");
    // The user's HFDT1 has to lose against the file's, while the user's MTOP has to win: both are
    // stored the same way, but only the margin is taken from the registry.
    printKey().SetString("HFDT1", "yy");
    printKey().SetInt("MTOP", 25);
    auto param = started();
    const DprintSetting& print = param->GetPrintSetting();
    EXPECT_EQ(print.TYPE, 0);
    EXPECT_EQ(print.MLEFT, 15);
    EXPECT_EQ(print.MTOP, 25);
    EXPECT_EQ(print.HSTR, "&F");
    EXPECT_EQ(print.FSTR, "||Page: &p/&P");
    EXPECT_EQ(print.HFDT1, "dd.MM.yyyy");
    EXPECT_EQ(print.HFDT2, "ggyy'年'M'月'd'日'");

    // LoadPrintDefault() fills a record of the caller's. The first number of FONTINFO is the
    // height and the fifth the weight; the character set is 128 although no number in the text
    // says so.
    DprintSetting own;
    param->LoadPrintDefault(&own);
    EXPECT_EQ(own.font.lfHeight, -20);
    EXPECT_EQ(own.font.lfWeight, 700);
    EXPECT_EQ(own.font.lfCharSet, 128);
    EXPECT_STREQ(own.font.lfFaceName, "IPAGothic");
}

TEST_F(CdataAppParamPrintTest, StoredFontStartsFromTheSystemFont)
{
    // The system font gets a character set and a face unlike the expected ones, so a field taken
    // from it can be told apart: "Sans" shows only in the last case, where the stored name is
    // empty.
    m_display->systemFont.lfCharSet = 0;
    SetFaceName(m_display->systemFont, "Sans");
    struct Case {
        const char* info;  // null: not stored
        const char* name;
        int32_t height;
        uint8_t charSet;
        const char* face;
    } cases[] = {
        {nullptr, nullptr, -16, 128, "ＭＳ ゴシック"},
        {"-30,0,0,0,400,0,0,0,0,0", nullptr, -30, 128, "ＭＳ ゴシック"},
        {"-30,0,0,0,400,2,0,0,0,0", "Serif", -30, 128, "Serif"},  // the start font's set stays
        {"-30,0,0", "", 0, 128, "Sans"},  // too few numbers, an empty name
    };
    for (const Case& c : cases) {
        // Removes the font of the case before; a null entry has to mean an absent value, not an
        // old one.
        registry::DeleteTree(registry::HKEY_CURRENT_USER, "Software\\Kelmora");
        if (c.info)
            printKey().SetString("FONTINFO", c.info);
        if (c.name)
            printKey().SetString("FONTNAME", c.name);
        auto param = started();
        const LOGFONTA& font = param->GetPrintSetting().font;
        EXPECT_EQ(font.lfHeight, c.height) << (c.info ? c.info : "none");
        EXPECT_EQ(font.lfCharSet, c.charSet) << (c.info ? c.info : "none");
        EXPECT_STREQ(font.lfFaceName, c.face) << (c.info ? c.info : "none");
    }
}

TEST_F(CdataAppParamPrintTest, SavedLayoutComesBackThroughRegistryAndSettingsFile)
{
    DprintSetting saved;
    std::string file = (m_root / "export.ini").string();
    {
        auto param = started();
        DprintSetting& print = param->GetPrintSetting();
        print.TYPE = 1;
        print.MTOP = 11;
        print.MBOTTOM = 12;
        print.MLEFT = 13;
        print.MRIGHT = 14;
        print.SENTNUM = 0;
        print.BORDER = 0;
        print.HSTR = "&T|&p";
        print.FSTR = "";
        print.HSP = 3;
        print.FSP = 4;
        print.HFDT3 = "H";
        print.font.lfCharSet = 0;
        print.font.lfWeight = 700;
        SetFaceName(print.font, "IPAMincho");
        param->SavePrintSetting(file.c_str());
        // The call above wrote the file; Term() is what writes the layout to the registry.
        EXPECT_EQ(param->Term(), 1);
        saved = print;
    }
    saved.HFDT3 = "HH:mm";  // never stored
    // The character set 0 chosen above does not survive the trip either: a reload gives 128.
    saved.font.lfCharSet = 128;
    // The pixel fields are results of the margin check and not what this test is about, so they
    // are copied from saved to let == compare the rest.
    auto reloaded = [&](CdataAppParam& param) {
        DprintSetting print = param.GetPrintSetting();
        print.rcMarginPixels = saved.rcMarginPixels;
        print.nHeaderPixels = saved.nHeaderPixels;
        print.nFooterPixels = saved.nFooterPixels;
        return print;
    };
    EXPECT_EQ(reloaded(*started()), saved);
    // With the registry emptied, the second reload can get the layout from the file alone. The
    // empty FSTR did come back empty from the registry.
    registry::DeleteTree(registry::HKEY_CURRENT_USER, "Software\\Kelmora");
    auto param = started();
    param->LoadPrintSetting(file.c_str());
    DprintSetting fromFile = reloaded(*param);
    fromFile.FSTR = "";  // an empty text in a settings file reads as the default
    EXPECT_EQ(fromFile, saved);
}

}  // namespace
