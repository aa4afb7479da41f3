/*
 * Tests the font page with faked lists of faces and sizes, then the real listing with a small
 * fontconfig setup. The page tests fill the model, let the page copy it into fake items, change
 * those items as a user would and read back the samples or the model after OnOK. The listing tests
 * use two installed fonts and two generated bitmap fonts, so their results do not depend on what
 * else the machine has.
 */
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "OptFakeItems.h"
#include "modules/data/CdataDisplay.h"
#include "modules/opt/CoptFontPageEx.h"
#include "notifex/CmsgRecordingDisplay.h"

// fontconfig keeps a small block of its configuration loading alive until exit; it is the
// library's, not ours.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    // LeakSanitizer calls the function by its name and reads this string, so the C linkage, the
    // visibility and the spelling all matter.
    return "leak:libfontconfig.so\n";
}

namespace {

using P = CoptFontPageEx;
// Sizes in points. The fake display gives them for two faces, and the real listing must return
// exactly this list for a scalable face.
const std::vector<int> kStandard{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// A display with a few faces: the Japanese ones list for Shift-JIS, every one for the Western slot.
class FakeFontDisplay : public CdataDisplay {
public:
    std::vector<std::string> ListFontFaces(uint8_t charset) override
    {
        if (charset == SHIFTJIS_CHARSET)
            return {"Noto Sans CJK JP", "ＭＳ ゴシック"};
        return {"Arial", "Noto Sans CJK JP"};
    }
    // A face that is not in the map has no sizes. One test erases an entry to bring this about.
    std::vector<int> ListFontSizes(const std::string& face) override
    {
        auto it = sizes.find(face);
        return it == sizes.end() ? std::vector<int>{} : it->second;
    }
    std::map<std::string, std::vector<int>> sizes{
        {"Noto Sans CJK JP", kStandard}, {"Arial", kStandard}, {"ＭＳ ゴシック", {9, 10, 12}}};
};

class CoptFontPageExTest : public ::testing::Test {
protected:
    // The display is installed before the page asks it for faces, and the model is filled before
    // LoadPageData copies it. OnInitDialog comes last, because it puts the copied values into the
    // attached items.
    void SetUp() override
    {
        CdataDisplay::Install(m_display);
        CoptFontDataEx& data = m_model.m_fontEx.current;
        SetFaceName(data.m_lfJapanese, "Noto Sans CJK JP");
        SetFaceName(data.m_lfEuropean, "Arial");
        data.m_nPointSizeEditor = 11;
        data.m_bCondenseLines = 1;
        SetFaceName(data.m_lfTMList, "Noto Sans CJK JP");
        data.m_nPointSizeTMList = 12;
        SetFaceName(data.m_lfOrgFont, "Noto Sans CJK JP");
        SetFaceName(data.m_lfRubiFont, "ＭＳ ゴシック");
        data.m_nOrgFontSize = 14;
        data.m_nRubiFontSize = 9;
        data.m_nRubiPos = 2;
        SetFaceName(data.m_lfVerifyFont, "Noto Sans CJK JP");
        data.m_nVerifyFontSize = 10;
        // Only here so that a test can see that saving a face and size leaves the other fields of
        // the font alone.
        data.m_lfOrgFont.lfWeight = 700;
        m_page.Wire(m_model);
        // Keeps the last text sent for each sample slot.
        m_page.SetSampleSink([this](int slot, const LOGFONTA&, const std::string& text) {
            m_sampleTexts[slot] = text;
            ++m_repaints;
        });
        m_page.Attach(&m_items);
        m_page.LoadPageData();
        m_page.OnInitDialog();
    }
    // The display is global, so it is taken out again before the next test.
    void TearDown() override { CdataDisplay::Install(nullptr); }

    // Does what picking an entry of a combo does: selection and text change first, then the page
    // gets the command. If the text is not offered, the assertion leaves only this helper and the
    // test itself goes on.
    void choose(int id, const std::string& text)
    {
        const auto& strings = m_items[id].strings;
        const auto it = std::find(strings.begin(), strings.end(), text);
        ASSERT_NE(it, strings.end()) << text;
        m_items[id].selection = static_cast<int>(it - strings.begin());
        m_items[id].text = text;
        m_page.OnCommand(id);
    }

    std::shared_ptr<FakeFontDisplay> m_display = std::make_shared<FakeFontDisplay>();
    // Declared before the page, as are the items, so that both outlive it: members are destroyed
    // in reverse order.
    CoptDataMgr m_model{nullptr};
    FakePageItems m_items;
    P m_page;
    std::map<int, std::string> m_sampleTexts;
    int m_repaints = 0;
};

TEST_F(CoptFontPageExTest, ShowsTheStoredFontsSizesAndSamples)
{
    // Slot n uses the items IDC_FONT + n and IDC_SIZE + n. Slots 0 and 1 are the Japanese and
    // European editor fonts, 3 is the source font, 4 the ruby font and 5 the verify font. Only
    // slot 1 lists the Western faces.
    EXPECT_EQ(m_items[P::IDC_FONT].strings, (std::vector<std::string>{"Noto Sans CJK JP", "ＭＳ ゴシック"}));
    EXPECT_EQ(m_items[P::IDC_FONT + 1].strings, (std::vector<std::string>{"Arial", "Noto Sans CJK JP"}));
    EXPECT_EQ(m_items[P::IDC_FONT + 1].selection, 0);
    EXPECT_EQ(m_items[P::IDC_FONT + 4].selection, 1);
    EXPECT_EQ(m_items[P::IDC_SIZE].text, "11");
    EXPECT_EQ(m_items[P::IDC_SIZE + 4].strings, (std::vector<std::string>{"9", "10", "12"}));
    EXPECT_EQ(m_items[P::IDC_SIZE + 4].text, "9");
    EXPECT_TRUE(m_items[P::IDC_CONDENSE].checked);
    EXPECT_EQ(m_items[P::IDC_RUBI_POS].strings.size(), 4u);
    EXPECT_EQ(m_items[P::IDC_RUBI_POS].selection, 2);
    EXPECT_STREQ(m_page.GetSampleFont(1).lfFaceName, "Arial");
    // 11 * 96 / 72 is 14.67, rounded to 15. The minus sign makes it a character height rather than
    // a cell height.
    EXPECT_EQ(m_page.GetSampleFont(1).lfHeight, -15) << "11 points at 96 pixels per inch";
    // 14 * 96 / 72 is 18.67, rounded to 19.
    EXPECT_EQ(m_page.GetSampleFont(3).lfHeight, -19);
    EXPECT_EQ(m_page.GetSampleFont(3).lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(m_sampleTexts[1], "AaBbYyZz");
    EXPECT_EQ(m_sampleTexts[5], "Aaあぁアァ亜宇");
}

TEST_F(CoptFontPageExTest, EachFontIsStoredWithTheHeightOfItsOwnSize)
{
    // The items are changed without a command, so OnOK itself has to read them.
    m_items[P::IDC_SIZE + 3].text = "20";
    m_items[P::IDC_CONDENSE].checked = false;
    m_items[P::IDC_RUBI_POS].selection = 3;
    m_page.OnOK();
    const CoptFontDataEx& data = m_model.m_fontEx.current;
    EXPECT_EQ(data.m_nOrgFontSize, 20);
    // 20 * 96 / 72 is 26.67, rounded to 27.
    EXPECT_EQ(data.m_lfOrgFont.lfHeight, -27) << "20 points";
    EXPECT_EQ(data.m_lfOrgFont.lfWeight, 700) << "the font's other fields stay";
    EXPECT_EQ(data.m_nRubiFontSize, 9);
    // 9 * 96 / 72 is exactly 12. With the source font's 20 points the height would be -27.
    EXPECT_EQ(data.m_lfRubiFont.lfHeight, -12) << "9 points, not the source font's size";
    EXPECT_STREQ(data.m_lfRubiFont.lfFaceName, "ＭＳ ゴシック");
    EXPECT_EQ(data.m_lfJapanese.lfHeight, -15);
    EXPECT_EQ(data.m_lfEuropean.lfHeight, -15);
    EXPECT_EQ(data.m_bCondenseLines, 0);
    EXPECT_EQ(data.m_nRubiPos, 3);
}

TEST_F(CoptFontPageExTest, TheEditorSizesComeFromTheEditorFontWithFewerSizes)
{
    // The two editor fonts share one size combo. This face has three sizes against sixteen for
    // Arial, so its list is the one shown.
    choose(P::IDC_FONT, "ＭＳ ゴシック");
    EXPECT_EQ(m_items[P::IDC_SIZE].strings, (std::vector<std::string>{"9", "10", "12"}));
    EXPECT_EQ(m_items[P::IDC_SIZE].text, "10") << "the largest size not above the 11 shown";
    // 10 * 96 / 72 is 13.33, rounded to 13.
    EXPECT_EQ(m_page.GetSampleFont(0).lfHeight, -13);
    EXPECT_EQ(m_page.GetSampleFont(1).lfHeight, -13) << "the size changed: both editor samples follow";
    choose(P::IDC_FONT, "Noto Sans CJK JP");
    EXPECT_EQ(m_items[P::IDC_SIZE].strings.size(), kStandard.size());
    // The longer list contains 10, so the size stays there and does not return to the earlier 11.
    EXPECT_EQ(m_items[P::IDC_SIZE].text, "10");

    m_display->sizes.erase("Noto Sans CJK JP");
    choose(P::IDC_FONT + 2, "Noto Sans CJK JP");
    EXPECT_TRUE(m_items[P::IDC_SIZE + 2].strings.empty()) << "a face without sizes leaves its combo empty";
}

TEST_F(CoptFontPageExTest, TheEditorSizeMustBeFromTwoToSeventyTwoToLeave)
{
    // Message boxes go to this recorder instead of the screen. It is global, so it is removed at
    // the end of the test.
    auto display = std::make_shared<CmsgRecordingDisplay>();
    CmsgApi::SetDisplay(display);
    const LOGFONTA before = m_page.GetSampleFont(0);
    struct Case {
        const char* text;
        bool leaves;
    };
    // 1 and 73 lie just outside the range, 2 and 72 on its edges. 99999999999 does not fit a
    // 32-bit integer, and "1a" starts with a digit without being a number. An empty field lets the
    // user leave.
    for (const Case& c : {Case{"1", false}, Case{"73", false}, Case{"99999999999", false}, Case{"1a", false},
                          Case{"", true}, Case{"2", true}, Case{"72", true}}) {
        m_items[P::IDC_SIZE].text = c.text;
        m_page.OnEditorSizeLeft();
        if (!c.leaves) {
            EXPECT_EQ(m_page.GetSampleFont(0), before) << c.text << ": the samples stay";
        }
        EXPECT_EQ(m_page.OnKillActive(), c.leaves) << c.text;
    }
    // One message for each of the four bad texts. OnEditorSizeLeft also sees those texts, so a
    // message from it as well would push the count higher.
    EXPECT_EQ(display->Shown().size(), 4u) << "each refusal is told";
    CmsgApi::SetDisplay(nullptr);
}

TEST_F(CoptFontPageExTest, AStoredFaceThatIsNotOfferedIsKeptOnOK)
{
    // Changed behind the page's back, then shown again with SetPageData. With nothing selected in
    // the combo, OnOK must take that as no choice made and not as an empty face name.
    SetFaceName(m_model.m_fontEx.current.m_lfVerifyFont, "ＭＳ 明朝");
    m_page.SetPageData();
    EXPECT_EQ(m_items[P::IDC_FONT + 5].selection, -1) << "no entry is that face";
    m_page.OnOK();
    EXPECT_STREQ(m_model.m_fontEx.current.m_lfVerifyFont.lfFaceName, "ＭＳ 明朝");
    choose(P::IDC_FONT + 5, "Noto Sans CJK JP");
    m_page.OnOK();
    EXPECT_STREQ(m_model.m_fontEx.current.m_lfVerifyFont.lfFaceName, "Noto Sans CJK JP");
}

TEST_F(CoptFontPageExTest, CondensedLinesFollowTheClick)
{
    // A check box has already changed state when its click is reported, so the item is set before
    // the command is sent. The page must take the state over and not turn it round again.
    m_items[P::IDC_CONDENSE].checked = false;
    m_page.OnCommand(P::IDC_CONDENSE);
    EXPECT_FALSE(m_items[P::IDC_CONDENSE].checked);
    // The working copy follows at once, without waiting for OnOK.
    EXPECT_EQ(m_page.GetWorkData().m_bCondenseLines, 0);
}

// The listing over a fontconfig configuration of the test's own: one Latin face, one CJK face
// file and a bitmap face in two sizes.
class CdataDisplayFontsTest : public ::testing::Test {
protected:
    // Runs once for the suite, because loading a fontconfig setup and building its caches is slow
    // compared with the tests.
    static void SetUpTestSuite()
    {
        namespace fs = std::filesystem;
        s_dir = fs::temp_directory_path() / ("brennic-fonts-" + std::to_string(::getpid()));
        fs::create_directories(s_dir / "fonts");
        // A link can be created even when its target is not installed, so an absent system font
        // shows up only in the expectations of the tests.
        fs::create_symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", s_dir / "fonts/DejaVuSans.ttf");
        fs::create_symlink("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                           s_dir / "fonts/NotoSansCJK-Regular.ttc");
        for (int pixels : {13, 16})
            writeBitmapFont(s_dir / "fonts" / ("tiny" + std::to_string(pixels) + ".bdf"), pixels);
        std::ofstream(s_dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>" << (s_dir / "fonts").string()
                                            << "</dir>\n<cachedir>" << (s_dir / "cache").string() << "</cachedir>\n</fontconfig>\n";
        FcConfig* config = FcConfigCreate();
        const std::string file = (s_dir / "fonts.conf").string();
        ASSERT_TRUE(FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue));
        ASSERT_TRUE(FcConfigBuildFonts(config));
        // The configuration becomes current for the whole process and is kept by a reference of
        // its own, so the local one can be released right after.
        FcConfigSetCurrent(config);
        FcConfigDestroy(config);
    }
    static void TearDownTestSuite()
    {
        // The standard configuration is put back before the folder is removed, so that nothing
        // later works with a setup whose files are gone.
        FcConfig* standard = FcInitLoadConfigAndFonts();
        FcConfigSetCurrent(standard);
        FcConfigDestroy(standard);
        std::filesystem::remove_all(s_dir);
    }
    // A bitmap face "Tiny Bitmap" of one glyph at the pixel size.
    static void writeBitmapFont(const std::filesystem::path& path, int pixels)
    {
        // Writes the font as BDF text. Ascent and descent add up to the pixel size: 13 gives 11
        // and 2.
        std::ofstream out(path);
        out << "STARTFONT 2.1\nFONT -misc-tinybitmap-medium-r-normal--" << pixels << "-" << pixels * 10
            << "-75-75-c-80-iso10646-1\nSIZE " << pixels << " 75 75\nFONTBOUNDINGBOX 8 " << pixels
            << " 0 -2\nSTARTPROPERTIES 6\nFAMILY_NAME \"Tiny Bitmap\"\n"
            << "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nPIXEL_SIZE " << pixels
            << "\nFONT_ASCENT " << pixels - 2 << "\nFONT_DESCENT 2\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\n"
            << "ENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 " << pixels << " 0 -2\nBITMAP\n";
        // The glyph needs as many rows as its bounding box is high, so 13 pixels take 13 rows.
        for (int row = 0; row < pixels; ++row)
            out << "18\n";
        out << "ENDCHAR\nENDFONT\n";
    }

    static std::filesystem::path s_dir;
};

std::filesystem::path CdataDisplayFontsTest::s_dir;

TEST_F(CdataDisplayFontsTest, JapaneseSlotsListOnlyJapaneseFacesTheWesternSlotLatinOnes)
{
    CdataDisplay display;
    const auto japanese = display.ListFontFaces(SHIFTJIS_CHARSET);
    const auto western = display.ListFontFaces(1);
    ASSERT_FALSE(japanese.empty());
    for (const std::string& face : japanese)
        EXPECT_NE(face.find("CJK"), std::string::npos) << face;
    EXPECT_TRUE(std::count(western.begin(), western.end(), "DejaVu Sans")) << "the Latin face";
    EXPECT_TRUE(std::any_of(western.begin(), western.end(),
                            [](const std::string& face) { return face.find("CJK") != std::string::npos; }))
        << "a CJK face covers Latin too";
    EXPECT_TRUE(std::is_sorted(western.begin(), western.end()));
    // adjacent_find sees only neighbouring duplicates, so this check counts on the order proved
    // just above.
    EXPECT_EQ(std::adjacent_find(western.begin(), western.end()), western.end()) << "each face once";
    // Windows marks the vertical-writing variant of a face with a leading @. Neither list may
    // offer such names.
    for (const auto* list : {&japanese, &western})
        for (const std::string& face : *list)
            EXPECT_NE(face[0], '@') << face;
}

TEST_F(CdataDisplayFontsTest, ScalableFacesGiveTheStandardSizesBitmapFacesTheirOwn)
{
    CdataDisplay display;
    EXPECT_EQ(display.ListFontSizes("DejaVu Sans"), kStandard);
    // 13 * 72 / 96 is 9.75, rounded to 10, and 16 * 72 / 96 is exactly 12. Both files have the
    // same family name, so their sizes come back as one sorted list.
    EXPECT_EQ(display.ListFontSizes("Tiny Bitmap"), (std::vector<int>{10, 12})) << "13 and 16 pixels at 96 per inch";
    // An unknown or empty name must give an empty list, not the sizes of some substitute face.
    EXPECT_TRUE(display.ListFontSizes("No Such Face").empty());
    EXPECT_TRUE(display.ListFontSizes("").empty());
}

}  // namespace
