#include "project/CtaMiroApp.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMiroMenus.h"
#include "project/CtaMiroFileHost.h"
#include "project/CtaMiroFilePropertyDlg.h"
#include "modules/app/CappServices.h"
#include "project/CtaMiroView.h"
#include "project/CtaMultiDocTemplate.h"
#include "modules/edit/CeditPaneTitleStatic.h"

#include "AppTestHome.h"
#include "RunningAppTest.h"
#include "WxAppTestSession.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataFileType.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/data/CdataNEditLink.h"
#include "modules/docparam/CdataDocParam.h"
#include "codepage/CodePage.h"
#include "modules/frame/CframeTemplates.h"
#include "notifex/CmsgRecordingDisplay.h"
#include "notifex/CtraceApi.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);


class CtaMiroDocWindow : public RunningAppTest {};


std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Sjis(const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, out);
    return out;
}

// The sentences of a document, original side, as UTF-8.
std::vector<std::string> Originals(CtaMiroDoc* doc)
{
    std::vector<std::string> out;
    CdataNBase* pair = doc->GetPairDoc();
    for (int32_t s = 1; s <= pair->GetSentCount(); ++s) {
        char buf[512];
        pair->GetVisibleText(s, 0, buf, sizeof buf, 1);
        std::string utf8;
        codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, buf, utf8);
        out.push_back(utf8);
    }
    return out;
}

TEST_F(CtaMiroDocWindow, AStartThatOpensNoFileBeginsWithTheNewDocumentsTheSettingsName)
{
    auto restart = [this] {
        Stop();
        Start();
        Pump();
    };
    // As shipped: an English-to-Japanese and a Japanese-to-English document, the first in front.
    m_startDocuments = 3;
    restart();
    EXPECT_EQ(m_app->CountDocuments(0), 1);
    EXPECT_EQ(m_app->CountDocuments(1), 1);
    auto* active = dynamic_cast<CtaMiroDoc*>(m_app->GetActiveDoc());
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetDirection(), 0);
    EXPECT_TRUE(active->GetPairDoc()->IsEmpty());
    EXPECT_FALSE(active->IsModified()) << "closing an untouched new document asks nothing";
    shootFrame(m_frame, "brennic-start-without-files.png");

    // Japanese-to-English only; a file that cannot be opened still leaves the start its document.
    m_startDocuments = 2;
    m_args = {(m_home.Root() / "missing.txt").string()};
    restart();
    EXPECT_EQ(m_app->CountDocuments(0), 0);
    EXPECT_EQ(m_app->CountDocuments(1), 1);
    const auto ids = m_recorder->ShownIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), 40220u), ids.end());

    // A file that opens is the start's only window.
    const auto file = m_home.Root() / "start.txt";
    std::ofstream(file, std::ios::binary) << "起動時に開く文です。\n";
    m_args = {file.string()};
    restart();
    const auto docs = m_app->GetDocManager()->GetDocumentsVector();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(Originals(dynamic_cast<CtaMiroDoc*>(docs[0])), std::vector<std::string>{"起動時に開く文です。"});
    m_args.clear();
}

TEST_F(CtaMiroDocWindow, At1024By768TheColumnTitlesSitOverTheColumnsAndEveryStatusPaneIsWhole)
{
    m_frame->SetSize(1024, 768);
    const auto file = m_home.Root() / "columns.txt";
    std::ofstream(file, std::ios::binary) << "列の見出しの下に文が並びます。\n";
    auto* doc = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile(file.string()));
    ASSERT_NE(doc, nullptr);
    Pump();
    auto* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    auto* pane = view->GetEdit();
    ASSERT_NE(pane, nullptr);

    // The strip above the panes is the column title bar, lined up with the pair display's columns.
    auto* title = view->GetPaneTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->IsShown());
    EXPECT_EQ(title->GetRect(), wxRect(0, 0, view->GetViewWindow()->GetClientSize().x, 23));
    const auto parts = title->GetParts();
    ASSERT_EQ(parts.size(), 2u);
    const int left = pane->GetOrgTextLeft();
    EXPECT_EQ(parts[0].x, left + 1);
    EXPECT_EQ(parts[0].width, (pane->GetTextAreaWidth() - left) / 2);
    EXPECT_STREQ(parts[0].caption, "原文");
    EXPECT_STREQ(parts[1].caption, "訳文");
    EXPECT_FALSE(parts[0].english) << "a Japanese-to-English window: Japanese original";
    EXPECT_TRUE(parts[1].english);
    EXPECT_TRUE(parts[0].active) << "the caret stands in the original";
    // Something is drawn there: the captions, not a blank strip. (Painted into a picture of its
    // own: another test's window may cover the screen.)
    wxBitmap picture(title->GetClientSize());
    {
        wxMemoryDC memory(picture);
        title->Draw(memory, title->GetClientSize());
    }
    const wxImage strip = picture.ConvertToImage();
    strip.SaveFile(wxString::FromUTF8(
                       (std::filesystem::path(BRENNIC_SCREENSHOT_DIR) / "screenshots" / "brennic-column-titles.png").string()),
                   wxBITMAP_TYPE_PNG);
    std::set<unsigned long> colours;
    for (int y = 0; y < strip.GetHeight(); ++y)
        for (int x = parts[0].x; x < parts[0].x + parts[0].width && x < strip.GetWidth(); ++x)
            colours.insert((static_cast<unsigned long>(strip.GetRed(x, y)) << 16) |
                           (static_cast<unsigned long>(strip.GetGreen(x, y)) << 8) | strip.GetBlue(x, y));
    EXPECT_GT(colours.size(), 3u);

    // Every status pane holds its widest text whole, inside the bar.
    wxStatusBar* bar = m_frame->GetStatusBar();
    wxClientDC dc(bar);
    dc.SetFont(bar->GetFont());
    const auto& samples = CtaMiroMainFrame::StatusPaneSamples();
    ASSERT_EQ(bar->GetFieldsCount(), static_cast<int>(samples.size()));
    for (int i = 1; i < bar->GetFieldsCount(); ++i) {
        wxRect rect;
        ASSERT_TRUE(bar->GetFieldRect(i, rect));
        EXPECT_GE(rect.width, dc.GetTextExtent(samples[static_cast<size_t>(i)]).x) << samples[static_cast<size_t>(i)];
        EXPECT_LE(rect.GetRight(), bar->GetClientSize().x) << samples[static_cast<size_t>(i)];
    }
    wxRect message;
    ASSERT_TRUE(bar->GetFieldRect(0, message));
    EXPECT_GT(message.width, 200) << "the message pane keeps room";
    shootFrame(m_frame, "brennic-window-1024x768.png");
}

TEST_F(CtaMiroDocWindow, TheColumnTitleBarNamesAConfirmationColumnAndSurvivesANarrowWindow)
{
    auto* title = new CeditPaneTitleStatic(m_frame);
    title->SetSize(0, 0, 600, CeditPaneTitleStatic::kHeight);
    title->SetColumns(180, 40, 3, 2, 2);
    const auto parts = title->GetParts();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_STREQ(parts[2].caption, "確認");
    EXPECT_EQ(parts[2].x, 40 + 1 + 2 * 180);
    EXPECT_EQ((std::vector<bool>{parts[0].english, parts[1].english, parts[2].english}),
              (std::vector<bool>{false, true, false}))
        << "Japanese original, English translation, Japanese confirmation";
    EXPECT_TRUE(parts[2].active);
    // Narrower than the left edge: the parts have no width, and painting still covers the bar.
    title->SetSize(0, 0, 30, CeditPaneTitleStatic::kHeight);
    EXPECT_LE(title->GetPartWidth(), 0);
    wxBitmap picture(30, CeditPaneTitleStatic::kHeight);
    wxMemoryDC memory(picture);
    title->Draw(memory, wxSize(30, CeditPaneTitleStatic::kHeight));
    title->Destroy();
}

TEST_F(CtaMiroDocWindow, JapaneseTextOpensIntoAWindowSavesAsAPairDocumentAndReopensTheSame)
{
    namespace fs = std::filesystem;
    const fs::path folder = m_home.Root() / "docs";
    fs::create_directories(folder);
    const std::string text = "これは日本語の文です。二番目の文もあります。\n翻訳の対象になる三番目の文。\n";
    std::ofstream(folder / "utf8.txt", std::ios::binary) << text;
    std::ofstream(folder / "sjis.txt", std::ios::binary) << Sjis(text);
    const std::vector<std::string> expected = {"これは日本語の文です。", "二番目の文もあります。",
                                               "翻訳の対象になる三番目の文。"};

    bool failed = true;
    auto* doc = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile((folder / "utf8.txt").string(), &failed));
    ASSERT_NE(doc, nullptr) << m_home.Trace();
    EXPECT_FALSE(failed);
    Pump();
    EXPECT_EQ(doc->GetDirection(), 1) << "Japanese text is translated Japanese to English";
    EXPECT_EQ(Originals(doc), expected);
    EXPECT_EQ(doc->GetTitle(), "utf8.jdh");
    EXPECT_FALSE(doc->IsModified());

    auto* sjis = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile((folder / "sjis.txt").string(), &failed));
    ASSERT_NE(sjis, nullptr);
    Pump();
    EXPECT_EQ(Originals(sjis), expected);
    EXPECT_EQ(m_app->GetDocManager()->GetDocumentsVector().size(), 2u);
    shootFrame(m_frame, "brennic-opened-text.png");

    // Saved as a pair document, the window takes the new file's name; reopened it shows the same.
    const fs::path saved = folder / "utf8.jdh";
    ASSERT_TRUE(doc->SaveFile(saved.string(), CdataFileType::kPairDoc));
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_EQ(doc->GetFilename().utf8_string(), saved.string());
    EXPECT_FALSE(doc->IsModified());
    ASSERT_TRUE(doc->Close());
    doc->DeleteAllViews();
    Pump();
    ASSERT_EQ(m_app->GetDocManager()->GetDocumentsVector().size(), 1u);
    auto* back = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile(saved.string(), &failed));
    ASSERT_NE(back, nullptr);
    Pump();
    EXPECT_EQ(Originals(back), expected);
    EXPECT_EQ(back->GetTitle(), "utf8.jdh");
    EXPECT_EQ(m_app->GetDocManager()->GetCurrentDocument(), back) << "the opened window is the active one";
    EXPECT_EQ(m_app->GetDocManager()->GetDocumentsVector().size(), 2u);
    {
        auto* client = m_frame->GetClientWindow();
        ASSERT_NE(ViewOf(back), nullptr);
        EXPECT_EQ(client->GetPage(static_cast<size_t>(client->GetSelection())), ViewOf(back)->GetFrame())
            << "its tab is the selected one";
    }

    // As UTF-8 text too.
    ASSERT_TRUE(back->SaveFile((folder / "out.txt").string(), CdataFileType::kOriginalText, 65001));
    std::ifstream in(folder / "out.txt", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(written.find("二番目の文もあります。"), std::string::npos);
    auto* view = ViewOf(back);
    ASSERT_NE(view, nullptr);
    shoot(view->GetEdit()->GetWindow(), "brennic-reopened-pair-document.png");
    Pump();
    shootFrame(m_frame, "brennic-reopened-window.png");

    // A file that is not there: the message, no window.
    m_recorder->Clear();
    EXPECT_EQ(CtaMiroOpenDocumentFile((folder / "gone.txt").string(), &failed), nullptr);
    EXPECT_TRUE(failed);
    EXPECT_EQ(m_recorder->ShownIds(), std::vector<unsigned>{40220});
}

TEST_F(CtaMiroDocWindow, AnInsertedFileGoesAfterTheCaretSentenceOfTheEditorPane)
{
    namespace fs = std::filesystem;
    const fs::path folder = m_home.Root() / "docs";
    fs::create_directories(folder);
    std::ofstream(folder / "base.txt", std::ios::binary) << "最初の文です。二番目の文です。三番目の文です。\n";
    // The document inserts the Shift-JIS work file the insert command has made of the user's file.
    std::ofstream(folder / "more.txt", std::ios::binary) << Sjis("挿入した文です。\n");

    bool failed = true;
    auto* doc = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile((folder / "base.txt").string(), &failed));
    ASSERT_NE(doc, nullptr) << m_home.Trace();
    Pump();
    ASSERT_EQ(Originals(doc).size(), 3u);
    CdataNEditLink* editor = doc->GetPairDoc()->GetEditor();
    ASSERT_NE(editor, nullptr) << "the view's pane is the document's editor";
    editor->SetCaretPos(1, 0, 0, 0, kNNumberSent);
    Pump();

    CtaMiroDocSettings().SetCurrentFileType(CdataFileType::kText);
    ASSERT_TRUE(doc->InsertDocument((folder / "more.txt").string()));
    Pump();
    EXPECT_EQ(Originals(doc), (std::vector<std::string>{"最初の文です。", "挿入した文です。", "二番目の文です。",
                                                        "三番目の文です。"}));
    EXPECT_TRUE(doc->IsModified());
    auto* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    view->GetEdit()->GetWindow()->Refresh();
    Pump();
    shoot(view->GetEdit()->GetWindow(), "brennic-inserted-at-caret.png");
}

TEST_F(CtaMiroDocWindow, ReconnectingKeepsTheWindowsEngineAndTheStyleFollowsTheSettings)
{
    namespace fs = std::filesystem;
    const fs::path folder = m_home.Root() / "docs";
    fs::create_directories(folder);
    std::ofstream(folder / "a.txt", std::ios::binary) << "文です。\n";
    bool failed = true;
    auto* doc = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile((folder / "a.txt").string(), &failed));
    ASSERT_NE(doc, nullptr) << m_home.Trace();
    Pump();
    auto* frame = ViewOf(doc) ? dynamic_cast<CtaMiroChildFrame*>(ViewOf(doc)->GetFrame()) : nullptr;
    ASSERT_NE(frame, nullptr);

    ASSERT_TRUE(doc->ReconnectEngine());
    CengineAccessBase* kept = frame->GetEngine();
    // The window's next activation is handed the same access back.
    EXPECT_EQ(m_frame->GetEngineAccess().Connect(doc->GetDirection(), frame, 60000), kept);

    ASSERT_NE(frame->GetDocParam(), nullptr);
    ASSERT_TRUE(doc->SyncStyleParam(true));
    EXPECT_EQ(frame->GetDocParam()->GetStyleName(), CtaMiroDocSettings().GetStyleName(doc->GetDirection()));
}

TEST_F(CtaMiroDocWindow, RecentFilesAreListedAndOneThatCannotBeOpenedLeavesTheList)
{
    namespace fs = std::filesystem;
    using CtaMiroMenus::WxId;
    const fs::path folder = m_home.Root() / "docs & more";
    fs::create_directories(folder);
    std::ofstream(folder / "a.txt", std::ios::binary) << "文です。\n";
    bool failed = true;
    auto* doc = CtaMiroOpenDocumentFile((folder / "a.txt").string(), &failed);
    ASSERT_NE(doc, nullptr) << m_home.Trace();
    Pump();
    CappRecentFiles* recent = m_app->GetRecentFiles();
    ASSERT_NE(recent, nullptr);
    ASSERT_FALSE(recent->Files().empty());
    EXPECT_EQ(recent->Files().front(), (folder / "a.txt").string()) << "the opened original";
    recent->Add((folder / "gone.txt").string());

    // The file menu lists them, newest first, above the exit item.
    wxMenuBar* bar = m_frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    wxMenu* file = bar->GetMenu(0);
    m_frame->PrepareMenu(file);
    m_frame->PrepareMenu(file);  // twice: the entries are not doubled
    wxMenuItem* first = file->FindChildItem(WxId(57616));
    wxMenuItem* second = file->FindChildItem(WxId(57617));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(file->FindChildItem(WxId(57618)), nullptr);
    EXPECT_TRUE(first->GetItemLabel().utf8_string().ends_with("gone.txt")) << first->GetItemLabel();
    EXPECT_NE(second->GetItemLabel().utf8_string().find("docs && more/a.txt"), std::string::npos)
        << "an ampersand of the path is no mnemonic";
    size_t separators = 0;
    for (auto* item : file->GetMenuItems())
        separators += item->IsSeparator() ? 1 : 0;
    shootFrame(m_frame, "brennic-recent-files.png");

    // The missing one: its message, and it leaves the list; the other stays.
    m_recorder->Clear();
    m_frame->RunCommand(57616);
    Pump();
    EXPECT_EQ(m_recorder->ShownIds(), std::vector<unsigned>{40220});
    ASSERT_EQ(recent->Files().size(), 1u);
    EXPECT_EQ(recent->Files().front(), (folder / "a.txt").string());
    m_frame->PrepareMenu(file);
    EXPECT_EQ(file->FindChildItem(WxId(57617)), nullptr);
    size_t after = 0;
    for (auto* item : file->GetMenuItems())
        after += item->IsSeparator() ? 1 : 0;
    EXPECT_EQ(after, separators);

    // The remaining entry opens its file again after its window closed.
    ASSERT_TRUE(doc->Close());
    doc->DeleteAllViews();
    Pump();
    ASSERT_TRUE(m_app->GetDocManager()->GetDocumentsVector().empty());
    m_frame->RunCommand(57616);
    Pump();
    ASSERT_EQ(m_app->GetDocManager()->GetDocumentsVector().size(), 1u);
    EXPECT_EQ(Originals(dynamic_cast<CtaMiroDoc*>(m_app->GetDocManager()->GetDocumentsVector()[0])),
              std::vector<std::string>{"文です。"});

    // A name relative to the current folder (a command line's) is listed and kept whole.
    std::ofstream(folder / "b.txt", std::ios::binary) << "二番目です。\n";
    const auto cwd = fs::current_path();
    fs::current_path(folder);
    auto* relative = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile("b.txt", &failed));
    fs::current_path(cwd);
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(recent->Files().front(), (folder / "b.txt").string());
    EXPECT_EQ(relative->GetFilename().utf8_string(), (folder / "b.jdh").string());
}

TEST_F(CtaMiroDocWindow, FilePropertiesShowTheOriginalAndTheCounts)
{
    namespace fs = std::filesystem;
    const fs::path folder = m_home.Root() / "docs";
    fs::create_directories(folder);
    std::ofstream(folder / "a.txt", std::ios::binary) << "最初の文です。二番目の文です。\n";
    bool failed = true;
    auto* doc = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile((folder / "a.txt").string(), &failed));
    ASSERT_NE(doc, nullptr) << m_home.Trace();
    Pump();
    ASSERT_NE(doc->GetCore(), nullptr);
    CtaMiroFilePropertyDlg dialog(m_frame, doc->GetCore()->GetFileDetail());
    dialog.Show();
    Pump();
    EXPECT_EQ(dialog.GetSummaryValue(wxString::FromUTF8("ファイル名")).utf8_string(), "a.jdh(a.txt)");
    EXPECT_EQ(dialog.GetSummaryValue(wxString::FromUTF8("種類")).utf8_string(), "テキストファイル");
    EXPECT_EQ(dialog.GetCountValue(wxString::FromUTF8("文数")), "2");
    shoot(&dialog, "brennic-file-properties.png");
    dialog.Hide();
}

TEST_F(CtaMiroDocWindow, TheBrowserPreviewWritesHtmlInTheWorkFolderAndKeepsTheModifiedState)
{
    namespace fs = std::filesystem;
    const fs::path folder = m_home.Root() / "docs";
    fs::create_directories(folder);
    std::ofstream(folder / "a.txt", std::ios::binary) << "最初の文です。\n";
    bool failed = true;
    auto* doc = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile((folder / "a.txt").string(), &failed));
    ASSERT_NE(doc, nullptr) << m_home.Trace();
    Pump();
    const fs::path work = CtaMiroDocSettings().GetPath().m_strWorkPath;
    std::ofstream(work / "WEB-JE-a.html") << "a file of the user's";
    CappServices::SetOpenerProgram("true");
    EXPECT_TRUE(doc->BrowserPreview());
    CappServices::SetOpenerProgram({});
    EXPECT_FALSE(doc->IsModified()) << "an unmodified document stays unmodified";
    EXPECT_EQ(ReadFile(work / "WEB-JE-a.html"), "a file of the user's");
    const std::string html = ReadFile(work / "WEB-JE-a-1.html");
    EXPECT_NE(html.find(Sjis("最初の文です。")), std::string::npos) << html;
}

}  // namespace
