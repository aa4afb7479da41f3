/*
 * Runs whole grammar checks through DuckCheckText against scripted checker answers and compares
 * what the client did with them. A test queues Sentence answers in script(), queues user actions
 * for the dialog and calls Check on a RecordingHost. The results are then read from the host's
 * text and log, from the shown dialogs and from the messages. An answer with a taken length of 0
 * covers the rest of the text, which is why tests with a single sentence leave it at 0.
 */
#include "DuckScripted.h"
#include "Sjis.h"

using namespace duckscript;
using Strings = std::vector<std::string>;

namespace {

class DuckCheck : public Fixture {
protected:
    void SetUp() override
    {
        // Must come first: it replaces the Script and installs the scripted operations that Open
        // then calls. Texts set before it would be lost.
        Fixture::SetUp();
        ASSERT_EQ(Open(), 0);
        script().texts[6] = Sjis("{%s} はメイン辞書にもユーザー辞書にも登録されていません。");
        // Drops the Ginit and Gdesc entries of the start, so a test sees just the calls of its own
        // check.
        script().log.clear();
    }
};

}  // namespace

TEST_F(DuckCheck, HostOffsetsFollowLineEndsAndTrailingSpaces)
{
    struct Case {
        std::string text;
        std::vector<int> taken;
        Strings selects;
    };
    // The taken lengths include line ends and trailing spaces, but the selections leave them out.
    // In the second case the first sentence takes 6 characters, "One." plus CR and LF, so 0..4 is
    // selected and the next sentence starts at 6. A text of blanks alone gives the empty selection
    // 0..0. Each check ends with the caret behind the last character, counted in the host's own
    // line ends.
    const std::vector<Case> cases = {
        {"One. Two.", {5, 4}, {"select 0..4", "select 5..9", "setsel -1 0", "setsel 9 9"}},
        {"One.\r\nTwo.\r\n", {6, 6}, {"select 0..4", "select 6..10", "setsel -1 0", "setsel 12 12"}},
        {"One.\nTwo.  \n", {5, 7}, {"select 0..4", "select 5..9", "setsel -1 0", "setsel 12 12"}},
        {" \r\n  ", {5}, {"select 0..0", "setsel -1 0", "setsel 5 5"}},
    };
    for (const Case& c : cases) {
        for (int taken : c.taken)
            script().sentences.push_back({1, taken, {}});
        RecordingHost host(c.text);
        EXPECT_EQ(Check(host), 0);
        EXPECT_EQ(host.log, c.selects) << c.text;
        // An answer left over here would be given to the next case.
        script().sentences.clear();
    }
}

TEST_F(DuckCheck, ReplaceSendsTheWholeSentenceSelectsItsNewLengthAndChecksItAgain)
{
    GcError spelling = Error(3, 7);
    // Kind 3 makes the finding a spelling error whose word can go to the personal dictionary. It
    // has no replacements of its own, so the candidates come from the scripted alternatives.
    spelling.kind = 3;
    spelling.word = 1;
    script().sentences.push_back({0, 0, {spelling}});
    RecordingHost host("We recieve it. Next.");
    // "We recieve it. " is 15 characters with its space, while the host is told to select and
    // replace 0..14, without it.
    script().sentences.front().taken = 15;
    script().sentences.push_back({1, 5, {}});
    actions = {"replace"};
    EXPECT_EQ(Check(host), 0);
    EXPECT_EQ(host.text, "We receive it. Next.");
    EXPECT_EQ(host.log, (Strings{"select 0..14", "replace 0..14 We receive it.", "select 0..14", "select 15..20",
                                 "setsel -1 0", "setsel 20 20"}));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].selected, "recieve");
    EXPECT_EQ(shown[0].candidates, (Strings{"receive", "relieve"}));
    // Not the scripted text word for word: the braces around %s are quotes here and the
    // dictionaries are named differently.
    EXPECT_EQ(shown[0].message, "'%s' は英文チェック用辞書に登録されていません。");
    EXPECT_TRUE(shown[0].replaceEnabled);
    EXPECT_TRUE(shown[0].ignoreEnabled);
    EXPECT_FALSE(shown[0].deleteEnabled);
    EXPECT_EQ(spelling.decision, 0) << "the record given was a copy";
    const Strings checks = [] {
        Strings out;
        for (const auto& line : script().log)
            if (line.rfind("GCS", 0) == 0)
                out.push_back(line);
        return out;
    }();
    // Mode 193 is 65 + 128: the corrected sentence goes to the checker again with the re-check bit
    // added. The following sentence starts at 15 with mode 1.
    EXPECT_EQ(checks, (Strings{"GCS 65 @0 We recieve it. Next.", "GCS 193 @0 We receive it.", "GCS 1 @15 Next."}));
}

TEST_F(DuckCheck, DeleteRemovesTheSpanAndALongerHandEditReachesTheHostWhole)
{
    GcError doubled = Error(3, 3);
    doubled.deletes = 1;
    // The deleted span is wider than the finding's own start suggests: 2 and 3 cover " we" with
    // the space before it, so "We we go." becomes "We go." without a double space.
    doubled.deleteStart = 2;
    doubled.deleteLength = 3;
    script().sentences.push_back({0, 0, {doubled}});
    // Each re-check reports the finding again, so the dialog reopens after the deletion and the
    // second action gets its turn. Later openings find no action and skip, hence the "at least 2"
    // below.
    script().recheck = {0, 0, {doubled}};
    // 5000 characters, far more than the sentence had, to show that no fixed length limits a hand
    // edit on its way to the host.
    const std::string longer(5000, 'x');
    actions = {"delete", "edit:" + longer + " then replace"};
    RecordingHost host("We we go.");
    EXPECT_EQ(Check(host), 0);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0].selected, " we");
    EXPECT_TRUE(shown[0].deleteEnabled);
    EXPECT_EQ(shown[1].text, "We go.");
    EXPECT_EQ(host.text, longer) << "no byte of the hand edit is cut";
}

TEST_F(DuckCheck, SkipAfterAHandEditReopensOnTheSentenceAsItWas)
{
    script().sentences.push_back({0, 0, {Error(0, 2, {"An"})}});
    // Skipping after an edit throws the edit away and shows the same finding once more; the second
    // skip, with nothing edited, moves on.
    actions = {"edit:Xx go. then skip", "skip"};
    RecordingHost host("Aa go.");
    EXPECT_EQ(Check(host), 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, "Aa go.");
    EXPECT_EQ(shown[1].selected, "Aa");
    EXPECT_EQ(host.text, "Aa go.") << "nothing reached the host";
}

TEST_F(DuckCheck, StopEndsTheCheckAndClearsTheHostSelection)
{
    script().sentences.push_back({0, 5, {Error(0, 3, {"Two"})}});
    script().sentences.push_back({0, 5, {Error(0, 3, {"Six"})}});
    actions = {"stop"};
    RecordingHost host("One. Two.");
    // Stopping gives -106 and raises the cancelled flag. The second sentence is never selected,
    // and the empty selection 0..0 replaces the first.
    EXPECT_EQ(Check(host), -106);
    EXPECT_EQ(DuckCheckCancelled(), 1);
    EXPECT_EQ(host.log, (Strings{"select 0..4", "select 0..0"}));
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(DuckCheck, SkipSentenceLeavesTheRestOfItsFindings)
{
    // Two findings in one sentence: a plain skip would bring up the second, but skipping the
    // sentence leaves a single opening.
    script().sentences.push_back({0, 0, {Error(0, 1, {"x"}), Error(2, 1, {"y"})}});
    actions = {"skip sentence"};
    RecordingHost host("a b.");
    EXPECT_EQ(Check(host), 0);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(DuckCheck, CombinedErrorsShowTheirGroupsAndReplaceTheChosenOne)
{
    GcError either = Error(0, 6, {"Neither"});
    // next and alternative are indexes into the sentence's records. Each record names itself as
    // next, so each group has one member, and alternative 1 leads from the first group to the
    // second.
    either.next = 0;
    either.alternative = 1;
    GcError nor = Error(10, 3, {"or"});
    nor.next = 1;
    script().sentences.push_back({0, 0, {either, nor}});
    script().texts[2] = "Use {%s} with nor.";
    script().closing = "Pairs.";
    // Group 1 is the finding at 10 to 13, so "nor" turns into "or" although the dialog opened with
    // "Either" selected.
    actions = {"group:1 then replace"};
    RecordingHost host("Either he nor she.");
    EXPECT_EQ(Check(host), 0);
    ASSERT_EQ(shown.size(), 1u) << "both errors belong to the one dialog";
    EXPECT_EQ(shown[0].groups, (Strings{"Use '%s' with nor.  Pairs. [Neither]", "Use '%s' with nor.  Pairs. [or]"}));
    EXPECT_EQ(shown[0].selected, "Either");
    EXPECT_EQ(host.text, "Either he or she.");
}

TEST_F(DuckCheck, AGroupChainOutsideTheRecordsEndsWithinThem)
{
    GcError a = Error(0, 1, {"x"});
    a.next = 1;
    GcError b = Error(2, 1, {"y"});
    // The chain runs from record 0 to record 1 and must end there, since 77 is no record. Both
    // findings form one group, with their texts joined and the names x and y listed together.
    b.next = 77;  // outside the records
    b.alternative = 1;
    script().sentences.push_back({0, 0, {a, b}});
    script().texts[2] = "m";
    RecordingHost host("a b.");
    EXPECT_EQ(Check(host), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].groups, (Strings{"mまた、m [x / y]"}));
}

TEST_F(DuckCheck, SpellingAlternativesByTheirAnswers)
{
    struct Case {
        int first, personal, finish;
        Strings candidates;
        bool enabled;
    };
    // Candidates appear when either the first or the personal lookup answers 704, even if the
    // finishing call answers 703. With 0 throughout, the list holds one empty entry, and both the
    // list and the replace button are disabled.
    const std::vector<Case> cases = {
        {704, 704, 704, {"receive", "relieve"}, true},
        {0, 704, 703, {"receive", "relieve"}, true},
        {0, 0, 0, {""}, false},
    };
    for (const Case& c : cases) {
        GcError e = Error(0, 7);
        e.kind = 1;
        script().sentences = {{0, 0, {e}}};
        script().alternativesFirst = c.first;
        script().alternativesPersonal = c.personal;
        script().alternativesFinish = c.finish;
        // The fixture collects openings for the whole test, so they are cleared for each case.
        shown.clear();
        RecordingHost host("recieve");
        EXPECT_EQ(Check(host), 0);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].candidates, c.candidates) << c.first;
        EXPECT_EQ(shown[0].listEnabled, c.enabled);
        EXPECT_EQ(shown[0].replaceEnabled, c.enabled);
        EXPECT_FALSE(shown[0].ignoreEnabled) << "not a word for the personal dictionary";
    }
}

TEST_F(DuckCheck, IgnoreAddsTheWordOrSaysWhyNot)
{
    struct Case {
        int open, add;
        Strings messages;
        Strings added;
    };
    // A failing add still lists the word under added, because the script records it before
    // returning its code. When the open fails, the word is never handed over. In each case the
    // check itself goes on and returns 0.
    const std::vector<Case> cases = {
        {0, 0, {}, {"Brennic"}},
        {0, 2, {"個人用辞書への単語の追加中にエラーが発生しました"}, {"Brennic"}},
        {1, 0, {"Insufficient memory to initialize Personal Dictionary"}, {}},
        {-16, 0, {"Personal Dictionary Not Implemented."}, {}},
        {2, 0, {"Unable to initialize Personal Dictionary"}, {}},
    };
    for (const Case& c : cases) {
        // A new connection for each case, so that an already opened personal dictionary can't hide
        // the scripted open result.
        DuckEndGc();
        ASSERT_EQ(Open(), 0);
        GcError e = Error(0, 7);
        e.kind = 3;
        // The script stores the first word of the sentence at index 0, so this finding refers to
        // "Brennic".
        e.word = 0;
        script().sentences = {{0, 0, {e}}};
        script().personalOpen = c.open;
        script().personalAdd = c.add;
        script().added.clear();
        messages.clear();
        actions = {"ignore"};
        RecordingHost host("Brennic");
        EXPECT_EQ(Check(host), 0);
        EXPECT_EQ(messages, c.messages) << c.open << " " << c.add;
        EXPECT_EQ(script().added, c.added);
    }
}

TEST_F(DuckCheck, SentenceCodesAndTheirMessages)
{
    const struct {
        int code;
        int result;
        Strings messages;
    } cases[] = {
        {1, 0, {}},
        {2, 0, {"この文は多量のエラーを含んでいるので、処理できません。"}},
        {3, 0, {}},
        {-50, 0, {"この文はスキップします。"}},
        {-51, 0, {"この文に対して文法チェックをすることができませんでした。スペルチェックのみを行ないます。"}},
        {-52, 0, {"メモリが不足したため、この文の処理をスキップします。"}},
        {-7, -7, {"Return code -7 received from GCS()"}},
    };
    for (const auto& c : cases) {
        // The second answer tells whether the check went on: after -7 it is still queued, after
        // the other codes it has been used.
        script().sentences = {{c.code, 3, {}}, {1, 3, {}}};
        messages.clear();
        RecordingHost host("Ab.Cd.");
        EXPECT_EQ(Check(host), c.result) << c.code;
        EXPECT_EQ(messages, c.messages) << c.code;
        EXPECT_EQ(script().sentences.empty(), c.result == 0) << "the check goes on after " << c.code;
    }
    script().statsCode = -9;
    RecordingHost host("Ab.");
    EXPECT_EQ(Check(host), -9);
    // Of the two failing statistics codes, -9 becomes the result of the check while -16 is passed
    // over.
    script().statsCode = -16;
    EXPECT_EQ(Check(host), 0);
}

TEST_F(DuckCheck, AnInactiveRuleShowsNoDialogAndAFailedQueryEndsTheSentence)
{
    script().sentences = {{0, 0, {Error(0, 1, {"x"}), Error(2, 1, {"y"})}}};
    // State 1 with a query code of 0 marks the rule as inactive: both findings are dropped without
    // a message and the check runs to the end.
    script().state = 1;
    RecordingHost host("a b.");
    EXPECT_EQ(Check(host), 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(host.log.back(), "setsel 4 4");
    script().sentences = {{0, 0, {Error(0, 1, {"x"}), Error(2, 1, {"y"})}}};
    script().state = 0;
    script().profileCode = -3;
    EXPECT_EQ(Check(host), 0);
    EXPECT_TRUE(shown.empty());
    // One message for two findings: the failed query ends the sentence before the second one is
    // looked up.
    EXPECT_EQ(messages, Strings{"Gprofile() エラー : -3"});
}

TEST_F(DuckCheck, ASecondCheckDuringOneChangesNothing)
{
    script().sentences = {{0, 0, {Error(0, 1, {"x"})}}};
    RecordingHost host("a b.");
    RecordingHost other("c d.");
    // Starts at a value that neither a completed nor a refused check returns here, so a dialog
    // that never ran would be noticed.
    int nested = 1;
    // Replaces the fixture's dialog, so nothing is added to shown and this function has to close
    // the dialog itself.
    DuckGetUi().runDialog = [&](CduckCorrection& dialog) {
        nested = Check(other);
        dialog.Skip();
        return dialog.Closed();
    };
    EXPECT_EQ(Check(host), 0);
    EXPECT_EQ(nested, -102);
    EXPECT_TRUE(other.log.empty());
}

TEST_F(DuckCheck, AHostGoneDuringTheCheckEndsItAsAStop)
{
    script().sentences = {{1, 2, {}}, {1, 2, {}}, {1, 2, {}}};
    auto host = std::make_unique<RecordingHost>("a. b. c.");
    int commands = 0;
    host->onCommand = [&](unsigned) { ++commands; };
    // The host is destroyed from the pump, after its first command has returned. Doing it inside
    // onCommand would destroy the object while its own method is still running. Later pump calls
    // find the pointer empty and do nothing.
    pump = [&] {
        if (commands == 1)
            host.reset();
    };
    // The text is passed as a literal because the host's own copy disappears with the host. Three
    // answers were queued and two are left, so no further sentence was asked for.
    EXPECT_EQ(DuckCheckText(host.get(), 36103, 36104, "a. b. c.", 8, 0, 8, 1), -106);
    EXPECT_EQ(DuckCheckCancelled(), 1);
    EXPECT_EQ(commands, 1) << "nothing more was sent";
    EXPECT_EQ(script().sentences.size(), 2u);
}
