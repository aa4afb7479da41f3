/*
 * Tests the logic behind the defined-word list and edit dialogs without opening a window. Pasted
 * text is parsed into records and merged into a list, with a question when a headword already has
 * a different entry; the paste job does the same on a worker thread. Edits, file reports and
 * candidate lookups are called directly on the models. Questions get scripted answers, from a
 * callback for merges and from host.answers for edits, and the messages shown are read back from
 * host.messages.
 */
#include "DefwordTestSupport.h"

#include "modules/assist/CdefwordEditModel.h"
#include "modules/assist/CdefwordSetupModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

namespace {

class DefwordDialogModelTest : public DefwordDataFixture {
protected:
    void SetUp() override
    {
        DefwordDataFixture::SetUp();
        // With the automatic entry in front, 人間 is entry 1 and 組織 is entry 2 of the semantic list,
        // which the prefix search below relies on.
        Data(true, "defsem_ej.txt", "HUM\tHUM\t人間\nORG\tORG\t組織\n");
    }
    static CdataDefinedWordList list(std::initializer_list<CdataDefinedWordRecord> words)
    {
        CdataDefinedWordList out;
        for (const auto& w : words) out.AddCopy(w);
        return out;
    }
    // Pastes text into the model's words, answering questions from the list; the select positions.
    bool paste(CdefwordSetupModel& model, const std::string& text, std::deque<int> answers, std::vector<int>& select,
               int* asked = nullptr)
    {
        std::atomic<int> cancel{0};
        std::vector<CdataDefinedWordRecord> rows;
        EXPECT_TRUE(ParseDefwordPaste(text, model.m_bEJ, cancel, rows));
        // The merge works on a copy that is assigned back only on success, so an abandoned paste
        // leaves the model as it was.
        CdataDefinedWordList work(model.m_listDefword);
        bool hitLimit = false;
        int questions = 0;
        const bool merged = CdefwordPasteJob::Merge(
            work, rows, model.m_bEJ,
            [&] {
                ++questions;
                // Once the answers run out the reply is Cancel, so a question the test did not
                // expect abandons the merge and shows up as a failure.
                const int a = answers.empty() ? EdefwordMessage::kIdCancel : answers.front();
                if (!answers.empty()) answers.pop_front();
                return a;
            },
            cancel, select, hitLimit);
        if (asked) *asked = questions;
        if (merged) model.m_listDefword = work;
        return merged;
    }
};

// The first argument is the number of selected rows, the second whether a paste is running. A
// second selected row switches off two of the ten controls; a running paste leaves only two on.
TEST_F(DefwordDialogModelTest, EnablingFollowsTheFlagThePasteAndTheSelection)
{
    CdefwordSetupModel model(list({Word("A")}), true, true);
    using E = CdefwordSetupModel::Denabled;
    EXPECT_EQ(model.GetEnabled(1, false), (E{true, true, true, true, true, true, true, true, true, true}));
    EXPECT_EQ(model.GetEnabled(2, false), (E{true, true, false, true, true, false, true, true, true, true}));
    EXPECT_EQ(model.GetEnabled(0, true), (E{true, false, false, false, false, false, false, false, true, false}));
    model.m_bUseDefword = false;
    EXPECT_EQ(model.GetEnabled(1, false), (E{false, false, false, false, false, false, false, false, false, true}))
        << "only the check box, OK and Cancel";
    // With no words in the list there is nothing for a translation file to fill in.
    CdefwordSetupModel empty(CdataDefinedWordList(), true, true);
    EXPECT_FALSE(empty.GetEnabled(0, false).readTranFile);
}

TEST_F(DefwordDialogModelTest, CopiedRowsPasteBackUnchangedAndSelected)
{
    CdefwordSetupModel model(list({Word("A", "a", "HUM"), Word("B", "b"), Word("C", "c", "ORG")}), true, true);
    // The copy carries the semantic names, not the codes, and ends each row with CR LF; the parser
    // has to turn the names back into codes.
    const std::string copied = model.CopyText({0, 2});
    EXPECT_EQ(copied, "A\ta\t" + S("人間") + "\r\nC\tc\t" + S("組織") + "\r\n");
    const CdataDefinedWordList before = model.m_listDefword;
    std::vector<int> select;
    int asked = 0;
    // A row equal to the existing word is no conflict: nothing is asked, and its present position
    // is still selected.
    ASSERT_TRUE(paste(model, copied, {}, select, &asked));
    EXPECT_TRUE(model.m_listDefword == before);
    EXPECT_EQ(select, (std::vector<int>{0, 2}));
    EXPECT_EQ(asked, 0);
}

TEST_F(DefwordDialogModelTest, PasteLinesAreParsedAndChecked)
{
    std::atomic<int> cancel{0};
    std::vector<CdataDefinedWordRecord> rows;
    // Six lines give four records. The blank line goes, and so does the one whose headword is
    // empty once its leading spaces are removed. A tab at the start of a line is skipped, the
    // blank and CR at the end are trimmed, and the last line counts without a line end.
    ASSERT_TRUE(ParseDefwordPaste("\tTwo\ttwo cols \r\n"
                                  "   \tspaces only\n"
                                  "\n"
                                  "Three\t\ttab\t" + S("人間") + "\t\t\n"
                                  "  Lead\\[x\t\xB6\xDE\t" + S("不明") + "\n"
                                  "Last\tno newline",
                                  true, cancel, rows));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], Word("Two", "two cols", ""));
    EXPECT_EQ(rows[1], Word("Three", "tab", "HUM")) << "double tabs collapse";
    EXPECT_EQ(rows[2], Word("Leadx", S("ガ"), "")) << "fixed headword, full-width kana, unknown name automatic";
    EXPECT_EQ(rows[3], Word("Last", "no newline", ""));
    // A cancel flag that is already set makes the parser return false, which callers must tell
    // apart from a paste without usable rows.
    cancel = 1;
    EXPECT_FALSE(ParseDefwordPaste("A\ta\n", true, cancel, rows));
}

// The first conflict, A, decides for B as well. Only one answer is supplied, so a second question
// would be answered Cancel and spoil the Yes and No cases. N is new and goes in either way.
TEST_F(DefwordDialogModelTest, ConflictsAreDecidedOnceForThePaste)
{
    const CdataDefinedWordList start = list({Word("A", "a"), Word("B", "b")});
    const std::string text = "A\tother\nB\tchanged\nN\tnew\n";
    struct Case {
        const char* name;
        int answer;
        bool merged;
        CdataDefinedWordList result;
    } cases[] = {
        {"Yes overwrites every conflict", EdefwordMessage::kIdYes, true,
         list({Word("A", "other"), Word("B", "changed"), Word("N", "new")})},
        {"No keeps every existing word", EdefwordMessage::kIdNo, true, list({Word("A", "a"), Word("B", "b"), Word("N", "new")})},
        {"Cancel abandons the paste", EdefwordMessage::kIdCancel, false, start},
    };
    for (const auto& c : cases) {
        CdefwordSetupModel model(start, true, true);
        std::vector<int> select;
        int asked = 0;
        EXPECT_EQ(paste(model, text, {c.answer}, select, &asked), c.merged) << c.name;
        EXPECT_EQ(asked, 1) << c.name;
        EXPECT_TRUE(model.m_listDefword == c.result) << c.name;
        if (c.merged) {
            // Rows whose old word was kept are selected too, so the selection is the same for Yes
            // and No.
            EXPECT_EQ(select, (std::vector<int>{0, 1, 2})) << c.name;
        }
    }
}

TEST_F(DefwordDialogModelTest, PasteStopsAtTheLimitKeepingWhatWasMerged)
{
    CdataDefinedWordList full;
    for (int i = 0; i < 255; ++i) full.AddCopy(Word("w" + std::to_string(i), "t"));
    CdefwordSetupModel model(full, true, true);
    std::vector<CdataDefinedWordRecord> rows = {Word("x", "1"), Word("y", "2")};
    std::atomic<int> cancel{0};
    std::vector<int> select;
    bool hitLimit = false;
    // 255 words leave one place: x takes index 255 and y no longer fits. Reaching the limit is not
    // a cancel, so Merge returns true and reports it through hitLimit. Neither headword exists
    // yet, so the answer callback has nothing to decide.
    ASSERT_TRUE(CdefwordPasteJob::Merge(model.m_listDefword, rows, true, [] { return 0; }, cancel, select, hitLimit));
    EXPECT_TRUE(hitLimit);
    EXPECT_EQ(model.m_listDefword.GetCount(), 256);
    EXPECT_EQ(select, std::vector<int>{255});
}

TEST_F(DefwordDialogModelTest, APasteJobAsksOnTheGuiThreadAndStoppingItAnswersCancel)
{
    const CdataDefinedWordList start = list({Word("A", "a")});
    std::promise<void> asked;
    std::atomic<int> done{0};
    {
        // The question callback only signals the test and gives no answer, which keeps the worker
        // waiting until Stop.
        CdefwordPasteJob job([&] { asked.set_value(); }, [&] { ++done; });
        job.Start(start, "A\tother\nB\tb\n", true);
        // The wait has a time limit so that a job which never asks fails the test instead of
        // hanging it. It also makes sure that the question is pending before Stop is called.
        ASSERT_EQ(asked.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_TRUE(job.IsRunning()) << "the worker waits for the answer";
        job.Stop();  // the dialog closes: the pending question is answered Cancel
        EXPECT_FALSE(job.IsRunning());
        EXPECT_FALSE(job.IsApplied());
        EXPECT_TRUE(job.GetList() == start) << "an abandoned paste leaves the list";
    }
    // An abandoned job still reports completion, exactly once.
    EXPECT_EQ(done.load(), 1);

    std::atomic<int> questions{0};
    CdefwordPasteJob* current = nullptr;
    // The answer is given inside the question callback itself, so the job must accept one that
    // arrives before that callback has returned.
    CdefwordPasteJob job([&] { ++questions; current->Answer(EdefwordMessage::kIdYes); }, [] {});
    // Has to be set before Start, because the callback goes through this pointer.
    current = &job;
    job.Start(start, "A\tother\nB\tb\n", true);
    // Waits for the worker; the list and the selection are read only after it has ended.
    job.Finish();
    EXPECT_EQ(questions.load(), 1);
    ASSERT_TRUE(job.IsApplied());
    EXPECT_TRUE(job.GetList() == list({Word("A", "other"), Word("B", "b")}));
    EXPECT_EQ(job.GetSelect(), (std::vector<int>{0, 1}));
}

TEST_F(DefwordDialogModelTest, EditsAddChangeAndOverwrite)
{
    CdefwordSetupModel model(list({Word("A", "a"), Word("B", "b")}), true, true);
    // The first argument chooses between adding and changing, and the row number plays no part in
    // an add. The result is the row where the word now stands, here the new row 2.
    EXPECT_EQ(model.ApplyEdit(false, 0, Word("C", "c")), 2);
    host.answers = {EdefwordMessage::kIdNo};
    EXPECT_EQ(model.ApplyEdit(false, 0, Word("A", "x")), 0);
    EXPECT_EQ(model.m_listDefword.GetAt(0)->m_strTran, "a") << "No keeps the word";
    // Row 1 is being changed, but the new headword belongs to row 0. That row takes the
    // translation, its number is returned, and row 1 keeps its old record.
    EXPECT_EQ(model.ApplyEdit(true, 1, Word("A", "from B")), 0) << "a change to another word's headword overwrites it";
    EXPECT_TRUE(model.m_listDefword == list({Word("A", "from B"), Word("B", "b"), Word("C", "c")}));
    EXPECT_EQ(model.ApplyEdit(true, 1, Word("Bee", "b2")), 1);
    EXPECT_EQ(model.m_listDefword.GetAt(1)->m_strWord, "Bee");
    // Both positions refer to the list before the removal and come in no particular order. Taking
    // out row 0 first would shift row 2 to 1, so a plain loop over them would miss.
    model.Remove({2, 0});
    EXPECT_TRUE(model.m_listDefword == list({Word("Bee", "b2")}));
    EXPECT_EQ(model.GetCountText(), "件数：1");
}

// Code 0 counts as success even when no item was translated. The negative code here is reported as
// a file that cannot be opened, the positive one as an interrupted run.
TEST_F(DefwordDialogModelTest, TheFileAndExtractResultsAreReported)
{
    EXPECT_TRUE(CdefwordSetupModel::ReportReadTranFile(0, 3));
    EXPECT_FALSE(CdefwordSetupModel::ReportReadTranFile(-3, 0));
    EXPECT_FALSE(CdefwordSetupModel::ReportReadTranFile(1, 0));
    EXPECT_TRUE(CdefwordSetupModel::ReportReadTranFile(0, 0));
    EXPECT_EQ(host.messages, (std::vector<std::string>{
                                 "処理が完了しました。\n3件の項目に訳振りが行われました。",
                                 "他のアプリケーションでファイルが開かれているか、ファイルが壊れているため開けません。",
                                 "訳振り処理が中断されました。", "処理が完了しました。\n訳振りが行われた項目はありません。"}));
    CdataDefinedWordList nearlyFull;
    for (int i = 0; i < 255; ++i) nearlyFull.AddCopy(Word("w" + std::to_string(i)));
    CdefwordSetupModel model(nearlyFull, true, true);
    host.messages.clear();
    // w0 is already in the list and is passed over, "new" takes the last place and "more" is
    // dropped, so one word was added. The 2 in the message is that count plus one, not the
    // position of "more" among the candidates, which is 3.
    EXPECT_EQ(model.AddCandidates({"w0", "new", "more"}), 1);
    EXPECT_EQ(host.messages, (std::vector<std::string>{"定義語の登録は256件までです。\n2件目以降の抽出データは無視されます。",
                                                       "抽出処理が完了しました。"}));
}

// The message gets one line for each failed check. The closing line about conversion appears only
// if some text is left: three spaces shrink to nothing and get the first line alone.
TEST_F(DefwordDialogModelTest, EditChecksCorrectAndExplain)
{
    struct Case {
        bool word;
        bool ej;
        std::string text;
        std::string fixed;
        std::string message;
    } cases[] = {
        {true, true, " \\|Buyer", "Buyer",
         "先頭にスペースを入力することはできません。\n制御コードは入力することはできません。\n登録可能な文字列に変換します。"},
        {true, true, "Buyer", "Buyer", ""},
        {true, false, "\xB6", S("カ"), "半角カタカナを入力することはできません。\n登録可能な文字列に変換します。"},
        {true, false, std::string(51, 'a'), std::string(50, 'a'),
         "入力できる文字列は全角半角を含めて50文字までです。\n登録可能な文字列に変換します。"},
        {true, true, "   ", "", "先頭にスペースを入力することはできません。"},
        {false, true, std::string(101, 'a'), std::string(100, 'a'),
         "入力できる文字列は全角50文字(半角100文字)までです。\n登録可能な文字列に変換します。"},
        {false, false, std::string(201, 'a'), std::string(200, 'a'), "入力できる文字列は半角200文字までです。\n登録可能な文字列に変換します。"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(c.word ? CdefwordEditModel::CheckWord(text, c.ej) : CdefwordEditModel::CheckTran(text, c.ej), c.message);
        EXPECT_EQ(text, c.fixed);
    }
}

TEST_F(DefwordDialogModelTest, CandidatesAreLabelledAndANewHeadwordAbandonsTheSearch)
{
    Data(true, "defwd_ej.txt", "Party\t当事者\tHUM\nParty\t当事者\tORG\nParty\t一行\tHUM\nOther\tx\tHUM\n");
    Data(false, "defwd_je.txt", "甲\tA\tHUM\n");
    const auto candidates = CdefwordEditModel::CollectCandidates("Party", true);
    ASSERT_EQ(candidates.size(), 3u);
    // The feature name is added only where two candidates share a translation: 当事者 occurs as HUM
    // and as ORG, 一行 only once.
    EXPECT_EQ(CdefwordEditModel::CandidateLabels(candidates, true),
              (std::vector<std::string>{"当事者　[人間]", "当事者　[組織]", "一行"}));
    CdefwordEditModel model(true, true);
    model.m_strSemanticName = S("組");
    EXPECT_EQ(model.FindSemantic(model.m_strSemanticName), 2) << "prefix search";
    EXPECT_EQ(model.FindSemantic(S("消えた名前")), 0) << "a name no longer in the table selects 自動";
    model.m_strWord = "Party";
    model.m_strTran = S("当事者");
    model.m_strSemanticName = S("人間");
    EXPECT_EQ(model.GetRecord(), Word("Party", S("当事者"), "HUM"));
    EXPECT_EQ(model.GetCaption(), "定義語の変更");

    // This flag works the other way round from the paste's cancel flag: zero means that the search
    // was given up.
    std::atomic<int> running{0};
    EXPECT_TRUE(CdefwordEditModel::CollectCandidates("Party", true, &running).empty()) << "an abandoned walk gives nothing";
    std::atomic<int> completed{0};
    CdefwordCandidateSearch search([&] { ++completed; });
    search.Start("Party", true);
    search.Join();
    EXPECT_EQ(completed.load(), 1);
    EXPECT_EQ(search.GetCandidates().size(), 3u);
    search.Start("Other", true);
    search.Abandon();
    search.Join();
    // The search may finish before Abandon reaches it, so both outcomes are allowed. If it did
    // complete, it must hold the single entry for "Other" and not the three left from "Party".
    EXPECT_TRUE(!search.WasCompleted() || search.GetCandidates().size() == 1u);
}

}  // namespace
