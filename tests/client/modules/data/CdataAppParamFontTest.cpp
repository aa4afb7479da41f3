/*
 * Checks font and colour settings from their text form up to the stored record. The first tests
 * take the helpers alone: font strings, colour strings, building a font for a screen resolution,
 * and the rounding that this rests on. The fixture's tests then run whole settings objects against
 * a fake display, with values from the built-in defaults, the defaults file, the user's store and
 * an exported file. The fake display must be set up before Init, because the default faces and
 * heights depend on it.
 */
#include "FakeDisplay.h"
#include "FakeInstallation.h"
#include "WholeFile.h"
#include "modules/settings/RegistryAccessor.h"

namespace {

// Fields other than the face keep what LOGFONTA starts with, so two fonts made with the same name
// compare equal. The test of a failed MakeLogFont relies on that.
LOGFONTA fontNamed(const char* face)
{
    LOGFONTA font;
    SetFaceName(font, face);
    return font;
}

// The text to parse, the expected return value and the fields expected afterwards. A height of
// -99, the 7s and the face "Old" are the values set before parsing, so seeing them again means the
// field was left alone.
struct FontStringCase {
    const char* text;
    int result;
    int32_t height;
    uint8_t charSet;
    uint8_t pitchAndFamily;
    std::string face;
};

// The face name counts only after the tenth comma; without one the font keeps its own.
TEST(FontString, ParsesNumbersAndFaceName)
{
    // Missing or unreadable numbers count as 0 and do not stop the parse, so "Arial" alone still
    // returns 1. The character set keeps its low byte: 300 becomes 44. Spaces around the face are
    // trimmed and text after the next comma is dropped. A face of 31 bytes fits, while one of 32
    // leaves no room for the closing zero and gives an empty name.
    const FontStringCase cases[] = {
        {"-16,0,0,0,400,128,3,2,1,49,ＭＳ ゴシック", 1, -16, 128, 49, "ＭＳ ゴシック"},
        {"-16,0,0,0,400,128,3,2,1,49,", 1, -16, 128, 49, "Old"},
        {"-16,0,0,0,400,128,3,2,1,49", 1, -16, 128, 49, "Old"},
        {"Arial", 1, 0, 0, 0, "Old"},
        {"-12,0,0,0,700,300,0,0,0,0,  Arial  ,ignored", 1, -12, 44, 0, "Arial"},
        {"-12,x,0,0,700,0,0,0,0,0,Arial", 1, -12, 0, 0, "Arial"},
        {"-12,0,0,0,700,0,0,0,0,0,1234567890123456789012345678901", 1, -12, 0, 0, "1234567890123456789012345678901"},
        {"-12,0,0,0,700,0,0,0,0,0,12345678901234567890123456789012", 1, -12, 0, 0, ""},
        {"", 0, -99, 7, 7, "Old"},
    };
    for (const FontStringCase& c : cases) {
        LOGFONTA font = fontNamed("Old");
        font.lfHeight = -99;
        font.lfCharSet = 7;
        font.lfPitchAndFamily = 7;
        // Font strings carry no italic flag, so a successful parse clears it. Only the empty
        // string, which returns 0, leaves the 1 in place.
        font.lfItalic = 1;
        EXPECT_EQ(ParseFontString(font, c.text), c.result) << c.text;
        EXPECT_EQ(font.lfHeight, c.height) << c.text;
        EXPECT_EQ(font.lfCharSet, c.charSet) << c.text;
        EXPECT_EQ(font.lfPitchAndFamily, c.pitchAndFamily) << c.text;
        EXPECT_EQ(std::string(font.lfFaceName), c.face) << c.text;
        EXPECT_EQ(font.lfItalic, c.result ? 0 : 1) << c.text;
    }
}

TEST(FontString, FormatsAndReadsBackEveryStoredField)
{
    LOGFONTA font = fontNamed("メイリオ");
    font.lfHeight = -16;
    font.lfWidth = 3;
    font.lfEscapement = 900;
    font.lfOrientation = 900;
    font.lfWeight = 700;
    font.lfCharSet = 128;
    font.lfOutPrecision = 3;
    font.lfClipPrecision = 2;
    font.lfQuality = 1;
    font.lfPitchAndFamily = 249;
    // The ten numbers stand in the order in which the fields are set above, and the face comes
    // last.
    EXPECT_EQ(FormatFontString(font), "-16,3,900,900,700,128,3,2,1,249,メイリオ");
    LOGFONTA back;
    ParseFontString(back, FormatFontString(font));
    EXPECT_EQ(back, font);
}

TEST(ColorString, ReadsThreeNumbersOrGivesBlack)
{
    // Red is the lowest byte, so 255,255,128 is 0x80FFFF. Each part keeps only its low byte, which
    // turns 256,257,258 into 0,1,2. Fewer than three numbers give black.
    const std::pair<const char*, COLORREF> cases[] = {
        {"1,2,3", RGB(1, 2, 3)},    {"255,255,128", 0x80FFFF}, {"256,257,258", RGB(0, 1, 2)},
        {"1,2", 0},                 {"", 0},                   {"red", 0},
    };
    for (const auto& [text, color] : cases)
        EXPECT_EQ(ParseColorString(text), color) << text;
}

TEST(LogFont, IsBuiltAtTheScreenResolutionOrLeftAlone)
{
    FakeDisplayGuard display;
    display->pixelsPerInch = 120;
    LOGFONTA font = fontNamed("Kept");
    EXPECT_EQ(MakeLogFont(font, "Arial", 12), 1);
    // 12 points at 120 pixels per inch are 12 * 120 / 72 = 20 pixels. The sign is negative because
    // LOGFONT uses negative heights for the character height without internal leading.
    EXPECT_EQ(font.lfHeight, -20);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(font.lfCharSet, 128);
    EXPECT_STREQ(font.lfFaceName, "Arial");

    // When the display cannot make the font, the call returns 0 and must not leave a half-filled
    // record behind.
    display->canMakeFonts = false;
    LOGFONTA untouched = fontNamed("Kept");
    EXPECT_EQ(MakeLogFont(untouched, "Arial", 12), 0);
    EXPECT_EQ(untouched, fontNamed("Kept"));
}

TEST(MulDivTest, RoundsHalvesAwayFromZero)
{
    EXPECT_EQ(MulDiv(12, 96, 72), 16);
    // 14 * 96 / 72 is 18.67 and rounds to 19; -1.5 and 1.5 below go to -2 and 2. A zero divisor or
    // a result too large for 32 bits gives -1.
    EXPECT_EQ(MulDiv(14, 96, 72), 19);
    EXPECT_EQ(MulDiv(8, 96, 72), 11);
    EXPECT_EQ(MulDiv(10, 3000, 254), 118);
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(MulDiv(3, 1, 2), 2);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    EXPECT_EQ(MulDiv(0x7FFFFFFF, 4, 1), -1);
}

class CdataAppParamFontTest : public FakeInstallation {
protected:
    // The section is left empty because the calls name it themselves, including nested ones such
    // as FONT\JAPANESE.
    kelmora::RegistryAccessorHKCU productKey() { return kelmora::RegistryAccessorHKCU("Software\\Kelmora\\Mirel-TolmeckV4", ""); }
    FakeDisplayGuard m_display;
};

TEST_F(CdataAppParamFontTest, DefaultsFollowWhetherMeiryoIsInstalled)
{
    {
        m_display->families = {"メイリオ"};
        CdataAppParam param(programFolder());
        ASSERT_TRUE(param.Init());
        const DfontSetting& font = param.GetFontSetting();
        EXPECT_EQ(font.nPointSizeEditor, 12);
        EXPECT_STREQ(font.lfJapanese.lfFaceName, "メイリオ");
        EXPECT_EQ(font.lfJapanese.lfCharSet, 128);
        EXPECT_STREQ(font.lfEuropean.lfFaceName, "Arial");
        EXPECT_EQ(font.lfJapanese.lfHeight, -16);
        EXPECT_EQ(font.lfEuropean.lfHeight, -16);
        EXPECT_EQ(font.lfEuropean.lfWeight, 400);
        EXPECT_STREQ(font.lfTMList.lfFaceName, "メイリオ");
        EXPECT_EQ(font.bCondenseLines, 1);
    }
    CdataDisplay::Install(m_display.display);  // asks again
    m_display->families.clear();
    // Without Meiryo the editor size is 14 points, not 12, so the height becomes 14 * 96 / 72,
    // rounded to 19. The list font has 10 points, which gives 13.
    CdataAppParam param(programFolder());
    ASSERT_TRUE(param.Init());
    const DfontSetting& font = param.GetFontSetting();
    EXPECT_EQ(font.nPointSizeEditor, 14);
    EXPECT_STREQ(font.lfJapanese.lfFaceName, "System");
    EXPECT_EQ(font.lfJapanese.lfHeight, -19);
    EXPECT_STREQ(font.lfTMList.lfFaceName, "ＭＳ Ｐゴシック");
    EXPECT_EQ(font.nPointSizeTMList, 10);
    EXPECT_EQ(font.lfTMList.lfHeight, -13);
    EXPECT_EQ(font.colors[eColorF1], RGB(255, 255, 128));
    EXPECT_EQ(font.colors[eColorSCHR], RGB(0, 0, 160));
    EXPECT_EQ(font.colors[eColorDFWD], RGB(240, 0, 140));
}

TEST_F(CdataAppParamFontTest, DefaultSettingsAndRegistryValuesReachTheRecord)
{
    m_display->describe = [](LOGFONTA& font) { font.lfPitchAndFamily = 34; };  // what the platform reports
    // Sizes and faces in the defaults file replace the built-in ones. The 11 points give a
    // European height of 14.67, rounded to 15, and the unreadable AUTO colour turns black.
    writeDefaults(std::string(kShippedDefaults)
                  + "[FONT]\nPointSize2=11\nCondenseLines=0\n[FONT.EUROPEAN]\nFaceName2=Liberation Serif\n"
                    "[TRANSMEM]\nSRFS=9\nSRFN2=IPAGothic\n[COLOR]\nSTAY=1,2,3\nSCHR=4,5,6\nAUTO=bad\n");
    // The user's 13 wins over the SRFS=9 of the defaults file.
    productKey().SetInt("FONT", "PointSizeTMList", 13);
    // A stored face is a whole font string, so it also sets the height to -20, whatever the point
    // size is.
    productKey().SetString("FONT\\JAPANESE", "FaceName", "-20,0,0,0,700,128,0,0,0,0,IPAMincho");
    productKey().SetInt("COLOR", "F2", 0x123456);
    productKey().SetInt("COLOR", "SCHR", 0x654321);

    CdataAppParam param(programFolder());
    ASSERT_TRUE(param.Init());
    const DfontSetting& font = param.GetFontSetting();
    EXPECT_EQ(font.nPointSizeEditor, 11);
    EXPECT_EQ(font.bCondenseLines, 0);
    EXPECT_STREQ(font.lfEuropean.lfFaceName, "Liberation Serif");
    EXPECT_EQ(font.lfEuropean.lfHeight, -15);
    EXPECT_EQ(font.lfEuropean.lfPitchAndFamily, 34);
    EXPECT_EQ(font.nPointSizeTMList, 13);
    EXPECT_STREQ(font.lfTMList.lfFaceName, "IPAGothic");
    EXPECT_EQ(font.lfJapanese.lfHeight, -20);
    EXPECT_STREQ(font.lfJapanese.lfFaceName, "IPAMincho");
    EXPECT_EQ(font.colors[eColorSTAY], RGB(1, 2, 3));
    EXPECT_EQ(font.colors[eColorAUTO], 0u);
    EXPECT_EQ(font.colors[eColorF2], 0x123456u);
    EXPECT_EQ(font.colors[eColorSCHR], RGB(4, 5, 6));  // the user store's value is ignored
}

TEST_F(CdataAppParamFontTest, SavedFontsComeBackThroughRegistryAndSettingsFile)
{
    DfontSetting saved;
    {
        CdataAppParam param(programFolder());
        ASSERT_TRUE(param.Init());
        DfontSetting& font = param.GetFontSetting();
        // Changing the point size does not rebuild the fonts; the saved strings still carry the
        // height of -19 from the 14 point default.
        font.nPointSizeEditor = 20;
        font.bCondenseLines = 0;
        font.lfEuropean.lfItalic = 1;
        SetFaceName(font.lfEuropean, "DejaVu Sans");
        font.lfTMList.lfWeight = 700;
        for (int i = 0; i < eColorCount; ++i)
            font.colors[i] = RGB(static_cast<uint8_t>(i), 1, 2);
        saved = font;
        param.SaveFontSetting(nullptr);
        param.SaveFontSetting((m_root / "export.ini").string().c_str());
    }
    // The expected record is adjusted for what saving cannot keep, so that the comparisons below
    // can cover the whole of it.
    saved.lfEuropean.lfItalic = 0;  // not part of a font string
    saved.colors[eColorSCHR] = RGB(0, 0, 160);  // never stored
    {
        CdataAppParam param(programFolder());
        ASSERT_TRUE(param.Init());
        EXPECT_EQ(param.GetFontSetting(), saved);
        EXPECT_EQ(productKey().GetString("FONT\\EUROPEAN", "FaceName", ""), "-19,0,0,0,400,0,0,0,0,0,DejaVu Sans");
    }
    registry::DeleteTree(registry::HKEY_CURRENT_USER, "Software\\Kelmora");
    CdataAppParam param(programFolder());
    ASSERT_TRUE(param.Init());
    // With the store deleted the defaults are back, which shows that the match after the load
    // comes from the file.
    EXPECT_NE(param.GetFontSetting(), saved);
    param.LoadFontSetting((m_root / "export.ini").string().c_str());
    EXPECT_EQ(param.GetFontSetting(), saved);
    EXPECT_NE(ReadWholeFile((m_root / "export.ini").string()).find("[FONT\\TMLIST]"), std::string::npos);
}

}  // namespace
