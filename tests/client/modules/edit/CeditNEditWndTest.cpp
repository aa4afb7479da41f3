// Two linked pair editors in a frame of their own: input-method text, the real clipboard, and a
// screenshot of both panes.
#include "modules/bookmark/CbookmarkCategoryList.h"
#include "modules/edit/CeditNBookmarkDlg.h"
#include "modules/edit/CeditNEditWnd.h"
#include "modules/edit/CeditNGtkIm.h"
#include "modules/edit/CeditNWxClipboard.h"

#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNClip.h"
#include "notifex/CmsgRecordingDisplay.h"

#include "TestFolder.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include <string>

namespace {

// Starts wxWidgets once for the whole suite, since the tests share one application object and one
// display connection. The static flag carries the outcome from the suite's start to each test and
// to the cleanup.
class PairEditorWx : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        int argc = 1;
        char arg0[] = "brennic";
        char* argv[] = {arg0, nullptr};
        // The application object must be installed before wxEntryStart, which otherwise would have
        // to create one itself. wxEntryCleanup deletes it, so it is not freed here.
        wxApp::SetInstance(new wxApp);
        s_started = wxEntryStart(argc, argv);
        // The screenshots are written as PNG, which wxImage can do only once this handler is
        // registered. The handler list takes ownership of it.
        if (s_started) wxImage::AddHandler(new wxPNGHandler);
    }
    static void TearDownTestSuite()
    {
        if (s_started) wxEntryCleanup();
    }
    // A fatal failure in SetUp keeps the test body from running, so no window is created without a
    // display.
    void SetUp() override { ASSERT_TRUE(s_started) << "no display: run under xvfb-run"; }
    static inline bool s_started = false;
};

// An overlong name is cut to fit the field, and the terminating zero is written in either case.
void SetFaceName(LOGFONTA& font, const char* name)
{
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", name);
}

// A frame with a view panel holding the upper and the lower pane over one document.
struct TwoPanes
{
    // Both windows exist before the panes are created on them. The upper pane is created without a
    // document and supplies the one that the lower pane is then given, so the order cannot be
    // swapped. If either step fails, the constructor returns early with doc still null, which is
    // why tests assert status before they touch anything else.
    TwoPanes()
        : frame(new wxFrame(nullptr, wxID_ANY, "pair editor", wxDefaultPosition, wxSize(900, 640))),
          view(new wxPanel(frame)), upper(1, nullptr), lower(1, nullptr)
    {
        frame->Show();
        upperWnd = new CeditNEditWnd(view, upper);
        lowerWnd = new CeditNEditWnd(view, lower);
        status = upper.Create(upperWnd, 0x0400, nullptr, 4, folder.c_str(), folder.c_str(), 7001);
        if (status == 0) status = lower.Create(lowerWnd, 0x0800, upper.GetDocument(), 4, nullptr, nullptr, 0);
        if (status != 0) return;
        CeditNEditBase::Link(upper, lower);
        doc = upper.GetDocument();
        doc->SetPaneMode(2);
        LOGFONTA font;
        // A negative height asks for the character height without the internal leading, by the
        // LOGFONT convention.
        font.lfHeight = -14;
        SetFaceName(font, "Noto Sans CJK JP");
        upper.GetPaint()->SetFonts(font, font);
        lower.GetPaint()->SetFonts(font, font);
        upper.SetSplitHeight(300);
        lower.SetSplitHeight(300);
        // Lets the pending show and size events run before a test measures or draws.
        wxYield();
    }
    ~TwoPanes() { frame->Destroy(); }
    // Replaces the document's content. Sentence 1 is deleted until no line is left, then each pair
    // is inserted behind the current last line, so the pairs keep their order.
    void Fill(const std::vector<std::pair<std::string, std::string>>& pairs)
    {
        while (doc->GetLineCount() > 0) doc->DeleteSent(1, 0);
        for (const auto& p : pairs)
            doc->InsertSent(doc->GetLineCount(), p.first.c_str(), p.second.c_str(), MakeEntryHeader(0, 0, 0, 0, 0, -1),
                            nullptr, 0, 1);
        // The panes share the text but have layouts of their own, so both must be recalculated
        // after the document changes.
        for (CtaMiroEdit* e : {&upper, &lower}) {
            e->GetPairDisplay()->RecalcLayout(0);
            e->GetPairDisplay()->SetTopRow(1, 1);
        }
        upper.Redraw(int16_t{1}, 1, -1, int16_t{6});
    }
    // A missing sentence reads as an empty string, because building a std::string from a null
    // pointer is undefined.
    std::string Org(int32_t s)
    {
        const char* t = doc->GetText(s, 0, 1);
        return t ? t : "";
    }

    // Must stay ahead of folder: members are initialised in the order of declaration, and folder
    // takes its path from this one.
    TestFolder workFolder{"editorwx"};
    const std::filesystem::path folder = workFolder.Path();
    wxFrame* frame;
    wxPanel* view;
    CtaMiroEdit upper, lower;
    CeditNEditWnd* upperWnd = nullptr;
    CeditNEditWnd* lowerWnd = nullptr;
    CdataNBase* doc = nullptr;
    int16_t status = -1;
};

TEST_F(PairEditorWx, InputMethodTextIsStoredAsShiftJis)
{
    CmsgScopedRecorder rec;
    TwoPanes panes;
    ASSERT_EQ(panes.status, 0);
    panes.Fill({{"", "Translation."}, {"second", "zweite"}});
    panes.upperWnd->SetFocus();
    panes.upper.OnSetFocus();
    panes.upper.SetCaretPos(1, 0, 0, int16_t{0}, int16_t{1}, int16_t{0});
    EXPECT_TRUE(panes.upperWnd->GTKDoInsertTextFromIM("日本語ｶﾞ"));
    // Four double-byte characters result from five typed ones: the half-width kana and its
    // separate voiced mark are folded into the single full-width 83 4B.
    EXPECT_EQ(panes.Org(1), std::string("\x93\xFA\x96\x7B\x8C\xEA\x83\x4B"));
}

TEST_F(PairEditorWx, TheInputMethodFollowsTheCaretAndItsCompositionIsSeen)
{
    TwoPanes panes;
    ASSERT_EQ(panes.status, 0);
    panes.Fill({{"first", "erste"}, {"second", "zweite"}});
    panes.upperWnd->SetFocus();
    panes.upper.OnSetFocus();
    panes.upper.SetCaretPos(2, 3, 0, int16_t{1}, int16_t{1}, int16_t{0});
    CeditNWxSurface& surface = panes.upperWnd->GetWxSurface();
    int32_t x = 0, y = 0;
    // The expected position is asked from the display itself, so the check does not depend on font
    // metrics.
    panes.upper.GetPairDisplay()->GetCharPoint(2, 3, 0, 1, &x, &y);
    EXPECT_EQ(surface.GetImePoint().x, x);
    EXPECT_TRUE(surface.ImeFollows()) << "the window's GTK input context takes the caret rectangle";
    // The composition signals of the input method set and clear the control's composing flag.
    ASSERT_TRUE(editim::EmitPreedit(*panes.upperWnd, true));
    EXPECT_TRUE(panes.upper.IsComposing());
    // The composing flag belongs to one pane, even though both panes show the same document.
    EXPECT_FALSE(panes.lower.IsComposing());
    ASSERT_TRUE(editim::EmitPreedit(*panes.upperWnd, false));
    EXPECT_FALSE(panes.upper.IsComposing());
    // Opening and closing has no GTK call: the side's wish is recorded.
    panes.upper.SetImeOpenStatus(true);
    EXPECT_TRUE(panes.upperWnd->IsImeOpenRequested());
    panes.upper.SetImeOpenStatus(false);
    EXPECT_FALSE(panes.upperWnd->IsImeOpenRequested());
}

TEST_F(PairEditorWx, TheBookmarkCategoryDialog)
{
    CmsgScopedRecorder rec;
    TwoPanes panes;
    ASSERT_EQ(panes.status, 0);
    panes.Fill({{"first", "erste"}, {"second", "zweite"}});
    // Colours hold red in the lowest byte: 0x008000 is listed as 0,128,0, and the 0xFF0000 added
    // below as 0,0,255, which is blue.
    panes.doc->SetBookmarkCategories({{"重要", 0x0000FF}, {"確認", 0x008000}});
    CeditNBookmarkCategoryModel model(*panes.doc);
    // The category editor answers a new name and colour instead of a person.
    CeditNBookmarkCategoryDlg dlg(panes.frame, model,
                                  [](wxWindow*, std::string& name, uint32_t& colour, const std::vector<std::string>& others) {
                                      // The callback is handed the two names already in the list,
                                      // before the new one is added.
                                      EXPECT_EQ(others.size(), 2u);
                                      name = "保留";
                                      colour = 0xFF0000;
                                      return true;
                                  });
    EXPECT_EQ(dlg.GetList()->GetItemCount(), 2);
    EXPECT_EQ(dlg.GetList()->GetTextValue(0, 0).utf8_string(), "重要");
    EXPECT_EQ(dlg.GetList()->GetTextValue(1, 1).utf8_string(), "0,128,0");
    EXPECT_EQ(dlg.GetList()->GetColourColumn(), 1);
    EXPECT_TRUE(dlg.GetAddButton()->IsEnabled());
    EXPECT_FALSE(dlg.GetChangeButton()->IsEnabled()) << "nothing selected";
    dlg.DoAdd();
    ASSERT_EQ(dlg.GetList()->GetItemCount(), 3);
    EXPECT_EQ(dlg.GetList()->GetTextValue(2, 1).utf8_string(), "0,0,255");
    dlg.SelectCategory(0);
    // Pending events run first, so the button state is read after the selection has been handled.
    wxYield();
    EXPECT_TRUE(dlg.GetDeleteButton()->IsEnabled());
    dlg.Show();
    wxYield();
    wxClientDC dc(&dlg);
    const wxSize size = dlg.GetClientSize();
    wxBitmap shot(size);
    wxMemoryDC mem(shot);
    mem.Blit(0, 0, size.x, size.y, &dc, 0, 0);
    // The bitmap has to be released from the memory DC before it is used elsewhere, here for
    // saving.
    mem.SelectObject(wxNullBitmap);
    EXPECT_TRUE(shot.SaveFile(wxString(BRENNIC_BUILD_DIR) + "/bookmark_category_dialog.png", wxBITMAP_TYPE_PNG));
    dlg.Hide();
    // The document takes the list on OK; the menu of categories follows it.
    model.Apply();
    ASSERT_EQ(panes.doc->GetCategories().size(), 3u);
    EXPECT_EQ(panes.doc->GetCategories()[2].strName, "保留");
    EXPECT_EQ(panes.doc->GetCurBookmarkCategory(), 0u) << "the selected item becomes current";
    wxMenu menu;
    // This entry must be gone after the fill: a count of 3 instead of 4 shows that the menu is
    // rebuilt and not appended to.
    menu.Append(1, "stale");
    CeditNWxMenu wrapped(menu);
    panes.upper.FillBookmarkCategoryMenu(wrapped);
    ASSERT_EQ(menu.GetMenuItemCount(), 3u);
    EXPECT_EQ(menu.FindItemByPosition(2)->GetId(), 36252);
    EXPECT_EQ(menu.FindItemByPosition(2)->GetItemLabelText().utf8_string(), "保留");
}

TEST_F(PairEditorWx, PairsCopiedInOnePanePasteInTheOtherThroughTheClipboard)
{
    CmsgScopedRecorder rec;
    CeditNWxClipboard clipboard;
    // The default clipboard is static state that outlives this test, while the object behind it is
    // local. It is set back to null at the end for that reason.
    CdataNClip::SetDefaultClipboard(&clipboard);
    TwoPanes panes;
    ASSERT_EQ(panes.status, 0);
    panes.Fill({{"\x93\xFA\x96\x7B\x8C\xEA", "Japanese"}, {"second", "zweite"}});

    panes.upper.OnSetFocus();
    // The range runs from the start of sentence 1 to offset 6 of sentence 2, the full length of
    // its six-byte text, so both pairs are covered.
    panes.upper.SelectRange(1, 0, 0, 2, 6, 1, 0);
    ASSERT_EQ(panes.doc->GetClip()->Copy(), 0);

    // Another program reads the plain text as UTF-8.
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject text;
    ASSERT_TRUE(wxTheClipboard->GetData(text));
    // The clipboard can be held open by one user at a time, so it is released before the paste
    // below needs it.
    wxTheClipboard->Close();
    const wxString got = text.GetText();
    // The stored Shift-JIS bytes leave as Unicode, with original and translation on alternating
    // lines.
    EXPECT_EQ(std::string(got.ToUTF8()), "日本語\r\nJapanese\r\nsecond\r\nzweite\r\n");

    panes.lower.OnSetFocus();
    // With the caret at the end of the last sentence, the two pasted pairs become sentences 3 and
    // 4.
    panes.lower.SetCaretPos(2, 6, 0, int16_t{0}, int16_t{1}, int16_t{0});
    EXPECT_EQ(panes.doc->GetClip()->Paste(-1, 0), 0);
    ASSERT_EQ(panes.doc->GetSentCount(), 4);
    EXPECT_EQ(panes.Org(3), "\x93\xFA\x96\x7B\x8C\xEA");
    EXPECT_EQ(std::string(panes.doc->GetText(4, 1, 1)), "zweite");
    CdataNClip::SetDefaultClipboard(nullptr);

    // Both panes, as the user sees them.
    panes.lower.Redraw(int16_t{1}, 1, -1, int16_t{6});
    wxYield();
    const wxImage a = panes.upperWnd->GetWxSurface().GetBitmap().ConvertToImage();
    const wxImage b = panes.lowerWnd->GetWxSurface().GetBitmap().ConvertToImage();
    // The height has five extra pixels, and the grey fill stays visible there as a bar between the
    // panes.
    wxImage both(std::max(a.GetWidth(), b.GetWidth()), a.GetHeight() + b.GetHeight() + 5);
    both.SetRGB(wxRect(0, 0, both.GetWidth(), both.GetHeight()), 128, 128, 128);
    both.Paste(a, 0, 0);
    both.Paste(b, 0, a.GetHeight() + 5);
    const std::string path = std::string(BRENNIC_BUILD_DIR) + "/pair_editor_panes.png";
    EXPECT_TRUE(both.SaveFile(path, wxBITMAP_TYPE_PNG)) << path;
}

TEST_F(PairEditorWx, ContextMenusComeFromTheResourceFile)
{
    // The menus are built from this resource, so it must be loaded before the first Make.
    ASSERT_TRUE(CeditNEditMenus::Load(std::string(BRENNIC_SOURCE_DIR) + "/src/client/res/edit_menus.xrc"));
    for (int32_t id : {700, 701, 705, 818, 819}) {
        auto menu = CeditNEditMenus::Make(id, {}, {});
        ASSERT_TRUE(menu) << id;
        EXPECT_GT(menu->GetMenuItemCount(), 5u) << id;
    }
    // The first list disables and the second removes: 36021 stays in the menu greyed, and 36167 is
    // not found at all.
    auto menu = CeditNEditMenus::Make(818, {36021}, {36167});
    EXPECT_EQ(menu->FindItem(36167), nullptr);
    ASSERT_NE(menu->FindItem(36021), nullptr);
    EXPECT_FALSE(menu->FindItem(36021)->IsEnabled());
    EXPECT_EQ(CeditNEditWnd::StockCursorOf(DeditNCursor::kBeam), wxCURSOR_IBEAM);
}

}  // namespace
