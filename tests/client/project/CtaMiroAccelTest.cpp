// The shortcuts of the running program: keys act in the window kinds whose menus hold their
// commands, menus show them, and a key changed in the shortcut dialog acts at once and after a
// restart.
#include "project/CtaMiroApp.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroEditPane.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMiroMenus.h"
#include "project/CtaMiroView.h"

#include "RunningAppTest.h"
#include "WxAppTestSession.h"
#include "codepage/CodePage.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataNBase.h"
#include "modules/opt/CoptAccelDataMgr.h"
#include "modules/opt/CoptAccelDlgWindow.h"
#include "modules/opt/CoptAccelMenuData.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/testing.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace {

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

class CtaMiroAccel : public RunningAppTest {
protected:
    static std::string sjis(const std::string& utf8)
    {
        std::string out;
        codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, out);
        return out;
    }
    static bool translated(CdataNBase* pair, int32_t sentence)
    {
        const char* text = pair->GetText(sentence, 1, 1);
        return text && *text;
    }
    // Waits until the pane's translation run, if one started, has ended.
    void settle(CtaMiroEditPane* pane)
    {
        EXPECT_TRUE(PumpUntil([pane] { return !pane->IsTrsBusy(); })) << "the run ended";
        Pump();
    }
    // A key as the toolkit hands it to a window: the key hook, passed up towards the main window.
    static void hook(wxWindow* window, int keyCode, bool ctrl, bool shift)
    {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = keyCode;
        event.SetControlDown(ctrl);
        event.SetShiftDown(shift);
        event.SetEventObject(window);
        window->ProcessWindowEvent(event);
    }
    // The first shown combo box in a window: the main window's search keyword box.
    static wxComboBox* findCombo(wxWindow* window)
    {
        for (wxWindow* child : window->GetChildren()) {
            if (auto* combo = dynamic_cast<wxComboBox*>(child); combo && combo->IsShownOnScreen())
                return combo;
            if (auto* found = findCombo(child))
                return found;
        }
        return nullptr;
    }
};

// Picks a command by id in the dialog, gives it Ctrl+Shift+T as its first key and ends with OK.
class GiveCtrlShiftT : public wxExpectModalBase<CoptAccelDlgWindow> {
public:
    explicit GiveCtrlShiftT(unsigned command) : m_command(command) {}

protected:
    int OnInvoked(CoptAccelDlgWindow* dialog) const override
    {
        CoptAccelDlg& logic = dialog->GetLogic();
        for (int c = 0; c < static_cast<int>(logic.GetCategories().data.size()); ++c) {
            logic.SelectCategory(c);
            const auto& commands = logic.GetCommands().data;
            for (int e = 0; e < static_cast<int>(commands.size()); ++e) {
                if (commands[static_cast<size_t>(e)]->GetCommand() != m_command)
                    continue;
                logic.SelectCommand(e);
                logic.GetKeyEdit().OnKeyDown('T', optAccelKey::kControl | optAccelKey::kShift);
                logic.OnAssign();
                logic.OnMoveToTop();
                dialog->ShowLogic();
                return wxID_OK;
            }
        }
        return wxID_CANCEL;
    }

private:
    unsigned m_command;
};

TEST_F(CtaMiroAccel, KeysActWhereTheirMenusHoldThemAndAChangedKeySurvivesARestart)
{
    const std::filesystem::path data = BRENNIC_ENGINE_DATA;
    if (!std::filesystem::exists(data / "sys"))
        GTEST_SKIP() << "no engine data folder: build the target engine_data";
    RestartWithEngineData(data);
    ASSERT_EQ(m_app->GetEngineAccess().GetResultCode(), 0);
    ASSERT_TRUE(m_app->GetAccelDataMgr()->IsInit());

    auto* doc = dynamic_cast<CtaMiroDoc*>(m_frame->NewDocument(1));
    Pump();
    auto* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    auto* pair = doc->GetPairDoc();
    pair->SetText(1, 0, sjis("猫が走る。").c_str(), 1, 0, 1);
    ASSERT_TRUE(doc->AddPair(sjis("犬が歩く。"), ""));
    ASSERT_TRUE(doc->AddPair(sjis("鳥が飛ぶ。"), ""));
    Pump();
    auto* pane = dynamic_cast<CtaMiroEditPane*>(view->GetEdit());
    ASSERT_NE(pane, nullptr);
    // The window connects to the engine when it is activated, which comes as an event.
    ASSERT_TRUE(PumpUntil([view] { return view->GetChildFrame()->GetEngine() != nullptr; }, std::chrono::seconds(30)));

    // The menus show the first key of each command; every menu label acts only through the tables.
    EXPECT_EQ(label(36021), "翻訳(&R)\tCtrl+T");
    EXPECT_EQ(label(36004), "検索(&F)...\tCtrl+F");
    int translations = 0;
    view->Bind(wxEVT_MENU, [&translations](wxCommandEvent& e) {
        if (e.GetId() == CtaMiroMenus::WxId(36021))
            ++translations;
        e.Skip();
    });

    // Ctrl+T on the keyboard in the document window translates its current sentence, once. Keys
    // from the display arrive in their own time.
    pane->SetFocus();
    if (PumpUntil([pane] { return wxWindow::FindFocus() == pane; }, std::chrono::seconds(30))) {
        wxUIActionSimulator keyboard;
        keyboard.Char('t', wxMOD_CONTROL);
        EXPECT_TRUE(PumpUntil([&translations] { return translations > 0; }));
        settle(pane);
        EXPECT_EQ(translations, 1) << "no key acts twice";
        EXPECT_TRUE(translated(pair, 1)) << m_home.Trace();
    } else {
        ADD_FAILURE() << "the document window did not get the keyboard focus";
    }

    // Ctrl+Shift+T becomes the translation's first key in the dialog, and acts after OK.
    wxTEST_DIALOG(m_frame->RunAccelDialog(), GiveCtrlShiftT(36021));
    EXPECT_EQ(label(36021), "翻訳(&R)\tCtrl+Shift+T");
    const auto acl = std::filesystem::path(m_app->GetAppParam()->GetPath().m_strUserPath) / "user.acl";
    EXPECT_TRUE(std::filesystem::exists(acl));

    // The main window's menu lacks the translation: there the key does nothing; in the JE
    // window it translates.
    pane->SetCaret(2, 0, 0);
    translations = 0;
    hook(m_frame, 'T', true, true);
    settle(pane);
    EXPECT_EQ(translations, 0);
    EXPECT_FALSE(translated(pair, 2));
    // On the keyboard in the main window's keyword box, while the document's menu (whose label
    // shows the key) is the menu bar: the label does not act either.
    auto* combo = findCombo(m_frame);
    ASSERT_NE(combo, nullptr);
    combo->SetFocus();
    ASSERT_TRUE(PumpUntil([combo] { return wxWindow::FindFocus() == combo; }, std::chrono::seconds(30)));
    // The key's release reaches the box after its press has done whatever it does.
    auto released = std::make_shared<bool>(false);
    combo->Bind(wxEVT_KEY_UP, [released](wxKeyEvent& e) {
        *released = *released || e.GetKeyCode() == 'T';
        e.Skip();
    });
    wxUIActionSimulator().Char('t', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_TRUE(PumpUntil([released] { return *released; })) << "the key reached the box";
    settle(pane);
    EXPECT_EQ(translations, 0) << "the key acted through the menu label";
    EXPECT_FALSE(translated(pair, 2));
    hook(pane, 'T', true, true);
    settle(pane);
    EXPECT_EQ(translations, 1);
    EXPECT_TRUE(translated(pair, 2));
    shootFrame(m_frame, "brennic-shortcut-translated.png");

    // After a restart the changed key is still the translation's first.
    Stop();
    Start();
    const CoptAccelParam* param = m_app->GetAccelDataMgr()->GetUserData().FindByCommand(36021);
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->GetAt(0), optAccelKey::Make(0x0F, 'T'));
    EXPECT_EQ(m_app->GetAccelDataMgr()->TranslateKey(612, optAccelKey::Make(0x0F, 'T')), 36021u);
}

}  // namespace
