// The main window as a desktop program: a document opened, translated and closed leaves nothing
// on the log a GTK program writes to standard error, Alt and a menu's letter open that menu
// rather than typing into the document, and a menu opens whole, however much it gained since.
#include "modules/cmd/CcmdLinks.h"
#include "modules/data/CdataNClip.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMiroMenus.h"

#include "RunningAppTest.h"
#include "StderrCapture.h"
#include "WxAppTestSession.h"

#include <gtest/gtest.h>
#include <wx/menu.h>

#include <dlfcn.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

class CtaMiroShell : public RunningAppTest {
protected:
    // The file menu of the menu bar the main window shows.
    wxMenu* fileMenu()
    {
        wxMenu* owner = nullptr;
        m_frame->GetMenuBar()->FindItem(CtaMiroMenus::WxId(57601), &owner);
        return owner;
    }
};

TEST_F(CtaMiroShell, OpeningTranslatingAndClosingADocumentLeavesTheLogClean)
{
    const std::filesystem::path data = BRENNIC_ENGINE_DATA;
    if (!std::filesystem::exists(data / "sys"))
        GTEST_SKIP() << "no engine data folder: build the target engine_data";
    RestartWithEngineData(data);
    StderrCapture log(m_home.Root() / "stderr.txt");
    auto* doc = OpenText("fee.txt", "料金を支払う。\n");
    ASSERT_NE(doc, nullptr);
    auto* pane = ReadyPane(doc);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(TranslateFirstSentence(pane, doc));
    doc->Modify(false);
    doc->GetPairDoc()->ClearModified();
    m_frame->RunCommand(57602);
    ASSERT_TRUE(PumpUntil([this] { return m_app->GetDocManager()->GetDocumentsVector().empty(); }));
    EXPECT_EQ(log.Warnings(), "");
}

// Alt+F with the keyboard in the document: the ファイル menu opens, the document stays as it was.
TEST_F(CtaMiroShell, AltAndAMenusLetterOpenTheMenuInsteadOfTyping)
{
    auto* doc = OpenText("alt.txt", "猫が走る。\n");
    ASSERT_NE(doc, nullptr);
    auto* view = ViewOf(doc);
    ASSERT_TRUE(PumpUntil([view] { return wxWindow::FindFocus() == view->GetEdit()->GetWindow(); },
                          std::chrono::seconds(30)));
    wxMenu* opened = nullptr;
    auto onOpen = [&opened](wxMenuEvent& e) {
        // The first: the menu's first item, a sub-menu, opens after it.
        if (!opened)
            opened = e.GetMenu();
        e.Skip();
    };
    m_frame->Bind(wxEVT_MENU_OPEN, onOpen);
    Press('f', wxMOD_ALT);
    const bool open = PumpUntil([&] { return opened != nullptr; }, std::chrono::seconds(30));
    shootFrame(m_frame, "brennic-alt-f.png");
    Press(WXK_ESCAPE);
    m_frame->Unbind(wxEVT_MENU_OPEN, onOpen);
    EXPECT_TRUE(open);
    EXPECT_EQ(opened, fileMenu());
    EXPECT_EQ(SentenceText(doc, 1, 0), "猫が走る。") << "nothing typed";
    EXPECT_EQ(SentenceText(doc, 1, 1), "");
}

// The file menu gains the recent files and the shortcuts' labels after the window is made: when
// it opens, GTK has already sized it, and it shows every item without scrolling.
TEST_F(CtaMiroShell, TheFileMenuOpensWholeWithItsRecentFiles)
{
    using Height = int (*)(void*);
    using Preferred = void (*)(void*, int*, int*);
    const auto allocated = reinterpret_cast<Height>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_height"));
    const auto preferred = reinterpret_cast<Preferred>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_height"));
    ASSERT_TRUE(allocated && preferred) << "a GTK build";
    auto* doc = OpenText("recent.txt", "猫が走る。\n");
    ASSERT_NE(doc, nullptr);
    auto* view = ViewOf(doc);
    ASSERT_TRUE(PumpUntil([view] { return wxWindow::FindFocus() == view->GetEdit()->GetWindow(); },
                          std::chrono::seconds(30)));
    wxMenu* menu = fileMenu();
    ASSERT_NE(menu, nullptr);
    bool shown = false;
    auto onOpen = [&shown](wxMenuEvent& e) {
        shown = true;
        e.Skip();
    };
    m_frame->Bind(wxEVT_MENU_OPEN, onOpen);
    Press('f', wxMOD_ALT);
    ASSERT_TRUE(PumpUntil([&] { return shown && allocated(menu->m_menu) > 1; }, std::chrono::seconds(30)));
    Pump();
    int minimum = 0, natural = 0;
    preferred(menu->m_menu, &minimum, &natural);
    const int height = allocated(menu->m_menu);
    shootFrame(m_frame, "brennic-file-menu.png");
    Press(WXK_ESCAPE);
    m_frame->Unbind(wxEVT_MENU_OPEN, onOpen);
    EXPECT_NE(menu->FindChildItem(CtaMiroMenus::WxId(57616)), nullptr) << "the recent file is listed";
    EXPECT_GE(height, natural) << "the menu scrolls: it was sized before its items came";
}

// The tab of a document says whether it holds unsaved changes: none when opened, a mark once the
// translator types.
TEST_F(CtaMiroShell, ADocumentsTabMarksUnsavedChanges)
{
    auto* doc = OpenText("mark.txt", "猫が走る。\n");
    ASSERT_NE(doc, nullptr);
    auto* view = ViewOf(doc);
    auto* pane = dynamic_cast<CtaMiroEditPane*>(view->GetEdit());
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(PumpUntil([pane] { return wxWindow::FindFocus() == pane; }, std::chrono::seconds(30)));
    wxAuiNotebook* book = m_frame->GetNotebook();
    auto tab = [&] { return book->GetPageText(book->GetPageIndex(view->GetChildFrame())).utf8_string(); };
    EXPECT_EQ(tab(), "mark.jdh");
    pane->SetCaret(1, 0, 1);
    Press('x');
    EXPECT_TRUE(PumpUntil([&] { return tab() == "mark.jdh *"; }, std::chrono::seconds(30))) << tab();
    EXPECT_EQ(SentenceText(doc, 1, 1), "x");
    // A translation or the defined words mark the document through its modified flag: one mark still.
    doc->SetModifiedFlag(true);
    Pump();
    EXPECT_EQ(tab(), "mark.jdh *");
    EXPECT_EQ(view->GetChildFrame()->GetTitle().utf8_string(), "mark.jdh");
    shootFrame(m_frame, "brennic-modified-tab.png");
}

// A program deleted without its exit (a start that failed half-way, a test stopped early) takes
// back the links it installed, so that nothing reaches the deleted program afterwards.
TEST_F(CtaMiroShell, AProgramDeletedWithoutItsExitLeavesNoLinkBehind)
{
    ASSERT_NE(CcmdAppLink::Get(), nullptr);
    IdataNClipboard* desktop = CdataNClip::GetDefaultClipboard();
    wxApp::SetInstance(WxSession::m_base);
    delete m_app;
    m_app = nullptr;
    m_frame = nullptr;
    EXPECT_EQ(CcmdAppLink::Get(), nullptr);
    EXPECT_NE(CdataNClip::GetDefaultClipboard(), desktop) << "the program's desktop clipboard is no longer the default";
    CmsgApi::SetDisplay(nullptr);
}

// Kana left in a translation's English take the room they are drawn in: no stroke of "ねこ" reaches
// into the blank before the next word.
TEST_F(CtaMiroShell, KanaLeftInTheEnglishTakeTheRoomTheyAreDrawnIn)
{
    auto* doc = dynamic_cast<CtaMiroDoc*>(m_frame->NewDocument(1));
    ASSERT_NE(doc, nullptr);
    Pump();
    auto* pane = dynamic_cast<CtaMiroEditPane*>(ViewOf(doc)->GetEdit());
    ASSERT_NE(pane, nullptr);
    doc->GetPairDoc()->SetText(1, 0, Sjis("猫がマットに座った。").c_str(), 1, 0, 1);
    doc->GetPairDoc()->SetText(1, 1, Sjis("The ねこ sat on a mat.").c_str(), 1, 0, 1);
    pane->Refresh();
    Pump();
    // Where the caret stands before a byte offset of the English: "The " is 4 bytes, "ねこ" 4.
    auto at = [&](int32_t offset) {
        pane->SetCaret(1, offset, 1);
        Pump();
        wxPoint point{-1, -1};
        pane->GetCharPoint(1, offset, 1, point.x, point.y);
        return point;
    };
    const wxPoint kana = at(4), blank = at(8), next = at(9);
    ASSERT_LT(kana.x, blank.x);
    ASSERT_LT(blank.x, next.x);
    pane->SetCaret(1, 0, 0);
    Pump();
    const wxImage shot = shoot(pane, "brennic-kana-in-english.png");
    const int height = pane->GetLineHeight();
    int dark = 0;
    for (int x = blank.x + 1; x < next.x - 1; ++x)
        for (int y = blank.y; y < blank.y + height && y < shot.GetHeight(); ++y)
            if (shot.GetRed(x, y) + shot.GetGreen(x, y) + shot.GetBlue(x, y) < 3 * 128)
                ++dark;
    EXPECT_EQ(dark, 0) << "ink in the blank after the kana, between x " << blank.x << " and " << next.x;
}

}  // namespace
