// A dictionary of the translator's own, made and filled from the document window as a person does
// it: 辞書登録 with no writable dictionary offers the translation settings, the dictionary page's
// 新規 makes one, the word registered in it changes the next translation, and the user-dictionary
// browser lists the word and deletes it again.
#include "project/CtaMiroApp.h"
#include "project/CtaMiroChildFrame.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroEditPane.h"
#include "project/CtaMiroFileHost.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMiroMenus.h"
#include "project/CtaMiroView.h"

#include "RunningAppTest.h"
#include "Sjis.h"
#include "WxAppTestSession.h"
#include "codepage/CodePage.h"
#include "lumeport/CengineAccessDataDict.h"
#include "modules/docparam/CdataDocParam.h"
#include "modules/opt/CoptDictPage.h"
#include "modules/opt/CoptDictWindows.h"
#include "modules/opt/CoptOptionPropertySheet.h"
#include "lexkit/LexkitDlg.h"
#include "wordenrol/WordenrolDlg.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Registered while the globals are initialised, so the environment is in place before the first
// test runs. GoogleTest owns the object from then on; nothing here may delete it.
const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

// The modal dialog on top, of the type asked for; null when another or none is on top.
template <class T>
T* topModal()
{
    // New top-level windows are appended to the wx list, so walking it backwards meets the latest
    // dialog first. The first shown modal dialog settles the answer even when its type is wrong: a
    // step that waits for the settings sheet stays unready while another modal dialog covers it.
    for (auto it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend(); ++it)
        if (auto* dialog = dynamic_cast<wxDialog*>(*it); dialog && dialog->IsModal() && dialog->IsShown())
            return dynamic_cast<T*>(dialog);
    return nullptr;
}

// Every text edit under a window, in creation order.
void collectEdits(wxWindow* window, std::vector<wxTextCtrl*>& edits)
{
    // The walk is depth first, an edit before its own children. Callers pick edits by index, so
    // the order matters: in the registration dialog index 0 is the word and index 1 its
    // translation.
    for (wxWindow* child : window->GetChildren()) {
        if (auto* edit = dynamic_cast<wxTextCtrl*>(child))
            edits.push_back(edit);
        collectEdits(child, edits);
    }
}

// The first child window of a type under a window.
template <class T>
T* findChild(wxWindow* window)
{
    // The search goes down into each child before it looks at the next one, so a match nested in
    // an early child wins over a direct child that comes later.
    for (wxWindow* child : window->GetChildren()) {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
        if (auto* found = findChild<T>(child))
            return found;
    }
    return nullptr;
}

// Texts of the first column as UTF-8, one per row. A null list gives an empty vector, so a polled
// condition can call this before the page's list can be found.
std::vector<std::string> rows(wxListCtrl* list)
{
    std::vector<std::string> names;
    for (long row = 0; list && row < list->GetItemCount(); ++row)
        names.push_back(list->GetItemText(row, 0).utf8_string());
    return names;
}

// Input from these helpers goes through the display and not straight to the control, so the
// control has to be visible and uncovered. Its effect shows only once the event loop has run,
// which is why the scripts below check the result of a click or of typing in a later step.
class CtaMiroUserDict : public RunningAppTest {
protected:
    // A mouse click in the middle of a control, through the display as a person clicks.
    static void click(wxWindow* control)
    {
        wxUIActionSimulator mouse;
        // Screen position plus half the size: a control at (100, 200) that is 80 by 30 is clicked
        // at (140, 215).
        mouse.MouseMove(control->GetScreenRect().GetPosition() + control->GetSize() / 2);
        mouse.MouseClick();
    }
    // Clicks into an edit and types an ASCII text at its end.
    static void typeInto(wxTextCtrl* edit, const std::string& text)
    {
        // The click is what gives the edit the keyboard focus; the simulated keys go to whichever
        // control has it.
        click(edit);
        wxUIActionSimulator keys;
        keys.Text(text.c_str());
    }
    // Every recorded message on a line of its own, for the text of a failed assertion. A stuck
    // script is often explained by a message shown along the way.
    std::string shownTexts() const
    {
        std::string all;
        for (const auto& shown : m_recorder->Shown())
            all += "\n" + shown.text;
        return all;
    }
};

// Steps run one at a time from a timer while the modal dialogs of a command are open: each step
// waits until its condition holds, then acts and hands over to the next. A step that waits past
// the time limit ends the script: the dialogs still open are cancelled, so that the command returns.
class Script {
public:
    // The text of a step is kept as a bare pointer, so it must outlive the script; string literals
    // do. The condition may be polled many times and has to bear that, while the action runs once
    // at most.
    struct Step {
        const char* what;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    // The limit covers the whole script and counts from construction, not from the start of each
    // step. Ticks arrive only while an event loop runs, and the loop of a modal dialog is enough.
    explicit Script(std::vector<Step> steps, std::chrono::seconds limit = std::chrono::seconds(90))
        : m_steps(std::move(steps)), m_deadline(std::chrono::steady_clock::now() + limit)
    {
        // The handler holds a pointer to this object, so a script has to stay where it was built.
        // The timer member already rules out copying.
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            // The time limit is tested before the step's condition, so a step that becomes ready
            // too late is not run. Moving the index to the end makes Finished() true as well,
            // which frees a caller that waits for it.
            if (m_next < m_steps.size() && std::chrono::steady_clock::now() > m_deadline) {
                m_stuck = m_steps[m_next].what;
                m_next = m_steps.size();
            }
            if (!m_stuck.empty()) {
                // One dialog is cancelled per tick, the topmost first, so nested dialogs close
                // from the inside out. This goes on for as long as the script exists.
                if (auto* dialog = topModal<wxDialog>())
                    dialog->EndModal(wxID_CANCEL);
                return;
            }
            if (m_next < m_steps.size() && m_steps[m_next].ready()) {
                // The index moves on before the action runs. Should the action process events
                // itself, a tick arriving inside it sees the following step and cannot start the
                // same one twice.
                const Step& step = m_steps[m_next++];
                step.act();
            }
        });
        m_timer.Start(100);
    }
    ~Script() { m_timer.Stop(); }
    // Empty once every step has acted; else the step that waited in vain.
    std::string Stuck() const { return m_next < m_steps.size() ? m_steps[m_next].what : m_stuck; }
    // Also true after the time limit has struck, so success is read from an empty Stuck() and not
    // from this.
    bool Finished() const { return m_next == m_steps.size(); }

private:
    std::vector<Step> m_steps;
    std::chrono::steady_clock::time_point m_deadline;
    // Index of the step being waited for; equal to the number of steps once all have been started
    // or the script has given up.
    size_t m_next = 0;
    std::string m_stuck;
    wxTimer m_timer;
};

// The same sentence is translated three times: without the word, with it registered, and after its
// deletion. The first result is the measure for the other two.
TEST_F(CtaMiroUserDict, ANewDictionaryTakesARegisteredWordThatTheNextTranslationUses)
{
    const std::filesystem::path data = BRENNIC_ENGINE_DATA;
    if (!std::filesystem::exists(data / "sys"))
        GTEST_SKIP() << "no engine data folder: build the target engine_data";
    RestartWithEngineData(data);
    auto* doc = OpenText("fee.txt", "料金を支払う。\n");
    ASSERT_NE(doc, nullptr);
    auto* pane = ReadyPane(doc);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(TranslateFirstSentence(pane, doc));
    const std::string before = SentenceText(doc, 1, 1);
    // If the engine chose "charge" on its own, finding it after the registration would prove
    // nothing.
    ASSERT_EQ(before.find("charge"), std::string::npos) << before;

    const auto folder = m_home.Root() / "dicts";
    std::filesystem::create_directories(folder);
    // The path carries no extension. The file on disk is looked for with ".jdc" added, while the
    // dictionary list reports the bare path.
    const std::string path = (folder / "myterms").string();
    CdataDocParam* params = ViewOf(doc)->GetChildFrame()->GetDocParam();
    ASSERT_NE(params, nullptr);
    ASSERT_EQ(params->GetDictList()->GetWriteUserDicInfo(), nullptr) << "a fresh user has no dictionary to write to";

    // The steps only note what they see, and the checks follow once the command is over, when the
    // dialogs that showed it are closed.
    std::vector<std::string> available;
    std::vector<std::string> inUse;
    bool fileMade = false;
    CoptOptionPropertySheet* sheet = nullptr;
    CoptDictCreateDlg* create = nullptr;
    CwordenrolDlg* registration = nullptr;
    // Finds any window of the sheet by its id, not just buttons, and gives null until the first
    // step has stored the sheet. The list lookup below builds on it.
    auto button = [&](int id) { return sheet ? sheet->FindWindow(id) : nullptr; };
    auto list = [&](int id) { return dynamic_cast<wxListCtrl*>(button(id)); };
    // The script is built before the command is chosen, because the command's dialogs are modal
    // and the steps must already be ticking when they open. The captured variables are declared
    // above it, so they outlive it.
    Script script({
        {"the translation settings", [&] { return (sheet = topModal<CoptOptionPropertySheet>()) != nullptr; },
         [&] {
             // The page is found by its label, so its position in the book does not matter. If no
             // label matches, nothing is selected here and the next step is the one reported as
             // stuck.
             wxBookCtrlBase* book = sheet->GetBookCtrl();
             for (size_t i = 0; i < book->GetPageCount(); ++i)
                 if (book->GetPageText(i) == wxString::FromUTF8("辞書"))
                     book->SetSelection(i);
         }},
        {"the dictionary page", [&] { return button(CoptDictPage::IDC_NEW) && button(CoptDictPage::IDC_NEW)->IsShownOnScreen(); },
         [&] { click(button(CoptDictPage::IDC_NEW)); }},
        {"the new-dictionary dialog", [&] { return (create = topModal<CoptDictCreateDlg>()) != nullptr; },
         [&] { typeInto(create->GetNameEdit(), "MyTerms"); }},
        {"the name typed", [&] { return create->GetNameEdit()->GetValue() == "MyTerms"; },
         [&] { typeInto(create->GetFileEdit(), path); }},
        {"the file name typed", [&] { return create->GetFileEdit()->GetValue() == wxString::FromUTF8(path); },
         [&] {
             shootFrame(create, "brennic-userdict-new.png");
             click(create->FindWindow(wxID_OK));
         }},
        {"the new dictionary on the page", [&] { return topModal<CoptOptionPropertySheet>() && rows(list(CoptDictPage::IDC_AVAIL_LIST)).size() > available.size(); },
         [&] {
             // Until this line the vector is empty, so the step's condition amounts to at least
             // one row in the list with the settings sheet on top again. The file is looked for
             // now, before the sheet is confirmed, to show that making the dictionary does not
             // wait for OK.
             available = rows(list(CoptDictPage::IDC_AVAIL_LIST));
             fileMade = std::filesystem::exists(path + ".jdc");
             click(button(CoptDictPage::IDC_ADD));
         }},
        {"the dictionary in use", [&] { return button(CoptDictPage::IDC_WRITE)->IsEnabled() && button(CoptDictPage::IDC_WRITE)->GetLabel() == wxString::FromUTF8("書込辞書(&W)"); },
         [&] { click(button(CoptDictPage::IDC_WRITE)); }},
        {"the dictionary to write to", [&] { return button(CoptDictPage::IDC_WRITE)->GetLabel() == wxString::FromUTF8("読込辞書(&I)"); },
         [&] {
             // The write button shows the state: its label turns from 書込辞書 to 読込辞書 once the
             // dictionary is the one written to. The rows are read here because OK closes the
             // sheet.
             inUse = rows(list(CoptDictPage::IDC_USED_LIST));
             shootFrame(sheet, "brennic-userdict-page.png");
             click(sheet->FindWindow(wxID_OK));
         }},
        {"the registration dialog", [&] { return (registration = topModal<CwordenrolDlg>()) != nullptr; },
         [&] {
             std::vector<wxTextCtrl*> edits;
             collectEdits(registration, edits);
             ASSERT_EQ(edits.size(), 2u);
             EXPECT_EQ(edits[0]->GetValue(), wxString::FromUTF8("料金")) << "the word at the caret";
             typeInto(edits[1], "charge");
         }},
        {"the translation typed", [&] {
             // Typed keys arrive one by one through the event queue. Waiting for the full word
             // keeps OK from registering only a part of it.
             std::vector<wxTextCtrl*> edits;
             collectEdits(registration, edits);
             return edits[1]->GetValue() == "charge";
         },
         [&] {
             shootFrame(registration, "brennic-userdict-register.png");
             click(registration->FindWindow(wxID_OK));
         }},
    });

    // The caret decides which word the registration dialog offers; at the start of the text that
    // is 料金, as the script checks.
    pane->SetCaret(1, 0, 0);
    ASSERT_TRUE(ChooseMenu(36035)) << "辞書登録 is offered";
    // This wait can give up before the script's own 90 seconds are over. Stuck() then still names
    // the step that was being waited for.
    PumpUntil([&] { return script.Finished(); }, std::chrono::seconds(30));
    ASSERT_EQ(script.Stuck(), "") << "messages: " << shownTexts();
    Pump();

    const std::vector<unsigned> ids = m_recorder->ShownIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), 40863u), ids.end()) << "asked whether to set a dictionary up";
    EXPECT_NE(std::find(available.begin(), available.end(), "MyTerms"), available.end()) << "listed as available";
    EXPECT_TRUE(fileMade) << "the dictionary's file was made at once";
    ASSERT_FALSE(inUse.empty());
    EXPECT_EQ(inUse.front(), "MyTerms") << "first of the dictionaries in use";
    // The document's parameters were fetched before the settings were opened and are read again
    // here, so the change has to reach the document that is already open.
    const CengineAccessDataDict* writable = params->GetDictList()->GetWriteUserDicInfo();
    ASSERT_NE(writable, nullptr) << "the document writes to the new dictionary";
    EXPECT_EQ(writable->GetPathName(), path);
    for (const auto& shown : m_recorder->Shown())
        EXPECT_NE(shown.id, 40412u) << shown.text;

    ASSERT_TRUE(TranslateFirstSentence(pane, doc));
    const std::string after = SentenceText(doc, 1, 1);
    EXPECT_NE(after.find("charge"), std::string::npos) << "before: " << before << "\nafter: " << after;
    shootFrame(m_frame, "brennic-userdict-translated.png");

    // The browser shows the new dictionary with its one entry, and 削除 takes the entry out.
    wxDialog* browser = nullptr;
    std::string dictionaryShown;
    std::vector<std::string> entries;
    auto listOf = [&] { return findChild<wxListBox>(browser); };
    // Looks at direct children only and compares the whole label, access key included: "削除(&D)"
    // matches, "削除" alone would not. Null when no button fits.
    auto buttonLabelled = [&](const char* label) -> wxWindow* {
        for (wxWindow* child : browser->GetChildren())
            if (dynamic_cast<wxButton*>(child) && child->GetLabel() == wxString::FromUTF8(label))
                return child;
        return nullptr;
    };
    Script browse({
        {"the browser", [&] {
             // Any modal dialog passes the cast, so the title has to tell the browser apart. The
             // null test comes first because the list lookup goes through this pointer, and a row
             // is awaited so that the entries are not read from an unfilled list.
             browser = topModal<wxDialog>();
             return browser && browser->GetTitle() == wxString::FromUTF8("ユーザー辞書ブラウザ") && listOf()
                    && listOf()->GetCount() > 0;
         },
         [&] {
             if (auto* choice = findChild<wxChoice>(browser))
                 dictionaryShown = choice->GetStringSelection().utf8_string();
             for (unsigned i = 0; i < listOf()->GetCount(); ++i)
                 entries.push_back(listOf()->GetString(i).utf8_string());
             shootFrame(browser, "brennic-userdict-browser.png");
             // The first row lies at the top of the list.
             wxUIActionSimulator mouse;
             // The middle of the control, where click() aims, can be blank in a tall list with a
             // single row. Eight pixels below the top edge is inside that row.
             mouse.MouseMove(listOf()->GetScreenRect().GetPosition() + wxPoint(30, 8));
             mouse.MouseClick();
         }},
        {"the entry selected", [&] { return listOf()->GetSelection() == 0; },
         [&] { click(buttonLabelled("削除(&D)")); }},
        {"the entry deleted", [&] { return listOf()->GetCount() == 0; },
         [&] { click(browser->FindWindow(wxID_CANCEL)); }},
    });
    ASSERT_TRUE(ChooseMenu(36168)) << "ユーザー辞書ブラウザ is offered";
    PumpUntil([&] { return browse.Finished(); }, std::chrono::seconds(30));
    ASSERT_EQ(browse.Stuck(), "") << "messages: " << shownTexts();
    EXPECT_EQ(dictionaryShown, "MyTerms");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].find("料金"), std::string::npos) << entries[0];
    EXPECT_NE(entries[0].find("charge"), std::string::npos) << entries[0];
    for (const auto& shown : m_recorder->Shown())
        EXPECT_NE(shown.text, "辞書ブラウザが実行できませんでした。");

    ASSERT_TRUE(TranslateFirstSentence(pane, doc));
    // The whole sentence has to match the first translation; a missing "charge" alone would let
    // other leftovers of the dictionary pass.
    EXPECT_EQ(SentenceText(doc, 1, 1), before) << "the word is gone from the dictionary";
}

// 一括登録 asks for the source to compile and 辞書ソース出力 for the file to write: each names its
// file through 参照, and the file chosen there stands in the dialog's field.
TEST_F(CtaMiroUserDict, TheDictionaryToolsTakeTheirFileFromTheFileDialog)
{
    struct Case {
        unsigned command;
        const char* caption;
        bool sourceSide;  // the file is the first field (the source), else the second (the output)
        const char* shot;
    };
    const Case cases[] = {
        {36092, "辞書一括登録", true, "brennic-dictool-compile.png"},
        {36094, "辞書ソース出力", false, "brennic-dictool-export.png"},
    };
    // Nothing is translated in this test, so it needs no engine data; the document gives the
    // commands a window to be chosen in.
    auto* doc = OpenText("tools.txt", "料金を支払う。\n");
    ASSERT_NE(doc, nullptr);
    auto* pane = dynamic_cast<CtaMiroEditPane*>(ViewOf(doc)->GetEdit());
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(PumpUntil([pane] { return wxWindow::FindFocus() == pane; }, std::chrono::seconds(30)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const auto folder = m_home.Root() / "sources";
        std::filesystem::create_directories(folder);
        // The source to compile is there already; the output is a new file.
        const std::string chosen = (folder / (c.sourceSide ? "terms.txt" : "written.txt")).string();
        if (c.sourceSide)
            std::ofstream(chosen) << "";
        // Counts the polls that find the dialog on screen. The condition wants more than five, so
        // the click comes at the sixth, roughly 600 ms after the dialog appeared with a tick every
        // 100 ms.
        int shown = 0;
        CdicToolDlg* tool = nullptr;
        std::string caption, fieldAfter, otherAfter, browseLabel;
        // A lambda and not a stored pointer, since the dialog is unknown until the first step has
        // found it.
        auto field = [&] { return c.sourceSide ? tool->GetFromEdit() : tool->GetToEdit(); };
        auto other = [&] { return c.sourceSide ? tool->GetToEdit() : tool->GetFromEdit(); };
        auto browse = [&]() -> wxWindow* {
            for (wxWindow* child : tool->GetChildren())
                if (dynamic_cast<wxButton*>(child) && child->GetLabel().StartsWith(wxString::FromUTF8("参照")))
                    return child;
            return nullptr;
        };
        std::string otherBefore;
        // Stays empty when no file was asked for, which keeps a question never put apart from one
        // with empty members.
        std::optional<CdicToolDlg::FileQuestion> asked;
        // The hook answers in place of the user, so no file dialog has to be operated. It keeps
        // the question for the checks on title, direction and filter below.
        CdicToolDlg::SetFileAnswerHook([&](const CdicToolDlg::FileQuestion& question) -> std::optional<std::string> {
            asked = question;
            return chosen;
        });
        Script script({
            // A click lands once the dialog has been drawn where it stands.
            {"the tool dialog", [&] { return (tool = topModal<CdicToolDlg>()) != nullptr && tool->IsShownOnScreen() && ++shown > 5; },
             [&] {
                 caption = tool->GetTitle().utf8_string();
                 ASSERT_NE(browse(), nullptr) << "a 参照 button";
                 browseLabel = browse()->GetLabel().utf8_string();
                 otherBefore = other()->GetValue().utf8_string();
                 click(browse());
             }},
            {"the chosen file in the field", [&] { return field()->GetValue() == wxString::FromUTF8(chosen); },
             [&] {
                 fieldAfter = field()->GetValue().utf8_string();
                 otherAfter = other()->GetValue().utf8_string();
                 shootFrame(tool, c.shot);
                 // Cancel and not OK: the test ends with the field filled and starts no tool.
                 click(tool->FindWindow(wxID_CANCEL));
             }},
        }, std::chrono::seconds(20));
        ASSERT_TRUE(ChooseMenu(c.command)) << "the command is offered";
        // The script was given 20 seconds, less than this wait, so a stuck script cancels its
        // dialog before the wait ends.
        PumpUntil([&] { return script.Finished(); }, std::chrono::seconds(30));
        // The hook refers to variables of this round, so it is taken off as soon as the script is
        // over, ahead of the checks below that may leave the test.
        CdicToolDlg::SetFileAnswerHook(nullptr);
        ASSERT_EQ(script.Stuck(), "") << "messages: " << shownTexts();
        Pump();
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(browseLabel, "参照(&B)...");
        ASSERT_TRUE(asked.has_value()) << "参照 asked for a file";
        EXPECT_EQ(asked->title, c.sourceSide ? "辞書ソースの選択" : "辞書ソースの出力先");
        EXPECT_EQ(asked->save, !c.sourceSide) << "the output is a file to write, the source one to read";
        EXPECT_EQ(asked->filter, "テキストファイル (*.txt)|*.txt|すべてのファイル (*.*)|*.*");
        EXPECT_EQ(fieldAfter, chosen);
        EXPECT_EQ(otherAfter, otherBefore) << "the other field is left as it was";
    }
}

}  // namespace
