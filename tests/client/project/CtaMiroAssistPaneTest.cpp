// The work-assist pane of the running program: a new user's 訳振り on a JE sentence and on an EJ
// sentence, through the menu command, shown in the pane's ruby tab; the back translation of both in
// the 逆翻訳 tab, the confirmation translation of an EJ sentence, and align mode's re-run of the
// automatic alignment over a document whose translations slipped by a line.
#include "modules/workassist/CCnfTranMgr.h"
#include "modules/workassist/CassignTranMgr.h"
#include "modules/workassist/CverifyTranMgr.h"
#include "modules/workassist/CtaMiroHtmlDlg.h"
#include "modules/workassist/CworkAssistMainCtrlBar.h"
#include "modules/workassist/CworkAssistManagers.h"
#include "modules/data/CdataDisplay.h"
#include "modules/data/CdataNBase.h"
#include "notifex/CmsgApi.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroEditPane.h"

#include "RunningAppTest.h"
#include "Sjis.h"
#include "WxAppTestSession.h"

#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/webview.h>

#include <fstream>
#include <sstream>

namespace {

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

class CtaMiroAssistPane : public RunningAppTest {
protected:
    // Runs 訳振り on the first sentence of a new document of the direction; the ruby tab's page
    // file (as UTF-8) once the run has ended.
    std::string RubyOnNewDocument(int direction, const std::string& original)
    {
        auto* doc = m_frame->NewDocument(direction);
        Pump();
        CtaMiroView* view = ViewOf(doc);
        EXPECT_NE(view, nullptr);
        if (!view)
            return {};
        CdataNBase* pair = view->GetMiroDoc()->GetPairDoc();
        pair->SetText(1, 0, Sjis(original).c_str(), 1, 0, 1);
        auto* edit = dynamic_cast<CtaMiroEditPane*>(view->GetEdit());
        EXPECT_NE(edit, nullptr);
        if (edit)
            edit->SetCaret(1, 0, 0);
        Pump();
        CworkAssistMainCtrlBar* bar = m_frame->GetAssistBar();
        CassignTranMgr& ruby = m_app->GetWorkAssistManagers().GetAssign();
        m_frame->RunCommand(36189);
        EXPECT_NE(ruby.GetState(), CassignTranMgr::kIdle) << "the run started";
        EXPECT_TRUE(PumpUntil([&] { return ruby.GetState() == CassignTranMgr::kIdle && !bar->IsToolTimerRunning(0); }))
            << "the run ended";
        CtaMiroHtmlDlg* page = bar->GetAssignPane()->GetPage();
        PumpUntil([&] { return !page->GetWebView()->IsBusy(); });
        std::ifstream in(page->GetTempPath(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return Utf8(bytes.str());
    }
    // A new document of the direction with one pair; its view.
    CtaMiroView* NewPair(int direction, const std::string& original, const std::string& translation)
    {
        auto* doc = m_frame->NewDocument(direction);
        Pump();
        CtaMiroView* view = ViewOf(doc);
        EXPECT_NE(view, nullptr);
        if (!view)
            return nullptr;
        CdataNBase* pair = view->GetMiroDoc()->GetPairDoc();
        pair->SetText(1, 0, Sjis(original).c_str(), 1, 0, 1);
        pair->SetText(1, 1, Sjis(translation).c_str(), 1, 0, 1);
        pair->FlushCurSent();
        if (auto* edit = dynamic_cast<CtaMiroEditPane*>(view->GetEdit()))
            edit->SetCaret(1, 0, 0);
        Pump();
        return view;
    }
    // Runs 逆翻訳 (37253) on the first sentence of a new document; the tab's page file as UTF-8.
    std::string BackTranslate(int direction, const std::string& original, const std::string& translation)
    {
        if (!NewPair(direction, original, translation))
            return {};
        CworkAssistMainCtrlBar* bar = m_frame->GetAssistBar();
        CverifyTranMgr& verify = m_app->GetWorkAssistManagers().GetVerify();
        m_frame->RunCommand(37253);
        EXPECT_NE(verify.GetState(), CverifyTranMgr::kIdle) << "the run started";
        EXPECT_TRUE(PumpUntil([&] { return verify.GetState() == CverifyTranMgr::kIdle && !bar->IsToolTimerRunning(1); }))
            << "the run ended";
        CtaMiroHtmlDlg* page = bar->GetVerifyPane()->GetPage();
        PumpUntil([&] { return !page->GetWebView()->IsBusy(); });
        std::ifstream in(page->GetTempPath(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return Utf8(bytes.str());
    }
};

// The ruby tab shown before any document says there is none; a document opened afterwards is
// offered at once, without showing the pane again.
TEST_F(CtaMiroAssistPane, TheRubyTabsGuideFollowsADocumentOpenedAfterIt)
{
    CworkAssistMainCtrlBar* bar = m_frame->GetAssistBar();
    ASSERT_NE(bar, nullptr);
    m_frame->RunCommand(37251);
    ASSERT_TRUE(m_frame->IsPaneShown(CtaMiroMainFrame::kAssistPane));
    CtaMiroHtmlDlg* page = bar->GetAssignPane()->GetPage();
    auto shown = [page] {
        std::ifstream in(page->GetTempPath(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return Utf8(bytes.str());
    };
    EXPECT_TRUE(PumpUntil([&] { return shown().find("訳振り対象の文書が開かれていません。") != std::string::npos; },
                          std::chrono::seconds(30)))
        << shown();
    m_frame->NewDocument(1);
    EXPECT_TRUE(PumpUntil([&] { return shown().find("文にカーソルを置き、訳振りボタンを押してください。") != std::string::npos; },
                          std::chrono::seconds(30)))
        << shown();
    shootFrame(m_frame, "brennic-assist-pane-guide.png");
}

TEST_F(CtaMiroAssistPane, RubyOnAJESentenceAndTheMissingEJEngine)
{
    const std::filesystem::path data = BRENNIC_ENGINE_DATA;
    if (!std::filesystem::exists(data / "sys"))
        GTEST_SKIP() << "no engine data folder: build the target engine_data";
    RestartWithEngineData(data);
    ASSERT_EQ(m_app->GetEngineAccess().GetResultCode(), 0);

    CworkAssistMainCtrlBar* bar = m_frame->GetAssistBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(m_frame->IsPaneShown(CtaMiroMainFrame::kAssistPane)) << "a new user's pane waits until asked for";
    EXPECT_EQ(bar->GetNotebook()->GetPageCount(), 2u);

    // The engine hands back its record and answers for each phrase: every phrase gets its English
    // as ruby over it.
    const std::string je = RubyOnNewDocument(1, "東京の会社に行った。");
    EXPECT_TRUE(m_frame->IsPaneShown(CtaMiroMainFrame::kAssistPane)) << "the run showed the pane";
    EXPECT_EQ(bar->GetActiveTab(), 0);
    EXPECT_EQ(je.find("対訳情報の生成に失敗しました。"), std::string::npos) << je;
    for (const char* phrase : {">東京<RT>Tokyo", ">会社<RT>company"})
        EXPECT_NE(je.find(phrase), std::string::npos) << phrase << "\n" << je;
    shootFrame(m_frame, "brennic-assist-pane-je.png");

    const std::string ej = RubyOnNewDocument(0, "The company is in Tokyo.");
    const std::string noEngine = CmsgApi::LoadString(CmsgApi::kNoEJEngineId);
    ASSERT_FALSE(noEngine.empty());
    EXPECT_NE(ej.find(noEngine), std::string::npos) << ej;
    EXPECT_TRUE(m_recorder->Shown().empty() || m_recorder->Shown().back().id != CmsgApi::kNoEJEngineId)
        << "the tab shows the refusal, no message box";
    shootFrame(m_frame, "brennic-assist-pane-ej.png");
}

TEST_F(CtaMiroAssistPane, BackAndConfirmationTranslationOfAnEJSentenceAndTheMissingEJEngine)
{
    const std::filesystem::path data = BRENNIC_ENGINE_DATA;
    if (!std::filesystem::exists(data / "sys"))
        GTEST_SKIP() << "no engine data folder: build the target engine_data";
    RestartWithEngineData(data);
    ASSERT_EQ(m_app->GetEngineAccess().GetResultCode(), 0);
    CworkAssistMainCtrlBar* bar = m_frame->GetAssistBar();
    ASSERT_NE(bar, nullptr);

    // An EJ document's Japanese goes back into English on the JE engine.
    const std::string ej = BackTranslate(0, "I went to the company in Tokyo.", "東京の会社に行った。");
    EXPECT_TRUE(m_frame->IsPaneShown(CtaMiroMainFrame::kAssistPane));
    EXPECT_EQ(bar->GetActiveTab(), 1);
    EXPECT_NE(ej.find("Tokyo"), std::string::npos) << ej;
    EXPECT_NE(ej.find("span.phrs0 {background-color:"), std::string::npos) << ej;
    // The stored default names a Windows face; the page asks for the desktop's Japanese face.
    const std::string face = CdataDisplay::Get().DesktopFace("ＭＳ Ｐゴシック", SHIFTJIS_CHARSET);
    EXPECT_NE(face, "ＭＳ Ｐゴシック") << "the tests' desktop has no Windows faces";
    EXPECT_NE(ej.find("font-family: " + face + ";"), std::string::npos) << ej;
    shootFrame(m_frame, "brennic-assist-pane-verify-ej.png");

    // A JE document's English would need an EJ engine: the tab says there is none.
    const std::string je = BackTranslate(1, "東京の会社に行った。", "I went to the company in Tokyo.");
    EXPECT_NE(je.find(CverifyTranMgr::kNoBackTranslationEngine), std::string::npos) << je;

    // The confirmation translation of an EJ sentence stores the English as its third text.
    CtaMiroView* view = NewPair(0, "I went to the company in Tokyo.", "東京の会社に行った。");
    ASSERT_NE(view, nullptr);
    CCnfTranMgr& confirm = m_app->GetWorkAssistManagers().GetConfirmation();
    confirm.SetQuiet(0);
    confirm.Start(1, 1);
    EXPECT_NE(confirm.GetState(), CCnfTranMgr::kIdle);
    EXPECT_TRUE(PumpUntil([&] { return confirm.GetState() == CCnfTranMgr::kIdle && !bar->IsConfirmTimerRunning(); }))
        << "the run ended";
    EXPECT_EQ(confirm.GetStored(), std::vector<int>{1});
    const char* third = view->GetMiroDoc()->GetPairDoc()->GetText(1, kNSideConf, 1);
    ASSERT_NE(third, nullptr);
    EXPECT_NE(std::string(third).find("Tokyo"), std::string::npos) << third;
}

}  // namespace

namespace {

TEST_F(CtaMiroAssistPane, AlignModeRealignsATwoTextDocument)
{
    auto* doc = m_frame->NewDocument(1);
    Pump();
    CtaMiroView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    auto* edit = dynamic_cast<CtaMiroEditPane*>(view->GetEdit());
    ASSERT_NE(edit, nullptr);
    CdataNBase* pair = view->GetMiroDoc()->GetPairDoc();
    // Two texts loaded side by side: the first original lost its translation, so every translation
    // stands a line too high and the last line has none.
    const int lengths[] = {100, 10, 7, 25, 60, 18};
    const int n = static_cast<int>(std::size(lengths));
    while (pair->GetLineCount() > 0)
        pair->DeleteSent(1, 0);
    for (int i = 0; i < n; ++i) {
        std::string org;
        for (int k = 0; k < lengths[i]; ++k)
            org += Sjis("漢");
        const std::string trn = i + 1 < n ? std::string(static_cast<size_t>(lengths[i + 1]) * 3, 'e') : "";
        pair->InsertSent(pair->GetLineCount(), org.c_str(), trn.c_str(), MakeEntryHeader(0, 0, 0, 0, 0, -1), nullptr, 0, 1);
    }
    pair->ClearUndoHistory();
    edit->SetAlignMode(true);
    Pump();
    ASSERT_NE(edit->GetPairEditor(), nullptr);
    EXPECT_EQ(edit->GetPairEditor()->RerunAutoAlign(), n);
    ASSERT_FALSE(m_recorder->Shown().empty());
    EXPECT_EQ(m_recorder->Shown().back().text, "自動アラインの再実行が完了しました。");
    ASSERT_EQ(pair->GetSentCount(), n);
    EXPECT_STREQ(pair->GetText(1, 1, 1), "");
    for (int i = 1; i < n; ++i)
        EXPECT_EQ(std::string(pair->GetText(i + 1, 1, 1)), std::string(static_cast<size_t>(lengths[i]) * 3, 'e')) << i;
    Pump();
    shootFrame(m_frame, "brennic-align-rerun.png");
}

}  // namespace
