// The jump, alternatives, original and analysis dialogs in their real windows over an
// English-to-Japanese document window of the running program.
#include "EnglishDocWindowTest.h"
#include "WxAppTestSession.h"

#include "../modules/tool/AnalyzeRecord.h"
#include "modules/data/CdataNBase.h"
#include "project/CeditOtherUnderstandDlg.h"
#include "project/CfindJumpSentenceDlg.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroEditPane.h"
#include "project/CtaMiroFileHost.h"
#include "project/CtaMiroView.h"
#include "modules/data/CdataAppParam.h"
#include "modules/dataxml/CdataXMLDoc.h"
#include "project/CeditXMLTreeCtrlBar.h"
#include "modules/workassist/CtaMiroHtmlDlg.h"
#include "modules/docparam/CdataDocParam.h"
#include "project/CsplashWnd.h"
#include "project/CtoolTrsStyleDlg.h"
#include "project/CtaMiroAboutDlg.h"
#include "project/CtoolAnalyzeDlg.h"
#include "project/CtoolYougoExtractDlg.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>
#include <wx/webview.h>

#include <fstream>

namespace {

// Registers the shared wx session before gtest runs its first test; gtest takes over the object
// and deletes it at the end.
const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

// Fixture for dialogs that work on an open document. A test calls Open with its text first, since
// the view and frame it then uses belong to that document.
class CsmallDialogsWindow : public EnglishDocWindowTest {
protected:
    // Names the document file that the base fixture works with.
    CsmallDialogsWindow() : EnglishDocWindowTest("small.txt") {}
    // GetCaretPos fills four values through references; only the sentence number matters to these
    // tests. It counts from 1, as the jump to the top shows.
    int32_t CaretSentence(CeditNEditBase& edit)
    {
        int32_t sentence = 0, offset = 0, sub = 0;
        int16_t side = 0;
        edit.GetCaretPos(sentence, offset, sub, side);
        return sentence;
    }
};

TEST_F(CsmallDialogsWindow, JumpDialogClampsJumpsAndKeepsItsNumberWhenShownAgain)
{
    CeditNEditBase* edit = Open("One. Two. Three. Four. Five.\n");
    ASSERT_NE(edit, nullptr);
    const int32_t count = edit->GetIndexCount();
    // The test puts the caret in sentences 2 and 3, so fewer than three would make its steps
    // meaningless.
    ASSERT_GE(count, 3);
    // Moves the caret off the first sentence, so the 2 in the field can only come from the caret
    // and not from a fixed start value.
    edit->SetCaretPos(2, 0, 0, int16_t{0}, int16_t{1}, int16_t{0});
    ASSERT_TRUE(m_view->RunCommand(36129));
    CfindJumpSentenceDlg* dialog = m_view->GetJumpDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetTitle().utf8_string(), "文番号へジャンプ");
    EXPECT_EQ(dialog->GetField()->GetValue(), "2");
    shootFrame(dialog, "jump-dialog.png");

    // Below the range: 0 is raised to 1, and both the field and the caret must show the corrected
    // number.
    dialog->GetField()->SetValue("0");
    dialog->DoJump();
    Pump();
    EXPECT_EQ(dialog->GetField()->GetValue(), "1");
    EXPECT_EQ(CaretSentence(*edit), 1);
    // Above the range: with five sentences, 10 is typed and comes back as 5. The count is taken
    // from the editor, so the test does not depend on how the text is split.
    dialog->GetField()->SetValue(wxString::Format("%d", count + 5));
    dialog->DoJump();
    Pump();
    EXPECT_EQ(dialog->GetField()->GetValue(), wxString::Format("%d", count));
    EXPECT_EQ(CaretSentence(*edit), count);
    // Also leaves 1 in the field. The check after the dialog is shown again depends on that,
    // because by then the caret is in sentence 3.
    dialog->DoTop();
    Pump();
    EXPECT_EQ(CaretSentence(*edit), 1);

    // Shown again while open: the number stays, whatever the caret says.
    edit->SetCaretPos(3, 0, 0, int16_t{0}, int16_t{1}, int16_t{0});
    ASSERT_TRUE(m_view->RunCommand(36129));
    EXPECT_EQ(m_view->GetJumpDialog(), dialog);
    EXPECT_EQ(dialog->GetField()->GetValue(), "1");
    // The view must let go of the dialog once it has closed; after this the local pointer is no
    // longer used.
    dialog->DoCancel();
    Pump();
    EXPECT_EQ(m_view->GetJumpDialog(), nullptr);
}

TEST_F(CsmallDialogsWindow, AlternativesListFollowsTheSelectionAndRefusesOkWithoutOne)
{
    CeditOtherUnderstandDlg dialog(nullptr,
                                   CeditOtherUnderstandModel(std::vector<std::string>{
                                       "I saw a man with a telescope.",
                                       "I saw a man who had a telescope, and the sentence goes on long enough to wrap "
                                       "over more than one line of the list.",
                                       "\x8E\x84\x82\xCD\x96\x5D\x89\x93\x8B\xBE\x82\xC5\x92\x6A\x82\xF0\x8C\xA9\x82\xBD"}),
                                   wxFont(wxFontInfo(11)));
    dialog.Show();
    // The first alternative is already chosen when the dialog opens, so the title starts at 1 of
    // 3.
    EXPECT_EQ(dialog.GetTitle().utf8_string(), "別解釈 (1 / 3)");
    // The selection is set by code, and SelectionChanged is then called to bring the title along
    // with it.
    dialog.GetList()->SetSelection(1);
    dialog.SelectionChanged();
    EXPECT_EQ(dialog.GetTitle().utf8_string(), "別解釈 (2 / 3)");
    // Rows have their own heights: the long second alternative wraps and must be taller than the
    // one-line first.
    EXPECT_GT(dialog.GetList()->GetItemRect(1).height, dialog.GetList()->GetItemRect(0).height) << "wrapped";
    shootFrame(&dialog, "alternatives-dialog.png");
    dialog.Hide();

    // With nothing to choose from, the title has no counter, OK is refused and the choice stays at
    // -1.
    CeditOtherUnderstandDlg empty(nullptr, CeditOtherUnderstandModel(std::vector<std::string>{}), wxFont());
    EXPECT_EQ(empty.GetTitle().utf8_string(), "別解釈");
    // The refusal is the message library's beep; the dialog stays without a choice.
    EXPECT_FALSE(empty.DoOk());
    EXPECT_EQ(empty.GetChoice(), -1);

    CeditSetOriginalDlg original(nullptr, wxString::FromUTF8("元の文です。"));
    original.Show();
    shootFrame(&original, "set-original-dialog.png");
}

TEST_F(CsmallDialogsWindow, AnalysisDialogReplacesItselfAtTheSamePlaceAndGoesWithTheFrame)
{
    ASSERT_NE(Open("The cat sat.\n"), nullptr);
    auto* frame = m_view->GetChildFrame();
    ASSERT_NE(frame, nullptr);
    RecordBuilder r;
    r.first = "The cat sat.";
    r.second = "\x94\x4C\x82\xAA\x8D\xC0\x82\xC1\x82\xBD";  // 猫が座った
    // Each word starts with its offset and length in the English text: "The" at 0, "cat" at 4,
    // "sat" at 8, three letters each. The last two numbers of the later words are byte offset and
    // length in the translation: 0 and 2 for 猫, 4 and 6 for 座った. The first word names no
    // counterpart.
    r.Word(0, 3, 0x40);
    r.Word(4, 3, 0x11, 0, 2);
    r.Word(8, 3, 0x21, 4, 6);
    r.Phrase({0, 1}, 0x10);
    r.Phrase({3, 2}, 0x100);
    // Encoded once and shown twice, so the second dialog differs from the first in nothing but its
    // turn.
    const std::vector<uint8_t> record = r.Encode();
    frame->ShowAnalyzeDialog(record, 2);
    CtoolAnalyzeDlg* first = frame->GetAnalyzeDlg();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetAnalyzeWnd(), nullptr);
    EXPECT_EQ(first->GetTables().GetWords().size(), 3u);
    shootFrame(first, "analysis-dialog.png");
    // Moved away from where it opened. Otherwise a second dialog at the default place would look
    // like one that had kept the position.
    first->Move(first->GetPosition() + wxPoint(30, 20));
    const wxRect where = first->GetRect();

    // Showing again replaces the dialog, so from here on first must not be used; only the
    // rectangle saved before is compared.
    frame->ShowAnalyzeDialog(record, 2);
    Pump();
    CtoolAnalyzeDlg* second = frame->GetAnalyzeDlg();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(frame->GetAnalyzeDlgRect(), where);
    EXPECT_EQ(second->GetPosition(), where.GetPosition());

    // Closed by the user: the dialog deletes itself and the frame no longer holds it.
    second->Close();
    Pump();
    EXPECT_EQ(frame->GetAnalyzeDlg(), nullptr);

    // No analysis: an empty dialog without analysis window.
    RecordBuilder none = r;
    none.overrides = {13, 4095};
    frame->ShowAnalyzeDialog(none.Encode(), 1);
    ASSERT_NE(frame->GetAnalyzeDlg(), nullptr);
    EXPECT_EQ(frame->GetAnalyzeDlg()->GetAnalyzeWnd(), nullptr);
    // An empty record is accepted as well: the dialog still exists, just without the analysis
    // window.
    frame->ShowAnalyzeDialog({}, 2);
    EXPECT_EQ(frame->GetAnalyzeDlg()->GetAnalyzeWnd(), nullptr);

    // The frame's deactivation takes the dialog away.
    frame->onMDIActivate(false);
    Pump();
    EXPECT_EQ(frame->GetAnalyzeDlg(), nullptr);
}

TEST_F(CsmallDialogsWindow, AboutTextsComeFromTheProgramFolderAndNameAMissingAlignmentLibrary)
{
    const auto folder = m_home.Root() / "about-bin";
    std::filesystem::create_directories(folder);
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete on disk before Make reads it.
    std::ofstream(folder / "VersionInfo.ini") << "[Editor]\nTitle=Title A\nVersion=Version 9\nCopyright=(C) us\n";
    CtaMiroAboutInfo::Inputs in;
    in.programFolder = folder.string();
    in.frameKind = 1;
    in.engineVersion = "E20261215";
    in.buildId = "abc123";
    in.userName = "kana";
    in.userFolder = "/home/kana/brennic";
    in.startTime = "2026/12/15 04:00:00";
    in.elapsedTime = "00:10:00";
    const CtaMiroAboutInfo info = CtaMiroAboutInfo::Make(in);
    EXPECT_EQ(info.title, "Title A");
    EXPECT_EQ(info.version, "Version 9");
    EXPECT_EQ(info.copyright, "(C) us");
    // The number is put together as CW, the build id, a hyphen and the engine version. The letters
    // in brackets follow the frame kind: 1 gives JE, and 0 gives EJ in the table below.
    EXPECT_EQ(info.build, "ビルド番号(JE)：CWabc123-E20261215");
    // The path is built from the program folder without a look at the disk; this test creates no
    // such picture.
    EXPECT_EQ(info.picturePath, (folder / "About.bmp").string());
    EXPECT_EQ(info.information,
              "ユーザー名：kana\r\nホームディレクトリ：/home/kana/brennic\r\n\r\n起動時間：2026/12/15 04:00:00 (00:10:00)"
              "\r\n\r\n自動アラインライブラリ(libpairsync.so)の読み込みに失敗しました。");

    struct Case {
        int frameKind;
        bool professional;
        std::string build, title;
    };
    // Frame kinds 2 and -1 have no build text at all. The professional flag affects only the
    // title, by adding its word at the end.
    const Case cases[] = {
        {0, false, "ビルド番号(EJ)：CWabc123-E20261215", "Title A"},
        {2, false, "", "Title A"},
        {-1, true, "", "Title A プロフェッショナル"},
    };
    for (const Case& c : cases) {
        in.frameKind = c.frameKind;
        in.professional = c.professional;
        const CtaMiroAboutInfo other = CtaMiroAboutInfo::Make(in);
        EXPECT_EQ(other.build, c.build) << c.frameKind;
        EXPECT_EQ(other.title, c.title) << c.frameKind;
    }
    // No file: empty texts. The current folder never counts.
    const auto before = std::filesystem::current_path();
    // Makes the folder that holds VersionInfo.ini the current one while the program folder points
    // elsewhere. If the file were looked up relative to the current folder, Title A would turn up
    // below.
    std::filesystem::current_path(folder);
    in.programFolder = (m_home.Root() / "elsewhere").string();
    const CtaMiroAboutInfo none = CtaMiroAboutInfo::Make(in);
    // The current folder belongs to the whole process, so it is put back before any check or later
    // test.
    std::filesystem::current_path(before);
    EXPECT_EQ(none.title + none.version + none.copyright, " プロフェッショナル");

    in.programFolder = std::string(BRENNIC_SHIPPED_TREE) + "/bin";
    in.professional = false;
    CtaMiroAboutDlg dialog(nullptr, CtaMiroAboutInfo::Make(in));
    dialog.Show();
    EXPECT_EQ(dialog.GetTitle().utf8_string(), "翻訳エディタのバージョン情報");
    shootFrame(&dialog, "about-dialog.png");
}

TEST_F(CsmallDialogsWindow, SplashShowsTheProgramsPictureAndGoesOnAClick)
{
    struct Case {
        bool automation, hidden;
        int setting;
        bool wanted;
    };
    // The splash is wanted only when the program is neither automated nor hidden and the setting
    // is on; each of the last three rows breaks one of these conditions.
    const Case cases[] = {{false, false, 1, true}, {true, false, 1, false}, {false, true, 1, false}, {false, false, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CsplashWnd::IsWanted(c.automation, c.hidden, c.setting), c.wanted);

    auto* missing = new CsplashWnd(nullptr, 0, 0x0F);
    // A picture that cannot be read gives false and not a failure, and hiding a splash that was
    // never shown must work too.
    EXPECT_FALSE(missing->LoadFromFile((m_home.Root() / "none.bmp").string()));
    missing->HideSplash();

    // The weak reference becomes null when the window is destroyed, so the test can ask for it
    // afterwards without touching freed memory. kHideOnInput is the flag that lets the click close
    // the splash.
    wxWeakRef<CsplashWnd> splash = new CsplashWnd(nullptr, 0, 0x0F | CsplashWnd::kHideOnInput);
    ASSERT_TRUE(splash->LoadFromFile(std::string(BRENNIC_SHIPPED_TREE) + "/bin/Splash.bmp", 255, 0, 255));
    // The window takes its size from the picture, with no border or margin inside.
    EXPECT_EQ(splash->GetClientSize(), splash->GetPicture().GetSize());
    splash->ShowSplash();
    EXPECT_TRUE(splash->IsSplashShown());
    // About 600 ms of event handling in steps of 15 ms, so that the window is on screen and
    // painted before the screenshot.
    for (int i = 0; i < 40; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(15);
    }
    shootFrame(splash.get(), "splash-window.png");
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(splash.get());
    // The handler runs at once, but the window is gone only after Pump has let the pending
    // destruction happen.
    splash->ProcessWindowEvent(click);
    Pump();
    EXPECT_EQ(splash.get(), nullptr) << "destroyed after the click";
}

// An engine that finds "buyer" in every sentence, translated as the first four bytes.
class OneTermEngine : public IyougoExtractEngine {
public:
    // Reports the first match only, as byte offset and length: "The buyer pays." gives 4 and 5.
    // The 7 is the id of the dictionary the test registers, which is how the term gets its
    // dictionary name. A sentence without the word adds nothing and still returns 0.
    int SearchDictionary(const std::string& original, const std::vector<int>&, std::vector<DictWord>& words) override
    {
        const auto at = original.find("buyer");
        if (at != std::string::npos)
            words.push_back({"buyer\tnoun\tbuyer", 7, {{static_cast<int>(at), 5}}});
        return 0;
    }
    // Finds the word as SearchDictionary does and uses the same id 7, so the guess and the
    // dictionary entry belong to the same term.
    int GuessAll(const std::string& original, const std::string&, const std::vector<uint8_t>&, const std::vector<int>&,
                 std::vector<Guess>& guesses) override
    {
        const auto at = original.find("buyer");
        if (at != std::string::npos)
            guesses.push_back({7, {{static_cast<int>(at), 5}}, 0, 5});
        return 0;
    }
    // Nothing to prepare: the other methods work from their arguments alone and keep no state
    // between sentences.
    void LoadSentence(const std::string&, const std::string&, const std::vector<uint8_t>&, const std::vector<int16_t>&,
                      const std::vector<int16_t>&) override
    {
    }
    bool WordInText(int, std::string&, std::string&) override { return false; }
};

TEST_F(CsmallDialogsWindow, ExtractionDialogListsTermsAndWritesTheirFile)
{
    // The word occurs in the first and third sentences but not in the second, so one term with a
    // count of 2 is expected.
    CeditNEditBase* edit = Open("The buyer pays. The seller ships. A buyer signs.\n");
    ASSERT_NE(edit, nullptr);
    CengineAccessDataDictList dicts;
    CengineAccessDataDict terms;
    // Must equal the id that OneTermEngine reports, or the row could not show 契約用語 as its
    // dictionary.
    terms.SetID(7);
    terms.SetDictName("契約用語");
    terms.SetYougo(true);
    dicts.Add(terms);
    OneTermEngine engine;
    CtoolYougoExtract model(edit->GetDocument(), &engine, dicts, false);
    // Stands in for the saved filter setting. The hooks capture it by reference, which holds
    // because it is declared before the dialog and so outlives it.
    int stored = 2;
    CtoolYougoExtractDlg::Hooks hooks;
    hooks.loadFilter = [&stored] { return stored; };
    hooks.saveFilter = [&stored](int value) { stored = value; };
    CtoolYougoExtractDlg dialog(m_view->GetViewWindow(), model, "/docs/contract.txt", std::move(hooks));
    dialog.Show();
    EXPECT_EQ(dialog.GetFilterBox()->GetSelection(), 2);
    // Button 6627 is off until a run has put a term in the list, and is checked again after
    // RunAll.
    EXPECT_FALSE(dialog.FindWindow(6627)->IsEnabled());
    dialog.GetFilterBox()->SetSelection(0);
    // Returns only when all sentences have been worked through, so the list and the closing
    // message can be checked straight away.
    dialog.RunAll();
    EXPECT_FALSE(dialog.IsRunning());
    EXPECT_EQ(m_recorder->Shown().back().text, "用語の抽出が完了しました。");
    ASSERT_EQ(dialog.GetList()->GetItemCount(), 1);
    EXPECT_EQ(dialog.GetList()->GetItemText(0, 6), "2");
    EXPECT_EQ(dialog.GetList()->GetItemText(0, 3).utf8_string(), "契約用語");
    EXPECT_TRUE(dialog.FindWindow(6627)->IsEnabled());
    shootFrame(&dialog, "yougo-extract-dialog.png");
    const auto file = m_home.Root() / "terms.tsv";
    EXPECT_TRUE(dialog.WriteText(file.string()));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(m_recorder->Shown().back().type & 0xF00u, 0x400u) << "asks whether to open the file";
    dialog.DoClose();
    // The filter changed to 0 is saved on closing; the value loaded at the start was 2, so the
    // hook must have run.
    EXPECT_EQ(stored, 0);
}

TEST_F(CsmallDialogsWindow, OutlinePaneStepsThroughElementsAndAsksForItsUpdate)
{
    const auto file = m_home.Root() / "outline.xml";
    std::ofstream(file) << "<?xml version=\"1.0\"?><doc><title>Title</title><p>One</p><p>Two</p></doc>";
    // The program folder does not exist on purpose, so nothing from an installed program gets into
    // the test; work files go to the test's own home.
    CdataAppParam settings{"/nonexistent-program-folder"};
    settings.GetPathRecord()->m_strWorkPath = (m_home.Root() / "work").string() + "/";
    CdataXMLDoc doc(nullptr, &settings);
    ASSERT_TRUE(doc.Load(file.string()));
    // Declared after the document, so the frame and the pane it owns are destroyed before the
    // document the pane shows.
    wxFrame frame(nullptr, wxID_ANY, "outline", wxDefaultPosition, wxSize(260, 300));
    std::vector<unsigned> posted;
    CeditXMLTreeCtrlBar::Hooks hooks;
    // Records the command ids the pane posts, in place of a program that would carry them out.
    hooks.post = [&posted](unsigned id) { posted.push_back(id); };
    auto* bar = new CeditXMLTreeCtrlBar(&frame, wxID_ANY, hooks);
    frame.Show();
    EXPECT_FALSE(bar->FindWindow(6713)->IsEnabled()) << "no document";
    bar->SetXMLDocument(&doc);
    EXPECT_TRUE(bar->FindWindow(6713)->IsEnabled());
    EXPECT_TRUE(bar->FindWindow(6714)->IsEnabled());
    EXPECT_GT(bar->GetTree()->GetCount(), 2u);
    // With nothing chosen yet, this must land on an element; the selection is then the starting
    // point for the Tab key.
    bar->DoNext();
    const wxTreeItemId first = bar->GetTree()->GetSelection();
    ASSERT_TRUE(first.IsOk());
    wxKeyEvent tab(wxEVT_KEY_DOWN);
    tab.m_keyCode = WXK_TAB;
    tab.SetEventObject(bar->GetTree());
    // Sent to the tree itself, where the key is handled, and not to the pane around it.
    bar->GetTree()->ProcessWindowEvent(tab);
    EXPECT_NE(bar->GetTree()->GetSelection(), first) << "Tab goes to the next sentence element";
    bar->DoUpdate();
    // The pane does not update the document itself: it posts one command, 38166, and leaves the
    // work to whoever receives it.
    EXPECT_EQ(posted, std::vector<unsigned>{38166});
    // A pane smaller than the outline keeps the outline at 200 x 80.
    bar->SetSize(120, 50);
    EXPECT_GE(bar->FindWindow(6713)->GetParent()->GetSize().x, 200);
    EXPECT_GE(bar->FindWindow(6713)->GetParent()->GetSize().y, 80);
    bar->SetSize(260, 280);
    shootFrame(&frame, "outline-pane.png");
    // Taking the document away must switch the buttons off again, not only leave them off at the
    // start.
    bar->SetXMLDocument(nullptr);
    EXPECT_FALSE(bar->FindWindow(6714)->IsEnabled());
}

TEST_F(CsmallDialogsWindow, StyleDialogCopiesAStyleAndItsPageSwitchesCategoryOnAClick)
{
    ASSERT_NE(Open("The cat sat.\n"), nullptr);
    CdataAppParam* settings = m_app->GetAppParam();
    ASSERT_NE(settings, nullptr);
    CdataDocParam* params = settings->GetDocParam(nullptr);
    ASSERT_NE(params, nullptr);
    CtoolTrsStyleModel model(*settings, *params, 0, false);
    std::vector<std::string> sheets;
    // Used in place of the real options sheet: it notes the name it is given and returns 1 as the
    // answer, so DoNew can finish without a modal window.
    CtoolTrsStyleDlg dialog(m_frame, model, [&sheets](std::string& name, bool) {
        sheets.push_back(name);
        return 1;
    });
    dialog.Show();
    EXPECT_EQ(dialog.GetTitle().utf8_string(), "スタイル(EJ)");
    const auto count = dialog.GetList()->GetItemCount();
    dialog.SelectIndex(0);
    const std::string first = dialog.GetList()->GetItemText(0).utf8_string();
    dialog.DoCopy();
    EXPECT_EQ(dialog.GetList()->GetItemCount(), count + 1);
    // The name of the copy depends on the first row. The entry for no style becomes 現在の設定のコピー,
    // while a style X becomes Xのコピー.
    const std::string copy = first == CdataAppParam::kNoStyleName ? "現在の設定のコピー" : first + "のコピー";
    EXPECT_EQ(dialog.GetList()->GetItemText(model.GetSelection()).utf8_string(), copy);
    EXPECT_EQ(dialog.GetList()->GetItemText(model.GetSelection(), 1).utf8_string(), "ユーザー");
    dialog.DoNew();
    ASSERT_EQ(sheets.size(), 1u);
    // The name offered to the callback, which left it unchanged, is the one the new row must
    // carry.
    EXPECT_EQ(dialog.GetList()->GetItemText(model.GetSelection()).utf8_string(), sheets[0]);
    EXPECT_EQ(dialog.GetList()->GetItemCount(), count + 2);

    wxWebView* view = dialog.GetHtml()->GetWebView();
    ASSERT_NE(view, nullptr);
    // Polls up to 300 times with 20 ms pauses, about six seconds at the least, and handles events
    // in between, because the web view loads and answers through them. The condition is asked once
    // more at the end, so the result is its latest state.
    const auto wait = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(20);
        }
        return done();
    };
    // The page is ready when loading has ended and the element exists. The order matters: the
    // script is run only once the view is no longer busy.
    const auto linked = [&] {
        wxString found;
        return !view->IsBusy() && view->RunScript("document.getElementById('dict') ? 'yes' : 'no'", &found) &&
               found == "yes";
    };
    ASSERT_TRUE(wait(linked)) << view->GetCurrentURL().utf8_string() << " " << dialog.GetHtml()->GetPageUrl();
    // The click runs inside the page, and its message reaches the dialog later through the event
    // loop, so the category is waited for and not read at once.
    view->RunScript("document.getElementById('dict').click();");
    EXPECT_TRUE(wait([&] { return model.GetCategory() == CtoolTrsStyleModel::kDict; })) << "the page's click";
    // A message that is not a category changes nothing.
    dialog.OnPageMessage("javascript:alert(1)");
    EXPECT_EQ(model.GetCategory(), CtoolTrsStyleModel::kDict);
    // The change of category can make the page load again; waiting here keeps a half-drawn page
    // out of the picture. The result is not checked because only the screenshot depends on it.
    wait([&] { return !view->IsBusy(); });
    shootFrame(&dialog, "style-dialog.png");
    dialog.DoCancel();
}

}  // namespace
