/*
 * Checks how dictionary keys are cut from Shift-JIS text, first through the helpers on hand-made
 * buffers and nodes, then through the engine calls over a small data folder. Keys stand one after
 * another in a buffer, each closed by a NUL, and a used count marks the end. The engine keeps its
 * state between calls, so the fixture shuts it down around each test and the tests call eg_init
 * themselves.
 */
#include "../dict/DataFolderWriter.h"
#include "TestFolder.h"
#include "analysis/BData.h"
#include "api/EngineInterface.h"
#include "generate/DictionaryReference.h"
#include "generate/SegmentKeys.h"
#include "generate/SjisLiteral.h"
#include "pipeline/EngineStatus.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Kana and kanji take two bytes each in the result, which the offsets and sizes in these tests
// count on.
std::string S(const char* utf8)
{
    return SjisLiteral(utf8);
}

// The keys of a key buffer in order.
std::vector<std::string> KeysOf(const SegmentKeyBuffer& keys)
{
    std::vector<std::string> out;
    // The length of a key plus its NUL leads to the next one: 本 at 0 takes 3 bytes, 読む at 3 takes
    // 5, and the walk ends at used = 8.
    for (int at = 0; at < keys.used;) {
        out.emplace_back(keys.buffer + at);
        at += static_cast<int>(out.back().size()) + 1;
    }
    return out;
}

TEST(SegmentKeys, TheKeyStoreRefusesEmptyOneHiraganaAndRepeatedKeysAndStopsWhenFull)
{
    char buffer[16];
    // The store goes by the stated capacity of 12, not by the 16 bytes of the array.
    SegmentKeyBuffer keys{buffer, 12, 0, 0};
    // The result is the number of bytes stored with the NUL, or 0 for a key that is refused
    // without being an error.
    EXPECT_EQ(AddSegmentKey(keys, ""), 0);
    EXPECT_EQ(AddSegmentKey(keys, S("の")), 0);
    EXPECT_EQ(AddSegmentKey(keys, S("本")), 3) << "one kanji is a key";
    EXPECT_EQ(AddSegmentKey(keys, S("本")), 0);
    EXPECT_EQ(AddSegmentKey(keys, S("読む")), 5);
    EXPECT_EQ(AddSegmentKey(keys, S("読まれ")), EG_ERR_MEMORY) << "7 bytes with the NUL, 4 free";
    EXPECT_EQ(keys.count, 2);
    EXPECT_EQ(keys.used, 8);
    EXPECT_EQ(KeysOf(keys), (std::vector<std::string>{S("本"), S("読む")}));
}

TEST(SegmentKeys, ItemKeysTakeTheContentItemsOfFourTo39Bytes)
{
    const std::string input = S("書類作成者ですか");  // 書類 作成 者 です か
    BData node;
    node.start = 0;
    node.end = static_cast<std::uint32_t>(input.size());
    node.AppendItem(0x0101, nullptr, 4);   // 作成: 4 bytes
    node.AppendItem(0x0102, nullptr, 8);   // 者: 2 bytes, too short
    // An item reaches to the offset of the next one, so です has 4 bytes (10 to 14) and is long
    // enough; its code keeps it out.
    node.AppendItem(0x7001, nullptr, 10);  // です: an auxiliary
    node.AppendItem(0x0103, nullptr, 14);  // か: 2 bytes to the end
    char buffer[64];
    SegmentKeyBuffer keys{buffer, 64, 0, 0};
    EXPECT_EQ(AddItemKeys(keys, input, node), 1);
    // The head 書類 lies before the first item and gives no key, and the stored key has ～ in front.
    EXPECT_EQ(KeysOf(keys), (std::vector<std::string>{S("～作成")}));
}

TEST(SegmentKeys, CutsEndOnWholeCharactersAndSurfacesLoseTrailingSpaces)
{
    const std::string text = S("あいう");
    // Byte 5 falls inside う, so the cut moves back to byte 4.
    EXPECT_EQ(CutToWholeCharacters(text, 5), S("あい"));
    EXPECT_EQ(CutToWholeCharacters(text, 6), text);
    EXPECT_EQ(CutToWholeCharacters("a\x82", 2), "a\x82") << "a lone lead byte at the end is one character";
    EXPECT_EQ(CutToWholeCharacters("\x82\xA0x", 1), "");
    EXPECT_EQ(TrimTrailingSpaces(S("本 　 ")), S("本"));
    EXPECT_EQ(TrimTrailingSpaces(S("　")), "");
    EXPECT_TRUE(IsAllHiragana(S("ほん")));
    EXPECT_FALSE(IsAllHiragana(S("ほン")));
    EXPECT_FALSE(IsAllHiragana(""));
    EXPECT_FALSE(IsAllHiragana("\x82"));

    const std::string input = S("本を  ");
    BData node;
    node.start = 0;
    node.end = static_cast<std::uint32_t>(input.size());
    node.AppendItem(0x102, nullptr, 2);
    EXPECT_EQ(CopySurface(input, 127, node, false), S("本を"));
    // With true the copy stops at the first item, を at offset 2; with false it runs to the end of
    // the node less the spaces.
    EXPECT_EQ(CopySurface(input, 127, node, true), S("本"));
    EXPECT_EQ(CopySurface(input, 3, node, false), S("本")) << "two bytes and the NUL";
}

TEST(SegmentKeys, EndingsComeFromTheConjugationClass)
{
    EXPECT_EQ(DictionaryEnding(1), S("る"));
    EXPECT_EQ(DictionaryEnding(2), S("く"));
    EXPECT_EQ(FormEnding(2, 0x40), S("き"));
    EXPECT_EQ(DictionaryEnding(18), S("い"));
    EXPECT_EQ(DictionaryEnding(0), "");
    EXPECT_EQ(DictionaryEnding(9999), "");
}

// An engine over a written data folder of nouns.
class SegmentKeysEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ends an engine that an earlier test may have left running; the first test relies on this
        // to see EG_ERR_NOT_INITIALISED.
        eg_end();
        WriteDataFolder(m_folder.Path(), {{S("契約"), "N"}, {S("会社"), "N"}, {S("本"), "N"}}, {{S("書類"), "N"}}, {});
    }
    void TearDown() override
    {
        eg_end();
        ClearUnregisteredWordCache();
    }

    int Keys(int mode, const std::string& text, std::vector<std::string>& out, int size = 256)
    {
        // Eight guard bytes follow the size given to the engine, so a write past it changes a '#'
        // and shows up below.
        m_buffer.assign(static_cast<std::size_t>(size) + 8, '#');
        int count = -1;
        // Goes in as the buffer size and comes back as the bytes filled, which bounds the walk
        // over the keys.
        int used = size;
        const int result = tr_get_seg_keys(mode, text.c_str(), &count, &used, m_buffer.data());
        EXPECT_EQ(m_buffer.substr(static_cast<std::size_t>(size)), std::string(8, '#')) << "wrote past the buffer";
        out.clear();
        for (int at = 0; at < used;) {
            out.emplace_back(m_buffer.data() + at);
            at += static_cast<int>(out.back().size()) + 1;
        }
        EXPECT_EQ(static_cast<int>(out.size()), count);
        return result;
    }

    TestFolder m_folder{"segkeys"};
    std::string m_buffer;
};

TEST_F(SegmentKeysEngine, TheWordsOfASegmentGiveTheirKeysOnce)
{
    std::vector<std::string> keys;
    int count = 0;
    int size = 16;
    char buffer[16];
    EXPECT_EQ(tr_get_seg_keys(1, "x", &count, &size, buffer), EG_ERR_NOT_INITIALISED);
    ASSERT_EQ(eg_init(m_folder.Path().string().c_str()), 0);
    EXPECT_EQ(tr_get_seg_keys(1, "x", nullptr, &size, buffer), EG_ERR_ARGUMENT);

    EXPECT_EQ(Keys(0, S("契約書類"), keys), 0);
    EXPECT_EQ(keys, (std::vector<std::string>{S("契約"), S("書類")}));
    EXPECT_EQ(Keys(1, S("契約会社の契約"), keys), 0);
    EXPECT_EQ(keys, (std::vector<std::string>{S("契約"), S("会社")})) << "the second 契約 is stored once";

    // 契約 takes 5 of the 6 bytes with its NUL, so 会社, which needs 5 more, does not fit.
    EXPECT_EQ(Keys(1, S("契約会社"), keys, 6), EG_ERR_MEMORY);
    EXPECT_EQ(keys, (std::vector<std::string>{S("契約")})) << "the keys that fit stay";
    EXPECT_EQ(tr_get_seg_and_org(), 0);
}

TEST_F(SegmentKeysEngine, OnlyTheFirst254BytesAreRead)
{
    ASSERT_EQ(eg_init(m_folder.Path().string().c_str()), 0);
    std::string text;
    // Stops at exactly 252 bytes; one more 本 fills the 254 that are read.
    while (text.size() < 252)
        text += S("本");
    std::vector<std::string> whole;
    std::vector<std::string> cut;
    EXPECT_EQ(Keys(1, text + S("本契約"), whole), 0);
    EXPECT_EQ(Keys(1, text + S("本"), cut), 0);
    EXPECT_EQ(whole, cut) << "契約 starts at byte 254";
}

TEST_F(SegmentKeysEngine, RandomBytesAndLoneLeadBytesAreSafe)
{
    ASSERT_EQ(eg_init(m_folder.Path().string().c_str()), 0);
    std::mt19937 random(67);
    std::vector<std::string> keys;
    char buffer[512];
    for (int round = 0; round < 40; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 300);
        // The range 1 to 255 leaves out NUL, which would end the text early.
        for (int i = 0; i < length; ++i)
            text += static_cast<char>(1 + random() % 255);
        if (round % 2 == 0)
            text += '\x82';  // a lead byte before the NUL
        Keys(round % 2, text, keys);
        short position = 0;
        unsigned short length16 = 0;
        char key[256];
        EXPECT_GE(eg_search_unreg(text.c_str(), &position, &length16, key), 0);
        // Runs from 0 to 468, so the size given stays below the 512 bytes of buffer.
        int size = round * 12;
        EXPECT_GE(eg_sent_dict_ref(text.c_str(), buffer, &size, 1), 0);
    }
}

}  // namespace
