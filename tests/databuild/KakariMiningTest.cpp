/*
 * Checks the counting of noun and verb pairs over analysed sentences, and the splitting of manual
 * pages into sentences. Each pair test builds a sentence's text and its linked word nodes
 * together, hands both to one counter and then asks that counter for rows above a minimum count
 * and share. The page test needs no counter: it compares the sentences cut from a roff string.
 */
#include "KakariMining.h"

#include "codes/JDCodeSchemaRegistry.h"
#include "entry/JDEntry.h"

#include "Sjis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One analysed word: a category, its surface and, for a verb, its headword; a noun may carry one
// item code.
struct Word {
    std::int32_t category;
    std::string surface;  // UTF-8
    std::string headword;
    std::vector<std::int32_t> items = {};
};

class KakariMiningTest : public ::testing::Test {
protected:
    void SetUp() override { InitCodeRegistry(); }

    void Add(const std::vector<Word>& words)
    {
        std::string text;
        BData* head = nullptr;
        BData* last = nullptr;
        for (const Word& w : words) {
            BData* node = NewBData();
            node->category = w.category;
            // Offsets are bytes of the Shift-JIS text built so far, not of the UTF-8 surface.
            node->start = static_cast<std::uint32_t>(text.size());
            text += Sjis(w.surface);
            node->end = static_cast<std::uint32_t>(text.size());
            auto* entry = new JDEntry();
            entry->headword = Sjis(w.headword);
            node->SetEntry(entry);
            // The item starts at the word's last two bytes, one Shift-JIS kana: a leading ファイルを
            // ends at 10, so を is at 8.
            for (std::int32_t code : w.items)
                node->AppendItem(code, nullptr, static_cast<std::int32_t>(node->end) - 2);
            (last == nullptr ? head : last->next) = node;
            last = node;
        }
        m_counter.AddSentence(text, head);
        // The nodes live only for the call above; the counter's later results cannot rest on them.
        FreeNodeTree(head);
    }

    KakariPairCounter m_counter;
};

TEST_F(KakariMiningTest, APairNeedsEnoughSentencesAndMostOfItsSources)
{
    const Word file{16, "ファイルを", "ファイル", {0x102}};
    const Word open{33, "開く", "開く"};
    const Word close{33, "閉じる", "閉じる"};
    const Word noun{16, "名前", "名前"};
    for (int i = 0; i < 3; ++i)
        Add({file, noun, open, close});  // the first later verb counts
    Add({file, noun});                   // a source without a verb
    Add({file, file, open});             // counted once per sentence
    Add({{16, "名前が", "名前", {0x101}}, close});
    Add({{16, "名前は", "名前", {0x201}}, close});  // は is no case particle

    const std::string fileKey = "N:" + Sjis("ファイルを");
    // ファイルを occurs in 3 + 1 + 1 = 5 sentences and meets 開く in 3 + 1 = 4, a share of 0.8.
    EXPECT_EQ(m_counter.Rows(4, 0.7), std::vector<std::string>{fileKey + " " + Sjis("開く") + " ZV 4"});
    EXPECT_TRUE(m_counter.Rows(5, 0.7).empty());
    EXPECT_TRUE(m_counter.Rows(4, 0.9).empty()) << "4 of 5 sentences of the source";
    // A minimum of 1 also admits 名前が with 閉じる, seen in 1 of 1 sentences.
    EXPECT_EQ(m_counter.Rows(1, 0.7),
              (std::vector<std::string>{fileKey + " " + Sjis("開く") + " ZV 4", "N:" + Sjis("名前が") + " " + Sjis("閉じる") + " ZV 1"}));
    // Sentences that give no pair count too: 3 + 4.
    EXPECT_EQ(m_counter.Sentences(), 7);
}

TEST_F(KakariMiningTest, ManualPagesSplitIntoSentencesWithoutRoffMarkup)
{
    const std::string page = ".TH LS 1\n.SH 名前\nファイルを\\fB開く\\fR。次の\n行に続く。\n.PP\n見出しだけ\n";
    // The heading's 名前 is dropped, a line break inside a sentence joins without a blank, and .PP
    // ends 見出しだけ's predecessor.
    EXPECT_EQ(ManualPageSentences(page),
              (std::vector<std::string>{"ファイルを開く。", "次の行に続く。", "見出しだけ"}));
}

}  // namespace
