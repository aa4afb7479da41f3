/*
 * Runs the automatic dictionary selection dialog in a real wxWidgets session and checks it through
 * its controls. The fixture starts and ends the toolkit around the test and saves screenshots
 * below the build folder. The test writes a small index, builds a CtdicAutoSelect over two
 * dictionary lists and three sentences, and hands it to the dialog. Analysis then fills and ranks
 * the list control, and setup writes the checked rows back into the document's list.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/utils.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>

#include "dict/PatriciaIndex.h"
#include "lumeport/CengineAccessDataDict.h"
#include "modules/tdic/CtdicAutoSelectDlg.h"
#include "ScreenPixels.h"
#include "notifex/CmsgRecordingDisplay.h"

namespace {

namespace fs = std::filesystem;

class CtdicAutoSelectDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // wxEntryStart uses an application object that is already set, so this comes first;
        // wxEntryCleanup deletes it.
        wxApp::SetInstance(new wxApp);
        int argc = 1;
        char arg0[] = "brennic";
        char* argv[] = {arg0, nullptr};
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run";
        wxInitAllImageHandlers();
        fs::create_directories(fs::path(BRENNIC_BUILD_ROOT) / "screenshots");
    }
    void TearDown() override
    {
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
    static void screenshot(wxWindow* window, const std::string& name)
    {
        window->Show();
        window->Raise();
        window->Refresh();
        // Painting depends on events from the X server, so six rounds with 20 ms pauses alternate
        // drawing and event handling before the pixels are read.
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
        // Three bytes per pixel: a 200 x 100 window needs 60000. On any other size the copy is
        // skipped, so nothing is written past the image's buffer.
        if (rgb.size() == static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height) * 3)
            std::copy(rgb.begin(), rgb.end(), shot.GetData());
        EXPECT_TRUE(shot.SaveFile(wxString(BRENNIC_BUILD_ROOT) + "/screenshots/" + name, wxBITMAP_TYPE_PNG));
    }
};

CengineAccessDataDict dict(int kind, const std::string& name, const std::string& path)
{
    CengineAccessDataDict d;
    d.SetKind(kind);
    d.SetDictName(name);
    d.SetPathName(path);
    d.SetUsed(true);
    return d;
}

TEST_F(CtdicAutoSelectDlgTest, AnalysisChecksAndRanksThenSetupReplacesTheList)
{
    const std::string folder = (fs::path(::testing::TempDir()) / ("autoselectdlg-" + std::to_string(::getpid()))).string();
    fs::create_directories(folder + "/data");
    {
        // The four-space keys carry the last part of a dictionary's path, the others are terms.
        // Equal numbers tie them together: contract (1) points to law, kernel (2) to comp. There
        // is no key for med.
        PatriciaIndex index(folder + "/data/edsdb", 'w');
        index.Insert(PatriciaKey(std::string_view("    law")), 1, false);
        index.Insert(PatriciaKey(std::string_view("    comp")), 2, false);
        index.Insert(PatriciaKey(std::string_view("contract")), 1, false);
        index.Insert(PatriciaKey(std::string_view("kernel")), 2, false);
        index.Close();
    }
    CengineAccessDataDictList all, doc;
    all.Add(dict(4, "コンピュータ用語", "/je/dic/comp"));
    all.Add(dict(4, "法律用語", "/je/dic/law"));
    all.Add(dict(4, "医学用語", "/je/dic/med"));
    doc.Add(dict(1, "基本語辞書", "/je/dic/base"));
    const std::vector<std::string> sentences = {"The contract ends.", "A contract and a kernel.", "No terms."};
    // Sentence numbers start at 1, hence the n - 1; at() throws for a number outside the three
    // sentences.
    CtdicAutoSelect logic(&all, &doc, 0x00C000, folder, true, 3,
                          [&sentences](int n) { return sentences.at(static_cast<size_t>(n - 1)); }, nullptr);
    CtdicAutoSelectDlg dialog(nullptr, logic);
    EXPECT_EQ(dialog.GetEdit(CtdicAutoSelectDlg::IDC_END)->GetValue(), "3");
    EXPECT_FALSE(dialog.GetList()->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(CtdicAutoSelectDlg::IDC_SETUP)->IsEnabled());
    screenshot(&dialog, "tdic-autoselect-start.png");

    dialog.GetEdit(CtdicAutoSelectDlg::IDC_END)->SetValue("4");
    {
        CmsgScopedRecorder messages;
        dialog.OnAnalyse();
        ASSERT_EQ(messages->Shown().size(), 1u);
    }
    dialog.GetEdit(CtdicAutoSelectDlg::IDC_END)->SetValue("3");
    dialog.GetEdit(CtdicAutoSelectDlg::IDC_LIMIT)->SetValue("0");
    dialog.OnAnalyse();
    wxListCtrl* list = dialog.GetList();
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_TRUE(list->IsEnabled());
    // comp was added before law, yet ranking puts law at the top with 1. comp was found too and is
    // checked; med was not and shows 999.
    EXPECT_EQ(list->GetItemText(0).ToStdString(wxConvUTF8), "法律用語");
    EXPECT_TRUE(list->IsItemChecked(0) && list->IsItemChecked(1) && !list->IsItemChecked(2));
    EXPECT_EQ(list->GetItemText(0, 3), "1");
    EXPECT_EQ(list->GetItemText(2, 3), "999");
    screenshot(&dialog, "tdic-autoselect-found.png");

    // Enter (the OK command) does not close the dialog; setup does.
    wxCommandEvent enter(wxEVT_BUTTON, wxID_OK);
    dialog.GetEventHandler()->ProcessEvent(enter);
    // With comp unchecked, law is the one terminology dictionary left. Setup puts it in front of
    // the base dictionary, with the colour given to the constructor.
    list->CheckItem(1, false);
    dialog.OnSetup();
    ASSERT_EQ(doc.GetCount(), 2);
    EXPECT_EQ(doc.GetAt(0).GetDictName(), "法律用語");
    EXPECT_EQ(doc.GetAt(0).GetColor(), 0x00C000u);
    EXPECT_EQ(doc.GetAt(1).GetDictName(), "基本語辞書");
    fs::remove_all(folder);
}

}  // namespace
