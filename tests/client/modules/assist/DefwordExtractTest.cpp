/*
 * Checks how defined terms are pulled out of contract sentences, from parsing a pattern line to
 * opening the setup dialog. The extractor tests write pattern files, feed sentences in through
 * run() and compare the result code and the candidates. The manager tests call
 * CdefwordMgr::Extract, with the scripted host supplying the sentences and recording messages and
 * dialog. Result codes seen here are 0 for a finished run, 1 for a cancelled one and -1 for a
 * missing list, a missing document or a worker that throws. Pattern files have to be written
 * before the run that is to use them.
 */
#include "DefwordTestSupport.h"

#include "modules/defword/CdefwordExtractor.h"
#include "modules/defword/CdefwordMgr.h"
#include "modules/docparam/CdataDocParamEJ.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

class DefwordExtractTest : public DefwordDataFixture {
protected:
    // Gives both directions a usable list, since even an English run fails while the Japanese file
    // is missing. A line is a regular expression, a tab, the number of the group holding the term,
    // and optionally another tab with a comment.
    void Patterns()
    {
        Data(true, "extr_en.txt",
             "# English\n"
             "\\(hereinafter \"([^\"]+)\"\\)\t1\n"
             "\"([^\"]+)\" means\t1\t(a comment)\n");
        Data(false, "extr_ja.txt", "以下「([^」]+)」という\t1\n");
    }
    // A generated contract: clause i defines a term every `every` sentences.
    static std::vector<std::string> englishContract(int sentences, int every, const std::string& prefix = "Term")
    {
        std::vector<std::string> text;
        // The index is part of the term, so the expected names follow from the arguments: 20
        // sentences with every = 5 define Term0, Term5, Term10 and Term15. every must not be 0,
        // because it is the divisor.
        for (int i = 0; i < sentences; ++i) {
            if (i % every == 0) text.push_back("The party (hereinafter \"" + prefix + std::to_string(i) + "\") agrees.");
            else text.push_back("The parties shall act in good faith under clause " + std::to_string(i) + ".");
        }
        return text;
    }
    int run(const DdefwordExtractSource& source, std::vector<std::string>& candidates)
    {
        CdefwordExtractor extractor(source);
        const int result = extractor.Run();
        // The candidates are copied out whatever the result code was, so callers check the code
        // first.
        candidates = extractor.GetCandidates();
        return result;
    }
};

TEST_F(DefwordExtractTest, PatternLinesFollowTheFileFormat)
{
    // The refused lines cover a leading #, an empty pattern, an empty or missing group field,
    // group 0 and a group that is not a number. A trailing carriage return is accepted, so files
    // with Windows line ends parse as well.
    struct Case {
        const char* line;
        bool taken;
        const char* pattern;
        int group;
    } cases[] = {
        {"a(b)\t1", true, "a(b)", 1},
        {"a(b)(c)\t2\tcomment", true, "a(b)(c)", 2},
        {"a(b)\t1\r", true, "a(b)", 1},
        {"#a(b)\t1", false, "", 0},
        {"\ta\t1", false, "", 0},
        {"a(b)\t", false, "", 0},
        {"a(b)\t\t1", false, "", 0},
        {"a(b)\t0", false, "", 0},
        {"a(b)\tx", false, "", 0},
        {"a(b)", false, "", 0},
    };
    for (const auto& c : cases) {
        std::string pattern;
        int group = 0;
        EXPECT_EQ(CdefwordExtractor::ParsePatternLine(c.line, pattern, group), c.taken) << c.line;
        // For a refused line only the return value is part of the contract; the two output
        // arguments are not checked.
        if (c.taken) {
            EXPECT_EQ(pattern, c.pattern) << c.line;
            EXPECT_EQ(group, c.group) << c.line;
        }
    }
}

TEST_F(DefwordExtractTest, BothPatternFilesAreNeeded)
{
    std::vector<std::string> candidates;
    EXPECT_FALSE(CdefwordExtractor::CanExtract());
    Data(true, "extr_en.txt", "(x)\t1\n");
    EXPECT_FALSE(CdefwordExtractor::CanExtract());
    EXPECT_EQ(run({true, {"x"}}, candidates), -1) << "the Japanese list is missing";
    Data(false, "extr_ja.txt", "# only a comment\n");
    // CanExtract is already satisfied by a file holding nothing but a comment, while Run still
    // answers -1. A true answer therefore does not promise that a run will succeed.
    EXPECT_TRUE(CdefwordExtractor::CanExtract());
    EXPECT_EQ(run({true, {"x"}}, candidates), -1) << "a file without a valid line gives no list";
    Data(false, "extr_ja.txt", "(y)\t1\n");
    // A failed load must not be remembered: the same call succeeds once the Japanese file has a
    // valid line, without a cache reset in between.
    EXPECT_EQ(run({true, {"x"}}, candidates), 0) << "the list is tried again";
    EXPECT_EQ(candidates, std::vector<std::string>{"x"});
    EXPECT_EQ(CdefwordExtractor().Run(), -1) << "no document";
}

TEST_F(DefwordExtractTest, EnglishContractGivesSortedUniqueCheckedCandidates)
{
    Patterns();
    std::vector<std::string> sentences = englishContract(20, 5);
    // Term0 is defined a second time and must appear once, while Buyer and buyer differ in case
    // and both stay.
    sentences.push_back("Again (hereinafter \"Term0\") and \"Buyer\" means the buyer; \"buyer\" means it too.");
    // Three matches that are found but dropped: a leading blank, a backslash with a bracket in the
    // term, and a term of 101 characters.
    sentences.push_back("(hereinafter \" Spaced\") (hereinafter \"Bad\\[x\") (hereinafter \"" + std::string(101, 'L') + "\")");
    // The group is [^"]+, which needs at least one character, so the empty quotes do not match.
    sentences.push_back("(hereinafter \"\") has an empty group");
    std::vector<std::string> candidates;
    ASSERT_EQ(run({true, sentences}, candidates), 0);
    // The order is by character, not by number: Term10 and Term15 come before Term5 because 1
    // sorts before 5, and capitals come before small letters.
    EXPECT_EQ(candidates, (std::vector<std::string>{"Buyer", "Term0", "Term10", "Term15", "Term5", "buyer"}));
}

TEST_F(DefwordExtractTest, JapaneseContractKeepsLongHeadwordsWithinFiftyUnits)
{
    Patterns();
    std::string fifty, fiftyOne;
    // Fifty of these characters take 100 bytes in Shift-JIS, so the limit has to be counted in
    // characters here; the term with 51 is dropped.
    for (int i = 0; i < 50; ++i) fifty += "語";
    fiftyOne = fifty + "語";
    const std::vector<std::string> sentences = {
        S("株式会社ＡＢＣ（以下「甲」という。）と株式会社ＸＹＺ（以下「乙」という。）は、"),
        S("以下「" + fifty + "」という。"),
        S("以下「" + fiftyOne + "」という。"),
        S("甲は乙に対し（以下「甲」という。）"),
    };
    std::vector<std::string> candidates;
    ASSERT_EQ(run({false, sentences}, candidates), 0);
    // The order also tells UTF-16 from Shift-JIS sorting: in Shift-JIS bytes 語 (8CEA) would come
    // before 甲 (8D62), but here it comes last.
    EXPECT_EQ(candidates, (std::vector<std::string>{S("乙"), S("甲"), S(fifty)})) << "sorted by UTF-16: 乙 U+4E59 before 甲 U+7532";
}

TEST_F(DefwordExtractTest, BrokenAndCatastrophicPatternsSkipOnlyTheirSentence)
{
    Data(true, "extr_en.txt",
         "([a-z\t1\n"           // does not compile
         "^(a+)+b$\t1\n"        // catastrophic backtracking on a long run of a's
         "\\[(\\w+)\\]\t1\n");  // a working pattern after them
    Data(false, "extr_ja.txt", "(y)\t1\n");
    // The 64 a's end in ! and not b, so ^(a+)+b$ can only fail, after trying a number of splits
    // that doubles with each further a. The other two sentences must still reach the third
    // pattern.
    const std::vector<std::string> sentences = {std::string(64, 'a') + "!", "[found] here", "[also]"};
    std::vector<std::string> candidates;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(run({true, sentences}, candidates), 0);
    // A generous bound: it tells a search that gives up from one that would run practically for
    // ever, and is no measure of speed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(candidates, (std::vector<std::string>{"also", "found"}));
}

TEST_F(DefwordExtractTest, CancellingLeavesNoCandidate)
{
    Patterns();
    DdefwordProgress progress;
    // The flag is set before the work begins, so Collect has to notice it by itself; no window or
    // second thread takes part.
    progress.m_bCancel = 1;
    std::vector<std::string> candidates{"stale"};
    // Collect is called without Run, so the lists are loaded by hand before GetPatterns is
    // dereferenced.
    CdefwordExtractor::LoadPatternFiles();
    EXPECT_EQ(CdefwordExtractor::Collect({true, englishContract(50, 5)}, *CdefwordExtractor::GetPatterns(true), progress,
                                         candidates),
              1);
    // The list went in holding "stale", so a cancelled run must clear the caller's vector and not
    // merely add nothing.
    EXPECT_TRUE(candidates.empty());
}

// A progress window whose "中止" is pressed as soon as it shows.
class CancellingView : public IdefwordProgressView {
public:
    explicit CancellingView(DdefwordProgress& progress) : m_progress(progress) {}
    void Open(const std::string&) override
    {
        ++shown;
        m_progress.m_bCancel = 1;
    }
    void Restart(const std::string&) override {}
    void Pump() override {}
    void Finish() override { ++closed; }
    DdefwordProgress& m_progress;
    // Static, because the factory hands the views over and the test keeps no pointer to them; the
    // counts must outlive the views. They are not reset between tests.
    static inline int shown = 0, closed = 0;
};

TEST_F(DefwordExtractTest, ExtractOpensTheListWithGlossaryTranslationsOrReportsWhy)
{
    Patterns();
    // The glossary gives 乙 the code XXX, which defsem_je.txt does not list. The word is still
    // offered with its translation, but its code is expected to be empty.
    Data(false, "defwd_je.txt", "甲\tParty A\tHUM\n乙\tParty B\tXXX\n");
    Data(false, "defsem_je.txt", "HUM\tHUM\t人間\n");
    CdataDocParamEJ owner(nullptr, nullptr);
    CdefwordMgr mgr(&owner);
    mgr.m_listDefword.AddCopy(Word("old"));
    host.ej = false;

    // The term is quoted, but と称する follows where the pattern wants という, so nothing is found and
    // the dialog must stay closed.
    host.sentences = {S("本契約において以下「語」と称する。")};
    mgr.Extract();
    EXPECT_EQ(host.messages, std::vector<std::string>{"定義語は抽出されませんでした。"});

    host.messages.clear();
    host.sentences = {S("ＡＢＣ（以下「甲」という。）とＸＹＺ（以下「乙」という。）は")};
    mgr.Extract();
    EXPECT_TRUE(host.messages.empty());
    ASSERT_EQ(host.setupShown, 1);
    EXPECT_TRUE(host.shownFlag) << "the dialog opens with the words switched on";
    CdataDefinedWordList expected;
    expected.AddCopy(Word(S("乙"), "Party B", ""));
    expected.AddCopy(Word(S("甲"), "Party A", "HUM"));
    EXPECT_TRUE(host.shownList == expected);
    EXPECT_EQ(mgr.m_listDefword.GetCount(), 1) << "Cancel in the dialog keeps the old words";

    // With setupOk the scripted dialog calls Commit, which replaces the old word and does not
    // append to it.
    host.setupOk = true;
    mgr.Extract();
    EXPECT_TRUE(mgr.m_listDefword == expected);
    EXPECT_EQ(mgr.m_bUseDefword, 1);

    SetDefwordProgressFactory([](int, DdefwordProgress& progress) { return std::make_unique<CancellingView>(progress); });
    // host.ej is still false, so these English sentences would give the Japanese patterns nothing.
    // The message expected below is the one for an interrupted run, which tells cancelling from
    // finding no terms.
    host.sentences = englishContract(2000, 3);
    mgr.Extract();
    // The factory is global and would otherwise hand cancelling views to later tests.
    SetDefwordProgressFactory(nullptr);
    EXPECT_EQ(host.messages.back(), "定義語の抽出処理が中断されました。");
    EXPECT_GE(CancellingView::shown, 1);
    // Shown and closed must agree: a cancelled run still has to call Finish on the view it opened.
    EXPECT_EQ(CancellingView::shown, CancellingView::closed);
}

TEST_F(DefwordExtractTest, ExtractKeepsTheFirst256AndNamesTheFirstDropped)
{
    Patterns();
    // With every = 1 each sentence defines its own term, giving 300 different ones, 44 more than
    // the list takes.
    host.sentences = englishContract(300, 1, "T");
    CdataDocParamEJ owner(nullptr, nullptr);
    CdefwordMgr mgr(&owner);
    mgr.Extract();
    ASSERT_EQ(host.setupShown, 1);
    EXPECT_EQ(host.shownList.GetCount(), 256);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages[0], "定義語の登録は256件までです。\n256件目以降の抽出データは無視されます。");
}

TEST(DefwordRunTest, TheRunLastsAtLeastItsMinimumAndJoinsTheWorker)
{
    DdefwordProgress progress;
    const auto start = std::chrono::steady_clock::now();
    // The worker returns 7 at once, yet the call may not come back before 500 ms have passed.
    EXPECT_EQ(RunDefwordWorker(progress, nullptr, [](DdefwordProgress&) { return 7; }), 7);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(progress.m_bRunning.load(), 0);
    // An int is thrown, so a handler for std::exception alone would not be enough to turn it into
    // -1.
    EXPECT_EQ(RunDefwordWorker(progress, nullptr, [](DdefwordProgress&) -> int { throw 1; }, 0), -1);
}

}  // namespace
