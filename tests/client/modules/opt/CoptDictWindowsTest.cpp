/*
 * Exercises the dictionary page, the create dialog and the property sheet in real windows, and
 * saves a screenshot of each. Small fakes play the owning sheet and the sharing service, so the
 * tests decide which rows are shared and how the model answers. Files go to a temporary folder of
 * the process, and the global page hooks are cleared before and after each test. The toolkit must
 * be running before any window is built.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/utils.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "modules/opt/CoptColorButton.h"
#include "modules/opt/CoptDictPage.h"
#include "modules/opt/CoptDictWindows.h"
#include "modules/opt/CoptPageHooks.h"
#include "modules/opt/CoptPageWindows.h"
#include "modules/opt/IoptSharedDicts.h"
#include "modules/opt/IoptSheet.h"
#include "ScreenPixels.h"
#include "notifex/CmsgRecordingDisplay.h"

namespace {

namespace fs = std::filesystem;

// Plays the sheet that owns the model. For a request to add a dictionary it fills in the row as an
// accepting model would, and it answers 0 to every request.
class AcceptingSheet : public IoptSheet {
public:
    int OnOptRequest(int code, intptr_t argument) override
    {
        if (code == EoptRequest::OPTREQ_ADD_SHARED_DICT || code == EoptRequest::OPTREQ_ADD_DICT) {
            // The integer argument carries the address of a Request, whose element 0 points to the
            // new row. Kind 2 and ID 77 are written into that row, so a test can tell that the
            // answer reached it.
            auto* row = static_cast<CoptDictParam*>((*reinterpret_cast<CoptDataMgr::Request*>(argument))[0]);
            row->m_nKind = 2;
            row->m_nID = 77;
        }
        return 0;
    }
};

// Shares the write dictionary (writable, its network copy there) and the spare one (network copy gone).
class SharingTwo : public IoptSharedDicts {
public:
    explicit SharingTwo(std::string folder) : m_folder(std::move(folder)) {}
    bool IsActive() const override { return true; }
    bool ToNetPath(const std::string&, std::string&) const override { return false; }
    int Download(int, const std::string&, std::string&) override { return -1; }
    void DeleteFiles(int, const std::string&) override {}
    void Record(int, const std::string&, const std::string&, const std::string&) override {}
    // Paths are compared as whole strings, without extension. "user" leads to a network copy whose
    // .jdc file the page test creates, "spare" to one that is not created, and every other path
    // gives an empty string, meaning not shared.
    std::string NetPathOf(int, const std::string& local) const override
    {
        if (local == m_folder + "user")
            return m_folder + "net-user";
        if (local == m_folder + "spare")
            return m_folder + "net-gone";
        return {};
    }
    int CheckWritePermission(int, const std::string&, std::string&) const override { return 0; }
    bool CanWrite(int, const std::string&) const override { return true; }
    int RenameNetCopy(int, const std::string&, const std::string&) override { return 0; }
    void UpdateModTime(int, const std::string&) override {}
    void WriteErrorLog(int, int, const std::string&) override {}

private:
    std::string m_folder;
};

class CoptDictWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wxApp::SetInstance(new wxApp);
        int argc = 1;
        char arg0[] = "brennic";
        char* argv[] = {arg0, nullptr};
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run";
        wxInitAllImageHandlers();
        // The process ID in the name keeps test programs that run at the same time out of each
        // other's folder.
        m_dir = fs::path(::testing::TempDir()) / ("dictwin-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        fs::create_directories(fs::path(BRENNIC_BUILD_ROOT) / "screenshots");
        CoptPageHooks::Get() = CoptPageHooks();
    }
    void TearDown() override
    {
        // The hook set by the page test must not outlive it, since the hooks are shared by the
        // whole process.
        CoptPageHooks::Get() = CoptPageHooks();
        fs::remove_all(m_dir);
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
    static void screenshot(wxWindow* window, const std::string& name)
    {
        window->Show();
        window->Raise();
        window->Refresh();
        // Painting and the X server both need time, so drawing, event handling and a short wait
        // are repeated before the screen is read.
        for (int i = 0; i < 6; ++i) {
            window->Update();
            wxTheApp->Yield(true);
            wxMilliSleep(20);
        }
        // The X server's pixels: the toolkit's screen context can hand back an older picture.
        const wxRect rect = window->GetScreenRect();
        wxImage shot(rect.GetSize());
        const std::vector<unsigned char> rgb
            = ReadScreenRgb(wxGetX11Display(), rect.x, rect.y, rect.width, rect.height);
        // The copy writes straight into the image buffer, which holds three bytes per pixel: a 10
        // by 4 window needs exactly 120. With any other amount the copy is skipped and the image
        // is saved blank.
        if (rgb.size() == static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height) * 3)
            std::copy(rgb.begin(), rgb.end(), shot.GetData());
        EXPECT_TRUE(shot.SaveFile(wxString(BRENNIC_BUILD_ROOT) + "/screenshots/" + name, wxBITMAP_TYPE_PNG));
    }
    std::string folder() const { return m_dir.string() + "/"; }

    fs::path m_dir;
};

TEST_F(CoptDictWindowsTest, ThePageShowsBothListsAndTheColourButtonTellsThePage)
{
    // The same rows are shown with and without sharing, since sharing changes the columns as well
    // as the images.
    for (bool sharing : {false, true}) {
        CoptPageHooks::Get().sharingActive = [sharing] { return sharing; };
        CoptDataMgr model(nullptr);
        model.m_info.m_nDirection = 1;
        CoptDictData& d = model.m_dict.current;
        d.AddEntry(1, "基本語辞書", "", true, 0, 1, false);
        d.AddEntry(2, "契約ユーザー", folder() + "user", true, 0x0000FF, 2, false);
        d.AddEntry(4, "法律用語", folder() + "law", true, 0x00AA00, 3, true);
        d.AddEntry(3, "予備", folder() + "spare", false, 0, 4, false);
        d.AddEntry(4, "医学", folder() + "med", false, 0, 5, false);
        // These are row indexes, not dictionary IDs. The used list therefore shows row 1 (the user
        // dictionary), row 2 (law) and row 0 (basic), and the other list shows rows 3 and 4.
        d.m_useOrder = {1, 2, 0};
        d.m_availOrder = {3, 4};
        AcceptingSheet sheet;
        std::ofstream(folder() + "net-user.jdc") << "x";
        SharingTwo shared(folder());
        // The share service, model and sheet are connected before the data is loaded. OnInitDialog
        // comes later, once the page's windows exist to be filled.
        CoptDictPage page;
        page.SetSharedDicts(&shared);
        page.Wire(model);
        page.SetSheet(&sheet);
        page.LoadPageData();
        // Created with new because wxWidgets deletes frames itself after Destroy.
        auto* frame = new wxFrame(nullptr, wxID_ANY, "dict", wxDefaultPosition, wxSize(860, 520));
        wxWindow* window = CoptPageWindows::Create(frame, page);
        ASSERT_NE(window, nullptr);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(window, 1, wxEXPAND);
        frame->SetSizer(sizer);
        page.OnInitDialog();
        frame->Layout();
        auto* used = dynamic_cast<wxListCtrl*>(window->FindWindow(CoptDictPage::IDC_USED_LIST));
        ASSERT_NE(used, nullptr);
        EXPECT_EQ(used->GetItemCount(), 3);
        // Sharing inserts its column at index 2, which moves the column with the circle from 2 to
        // 3.
        EXPECT_EQ(used->GetColumnCount(), sharing ? 4 : 3);
        EXPECT_EQ(used->GetItemText(1, sharing ? 3 : 2).ToStdString(wxConvUTF8), "○");
        if (sharing) {
            // Only the user dictionary in the used list has a network path, and its file exists,
            // which gives image 1. In the other list the spare dictionary's network file is
            // absent, giving 3. Rows that are not shared get -1.
            EXPECT_EQ(page.ShareImages(CoptDictPage::IDC_USED_LIST), (std::vector<int>{1, -1, -1}));
            EXPECT_EQ(page.ShareImages(CoptDictPage::IDC_AVAIL_LIST), (std::vector<int>{3, -1}));
            EXPECT_EQ(used->GetItemText(0, 2), "");
            EXPECT_EQ(used->GetItemText(1, 2), "--");
        }
        used->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        for (int i = 0; i < 5; ++i)
            wxTheApp->Yield(true);
        screenshot(frame, sharing ? "option-dict-page-sharing.png" : "option-dict-page.png");
        // The colour button's notice reaches the page, which colours the selected row.
        auto* button = window->FindWindow(CoptDictPage::IDC_COLOR_USED);
        ASSERT_NE(button, nullptr);
        wxCommandEvent notice(EVT_OPT_SHEET_REQUEST, CoptDictPage::IDC_COLOR_USED);
        notice.SetEventObject(button);
        notice.SetInt(EoptRequest::OPTREQ_COLOR_CHANGED);
        // The notice carries only a request code, so the new colour has to be in the button before
        // the page is told.
        static_cast<CoptColorButton*>(button)->SetColor(0x00FF00);
        button->ProcessWindowEvent(notice);
        EXPECT_EQ(page.GetWorkData().m_rows[2]->m_crColor, 0x00FF00u);
        EXPECT_EQ(page.GetWorkData().m_rows[1]->m_crColor, 0x0000FFu);
        // Destroy may only queue the frame. The event rounds let it go while the page, model and
        // share service of this loop pass still exist.
        frame->Destroy();
        for (int i = 0; i < 5; ++i)
            wxTheApp->Yield(true);
    }
}

TEST_F(CoptDictWindowsTest, TheCreateDialogRefusesThenCreates)
{
    CoptDictData data;
    CoptDictParam entry;
    AcceptingSheet sheet;
    CoptDictCreate logic;
    logic.SetFolder(folder());
    logic.SetDictData(&data);
    logic.SetDictParam(&entry);
    logic.SetExtension(".jdc");
    logic.SetCheckDuplicate(true);
    logic.SetNotifyWnd(&sheet);
    CoptDictCreateDlg dialog(nullptr, logic);
    dialog.GetNameEdit()->SetValue(wxString::FromUTF8("新しい辞書"));
    // The subfolder does not exist, so the file name is refused although the dictionary name is
    // acceptable.
    dialog.GetFileEdit()->SetValue("missing/dict");
    {
        // The recorder lives in this inner block only, so it catches the one refusal message and
        // is gone before the dialog is shown for the screenshot.
        CmsgScopedRecorder messages;
        EXPECT_FALSE(dialog.TryAccept());
        ASSERT_EQ(messages->Shown().size(), 1u);
        EXPECT_EQ(messages->Shown()[0].text, CoptDictCreate::kBadFile);
        EXPECT_EQ(messages->Shown()[0].caption, CoptDictCreate::kCaption);
    }
    screenshot(&dialog, "option-dict-create.png");
    dialog.GetFileEdit()->SetValue("dict");
    EXPECT_TRUE(dialog.TryAccept());
    // The extension goes into the edit field but not into the entry: "dict" becomes "dict.jdc" in
    // the folder on screen, while m_strPath ends in plain "dict".
    EXPECT_EQ(dialog.GetFileEdit()->GetValue().ToStdString(wxConvUTF8), folder() + "dict.jdc");
    EXPECT_EQ(entry.m_strPath, folder() + "dict");
    EXPECT_EQ(entry.m_nKind, 2) << "the model's answer";
}

TEST_F(CoptDictWindowsTest, ThePropertySheetHasItsPagesAndOneButton)
{
    CoptDictPropData user;
    user.m_crColor = 0x3366CC;
    user.m_strName = "契約ユーザー";
    user.m_strKind = "ユーザー(書込)";
    user.m_strColorCode = CoptDictPropData::ColorCode(user.m_crColor);
    user.m_strUseState = "使用中";
    user.m_strFileName = "user.jdc";
    user.m_strFolder = folder();
    user.m_strSize = "2048 バイト";
    user.m_nDirection = 1;
    user.m_bUserDict = true;
    user.m_labels = {"見出し語数", "訳語数"};
    user.m_values = {"12", "34"};
    CoptDictPropSheet sheet(nullptr);
    // Without property data there is nothing to build pages from, so the call must answer false
    // and still allow a second try once data is set.
    EXPECT_FALSE(sheet.AddDictPages());
    sheet.SetDictPropData(&user);
    ASSERT_TRUE(sheet.AddDictPages());
    EXPECT_EQ(sheet.PageCaptions(), (std::vector<std::string>{"全般", "詳細"}));
    EXPECT_EQ(sheet.GetTitle().ToStdString(wxConvUTF8), "辞書のプロパティ");
    EXPECT_NE(sheet.FindWindow(wxID_OK), nullptr);
    // The sheet only shows facts, so it has OK and no Cancel.
    EXPECT_EQ(sheet.FindWindow(wxID_CANCEL), nullptr);
    screenshot(&sheet, "option-dict-properties.png");

    // Has neither the user-dictionary flag nor any labels and values, and so gets the general page
    // without the details page.
    CoptDictPropData base;
    base.m_strName = "基本語辞書";
    base.m_strKind = "基本語";
    CoptDictPropSheet baseSheet(nullptr);
    baseSheet.SetDictPropData(&base);
    ASSERT_TRUE(baseSheet.AddDictPages());
    EXPECT_EQ(baseSheet.PageCaptions(), (std::vector<std::string>{"全般"}));
}

}  // namespace
