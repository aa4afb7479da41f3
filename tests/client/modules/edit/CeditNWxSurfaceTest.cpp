#include "modules/edit/CeditNWxSurface.h"

#include "DisplayFixture.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <string>
#include <vector>

namespace {

class PairDisplayWx : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        int argc = 1;
        char arg0[] = "brennic";
        char* argv[] = {arg0, nullptr};
        wxApp::SetInstance(new wxApp);
        s_started = wxEntryStart(argc, argv);
        if (s_started) wxImage::AddHandler(new wxPNGHandler);
    }
    static void TearDownTestSuite()
    {
        if (s_started) wxEntryCleanup();
    }
    void SetUp() override { ASSERT_TRUE(s_started) << "no display: run under xvfb-run"; }
    static inline bool s_started = false;
};

#define NIHONGO "\x93\xFA\x96\x7B\x8C\xEA"
#define HONYAKU "\x96\x7C\x96\xF3"
#define DESU "\x82\xC5\x82\xB7\x81\x42"

bool Dark(const wxImage& img, int x, int y)
{
    return img.GetRed(x, y) + img.GetGreen(x, y) + img.GetBlue(x, y) < 3 * 110;
}

TEST_F(PairDisplayWx, PaintsASmallDocumentIntoTheBackBuffer)
{
    CtestPairDoc pair;
    pair.Add(NIHONGO "\x82\xCC" HONYAKU DESU, "Japanese translation.");
    pair.Add(HONYAKU "\x82\xF0" "check" DESU, "A second, longer sentence that wraps in the translation column for sure.");
    pair.Add(NIHONGO DESU, "Third.");
    CeditNColor* colours = pair.doc.GetColorTable();
    colours->SetSlot(CeditNColor::kStateBase + 17, RGB(255, 255, 255));
    colours->SetSlot(CeditNColor::kStateBase + 18, RGB(220, 235, 255));

    CtestEditor editor;
    editor.doc = &pair.doc;
    editor.width = 640;
    editor.height = 240;
    CeditNWxSurface surface(nullptr, wxSize(640, 240));
    CeditNPaint paint;
    ASSERT_EQ(paint.Init(&editor, colours, &surface), 0);
    LOGFONTA font;
    font.lfHeight = -14;
    SetFaceName(font, "Noto Sans CJK JP");
    ASSERT_EQ(paint.SetFonts(font, font), 0);
    const int32_t h = paint.GetLineHeight();
    const int32_t w = paint.GetCharWidth();
    ASSERT_GT(h, 8);
    editor.rows = (editor.height - 2 * editor.margin) / h;
    CeditNDispPair display;
    ASSERT_EQ(display.Init(&editor, &paint), 0);
    editor.display = &display;
    display.RecalcLayout(0);
    display.SetTopRow(1, 1);
    display.SetCaretPos(2, 4, 0, 0);
    display.Redraw(0, 1, -1, 6);

    const wxImage img = surface.GetBitmap().ConvertToImage();
    const std::string path = std::string(BRENNIC_BUILD_DIR) + "/pair_display.png";
    ASSERT_TRUE(img.SaveFile(path, wxBITMAP_TYPE_PNG)) << path;

    const int32_t m = editor.margin;
    const int32_t l0 = display.GetOrgTextLeft();
    const int32_t l1 = display.GetTrsTextLeft();
    const auto& rows = display.Rows();
    // Row backgrounds: white for sentence 1, blue for sentence 2 (its rows start after 1's separator).
    int row2 = 0;
    for (int r = 1; r <= editor.rows; ++r)
        if (rows[static_cast<size_t>(r)].sent == 2 && rows[static_cast<size_t>(r)].line == 1) row2 = r;
    ASSERT_GT(row2, 1);
    auto pixel = [&](int x, int y) { return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)); };
    const int yGap1 = (2 - 1) * h + m + h / 2;       // sentence 1's separator row
    const int yGap2 = (row2 - 1) * h + m + h / 2 + h; // a row of sentence 2
    EXPECT_EQ(pixel(l0 + 4, yGap1), wxColour(255, 255, 255));
    EXPECT_EQ(pixel(l1 - 4, yGap2), wxColour(220, 235, 255));

    // Text pixels lie in the text columns, none in their margins.
    int inOrg = 0, inTrn = 0, inMargins = 0;
    for (int y = m; y < editor.rows * h + m; ++y) {
        for (int x = l0 + 2; x < l1 - 1; ++x) {
            if (!Dark(img, x, y)) continue;
            if (x < l0 + m || x >= l1 - m) ++inMargins;
            else ++inOrg;
        }
        for (int x = l1 + 2; x < editor.width; ++x) {
            if (!Dark(img, x, y)) continue;
            if (x < l1 + m) ++inMargins;
            else ++inTrn;
        }
    }
    EXPECT_GT(inOrg, 50);
    EXPECT_GT(inTrn, 50);
    EXPECT_EQ(inMargins, 0);

    // The caret stands where the display says the character is.
    int32_t cx = 0, cy = 0;
    ASSERT_EQ(display.GetCharPoint(2, 4, 0, 0, &cx, &cy), 0);
    EXPECT_TRUE(surface.IsCaretShown());
    EXPECT_EQ(surface.GetCaretPoint(), wxPoint(cx, cy));
    EXPECT_EQ(cy, (row2 - 1) * h + m);
    EXPECT_GT(cx, l0 + m + w);
}

// A window laid out again keeps what the editor drew: at the same size nothing may draw it again
// before the next paint, and a new size shows the old drawing until the editor draws the new one.
TEST_F(PairDisplayWx, ResizingKeepsWhatWasDrawn)
{
    CeditNWxSurface surface(nullptr, wxSize(100, 60));
    ASSERT_TRUE(surface.Begin());
    surface.Fill(10, 10, 20, 20, RGB(0, 0, 0));
    surface.End();
    ASSERT_TRUE(Dark(surface.GetBitmap().ConvertToImage(), 15, 15));

    surface.Resize(wxSize(100, 60));
    EXPECT_TRUE(Dark(surface.GetBitmap().ConvertToImage(), 15, 15)) << "the same size";

    surface.Resize(wxSize(160, 80));
    const wxImage larger = surface.GetBitmap().ConvertToImage();
    EXPECT_EQ(larger.GetSize(), wxSize(160, 80));
    EXPECT_TRUE(Dark(larger, 15, 15)) << "a larger size";
    EXPECT_FALSE(Dark(larger, 150, 70)) << "the new part is blank";

    surface.Resize(wxSize(0, 0));
    EXPECT_EQ(surface.GetBitmap().GetSize(), wxSize(1, 1)) << "a window with no room still has a buffer";
}

// Each character ends where the text up to it ends when measured alone, also after the letters a
// font sets as one glyph ("fi", "ffi", "fl"), and behind markup bytes and Japanese text.
TEST_F(PairDisplayWx, EachCharacterEndsWhereTheTextUpToItEnds)
{
    CeditNWxSurface surface(nullptr, wxSize(100, 60));
    LOGFONTA font;
    font.lfHeight = -13;
    SetFaceName(font, "Sans");
    ASSERT_TRUE(surface.SetFont(1, font));
    for (const std::string text : {"The setup file is in <b>/etc/server.conf</b>.", "office staff find a flaw",
                                   NIHONGO " first " HONYAKU "fine" DESU, "a"}) {
        const auto n = static_cast<int32_t>(text.size());
        std::vector<int32_t> ends(text.size());
        surface.MeasureAdvances(1, text.data(), n, ends.data());
        for (int32_t i = 0; i < n; ++i) {
            const bool lead = (static_cast<uint8_t>(text[i]) & 0x80) != 0;
            const int32_t last = lead ? i + 1 : i;  // both bytes of a Japanese character carry its end
            std::vector<int32_t> alone(static_cast<size_t>(last) + 1);
            surface.MeasureAdvances(1, text.data(), last + 1, alone.data());
            EXPECT_NEAR(ends[static_cast<size_t>(last)], alone.back(), 2) << text << " up to byte " << last;
            if (i > 0) {
                EXPECT_GE(ends[static_cast<size_t>(i)], ends[static_cast<size_t>(i) - 1]) << text << " at byte " << i;
            }
            i = last;
        }
    }
}

}  // namespace
