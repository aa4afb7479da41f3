/*
 * Drives the real options sheet, its pages and two of its helper dialogs in a running program, and
 * checks what they show and store. The sheet is modal, so a test hands its opening command to
 * WhileSheetOpen, whose timer works from inside the sheet's own event loop: it fills a Seen, runs
 * the test's callback and presses the closing button. Checks on stored settings come after that
 * call, when OK or Cancel has taken effect. The colour button's test uses the same timer pattern,
 * but looks for a GTK dialog instead of a wx window. The last test also restarts the program to
 * see that settings outlive it.
 */
#include "RunningAppTest.h"
#include "StderrCapture.h"

#include "modules/data/CdataAppParam.h"
#include "modules/data/CeditNColor.h"
#include "modules/docparam/CdataDocParam.h"
#include "modules/edit/CeditNDisplay.h"
#include "modules/opt/CoptColorButton.h"
#include "modules/opt/CoptDictPage.h"
#include "modules/opt/CoptEditorPage.h"
#include "modules/opt/CoptFontPageEx.h"
#include "modules/opt/CoptOptionPropertySheet.h"
#include "modules/opt/CoptSamplePreview.h"
#include "modules/opt/CoptYakuModePage.h"
#include "modules/opt/IoptSheet.h"
#include "modules/opt/CoptWebData.h"
#include "modules/opt/CoptWebSearchEngineDlg.h"
#include "modules/opt/CoptWebSearchEngineWindow.h"

#include <dlfcn.h>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

namespace {

// Runs while statics are initialised, so the environment is registered before gtest starts any
// test. gtest owns the object and deletes it; the constant exists only to have an initialiser that
// makes the call.
const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

// Fixture for tests that need the program running. The modal sheet blocks the code that opens it,
// so tests reach it through the callback of WhileSheetOpen and not through a pointer kept
// afterwards.
class CoptOptionSheetWindow : public RunningAppTest {
protected:
    // What a sheet showed while it was open.
    struct Seen {
        std::string caption;
        // Tab labels in page order. WhileSheetOpen appends to this list without clearing it, so a
        // test that compares tabs needs a fresh Seen for each opening.
        std::vector<std::string> tabs;
        bool hasStyleEdit = false;
        // Also false when the sheet has no style field, so read it together with hasStyleEdit.
        bool styleEditable = false;
        // The name as it stood on opening, read before the callback can change it; empty when
        // there is no style field.
        std::string styleName;
        bool hasReset = false;
    };

    // Runs the command; once the sheet is open, looks at it, saves a screenshot, does what the
    // test asks (null: nothing) and closes it with the button. False when no sheet opened.
    bool WhileSheetOpen(const std::function<void()>& command, const std::string& screenshot, Seen& seen,
                        int closeWith, const std::function<void(CoptOptionPropertySheet&)>& act = nullptr)
    {
        // Set by the timer handler and read after command() returns. It is what tells a sheet that
        // opened and was closed from a command that opened nothing.
        bool opened = false;
        wxTimer timer;
        // The handler captures locals by reference. That holds because command() blocks while the
        // sheet is up and the timer is stopped before this function returns.
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows) {
                auto* sheet = dynamic_cast<CoptOptionPropertySheet*>(window);
                // A sheet that exists but has not entered its modal loop yet is passed over; a
                // later tick finds it, and only then can a button end that loop.
                if (!sheet || !sheet->IsModal())
                    continue;
                // Stopped before anything else: the Yield calls below dispatch events, and another
                // tick there would examine and close the same sheet a second time.
                timer.Stop();
                opened = true;
                seen.caption = sheet->GetTitle().ToStdString(wxConvUTF8);
                for (size_t i = 0; i < sheet->GetBookCtrl()->GetPageCount(); ++i)
                    seen.tabs.push_back(sheet->GetBookCtrl()->GetPageText(i).ToStdString(wxConvUTF8));
                seen.hasStyleEdit = sheet->GetStyleEdit() != nullptr;
                // The && keeps IsEditable from being called on a null field, as the conditional
                // below does for GetValue.
                seen.styleEditable = seen.hasStyleEdit && sheet->GetStyleEdit()->IsEditable();
                seen.styleName = seen.hasStyleEdit ? sheet->GetStyleEdit()->GetValue().ToStdString(wxConvUTF8) : "";
                seen.hasReset = sheet->GetResetButton() != nullptr;
                // Several rounds of pending events let layout and painting finish before the
                // screenshot. With true, Yield returns quietly if a yield is already under way
                // instead of reporting an error.
                for (int i = 0; i < 10; ++i)
                    wxTheApp->Yield(true);
                // Taken before the callback, so this picture shows the sheet as it opened. A test
                // that wants a later state takes its own shot.
                shootFrame(sheet, screenshot);
                if (act)
                    act(*sheet);
                // The press is made as an event with the button as its source and processed at
                // once. wxID_OK therefore goes through the sheet's own storing code and
                // wxID_CANCEL through its discarding code, as for a user.
                wxCommandEvent click(wxEVT_BUTTON, closeWith);
                click.SetEventObject(sheet->FindWindow(closeWith));
                sheet->GetEventHandler()->ProcessEvent(click);
                return;
            }
        });
        // Must start before command(), because a modal sheet gives control back only once it is
        // closed.
        timer.Start(50);
        command();
        // If no sheet appeared the timer is still running here, and Pump would otherwise let it
        // act on a window that came up later.
        timer.Stop();
        Pump();
        return opened;
    }
};

TEST_F(CoptOptionSheetWindow, EnvironmentSettingsWithoutADocumentShowTheWebSystemAndOtherPages)
{
    Seen seen;
    // 40 differs from the default of 10 checked at the end, so the test can tell a real reset from
    // a value that was at its default all along.
    m_app->GetAppParam()->GetFileSetting().BackupInterval = 40;
    ASSERT_TRUE(WhileSheetOpen([&] { m_frame->RunCommand(36039); }, "option-sheet-environment.png", seen, wxID_OK,
                               [](CoptOptionPropertySheet& sheet) {
                                   // Sends the reset request directly to the sheet; 0 is the
                                   // answer expected for a request that was carried out. The
                                   // stored interval is checked only after OK.
                                   EXPECT_EQ(sheet.OnOptRequest(EoptRequest::OPTREQ_RESET_ENV, 0), 0);
                               }));
    EXPECT_EQ(seen.caption, "環境設定");
    // Three tabs, because no document window is open. With one open the same command gives seven,
    // as the test of every page shows.
    EXPECT_EQ(seen.tabs, (std::vector<std::string>{"Web検索", "システム共通", "一括設定"}));
    EXPECT_FALSE(seen.hasStyleEdit);
    EXPECT_TRUE(seen.hasReset) << "the environment sheet always has Reset";
    EXPECT_EQ(m_app->GetAppParam()->GetFileSetting().BackupInterval, 10) << "reset-all then OK stored the defaults";
}

TEST_F(CoptOptionSheetWindow, TranslationSettingsOfAnEJWindowShowItsFixedStyle)
{
    // Opens the EJ window first: the caption and the pages of the translation settings depend on
    // the window they are asked for.
    m_frame->RunCommand(36101);
    Pump();
    Seen seen;
    ASSERT_TRUE(WhileSheetOpen([&] { m_frame->RunCommand(36170); },
                               "option-sheet-translation-ej.png", seen, wxID_CANCEL));
    EXPECT_EQ(seen.caption, "翻訳設定(EJ)");
    EXPECT_EQ(seen.tabs, (std::vector<std::string>{"翻訳", "訳の指定", "辞書", "英文チェック"}));
    EXPECT_TRUE(seen.hasStyleEdit);
    EXPECT_FALSE(seen.styleEditable) << "a style that is not the user's own keeps its name";
    EXPECT_TRUE(seen.hasReset);
}

TEST_F(CoptOptionSheetWindow, AUserStylesSheetHasAnEditableNameAndNoReset)
{
    m_frame->RunCommand(36101);
    Pump();
    CdataAppParam& app = *m_app->GetAppParam();
    // The style is added to the list before it is made the current one for direction 0. Its kind,
    // kStyleKindUser, is what gives the sheet an editable name and takes Reset away.
    app.GetStyleList().AddStyle("私のスタイル", 0, kStyleKindUser);
    app.SetStyleName(0, "私のスタイル");
    Seen seen;
    ASSERT_TRUE(WhileSheetOpen([&] { m_app->OpenOptionSheet(1, false, 0); }, "option-sheet-user-style.png", seen,
                               wxID_OK, [](CoptOptionPropertySheet& sheet) {
                                   // Only the field changes here; the style itself is renamed when
                                   // WhileSheetOpen presses OK.
                                   sheet.GetStyleEdit()->SetValue(wxString::FromUTF8("改名したスタイル"));
                               }));
    EXPECT_TRUE(seen.styleEditable);
    // Still the old name, since Seen was filled before the callback typed the new one.
    EXPECT_EQ(seen.styleName, "私のスタイル");
    EXPECT_FALSE(seen.hasReset);
    EXPECT_EQ(app.GetStyleName(0), "改名したスタイル") << "OK took the edited name";
    // The list entry must be renamed along with the current name. If only one of the two changed,
    // the current name would point to a style that the list does not hold.
    EXPECT_TRUE(app.GetStyleList().FindStyle("改名したスタイル", 0, kStyleKindUser));
}

// Setting up the dictionaries the automatic field choice found opens the sheet at its dictionary
// page. That page is filled before it ever shows; it must still show its buttons whole, with no
// GTK warning about a button squeezed below its own size.
TEST_F(CoptOptionSheetWindow, TheSheetOpenedAtItsDictionaryPageShowsItsButtonsWhole)
{
    m_frame->RunCommand(36102);
    Pump();
    // Starts after the document window has opened, so that only warnings raised by the sheet
    // count.
    StderrCapture log(m_home.Root() / "stderr.txt");
    Seen seen;
    std::string page;
    wxSize add, addBest;
    // The second argument, true, opens the sheet at the dictionary page; the user style's test
    // passes false.
    ASSERT_TRUE(WhileSheetOpen([&] { m_app->OpenOptionSheet(1, true, 0); }, "option-sheet-dictionary-page.png", seen,
                               wxID_CANCEL, [&](CoptOptionPropertySheet& sheet) {
                                   wxBookCtrlBase* book = sheet.GetBookCtrl();
                                   page = book->GetPageText(book->GetSelection()).ToStdString(wxConvUTF8);
                                   // Sizes are copied out while the sheet is alive, because the
                                   // button cannot be used once the sheet has closed.
                                   if (wxWindow* button = book->GetCurrentPage()->FindWindow(CoptDictPage::IDC_ADD)) {
                                       add = button->GetSize();
                                       addBest = button->GetBestSize();
                                   }
                               }));
    EXPECT_EQ(log.Warnings(), "");
    EXPECT_EQ(page, "辞書");
    // The best size is what the button asks for its label. An actual size below it in either
    // direction would mean that the layout had squeezed the button.
    EXPECT_GE(add.x, addBest.x) << "the add button is as wide as its label needs";
    EXPECT_GE(add.y, addBest.y);
}

// Visits every page of the sheet (each shown once, with its screenshot) and comes back to the first.
void visitEveryPage(CoptOptionPropertySheet& sheet, const std::string& prefix, std::vector<std::string>& shown)
{
    wxBookCtrlBase* book = sheet.GetBookCtrl();
    for (size_t i = 0; i < book->GetPageCount(); ++i) {
        // Changing the page goes through the book's own events, so the page being left has its
        // chance to refuse.
        book->SetSelection(i);
        for (int n = 0; n < 10; ++n)
            wxTheApp->Yield(true);
        // If a page refused to be left, the selection is still the old one. The page is then
        // missing from the list, and the caller's comparison with the expected tabs fails and
        // shows which.
        if (static_cast<size_t>(book->GetSelection()) != i)
            continue;
        shown.push_back(book->GetPageText(i).ToStdString(wxConvUTF8));
        shootFrame(&sheet, prefix + "-" + std::to_string(i) + ".png");
    }
    book->SetSelection(0);
}

// Every page of each sheet shows, and showing them leaves no GTK warning on the log.
TEST_F(CoptOptionSheetWindow, EveryPageOfTheThreeSheetsShows)
{
    // Begins before any window opens, so warnings from opening the document windows count here as
    // well as those from the sheets.
    StderrCapture log(m_home.Root() / "stderr.txt");
    struct Sheet {
        // With 0 the command runs on whatever windows the earlier rows left open, not on an empty
        // frame.
        unsigned window;  // 0: none
        unsigned command;
        std::string prefix;
        std::vector<std::string> tabs;
    };
    // The order of the rows matters. Command 36039 appears twice: first with no document window,
    // giving three tabs, then after the second row has opened one, giving seven. Moving the first
    // row down would change what it sees.
    const Sheet sheets[] = {
        {0, 36039, "option-page-environment-alone", {"Web検索", "システム共通", "一括設定"}},
        {36101, 36170, "option-page-ej", {"翻訳", "訳の指定", "辞書", "英文チェック"}},
        {0, 36039, "option-page-environment",
         {"フォント", "配色", "書式", "ブックマーク", "Web検索", "システム共通", "一括設定"}},
        {36102, 36170, "option-page-je", {"翻訳", "訳の指定", "辞書", "英文チェック"}},
    };
    for (const Sheet& sheet : sheets) {
        if (sheet.window) {
            m_frame->RunCommand(sheet.window);
            Pump();
        }
        // Fresh for each row, as are the shown pages, so nothing from the sheet before is carried
        // into the comparison.
        Seen seen;
        std::vector<std::string> shown;
        ASSERT_TRUE(WhileSheetOpen([&] { m_frame->RunCommand(sheet.command); }, sheet.prefix + ".png", seen,
                                   wxID_CANCEL, [&](CoptOptionPropertySheet& open) {
                                       // Each page's picture gets its index added to the prefix,
                                       // so option-page-ej.png is followed by option-page-ej-0.png
                                       // to option-page-ej-3.png.
                                       visitEveryPage(open, sheet.prefix, shown);
                                   }))
            << sheet.prefix;
        EXPECT_EQ(shown, sheet.tabs) << sheet.prefix << ": every page could be shown and left";
    }
    EXPECT_EQ(log.Warnings(), "");
}

TEST_F(CoptOptionSheetWindow, TheSearchEngineDialogProposesANewEngine)
{
    CoptWebData data;
    data.m_nMaxEngine = CoptWebData::kMaxEngines;
    // Takes the name with number 1, so the name proposed for the next engine has to be 新規2.
    data.InsertEngine(0, "新規1", "http://a", "http://a?q=", 0);
    CoptWebSearchEngineDlg logic(data, true);
    // Declared after data and logic and so destroyed before them; the window works on the logic,
    // which in turn was built on the data.
    CoptWebSearchEngineWindow window(m_frame, logic);
    // Shown without a modal loop, so the test can look at it directly and needs no timer.
    window.Show();
    for (int i = 0; i < 10; ++i)
        wxTheApp->Yield(true);
    shootFrame(&window, "option-search-engine.png");
    EXPECT_EQ(window.GetTitle().ToStdString(wxConvUTF8), "検索エンジン追加");
    auto* title = dynamic_cast<wxTextCtrl*>(window.FindWindow(CoptWebSearchEngineWindow::IDC_TITLE));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetValue().ToStdString(wxConvUTF8), "新規2");
    window.Hide();
}

TEST_F(CoptOptionSheetWindow, ANewColourTableTakesTheDesktopsTextColour)
{
    CeditNColor table;
    table.Init();
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    // The desktop's colours are read at run time and not written as constants, so the test holds
    // under light and dark themes alike. Slot 1 is compared with the text colour and background 0
    // with the window colour.
    EXPECT_EQ(table.GetSlot(1), RGB(text.Red(), text.Green(), text.Blue()));
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    EXPECT_EQ(table.GetBackground(0), RGB(window.Red(), window.Green(), window.Blue()));
}

// The word-choice page lists its 45 rows; the font page lists faces and shows its samples.
TEST_F(CoptOptionSheetWindow, TheWordChoiceAndFontPagesShowTheirContents)
{
    m_frame->RunCommand(36101);
    Pump();
    Seen seen;
    int rows = 0;
    std::string firstGroup;
    // These two start at the values the checks below refuse. An ASSERT inside the callback leaves
    // only the callback, and the checks after it still run, so an early exit cannot pass for
    // success.
    bool editShown = false;
    bool fixedShown = true;
    std::string typedCell;
    ASSERT_TRUE(WhileSheetOpen([&] { m_frame->RunCommand(36170); }, "option-page-word-choice.png", seen, wxID_CANCEL,
                               [&](CoptOptionPropertySheet& sheet) {
                                   // Page 1 is 訳の指定, the second tab of the translation settings.
                                   sheet.GetBookCtrl()->SetSelection(1);
                                   for (int i = 0; i < 10; ++i)
                                       wxTheApp->Yield(true);
                                   shootFrame(&sheet, "option-page-word-choice.png");
                                   auto* list = dynamic_cast<wxListCtrl*>(sheet.FindWindow(CoptYakuModePage::IDC_LIST));
                                   ASSERT_NE(list, nullptr);
                                   rows = list->GetItemCount();
                                   firstGroup = list->GetItemText(0, 0).ToStdString(wxConvUTF8);
                                   // The row of "you" takes a typed rendering in the editable combo.
                                   list->SetItemState(34, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                                   for (int i = 0; i < 10; ++i)
                                       wxTheApp->Yield(true);
                                   auto* edit = dynamic_cast<wxComboBox*>(
                                       sheet.FindWindow(CoptYakuModePage::IDC_EDIT_CHOICE));
                                   ASSERT_NE(edit, nullptr);
                                   editShown = edit->IsShown();
                                   fixedShown = sheet.FindWindow(CoptYakuModePage::IDC_CHOICE)->IsShown();
                                   // SetValue raises the text event just as typing does, so the
                                   // page updates the list cell before the next line reads it.
                                   edit->SetValue(wxString::FromUTF8("\xE3\x80\x80御社様"));
                                   typedCell = list->GetItemText(34, 2).ToStdString(wxConvUTF8);
                                   shootFrame(&sheet, "option-page-word-choice-typed.png");
                               }));
    EXPECT_TRUE(editShown);
    EXPECT_FALSE(fixedShown);
    EXPECT_EQ(typedCell, "御社様") << "the rendering loses the leading ideographic space";
    EXPECT_EQ(rows, 45);
    EXPECT_EQ(firstGroup, "助動詞");

    std::vector<std::string> japaneseFaces;
    std::string sampleText;
    LOGFONTA sampleFont;
    // The EJ window is still open, so the environment sheet now has its seven pages with the font
    // page first. Seen is reused, which is harmless because its tabs are not compared here.
    ASSERT_TRUE(WhileSheetOpen([&] { m_frame->RunCommand(36039); }, "option-page-fonts.png", seen, wxID_CANCEL,
                               [&](CoptOptionPropertySheet& sheet) {
                                   wxBookCtrlBase* book = sheet.GetBookCtrl();
                                   // The sheet need not open at its first page, so the font page
                                   // is brought up only if another one is showing.
                                   if (book->GetSelection() != 0) {
                                       book->SetSelection(0);
                                       for (int i = 0; i < 10; ++i)
                                           wxTheApp->Yield(true);
                                   }
                                   shootFrame(&sheet, "option-page-fonts.png");
                                   auto* faces = dynamic_cast<wxChoice*>(sheet.FindWindow(CoptFontPageEx::IDC_FONT));
                                   ASSERT_NE(faces, nullptr);
                                   for (const wxString& face : faces->GetStrings())
                                       japaneseFaces.push_back(face.ToStdString(wxConvUTF8));
                                   // The controls of the samples have consecutive ids from
                                   // IDC_SAMPLE; adding 1 picks the second.
                                   auto* sample = dynamic_cast<CoptSamplePreview*>(
                                       sheet.FindWindow(CoptFontPageEx::IDC_SAMPLE + 1));
                                   ASSERT_NE(sample, nullptr);
                                   sampleText = sample->GetSampleText();
                                   sampleFont = sample->GetSampleFont();
                               }));
    EXPECT_FALSE(japaneseFaces.empty()) << "the Japanese faces of the machine's fontconfig";
    EXPECT_EQ(sampleText, "AaBbYyZz");
    // In a LOGFONT a negative height gives the character height, a positive one the height of the
    // whole cell.
    EXPECT_LT(sampleFont.lfHeight, 0) << "the sample shows at the editor size";
}

// The GTK colour dialog runs its own loop outside wx's list of windows: it is found among GTK's
// windows and answered as its buttons would: Cancel, or OK with a colour (0..1 per channel) put
// in first. False while it is not shown.
struct GtkRgba {
    // Four doubles in the order of GDK's own colour struct. GTK reads the memory through a pointer
    // to this type, so neither the order nor the type of the members may change.
    double red, green, blue, alpha;
};

bool answerColourDialog(const GtkRgba* choose)
{
    // Mirrors GLib's list node. GTK returns nodes of that layout, so data, next and prev must keep
    // this order.
    struct GList {
        void* data;
        GList* next;
        GList* prev;
    };
    // Looks the functions up among the libraries already loaded into the process, so the test
    // needs neither GTK's headers nor a link to it.
    auto symbol = [](const char* name) { return ::dlsym(RTLD_DEFAULT, name); };
    auto toplevels = reinterpret_cast<GList* (*)()>(symbol("gtk_window_list_toplevels"));
    auto freeList = reinterpret_cast<void (*)(GList*)>(symbol("g_list_free"));
    auto dialogType = reinterpret_cast<unsigned long (*)()>(symbol("gtk_color_selection_dialog_get_type"));
    auto isA = reinterpret_cast<int (*)(void*, unsigned long)>(symbol("g_type_check_instance_is_a"));
    auto visible = reinterpret_cast<int (*)(void*)>(symbol("gtk_widget_get_visible"));
    auto respond = reinterpret_cast<void (*)(void*, int)>(symbol("gtk_dialog_response"));
    auto selection = reinterpret_cast<void* (*)(void*)>(symbol("gtk_color_selection_dialog_get_color_selection"));
    auto setColour = reinterpret_cast<void (*)(void*, const GtkRgba*)>(symbol("gtk_color_selection_set_current_rgba"));
    // A missing function counts as no dialog shown: the result is false and the caller's
    // expectation fails, instead of a call through a null pointer.
    if (!toplevels || !freeList || !dialogType || !isA || !visible || !respond || !selection || !setColour)
        return false;
    constexpr int kGtkResponseOk = -5;
    constexpr int kGtkResponseCancel = -6;
    bool answered = false;
    GList* windows = toplevels();
    for (GList* item = windows; item && !answered; item = item->next) {
        // The type check comes first, so the visibility of other toplevels is not asked. A colour
        // dialog that exists but is hidden does not count.
        if (isA(item->data, dialogType()) && visible(item->data)) {
            // The colour must be in place before the response, since the response ends the dialog
            // and its colour is read then.
            if (choose)
                setColour(selection(item->data), choose);
            respond(item->data, choose ? kGtkResponseOk : kGtkResponseCancel);
            answered = true;
        }
    }
    // Frees the list nodes only; the windows in it still belong to GTK.
    freeList(windows);
    return answered;
}

TEST_F(CoptOptionSheetWindow, TheColourButtonsDialogCancelKeepsTheColourOKTakesAndTellsIt)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "colour", wxDefaultPosition, wxSize(200, 100));
    auto* panel = new wxPanel(frame);
    auto* button = new CoptColorButton(panel, 6301, RGB(0, 0, 255));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(button, 0, wxALL, 20);
    panel->SetSizer(sizer);
    std::vector<long> notices;
    // Bound on the frame, two levels above the button, to prove that the notice travels up through
    // the panel. GetInt carries the kind of request and GetExtraLong the id of the button.
    frame->Bind(EVT_OPT_SHEET_REQUEST, [&](wxCommandEvent& event) {
        if (event.GetInt() == EoptRequest::OPTREQ_COLOR_CHANGED)
            notices.push_back(event.GetExtraLong());
    });
    frame->Show();
    for (int i = 0; i < 10; ++i)
        wxTheApp->Yield(true);
    shootFrame(frame, "option-colour-button.png");
    // Clicks the button and answers its dialog; false when no dialog opened.
    auto click = [&](const GtkRgba* choose) {
        bool opened = false;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (answerColourDialog(choose)) {
                timer.Stop();
                opened = true;
            }
        });
        timer.Start(100);
        // Blocks while the dialog is open. The timer ticks every 100 ms inside the dialog's loop
        // until answerColourDialog finds it visible and answers it.
        button->OnClicked();
        timer.Stop();
        return opened;
    };
    EXPECT_TRUE(click(nullptr));
    EXPECT_EQ(button->GetColor(), RGB(0, 0, 255));
    EXPECT_TRUE(notices.empty()) << "Cancel tells nobody";
    const GtkRgba red{1.0, 0.0, 0.0, 1.0};
    EXPECT_TRUE(click(&red));
    // A full channel of 1.0 becomes 255, so {1, 0, 0} comes back as RGB(255, 0, 0).
    EXPECT_EQ(button->GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(notices, (std::vector<long>{6301})) << "OK tells the windows above with the button's id";
    // Destroy only schedules the deletion of the frame with its panel and button; Pump lets it
    // take place before the fixture shuts down.
    frame->Destroy();
    Pump();
}

// The editor's format switches taken in the environment settings reach the document open then, a
// new document, and the documents of the next start.
TEST_F(CoptOptionSheetWindow, TheEditorsFormatSwitchesReachOpenNewAndLaterDocuments)
{
    // Gives the two column widths as text, such as "0 0" with both switches off and "1 1" with
    // both on. Without a document, pane or display it returns words instead, so a failed check
    // says what was absent rather than crashing.
    auto switches = [this](CtaMiroDoc* doc) {
        auto* pane = doc ? dynamic_cast<CtaMiroEditPane*>(ViewOf(doc)->GetEdit()) : nullptr;
        CeditNDisplay* display = pane ? pane->GetMiroEdit()->GetDisplay() : nullptr;
        if (!display)
            return std::string("no display");
        return std::to_string(display->GetColumnWidth(CeditNDisplay::kZeroFormat)) + " " +
               std::to_string(display->GetColumnWidth(CeditNDisplay::kRuledLine));
    };
    // Opened before the settings change, because the first claim concerns a document that is
    // already on screen.
    CtaMiroDoc* open = OpenText("open.txt", "猫が走る。\n");
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(switches(open), "0 0") << "zero-padded numbers and ruled lines are off by default";

    Seen seen;
    ASSERT_TRUE(WhileSheetOpen([&] { m_frame->RunCommand(36039); }, "option-editor-switches.png", seen, wxID_OK,
                               [](CoptOptionPropertySheet& sheet) {
                                   wxBookCtrlBase* book = sheet.GetBookCtrl();
                                   // The page is found by its label, since its index depends on
                                   // which pages the sheet has.
                                   for (size_t i = 0; i < book->GetPageCount(); ++i)
                                       if (book->GetPageText(i) == wxString::FromUTF8("書式"))
                                           book->SetSelection(i);
                                   for (int n = 0; n < 10; ++n)
                                       wxTheApp->Yield(true);
                                   for (int id : {CoptEditorPage::IDC_ZERO_FORMAT, CoptEditorPage::IDC_RULED_LINE}) {
                                       auto* box = dynamic_cast<wxCheckBox*>(book->GetCurrentPage()->FindWindow(id));
                                       ASSERT_NE(box, nullptr) << id;
                                       box->SetValue(true);
                                       // SetValue on a check box sends no event, so the tick that
                                       // the page listens for is made by hand, with 1 for checked.
                                       wxCommandEvent tick(wxEVT_CHECKBOX, id);
                                       tick.SetEventObject(box);
                                       tick.SetInt(1);
                                       box->GetEventHandler()->ProcessEvent(tick);
                                   }
                               }));
    Pump();
    EXPECT_EQ(switches(open), "1 1") << "the open document";
    auto* fresh = dynamic_cast<CtaMiroDoc*>(m_frame->NewDocument(1));
    Pump();
    EXPECT_EQ(switches(fresh), "1 1") << "a new document";
    shootFrame(m_frame, "option-editor-switches-applied.png");

    // Restarting ends the run that owned the earlier documents, so open and fresh are not used
    // beyond this point. The widths of the later document can then come only from settings that
    // were kept between the runs.
    Stop();
    Start();
    CtaMiroDoc* later = OpenText("later.txt", "犬が歩く。\n");
    EXPECT_EQ(switches(later), "1 1") << "a document of the next start";
}

}  // namespace
