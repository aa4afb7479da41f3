// The dictionary and equivalents panes in the running program: their tabs, their attachment to the
// active document window, the equivalents a correspondence command fills in, and the thesaurus
// dialog. Screenshots go to the build tree's screenshots folder.
#include "RunningAppTest.h"
#include "Sjis.h"
#include "TestFolder.h"

#include "lumeport/CengineAccessBase.h"
#include "lumeport/CengineAccessParam.h"
#include "modules/data/CdataNDefs.h"
#include "modules/tdic/CtdicMainCtrlBar.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroChildFrameHtml.h"
#include "modules/edit/CtaMiroEdit.h"
#include "project/CtaMiroEditPane.h"
#include "synpick/Cthes.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>

#include <fstream>

namespace {

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

// Answers the word requests of one sentence: the word at the start of the original corresponds to
// the first word of the translation.
class WordEngine : public CengineAccessBase {
public:
    int GetEngineType() const override { return 1; }
    int Request(int request, CengineAccessParam* param) override
    {
        journal.push_back(request);
        if (param && request == EengineRequest::kGetEquiv) {
            DengineMarks marks;
            marks.orgCount = 1;
            marks.trnCount = 1;
            marks.ranges[0][0] = 0;
            marks.ranges[0][1] = 1;
            marks.ranges[1][0] = 0;
            marks.ranges[1][1] = 3;
            param->SetEquiv(marks, 0);
        }
        if (param && request == EengineRequest::kGetEquivList)
            param->SetWordList({{"dog", 1}, {"hound", 7}, {"canine", 1}}, 1, 0);
        if (param && request == EengineRequest::kGetPosList)
            param->SetWordList({{Sjis("名詞"), 1}}, 1, 0);
        if (param && request == EengineRequest::kLookupWord) {
            if (param->GetDictionaryWord() != Sjis("犬")) {
                SetResultCode(-4016);
                return 1;
            }
            param->SetDictionaryText(Sjis("犬【いぬ】\n名詞\tdog; hound"));
        }
        if (param && request == EengineRequest::kSetLearnWord)
            learnModes.push_back(param->GetLearnMode());
        if (param && request == EengineRequest::kChangeEquiv) {
            static const char* const english[] = {"dog runs.", "hound runs.", "canine runs."};
            chosen.push_back(param->GetEquivChangeEntry());
            const int entry = param->GetEquivChangeEntry();
            param->SetEquivResult(entry >= 0 && entry < 3 ? english[entry] : "", {0}, {0}, {1, 2, 3, 4});
        }
        SetResultCode(0);
        return 1;
    }
    std::vector<int> journal;
    std::vector<int> chosen;
    std::vector<int> learnModes;
};

std::vector<std::string> PageTexts(wxNotebook* book)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < book->GetPageCount(); ++i)
        out.push_back(book->GetPageText(i).utf8_string());
    return out;
}


class DictPanes : public RunningAppTest {};

TEST_F(DictPanes, BothPanesShowTheirTabsAndTheEquivalentsOfTheWordAtTheCaret)
{
    CtdicMainCtrlBar* dic = m_frame->GetDicBar();
    CeqivMainCtrlBar* equiv = m_frame->GetEquivBar();
    ASSERT_TRUE(dic && equiv);
    // Without the external dictionary library its tab keeps the placeholder.
    EXPECT_EQ(PageTexts(dic->Host().GetNotebook()), (std::vector<std::string>{"辞書参照", "辞書一覧", "外部辞書"}));
    ASSERT_NE(dic->GetPlaceholder(), nullptr);
    EXPECT_EQ(dic->GetPlaceholder()->GetLabel().utf8_string(), "外部辞書ペインを準備中です...");
    EXPECT_EQ(PageTexts(equiv->Host().GetNotebook()), (std::vector<std::string>{"訳語", "品詞", "用語"}));
    // A pane narrower than 200 pixels keeps a client of 200 x 80, clipped.
    equiv->SetSize(120, 60);
    equiv->OnAfterDock();
    EXPECT_EQ(equiv->Host().GetNotebook()->GetSize(), wxSize(200, 80));
    m_frame->GetAuiManager().Update();
    Pump();
    EXPECT_TRUE(m_frame->IsPaneShown(CtaMiroMainFrame::kEquivPane));

    auto* doc = m_frame->NewDocument(1);
    Pump();
    auto* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    auto* child = view->GetChildFrame();
    ASSERT_NE(child->GetEngine(), nullptr);
    EXPECT_EQ(equiv->GetSubWnd().EquivTab().m_pView, view) << "attached on activation";
    EXPECT_EQ(dic->GetSubWnd().ListTab().m_pView, view);

    // A translated sentence with engine data, and an engine that answers the word requests.
    auto* pair = view->GetMiroDoc()->GetPairDoc();
    pair->SetText(1, 0, Sjis("犬が走る。").c_str(), 1, 0, 1);
    pair->SetText(1, 1, "dog runs.", 1, 0, 1);
    const uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int16_t none[1] = {0};
    ASSERT_EQ(pair->SetExtraData(1, 1, 8, data, 1, none, 0), 0);
    pair->SetSentFlags(1, 0x0101, 1, 1);
    pair->FlushCurSent();
    WordEngine engine;
    CengineAccessBase* real = child->GetEngine();
    child->SetEngine(&engine);
    m_frame->AttachDictPanes(child);
    auto* pane = dynamic_cast<CtaMiroEditPane*>(view->GetEdit());
    ASSERT_NE(pane, nullptr);
    pane->SetCaret(1, 0, 0);
    pane->RunCommand(36002);
    Pump();
    // Each equivalent with the name of its dictionary, when the document's list names it.
    const auto rows = equiv->ListRows(CequivPaneSubWnd::kEquivTab);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].substr(0, 3), "dog");
    EXPECT_EQ(rows[1].substr(0, 5), "hound");
    EXPECT_EQ(rows[2].substr(0, 6), "canine");
    EXPECT_TRUE(std::count(engine.journal.begin(), engine.journal.end(), EengineRequest::kGiveEquivData) >= 1);
    equiv->Host().SelectTab(0);
    Pump();
    shootFrame(m_frame, "brennic-equivalents-pane.png");

    // A double click on the third row takes that equivalent, not the first: with "学習" cleared the
    // engine is asked for entry 2 without learning and the translation changes.
    wxListCtrl* list = equiv->GetEquivList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetColumnCount(), 2) << "word and dictionary";
    equiv->GetEquivLearnBox()->SetValue(false);
    list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxListEvent click(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
    click.SetEventObject(list);
    click.m_itemIndex = 2;
    list->GetEventHandler()->ProcessEvent(click);
    Pump();
    EXPECT_EQ(engine.chosen, (std::vector<int>{2}));
    ASSERT_FALSE(engine.learnModes.empty());
    EXPECT_EQ(engine.learnModes.back(), 1) << "applied without learning";
    char translation[64] = {};
    pair->GetVisibleText(1, 1, translation, sizeof translation, 0);
    EXPECT_STREQ(translation, "canine runs.");
    shoot(equiv, "brennic-equivalents-pane-only.png");
    // "辞書登録" registers the word the list is for. Without a user dictionary to write to, the
    // register command first asks whether to set one up (answered no here); the button once did
    // nothing at all.
    auto* enrol = dynamic_cast<wxButton*>(equiv->FindWindow(6718));
    ASSERT_NE(enrol, nullptr);
    EXPECT_EQ(enrol->GetLabel().utf8_string(), "辞書登録");
    m_recorder->Clear();
    m_recorder->QueueAnswer(CmsgResult::kNo);
    wxCommandEvent press(wxEVT_BUTTON, enrol->GetId());
    press.SetEventObject(enrol);
    enrol->GetEventHandler()->ProcessEvent(press);
    Pump();
    const auto asked = m_recorder->ShownIds();
    EXPECT_NE(std::find(asked.begin(), asked.end(), 40863u), asked.end()) << "the register command ran";
    // The look-up tab: a word found shows its text and goes into the history; a word not found
    // says so.
    dic->Refer(" 犬 ");
    EXPECT_EQ(dic->GetRefText()->GetValue().utf8_string(), "犬【いぬ】\n名詞\tdog; hound");
    ASSERT_EQ(dic->GetWordBox()->GetCount(), 1u);
    dic->Refer("猫");
    EXPECT_EQ(dic->GetRefText()->GetValue().utf8_string(), "見出し語が見つかりませんでした。");
    EXPECT_EQ(dic->GetWordBox()->GetValue().utf8_string(), "猫");
    dic->Host().SelectTab(0);
    Pump();
    shoot(dic, "brennic-dictionary-lookup-tab.png");
    // The list tab: each dictionary with its kind and place.
    ASSERT_NE(dic->GetDictList(), nullptr);
    EXPECT_EQ(dic->GetDictList()->GetItemCount(), static_cast<int>(dic->GetSubWnd().ListTab().m_names.size()));
    EXPECT_EQ(dic->GetDictList()->GetColumnCount(), 3);

    // The terminology tab lists word, equivalent, part of speech and dictionary.
    {
        DengineMarks at;
        at.orgCount = 1;
        at.ranges[0][1] = 2;
        std::vector<uint8_t> array(4 + 52, 0);
        const int32_t one = 1;
        std::memcpy(array.data(), &one, 4);
        std::memcpy(array.data() + 4 + 6, &at.orgCount, 2);
        std::memcpy(array.data() + 4 + 10, at.ranges, 40);
        CengineAccessParam search, guess;
        search.SetEquivArray(array, 1);
        search.SetDictionaryText(Sjis("犬\t名詞\tdog") + std::string(1, '\0'));
        equiv->GetSubWnd().SetYougoList(guess, search, false);
    }
    ASSERT_EQ(equiv->GetYougoList()->GetItemCount(), 1);
    EXPECT_EQ(equiv->GetYougoList()->GetItemText(0, 1).utf8_string(), "dog");
    EXPECT_EQ(equiv->GetYougoList()->GetItemText(0, 2).utf8_string(), "名詞");
    equiv->Host().SelectTab(2);
    dic->Host().SelectTab(1);
    Pump();
    shoot(equiv, "brennic-terminology-tab.png");
    shoot(dic, "brennic-dictionary-pane.png");
    // The edit control clearing its terminology highlights empties the shown terminology list.
    ASSERT_TRUE(equiv->IsShownOnScreen());
    pane->GetMiroEdit()->RefreshYougoDisp();
    Pump();
    EXPECT_EQ(equiv->GetYougoList()->GetItemCount(), 0);
    EXPECT_TRUE(equiv->GetSubWnd().YougoTab().m_rows.empty());

    // A web-search window becoming active empties the equivalents and part-of-speech lists.
    pane->RunCommand(36002);
    Pump();
    ASSERT_FALSE(equiv->GetSubWnd().EquivTab().m_words.empty());
    TestFolder web("web-page");
    std::ofstream(web.Path() / "page.html") << "<html><body>page</body></html>";
    auto* html = CtaMiroChildFrameHtml::OpenWebSearch(m_frame, *m_app->GetAppParam(),
                                                      "file://" + (web.Path() / "page.html").string(), {}, 65001);
    Pump();
    EXPECT_TRUE(equiv->GetSubWnd().EquivTab().m_words.empty());
    EXPECT_TRUE(equiv->ListRows(CequivPaneSubWnd::kEquivTab).empty());
    // The page is let finish loading first: the view's load handler outlives no window.
    for (int i = 0; i < 250 && !(html->GetView()->IsTopComplete() && html->GetView()->GetStatus().find("page.html") != std::string::npos); ++i)
        Pump();
    html->Close(true);
    Pump();

    // Another window's activation attaches the panes to it; the lists start empty.
    auto* second = m_frame->NewDocument(1);
    Pump();
    EXPECT_EQ(equiv->GetSubWnd().EquivTab().m_pView, ViewOf(second));
    EXPECT_TRUE(equiv->ListRows(CequivPaneSubWnd::kEquivTab).empty());
    child->SetEngine(real);
}

TEST_F(DictPanes, ThesaurusDialogListsMeaningsAndSaysWhyItIsEmpty)
{
    TestFolder common("common");
    std::filesystem::create_directories(common.Path() / "mythes");
    {
        const std::string dat = "UTF-8\nbig|2\n(adj)|large|huge|great\n(adv)|boastfully|vauntingly\n";
        std::ofstream(common.Path() / "mythes" / "th_en_US_v2.dat", std::ios::binary) << dat;
        std::ofstream(common.Path() / "mythes" / "th_en_US_v2.idx", std::ios::binary) << "UTF-8\n1\nbig|6\n";
    }
    const std::string commonFolder = common.Path().string();
    EXPECT_EQ(Cthes::Folders(commonFolder).front(), (common.Path() / "mythes").string());
    for (const auto& [word, name, rows] : {std::tuple<std::string, const char*, unsigned>{"big", "brennic-thesaurus.png", 2},
                                           {Sjis("大きい"), "brennic-thesaurus-japanese.png", 0}}) {
        wxDialog* dialog = Cthes::MakeDialog(m_frame, commonFolder, word);
        dialog->Show();
        Pump();
        wxListBox* meanings = nullptr;
        for (wxWindow* w : dialog->GetChildren())
            if (auto* list = dynamic_cast<wxListBox*>(w); list && !meanings)
                meanings = list;
        ASSERT_NE(meanings, nullptr);
        EXPECT_EQ(meanings->GetCount(), rows) << name;
        EXPECT_EQ(dialog->FindWindow(wxID_OK)->IsEnabled(), rows > 0);
        shootFrame(dialog, name);
        dialog->Destroy();
        Pump();
    }
}

}  // namespace
