// A new user's keyword search in the running program: the page opens in a web-search window and its
// selection is translated in a translation window, the clipboard left alone.

#include "CtaMiroChildFrameHtml.h"
#include "RunningAppTest.h"
#include "modules/data/CdataAppParam.h"
#include "project/CtaMiroMenus.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroView.h"

#include <gtest/gtest.h>
#include <wx/aui/tabmdi.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/webview.h>

#include <algorithm>
#include <fstream>

namespace {

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

class CtaMiroWebSearchApp : public RunningAppTest {
protected:
    void SetUp() override
    {
        m_startDocuments = 3;  // a new user's start: a new EJ and a new JE window
        RunningAppTest::SetUp();
    }
};

}  // namespace

TEST_F(CtaMiroWebSearchApp, AKeywordSearchOpensAPageWhoseSelectionIsTranslated)
{
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
        GTEST_SKIP() << "no browser engine";
    const auto page = m_home.Root() / "engine.html";
    std::ofstream(page) << "<html><head><meta charset=\"utf-8\"><title>Engine</title></head><body>"
                           "<p>Results</p><p id=\"hit\">この文書を英語に翻訳します。</p></body></html>";
    auto& web = m_app->GetAppParam()->GetWebSearchSetting();
    ASSERT_FALSE(web.engineKeywordUrls.empty());
    const size_t engine = static_cast<size_t>(std::max(0, web.EngineIndex));
    web.engineKeywordUrls[engine] = "file://" + page.string() + "?q=";
    if (engine < web.engineEncodes.size())
        web.engineEncodes[engine] = 0;
    const size_t documentsBefore = m_app->GetDocManager()->GetDocumentsVector().size();

    // The user types a keyword into the main window's box and presses Enter.
    auto* box = dynamic_cast<wxComboBox*>(wxWindow::FindWindowById(CtaMiroMenus::WxId(38235), m_frame));
    ASSERT_NE(box, nullptr);
    box->SetValue(wxString::FromUTF8("翻訳"));
    wxCommandEvent enter(wxEVT_TEXT_ENTER, box->GetId());
    enter.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(enter);
    CtaMiroChildFrameHtml* tab = nullptr;
    for (int i = 0; i < 400 && !(tab && tab->GetView()->IsTopComplete()); ++i) {
        Pump();
        for (wxWindow* child : m_frame->GetClientWindow()->GetChildren())
            if (auto* found = dynamic_cast<CtaMiroChildFrameHtml*>(child))
                tab = found;
    }
    ASSERT_NE(tab, nullptr) << m_home.Trace();
    ASSERT_TRUE(tab->GetView()->IsTopComplete());
    shootFrame(m_frame, "web-search-app.png");
    // The web-search window's own menus show while it is active.
    ASSERT_NE(m_frame->GetMenuBar(), nullptr);
    EXPECT_NE(m_frame->GetMenuBar()->FindMenu("Web"), wxNOT_FOUND);
    EXPECT_NE(m_frame->GetMenuBar()->FindMenuItem("Web", wxString::FromUTF8("辞書参照")), wxNOT_FOUND);
    // A second keyword in the active web-search window searches there, in no new tab.
    box->SetValue(wxString::FromUTF8("訳文"));
    box->GetEventHandler()->ProcessEvent(enter);
    for (int i = 0; i < 400 && !tab->GetView()->IsTopComplete(); ++i)
        Pump();
    ASSERT_TRUE(tab->GetView()->IsTopComplete());
    int tabs = 0;
    for (wxWindow* child : m_frame->GetClientWindow()->GetChildren())
        tabs += dynamic_cast<CtaMiroChildFrameHtml*>(child) ? 1 : 0;
    EXPECT_EQ(tabs, 1);
    EXPECT_NE(tab->GetView()->GetStatus().find("%E8%A8%B3%E6%96%87"), std::string::npos) << tab->GetView()->GetStatus();

    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject("kept"));
        wxTheClipboard->Close();
    }
    ASSERT_EQ(tab->GetView()->RunScript("(function(){var r=document.createRange();r.selectNodeContents("
                                        "document.getElementById('hit'));var s=window.getSelection();"
                                        "s.removeAllRanges();s.addRange(r);return '1';})()"),
              "1");
    ASSERT_TRUE(tab->GetView()->TranslateSelection()) << m_home.Trace();
    Pump();
    const auto documents = m_app->GetDocManager()->GetDocumentsVector();
    ASSERT_EQ(documents.size(), documentsBefore + 1);
    auto* doc = dynamic_cast<CtaMiroDoc*>(documents.back());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetDirection(), 1);
    EXPECT_NE(doc->GetUserReadableName().utf8_string().find("WEB-JE"), std::string::npos)
        << doc->GetUserReadableName().utf8_string();
    EXPECT_GE(doc->GetPairDoc()->GetSentCount(), 1);
    wxTextDataObject clip;
    if (wxTheClipboard->Open()) {
        wxTheClipboard->GetData(clip);
        wxTheClipboard->Close();
    }
    // Tests running beside this one share the display's clipboard: what counts is that the page's
    // text never went onto it.
    EXPECT_EQ(clip.GetText().utf8_string().find("この文書"), std::string::npos);
    shootFrame(m_frame, "web-translated-app.png");

    // Web search (36211) of a selection: the keyword box and its history take it, and the active
    // web-search window searches it.
    tab->Activate();
    Pump();
    ASSERT_EQ(tab->GetView()->RunScript("(function(){var r=document.createRange();r.selectNodeContents("
                                        "document.getElementsByTagName('p')[0]);var s=window.getSelection();"
                                        "s.removeAllRanges();s.addRange(r);return '1';})()"),
              "1");
    wxCommandEvent search(wxEVT_MENU, CtaMiroMenus::WxId(36211));
    tab->GetEventHandler()->ProcessEvent(search);
    for (int i = 0; i < 400 && tab->GetView()->GetStatus().find("?q=Results") == std::string::npos; ++i)
        Pump();
    EXPECT_NE(tab->GetView()->GetStatus().find("?q=Results"), std::string::npos) << tab->GetView()->GetStatus();
    EXPECT_EQ(box->GetValue(), "Results");
    ASSERT_FALSE(web.keywords.empty());
    EXPECT_EQ(web.keywords.front(), "Results");
}

TEST_F(CtaMiroWebSearchApp, ASelectedWordIsLookedUpAndRegisteredInTheWebDocumentOfItsDirection)
{
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
        GTEST_SKIP() << "no browser engine";
    const auto page = m_home.Root() / "words.html";
    std::ofstream(page) << "<html><head><meta charset=\"utf-8\"><title>Words</title></head><body>"
                           "<p id=\"en\">apple</p><p id=\"ja\">翻訳</p></body></html>";
    auto* tab = CtaMiroChildFrameHtml::OpenWebSearch(m_frame, *m_app->GetAppParam(), "file://" + page.string(), {},
                                                     65001);
    for (int i = 0; i < 400 && !tab->GetView()->IsTopComplete(); ++i)
        Pump();
    ASSERT_TRUE(tab->GetView()->IsTopComplete());
    auto select = [&](const char* id) {
        return tab->GetView()->RunScript(std::string("(function(){var r=document.createRange();r.selectNodeContents("
                                                     "document.getElementById('") +
                                         id + "'));var s=window.getSelection();s.removeAllRanges();s.addRange(r);"
                                              "return '1';})()");
    };
    auto command = [&](unsigned id) {
        wxCommandEvent e(wxEVT_MENU, CtaMiroMenus::WxId(id));
        tab->GetEventHandler()->ProcessEvent(e);
        Pump();
    };
    auto journalOf = [](CtaMiroDoc* doc) {
        auto* view = doc ? dynamic_cast<CtaMiroView*>(doc->GetFirstView()) : nullptr;
        return view ? view->GetJournal() : std::vector<std::string>{};
    };

    // An English word: the WEB-EJ document runs the look-up; the page keeps the focus.
    ASSERT_EQ(select("en"), "1");
    command(38020);
    CtaMiroDoc* ej = CtaMiroChildFrameHtml::GetWebDoc(0, false);
    ASSERT_NE(ej, nullptr) << m_home.Trace();
    EXPECT_EQ(ej->GetTitle(), "WEB-EJ");
    ASSERT_NE(ej->GetFirstView(), nullptr);
    auto* ejFrame = dynamic_cast<wxAuiMDIChildFrame*>(ej->GetFirstView()->GetFrame());
    ASSERT_NE(ejFrame, nullptr);
    EXPECT_EQ(ejFrame->GetTitle(), "WEB-EJ");
    EXPECT_EQ(ej->GetDirection(), 0);
    const auto ejJournal = journalOf(ej);
    EXPECT_NE(std::find(ejJournal.begin(), ejJournal.end(), "tdic 36034 block"), ejJournal.end());
    EXPECT_EQ(m_frame->GetActiveChild(), tab);
    EXPECT_EQ(CtaMiroChildFrameHtml::GetWebDoc(1, false), nullptr);

    // A Japanese word: the WEB-JE document opens the registration, which first asks for a
    // writable user dictionary (No here).
    m_recorder->Clear();
    m_recorder->QueueAnswer(CmsgResult::kNo);
    ASSERT_EQ(select("ja"), "1");
    command(38021);
    CtaMiroDoc* je = CtaMiroChildFrameHtml::GetWebDoc(1, false);
    ASSERT_NE(je, nullptr);
    EXPECT_EQ(je->GetTitle(), "WEB-JE");
    const auto jeJournal = journalOf(je);
    EXPECT_NE(std::find(jeJournal.begin(), jeJournal.end(), "tdic 36035 block"), jeJournal.end());
    ASSERT_FALSE(m_recorder->Shown().empty());
    EXPECT_TRUE(m_recorder->Shown().back().isQuestion());
    EXPECT_EQ(m_frame->GetActiveChild(), tab);
    // A second look-up uses the same document.
    command(38020);
    EXPECT_EQ(CtaMiroChildFrameHtml::GetWebDoc(1, true), je);
    shootFrame(m_frame, "web-lookup-app.png");
    // A closed WEB document is forgotten; once the main window has begun to close none is made.
    ASSERT_FALSE(ej->IsModified());
    ASSERT_TRUE(m_app->GetDocManager()->CloseDocument(ej, true));
    Pump();
    EXPECT_EQ(CtaMiroChildFrameHtml::GetWebDoc(0, false), nullptr);
    CtaMiroChildFrameHtml::MainFrameClosing(m_frame);
    EXPECT_EQ(CtaMiroChildFrameHtml::GetWebDoc(0, true), nullptr);
    CtaMiroChildFrameHtml::MainFrameClosing(nullptr);
}
