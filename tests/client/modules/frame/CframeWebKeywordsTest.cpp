/*
 * Checks the lists behind the web search: which visited pages are offered, how a searched keyword
 * enters the history and which keyword is selected at first. AddKeyword changes the list it is
 * given and returns the index to select, while the other two calls read a DwebSearchSetting filled
 * by hand. The last test stands apart and covers what vesk::Exception keeps of its arguments.
 */
#include "modules/frame/CframeWebKeywords.h"

#include "modules/data/DdataSettings.h"

#include <gtest/gtest.h>

namespace {

using Items = std::vector<std::string>;

TEST(CframeWebKeywords, HistoryListsAtMostNinePagesNewestFirstByTitleElseAddress)
{
    DwebSearchSetting web;
    for (int i = 1; i <= 12; ++i) {
        // Pages are stored oldest first. Of the twelve, numbers 12 down to 4 are listed, and
        // number 12 has an empty title, so its address stands in.
        web.pageTitles.push_back(i == 12 ? "" : "page" + std::to_string(i));
        web.pageUrls.push_back("https://example.org/" + std::to_string(i));
    }
    const Items pages = CframeWebKeywords::HistoryPages(web);
    ASSERT_EQ(pages.size(), 9u);
    EXPECT_EQ(pages[0], "https://example.org/12");
    EXPECT_EQ(pages[1], "page11");
    EXPECT_EQ(pages[8], "page4");
    EXPECT_TRUE(CframeWebKeywords::HistoryPages(DwebSearchSetting{}).empty());
}

TEST(CframeWebKeywords, SearchedKeywordGoesOnTopOnceAndOnlyWithHistoryKept)
{
    struct Case {
        Items before;
        std::string keyword;
        bool keep;
        Items after;
        int selected;
    };
    const Case cases[] = {
        {{"b", "c"}, "a", true, {"a", "b", "c"}, 0},
        {{"b", "c"}, "c", true, {"b", "c"}, 1},     // already listed: stays where it is, selected
        {{"b", "c"}, "C", true, {"C", "b", "c"}, 0}, // only an exactly equal item counts
        {{"b", "c"}, "a", false, {"b", "c"}, 0},    // no history: the list stays
        {{"b"}, "", true, {"b"}, 0},                // empty text is not acted on
    };
    for (const auto& c : cases) {
        // A copy, because AddKeyword edits the list in place and the table is const.
        Items items = c.before;
        EXPECT_EQ(CframeWebKeywords::AddKeyword(items, c.keyword, c.keep), c.selected) << c.keyword;
        EXPECT_EQ(items, c.after) << c.keyword;
    }
    Items full;
    for (int i = 0; i < 20; ++i)
        full.push_back("k" + std::to_string(i));
    // The list holds at most 20 keywords: k0 to k19 are full, so putting "new" in front pushes k19
    // out and k18 becomes the last.
    CframeWebKeywords::AddKeyword(full, "new", true);
    ASSERT_EQ(full.size(), 20u);
    EXPECT_EQ(full.front(), "new");
    EXPECT_EQ(full.back(), "k18");
}

TEST(CframeWebKeywords, InitialSelectionPrefersTheGivenKeywordThenTheLastOne)
{
    DwebSearchSetting web;
    web.PreKeyword = "cat";
    const Items items{"dog", "cat", "bird"};
    EXPECT_EQ(CframeWebKeywords::InitialSelection(items, "bird", web), 2);
    EXPECT_EQ(CframeWebKeywords::InitialSelection(items, "", web), 1);
    // A given keyword that isn't listed selects the first item; PreKeyword is the fallback for an
    // empty keyword, not for an unknown one.
    EXPECT_EQ(CframeWebKeywords::InitialSelection(items, "fish", web), 0);
    // With the history switched off the selection is 0 even for a listed keyword. The lines above
    // rely on the default being non-zero.
    web.HistoryKeyword = 0;
    EXPECT_EQ(CframeWebKeywords::InitialSelection(items, "bird", web), 0);
}

}  // namespace

#include "modules/wordcount/veskException.h"

namespace {

TEST(veskException, KeepsTheFileNameOnlyAndItsTypeAndTheMissingObjectTextIsFixed)
{
    const vesk::Exception warning(L"辞書がありません。", "/src/client/modules/x/CdataThing.cpp", 42,
                                  vesk::ExceptionType::Warning);
    EXPECT_EQ(warning.GetSourceFile(), L"CdataThing.cpp");
    // Backslashes separate folders as well as slashes do, whatever platform the test runs on.
    EXPECT_EQ(vesk::Exception(L"m", "C:\\build\\Cthing.cpp", 1).GetSourceFile(), L"Cthing.cpp");
    EXPECT_EQ(vesk::Exception(L"m", "plain.cpp", 1).GetType(), vesk::ExceptionType::Error);
    const vesk::Exception copy(warning);
    EXPECT_EQ(copy.GetLine(), 42);
    EXPECT_EQ(copy.GetType(), vesk::ExceptionType::Warning);
    // The message is given as wide text, and what() must return the same text as narrow
    // characters.
    EXPECT_STREQ(copy.what(), "辞書がありません。");
    std::wstring text;
    vesk::GetAccessViolationText(text);
    EXPECT_EQ(text, L"アクセス違反が発生しました。");
}

}  // namespace
