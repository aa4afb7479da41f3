// The defined words over the built data folders: the semantic table's values register in the
// engine, a DEFINE'd word is one noun to the engine until -DEFINE, and a Japanese contract's words
// get the glossary's translations.
#include "DefwordTestSupport.h"

#include "api/EngineInterface.h"
#include "lumeport/CengineAccessJE.h"
#include "lumeport/CengineAccessManage.h"
#include "modules/defword/CdefwordAssignor.h"
#include "modules/defword/CdefwordExtractor.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr const char* kDist = BRENNIC_DIST;

// The surface forms of the engine's morphemes of a text.
std::vector<std::string> Morphemes(const std::string& sjis)
{
    // This calls the engine directly instead of through an access object, so it has to take the
    // engine mutex itself.
    std::lock_guard engine(CengineAccessJE::EngineMutex());
    std::vector<char> out(65536);
    // Goes in as the buffer's capacity; after the call it bounds the loop over the output.
    int size = static_cast<int>(out.size());
    std::vector<std::string> words;
    // A failure gives one marker word rather than an empty list, so front() in the test still has
    // an element to read.
    if (eg_get_morph(sjis.c_str(), "%m", &size, out.data()) != 0) return {"error"};
    // The words lie one after another, each closed by a zero byte: for "ab", "c" the index goes 0,
    // 3, 5. The step uses the Shift-JIS length, not that of the UTF-8 copy.
    for (int i = 0; i < size;) {
        const std::string word(out.data() + i);
        if (word.empty()) break;
        words.push_back(DefwordUtf8(word));
        i += static_cast<int>(word.size()) + 1;
    }
    return words;
}

// Starts the engine once for the suite and keeps the outcome in s_init, so that each test fails in
// SetUp when the start failed.
class DefwordData : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetDefwordSystemFolders(std::string(kDist) + "/ej/", std::string(kDist) + "/je/");
        ResetDefwordCaches();
        s_manage = new CengineAccessManage;
        DengineSet set[] = {{1, nullptr, nullptr}};
        s_init = s_manage->Init((std::string(kDist) + "/je").c_str(), 1, set) != 0 && s_manage->GetResultCode() == 0;
    }
    static void TearDownTestSuite()
    {
        delete s_manage;
        s_manage = nullptr;
        // Puts the folders back to empty so that later suites don't read the built data.
        SetDefwordSystemFolders({}, {});
        ResetDefwordCaches();
    }
    void SetUp() override { ASSERT_TRUE(s_init) << "eg_init on " << kDist << "/je"; }
    static inline CengineAccessManage* s_manage = nullptr;
    static inline bool s_init = false;
    // Only its address matters: it identifies the connection in Connect and again in DisConnect.
    int m_window = 0;
};

TEST_F(DefwordData, EverySemanticValueRegistersAndADefinedNounIsOneWordUntilRemoved)
{
    CengineAccessBase* engine = s_manage->Connect(1, &m_window, 60000);
    ASSERT_NE(engine, nullptr);
    // The dictionary list as the parameters send it with the words switched on: the basic
    // dictionary and the defined words' entry.
    CengineAccessDataDictList dicts;
    dicts.Add(CengineAccessDataDict(EdictID::kBasic, EdictKind::kBasic, 0, "", S("基本語辞書"), false));
    dicts.Add(CengineAccessDataDict(EdictID::kDefWord, EdictKind::kDefWord, 0, "", S("定義語"), false));
    CengineAccessParam list;
    list.SetDictList(dicts);
    ASSERT_TRUE(engine->Request(EengineRequest::kSetDictionaries, &list)) << engine->GetResultCode();
    ASSERT_EQ(engine->GetResultCode(), 0);
    const auto& meanings = GetDefwordMeaningList(false);
    ASSERT_GE(meanings.size(), 8u) << "自動 and the seven features";
    // Kept in UTF-8 because Morphemes returns UTF-8; S() converts it where the record is built.
    const std::string madeUp = "沼鳥丸寺";
    const std::string sentence = S("沼鳥丸寺を使う。");
    // The baseline must be taken before anything is defined. Every round below has to return to
    // it, so a definition left behind would show up.
    const auto before = Morphemes(sentence);
    ASSERT_NE(before.front(), madeUp) << "the engine cuts the made-up word into pieces";
    for (const auto& meaning : meanings) {
        CdefwordMgr mgr(nullptr);
        mgr.m_bUseDefword = 1;
        mgr.m_listDefword.AddCopy(Word(S(madeUp), "Numatori", meaning.m_strCode));
        ASSERT_TRUE(mgr.SendToEngine(engine)) << DefwordUtf8(meaning.m_strName);
        EXPECT_EQ(Morphemes(sentence).front(), madeUp) << "defined with " << DefwordUtf8(meaning.m_strName);
        // Sending the same manager again with the flag off withdraws the word it registered.
        mgr.m_bUseDefword = 0;
        ASSERT_TRUE(mgr.SendToEngine(engine));
        EXPECT_EQ(Morphemes(sentence), before) << "-DEFINE removes it again";
    }
    s_manage->DisConnect(&m_window);
}

TEST_F(DefwordData, AJapaneseContractsWordsGetGlossaryTranslations)
{
    ASSERT_TRUE(CdefwordExtractor::CanExtract());
    DdefwordExtractSource source;
    source.m_bEJ = false;
    source.m_aSentences = {S("株式会社ＡＢＣ（以下「甲」という。）と株式会社ＸＹＺ（以下「乙」という。）は、次のとおり契約を締結する。"),
                           S("甲は、乙に対し、本件業務（以下「本業務」という。）を委託する。"),
                           S("「秘密情報」とは、甲が乙に開示する一切の情報をいう。")};
    CdefwordExtractor extractor(source);
    ASSERT_EQ(extractor.Run(), 0);
    // The candidates don't come in text order: 甲 is defined first but 乙 leads. The four stand in
    // ascending Unicode order: U+4E59, U+672C, U+7532, U+79D8.
    const std::vector<std::string> expected = {S("乙"), S("本業務"), S("甲"), S("秘密情報")};
    ASSERT_EQ(extractor.GetCandidates(), expected);
    CdataDefinedWordList words;
    // Just the headwords go in; the translations and semantic codes expected below must come from
    // the assignor, which keeps the order.
    for (const auto& word : extractor.GetCandidates()) words.AddCopy(Word(word));
    CdefwordAssignor assignor(words, false);
    ASSERT_EQ(assignor.Run(), 0);
    const CdataDefinedWordList& assigned = assignor.GetList();
    EXPECT_EQ(*assigned.GetAt(0), Word(S("乙"), "Party B", "HUM"));
    EXPECT_EQ(*assigned.GetAt(1), Word(S("本業務"), "the Work", "ACT"));
    EXPECT_EQ(*assigned.GetAt(2), Word(S("甲"), "Party A", "HUM"));
    EXPECT_EQ(*assigned.GetAt(3), Word(S("秘密情報"), "Confidential Information", "ABS"));
    EXPECT_TRUE(CdefwordAssignor::CanAssign());
    EXPECT_GT(GetDefwordElementList(false).size(), 1000u) << "EDICT's common nouns follow the glossary";
}

}  // namespace
