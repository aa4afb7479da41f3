/*
 * Checks the logic that keeps the rows of the list in step with a collection of counters.
 * CtestListView keeps the rows as plain strings, and CtestList binds the list to a collection and
 * queues the calls meant for the GUI thread. Adding and removing counters changes the rows at
 * once, whereas a changed property of a counter reaches its row after Pump has run the queue.
 * Tests that alter a counter already in the list therefore call Pump before they look.
 */
#include "WordCountTestSupport.h"

#include "modules/wordcount/veskText.h"
#include "modules/wordcount/veskWordCountListCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>

using namespace vesk;

namespace {

// The rows as a list control would hold them.
class CtestListView : public IwordCountListView {
public:
    int GetRowCount() override { return static_cast<int>(rows.size()); }
    int InsertRow(int index, const std::string& text) override
    {
        // A new row has all five cells, empty except for the first, so the other columns can be
        // set in any order.
        rows.insert(rows.begin() + index, std::vector<std::string>(5));
        rows[static_cast<size_t>(index)][0] = text;
        return index;
    }
    void SetCellText(int row, int column, const std::string& text) override
    {
        // at() throws for a row or column that does not exist, so a wrong index shows up as a
        // failed test.
        rows.at(static_cast<size_t>(row)).at(static_cast<size_t>(column)) = text;
    }
    bool DeleteRow(int row) override
    {
        if (row < 0 || row >= GetRowCount())
            return false;
        rows.erase(rows.begin() + row);
        return true;
    }
    void DeleteAllRows() override { rows.clear(); }
    std::vector<int> GetSelectedRows() override { return selected; }

    std::vector<std::vector<std::string>> rows;
    std::vector<int> selected;
};

struct CtestList {
    CtestList() : list(view, [this](std::function<void()> call) { posted.push_back(std::move(call)); })
    {
        // Bound while the collection is still empty; the rows come from the counters added later.
        list.SetItemsSource(counters);
    }
    WordCounterPtr Add(const std::string& path)
    {
        auto counter = WordCounter::Create(host);
        // The name is set before the counter joins the collection, so its row shows the name
        // without a Pump.
        counter->SetFileName(FromUtf8(path));
        counters->Add(counter);
        return counter;
    }
    // Runs what the counters handed to the GUI thread.
    void Pump()
    {
        while (!posted.empty()) {
            // The call is taken off the queue before it runs, so it may post further calls, which
            // the same loop then runs too.
            auto call = std::move(posted.front());
            posted.pop_front();
            call();
        }
    }
    std::vector<std::string> Column(size_t column) const
    {
        std::vector<std::string> out;
        for (const auto& row : view.rows)
            out.push_back(row[column]);
        return out;
    }

    // The list is built from the view and a function that fills the queue, so it is declared after
    // both of them.
    CtestWordCountHost host;
    WordCountersPtr counters{new WordCounters};
    CtestListView view;
    std::deque<std::function<void()>> posted;
    WordCountListCtrl list;
};

}  // namespace

TEST(veskWordCountListCtrl, RowsShowTheFileEncodingPositionResultAndFolder)
{
    CtestList t;
    auto counter = t.Add("/data/texts/report.txt");
    counter->SetCodePage(65001);
    counter->SetTranslationType(1);
    t.Pump();
    ASSERT_EQ(t.view.rows.size(), 1u);
    EXPECT_EQ(t.view.rows[0][0], "report.txt");
    EXPECT_FALSE(t.view.rows[0][1].empty());
    EXPECT_EQ(t.view.rows[0][2], "訳文側");
    EXPECT_EQ(t.view.rows[0][3], "");
    EXPECT_EQ(t.view.rows[0][4], "/data/texts");

    struct Dcase {
        int words;
        std::wstring message;
        std::string shown;
    };
    // A count other than zero wins over a message, so 7 with a message shows "7 ワード"; with a count
    // of 0 the message is shown, and with neither the cell is blank.
    const Dcase results[] = {
        {0, L"", ""},
        {1234, L"", "1234 ワード"},
        {0, L"ワードカウントを中断しました。", "ワードカウントを中断しました。"},
        {7, L"ignored while there is a count", "7 ワード"},
    };
    for (const auto& r : results) {
        counter->SetResultMessage(r.message);
        counter->SetWordCount(r.words);
        // Until Pump runs, the cell still shows the previous case. A blank expectation is let
        // through, because the cell is blank before the first case as well.
        EXPECT_TRUE(t.view.rows[0][3] != r.shown || r.shown.empty()) << "rows change only on the GUI thread";
        t.Pump();
        EXPECT_EQ(t.view.rows[0][3], r.shown);
    }
}

TEST(veskWordCountListCtrl, FindRowIgnoresCaseAndAStrangerHasNoRow)
{
    CtestList t;
    t.Add("/a/One.txt");
    t.Add("/a/two.txt");
    // A different counter with the same name in capitals: rows are found by file name, not by
    // object.
    auto same = WordCounter::Create(t.host);
    same->SetFileName(L"/A/ONE.TXT");
    EXPECT_EQ(t.list.FindRow(same), 0);
    auto stranger = WordCounter::Create(t.host);
    stranger->SetFileName(L"/b/three.txt");
    EXPECT_EQ(t.list.FindRow(stranger), -1);
    // Null is an error, unlike an unknown counter, for which the answer is -1.
    EXPECT_THROW(t.list.FindRow(nullptr), Exception);
    // A property change of a counter without a row changes nothing.
    t.list.OnCounterPropertyChanged(stranger, L"FileName");
    EXPECT_EQ(t.Column(0), (std::vector<std::string>{"One.txt", "two.txt"}));
}

TEST(veskWordCountListCtrl, DeletingRowsOneAndThreeOfFiveRemovesTheSecondAndFourthFile)
{
    CtestList t;
    for (const char* name : {"/f/0", "/f/1", "/f/2", "/f/3", "/f/4"})
        t.Add(name);
    // Rows move up as others are deleted: with row 1 gone, the old row 3 stands at 2, and deleting
    // index 3 would take "/f/4". The selection has to be resolved in a way that this shift does
    // not disturb.
    t.view.selected = {1, 3};
    t.list.OnKeyUp(WordCountListCtrl::kKeyDelete);
    EXPECT_EQ(t.Column(0), (std::vector<std::string>{"0", "2", "4"}));
    // The collection must have lost the same files as the rows, or the list and the count would
    // work on different files.
    std::vector<std::string> left;
    for (const auto& c : t.counters->Items())
        left.push_back(ToUtf8(c->GetFileName()));
    EXPECT_EQ(left, (std::vector<std::string>{"/f/0", "/f/2", "/f/4"}));
}

TEST(veskWordCountListCtrl, NothingIsDeletedWhileNotEditable)
{
    CtestList t;
    t.Add("/f/0");
    t.Add("/f/1");
    t.view.selected = {0};
    // The lock applies to the key and to the direct call alike.
    t.list.SetEditable(false);
    t.list.OnKeyUp(WordCountListCtrl::kKeyDelete);
    t.list.DeleteSelected();
    EXPECT_EQ(t.counters->Count(), 2u);
    t.list.SetEditable(true);
    t.list.OnKeyUp(65);  // another key
    EXPECT_EQ(t.counters->Count(), 2u);
    EXPECT_EQ(t.view.rows.size(), 2u);
}

TEST(veskWordCountListCtrl, SelectedCountersComeInRowOrder)
{
    CtestList t;
    auto a = t.Add("/f/a");
    t.Add("/f/b");
    auto c = t.Add("/f/c");
    t.view.selected = {0, 2};
    const auto selected = t.list.GetSelectedCounters();
    ASSERT_TRUE(selected);
    ASSERT_EQ(selected->Count(), 2u);
    EXPECT_EQ(selected->At(0), a);
    EXPECT_EQ(selected->At(1), c);
    t.view.selected.clear();
    // No selection gives an empty collection, not null, so callers can ask for its count right
    // away.
    EXPECT_EQ(t.list.GetSelectedCounters()->Count(), 0u);
}

TEST(veskWordCountListCtrl, ABindingShowsTheCountersAlreadyThere)
{
    CtestWordCountHost host;
    WordCountersPtr counters(new WordCounters);
    auto counter = WordCounter::Create(host);
    counter->SetFileName(L"/x/early.txt");
    counters->Add(counter);
    CtestListView view;
    // This list gets a function that runs calls immediately, so no queue has to be emptied before
    // the check.
    WordCountListCtrl list(view, [](std::function<void()> call) { call(); });
    // The refused null leaves the list usable: the real collection is bound right after it.
    EXPECT_THROW(list.SetItemsSource(nullptr), Exception);
    list.SetItemsSource(counters);
    ASSERT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(view.rows[0][0], "early.txt");
}
