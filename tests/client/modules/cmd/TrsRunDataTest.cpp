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

// Runs 全文翻訳 over the document through the engine access on its worker, as the window does,
// and waits for the run to end.
class EngineRun {
public:
    EngineRun()
    {
        DengineSet set[] = {{1, nullptr, nullptr}};
        ready = manage.Init(BRENNIC_ENGINE_DATA, 1, set) != 0 && manage.GetResultCode() == 0;
    }

    void TranslateAll(CdataNBase& doc)
    {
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
        manage.SetPoster([this](const void* window, unsigned id) { app.queue.Post(window, id); });
        TrsFrame frame(1, doc);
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
        manage.Release(&frame);
        app.frames.clear();
        app.active = nullptr;
    }

    CengineAccessManage manage;
    bool ready = false;
    TrsApp app;
};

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
    EngineRun run;
    ASSERT_TRUE(run.ready) << "eg_init on " << BRENNIC_ENGINE_DATA;
    CmsgScopedRecorder recorder;
    CtestPairDoc pair;
    for (const std::string& s : sentences)
        pair.Add(s.c_str());
    run.TranslateAll(pair.doc);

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
}

// A phrase the user fixed in an original with blanks the engine is not sent (two before the text,
// one between an ASCII word and Japanese) reaches the engine as a span of the text it is sent, and
// comes back as one phrase over its English; a bold word's tags come back around its English.
TEST(TrsRunData, PhrasesGoToTheEngineAsSpansOfItsTextAndComeBackAsPhrasesOfTheEnglish)
{
    EngineRun run;
    ASSERT_TRUE(run.ready) << "eg_init on " << BRENNIC_ENGINE_DATA;
    CtestPairDoc pair;
    const std::string fixed = Sjis("  私は HTML の本を読んだ。");
    const std::string tagged = Sjis("<b>品質</b>を確認してください。");
    pair.Add(fixed.c_str());
    pair.Add(tagged.c_str());
    const auto at = [](const std::string& text, const char* part) {
        return static_cast<int16_t>(text.find(Sjis(part)));
    };
    // The noun phrase HTML の本, as the user marks it: stored bytes, the kind of 名詞句.
    ASSERT_EQ(pair.doc.AddPhraseAt(1, at(fixed, "HTML"), at(fixed, "本") + 1, 0, 2, 0), 0);
    // The bold tags around 品質, hidden, as the importer marks them.
    const int16_t close = at(tagged, "</b>");
    ASSERT_EQ(pair.doc.SetPhraseGap(2, 0, close + 3, 2, close, 0, 16, 0), 0);
    run.TranslateAll(pair.doc);

    // What the engine makes of the text it is sent with the phrase's span in that text.
    const std::string sent = Sjis("私は HTMLの本を読んだ。");
    std::vector<short> spans{1, 8, at(sent, "HTML"), static_cast<short>(at(sent, "本") + 1)};
    std::vector<short> placed(4, 0);
    std::string expected(65536, '\0');
    {
        std::lock_guard engine(CengineAccessJE::EngineMutex());
        ASSERT_EQ(eg_translate_one(0, sent.c_str(), nullptr, static_cast<int>(expected.size()), expected.data(),
                                   spans.data(), placed.data()),
                  0);
    }
    const std::string english = pair.doc.GetText(1, kNSideTrn, 0);
    EXPECT_EQ(english, expected.c_str());
    EXPECT_EQ(english, "I read the HTML book.");
    const int16_t* ranges = pair.doc.GetPhraseRanges(1, kNSideTrn, 0);
    ASSERT_NE(ranges, nullptr);
    ASSERT_EQ(ranges[0], 1) << "one phrase on each side";
    EXPECT_EQ(ranges[1] & kNPhraseKindMask, 2) << "the kind the user gave";
    EXPECT_EQ(english.substr(static_cast<size_t>(ranges[2]), static_cast<size_t>(ranges[3] - ranges[2] + 1)),
              "the HTML book");
    EXPECT_EQ(ranges[2], placed[2]);
    EXPECT_EQ(ranges[3], placed[3]);

    EXPECT_EQ(std::string(pair.doc.GetText(2, kNSideTrn, 0)), "Confirm <b>a quality</b>.");
    char visible[256] = {};
    pair.doc.GetVisibleText(2, kNSideTrn, visible, sizeof visible, 0);
    EXPECT_STREQ(visible, "Confirm a quality.") << "the tags stay hidden in the English";
}
