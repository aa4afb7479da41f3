/*
 * Drives the message front end and checks what reaches the display behind it. A Display call turns
 * an id, a literal text or an engine result code into a request, which a recording display keeps
 * so that the test can read back its text, id and owner. The installed display is shared by all
 * CmsgApi objects, so a recorder is scoped and must exist before the first message. Other tests go
 * straight to the table, the code mapping or the stream display.
 */
#include "notifex/CmsgApi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "notifex/CmsgRecordingDisplay.h"
#include "notifex/CmsgStderrDisplay.h"
#include "notifex/CmsgTable.h"

namespace {

TEST(CmsgApi, ShowsTableMessagesFormattedThroughTheInstalledDisplay)
{
    CmsgScopedRecorder recorder;
    CmsgApi msg;
    msg.SetCaption("翻訳エディタ");
    int frame = 0;
    EXPECT_EQ(msg.Display(0x100, 40008, 12), CmsgResult::kOk);
    msg.Display(&frame, 0x2202, 40230, std::string("/home/u/a.jdh"));
    msg.Display(0x202, "%s作成エラー", "/tmp/stopwords.txt");
    // Without an owner window, kind 0x2000 with id 0 still reaches the display as an empty text;
    // with a window it stays silent.
    msg.Display(0x2000, 0);

    ASSERT_EQ(recorder->Shown().size(), 4u);
    const CmsgRequest& first = recorder->Shown()[0];
    EXPECT_EQ(first.id, 40008u);
    EXPECT_EQ(first.type, 0x100u);
    EXPECT_EQ(first.caption, "翻訳エディタ");
    EXPECT_NE(first.text.find("12"), std::string::npos);
    EXPECT_EQ(first.text.find("%"), std::string::npos);
    const CmsgRequest& second = recorder->Shown()[1];
    EXPECT_EQ(second.owner, &frame);
    EXPECT_NE(second.text.find("/home/u/a.jdh"), std::string::npos);
    EXPECT_EQ(recorder->Shown()[2].text, "/tmp/stopwords.txt作成エラー");
    EXPECT_EQ(recorder->Shown()[2].id, 0u);
    EXPECT_EQ(recorder->Shown()[3].text, "");
}

TEST(CmsgApi, QuestionsAnswerThroughGetResultCode)
{
    CmsgScopedRecorder recorder;
    recorder->QueueAnswer(CmsgResult::kNo);
    CmsgApi msg;
    EXPECT_EQ(msg.Display(0x401, 40282), CmsgResult::kNo);
    EXPECT_EQ(msg.GetResultCode(), CmsgResult::kNo);
    // The one queued answer is used up, so the recorder falls back to kYes here and to kOk for the
    // 0x201 message below.
    EXPECT_EQ(msg.Display(0x401, 40284), CmsgResult::kYes);
    EXPECT_EQ(msg.GetResultCode(), CmsgResult::kYes);
    msg.Display(0x201, 40003);
    EXPECT_EQ(msg.GetResultCode(), CmsgResult::kOk);
}

TEST(CmsgApi, UnknownIdsNameTheIdAndLoadStringKnowsTheTable)
{
    CmsgScopedRecorder recorder;
    CmsgApi::Shared().Display(0x202, 49999, "detail");
    ASSERT_EQ(recorder->Shown().size(), 1u);
    EXPECT_NE(recorder->Shown()[0].text.find("49999"), std::string::npos);
    EXPECT_NE(recorder->Shown()[0].text.find("detail"), std::string::npos);
    EXPECT_EQ(CmsgApi::LoadString(49999), "");
    EXPECT_FALSE(CmsgApi::LoadString(40224).empty());
    EXPECT_EQ(CmsgApi::LoadString(40224), CmsgFind(40224)->text);
}

TEST(CmsgApi, TableIsSortedWithUniqueIdsSoEveryEntryIsFound)
{
    unsigned previous = 0;
    for (const CmsgEntry& entry : CmsgTable()) {
        EXPECT_GT(entry.id, previous);
        previous = entry.id;
        // Compares addresses, so the lookup must return the table's own entry; the loop binds by
        // reference because a copy would never match.
        EXPECT_EQ(CmsgFind(entry.id), &entry);
        EXPECT_NE(std::string(entry.text), "");
    }
}

TEST(CmsgApi, ScopedRecorderRestoresThePreviousDisplay)
{
    auto before = CmsgApi::GetDisplay();
    {
        CmsgScopedRecorder recorder;
        EXPECT_NE(CmsgApi::GetDisplay(), before);
    }
    EXPECT_EQ(CmsgApi::GetDisplay(), before);
    // Null installs the stderr display, and the replaced one is handed back so that it can be
    // restored below.
    auto previous = CmsgApi::SetDisplay(nullptr);
    EXPECT_NE(dynamic_cast<CmsgStderrDisplay*>(CmsgApi::GetDisplay().get()), nullptr);
    CmsgApi::SetDisplay(previous);
}

std::string readAll(std::FILE* f)
{
    // The stream stands at its end after the display's writes, and C requires a repositioning or
    // flush between writing and reading.
    std::rewind(f);
    std::string out;
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    return out;
}

TEST(CmsgStderrDisplay, WritesBoxesSkipsStatusAndAnswersQuestionsSafely)
{
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    CmsgStderrDisplay display(f);
    CmsgRequest status{nullptr, 0x100, 40008, "", "12 文"};
    CmsgRequest error{nullptr, 0x202, 40221, "", "対応していません"};
    CmsgRequest question{nullptr, 0x401, 40282, "", "変更しますか"};
    CmsgRequest okCancel{nullptr, 0x403, 0, "", "続けますか"};
    EXPECT_EQ(display.Show(status), CmsgResult::kOk);
    EXPECT_EQ(display.Show(error), CmsgResult::kOk);
    EXPECT_EQ(display.Show(question), CmsgResult::kNo);
    EXPECT_EQ(display.Show(okCancel), CmsgResult::kCancel);
    // The 0x100 status leaves no line, and id 0 drops the number: "question:" against "question
    // 40282:".
    EXPECT_EQ(readAll(f), "error 40221: 対応していません\nquestion 40282: 変更しますか\nquestion: 続けますか\n");
    std::fclose(f);
}

}  // namespace

TEST(CmsgApi, EngineResultCodesMapToTheEngineMessageAndALevel)
{
    // Neighbouring codes pin the edges: -10100 has its own id at level 3, -10101 the general id at
    // level 3, and -10102 the general id at level 2. Levels 0 and 1 go with id 0.
    struct Case {
        int code;
        unsigned id;
        int level;
    } cases[] = {
        {0, 0, 0}, {3, 0, 0}, {-3000, 0, 1}, {-3001, 0, 1},
        {-4000, CmsgApi::kEngineErrorId, 2}, {-1002, CmsgApi::kEngineErrorId, 2}, {-7, CmsgApi::kEngineErrorId, 2},
        {-1000, CmsgApi::kEngineErrorId, 3}, {-1004, CmsgApi::kEngineErrorId, 3}, {-9998, CmsgApi::kEngineErrorId, 3},
        {-9999, CmsgApi::kEngineErrorId, 3}, {-10100, CmsgApi::kNoEJEngineId, 3}, {-10101, CmsgApi::kEngineErrorId, 3},
        {-10102, CmsgApi::kEngineErrorId, 2},
    };
    for (const auto& c : cases) {
        // No case expects -1, so a GetId that left its out parameter alone would fail.
        int level = -1;
        EXPECT_EQ(CmsgApi::GetId(c.code, level), c.id) << c.code;
        EXPECT_EQ(level, c.level) << c.code;
        EXPECT_EQ(CmsgApi::IsServerError(c.code), c.level == 3) << c.code;
    }
}

TEST(CmsgApi, ResultCodeAsKindShowsItsMessageAndARunStepWithAWindowIsSilent)
{
    CmsgScopedRecorder recorder;
    CmsgApi msg;
    int frame = 0;
    msg.Display(&frame, 0x2000, 0);
    msg.Display(-9998, "");
    msg.Display(0, "");
    ASSERT_EQ(recorder->Shown().size(), 2u) << "the run step is silent, the success is not";
    EXPECT_EQ(recorder->Shown()[0].id, CmsgApi::kEngineErrorId);
    EXPECT_NE(recorder->Shown()[0].text.find("-9998"), std::string::npos);
}

TEST(CmsgApi, BatchMessagesNameTheFileUntilTheBatchEnds)
{
    CmsgScopedRecorder recorder;
    CmsgApi msg;
    int owner = 0;
    msg.ControlConfirm(1, &owner, "/home/u/work");
    // While the batch runs, this name goes before the text; after the call with 0 the same message
    // comes out bare.
    msg.SetControlConfirmFileName("a.txt");
    EXPECT_EQ(msg.GetControlConfirmFolder(), "/home/u/work");
    msg.Display(0x202, "cannot read");
    msg.ControlConfirm(0, nullptr, nullptr);
    msg.Display(0x202, "cannot read");
    ASSERT_EQ(recorder->Shown().size(), 2u);
    EXPECT_EQ(recorder->Shown()[0].text, "a.txt: cannot read");
    EXPECT_EQ(recorder->Shown()[1].text, "cannot read");
}

