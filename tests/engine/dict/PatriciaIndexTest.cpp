/*
 * Checks a Patricia tree index that maps byte-string keys to ordered lists of numbers, both by its
 * answers and by the bytes of its file. A parameterised fixture builds the same pairs in nine
 * holdings and expects the same hits from each, and two random tests compare with ModelHits, which
 * works on a std::map. The file tests build images by hand with HeaderImage and the Put helpers;
 * the index must write the same bytes and read them back. Damaged copies of these images then go
 * through searches and updates.
 */
#include "dict/PatriciaIndex.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DictTestFiles.h"

namespace {

namespace PF = PatriciaFormat;

using Hits = std::vector<PatriciaHit>;

PatriciaKey Key(const std::string& text)
{
    return PatriciaKey(text);
}

// Meant for searches that must succeed: a false result fails the test even when the hits are
// right, so damaged indexes are searched directly instead. Each call runs two searches, by key and
// by bytes, and a hit limit applies to each of them separately.
Hits Search(PatriciaIndex& index, const std::string& query, int mode)
{
    Hits hits;
    EXPECT_TRUE(index.Search(Key(query), mode, hits));
    // The search by bytes answers the same.
    Hits byText;
    EXPECT_TRUE(index.SearchText(query, mode, byText));
    EXPECT_EQ(byText, hits) << "by bytes";
    return hits;
}

// The ways an index can be held: in memory, in a file of either node format, reopened read-only
// with its top levels cached, reopened read-only with its key trie built, and reopened read-only
// with the key trie read from the file written beside it.
enum class Holding {
    Memory,
    Classic,
    FreeLists,
    ClassicCached,
    FreeListsCached,
    ClassicTrie,
    FreeListsTrie,
    ClassicStoredTrie,
    FreeListsStoredTrie
};

std::string HoldingName(const ::testing::TestParamInfo<Holding>& info)
{
    // Indexed by the enumerator's value, so the names must stay in the order of Holding.
    static const char* names[] = {"Memory",        "Classic",         "FreeLists",
                                  "ClassicCached", "FreeListsCached", "ClassicTrie",
                                  "FreeListsTrie", "ClassicStoredTrie", "FreeListsStoredTrie"};
    return names[static_cast<int>(info.param)];
}

struct KeyValue {
    std::string key;
    uint32_t value;
};

class PatriciaHolding : public ::testing::TestWithParam<Holding> {
protected:
    // Builds the index with the pairs in order and returns it ready for searches.
    std::unique_ptr<PatriciaIndex> Build(const std::vector<KeyValue>& pairs)
    {
        // Pairs go into a memory index or a newly created file first; the read-only holdings then
        // close and reopen that file. The Close has to come first, since Open refuses while a file
        // is open.
        auto index = std::make_unique<PatriciaIndex>();
        const Holding holding = GetParam();
        const std::string name = dir_.File("index");
        if (holding == Holding::Memory)
            index->InitMemory();
        else
            EXPECT_TRUE(index->Open(name, UsesFreeLists() ? 'W' : 'w'));
        for (const KeyValue& pair : pairs)
            EXPECT_TRUE(index->Insert(Key(pair.key), pair.value, false));
        if (holding == Holding::ClassicCached || holding == Holding::FreeListsCached) {
            EXPECT_TRUE(index->Close());
            EXPECT_TRUE(index->Open(name, 'r'));
            EXPECT_TRUE(index->CacheTopLevels(8));
        }
        if (UsesTrie()) {
            EXPECT_TRUE(index->Close());
            EXPECT_TRUE(index->Open(name, 'r'));
            // Caching up to kMaxBitIndex is not a precondition of BuildKeyTrie; the stored trie
            // test builds one straight after opening. Here the build runs over a cached tree.
            EXPECT_TRUE(index->CacheTopLevels(PF::kMaxBitIndex));
            EXPECT_TRUE(index->BuildKeyTrie());
            if (holding == Holding::ClassicStoredTrie || holding == Holding::FreeListsStoredTrie) {
                EXPECT_TRUE(index->WriteKeyTrie(name));
                EXPECT_TRUE(index->Close());
                EXPECT_TRUE(index->Open(name, 'r'));
                EXPECT_TRUE(index->LoadKeyTrie(name));
            }
            EXPECT_TRUE(index->CacheTopLevels(8));
            EXPECT_TRUE(index->HasKeyTrie());
        }
        return index;
    }

    bool UsesFreeLists() const
    {
        return GetParam() == Holding::FreeLists || GetParam() == Holding::FreeListsCached ||
               GetParam() == Holding::FreeListsTrie || GetParam() == Holding::FreeListsStoredTrie;
    }

    bool UsesTrie() const
    {
        return GetParam() == Holding::ClassicTrie || GetParam() == Holding::FreeListsTrie ||
               GetParam() == Holding::ClassicStoredTrie || GetParam() == Holding::FreeListsStoredTrie;
    }

    DictTempDir dir_;
};

// Inserted out of order, with values numbered by the byte order of the keys (a 1, ab 2, abc 3, abd
// 4, b 5), so hits in key order have rising values.
const std::vector<KeyValue> kFiveKeys = {{"abc", 3}, {"b", 5}, {"a", 1}, {"abd", 4}, {"ab", 2}};

// Each expected hit is a value and the length of its key: {4, 3} is the value 4 of the three-byte
// key abd.
struct SearchCase {
    const char* query;
    int mode;
    Hits expected;
};

TEST_P(PatriciaHolding, SearchesOverFiveKeys)
{
    auto index = Build(kFiveKeys);
    // For abcz the keys a, ab and abc are prefixes and abd is not, hence lengths 1, 2, 3, or the
    // reverse with the longest first. An empty query is extended by all five keys, but it equals
    // none of them and has none as a prefix.
    const SearchCase cases[] = {
        {"abcz", PatriciaIndex::kPrefixes, {{1, 1}, {2, 2}, {3, 3}}},
        {"abcz", PatriciaIndex::kPrefixesLongestFirst, {{3, 3}, {2, 2}, {1, 1}}},
        {"ab", PatriciaIndex::kExtensions, {{2, 2}, {3, 3}, {4, 3}}},
        {"ab", PatriciaIndex::kExact, {{2, 2}}},
        {"abd", PatriciaIndex::kPrefixes, {{1, 1}, {2, 2}, {4, 3}}},
        {"", PatriciaIndex::kExtensions, {{1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 1}}},
        {"a", PatriciaIndex::kExtensions, {{1, 1}, {2, 2}, {3, 3}, {4, 3}}},
        {"abz", PatriciaIndex::kExtensions, {}},
        {"bb", PatriciaIndex::kPrefixes, {{5, 1}}},
        {"c", PatriciaIndex::kPrefixes, {}},
        {"abx", PatriciaIndex::kExact, {}},
        {"", PatriciaIndex::kExact, {}},
        {"", PatriciaIndex::kPrefixes, {}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(std::string(c.query) + " mode " + std::to_string(c.mode));
        EXPECT_EQ(Search(*index, c.query, c.mode), c.expected);
    }
}

// Where a prefix search of text stopped: the first byte no key goes on with. A normalised search
// is skipped by it, so it must never stop early (that would lose hits) nor past a byte no key has.
TEST_P(PatriciaHolding, PrefixSearchTellsWhereTheTrieStopped)
{
    // After ab the keys part into c and d, and from there abcdef runs on alone. For abcdxx the
    // search follows that tail through d and then meets x, so it stops at 4, not at the branch
    // after 2.
    const std::vector<KeyValue> keys = {{"ab", 1}, {"abcdef", 2}, {"abd", 3}, {"b", 4}, {"bcde", 5}};
    auto index = Build(keys);
    const bool trie = UsesTrie();
    const struct {
        const char* text;
        std::size_t stop;
    } cases[] = {
        {"abcdef", 6},  // all of it
        {"abcdxx", 4},  // inside the tail of abcdef
        {"abcd", 4},    // the text ends inside a tail
        {"abx", 2},     // no key goes on from ab with x
        {"x", 0},       // none begins with x
        {"abdz", 3},    // abd has no longer key
        {"bcdz", 3},    // inside the tail of bcde
        {"", 0},
    };
    for (const auto& c : cases) {
        Hits hits;
        // Set to 0 before the call, so npos from a holding without a trie proves that the call
        // wrote it.
        std::size_t stop = 0;
        EXPECT_TRUE(index->SearchText(c.text, PatriciaIndex::kPrefixes, hits, stop));
        EXPECT_EQ(hits, Search(*index, c.text, PatriciaIndex::kPrefixes)) << c.text;
        EXPECT_EQ(stop, trie ? c.stop : std::string::npos) << c.text;
    }
}

TEST_P(PatriciaHolding, NewIndexHasNoHits)
{
    // Modes are looped by number, 0 to 3. With no keys stored, none of them may take the empty
    // head node for a hit.
    auto index = Build({});
    for (int mode = 0; mode <= 3; ++mode) {
        EXPECT_TRUE(Search(*index, "", mode).empty()) << mode;
        EXPECT_TRUE(Search(*index, "a", mode).empty()) << mode;
    }
}

TEST_P(PatriciaHolding, KeysCompareAsUnsignedBytes)
{
    // As signed bytes 0x81 and 0xE0 would be negative and come before A (0x41); the order 0x41,
    // 0x81, 0xE0 needs an unsigned comparison.
    auto index = Build({{"\x81\x40", 2}, {"A", 1}, {"\xE0", 3}});
    EXPECT_EQ(Search(*index, "", PatriciaIndex::kExtensions), (Hits{{1, 1}, {2, 2}, {3, 1}}));
}

TEST_P(PatriciaHolding, LongKeyIsKeptAsItsFirst199Bytes)
{
    // Keys and queries are both cut to 199 bytes, so the 250-byte query finds the key exactly
    // while 198 bytes do not. Two longer keys that agree in their first 199 bytes would therefore
    // be one key.
    const std::string longKey(250, 'k');
    auto index = Build({{longKey, 9}});
    EXPECT_EQ(Search(*index, longKey.substr(0, 199), PatriciaIndex::kExact), (Hits{{9, 199}}));
    EXPECT_EQ(Search(*index, longKey, PatriciaIndex::kExact), (Hits{{9, 199}}));
    EXPECT_TRUE(Search(*index, longKey.substr(0, 198), PatriciaIndex::kExact).empty());
}

TEST_P(PatriciaHolding, ValuesOfOneKeyKeepTheirOrder)
{
    auto index = Build({{"key", 5}, {"key", 7}, {"key", 7}, {"other", 1}});
    EXPECT_EQ(Search(*index, "key", PatriciaIndex::kExact), (Hits{{5, 3}, {7, 3}, {7, 3}}));
}

TEST_P(PatriciaHolding, HitLimitStopsTheSearch)
{
    auto index = Build(kFiveKeys);
    // The limit stays with the index for later searches. Prefixes of abcz are found as a, ab, abc;
    // stopping at two leaves a and ab, and turning these round puts ab first, so abc is missing
    // although it is the longest.
    index->SetHitLimit(2);
    EXPECT_EQ(Search(*index, "", PatriciaIndex::kExtensions), (Hits{{1, 1}, {2, 2}}));
    // The longest-first list is cut after the two shortest prefixes, as they are found.
    EXPECT_EQ(Search(*index, "abcz", PatriciaIndex::kPrefixesLongestFirst), (Hits{{2, 2}, {1, 1}}));
}

INSTANTIATE_TEST_SUITE_P(AllHoldings, PatriciaHolding,
                         ::testing::Values(Holding::Memory, Holding::Classic, Holding::FreeLists,
                                           Holding::ClassicCached, Holding::FreeListsCached, Holding::ClassicTrie,
                                           Holding::FreeListsTrie, Holding::ClassicStoredTrie,
                                           Holding::FreeListsStoredTrie),
                         HoldingName);

TEST(PatriciaIndex, InsertAtFrontPutsTheValueFirst)
{
    PatriciaIndex index;
    index.InitMemory();
    ASSERT_TRUE(index.Insert(Key("key"), 5, false));
    ASSERT_TRUE(index.Insert(Key("key"), 7, true));
    EXPECT_EQ(Search(index, "key", PatriciaIndex::kExact), (Hits{{7, 3}, {5, 3}}));
}

TEST(PatriciaIndex, ManyKeysAreAllFoundAfterReopening)
{
    DictTempDir dir;
    const std::string name = dir.File("many");
    std::vector<std::string> keys;
    // 7919 leaves 919 modulo 1000, which shares no factor with 1000, so the 600 numbers are all
    // different and each key must give exactly one hit. The first keys are 0x, then 919 and 838
    // with a double-byte ending.
    for (int i = 0; i < 600; ++i)
        keys.push_back(std::to_string(i * 7919 % 1000) + (i % 3 ? "\x82\xa0" : "x"));
    for (char letter : {'w', 'W'}) {
        {
            PatriciaIndex index(name, letter);
            ASSERT_TRUE(index.IsOpen());
            for (size_t i = 0; i < keys.size(); ++i)
                ASSERT_TRUE(index.Insert(Key(keys[i]), static_cast<uint32_t>(i), false));
        }
        PatriciaIndex index(name, 'r');
        ASSERT_TRUE(index.IsOpen());
        for (size_t i = 0; i < keys.size(); ++i) {
            const Hits hits = Search(index, keys[i], PatriciaIndex::kExact);
            ASSERT_EQ(hits.size(), 1u) << keys[i];
            EXPECT_EQ(hits[0].value, i);
        }
        // An empty query lists the whole index, so keys left over from the round before, which
        // used the same file name, would raise the count.
        Hits all;
        ASSERT_TRUE(index.Search(Key(""), PatriciaIndex::kExtensions, all));
        EXPECT_EQ(all.size(), keys.size());
    }
}

// What every search mode must answer, worked out from a plain map of the keys.
Hits ModelHits(const std::map<std::string, std::vector<uint32_t>>& keys, const std::string& query, int mode)
{
    std::vector<const std::pair<const std::string, std::vector<uint32_t>>*> matching;
    for (const auto& entry : keys) {
        const std::string& key = entry.first;
        // compare takes at most the bytes that are there, so a query shorter than the key, such as
        // ab against the key abc, compares ab with abc and is no match.
        const bool matches = mode == PatriciaIndex::kExact        ? key == query
                             : mode == PatriciaIndex::kExtensions ? key.compare(0, query.size(), query) == 0
                                                                  : query.compare(0, key.size(), key) == 0;
        if (matches)
            matching.push_back(&entry);
    }
    // The map orders keys as unsigned bytes; prefixes of one query differ in length.
    if (mode == PatriciaIndex::kPrefixes)
        std::sort(matching.begin(), matching.end(), [](auto a, auto b) { return a->first.size() < b->first.size(); });
    if (mode == PatriciaIndex::kPrefixesLongestFirst)
        std::sort(matching.begin(), matching.end(), [](auto a, auto b) { return a->first.size() > b->first.size(); });
    Hits hits;
    for (const auto* entry : matching) {
        for (uint32_t value : entry->second)
            hits.push_back({value, static_cast<uint32_t>(entry->first.size())});
    }
    return hits;
}

// Random inserts (and removes where the format has them), with the file closed
// and reopened now and then; after every change each search mode agrees with
// the model.
TEST(PatriciaIndex, RandomChangesAgreeWithAPlainMap)
{
    DictTempDir dir;
    const std::string name = dir.File("random");
    // Six byte values keep the keys so alike that they often share prefixes or repeat. The array
    // has no terminator, so sizeof gives exactly 6.
    const char alphabet[] = {'a', 'b', '\x81', '\x40', '\xFF', '\x01'};
    for (char letter : {'m', 'w', 'W'}) {
        SCOPED_TRACE(letter);
        std::mt19937 random(17);
        auto randomKey = [&](size_t maxLength) {
            std::string key(1 + random() % maxLength, 0);
            for (char& c : key)
                c = alphabet[random() % sizeof alphabet];
            return key;
        };
        PatriciaIndex index;
        if (letter == 'm')
            index.InitMemory();
        else
            ASSERT_TRUE(index.Open(name, letter));
        std::map<std::string, std::vector<uint32_t>> model;
        for (int step = 0; step < 400; ++step) {
            std::string key = randomKey(4);
            auto value = static_cast<uint32_t>(random() % 4);
            // Remove needs a writable file with free lists, so about a third of the W steps remove
            // a pair and the others insert one.
            if (letter == 'W' && random() % 3 == 0) {
                // Mostly a stored pair, else one that may be absent.
                if (!model.empty() && random() % 4 != 0) {
                    auto stored = std::next(model.begin(), static_cast<std::ptrdiff_t>(random() % model.size()));
                    key = stored->first;
                    value = stored->second[random() % stored->second.size()];
                }
                // The model decides beforehand whether Remove must succeed; for an absent pair it
                // must give false and change nothing.
                auto found = model.find(key);
                const bool stored = found != model.end() &&
                                    std::find(found->second.begin(), found->second.end(), value) != found->second.end();
                ASSERT_EQ(index.Remove(Key(key), value), stored) << step;
                if (stored) {
                    // Values are 0 to 3 and can repeat under one key, so a removal takes away just
                    // the first equal one. A key left without values must go from the model too,
                    // as the index drops it.
                    found->second.erase(std::find(found->second.begin(), found->second.end(), value));
                    if (found->second.empty())
                        model.erase(found);
                }
            } else {
                const bool front = random() % 2 == 0;
                ASSERT_TRUE(index.Insert(Key(key), value, front)) << step;
                auto& values = model[key];
                values.insert(front ? values.begin() : values.end(), value);
            }
            // At steps 49, 99 and so on up to 399 the file is closed and opened for update, so
            // later changes work on what was read back from it. A memory index has nothing to
            // reopen.
            if (letter != 'm' && step % 50 == 49) {
                ASSERT_TRUE(index.Close());
                ASSERT_TRUE(index.Open(name, 'u'));
            }
            const std::string query = random() % 4 == 0 ? std::string() : randomKey(6);
            for (int mode = 0; mode <= 3; ++mode)
                ASSERT_EQ(Search(index, query, mode), ModelHits(model, query, mode)) << step << " mode " << mode;
        }
    }
}

// A read-only index with its key trie answers every search mode as the plain map does, keys of
// many values (the trie stores their count apart from 255 on) and long keys included; over a
// narrow alphabet every node scans its few labels, over a wide one many nodes have dozens of
// children (up to all 256 byte values under "w") and find them through their own table.
TEST(PatriciaIndex, KeyTrieKeepsEveryAnswer)
{
    DictTempDir dir;
    const std::string name = dir.File("trie");
    std::string wide;
    for (int c = 0x01; c < 0x100; c += 5)
        wide.push_back(static_cast<char>(c));
    std::mt19937 random(29);
    for (const std::string& alphabet : {std::string("ab\x81\x40\xFF\x01"), wide})
    for (char letter : {'w', 'W'}) {
        SCOPED_TRACE(letter);
        SCOPED_TRACE(alphabet.size());
        auto randomKey = [&](size_t maxLength) {
            std::string key(1 + random() % maxLength, 0);
            for (char& c : key)
                c = alphabet[random() % alphabet.size()];
            return key;
        };
        std::map<std::string, std::vector<uint32_t>> model;
        {
            PatriciaIndex index(name, letter);
            ASSERT_TRUE(index.IsOpen());
            auto insert = [&](const std::string& key, uint32_t value) {
                ASSERT_TRUE(index.Insert(Key(key), value, false));
                model[key].push_back(value);
            };
            for (int i = 0; i < 300; ++i)
                insert(randomKey(5), static_cast<uint32_t>(i));
            // The three keys end up with 300, 254 and 255 values: above, just below and at the
            // count where the trie changes how it stores the number. Their inserts alternate, so
            // no key gets its values in one run.
            for (uint32_t i = 0; i < 300; ++i) {
                insert("many", 1000 + i);
                if (i < 254)
                    insert("many254", 2000 + i);
                if (i < 255)
                    insert("many255", 3000 + i);
            }
            insert(std::string(199, 'a'), 7);
            insert(std::string(198, 'a') + "b", 8);
            // Gives w a child for each byte value, zero included, so a key can hold a zero byte
            // and its length cannot be taken from a terminator.
            for (int c = 0; c < 0x100; ++c)
                insert(std::string("w") + static_cast<char>(c), 4000 + static_cast<uint32_t>(c));
        }
        PatriciaIndex index(name, 'r');
        ASSERT_TRUE(index.CacheTopLevels(PF::kMaxBitIndex));
        ASSERT_TRUE(index.BuildKeyTrie());
        EXPECT_TRUE(index.HasKeyTrie());
        // The trie written beside the index and read back answers as the one built.
        ASSERT_TRUE(index.WriteKeyTrie(name));
        // Both indexes stay open at once, read-only on the same file. No trie is built in loaded,
        // so its answers come from the stored one.
        PatriciaIndex loaded(name, 'r');
        ASSERT_TRUE(loaded.LoadKeyTrie(name));
        // The 250-byte query goes past the key limit, and many2555 has many and many255 as
        // prefixes but not many254.
        std::vector<std::string> queries = {"", std::string(250, 'a'), "many", "many254", "many2555"};
        for (const auto& entry : model) {
            queries.push_back(entry.first);
            queries.push_back(entry.first + "b");
            queries.push_back(entry.first.substr(0, entry.first.size() - 1));
        }
        for (int i = 0; i < 300; ++i)
            queries.push_back(randomKey(7));
        for (PatriciaIndex* held : {&index, &loaded}) {
        SCOPED_TRACE(held == &index ? "built" : "loaded");
            for (const std::string& query : queries) {
                // The model has no key limit, so its query is cut to 199 bytes, as the index cuts
                // its own. Otherwise the query of 250 times a would equal no model key, while the
                // index finds the one of 199.
                for (int mode = 0; mode <= 3; ++mode)
                    ASSERT_EQ(Search(*held, query, mode), ModelHits(model, query.substr(0, 199), mode)) << mode;
                // A key at a time: the same hits, each key's values together, and the same stop.
                for (int mode : {PatriciaIndex::kExact, PatriciaIndex::kPrefixes}) {
                    // Each entry carries the key length once and then count values; written out in
                    // order they must give the flat list of SearchText. A key without values may
                    // not appear.
                    std::vector<PatriciaIndex::KeyHits> keys;
                    std::size_t keyStop = 0;
                    ASSERT_TRUE(held->SearchTrieKeys(query, mode, keys, keyStop));
                    Hits flat;
                    for (const PatriciaIndex::KeyHits& key : keys) {
                        EXPECT_GT(key.count, 0u);
                        for (uint32_t i = 0; i < key.count; ++i)
                            flat.push_back({key.values[i], key.length});
                    }
                    Hits hits;
                    std::size_t stop = 0;
                    ASSERT_TRUE(held->SearchText(query, mode, hits, stop));
                    EXPECT_EQ(flat, hits) << mode;
                    EXPECT_EQ(keyStop, stop) << mode;
                }
                // The pairs of bytes the keys go on with after each of the query's first bytes.
                for (std::size_t bytes = 0; bytes <= query.size() && bytes < 8; ++bytes) {
                    const std::string before = query.substr(0, bytes);
                    const auto first = model.lower_bound(before);
                    std::vector<uint16_t> expected;
                    // The call can answer only if some key begins with these bytes and none has
                    // exactly one byte more, since a lone byte makes no pair. A key equal to the
                    // bytes adds nothing and does no harm. With the keys ab and abcd, the answer
                    // after ab is the pair 0x6364; a further key abc would make it false.
                    bool tells = first != model.end() && first->first.compare(0, bytes, before) == 0;
                    for (auto key = first; tells && key != model.end() && key->first.compare(0, bytes, before) == 0; ++key) {
                        if (key->first.size() == bytes + 1)
                            tells = false;
                        else if (key->first.size() > bytes + 1)
                            expected.push_back(static_cast<uint16_t>(static_cast<uint8_t>(key->first[bytes]) << 8 |
                                                                      static_cast<uint8_t>(key->first[bytes + 1])));
                    }
                    // The map gives the keys in byte order, so equal pairs lie together and unique
                    // removes all repeats without a sort.
                    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
                    std::vector<uint16_t> pairs;
                    ASSERT_EQ(held->TrieNextPairs(query, bytes, pairs, 1000), tells) << bytes;
                    if (tells) {
                        EXPECT_EQ(pairs, expected) << bytes;
                    }
                    if (tells && expected.size() > 1) {
                        pairs.clear();
                        EXPECT_FALSE(held->TrieNextPairs(query, bytes, pairs, expected.size() - 1)) << "over the limit";
                    }
                }
            }
        }
        std::vector<PatriciaIndex::KeyHits> keys;
        std::size_t stop = 0;
        EXPECT_FALSE(index.SearchTrieKeys("many", PatriciaIndex::kExtensions, keys, stop));
    }
    // Only read-only file indexes keep a trie.
    PatriciaIndex memory;
    memory.InitMemory();
    EXPECT_FALSE(memory.BuildKeyTrie());
    {
        std::vector<PatriciaIndex::KeyHits> keys;
        std::size_t stop = 0;
        EXPECT_FALSE(memory.SearchTrieKeys("a", PatriciaIndex::kPrefixes, keys, stop));
    }
    std::vector<uint16_t> pairs;
    EXPECT_FALSE(memory.TrieNextPairs("a", 0, pairs, 100));
    EXPECT_FALSE(memory.LoadKeyTrie(name));
    // The trie file is there and fits the index, so the refusal comes from opening for update.
    PatriciaIndex writable(name, 'u');
    EXPECT_FALSE(writable.BuildKeyTrie());
    EXPECT_FALSE(writable.LoadKeyTrie(name));
}

// The trie file beside an index serves that index's bytes only: a missing, damaged or stale one is
// refused, no trie is kept, and the trie built from the index answers as before.
TEST(PatriciaIndex, StoredKeyTrieServesOnlyItsOwnIndex)
{
    DictTempDir dir;
    const std::string name = dir.File("stored");
    const std::string triePath = name + PF::kTrieExtension;
    // Creates the index file anew at each call and leaves the trie file beside it alone, which is
    // how the stale case comes about.
    auto writeIndex = [&](const std::vector<KeyValue>& pairs) {
        PatriciaIndex index(name, 'W');
        for (const KeyValue& pair : pairs)
            EXPECT_TRUE(index.Insert(Key(pair.key), pair.value, false));
    };
    // A refused load may not leave a partly read trie behind, nor keep BuildKeyTrie from working
    // on the same open index.
    auto refusedThenBuilt = [&](const Hits& expected) {
        PatriciaIndex index(name, 'r');
        EXPECT_FALSE(index.LoadKeyTrie(name));
        EXPECT_FALSE(index.HasKeyTrie());
        EXPECT_TRUE(index.BuildKeyTrie());
        EXPECT_EQ(Search(index, "abcz", PatriciaIndex::kPrefixes), expected);
    };
    writeIndex(kFiveKeys);
    {
        PatriciaIndex index(name, 'r');
        ASSERT_TRUE(index.BuildKeyTrie());
        ASSERT_TRUE(index.WriteKeyTrie(name));
    }
    const Bytes good = ReadAll(triePath);
    ASSERT_GT(good.size(), PF::kTrieHeaderSize);
    auto flipped = [&](size_t at) {
        // Toggling a bit changes the byte whatever it held, so no case can write back the value
        // that was already there.
        Bytes bytes = good;
        bytes[at] ^= 0x10;
        return bytes;
    };
    // Bytes that pass the hash but whose root names children past the last node.
    Bytes crafted = good;
    // The changed root alone would fail on the hash, so the hash is worked out again over the
    // bytes after the header and stored low byte first. What is left to refuse the file is the
    // check of the nodes themselves.
    crafted[PF::kTrieHeaderSize] = 0xFF;
    PF::TrieHash payload;
    payload.Add(crafted.data() + PF::kTrieHeaderSize, crafted.size() - PF::kTrieHeaderSize);
    for (int i = 0; i < 8; ++i)
        crafted[PF::kTrieOffPayloadHash + i] = static_cast<uint8_t>(payload.Value() >> (8 * i));
    const struct {
        const char* what;
        Bytes bytes;
    } damages[] = {
        {"magic", flipped(0)},
        {"version", flipped(PF::kTrieOffVersion)},
        {"node count", flipped(PF::kTrieOffNodeCount)},
        {"index size", flipped(PF::kTrieOffIndexSize)},
        {"index hash", flipped(PF::kTrieOffIndexHash)},
        {"a node", flipped(PF::kTrieHeaderSize + 4)},
        {"a value", flipped(good.size() - 1)},
        {"cut short", Bytes(good.begin(), good.end() - 1)},
        {"empty", {}},
        {"children past the end", crafted},
    };
    const Hits expected = {{1, 1}, {2, 2}, {3, 3}};
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        WriteAll(triePath, damage.bytes);
        refusedThenBuilt(expected);
    }
    WriteAll(triePath, good);
    {
        PatriciaIndex index(name, 'r');
        EXPECT_TRUE(index.LoadKeyTrie(name));
        EXPECT_EQ(Search(index, "abcz", PatriciaIndex::kPrefixes), expected);
    }
    // The index written again with other keys: the trie beside it is stale.
    writeIndex({{"abc", 8}, {"a", 6}});
    refusedThenBuilt({{6, 1}, {8, 3}});
    std::remove(triePath.c_str());
    refusedThenBuilt({{6, 1}, {8, 3}});
}

// ---------------------------------------------------------------- removing

class PatriciaRemove : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(index_.Open(name_, 'W')); }

    // Reads the file while index_ still has it open, so it relies on changes reaching the file
    // without a Close.
    uint64_t FileSize() { return ReadAll(name_ + ".idp").size(); }

    // The order of these members matters: name_ is made from dir_, and index_ is destroyed first,
    // closing its file before dir_ goes.
    DictTempDir dir_;
    std::string name_ = dir_.File("removable");
    PatriciaIndex index_;
};

TEST_F(PatriciaRemove, RemovingTheOnlyValueRemovesTheKey)
{
    for (const KeyValue& pair : kFiveKeys)
        ASSERT_TRUE(index_.Insert(Key(pair.key), pair.value, false));
    // ab is a prefix of abc and abd, so taking it out must keep the way to both.
    EXPECT_TRUE(index_.Remove(Key("ab"), 2));
    EXPECT_TRUE(Search(index_, "ab", PatriciaIndex::kExact).empty());
    EXPECT_EQ(Search(index_, "", PatriciaIndex::kExtensions), (Hits{{1, 1}, {3, 3}, {4, 3}, {5, 1}}));
    EXPECT_EQ(Search(index_, "abcz", PatriciaIndex::kPrefixes), (Hits{{1, 1}, {3, 3}}));
}

TEST_F(PatriciaRemove, RemovingEveryKeyEmptiesTheIndex)
{
    for (const KeyValue& pair : kFiveKeys)
        ASSERT_TRUE(index_.Insert(Key(pair.key), pair.value, false));
    for (const KeyValue& pair : kFiveKeys)
        ASSERT_TRUE(index_.Remove(Key(pair.key), pair.value)) << pair.key;
    for (int mode = 0; mode <= 3; ++mode)
        EXPECT_TRUE(Search(index_, "", mode).empty());
    ASSERT_TRUE(index_.Insert(Key("b"), 8, false));
    EXPECT_EQ(Search(index_, "b", PatriciaIndex::kExact), (Hits{{8, 1}}));
}

TEST_F(PatriciaRemove, RemovingOneOfSeveralValuesKeepsTheOthers)
{
    // The first value sits in the key's own node and further ones in linked cells, so removing 6
    // unlinks a cell that has another one after it and frees it.
    for (uint32_t value : {5u, 6u, 7u})
        ASSERT_TRUE(index_.Insert(Key("key"), value, false));
    EXPECT_TRUE(index_.Remove(Key("key"), 6));
    EXPECT_EQ(Search(index_, "key", PatriciaIndex::kExact), (Hits{{5, 3}, {7, 3}}));
    // The freed chain cell is taken again before the file grows.
    const uint64_t size = FileSize();
    ASSERT_TRUE(index_.Insert(Key("key"), 9, false));
    EXPECT_EQ(FileSize(), size);
    EXPECT_EQ(Search(index_, "key", PatriciaIndex::kExact), (Hits{{5, 3}, {7, 3}, {9, 3}}));
}

TEST_F(PatriciaRemove, FreedSlotsAreReusedByKeysOfTheSameLength)
{
    for (const std::string key : {"alpha", "beta", "gamma"})
        ASSERT_TRUE(index_.Insert(Key(key), 1, false));
    ASSERT_TRUE(index_.Remove(Key("gamma"), 1));
    const uint64_t size = FileSize();
    // delta has five bytes like gamma, so its leaf fits the freed one exactly, and the internal
    // node that gamma needed can be used again too.
    ASSERT_TRUE(index_.Insert(Key("delta"), 2, false));
    EXPECT_EQ(FileSize(), size);
    EXPECT_EQ(Search(index_, "delta", PatriciaIndex::kExact), (Hits{{2, 5}}));
    EXPECT_EQ(Search(index_, "", PatriciaIndex::kExtensions), (Hits{{1, 5}, {1, 4}, {2, 5}}));
}

TEST_F(PatriciaRemove, LongKeysShareTheLastFreeListFirstFit)
{
    const std::string longer(30, 'x');
    const std::string shorter(25, 'y');
    ASSERT_TRUE(index_.Insert(Key(longer), 1, false));
    ASSERT_TRUE(index_.Insert(Key("z"), 2, false));
    ASSERT_TRUE(index_.Remove(Key(longer), 1));
    const uint64_t size = FileSize();
    // The 25-byte key goes into a slot that held 30 bytes: long slots are taken when they are
    // large enough, not just when the lengths are equal.
    ASSERT_TRUE(index_.Insert(Key(shorter), 3, false));
    EXPECT_EQ(FileSize(), size);
    EXPECT_EQ(Search(index_, shorter, PatriciaIndex::kExact), (Hits{{3, 25}}));
}

TEST_F(PatriciaRemove, AbsentPairsAreNotRemoved)
{
    ASSERT_TRUE(index_.Insert(Key("ab"), 2, false));
    EXPECT_FALSE(index_.Remove(Key("ab"), 3));
    EXPECT_FALSE(index_.Remove(Key("a"), 2));
    EXPECT_FALSE(index_.Remove(Key("abc"), 2));
    EXPECT_EQ(Search(index_, "ab", PatriciaIndex::kExact), (Hits{{2, 2}}));
}

TEST(PatriciaIndex, RemoveNeedsAWritableFreeListFile)
{
    DictTempDir dir;
    PatriciaIndex classic(dir.File("classic"), 'w');
    ASSERT_TRUE(classic.Insert(Key("a"), 1, false));
    EXPECT_FALSE(classic.Remove(Key("a"), 1));

    PatriciaIndex memory;
    memory.InitMemory();
    ASSERT_TRUE(memory.Insert(Key("a"), 1, false));
    EXPECT_FALSE(memory.Remove(Key("a"), 1));

    {
        PatriciaIndex created(dir.File("lists"), 'W');
        ASSERT_TRUE(created.Insert(Key("a"), 1, false));
    }
    PatriciaIndex readOnly(dir.File("lists"), 'r');
    ASSERT_TRUE(readOnly.IsOpen());
    EXPECT_FALSE(readOnly.Remove(Key("a"), 1));
    EXPECT_FALSE(readOnly.Insert(Key("b"), 1, false));
    EXPECT_EQ(Search(readOnly, "a", PatriciaIndex::kExact), (Hits{{1, 1}}));
}

TEST(PatriciaIndex, CachedIndexRefusesChanges)
{
    DictTempDir dir;
    {
        PatriciaIndex created(dir.File("cached"), 'W');
        ASSERT_TRUE(created.Insert(Key("a"), 1, false));
    }
    PatriciaIndex index(dir.File("cached"), 'u');
    // Opening with u alone would allow both changes; caching the top levels is what turns them
    // down, and GetMode shows the switch.
    ASSERT_TRUE(index.CacheTopLevels(8));
    EXPECT_EQ(index.GetMode(), PatriciaIndex::kFileCached);
    EXPECT_FALSE(index.Insert(Key("b"), 2, false));
    EXPECT_FALSE(index.Remove(Key("a"), 1));
}

TEST(PatriciaIndex, InsertRefusesTheEmptyKey)
{
    PatriciaIndex index;
    index.InitMemory();
    EXPECT_FALSE(index.Insert(Key(""), 1, false));
}

// ---------------------------------------------------------------- file format

uint8_t Scrambled(const std::string& key, size_t i)
{
    // Works from the last byte back to i: the last one is XORed with the seed and each earlier one
    // with the stored byte after it. For ab, byte 1 is b ^ seed and byte 0 is a ^ b ^ seed = 0x03
    // ^ seed. A stored byte thus depends on the whole rest of the key.
    uint8_t next = PF::kScrambleSeed;
    uint8_t stored = 0;
    for (size_t j = key.size(); j-- > i;) {
        stored = static_cast<uint8_t>(static_cast<uint8_t>(key[j]) ^ next);
        next = stored;
    }
    return stored;
}

void PutScrambled(Bytes& out, const std::string& key)
{
    for (size_t i = 0; i < key.size(); ++i)
        out.push_back(Scrambled(key, i));
}

Bytes HeaderImage(int version)
{
    Bytes out(1024, 0);
    std::copy_n("PAIDX", 6, out.begin());
    out[6] = static_cast<uint8_t>(version);
    PutAt(out, 8, 1024, 4);
    out[84] = 0x43;
    if (version == 1) {
        PutAt(out, 116, 512, 4);
        PutAt(out, 512 + 8, 20, 4);
    }
    return out;
}

void PutClassicNode(Bytes& out, int32_t bit, uint32_t child0, uint32_t child1, uint32_t value,
                    const std::string& key)
{
    // The fixed part takes 22 bytes: bit index, two links, value and chain link with four bytes
    // each, then the key length in two.
    Put(out, static_cast<uint32_t>(bit), 4);
    Put(out, child0, 4);
    Put(out, child1, 4);
    Put(out, value, 4);
    Put(out, 0, 4);
    Put(out, static_cast<uint32_t>(key.size()), 2);
    PutScrambled(out, key);
    // Pads with 1 to 4 zero bytes, never none. 22 + 0 + 4, 22 + 1 + 3 and 22 + 2 + 2 all make 26,
    // which is why the nodes in ClassicThreeKeys lie 26 bytes apart.
    out.resize(out.size() + 4 - key.size() % 4, 0);
}

void PutInternal(Bytes& out, uint32_t bit24, uint32_t child0, uint32_t child1)
{
    // The zero tag and the 24-bit bit index share the first four bytes, so an internal node takes
    // 12 bytes.
    out.push_back(0x00);
    Put(out, bit24, 3);
    Put(out, child0, 4);
    Put(out, child1, 4);
}

void PutLeaf(Bytes& out, uint32_t value, const std::string& key)
{
    // The tag 0xFF marks a leaf. It takes 11 bytes plus the key, without padding, so a node can
    // start at an odd offset: the leaf of ab at 1084 takes 13 bytes and the next node starts at
    // 1097.
    out.push_back(0xFF);
    Put(out, value, 4);
    Put(out, 0, 4);
    Put(out, static_cast<uint32_t>(key.size()), 2);
    PutScrambled(out, key);
}

Bytes WrittenIndex(const std::string& name, char letter)
{
    {
        // The order of the inserts decides the node offsets, so it must match the hand-made
        // images. The block closes the index before its file is read.
        PatriciaIndex index(name, letter);
        EXPECT_TRUE(index.IsOpen());
        EXPECT_TRUE(index.Insert(Key("a"), 1, false));
        EXPECT_TRUE(index.Insert(Key("b"), 2, false));
        EXPECT_TRUE(index.Insert(Key("ab"), 3, false));
    }
    return ReadAll(name + ".idp");
}

// Three keys a, b, ab: head, then one node per key, each linked as the bit
// view of the keys demands (a and b part at bit 7, a and ab at bit 9).
Bytes ClassicThreeKeys()
{
    // The bit numbers follow from nine bits per key byte: a flag, 0 while the byte exists and 1
    // past the end, then its eight bits from the top. a (0x61) and b (0x62) first differ in the
    // 0x02 bit, number 1 + 6 = 7; a and ab part at the flag of the second byte, number 9.
    Bytes out = HeaderImage(0);
    // The head's bit index of -1 is below all others. A link to a node whose bit index is not
    // larger ends the descent, and the key found there is compared: b goes from the head to 1050,
    // on to 1076, and by the second link of 1076 back to that node itself.
    PutClassicNode(out, -1, 1050, 1024, 0, "");
    PutClassicNode(out, 0, 1076, 1024, 1, "a");
    PutClassicNode(out, 7, 1102, 1076, 2, "b");
    PutClassicNode(out, 9, 1102, 1050, 3, "ab");
    return out;
}

Bytes FreeListThreeKeys()
{
    Bytes out = HeaderImage(1);
    // 0xFFFFFF is the head's -1 in 24 bits. Internal nodes carry no key in this format, so b is
    // reached through 1048 and the second link of 1072, and its descent ends at the leaf at 1060
    // instead of at a backward link.
    PutInternal(out, 0xFFFFFF, 1048, 1024);  // 1024 head
    PutLeaf(out, 1, "a");                    // 1036
    PutInternal(out, 0, 1072, 1024);         // 1048
    PutLeaf(out, 2, "b");                    // 1060
    PutInternal(out, 7, 1097, 1060);         // 1072
    PutLeaf(out, 3, "ab");                   // 1084
    PutInternal(out, 9, 1084, 1036);         // 1097
    return out;
}

TEST(PatriciaFile, ThreeKeysMatchTheLayoutByteForByte)
{
    DictTempDir dir;
    EXPECT_EQ(WrittenIndex(dir.File("classic"), 'w'), ClassicThreeKeys());
    EXPECT_EQ(WrittenIndex(dir.File("lists"), 'W'), FreeListThreeKeys());
}

TEST(PatriciaFile, HandWrittenFilesAreRead)
{
    DictTempDir dir;
    for (const Bytes& image : {ClassicThreeKeys(), FreeListThreeKeys()}) {
        WriteAll(dir.File("hand.idp"), image);
        PatriciaIndex index(dir.File("hand"), 'r');
        ASSERT_TRUE(index.IsOpen());
        EXPECT_EQ(Search(index, "abz", PatriciaIndex::kPrefixes), (Hits{{1, 1}, {3, 2}}));
        EXPECT_EQ(Search(index, "", PatriciaIndex::kExtensions), (Hits{{1, 1}, {3, 2}, {2, 1}}));
    }
}

TEST(PatriciaFile, PlainKeyFormatIsRead)
{
    // A key-format block other than 0x43: plain key bytes ended by a zero byte.
    Bytes image = HeaderImage(0);
    image[84] = 0;
    auto putPlain = [&](int32_t bit, uint32_t child0, uint32_t child1, uint32_t value, const std::string& key) {
        Put(image, static_cast<uint32_t>(bit), 4);
        Put(image, child0, 4);
        Put(image, child1, 4);
        Put(image, value, 4);
        Put(image, 0, 4);
        PutText(image, key);
        // This form has no length field, so at least one zero must follow the key, and the padding
        // gives 1 to 4. The head takes 20 + 0 + 4 = 24 bytes, which puts ab at 1048.
        image.resize(image.size() + 4 - key.size() % 4, 0);
    };
    putPlain(-1, 1048, 1024, 0, "");  // 1024, 24 bytes
    putPlain(0, 1048, 1024, 6, "ab"); // 1048
    DictTempDir dir;
    WriteAll(dir.File("plain.idp"), image);
    PatriciaIndex index(dir.File("plain"), 'r');
    ASSERT_TRUE(index.IsOpen());
    EXPECT_EQ(Search(index, "ab", PatriciaIndex::kExact), (Hits{{6, 2}}));
}

TEST(PatriciaFile, HeadersOfOtherFilesOrVersionsAreRefused)
{
    DictTempDir dir;
    const std::string name = dir.File("header");
    struct Case {
        const char* what;
        size_t at;
        uint8_t byte;
        int maxVersion;
        bool opens;
    };
    // Each case sets one byte of a valid version 1 image. The first writes the value already there
    // and so shows that the image itself opens; the third tries the same bytes under a lower
    // version limit.
    const Case cases[] = {
        {"version 1 in the engine", 6, 1, PF::kMaxVersionEngine, true},
        {"version 2", 6, 2, PF::kMaxVersionEngine, false},
        {"version 1 in the main program", 6, 1, PF::kMaxVersionClient, false},
        {"other magic", 0, 'T', PF::kMaxVersionEngine, false},
        {"magic without its zero byte", 5, 'X', PF::kMaxVersionEngine, false},
    };
    for (const Case& c : cases) {
        Bytes image = FreeListThreeKeys();
        image[c.at] = c.byte;
        WriteAll(name + ".idp", image);
        PatriciaIndex index(name, 'r', c.maxVersion);
        EXPECT_EQ(index.IsOpen(), c.opens) << c.what;
    }
    PatriciaIndex missing(dir.File("missing"), 'r');
    EXPECT_FALSE(missing.IsOpen());
}

TEST(PatriciaFile, ReopeningStartsFromTheDefaultHeader)
{
    DictTempDir dir;
    PatriciaIndex index;
    ASSERT_TRUE(index.Open(dir.File("lists"), 'W'));
    ASSERT_TRUE(index.Close());
    // If this Open kept anything of the version 1 header, such as its version byte or the number
    // at offset 116, the classic file would differ from the hand-made image.
    ASSERT_TRUE(index.Open(dir.File("classic"), 'w'));
    ASSERT_TRUE(index.Insert(Key("a"), 1, false));
    ASSERT_TRUE(index.Insert(Key("b"), 2, false));
    ASSERT_TRUE(index.Insert(Key("ab"), 3, false));
    ASSERT_TRUE(index.Close());
    EXPECT_EQ(ReadAll(dir.File("classic") + ".idp"), ClassicThreeKeys());
}

TEST(PatriciaFile, OpenRefusesASecondFile)
{
    DictTempDir dir;
    PatriciaIndex index(dir.File("one"), 'w');
    ASSERT_TRUE(index.IsOpen());
    EXPECT_FALSE(index.Open(dir.File("two"), 'w'));
}

TEST(PatriciaFile, DamagedNodesAreReported)
{
    struct Case {
        const char* what;
        bool freeLists;
        size_t at;
        uint32_t value;
        int n;
    };
    // Offsets are a node's start plus a field: 9 in a leaf and 20 in a classic node hold the key
    // length, 1 in an internal node the bit index, and 4 its first link. 0x8001 is negative as a
    // signed 16-bit number, and 0xFFFFFFFE is -2, below the head's -1.
    const Case cases[] = {
        {"leaf key longer than 199 bytes", true, 1036 + 9, 200, 2},
        {"bit index past the longest key", true, 1048 + 1, 2048, 3},
        {"child inside the header", true, 1048 + 4, 16, 4},
        {"child past the end", true, 1048 + 4, 99999, 4},
        {"key longer than 199 bytes", false, 1050 + 20, 200, 2},
        {"negative key length", false, 1050 + 20, 0x8001, 2},
        {"bit index below the head's", false, 1050, 0xFFFFFFFE, 4},
    };
    DictTempDir dir;
    for (const Case& c : cases) {
        Bytes image = c.freeLists ? FreeListThreeKeys() : ClassicThreeKeys();
        PutAt(image, c.at, c.value, c.n);
        WriteAll(dir.File("bad.idp"), image);
        PatriciaIndex index(dir.File("bad"), 'r');
        // Opening does not report damage in the nodes, so these files open and the search has to
        // fail. The empty query asks for all keys, which takes it to the damaged node.
        ASSERT_TRUE(index.IsOpen()) << c.what;
        Hits hits;
        EXPECT_FALSE(index.Search(Key(""), PatriciaIndex::kExtensions, hits)) << c.what;
    }
}

TEST(PatriciaFile, RemoveRefusesAHeadLinkedStraightToALeaf)
{
    // A sound head reaches a leaf only through an internal node; this one links
    // to the leaf of "a" at once, so the removal has no side of a parent to splice.
    Bytes image = FreeListThreeKeys();
    PutAt(image, 1024 + 4, 1036, 4);
    DictTempDir dir;
    WriteAll(dir.File("bad.idp"), image);
    {
        PatriciaIndex index(dir.File("bad"), 'u');
        ASSERT_TRUE(index.IsOpen());
        EXPECT_FALSE(index.Remove(Key("a"), 1));
    }
    EXPECT_EQ(ReadAll(dir.File("bad.idp")), image);
}

TEST(PatriciaFile, CyclicChainIsReportedAsDamage)
{
    // The chain cell of "a" links to itself.
    Bytes image = ClassicThreeKeys();
    // The cell goes to the end of the image, at 1024 + 4 * 26 = 1128, and the chain link of a, 16
    // bytes into its node, is pointed at it. The cell holds 11 and its own offset, so following it
    // blindly would add 11 for ever.
    const uint32_t cell = static_cast<uint32_t>(image.size());
    PutAt(image, 1050 + 16, cell, 4);
    Put(image, 11, 4);
    Put(image, cell, 4);
    DictTempDir dir;
    WriteAll(dir.File("cycle.idp"), image);
    PatriciaIndex index(dir.File("cycle"), 'r');
    ASSERT_TRUE(index.IsOpen());
    Hits hits;
    EXPECT_FALSE(index.Search(Key("a"), PatriciaIndex::kExact, hits));
}

// Damaged copies: a header cut short is refused; otherwise every search
// answers without reading past the file, and every hit is a stored value.
void CheckDamagedIndex(const std::string& name, const Bytes& image)
{
    WriteAll(name + ".idp", image);
    PatriciaIndex index(name, 'r');
    if (image.size() < 1024) {
        EXPECT_FALSE(index.IsOpen());
        return;
    }
    if (!index.IsOpen())
        return;
    for (const char* query : {"", "a", "ab", "abz", "b"}) {
        for (int mode = 0; mode <= 3; ++mode) {
            Hits hits;
            // The result is ignored, since the damage may or may not lie on the way of this
            // search. What is checked is the length of the hits: outside extension mode a key
            // cannot be longer than the query it matches.
            index.Search(Key(query), mode, hits);
            for (const PatriciaHit& hit : hits) {
                if (mode != PatriciaIndex::kExtensions) {
                    EXPECT_LE(hit.length, std::string(query).size());
                }
            }
        }
    }
    index.CacheTopLevels(8);
    Hits hits;
    index.Search(Key("ab"), PatriciaIndex::kPrefixes, hits);
}

TEST(PatriciaFile, TruncatedAndCorruptedCopiesAreSafe)
{
    DictTempDir dir;
    const std::string name = dir.File("damaged");
    ForEachDamagedCopy(ClassicThreeKeys(), {}, [&](const Bytes& image) { CheckDamagedIndex(name, image); });
    ForEachDamagedCopy(FreeListThreeKeys(), {}, [&](const Bytes& image) { CheckDamagedIndex(name, image); });
}

TEST(PatriciaFile, DamagedFreeListsDoNotBreakUpdates)
{
    DictTempDir dir;
    const std::string name = dir.File("lists");
    ForEachDamagedCopy(FreeListThreeKeys(), {{500, 620}, {1024, 2000}}, [&](const Bytes& image) {
        WriteAll(name + ".idp", image);
        PatriciaIndex index(name, 'u');
        if (!index.IsOpen())
            return;
        // Results are ignored, as success depends on where the damage lies. The order matters:
        // Remove can free the room of a one-byte key, which inserting c may take up, and each
        // later call works on whatever the earlier ones left.
        index.Remove(Key("b"), 2);
        index.Insert(Key("c"), 4, false);
        index.Insert(Key("abc"), 5, true);
        Hits hits;
        index.Search(Key(""), PatriciaIndex::kExtensions, hits);
    });
}

} // namespace
