// What a person sees of an opened document: the pair editor's sentences must reach the display,
// not only the editor's own buffer. Every capture here reads the screen (the X server) inside the
// pane's rectangle, so run this binary alone: parallel window tests paint over each other.

#include "project/CtaMiroApp.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroEditPane.h"
#include "project/CtaMiroFileHost.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMiroView.h"

#include "RunningAppTest.h"
#include "WxAppTestSession.h"
#include "modules/data/CdataNBase.h"
#include "modules/edit/CeditNDisplay.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

class CtaMiroScreen : public RunningAppTest {
protected:
    static CtaMiroEditPane* Pane(ItaMiroPane* pane) { return dynamic_cast<CtaMiroEditPane*>(pane); }

    // What the display shows inside a window's client area once everything has painted, read
    // from the X server's root window (the toolkit's own screen context may hand back what it
    // read before); saved as a PNG in the build tree.
    wxImage OnScreen(wxWindow* window, const std::string& name)
    {
        m_frame->Raise();
        for (int i = 0; i < 6; ++i) {
            m_frame->Update();
            Pump();
        }
        const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
        const wxSize size = window->GetClientSize();
        wxImage shot(size);
        const std::vector<unsigned char> rgb = ReadScreenRgb(wxGetX11Display(), origin.x, origin.y, size.x, size.y);
        if (rgb.size() == static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 3)
            std::copy(rgb.begin(), rgb.end(), shot.GetData());
        else
            ADD_FAILURE() << "the screen could not be read";
        const auto folder = std::filesystem::path(BRENNIC_SCREENSHOT_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        shot.SaveFile(wxString::FromUTF8((folder / name).string()), wxBITMAP_TYPE_PNG);
        return shot;
    }
};

// Letters of any colour: black, blue, red. Not the white page, the pale bar beside the numbers nor
// the grey of a scroll bar.
bool Inked(const wxImage& image, int x, int y)
{
    return std::min({image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)}) < 128;
}

// Inked pixels that are not a rule line running down the pane: the letters.
long Ink(const wxImage& image)
{
    long ink = 0;
    for (int x = 0; x < image.GetWidth(); ++x) {
        int column = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            column += Inked(image, x, y) ? 1 : 0;
        if (column < image.GetHeight() / 2)
            ink += column;
    }
    return ink;
}

// Pixels where the screen and the editor's drawing differ visibly.
long Differing(const wxImage& screen, const wxImage& drawn)
{
    long differing = 0;
    const int width = std::min(screen.GetWidth(), drawn.GetWidth());
    const int height = std::min(screen.GetHeight(), drawn.GetHeight());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (std::abs(screen.GetRed(x, y) - drawn.GetRed(x, y)) > 48 ||
                std::abs(screen.GetGreen(x, y) - drawn.GetGreen(x, y)) > 48 ||
                std::abs(screen.GetBlue(x, y) - drawn.GetBlue(x, y)) > 48)
                ++differing;
    return differing;
}

// The pane on the screen holds letters, and they are what the editor drew (a caret's few pixels
// aside).
void ExpectShowsTheEditor(CtaMiroEditPane* pane, const wxImage& screen, const char* when)
{
    EXPECT_GT(Ink(screen), 150) << when << ": the pane on the screen shows the sentences";
    const wxImage drawn = pane->GetWxSurface().GetBitmap().ConvertToImage();
    EXPECT_LT(Differing(screen, drawn), 150) << when << ": the screen shows what the editor drew";
}

void ClickAt(wxWindow* pane, int x, int y)
{
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent click(type);
        click.m_x = x;
        click.m_y = y;
        click.SetEventObject(pane);
        pane->GetEventHandler()->ProcessEvent(click);
    }
}

TEST_F(CtaMiroScreen, AnOpenedTextShowsItsSentencesOnTheScreenAndWhatIsTypedShowsToo)
{
    const auto folder = m_home.Root() / "docs";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "ja.txt", std::ios::binary)
        << "今日は良い天気です。明日は雨が降るでしょう。\n私は本を読みます。\n";
    bool failed = true;
    auto* doc = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile((folder / "ja.txt").string(), &failed));
    ASSERT_NE(doc, nullptr) << m_home.Trace();
    auto* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    auto* pane = Pane(view->GetLower());
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->GetLastSentence(), 3);
    ASSERT_TRUE(pane->IsShownOnScreen());

    const wxImage opened = OnScreen(pane, "screen-opened-text.png");
    ExpectShowsTheEditor(pane, opened, "opened");

    // A click on the first pair's translation side, then typing: what is typed shows on the screen.
    ClickAt(pane, pane->GetClientSize().x * 3 / 4, 12);
    TypeInto(pane, U"Fine weather today.");
    EXPECT_EQ(std::string(doc->GetPairDoc()->GetText(1, 1, 1)), "Fine weather today.");
    const wxImage typed = OnScreen(pane, "screen-typed.png");
    ExpectShowsTheEditor(pane, typed, "typed");
    EXPECT_GT(Ink(typed), Ink(opened) + 100) << "the typed translation shows";

    // Split, both panes show the pairs: the upper one from the start, the lower one as it was.
    view->OnWindowSplit();
    ASSERT_EQ(view->GetPaneMode(), 2);
    auto* upper = Pane(view->GetUpper());
    ASSERT_NE(upper, nullptr);
    ASSERT_TRUE(upper->IsShownOnScreen());
    ExpectShowsTheEditor(upper, OnScreen(upper, "screen-split-upper.png"), "split, upper pane");
    ExpectShowsTheEditor(pane, OnScreen(pane, "screen-split-lower.png"), "split, lower pane");
}

TEST_F(CtaMiroScreen, TheTranslationsOfARunShowOnTheScreen)
{
    const std::filesystem::path data = BRENNIC_ENGINE_DATA;
    if (!std::filesystem::exists(data / "sys"))
        GTEST_SKIP() << "no engine data folder: build the target engine_data";
    RestartWithEngineData(data);
    ASSERT_EQ(m_app->GetEngineAccess().GetResultCode(), 0);

    const auto folder = m_home.Root() / "docs";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "cats.txt", std::ios::binary) << "猫が走る。犬が歩く。\n";
    bool failed = true;
    auto* doc = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile((folder / "cats.txt").string(), &failed));
    ASSERT_NE(doc, nullptr) << m_home.Trace();
    auto* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    auto* pane = Pane(view->GetLower());
    ASSERT_NE(pane, nullptr);
    Pump();
    const wxImage before = OnScreen(pane, "screen-before-run.png");
    ExpectShowsTheEditor(pane, before, "before the run");

    m_frame->RunCommand(36057);  // translate all
    for (int i = 0; i < 400 && pane->IsTrsBusy(); ++i)
        Pump();
    ASSERT_FALSE(pane->IsTrsBusy()) << "the run ended";
    const char* translated = doc->GetPairDoc()->GetText(1, 1, 1);
    ASSERT_TRUE(translated && *translated) << "the engine answered";
    const wxImage after = OnScreen(pane, "screen-translated.png");
    ExpectShowsTheEditor(pane, after, "translated");
    EXPECT_GT(Ink(after), Ink(before) + 100) << "the translations show";
}

// Letters, black or the red of tagged text; not the yellow highlight of a tag nor a row's pale
// background.
bool Dark(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) * 3 + image.GetGreen(x, y) * 6 + image.GetBlue(x, y) < 1000;
}

// Whether any pixel of the columns from..to (inclusive) of a band of rows is dark.
bool InkIn(const wxImage& image, int from, int to, int top, int height)
{
    for (int x = std::max(from, 0); x <= to && x < image.GetWidth(); ++x)
        for (int y = top; y < top + height && y < image.GetHeight(); ++y)
            if (Dark(image, x, y))
                return true;
    return false;
}

// An HTML paragraph whose tagged words end right before the period: the translation keeps the tags
// hidden in the text, and the pane must show every visible character in the cell the display
// measures for it (where the caret goes and a click lands). "file" sets "fi" as one glyph, which
// must not move the characters after it.
TEST_F(CtaMiroScreen, ATranslationWithAnInlineTagShowsEveryCharacterWhereTheCaretGoes)
{
    const std::filesystem::path data = BRENNIC_ENGINE_DATA;
    if (!std::filesystem::exists(data / "sys"))
        GTEST_SKIP() << "no engine data folder: build the target engine_data";
    const auto folder = m_home.Root() / "docs";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "server.html", std::ios::binary)
        << "<!DOCTYPE html>\n<html><head><meta charset=\"UTF-8\"><title>設定</title></head>\n"
           "<body><p>設定ファイルは <b>/etc/server.conf</b> にあります。</p>\n</body></html>\n";
    // The catalogs that HTML is read with, as the built program's folder has them.
    std::filesystem::copy(BRENNIC_DTD_DIR, m_home.Root() / "inst" / "common" / "DTD",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // Opened from the command line; the question before opening is answered JE, OK.
    m_args = {(folder / "server.html").string()};
    m_preOpenAnswer = [](CfilePreOpenTypeModel& model) {
        model.OnJE();
        return model.OnOK();
    };
    RestartWithEngineData(data);
    CtaMiroDoc* doc = nullptr;
    PumpUntil([&] { return (doc = dynamic_cast<CtaMiroDoc*>(m_app->GetDocManager()->GetCurrentDocument())); },
              std::chrono::seconds(60));
    ASSERT_NE(doc, nullptr) << m_home.Trace();
    CtaMiroEditPane* pane = ReadyPane(doc);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(ChooseMenu(36057));  // 翻訳 > すべて翻訳
    ASSERT_TRUE(PumpUntil([&] { return !pane->IsTrsBusy(); })) << "the run ended";

    CdataNBase* pair = doc->GetPairDoc();
    int32_t s = 0;
    for (int32_t i = 1; i <= pair->GetSentCount() && s == 0; ++i)
        if (std::string(pair->GetText(i, 0, 1)).find("<b>") != std::string::npos)
            s = i;
    ASSERT_GT(s, 0);
    ASSERT_NE(std::string(pair->GetText(s, 1, 1)).find("</b>."), std::string::npos)
        << "the period follows the closing tag: " << pair->GetText(s, 1, 1);
    const std::string shown = SentenceText(doc, s, 1);
    ASSERT_EQ(shown.find('<'), std::string::npos) << shown;
    const auto n = static_cast<int32_t>(shown.size());

    CeditNDisplay* display = pane->GetPairEditor()->GetDisplay();
    const int h = pane->GetLineHeight();
    // Where each visible character begins, and where the text ends, on the sentence's first row.
    std::vector<int32_t> x(static_cast<size_t>(n) + 1);
    int32_t top = 0;
    for (int32_t i = 0; i <= n; ++i)
        display->GetCharPoint(s, i, 0, 1, &x[static_cast<size_t>(i)], &top);
    for (int i = 0; i < 6; ++i) {
        pane->Update();
        Pump();
    }
    const wxImage drawn = pane->GetWxSurface().GetBitmap().ConvertToImage();
    OnScreen(pane, "screen-inline-tag.png");
    for (int32_t i = 0; i < n; ++i) {
        const auto at = static_cast<size_t>(i);
        EXPECT_GT(x[at + 1], x[at]) << "character " << i << " '" << shown[at] << "' takes room";
        if (shown[at] == ' ') {
            EXPECT_FALSE(InkIn(drawn, x[at] + 1, x[at + 1] - 2, top, h)) << "no letter stands in blank " << i;
        }
    }
    EXPECT_TRUE(InkIn(drawn, x[static_cast<size_t>(n) - 1], x[static_cast<size_t>(n)], top, h))
        << "the period after the tag is drawn in its cell";
    EXPECT_FALSE(InkIn(drawn, x[static_cast<size_t>(n)] + 2, x[static_cast<size_t>(n)] + 40, top, h))
        << "nothing is drawn past the text's end";

    // A click on the right half of the period puts the caret after it; what is typed there follows
    // the period and is drawn where the display measures it.
    const int32_t period = x[static_cast<size_t>(n) - 1];
    ClickAt(pane, (period + 3 * x[static_cast<size_t>(n)]) / 4, top + h / 2);
    int32_t sentence = 0, offset = 0;
    uint16_t side = 0;
    pane->GetCaret(sentence, offset, side);
    EXPECT_EQ(std::make_tuple(sentence, offset, side), std::make_tuple(s, n, uint16_t{1}));
    TypeInto(pane, U"Z");
    EXPECT_EQ(SentenceText(doc, s, 1), shown + "Z");
    const std::string stored = pair->GetText(s, 1, 1);
    EXPECT_EQ(stored.substr(stored.size() - 6), "</b>.Z");
    for (int i = 0; i < 6; ++i) {
        pane->Update();
        Pump();
    }
    int32_t zEnd = 0, y = 0;
    display->GetCharPoint(s, n + 1, 0, 1, &zEnd, &y);
    EXPECT_EQ(pane->GetWxSurface().GetCaretPoint(), wxPoint(zEnd, top)) << "the caret stands after the typed letter";
    const wxImage typed = pane->GetWxSurface().GetBitmap().ConvertToImage();
    EXPECT_TRUE(InkIn(typed, x[static_cast<size_t>(n)], zEnd, top, h)) << "the typed letter shows after the period";
    EXPECT_FALSE(InkIn(typed, zEnd + 2, zEnd + 40, top, h)) << "and nothing after it";
}

}  // namespace
