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

#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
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

}  // namespace
