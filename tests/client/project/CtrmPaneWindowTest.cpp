// The memory pane of the running program: the library's window in the pane, the current pair sent
// to it, a registration and an exact search filling its grid; the batch registration dialog; the
// translator's loop of registering a pair, finding it from the pane and reusing it, by mouse and keys.

#include "project/CtaMiroEditPane.h"
#include "project/CtaMiroFileHost.h"
#include "project/CtaMiroMenus.h"

#include "RunningAppTest.h"
#include "Sjis.h"
#include "WxAppTestSession.h"
#include "modules/cmd/CtrmCollectEntryDlg.h"
#include "modules/tdic/CtdicAutoSelectDlg.h"
#include "modules/trm/CtrmMainCtrlBar.h"
#include "lexkit/LexkitDlg.h"
#include "lumeport/CengineWorker.h"
#include "wordenrol/WordenrolDlg.h"
#include "wordenrol/Wordenrol.h"
#include "lumeport/DdataDocParamDictInfo.h"
#include "dictsvc/EGDic.h"
#include <dlfcn.h>

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

// Every window of a kind under a window, in creation order.
template <class T>
void collect(wxWindow* window, std::vector<T*>& out)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* match = dynamic_cast<T*>(child)) out.push_back(match);
        collect(child, out);
    }
}

class CtrmPaneWindow : public RunningAppTest {
protected:
    // An English text opened into a window, its first sentence given a Japanese translation.
    CtaMiroDoc* OpenTranslated(const std::string& name, const std::string& lines)
    {
        CtaMiroDoc* doc = OpenText(name, lines);
        if (!doc || !ViewOf(doc) || doc->GetPairDoc()->SetText(1, 1, Sjis("赤い狐が走った。").c_str(), 1, 0, 1) != 0)
            return nullptr;
        return doc;
    }
    CtrmPaneWindow()
    {
        m_preOpenAnswer = [](CfilePreOpenTypeModel& model) {
            model.OnEJ();
            return model.OnOK();
        };
    }
    CtrmMainCtrlBar* Bar()
    {
        wxAuiPaneInfo& info = m_frame->GetAuiManager().GetPane("trm");
        return info.IsOk() ? dynamic_cast<CtrmMainCtrlBar*>(info.window) : nullptr;
    }
    // The library's controls in the pane, found as a person finds them: by what they show.
    template <class T>
    T* labelled(const std::string& text)
    {
        std::vector<T*> all;
        collect(Bar(), all);
        for (T* control : all)
            if (control->GetLabel().utf8_string() == text)
                return control;
        return nullptr;
    }
    // The pane's status line: the text below its fields.
    std::string paneStatus()
    {
        std::vector<wxStaticText*> texts;
        collect(Bar(), texts);
        return texts.empty() ? std::string() : texts.back()->GetLabel().utf8_string();
    }
    static void clickAt(const wxPoint& screen)
    {
        wxUIActionSimulator mouse;
        mouse.MouseMove(screen);
        mouse.MouseClick();
    }
    static void click(wxWindow* control) { clickAt(control->GetScreenRect().GetPosition() + control->GetSize() / 2); }
    void press(int key, int modifiers = wxMOD_NONE)
    {
        wxUIActionSimulator().Char(key, modifiers);
        Pump();
    }
};

TEST_F(CtrmPaneWindow, ThePaneShowsTheCurrentPairRegistersAndSearches)
{
    CtrmMainCtrlBar* bar = Bar();
    ASSERT_NE(bar, nullptr) << "the memory pane is the library's pane";
    EXPECT_EQ(bar->GetCreateResult(), 0) << "the library made its window in it";
    std::vector<wxGrid*> grids;
    std::vector<wxTextCtrl*> fields;
    collect(bar, grids);
    collect(bar, fields);
    ASSERT_EQ(grids.size(), 1u);
    ASSERT_EQ(fields.size(), 3u) << "keyword, original, translation";

    CtaMiroDoc* doc = OpenTranslated("pair.txt", "The red fox ran.\n");
    ASSERT_NE(doc, nullptr);
    CtaMiroView* view = ViewOf(doc);

    auto* pane = dynamic_cast<CtaMiroEditPane*>(view->GetEdit());
    ASSERT_NE(pane, nullptr);
    pane->GetMiroEdit()->SetCaretPos(1, 0, 0, int16_t{0}, int16_t{1}, int16_t{0});
    // 36033: the pane shows and gets the caret's pair.
    ASSERT_TRUE(view->RunCommand(36033));
    Pump();
    EXPECT_TRUE(m_frame->IsPaneShown(CtaMiroMainFrame::kTrmPane));
    EXPECT_EQ(fields[1]->GetValue().utf8_string(), "The red fox ran.");
    EXPECT_EQ(fields[2]->GetValue().utf8_string(), "赤い狐が走った。");
    // With a pair in the pane its menu items are on, and the ones the library does not serve are off.
    for (unsigned on : {36033u, 36130u, 36091u, 36172u, 36087u, 36016u, 36018u, 36020u})
        EXPECT_TRUE(view->UpdateCommand(on).enabled) << on;
    for (unsigned off : {36088u, 36049u})
        EXPECT_FALSE(view->UpdateCommand(off).enabled) << off;

    // 36130 registers it; the exact search of the frame then finds it in the grid.
    ASSERT_TRUE(view->RunCommand(36130));
    m_frame->RunCommand(36016);
    EXPECT_TRUE(PumpUntil([&] { return grids[0]->GetNumberRows() > 0; }));
    ASSERT_GT(grids[0]->GetNumberRows(), 0);
    EXPECT_EQ(grids[0]->GetCellValue(0, 1).utf8_string(), "The red fox ran.");
    EXPECT_EQ(grids[0]->GetCellValue(0, 2).utf8_string(), "赤い狐が走った。");
    EXPECT_EQ(fields[1]->GetValue().utf8_string(), "The red fox ran.") << "the pair stays while the grid fills";
    shootFrame(m_frame, "trm-pane.png");

    // A pair edited in the pane goes into the sentence with 36091, which locks it.
    fields[2]->SetValue(wxString::FromUTF8("赤い狐は走った。"));
    ASSERT_TRUE(view->RunCommand(36091));
    EXPECT_EQ(std::string(doc->GetPairDoc()->GetText(1, 1, 1)), Sjis("赤い狐は走った。"));
    EXPECT_EQ(doc->GetPairDoc()->GetLockState(1, 1), 1);
}

// The loop a translator repeats all day: a translated sentence goes into the pane (Ctrl+G) and is
// registered with the pane's button, which says what it did; a word typed into the pane's keyword
// box finds the pair with the pane's search button; a click on the result and Ctrl+W put its
// translation into another sentence with the same original.
TEST_F(CtrmPaneWindow, ATranslatorRegistersAPairFindsItFromThePaneAndReusesIt)
{
    CtaMiroDoc* doc = OpenTranslated("loop.txt", "The red fox ran.\nThe cat slept.\nThe red fox ran.\n");
    ASSERT_NE(doc, nullptr);
    CtaMiroView* view = ViewOf(doc);
    auto* edit = dynamic_cast<CtaMiroEditPane*>(view->GetEdit());
    ASSERT_NE(edit, nullptr);
    m_frame->ShowPane(CtaMiroMainFrame::kTrmPane, true);
    Pump();

    std::vector<wxTextCtrl*> fields;
    std::vector<wxGrid*> grids;
    collect(Bar(), fields);
    collect(Bar(), grids);
    ASSERT_EQ(fields.size(), 3u) << "keyword, original, translation";
    ASSERT_EQ(grids.size(), 1u);
    wxButton* search = labelled<wxButton>("検索");
    wxButton* add = labelled<wxButton>("登録");
    ASSERT_TRUE(search && add);

    // The caret's sentence goes into the pane by its key.
    edit->GetMiroEdit()->SetCaretPos(1, 0, 0, int16_t{0}, int16_t{1}, int16_t{0});
    edit->Activate();
    ASSERT_TRUE(PumpUntil([edit] { return wxWindow::FindFocus() == edit; }, std::chrono::seconds(30)));
    press('g', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return fields[2]->GetValue() == wxString::FromUTF8("赤い狐が走った。"); },
                          std::chrono::seconds(30)));
    EXPECT_EQ(fields[1]->GetValue().utf8_string(), "The red fox ran.");

    struct Row {
        const char* what;
        std::function<void()> before;
        std::string said;
    };
    const std::vector<Row> rows = {
        {"a new pair", {}, "1 文が翻訳メモリに登録されました。"},
        {"the same pair again", {}, "この対訳文は翻訳メモリに登録済みです。"},
        {"a pair without its translation",
         [&] {
             click(fields[2]);
             Pump();
             press('a', wxMOD_CONTROL);
             press(WXK_BACK);
         },
         "原文もしくは訳文が空のため登録できません。"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.before)
            row.before();
        click(add);
        EXPECT_TRUE(PumpUntil([&] { return paneStatus() == row.said; }, std::chrono::seconds(30)))
            << "the pane says: " << paneStatus();
    }

    // The pane's own search: a keyword typed into its box, then its button.
    click(fields[0]);
    Pump();
    wxUIActionSimulator().Text("fox");
    Pump();
    click(search);
    ASSERT_TRUE(PumpUntil([&] { return grids[0]->GetNumberRows() > 0; }, std::chrono::seconds(30)))
        << "the pane's search button finds the registered pair";
    EXPECT_EQ(grids[0]->GetNumberRows(), 1);
    EXPECT_EQ(grids[0]->GetCellValue(0, 1).utf8_string(), "The red fox ran.");
    EXPECT_EQ(grids[0]->GetCellValue(0, 2).utf8_string(), "赤い狐が走った。");
    shootFrame(m_frame, "trm-pane-loop.png");

    // A click on the result takes its pair into the fields; Ctrl+W in the third sentence reuses it.
    const wxRect cell = grids[0]->CellToRect(0, 2);
    clickAt(grids[0]->GetGridWindow()->ClientToScreen(cell.GetPosition() + wxPoint(8, cell.GetHeight() / 2)));
    ASSERT_TRUE(PumpUntil([&] { return fields[2]->GetValue() == wxString::FromUTF8("赤い狐が走った。"); },
                          std::chrono::seconds(30)));
    edit->GetMiroEdit()->SetCaretPos(3, 0, 0, int16_t{0}, int16_t{1}, int16_t{0});
    edit->Activate();
    ASSERT_TRUE(PumpUntil([edit] { return wxWindow::FindFocus() == edit; }, std::chrono::seconds(30)));
    press('w', wxMOD_CONTROL);
    auto translation = [doc](int32_t sentence) {
        const char* text = doc->GetPairDoc()->GetText(sentence, 1, 1);
        return std::string(text ? text : "");
    };
    EXPECT_TRUE(PumpUntil([&] { return translation(3) == Sjis("赤い狐が走った。"); }, std::chrono::seconds(30)))
        << "the third sentence takes the memory's translation";
    EXPECT_EQ(translation(2), "") << "the other sentence is left alone";

    // The memory menu's settings (Ctrl+Shift+M) open the memory's dialog, which lists the memory
    // the pair went into and offers it as the one that takes registrations.
    std::vector<std::vector<std::string>> listed;
    std::string target;
    bool opened = false;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* top : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(top);
            if (!dialog || !dialog->IsModal() || dialog->GetTitle().utf8_string() != "翻訳メモリの設定")
                continue;
            opened = true;
            std::vector<wxListCtrl*> lists;
            std::vector<wxChoice*> choices;
            collect(dialog, lists);
            collect(dialog, choices);
            for (long row = 0; !lists.empty() && row < lists[0]->GetItemCount(); ++row)
                listed.push_back({lists[0]->GetItemText(row, 0).utf8_string(), lists[0]->GetItemText(row, 2).utf8_string()});
            if (!choices.empty())
                target = choices[0]->GetStringSelection().utf8_string();
            shootFrame(dialog, "trm-settings-dialog.png");
            dialog->EndModal(wxID_CANCEL);
        }
    });
    watch.Start(50);
    press('m', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_TRUE(PumpUntil([&] { return opened; }, std::chrono::seconds(30))) << "翻訳メモリ -> 設定 opens its dialog";
    watch.Stop();
    ASSERT_EQ(listed.size(), 1u) << "the program's own memory";
    EXPECT_EQ(listed[0][1], "1") << "the one registered pair";
    EXPECT_EQ(target, listed[0][0]);

    // The next day: the program starts again with an empty pane, and the keyword search is there at
    // once. Without a keyword it asks for one; with one it finds yesterday's pair.
    Stop();
    Start();
    doc = dynamic_cast<CtaMiroDoc*>(CtaMiroOpenDocumentFile((m_home.Root() / "loop.txt").string()));
    ASSERT_NE(doc, nullptr);
    Pump();
    m_frame->ShowPane(CtaMiroMainFrame::kTrmPane, true);
    Pump();
    EXPECT_TRUE(enabled(36020)) << "キーワード検索 is offered before anything is in the pane";
    fields.clear();
    grids.clear();
    collect(Bar(), fields);
    collect(Bar(), grids);
    ASSERT_EQ(fields.size(), 3u);
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(fields[1]->GetValue(), "") << "the pane starts empty";
    search = labelled<wxButton>("検索");
    ASSERT_NE(search, nullptr);
    click(search);
    EXPECT_TRUE(PumpUntil([&] { return paneStatus() == "キーワードを入力してください。"; }, std::chrono::seconds(30)))
        << "the pane says: " << paneStatus();
    EXPECT_EQ(grids[0]->GetNumberRows(), 0);
    click(fields[0]);
    Pump();
    wxUIActionSimulator().Text("red");
    Pump();
    click(search);
    ASSERT_TRUE(PumpUntil([&] { return grids[0]->GetNumberRows() > 0; }, std::chrono::seconds(30)))
        << "the pair registered before the restart is found";
    EXPECT_EQ(grids[0]->GetCellValue(0, 2).utf8_string(), "赤い狐が走った。");
    EXPECT_EQ(paneStatus(), "") << "a search that ran has nothing to add";
    shootFrame(m_frame, "trm-pane-after-restart.png");
}

TEST_F(CtrmPaneWindow, TheBatchDialogOffersWhatTheCountsAllow)
{
    DtrmCollectInfo info;
    info.nCount[2][0] = 3;
    info.nCount[2][3] = 1;
    info.nMask[2] = 0b11;
    info.nCount[0][0] = 1;
    CtrmCollectEntryModel model(info, kTrmRangeAll | kTrmRangeCurrent, {"重要", "確認"});
    CtrmCollectEntryDlg dialog(m_frame, model, nullptr);
    dialog.Show();
    Pump();
    EXPECT_FALSE(dialog.FindWindow(6442)->IsEnabled()) << "no selection to offer";
    EXPECT_TRUE(dialog.FindWindow(6446)->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(6444)->IsEnabled());
    EXPECT_TRUE(dialog.FindWindow(6649)->IsEnabled());
    shootFrame(&dialog, "trm-collect-dialog.png");
    dialog.Hide();
}

TEST_F(CtrmPaneWindow, TheDictionaryRegistrationAndToolDialogs)
{
    CengineWorker worker;
    const std::string dictionary = (m_home.Root() / "user").string();
    CwordenrolDlg registration(m_frame, worker, dictionary, Sjis("本"), 0);
    registration.Show();
    Pump();
    shootFrame(&registration, "tdic-register-dialog.png");
    registration.Hide();

    CdicToolDlg compile(m_frame, worker, CdicToolDlg::Mode::Compile, dictionary);
    compile.Show();
    Pump();
    shootFrame(&compile, "tdic-compile-dialog.png");
    compile.Hide();

    // The browser library, loaded as the dictionary command loads it, over one user dictionary.
    std::string message;
    ASSERT_EQ(WordenrolStore(worker, dictionary, {Sjis("本"), "book", -1}, message), 0) << message;
    ASSERT_EQ(WordenrolStore(worker, dictionary, {Sjis("黒"), "black", -1}, message), 0) << message;
    void* library = ::dlopen(BRENNIC_LEXVIEW, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    using Browse = int (*)(void*, void*, void*, void*);
    auto browse = reinterpret_cast<Browse>(::dlsym(library, "CallDicBrowserDlg"));
    ASSERT_NE(browse, nullptr);
    DdataDocParamDictInfo info;
    info.m_dictList.Add(CengineAccessDataDict(10, 2, 0, dictionary, "ユーザー辞書", false));
    int rows = -1;
    std::string name;
    wxTheApp->CallAfter([&rows, &name] {
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(top); dialog && dialog->IsModal()) {
                std::vector<wxListBox*> lists;
                collect(dialog, lists);
                rows = lists.empty() ? -1 : static_cast<int>(lists[0]->GetCount());
                for (wxWindow* child : dialog->GetChildren())
                    if (auto* choice = dynamic_cast<wxChoice*>(child))
                        name = choice->GetStringSelection().utf8_string();
                shootFrame(dialog, "tdic-browser-dialog.png");
                dialog->EndModal(wxID_CANCEL);
            }
    });
    EXPECT_EQ(browse(&worker, nullptr, nullptr, &info), 1);
    EXPECT_EQ(rows, 2) << "one row per entry";
    EXPECT_EQ(name, "ユーザー辞書") << "the dictionary under its own name";
    ::dlclose(library);
}

// 36159 offers the direction's terminology dictionaries in its dialog, and says so when there are none.
TEST_F(CtrmPaneWindow, TheAutomaticTerminologyChoiceOpensItsDialogFromTheMenu)
{
    auto runIn = [this](wxDocument* doc, std::function<void()> whileOpen = {}) {
        Pump();
        CtaMiroView* view = ViewOf(doc);
        if (!view)
            return false;
        view->GetMiroDoc()->GetPairDoc()->SetText(1, 0, Sjis("本契約の解除について定める。").c_str(), 1, 0, 1);
        if (whileOpen)
            wxTheApp->CallAfter(whileOpen);
        return view->RunCommand(36159);
    };
    ASSERT_TRUE(runIn(m_frame->NewDocument(1)));
    ASSERT_FALSE(m_recorder->Shown().empty());
    EXPECT_NE(m_recorder->Shown().back().text.find("選択可能な専門語辞書がありません。"), std::string::npos);

    const std::filesystem::path data = BRENNIC_ENGINE_DATA;
    const std::filesystem::path registration = data.parent_path() / "bin" / "termdic-je.ods";
    if (!std::filesystem::exists(data / "termdic") || !std::filesystem::exists(registration))
        GTEST_SKIP() << "no engine data folder: build the target engine_data";
    // The start registers the dictionaries its folder's registration file names.
    std::filesystem::copy_file(registration, std::filesystem::path(m_home.ProgramFolder()) / registration.filename(),
                               std::filesystem::copy_options::overwrite_existing);
    RestartWithEngineData(data);
    int rows = -1;
    auto closeDialog = [&rows] {
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<CtdicAutoSelectDlg*>(top); dialog && dialog->IsModal()) {
                rows = dialog->GetList()->GetItemCount();
                shootFrame(dialog, "tdic-auto-select-dialog.png");
                dialog->EndModal(wxID_CANCEL);
            }
    };
    const size_t shown = m_recorder->Shown().size();
    ASSERT_TRUE(runIn(m_frame->NewDocument(1), closeDialog));
    EXPECT_EQ(rows, 6) << "one row per terminology dictionary of the direction";
    EXPECT_EQ(m_recorder->Shown().size(), shown)
        << "nothing to say when the dialog was cancelled: " << m_recorder->Shown().back().text;
}

}  // namespace
