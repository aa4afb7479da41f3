// The edit commands over a real pair document: dispatch, clipboard, the special pastes, word
// finding, the equivalent and part-of-speech popups and choices, other interpretations and
// terminology, with a scripted engine access.
#include "EditHarness.h"

#include "modules/cmd/CcmdTrs.h"

#include "Sjis.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds one engine mark record from ranges given as start and length. The original's ranges come
// first and the translation's follow directly: {{0, 2}} and {{0, 4}} give counts 1 and 1, with {0,
// 2} at index 0 and {0, 4} at index 1.
DengineMarks Marks(std::vector<std::pair<int16_t, int16_t>> org, std::vector<std::pair<int16_t, int16_t>> trn)
{
    DengineMarks m;
    m.orgCount = static_cast<int16_t>(org.size());
    m.trnCount = static_cast<int16_t>(trn.size());
    // Runs on through both loops, which is what places the translation ranges after those of the
    // original.
    int i = 0;
    for (const auto& r : org) {
        m.ranges[i][0] = r.first;
        m.ranges[i++][1] = r.second;
    }
    for (const auto& r : trn) {
        m.ranges[i][0] = r.first;
        m.ranges[i++][1] = r.second;
    }
    return m;
}

// Makes entries named w0, w1 and so on, all from one dictionary. Tests pass an id of 0 for a word
// that is in no dictionary.
std::vector<DengineWordEntry> Entries(int count, int dictId = 5)
{
    std::vector<DengineWordEntry> list;
    for (int i = 0; i < count; ++i)
        list.push_back({"w" + std::to_string(i), dictId});
    return list;
}

// A word of the translation side is current, as 36002 leaves it.
void TakeWord(EditRig& f, int32_t sentence = 1)
{
    // The sentence data has to be stored before the command runs: 36002 refuses a sentence without
    // it, with message 40210, and would leave no current word.
    f.StoreData(sentence);
    f.frame.engine.marks = Marks({{0, 2}}, {{0, 4}});
    f.Caret(sentence, 0, 0);
    f.Run(36002);
}

TEST(CcmdEditDispatch, FocusFollowsEveryCommandButTheHover)
{
    EditRig f;
    f.rig.Fill({{"abc", "xyz"}});
    for (int id : {57643, 57644, 36229, 36108, 12345})
        f.Run(id);
    // One step for each of the five commands above, 12345 included. The hover command that follows
    // must leave the count as it is.
    EXPECT_EQ(f.frame.view.focus, 5);
    f.Run(36157, {{0, 0}, {2, 1}, {3, 0}});
    EXPECT_EQ(f.frame.view.focus, 5);
}

TEST(CcmdEditDispatch, NumberedBookmarksChangeNothing)
{
    EditRig f;
    f.rig.Fill({{"abc", "xyz"}, {"def", "uvw"}});
    // Eight commands, each passed its own number from 0 to 7.
    for (int id = 36229; id <= 36236; ++id)
        f.Run(id, {{2, id - 36229}});
    // Joined with a bitwise or, so the result is 0 only if neither sentence has a bookmark bit.
    EXPECT_EQ(f.rig.doc->GetBookmarkBits(1, 1) | f.rig.doc->GetBookmarkBits(2, 1), 0u);
    EXPECT_TRUE(f.Ids().empty());
    EXPECT_EQ(f.rig.Org(1), "abc");
}

TEST(CcmdEditDispatch, HoverKeepsEngineErrorsQuietAndThenShowsThemAgain)
{
    EditRig f;
    f.rig.Fill({{"abc", "xyz"}});
    f.StoreData(1);
    // The code stays set for the whole test, so the hover and 36002 meet the same failure and
    // differ only in whether they report it.
    f.frame.engine.codes[EengineRequest::kGiveEquivData] = -1500;
    f.Run(36157, {{0, 0}, {2, 1}, {3, 0}});
    EXPECT_TRUE(f.Ids().empty());
    f.Caret(1, 0, 0);
    // A message here shows that the quiet state ended with the hover command and did not spread to
    // later ones.
    f.Run(36002);
    EXPECT_FALSE(f.Ids().empty()) << "36002 reports the same failure";
}

TEST(CcmdEditClipboard, MessagesOfCopyCutAndPaste)
{
    EditRig f;
    f.rig.Fill({{"abcdef", "xyz"}});
    f.Run(57637);  // nothing on the clipboard
    EXPECT_EQ(f.Ids().back(), 40067u);
    f.rig.edit.SelectRange(1, 0, 0, 1, 3, 0, 0);
    f.Run(57634);
    EXPECT_EQ(f.Ids().back(), 40062u);
    EXPECT_EQ(f.rig.board.m_text, "abc");
    // The copy left "abc" selected, so the cut needs no new selection.
    f.Run(57635);
    EXPECT_EQ(f.Ids().back(), 40061u);
    EXPECT_EQ(f.rig.Org(1), "def");
    // Offset 3 is the end of the remaining "def", so the pasted text is added after it.
    f.Caret(1, 3, 0);
    f.Run(57637);
    EXPECT_EQ(f.Ids().back(), 40063u);
    EXPECT_EQ(f.rig.Org(1), "defabc");
    // Takes the paste back, and 57644 below puts it in again.
    f.Run(57643);
    EXPECT_EQ(f.rig.Org(1), "def");
    f.Run(57644);
    EXPECT_EQ(f.rig.Org(1), "defabc");
}

TEST(CcmdEditClipboard, SelectAllTakesBothSidesOnlyWithAllOfTheModeBits)
{
    EditRig f;
    f.rig.Fill({{"abc", "xyz"}, {"def", "uvw"}});
    f.Caret(1, 0, 1);
    f.Run(57642);
    int32_t s1 = 0, o1 = 0, s2 = 0, o2 = 0;
    int16_t side1 = 0, side2 = 0;
    f.rig.edit.GetSelection(s1, o1, side1, s2, o2, side2);
    // Compares sentence and side of both ends: from sentence 1 to sentence 2, with both ends on
    // side 1, where the caret was.
    EXPECT_EQ(std::vector<int32_t>({s1, side1, s2, side2}), std::vector<int32_t>({1, 1, 2, 1}));
    // A selection over both sides has all of 0x13: select all keeps both.
    f.rig.edit.SelectAll(2);
    // The case below needs all three bits of 0x13. If the mode lacked one, the check would say
    // nothing about keeping both sides.
    ASSERT_EQ(f.rig.edit.GetSelMode() & 0x13, 0x13);
    f.Run(57642);
    f.rig.edit.GetSelection(s1, o1, side1, s2, o2, side2);
    // The selection now starts on side 0 and ends on side 1, so it spans the original and the
    // translation.
    EXPECT_EQ(std::vector<int32_t>({side1, side2}), std::vector<int32_t>({0, 1}));
}

TEST(CcmdEditPaste, PreprocessedPasteDeclinedOrCancelledChangesNothingAndLeavesNoFile)
{
    // Step 0 fails to write the work file, step 1 cancels the dialog and step 2 goes all the way
    // through.
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        EditRig f;
        f.rig.Fill({{"abc", "xyz"}});
        f.app.writeOk = step != 0;
        f.app.dialogOk = step != 1;
        f.Run(36166);
        // Even the step with the failed write must have chosen a file name, because the checks
        // below look that file up.
        ASSERT_FALSE(f.app.workFile.empty());
        EXPECT_EQ(std::filesystem::path(f.app.workFile).filename().string().substr(0, 4), "CLIP");
        EXPECT_FALSE(std::filesystem::exists(f.app.workFile)) << "the work file goes on every way out";
        if (step < 2) {
            EXPECT_TRUE(f.frame.view.fileCommands.empty());
            EXPECT_EQ(f.rig.Org(1), "abc");
        } else {
            EXPECT_EQ(f.frame.view.fileCommands, std::vector<int>{36165});
            // The file was still there when the view got the command, and it is gone once the
            // command is over. It may be removed only after the paste has read it.
            EXPECT_TRUE(f.frame.view.workFileExisted);
            EXPECT_EQ(f.frame.view.fileStrings.at(0), f.app.workFile);
            EXPECT_EQ(f.Ids().back(), 40063u);
        }
        // Defined words are extracted only after a paste that went in.
        EXPECT_EQ(f.app.extractedFor.size(), step < 2 ? 0u : 1u);
    }
}

TEST(CcmdEditPaste, APasteThroughAnInputScriptExtractsNoDefinedWords)
{
    EditRig f;
    f.rig.Fill({{"abc", "xyz"}});
    f.app.inputScript = "reader.js";
    f.Run(36166);
    ASSERT_EQ(f.frame.view.fileCommands, std::vector<int>{36165});
    // The paste goes through the same file command as without a script; the script's name travels
    // with it as the fourth string.
    EXPECT_EQ(f.frame.view.fileStrings.at(3), "reader.js");
    EXPECT_TRUE(f.app.extractedFor.empty());
}

TEST(CcmdEditWords, WordAroundAPosition)
{
    struct Row {
        const char* text;
        const char* at;  // the character the offset points at
        const char* word;
    };
    // The long vowel mark belongs to the kana before it, katakana or hiragana alike. With nothing
    // before it, it is a word of its own, as in "ーあ". A comma and the space after it make up one
    // word.
    const Row rows[] = {
        {"今日は東京都へ行く", "京", "東京都"},
        {"あのコーヒーが好き", "ー", "コーヒー"},
        {"あのコーヒーが好き", "コ", "コーヒー"},
        {"ーあ", "ー", "ー"},
        {"ひらがなー。", "ー", "ひらがなー"},
        {"Hello, world 42", "w", "world"},
        {"Hello, world 42", ",", ", "},
        {"ｶﾀｶﾅ abc", "ﾀ", "ｶﾀｶﾅ"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The text is converted to Shift_JIS first, so the offsets count bytes: two for a
        // full-width character and one for half-width katakana.
        const std::string text = Sjis(row.text);
        const size_t at = text.find(Sjis(row.at));
        size_t start = 0, end = 0;
        ASSERT_TRUE(CcmdEdit::FindWordAt(text, at, start, end));
        EXPECT_EQ(text.substr(start, end - start), Sjis(row.word));
    }
    size_t start = 0, end = 0;
    EXPECT_FALSE(CcmdEdit::FindWordAt("", 0, start, end));
    // Five characters of two bytes each, which is why the offsets below go up by two. In order
    // they are katakana, the long vowel mark, hiragana, kanji and punctuation, and each has a
    // class of its own.
    const std::string kana = Sjis("アーあ漢、");
    EXPECT_EQ(CcmdEdit::CharClass(kana, 0), 4);
    EXPECT_EQ(CcmdEdit::CharClass(kana, 2), 5);
    EXPECT_EQ(CcmdEdit::CharClass(kana, 4), 3);
    EXPECT_EQ(CcmdEdit::CharClass(kana, 6), 6);
    EXPECT_EQ(CcmdEdit::CharClass(kana, 8), 7);
}

TEST(CcmdEditWords, PartOfSpeechCategories)
{
    EXPECT_EQ(CcmdEdit::PartsCategory(0, "名詞"), 0);
    EXPECT_EQ(CcmdEdit::PartsCategory(0, "過去分詞"), 1);
    EXPECT_EQ(CcmdEdit::PartsCategory(0, "前置詞句"), 3);
    // This name ends in the plain word for noun, which is category 0, so the longer name has to
    // win over the shorter one it contains.
    EXPECT_EQ(CcmdEdit::PartsCategory(0, "固有名詞"), 7);
    EXPECT_EQ(CcmdEdit::PartsCategory(0, "不定"), -1);
    EXPECT_EQ(CcmdEdit::PartsCategory(1, "連体助詞"), 6);
    // The names belong to a direction: this one is category 1 in direction 0 and unknown in
    // direction 1.
    EXPECT_EQ(CcmdEdit::PartsCategory(1, "過去分詞"), -1);
}

TEST(CcmdEditWords, CorrespondenceRefusesMemorySentencesAndLoadFailures)
{
    struct Row {
        size_t dataLength;
        uint16_t origin;
        unsigned message;
    };
    // Nothing stored, data that is too long, and a sentence taken from the translation memory. The
    // 0 in the last row is what a message given as text has for an id.
    const Row rows[] = {
        {0, 0x100, 40210},
        {64001, 0x100, 40203},
        {16, 0x300, 0},  // a memory match: the text message alone
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        EditRig f;
        f.rig.Fill({{"abc def", "xyz"}});
        // A length of 0 means that no data is stored at all, not that empty data is.
        if (row.dataLength)
            f.StoreData(1, row.dataLength, row.origin);
        f.Caret(1, 5, 0);
        f.Run(36002);
        ASSERT_FALSE(f.Ids().empty());
        EXPECT_EQ(f.Ids().front(), row.message);
        // The refusal comes before the engine is asked anything.
        EXPECT_EQ(f.frame.engine.Count(EengineRequest::kGiveEquivData), 0);
        if (row.origin == 0x300) {
            EXPECT_EQ(f.recorder->Shown().front().text, "翻訳メモリにマッチしました。");
        }
    }
}

TEST(CcmdEditWords, PhraseListsThatDisagreeCannotBeLoaded)
{
    EditRig f;
    f.rig.Fill({{"abc def", "xyz"}});
    f.StoreData(1);
    const int16_t one[4] = {1, 1, 0, 3};
    // Only the original's list is set, so it no longer agrees with the translation's.
    ASSERT_EQ(f.rig.doc->SetOrgPhraseList(1, 1, one, 0), 0);
    f.rig.doc->FlushCurSent();
    int16_t org[100] = {}, trn[100] = {};
    f.rig.doc->GetPhraseList(1, 0, 1, org);
    f.rig.doc->GetPhraseList(1, 1, 1, trn);
    // Makes sure the two lists really differ before the command runs; otherwise the message below
    // could have another cause.
    ASSERT_NE(org[0], trn[0]);
    f.Caret(1, 5, 0);
    f.Run(36002);
    EXPECT_EQ(f.Ids(), std::vector<unsigned>{40204});
    EXPECT_EQ(f.frame.engine.Count(EengineRequest::kGiveEquivData), 0);
}

TEST(CcmdEditWords, CorrespondenceFillsThePaneAndMarksBothSides)
{
    EditRig f(true);
    f.rig.Fill({{"a big dog", "大きい犬"}});
    f.frame.engine.type = 0;
    f.frame.engine.partsList = {{Sjis("名詞"), 5}};
    f.frame.engine.equivList = {{Sjis("犬"), 5}, {Sjis("いぬ"), 2}};
    TakeWord(f);
    EXPECT_EQ(f.frame.view.GetWordState().word, 3);
    EXPECT_EQ(f.frame.view.GetWordState().category, 0);
    EXPECT_EQ(f.app.pane.parts.size(), 1u) << "EJ fills the part-of-speech tab";
    EXPECT_EQ(f.app.pane.equiv.size(), 2u);
    EXPECT_TRUE(f.app.pane.equivLearned) << "an entry of the learning dictionary";
    EXPECT_EQ(f.Ids().back(), 40218u);
    int32_t sent = 0;
    DeditNMarks marks;
    f.rig.edit.GetMarks(sent, marks, 0);
    // Sentence 1 with one range on each side, as in the marks that TakeWord hands to the engine.
    EXPECT_EQ(std::vector<int>({sent, marks.orgCount, marks.trnCount}), std::vector<int>({1, 1, 1}));
}

TEST(CcmdEditWords, EquivalentPopupItemsAndTheirLimits)
{
    struct Row {
        int entries;
        int dictId;
        size_t items;
        bool more;
    };
    // Nineteen choices are the most that fit. Two items come before them, so 19 entries give 21
    // items. A twentieth entry is not listed; two more items are added instead, the last of them
    // pointing to the pane.
    const Row rows[] = {{19, 5, 21, false}, {20, 5, 23, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entries);
        EditRig f;
        f.rig.Fill({{"abc", "xyz"}});
        f.frame.engine.equivList = Entries(row.entries, row.dictId);
        TakeWord(f);
        // Works on the word that 36002 made current in TakeWord.
        f.Run(36003);
        ASSERT_EQ(f.frame.link.popups, 1);
        const auto& items = f.frame.link.popup;
        EXPECT_EQ(items.size(), row.items);
        EXPECT_EQ(items.back().text == "他は訳語ペインを参照", row.more);
        EXPECT_EQ(items[2].id, 37000);
        EXPECT_EQ(items[20].id, 37018);
        // One past the last choice id, 37018, and the same for both rows because the twentieth
        // entry gets no id.
        EXPECT_EQ(f.frame.view.GetWordState().equivBound, 37019);
    }
}

TEST(CcmdEditWords, WordInNoDictionaryAsksToRegisterIt)
{
    for (int answer : {CmsgResult::kYes, CmsgResult::kNo}) {
        EditRig f;
        f.rig.Fill({{"abc", "xyz"}});
        // A single entry with dictionary id 0 is how the engine's list says that the word is not
        // registered.
        f.frame.engine.equivList = Entries(1, 0);
        TakeWord(f);
        // The answer has to be waiting before the command runs, because the question is asked in
        // the middle of it.
        f.recorder->QueueAnswer(answer);
        f.Run(36003);
        EXPECT_EQ(f.frame.link.popups, 0);
        EXPECT_NE(f.recorder->Shown().back().text.find("は辞書に登録されていません。"), std::string::npos);
        // A yes only posts the registering command 36035 and does not run it here; a no posts
        // nothing.
        EXPECT_EQ(f.app.posted, answer == CmsgResult::kYes ? std::vector<unsigned>{36035} : std::vector<unsigned>{});
    }
}

TEST(CcmdEditWords, PopupHeaderTellsWhetherTheChoiceIsLearned)
{
    struct Row {
        int useLearn;
        int canLearn;
        bool allList;
        const char* header;
    };
    // Learning is on only if it is wanted, possible and the switch for the whole list is off. Each
    // of the other rows changes just one of the three.
    const Row rows[] = {
        {1, 1, false, "学習 ON"},
        {0, 1, false, "学習 OFF"},
        {1, 0, false, "学習 OFF"},
        {1, 1, true, "学習 OFF"},
    };
    for (const Row& row : rows) {
        EditRig f;
        f.rig.Fill({{"a&b", "xyz"}});
        f.frame.docParam.GetDictInfo().m_bUseLearnDic = row.useLearn;
        f.frame.engine.canLearn = row.canLearn;
        f.frame.engine.equivList = {{"x&y", 1}, {"z", 5}};
        f.frame.link.GetSwitches().allList = row.allList;
        TakeWord(f);
        f.Run(36003);
        // Two items ahead of the two equivalents, so the first equivalent is at index 2.
        ASSERT_EQ(f.frame.link.popup.size(), 4u);
        const std::string& header = f.frame.link.popup[0].text;
        // The word and the learning state share the header text, with a tab between them.
        EXPECT_EQ(header.substr(header.find('\t') + 1), row.header) << row.useLearn << row.canLearn << row.allList;
        // The current word is "a&", as the marks of TakeWord cover two characters. In a menu a
        // single ampersand would underline the next character and not be shown.
        EXPECT_EQ(header.substr(0, 3), "a&&") << "ampersands doubled";
        EXPECT_EQ(f.frame.link.popup[2].text, "x&&y\t") << "dictionary 1 goes without a name";
    }
}

TEST(CcmdEditWords, ChoosingAnEquivalentLocksTheSentenceOnlyWithoutLearning)
{
    for (int learn : {1, 0}) {
        EditRig f;
        f.rig.Fill({{"abc", "xyz"}});
        f.frame.engine.equivList = Entries(3);
        TakeWord(f);
        f.frame.link.GetSwitches().learn = learn;
        // The command id is that of the first choice, but the value passed along is 2, and that is
        // the one taken.
        f.Run(37000, {{2, 2}});
        EXPECT_EQ(f.frame.engine.changedTo, 2);
        EXPECT_EQ(f.rig.Trn(1), "Changed 2");
        EXPECT_EQ(f.frame.engine.learnModes.back(), learn ? 0 : 1);
        // Without learning the choice is kept nowhere but in this sentence, whose lock flag is
        // then set; with learning the flag stays clear.
        EXPECT_EQ((f.rig.doc->GetSentFlags(1, 1) & kNFlagTransLock) != 0, learn == 0);
        EXPECT_EQ(f.Ids().back() == 42001u || f.Shown(42001), true);
    }
}

TEST(CcmdEditWords, LearningCancelledOnlyWithTheSwitchSet)
{
    for (int id : {36125, 36116}) {
        EditRig f;
        f.rig.Fill({{"abc", "xyz"}});
        f.frame.engine.equivList = Entries(2);
        TakeWord(f);
        f.Run(id);
        // With the switch off the command must not reach the engine's learning request at all.
        EXPECT_TRUE(f.frame.engine.learnModes.empty());
        f.frame.link.GetSwitches().learn = 1;
        f.Run(id);
        // Mode 2 cancels, while choosing an equivalent uses 0 with learning and 1 without.
        EXPECT_EQ(f.frame.engine.learnModes, std::vector<int>{2});
        EXPECT_TRUE(f.app.pane.equiv.empty());
        EXPECT_EQ(f.Ids().back(), 40241u);
        // Now the engine refuses, and the same command must report 40242 where it reported 40241
        // before.
        f.frame.engine.codes[EengineRequest::kSetLearnWord] = -4000;
        f.Run(id);
        EXPECT_EQ(f.Ids().back(), 40242u);
    }
}

TEST(CcmdEditOther, LongOriginalsAskBeforeTheSplit)
{
    // 1024 characters are the most that are taken without a question; one more asks first.
    for (int length : {1024, 1025}) {
        EditRig f;
        f.rig.Fill({{std::string(static_cast<size_t>(length), 'a'), "x"}});
        // The length is passed because the solutions are separated by null characters; without it
        // the string would end after "one".
        f.frame.engine.solutions = std::string("one\0two\0", 8);
        f.frame.engine.solutionCount = 2;
        // Only the longer text uses this answer. The refusal is why no dialog opens for it.
        f.recorder->QueueAnswer(CmsgResult::kNo);
        f.Caret(1, 0, 0);
        f.Run(36041);
        EXPECT_EQ(f.Shown(40313), length > 1024);
        EXPECT_EQ(f.frame.link.dialogs, length > 1024 ? 0 : 1);
    }
}

TEST(CcmdEditOther, SolutionCountsOutsideOneToTenShowNoDialog)
{
    // The values just outside the range on either side.
    for (int count : {0, 11}) {
        EditRig f;
        f.rig.Fill({{"abc", "x"}});
        f.frame.engine.solutions = "one";
        f.frame.engine.solutionCount = count;
        f.Caret(1, 0, 0);
        f.Run(36041);
        EXPECT_TRUE(f.Shown(40248));
        EXPECT_EQ(f.frame.link.dialogs, 0);
    }
}

TEST(CcmdEditOther, ChosenSolutionBecomesTheLockedEngineTranslation)
{
    EditRig f;
    f.rig.Fill({{"abc", "x"}});
    // Fourteen characters: three words of 3, 3 and 5, each with its closing null.
    f.frame.engine.solutions = std::string("one\0two\0three\0", 14);
    f.frame.engine.solutionCount = 3;
    // The dialog counts from 0 and the engine from 1, so choice 1 is "two" and is taken as number
    // 2.
    f.frame.link.solutionChoice = 1;
    f.Caret(1, 0, 0);
    f.Run(36041);
    EXPECT_EQ(f.frame.link.shownSolutions, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(f.frame.engine.taken, 2);
    EXPECT_EQ(f.rig.Trn(1), "Taken 2");
    // Two things in one check: bit 0x02 is set, and the four bits of 0x0F00 hold exactly 1.
    EXPECT_EQ(f.rig.doc->GetSentFlags(1, 1) & 0x0F02, 0x0102);
    f.frame.link.solutionChoice = -1;
    f.Run(36041);
    EXPECT_EQ(f.frame.link.tempMark, 0) << "a cancel clears the temporary mark";
}

std::vector<uint8_t> EquivArray(const std::vector<std::array<int16_t, 3>>& entries)
{
    // A head of 4 bytes and then 52 bytes per entry, all zero but for the three numbers. Those of
    // the first entry start at byte 8, those of the second at byte 60.
    std::vector<uint8_t> bytes(4 + entries.size() * 52, 0);
    for (size_t i = 0; i < entries.size(); ++i)
        std::memcpy(bytes.data() + 4 + i * 52 + 4, entries[i].data(), 6);  // after the word number: code, counts
    return bytes;
}

TEST(CcmdEditYougo, HighlightRecordsReadNoFurtherThanTheBytes)
{
    const auto bytes = EquivArray({{7, 1, 1}, {8, 6, 5}, {9, 0, 1}});
    struct Row {
        int count;
        size_t records;
    };
    // The counts 11 and 0xFFFF claim more entries than the three in the bytes and must give the
    // same result as 3. A negative count gives nothing.
    for (const Row& row : {Row{3, 2}, Row{11, 2}, Row{0xFFFF, 2}, Row{1, 1}, Row{-1, 0}}) {
        const auto records = CcmdEdit::HighlightRecords(bytes, row.count, {7});
        ASSERT_EQ(records.size(), row.records) << row.count;
        if (!records.empty()) {
            EXPECT_EQ(records[0].size(), 48u);
            EXPECT_EQ(records[0][0], 1) << "dictionary 7 is a terminology dictionary";
        }
        if (records.size() > 1) {
            EXPECT_EQ(records[1][0], 0);
        }
    }
    // Two bytes are not even a whole head, so the count of 1 must not lead to a read.
    EXPECT_TRUE(CcmdEdit::HighlightRecords({1, 0}, 1, {7}).empty());
}

TEST(CcmdEditYougo, ReplaceRangesOncePerPlaceFromTheEnd)
{
    const auto ranges = CcmdEdit::ReplaceRanges({
        Marks({{0, 2}}, {{2, 3}}),
        Marks({{5, 2}}, {{9, 2}, {11, 1}}),  // joined: starts where the previous ended
        Marks({{0, 2}}, {{2, 3}}),  // equal: dropped
        Marks({{0, 1}}, {}),  // no translation range
        Marks({}, {{4, 0}}),  // zero length
        Marks({{0, 1}}, {{-1, 2}}),  // negative start
    });
    // The range {9, 2} ends at 11, where {11, 1} begins, so the two become {9, 3}. The later place
    // comes first because replacing from the end leaves the offsets of the earlier ones valid.
    EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{9, 3}, {2, 3}}));
    DengineMarks hostile = Marks({{0, 1}}, {{1, 1}});
    // The count claims eleven ranges although only one was filled in. The whole record is left
    // out, not cut down to ten.
    hostile.orgCount = 11;
    EXPECT_TRUE(CcmdEdit::ReplaceRanges({hostile}).empty()) << "counts past ten: ignored";
}

TEST(CcmdEditYougo, ReplaceTwoEqualRangesOnceAndDropRangesOutsideTheTranslation)
{
    EditRig f;
    f.rig.Fill({{"abc", "one two three"}});
    f.Caret(1, 0, 1);
    f.app.pane.selected = true;
    f.app.pane.selection.equivalent = "2";
    // The text has 13 characters. "two" is at 4, given twice and replaced once, and "three" is at
    // 8. The last range would end at 16, beyond the text, and is dropped.
    f.app.pane.selection.marks = {Marks({{0, 1}}, {{4, 3}}), Marks({{0, 1}}, {{4, 3}}), Marks({{0, 1}}, {{8, 5}}),
                                  Marks({{0, 1}}, {{12, 4}})};
    f.Run(36226);
    EXPECT_EQ(f.rig.Trn(1), "one 2 2");
    DengineMarks hostile = Marks({{0, 1}}, {{0, 3}});
    // As a 16-bit signed number this is -1, so the record has no usable ranges and the translation
    // must stay as it is.
    hostile.trnCount = static_cast<int16_t>(0xFFFF);
    f.app.pane.selection.marks = {hostile};
    f.Run(36226);
    EXPECT_EQ(f.rig.Trn(1), "one 2 2");
}

TEST(CcmdEditYougo, HighlightMovesTheCaretToTheOriginalAndMarks)
{
    EditRig f;
    f.rig.Fill({{"abc def", "one two"}});
    // The caret starts on the translation side, so a move to the original shows in the side alone.
    f.Caret(1, 2, 1);
    f.app.pane.selected = true;
    f.app.pane.selection.marks = {Marks({{4, 3}}, {{0, 3}})};
    f.app.pane.visible = false;
    f.Run(36228);
    int32_t s = 0, o = 0, sub = 0;
    int16_t side = 0;
    f.rig.edit.GetCaretPos(s, o, sub, side);
    EXPECT_EQ(side, 1) << "a hidden pane: nothing";
    f.app.pane.visible = true;
    f.Run(36228);
    f.rig.edit.GetCaretPos(s, o, sub, side);
    // Offset 4 is the start of the marked range of the original, "def".
    EXPECT_EQ(std::vector<int32_t>({s, o, side}), std::vector<int32_t>({1, 4, 0}));
}

TEST(CcmdEditYougo, ShowTerminologySearchesTheTerminologyDictionaries)
{
    EditRig f;
    f.rig.Fill({{"abc", "xyz"}});
    f.StoreData(1);
    f.frame.docParam.GetDictInfo().m_dictList.Add(CengineAccessDataDict(12, 4, 0, "/t/terms", "用語", true));
    // The code 12 is the id of the dictionary added above, which ties the engine's answer to a
    // terminology dictionary.
    f.frame.engine.equivArray = EquivArray({{12, 1, 1}});
    f.frame.engine.equivCount = 1;
    f.frame.engine.yougo = {DengineYougoEntry{"abc", "xyz", "用語", {Marks({{0, 3}}, {{0, 3}})}, 0, 0}};
    f.Caret(1, 0, 0);
    f.Run(36225, {{0, 1}});
    EXPECT_EQ(f.frame.engine.Count(EengineRequest::kSentenceSearchDictionary), 1);
    EXPECT_EQ(f.frame.engine.Count(EengineRequest::kGuessAllEquiv), 1);
    EXPECT_EQ(f.app.pane.yougoShown, 1);
    EXPECT_EQ(f.app.pane.yougoList.size(), 1u);
    // The same command with a failing search: the list of the first run must not stay in the pane
    // beside the message.
    f.frame.engine.codes[EengineRequest::kSentenceSearchDictionary] = -4000;
    f.Run(36225, {{0, 0}});
    EXPECT_EQ(f.Ids().back(), 41201u);
    EXPECT_TRUE(f.app.pane.yougoList.empty());
}

TEST(CcmdTrsEngineQueries, PhraseAnalysisAndWordCombinationAskTheEngineInLocks)
{
    EditRig f;
    f.rig.Fill({{"abc", "x"}, {"def", "y"}});
    // The caret decides which sentence is analysed, hence "def" and not the first sentence.
    f.Caret(2, 0, 0);
    CcmdTrsFactory trs(&f.frame.link);
    trs.Execute(38050, nullptr);
    EXPECT_EQ(f.frame.engine.analyzed, "def");
    // The journal keeps the order of the requests, so this shows that the query came between the
    // other two.
    EXPECT_EQ(f.frame.engine.journal, (std::vector<int>{3, 35, 4}));
    f.frame.engine.journal.clear();
    // More than the first buffer of 1024 holds, so a second round follows with twice the size the
    // engine named.
    f.frame.engine.wordDataNeeded = 5000;
    f.frame.engine.wordData = {2, 0, 0, 0, 'a', 0, 'b', 0};
    trs.Execute(38051, nullptr);
    EXPECT_EQ(f.frame.engine.sizes, (std::vector<int>{1024, 10000})) << "the needed size, doubled";
    // Each of the two rounds takes the lock and gives it back for itself; it is not held from one
    // to the next.
    EXPECT_EQ(f.frame.engine.Count(EengineRequest::kLock), 2);
    EXPECT_EQ(f.frame.engine.Count(EengineRequest::kUnLock), 2);
    // A size that is never enough ends after ten rounds.
    f.frame.engine.sizes.clear();
    // Far beyond any buffer the command will offer, so only the limit on rounds can end the loop.
    f.frame.engine.wordDataNeeded = 1 << 30;
    trs.Execute(38051, nullptr);
    EXPECT_EQ(f.frame.engine.sizes.size(), 10u);
}

}  // namespace
