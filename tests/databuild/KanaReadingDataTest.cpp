// Kana and common words through the built data folder: a kana text is read as the common word it
// spells, never as a rare word or a name through a kanji's reading, and a particle after a closing
// quotation mark belongs to the quoted phrase.

#include "api/EngineInterface.h"
#include "pipeline/EngineStatus.h"

#include "Sjis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class KanaReading : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initResult = eg_init(BRENNIC_ENGINE_DATA); }
    static void TearDownTestSuite() { eg_end(); }

    void SetUp() override { ASSERT_EQ(initResult, EG_OK) << "eg_init on " << BRENNIC_ENGINE_DATA; }

    static std::string Translate(const char* sentence)
    {
        char output[1024];
        if (eg_translate_one(0, Sjis(sentence).c_str(), nullptr, sizeof output, output, nullptr, nullptr) != 0)
            return "(failed)";
        return Utf8(output);
    }

    static inline int initResult = 0;
};

TEST_F(KanaReading, PlainSentencesReadTheirCommonWords)
{
    struct Case {
        const char* sentence;
        const char* english;             // the whole translation where it is settled; null: the words below
        std::vector<const char*> words;  // for English not settled yet: words it must hold
        std::vector<const char*> wrong;  // the misreading's words, never in it
    };
    const Case cases[] = {
        // もの is 物 "thing", not も "further" and の, nor 者 "person".
        {"このものは重要です。", "This thing is important.", {}, {}},
        // とき is 時 "time", not 鴇 "Japanese crested ibis" written in kana.
        {"ときは金です。", nullptr, {"time", "money"}, {"ibis", "crested"}},
        // 上の is 上 "above" and の, not the surname Ueno.
        {"上の猫は白い。", nullptr, {"above", "cat", "white"}, {"Ueno"}},
        // します is する and ます, not 四 "four" or 島 "island" and a noun ます "trout".
        {"私は英語を勉強します。", "I study English.", {}, {}},
        // できる is the verb (its first sense "be able to do"), not で and a noun read through a kanji.
        {"準備ができた。", nullptr, {"able"}, {"wear"}},
        // ことは is こと and は: not 海鼠 "sea cucumber" by its obsolete kana, nor a one-kana suffix
        // こ "doing" and とは read as a noun "with"; このことは is not 海鼠子 and とは. そのこと is
        // the dictionary's own word "that (matter)", not 祖 "ancestor" read from そ, and このこと
        // is "this" as そのこと is "that".
        {"そのことは重要です。", "That is important.", {}, {}},
        {"このことは重要です。", "This is important.", {}, {}},
        // A common word is not read as a name ENAMDICT spells the same (二極 the name Shitanaga
        // Kiwami); a name no common word spells stays one.
        {"二極の中間", nullptr, {"pole", "Middle"}, {"Shitanaga", "Kiwami"}},
        {"田中さんが来た。", "Tanaka came.", {}, {}},
        // たり and だり list actions: not the verb 足りる "be sufficient", and 読んだり is 読む.
        {"文書を避けたり、読んだりする。", nullptr, {"avoid", "document", "read"}, {"sufficient"}},
        // のため after a noun is a purpose, "for", not 為 "good" or "benefit".
        {"バックアップのためのディスク", nullptr, {"for", "backup", "isk"}, {"good", "benefit"}},
        {"バックアップのためにディスクを使う。", nullptr, {"for", "backup", "disk"}, {"good", "benefit"}},
        // あるいは after a comma is "or", not 歩く "walk" in kana with the topic は.
        {"システム上の、あるいはシステム用の文書", nullptr, {"or"}, {"walk"}},
        // ない after a topic is "there is no", not the stem of 凪ぐ "become calm"; that stem only
        // stands before で and だ.
        {"サポートはないかもしれません。", "There may be no support.", {}, {}},
        // An adjective after the attributive た is one word, not 新 "newness" and 椎 "chinquapin".
        {"作られた新しいファイル", nullptr, {"new file"}, {"newness", "chinquapin"}},
        // The te-form of an adjective or of ない before て is read, not 湫 くて "wetland" by its
        // obsolete kana, nor left in Japanese.
        {"高くて良い。", nullptr, {"high", "good"}, {"くて", "wetland"}},
        {"メッセージの投稿は購読しなくてもできます。", nullptr, {"even if", "message"}, {"wetland", "なく"}},
        // The particle after a closing quotation mark and a blank is the quoted phrase's.
        {"「ファイル」 を開きます。", "Open \"file\".", {}, {}},
    };
    for (const Case& c : cases) {
        const std::string english = Translate(c.sentence);
        if (c.english != nullptr) {
            EXPECT_EQ(english, c.english) << c.sentence;
        }
        for (const char* word : c.words) {
            EXPECT_NE(english.find(word), std::string::npos) << c.sentence << " => " << english;
        }
        for (const char* word : c.wrong) {
            EXPECT_EQ(english.find(word), std::string::npos) << c.sentence << " => " << english;
        }
    }
}

}  // namespace
