// The bookmark pane over a real pair document in a frame of its own: adding through the dialog,
// jumping and deleting; screenshots of the pane, the add dialog and the combo box's swatches.
#include "modules/bookmark/CbookmarkAddDialog.h"
#include "modules/bookmark/CbookmarkCategoryComboBox.h"
#include "modules/edit/CbookmarkEditDocument.h"
#include "modules/bookmark/CbookmarkMainCtrlBar.h"
#include "modules/bookmark/CbookmarkMgr.h"
#include "modules/bookmark/CbookmarkPane.h"
#include "modules/cmd/CeditNCmdAdapter.h"
#include "modules/edit/CeditNEditWnd.h"
#include "modules/edit/CtaMiroEdit.h"

#include "modules/data/CdataNBase.h"
#include "notifex/CmsgRecordingDisplay.h"

#include "TestFolder.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// Starts wxWidgets once for the whole suite, because starting it needs a display and is too heavy
// to repeat. Without a display s_started stays false, and the assertion in SetUp keeps the test
// bodies from running.
class BookmarkPaneWx : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        int argc = 1;
        char arg0[] = "brennic";
        char* argv[] = {arg0, nullptr};
        // The application object has to be in place before wxEntryStart, which would otherwise
        // create one of its own.
        wxApp::SetInstance(new wxApp);
        s_started = wxEntryStart(argc, argv);
        // wxImage knows no PNG until its handler is added; the screenshots are saved in that
        // format.
        if (s_started) wxImage::AddHandler(new wxPNGHandler);
    }
    static void TearDownTestSuite()
    {
        // Cleanup is the counterpart of a successful start and is skipped if there was none.
        if (s_started) wxEntryCleanup();
    }
    void SetUp() override { ASSERT_TRUE(s_started) << "no display: run under xvfb-run"; }
    static inline bool s_started = false;
};

void SaveShot(wxWindow* window, const std::string& name)
{
    wxClientDC dc(window);
    const wxSize size = window->GetClientSize();
    wxBitmap shot(size);
    wxMemoryDC mem(shot);
    // Copies what is on the screen now, so the window has to be shown and painted before the call.
    mem.Blit(0, 0, size.x, size.y, &dc, 0, 0);
    // The bitmap must be released from the memory DC before it can be saved.
    mem.SelectObject(wxNullBitmap);
    EXPECT_TRUE(shot.SaveFile(std::string(BRENNIC_BUILD_DIR) + "/" + name, wxBITMAP_TYPE_PNG)) << name;
}

// A frame with an edit control over a pair document on the left and the bookmark bar on the right.
struct PaneRig
{
    PaneRig()
        : frame(new wxFrame(nullptr, wxID_ANY, "bookmarks", wxDefaultPosition, wxSize(900, 500))),
          edit(1, nullptr, OwnEditCommands())
    {
        wxTheApp->SetTopWindow(frame);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        editWnd = new CeditNEditWnd(frame, edit);
        status = edit.Create(editWnd, 0x0400, nullptr, 4, folder.c_str(), folder.c_str(), 7101);
        // The bar gets a function and not a document, so it asks the edit control at the time of
        // use. The lambda holds this, so the rig must outlive the bar.
        bar = new CbookmarkMainCtrlBar(frame, wxID_ANY, mgr, [this] { return edit.GetBookmarkDocument(); });
        sizer->Add(editWnd, 1, wxEXPAND);
        sizer->Add(bar, 0, wxEXPAND);
        bar->SetMinSize(wxSize(320, 400));
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        doc = edit.GetDocument();
    }
    ~PaneRig()
    {
        // The pane leaves the manager as it goes: it goes first.
        bar->Destroy();
        frame->Destroy();
    }
    void Fill(const std::vector<std::pair<std::string, std::string>>& pairs)
    {
        while (doc->GetLineCount() > 0) doc->DeleteSent(1, 0);
        // The position is the current line count, read again for each pair, so the pairs are
        // appended in the order given.
        for (const auto& p : pairs)
            doc->InsertSent(doc->GetLineCount(), p.first.c_str(), p.second.c_str(), MakeEntryHeader(0, 0, 0, 0, 0, -1),
                            nullptr, 0, 1);
        // The sentences were put in behind the display's back, so the layout is computed again
        // before the redraw.
        edit.GetPairDisplay()->RecalcLayout(0);
        edit.Redraw(int16_t{1}, 1, -1, int16_t{6});
    }
    // Lets the timer run until the pane rests.
    void Settle()
    {
        CbookmarkScheduler& s = bar->GetPane()->GetScheduler();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The loop runs at least once, because the pane may look idle until its timer has fired.
        // It yields before and after the 15 ms sleep so that timer events are delivered. After
        // five seconds it gives up without an error, and the checks that follow show the failure.
        do {
            wxYield();
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            wxYield();
        } while (s.IsWorking() && std::chrono::steady_clock::now() < end);
    }
    int32_t CaretSent()
    {
        int32_t sentence = 0, offset = 0, sub = 0;
        int16_t side = 0;
        // GetCaretPos fills four references; offset, sub and side are needed for the call and
        // dropped.
        edit.GetCaretPos(sentence, offset, sub, side);
        return sentence;
    }

    TestFolder workFolder{"bookmarkwx"};
    // Members are built in the order they are declared: workFolder before the path read from it,
    // and frame before the controls placed in it.
    const std::filesystem::path folder = workFolder.Path();
    wxFrame* frame;
    CbookmarkMgr mgr;
    CtaMiroEdit edit;
    CeditNEditWnd* editWnd = nullptr;
    CbookmarkMainCtrlBar* bar = nullptr;
    CdataNBase* doc = nullptr;
    // Starts at -1 so that it cannot be mistaken for the 0 a successful Create returns.
    int16_t status = -1;
};

TEST_F(BookmarkPaneWx, BookmarksAddedThroughTheDialogShowAndJumpAndDelete)
{
    CmsgScopedRecorder rec;
    PaneRig rig;
    ASSERT_EQ(rig.status, 0);
    rig.Fill({{"First sentence.", "erste"}, {"Second sentence.", "zweite"}, {"Third sentence.", "dritte"},
              {"Fourth sentence.", "vierte"}, {"Fifth sentence.", "fünfte"}, {"Sixth sentence.", "sechste"}});
    rig.doc->SetBookmarkCategories({{"重要", 0x0000FF}, {"保留", 0x00C000}});
    CbookmarkPane* pane = rig.bar->GetPane();
    pane->EnablePane(true);
    rig.Settle();
    EXPECT_EQ(pane->GetList()->GetItemCount(), 0);
    EXPECT_GE(pane->GetCombo()->GetCount(), 1u) << "the document's categories";

    // The add dialog as the user fills it: sentences 3 to 5 in the current category.
    CbookmarkEditDocument document(rig.edit);
    CbookmarkAddDialog dlg(rig.frame, 1, 1, rig.doc->GetSentCount(), &document, rig.mgr);
    // SetValue sends a text event as typing does, which ChangeValue would not, so the model can
    // follow the field. The first is entered first: it pulls the last up to 3, and then 5 is set.
    dlg.GetFirstEdit()->SetValue("3");
    dlg.GetLastEdit()->SetValue("5");
    EXPECT_EQ(dlg.GetModel().GetFirst(), 3);
    EXPECT_EQ(dlg.GetModel().GetLast(), 5);
    dlg.Show();
    wxYield();
    SaveShot(&dlg, "bookmark_add_dialog.png");
    dlg.Hide();
    // The dialog is never run modally, which would block the test. DoOk does the work of the
    // button, and FinishAdd then gives the pane the model.
    ASSERT_TRUE(dlg.DoOk());
    pane->FinishAdd(dlg.GetModel());
    ASSERT_EQ(pane->GetList()->GetItemCount(), 3);
    EXPECT_EQ(pane->GetList()->GetItemText(0, 0).utf8_string(), "3");
    // Column 0 holds the sentence number and column 1 its text. The rows are 3, 4 and 5, so row 2
    // is the fifth sentence.
    EXPECT_EQ(pane->GetList()->GetItemText(2, 1).utf8_string(), "Fifth sentence.");
    EXPECT_TRUE(rig.doc->IsInCurCategory(4, 1));
    // From 5 forward there is no further mark, so the search wraps round to 3.
    EXPECT_EQ(rig.mgr.FindMark(5, 1), 3) << "the edit control's jumps see the marks";
    rig.Settle();
    SaveShot(pane, "bookmark_pane.png");

    // A double click on the second row moves the caret to sentence 4.
    pane->SelectRow(1, false);
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, pane->GetList()->GetId());
    activated.SetEventObject(pane->GetList());
    activated.m_itemIndex = 1;
    // ProcessEvent runs the handlers before it returns, so the caret can be read at once.
    pane->GetList()->GetEventHandler()->ProcessEvent(activated);
    EXPECT_EQ(rig.CaretSent(), 4);

    // Delete removes the row and the mark; the mark list follows on the next tick.
    wxListEvent key(wxEVT_LIST_KEY_DOWN, pane->GetList()->GetId());
    key.SetEventObject(pane->GetList());
    // The key event names no row: what is deleted is the row selected above, sentence 4.
    key.m_code = WXK_DELETE;
    pane->GetList()->GetEventHandler()->ProcessEvent(key);
    ASSERT_EQ(pane->GetList()->GetItemCount(), 2);
    EXPECT_EQ(pane->GetList()->GetItemText(1, 0).utf8_string(), "5");
    EXPECT_FALSE(rig.doc->IsInCurCategory(4, 1));
    rig.Settle();
    // The first Settle may end before the tick that refreshes the mark list; the second leaves
    // time for it.
    rig.Settle();
    EXPECT_EQ(rig.mgr.GetMarkCount(), 2);
    // Forward from 3 now reaches 5, so 4 is gone from the list the jumps read as well.
    EXPECT_EQ(rig.mgr.FindMark(3, 1), 5);
}

TEST_F(BookmarkPaneWx, TheComboBoxPaintsASwatchBeforeEachName)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "combo");
    auto* combo = new CbookmarkCategoryComboBox(frame, wxID_ANY, wxSize(200, -1));
    combo->Fill({{"重要", 0x0000FF}, {"保留", 0x00C000}, {"確認", 0xFF0000}}, 1);
    EXPECT_EQ(combo->GetSelection(), 1);
    const int h = 18;
    wxBitmap bitmap(200, 3 * h);
    {
        // The inner block ends the memory DC, which releases the bitmap before it is turned into
        // an image.
        wxMemoryDC dc(bitmap);
        dc.SetFont(combo->GetFont());
        // The items are painted straight into the bitmap, 18 px apart, and the frame is never
        // shown, so the result does not depend on the screen. Item 1 is painted as selected, and
        // its swatch must keep its colour.
        for (int i = 0; i < 3; ++i) combo->PaintItem(dc, wxRect(0, i * h, 200, h), i, i == 1);
    }
    wxImage image = bitmap.ConvertToImage();
    EXPECT_TRUE(image.SaveFile(std::string(BRENNIC_BUILD_DIR) + "/bookmark_combo_swatches.png", wxBITMAP_TYPE_PNG));
    auto pixel = [&image](int x, int y) {
        return std::to_string(image.GetRed(x, y)) + "," + std::to_string(image.GetGreen(x, y)) + "," +
               std::to_string(image.GetBlue(x, y));
    };
    // Inside each swatch (3 px in, as high as the item less 6) the category's colour, in a grey outline.
    EXPECT_EQ(pixel(8, 8), "255,0,0");
    EXPECT_EQ(pixel(8, h + 8), "0,192,0");
    EXPECT_EQ(pixel(8, 2 * h + 8), "0,0,255");
    EXPECT_EQ(pixel(3, 8), "80,80,80");
    frame->Destroy();
}

} // namespace
