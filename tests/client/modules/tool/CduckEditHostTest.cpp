// The English check over a real pair editor: the host walks the sentences, carries out the
// checker's select and replace commands and says how the check ended.
#include <gtest/gtest.h>

#include <filesystem>

#include "FindHarness.h"
#include "Sjis.h"
#include "modules/grammar/CduckCorrection.h"
#include "modules/tool/CduckEditHost.h"
#include "notifex/CmsgRecordingDisplay.h"

namespace {

// The tests work on the real checker and a real pair editor. Only the correction dialog is
// replaced, so a run needs no window and no user.
class CduckEditHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This stands in for the dialog. It notes the text the checker has marked, takes the
        // replacement and passes on whether the dialog closed. Because of this, shown lists the
        // marked words in the order they were found.
        DuckGetUi().runDialog = [this](CduckCorrection& dialog) {
            shown.push_back(dialog.Text().substr(dialog.SelStart(), dialog.SelEnd() - dialog.SelStart()));
            dialog.Replace();
            return dialog.Closed();
        };
    }
    void TearDown() override
    {
        // The checker is ended first. Then the callbacks are reset, because the lambda holds this
        // fixture's pointer and must not outlive it.
        DuckEndGc();
        DuckGetUi() = DuckUi();
    }
    static void Open()
    {
        // parent_path gives a folder without a closing slash, so one is added for the checker.
        const std::string common = std::filesystem::path(BRENNIC_GRAMMAR_DATA).parent_path().string() + "/";
        ASSERT_EQ(DuckInitGc(nullptr, nullptr, "c", common.c_str(), 2, 757), 0);
    }
    std::vector<std::string> Texts(const CmsgRecordingDisplay& recorder)
    {
        std::vector<std::string> texts;
        for (const CmsgRequest& r : recorder.Shown())
            texts.push_back(r.text);
        return texts;
    }

    std::vector<std::string> shown;
};

}  // namespace

TEST_F(CduckEditHostTest, EachSentenceIsCheckedAndCorrectedInThePair)
{
    Open();
    CmsgScopedRecorder recorder;
    FindRig f;
    // Pair 1 holds two sentences with one mistake in each, pair 2 has none and pair 3 has one.
    // That makes three dialogs, in pair order.
    f.rig.Fill({{"We recieve it. It is a apple.", ""}, {"Fine text.", ""}, {"It is an book.", ""}});
    CduckEditHost(f.frame.link, nullptr).Run();
    EXPECT_EQ(shown, (std::vector<std::string>{"recieve", "a", "an"}));
    EXPECT_EQ(f.rig.Org(1), "We receive it. It is an apple.");
    EXPECT_EQ(f.rig.Org(2), "Fine text.");
    EXPECT_EQ(f.rig.Org(3), "It is a book.");
    EXPECT_EQ(Texts(*recorder), std::vector<std::string>{"チェックは正常に終了しました。"});
}

TEST_F(CduckEditHostTest, JapaneseSentencesAreLeftOutAfterOneQuestion)
{
    Open();
    CmsgScopedRecorder recorder;
    FindRig f;
    f.rig.Fill({{Sjis("日本語の文。"), ""}, {Sjis("もう一つ。"), ""}, {"It is a apple.", ""}});
    // The answer must be queued before Run, which asks its question at the first Japanese
    // sentence. Two such sentences lead to one question.
    recorder->QueueAnswer(CmsgResult::kYes);
    CduckEditHost(f.frame.link, nullptr).Run();
    EXPECT_EQ(f.rig.Org(3), "It is an apple.");
    EXPECT_EQ(Texts(*recorder), (std::vector<std::string>{
                                    "漢字などの文字が含まれている文は無視されます。\nチェックを継続しますか？",
                                    "チェックは正常に終了しました。"}));
    recorder->Clear();
    shown.clear();
    recorder->QueueAnswer(CmsgResult::kNo);
    f.rig.Fill({{Sjis("日本語の文。"), ""}, {"It is a apple.", ""}});
    CduckEditHost(f.frame.link, nullptr).Run();
    // After No the walk ends at once, so the wrong article in the second pair never reaches the
    // dialog.
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Texts(*recorder).back(), "チェックはユーザーによって中断されました。");
}

TEST_F(CduckEditHostTest, WithoutTheCheckerTheCheckDoesNotClaimSuccess)
{
    // Open is left out here on purpose: with no dictionary loaded, the run reports that and leaves
    // the text as it was.
    CmsgScopedRecorder recorder;
    FindRig f;
    f.rig.Fill({{"We recieve it.", ""}});
    CduckEditHost(f.frame.link, nullptr).Run();
    EXPECT_EQ(f.rig.Org(1), "We recieve it.");
    EXPECT_EQ(Texts(*recorder),
              std::vector<std::string>{"スペルチェックの辞書ファイルが見つかりません。\nスペルチェックの機能が使えません。"});
}
