// The file dialogs in their real windows: the chooser with its panel of extra choices, the
// direction question and the folder chooser.

#include "project/CfileCustomDlg.h"

#include "AppTestHome.h"
#include "WxAppTestSession.h"
#include "modules/data/CdataAppParam.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The wx session is the one the binary's question dialog test registers.

// Lets the toolkit map and paint the window (GTK's chooser fills its lists after it shows).
void settle(int rounds = 20)
{
    // The default is 20 rounds of 25 ms, so at least half a second. Passing true to Yield makes a
    // nested call return quietly when a yield is already under way.
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

// Runs what once the dialog is on the screen, from inside its modal loop.
void whenShown(wxDialog& dialog, std::function<void()> what)
{
    // The retry function sits behind a shared pointer because each queued call needs it after
    // whenShown has returned. The dialog is held by reference and must outlive those calls. Call
    // this before ShowModal: the queued call then runs in the modal loop.
    auto attempt = std::make_shared<std::function<void(int)>>();
    *attempt = [&dialog, what, attempt](int left) {
        // Each failed look queues another with one try less. Starting from 200, the action runs at
        // the latest when the count reaches 0, whether the dialog is shown or not.
        if (!dialog.IsShown() && left > 0) {
            wxTheApp->CallAfter([attempt, left] { (*attempt)(left - 1); });
            return;
        }
        settle();
        what();
    };
    wxTheApp->CallAfter([attempt] { (*attempt)(200); });
}

// GTK's choosers are windows of the toolkit's own whose size wx does not follow: the screen is read
// and cut to what is drawn on it (the server's background is black).
void shootScreen(const std::string& name)
{
    settle();
    const wxSize size = wxGetDisplaySize();
    std::vector<unsigned char> rgb = ReadScreenRgb(wxGetX11Display(), 0, 0, size.x, size.y);
    ASSERT_EQ(rgb.size(), static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 3);
    // The box starts inside out, left and top at the far edge and right and bottom at -1, so the
    // first drawn pixel sets all four. With nothing drawn, right stays below left and the
    // assertion after the loop stops the function.
    int left = size.x, top = size.y, right = -1, bottom = -1;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            // Three bytes a pixel, row after row: on a screen 100 wide, the pixel at x 2, y 1
            // starts at byte (1 * 100 + 2) * 3 = 306.
            const unsigned char* p = &rgb[(static_cast<size_t>(y) * size.x + x) * 3];
            if (p[0] || p[1] || p[2]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    ASSERT_GE(right, left) << "nothing on the screen";
    wxImage shot(size.x, size.y);
    // wxImage keeps its pixels in the same order, three bytes each, so the buffer goes over in one
    // piece. The size assertion above makes sure it fits exactly.
    std::copy(rgb.begin(), rgb.end(), shot.GetData());
    const auto folder = fs::path(BRENNIC_SCREENSHOT_DIR) / "screenshots";
    fs::create_directories(folder);
    // The bounds are inclusive, hence the + 1: left 10 and right 19 make a width of 10.
    shot.GetSubImage(wxRect(left, top, right - left + 1, bottom - top + 1))
        .SaveFile(wxString::FromUTF8((folder / name).string()), wxBITMAP_TYPE_PNG);
}

// Collects the descendants of type T, not the window itself. A child comes before its own children
// and siblings keep the toolkit's child order; the tests pick controls by their index in this
// list.
template <class T>
std::vector<T*> childrenOf(wxWindow* window)
{
    std::vector<T*> out;
    for (auto* child : window->GetChildren()) {
        if (auto* t = dynamic_cast<T*>(child))
            out.push_back(t);
        for (auto* inner : childrenOf<T>(child))
            out.push_back(inner);
    }
    return out;
}

std::vector<std::string> items(wxChoice* choice)
{
    std::vector<std::string> out;
    for (unsigned i = 0; i < choice->GetCount(); ++i)
        out.push_back(choice->GetString(i).utf8_string());
    return out;
}

class CfileCustomDlgTest : public ::testing::Test {
protected:
    // EXPECT is used because a constructor cannot hold an ASSERT, which returns. Index 0 of the
    // sub paths is English to Japanese, 1 Japanese to English. Only the je folder gets filters,
    // one before and one after translation, so the open and save dialogs must list different
    // names.
    CfileCustomDlgTest()
    {
        // The dialog store lives in the settings' registry, bound by Init.
        EXPECT_TRUE(settings.Init()) << settings.GetInitErrorText();
        auto* path = settings.GetPathRecord();
        path->m_strUserPath = Dir("user/");
        path->m_strUserSubPath[0] = Dir("user/ej/");
        path->m_strUserSubPath[1] = Dir("user/je/");
        path->m_strCommonPath = Dir("common/");
        Touch("user/je/prefilter/furigana.sed");
        Touch("user/je/postfilter/tidy.sed");
    }
    // Creates the folder and returns its full path. A trailing slash in the argument survives the
    // join, and the path settings above are given with one.
    std::string Dir(const std::string& relative)
    {
        fs::create_directories(home.Root() / relative);
        return (home.Root() / relative).string();
    }
    // Makes the missing parent folders, then writes the file, replacing what was in it.
    std::string Touch(const std::string& relative, const std::string& content = "x")
    {
        fs::create_directories((home.Root() / relative).parent_path());
        std::ofstream(home.Root() / relative, std::ios::binary) << content;
        return (home.Root() / relative).string();
    }

    // The order of these members matters: settings is built from home's program folder, so home
    // has to be declared first. They are destroyed in reverse order.
    AppTestHome home;
    CdataAppParam settings{home.ProgramFolder()};
    CmsgScopedRecorder recorder;
};

TEST_F(CfileCustomDlgTest, TheOpenDialogShowsItsChoicesBelowTheChooserAndCancelKeepsNothing)
{
    CfileCustomOpenModel model(settings, 57601, 1, {}, 0, -1);
    // Both settings go into the model before the dialog is built from it. They account for the
    // check box and the fourth list asserted below.
    model.SetCanExtract(true);
    model.SetTagFilterTable({{4, "書式タグを除く", true}});
    CfileCustomOpenDlg dialog(nullptr, model);
    EXPECT_EQ(dialog.GetDirectory().utf8_string(), home.Root().string() + "/user/") << "the user folder at first";
    // Set inside the callback and checked after ShowModal, so the test cannot pass with its checks
    // never run.
    bool ran = false;
    whenShown(dialog, [&] {
        ran = true;
        wxWindow* panel = dialog.GetExtraControl();
        ASSERT_NE(panel, nullptr);
        auto choices = childrenOf<wxChoice>(panel);
        ASSERT_EQ(choices.size(), 4u) << "encoding, filter, script, tag filter";
        // The first entry means that no filter is applied. The second is the file the fixture put
        // into the je prefilter folder; the postfilter file must not appear.
        EXPECT_EQ(items(choices[1]), (std::vector<std::string>{"適用しない", "furigana.sed"}));
        EXPECT_EQ(items(choices[3]), (std::vector<std::string>{"適用しない", "書式タグを除く"}));
        EXPECT_EQ(choices[0]->GetSelection(), wxNOT_FOUND) << "the encoding is left to detection";
        auto radios = childrenOf<wxRadioButton>(panel);
        ASSERT_EQ(radios.size(), 3u);
        EXPECT_TRUE(radios[2]->GetValue()) << "JE as given";
        auto checks = childrenOf<wxCheckBox>(panel);
        ASSERT_EQ(checks.size(), 1u);
        EXPECT_EQ(checks[0]->GetLabel().utf8_string(), "定義語を抽出する(&D)");
        shootScreen("file_open_dialog.png");
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(ran);
    // The default passed is -1 as well, so the value stays -1 only if nothing was stored; a stored
    // 0 for the first filter would show up.
    int idx = -1;
    settings.GetDialogInt("FileOpen", "Idx", idx, -1);
    EXPECT_EQ(idx, -1) << "a cancel stores nothing";

    // A kept filter that the list no longer has: the chooser starts with its first, and the
    // toolkit has nothing to complain about.
    static std::vector<std::string> complaints;
    // The toolkit takes the assert handler as a plain function, so the lambda cannot capture. The
    // list is static for that reason, and cleared because it would outlast a repeated run of the
    // test.
    complaints.clear();
    const wxAssertHandler_t before =
        wxSetAssertHandler([](const wxString&, int, const wxString&, const wxString&, const wxString& message) {
            complaints.push_back(message.utf8_string());
        });
    // 99 lies beyond the filter list. The model hands the kept value on unchanged, while the
    // dialog falls back to 0, which the two expectations in the block tell apart.
    settings.SetDialogInt("FileOpen", "Idx", 99);
    {
        CfileCustomOpenModel stale(settings, 57601, 1, {}, 0, -1);
        CfileCustomOpenDlg staleDialog(nullptr, stale);
        EXPECT_EQ(stale.GetFilterIndex(), 99);
        EXPECT_EQ(staleDialog.GetFilterIndex(), 0);
    }
    // Put back after the block has destroyed the dialog, so a complaint during its destruction is
    // caught as well.
    wxSetAssertHandler(before);
    EXPECT_TRUE(complaints.empty()) << ::testing::PrintToString(complaints);
}

TEST_F(CfileCustomDlgTest, TheSaveAndInsertDialogsOpenWithTheirOwnChoices)
{
    // Stored before the model is made, which reads it: this is why the check box is expected to be
    // ticked.
    settings.SetDialogInt("FileSaveAs", "OutApp", 1);
    CfileCustomOpenModel save(settings, 57604, 1, "/x/report_je.trf", 2, 1);
    CfileCustomOpenDlg saveDialog(nullptr, save);
    whenShown(saveDialog, [&] {
        wxWindow* panel = saveDialog.GetExtraControl();
        ASSERT_NE(panel, nullptr);
        auto choices = childrenOf<wxChoice>(panel);
        ASSERT_EQ(choices.size(), 3u) << "encoding, filter, script";
        // Saving lists the postfilter folder, where opening listed the prefilter one.
        EXPECT_EQ(items(choices[1]), (std::vector<std::string>{"適用しない", "tidy.sed"}));
        auto checks = childrenOf<wxCheckBox>(panel);
        ASSERT_EQ(checks.size(), 1u);
        EXPECT_TRUE(checks[0]->GetValue());
        EXPECT_TRUE(checks[0]->IsEnabled()) << "a pair text may be opened after saving";
        // The expected name is asked from the model, for the same index 2 it was built with, so
        // the test ties dialog and model together without fixing the name.
        EXPECT_EQ(saveDialog.GetFilename().utf8_string(), save.FileNameFor(2));
        shootScreen("file_save_dialog.png");
        saveDialog.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(saveDialog.ShowModal(), wxID_CANCEL);

    // Same kinds of list as for opening, but no tag filter table is set and no direction buttons
    // are expected, since the text goes into an existing window.
    CfileCustomOpenModel insert(settings, 36000, 0, {}, 0, -1);
    CfileCustomOpenDlg insertDialog(nullptr, insert);
    whenShown(insertDialog, [&] {
        wxWindow* panel = insertDialog.GetExtraControl();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(childrenOf<wxChoice>(panel).size(), 3u) << "no tag filter for an insert";
        EXPECT_TRUE(childrenOf<wxRadioButton>(panel).empty()) << "the window's direction stands";
        shootScreen("file_insert_dialog.png");
        insertDialog.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(insertDialog.ShowModal(), wxID_CANCEL);
}

TEST_F(CfileCustomDlgTest, TheDirectionQuestionWantsAChoiceBeforeOk)
{
    // The name holds characters that markup or a menu label would treat specially. The title has
    // to show them as they are, with the folder cut off.
    CfileOpenTypeDlg dialog(nullptr, "/docs/memo <&>.txt");
    EXPECT_EQ(dialog.GetTitle().utf8_string(), "翻訳種別が判定できません(memo <&>.txt)");
    whenShown(dialog, [&] {
        // The same event is sent twice: first with no direction chosen, which must bring the
        // message and leave the dialog modal, then after the choice, which must end it.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog.FindWindow(wxID_OK));
        dialog.FindWindow(wxID_OK)->ProcessWindowEvent(ok);
        ASSERT_EQ(recorder->Shown().size(), 1u);
        EXPECT_EQ(recorder->Shown()[0].text, "翻訳種別が選択されていません。");
        EXPECT_TRUE(dialog.IsModal()) << "the dialog stays";
        auto* je = dynamic_cast<wxRadioButton*>(dialog.FindWindowByLabel(wxString::FromUTF8("ＪＥ (日→英)(&J)")));
        ASSERT_NE(je, nullptr);
        // SetValue raises no event on a radio button, so OK has to find the choice in the button's
        // state.
        je->SetValue(true);
        settle();
        shoot(&dialog, "file_open_type_dialog.png");
        dialog.FindWindow(wxID_OK)->ProcessWindowEvent(ok);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.GetDirection(), 1);
}

TEST_F(CfileCustomDlgTest, TheFolderChooserOpensInItsFolderAndCancelAnswersNoFolder)
{
    const std::string start = Dir("pick");
    CfileSelectFolderDlg dialog(nullptr, "フォルダの選択", start);
    whenShown(dialog, [&] {
        shootScreen("file_select_folder_dialog.png");
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    // A cancel yields the empty string, although the chooser was opened on an existing folder.
    EXPECT_EQ(dialog.GetFolder(), "");
}

}  // namespace
