#include "modules/app/CappServices.h"
#include "project/CtaMiroApp.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroChildFrameHtml.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMiroMenus.h"
#include "project/CtaMiroEditPane.h"
#include "project/CtaMiroView.h"
#include "project/CtaMultiDocTemplate.h"

#include "AppTestHome.h"
#include "RunningAppTest.h"
#include "WxAppTestSession.h"
#include "Sjis.h"
#include "api/EngineInterface.h"
#include "lumeport/CengineAccessJE.h"
#include "modules/cmd/CcmdTrsState.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataNBase.h"
#include "modules/frame/CframeTemplates.h"
#include "notifex/CmsgRecordingDisplay.h"
#include "notifex/CtraceApi.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/menu.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

#define NIHONGO "\x93\xFA\x96\x7B\x8C\xEA"
#define HONYAKU "\x96\x7C\x96\xF3"


class CtaMiroWorkbench : public RunningAppTest {
protected:
    static CtaMiroEditPane* Pane(ItaMiroPane* pane) { return dynamic_cast<CtaMiroEditPane*>(pane); }
};

TEST_F(CtaMiroWorkbench, MainWindowHasItsMenusToolbarsStatusPanesAndDockingPanes)
{
    ASSERT_NE(m_frame->GetMenuBar(), nullptr);
    EXPECT_NE(m_frame->GetMenuBar()->FindItem(CtaMiroMenus::WxId(36101)), nullptr) << "New EJ in the file menu";
    for (int bar = 0; bar < CtaMiroMainFrame::kToolbarCount; ++bar) {
        auto* tb = m_frame->GetToolbar(static_cast<CtaMiroMainFrame::Toolbar>(bar));
        ASSERT_NE(tb, nullptr) << bar;
        EXPECT_GT(tb->GetToolCount(), 5u) << bar;
        EXPECT_TRUE(m_frame->IsToolbarShown(static_cast<CtaMiroMainFrame::Toolbar>(bar))) << bar;
    }
    EXPECT_NE(m_frame->GetToolbar(CtaMiroMainFrame::kTrsBar)->FindControl(CtaMiroMenus::WxId(38234)), nullptr);
    EXPECT_NE(m_frame->GetToolbar(CtaMiroMainFrame::kWebBar)->FindControl(CtaMiroMenus::WxId(38235)), nullptr);
    EXPECT_EQ(m_frame->GetStatusBar()->GetFieldsCount(), 9);
    // First start: dictionary and equivalents shown, bookmark, assist and outline hidden; the memory
    // library started, so its pane is there.
    EXPECT_TRUE(m_frame->IsPaneShown(CtaMiroMainFrame::kDicPane));
    EXPECT_TRUE(m_frame->IsPaneShown(CtaMiroMainFrame::kEquivPane));
    for (auto pane : {CtaMiroMainFrame::kBookmarkPane, CtaMiroMainFrame::kAssistPane, CtaMiroMainFrame::kOutlinePane}) {
        EXPECT_TRUE(m_frame->HasPane(pane));
        EXPECT_FALSE(m_frame->IsPaneShown(pane));
    }
    EXPECT_TRUE(m_app->HasTrmAccess());
    EXPECT_TRUE(m_frame->HasPane(CtaMiroMainFrame::kTrmPane));
    EXPECT_EQ(m_frame->GetAuiManager().GetPane("dic").caption, wxString::FromUTF8("辞書ペイン"));

    // The maximised edit area hides the shown panes and gives back exactly those.
    m_frame->RunCommand(38171);
    EXPECT_FALSE(m_frame->IsPaneShown(CtaMiroMainFrame::kDicPane));
    EXPECT_FALSE(m_frame->IsToolbarShown(CtaMiroMainFrame::kWebBar));
    m_frame->RunCommand(38171);
    EXPECT_TRUE(m_frame->IsPaneShown(CtaMiroMainFrame::kDicPane));
    EXPECT_FALSE(m_frame->IsPaneShown(CtaMiroMainFrame::kAssistPane));
    EXPECT_TRUE(m_frame->IsToolbarShown(CtaMiroMainFrame::kWebBar));
}

TEST_F(CtaMiroWorkbench, NewJEAndEJOpenTabbedWindowsShowingTheLowerPaneAndSplitOnDoubleClick)
{
    m_frame->RunCommand(36102);  // JE[日→英]
    m_frame->RunCommand(36101);  // EJ[英→日]
    Pump();
    auto docs = m_app->GetDocManager()->GetDocumentsVector();
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(m_frame->GetClientWindow()->GetPageCount(), 2u) << "two tabs";
    EXPECT_EQ(docs[0]->GetTitle(), wxString::FromUTF8("無題-JE1"));
    EXPECT_EQ(docs[1]->GetTitle(), wxString::FromUTF8("無題-EJ1"));
    auto* je = ViewOf(docs[0]);
    auto* ej = ViewOf(docs[1]);
    ASSERT_TRUE(je && ej);
    EXPECT_EQ(Pane(je->GetUpper())->GetFlags(), 0x400u);
    EXPECT_EQ(Pane(ej->GetLower())->GetFlags(), 0x900u);

    // A new window shows the lower pane only, right under the title strip and the bar.
    EXPECT_EQ(ej->GetPaneMode(), 3);
    EXPECT_EQ(ej->GetEdit(), ej->GetLower());
    EXPECT_FALSE(ej->GetUpper()->GetWindow()->IsShown());
    EXPECT_TRUE(ej->GetLower()->GetWindow()->IsShown());
    EXPECT_EQ(ej->GetLower()->GetWindow()->GetPosition().y, 23 + ej->GetLower()->GetBarHeight());

    // Pairs inserted into the document show in the pane.
    auto* doc = ej->GetMiroDoc();
    ASSERT_TRUE(doc->AddPair("The first sentence.", NIHONGO "\x82\xCC" HONYAKU));
    ASSERT_TRUE(doc->AddPair("A second one.", HONYAKU));
    Pump();
    const wxImage lower = shoot(ej->GetLower()->GetWindow(), "brennic-ej-pane.png");
    int dark = 0;
    for (int y = 0; y < std::min(lower.GetHeight(), 60); ++y)
        for (int x = 40; x < lower.GetWidth() - 2; ++x)
            if (lower.GetRed(x, y) + lower.GetGreen(x, y) + lower.GetBlue(x, y) < 300)
                ++dark;
    EXPECT_GT(dark, 80) << "the sentences' text is painted";

    // Double-click on the bar splits in the middle; again returns to the lower pane.
    ej->DoubleClickBar();
    Pump();
    EXPECT_EQ(ej->GetPaneMode(), 2);
    EXPECT_TRUE(ej->GetUpper()->GetWindow()->IsShown());
    EXPECT_TRUE(ej->GetLower()->GetWindow()->IsShown());
    const int height = ej->GetViewWindow()->GetClientSize().y;
    EXPECT_EQ(ej->GetUpper()->GetSplitPos(), (23 + height) / 2);
    shoot(m_frame, "brennic-workbench.png");
    shootFrame(m_frame, "brennic-main-window.png");
    ej->DoubleClickBar();
    EXPECT_EQ(ej->GetPaneMode(), 3);
    EXPECT_FALSE(ej->GetUpper()->GetWindow()->IsShown());

    // A drop near the top hides the upper pane, in the middle splits there.
    ej->DropBar(height / 2 + 10);
    EXPECT_EQ(ej->GetPaneMode(), 2);
    EXPECT_EQ(ej->GetUpper()->GetSplitPos(), height / 2 + 10);
    ej->DropBar(5);
    EXPECT_EQ(ej->GetPaneMode(), 3);
}

TEST_F(CtaMiroWorkbench, MenuCommandsReachTheCurrentPaneByIdAndTheRulesLockDuringARun)
{
    auto* doc = m_frame->NewDocument(1);
    Pump();
    auto* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(m_frame->GetActiveView(), view);
    auto* pane = Pane(view->GetLower());
    ASSERT_NE(pane, nullptr);
    auto* child = view->GetChildFrame();
    // The first activation made the run state through the pane.
    ASSERT_NE(child->GetTrsStateHolder().Get(), nullptr);
    EXPECT_STREQ(child->GetTrsStateHolder().Get()->GetRuntimeClassName(), "CcmdTrsStateDone");
    ASSERT_TRUE(view->GetMiroDoc()->AddPair(NIHONGO, ""));

    // The menu command travels from the main window through the tab to the view, its pane and the
    // pane's translation commands.
    m_frame->RunCommand(36056);
    EXPECT_EQ(pane->GetLastCommandId(), 36056u);
    CappServices::SetOpenerProgram("true");  // the browser preview's browser
    m_frame->RunCommand(38029);
    CappServices::SetOpenerProgram({});
    EXPECT_EQ(view->GetJournal().back(), "file 38030");
    // The preview shows in a web-search tab of the program; back to the document window.
    Pump();
    if (auto* web = dynamic_cast<CtaMiroChildFrameHtml*>(m_frame->GetActiveChild())) {
        web->Destroy();
        Pump();
    }
    child->Activate();
    Pump();
    ASSERT_EQ(m_frame->GetActiveView(), view);

    // While a run holds the window the translation commands lock and the stop command opens.
    child->GetTrsStateHolder().Set(CcmdTrsState::NewTrsStateConduct());
    view->GetTrsRunRecord().wFlags = 1;
    EXPECT_TRUE(pane->IsTrsBusy());
    EXPECT_FALSE(view->UpdateCommand(36057).enabled);
    EXPECT_FALSE(view->UpdateCommand(36111).enabled);
    EXPECT_TRUE(view->UpdateCommand(36022).enabled);
    child->GetTrsStateHolder().Set(CcmdTrsState::NewTrsStateDone());
    view->GetTrsRunRecord().Reset();
    EXPECT_FALSE(pane->IsTrsBusy());
    EXPECT_FALSE(view->UpdateCommand(36022).enabled);
    EXPECT_TRUE(view->UpdateCommand(36111).enabled);

    // Align mode through the menu: both panes and the main frame's panes follow.
    m_frame->RunCommand(38140);
    EXPECT_TRUE(view->GetUpper()->GetAlignMode());
    EXPECT_TRUE(m_frame->IsEditAreaMaximized());
    EXPECT_EQ(view->UpdateCommand(38140).checked, true);
    EXPECT_FALSE(view->UpdateCommand(36062).enabled);
    m_frame->RunCommand(38140);
    EXPECT_FALSE(m_frame->IsEditAreaMaximized());

    // The menu items take the rules at the idle update.
    m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    auto* item = m_frame->GetMenuBar()->FindItem(CtaMiroMenus::WxId(36022));
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->IsEnabled()) << "no run: stop is disabled";
}

std::string textOf(CdataNBase* pair, int32_t sentence, uint16_t side)
{
    const char* text = pair->GetText(sentence, side, 1);
    return text ? text : "<null>";
}

TEST_F(CtaMiroWorkbench, TypingInADocumentWindowEditsItsPairsAndAReplacedDocumentShowsAgain)
{
    auto* doc = m_frame->NewDocument(1);
    Pump();
    auto* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    auto* miro = view->GetMiroDoc();
    ASSERT_TRUE(miro->AddPair(Sjis("猫が走る。"), "A cat runs."));
    ASSERT_TRUE(miro->AddPair(Sjis("犬が歩く。"), ""));
    Pump();
    auto* pane = Pane(view->GetLower());
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(view->GetAttachedPairDoc(), miro->GetPairDoc()) << "the panes show the document's pairs";
    ASSERT_EQ(pane->GetLastSentence(), 3);

    // The caret on the third pair's translation; what is typed goes there, Japanese included.
    pane->Activate();
    pane->SetCaret(3, 0, 1);
    TypeInto(pane, U"A dog walks 歩く");
    Pump();
    EXPECT_EQ(textOf(miro->GetPairDoc(), 3, 1), "A dog walks " + Sjis("歩く"));
    EXPECT_TRUE(miro->IsModified());
    int side = -1, sentence = 0, offset = 0;
    pane->GetCaret(side, sentence, offset);
    EXPECT_EQ(sentence, 3);
    EXPECT_EQ(side, 1);
    shoot(view->GetViewWindow(), "brennic-je-typed.png");

    // The document replaced its data: the panes show it again from its start and typing goes on.
    CtaMiroDataReplacedHint replaced;
    view->GetDocument()->UpdateAllViews(nullptr, &replaced);
    Pump();
    pane = Pane(view->GetLower());
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->IsShown());
    pane->GetCaret(side, sentence, offset);
    EXPECT_EQ(sentence, 1);
    pane->SetCaret(2, 0, 1);
    TypeInto(pane, U"Oh, ");
    EXPECT_EQ(textOf(miro->GetPairDoc(), 2, 1), "Oh, A cat runs.");

    // The document told its views it closes, then went on (a reload): the panes come back with it.
    view->OnClosingDocument();
    EXPECT_EQ(view->GetAttachedPairDoc(), nullptr);
    view->OnUpdate(nullptr, nullptr);
    pane = Pane(view->GetLower());
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(view->GetAttachedPairDoc(), miro->GetPairDoc());
    pane->SetCaret(1, 0, 1);
    TypeInto(pane, U"x");
    EXPECT_EQ(textOf(miro->GetPairDoc(), 1, 1), "x");
}

TEST_F(CtaMiroWorkbench, TheViewTakesItsNotificationsAndBacksUpOnlyOutsideARun)
{
    auto* doc = m_frame->NewDocument(1);
    Pump();
    auto* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->GetMiroDoc()->AddPair(Sjis("猫が走る。"), "A cat runs."));
    Pump();
    auto* pane = Pane(view->GetLower());

    // The caret's place in the status bar; the input method's state beside it.
    pane->SetCaret(2, 3, 1);
    pane->SetImeOpen(true);
    m_frame->UpdateStatusPanes();
    EXPECT_EQ(m_frame->GetStatusPaneText(3), wxString::FromUTF8("訳文     2 :    3"));
    EXPECT_EQ(m_frame->GetStatusPaneText(4), wxString::FromUTF8("日本語"));
    pane->SetImeOpen(false);
    m_frame->UpdateStatusPanes();
    EXPECT_EQ(m_frame->GetStatusPaneText(4), wxString());

    // An equivalent chosen with no word selected: the message, and the pane's lists are cleared.
    m_recorder->Clear();
    m_app->GetCommandQueue().Post(view, RegisteredMessage::Register(RegisteredMessage::kEditChangeEquiv), std::any(1));
    m_app->DrainCommands();
    ASSERT_FALSE(m_recorder->Shown().empty());
    EXPECT_EQ(m_recorder->Shown().back().text, "訳語対応されていません。");
    // Registration goes to the view's dictionary factory with a block; without a writable user
    // dictionary it asks whether to set one up in the translation settings (No here).
    m_recorder->QueueAnswer(CmsgResult::kNo);
    m_app->GetCommandQueue().Post(view, RegisteredMessage::Register(RegisteredMessage::kEditChangeEquiv), std::any(4));
    m_app->DrainCommands();
    EXPECT_EQ(view->GetJournal().back(), "tdic 36035 block");

    int backups = 0;
    view->StartBackupTimer(10, [&] { ++backups; });
    EXPECT_TRUE(view->IsBackupTimerRunning());
    EXPECT_TRUE(view->OnBackupTimer());
    view->GetChildFrame()->GetTrsStateHolder().Set(CcmdTrsState::NewTrsStateConduct());
    EXPECT_FALSE(view->OnBackupTimer()) << "no backup of a document being translated";
    view->GetChildFrame()->GetTrsStateHolder().Set(CcmdTrsState::NewTrsStateDone());
    EXPECT_EQ(backups, 1);
    view->StartBackupTimer(0, [&] { ++backups; });
    EXPECT_FALSE(view->IsBackupTimerRunning());
}

TEST_F(CtaMiroWorkbench, TranslateRunsTheEngineOverTheDocumentAndShowsTheTranslations)
{
    const std::filesystem::path data = BRENNIC_ENGINE_DATA;
    if (!std::filesystem::exists(data / "sys"))
        GTEST_SKIP() << "no engine data folder: build the target engine_data";
    RestartWithEngineData(data);
    ASSERT_EQ(m_app->GetEngineAccess().GetResultCode(), 0);

    auto* doc = m_frame->NewDocument(1);
    Pump();
    auto* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    auto* miro = view->GetMiroDoc();
    auto* pair = miro->GetPairDoc();
    // The new document's own first pair takes the first sentence.
    ASSERT_EQ(pair->GetLineCount(), 1);
    pair->SetText(1, 0, Sjis("猫が走る。").c_str(), 1, 0, 1);
    ASSERT_TRUE(miro->AddPair(Sjis("犬が歩く。"), ""));
    Pump();
    auto* child = view->GetChildFrame();
    // The window connects to the engine when it is activated, which comes as an event.
    ASSERT_TRUE(PumpUntil([child] { return child->GetEngine() != nullptr; }, std::chrono::seconds(30)))
        << "the active window is connected to the engine";

    // Translate all: the run holds the window, its commands lock and the progress shows.
    m_frame->RunCommand(36057);
    EXPECT_TRUE(Pane(view->GetLower())->IsTrsBusy());
    EXPECT_FALSE(view->UpdateCommand(36057).enabled);
    EXPECT_TRUE(view->UpdateCommand(36022).enabled);
    EXPECT_NE(child->GetProgressText(), wxString());
    ASSERT_TRUE(PumpUntil([&] { return !Pane(view->GetLower())->IsTrsBusy(); })) << "the run ended";
    EXPECT_EQ(view->GetTrsRunRecord().wFlags, 0);
    // The engine's worker lets go of the engine just after the last answer: the commands may
    // unlock some events later.
    EXPECT_TRUE(PumpUntil([&] { return view->UpdateCommand(36057).enabled; }));
    // Each pair holds what the engine answers for its original.
    int32_t sentence = 1;
    for (const char* original : {"猫が走る。", "犬が歩く。"}) {
        std::string direct(4096, '\0');
        {
            std::lock_guard engine(CengineAccessJE::EngineMutex());
            ASSERT_EQ(eg_translate_one(0, Sjis(original).c_str(), nullptr, 4096, direct.data(), nullptr, nullptr), 0);
        }
        EXPECT_FALSE(std::string(direct.c_str()).empty());
        EXPECT_EQ(textOf(pair, sentence, 1), direct.c_str()) << sentence;
        ++sentence;
    }
    PumpUntil([&] { return child->GetProgressText().Find(wxString::FromUTF8("翻訳終了")) == 0; });
    EXPECT_EQ(child->GetProgressText().Find(wxString::FromUTF8("翻訳終了")), 0)
        << "the run's end in the progress bar, not \"" << child->GetProgressText().utf8_string() << "\"";
    shoot(view->GetViewWindow(), "brennic-je-translated.png");
    shootFrame(m_frame, "brennic-translated-window.png");
}

TEST_F(CtaMiroWorkbench, MenusOpenWithWhatTheEditionAndSettingsHold)
{
    m_frame->NewDocument(0);
    Pump();
    auto* bar = m_frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    // The menus are made ready before they open: claim translation, which the EJ menu's resource
    // holds, is gone already in this edition.
    wxMenu* owner = nullptr;
    bar->FindItem(CtaMiroMenus::WxId(36058), &owner);
    ASSERT_NE(owner, nullptr);
    m_frame->PrepareMenu(owner);
    EXPECT_EQ(bar->FindItem(CtaMiroMenus::WxId(36167)), nullptr) << "not in this edition";
    EXPECT_NE(bar->FindItem(CtaMiroMenus::WxId(36058)), nullptr);

    m_app->GetAppParam()->GetWebSearchSetting().engineNames.assign(40, "engine");
    std::unique_ptr<wxMenu> engines(m_frame->BuildEngineMenu());
    EXPECT_EQ(engines->GetMenuItemCount(), 30u) << "at most 30 engines";
    EXPECT_TRUE(engines->IsChecked(CtaMiroMenus::WxId(37220)));
    m_frame->RunCommand(37222);
    EXPECT_EQ(m_app->GetAppParam()->GetWebSearchSetting().EngineIndex, 2);
    m_frame->PrepareMenu(engines.get());
    EXPECT_TRUE(engines->IsChecked(CtaMiroMenus::WxId(37222)));
}

TEST_F(CtaMiroWorkbench, TheKeywordBoxKeepsTheSearchHistoryAndTheHistoryButtonListsPages)
{
    auto& web = m_app->GetAppParam()->GetWebSearchSetting();
    for (int i = 1; i <= 11; ++i) {
        web.pageTitles.push_back("page" + std::to_string(i));
        web.pageUrls.push_back("https://example.org/" + std::to_string(i));
    }
    std::unique_ptr<wxMenu> history(m_frame->BuildHistoryMenu());
    ASSERT_EQ(history->GetMenuItemCount(), 11u) << "nine pages, a separator, open URL";
    EXPECT_EQ(history->FindItemByPosition(0)->GetItemLabelText(), "page11");
    EXPECT_EQ(history->FindItemByPosition(0)->GetId(), CtaMiroMenus::WxId(37200));
    EXPECT_EQ(history->FindItemByPosition(10)->GetId(), CtaMiroMenus::WxId(36219));

    auto* box = dynamic_cast<wxComboBox*>(m_frame->FindWindow(CtaMiroMenus::WxId(38235)));
    ASSERT_NE(box, nullptr);
    for (const char* keyword : {"cat", "dog", "cat"}) {
        box->SetValue(keyword);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, box->GetId());
        enter.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(enter);
    }
    ASSERT_EQ(box->GetCount(), 2u) << "an equal keyword is listed once";
    EXPECT_EQ(box->GetString(0), "dog");
    EXPECT_EQ(box->GetSelection(), 1);
    EXPECT_EQ(box->GetValue(), "cat");
    EXPECT_EQ(web.keywords.front(), "dog") << "the settings keep the find history";
    EXPECT_EQ(web.PreKeyword, "cat");

    web.HistoryKeyword = 0;
    box->SetValue("bird");
    wxCommandEvent enter(wxEVT_TEXT_ENTER, box->GetId());
    box->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(box->GetCount(), 2u) << "without a kept history the list stays";
}

TEST_F(CtaMiroWorkbench, TerminologyAndScriptNoticesReachTheFrame)
{
    auto post = [this](const char* name, int word) {
        CappMessage::Posted posted;
        posted.target = m_frame;
        posted.id = RegisteredMessage::Register(name);
        posted.payload = word;
        return m_frame->OnRegisteredMessage(posted);
    };
    m_frame->NewDocument(1);
    Pump();
    EXPECT_EQ(post(RegisteredMessage::kYougoChangeLiveUpdateMode, 1), 0);
    EXPECT_EQ(m_app->GetAppParam()->GetLiveUpdate(), 1);
    EXPECT_EQ(post(RegisteredMessage::kYougoChangeLiveUpdateMode, 0), 0);
    EXPECT_EQ(m_app->GetAppParam()->GetLiveUpdate(), 0);

    // The paste's own script run ends first; any other end returns to nothing.
    for (auto [before, after] : {std::pair{4, 3}, std::pair{3, 0}, std::pair{1, 0}, std::pair{2, 0}}) {
        g_nScriptFileState = before;
        EXPECT_EQ(post(RegisteredMessage::kScriptEnd, 0), 0);
        EXPECT_EQ(g_nScriptFileState, after) << before;
    }
    // The memory library answers no code here: its commands stay disabled.
    auto* view = m_frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    wxUpdateUIEvent update(CtaMiroMenus::WxId(36087));
    m_frame->ProcessWindowEvent(update);
    EXPECT_FALSE(update.GetEnabled());
    EXPECT_EQ(TrmExecCommand(36087), 0);
}

TEST_F(CtaMiroWorkbench, TheApplicationReachesTheActiveWindowAndCountsItsDocuments)
{
    EXPECT_EQ(m_app->GetActiveView(), nullptr);
    EXPECT_EQ(m_app->GetActiveEdit(), nullptr);
    EXPECT_TRUE(m_app->IsEngineError()) << "no document window";
    m_frame->NewDocument(1);
    Pump();
    m_frame->NewDocument(0);
    Pump();
    EXPECT_EQ(m_app->CountDocuments(0), 1);
    EXPECT_EQ(m_app->CountDocuments(1), 1);
    EXPECT_EQ(m_app->CountDocuments(2), 0);
    EXPECT_EQ(m_app->CountTranslatingDocs(0), 0);
    auto* view = m_app->GetActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDirection(), 0) << "the window opened last is active";
    EXPECT_EQ(m_app->GetActiveChildFrame(), m_frame->GetActiveMiroChild());
    EXPECT_EQ(m_app->GetActiveDoc(), view->GetDocument());
    EXPECT_EQ(m_app->GetActiveEdit(), view->GetEdit());
    EXPECT_FALSE(m_app->IsQuitPending());
    std::int64_t seconds = -1;
    const std::string elapsed = m_app->GetElapsedTimeText(seconds);
    EXPECT_GE(seconds, 0);
    EXPECT_NE(elapsed.find("秒経過"), std::string::npos) << elapsed;
    EXPECT_FALSE(m_app->GetStartTimeText().empty());

    // The document tabs' menu.
    std::unique_ptr<wxMenu> tabs(CtaMiroMenus::LoadPopup(891));
    ASSERT_NE(tabs, nullptr);
    for (unsigned id : {36101u, 36102u, 38210u, 57602u, 38027u})
        EXPECT_NE(tabs->FindItem(CtaMiroMenus::WxId(id)), nullptr) << id;
}

TEST_F(CtaMiroWorkbench, ActivationConnectsTheWindowEnteredAndDisconnectsTheOneLeft)
{
    m_frame->NewDocument(1);
    Pump();
    auto* first = m_frame->GetActiveMiroChild();
    m_frame->NewDocument(0);
    Pump();
    auto* second = m_frame->GetActiveMiroChild();
    ASSERT_TRUE(first && second && first != second);
    const auto& journal = m_frame->GetEngineJournal().GetJournal();
    auto count = [&](const std::string& prefix) {
        return std::count_if(journal.begin(), journal.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    };
    EXPECT_GE(count("connect 1"), 1);
    EXPECT_GE(count("connect 0"), 1);
    EXPECT_GE(count("disconnect"), 1) << "the JE window was left";
    m_frame->UpdateStatusPanes();
    EXPECT_EQ(m_frame->GetStatusPaneText(2), "EJ");

    // The progress bar under the view: texts and the clear after a run.
    second->ShowProgress(0, 2, "翻訳中", true, 50, 0);
    EXPECT_EQ(second->GetProgressText(), wxString::FromUTF8("翻訳中"));
    second->ShowProgress(2, 2, "翻訳中", false, 50, 0);
    EXPECT_TRUE(second->IsProgressBarShown());
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    Pump();
    EXPECT_EQ(second->GetProgressText(), wxString()) << "cleared after the delay";
}

TEST_F(CtaMiroWorkbench, FailedOpenLeavesNoWindowAndClearsTheOpeningFlag)
{
    CtaMultiDocTemplate* je = nullptr;
    for (auto* t : m_app->GetDocManager()->GetTemplates())
        if (auto* c = dynamic_cast<CtaMultiDocTemplate*>(static_cast<wxDocTemplate*>(t)); c && c->GetResourceId() == 612)
            je = c;
    ASSERT_NE(je, nullptr);
    EXPECT_EQ(je->OpenDocumentFile((m_home.Root() / "missing.jdh").string(), true, true, true, {}), nullptr);
    Pump();
    EXPECT_FALSE(CframeTemplates::IsOpening());
    EXPECT_TRUE(m_app->GetDocManager()->GetDocumentsVector().empty());
    EXPECT_EQ(m_frame->GetClientWindow()->GetPageCount(), 0u);
    ASSERT_FALSE(m_recorder->Shown().empty());

    // An explicit title is kept and does not advance the untitled counter.
    auto* doc = je->OpenDocumentFile({}, false, true, false, "Report");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "Report");
    EXPECT_EQ(je->GetUntitledCount(), 0);
}

TEST_F(CtaMiroWorkbench, ASavedLayoutIsRestoredAtTheNextStart)
{
    m_frame->RunCommand(36036);  // hide the dictionary pane
    m_frame->RunCommand(37251);  // show the assist pane
    EXPECT_FALSE(m_frame->IsPaneShown(CtaMiroMainFrame::kDicPane));
    EXPECT_TRUE(m_frame->IsPaneShown(CtaMiroMainFrame::kAssistPane));
    Stop();
    Start();
    EXPECT_FALSE(m_frame->IsPaneShown(CtaMiroMainFrame::kDicPane));
    EXPECT_TRUE(m_frame->IsPaneShown(CtaMiroMainFrame::kAssistPane));
    EXPECT_TRUE(m_frame->IsPaneShown(CtaMiroMainFrame::kEquivPane));
}

}  // namespace

namespace {

TEST_F(CtaMiroWorkbench, TheExitCommandThroughTheQueueClosesTheWindow)
{
    m_app->PostMainCommand(CtaMiroMainFrame::kAppExit);
    m_app->DrainCommands();
    Pump();
    EXPECT_TRUE(m_home.Trace().find("CtaMiroMainFrame::OnAppExit()") != std::string::npos);
    EXPECT_EQ(m_app->GetMainFrame(), nullptr);
    m_frame = nullptr;
}

}  // namespace
