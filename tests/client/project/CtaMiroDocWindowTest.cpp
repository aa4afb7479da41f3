/*
 * Runs the whole program in the test process and drives its document windows: a test writes input
 * files under the test home, opens them through the program's own calls, commands or menus, and
 * compares the document, its window and the files it wrote. Pump lets queued window work happen
 * between a step and its check. Start reads m_args, m_startDocuments and m_preOpenAnswer, so tests
 * set them before it. Answers to message boxes are queued in m_recorder before the command that
 * asks. Modal dialogs are served by hooks, timers or CallAfter, because the opening call does not
 * return until they end.
 */
#include "modules/defword/CdefwordMgr.h"
#include "modules/assist/CdefwordSetupDlg.h"
#include "modules/defword/CdefwordTables.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroChildFrameHtml.h"
#include "project/CtaMiroDoc.h"
#include "modules/doc/CdocMethods.h"
#include "modules/data/CdataMLang.h"
#include "project/CfileCustomDlg.h"
#include "project/CfilePreOpenTypeDlg.h"
#include "project/CtaMiroEditPane.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMiroMenus.h"
#include "project/CtaMiroFileHost.h"
#include "project/CfilePrintPageSetupDlg.h"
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
#include "modules/data/CdataNotifexMessages.h"
#include "modules/data/DdataFileEnv.h"
#include "modules/data/CdataNDefs.h"
#include "modules/data/CdataNEditLink.h"
#include "modules/docparam/CdataDocParam.h"
#include "modules/docparam/CdataDocParamJE.h"
#include "codepage/CodePage.h"
#include "modules/frame/CframeTemplates.h"
#include "notifex/CmsgRecordingDisplay.h"
#include "notifex/CtraceApi.h"

#include <gtest/gtest.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/testing.h>
#include <wx/statusbr.h>
#include <wx/listctrl.h>
#include <wx/timer.h>
#include <wx/webview.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// googletest takes ownership of the environment. Registering it in a namespace-scope initializer
// makes it known before the tests are run, which is when environments are set up.
const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);


// Adds a single helper to the base fixture, from which the tests take m_app, m_frame, m_home and
// m_recorder. A test that restarts or ends the program changes what these refer to: the exit test
// sets m_frame to null once the main window is gone.
class CtaMiroDocWindow : public RunningAppTest {
protected:
    // Types a translation into a sentence as a user does: the document's lower pane takes the
    // keyboard, the caret goes to the sentence and the keys come. Null when there is no such pane.
    CtaMiroEditPane* TypeTranslation(CtaMiroDoc* doc, int32_t sentence, const std::u32string& english)
    {
        // A document without a view, and a lower pane of another type, both end in the null
        // return, which the calling tests assert on.
        auto* view = ViewOf(doc);
        auto* pane = view ? dynamic_cast<CtaMiroEditPane*>(view->GetLower()) : nullptr;
        if (!pane)
            return nullptr;
        // The order matters: the pane is made active before the caret is placed and the keys are
        // sent. The last argument of SetCaret picks the translation side, the same 1 with which
        // SentenceText and GetText read the typed text back.
        pane->Activate();
        pane->SetCaret(sentence, 0, 1);
        TypeInto(pane, english);
        Pump();
        return pane;
    }
};


// Reads the bytes unconverted, so callers can search for Shift-JIS or UTF-8 text as it was
// written. A file that cannot be opened gives an empty string, which makes a later comparison fail
// instead of stopping the test here.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The sentences of a document, original side, as UTF-8.
std::vector<std::string> Originals(CtaMiroDoc* doc)
{
    // Sentences are numbered from 1 up to and including the count, while the result is an ordinary
    // vector: sentence 1 lands in out[0]. An empty document gives an empty vector.
    std::vector<std::string> out;
    CdataNBase* pair = doc->GetPairDoc();
    for (int32_t s = 1; s <= pair->GetSentCount(); ++s) {
        char buf[512];
        // Side 0 is the original. The text arrives in Shift-JIS and is converted so that tests can
        // compare it with their UTF-8 literals: 最初の文です。 takes 14 bytes in the buffer and 21 in the
        // result. The sentences of the tests stay far below the 512 bytes offered.
        pair->GetVisibleText(s, 0, buf, sizeof buf, 1);
        std::string utf8;
        codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, buf, utf8);
        out.push_back(utf8);
    }
    return out;
}

// Three starts are compared: with 3 the program makes one document of direction 0 and one of
// direction 1, with 2 just the one of direction 1, and with a readable file on the command line no
// new document at all.
TEST_F(CtaMiroDocWindow, AStartThatOpensNoFileBeginsWithTheNewDocumentsTheSettingsName)
{
    // The settings below take effect in Start, so the running program has to be stopped first.
    // Pointers of the earlier run, such as active further down, are not used after a restart.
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
    // The file is named but not written, so opening it fails during the start; the document count
    // then shows that the failure did not use up the new document.
    m_args = {(m_home.Root() / "missing.txt").string()};
    restart();
    EXPECT_EQ(m_app->CountDocuments(0), 0);
    EXPECT_EQ(m_app->CountDocuments(1), 1);
    // The list is searched instead of compared whole, so other messages shown during the start do
    // not fail the test. 40220 is the message of a file that cannot be opened, as the tests of
    // missing files below also expect.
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
    // The size is set before the file is opened, so the new window is laid out within the small
    // frame from the beginning.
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
    // Stops here when the bar has another number of parts, because the lines below index parts[0]
    // and parts[1] directly.
    ASSERT_EQ(parts.size(), 2u);
    // The title parts are derived from the editing pane's own measures. With a text left edge of
    // 40 and a text area 800 wide, the first part would start at 41 and be (800 - 40) / 2 = 380
    // wide.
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
        // The inner block ends the memory DC's life before the bitmap is read: a bitmap should not
        // be converted while it is still selected into a DC.
        wxMemoryDC memory(picture);
        title->Draw(memory, title->GetClientSize());
    }
    const wxImage strip = picture.ConvertToImage();
    strip.SaveFile(wxString::FromUTF8(
                       (std::filesystem::path(BRENNIC_SCREENSHOT_DIR) / "screenshots" / "brennic-column-titles.png").string()),
                   wxBITMAP_TYPE_PNG);
    // Gathers the distinct colours inside the first part, packing red, green and blue into one
    // number, so (18, 52, 86) becomes 0x123456. The loop is bounded by the part and by the image,
    // since reading a pixel outside the image is an error. A strip without a caption would hold
    // very few colours; more than three show that text was drawn.
    std::set<unsigned long> colours;
    for (int y = 0; y < strip.GetHeight(); ++y)
        for (int x = parts[0].x; x < parts[0].x + parts[0].width && x < strip.GetWidth(); ++x)
            colours.insert((static_cast<unsigned long>(strip.GetRed(x, y)) << 16) |
                           (static_cast<unsigned long>(strip.GetGreen(x, y)) << 8) | strip.GetBlue(x, y));
    EXPECT_GT(colours.size(), 3u);

    // Every status pane holds its widest text whole, inside the bar.
    wxStatusBar* bar = m_frame->GetStatusBar();
    wxClientDC dc(bar);
    // The texts have to be measured in the status bar's font; the DC's own font could give other
    // widths and make the comparison meaningless.
    dc.SetFont(bar->GetFont());
    const auto& samples = CtaMiroMainFrame::StatusPaneSamples();
    // Field i is compared with sample i, so the two counts must agree before the loop indexes the
    // samples. The loop starts at 1 because field 0 is the message field, which has no fixed
    // widest text and is checked afterwards for a width above 200.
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

// Exercises the title bar by itself, without a document, so that the column values can be given
// directly, including a width no text fits into.
TEST_F(CtaMiroDocWindow, TheColumnTitleBarNamesAConfirmationColumnAndSurvivesANarrowWindow)
{
    auto* title = new CeditPaneTitleStatic(m_frame);
    title->SetSize(0, 0, 600, CeditPaneTitleStatic::kHeight);
    // As the checks show, a part is 180 wide, the left edge is 40 and there are 3 parts, with the
    // third one active. That part therefore starts at 40 + 1 + 2 * 180 = 401.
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
    // The bar is now 30 wide and the left edge still 40, so nothing remains to divide among the
    // parts. The width may come out as zero or negative, and Draw has to cope with it.
    EXPECT_LE(title->GetPartWidth(), 0);
    wxBitmap picture(30, CeditPaneTitleStatic::kHeight);
    // Declared after the bitmap, the DC is destroyed before it and releases it in time.
    wxMemoryDC memory(picture);
    title->Draw(memory, wxSize(30, CeditPaneTitleStatic::kHeight));
    // The bar is a child of the main frame and would otherwise stay in it until the frame goes.
    // wxWidgets windows are taken away with Destroy, not with delete.
    title->Destroy();
}

// A round trip through two source encodings and two saved forms. The first window is closed in
// between, so the sentences compared after reopening have come from the disk and not from the
// document still in memory.
TEST_F(CtaMiroDocWindow, JapaneseTextOpensIntoAWindowSavesAsAPairDocumentAndReopensTheSame)
{
    namespace fs = std::filesystem;
    const fs::path folder = m_home.Root() / "docs";
    fs::create_directories(folder);
    // Two lines but three sentences: the first line holds two that are split at the full stop, the
    // second holds one. The same text is written in UTF-8 and in Shift-JIS, and the open call is
    // not told which is which.
    const std::string text = "これは日本語の文です。二番目の文もあります。\n翻訳の対象になる三番目の文。\n";
    std::ofstream(folder / "utf8.txt", std::ios::binary) << text;
    std::ofstream(folder / "sjis.txt", std::ios::binary) << Sjis(text);
    const std::vector<std::string> expected = {"これは日本語の文です。", "二番目の文もあります。",
                                               "翻訳の対象になる三番目の文。"};

    // Starts as true so that the expectation below proves the call has set it to false.
    bool failed = true;
    auto* doc = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile((folder / "utf8.txt").string(), &failed));
    ASSERT_NE(doc, nullptr) << m_home.Trace();
    EXPECT_FALSE(failed);
    Pump();
    EXPECT_EQ(doc->GetDirection(), 1) << "Japanese text is translated Japanese to English";
    EXPECT_EQ(Originals(doc), expected);
    // The title has the pair document's extension although nothing has been saved yet, and the
    // document does not count as modified.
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
    // Closing takes two steps in the wxWidgets document framework: Close settles whether the
    // document may go, and DeleteAllViews removes its views, with the last of which the document
    // itself is deleted. The pointer must not be used after that. The Shift-JIS document stays
    // open, hence the count of 1.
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
        // Being the current document and having the selected tab are separate states, one in the
        // document manager and one in the notebook, so both are checked.
        auto* client = m_frame->GetClientWindow();
        ASSERT_NE(ViewOf(back), nullptr);
        EXPECT_EQ(client->GetPage(static_cast<size_t>(client->GetSelection())), ViewOf(back)->GetFrame())
            << "its tab is the selected one";
    }

    // As UTF-8 text too.
    ASSERT_TRUE(back->SaveFile((folder / "out.txt").string(), CdataFileType::kOriginalText, 65001));
    std::ifstream in(folder / "out.txt", std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function named written instead of a string.
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(written.find("二番目の文もあります。"), std::string::npos);
    auto* view = ViewOf(back);
    ASSERT_NE(view, nullptr);
    shoot(view->GetEdit()->GetWindow(), "brennic-reopened-pair-document.png");
    Pump();
    shootFrame(m_frame, "brennic-reopened-window.png");

    // A file that is not there: the message, no window.
    m_recorder->Clear();
    // Exact equality is asked of the messages here: the recorder was cleared just before, so the
    // list holds what this one attempt showed, and a second message for the same failure would be
    // noticed.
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
    // The insert position is taken from the editor pane linked to the pair data, so the test needs
    // that link before it can place the caret.
    CdataNEditLink* editor = doc->GetPairDoc()->GetEditor();
    ASSERT_NE(editor, nullptr) << "the view's pane is the document's editor";
    editor->SetCaretPos(1, 0, 0, 0, kNNumberSent);
    Pump();

    // InsertDocument is given nothing but a path; the kind of file is set in the settings
    // beforehand.
    CtaMiroDocSettings().SetCurrentFileType(CdataFileType::kText);
    ASSERT_TRUE(doc->InsertDocument((folder / "more.txt").string()));
    Pump();
    // The caret stood in sentence 1, so the new sentence becomes number 2, and the former
    // sentences 2 and 3 move to 3 and 4.
    EXPECT_EQ(Originals(doc), (std::vector<std::string>{"最初の文です。", "挿入した文です。", "二番目の文です。",
                                                        "三番目の文です。"}));
    EXPECT_TRUE(doc->IsModified());
    auto* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    view->GetEdit()->GetWindow()->Refresh();
    Pump();
    shoot(view->GetEdit()->GetWindow(), "brennic-inserted-at-caret.png");
}

// Two documents are open and the later one is current. The close goes through the method object of
// the earlier one, so an implementation that closed the current window would remove the wrong
// document.
TEST_F(CtaMiroDocWindow, AScriptsCloseClosesItsOwnDocumentsWindowNotTheActiveOne)
{
    namespace fs = std::filesystem;
    const fs::path folder = m_home.Root() / "docs";
    fs::create_directories(folder);
    std::ofstream(folder / "first.txt", std::ios::binary) << "最初の文書です。\n";
    std::ofstream(folder / "second.txt", std::ios::binary) << "二番目の文書です。\n";
    bool failed = true;
    auto* first = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile((folder / "first.txt").string(), &failed));
    ASSERT_NE(first, nullptr) << m_home.Trace();
    auto* second = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile((folder / "second.txt").string(), &failed));
    ASSERT_NE(second, nullptr) << m_home.Trace();
    Pump();
    ASSERT_EQ(m_app->GetDocManager()->GetCurrentDocument(), second);
    // An unmodified document closes without the question to save, which would otherwise need a
    // queued answer.
    first->Modify(false);

    ASSERT_NE(first->GetMethods(), nullptr);
    EXPECT_GE(first->GetMethods()->GetSentCount(), 1);
    first->GetMethods()->Close();
    Pump();
    // After the close, first is no longer touched; the survivor is identified by comparing
    // pointers with second.
    const auto docs = m_app->GetDocManager()->GetDocumentsVector();
    EXPECT_EQ(docs.size(), 1u);
    EXPECT_TRUE(std::find(docs.begin(), docs.end(), second) != docs.end()) << "the active window stays";
}

TEST_F(CtaMiroDocWindow, TheOpenDialogsAnswersOpenTheFileAndSaveAsPairTextWritesItsPage)
{
    namespace fs = std::filesystem;
    const fs::path folder = m_home.Root() / "docs";
    fs::create_directories(folder);
    std::ofstream(folder / "letter.txt", std::ios::binary) << "これは日本語の文です。二番目の文もあります。\n";
    // The hooks are static and their lambdas refer to this test's locals. A failed ASSERT leaves
    // the test at once, and the destructor still takes the hooks off, so a later test cannot call
    // into variables that no longer exist.
    struct Dhooks {
        ~Dhooks()
        {
            CfileCustomOpenDlg::SetAnswerHook({});
            CfilePreOpenTypeDlg::SetAnswerHook({});
        }
    } hooks;
    int asked = 0;
    // Counts the calls of the second question. The count has to stay 0, because the open dialog's
    // answer already holds what is needed.
    CfilePreOpenTypeDlg::SetAnswerHook([&](CfilePreOpenTypeModel&) {
        ++asked;
        return false;
    });
    std::vector<std::string> titles;
    // Stands in for the user: it fills the dialog's model, path and filter and returns true as OK
    // does. The titles collected here and in the save hook are compared at the end, which also
    // shows that both dialogs came once and in this order.
    CfileCustomOpenDlg::SetAnswerHook([&](CfileCustomOpenModel& model, std::string& path, int& filterIndex) {
        titles.push_back(model.GetTitle());
        // No direction chosen: the file tells it, and nothing more is asked.
        model.m_encodings.Select(CdataMLang::GetCodePageIndex(65001));
        path = (folder / "letter.txt").string();
        filterIndex = 1;
        return true;
    });
    CtaMiroRunOpenCommand(m_frame);
    Pump();
    EXPECT_EQ(asked, 0) << "the open dialog asked already";
    auto* doc = dynamic_cast<CtaMiroDoc*>(m_app->GetDocManager()->GetCurrentDocument());
    ASSERT_NE(doc, nullptr) << m_home.Trace();
    EXPECT_EQ(doc->GetDirection(), 1);
    EXPECT_EQ(Originals(doc), (std::vector<std::string>{"これは日本語の文です。", "二番目の文もあります。"}));
    int idx = 0;
    std::string dir;
    // Both the variable and the default passed are 0, so reading 1 proves that the open command
    // stored the filter chosen in the hook.
    CtaMiroDocSettings().GetDialogInt("FileOpen", "Idx", idx, 0);
    CtaMiroDocSettings().GetDialogString("FileOpen", "Dir", dir, "");
    EXPECT_EQ(idx, 1);
    EXPECT_EQ(dir, folder.string()) << "the next open starts here";

    // Save as pair text, the name typed without extension.
    CfileCustomOpenDlg::SetAnswerHook([&](CfileCustomOpenModel& model, std::string& path, int& filterIndex) {
        titles.push_back(model.GetTitle());
        model.m_bOutAppChecked = false;
        path = (folder / "saved").string();
        filterIndex = 2;
        return true;
    });
    ASSERT_TRUE(doc->SaveAs());
    // The hook gave the name without an extension, so the expected one is built from the file
    // type's own rule for pair text. Had the name been written as typed, the file would not be
    // found here.
    const fs::path saved = folder / ("saved" + CdataFileType::GetSaveFileExt(0, 1, CdataFileType::kPairText, false));
    EXPECT_TRUE(fs::exists(saved)) << saved;
    const fs::path page = fs::path(CtaMiroDocSettings().GetPath().m_strWorkPath) / "tra_view_je.html";
    ASSERT_TRUE(fs::exists(page)) << page;
    std::ifstream in(page, std::ios::binary);
    // The page is searched for the final file name, extension included, so a title made from the
    // name as typed would not pass.
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(html.find(saved.filename().string()), std::string::npos) << "titled with the chosen name";
    EXPECT_EQ(titles, (std::vector<std::string>{"開く", "名前を付けて保存"}));
    // Leaves the document unmodified, so that closing it afterwards asks nothing.
    doc->Modify(false);
}

// ファイル > 名前を付けて保存 and Enter in the chooser save a new document where the last save went,
// and a document read from a file beside that file, under its own name.
TEST_F(CtaMiroDocWindow, SaveAsOfAnOpenedFileOffersItsFolderAndName)
{
    namespace fs = std::filesystem;
    const fs::path folder = m_home.Root() / "papers";
    const fs::path elsewhere = m_home.Root() / "elsewhere";
    fs::create_directories(folder);
    fs::create_directories(elsewhere);
    // The remembered folder is deliberately not the one holding memo.txt: the new document has to
    // follow this setting, and the opened one has to ignore it.
    CtaMiroDocSettings().SetDialogString("FileSaveAs", "Dir", elsewhere.string());
    std::ofstream(folder / "memo.txt", std::ios::binary) << "メモの文です。\n";

    // The toolkit's chooser is no window of wx: Enter goes to it through the display, as the
    // user's key would, until the menu command returns.
    auto saveAsWithEnter = [this] {
        // ChooseMenu does not return while the chooser is open, but timers still fire in the
        // chooser's loop. The timer repeats, so an Enter sent before the chooser was ready is
        // followed by another. It is stopped as soon as the command returns, or the next Enter
        // would go into the document window.
        wxTimer press;
        press.Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxUIActionSimulator().Char(WXK_RETURN); });
        press.Start(1500);
        const bool chosen = ChooseMenu(57604);
        press.Stop();
        Pump();
        return chosen;
    };
    auto* fresh = dynamic_cast<CtaMiroDoc*>(m_frame->NewDocument(1));
    ASSERT_NE(fresh, nullptr);
    Pump();
    ASSERT_TRUE(saveAsWithEnter());
    EXPECT_EQ(fs::path(fresh->GetFilename().utf8_string()).parent_path(), elsewhere)
        << "a new document goes where the last save went";

    bool failed = true;
    auto* doc = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile((folder / "memo.txt").string(), &failed));
    ASSERT_NE(doc, nullptr) << m_home.Trace();
    Pump();
    ASSERT_TRUE(saveAsWithEnter());
    // memo.txt was read from papers, so the save has to give papers/memo.jdh. The last check makes
    // sure that no copy went to the remembered folder.
    EXPECT_TRUE(fs::exists(folder / "memo.jdh")) << "beside the opened file";
    EXPECT_EQ(fs::path(doc->GetFilename().utf8_string()), folder / "memo.jdh");
    EXPECT_FALSE(fs::exists(elsewhere / "memo.jdh"));
}

// ファイル > 開く with a path typed into the chooser opens that file in its own direction and
// encoding, not in those of the file the chooser selected by itself when it showed the folder; a
// direction the user picks after that selection stays.
TEST_F(CtaMiroDocWindow, AFileTypedIntoTheOpenChooserOpensInItsOwnDirection)
{
    namespace fs = std::filesystem;
    const fs::path folder = m_home.Root() / "mixed";
    fs::create_directories(folder);
    const fs::path memo = folder / "a-memo.txt";
    // The two files differ in language and in encoding, so settings carried over from the first
    // would show in the sentences or in the direction of the second.
    std::ofstream(memo, std::ios::binary) << Sjis("これは日本語の文です。\n");
    const fs::path page = folder / "b-notes.txt";
    std::ofstream(page, std::ios::binary) << "Download the program first. Then run the file.\n";
    struct Dhooks {
        ~Dhooks() { CfileCustomOpenDlg::SetAnswerHook({}); }
    } hooks;
    // The chooser selects the folder's first file as it shows (the panel examines it); the user
    // then types the page's path, and perhaps picks a direction, before OK.
    auto openTyped = [&](int pickedDirection) {
        // A pickedDirection below 0 means that the user picks nothing. The order in the hook is
        // the point of the test: the model first examines the memo, then takes the pick if there
        // is one, and the path of the other file comes last.
        CfileCustomOpenDlg::SetAnswerHook([&](CfileCustomOpenModel& model, std::string& path, int& filterIndex) {
            CdataNotifexMessages messages;
            DdataFileEnv env = MakeFileEnv(CtaMiroDocSettings(), &messages);
            model.OnSelectionChanged(env, nullptr, memo.string(), 1);
            if (pickedDirection >= 0)
                model.OnDirection(pickedDirection);
            path = page.string();
            filterIndex = 1;
            return true;
        });
        // An expectation and not an assertion, because googletest's ASSERT macros return without a
        // value and cannot stand in a function that returns a pointer.
        EXPECT_TRUE(ChooseMenu(57601));
        Pump();
        return dynamic_cast<CtaMiroDoc*>(m_app->GetDocManager()->GetCurrentDocument());
    };
    CtaMiroDoc* doc = openTyped(-1);
    ASSERT_NE(doc, nullptr) << m_home.Trace();
    EXPECT_EQ(Originals(doc), (std::vector<std::string>{"Download the program first.", "Then run the file."}));
    EXPECT_EQ(doc->GetDirection(), 0) << "English is translated English to Japanese";
    // The first window is closed before the same page is opened again, so the document found
    // afterwards can be no other than the new one.
    ASSERT_TRUE(doc->Close());
    doc->DeleteAllViews();
    Pump();

    // The page is still English, and by itself it would open with direction 0 as above. A result
    // of 1 can therefore come only from the pick.
    doc = openTyped(1);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetDirection(), 1) << "the user's own choice";
    doc->Modify(false);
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
    // Taken after the reconnection, so it is the access that the frame now holds. The Connect call
    // below is made for the same direction and frame and has to return this very pointer, not an
    // equal new object.
    CengineAccessBase* kept = frame->GetEngine();
    // The window's next activation is handed the same access back.
    EXPECT_EQ(m_frame->GetEngineAccess().Connect(doc->GetDirection(), frame, 60000), kept);

    ASSERT_NE(frame->GetDocParam(), nullptr);
    // The style is compared with the settings' style for the document's own direction, since the
    // name is looked up per direction.
    ASSERT_TRUE(doc->SyncStyleParam(true));
    EXPECT_EQ(frame->GetDocParam()->GetStyleName(), CtaMiroDocSettings().GetStyleName(doc->GetDirection()));
}

TEST_F(CtaMiroDocWindow, RecentFilesAreListedAndOneThatCannotBeOpenedLeavesTheList)
{
    namespace fs = std::filesystem;
    using CtaMiroMenus::WxId;
    // The folder name contains an ampersand, which a menu label would take as the mark of a
    // shortcut letter; the label check below needs it.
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
    // Adds a file that was never created. The newest goes to the front, so the list is now
    // gone.txt, a.txt: command 57616 stands for the missing file, 57617 for the real one, and
    // 57618 has no entry.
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
    // Counted now and again after the list has shrunk, because rebuilding the entries must not
    // leave a separator behind or take one away.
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
    // The menu is brought up to date when it is prepared, not when the list changes, so it has to
    // be prepared again before its items are checked. The item pointers found earlier are not used
    // after this.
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
    // The same command number now opens the other file: with gone.txt out of the list, a.txt has
    // moved up to the first place.
    m_frame->RunCommand(57616);
    Pump();
    ASSERT_EQ(m_app->GetDocManager()->GetDocumentsVector().size(), 1u);
    EXPECT_EQ(Originals(dynamic_cast<CtaMiroDoc*>(m_app->GetDocManager()->GetDocumentsVector()[0])),
              std::vector<std::string>{"文です。"});

    // A name relative to the current folder (a command line's) is listed and kept whole.
    std::ofstream(folder / "b.txt", std::ios::binary) << "二番目です。\n";
    // The current folder belongs to the whole process. It is put back directly after the open and
    // before the assertion, which could leave the test early. The checks below then run in another
    // folder and pass only if the full path was formed during the open.
    const auto cwd = fs::current_path();
    fs::current_path(folder);
    auto* relative = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile("b.txt", &failed));
    fs::current_path(cwd);
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(recent->Files().front(), (folder / "b.txt").string());
    EXPECT_EQ(relative->GetFilename().utf8_string(), (folder / "b.jdh").string());
}

// The document has not been saved, so its name line shows the pair document's name with the file
// it was read from in brackets. The single line of text holds two sentences, which the count has
// to give.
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

TEST_F(CtaMiroDocWindow, ThePageSetupEditsThePrintSettings)
{
    CdataAppParam& settings = *m_app->GetAppParam();
    // The starting value 2 shows as the pair form being chosen, and choosing the original form has
    // to store 0. The expectations after the dialog compare against these changed values, not the
    // ones set here.
    settings.GetPrintSetting().TYPE = 2;
    settings.GetPrintSetting().HSTR = "&T";
    CfilePrintPageSetupDlg dialog(m_frame, settings);
    bool ran = false;
    // ShowModal blocks, so the work is queued beforehand and runs inside the dialog's own loop.
    // The flag tells a dialog that ended by itself from one that this code has served.
    dialog.CallAfter([&] {
        ran = true;
        auto* pairs = wxDynamicCast(dialog.FindWindow(6330), wxRadioButton);
        auto* original = wxDynamicCast(dialog.FindWindow(6331), wxRadioButton);
        ASSERT_TRUE(pairs && original);
        EXPECT_TRUE(pairs->GetValue());
        EXPECT_TRUE(dialog.FindWindow(6657)->IsEnabled());
        original->SetValue(true);
        // Setting a radio button from code sends no event in wxWidgets, so the click is sent by
        // hand. Without it the dialog would not hear of the change and would leave the sentence
        // number box enabled.
        wxCommandEvent click(wxEVT_RADIOBUTTON, 6331);
        click.SetEventObject(original);
        original->GetEventHandler()->ProcessEvent(click);
        EXPECT_FALSE(dialog.FindWindow(6657)->IsEnabled()) << "sentence numbers are for the pair form only";
        auto* header = wxDynamicCast(dialog.FindWindow(6333), wxTextCtrl);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->GetValue(), "&T");
        header->SetValue("Title &T");
        EXPECT_TRUE(original->GetValue());
        shootFrame(&dialog, "brennic-page-setup.png");
        // If OK is refused, the dialog is ended with another result, so the test fails at the
        // ShowModal check instead of waiting for ever.
        if (!dialog.PressOk()) dialog.EndModal(wxID_ABORT);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(ran);
    EXPECT_EQ(settings.GetPrintSetting().TYPE, 0);
    EXPECT_EQ(settings.GetPrintSetting().HSTR, "Title &T");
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
    // Occupies the name the preview would take first. The preview has to leave this file alone and
    // write WEB-JE-a-1.html instead.
    std::ofstream(work / "WEB-JE-a.html") << "a file of the user's";
    // The command named true ends at once with success, so no outside browser starts during the
    // test. The setting is shared by the program and is emptied again right after the preview.
    CappServices::SetOpenerProgram("true");
    EXPECT_TRUE(doc->BrowserPreview());
    CappServices::SetOpenerProgram({});
    EXPECT_FALSE(doc->IsModified()) << "an unmodified document stays unmodified";
    EXPECT_EQ(ReadFile(work / "WEB-JE-a.html"), "a file of the user's");
    const std::string html = ReadFile(work / "WEB-JE-a-1.html");
    // The page is written in Shift-JIS, so the sentence is searched for in those bytes.
    EXPECT_NE(html.find(Sjis("最初の文です。")), std::string::npos) << html;
    // Without a web view on the machine there is no window to look into; the checks of the written
    // file above have been made by then.
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
        return;
    // The preview shows in a web-search window of the program.
    CtaMiroChildFrameHtml* web = nullptr;
    for (wxWindow* child : m_frame->GetClientWindow()->GetChildren())
        if (auto* found = dynamic_cast<CtaMiroChildFrameHtml*>(child))
            web = found;
    ASSERT_NE(web, nullptr);
    // The page loads while events are handled, so its text appears at some later moment. The wait
    // is limited to 400 rounds, and the expectation after it decides whether the text came.
    for (int i = 0; i < 400 && web->GetView()->GetPageText().find("最初の文です。") == std::string::npos; ++i)
        Pump();
    EXPECT_NE(web->GetView()->GetPageText().find("最初の文です。"), std::string::npos) << web->GetView()->GetPageText();
    EXPECT_NE(web->GetView()->GetBrowser()->GetCurrentURL().Find("WEB-JE-a-1.html"), wxNOT_FOUND);
    shootFrame(m_frame, "browser-preview.png");
}

}  // namespace

namespace {

// The messages a user has to answer or read in a box: not the status line's.
std::vector<std::string> Boxes(const CmsgRecordingDisplay& recorder)
{
    // Status messages are recorded along with the boxes. Leaving them out lets a test count
    // questions without depending on what the status line reports meanwhile.
    std::vector<std::string> out;
    for (const auto& request : recorder.Shown())
        if (request.kind() != CmsgType::kStatus)
            out.push_back(request.text);
    return out;
}

// Converts the text and nothing more: a byte order mark is not added, so the UTF-16 cases below
// put their own in front.
std::string Encode(unsigned codePage, const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codePage, utf8, out);
    return out;
}

}  // namespace

// A new translator's path: each kind of file, named on the command line, opens into its own window
// with its sentences; chosen through the open command it opens again, saves as a pair document and
// as UTF-8 text, and the pair document opens again with the same sentences.
TEST_F(CtaMiroDocWindow, EachKindOfFileOpensByCommandLineAndOpenCommandAndSavesAsPairDocumentAndText)
{
    namespace fs = std::filesystem;
    const fs::path folder = m_home.Root() / "trial";
    fs::create_directories(folder);
    const std::string ja = "これは日本語の文です。二番目の文もあります。\n";
    const std::vector<std::string> jaSentences = {"これは日本語の文です。", "二番目の文もあります。"};
    const std::string en = "This is a pen. The cat sat on the mat.\n";
    const std::vector<std::string> enSentences = {"This is a pen.", "The cat sat on the mat."};
    struct Dcase {
        const char* name;
        std::string bytes;
        std::vector<std::string> originals;
        int direction;
    };
    // The Japanese cases share one text, so a difference between them can come only from the
    // encoding. In the two pair files the translation follows the original, and just the originals
    // are compared: a translation taken for a sentence of its own would give four entries instead
    // of two.
    const std::vector<Dcase> cases = {
        {"sjis.txt", Sjis(ja), jaSentences, 1},
        {"utf8.txt", ja, jaSentences, 1},
        {"utf8bom.txt", "\xEF\xBB\xBF" + ja, jaSentences, 1},
        {"utf16le.txt", "\xFF\xFE" + Encode(codepage::kUTF16LE, ja), jaSentences, 1},
        {"utf16be.txt", "\xFE\xFF" + Encode(codepage::kUTF16BE, ja), jaSentences, 1},
        {"eucjp.txt", Encode(codepage::kEUCJP, ja), jaSentences, 1},
        {"english.txt", en, enSentences, 0},
        {"pairs.txt", "--/\r\nこれは日本語の文です。\r\nThis is Japanese.\r\n--/\r\n二番目の文もあります。\r\nThere is a second.\r\n",
         jaSentences, 1},
        {"pairs-csv.csv", "\"これは日本語の文です。\",\"This is Japanese.\"\n\"二番目の文もあります。\",\"There is a second.\"\n",
         jaSentences, 1},
    };
    m_args.clear();
    for (const auto& c : cases) {
        std::ofstream(folder / c.name, std::ios::binary) << c.bytes;
        m_args.push_back((folder / c.name).string());
    }
    // The fixture has already started the program without these files, so it is stopped and
    // started again with the new command line.
    Stop();
    Start();
    // The files are opened one after another while events are handled, so a single round would not
    // be enough for the nine of them.
    for (int i = 0; i < 20; ++i)
        Pump();
    {
        // Keyed by the name without extension, because an opened file takes the extension of a
        // pair document: utf8.txt is found as utf8. The names in the table differ in that part as
        // well, so no document hides another.
        std::map<std::string, CtaMiroDoc*> byName;
        for (auto* d : m_app->GetDocManager()->GetDocumentsVector())
            if (auto* miro = dynamic_cast<CtaMiroDoc*>(d))
                byName[fs::path(miro->GetFilename().utf8_string()).stem().string()] = miro;
        EXPECT_EQ(byName.size(), cases.size()) << ::testing::PrintToString(Boxes(*m_recorder));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string("command line: ") + c.name);
            // Looking up a missing name in the map gives a null pointer, which the next line
            // reports under this case's trace.
            auto* doc = byName[fs::path(c.name).stem().string()];
            ASSERT_NE(doc, nullptr);
            EXPECT_EQ(Originals(doc), c.originals);
            EXPECT_EQ(doc->GetDirection(), c.direction);
        }
        shootFrame(m_frame, "brennic-trial-command-line.png");
        // GetDocumentsVector returns a vector of its own, so the loop stays valid while the
        // documents are deleted from the manager.
        for (auto* d : m_app->GetDocManager()->GetDocumentsVector()) {
            ASSERT_TRUE(d->Close());
            d->DeleteAllViews();
        }
        Pump();
        EXPECT_EQ(m_frame->GetClientWindow()->GetPageCount(), 0u) << "the closed windows leave";
    }
    EXPECT_TRUE(Boxes(*m_recorder).empty()) << ::testing::PrintToString(Boxes(*m_recorder));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_recorder->Clear();
        // The same arguments are passed for the Japanese and the English files, so the direction
        // expected below has to come from the content.
        auto* doc = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenChosenFile((folder / c.name).string(), -1, 0));
        Pump();
        ASSERT_NE(doc, nullptr) << ::testing::PrintToString(Boxes(*m_recorder));
        EXPECT_EQ(m_app->GetDocManager()->GetCurrentDocument(), doc);
        EXPECT_EQ(Originals(doc), c.originals);
        EXPECT_EQ(doc->GetDirection(), c.direction);
        EXPECT_TRUE(Boxes(*m_recorder).empty()) << ::testing::PrintToString(Boxes(*m_recorder));
        auto* view = ViewOf(doc);
        ASSERT_NE(view, nullptr);
        auto* frame = view->GetFrame();

        // Saved as a pair document, the window takes its name.
        const fs::path pairDoc = folder / (fs::path(c.name).stem().string() + "-saved" +
                                           CdataFileType::GetDocFileExt(0, c.direction));
        ASSERT_TRUE(doc->SaveFile(pairDoc.string(), CdataFileType::kPairDoc));
        ASSERT_TRUE(fs::exists(pairDoc)) << pairDoc;
        EXPECT_EQ(doc->GetFilename().utf8_string(), pairDoc.string());
        EXPECT_FALSE(doc->IsModified());
        EXPECT_NE(frame->GetLabel().utf8_string().find(pairDoc.filename().string()), std::string::npos)
            << frame->GetLabel();
        const fs::path text = folder / (fs::path(c.name).stem().string() + "-out.txt");
        ASSERT_TRUE(doc->SaveFile(text.string(), CdataFileType::kOriginalText, 65001));
        const std::string written = ReadFile(text);
        for (const auto& s : c.originals)
            EXPECT_NE(written.find(s), std::string::npos) << s << " in " << written;

        // The document is closed before its pair file is opened, so what is compared afterwards
        // has been read from the file. The page count of 1 further down also shows that this
        // window really left.
        ASSERT_TRUE(doc->Close());
        doc->DeleteAllViews();
        Pump();
        auto* back = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenChosenFile(pairDoc.string(), -1, 0));
        Pump();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetFilename().utf8_string(), pairDoc.string());
        EXPECT_EQ(Originals(back), c.originals);
        EXPECT_EQ(back->GetDirection(), c.direction);
        EXPECT_EQ(m_frame->GetClientWindow()->GetPageCount(), 1u);
        shootFrame(m_frame, std::string("brennic-trial-") + c.name + ".png");
        ASSERT_TRUE(back->Close());
        back->DeleteAllViews();
        Pump();
    }
}

// Closing a changed document asks; Cancel keeps the window and its text, No closes it.
TEST_F(CtaMiroDocWindow, ClosingAChangedDocumentAsksAndCancelKeepsTheWindow)
{
    namespace fs = std::filesystem;
    const fs::path folder = m_home.Root() / "trial";
    fs::create_directories(folder);
    std::ofstream(folder / "ja.txt", std::ios::binary) << "これは日本語の文です。\n";
    auto* doc = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile((folder / "ja.txt").string()));
    ASSERT_NE(doc, nullptr);
    Pump();
    // Changes the document without the keyboard, which is enough to make closing it ask.
    ASSERT_TRUE(doc->AddPair("二番目の文です。", "Second."));
    ASSERT_TRUE(doc->IsModified());
    const size_t count = m_app->GetDocManager()->GetDocumentsVector().size();

    // Both commands try to close the window, and the same document survives both. The answer is
    // queued before the command, since the question is put and answered while the command runs.
    for (unsigned command : {57602u, 38027u}) {
        SCOPED_TRACE(command);
        m_recorder->Clear();
        m_recorder->QueueAnswer(CmsgResult::kCancel);
        m_frame->RunCommand(command);
        Pump();
        EXPECT_EQ(m_recorder->Shown().size(), 1u) << "the question comes once";
        EXPECT_EQ(m_app->GetDocManager()->GetDocumentsVector().size(), count) << "cancel keeps the window";
        EXPECT_TRUE(doc->IsModified());
    }
    // Closing the program: the same question; cancel keeps the main window.
    m_recorder->Clear();
    m_recorder->QueueAnswer(CmsgResult::kCancel);
    // The argument false means that the closing may be refused. wxWidgets then returns false when
    // the window has vetoed it, which is how the cancelled question shows here.
    EXPECT_FALSE(m_frame->Close(false));
    Pump();
    EXPECT_EQ(m_recorder->Shown().size(), 1u);
    EXPECT_EQ(m_app->GetDocManager()->GetDocumentsVector().size(), count);
    EXPECT_TRUE(m_frame->IsShown());
    shootFrame(m_frame, "brennic-trial-close-cancelled.png");

    m_recorder->Clear();
    m_recorder->QueueAnswer(CmsgResult::kNo);
    // No discards the change, so the document goes and the count falls by one. The pointer to it
    // is not used after this.
    m_frame->RunCommand(57602);
    Pump();
    EXPECT_EQ(m_app->GetDocManager()->GetDocumentsVector().size(), count - 1);
}

// File > Exit asks about every changed document before anything of the program closes: Cancel at
// any question keeps the program whole (every window with the translation just typed, the one
// answered No too, and the editing area as maximized as it was); No for every one ends the
// program, each document asked once.
TEST_F(CtaMiroDocWindow, CancelAtTheExitCommandsQuestionKeepsTheProgramWhole)
{
    auto* cat = OpenText("cat.txt", Sjis("猫が走る。\n"));
    auto* dog = OpenText("dog.txt", Sjis("犬が歩く。\n"));
    ASSERT_TRUE(cat && dog);
    ASSERT_NE(TypeTranslation(cat, 1, U"A cat runs."), nullptr);
    ASSERT_NE(TypeTranslation(dog, 1, U"A dog walks."), nullptr);
    ASSERT_TRUE(cat->IsModified() && dog->IsModified());
    // Hides the panes around the editor before the exit is tried, so that the checks can tell
    // whether a cancelled exit has brought them back.
    ASSERT_TRUE(ChooseMenu(38171));
    Pump();
    ASSERT_TRUE(m_frame->IsEditAreaMaximized());

    // In the second round the first document is answered No and the next one Cancel. If the No had
    // already closed its window or thrown away its text, the comparison with both documents and
    // both translations would fail. The boxes expected are 1 and then 2.
    const std::vector<std::vector<int>> cancelled{{CmsgResult::kCancel}, {CmsgResult::kNo, CmsgResult::kCancel}};
    for (const auto& answers : cancelled) {
        SCOPED_TRACE(::testing::PrintToString(answers));
        m_recorder->Clear();
        for (int answer : answers)
            m_recorder->QueueAnswer(answer);
        ASSERT_TRUE(ChooseMenu(CtaMiroMainFrame::kAppExit));
        Pump();
        // If the program ended after all, m_frame points to a destroyed window. It is set to null
        // before the failure leaves the test, so that nothing later uses it.
        if (m_app->GetMainFrame() == nullptr) {
            m_frame = nullptr;
            FAIL() << "the program ended although Cancel was chosen";
        }
        EXPECT_EQ(Boxes(*m_recorder).size(), answers.size()) << ::testing::PrintToString(Boxes(*m_recorder));
        const auto docs = m_app->GetDocManager()->GetDocumentsVector();
        EXPECT_EQ(std::vector<wxDocument*>(docs.begin(), docs.end()), (std::vector<wxDocument*>{cat, dog}));
        EXPECT_EQ(SentenceText(cat, 1, 1), "A cat runs.");
        EXPECT_EQ(SentenceText(dog, 1, 1), "A dog walks.");
        EXPECT_TRUE(cat->IsModified() && dog->IsModified());
        EXPECT_TRUE(m_frame->IsEditAreaMaximized()) << "the panes stay hidden";
    }

    m_recorder->Clear();
    // One answer for each of the two documents. Exactly two boxes are expected below, so a second
    // round of questions during the real closing would be noticed.
    m_recorder->QueueAnswer(CmsgResult::kNo);
    m_recorder->QueueAnswer(CmsgResult::kNo);
    ASSERT_TRUE(ChooseMenu(CtaMiroMainFrame::kAppExit));
    Pump();
    EXPECT_EQ(m_app->GetMainFrame(), nullptr) << "No for both ends the program";
    EXPECT_EQ(Boxes(*m_recorder).size(), 2u) << ::testing::PrintToString(Boxes(*m_recorder));
    // The main window has been destroyed by the exit, and the fixture must not be left with a
    // pointer to it.
    m_frame = nullptr;
}

// A translation typed into a saved pair document and kept by answering Yes at closing is there
// when the document opens again.
TEST_F(CtaMiroDocWindow, ATypedTranslationKeptAtClosingIsThereWhenTheDocumentOpensAgain)
{
    namespace fs = std::filesystem;
    const fs::path folder = m_home.Root() / "trial";
    fs::create_directories(folder);
    std::ofstream(folder / "ja.txt", std::ios::binary) << "猫が走る。犬が歩く。\n";
    auto* doc = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile((folder / "ja.txt").string()));
    ASSERT_NE(doc, nullptr);
    Pump();
    const fs::path saved = folder / "ja.jdh";
    // Saved once before the typing, so the document already has its file. At closing, Yes can
    // write there without asking for a name, which is why a single box is expected.
    ASSERT_TRUE(doc->SaveFile(saved.string(), CdataFileType::kPairDoc));
    ASSERT_NE(TypeTranslation(doc, 2, U"A dog walks."), nullptr);
    ASSERT_TRUE(doc->IsModified());

    m_recorder->Clear();
    m_recorder->QueueAnswer(CmsgResult::kYes);
    m_frame->RunCommand(57602);
    Pump();
    EXPECT_EQ(Boxes(*m_recorder).size(), 1u) << ::testing::PrintToString(Boxes(*m_recorder));
    ASSERT_TRUE(m_app->GetDocManager()->GetDocumentsVector().empty());

    auto* back = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile(saved.string()));
    ASSERT_NE(back, nullptr);
    // The translation is plain ASCII and reads the same in Shift-JIS, so no conversion is needed
    // before comparing.
    EXPECT_EQ(std::string(back->GetPairDoc()->GetText(2, 1, 1)), "A dog walks.");
    EXPECT_FALSE(back->IsModified());
}

// The settings a user gives one document travel with its pair document: reopened into a new
// window, they are that window's parameters.
TEST_F(CtaMiroDocWindow, AReopenedPairDocumentBringsBackItsParametersInItsWindow)
{
    namespace fs = std::filesystem;
    const fs::path folder = m_home.Root() / "params";
    fs::create_directories(folder);
    std::ofstream(folder / "ja.txt", std::ios::binary) << "契約書の文です。\n";
    std::ofstream(folder / "contract.jdc", std::ios::binary) << "";
    auto* doc = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile((folder / "ja.txt").string()));
    ASSERT_NE(doc, nullptr) << m_home.Trace();
    Pump();
    // Goes from the document through its view to its frame, where the parameters are kept; null
    // when there is no view or the frame is of another type.
    auto frameOf = [this](CtaMiroDoc* d) {
        auto* view = ViewOf(d);
        return view ? dynamic_cast<CtaMiroChildFrame*>(view->GetFrame()) : nullptr;
    };
    CtaMiroChildFrame* frame = frameOf(doc);
    ASSERT_NE(frame, nullptr);
    auto* params = dynamic_cast<CdataDocParamJE*>(frame->GetDocParam());
    ASSERT_NE(params, nullptr);
    params->GetTranslation().m_nArticle = 1;
    params->GetTranslation().m_bNotShort = 1;
    // A reference to the window's own list, which is emptied and refilled in place. The line after
    // the additions copies the result into the shared list, so the two agree before the document
    // is saved.
    CengineAccessDataDictList& list = params->GetDictInfo().m_dictList;
    list.Clear();
    list.Add(CengineAccessDataDict(10, 2, 0, (folder / "contract").string(), "契約", false));
    list.Add(CengineAccessDataDict(1, 1, 0, "", "基本語辞書", false));
    *params->GetSharedDictList() = list;
    params->GetMode().m_bNear = 1;
    params->GetMode().m_bTolmeck = 0;
    // Turns the three groups of parameters (translation, dictionaries, mode) into bytes. Comparing
    // these covers whatever the groups write out, not just the few fields changed above.
    auto blocks = [](CdataDocParam& p) {
        std::vector<std::vector<uint8_t>> out(3);
        p.GetTranslationData(out[0]);
        p.SaveDict(out[1]);
        p.GetModeData(out[2]);
        return out;
    };
    // Taken while the first window still exists: its parameters are not used after the close, and
    // this copy is what the reopened window is measured against.
    const auto saved = blocks(*params);

    const fs::path path = folder / "ja.jdh";
    ASSERT_TRUE(doc->SaveFile(path.string(), CdataFileType::kPairDoc));
    ASSERT_TRUE(doc->Close());
    doc->DeleteAllViews();
    Pump();
    ASSERT_TRUE(m_app->GetDocManager()->GetDocumentsVector().empty());

    auto* back = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile(path.string()));
    ASSERT_NE(back, nullptr);
    Pump();
    CtaMiroChildFrame* backFrame = frameOf(back);
    ASSERT_NE(backFrame, nullptr);
    auto* backParams = dynamic_cast<CdataDocParamJE*>(backFrame->GetDocParam());
    ASSERT_NE(backParams, nullptr);
    EXPECT_EQ(blocks(*backParams), saved);
    EXPECT_EQ(backParams->GetTranslation().m_nArticle, 1);
    EXPECT_NE(backParams->GetMode().m_bNear, 0);
    // The count is asserted first because the next line reads entry 0. The order counts too: the
    // user's dictionary was added before the basic one and has to come back in front.
    ASSERT_EQ(backParams->GetDictList()->GetCount(), 2);
    EXPECT_EQ(backParams->GetDictList()->GetAt(0).GetPathName(), (folder / "contract").string());
    EXPECT_EQ(std::string(back->GetPairDoc()->GetText(1, 0, 1)), Sjis("契約書の文です。"));
    shootFrame(m_frame, "brennic-reopened-with-parameters.png");
}

// Files named on the command line are asked about one after another: a question runs a modal loop,
// and the next file's question must not open inside it (stacked, the ones under the top one ended
// unanswered and their files never opened).
TEST_F(CtaMiroDocWindow, FilesOfTheCommandLineAreAskedAboutOneAtATimeAndAllOpen)
{
    namespace fs = std::filesystem;
    // The fixture has started the program already. The arguments and the answer hook have to be in
    // place before the start that opens the files.
    Stop();
    const fs::path folder = m_home.Root() / "trial";
    fs::create_directories(folder);
    m_args.clear();
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        std::ofstream(folder / name, std::ios::binary) << "これは日本語の文です。\n";
        m_args.push_back((folder / name).string());
    }
    // depth goes up when a question opens and down when it ends. Asked in turn, the three files
    // move it 0, 1, 0 three times and deepest stays 1; stacked, they would take it to 1, 2 and 3.
    int depth = 0, deepest = 0, asked = 0;
    m_preOpenAnswer = [&](CfilePreOpenTypeModel& model) {
        ++asked;
        deepest = std::max(deepest, ++depth);
        // As a shown dialog does: the events waiting are handled while the question is open.
        for (int i = 0; i < 5; ++i)
            wxTheApp->Yield(true);
        --depth;
        return model.OnOK();
    };
    Start();
    for (int i = 0; i < 10; ++i)
        Pump();
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(deepest, 1) << "one question at a time";
    std::set<std::string> opened;
    for (auto* doc : m_app->GetDocManager()->GetDocumentsVector())
        opened.insert(fs::path(doc->GetFilename().utf8_string()).stem().string());
    EXPECT_EQ(opened, (std::set<std::string>{"a", "b", "c"}));
}

namespace {

// A contract opened with extraction of defined words: its words come up in the list dialog with
// the glossary's translations, OK keeps them in the window, the saved pair document reopens with them.
TEST_F(CtaMiroDocWindow, AContractOpenedWithExtractionShowsItsWordsAndThePairDocumentKeepsThem)
{
    namespace fs = std::filesystem;
    const fs::path inst = m_home.Root() / "inst";
    // Creates the folders on the way to the file and stores the text in Shift-JIS.
    const auto write = [](const fs::path& file, const std::string& utf8) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << Sjis(utf8);
    };
    write(inst / "ej" / "data" / "extr_en.txt", "\\(hereinafter \"([^\"]+)\"\\)\t1\n");
    // How one word travels: in the contract 以下「甲」という matches this pattern, whose group captures 甲.
    // The glossary below gives it Party A with the mark HUM, and the meaning table turns HUM into
    // 人間, so the dialog's row reads 甲|Party A|人間.
    write(inst / "je" / "data" / "extr_ja.txt", "以下「([^」]+)」という\t1\n");
    write(inst / "je" / "data" / "defwd_je.txt", "甲\tParty A\tHUM\n乙\tParty B\tHUM\n");
    write(inst / "ej" / "data" / "defwd_ej.txt", "Buyer\t買主\tHUM\n");
    write(inst / "je" / "data" / "defsem_je.txt", "HUM\tHUM\t人間\n");
    // Drops word tables read earlier, so the files just written are the ones used. The call is
    // repeated at the end of the test, so that later tests do not see them.
    ResetDefwordCaches();
    CtaMiroDocSettings().GetFileSetting().ExtractDefword = 1;

    const fs::path folder = m_home.Root() / "contract";
    fs::create_directories(folder);
    std::ofstream(folder / "contract.txt", std::ios::binary)
        << "株式会社ＡＢＣ（以下「甲」という。）と株式会社ＸＹＺ（以下「乙」という。）は契約を締結する。\n";

    // The list dialog opens modally during the open: its rows are read and OK is pressed.
    std::vector<std::string> rows;
    wxTimer watch;
    // The open call below does not return while the list dialog is up, but the timer still fires
    // in the dialog's loop. A dialog that exists without being modal yet is passed over until a
    // later tick. After OK the timer is stopped, because another tick could collect the rows
    // twice.
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<CdefwordSetupDlg*>(window);
            if (!dialog || !dialog->IsModal()) continue;
            for (long row = 0; row < dialog->GetList()->GetItemCount(); ++row)
                rows.push_back(dialog->GetList()->GetItemText(row, 0).utf8_string() + "|" +
                               dialog->GetList()->GetItemText(row, 1).utf8_string() + "|" +
                               dialog->GetList()->GetItemText(row, 2).utf8_string());
            shootFrame(dialog, "brennic-defword-extracted.png");
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            dialog->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
            watch.Stop();
            return;
        }
    });
    watch.Start(50);
    bool failed = true;
    auto* doc = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile((folder / "contract.txt").string(), &failed));
    watch.Stop();
    // Switched off before the first assertion, so a failure there does not leave extraction on.
    CtaMiroDocSettings().GetFileSetting().ExtractDefword = 0;
    ASSERT_NE(doc, nullptr) << m_home.Trace();
    Pump();
    // The list is not in the order of the text: 甲 comes first in the contract but second here.
    // That is why entry 1 of the word list below is Party A.
    EXPECT_EQ(rows, (std::vector<std::string>{"乙|Party B|人間", "甲|Party A|人間"}));
    EXPECT_FALSE(IsDocOpenBusy());
    auto* frame = dynamic_cast<CtaMiroChildFrame*>(ViewOf(doc)->GetFrame());
    ASSERT_NE(frame, nullptr);
    CdefwordMgr* words = frame->GetDocParam()->GetDefwordMgr();
    ASSERT_EQ(words->m_listDefword.GetCount(), 2);
    EXPECT_EQ(words->m_bUseDefword, 1);
    EXPECT_EQ(words->m_listDefword.GetAt(1)->m_strTran, "Party A");
    EXPECT_TRUE(doc->IsModified()) << "OK in the list marks the document modified";
    // A copy, because the manager belongs to the window's parameters and is not used once the
    // document is closed.
    const CdataDefinedWordList extracted = words->m_listDefword;

    const fs::path saved = folder / "contract.jdh";
    ASSERT_TRUE(doc->SaveFile(saved.string(), CdataFileType::kPairDoc));
    ASSERT_TRUE(doc->Close());
    doc->DeleteAllViews();
    Pump();
    auto* back = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile(saved.string(), &failed));
    ASSERT_NE(back, nullptr);
    Pump();
    auto* backFrame = dynamic_cast<CtaMiroChildFrame*>(ViewOf(back)->GetFrame());
    ASSERT_NE(backFrame, nullptr);
    const CdefwordMgr* reopened = backFrame->GetDocParam()->GetDefwordMgr();
    EXPECT_EQ(reopened->m_bUseDefword, 1);
    // Compares whole lists, so the words, their translations and their order have to come through
    // the saved file.
    EXPECT_TRUE(reopened->m_listDefword == extracted) << reopened->m_listDefword.GetCount();
    ResetDefwordCaches();
}

TEST_F(CtaMiroDocWindow, TheDocumentWindowsProgressLineIsWholeAndLeavesNothingBehindWhenCleared)
{
    m_frame->SetSize(1024, 768);
    Pump();
    auto* doc = OpenText("progress.txt", "甲は乙に対し、業務を委託する。\n乙はこれを受託する。\n");
    ASSERT_NE(doc, nullptr);
    Pump();
    auto* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    CtaMiroChildFrame* child = view->GetChildFrame();
    ASSERT_NE(child, nullptr);
    // The line is looked up by its id among the child window's own children, so the main frame's
    // status bar cannot be taken for it.
    auto* bar = dynamic_cast<wxStatusBar*>(child->FindWindow(CtaMiroMenus::WxId(59393)));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsShown());
    const wxRect line = bar->GetRect();
    EXPECT_GE(line.height, bar->GetBestSize().y) << "the text stands whole in the line";
    EXPECT_LE(line.GetBottom(), child->GetClientRect().GetBottom()) << "the line lies inside the window";
    EXPECT_LE(view->GetViewWindow()->GetRect().GetBottom(), line.GetTop()) << "the editor ends above the line";

    // What the server shows of the line: the ink of the text, counted in dark pixels.
    auto ink = [&](wxWindow* window, wxRect part) {
        m_frame->Raise();
        for (int i = 0; i < 10; ++i) {
            window->Update();
            wxTheApp->Yield(true);
            wxMilliSleep(20);
        }
        const wxRect rect(window->ClientToScreen(part.GetPosition()), part.GetSize());
        const std::vector<unsigned char> rgb = ReadScreenRgb(wxGetX11Display(), rect.x, rect.y, rect.width, rect.height);
        int dark = 0;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            if (rgb[i] < 100 && rgb[i + 1] < 100 && rgb[i + 2] < 100) ++dark;
        return dark;
    };
    child->SetStatusText("翻訳終了(処理に要した時間 0.3秒)");
    EXPECT_GT(ink(bar, wxRect(wxPoint(), bar->GetSize())), 50) << "the report shows";
    shootFrame(m_frame, "brennic-progress-line.png");
    // Setting an empty text has to repaint the background as well. A single dark pixel left over
    // from the report fails the check.
    child->SetStatusText("");
    EXPECT_EQ(ink(bar, wxRect(wxPoint(), bar->GetSize())), 0) << "a cleared line keeps no trace of the old text";
}

}  // namespace
