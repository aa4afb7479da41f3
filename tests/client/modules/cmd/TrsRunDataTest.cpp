// The translation run over the built data folder: sentences of the Japanese manual pages that
// mix ASCII words into Japanese go through the run (pair document, states, engine access on its
// worker) and come out as eg_translate_one translates them alone.
#include "TrsHarness.h"

#include "Sjis.h"
#include "api/EngineInterface.h"
#include "lumeport/CengineAccessJE.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

// eg_translate_one on a text as a caller without phrase spans asks it (mode 0).
int Direct(const std::string& text, std::string& translation)
{
    std::lock_guard engine(CengineAccessJE::EngineMutex());
    std::string out(65536, '\0');
    const int code = eg_translate_one(0, text.c_str(), nullptr, static_cast<int>(out.size()), out.data(), nullptr, nullptr);
    translation = out.c_str();
    return code;
}

}  // namespace

TEST(TrsRunData, ManualPageSentencesWithAsciiWordsAreTranslatedAsTheEngineAloneTranslatesThem)
{
    // Sentences 1436 to 1438 of the benchmark's manual-page sentences (bash(1)); the run used to
    // stop at the middle one with the engine's -1003.
    const std::vector<std::string> sentences = {
        Sjis("length を評価すると 0 未満の数になる場合、 parameter が @ ではなく、配列でも連想配列でもなければ、"
             "この値は文字数ではなく parameter の値の末尾からのオフセットとして使われ、 展開結果は 2 "
             "つのオフセットの間の部分文字列となります。"),
        Sjis("parameter が @ ならば、結果は offset から始まる length 個の位置パラメータになります。"),
        Sjis("parameter が @ または * のインデックスが付いている配列名ならば、 結果は配列の${parameter[offset]} "
             "を先頭とする要素 length 個となります。"),
    };
    CengineAccessManage manage;
    DengineSet set[] = {{1, nullptr, nullptr}};
    ASSERT_NE(manage.Init(BRENNIC_ENGINE_DATA, 1, set), 0);
    ASSERT_EQ(manage.GetResultCode(), 0) << "eg_init on " << BRENNIC_ENGINE_DATA;

    CmsgScopedRecorder recorder;
    TrsApp app;
    // The real clock: the response timer must not fire while the engine works.
    app.now = std::chrono::steady_clock::now();
    std::mutex mutex;
    std::condition_variable posted;
    bool pending = false;
    app.queue.SetWakeup([&] {
        std::lock_guard lock(mutex);
        pending = true;
        posted.notify_one();
    });
    manage.SetPoster([&app](const void* window, unsigned id) { app.queue.Post(window, id); });

    CtestPairDoc pair;
    for (const std::string& s : sentences)
        pair.Add(s.c_str());
    TrsFrame frame(1, pair.doc);
    frame.docParam.GetMode() = DdataDocParamMode{0, 0, 0, 0, 0, 0, 1, 1};
    app.frames = {&frame};
    app.active = &frame;
    app.manage = &manage;
    frame.engine = manage.Connect(1, &frame, 60000);
    ASSERT_NE(frame.engine, nullptr);
    manage.SetActivate(1, &frame, 1);
    frame.Route(EcmdTrsId::kInitState);
    frame.edit.lastCommand = EcmdTrsId::kRunAll;
    frame.Route(EcmdTrsId::kRunAll);
    app.Drain();
    while (frame.StateName() != "CcmdTrsStateDone") {
        {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(posted.wait_for(lock, std::chrono::minutes(2), [&] { return pending; }));
            pending = false;
        }
        app.Drain();
    }

    for (size_t i = 0; i < sentences.size(); ++i) {
        const auto sentence = static_cast<int32_t>(i + 1);
        std::string alone;
        EXPECT_EQ(Direct(sentences[i], alone), 0) << sentence;
        // The document gives the engine its text without the blanks between ASCII words and
        // Japanese; the run's translation is what eg_translate_one makes of that text.
        std::string asked, expected;
        ASSERT_GT(pair.doc.GetOrgForTrans(sentence, asked, 1), 0) << sentence;
        ASSERT_EQ(Direct(asked, expected), 0) << sentence;
        EXPECT_EQ(pair.doc.GetSentFlags(sentence, 1), 0x101) << sentence;
        EXPECT_EQ(pair.doc.GetText(sentence, kNSideTrn, 1), expected) << sentence;
    }
    EXPECT_EQ(recorder->ShownIds().back(), 40202u);
    EXPECT_EQ(recorder->Shown().back().text, CmsgFormatWith(CmsgApi::LoadString(40202), 1, 3));
    manage.Release(&frame);
}
