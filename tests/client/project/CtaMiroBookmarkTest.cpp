// Bookmarks in a document window as a translator sets them: the edit menu's command and a click in
// the gutter on the caret's sentence, the bookmark pane that lists them, undo and redo, a new
// category, and where the gutter mark and the pane's rows are drawn.
#include "modules/bookmark/CbookmarkAddDialog.h"
#include "modules/bookmark/CbookmarkCategoryComboBox.h"
#include "modules/bookmark/CbookmarkMainCtrlBar.h"
#include "modules/bookmark/CbookmarkPane.h"
#include "modules/edit/CeditNDispPair.h"
#include "modules/edit/CtaMiroEdit.h"
#include "project/CtaMiroDoc.h"
#include "project/CtaMiroEditPane.h"
#include "project/CtaMiroMainFrame.h"
#include "project/CtaMiroMenus.h"

#include "RunningAppTest.h"
#include "ScreenPixels.h"
#include "WxAppTestSession.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataNBase.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new WxSession);

using namespace std::chrono_literals;

// A mouse click in the middle of a control (or at a point of it), through the display.
void click(wxWindow* control, wxPoint at = wxDefaultPosition)
{
    if (at == wxDefaultPosition)
        at = wxPoint(control->GetClientSize().x / 2, control->GetClientSize().y / 2);
    wxUIActionSimulator mouse;
    mouse.MouseMove(control->ClientToScreen(at));
    mouse.MouseClick();
}

class CtaMiroBookmarks : public RunningAppTest {
protected:
    // Opens a text as a document with the bookmark pane shown; answers its editing pane once it
    // has the keyboard, null when it does not get it.
    CtaMiroEditPane* open(const std::string& name, const std::string& lines)
    {
        m_doc = OpenText(name, lines);
        auto* view = m_doc ? ViewOf(m_doc) : nullptr;
        auto* pane = view ? dynamic_cast<CtaMiroEditPane*>(view->GetEdit()) : nullptr;
        if (!pane)
            return nullptr;
        if (!m_frame->IsPaneShown(CtaMiroMainFrame::kBookmarkPane))
            ChooseMenu(36185);
        pane->Activate();
        if (!PumpUntil([pane] { return wxWindow::FindFocus() == pane; }, 30s))
            return nullptr;
        return pane;
    }
    CbookmarkPane* bookmarks() { return m_frame->GetBookmarkBar()->GetPane(); }
    // The pane's rows as "number text".
    std::vector<std::string> listed()
    {
        std::vector<std::string> rows;
        wxListCtrl* list = bookmarks()->GetList();
        for (long row = 0; row < list->GetItemCount(); ++row)
            rows.push_back(list->GetItemText(row, 0).utf8_string() + " " + list->GetItemText(row, 1).utf8_string());
        return rows;
    }
    // Whether the pane comes to list just these rows.
    bool lists(const std::vector<std::string>& rows)
    {
        return PumpUntil([&] { return listed() == rows; }, 30s);
    }
    // Marks each sentence with ブックマークをつける, the caret put in it first; false when the command
    // is not offered.
    bool mark(CtaMiroEditPane* pane, std::initializer_list<int32_t> sentences)
    {
        for (int32_t s : sentences) {
            pane->SetCaret(s, 0, 0);
            if (!ChooseMenu(36181))
                return false;
        }
        return true;
    }
    std::string shown()
    {
        std::string all;
        for (const auto& row : listed())
            all += "[" + row + "]";
        return all;
    }
    std::vector<int32_t> marked()
    {
        std::vector<int32_t> sentences;
        CdataNBase* pair = m_doc->GetPairDoc();
        for (int32_t s = 1; s <= pair->GetSentCount(); ++s)
            if (pair->IsInCurCategory(s, 1))
                sentences.push_back(s);
        return sentences;
    }
    // The first and last pixel row of the editing pane that the editor reports for a sentence at
    // column x; {-1, -1} when none.
    static std::pair<int, int> rowsOf(CtaMiroEditPane* pane, int x, int32_t sentence)
    {
        std::pair<int, int> span{-1, -1};
        for (int y = 0; y < pane->GetClientSize().y; ++y) {
            int32_t at = 0, offset = 0;
            int16_t region = -1;
            pane->GetMiroEdit()->HitTest(x, y, at, offset, region);
            if (at == sentence) {
                if (span.first < 0)
                    span.first = y;
                span.second = y;
            }
        }
        return span;
    }

    CtaMiroDoc* m_doc = nullptr;
};

// The bookmark command and a click in the bookmark column both mark the caret's (or the clicked)
// sentence, however many lines without a sentence number (empty lines between paragraphs, say) the
// document holds; the pane lists it, and the command that takes bookmarks off empties it again.
TEST_F(CtaMiroBookmarks, TheCommandAndTheGutterMarkTheSentenceThePaneThenLists)
{
    struct Row {
        const char* how;
        const char* text;
        bool gutter;  // a click in the gutter instead of the menu command
    };
    const Row rows[] = {
        {"the command, a sentence a line", "一つ目。\n二つ目。\n三つ目。\n", false},
        {"the command, paragraphs apart", "一つ目。\n\n二つ目。\n\n三つ目。\n", false},
        {"a gutter click, paragraphs apart", "一つ目。\n\n二つ目。\n\n三つ目。\n", true},
    };
    int file = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.how);
        auto* pane = open("marks" + std::to_string(++file) + ".txt", row.text);
        ASSERT_NE(pane, nullptr);
        ASSERT_EQ(m_doc->GetPairDoc()->GetSentCount(), 3);
        ASSERT_TRUE(lists({}));
        if (row.gutter) {
            // The bookmark column, as the editor options show it.
            CeditNDispPair* display = pane->GetMiroEdit()->GetPairDisplay();
            display->SetColumnWidth(CeditNDisplay::kDispBookmark, 1);
            display->RecalcLayout(1);
            pane->GetMiroEdit()->Redraw(int16_t{1}, 1, -1, int16_t{6});
            Pump();
            const auto [top, bottom] = rowsOf(pane, 2, 2);
            ASSERT_GE(top, 0) << "sentence 2 is on screen";
            click(pane, wxPoint(2, (top + bottom) / 2));
            Pump();
        } else {
            pane->SetCaret(2, 0, 0);
            ASSERT_TRUE(ChooseMenu(36181)) << "ブックマークをつける is offered";
        }
        EXPECT_EQ(marked(), std::vector<int32_t>{2});
        EXPECT_TRUE(lists({"2 二つ目。"})) << shown();

        pane->SetCaret(2, 0, 0);
        ASSERT_TRUE(ChooseMenu(36182)) << "ブックマークをはずす is offered";
        EXPECT_EQ(marked(), std::vector<int32_t>{});
        EXPECT_TRUE(lists({})) << shown();
    }
}

// An edit of a bookmarked sentence shows in the pane, and so do its undo and its redo.
TEST_F(CtaMiroBookmarks, ThePaneFollowsUndoAndRedo)
{
    auto* pane = open("undo.txt", "一つ目。\n二つ目。\n三つ目。\n");
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(mark(pane, {2}));
    ASSERT_TRUE(lists({"2 二つ目。"})) << shown();

    Press(WXK_END);
    TypeInto(pane, U"の");
    ASSERT_EQ(SentenceText(m_doc, 2, 0), "二つ目。の");
    EXPECT_TRUE(lists({"2 二つ目。の"})) << "typing: " << shown();
    Press('z', wxMOD_CONTROL);
    ASSERT_EQ(SentenceText(m_doc, 2, 0), "二つ目。");
    EXPECT_TRUE(lists({"2 二つ目。"})) << "undo: " << shown();
    Press('2', wxMOD_CONTROL);
    ASSERT_EQ(SentenceText(m_doc, 2, 0), "二つ目。の");
    EXPECT_TRUE(lists({"2 二つ目。の"})) << "redo: " << shown();
    shootFrame(m_frame, "brennic-bookmark-undo.png");
}

// A category made from the pane's Add dialog takes the sentences it is made for; the sentence
// bookmarked before keeps its bookmark in the category it had.
TEST_F(CtaMiroBookmarks, ANewCategoryLeavesTheEarlierBookmarkWhereItWas)
{
    auto* pane = open("category.txt", "一つ目。\n二つ目。\n三つ目。\n");
    ASSERT_NE(pane, nullptr);
    CbookmarkPane* marks = bookmarks();
    ASSERT_GE(marks->GetCombo()->GetCount(), 1u) << "a document starts with the categories of the settings";
    const int first = marks->GetCombo()->GetSelection();
    ASSERT_TRUE(mark(pane, {2}));
    ASSERT_TRUE(lists({"2 二つ目。"})) << shown();

    // Add, a new category named "Notes" for the caret's sentence 3.
    pane->SetCaret(3, 0, 0);
    int step = 0;
    wxTimer driver;
    driver.Bind(wxEVT_TIMER, [&step](wxTimerEvent&) {
        CbookmarkAddDialog* dialog = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* found = dynamic_cast<CbookmarkAddDialog*>(window); found && found->IsModal())
                dialog = found;
        if (!dialog)
            return;
        if (step == 0) {
            click(dialog->GetNewRadio());
            ++step;
        } else if (step == 1 && dialog->GetNameEdit()->IsEnabled()) {
            click(dialog->GetNameEdit());
            wxUIActionSimulator().Text("Notes");
            ++step;
        } else if (step == 2 && dialog->GetNameEdit()->GetValue() == "Notes" && dialog->GetOkButton()->IsEnabled()) {
            click(dialog->GetOkButton());
            ++step;
        }
    });
    driver.Start(100);
    click(marks->FindWindow(CbookmarkPane::kIdAdd));
    ASSERT_TRUE(PumpUntil([&] { return step == 3; }, 60s)) << "the dialog was filled in up to step " << step;
    driver.Stop();
    EXPECT_TRUE(lists({"3 三つ目。"})) << "the new category: " << shown();
    EXPECT_EQ(marks->GetCombo()->GetString(marks->GetCombo()->GetSelection()), "Notes");

    // Back to the first category, as the box's list chooses it.
    marks->GetCombo()->SetSelection(first);
    wxCommandEvent chosen(wxEVT_COMBOBOX, CbookmarkPane::kIdCombo);
    chosen.SetEventObject(marks->GetCombo());
    chosen.SetInt(first);
    marks->GetCombo()->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_TRUE(lists({"2 二つ目。"})) << "the first category: " << shown();
    shootFrame(m_frame, "brennic-bookmark-categories.png");
}

// The gutter's bookmark mark stays with its sentence: with the bookmark column shown it is drawn
// in the sentence's first row, beside its number; with only the attribute column, under the
// attribute glyph in the sentence's second row. Either way no mark falls into another sentence.
TEST_F(CtaMiroBookmarks, TheGutterMarkIsDrawnWithItsSentence)
{
    auto* pane = open("drawn.txt", "一つ目。\n二つ目。\n三つ目。\n四つ目。\n五つ目。\n");
    ASSERT_NE(pane, nullptr);
    // Every other sentence: a mark that strays off its sentence lands in an unmarked one.
    ASSERT_TRUE(mark(pane, {1, 3, 5}));
    ASSERT_TRUE(lists({"1 一つ目。", "3 三つ目。", "5 五つ目。"})) << shown();
    CtaMiroEdit* edit = pane->GetMiroEdit();
    const int h = edit->GetPaint()->GetLineHeight();
    const wxColour colour(m_doc->GetPairDoc()->GetCurCategoryValue());

    struct Row {
        const char* gutter;
        int column;     // the bookmark column shown
        int firstRow;   // the mark lies in the sentence's first (1) or second (2) row
    };
    const Row rows[] = {{"with the bookmark column", 1, 1}, {"with the attribute column only", 0, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.gutter);
        // As the editor options apply the column.
        edit->GetPairDisplay()->SetColumnWidth(CeditNDisplay::kDispBookmark, row.column);
        edit->GetPairDisplay()->RecalcLayout(1);
        edit->Redraw(int16_t{1}, 1, -1, int16_t{6});
        shootFrame(m_frame, row.column ? "brennic-bookmark-gutter-column.png" : "brennic-bookmark-gutter-attr.png");

        // The category's colour in the gutter, read from the screen, by the sentence whose rows
        // the editor reports at that height.
        const wxRect screen = pane->GetScreenRect();
        const int gutter = 12;
        const std::vector<unsigned char> rgb = ReadScreenRgb(wxGetX11Display(), screen.x, screen.y, gutter, screen.height);
        ASSERT_EQ(rgb.size(), static_cast<size_t>(gutter * screen.height * 3));
        std::vector<std::pair<int, int>> spans;
        for (int32_t s = 1; s <= 5; ++s) {
            spans.push_back(rowsOf(pane, 2, s));
            ASSERT_GE(spans.back().first, 0) << "sentence " << s << " is on screen";
        }
        std::vector<int> pixels(6, 0);  // [0]: outside every sentence
        std::vector<int> inRow(6, 0);   // in the row the mark belongs to
        for (int y = 0; y < screen.height; ++y)
            for (int x = 0; x < gutter; ++x) {
                const unsigned char* p = &rgb[(static_cast<size_t>(y) * gutter + x) * 3];
                if (p[0] != colour.Red() || p[1] != colour.Green() || p[2] != colour.Blue())
                    continue;
                int owner = 0;
                for (int s = 1; s <= 5; ++s)
                    if (y >= spans[s - 1].first && y <= spans[s - 1].second)
                        owner = s;
                ++pixels[owner];
                // The sentence's rows are h high, the first one below the display's top margin.
                // Each sentence here takes two rows, its line and the separator below it.
                const int top = spans[1].first + (owner - 2) * 2 * h;
                if (owner > 0 && y >= top + (row.firstRow - 1) * h && y < top + row.firstRow * h)
                    ++inRow[owner];
            }
        for (int s = 1; s <= 5; ++s) {
            if (s % 2 == 1) {
                EXPECT_GT(pixels[s], 0) << "sentence " << s << " shows its mark";
                EXPECT_EQ(inRow[s], pixels[s]) << "sentence " << s << "'s mark lies in its row " << row.firstRow;
            } else {
                EXPECT_EQ(pixels[s], 0) << "a mark beside unmarked sentence " << s;
            }
        }
        EXPECT_EQ(pixels[0], 0);
    }
}

// A document the user opens or makes starts with the categories of the settings, and the pane's
// box shows them with the first one chosen.
TEST_F(CtaMiroBookmarks, AnOpenedOrNewDocumentShowsTheCategoriesOfTheSettings)
{
    const std::vector<DbookmarkCategory>& settings = m_app->GetAppParam()->GetBookmarkCategories();
    ASSERT_FALSE(settings.empty()) << "the shipped settings name categories";
    struct Row {
        const char* how;
        std::function<bool()> make;
    };
    const Row rows[] = {
        {"a text opened", [this] { return open("opened.txt", "一つ目。\n") != nullptr; }},
        {"a new document", [this] {
             const size_t before = m_app->GetDocManager()->GetDocumentsVector().size();
             return ChooseMenu(36102) && m_app->GetDocManager()->GetDocumentsVector().size() == before + 1;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.how);
        if (!m_frame->IsPaneShown(CtaMiroMainFrame::kBookmarkPane)) {
            ASSERT_TRUE(ChooseMenu(36185));
        }
        ASSERT_TRUE(row.make());
        CbookmarkCategoryComboBox* box = bookmarks()->GetCombo();
        ASSERT_TRUE(PumpUntil([&] { return box->GetCount() == settings.size(); }, 30s)) << box->GetCount();
        for (unsigned i = 0; i < box->GetCount(); ++i)
            EXPECT_EQ(box->GetString(i).utf8_string(), settings[i].name);
        EXPECT_EQ(box->GetSelection(), 0);
    }
}

// Every row of the pane's list lies inside the list, above the Add and Delete buttons.
TEST_F(CtaMiroBookmarks, ThePanesRowsAreAboveItsButtons)
{
    auto* pane = open("rows.txt", "一つ目。\n二つ目。\n三つ目。\n");
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(mark(pane, {1, 2, 3}));
    ASSERT_TRUE(lists({"1 一つ目。", "2 二つ目。", "3 三つ目。"})) << shown();
    m_frame->ShowPane(CtaMiroMainFrame::kDicPane, false);
    Pump();
    wxListCtrl* list = bookmarks()->GetList();
    wxWindow* add = bookmarks()->FindWindow(CbookmarkPane::kIdAdd);
    ASSERT_NE(add, nullptr);
    const int listBottom = list->ClientToScreen(wxPoint(0, list->GetClientSize().y)).y;
    for (long row = 0; row < list->GetItemCount(); ++row) {
        SCOPED_TRACE(row);
        list->EnsureVisible(row);
        Pump();
        wxRect rect;
        ASSERT_TRUE(list->GetItemRect(row, rect));
        const int bottom = list->ClientToScreen(rect.GetBottomLeft()).y;
        EXPECT_LT(bottom, add->GetScreenRect().GetTop()) << "the row is not hidden behind the buttons";
        EXPECT_LE(bottom, listBottom) << "the row is inside the list";
    }
    shootFrame(m_frame, "brennic-bookmark-rows.png");
    shoot(bookmarks(), "brennic-bookmark-pane.png");
}

}  // namespace
