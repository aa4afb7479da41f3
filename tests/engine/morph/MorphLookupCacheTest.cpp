#include "morph/MorphLookupCache.h"

#include "codes/JDCodeRegistry.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDDictSet.h"
#include "dict/JDFile.h"
#include "dict/JDMemory.h"
#include "dictsrc/JDLexer.h"

#include "ReadOnlyDictionary.h"
#include "Sjis.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Read-only dictionaries with Patricia indexes, as the system dictionaries are.
class MorphLookupCacheTest : public ::testing::Test {
protected:
    void SetUp() override { InitCodeRegistry(); }

    std::string Dictionary(const std::string& name, const std::vector<const char*>& lines)
    {
        return WriteReadOnlyDictionary(m_folder.Path(), name, lines);
    }

    // A hit as the lattice reads it.
    using Hit = std::tuple<std::string, std::int32_t, bool, std::int32_t, int, std::string>;
    static std::vector<Hit> HitsOf(std::span<const MorphLookupHit> hits)
    {
        std::vector<Hit> out;
        for (const MorphLookupHit& hit : hits) {
            out.emplace_back(hit.record->key, hit.matchedBytes, hit.loose, hit.origin.number, hit.kind,
                             hit.entry != nullptr ? hit.entry->headword : std::string());
        }
        return out;
    }
    void AddToMemory(const char* line)
    {
        JDMemory& memory = m_set.GetMemoryDict();
        auto record = std::make_unique<JDRecord>(&memory.CodeTable());
        ASSERT_TRUE(JDLexer::CreateDefault()->CompileEntryText(Sjis(line), *record, memory.CodeTable(), nullptr))
            << line;
        ASSERT_TRUE(memory.AddRecord(std::move(record)));
    }
    // The hits of a cache that has looked up nothing before.
    std::vector<Hit> Fresh(const std::string& key, std::int32_t options)
    {
        MorphLookupCache fresh;
        return HitsOf(fresh.Prefixes(m_set, key, options));
    }

    TestFolder m_folder{"morphlookup"};
    JDDictSet m_set;
};

// Later sentences begin like earlier ones, end sooner or find a kept record in another way: a cache
// that has served many sentences gives what a fresh look-up gives.
TEST_F(MorphLookupCacheTest, LaterSentencesGetTheHitsOfAFreshLookUp)
{
    ASSERT_TRUE(m_set.AddUserDictionary(
        Dictionary("words", {"*書(N) = letter(N)", "*書く(N) = writing(N)", "*こと(N) = thing(N)", "*ＡＢ(N) = ab(N)"}),
        "10", false));
    struct Look {
        const char* key;
        std::int32_t options;
    };
    const std::vector<std::vector<Look>> sentences = {
        // What the first sentence keeps is for 書 alone.
        {{"書", 0}},
        {{"書くこと", 0}, {"こと", 0}},
        {{"書くのは", 0}, {"書く", 0}, {"書", 0}, {"ことば", 0}, {"のは", 0}},
        // 書く found again as a loose match: the record kept for it is made again.
        {{"書くこと", 0}, {"書 く", JDQuery::kRemoveBlanks}},
        {{"書くのは", 0}, {"ABこと", 0}, {"ＡＢこと", 0}},
        // Half-width text is decided by its full-width form, as far as the dictionary goes.
        {{"ABこと", 0}, {"AB", 0}, {"A Bこと", JDQuery::kRemoveBlanks}, {"A B書く", 0}},
        {{"ABことば", 0}, {"A Bこ", JDQuery::kRemoveBlanks}, {"A B書くのは", 0}, {"A", 0}},
    };
    MorphLookupCache cache;
    for (const auto& sentence : sentences) {
        for (const Look& look : sentence) {
            SCOPED_TRACE(look.key);
            const std::string key = Sjis(look.key);
            const std::vector<Hit> expected = Fresh(key, look.options);
            EXPECT_EQ(HitsOf(cache.Prefixes(m_set, key, look.options)), expected);
            EXPECT_EQ(HitsOf(cache.Prefixes(m_set, key, look.options)), expected) << "asked again";
        }
        cache.Forget();
    }
}

// A kept list serves the keys that go on from the bytes before the character that decided it with
// another character no dictionary takes there; one that a dictionary takes, or that the look-up may
// widen or drop, is looked up afresh. Letters count by their full-width forms where the dictionaries
// walked those.
TEST_F(MorphLookupCacheTest, KeysThatGoOnWithAnotherCharacterGetTheHitsOfAFreshLookUp)
{
    ASSERT_TRUE(m_set.AddUserDictionary(
        Dictionary("words", {"*書(N) = letter(N)", "*書く(N) = writing(N)", "*書くこと(N) = essay(N)",
                             "*書くことば(N) = wording(N)", "*書くＡ(N) = grade(N)", "*こと(N) = thing(N)",
                             "*ＡＢ(N) = ab(N)", "*ＡＢＣ(N) = abc(N)"}),
        "10", false));
    ASSERT_TRUE(m_set.AddUserDictionary(Dictionary("more", {"*書くの(N) = writer(N)", "*のは(N) = topic(N)"}), "11",
                                        false));
    const std::vector<std::vector<const char*>> sentences = {
        {"書くは"},
        // Both dictionaries stopped in は after 書く.
        {"書くを", "書くこと", "書くの", "書くA", "書く　の", "書く", "書くはの"},
        {"書くこれ", "書くこの", "書くことば", "書くのは", "書くのを"},
        {"書くもの", "書くこそ", "書くのが"},
        {"ABD"},
        // The dictionary stopped in Ｄ after ＡＢ.
        {"ABE", "AB書", "ABｱ", "ABC", "ABＣ", "AB D", "AB　D", "AB", "A B", "ABe の"},
        {"書くAB", "書くAC", "書くB"},
        // Long keys alike in their first characters, decided by the next one.
        {"書くこの", "書くことを", "書くことにを", "書くことばを", "書くことにはば"},
        // Keys that end within their first eight bytes or just past them, and keys decided past them.
        {"書くこと", "書くことA", "書くことば", "書くことばを", "書くことばのは", "書くことにはを", "書くこ"},
    };
    for (const std::int32_t options : {0, JDQuery::kRemoveBlanks}) {
        MorphLookupCache cache;
        for (const auto& sentence : sentences) {
            for (const char* look : sentence) {
                SCOPED_TRACE(look);
                SCOPED_TRACE(options);
                const std::string key = Sjis(look);
                const std::vector<Hit> expected = Fresh(key, options);
                EXPECT_EQ(HitsOf(cache.Prefixes(m_set, key, options)), expected);
                EXPECT_EQ(HitsOf(cache.Prefixes(m_set, key, options)), expected) << "asked again";
            }
            cache.Forget();
        }
    }
}

// After a first character the system dictionaries' keys go on with hundreds of others: a list kept for
// the keys that go on with none of them serves those keys alone.
TEST_F(MorphLookupCacheTest, KeysAfterACharacterOfManyWordsGetTheHitsOfAFreshLookUp)
{
    // 書 followed by each of the hiragana, as far as ん.
    std::vector<std::string> words = {"*書(N) = letter(N)"};
    std::vector<std::string> seconds;
    for (char32_t c = U'ぁ'; c <= U'ん'; ++c) {
        std::string second;
        second += static_cast<char>(0xE3);
        second += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        second += static_cast<char>(0x80 | (c & 0x3F));
        seconds.push_back(second);
        words.push_back("*書" + second + "(N) = word(N)");
    }
    std::vector<const char*> lines;
    for (const std::string& word : words)
        lines.push_back(word.c_str());
    ASSERT_TRUE(m_set.AddUserDictionary(Dictionary("words", lines), "10", false));
    std::vector<std::string> sentence = {"書ア", "書カ", "書字", "書ー"};
    for (const std::string& second : seconds)
        sentence.push_back("書" + second + "ア");
    MorphLookupCache cache;
    for (int round = 0; round < 2; ++round) {
        for (const std::string& look : sentence) {
            SCOPED_TRACE(look);
            const std::string key = Sjis(look.c_str());
            EXPECT_EQ(HitsOf(cache.Prefixes(m_set, key, 0)), Fresh(key, 0));
        }
        cache.Forget();
    }
}

// The program always registers a memory dictionary, which the caller may change between sentences.
TEST_F(MorphLookupCacheTest, TheMemoryDictionaryIsLookedUpAsItIsNow)
{
    ASSERT_TRUE(m_set.AddUserDictionary(
        Dictionary("words", {"*書(N) = letter(N)", "*書く(N) = writing(N)", "*ＡＢ(N) = ab(N)"}), "10", false));
    ASSERT_TRUE(m_set.AddMemoryDict("", "0A"));
    AddToMemory("*こと(N) = thing(N)");
    MorphLookupCache cache;
    auto keys = [&](const char* key) {
        const std::string text = Sjis(key);
        const std::vector<Hit> hits = HitsOf(cache.Prefixes(m_set, text, 0));
        EXPECT_EQ(hits, Fresh(text, 0)) << key;
        std::vector<std::string> out;
        for (const Hit& hit : hits)
            out.push_back(std::get<0>(hit));
        return out;
    };
    using Keys = std::vector<std::string>;
    const char* const sentence[] = {"書くのは", "のは", "ことば", "ABこと", "書"};
    for (int round = 0; round < 2; ++round) {
        for (const char* key : sentence)
            keys(key);
        cache.Forget();
    }
    EXPECT_EQ(keys("書くのは"), (Keys{Sjis("書"), Sjis("書く")}));
    cache.Forget();

    AddToMemory("*書くの(N) = writer(N)");
    EXPECT_EQ(keys("書くのは"), (Keys{Sjis("書"), Sjis("書く"), Sjis("書くの")}));
    EXPECT_EQ(keys("ことば"), (Keys{Sjis("こと")}));
    cache.Forget();
    EXPECT_EQ(keys("書くのは"), (Keys{Sjis("書"), Sjis("書く"), Sjis("書くの")}));
    cache.Forget();

    m_set.GetMemoryDict().Clear();
    EXPECT_EQ(keys("書くのは"), (Keys{Sjis("書"), Sjis("書く")}));
    EXPECT_TRUE(keys("ことば").empty());
}

// A key that ends where the dictionaries' keys go on takes the hits of its whole bytes: a longer key of
// the same first characters, short or long, gets its own.
TEST_F(MorphLookupCacheTest, KeysThatEndSoonerAreToldFromLongerOnes)
{
    ASSERT_TRUE(m_set.AddUserDictionary(Dictionary("words", {"*書(N) = letter(N)", "*書く(N) = writing(N)",
                                                             "*書くこと(N) = essay(N)", "*書くことば(N) = wording(N)"}),
                                        "10", false));
    const std::vector<std::vector<const char*>> sentences = {
        {"書くことを"},
        {"書くこと", "書くことば", "書くこ", "書くことばを"},
        {"書くことばを", "書くことば", "書くこと", "書く"},
    };
    MorphLookupCache cache;
    for (const auto& sentence : sentences) {
        for (const char* look : sentence) {
            SCOPED_TRACE(look);
            const std::string key = Sjis(look);
            const std::vector<Hit> expected = Fresh(key, 0);
            EXPECT_EQ(HitsOf(cache.Prefixes(m_set, key, 0)), expected);
            EXPECT_EQ(HitsOf(cache.Prefixes(m_set, key, 0)), expected) << "asked again";
        }
        cache.Forget();
    }
}

// Between sentences the caller may register other dictionaries, or the same under another code.
TEST_F(MorphLookupCacheTest, ChangedDictionariesAreLookedUpAfresh)
{
    const std::string first = Dictionary("first", {"*書(N) = letter(N)", "*書く(N) = writing(N)"});
    const std::string second = Dictionary("second", {"*書く(N) = scribble(N)", "*書くこと(N) = essay(N)"});
    const std::string key = Sjis("書くことを");
    MorphLookupCache cache;
    auto keysAndNumbers = [&] {
        std::vector<std::pair<std::string, std::int32_t>> out;
        for (const Hit& hit : HitsOf(cache.Prefixes(m_set, key, 0)))
            out.emplace_back(std::get<0>(hit), std::get<3>(hit));
        cache.Forget();
        return out;
    };
    using Found = std::vector<std::pair<std::string, std::int32_t>>;
    const std::int32_t ten = JDDictCodeToNumber("10");
    const std::int32_t eleven = JDDictCodeToNumber("11");

    ASSERT_TRUE(m_set.AddUserDictionary(first, "10", false));
    EXPECT_EQ(keysAndNumbers(), (Found{{Sjis("書"), ten}, {Sjis("書く"), ten}}));
    EXPECT_EQ(keysAndNumbers(), (Found{{Sjis("書"), ten}, {Sjis("書く"), ten}}));

    m_set.CloseDictionaries();
    ASSERT_TRUE(m_set.AddUserDictionary(first, "11", false));
    EXPECT_EQ(keysAndNumbers(), (Found{{Sjis("書"), eleven}, {Sjis("書く"), eleven}}));

    m_set.CloseDictionaries();
    ASSERT_TRUE(m_set.AddUserDictionary(second, "11", false));
    EXPECT_EQ(keysAndNumbers(), (Found{{Sjis("書く"), eleven}, {Sjis("書くこと"), eleven}}));

    ASSERT_TRUE(m_set.AddUserDictionary(first, "10", false));
    EXPECT_EQ(keysAndNumbers(),
              (Found{{Sjis("書く"), eleven}, {Sjis("書くこと"), eleven}, {Sjis("書"), ten}, {Sjis("書く"), ten}}));
}

// The lattice finds what it made of a kept list by the number the cache names the list by: a number
// stands for the same hits until the kept lists' epoch changes, across sentences and changed
// dictionaries.
TEST_F(MorphLookupCacheTest, AKeptListsNumberNamesTheSameHits)
{
    const std::string first = Dictionary("first", {"*書(N) = letter(N)", "*書く(N) = writing(N)"});
    const std::string second = Dictionary("second", {"*書く(N) = scribble(N)", "*書くこと(N) = essay(N)"});
    const std::string key = Sjis("書くことを");
    MorphLookupCache cache;
    std::map<std::pair<std::uint64_t, std::uint32_t>, std::vector<Hit>> named;
    auto look = [&] {
        const std::vector<Hit> hits = HitsOf(cache.Prefixes(m_set, key, 0));
        const std::uint32_t number = cache.LastKeptList();
        cache.Forget();
        if (number == MorphLookupCache::kNotKeptList)
            return false;
        const auto [it, added] = named.try_emplace({cache.KeptListsEpoch(), number}, hits);
        EXPECT_EQ(it->second, hits) << "number " << number;
        return true;
    };

    // The first sentences of a set look up afresh.
    auto kept = [&] {
        for (int sentence = 0; sentence < 4; ++sentence)
            if (look())
                return true;
        return false;
    };

    ASSERT_TRUE(m_set.AddUserDictionary(first, "10", false));
    EXPECT_TRUE(kept());
    EXPECT_TRUE(look());
    m_set.CloseDictionaries();
    ASSERT_TRUE(m_set.AddUserDictionary(second, "11", false));
    EXPECT_TRUE(kept());
    EXPECT_TRUE(look());
    EXPECT_EQ(named.size(), 2u);
}

// A kept list decided by the key's first stretch (its first kStretchBytes, and that it goes on past
// them) gives the hits of every key that agrees on those bytes; a key whose hits hang on a later
// character is never said to be decided so.
TEST_F(MorphLookupCacheTest, AListDecidedByTheKeysFirstStretchServesEveryKeyOfThatStretch)
{
    ASSERT_TRUE(m_set.AddUserDictionary(Dictionary("words", {"*書(N) = letter(N)", "*書く(N) = writing(N)",
                                                             "*書くこと(N) = essay(N)", "*書くことば(N) = wording(N)"}),
                                        "10", false));
    struct Case {
        const char* key;
        bool hangsOnLater;  // on a character past the stretch
    };
    const std::vector<Case> cases = {{"書くよりも", false}, {"書を読むこと", false}, {"書くのは読む", false},
                                     {"読むもの", false},   {"書くことを", true},    {"書くことばを", true}};
    MorphLookupCache cache;
    for (int sentence = 0; sentence < 4; ++sentence) {
        for (const Case& c : cases)
            cache.Prefixes(m_set, Sjis(c.key), 0);
        cache.Forget();
    }
    const std::vector<const char*> tails = {"を", "ばかり", "は", "ことば"};
    int byStretch = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string key = Sjis(c.key);
        const std::vector<Hit> hits = HitsOf(cache.Prefixes(m_set, key, 0));
        if (!cache.LastDecidedByStretch())
            continue;
        EXPECT_FALSE(c.hangsOnLater);
        ++byStretch;
        for (const char* tail : tails) {
            const std::string other = key.substr(0, MorphLookupCache::kStretchBytes) + Sjis(tail);
            EXPECT_EQ(Fresh(other, 0), hits) << tail;
        }
    }
    EXPECT_GE(byStretch, 2);
}

}  // namespace
