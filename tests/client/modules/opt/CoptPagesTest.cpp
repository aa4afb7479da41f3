/*
 * Runs the option pages without a window: each test fills an in-memory model, opens a page on fake
 * controls, plays the user's clicks and reads back what was shown, asked and stored. Values go
 * from the model's `current` data into the controls when the page opens, and come back through
 * OnOK or StorePageData. Questions to the user go through a recorder whose answers must be queued
 * before the command that asks. File choosers and dialogs go through CoptPageHooks, a shared
 * object that the fixture resets around each test. The web page tests build on the same fixture
 * with engines, styles and a scripted dialog.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "OptFakeItems.h"
#include "modules/opt/CoptBookmarkPage.h"
#include "modules/opt/CoptEditorPage.h"
#include "modules/opt/CoptModeJEPage.h"
#include "modules/opt/CoptModePage.h"
#include "modules/opt/CoptOtherPage.h"
#include "modules/opt/CoptPageHooks.h"
#include "modules/opt/CoptSpellPage.h"
#include "modules/opt/CoptSystemPage.h"
#include "modules/opt/CoptUtil.h"
#include "modules/opt/CoptWebPage.h"
#include "modules/opt/CoptWebSearchEngineDlg.h"
#include "modules/app/CappServices.h"
#include "notifex/CmsgRecordingDisplay.h"

namespace {

// A sheet that records the pages' requests; the style check answers m_nStyleCheck.
class RecordingSheet : public IoptSheet {
public:
    int OnOptRequest(int code, intptr_t argument) override
    {
        std::string text;
        // The argument is the address of a std::string for these two codes only, so the cast has
        // to stay behind this check. Other requests, such as OPTREQ_RESET_ENV, are recorded with
        // an empty text.
        if (code == EoptRequest::OPTREQ_IMPORT || code == EoptRequest::OPTREQ_EXPORT)
            text = *reinterpret_cast<const std::string*>(argument);
        // The text is copied, so the record stays valid after the caller's string is gone.
        m_requests.emplace_back(code, text);
        return code == EoptRequest::OPTREQ_CHECK_STYLE ? m_nStyleCheck : 0;
    }
    int m_nStyleCheck = 0;
    std::vector<std::pair<int, std::string>> m_requests;
};

// A page wired to a model without settings, with fake controls, shown once.
class CoptPagesTest : public ::testing::Test {
protected:
    // The hooks outlive a test, and some tests install lambdas that capture their locals by
    // reference. Resetting before and after keeps such a lambda from being called once those
    // locals are gone.
    void SetUp() override { CoptPageHooks::Get() = CoptPageHooks(); }
    void TearDown() override { CoptPageHooks::Get() = CoptPageHooks(); }

    // Goes through the opening steps in order: model, sheet and controls are connected before the
    // data is loaded and the dialog initialised. Model values and hooks that decide what the page
    // first shows must therefore be set before this call. The page is handed the addresses of
    // fixture members, which outlive it because each test holds its page as a local.
    void open(IoptPage& page)
    {
        page.Wire(m_model);
        page.SetSheet(&m_sheet);
        page.Attach(&m_items);
        page.LoadPageData();
        page.OnInitDialog();
        page.OnSetActive();
    }

    // There are no settings behind the model, so tests write the `current` and `defaults` data
    // directly.
    CoptDataMgr m_model{nullptr};
    RecordingSheet m_sheet;
    FakePageItems m_items;
};

TEST_F(CoptPagesTest, ModePageShowsStoresAndTurnsMachineTranslationOnWithoutSearches)
{
    m_model.m_mode.current.m_bDesuMasu = 1;
    m_model.m_mode.current.m_bSrchNear = 1;
    m_model.m_mode.current.m_bUseTMResult = 1;
    CoptModePage page;
    open(page);
    EXPECT_TRUE(m_items[CoptModePage::IDC_DESUMASU].checked);
    EXPECT_TRUE(m_items[CoptModePage::IDC_SRCH_NEAR].checked);
    EXPECT_FALSE(m_items[CoptModePage::IDC_MACHINE].checked);
    EXPECT_FALSE(m_items[CoptModePage::IDC_KATAKANA].shown);
    // The machine box is already unchecked, so clearing the near search leaves neither choice on.
    // Leaving the page then checks the machine box again, and OnOK stores that as m_bMachine 1.
    m_items[CoptModePage::IDC_SRCH_NEAR].checked = false;
    m_items[CoptModePage::IDC_IMPERATIVE].checked = true;
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_TRUE(m_items[CoptModePage::IDC_MACHINE].checked) << "no search and no machine translation: it comes back";
    page.OnOK();
    EXPECT_EQ(m_model.m_mode.current.m_bImperative, 1);
    EXPECT_EQ(m_model.m_mode.current.m_bSrchNear, 0);
    EXPECT_EQ(m_model.m_mode.current.m_bMachine, 1);
    // No control is touched for this value, so it must come through the store as it was loaded.
    EXPECT_EQ(m_model.m_mode.current.m_bUseTMResult, 1);
    // The first OnKillActive passed with the sheet's answer at 0; now -1 makes the same call
    // refuse.
    m_sheet.m_nStyleCheck = -1;
    EXPECT_FALSE(page.OnKillActive()) << "a refused style name keeps the user on the page";
}

TEST_F(CoptPagesTest, ModeJEPageWordsLengthsAndSubjectControls)
{
    // A reference into the model, so the checks after StorePageData see the new values without
    // fetching them again.
    CoptModeJEData& data = m_model.m_modeJE.current;
    data.m_strSubject = "someone";
    // Index 0 stands for the user's own word, which is put first in the list; the fixed words
    // follow from 1. The object's index 3 therefore shows "them", not a word of the user's.
    data.m_nSubjectIndex = 0;
    data.m_nObjectIndex = 3;
    data.m_bSupplyObject = 0;
    data.m_nArticle = 1;
    m_model.m_partJE.current.m_strNumber = "digit";
    CoptModeJEPage page;
    open(page);
    EXPECT_EQ(m_items[CoptModeJEPage::IDC_SUBJECT].strings,
              (std::vector<std::string>{"someone", "I", "you", "it", "he", "she", "we", "they"}));
    EXPECT_EQ(m_items[CoptModeJEPage::IDC_SUBJECT].text, "someone");
    EXPECT_EQ(m_items[CoptModeJEPage::IDC_OBJECT].text, "them");
    EXPECT_FALSE(m_items[CoptModeJEPage::IDC_OBJECT].enabled);
    EXPECT_EQ(m_items[CoptModeJEPage::IDC_NUMBER].selection, 2);
    EXPECT_TRUE(m_items[CoptModeJEPage::IDC_MACHINE].checked);

    // Old and new choice are both set by hand before the command is sent, so that the page finds
    // one mode checked when it works out which controls to enable. Passive disables the subject
    // and its person and number; omit gives the person and number back.
    m_items[CoptModeJEPage::IDC_SUBJECT_SUPPLY].checked = false;
    m_items[CoptModeJEPage::IDC_SUBJECT_PASSIVE].checked = true;
    page.OnCommand(CoptModeJEPage::IDC_SUBJECT_PASSIVE);
    EXPECT_FALSE(m_items[CoptModeJEPage::IDC_SUBJECT].enabled);
    EXPECT_FALSE(m_items[CoptModeJEPage::IDC_PERSON_NUMBER].enabled);
    m_items[CoptModeJEPage::IDC_SUBJECT_PASSIVE].checked = false;
    m_items[CoptModeJEPage::IDC_SUBJECT_OMIT].checked = true;
    page.OnCommand(CoptModeJEPage::IDC_SUBJECT_OMIT);
    EXPECT_TRUE(m_items[CoptModeJEPage::IDC_PERSON_NUMBER].enabled);

    {
        // The recorder lives in its own block, so its count covers just this length check.
        CmsgScopedRecorder messages;
        // 21 characters are one too many and 20 just fit. ASCII letters take one byte each, so
        // this pair does not tell a count of bytes from a count of characters.
        m_items[CoptModeJEPage::IDC_SUBJECT].text = std::string(21, 'a');
        EXPECT_FALSE(page.OnKillActive());
        ASSERT_EQ(messages->Shown().size(), 1u);
        EXPECT_EQ(messages->Shown()[0].text, "入力された文字数が制限値を超えました。20 文字以内で入力してください。");
        m_items[CoptModeJEPage::IDC_SUBJECT].text = std::string(20, 'a');
        EXPECT_TRUE(page.OnKillActive());
    }

    struct Word {
        std::string subject, object;
        int subjectIndex, objectIndex;
        std::string storedSubject, storedObject;
    };
    // A word found in the list is stored as its index whatever its case, and the own word stays:
    // "You" gives 2 and leaves "someone", "HIM" gives 6 and leaves "thing". A word not in the list
    // gives index 0 and replaces the own word, as "myself" does. An empty text also gives 0 and
    // stores an empty word.
    const Word words[] = {{"You", "HIM", 2, 6, "someone", "thing"}, {"myself", "it", 0, 1, "myself", "thing"},
                          {"", "the thing", 0, 0, "", "the thing"}};
    for (const Word& w : words) {
        // Both words are put back for each row; otherwise a word stored by the row before could
        // hide a wrong overwrite.
        data.m_strSubject = "someone";
        data.m_strObject = "thing";
        m_items[CoptModeJEPage::IDC_SUBJECT].text = w.subject;
        m_items[CoptModeJEPage::IDC_OBJECT].text = w.object;
        page.StorePageData();
        EXPECT_EQ(data.m_nSubjectIndex, w.subjectIndex) << w.subject;
        EXPECT_EQ(data.m_strSubject, w.storedSubject) << w.subject;
        EXPECT_EQ(data.m_nObjectIndex, w.objectIndex) << w.object;
        EXPECT_EQ(data.m_strObject, w.storedObject) << w.object;
    }
    // The omit box is the one left checked above, and it is stored as mode 2.
    EXPECT_EQ(data.m_nSubjectMode, 2);
    EXPECT_EQ(data.m_nArticle, 1) << "the article list's text decides";
    m_items[CoptModeJEPage::IDC_NUMBER].selection = 3;
    page.StorePageData();
    EXPECT_EQ(m_model.m_partJE.current.m_strNumber, "spellout");
}

// The level is loaded and shown even while its group is disabled: formal is checked for level 2
// although spelling only is chosen. Switching to grammar enables the group without changing the
// level, so 2 is stored again.
TEST_F(CoptPagesTest, SpellPageLevelGroupFollowsTheMode)
{
    m_model.m_spell.current.m_nSyntaxLevel = 2;
    CoptSpellPage page;
    open(page);
    EXPECT_TRUE(m_items[CoptSpellPage::IDC_SPELL_ONLY].checked);
    EXPECT_TRUE(m_items[CoptSpellPage::IDC_LEVEL_FORMAL].checked);
    for (int id : {CoptSpellPage::IDC_LEVEL_LABEL, CoptSpellPage::IDC_LEVEL_CASUAL, CoptSpellPage::IDC_LEVEL_FORMAL})
        EXPECT_FALSE(m_items[id].enabled) << id;
    m_items[CoptSpellPage::IDC_SPELL_ONLY].checked = false;
    m_items[CoptSpellPage::IDC_SPELL_GRAMMAR].checked = true;
    page.OnCommand(CoptSpellPage::IDC_SPELL_GRAMMAR);
    for (int id : {CoptSpellPage::IDC_LEVEL_LABEL, CoptSpellPage::IDC_LEVEL_FRAME, CoptSpellPage::IDC_LEVEL_STANDARD})
        EXPECT_TRUE(m_items[id].enabled) << id;
    page.OnOK();
    EXPECT_EQ(m_model.m_spell.current.m_bSpellCheck, 1);
    EXPECT_EQ(m_model.m_spell.current.m_nSyntaxLevel, 2);
}

TEST_F(CoptPagesTest, SystemPageIntervalLayoutQuestionAndSharedFiles)
{
    m_model.m_info.m_nScope = 0;
    m_model.m_system.current.m_nBackupInterval = 10;
    // Both flags start at 1 so that the zeros expected at the end can only come from the store.
    m_model.m_system.current.m_bDownloadOnBoot = 1;
    m_model.m_system.current.m_bDLOnBootShowMsg = 1;
    // Set before opening, because the page hides the shared file controls when sharing is off.
    CoptPageHooks::Get().sharingActive = [] { return false; };
    CoptSystemPage page;
    open(page);
    EXPECT_EQ(m_items[CoptSystemPage::IDC_INTERVAL].text, "10");
    EXPECT_FALSE(m_items[CoptSystemPage::IDC_SHARED_LOAD].shown);
    EXPECT_FALSE(m_items[CoptSystemPage::kMemoryGroup[0]].shown);

    CmsgScopedRecorder messages;
    // One text is a number out of range, the other is not a number. Each keeps the user on the
    // page and shows one message.
    for (const char* text : {"61", "1a"}) {
        m_items[CoptSystemPage::IDC_INTERVAL].text = text;
        EXPECT_FALSE(page.OnKillActive()) << text;
    }
    EXPECT_EQ(messages->Shown().size(), 2u);
    // Zero is accepted and becomes the last valid interval. That is why the unreadable text at OK
    // further down stores 0 and not the 10 that was loaded.
    m_items[CoptSystemPage::IDC_INTERVAL].text = "0";
    EXPECT_TRUE(page.OnKillActive());

    // The question is asked inside OnCommand, so its answer has to be waiting beforehand.
    messages->QueueAnswer(CmsgResult::kNo);
    m_items[CoptSystemPage::IDC_LAYOUT_RESET].checked = true;
    page.OnCommand(CoptSystemPage::IDC_LAYOUT_RESET);
    EXPECT_FALSE(m_items[CoptSystemPage::IDC_LAYOUT_RESET].checked) << "No to the layout question unchecks";
    EXPECT_EQ(messages->Shown().back().caption, "画面情報のリセット");
    messages->QueueAnswer(CmsgResult::kYes);
    m_items[CoptSystemPage::IDC_LAYOUT_RESET].checked = true;
    page.OnCommand(CoptSystemPage::IDC_LAYOUT_RESET);
    EXPECT_TRUE(m_items[CoptSystemPage::IDC_LAYOUT_RESET].checked);
    // The count is taken after the Yes; unchecking the box must leave it as it is.
    const size_t asked = messages->Shown().size();
    m_items[CoptSystemPage::IDC_LAYOUT_RESET].checked = false;
    page.OnCommand(CoptSystemPage::IDC_LAYOUT_RESET);
    EXPECT_EQ(messages->Shown().size(), asked) << "once agreed, the box toggles without asking";

    CoptPageHooks::Get().askFile = [](const CoptFileAsk& ask, std::string& path) {
        EXPECT_FALSE(ask.m_bSave);
        path = "/tmp/tags.xml";
        return true;
    };
    page.OnCommand(CoptSystemPage::IDC_TAG_FILTER_BROWSE);
    EXPECT_EQ(m_items[CoptSystemPage::IDC_TAG_FILTER].text, "/tmp/tags.xml");
    // OnOK is called without OnKillActive, so the text reaches the store without having been
    // refused first.
    m_items[CoptSystemPage::IDC_INTERVAL].text = "1a";
    page.OnOK();
    const CoptSystemData& stored = m_model.m_system.current;
    EXPECT_EQ(stored.m_nBackupInterval, 0) << "an invalid text at OK keeps the last valid interval";
    EXPECT_EQ(stored.m_nRunFlag, 0);
    EXPECT_EQ(stored.m_bDownloadOnBoot, 0) << "without sharing both values store 0";
    EXPECT_EQ(stored.m_bDLOnBootShowMsg, 0);
    EXPECT_EQ(stored.m_strXMLTagFilterTable, "/tmp/tags.xml");
}

TEST_F(CoptPagesTest, SystemPageSharedFilesConfirmationFollowsLoading)
{
    m_model.m_info.m_nScope = 0;
    m_model.m_system.current.m_bDownloadOnBoot = 0;
    // The confirmation is on in the model while loading is off, so its control starts disabled.
    // Checking the load box enables it, and its loaded value 1 is then stored along with loading.
    m_model.m_system.current.m_bDLOnBootShowMsg = 1;
    CoptPageHooks::Get().sharingActive = [] { return true; };
    CoptSystemPage page;
    open(page);
    EXPECT_TRUE(m_items[CoptSystemPage::IDC_SHARED_LOAD].shown);
    EXPECT_FALSE(m_items[CoptSystemPage::IDC_SHARED_CONFIRM].enabled);
    m_items[CoptSystemPage::IDC_SHARED_LOAD].checked = true;
    page.OnCommand(CoptSystemPage::IDC_SHARED_LOAD);
    EXPECT_TRUE(m_items[CoptSystemPage::IDC_SHARED_CONFIRM].enabled);
    page.OnOK();
    EXPECT_EQ(m_model.m_system.current.m_bDownloadOnBoot, 1);
    EXPECT_EQ(m_model.m_system.current.m_bDLOnBootShowMsg, 1);
}

// The reset copies the defaults into the controls alone. The model keeps its ruled line at 1 until
// OnOK stores what is shown.
TEST_F(CoptPagesTest, EditorPageResetShowsTheDefaultsAtOnce)
{
    m_model.m_editor.current.m_bRuledLine = 1;
    m_model.m_editor.defaults.m_bDispBookmark = 1;
    CoptEditorPage page;
    open(page);
    EXPECT_TRUE(m_items[CoptEditorPage::IDC_RULED_LINE].checked);
    page.ResetPageData();
    EXPECT_FALSE(m_items[CoptEditorPage::IDC_RULED_LINE].checked);
    EXPECT_TRUE(m_items[CoptEditorPage::IDC_DISP_BOOKMARK].checked);
    EXPECT_EQ(m_model.m_editor.current.m_bRuledLine, 1) << "nothing stored before OK";
    page.OnOK();
    EXPECT_EQ(m_model.m_editor.current.m_bRuledLine, 0);
    EXPECT_EQ(m_model.m_editor.current.m_bDispBookmark, 1);
}

TEST_F(CoptPagesTest, SettingsFilePageSendsTheChosenPathToTheSheet)
{
    m_model.m_info.m_nScope = 0;
    m_model.m_other.current.m_strOptionFile = "/home/u/option.ini";
    CoptOtherPage page;
    open(page);
    // Opening the page already sends a request. The list is cleared below so that the final
    // comparison holds only what the buttons sent.
    EXPECT_EQ(m_sheet.m_requests.back(), std::make_pair(EoptRequest::OPTREQ_ENABLE_RESET, std::string()));
    std::vector<CoptFileAsk> asked;
    std::string answer = "/tmp/saved.ini";
    // The answer is captured by reference, so changing the variable between commands changes the
    // path the next chooser returns.
    CoptPageHooks::Get().askFile = [&](const CoptFileAsk& ask, std::string& path) {
        asked.push_back(ask);
        path = answer;
        return true;
    };
    CmsgScopedRecorder messages;
    m_sheet.m_requests.clear();
    page.OnCommand(CoptOtherPage::IDC_EXPORT);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].m_bSave);
    EXPECT_EQ(asked[0].m_strFile, "/home/u/option.ini");
    EXPECT_EQ(asked[0].m_strTitle, "環境設定情報のエクスポート");
    EXPECT_EQ(asked[0].m_strDefaultExt, "ini");

    // With No the file chooser is still reached, as the proposed path below shows, but no import
    // request goes to the sheet.
    messages->QueueAnswer(CmsgResult::kNo);
    answer = "/tmp/other.ini";
    page.OnCommand(CoptOtherPage::IDC_IMPORT);
    EXPECT_EQ(asked.back().m_strFile, "/tmp/saved.ini") << "the exported file is proposed to the import";
    messages->QueueAnswer(CmsgResult::kYes);
    page.OnCommand(CoptOtherPage::IDC_IMPORT);
    messages->QueueAnswer(CmsgResult::kNo);
    page.OnCommand(CoptOtherPage::IDC_RESET_ALL);
    messages->QueueAnswer(CmsgResult::kYes);
    page.OnCommand(CoptOtherPage::IDC_RESET_ALL);
    using R = std::pair<int, std::string>;
    // Five button presses give three requests, since the two answered No send nothing.
    EXPECT_EQ(m_sheet.m_requests, (std::vector<R>{{EoptRequest::OPTREQ_EXPORT, "/tmp/saved.ini"},
                                                  {EoptRequest::OPTREQ_IMPORT, "/tmp/other.ini"},
                                                  {EoptRequest::OPTREQ_RESET_ENV, ""}}));
    // Import and reset were each pressed twice and asked each time, while the export asked
    // nothing. Messages 0 and 1 belong to the import, 2 and 3 to the reset.
    ASSERT_EQ(messages->Shown().size(), 4u);
    EXPECT_EQ(messages->Shown()[0].caption, "環境設定情報のインポート");
    EXPECT_EQ(messages->Shown()[2].caption, "環境設定情報のリセット");
}

}  // namespace

namespace {

class CoptWebPageTest : public CoptPagesTest {
protected:
    void SetUp() override
    {
        // The base class resets the hooks first; a test then installs its own through
        // answerDialog.
        CoptPagesTest::SetUp();
        CoptWebData& web = m_model.m_web.current;
        web.m_nMaxEngine = CoptWebData::kMaxEngines;
        web.m_nEngineIndex = 0;
        web.m_nCharSize = 2;
        web.m_styleNamesEJ = {"標準", "技術"};
        web.m_strStyleEJ = "技術";
        web.m_styleNamesJE = {"標準"};
        // This name is missing from the list above on purpose, to test the fallback to the first
        // style.
        web.m_strStyleJE = "消えた";
    }
    void engines(int count)
    {
        for (int i = 0; i < count; ++i)
            m_model.m_web.current.InsertEngine(i, "検索" + std::to_string(i + 1), "https://s" + std::to_string(i),
                                               "https://s" + std::to_string(i) + "?q=", static_cast<uint8_t>(i % 4));
    }
    // The dialog answers OK after the action.
    void answerDialog(std::function<void(CoptWebSearchEngineDlg&)> action)
    {
        // The action is captured by value because the hook is called after answerDialog has
        // returned. It changes the dialog's members between OnInitDialog and OnOK, and the hook
        // reports success only if OnOK returns kNone.
        CoptPageHooks::Get().runEngineDialog = [action](CoptWebSearchEngineDlg& dialog) {
            dialog.OnInitDialog();
            action(dialog);
            return dialog.OnOK() == CoptWebSearchEngineDlg::kNone;
        };
    }
    std::vector<std::string> titles() { return m_items[CoptWebPage::IDC_ENGINES].strings; }
};

TEST_F(CoptWebPageTest, ShowsTheEnginesStylesAndSizes)
{
    engines(3);
    // The middle one of three engines can move both ways, so both buttons are enabled. Its
    // encoding 1 is shown as SJIS.
    m_model.m_web.current.m_nEngineIndex = 1;
    CoptWebPage page;
    open(page);
    EXPECT_EQ(titles(), (std::vector<std::string>{"検索1", "検索2", "検索3"}));
    EXPECT_EQ(m_items[CoptWebPage::IDC_ENGINES].selection, 1);
    EXPECT_EQ(m_items[CoptWebPage::IDC_ENCODE].text, "SJIS");
    EXPECT_EQ(m_items[CoptWebPage::IDC_STYLE_EJ].selection, 1);
    EXPECT_EQ(m_items[CoptWebPage::IDC_STYLE_JE].selection, 0) << "a style no longer listed shows the first";
    EXPECT_EQ(m_items[CoptWebPage::IDC_CHAR_SIZE].selection, 2);
    EXPECT_TRUE(m_items[CoptWebPage::IDC_UP].enabled);
    EXPECT_TRUE(m_items[CoptWebPage::IDC_DOWN].enabled);
    // The list runs against the stored number: the first entry stores 4 and the fifth stores 0.
    // The loaded 2 sits in the middle and looks the same either way, so the ends are tested.
    for (auto [selection, stored] : {std::pair{0, 4}, std::pair{4, 0}}) {
        m_items[CoptWebPage::IDC_CHAR_SIZE].selection = selection;
        page.OnCommand(CoptWebPage::IDC_CHAR_SIZE);
        page.OnOK();
        EXPECT_EQ(m_model.m_web.current.m_nCharSize, stored) << CoptWebPage::kCharSizes[selection];
    }
}

TEST_F(CoptWebPageTest, WithoutACurrentEngineOnlyTheStylesShow)
{
    engines(2);
    // Two engines exist, yet the list stays empty when the index is -1, while both styles are
    // still filled in.
    m_model.m_web.current.m_nEngineIndex = -1;
    CoptWebPage page;
    open(page);
    EXPECT_TRUE(titles().empty());
    EXPECT_EQ(m_items[CoptWebPage::IDC_STYLE_EJ].strings.size(), 2u);
}

TEST_F(CoptWebPageTest, TheMaximumIsToldOnceAndDeletingEnablesAddAgain)
{
    // One below the maximum, so a single add reaches 30, shows the message and disables the add
    // button.
    engines(29);
    CoptWebPage page;
    open(page);
    EXPECT_TRUE(m_items[CoptWebPage::IDC_ADD].enabled);
    answerDialog([](CoptWebSearchEngineDlg&) {});
    CmsgScopedRecorder messages;
    page.OnCommand(CoptWebPage::IDC_ADD);
    EXPECT_EQ(titles().size(), 30u);
    EXPECT_EQ(titles()[0], "新規1") << "inserted before the selected engine";
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].caption, "Web検索情報の追加");
    EXPECT_FALSE(m_items[CoptWebPage::IDC_ADD].enabled);
    page.OnCommand(CoptWebPage::IDC_DELETE);
    EXPECT_TRUE(m_items[CoptWebPage::IDC_ADD].enabled);
    EXPECT_EQ(titles().size(), 29u);
}

TEST_F(CoptWebPageTest, ProposedTitlesRenamesAndMoves)
{
    engines(2);
    // Both are inserted at the front, which gives 新規3, 新規1, 検索1, 検索2. Titles 1 and 3 are taken, so
    // the page must propose the gap, 新規2, and not the next higher number.
    m_model.m_web.current.InsertEngine(0, "新規1", "http://a", "http://a?q=", 0);
    m_model.m_web.current.InsertEngine(0, "新規3", "http://b", "http://b?q=", 0);
    CoptWebPage page;
    open(page);
    std::string proposed;
    answerDialog([&](CoptWebSearchEngineDlg& dialog) { proposed = dialog.m_strTitle; });
    page.OnCommand(CoptWebPage::IDC_ADD);
    EXPECT_EQ(proposed, "新規2");

    CmsgScopedRecorder messages;
    // The add put 新規2 in front, so row 3 is now 検索1.
    m_items[CoptWebPage::IDC_ENGINES].selection = 3;
    page.OnCommand(CoptWebPage::IDC_ENGINES);
    const std::vector<std::string> before = titles();
    answerDialog([](CoptWebSearchEngineDlg& dialog) { dialog.m_strTitle = "新規3"; });
    page.OnCommand(CoptWebPage::IDC_CHANGE);
    EXPECT_EQ(titles(), before) << "another engine's title is refused";
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].text, "同じタイトルがあるので、変更してください。");
    // The title is left alone here; the check for equal titles must not count the engine being
    // changed.
    answerDialog([](CoptWebSearchEngineDlg& dialog) { dialog.m_strURL1 = "https://changed"; });
    page.OnCommand(CoptWebPage::IDC_CHANGE);
    EXPECT_EQ(titles(), before) << "its own title is kept, in its place";
    // 検索1 changes places with 新規1 and moves from row 3 to row 2. After OK its changed address is
    // at index 2, 新規1 at 3, and 検索2 still has its encoding 1 at 4.
    page.OnCommand(CoptWebPage::IDC_UP);
    EXPECT_EQ(m_items[CoptWebPage::IDC_ENGINES].selection, 2);
    page.OnOK();
    const CoptWebData& stored = m_model.m_web.current;
    EXPECT_EQ(stored.m_engineURL1[2], "https://changed");
    EXPECT_EQ(stored.m_engineNames[3], "新規1");
    EXPECT_EQ(stored.m_engineEncode[4], 1) << "the neighbour keeps its encoding";
    EXPECT_EQ(stored.m_nEngineIndex, 2);
}

TEST_F(CoptWebPageTest, OnlyWebAddressesAreOpenedToTest)
{
    const std::string log = ::testing::TempDir() + "opened.txt";
    const std::string opener = ::testing::TempDir() + "opener.sh";
    {
        std::ofstream script(opener);
        // Each call appends the number of arguments and the first one. A line starting with "1:"
        // proves that an address containing a blank arrived as a single argument.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#:$1\" >> '" << log << "'\n";
    }
    // The script must be executable to be started, and its stream is closed by the block above so
    // that the whole text is on disk first.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // The script appends, so a log left by an earlier run would add lines to this one.
    std::filesystem::remove(log);
    CappServices::SetOpenerProgram(opener);
    CoptPageHooks::Get().openWebAddress = CappServices::OpenWithAssociatedApp;
    CoptWebData data;
    struct Case {
        std::string url;
        bool opened;
    };
    // Blanks around an address, the full-width one included, are removed before it is opened,
    // while a blank inside is kept. Another scheme, an empty text or a leading dash is refused.
    const Case cases[] = {{"http://example.org/", true}, {"https://example.org/a b", true},
                          {"　 https://example.org/ ", true}, {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false}, {"", false}, {"-https://x", false}};
    CmsgScopedRecorder messages;
    int expected = 0;
    for (const Case& c : cases) {
        CoptWebSearchEngineDlg dialog(data, true);
        dialog.m_strURL1 = c.url;
        EXPECT_EQ(dialog.TestSiteURL(), c.opened) << c.url;
        expected += c.opened;
    }
    CoptWebSearchEngineDlg keyword(data, true);
    keyword.m_strURL2 = "https://example.org/?q=";
    // Encoding 1 makes the test keyword go out as percent-escaped SJIS bytes after the address, as
    // the expected log shows.
    keyword.m_nEncode = 1;
    EXPECT_TRUE(keyword.TestKeywordURL());
    // The opener is a setting of the whole process, so it is put back for the tests that follow.
    CappServices::SetOpenerProgram("xdg-open");
    std::vector<std::string> lines;
    // The opener's output may come after the calls have returned, so the log is read again every
    // 20 ms, for about 10 seconds at most. The extra one is the keyword address: 3 accepted cases
    // and 1 make 4 lines.
    for (int wait = 0; wait < 500 && static_cast<int>(lines.size()) < expected + 1; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        lines.clear();
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    // The order in which the started scripts write is not fixed, so the lines are sorted before
    // comparing.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"1:http://example.org/", "1:https://example.org/",
                                               "1:https://example.org/?q=%83%65%83%58%83%67",
                                               "1:https://example.org/a b"}));
    EXPECT_EQ(messages->Shown().size(), 4u) << "each refused address is told";
}

}  // namespace

namespace {

TEST_F(CoptPagesTest, BookmarkCategoriesAddChangeDeleteAndColours)
{
    // A reference into the model: it shows what OnOK stored and later lets the test replace the
    // categories.
    auto& categories = m_model.m_bookmark.current.m_categories;
    // 31 is one below the limit, so the first add fills the list.
    for (int i = 0; i < 31; ++i)
        categories.push_back({"分類" + std::to_string(i), static_cast<uint32_t>(i)});
    // Red is in the lowest byte and blue in the highest, so this value is shown as 0,0,255.
    categories[0].color = 0xFF0000;  // pure blue
    CoptBookmarkPage page;
    open(page);
    FakeItem& list = m_items[CoptBookmarkPage::IDC_LIST];
    EXPECT_EQ(list.strings[0], "分類0\t0,0,255");
    EXPECT_TRUE(m_items[CoptBookmarkPage::IDC_ADD].enabled);
    EXPECT_FALSE(m_items[CoptBookmarkPage::IDC_DELETE].enabled) << "nothing selected";
    std::vector<std::string> offered;
    // Stands in for the category dialog. It keeps the names it was given, so the test can see
    // which ones a new name is compared with.
    CoptPageHooks::Get().editCategory = [&](std::string& name, uint32_t& colour, const std::vector<std::string>& names,
                                            bool) {
        offered = names;
        name = "新しい分類";
        colour = 0x00FF00;
        return true;
    };
    page.OnCommand(CoptBookmarkPage::IDC_ADD);
    EXPECT_EQ(list.strings.size(), 32u);
    EXPECT_EQ(offered.size(), 31u) << "every name is checked against";
    EXPECT_FALSE(m_items[CoptBookmarkPage::IDC_ADD].enabled) << "32 categories are the most";
    list.selection = 1;
    page.OnCommand(CoptBookmarkPage::IDC_DELETE);
    EXPECT_EQ(list.strings.size(), 31u);
    EXPECT_TRUE(m_items[CoptBookmarkPage::IDC_ADD].enabled);
    list.selection = 0;
    page.OnCommand(CoptBookmarkPage::IDC_CHANGE);
    EXPECT_EQ(offered.size(), 30u) << "a changed category is checked against the others only";
    EXPECT_EQ(list.strings[0], "新しい分類\t0,255,0");
    // Each row holds the name, a tab and the colour, and OnOK reads the categories back from these
    // texts. Row 1 is 分類2 because 分類1 was deleted above.
    list.strings[1] = "分類2\tnot a colour";
    page.OnOK();
    ASSERT_EQ(categories.size(), 31u);
    EXPECT_EQ(categories[0], (DbookmarkCategory{"新しい分類", 0x00FF00}));
    EXPECT_EQ(categories[1].color, 0u) << "an unreadable colour is black";

    categories.assign(1, {"最後", 0x0000FF});
    // The model was changed behind the page, so the list has to be filled again before the last
    // category can be selected.
    page.SetPageData();
    list.selection = 0;
    CmsgScopedRecorder messages;
    page.OnCommand(CoptBookmarkPage::IDC_DELETE);
    EXPECT_EQ(list.strings.size(), 1u) << "the last category stays";
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].id, 512u);
    // Formatting and parsing must use the same byte order; a value with blue alone would show a
    // swap with red.
    EXPECT_EQ(CoptUtil::ParseRGB(CoptUtil::FormatRGB(0xFF0000)), 0xFF0000u);
}

}  // namespace
