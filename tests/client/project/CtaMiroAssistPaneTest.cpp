// The work-assist pane of the running program: a new user's 訳振り on a JE sentence and on an EJ
// sentence, through the menu command, shown in the pane's ruby tab.
#include "modules/assist/CassignTranMgr.h"
#include "modules/assist/CtaMiroHtmlDlg.h"
#include "modules/assist/CworkAssistMainCtrlBar.h"
#include "modules/assist/CworkAssistManagers.h"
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

std::string Utf8(const std::string& sjis)
{
    std::string out;
    codepage::Convert(codepage::kShiftJIS, codepage::kUTF8, sjis, out);
    return out;
}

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
        for (int i = 0; i < 800 && (ruby.GetState() != CassignTranMgr::kIdle || bar->IsToolTimerRunning(0)); ++i)
            Pump();
        EXPECT_EQ(ruby.GetState(), CassignTranMgr::kIdle) << "the run ended";
        CtaMiroHtmlDlg* page = bar->GetAssignPane()->GetPage();
        for (int i = 0; i < 200 && page->GetWebView()->IsBusy(); ++i)
            Pump();
        std::ifstream in(page->GetTempPath(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return Utf8(bytes.str());
    }
};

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

}  // namespace
