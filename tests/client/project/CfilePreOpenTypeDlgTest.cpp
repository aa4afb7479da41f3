/*
 * Checks the question asked before a file is opened, once as a real modal window and once inside
 * the running program. The window tests build a model from settings that point into a temporary
 * folder, queue the user's steps with CallAfter, and let those steps end ShowModal; the answers
 * are then read from the model. The steps must be queued before ShowModal, which blocks. The
 * program test puts an answer hook in the window's place, and the hook's result decides whether
 * the file is opened.
 */
#include "project/CfilePreOpenTypeDlg.h"

#include "RunningAppTest.h"
#include "TestFolder.h"
#include "WxAppTestSession.h"
#include "codepage/CodePage.h"
#include "modules/data/CdataAppParam.h"
#include "project/CtaMiroFileHost.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

// An installation with pre-filters of both directions, the defined-word patterns and a script list.
class CfilePreOpenTypeDlgTest : public ::testing::Test {
protected:
    // Index 0 of the system sub paths is English to Japanese, 1 the other way. The filter names
    // differ per direction, one for ej and two for je, so a list filled from the wrong folder
    // shows at once.
    CfilePreOpenTypeDlgTest()
    {
        auto* path = settings.GetPathRecord();
        path->m_strSystemPath = Dir("sys/");
        path->m_strSystemSubPath[0] = Dir("sys/ej/");
        path->m_strSystemSubPath[1] = Dir("sys/je/");
        path->m_strCommonPath = Dir("sys/common/");
        path->m_strUserPath = Dir("user/");
        Touch("sys/ej/prefilter/spaces.sed");
        Touch("sys/je/prefilter/furigana.sed");
        Touch("sys/je/prefilter/zenkaku.sed");
        Touch("sys/ej/data/extr_en.txt");
        Touch("sys/je/data/extr_ja.txt");
        Touch("sys/common/script/table.js");
        std::string list;
        // The script list is stored as Shift-JIS, so the text is converted first. Each row has a
        // title, a kind and a script. The Input row is offered in the dialog; the System row is
        // not, and its script comes back as the runner script. %CommonDir% becomes the common
        // path, which ends in a slash, so "script/table.js" follows it directly.
        codepage::Convert(codepage::kUTF8, codepage::kShiftJIS,
                          "表を開く,Input,%CommonDir%script/table.js\n前処理フィルタ,System,%CommonDir%script/table.js\n",
                          list);
        Touch("sys/common/script/qztr_script_list.csv", list);
    }
    std::string Dir(const std::string& relative)
    {
        fs::create_directories(folder.Path() / relative);
        return (folder.Path() / relative).string();
    }
    void Touch(const std::string& relative, const std::string& content = "x")
    {
        fs::create_directories((folder.Path() / relative).parent_path());
        std::ofstream(folder.Path() / relative, std::ios::binary) << content;
    }
    // The dialog's lists in their order: encoding, pre-filter, script, tag filter.
    static std::vector<wxChoice*> Choices(wxWindow* dialog)
    {
        // Looks at direct children only, in the toolkit's order; the tests rely on that order for
        // their indexes.
        std::vector<wxChoice*> out;
        for (auto* child : dialog->GetChildren())
            if (auto* choice = dynamic_cast<wxChoice*>(child))
                out.push_back(choice);
        return out;
    }
    static std::vector<std::string> Items(wxChoice* choice)
    {
        std::vector<std::string> out;
        for (unsigned i = 0; i < choice->GetCount(); ++i)
            out.push_back(choice->GetString(i).utf8_string());
        return out;
    }
    // The button's handler has run when Press returns, so the tests can check the message or the
    // list directly afterwards. The id must belong to a control of the dialog.
    static void Press(wxWindow* dialog, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog->FindWindow(id));
        dialog->FindWindow(id)->ProcessWindowEvent(click);
    }

    // Declared before the settings and the recorder, and so removed from disk after both are gone.
    TestFolder folder{"preopendlg"};
    // The program folder does not exist on purpose: the paths come from the constructor above, not
    // from an installation.
    CdataAppParam settings{"/nonexistent-program-folder"};
    CmsgScopedRecorder recorder;
};

TEST_F(CfilePreOpenTypeDlgTest, AUserChoosesDirectionFilterAndScriptAndOkAnswersThem)
{
    // -1 leaves the direction open, and 65001 is the code page number of UTF-8, which the first
    // list must show as selected.
    CfilePreOpenTypeModel model(settings, -1, 65001);
    model.m_bTagFilterEnabled = true;
    model.SetTagFilterTable({{4, "書式タグを除く", true}});
    CfilePreOpenTypeDlg dialog(nullptr, model);
    EXPECT_EQ(dialog.GetTitle().utf8_string(), "前処理操作");

    // Counts a full pass through the steps. An ASSERT inside the lambda leaves only the lambda, so
    // the test checks afterwards that the last step was reached.
    int steps = 0;
    wxTheApp->CallAfter([&] {
        auto choices = Choices(&dialog);
        ASSERT_EQ(choices.size(), 4u);
        EXPECT_EQ(choices[0]->GetStringSelection().utf8_string(), "Unicode(UTF-8)");
        EXPECT_EQ(Items(choices[1]), (std::vector<std::string>{"適用しない"})) << "no direction, no filters";
        // Only the Input row of the script list is offered; the System row must not appear.
        EXPECT_EQ(Items(choices[2]), (std::vector<std::string>{"適用しない", "表を開く"}));
        EXPECT_EQ(Items(choices[3]), (std::vector<std::string>{"適用しない", "書式タグを除く"}));
        auto* je = dynamic_cast<wxRadioButton*>(dialog.FindWindowByLabel(wxString::FromUTF8("ＪＥ (日→英)(&J)")));
        auto* ej = dynamic_cast<wxRadioButton*>(dialog.FindWindowByLabel(wxString::FromUTF8("ＥＪ (英→日)(&E)")));
        ASSERT_TRUE(je && ej);
        EXPECT_FALSE(je->GetValue());
        EXPECT_FALSE(ej->GetValue());
        auto* defword = dynamic_cast<wxCheckBox*>(dialog.FindWindowByLabel(wxString::FromUTF8("定義語を抽出する(&D)")));
        ASSERT_TRUE(defword);
        EXPECT_TRUE(defword->IsShown()) << "both pattern files are there";

        // OK before a direction is chosen: the message, and the dialog stays.
        Press(&dialog, wxID_OK);
        ASSERT_EQ(recorder->Shown().size(), 1u);
        EXPECT_EQ(recorder->Shown()[0].text, "翻訳種別を指定してください");
        EXPECT_TRUE(dialog.IsModal());

        je->SetValue(true);
        // Setting the button by code raises no event, so the event is sent by hand. Its handler
        // fills the pre-filter list for the chosen direction, which goes from one entry to three.
        wxCommandEvent pick(wxEVT_RADIOBUTTON, je->GetId());
        pick.SetEventObject(je);
        je->ProcessWindowEvent(pick);
        EXPECT_EQ(Items(choices[1]), (std::vector<std::string>{"適用しない", "furigana.sed", "zenkaku.sed"}));
        // Index 0 is "do not apply" in each of these lists. Entry 2 is therefore zenkaku.sed,
        // entry 1 of the scripts is the table script, and entry 1 of the tag filters is the row
        // with id 4.
        choices[1]->SetSelection(2);
        choices[2]->SetSelection(1);
        choices[3]->SetSelection(1);
        defword->SetValue(true);
        EXPECT_TRUE(je->GetValue());
        EXPECT_FALSE(ej->GetValue());
        // The theme animates a check box or radio button for a moment before it shows its state.
        for (int i = 0; i < 20; ++i) {
            wxTheApp->Yield(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        shoot(&dialog, "preopen_dialog.png");
        ++steps;
        Press(&dialog, wxID_OK);
    });
    ASSERT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(model.GetDirection(), 1);
    EXPECT_EQ(model.GetCodePage(), 65001);
    EXPECT_EQ(model.GetPreFilterFile(), (folder.Path() / "sys/je/prefilter/zenkaku.sed").string());
    EXPECT_EQ(model.GetInputScript(), (folder.Path() / "sys/common/script/table.js").string());
    // The user chose nothing for this one: it comes from the System row of the script list, which
    // happens to name the same file.
    EXPECT_EQ(model.GetRunnerScript(), (folder.Path() / "sys/common/script/table.js").string());
    EXPECT_EQ(model.GetTagFilterId(), 4);
    EXPECT_TRUE(model.IsDefWordExtract());
}

TEST_F(CfilePreOpenTypeDlgTest, RowsTheCallerSwitchesOffAreGreyAndCancelAnswersNothing)
{
    // Taking away one of the two pattern files is enough to hide the check box, even though the
    // direction here is the other one, whose file is still there.
    fs::remove(folder.Path() / "sys/je/data/extr_ja.txt");
    CfilePreOpenTypeModel model(settings, 0, 20127);
    // The three switches are set before the dialog is built. The tag filter is not switched on
    // either, so all four lists are expected grey.
    model.m_bFiltersEnabled = false;
    model.m_bEncodingEnabled = false;
    model.m_bDirectionEnabled = false;
    CfilePreOpenTypeDlg dialog(nullptr, model);
    wxTheApp->CallAfter([&] {
        auto choices = Choices(&dialog);
        ASSERT_EQ(choices.size(), 4u);
        for (auto* c : choices)
            EXPECT_FALSE(c->IsEnabled());
        auto* ej = dynamic_cast<wxRadioButton*>(dialog.FindWindowByLabel(wxString::FromUTF8("ＥＪ (英→日)(&E)")));
        ASSERT_TRUE(ej);
        // A fixed direction is still shown as chosen, only it cannot be changed.
        EXPECT_TRUE(ej->GetValue());
        EXPECT_FALSE(ej->IsEnabled());
        auto* defword = dialog.FindWindowByLabel(wxString::FromUTF8("定義語を抽出する(&D)"));
        ASSERT_TRUE(defword);
        EXPECT_FALSE(defword->IsShown()) << "without the patterns there is nothing to extract";
        shoot(&dialog, "preopen_dialog_direction_only.png");
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(recorder->Shown().empty());
}

class CfilePreOpenTypeInApp : public RunningAppTest {};

TEST_F(CfilePreOpenTypeInApp, AFileOpenedByNameIsAskedAboutAndCancellingKeepsItsRecentEntry)
{
    const fs::path file = m_home.Root() / "docs" / "日本語.txt";
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "これは日本語の文です。二番目の文もあります。\n";
    // Added before the file is opened, so the test can tell that a cancelled question does not
    // drop the entry.
    m_app->GetRecentFiles()->Add(file.string());

    std::vector<std::string> asked;
    // Notes the model's guess as direction, encoding and whether all three rows are open, then
    // returns false, which stands for a cancel. The Japanese text in UTF-8 must give "1
    // Unicode(UTF-8) full".
    CfilePreOpenTypeDlg::SetAnswerHook([&](CfilePreOpenTypeModel& model) {
        asked.push_back(std::to_string(model.GetDirection()) + " " + model.m_encodings.Selected() + " " +
                        (model.m_bFiltersEnabled && model.m_bEncodingEnabled && model.m_bDirectionEnabled ? "full" : "part"));
        return false;
    });
    // Starts as true so that the false expected below must have been written by the call: a cancel
    // gives no document but is not a failure.
    bool failed = true;
    EXPECT_EQ(CtaMiroOpenDocumentFile(file.string(), &failed), nullptr);
    EXPECT_FALSE(failed);
    EXPECT_EQ(asked, (std::vector<std::string>{"1 Unicode(UTF-8) full"}));
    EXPECT_EQ(m_app->GetRecentFiles()->Files().front(), file.string()) << "a cancelled question keeps the entry";
    EXPECT_TRUE(m_app->GetDocManager()->GetDocumentsVector().empty());

    // The user makes it an EJ window after all.
    CfilePreOpenTypeDlg::SetAnswerHook([](CfilePreOpenTypeModel& model) {
        model.OnEJ();
        return model.OnOK();
    });
    auto* doc = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile(file.string(), &failed));
    ASSERT_NE(doc, nullptr) << m_home.Trace();
    // The direction is the one picked in the hook, not the one guessed from the text.
    EXPECT_EQ(doc->GetDirection(), 0);
    EXPECT_GE(doc->GetPairDoc()->GetSentCount(), 1) << "the English segmenter does not split at the Japanese full stop";
}

}  // namespace
