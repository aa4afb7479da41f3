/*
 * Tests the option sheet, its pages and the launcher that opens it, with a scripted sheet in place
 * of a real window. A test loads a model for one scope, where 0 is the environment and 1
 * translation, and lets a callback act as the user inside DoModal. It then looks at the model, the
 * application's settings, the files or the recorded messages. Pages edit a working copy, and most
 * tests ask when that copy reaches the model's CURRENT. The launcher tests replace global hooks to
 * build the sheets and to note style updates.
 */
#include <fstream>

#include "OptFixture.h"
#include "WholeFile.h"
#include "commonvault/CsharedFileMgr.h"
#include "modules/opt/CoptPages.h"
#include "modules/opt/CoptStandInPage.h"
#include "notifex/CmsgRecordingDisplay.h"

namespace {

using namespace EoptRequest;

class CoptOptionSheetTest : public OptFixture {
protected:
    // A sheet of the scope on a loaded model.
    std::unique_ptr<ScriptedSheet> sheetFor(int scope, const std::string& caption = "翻訳設定")
    {
        // Each call replaces m_model, and the sheet keeps using the model it was given. Work with
        // one sheet at a time and drop it before asking for the next.
        m_model = std::make_unique<CoptDataMgr>(&app());
        m_model->LoadOptData(scope);
        auto sheet = std::make_unique<ScriptedSheet>(caption, m_model->m_info.m_nDirection, &app());
        // The model has to be set before AddPages, which adds nothing without one.
        sheet->SetOptDataMgr(m_model.get());
        EXPECT_EQ(sheet->AddPages(), 1);
        return sheet;
    }
    static std::vector<EoptPage> kinds(const CoptOptionSheet& sheet)
    {
        std::vector<EoptPage> out;
        for (IoptPage* page : sheet.GetAddedPages())
            out.push_back(page->GetPageKind());
        return out;
    }
    std::unique_ptr<CoptDataMgr> m_model;
};

// SavePageData writes the working copy if the page was created or modified, and clears the mark.
// CommitPageData writes only for a page that is modified but was never created, and leaves a
// created page and its mark alone. StorePageData writes in both of its rows and does not touch the
// mark.
TEST_F(CoptOptionSheetTest, PageProtocolByCreatedModifiedAndOperation)
{
    // The system page: m_pData is the model's CURRENT, m_pDefault its DEFAULTS.
    struct Case {
        bool created;
        bool modified;
        void (IoptPage::*operation)();
        int expectedCurrent;  // the backup interval CURRENT holds afterwards
        bool expectedModified;
    };
    // CURRENT starts at 10, the working copy at 20 (and DEFAULTS 30).
    const Case cases[] = {
        {false, false, &IoptPage::SavePageData, 10, false}, {false, true, &IoptPage::SavePageData, 20, false},
        {true, false, &IoptPage::SavePageData, 20, false},  {true, true, &IoptPage::SavePageData, 20, false},
        {false, false, &IoptPage::CommitPageData, 10, false}, {false, true, &IoptPage::CommitPageData, 20, false},
        {true, false, &IoptPage::CommitPageData, 10, false}, {true, true, &IoptPage::CommitPageData, 10, true},
        {false, false, &IoptPage::StorePageData, 20, false}, {true, true, &IoptPage::StorePageData, 20, true},
    };
    for (const Case& c : cases) {
        CoptDataMgr model(&app());
        model.LoadInfo(0);
        model.m_system.current.m_nBackupInterval = 10;
        model.m_system.defaults.m_nBackupInterval = 30;
        CoptPageBase<CoptSystemData> page(EoptPage::System, &CoptDataMgr::m_system);
        page.Wire(model);
        page.LoadPageData();
        EXPECT_FALSE(page.IsModified()) << "loading marks nothing";
        // Writing to the working copy directly does not mark the page as modified, which lets the
        // table combine the two states freely.
        page.GetWorkData().m_nBackupInterval = 20;
        if (c.created)
            page.OnInitDialog();
        if (c.modified) {
            // Reset is what marks the page. It also loads the default 30 into the working copy, so
            // the 20 has to be set again afterwards.
            page.ResetPageData();
            page.GetWorkData().m_nBackupInterval = 20;
        }
        (page.*c.operation)();
        // The range loop has no counter, so the row number is taken from the element's address.
        // That works because c refers to the array element and not to a copy.
        const int index = static_cast<int>(&c - cases);
        EXPECT_EQ(model.m_system.current.m_nBackupInterval, c.expectedCurrent) << "case " << index;
        EXPECT_EQ(page.IsModified(), c.expectedModified) << "case " << index;
    }
}

TEST_F(CoptOptionSheetTest, UnwiredPagesDoNothingAndUnknownRequestsAnswerZero)
{
    // The page is created but never wired to a model, so each of these calls must return without
    // touching data or marking the page.
    auto page = CoptPages::Create(EoptPage::Web);
    page->SetPageData();
    page->ResetPageData();
    page->SavePageData();
    EXPECT_FALSE(page->IsModified());
    ScriptedSheet bare("環境設定", 2, &app());
    EXPECT_EQ(bare.AddPages(), 0);
    // An unknown code is answered with 0. A reset request needs a model and fails with -1, while
    // switching the Reset button works without one.
    EXPECT_EQ(bare.OnOptRequest(0x7777, 5), 0);
    EXPECT_EQ(bare.OnOptRequest(OPTREQ_RESET_ENV, 0), -1) << "no model";
    EXPECT_EQ(bare.OnOptRequest(OPTREQ_ENABLE_RESET, 1), 0);
    EXPECT_TRUE(bare.IsResetEnabled());
}

TEST_F(CoptOptionSheetTest, PagesByScopeAndDirection)
{
    using P = EoptPage;
    EXPECT_EQ(kinds(*sheetFor(0, "環境設定")), (std::vector<P>{P::Web, P::System, P::Other})) << "no window";
    EXPECT_EQ(kinds(*sheetFor(1)), (std::vector<P>{P::Web, P::System, P::Other})) << "no window, either scope";
    openEJ();
    auto ej = sheetFor(1);
    // The sheet adds the direction to the caption it was given.
    EXPECT_EQ(ej->GetCaption(), "翻訳設定(EJ)");
    EXPECT_EQ(kinds(*ej), (std::vector<P>{P::Mode, P::YakuMode, P::Dict, P::Spell}));
    EXPECT_EQ(kinds(*sheetFor(0, "環境設定")),
              (std::vector<P>{P::FontEx, P::Color, P::Editor, P::Bookmark, P::Web, P::System, P::Other}));
    // A scope other than 0 and 1 gets no pages at all.
    EXPECT_TRUE(kinds(*sheetFor(5)).empty());
    // The first document is taken off the frame before the other direction is opened on it.
    m_app->RemoveDocParam(&m_frame);
    openJE();
    auto je = sheetFor(1);
    EXPECT_EQ(je->GetCaption(), "翻訳設定(JE)");
    // Only the mode page depends on the direction. The other three pages keep their places, which
    // the index checks of later tests rely on.
    EXPECT_EQ(kinds(*je), (std::vector<P>{P::ModeJE, P::YakuMode, P::Dict, P::Spell}));
}

TEST_F(CoptOptionSheetTest, ResetReloadsTheDefaultsOfTheActivePagesPart)
{
    openJE();
    auto sheet = sheetFor(1);
    m_model->m_spell.current.m_nSyntaxLevel = 2;
    m_model->m_modeJE.current.m_nArticle = 1;
    m_model->m_partJE.current.m_strNumber = "legal";
    // Makes page 0 a created page, so that OnOK writes it. The spell page further down stays
    // uncreated and takes the other route, through CommitPageData.
    sheet->GetAddedPages()[0]->OnInitDialog();
    // Reset changes only the working copy. CURRENT follows with OnOK on the next line.
    sheet->OnResetPage(0);  // the JE mode page
    sheet->GetAddedPages()[0]->OnOK();
    EXPECT_EQ(m_model->m_modeJE.current.m_nArticle, 0);
    EXPECT_EQ(m_model->m_partJE.current.m_strNumber, "auto") << "the JE mode page also resets the number word";
    sheet->OnResetPage(3);  // the spell page, never shown
    EXPECT_TRUE(sheet->GetAddedPages()[3]->IsModified());
    sheet->GetAddedPages()[3]->CommitPageData();
    EXPECT_EQ(m_model->m_spell.current.m_nSyntaxLevel, 0);
    // The sheet has four pages, so index 7 must be ignored.
    sheet->OnResetPage(7);  // no such page: nothing
}

TEST_F(CoptOptionSheetTest, ResetAllThenOKCommitsPagesNeverShown)
{
    // The value 45 is loaded into CURRENT, so the 10 found later can only come from the reset.
    app().GetFileSetting().BackupInterval = 45;
    auto sheet = sheetFor(0, "環境設定");
    // Runs inside DoModal, at the point where a user would press the button to reset everything.
    sheet->m_action = [](ScriptedSheet& s) { EXPECT_EQ(s.OnOptRequest(OPTREQ_RESET_ENV, 0), 0); };
    EXPECT_EQ(sheet->DoModal(), CoptOptionSheet::IDOK);
    EXPECT_EQ(m_model->m_system.current.m_nBackupInterval, 10) << "the system page was never shown";
    // No document window is open, so the font page is not among the sheet's pages and the reset
    // does not reach its data.
    EXPECT_EQ(m_model->m_fontEx.current.m_nPointSizeEditor, 0) << "pages not added are not wired";
    // Accepting the sheet changes only the model. The application's settings follow with this
    // call.
    m_model->SaveOptData(nullptr);
    EXPECT_EQ(app().GetFileSetting().BackupInterval, 10);
}

TEST_F(CoptOptionSheetTest, CancelInTheTranslationScopeMergesTheDictionaryPage)
{
    CdataDocParamEJ& ej = openEJ();
    ej.GetSharedDictList()->Clear();
    // Starts with one known dictionary, so that the path created below is new to the model.
    ej.GetSharedDictList()->Add(CengineAccessDataDict(30, 3, 0, "/d/old", "古い", false));
    auto sheet = sheetFor(1);
    sheet->m_nAnswer = CoptOptionSheet::IDCANCEL;
    sheet->m_action = [](ScriptedSheet& s) {
        auto& page = dynamic_cast<CoptPageBase<CoptDictData>&>(*s.GetPage(EoptPage::Dict));
        // The row goes into the page's working copy only. After Cancel it can be in CURRENT only
        // because the sheet merges the dictionary page.
        page.GetWorkData().AddEntry(2, "作成", "/d/created", false, 0, 31, false);
    };
    EXPECT_EQ(sheet->DoModal(), CoptOptionSheet::IDCANCEL);
    // FindPath answers a negative number when nothing matches, so this must stop the test before
    // the result is used as an index.
    ASSERT_GE(m_model->m_dict.current.FindPath("/d/created"), 0);
    // The row was added with kind 2 and comes out of the merge with kind 3.
    EXPECT_EQ(m_model->m_dict.current.m_rows[static_cast<size_t>(m_model->m_dict.current.FindPath("/d/created"))]->m_nKind, 3);
}

TEST_F(CoptOptionSheetTest, TheTranslationSheetAsksTheOtherInstancesToCloseTheirUserDictionaries)
{
    openEJ();
    CsharedFileMgr* shared = CsharedFileMgr::Initialize(userFolder());
    ASSERT_NE(shared, nullptr);
    std::vector<int> broadcasts;
    // The callback writes to a local vector, so the manager has to be ended before the test
    // returns.
    shared->SetBroadcaster([&](int kind) { broadcasts.push_back(kind); });
    sheetFor(0, "環境設定")->DoModal();
    EXPECT_TRUE(broadcasts.empty()) << "the environment sheet leaves the dictionaries alone";
    sheetFor(1)->DoModal();
    CsharedFileMgr::Terminate();
    EXPECT_EQ(broadcasts, std::vector<int>{0}) << "kind 0: the user dictionaries";
}

TEST_F(CoptOptionSheetTest, ReopeningStartsOnTheLastPageUnlessTheDictionaryPageIsAsked)
{
    openEJ();
    auto first = sheetFor(1);
    // The last page is remembered even when the sheet is cancelled.
    first->m_nAnswer = CoptOptionSheet::IDCANCEL;
    // Does what turning to the fourth tab would do. The number must outlive this sheet, because
    // the second one reads it back.
    first->m_action = [](ScriptedSheet& s) { s.m_nActivePage = 3; };
    first->DoModal();
    EXPECT_EQ(first->m_nFirstPage, 0);
    auto second = sheetFor(1);
    EXPECT_EQ(second->GetFirstPage(), 3);
    // A request for the dictionary page, at index 2, wins over the remembered page 3.
    second->m_bOpenDictPage = true;
    EXPECT_EQ(second->GetFirstPage(), 2);
    m_app->RemoveDocParam(&m_frame);
    openJE();
    EXPECT_EQ(sheetFor(1)->GetFirstPage(), 0) << "each direction remembers its own page";
}

TEST_F(CoptOptionSheetTest, ExportThenImport)
{
    CmsgScopedRecorder messages;
    app().GetFileSetting().BackupInterval = 33;
    auto sheet = sheetFor(0, "環境設定");
    // Requests carry the address of this string as an integer, so it has to stay alive until each
    // call returns.
    const std::string file = (m_root / "exported.ini").string();
    EXPECT_EQ(sheet->OnOptRequest(OPTREQ_EXPORT, reinterpret_cast<intptr_t>(&file)), 0);
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].text, "正常に書き込みました。");
    EXPECT_EQ(messages->Shown()[0].caption, "設定情報のエクスポート");
    const std::string text = ReadWholeFile(file);
    EXPECT_NE(text.find("[APPENV]"), std::string::npos);
    EXPECT_NE(text.find("BackupInterval=33"), std::string::npos);

    // The setting is changed and saved as 12, so that a later 33 can only have come from the
    // exported file.
    app().GetFileSetting().BackupInterval = 12;
    app().SaveFileSetting(nullptr);
    auto importing = sheetFor(0, "環境設定");
    EXPECT_EQ(importing->OnOptRequest(OPTREQ_IMPORT, reinterpret_cast<intptr_t>(&file)), 0);
    EXPECT_EQ(app().GetFileSetting().BackupInterval, 33);
    // Import has to refresh the open model as well. Otherwise accepting the sheet would write the
    // old values over the imported ones.
    EXPECT_EQ(m_model->m_system.current.m_nBackupInterval, 33);
    EXPECT_FALSE(app().IsImporting()) << "the flag is lowered again";
    EXPECT_EQ(messages->Shown().back().text, "正常に読み込みました。");
}

TEST_F(CoptOptionSheetTest, AnotherProductsOrScopesFileIsRefused)
{
    CmsgScopedRecorder messages;
    app().GetFileSetting().BackupInterval = 12;
    const std::string other = (m_root / "other.ini").string();
    // Each file is wrong in one respect only: this one names another product, the next has the
    // right product but the translation scope. The 99 in both must not reach the settings.
    writeFile(other, "[APPENV]\nVERSION=Someone-Else\nSETUPMODE=0\n[FILE]\nBackupInterval=99\n");
    const std::string translation = (m_root / "translation.ini").string();
    writeFile(translation, "[APPENV]\nVERSION=" + app().GetProductName() + "\nSETUPMODE=1\n[FILE]\nBackupInterval=99\n");
    for (const std::string& file : {other, translation}) {
        auto sheet = sheetFor(0, "環境設定");
        // -2 means the file was read and refused, with a message. The -1 further down comes from
        // the translation sheet, which does not import at all and shows nothing.
        EXPECT_EQ(sheet->OnOptRequest(OPTREQ_IMPORT, reinterpret_cast<intptr_t>(&file)), -2) << file;
        EXPECT_EQ(app().GetFileSetting().BackupInterval, 12) << file;
        EXPECT_FALSE(app().IsImporting());
    }
    ASSERT_EQ(messages->Shown().size(), 2u);
    EXPECT_EQ(messages->Shown()[0].text, app().GetProductName() + " の環境設定ファイルではありません。\n読み込みを中止します。");
    EXPECT_EQ(messages->Shown()[0].caption, "設定情報のインポート");
    openEJ();
    auto translationSheet = sheetFor(1);
    EXPECT_EQ(translationSheet->OnOptRequest(OPTREQ_IMPORT, reinterpret_cast<intptr_t>(&translation)), -1)
        << "the scope is checked before anything";
    EXPECT_EQ(messages->Shown().size(), 2u);
}

TEST_F(CoptOptionSheetTest, AFailedExportKeepsTheFileAndSaysSo)
{
    CmsgScopedRecorder messages;
    auto sheet = sheetFor(0, "環境設定");
    const std::string file = (m_root / "locked" / "settings.ini").string();
    writeFile(file, "[APPENV]\nVERSION=old\n");
    // Writing a file below this name turns the name itself into a folder, so the export cannot
    // open its temporary file there.
    writeFile(file + ".export~/occupied", "x");  // the temporary file's place is taken
    EXPECT_EQ(sheet->OnOptRequest(OPTREQ_EXPORT, reinterpret_cast<intptr_t>(&file)), -1);
    // The old content survives because the export writes to the temporary name first.
    EXPECT_EQ(ReadWholeFile(file), "[APPENV]\nVERSION=old\n");
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_NE(messages->Shown()[0].text, "正常に書き込みました。");
    // The message has to name the file, so the user can tell which one could not be written.
    EXPECT_NE(messages->Shown()[0].text.find(file), std::string::npos);
    const std::string empty;
    // An empty path is refused as well.
    EXPECT_EQ(sheet->OnOptRequest(OPTREQ_EXPORT, reinterpret_cast<intptr_t>(&empty)), -1);
}

TEST_F(CoptOptionSheetTest, StyleNames)
{
    openEJ();
    writeFile(user("ej/style/既存.ini"), "[A]\n");
    // One name is taken by a user style and one by a system style, and both have a file in the
    // user's folder. The system name must still get the "reserved" message, so that check comes
    // before the one for existing styles.
    app().GetStyleList().AddStyle("既存", 0, kStyleKindUser);
    app().GetStyleList().AddStyle("契約", 0, kStyleKindSystem);
    writeFile(user("ej/style/契約.ini"), "[A]\n");
    // The limit counts bytes, not characters. A Japanese character takes three bytes in UTF-8, so
    // 42 of them fit (126) and 43 do not (129).
    const std::string long128(128, 'a');
    const std::string long129(129, 'a');
    struct Case {
        std::string typed;
        int result;
        std::string kept;  // the sheet's name afterwards
        std::string message;  // the start of the message, empty for none
    };
    // A refused name leaves the sheet's old name in place. Keeping the current name is accepted,
    // and an empty name is refused without a message.
    const Case cases[] = {
        {"", -1, "mine", ""},
        {"mine", 0, "mine", ""},
        {long128, 0, long128, ""},
        {long129, -1, "mine", "次のスタイル名は長すぎます。(128 バイトまで)"},
        {"契約", -1, "mine", "次のスタイル名はシステムで予約されているため使用できません。"},
        {"既存", -1, "mine", "次のスタイル名は既に存在しているため使用できません。"},
        {"../x", -1, "mine", "次のスタイル名には使用できない文字が含まれています。"},
        {"a/b", -1, "mine", "次のスタイル名には使用できない文字が含まれています。"},
        {"a\\b", -1, "mine", "次のスタイル名には使用できない文字が含まれています。"},
        {".hidden", -1, "mine", "次のスタイル名には使用できない文字が含まれています。"},
        {"tab\there", -1, "mine", "次のスタイル名には使用できない文字が含まれています。"},
        {"新しい名前", 0, "新しい名前", ""},
    };
    // The sheet and recorder are new for each case, so neither an accepted name nor an old message
    // carries over.
    for (const Case& c : cases) {
        CmsgScopedRecorder messages;
        auto sheet = sheetFor(1);
        sheet->m_strStyleName = "mine";
        sheet->TypeStyle(c.typed);
        EXPECT_EQ(sheet->OnOptRequest(OPTREQ_CHECK_STYLE, 0), c.result) << c.typed;
        EXPECT_EQ(sheet->m_strStyleName, c.kept) << c.typed;
        if (c.message.empty()) {
            EXPECT_TRUE(messages->Shown().empty()) << c.typed;
        } else {
            ASSERT_EQ(messages->Shown().size(), 1u) << c.typed;
            EXPECT_EQ(messages->Shown()[0].caption, "スタイル名が無効です。");
            // Searching backwards from position 0 can match only at the start, so the rest of the
            // message is left open.
            EXPECT_EQ(messages->Shown()[0].text.rfind(c.message, 0), 0u) << messages->Shown()[0].text;
        }
        if (c.typed.empty()) {
            EXPECT_EQ(sheet->GetStyleText(), "mine") << "the old name is put back";
        }
    }
    auto fixed = sheetFor(1);
    fixed->m_bStyleFixed = true;
    fixed->TypeStyle("a/b");
    EXPECT_EQ(fixed->OnOptRequest(OPTREQ_CHECK_STYLE, 0), 0) << "a read-only name is not checked";
}

TEST_F(CoptOptionSheetTest, TranslationPagesKeepTheUserOnAnInvalidName)
{
    openEJ();
    CmsgScopedRecorder messages;
    auto sheet = sheetFor(1);
    sheet->m_strStyleName = "mine";
    sheet->TypeStyle("a/b");
    // False keeps the user on the page until the name is valid.
    EXPECT_FALSE(sheet->GetPage(EoptPage::Mode)->OnKillActive());
    // GetPage also hands out this page, although it is not among the pages added for the
    // translation scope.
    sheet->GetPage(EoptPage::Other)->OnSetActive();
    EXPECT_FALSE(sheet->IsResetEnabled()) << "the settings-file page has no Reset";
    sheet->GetPage(EoptPage::Mode)->OnSetActive();
    EXPECT_TRUE(sheet->IsResetEnabled());
}

// Replaces the launcher's hooks so that it opens scripted sheets, and records each sheet that ran
// and each style update. A test calls answer first, then the launcher, then reads m_sheets and
// m_updated.
class CoptOptionLauncherTest : public CoptOptionSheetTest {
protected:
    // Every sheet the launcher builds answers the given result.
    void answer(int result, std::function<void(ScriptedSheet&)> action = nullptr)
    {
        // Result and action are captured by value, because the launcher calls this hook after
        // answer has returned.
        CoptLaunchHooks::Get().createSheet = [this, result, action](CdataAppParam*, const std::string& caption,
                                                                       int direction) {
            auto sheet = std::make_unique<ScriptedSheet>(caption, direction, &app());
            sheet->m_nAnswer = result;
            // The entry is recorded while the sheet runs, so it holds the flags and first page
            // that the launcher and the sheet had settled by then. A sheet that is built but never
            // run leaves no entry.
            sheet->m_action = [this, action](ScriptedSheet& s) {
                m_sheets.push_back({s.GetCaption(), s.m_bOpenDictPage, s.m_bStyleFixed, s.m_nFirstPage});
                if (action)
                    action(s);
            };
            return std::unique_ptr<CoptOptionSheet>(std::move(sheet));
        };
        CoptLaunchHooks::Get().updateStyle = [this](const std::string& style, int direction) {
            // Stored as name, slash and direction, for example "新/0".
            m_updated.push_back(style + "/" + std::to_string(direction));
        };
    }
    // What each sheet that ran was given.
    struct Seen {
        std::string caption;
        bool openDictPage;
        bool styleFixed;
        int firstPage;
    };
    std::vector<Seen> m_sheets;
    std::vector<std::string> m_updated;
};

TEST_F(CoptOptionLauncherTest, AMissingDictionarysFixedStyleIsWrittenAfterOKAndAfterCancel)
{
    CdataDocParamJE& je = openJE();
    for (int result : {CoptOptionSheet::IDOK, CoptOptionSheet::IDCANCEL}) {
        answer(result);
        const std::string file = user("je/style/#default#.ini");
        // Removed in each pass, so finding the file afterwards proves that this result, OK or
        // Cancel, wrote it.
        std::filesystem::remove(file);
        std::string style = CdataAppParam::kNoStyleName;
        EXPECT_EQ(CoptOptionLauncher::OpenForDocument(&app(), je, style, true, true), result);
        EXPECT_TRUE(std::filesystem::exists(file)) << result;
        ASSERT_FALSE(m_sheets.empty());
        EXPECT_TRUE(m_sheets.back().openDictPage);
        EXPECT_TRUE(m_sheets.back().styleFixed);
        EXPECT_EQ(m_sheets.back().firstPage, 2) << "the dictionary page";
    }
}

TEST_F(CoptOptionLauncherTest, AnUnknownStyleAcceptedIsAddedAndWritten)
{
    CmsgScopedRecorder messages;
    // Queued ahead of time for the question that CheckDocSettings asks about the unknown style.
    messages->QueueAnswer(CmsgResult::kYes);
    CdataDocParamJE& je = openJE();
    app().SetStyleName(1, "持ち込み");
    // Connects the document's check to the launcher. Without it, CheckDocSettings would not open
    // the scripted sheet.
    CoptOptionLauncher::InstallDocumentHooks();
    answer(CoptOptionSheet::IDOK, [](ScriptedSheet& s) { s.TypeStyle("持ち込み改"); });
    je.CheckDocSettings();
    ASSERT_EQ(m_sheets.size(), 1u);
    EXPECT_FALSE(m_sheets[0].styleFixed);
    EXPECT_TRUE(app().GetStyleList().FindStyle("持ち込み改", 1, kStyleKindUser));
    // The file is written under the name typed in the sheet and none under the old name, while the
    // update hook is told the name the document came with.
    EXPECT_TRUE(std::filesystem::exists(user("je/style/持ち込み改.ini")));
    EXPECT_FALSE(std::filesystem::exists(user("je/style/持ち込み.ini")));
    EXPECT_EQ(m_updated, std::vector<std::string>{"持ち込み/1"});
}

TEST_F(CoptOptionLauncherTest, TranslationSettingsOKRenamesTheUserStyleAndSelectsIt)
{
    CdataDocParamEJ& ej = openEJ();
    // The user style exists both as a file and in the list, so that a rename has something to
    // move.
    writeFile(user("ej/style/旧.ini"), "[A]\n");
    app().GetStyleList().AddStyle("旧", 0, kStyleKindUser);
    app().SetStyleName(0, "旧");
    answer(CoptOptionSheet::IDOK, [](ScriptedSheet& s) {
        s.TypeStyle("新");
        // The request takes the typed text over as the sheet's style name, which the launcher uses
        // after OK.
        EXPECT_EQ(s.OnOptRequest(OPTREQ_CHECK_STYLE, 0), 0);
    });
    EXPECT_EQ(CoptOptionLauncher::OpenOptionSheet(&app(), 1, 0, false), CoptOptionSheet::IDOK);
    EXPECT_FALSE(m_sheets[0].styleFixed);
    EXPECT_TRUE(std::filesystem::exists(user("ej/style/新.ini")));
    EXPECT_FALSE(std::filesystem::exists(user("ej/style/旧.ini")));
    // The application and the open document must both move to the new name, since the old file is
    // gone.
    EXPECT_EQ(app().GetStyleName(0), "新");
    EXPECT_EQ(ej.GetStyleName(), "新");
    EXPECT_EQ(m_updated, std::vector<std::string>{"新/0"});
}

TEST_F(CoptOptionLauncherTest, TranslationSettingsCommandWritesTheStyleOnCancelToo)
{
    openEJ();
    answer(CoptOptionSheet::IDCANCEL);
    const std::string file = user("ej/style/#default#.ini");
    std::filesystem::remove(file);
    EXPECT_EQ(CoptOptionLauncher::OpenOptionSheet(&app(), 1, 0, false), CoptOptionSheet::IDCANCEL);
    EXPECT_FALSE(std::filesystem::exists(file)) << "the menu's sheet writes nothing on Cancel";
    // The extra argument makes the same call write the style file even after Cancel. The call
    // before it shows that Cancel alone does not.
    EXPECT_EQ(CoptOptionLauncher::OpenOptionSheet(&app(), 1, 0, false, true), CoptOptionSheet::IDCANCEL);
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(CoptOptionLauncherTest, EnvironmentOKSavesAndRunsTheWindowSteps)
{
    int before = 0;
    int after = 0;
    CoptLaunchHooks::Get().beforeEnvironment = [&] { ++before; };
    CoptLaunchHooks::Get().afterEnvironmentSaved = [&] { ++after; };
    // The reset replaces the 44 set below, so the 10 at the end shows that OK carried the sheet's
    // change into the settings.
    answer(CoptOptionSheet::IDOK, [](ScriptedSheet& s) { s.OnOptRequest(OPTREQ_RESET_ENV, 0); });
    app().GetFileSetting().BackupInterval = 44;
    EXPECT_EQ(CoptOptionLauncher::OpenOptionSheet(&app(), 0, 0, false), CoptOptionSheet::IDOK);
    EXPECT_EQ(m_sheets[0].caption, "環境設定");
    // Each step runs exactly once for an accepted environment sheet.
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(app().GetFileSetting().BackupInterval, 10);
    // An unknown mode answers like a cancelled sheet, so callers need no extra case for it.
    EXPECT_EQ(CoptOptionLauncher::OpenOptionSheet(&app(), 3, 0, false), CoptOptionSheet::IDCANCEL);
    EXPECT_EQ(m_sheets.size(), 1u) << "an unknown mode opens nothing";
}

}  // namespace
