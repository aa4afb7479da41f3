/*
 * Drives the dictionary rename dialog through real wxWidgets windows, so the toolkit is started
 * before each test and shut down after it. One test types blank, duplicate and padded names and
 * checks what TryAccept answers and which text the dialog keeps. The other reaches the same dialog
 * through the question hook. wxTEST_DIALOG supplies the answers to modal boxes, so no step waits
 * for a user.
 */
#include "modules/docparam/CdataDocParam.h"
#include "modules/opt/CoptDictParam.h"
#include "modules/opt/CoptDictRenameDlg.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

namespace {

class CoptDictRenameDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wxApp::SetInstance(new wxApp);
        int argc = 1;
        char arg0[] = "brennic";
        char* argv[] = {arg0, nullptr};
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run";
        wxInitAllImageHandlers();
    }
    void TearDown() override
    {
        // The hooks are global: without this reset, the dialog installed as a question by one test
        // would still be there for the next.
        CdataDocParamHooks::Get() = CdataDocParamHooks();
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
    static void screenshot(wxWindow* window, const std::string& name)
    {
        window->Show();
        // The window is laid out and painted by events, so several rounds must run before its
        // pixels are worth copying.
        for (int i = 0; i < 20; ++i)
            wxTheApp->Yield(true);
        const wxSize size = window->GetSize();
        wxBitmap bitmap(size);
        wxMemoryDC memory(bitmap);
        wxWindowDC dc(window);
        memory.Blit(0, 0, size.x, size.y, &dc, 0, 0);
        // A bitmap has to be released from its memory DC before SaveFile may read it.
        memory.SelectObject(wxNullBitmap);
        EXPECT_TRUE(bitmap.SaveFile(wxString(BRENNIC_SCREENSHOT_DIR) + "/" + name, wxBITMAP_TYPE_PNG));
    }
};

TEST_F(CoptDictRenameDlgTest, RefusesBlanksAndDuplicatesThenAcceptsATrimmedName)
{
    CoptDictData part;
    CoptDictParam* self = part.AddEntry(3, "契約用語", "/d/contract", true, 0, 11, false);
    part.AddEntry(3, "Medical", "/d/med", true, 0, 12, false);
    CoptDictRenameDlg dialog(nullptr);
    dialog.SetDictName("契約用語");
    dialog.SetDictParam(self);
    dialog.SetDictData(&part);
    dialog.SetCheckDuplicate(true);
    dialog.InitEdit();
    EXPECT_EQ(dialog.GetEdit()->GetValue(), wxString::FromUTF8("契約用語"));
    screenshot(&dialog, "CoptDictRenameDlg.png");

    dialog.GetEdit()->SetValue("   ");
    wxTEST_DIALOG(EXPECT_FALSE(dialog.TryAccept()),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("the empty-name message"));
    // Differs from the entry "Medical" only in case, and still has to count as a duplicate.
    dialog.GetEdit()->SetValue("medical");
    wxTEST_DIALOG(EXPECT_FALSE(dialog.TryAccept()),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("the duplicate message"));
    dialog.GetEdit()->SetValue(wxString::FromUTF8("  法務用語 "));
    EXPECT_TRUE(dialog.TryAccept());
    EXPECT_EQ(dialog.GetDictName(), "法務用語");
    EXPECT_EQ(dialog.GetEdit()->GetValue(), wxString::FromUTF8("法務用語"));
    dialog.Hide();
}

TEST_F(CoptDictRenameDlgTest, AnsweringTheParametersQuestionWithCancel)
{
    CoptDictRenameDlg::InstallAsDictNameQuestion();
    std::string name = "listed";
    // Cancel must make the hook return false and leave the caller's string as it was.
    wxTEST_DIALOG(EXPECT_FALSE(CdataDocParamHooks::Get().askDictName(name)),
                  wxExpectDismissableModal<CoptDictRenameDlg>(wxID_CANCEL));
    EXPECT_EQ(name, "listed");
}

}  // namespace
