// The jump, alternatives, original and analysis dialogs in their real windows over an
// English-to-Japanese document window of the running program.
#include "RunningAppTest.h"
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
#include "project/CtoolAnalyzeDlg.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <fstream>

namespace {

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

class CsmallDialogsWindow : public RunningAppTest {
protected:
    CsmallDialogsWindow()
    {
        m_preOpenAnswer = [](CfilePreOpenTypeModel& model) {
            model.OnEJ();
            return model.OnOK();
        };
    }
    CeditNEditBase* Open(const std::string& text)
    {
        const auto file = m_home.Root() / "small.txt";
        std::ofstream(file, std::ios::binary) << text;
        m_doc = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile(file.string()));
        if (!m_doc)
            return nullptr;
        Pump();
        m_view = ViewOf(m_doc);
        auto* pane = m_view ? dynamic_cast<CtaMiroEditPane*>(m_view->GetEdit()) : nullptr;
        return pane ? pane->GetMiroEdit() : nullptr;
    }
    int32_t CaretSentence(CeditNEditBase& edit)
    {
        int32_t sentence = 0, offset = 0, sub = 0;
        int16_t side = 0;
        edit.GetCaretPos(sentence, offset, sub, side);
        return sentence;
    }

    CtaMiroDoc* m_doc = nullptr;
    CtaMiroView* m_view = nullptr;
};

TEST_F(CsmallDialogsWindow, JumpDialogClampsJumpsAndKeepsItsNumberWhenShownAgain)
{
    CeditNEditBase* edit = Open("One. Two. Three. Four. Five.\n");
    ASSERT_NE(edit, nullptr);
    const int32_t count = edit->GetIndexCount();
    ASSERT_GE(count, 3);
    edit->SetCaretPos(2, 0, 0, int16_t{0}, int16_t{1}, int16_t{0});
    ASSERT_TRUE(m_view->RunCommand(36129));
    CfindJumpSentenceDlg* dialog = m_view->GetJumpDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetTitle().utf8_string(), "文番号へジャンプ");
    EXPECT_EQ(dialog->GetField()->GetValue(), "2");
    shootFrame(dialog, "jump-dialog.png");

    dialog->GetField()->SetValue("0");
    dialog->DoJump();
    Pump();
    EXPECT_EQ(dialog->GetField()->GetValue(), "1");
    EXPECT_EQ(CaretSentence(*edit), 1);
    dialog->GetField()->SetValue(wxString::Format("%d", count + 5));
    dialog->DoJump();
    Pump();
    EXPECT_EQ(dialog->GetField()->GetValue(), wxString::Format("%d", count));
    EXPECT_EQ(CaretSentence(*edit), count);
    dialog->DoTop();
    Pump();
    EXPECT_EQ(CaretSentence(*edit), 1);

    // Shown again while open: the number stays, whatever the caret says.
    edit->SetCaretPos(3, 0, 0, int16_t{0}, int16_t{1}, int16_t{0});
    ASSERT_TRUE(m_view->RunCommand(36129));
    EXPECT_EQ(m_view->GetJumpDialog(), dialog);
    EXPECT_EQ(dialog->GetField()->GetValue(), "1");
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
    EXPECT_EQ(dialog.GetTitle().utf8_string(), "別解釈 (1 / 3)");
    dialog.GetList()->SetSelection(1);
    dialog.SelectionChanged();
    EXPECT_EQ(dialog.GetTitle().utf8_string(), "別解釈 (2 / 3)");
    EXPECT_GT(dialog.GetList()->GetItemRect(1).height, dialog.GetList()->GetItemRect(0).height) << "wrapped";
    shootFrame(&dialog, "alternatives-dialog.png");
    dialog.Hide();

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
    r.Word(0, 3, 0x40);
    r.Word(4, 3, 0x11, 0, 2);
    r.Word(8, 3, 0x21, 4, 6);
    r.Phrase({0, 1}, 0x10);
    r.Phrase({3, 2}, 0x100);
    const std::vector<uint8_t> record = r.Encode();
    frame->ShowAnalyzeDialog(record, 2);
    CtoolAnalyzeDlg* first = frame->GetAnalyzeDlg();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetAnalyzeWnd(), nullptr);
    EXPECT_EQ(first->GetTables().GetWords().size(), 3u);
    shootFrame(first, "analysis-dialog.png");
    first->Move(first->GetPosition() + wxPoint(30, 20));
    const wxRect where = first->GetRect();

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
    frame->ShowAnalyzeDialog({}, 2);
    EXPECT_EQ(frame->GetAnalyzeDlg()->GetAnalyzeWnd(), nullptr);

    // The frame's deactivation takes the dialog away.
    frame->onMDIActivate(false);
    Pump();
    EXPECT_EQ(frame->GetAnalyzeDlg(), nullptr);
}

}  // namespace
