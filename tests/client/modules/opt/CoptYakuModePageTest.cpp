/*
 * Drives CoptYakuModePage without a window: the page reads and writes fake controls, and its rows
 * come from a static table matched to the model's word groups. A test selects a row, then chooses,
 * types or uses the menu. The change goes into the page's working data and the list's third
 * column, and reaches the model's current settings on OnOK. Helpers set a control's state first
 * and then call the page's handler, as the fakes notify nobody.
 */
#include <gtest/gtest.h>

#include "OptFakeItems.h"
#include "modules/opt/CoptYakuModePage.h"

namespace {

using P = CoptYakuModePage;

// The page over a model without settings and fake controls, opened on its first row.
class CoptYakuModePageTest : public ::testing::Test {
protected:
    // The page needs its model and controls before it loads, and its data before the dialog is
    // initialised, as that step fills the list from it.
    void SetUp() override
    {
        m_page.Wire(m_model);
        m_page.Attach(&m_items);
        m_page.LoadPageData();
        m_page.OnInitDialog();
    }
    // Finds a row by its exact label so that the tests need no fixed row numbers; -1 means the
    // table has no such word.
    int row(const std::string& word) const
    {
        for (size_t i = 0; i < P::Table().size(); ++i)
            if (word == P::Table()[i].word)
                return static_cast<int>(i);
        return -1;
    }
    // Both steps are needed: storing the selection in the fake does not tell the page about it.
    void select(int index)
    {
        m_items[P::IDC_LIST].selection = index;
        m_page.OnCommand(P::IDC_LIST);
    }
    // Goes to whichever row was selected last, so select must come first.
    void type(const std::string& text)
    {
        m_items[P::IDC_EDIT_CHOICE].text = text;
        m_page.OnEditChange();
    }
    // Cuts one leading field per column: for "a\tb\tc" and column 2 it leaves "b\tc", then "c".
    // Once no tab is left, find gives npos, and npos + 1 is 0, so a column past the end returns
    // the last cell. A bad row index throws from at().
    std::string cell(int index, int column)
    {
        std::string text = m_items[P::IDC_LIST].strings.at(index);
        for (int i = 0; i < column; ++i)
            text = text.substr(text.find('\t') + 1);
        return text.substr(0, text.find('\t'));
    }

    // Declared before the page, so that the model and controls it was given outlive it.
    CoptDataMgr m_model{nullptr};
    FakePageItems m_items;
    P m_page;
};

TEST_F(CoptYakuModePageTest, TheTableFollowsTheModelsWordGroups)
{
    ASSERT_EQ(P::Table().size(), static_cast<size_t>(CoptPartData::kWordCount));
    size_t first = 0;
    // Walks the table group by group: rows within a group share one name, and the row after it
    // must have another. The last group has no row after it, hence the bounds check.
    for (int size : CoptPartData::kGroupSizes) {
        for (size_t i = first; i < first + size; ++i) {
            EXPECT_STREQ(P::Table()[i].group, P::Table()[first].group) << i;
        }
        if (first + size < P::Table().size()) {
            EXPECT_STRNE(P::Table()[first + size].group, P::Table()[first].group) << first + size;
        }
        first += size;
    }
    int typed = 0;
    for (const P::Entry& entry : P::Table())
        typed += entry.typed;
    EXPECT_EQ(typed, 28);
}

TEST_F(CoptYakuModePageTest, TheGroupIsNamedOnTheFirstRowOfItsRunOnly)
{
    ASSERT_EQ(m_items[P::IDC_LIST].strings.size(), 45u);
    EXPECT_EQ(cell(row("can"), 0), "助動詞");
    EXPECT_EQ(cell(row("could"), 0), "");
    EXPECT_EQ(cell(row("must"), 0), "");
    EXPECT_EQ(cell(row("and（文接続）"), 0), "接続詞");
    EXPECT_EQ(cell(row("数字"), 1), "数字");
    EXPECT_EQ(m_items[P::IDC_LIST].selection, 0) << "the first row is selected on opening";
}

TEST_F(CoptYakuModePageTest, TheCombosFollowTheRow)
{
    // Written straight into the working data; the controls show it once the row is selected again.
    m_page.GetWorkData().m_words[row("will")] = "～つもりである";
    select(row("will"));
    EXPECT_TRUE(m_items[P::IDC_CHOICE].shown);
    EXPECT_TRUE(m_items[P::IDC_CHOICE].enabled);
    EXPECT_FALSE(m_items[P::IDC_EDIT_CHOICE].shown);
    EXPECT_EQ(m_items[P::IDC_CHOICE].strings.size(), 5u);
    EXPECT_EQ(m_items[P::IDC_CHOICE].selection, 2);
    EXPECT_FALSE(m_items[P::IDC_NOTE].enabled);

    m_page.GetWorkData().m_words[row("will")] = "古い設定の訳";
    select(row("will"));
    EXPECT_EQ(m_items[P::IDC_CHOICE].selection, -1) << "a rendering that is no choice selects none";
    EXPECT_EQ(m_page.GetWorkData().m_words[row("will")], "古い設定の訳") << "and stays until a choice";

    // This row takes typed text, so the editable combo replaces the plain one and the note is
    // enabled. Text that is typed need not be among the choices.
    m_page.GetWorkData().m_words[row("we")] = "私ども";
    select(row("we"));
    EXPECT_TRUE(m_items[P::IDC_EDIT_CHOICE].shown);
    EXPECT_FALSE(m_items[P::IDC_CHOICE].shown);
    EXPECT_EQ(m_items[P::IDC_EDIT_CHOICE].text, "私ども");
    EXPECT_TRUE(m_items[P::IDC_NOTE].enabled);

    // With no row selected the page falls back to the plain combo, emptied and disabled.
    select(-1);
    EXPECT_TRUE(m_items[P::IDC_CHOICE].shown);
    EXPECT_FALSE(m_items[P::IDC_CHOICE].enabled);
    EXPECT_TRUE(m_items[P::IDC_CHOICE].strings.empty());
    EXPECT_FALSE(m_items[P::IDC_LABEL].enabled);
}

TEST_F(CoptYakuModePageTest, AChoiceBecomesTheRenderingAndIsStoredOnOK)
{
    const int shall = row("shall");
    select(shall);
    m_items[P::IDC_CHOICE].selection = 5;
    m_page.OnCommand(P::IDC_CHOICE);
    EXPECT_EQ(cell(shall, 2), "～ものとする");
    // Moving to another row must not lose the choice made for the first; OnOK stores both.
    const int you = row("you");
    select(you);
    m_items[P::IDC_EDIT_CHOICE].selection = 4;
    m_page.OnCommand(P::IDC_EDIT_CHOICE);
    m_page.OnOK();
    EXPECT_EQ(m_model.m_partEJ.current.m_words[shall], "～ものとする");
    EXPECT_EQ(m_model.m_partEJ.current.m_words[you], "ユーザー");
}

TEST_F(CoptYakuModePageTest, TypedTextIsCleanedForTheRenderingOnly)
{
    struct Case {
        const char* typed;
        const char* stored;
        const char* shown;  // the combo's text afterwards
    };
    // Blanks, half or full width, are trimmed at the ends and control characters dropped anywhere,
    // while a full-width space inside the text stays. The combo keeps exactly what was typed; the
    // stored rendering and the list cell get the cleaned form.
    const Case cases[] = {
        {"   ", "", ""},
        {"\xE3\x80\x80 \xE3\x80\x80", "", ""},
        {"\xE3\x80\x80" "御社様", "御社様", "\xE3\x80\x80" "御社様"},
        {" 貴\xE3\x80\x80社 ", "貴\xE3\x80\x80社", " 貴\xE3\x80\x80社 "},
        {"あな\x01た\x7F", "あなた", "あな\x01た\x7F"},
    };
    const int you = row("you");
    select(you);
    for (const Case& c : cases) {
        type(c.typed);
        EXPECT_EQ(m_page.GetWorkData().m_words[you], c.stored) << c.typed;
        EXPECT_EQ(m_items[P::IDC_EDIT_CHOICE].text, c.shown) << c.typed;
        EXPECT_EQ(cell(you, 2), c.stored) << c.typed;
    }
}

TEST_F(CoptYakuModePageTest, TheContextMenuListsTheChoicesAndInputForTypedRows)
{
    m_page.GetWorkData().m_words[row("you")] = "貴方";
    // Nine choices at 0 to 8, the separator at 9 and the input entry at 10 make eleven. The check
    // mark follows the rendering in the working data.
    const auto you = m_page.ContextMenu(row("you"));
    ASSERT_EQ(you.size(), 11u);
    EXPECT_EQ(you[0].id, P::kMenuChoice);
    EXPECT_EQ(you[8].text, "（訳さない）");
    EXPECT_TRUE(you[5].checked);
    EXPECT_EQ(you[9].id, 0) << "a separator";
    EXPECT_EQ(you[10].id, P::kMenuInput);
    EXPECT_EQ(you[10].text, "入力");

    const auto number = m_page.ContextMenu(row("数字"));
    // A row without typing has neither separator nor input entry, so its seven entries are choices
    // with ids running from kMenuChoice to kMenuChoice + 6.
    ASSERT_EQ(number.size(), 7u);
    EXPECT_EQ(number.back().id, P::kMenuChoice + 6);

    // A menu command carries a choice but no row, so it acts on the selected one.
    select(row("数字"));
    m_page.OnMenuCommand(P::kMenuChoice + 3);
    EXPECT_EQ(m_page.GetWorkData().m_words[row("数字")], "一二三四五");
    select(row("you"));
    m_page.OnMenuCommand(P::kMenuInput);
    EXPECT_TRUE(m_items[P::IDC_EDIT_CHOICE].focused);
    EXPECT_TRUE(m_items[P::IDC_EDIT_CHOICE].selectedAll);
}

TEST_F(CoptYakuModePageTest, ResetShowsTheDefaultsAndCancelDropsTheWork)
{
    // Set after the page was loaded, so a reset has to read the model's defaults at that moment.
    // It refreshes the cell and moves the combo from 3 to 1, without touching the current
    // settings.
    m_model.m_partEJ.defaults.m_words[0] = "～できる";
    select(0);
    m_items[P::IDC_CHOICE].selection = 3;
    m_page.OnCommand(P::IDC_CHOICE);
    m_page.ResetPageData();
    EXPECT_EQ(cell(0, 2), "～できる");
    EXPECT_EQ(m_items[P::IDC_CHOICE].selection, 1);
    EXPECT_EQ(m_model.m_partEJ.current.m_words[0], "") << "nothing stored before OK";
}

}  // namespace
