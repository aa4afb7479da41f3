// The find commands and the models of the find, replace and unknown-word dialogs over a real pair
// editor on a fake window, and the text and colour helpers they share with the bookmarks.
#include "FindHarness.h"

#include "FakeInstallation.h"
#include "modules/cmd/CcmdFind.h"
#include "modules/cmd/CfindReplaceModel.h"
#include "modules/cmd/CfindTextModel.h"
#include "modules/cmd/CfindUnknownWordModel.h"
#include "modules/data/FindText.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// Text, colour and placement helpers are checked with tables of cases; the dialog models are run
// without windows, with their public fields standing in for the controls. The find strings and
// mode live in one state per kind of view, reached through CcmdFindState::Of. A model's search
// stores its strings there, the next and previous commands read them, and the settings save and
// restore them. The unknown-word model gets a scripted search instead, so its order of words is
// fixed by the test.
std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> lines;
    SplitLines(text, lines);
    return lines;
}

TEST(FindText, SplitLinesAndJoinLines)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // A line ends at "\n" with an optional "\r" before it; a lone "\r" stays in the text. A break
    // at the very end opens no further line, so "x\n\n" gives "x" and one empty line, and an empty
    // text still gives one empty line.
    const Case cases[] = {
        {"a\r\nb\n", {"a", "b"}}, {"abc", {"abc"}},       {"", {""}},          {"\nx", {"", "x"}},
        {"a\n\nb", {"a", "", "b"}}, {"a\rb\r\n", {"a\rb"}}, {"\r\n", {""}},      {"x\n\n", {"x", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(split(c.text), c.lines) << c.text;
    // SplitLines appends and answers the size.
    std::vector<std::string> lines{"old"};
    // The answer is the size of the whole list: one old line and two new ones make 3.
    EXPECT_EQ(SplitLines("p\nq", lines), 3u);

    std::string text = "kept";
    // An empty list leaves the target as it was. Otherwise the target is replaced, not extended,
    // and no break follows the last line.
    EXPECT_EQ(JoinLines({}, text), 0u);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(JoinLines({"a", "", "b"}, text), 3u);
    EXPECT_EQ(text, "a\r\n\r\nb");
}

TEST(FindText, ParseAndFormatRGB)
{
    struct Case {
        const char* text;
        uint32_t colour;
    };
    // Red sits in the lowest byte, so "0,128,255" becomes 0xFF8000. Each part keeps only its low 8
    // bits, 300 giving 300 - 256 = 44, and a text with fewer than three numbers gives 0.
    for (const Case& c : {Case{"255,0,0", 0x0000FF}, Case{"255,0", 0}, Case{" 1, 2, 3", 0x030201}, Case{"300,0,0", 44},
                          Case{"red", 0}, Case{"", 0}, Case{"0,128,255", 0xFF8000}})
        EXPECT_EQ(ParseRGB(c.text), c.colour) << c.text;
    // Read from the low end, 0x01, 0x80 and 0xFF give 1, 128 and 255. The top byte is ignored, as
    // the second check shows.
    EXPECT_EQ(FormatRGB(0x00FF8001), "1,128,255");
    EXPECT_EQ(FormatRGB(0xFF000000), "0,0,0");
}

TEST(FindText, PlacementInsideAndOutsideTheDesktop)
{
    const DfindRect desktop{0, 0, 1920, 1080};
    struct Case {
        DfindRect view;
        int16_t side;
        bool moves;
        int32_t x, y;
    };
    // With an offset of 50, side 1 gives 200 - 50 = 150 and 300 - 50 = 250, and side 0 gives 1200
    // / 2 = 600. The refused cases come out at 20 - 50 = -30 on the left and 30 - 50 = -20 at the
    // top.
    const Case cases[] = {
        {{200, 300, 1200, 900}, 1, true, 150, 250},   // translation side: top-left less the offset
        {{200, 300, 1200, 900}, 0, true, 600, 250},   // original side: half the right edge
        {{20, 300, 1200, 900}, 1, false, 0, 0},       // the left edge would leave the desktop
        {{200, 30, 1200, 900}, 0, false, 0, 0},       // so would the top
        {{200, 300, 3600, 900}, 0, false, 0, 0},      // and the right: 1800 + 400 > 1920
    };
    for (const Case& c : cases) {
        int32_t x = -1, y = -1;
        EXPECT_EQ(PlaceSearchDialog(c.view, 400, 300, desktop, c.side, 50, x, y), c.moves) << c.view.left;
        // A refused placement must leave x and y alone, so they are expected to keep the -1 set
        // above.
        const std::pair<int32_t, int32_t> where = c.moves ? std::pair{c.x, c.y} : std::pair{-1, -1};
        EXPECT_EQ((std::pair{x, y}), where);
    }
}

class FindWithSettings : public FakeInstallation {
protected:
    void SetUp() override
    {
        // The base has to prepare the installation first, because the settings are read from its
        // program folder.
        FakeInstallation::SetUp();
        param = std::make_unique<CdataAppParam>(programFolder());
        ASSERT_TRUE(param->Init());
    }
    std::unique_ptr<CdataAppParam> param;
};

TEST_F(FindWithSettings, StoredBookmarkColoursReadBackUnchanged)
{
    // The shipped defaults write "255, 0, 0" with blanks and "0,0,255" without.
    const std::vector<DbookmarkCategory> shipped = param->GetBookmarkCategories();
    ASSERT_EQ(shipped.size(), 2u);
    EXPECT_EQ(shipped[0].color, 0x0000FFu);
    EXPECT_EQ(shipped[1].color, 0xFF0000u);
    // The three colour bytes differ, so swapping any two of them on the way out or back would
    // show.
    param->SetBookmarkCategories({{"a", 0x00FF8001}, {"b", 0}});
    param->SaveBookmarkEnvSetting(nullptr);
    // Emptying the list between saving and loading makes sure the values compared below come from
    // the store and not from memory.
    param->SetBookmarkCategories({});
    param->LoadBookmarkEnvSetting(nullptr);
    EXPECT_EQ(param->GetBookmarkCategories(), (std::vector<DbookmarkCategory>{{"a", 0x00FF8001}, {"b", 0}}));
}

TEST(CfindTextModel, ModeWordOfEachBox)
{
    struct Case {
        bool html, matchCase, regExp, down, whole;
        uint16_t mode;
    };
    // The word is a sum of bits: 0x02 down, 0x04 match case, 0x10 regular expression, 0x20 whole
    // word, and 0x08 present in every case. The last row is 0x08 + 0x04 + 0x02 + 0x20 = 0x2E.
    const Case cases[] = {
        {false, false, false, false, false, 0x08}, {false, true, false, false, false, 0x0C},
        {false, false, true, true, false, 0x1A},   {false, false, false, true, false, 0x0A},
        {true, false, false, false, true, 0x28},   {true, true, false, true, true, 0x2E},
    };
    for (const Case& c : cases) {
        CfindTextModel model(c.html);
        model.m_bMatchCase = c.matchCase;
        model.m_bRegExp = c.regExp;
        model.m_bDown = c.down;
        model.m_bWholeWord = c.whole;
        EXPECT_EQ(model.GetMode(), c.mode);
    }
}

TEST(CfindTextModel, OpeningFromTheModeAndTheRegularExpressionRule)
{
    FindRig f;
    CcmdFindState::Of(0).SetStrings({"old", "older"});
    CfindTextModel model;
    // 0x14 is match case and regular expression without the down bit, so the down direction found
    // below comes from the regular expression rule and not from the mode.
    model.SetFindData("", 0x14, 1);
    model.Init(0);
    EXPECT_TRUE(model.m_bMatchCase);
    EXPECT_TRUE(model.m_bRegExp);
    // Regular expressions search down only: the direction buttons are off.
    EXPECT_TRUE(model.m_bDown);
    EXPECT_FALSE(model.DirectionEnabled());
    // There is no text to look for yet. The previous strings are only offered and do not fill the
    // search box of this dialog.
    EXPECT_FALSE(model.CanSearch());
    EXPECT_EQ(model.PreviousText(), "old\r\nolder");
    model.ClickRegExp(false);
    EXPECT_TRUE(model.DirectionEnabled());
    EXPECT_STREQ(model.CancelLabel(), "キャンセル");
    // The web-search view's dialog keeps both directions and reads whole words instead.
    CfindTextModel html(true);
    // 0x30 carries both the regular expression and the whole-word bit; this dialog drops the first
    // and takes the second.
    html.SetFindData("x", 0x30, -1);
    html.Init(2);
    EXPECT_FALSE(html.m_bRegExp);
    EXPECT_TRUE(html.m_bWholeWord);
    EXPECT_TRUE(html.DirectionEnabled());
}

TEST(CcmdFind, NextAndPreviousKeepTheirOwnDirection)
{
    CmsgScopedRecorder rec;
    FindRig f;
    // The words start at offsets 0, 4, 8, 12 and 16, and the selections expected below follow from
    // that. The caret at 9 stands inside the second "abc", which therefore does not lie wholly
    // before it.
    f.rig.Fill({{"abc xyz abc xyz abc", ""}});
    f.Caret(1, 9);
    CfindTextModel up;
    // Each line of the text is a search string of its own, and a search stops at whichever is
    // nearest.
    up.SetFindData("abc\r\nxyz", 0x0A, 0);
    up.Init(f.Kind());
    up.m_bDown = false;
    // Up from offset 9: the nearer of the two strings before the caret, "xyz" at 4.
    EXPECT_GT(up.FindNext(f.rig.edit, f.Kind()), 0);
    EXPECT_EQ(f.Selection(), (std::vector<int32_t>{1, 4, 7}));
    EXPECT_STREQ(up.CancelLabel(), "閉じる");
    EXPECT_EQ(CcmdFindState::Of(f.Kind()).GetMode() & 0x02, 0);
    // F3 after a search up still searches down.
    CcmdFindFactory factory(&f.frame.link);
    // The command continues from the selection at 4 to 7, so the next hit of either string is
    // "abc" at 8.
    factory.Execute(36005, nullptr);
    EXPECT_EQ(f.Selection(), (std::vector<int32_t>{1, 8, 11}));
    // Shift+F3 after a search down searches up.
    CfindTextModel down;
    // This search replaces the stored strings with "xyz" alone. That is why the command after it
    // goes from 12 back to 4 and passes over the "abc" at 8.
    down.SetFindData("xyz", 0x0A, 0);
    down.Init(f.Kind());
    EXPECT_GT(down.FindNext(f.rig.edit, f.Kind()), 0);
    EXPECT_EQ(f.Selection(), (std::vector<int32_t>{1, 12, 15}));
    factory.Execute(36006, nullptr);
    EXPECT_EQ(f.Selection(), (std::vector<int32_t>{1, 4, 7}));
}

TEST(CcmdFind, EmptyHistoryFindsNothing)
{
    CmsgScopedRecorder rec;
    FindRig f;
    f.rig.Fill({{"abc", ""}});
    // The editor holds a string that would be found. The command must overwrite it with the empty
    // stored list before searching, or "abc" would be selected.
    f.rig.edit.GetFindList() = {"abc"};
    CcmdFindFactory(&f.frame.link).Execute(36005, nullptr);
    EXPECT_TRUE(f.rig.edit.GetFindList().empty());
    EXPECT_EQ(f.rig.edit.GetSelKind(), 0);
}

TEST(CcmdFind, DialogJumpAndGoToTargetCommands)
{
    CmsgScopedRecorder rec;
    FindRig f;
    f.rig.Fill({{"one", ""}, {"two", ""}, {"three", ""}});
    CcmdFindFactory factory(&f.frame.link);
    factory.Execute(36004, nullptr);
    factory.Execute(36129, nullptr);
    factory.Execute(36007, nullptr);
    // An unknown id is ignored: it adds no call to the list compared below.
    factory.Execute(36999, nullptr);
    EXPECT_EQ(f.frame.view.calls, (std::vector<std::string>{"find dialog", "jump dialog", "focus"}));
    // The saved position differs from where the caret is, so only the go-to-target command can
    // bring it to sentence 3, offset 2.
    f.rig.edit.SetSavedPos(3, 2);
    factory.Execute(36155, nullptr);
    int32_t s, o, sub;
    int16_t side;
    f.rig.edit.GetCaretPos(s, o, sub, side);
    EXPECT_EQ((std::pair{s, o}), (std::pair{3, 2}));
    // A print preview has no edit control: nothing happens.
    f.frame.view.printPreview = true;
    f.frame.view.calls.clear();
    factory.Execute(36004, nullptr);
    factory.Execute(36007, nullptr);
    EXPECT_TRUE(f.frame.view.calls.empty());
}

TEST_F(FindWithSettings, WebSearchTakesTheSelectionElseTheTrimmedKeywordBox)
{
    CmsgScopedRecorder rec;
    struct Case {
        const char* name;
        bool select;
        std::string box;
        std::vector<std::string> calls;
    };
    // The three bytes after "box" are one full-width blank in UTF-8, so trimming has to know that
    // character as well as the plain space.
    const Case cases[] = {
        {"selection wins over the box", true, "box", {"file 36203 hello"}},
        {"box without a selection, trimmed", false, "  box\xE3\x80\x80", {"file 36203 box"}},
        {"empty box, no selection", false, "", {}},
        {"blank box", false, "   ", {}},
    };
    for (const Case& c : cases) {
        // A new rig for each case keeps the recorded calls and added keywords of one case out of
        // the next.
        FindRig f;
        f.app.settings = param.get();
        f.rig.Fill({{"hello world", ""}});
        if (c.select)
            f.rig.edit.SelectRange(1, 0, 0, 1, 5, 0, 2);
        f.app.keywordBox = c.box;
        CcmdFindFactory(&f.frame.link).Execute(36211, nullptr);
        EXPECT_EQ(f.frame.view.calls, c.calls) << c.name;
        // One keyword is added for each search that was run, and none when there was nothing to
        // search for.
        EXPECT_EQ(f.app.added.size(), c.calls.size()) << c.name;
    }
}

TEST_F(FindWithSettings, FindStateSurvivesCloseAndReopen)
{
    FindRig f;
    CcmdFindState::Of(1).SetStrings({"東京", "abc"});
    CcmdFindState::Of(1).SetMode(0x1F);
    CcmdFindState::Of(1).Save(*param, 1);
    // The state in memory is overwritten before loading, so what is found afterwards can only have
    // come from the settings.
    CcmdFindState::Of(1).SetStrings({});
    CcmdFindState::Of(1).SetMode(0x0A);
    CcmdFindState::Of(1).Load(*param, 1);
    EXPECT_EQ(CcmdFindState::Of(1).GetStrings(), (std::vector<std::string>{"東京", "abc"}));
    // The replace bit belongs to one operation and is not kept.
    EXPECT_EQ(CcmdFindState::Of(1).GetMode(), 0x1E);
    // The editor keeps its own copy of the strings and the mode, and this call is what passes them
    // on.
    CcmdFindState::Of(1).CopyTo(f.rig.edit);
    EXPECT_EQ(f.rig.edit.GetFindList().size(), 2u);
    EXPECT_EQ(f.rig.edit.GetFindOptions(), 0x1E);
    // The other kinds are apart.
    EXPECT_TRUE(CcmdFindState::Of(0).GetStrings().empty());
}

TEST_F(FindWithSettings, ReplaceHistoryKeepsAtMostTwenty)
{
    CfindReplaceModel closing;
    // Of r0 to r24 the first twenty are kept, so the last stored key is rstr19 with "r19", and
    // rstr20 answers with the default given to the call.
    for (int i = 0; i < 25; ++i)
        closing.m_history.push_back("r" + std::to_string(i));
    closing.Close(nullptr, param.get());
    int count = 0;
    param->GetDialogInt("Replace", "rcnt", count, 0);
    EXPECT_EQ(count, 20);
    std::string last;
    param->GetDialogString("Replace", "rstr19", last, "");
    EXPECT_EQ(last, "r19");
    param->GetDialogString("Replace", "rstr20", last, "none");
    EXPECT_EQ(last, "none");

    // A count far beyond what was stored reads 20 entries, no more.
    for (int i = 20; i < 25; ++i)
        param->SetDialogString("Replace", "rstr" + std::to_string(i), "extra");
    // The entries 20 to 24 written above do exist, so only a limit on the count keeps them out.
    // Trusting the stored number would also mean a million reads.
    param->SetDialogInt("Replace", "rcnt", 1000000);
    CfindReplaceModel opening;
    opening.SetFindData("x", nullptr, 0x0A, 0);
    opening.Init(param.get(), 0);
    EXPECT_EQ(opening.m_history.size(), 20u);
    EXPECT_EQ(opening.m_history.back(), "r19");
}

TEST(CfindReplaceModel, ReplaceOneAllAndNone)
{
    CmsgScopedRecorder rec;
    FindRig f;
    f.rig.Fill({{"a cat and a cat", ""}, {"no", ""}, {"cat", ""}});
    f.rig.edit.SetFindDialogOpen(true);
    // Filling the rig may mark the document, so the mark is cleared to let the check after the
    // replacement stand for that replacement alone.
    f.rig.doc->ClearModified();
    CfindReplaceModel model;
    model.SetFindData("cat", nullptr, 0x0A, 0);
    model.Init(nullptr, f.Kind());
    // The full-width replacement "ＤＯＧ" is made half-width before use.
    model.m_replace = "\x82\x63\x82\x6E\x82\x66";
    // The search has to come first: it selects the "cat" that Replace then changes.
    EXPECT_GT(model.FindNext(f.rig.edit, f.Kind()), 0);
    model.Replace(f.rig.edit, f.Kind());
    EXPECT_EQ(f.rig.Org(1), "a DOG and a cat");
    // The history keeps the converted half-width text, not what was typed.
    EXPECT_EQ(model.m_history, (std::vector<std::string>{"DOG"}));
    // One replacement leaves the document modified: the edit operation marks it.
    EXPECT_NE(f.rig.doc->IsModified(), 0);
    // Two are left, the second "cat" of sentence 1 and the one in sentence 3. The total over both
    // operations is then 1 + 2 = 3.
    EXPECT_EQ(model.ReplaceAll(f.rig.edit, f.Kind()), 2);
    EXPECT_EQ(f.rig.Org(1), "a DOG and a DOG");
    EXPECT_EQ(f.rig.Org(3), "DOG");
    EXPECT_EQ(rec->Shown().back().text, "2 箇所置換しました。");
    EXPECT_EQ(model.GetReplaced(), 3);
    // Nothing left to replace.
    EXPECT_EQ(model.ReplaceAll(f.rig.edit, f.Kind()), 0);
    EXPECT_EQ(rec->Shown().back().text, "置換できませんでした。");
    f.rig.doc->ClearModified();
    // The modified mark was just cleared, so finding it set again shows that closing sets it
    // itself after replacements were made.
    model.Close(&f.rig.edit, nullptr);
    EXPECT_NE(f.rig.doc->IsModified(), 0);
}

TEST(CfindReplaceModel, AnEmptySearchTextStartsWithThePreviousStrings)
{
    FindRig f;
    CcmdFindState::Of(f.Kind()).SetStrings({"one", "two"});
    CfindReplaceModel empty;
    // With no search text the replacement handed in is dropped too; it is used only together with
    // a text, as the second model shows.
    empty.SetFindData("", "ignored", 0x14, 0);
    empty.Init(nullptr, f.Kind());
    EXPECT_EQ(empty.m_text, "one\r\ntwo");
    EXPECT_TRUE(empty.CanSearch());
    EXPECT_TRUE(empty.m_bMatchCase);
    EXPECT_TRUE(empty.m_bRegExp);
    EXPECT_EQ(empty.m_replace, "");
    CfindReplaceModel given;
    given.SetFindData("x", "given", 0x0A, 0);
    given.Init(nullptr, f.Kind());
    EXPECT_EQ(given.m_replace, "given");
}

// An unknown-word search that finds the scripted words one after the other.
class ScriptedSearch : public IfindUnknownWordSearch {
public:
    // Each hit moves one sentence on and puts the position just behind the word. When the script
    // is used up the answer is 0 and the arguments stay untouched.
    int16_t FindNext(int32_t& sentence, int32_t& position, std::string& word) override
    {
        if (words.empty())
            return 0;
        word = words.front();
        words.pop_front();
        ++sentence;
        position = static_cast<int32_t>(word.size());
        return 1;
    }
    void End() override { ++ends; }
    int16_t Replace(const std::string& word, const std::string& replacement) override
    {
        replaced.push_back(word + ">" + replacement);
        return 2;
    }
    std::deque<std::string> words;
    std::vector<std::string> replaced;
    int ends = 0;
};

// The word shown at the start counts as the first, so the list is what a user would see from
// opening the dialog to the end of the search.
std::vector<std::string> walk(CfindUnknownWordModel& model)
{
    std::vector<std::string> shown{model.m_word};
    while (model.FindNext())
        shown.push_back(model.m_word);
    return shown;
}

TEST(CfindUnknownWordModel, RepeatedWordsShownOnceOrEachTime)
{
    for (const bool skip : {true, false}) {
        ScriptedSearch search;
        search.words = {"bar", "foo", "baz", "bar"};
        CfindUnknownWordModel model(search, {});
        model.m_bSkipRepeated = skip;
        model.SetWord("foo", "foo", 1, 3);
        // From "foo" the script gives bar, foo, baz, bar. Skipping drops the second "foo",
        // although that word came from SetWord and not from the search, and the second "bar".
        const std::vector<std::string> expected =
            skip ? std::vector<std::string>{"foo", "bar", "baz"} : std::vector<std::string>{"foo", "bar", "foo", "baz", "bar"};
        EXPECT_EQ(walk(model), expected) << skip;
        // Running out of words ends the search exactly once, whichever way repeats are handled.
        EXPECT_EQ(search.ends, 1);
    }
}

TEST(CfindUnknownWordModel, ReplaceRemembersAndRegisterReachesTheFactory)
{
    ScriptedSearch search;
    search.words = {"foo", "bar"};
    std::vector<std::pair<int, std::string>> commands;
    CfindUnknownWordModel model(search, [&](int id, DcmdParam& param) {
        commands.emplace_back(id, param.Pointer<const char>(6));
        EXPECT_EQ(param[10], 0);
    });
    model.SetWord("foo", "foo", 1, 3);
    // The replacement equal to the word cannot be used.
    EXPECT_FALSE(model.CanReplace());
    EXPECT_TRUE(model.CanSearch());
    model.RegisterWord();
    EXPECT_EQ(commands, (std::vector<std::pair<int, std::string>>{{36035, "foo"}}));
    model.m_replacement = "fooo";
    EXPECT_TRUE(model.CanReplace());
    // Replace also moves on to the next word, which takes "foo" from the script and leaves only
    // "bar" for the search below.
    EXPECT_TRUE(model.Replace());
    EXPECT_EQ(search.replaced, (std::vector<std::string>{"foo>fooo"}));
    // The next "foo" is shown again with the replacement given before.
    EXPECT_EQ(model.m_word, "foo");
    EXPECT_EQ(model.m_replacement, "fooo");
    EXPECT_TRUE(model.FindNext());
    // No replacement was given for "bar", so the box falls back to the word itself and replacing
    // is off again.
    EXPECT_EQ(model.m_replacement, "bar");
    EXPECT_FALSE(model.CanReplace());
    EXPECT_FALSE(model.FindNext());
    // A model that was never given a word has nothing to search from.
    CfindUnknownWordModel none(search, {});
    EXPECT_FALSE(none.CanSearch());
}

}  // namespace
