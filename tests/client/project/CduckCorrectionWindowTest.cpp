// The English check over a Japanese-to-English window of the running program: the correction
// dialog in its real window, Replace and Delete going into the translation.
#include "RunningAppTest.h"
#include "WxAppTestSession.h"

#include "Sjis.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataNBase.h"
#include "modules/grammar/CduckCorrectionDlg.h"
#include "modules/grammar/DuckGc.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMiroView.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>


namespace {

// Registration runs during static initialisation, before the test runner starts. googletest takes
// ownership of the environment, so the pointer must not be deleted here; it exists only to give
// the call a place at namespace scope.
const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

class CduckCorrectionWindow : public RunningAppTest {
protected:
    // Delivers the click directly to the button, so its handler has finished when Click returns.
    // The enabled check is needed because an event sent this way does not pass through the mouse
    // handling that ignores a grey button. The assertions leave only this helper, not the calling
    // test.
    static void Click(wxWindow* dialog, int id)
    {
        wxWindow* button = dialog->FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->IsEnabled()) << id;
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
    }
};

}  // namespace

TEST_F(CduckCorrectionWindow, ReplaceAndDeleteCorrectTheTranslationOfAJapaneseToEnglishWindow)
{
    auto* doc = dynamic_cast<CtaMiroDoc*>(m_frame->NewDocument(1));
    ASSERT_NE(doc, nullptr);
    Pump();
    CtaMiroView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    CdataNBase* pair = doc->GetPairDoc();
    // Side 0 of sentence 1 takes the Japanese as Shift-JIS bytes, side 1 the English. The English
    // carries two mistakes on purpose, "recieve" and the doubled "the", so the check has to open
    // the dialog twice.
    ASSERT_EQ(pair->SetText(1, 0, Sjis("書類を受け取ります。").c_str(), 1, 0, 1), 0);
    ASSERT_EQ(pair->SetText(1, 1, "We recieve the the documents.", 1, 0, 1), 0);
    Pump();

    // The program opened the checker at its start, on the data the build installed.
    ASSERT_TRUE(m_app->GetAppParam()->IsGrammarCheckerRunning()) << m_home.Trace();

    std::vector<std::string> messages;
    int openings = 0;
    // Called in place of the modal run, once per finding. It builds the real dialog over the
    // checker's model, shows it without a modal loop and returns what the model holds after the
    // click.
    DuckGetUi().runDialog = [&](CduckCorrection& model) {
        CduckCorrectionDlg dialog(view->GetViewWindow(), model);
        dialog.Show();
        Pump();
        auto* sentence = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CduckCorrectionDlg::kSentence));
        auto* message = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CduckCorrectionDlg::kMessage));
        auto* list = dynamic_cast<wxListBox*>(dialog.FindWindow(CduckCorrectionDlg::kCandidates));
        EXPECT_NE(sentence, nullptr);
        EXPECT_NE(message, nullptr);
        EXPECT_NE(list, nullptr);
        // EXPECT does not stop the function, and ASSERT cannot be used in a lambda that returns a
        // value, so this return keeps the null pointers from being used.
        if (!sentence || !message || !list)
            return 0;
        long from = 0;
        long to = 0;
        sentence->GetSelection(&from, &to);
        // Records the text marked in the sentence box and the message, joined by a bar, for
        // comparison after the command has ended.
        messages.push_back(sentence->GetRange(from, to).utf8_string() + "|" + message->GetValue().utf8_string());
        // The first opening is the spelling finding: "receive" is already selected, so Replace
        // puts it in. The second is the doubled word, answered with Delete.
        if (++openings == 1) {
            EXPECT_EQ(list->GetString(0).utf8_string(), "receive");
            EXPECT_EQ(list->GetSelection(), 0);
            EXPECT_FALSE(dialog.FindWindow(4004)->IsEnabled()) << "nothing to delete in a spelling finding";
            EXPECT_TRUE(dialog.FindWindow(4005)->IsEnabled()) << "the word may go into the personal dictionary";
            shootFrame(&dialog, "english-check-dialog.png");
            Click(&dialog, 4003);
        } else {
            shootFrame(&dialog, "english-check-dialog-doubled.png");
            Click(&dialog, 4004);
        }
        return model.Closed();
    };
    dynamic_cast<CtaMiroEditPane*>(view->GetEdit())->SetCaret(1, 0, 1);
    EXPECT_TRUE(enabled(36096)) << "the caret is in the English of a Japanese-to-English window";
    ASSERT_TRUE(view->RunCommand(36096));
    Pump();
    const char* text = pair->GetText(1, 1, 1);
    EXPECT_STREQ(text, "We receive the documents.");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "recieve|'recieve' は英文チェック用辞書に登録されていません。スペルを確認してください。");
    // The marked range takes in the blank before the word. Removing " the" from "receive the the
    // documents" leaves single blanks. The five bytes compared are the blank, the three letters
    // and the bar.
    EXPECT_EQ(messages[1].substr(0, 5), " the|") << messages[1];
    ASSERT_FALSE(m_recorder->Shown().empty());
    EXPECT_EQ(m_recorder->Shown().back().text, "チェックは正常に終了しました。");
    // The hook refers to locals of this test, so it has to go before they do.
    DuckGetUi().runDialog = nullptr;
}

// Without the checker's data the program says so at its start, and the English check stays grey
// where it would otherwise be offered.
TEST_F(CduckCorrectionWindow, WithoutTheCheckersDataTheEnglishCheckIsGrey)
{
    // The checker is opened at program start, so the program the fixture started is stopped, the
    // data removed and the program started again.
    Stop();
    namespace fs = std::filesystem;
    // The build's data folder only supplies the names; what is removed is the copy under the
    // test's home. A name missing there is no error for remove_all.
    for (const auto& entry : fs::directory_iterator(BRENNIC_GRAMMAR_DATA))
        fs::remove_all(m_home.Root() / "inst" / "common" / "sys" / entry.path().filename());
    Start();
    ASSERT_FALSE(m_app->GetAppParam()->IsGrammarCheckerRunning());
    // The start may show other messages too, so each one is searched for the phrase.
    bool told = false;
    for (const auto& shown : m_recorder->Shown())
        told = told || shown.text.find("スペルチェックの機能が使えません") != std::string::npos;
    EXPECT_TRUE(told);
    auto* doc = dynamic_cast<CtaMiroDoc*>(m_frame->NewDocument(1));
    ASSERT_NE(doc, nullptr);
    Pump();
    CtaMiroView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    doc->GetPairDoc()->SetText(1, 0, Sjis("書類を受け取ります。").c_str(), 1, 0, 1);
    doc->GetPairDoc()->SetText(1, 1, "We receive the documents.", 1, 0, 1);
    Pump();
    // Same direction, texts and caret as in the test above, where the command is enabled, so the
    // missing data is what makes it grey here.
    dynamic_cast<CtaMiroEditPane*>(view->GetEdit())->SetCaret(1, 0, 1);
    EXPECT_FALSE(enabled(36096));
}
