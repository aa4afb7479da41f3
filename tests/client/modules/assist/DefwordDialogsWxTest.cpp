// The defined-word list and edit dialogs in real windows: adding and changing through the edit
// dialog, deleting, copying and pasting back; screenshots of both dialogs.
#include "DefwordTestSupport.h"

#include "modules/assist/CdefwordEditDlg.h"
#include "modules/assist/CdefwordSetupDlg.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

// Runs wxWidgets without its main loop, since the test runner owns main. Events are handled only
// where a test calls wxYield or Settle, or while a modal dialog runs its own loop.
class DefwordDialogsWx : public DefwordDataFixture {
protected:
    static void SetUpTestSuite()
    {
        int argc = 1;
        // A writable array, because argv takes char* and a string literal must not be modified.
        char arg0[] = "brennic";
        char* argv[] = {arg0, nullptr};
        // Set before wxEntryStart, which then uses this application object instead of creating
        // one.
        wxApp::SetInstance(new wxApp);
        s_started = wxEntryStart(argc, argv);
        // SaveShot writes PNG files, which need this handler; wxImage takes ownership of it.
        if (s_started) wxImage::AddHandler(new wxPNGHandler);
    }
    static void TearDownTestSuite()
    {
        if (s_started) wxEntryCleanup();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_started) << "no display: run under xvfb-run";
        DefwordDataFixture::SetUp();
        Data(true, "defsem_ej.txt", "HUM\tHUM\t人間\nORG\tORG\t組織\n");
        // Buyer has three entries, two of them with the same translation, so the combo box must
        // show the feature to tell them apart.
        Data(true, "defwd_ej.txt", "Buyer\t買主\tHUM\nBuyer\t買主\tORG\nBuyer\t購入者\tHUM\n");
        Data(false, "defwd_je.txt", "甲\tParty A\tHUM\n");
    }
    static void Settle(int ms = 150)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            wxYield();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    static void SaveShot(wxWindow* window, const std::string& name)
    {
        // The picture is copied from the window on screen, so the window has to be in front and
        // painted first.
        window->Raise();
        Settle();
        wxClientDC dc(window);
        const wxSize size = window->GetClientSize();
        wxBitmap shot(size);
        wxMemoryDC mem(shot);
        mem.Blit(0, 0, size.x, size.y, &dc, 0, 0);
        // The bitmap must be released from the memory DC before it is saved.
        mem.SelectObject(wxNullBitmap);
        EXPECT_TRUE(shot.SaveFile(std::string(BRENNIC_BUILD_DIR) + "/" + name, wxBITMAP_TYPE_PNG)) << name;
    }
    // The next modal edit dialog is handed to act, which fills it; then OK is pressed.
    static void WhenEditDialogOpens(std::function<void(CdefwordEditDlg&)> act)
    {
        // Call this before opening the dialog: EditDefword blocks in the modal loop, and that loop
        // is what runs the queued function. The action is captured by value because it runs after
        // this method has returned.
        wxTheApp->CallAfter([act] {
            for (wxWindow* window : wxTopLevelWindows) {
                if (auto* dialog = dynamic_cast<CdefwordEditDlg*>(window); dialog && dialog->IsModal()) {
                    act(*dialog);
                    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                    ok.SetEventObject(dialog->FindWindow(wxID_OK));
                    dialog->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
                    return;
                }
            }
            ADD_FAILURE() << "no edit dialog";
        });
    }
    static std::vector<std::string> Row(wxListCtrl* list, long row)
    {
        return {list->GetItemText(row, 0).utf8_string(), list->GetItemText(row, 1).utf8_string(),
                list->GetItemText(row, 2).utf8_string()};
    }
    static inline bool s_started = false;
};

// Takes one list through a full round of edits, each step building on the rows the previous one
// left, so the order matters.
TEST_F(DefwordDialogsWx, TheListAddsChangesDeletesCopiesAndPastes)
{
    CdataDefinedWordList words;
    words.AddCopy(Word("Seller", S("売主"), "HUM"));
    words.AddCopy(Word("Goods", S("本商品"), ""));
    auto* dialog = new CdefwordSetupDlg(nullptr, nullptr, CdefwordSetupModel(words, true, true), "contract.edh");
    dialog->Show();
    Settle();
    wxListCtrl* list = dialog->GetList();
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(Row(list, 0), (std::vector<std::string>{"Seller", "売主", "人間"}));
    // A word with an empty semantic code is shown as 自動.
    EXPECT_EQ(Row(list, 1), (std::vector<std::string>{"Goods", "本商品", "自動"}));
    EXPECT_FALSE(dialog->GetButton(CdefwordSetupDlg::kIdChange)->IsEnabled()) << "nothing selected";

    // Add: the headword brings its dictionary candidates; the first is taken with its feature.
    WhenEditDialogOpens([](CdefwordEditDlg& edit) {
        EXPECT_TRUE(edit.UsesCandidates());
        edit.GetWordCtrl()->SetValue("Buyer");
        edit.CheckNow();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The candidates arrive while events are being handled, so the loop keeps yielding, for
        // five seconds at most.
        while (edit.GetTranCombo()->GetCount() < 3 && std::chrono::steady_clock::now() < end) {
            wxYield();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A failed ASSERT leaves only this lambda. OK is still pressed afterwards, so the modal
        // dialog closes and the test goes on.
        ASSERT_EQ(edit.GetTranCombo()->GetCount(), 3u);
        EXPECT_EQ(edit.GetTranCombo()->GetString(0).utf8_string(), "買主　[人間]");
        EXPECT_EQ(edit.GetTranCombo()->GetString(2).utf8_string(), "購入者");
        // The list entries carry the feature label, but the field itself gets the bare
        // translation, which is what ends up in the word.
        EXPECT_EQ(edit.GetTranCombo()->GetValue().utf8_string(), "買主");
        SaveShot(&edit, "defword-edit.png");
    });
    // Returns only after the queued action has pressed OK, so the list can be read at once.
    dialog->EditDefword(false);
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(Row(list, 2), (std::vector<std::string>{"Buyer", "買主", "人間"}));
    EXPECT_EQ(dialog->GetSelectedRows(), std::vector<int>{2});

    // Change: the selected word's fields come in; the feature is chosen anew.
    dialog->SelectRows({1});
    WhenEditDialogOpens([](CdefwordEditDlg& edit) {
        EXPECT_EQ(edit.GetWordCtrl()->GetValue().utf8_string(), "Goods");
        edit.GetSemanticCtrl()->SetSelection(2);
    });
    dialog->EditDefword(true);
    EXPECT_EQ(Row(list, 1), (std::vector<std::string>{"Goods", "本商品", "組織"}));

    // Copy two rows, delete them, paste them back.
    dialog->SelectRows({0, 2});
    dialog->OnCopy();
    dialog->OnDelete(false);
    ASSERT_EQ(list->GetItemCount(), 1);
    dialog->OnPaste();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (dialog->IsPasting() && std::chrono::steady_clock::now() < end) Settle(20);
    ASSERT_FALSE(dialog->IsPasting());
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(Row(list, 1), (std::vector<std::string>{"Seller", "売主", "人間"}));
    EXPECT_EQ(Row(list, 2), (std::vector<std::string>{"Buyer", "買主", "人間"}));
    EXPECT_EQ(dialog->GetSelectedRows(), (std::vector<int>{1, 2})) << "the pasted rows are selected";
    EXPECT_EQ(dialog->GetButton(CdefwordSetupDlg::kIdPaste)->GetLabel().utf8_string(), "貼り付け(&V)");
    SaveShot(dialog, "defword-list.png");
    // wxWidgets destroys top-level windows with a delay; Settle gives it the chance to do so
    // before the next test.
    dialog->Destroy();
    Settle(50);
}

TEST_F(DefwordDialogsWx, ClosingDuringAPasteQuestionAbandonsItAndJoinsTheWorker)
{
    CdataDefinedWordList words;
    words.AddCopy(Word("Seller", "old"));
    auto* dialog = new CdefwordSetupDlg(nullptr, nullptr, CdefwordSetupModel(words, true, true), "contract.edh");
    dialog->Show();
    if (wxTheClipboard->Open()) {
        // The clipboard takes ownership of the data object, so it is not deleted here.
        wxTheClipboard->SetData(new wxTextDataObject("Seller\tnew\nOther\to\n"));
        wxTheClipboard->Close();
    }
    host.answers.clear();  // the question is answered Cancel when it comes
    dialog->OnPaste();
    EXPECT_TRUE(dialog->IsPasting());
    // While a paste runs its button offers to stop it, and the other test checks that the old
    // label returns.
    EXPECT_EQ(dialog->GetButton(CdefwordSetupDlg::kIdPaste)->GetLabel().utf8_string(), "中止");
    dialog->Close();  // closing abandons the paste and joins its worker
    // Checked without handling events in between: Close itself has to end the paste.
    EXPECT_FALSE(dialog->IsPasting());
    // Lets anything the worker queued before it ended run now, to show that it no longer changes
    // the list. The dialog still exists after Close, so its model can be read.
    Settle(100);
    EXPECT_EQ(dialog->GetModel().m_listDefword.GetCount(), 1);
    EXPECT_EQ(dialog->GetModel().m_listDefword.GetAt(0)->m_strTran, "old");
    dialog->Destroy();
    Settle(50);
}

}  // namespace
