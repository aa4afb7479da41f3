/*
 * Checks the shortcut-key dialog, the window listing the assigned keys and the mapping between
 * wxWidgets key codes and virtual-key codes. The fixture starts a real wxWidgets session and loads
 * the accelerator data first, because the windows take their content from that manager. One test
 * sends key events straight to the key box, which works without keyboard focus, while another
 * types through the display and is skipped when focus can't be had. Screenshots are saved along
 * the way, and message boxes are answered by a recorder.
 */
#include "AccelFixture.h"
#include "TestFolder.h"
#include "modules/opt/CoptAccelDataMgr.h"
#include "modules/opt/CoptAccelDlgWindow.h"
#include "modules/opt/CoptAccelKeyEditWindow.h"
#include "modules/opt/CoptAccelListDlgWindow.h"
#include "modules/opt/CoptAccelResources.h"
#include "modules/opt/CoptAccelWxKeys.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <filesystem>
#include <functional>

namespace {

class CoptAccelDlgWindowTest : public ::testing::Test {
protected:
    // The order matters: wxEntryStart works with the application object already set, the image
    // handlers must exist before a PNG can be saved, and the manager must be loaded before a
    // dialog reads from it.
    void SetUp() override
    {
        wxApp::SetInstance(new wxApp);
        int argc = 1;
        char arg0[] = "brennic";
        char* argv[] = {arg0, nullptr};
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run";
        wxInitAllImageHandlers();
        m_manager.Init();
        m_manager.LoadUserAccel();
    }
    // The dialogs are locals of the test bodies, so they are destroyed before the toolkit is shut
    // down here. wxEntryCleanup also deletes the application object, so wxTheApp must not be used
    // afterwards.
    void TearDown() override
    {
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
    // Handles pending events in ten rounds with 10 ms pauses, about 100 ms in all. It waits for
    // nothing in particular; where a definite state is needed, pumpUntil is the one to use.
    static void pump()
    {
        for (int i = 0; i < 10; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
    }
    // Runs events until done() holds or the time is up; answers done()'s last value. Focus and keys
    // from the display arrive in their own time, later on a loaded machine.
    static bool pumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60))
    {
        // A steady clock keeps the limit right even if the system time changes during the wait.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return done();
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        return true;
    }
    // Copies the client area as currently painted into a bitmap, so the window is shown, raised
    // and given time to paint first. The bitmap is then deselected from the memory DC, since it
    // should not be used elsewhere while still selected there.
    static void screenshot(wxWindow* window, const std::string& name)
    {
        window->Show();
        window->Raise();
        pump();
        const wxSize size = window->GetClientSize();
        wxBitmap bitmap(size);
        wxMemoryDC memory(bitmap);
        wxClientDC dc(window);
        memory.Blit(0, 0, size.x, size.y, &dc, 0, 0);
        memory.SelectObject(wxNullBitmap);
        const auto folder = std::filesystem::path(BRENNIC_SCREENSHOT_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(bitmap.SaveFile(wxString::FromUTF8((folder / name).string()), wxBITMAP_TYPE_PNG));
    }
    // A key pressed in a window as the toolkit reports it: the key hook with the modifiers of
    // that moment.
    static void press(wxWindow* window, int keyCode, uint32_t modifiers)
    {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = keyCode;
        event.SetControlDown((modifiers & kCtrl) != 0);
        event.SetShiftDown((modifiers & kShift) != 0);
        event.SetAltDown((modifiers & kAlt) != 0);
        event.SetEventObject(window);
        window->ProcessWindowEvent(event);
        // The release carries no modifiers, as though they had been let go as well. This is what
        // empties the box after an incomplete combination, while a captured key stays.
        wxKeyEvent up(wxEVT_KEY_UP);
        up.m_keyCode = keyCode;
        up.SetEventObject(window);
        window->ProcessWindowEvent(up);
    }

    // Members are built in this order: the manager takes the folder's path and a pointer to the
    // resources, so both must be declared before it.
    TestFolder m_folder{"accel-window"};
    CoptAccelResources m_resources{kFixtureAccels, kFixtureMenus};
    CoptAccelDataMgr m_manager{m_folder.Path().string() + "/", "Vo", &m_resources};
    CmsgScopedRecorder m_recorder;
};

TEST_F(CoptAccelDlgWindowTest, TheKeyBoxShowsWhatWasPressedAndAssignTakesIt)
{
    CoptAccelDlgWindow dialog(nullptr, &m_manager);
    dialog.Show();
    auto* box = dialog.GetKeyBox();
    box->SetFocus();
    pump();

    press(box, WXK_SHIFT, kShift);
    press(box, 'A', kShift);
    EXPECT_EQ(box->GetValue(), "") << "Shift+A captures nothing; releasing empties the box";
    EXPECT_FALSE(dialog.GetAssignButton()->IsEnabled());

    // Ctrl, then Shift, then A, as one would press them.
    wxKeyEvent ctrl(wxEVT_CHAR_HOOK);
    // Sent by hand because press() would add a key-up and end the unfinished combination. The
    // event has no Ctrl modifier set, so the box must recognise Ctrl from the key code itself; the
    // Shift event that follows reports Ctrl as held.
    ctrl.m_keyCode = WXK_CONTROL;
    box->ProcessWindowEvent(ctrl);
    EXPECT_EQ(box->GetValue(), "Ctrl + ");
    wxKeyEvent shift(wxEVT_CHAR_HOOK);
    shift.m_keyCode = WXK_SHIFT;
    shift.SetControlDown(true);
    box->ProcessWindowEvent(shift);
    EXPECT_EQ(box->GetValue(), "Ctrl+Shift + ");
    press(box, 'A', kCtrl | kShift);
    EXPECT_EQ(box->GetValue(), "Ctrl+Shift+A");
    EXPECT_TRUE(dialog.GetAssignButton()->IsEnabled());
    screenshot(&dialog, "CoptAccelDlg-captured.png");

    press(box, WXK_ESCAPE, 0);
    EXPECT_EQ(box->GetValue(), "Esc");
    EXPECT_TRUE(dialog.IsShown()) << "Esc in the key box does not close the dialog";
    EXPECT_TRUE(dialog.GetAssignment()->IsShown());
    // Esc already belongs to a command, and the label names it as the category in brackets
    // followed by the command.
    EXPECT_EQ(dialog.GetAssignment()->GetLabel(), wxString::FromUTF8("[翻訳] 翻訳中止"));

    // Tab moves on and keeps the held key.
    press(box, WXK_TAB, 0);
    EXPECT_TRUE(pumpUntil([box] { return wxWindow::FindFocus() != box; }));
    EXPECT_EQ(box->GetValue(), "Esc");

    // Assign Esc to 検索: asked, answered Yes.
    dialog.GetCategoryList()->SetSelection(1);
    // SetSelection raises no event in wxWidgets, so the logic is told of the choice directly and
    // ShowLogic then brings the controls into line with it.
    dialog.GetLogic().SelectCategory(1);
    dialog.GetLogic().SelectCommand(1);
    dialog.ShowLogic();
    // The answer must be waiting before the click, because Esc has an owner and the handler asks
    // within ProcessWindowEvent.
    m_recorder->QueueAnswer(CmsgResult::kYes);
    wxCommandEvent click(wxEVT_BUTTON, dialog.GetAssignButton()->GetId());
    click.SetEventObject(dialog.GetAssignButton());
    dialog.GetAssignButton()->ProcessWindowEvent(click);
    ASSERT_EQ(dialog.GetKeyList()->GetCount(), 2u);
    EXPECT_EQ(dialog.GetKeyList()->GetString(0), "Ctrl+F");
    EXPECT_EQ(dialog.GetKeyList()->GetString(1), "Esc");
    EXPECT_EQ(dialog.GetKeyList()->GetSelection(), 1);
    EXPECT_EQ(box->GetValue(), "");
    screenshot(&dialog, "CoptAccelDlg.png");
    dialog.Hide();
}

TEST_F(CoptAccelDlgWindowTest, KeysPressedOnTheKeyboardReachTheKeyBox)
{
    CoptAccelDlgWindow dialog(nullptr, &m_manager);
    dialog.Show();
    dialog.Raise();
    auto* box = dialog.GetKeyBox();
    pump();
    box->SetFocus();
    if (!pumpUntil([box] { return wxWindow::FindFocus() == box; }, std::chrono::seconds(30)))
        GTEST_SKIP() << "the display gives the dialog no keyboard focus";
    // The simulator sends input through the display, so unlike press() it depends on real focus
    // and arrives with a delay. That is why the results are polled.
    wxUIActionSimulator keyboard;
    keyboard.Char('a', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_TRUE(pumpUntil([box] { return box->GetValue() == "Ctrl+Shift+A"; })) << box->GetValue();
    EXPECT_TRUE(dialog.GetAssignButton()->IsEnabled());
    keyboard.Char(WXK_ESCAPE);
    EXPECT_TRUE(pumpUntil([box] { return box->GetValue() == "Esc"; })) << box->GetValue();
    // Gives a late close a chance to happen; otherwise IsShown could pass too early.
    pump();
    EXPECT_TRUE(dialog.IsShown());
    dialog.Hide();
}

TEST_F(CoptAccelDlgWindowTest, TheListShowsEveryKey)
{
    CoptAccelListDlgWindow list(nullptr, &m_manager.GetUserData(), &m_manager.GetMenuData());
    ASSERT_EQ(list.GetList()->GetItemCount(), 5);
    // Row 1 is the second of five; its columns are key, category and command.
    EXPECT_EQ(list.GetList()->GetItemText(1, 0), "Ctrl+A");
    EXPECT_EQ(list.GetList()->GetItemText(1, 1), wxString::FromUTF8("編集"));
    EXPECT_EQ(list.GetList()->GetItemText(1, 2), wxString::FromUTF8("すべて選択"));
    screenshot(&list, "CoptAccelListDlg.png");
    list.Hide();
}

TEST(CoptAccelWxKeysTest, KeyCodesMapBothWays)
{
    struct Case {
        int wx;
        uint32_t vk;
    };
    for (const Case& c : {Case{'A', 0x41}, Case{'7', 0x37}, Case{WXK_F3, 0x72}, Case{WXK_F24, 0x87},
             Case{WXK_RETURN, 0x0D}, Case{WXK_ESCAPE, 0x1B}, Case{WXK_DELETE, 0x2E}, Case{WXK_NUMPAD7, 0x67},
             Case{WXK_NUMPAD_ADD, 0x6B}, Case{WXK_PAGEDOWN, 0x22}}) {
        EXPECT_EQ(CoptAccelWxKeys::ToVirtualKey(c.wx), c.vk) << c.wx;
        EXPECT_EQ(CoptAccelWxKeys::ToWxKey(c.vk), c.wx) << c.vk;
    }
    // These hold in one direction only: 'a' gives the code of 'A', and keypad Enter and Delete
    // share the codes of the main keys, which map back to WXK_RETURN and WXK_DELETE. A key with no
    // mapping gives 0.
    EXPECT_EQ(CoptAccelWxKeys::ToVirtualKey('a'), 0x41u);
    EXPECT_EQ(CoptAccelWxKeys::ToVirtualKey(WXK_NUMPAD_ENTER), 0x0Du);
    EXPECT_EQ(CoptAccelWxKeys::ToVirtualKey(WXK_NUMPAD_DELETE), 0x2Eu);
    EXPECT_EQ(CoptAccelWxKeys::ToVirtualKey(';'), 0u);
}

}  // namespace
