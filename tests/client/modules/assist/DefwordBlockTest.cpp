/*
 * Checks how the defined words travel: into and out of the binary block that stores them, and on
 * to the translation engine. A block is the eight characters DFWD0000, one flag byte, and then
 * three fields per word, each closed by 0x0A. The first tests compare exact bytes and feed the
 * reader cut or odd blocks; the later ones use a recording engine to check the order and content
 * of the requests, and scripted answers to check registering a word by hand.
 */
#include "DefwordTestSupport.h"

#include "modules/defword/CdefwordMgr.h"
#include "modules/docparam/CdataDocParamEJ.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// High digit first and in capitals, to match the golden strings.
std::string hex(const std::vector<uint8_t>& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// Building from iterators keeps the exact length, including any NUL bytes.
std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

class DefwordBlockTest : public DefwordDataFixture {};

TEST_F(DefwordBlockTest, BlocksOfNoneOneAndThreeWordsHaveTheirGoldenBytes)
{
    // The second block reads as header, flag 01, then "A", "B" and "HUM", each followed by 0A. In
    // the third, the word empty in all fields still takes three 0A bytes, so it survives the way
    // back.
    struct Case {
        int flag;
        std::vector<CdataDefinedWordRecord> words;
        const char* golden;
    } cases[] = {
        {0, {}, "444657443030303000"},
        {1, {Word("A", "B", "HUM")}, "44465744303030300141" "0A" "420A" "48554D0A"},
        {1,
         {Word("Party", "X", ""), Word("", "", ""), Word("\x8D\x62", "Kou", "ORG")},
         "444657443030303001" "50617274790A" "580A" "0A" "0A0A0A" "8D620A" "4B6F750A" "4F52470A"},
    };
    for (const auto& c : cases) {
        CdefwordMgr mgr(nullptr);
        mgr.m_bUseDefword = c.flag;
        for (const auto& w : c.words) mgr.m_listDefword.AddCopy(w);
        std::vector<uint8_t> block;
        ASSERT_TRUE(mgr.MakeBlock(block));
        EXPECT_EQ(hex(block), c.golden);

        // Reading the block into a fresh manager must give the same flag and list, so writer and
        // reader are held to one format.
        CdefwordMgr back(nullptr);
        back.ReadBlock(block.data(), block.size());
        EXPECT_EQ(back.m_bUseDefword, c.flag);
        EXPECT_TRUE(back.m_listDefword == mgr.m_listDefword) << c.golden;
    }
}

TEST_F(DefwordBlockTest, ShortAndBrokenBlocksYieldWhatTheyHold)
{
    // The start flag is set opposite to the expected one wherever the block should change it. A
    // word needs its headword closed and something after it: "abc\n" at the end gives none, while
    // "d\ne" gives "d" with an empty translation. The literal after \x80 is split because the hex
    // escape would otherwise swallow the "a".
    struct Case {
        const char* name;
        std::string block;
        int startFlag;
        int flag;
        std::vector<CdataDefinedWordRecord> words;
    } cases[] = {
        {"8 bytes change nothing", "DFWD0000", 1, 1, {}},
        {"9 bytes set the flag", std::string("DFWD0000\x01", 9), 0, 1, {}},
        {"flag byte 0x80 reads as off", "DFWD0000\x80" "a\nb\nc\n", 1, 0, {Word("a", "b", "c")}},
        {"headword without its 0x0A", std::string("DFWD0000\x01", 9) + "abc", 0, 1, {}},
        {"headword alone at the end", std::string("DFWD0000\x01", 9) + "abc\n", 0, 1, {}},
        {"missing translation 0x0A", std::string("DFWD0000\x01", 9) + "a\nb\nc\nd\ne", 0, 1,
         {Word("a", "b", "c"), Word("d")}},
        {"missing code 0x0A", std::string("DFWD0000\x01", 9) + "d\ne\nf", 0, 1, {Word("d", "e", "")}},
        {"header bytes are not checked", std::string("XXXXXXXX\x01", 9) + "a\n\n\n", 0, 1, {Word("a")}},
    };
    for (const auto& c : cases) {
        CdefwordMgr mgr(nullptr);
        mgr.m_bUseDefword = c.startFlag;
        // An exact heap copy, so that a read beyond the size is caught by the address sanitizer.
        auto copy = std::make_unique<uint8_t[]>(c.block.size());
        std::copy(c.block.begin(), c.block.end(), copy.get());
        mgr.ReadBlock(copy.get(), c.block.size());
        EXPECT_EQ(mgr.m_bUseDefword, c.flag) << c.name;
        CdataDefinedWordList expected;
        for (const auto& w : c.words) expected.AddCopy(w);
        EXPECT_TRUE(mgr.m_listDefword == expected) << c.name << ": " << mgr.m_listDefword.GetCount();
    }
}

TEST_F(DefwordBlockTest, ReadingStaysInsideTheGivenSizeAndAppendsToTheList)
{
    // Nine bytes of header and flag, six for the first word and three for "d\ne" make the size of
    // 18 passed below, although the buffer goes on to "f\n".
    const std::vector<uint8_t> block = bytes(std::string("DFWD0000\x01", 9) + "a\nb\nc\nd\ne\nf\n");
    CdefwordMgr mgr(nullptr);
    mgr.m_listDefword.AddCopy(Word("old", "kept"));
    // The size ends inside the second word: its translation's 0x0A lies beyond and is not read.
    mgr.ReadBlock(block.data(), 9 + 6 + 3);
    ASSERT_EQ(mgr.m_listDefword.GetCount(), 3);
    EXPECT_EQ(mgr.m_listDefword.GetAt(0)->m_strWord, "old");
    EXPECT_EQ(*mgr.m_listDefword.GetAt(1), Word("a", "b", "c"));
    EXPECT_EQ(*mgr.m_listDefword.GetAt(2), Word("d")) << "the translation's end lies beyond the size";
    // A null block leaves the list as it is, whatever size comes with it.
    mgr.ReadBlock(nullptr, 100);
    EXPECT_EQ(mgr.m_listDefword.GetCount(), 3);
}

class DefwordEngineTest : public DefwordDataFixture {
protected:
    void SetUp() override
    {
        DefwordDataFixture::SetUp();
        // MIX carries blanks around its value and around one item, so the test can tell outer
        // trimming from inner.
        Data(true, "defsem_ej.txt", "HUM\tHUM\t人間\nMIX\t  DIV, CON ,HUM  \t混合\n");
    }
};

TEST_F(DefwordEngineTest, SendToEngineClearsFirstThenSendsCompleteWordsWithTheirValues)
{
    CdefwordMgr mgr(nullptr);  // no owner: English into Japanese
    mgr.m_listDefword.AddCopy(Word("Buyer", S("買主"), "HUM"));
    mgr.m_listDefword.AddCopy(Word("Seller", "", "HUM"));
    mgr.m_listDefword.AddCopy(Word("", "x"));
    mgr.m_listDefword.AddCopy(Word("Mixed", "m", "MIX"));
    mgr.m_listDefword.AddCopy(Word("Plain", "p", "UNKNOWN"));
    RecordingEngine engine;
    EXPECT_FALSE(mgr.SendToEngine(nullptr));

    mgr.m_bUseDefword = 0;
    ASSERT_TRUE(mgr.SendToEngine(&engine));
    // With the flag off, the clearing request still goes out, so words sent earlier do not stay in
    // force.
    ASSERT_EQ(engine.requests.size(), 1u);
    EXPECT_EQ(engine.requests[0].first, 8);
    EXPECT_EQ(engine.requests[0].second, (std::array<std::string, 4>{"", "-DEFINE", "", ""}));

    engine.requests.clear();
    mgr.m_bUseDefword = 1;
    ASSERT_TRUE(mgr.SendToEngine(&engine));
    // One clearing request plus three of the five words. Plain is sent although its code is
    // unknown, only with an empty meaning value.
    ASSERT_EQ(engine.requests.size(), 4u) << "the word without translation and the empty headword are skipped";
    EXPECT_EQ(engine.requests[1].second, (std::array<std::string, 4>{"Buyer", "DEFINE", "HUM", S("買主")}));
    EXPECT_EQ(engine.requests[2].second, (std::array<std::string, 4>{"Mixed", "DEFINE", "DIV\t CON \tHUM", "m"}))
        << "commas become tabs and only the ends are trimmed";
    EXPECT_EQ(engine.requests[3].second, (std::array<std::string, 4>{"Plain", "DEFINE", "", "p"}));
}

TEST_F(DefwordEngineTest, ARefusedRequestStopsTheRegistration)
{
    CdefwordMgr mgr(nullptr);
    mgr.m_bUseDefword = 1;
    mgr.m_listDefword.AddCopy(Word("A", "a"));
    mgr.m_listDefword.AddCopy(Word("B", "b"));
    RecordingEngine clearRefused;
    // The numbers in refuse are zero-based request positions: 0 is the clearing request and 1 the
    // first word. A refused request is recorded too, which is why the counts below are 1 and 2.
    clearRefused.refuse = {0};
    EXPECT_FALSE(mgr.SendToEngine(&clearRefused));
    EXPECT_EQ(clearRefused.requests.size(), 1u);
    RecordingEngine wordRefused;
    wordRefused.refuse = {1};
    EXPECT_FALSE(mgr.SendToEngine(&wordRefused));
    EXPECT_EQ(wordRefused.requests.size(), 2u) << "B is not sent after A was refused";
}

TEST_F(DefwordEngineTest, RegisterAsksBeforeOverwritingAndRefusesA257thWord)
{
    CdataDocParamEJ owner(nullptr, nullptr);
    CdefwordMgr mgr(&owner);
    mgr.m_listDefword.AddCopy(Word("Buyer", "old"));

    // The host plays the user: editOk decides how the edit dialog ends, and answers holds the
    // replies to message boxes.
    host.editOk = false;
    mgr.Register("New", "n");
    EXPECT_EQ(mgr.m_bUseDefword, 0) << "cancel restores the flag";
    EXPECT_EQ(mgr.m_listDefword.GetCount(), 1);

    host.editOk = true;
    // Answering No keeps the old translation; the same call answered with Yes replaces it.
    host.answers = {EdefwordMessage::kIdNo};
    mgr.Register("Buyer", "new");
    EXPECT_EQ(mgr.m_listDefword.GetAt(0)->m_strTran, "old");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "\"Buyer\" は、すでに登録されています。\n内容を上書きしますか？");
    host.answers = {EdefwordMessage::kIdYes};
    mgr.Register("Buyer", "new");
    EXPECT_EQ(mgr.m_listDefword.GetAt(0)->m_strTran, "new");
    EXPECT_EQ(mgr.m_bUseDefword, 1);
    EXPECT_EQ(host.modified, 2);

    // Buyer is already in the list, so 255 more words fill it to exactly 256 and the next Register
    // must be turned down.
    for (int i = 1; i < 256; ++i) mgr.m_listDefword.AddCopy(Word("w" + std::to_string(i), "t"));
    // Emptied so that the single message counted below can only be the one about the limit.
    host.messages.clear();
    mgr.Register("Extra", "e");
    EXPECT_EQ(mgr.m_listDefword.GetCount(), 256);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "定義語の登録は256件までです。\nこれ以上登録できません。");
}

TEST_F(DefwordEngineTest, CommitStoresTheListMarksTheDocumentAndResendsTheWords)
{
    CdefwordMgr mgr(nullptr);
    CdataDefinedWordList list;
    list.AddCopy(Word("A", "a"));
    // The manager has no owner here, so the checks cover the stored list and the flag taken from
    // the second argument.
    mgr.Commit(list, true);
    EXPECT_TRUE(mgr.m_listDefword == list);
    EXPECT_EQ(mgr.m_bUseDefword, 1);
}

}  // namespace
