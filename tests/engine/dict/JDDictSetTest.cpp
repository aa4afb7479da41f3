#include "dict/JDDictSet.h"

#include "api/EngineInterface.h"
#include "pipeline/EngineStages.h"
#include "api/JEEngine.h"
#include "dict/JDToken.h"
#include "dict/PatriciaIndex.h"

#include "DataFolderWriter.h"
#include "EndingCodeRegistry.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kKaku = "\x8F\x91\x82\xAD";           // 書く
const std::string kKakuStem = "\x8F\x91";               // 書
const std::string kMiruStem = "\x8C\xA9";               // 見
const std::string kKeiyaku = "\x8C\x5F\x96\xF1";        // 契約
const std::string kKaisha = "\x89\xEF\x8E\xD0";         // 会社
const std::string kBenkyou = "\x95\xD7\x8B\xAD";        // 勉強
const std::string kShomei = "\x8F\x90\x96\xBC";         // 署名
const std::string kShorui = "\x8F\x91\x97\xDE";         // 書類

// The unknown-word templates that only the system dictionaries supply, and about twenty words over
// the three system dictionaries.
std::vector<DataWord> MainWords()
{
    return {{"__unknown_v", "V", nullptr, {"unknown"}}, {"__unknown_a", "A", nullptr, {"unknown"}},
            {"__unknown_d", "D", nullptr, {"unknown"}}, {"__unknown_n", "N", nullptr, {"unknown"}},
            {kKakuStem, "V", "K5"}, {kMiruStem, "V", "UL"}, {kKeiyaku, "N"}, {kKaisha, "N"},
            {kBenkyou, "N"},        {kBenkyou, "V", "S1"},  {kShorui, "N"},  {"\x8E\x96\x8B\xC6", "N"},
            {"\x8C\xA0\x97\x98", "N"}, {"\x8B\x60\x96\xB1", "N"}};
}
std::vector<DataWord> ExtensionWords()
{
    return {{kShomei, "N"}, {"\x92\x8D\x88\xD3", "N"}, {"\x8F\xF0\x8D\x80", "N"}, {"\x8A\xFA\x8A\xD4", "N"},
            {"\x8D\x87\x88\xD3", "N"}};
}
std::vector<DataWord> ThirdWords()
{
    return {{"\x8C\x5F\x96\xF1\x8F\x91", "N"}, {"\x8B\xE0\x8A\x7A", "N"}, {"\x8E\x78\x95\xA5", "N"},
            {"\x8A\x4A\x8E\x6E", "N"}, {"\x8F\x49\x97\xB9", "N"}};
}

class JDDictSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        eg_end();
        WriteDataFolder(root, MainWords(), ExtensionWords(), ThirdWords());
        sys = (root / "sys").string() + "/";
    }
    void TearDown() override { eg_end(); }

    // A user dictionary of kind 1 with the given words.
    std::string UserDictionary(const std::string& name, const std::vector<DataWord>& words)
    {
        const std::string base = (root / name).string();
        EXPECT_TRUE(WriteDictionary(base, words, 1));
        return base;
    }

    static std::vector<JDOrigin> Origins(const JDDictSet& set)
    {
        std::vector<JDOrigin> origins;
        for (const auto& slot : set.Slots())
            origins.push_back(slot.origin);
        return origins;
    }

    EndingCodeRegistry registry;
    TestFolder folder{"dictset"};
    const fs::path root = folder.Path();
    std::string sys;
};

TEST_F(JDDictSetTest, MorphemesOfATranslatedSentenceAreListed)
{
    char out[64];
    int size = sizeof out;
    EXPECT_EQ(eg_get_morph(kKeiyaku.c_str(), "%m", &size, out), EG_ERR_NOT_INITIALISED);
    ASSERT_EQ(eg_init(root.string().c_str()), 0);
    size = sizeof out;
    EXPECT_EQ(eg_get_morph(nullptr, "%m", &size, out), EG_ERR_NO_JOB);
    size = sizeof out;
    ASSERT_EQ(eg_get_morph((kKeiyaku + kKaisha).c_str(), "%m %ps", &size, out), 0);
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(size)),
              kKeiyaku + " 0" + std::string(1, '\0') + kKaisha + " 4" + std::string(2, '\0'));
    int small = size - 1;
    EXPECT_EQ(eg_get_morph(nullptr, "%m %ps", &small, out), EG_ERR_BUFFER_SIZE);
    EXPECT_EQ(small, size);
    EXPECT_EQ(eg_get_morph(nullptr, nullptr, &small, out), EG_ERR_ARGUMENT);
}

TEST_F(JDDictSetTest, EngineInitialisationOpensTheGeneratedFolder)
{
    ASSERT_EQ(eg_init(root.string().c_str()), 0);
    auto* set = dynamic_cast<JDDictSet*>(g_currentDictSet);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(Origins(*set), (std::vector<JDOrigin>{{1, 0, 1}, {1, 1, 1}, {1, 2, 1}}));
    EXPECT_EQ(set->FirstSystemOrigin(), (JDOrigin{1, 0, 1}));
    ASSERT_NE(set->WordFormDict(), nullptr);
    EXPECT_TRUE(set->WordFormDict()->IsOpen());

    JDSetCursor cursor(kKeiyaku, 0);
    auto record = set->FindNext(cursor);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->key, kKeiyaku);
    EXPECT_EQ(cursor.origin, (JDOrigin{1, 1, 1}));

    for (const char* name : {"__unknown_v", "__unknown_a", "__unknown_d"}) {
        JDSetCursor templates(name, 0);
        EXPECT_NE(set->FindNext(templates), nullptr) << name;
        // Templates are no words of the text.
        JDSetWordLookup lookup(name, JDOrigin{});
        EXPECT_EQ(set->FindEntryRecord(lookup), nullptr) << name;
    }

    char version[kMaxVersionTextSize];
    ASSERT_EQ(eg_version(version), 0);
    const std::string text = version;
    EXPECT_NE(text.find("-D"), std::string::npos) << text;
    EXPECT_NE(text.find("-Z"), std::string::npos) << text;
    EXPECT_NE(text.find("-P"), std::string::npos) << text;
}

TEST_F(JDDictSetTest, EngineInitialisationFailsOnBrokenFolders)
{
    struct Case {
        const char* name;
        void (*damage)(const fs::path& sys);
    } cases[] = {
        {"no table file", [](const fs::path& s) { fs::remove(s / "jesyst.mtb"); }},
        {"no third dictionary", [](const fs::path& s) { fs::remove(s / "jesysp.jdc"); }},
        {"main dictionary cut short", [](const fs::path& s) { fs::resize_file(s / "jesys.jdc", 100); }},
        {"extension index missing", [](const fs::path& s) { fs::remove(s / "jesysx.idp"); }},
        {"no word-form index", [](const fs::path& s) { fs::remove(s / "gendic.idx"); }},
    };
    for (const auto& c : cases) {
        fs::remove_all(root);
        WriteDataFolder(root, MainWords(), ExtensionWords(), ThirdWords());
        c.damage(root / "sys");
        EXPECT_EQ(eg_init(root.string().c_str()), -9998) << c.name;
        eg_end();
    }
    EXPECT_EQ(eg_init((root / "absent").string().c_str()), -9998);
}

// The key trie stored beside a system index is read when it belongs to that index; a damaged one,
// or one of another index, is passed over and the trie built from the index finds the same words.
TEST_F(JDDictSetTest, SystemDictionariesOpenWhateverKeyTrieLiesBesideThem)
{
    auto writeKeyTrie = [](const fs::path& index, const fs::path& to) {
        PatriciaIndex patricia(index.string(), 'r');
        ASSERT_TRUE(patricia.BuildKeyTrie());
        ASSERT_TRUE(patricia.WriteKeyTrie(to.string()));
    };
    const fs::path trie = fs::path(sys) / (std::string("jesys") + PatriciaFormat::kTrieExtension);
    struct Case {
        const char* name;
        std::function<void()> place;
    } cases[] = {
        {"none", [] {}},
        {"its own", [&] { writeKeyTrie(fs::path(sys) / "jesys", fs::path(sys) / "jesys"); }},
        {"cut short",
         [&] {
             writeKeyTrie(fs::path(sys) / "jesys", fs::path(sys) / "jesys");
             fs::resize_file(trie, fs::file_size(trie) - 4);
         }},
        {"another index's", [&] { writeKeyTrie(fs::path(sys) / "jesysx", fs::path(sys) / "jesys"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(trie);
        c.place();
        JDDictSet set;
        ASSERT_TRUE(set.SetSystemDir(sys));
        ASSERT_TRUE(set.OpenSystemDictionaries("01"));
        std::vector<std::string> keys;
        for (const std::string& key : {kKeiyaku, kKaisha}) {
            JDSetCursor cursor(key, 0);
            while (auto record = set.FindNext(cursor))
                keys.push_back(record->key);
        }
        EXPECT_EQ(keys, (std::vector<std::string>{kKeiyaku, kKaisha}));
    }
}

TEST_F(JDDictSetTest, UserDictionariesComeBeforeTheSystemAndMemoryLast)
{
    const std::string u1 = UserDictionary("U1", {{kKeiyaku, "N", nullptr, {"agreement"}}});
    JDDictSet set;
    ASSERT_TRUE(set.SetSystemDir(sys));
    ASSERT_TRUE(set.OpenSystemDictionaries("01"));
    int failed = 0;
    ASSERT_TRUE(set.RegisterDictionaries({{1, "02", u1}}, failed));
    EXPECT_EQ(Origins(set),
              (std::vector<JDOrigin>{{2, 0, 2}, {1, 1, 1}, {1, 2, 1}, {1, 3, 1}, {5, 4, 10}}));
    EXPECT_EQ(set.UserOrigin(), (JDOrigin{2, 0, 2}));
    EXPECT_TRUE(set.HasKind2Dict());
    EXPECT_TRUE(set.HasFileNamed("U1"));
    EXPECT_EQ(set.FindFileByPath(u1 + ".jdc"), set.GetFile(0));
    EXPECT_EQ(set.GetFile(4), nullptr);

    JDSetCursor cursor(kKeiyaku, 0);
    std::vector<JDOrigin> hits;
    while (auto record = set.FindNext(cursor))
        hits.push_back(cursor.origin);
    EXPECT_EQ(hits, (std::vector<JDOrigin>{{2, 0, 2}, {1, 2, 1}}));

    EXPECT_EQ(set.FindSlotByCode("0A"), 4);
    EXPECT_EQ(set.GetOrigin("02"), (JDOrigin{2, 0, 2}));
    EXPECT_EQ(set.GetOrigin("ZZ"), JDOrigin{});
    std::string name;
    EXPECT_TRUE(set.GetSlotFileName({1, 2, 1}, name));
    EXPECT_EQ(name, "jesys");
    EXPECT_FALSE(set.GetSlotFileName({0, -1, -1}, name));
}

TEST_F(JDDictSetTest, RegistrationKeepsTheSystemFilesOpenAndOrdersTheSlots)
{
    JDDictSet set;
    ASSERT_TRUE(set.SetSystemDir(sys));
    ASSERT_TRUE(set.OpenSystemDictionaries("01"));
    const JDFile* main = set.GetFile(1);
    const std::string u1 = UserDictionary("U1", {{kKeiyaku}});
    int failed = 0;
    ASSERT_TRUE(set.RegisterDictionaries({{0, "03", ""}, {2, "02", u1}}, failed));
    EXPECT_EQ(Origins(set), (std::vector<JDOrigin>{{1, 0, 3}, {1, 1, 3}, {1, 2, 3}, {2, 3, 2}, {5, 4, 10}}));
    EXPECT_EQ(set.GetFile(1), main);
    EXPECT_EQ(set.UserOrigin(), JDOrigin{});

    EXPECT_FALSE(set.RegisterDictionaries({{6, "05", ""}, {1, "02", (root / "missing-dir/x").string()}}, failed));
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Origins(set), (std::vector<JDOrigin>{{5, 0, 5}}));
    ASSERT_TRUE(set.RegisterDictionaries({{6, "05", ""}, {6, "06", ""}}, failed));
    EXPECT_EQ(set.Slots()[0].dict, set.Slots()[1].dict);
    EXPECT_EQ(set.Slots().size(), 5u);
}

TEST_F(JDDictSetTest, ReplacementDictionariesCarryTheirRules)
{
    const std::string plain = UserDictionary("plain", {{kKeiyaku}});
    const std::string rules = (root / "rules").string();
    {
        JDFile file;
        ASSERT_TRUE(file.Open(rules, "w", 1, true, 0));
        ASSERT_TRUE(file.SetTitle("__REPLDIC__"));
        JDRecord r(&file.CodeTable());
        r.SetKey("__REPLDIC__");
        std::vector<uint8_t> body;
        JDEncodeString("first rule", body);
        JDEncodeInt(7, body);
        JDEncodeString("second rule", body);
        r.SetBody(body);
        ASSERT_TRUE(file.AddRecord(r));
    }
    JDDictSet set;
    ASSERT_TRUE(set.SetSystemDir(sys));
    int failed = 0;
    ASSERT_TRUE(set.RegisterDictionaries({{3, "04", plain}, {3, "05", rules}}, failed));
    ASSERT_GE(set.Slots().size(), 2u);
    EXPECT_EQ(set.Slots()[0].origin.kind, 3);
    EXPECT_FALSE(set.Slots()[0].replacement);
    EXPECT_TRUE(set.Slots()[1].replacement);
    EXPECT_EQ(set.ReplacementRules(), (std::vector<std::string>{"first rule", "second rule"}));
    set.CloseDictionaries();
    EXPECT_TRUE(set.ReplacementRules().empty());
}

TEST_F(JDDictSetTest, DictionaryFormsAreFoundAcrossTheSet)
{
    const std::string u1 = UserDictionary("U1", {{kKakuStem, "N"}, {kKaku, "N"}});
    JDDictSet set;
    ASSERT_TRUE(set.SetSystemDir(sys));
    int failed = 0;
    ASSERT_TRUE(set.RegisterDictionaries({{2, "02", u1}}, failed));

    JDSetWordLookup lookup(kKaku, JDOrigin{});
    std::vector<std::pair<std::string, int32_t>> hits;
    while (auto record = set.FindEntryRecord(lookup))
        hits.emplace_back(record->key, lookup.origin.slot);
    // The noun 書 is no form of 書く; the K5 stem in the main dictionary is.
    EXPECT_EQ(hits, (std::vector<std::pair<std::string, int32_t>>{{kKaku, 0}, {kKakuStem, 2}}));

    JDSetWordLookup single(kKaku, JDOrigin{1, 2, 1});
    auto record = set.FindEntryRecord(single);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->key, kKakuStem);
    EXPECT_EQ(set.FindEntryRecord(single), nullptr);

    JDSetCursor prefixes(kShorui + kShomei, 0);
    std::vector<std::string> keys;
    while (auto r = set.FindNextPrefixes(prefixes))
        keys.push_back(r->key);
    EXPECT_EQ(keys, (std::vector<std::string>{kKakuStem, kKakuStem, kShorui}));
}

// The visiting look-ups give what the cursor look-ups give, hit by hit: record, origin, hit value.
TEST_F(JDDictSetTest, VisitingLookUpsGiveTheCursorsHits)
{
    const std::string u1 = UserDictionary("U1", {{kKakuStem, "N"}, {kKaku, "N"}, {"AB", "N"}});
    JDDictSet set;
    ASSERT_TRUE(set.SetSystemDir(sys));
    int failed = 0;
    ASSERT_TRUE(set.RegisterDictionaries({{2, "02", u1}}, failed));
    using Hit = std::tuple<std::string, uint32_t, std::vector<uint8_t>, bool, int32_t, int32_t, int32_t>;
    auto hitOf = [](const JDRecord& r, const JDOrigin& origin, int32_t value) {
        return Hit{r.key, r.offset, r.body, r.looseMatch, origin.slot, origin.number, value};
    };
    const std::vector<std::string> queries = {kKaku,   kKakuStem + kShomei, kShorui + kShomei, kKeiyaku + kKakuStem,
                                              "__unknown_v", "AB",         "\x82\x60\x82\x61", "", "absent"};
    std::size_t total = 0;
    for (const std::string& query : queries) {
        for (bool prefixes : {false, true}) {
            SCOPED_TRACE(query + (prefixes ? " prefixes" : " exact"));
            JDSetCursor cursor(query, JDQuery::kRemoveBlanks);
            std::vector<Hit> expected;
            while (auto r = prefixes ? set.FindNextPrefixes(cursor) : set.FindNext(cursor))
                expected.push_back(hitOf(*r, cursor.origin, cursor.query.LastHitValue()));
            std::vector<Hit> visited;
            auto visit = [&](const JDRecord& r, const JDOrigin& origin, int32_t value) {
                visited.push_back(hitOf(r, origin, value));
                EXPECT_EQ(set.LastHitOrigin(), origin);
                // A look-up from within a visit leaves the visited record as it is.
                const std::string key = r.key;
                set.VisitExact(kKeiyaku, [](const JDRecord&, const JDOrigin&, int32_t) { return true; });
                EXPECT_EQ(r.key, key);
                return true;
            };
            EXPECT_TRUE(prefixes ? set.VisitPrefixes(query, JDQuery::kRemoveBlanks, visit) : set.VisitExact(query, visit));
            EXPECT_EQ(visited, expected);
            total += expected.size();
            // Answering false ends the search at that hit.
            int calls = 0;
            auto stop = [&](const JDRecord&, const JDOrigin&, int32_t) { return ++calls < 2; };
            EXPECT_EQ(prefixes ? set.VisitPrefixes(query, JDQuery::kRemoveBlanks, stop) : set.VisitExact(query, stop),
                      expected.size() < 2);
            EXPECT_EQ(calls, std::min<int>(2, static_cast<int>(expected.size())));
        }
    }
    EXPECT_GT(total, 10u);
}

TEST_F(JDDictSetTest, StrictLockingKeepsOthersOutOfWritableDictionaries)
{
    const std::string u1 = UserDictionary("U1", {{kKeiyaku}});
    const std::string store = (root / "source").string();
    JDDictSet set;
    set.SetLockMode(JDDictSet::kStrict);
    ASSERT_TRUE(set.SetSystemDir(sys));
    int failed = 0;
    ASSERT_TRUE(set.RegisterDictionaries({{1, "02", u1}, {4, "03", store}}, failed));
    ASSERT_NE(set.SourceStore(), nullptr);
    EXPECT_EQ(set.SourceStoreOrigin(), (JDOrigin{4, 0, 3}));
    ASSERT_TRUE(set.SourceStore()->WriteEntry("key", "text"));

    JDFile other;
    EXPECT_FALSE(other.Open(u1, "r", 1 + JDFile::kShareDenyWrite, true, 0));
    JLDFile otherStore;
    EXPECT_FALSE(otherStore.Open(store, "r", 1));

    set.CloseDictionaries();
    EXPECT_EQ(set.SourceStore(), nullptr);
    EXPECT_TRUE(other.Open(u1, "uw", 1 + JDFile::kShareDenyWrite, true, 0));
    EXPECT_TRUE(otherStore.Open(store, "r", 1));
}

// The system dictionaries are read through mappings: while the set holds them, writers that
// deny writing, openers that would create them anew and the word-form writer are all refused,
// and the set goes on answering; readers still get in.
TEST_F(JDDictSetTest, SystemDictionariesAreSharedForReadingOnly)
{
    const std::string main = (root / "sys" / "jesys").string();
    const std::vector<std::string> before = [&] {
        JDDictSet probe;
        EXPECT_TRUE(probe.SetSystemDir(sys));
        EXPECT_TRUE(probe.OpenSystemDictionaries("01"));
        JDSetCursor cursor(kKeiyaku, 0);
        std::vector<std::string> keys;
        while (auto record = probe.FindNext(cursor))
            keys.push_back(record->key);
        return keys;
    }();
    ASSERT_FALSE(before.empty());
    {
        JDDictSet set;
        ASSERT_TRUE(set.SetSystemDir(sys));
        ASSERT_TRUE(set.OpenSystemDictionaries("01"));
        ASSERT_TRUE(set.OpenWordFormDict(""));

        JDFile writer;
        EXPECT_FALSE(writer.Open(main, "u", JDFile::kShareDenyWrite, true, 0));
        EXPECT_EQ(writer.ErrorCode(), -2006);
        JDFile creator;
        EXPECT_FALSE(creator.Open(main, "w", 0, true, 0));
        EXPECT_EQ(creator.ErrorCode(), -2006);
        EXPECT_FALSE(WriteEWordFormDict((root / "sys" / "gendic").string(), {{"word", 65, 1, {}}}));
        JDFile reader;
        EXPECT_TRUE(reader.Open(main, "r", JDFile::kShareDenyWrite, true, 0));

        JDSetCursor cursor(kKeiyaku, 0);
        std::vector<std::string> keys;
        while (auto record = set.FindNext(cursor))
            keys.push_back(record->key);
        EXPECT_EQ(keys, before);
    }
    JDFile writer;
    EXPECT_TRUE(writer.Open(main, "u", JDFile::kShareDenyWrite, true, 0));
}

TEST_F(JDDictSetTest, SystemFolderAndLanguageKind)
{
    JDDictSet set;
    EXPECT_FALSE(set.SetSystemDir(""));
    ASSERT_TRUE(set.SetSystemDir(sys.substr(0, sys.size() - 1)));
    EXPECT_EQ(set.SystemFolder(), sys);
    EXPECT_FALSE(set.SetSystemDir(sys));

    const fs::path thai = root / "thai";
    DataFolderSpec spec;
    spec.tableFile = "jtsyst.mtb";
    spec.names = {"jtsys", "jtsysx", "jtsysp"};
    spec.wordForms = false;
    WriteDataFolder(thai, MainWords(), ExtensionWords(), ThirdWords(), spec);
    JDDictSet thaiSet;
    ASSERT_TRUE(thaiSet.SetSystemDir((thai / "sys").string() + "/"));
    EXPECT_EQ(thaiSet.LanguageKind(), 1);
    EXPECT_TRUE(thaiSet.OpenSystemDictionaries("01"));
    EXPECT_TRUE(thaiSet.OpenWordFormDict(""));
    EXPECT_FALSE(thaiSet.WordFormDict()->IsOpen());
}

}  // namespace
