// The page search of the web-search windows over a fake page, and the rules of their commands.

#include "AppTestHome.h"
#include "CtaMiroWebActions.h"
#include "CtaMiroWebFind.h"
#include "codepage/CodePage.h"
#include "modules/data/CdataAppParam.h"

#include <gtest/gtest.h>

namespace {

// A page: its text and a selection, as a browser keeps them.
struct FakeDom : IwebFindDom {
    // Converting to UTF-16 up front means the offsets in start and end count UTF-16 units, so one
    // kanji such as 翻 takes one position, not its three UTF-8 bytes.
    explicit FakeDom(const std::string& utf8) { codepage::ToUTF16(codepage::kUTF8, utf8, text); }
    bool HasBody() override { return true; }
    std::u16string GetText() override { return text; }
    // A negative start stands for no selection; s and e are then left untouched, so a caller may
    // read them only after true.
    bool GetTextSelection(int& s, int& e) override
    {
        if (start < 0)
            return false;
        s = start;
        e = end;
        return true;
    }
    // A refused call is still counted but leaves the previous selection in place, as when a page
    // has text that cannot be selected.
    bool Select(int s, int e) override
    {
        ++selects;
        if (refuse)
            return false;
        start = s;
        end = e;
        return true;
    }
    void ClearSelection() override { start = end = -1; }
    std::string Selected() const
    {
        if (start < 0)
            return "<none>";
        std::string out;
        codepage::FromUTF16(codepage::kUTF8, text.substr(start, end - start), out);
        return out;
    }

    std::u16string text;
    // The selection is the half-open range from start up to but not including end; both are -1
    // when nothing is selected.
    int start = -1;
    int end = -1;
    int selects = 0;
    bool refuse = false;
};

constexpr uint16_t kDown = CtaMiroWebFind::kForward;

}  // namespace

// The search ignores case here, so the filler words of the page must hold no other a or b, or the
// expected offsets would shift.
TEST(CtaMiroWebFind, TheNearestMatchOfAllStringsIsSelected)
{
    std::vector<std::string> messages;
    CtaMiroWebFind find([&](const std::string& m) { messages.push_back(m); });
    //                0123456789012345678901
    FakeDom page("xx B yy A zz B ww A end");
    struct Step {
        uint16_t mode;
        int start;  // where the match begins, -1 for none
    } steps[] = {
        {kDown, 3},   // "B" lies before the first "A"
        {kDown, 8},   // then "A"
        {kDown, 13},  // then "B"
        {kDown, 18},  // then "A"
        {kDown, 3},   // wrapped once round from the page's start
        {0, 18},      // backward from the first "B": wraps to the end
        {0, 13},
    };
    // All steps share one searcher and one page, so each continues from the match the step before
    // selected; reordering them changes the expected offsets.
    for (const auto& s : steps) {
        ASSERT_TRUE(find.FindText(page, {"A", "B"}, s.mode));
        EXPECT_EQ(page.start, s.start);
        EXPECT_EQ(messages.back(), CtaMiroWebFind::kFound);
    }
}

// Without kMatchCase the first case selects "Translat" at offset 0, in the page's own capitals;
// with it that match is passed over for the "translat" at 14.
TEST(CtaMiroWebFind, CaseWholeWordsAndNothingFound)
{
    std::vector<std::string> messages;
    CtaMiroWebFind find([&](const std::string& m) { messages.push_back(m); });
    struct Case {
        const char* page;
        const char* what;
        uint16_t mode;
        const char* selected;
    } cases[] = {
        {"Translate the translation", "translat", kDown, "Translat"},
        {"Translate the translation", "translat", kDown | CtaMiroWebFind::kMatchCase, "translat"},
        {"cat concat cat", "cat", kDown | CtaMiroWebFind::kWholeWord, "cat"},
        {"翻訳の翻訳者", "翻訳者", kDown, "翻訳者"},
        {"nothing here", "absent", kDown, "<none>"},
        {"concatenate", "cat", kDown | CtaMiroWebFind::kWholeWord, "<none>"},
    };
    for (const auto& c : cases) {
        // A new page has no selection, so a case does not carry on from the match of the one
        // before.
        FakeDom page(c.page);
        messages.clear();
        const bool found = find.FindText(page, {c.what}, c.mode);
        EXPECT_EQ(page.Selected(), c.selected) << c.page;
        EXPECT_EQ(found, std::string(c.selected) != "<none>") << c.page;
        // Comparing the whole list also proves that a search sends exactly one message.
        EXPECT_EQ(messages, std::vector<std::string>{found ? CtaMiroWebFind::kFound : CtaMiroWebFind::kNotFound})
            << c.page;
    }
    // Whole words: the second "cat" of "cat concat cat" is the last one, not the one in "concat".
    FakeDom words("cat concat cat");
    // The first search selects offset 0; the second must pass the "cat" at 7, inside "concat", to
    // reach 11.
    ASSERT_TRUE(find.FindText(words, {"cat"}, kDown | CtaMiroWebFind::kWholeWord));
    ASSERT_TRUE(find.FindText(words, {"cat"}, kDown | CtaMiroWebFind::kWholeWord));
    EXPECT_EQ(words.start, 11);
    // No strings: no search and no message.
    messages.clear();
    EXPECT_FALSE(find.FindText(words, {}, kDown));
    EXPECT_TRUE(messages.empty());
}

// A refused match still counts as found. The page then has no selection to continue from, so the
// searcher itself must remember the match at 0 for the second search to reach 2.
TEST(CtaMiroWebFind, AMatchThatCannotBeSelectedIsPassedNextTime)
{
    CtaMiroWebFind find([](const std::string&) {});
    FakeDom page("A A A");
    page.refuse = true;
    ASSERT_TRUE(find.FindText(page, {"A"}, kDown));
    page.refuse = false;
    ASSERT_TRUE(find.FindText(page, {"A"}, kDown));
    EXPECT_EQ(page.start, 2);
}

class CtaMiroWebActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = std::make_unique<CdataAppParam>(home.ProgramFolder());
        ASSERT_TRUE(settings->Init()) << settings->GetInitErrorText();
    }
    // Declared before settings, so it is destroyed after them and the program folder they were
    // built on outlives them.
    AppTestHome home;
    std::unique_ptr<CdataAppParam> settings;
};

TEST_F(CtaMiroWebActionsTest, AWordOfAtMostAHundredBytes)
{
    EXPECT_TRUE(CtaMiroWebActions::WordFits(std::string(100, 'a')));
    EXPECT_FALSE(CtaMiroWebActions::WordFits(std::string(101, 'a')));
    // Fifty kanji are a hundred Shift-JIS bytes, though 150 in UTF-8.
    std::string fifty;
    for (int i = 0; i < 50; ++i)
        fifty += "語";
    EXPECT_TRUE(CtaMiroWebActions::WordFits(fifty));
    // The limit is inclusive: fifty kanji at two bytes each make 100, and the one "a" more makes
    // 101.
    EXPECT_FALSE(CtaMiroWebActions::WordFits(fifty + "a"));
    EXPECT_EQ(CtaMiroWebActions::DirectionOf("これは日本語です。"), 1);
    EXPECT_EQ(CtaMiroWebActions::DirectionOf("This is English."), 0);
}

// The code page decides which bytes are escaped: 翻訳 gives six in 65001 but four in 932, where even
// the plain ASCII byte 7C must be escaped as half of a character.
TEST_F(CtaMiroWebActionsTest, KeywordsStayOneUrlParameterAndJoinTheHistoryOnce)
{
    struct Case {
        const char* keyword;
        int codePage;
        const char* url;
    } cases[] = {
        {"salt & pepper #1", 65001, "https://s/?q=salt%20%26%20pepper%20%231"},
        {"a+b=c?", 65001, "https://s/?q=a%2Bb%3Dc%3F"},
        {"翻訳", 65001, "https://s/?q=%E7%BF%BB%E8%A8%B3"},
        {"翻訳", 932, "https://s/?q=%96%7C%96%F3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CtaMiroWebActions::SearchUrl("https://s/?q=", c.keyword, c.codePage), c.url) << c.keyword;

    auto& history = settings->GetWebSearchSetting().keywords;
    history.clear();
    // Outer spaces are trimmed before comparing, so "  first " and "first" share one entry. True
    // means that the keyword was accepted, not that the list grew; only the empty one is refused.
    for (std::string k : {"  first ", "second", "first", ""}) {
        const bool empty = k.empty();
        EXPECT_EQ(CtaMiroWebActions::AddKeyword(*settings, k), !empty);
    }
    EXPECT_EQ(history, (std::vector<std::string>{"second", "first"}));
    // With a history setting of 0 even a good keyword is refused, while the entries already there
    // stay.
    settings->GetWebSearchSetting().HistoryKeyword = 0;
    std::string third = "third";
    EXPECT_FALSE(CtaMiroWebActions::AddKeyword(*settings, third));
    EXPECT_EQ(history.size(), 2u);
}

// A maximum of -1 means no limit. Otherwise the limit is reached as soon as the count equals it:
// with 2, a count of 1 still passes and 2 does not.
TEST_F(CtaMiroWebActionsTest, TheWindowLimitAndItsMessage)
{
    settings->GetFileSetting().MultiBootMax = -1;
    EXPECT_FALSE(CtaMiroWebActions::AtWindowLimit(*settings, 99));
    settings->GetFileSetting().MultiBootMax = 2;
    EXPECT_FALSE(CtaMiroWebActions::AtWindowLimit(*settings, 1));
    EXPECT_TRUE(CtaMiroWebActions::AtWindowLimit(*settings, 2));
    EXPECT_EQ(CtaMiroWebActions::LimitMessage(1),
              "JE翻訳を実行するウィンドウをこれ以上開くことができません。\n作業中のJEウィンドウを閉じて、再度翻訳を実行して下さい。");
}
