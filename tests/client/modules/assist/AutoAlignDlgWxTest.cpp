// The alignment progress dialog in a real window: a run that ends by itself rebuilds the pairs,
// and Esc in the middle of a slow run ends the dialog with Cancel only after the worker stopped.

#include "modules/assist/AutoAlignDlg.h"
#include "modules/assist/AutoAlignMgr.h"

#include "PairDocFixture.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/stattext.h>

#include <chrono>
#include <thread>

namespace {

// One wx start serves the whole suite, because wxEntryStart and wxEntryCleanup bracket the
// process-wide state that every window in these tests needs.
class AutoAlignDlgWx : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        int argc = 1;
        char arg0[] = "brennic";
        char* argv[] = {arg0, nullptr};
        wxApp::SetInstance(new wxApp);
        s_started = wxEntryStart(argc, argv);
        // SaveShot writes PNG, and wxBitmap::SaveFile fails for an image type whose handler is not
        // registered.
        if (s_started) wxImage::AddHandler(new wxPNGHandler);
    }
    static void TearDownTestSuite()
    {
        if (s_started) wxEntryCleanup();
    }
    // A fatal assertion in SetUp keeps the test body from running, so no window is created when wx
    // did not start.
    void SetUp() override { ASSERT_TRUE(s_started) << "no display: run under xvfb-run"; }

    // Pumps events instead of merely sleeping: the dialog lives on this thread, so its timer and
    // paint events are handled only while wxYield runs. The 10 ms pause keeps the loop from
    // spinning.
    static void Settle(int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            wxYield();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    static void SaveShot(wxWindow* window, const std::string& name)
    {
        wxClientDC dc(window);
        const wxSize size = window->GetClientSize();
        wxBitmap shot(size);
        wxMemoryDC mem(shot);
        mem.Blit(0, 0, size.x, size.y, &dc, 0, 0);
        // The bitmap has to leave the memory DC before it is saved, since wx does not allow full
        // use of a bitmap that is still selected.
        mem.SelectObject(wxNullBitmap);
        EXPECT_TRUE(shot.SaveFile(std::string(BRENNIC_BUILD_DIR) + "/" + name, wxBITMAP_TYPE_PNG)) << name;
    }
    static AutoAlignDlg* OpenDialog()
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<AutoAlignDlg*>(window); dialog && dialog->IsModal()) return dialog;
        return nullptr;
    }
    static void Fill(CtestPairDoc& d)
    {
        // Originals and translations slipped by one line: the first original lost its translation.
        const int lengths[] = {100, 10, 7, 25, 60, 18};
        const int n = static_cast<int>(std::size(lengths));
        for (int i = 0; i < n; ++i) {
            std::string org;
            for (int k = 0; k < lengths[i]; ++k) org += KAN;
            d.Add(org.c_str(), i + 1 < n ? std::string(static_cast<size_t>(lengths[i + 1]) * 3, 'e').c_str() : "");
        }
    }
    static inline bool s_started = false;
};

TEST_F(AutoAlignDlgWx, ARunThatEndsByItselfRebuildsThePairs)
{
    CtestPairDoc d;
    Fill(d);
    AutoAlignMgr mgr(PAIRSYNC_MODULE);
    ASSERT_TRUE(mgr.IsReady());
    // The text starts non-empty so that the check for an empty message proves the run cleared it.
    std::string message = "stale";
    EXPECT_EQ(RunAutoAlignDialog(nullptr, mgr, d.doc, message), 6);
    EXPECT_TRUE(message.empty());
    EXPECT_STREQ(d.doc.GetText(1, 1, 1), "");
    EXPECT_EQ(std::string(d.doc.GetText(2, 1, 1)), std::string(30, 'e'));
}

TEST_F(AutoAlignDlgWx, EscMidRunWaitsForTheWorkerThenCancels)
{
    CtestPairDoc d;
    Fill(d);
    const std::string before = d.doc.GetText(1, 1, 1);
    AutoAlignMgr mgr(PAIRSYNC_SLOW);
    mgr.Reset();
    AutoAlignDlg dialog(nullptr, mgr, d.doc);
    std::chrono::steady_clock::time_point escAt;
    bool endedAtEsc = true;
    // Queued before ShowModal because that call blocks: the lambda runs inside the modal loop. A
    // failed ASSERT in it leaves only the lambda, not the test.
    wxTheApp->CallAfter([&] {
        AutoAlignDlg* open = OpenDialog();
        ASSERT_EQ(open, &dialog);
        // A few ticks of progress, then the screenshot and Esc.
        Settle(400);
        EXPECT_GT(static_cast<wxGauge*>(dialog.FindWindow(AutoAlignDlg::kBar))->GetValue(), 0);
        EXPECT_NE(static_cast<wxStaticText*>(dialog.FindWindow(AutoAlignDlg::kText))->GetLabel().utf8_string().find("進行状況("),
                  std::string::npos);
        SaveShot(&dialog, "auto-align-dialog.png");
        // Taken just before Esc and checked after the dialog closes; a worker that had already
        // ended would make the waiting time meaningless.
        endedAtEsc = dialog.GetRun().WorkerEnded();
        escAt = std::chrono::steady_clock::now();
        wxKeyEvent esc(wxEVT_CHAR_HOOK);
        esc.m_keyCode = WXK_ESCAPE;
        // The event is handled synchronously, so the next line sees the dialog's state right after
        // Esc.
        dialog.ProcessWindowEvent(esc);
        EXPECT_TRUE(dialog.IsModal()) << "the dialog stays while the worker stops";
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    const auto waited = std::chrono::steady_clock::now() - escAt;
    EXPECT_FALSE(endedAtEsc);
    EXPECT_TRUE(dialog.GetRun().WorkerEnded());
    // The slow library works 300 ms more after it was told to stop.
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    EXPECT_EQ(mgr.GetErrorText(), "自動アラインの実行をキャンセルしました");
    EXPECT_EQ(d.doc.GetText(1, 1, 1), before);
}

}  // namespace
