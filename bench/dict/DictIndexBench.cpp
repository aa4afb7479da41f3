// Builds a Patricia index and a hash index of 200,000 Japanese headwords from
// Debian's EDICT (EUC-JP, converted to Shift-JIS here) and times exact and
// prefix look-ups against plain references on the same keys (std::map,
// std::unordered_map, a marisa trie), with the ratios.
// Usage: bench_dict_indexes [edict file] [folder for the indexes]

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "EdictHeadwords.h"
#include "Reference.h"
#include "dict/JDHashIndex.h"
#include "dict/PatriciaIndex.h"
#include "text/SJISText.h"

namespace {

constexpr size_t kHeadwords = 200000;

constexpr int kRounds = 3;

// The references, timed once per run on the same keys.
struct References {
    LoopTime map;
    LoopTime unorderedMap;
    LoopTime marisa;
};

void PrintRatios(const LoopTime& exact, const LoopTime& prefixes, const References& refs)
{
    PrintRatio("    exact / std::map", exact, refs.map, 0);
    PrintRatio("    exact / std::unordered_map", exact, refs.unorderedMap, 0);
    PrintRatio("    prefixes / marisa trie", prefixes, refs.marisa, 0);
}

// Index values of the benchmark stand for records: value 4 + 16 i is headword i.
uint32_t ValueOf(size_t i)
{
    return static_cast<uint32_t>(4 + 16 * i);
}

// Queries for prefix look-ups: each headword followed by a particle.
std::vector<std::string> PrefixQueries(const std::vector<std::string>& headwords)
{
    std::vector<std::string> queries;
    queries.reserve(headwords.size());
    for (const std::string& headword : headwords)
        queries.push_back(headword + "\x82\xf0\x8c\xa9\x82\xe9");  // を見る
    return queries;
}

// Each build answers false, after saying why, when an index cannot be written
// or read back whole: timings of a half-built index would mislead.
bool BenchPatricia(const std::vector<std::string>& headwords, const std::string& base, char format,
                   const References& refs)
{
    auto start = std::chrono::steady_clock::now();
    {
        PatriciaIndex index(base, format);
        for (size_t i = 0; i < headwords.size(); ++i) {
            if (!index.Insert(PatriciaKey(headwords[i]), ValueOf(i), false)) {
                std::fprintf(stderr, "cannot write the Patricia index %s.idp\n", base.c_str());
                return false;
            }
        }
        if (!index.Close()) {
            std::fprintf(stderr, "cannot close the Patricia index %s.idp\n", base.c_str());
            return false;
        }
    }
    std::printf("Patricia index, node format %d: built in %.2f s, %ju bytes\n", format == 'W' ? 1 : 0,
                Seconds(start), static_cast<uintmax_t>(std::filesystem::file_size(base + ".idp")));

    // As the dictionaries open it: the top levels cached, then as a mapped dictionary opens it, with
    // the key trie built at open.
    for (bool trie : {false, true}) {
        start = std::chrono::steady_clock::now();
        PatriciaIndex index(base, 'r');
        if (!index.CacheTopLevels(trie ? PatriciaFormat::kMaxBitIndex : 8) || (trie && !index.BuildKeyTrie()) ||
            !index.CacheTopLevels(8)) {
            std::fprintf(stderr, "cannot read the Patricia index %s.idp\n", base.c_str());
            return false;
        }
        std::printf("  %s: opened in %.3f s, %.1f MB in memory\n", trie ? "with the key trie" : "top levels cached",
                    Seconds(start), index.MemoryBytes() / 1e6);
        std::vector<PatriciaHit> hits;
        const std::vector<std::string> queries = PrefixQueries(headwords);
        LoopTime exact, prefixes;
        for (int round = 0; round < kRounds; ++round) {
            KeepBest(exact, TimeLoop(headwords, [&](const std::string& headword) {
                index.SearchText(headword, PatriciaIndex::kExact, hits);
                return hits.size();
            }));
            KeepBest(prefixes, TimeLoop(queries, [&](const std::string& query) {
                index.SearchText(query, PatriciaIndex::kPrefixes, hits);
                return hits.size();
            }));
        }
        PrintRow("exact", exact);
        PrintRow("prefixes", prefixes);
        PrintRatios(exact, prefixes, refs);
    }
    return true;
}

// A complete look-up: every candidate of the index is checked against the key it stands for, as
// the dictionary does with the record it reads.
size_t HashMatches(JDHashIndex& index, const std::vector<std::string>& headwords, const char* key, size_t length)
{
    size_t count = 0;
    index.StartSearch(key, length);
    while (const uint32_t value = index.NextMatch()) {
        const size_t i = (value - 4) / 16;
        count += i < headwords.size() && headwords[i].size() == length &&
                 headwords[i].compare(0, length, key, length) == 0;
    }
    return count;
}

bool BenchHash(const std::vector<std::string>& headwords, const std::string& base, const References& refs)
{
    auto start = std::chrono::steady_clock::now();
    {
        JDHashIndex index;
        bool ok = index.Open(base, "w", static_cast<int32_t>(headwords.size()), true, false) == 0;
        for (size_t i = 0; ok && i < headwords.size(); ++i)
            ok = index.Insert(headwords[i], ValueOf(i)) == 0;
        if (index.Close() != 0 || !ok) {
            std::fprintf(stderr, "cannot write the hash index %s.idx\n", base.c_str());
            return false;
        }
    }
    std::printf("Hash index: built in %.2f s, %ju bytes\n", Seconds(start),
                static_cast<uintmax_t>(std::filesystem::file_size(base + ".idx")));

    JDHashIndex index;
    if (index.Open(base, "r", 0, true, false) != 0) {
        std::fprintf(stderr, "cannot read the hash index %s.idx\n", base.c_str());
        return false;
    }
    // A hash index answers prefixes one exact look-up per character boundary.
    const std::vector<std::string> queries = PrefixQueries(headwords);
    LoopTime exact, prefixes;
    for (int round = 0; round < kRounds; ++round) {
        KeepBest(exact, TimeLoop(headwords, [&](const std::string& headword) {
            return HashMatches(index, headwords, headword.data(), headword.size());
        }));
        KeepBest(prefixes, TimeLoop(queries, [&](const std::string& query) {
            size_t found = 0;
            for (size_t end = 0; end < query.size();) {
                end += IsSJISLeadByte(static_cast<unsigned char>(query[end])) && end + 1 < query.size() ? 2 : 1;
                found += HashMatches(index, headwords, query.data(), end);
            }
            return found;
        }));
    }
    PrintRow("exact (key compared)", exact);
    PrintRow("prefixes (key compared)", prefixes);
    PrintRatios(exact, prefixes, refs);
    return index.Close() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string edict = argc > 1 ? argv[1] : "/usr/share/edict/edict";
    const std::string folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
    const std::vector<std::string> headwords = LoadHeadwords(edict, kHeadwords, 199);
    if (headwords.empty()) {
        std::fprintf(stderr, "no headwords read from %s (install the package edict)\n", edict.c_str());
        return 1;
    }
    std::printf("%zu headwords from %s\n", headwords.size(), edict.c_str());
    References refs;
    {
        const ReferenceIndexes reference(headwords);
        const std::vector<std::string> queries = PrefixQueries(headwords);
        for (int round = 0; round < kRounds; ++round) {
            KeepBest(refs.map, reference.ExactMap(headwords));
            KeepBest(refs.unorderedMap, reference.ExactUnorderedMap(headwords));
            KeepBest(refs.marisa, reference.PrefixMarisa(queries));
        }
    }
    std::printf("references, best of %d rounds:\n", kRounds);
    PrintRow("std::map, exact", refs.map);
    PrintRow("std::unordered_map, exact", refs.unorderedMap);
    PrintRow("marisa trie, common-prefix search", refs.marisa);
    const std::string base = folder + "/bench_dict_indexes";
    const bool ok = BenchPatricia(headwords, base + "_p0", 'w', refs) &&
                    BenchPatricia(headwords, base + "_p1", 'W', refs) && BenchHash(headwords, base, refs);
    for (const char* ending : {"_p0.idp", "_p1.idp", ".idx"})
        std::filesystem::remove(base + ending);
    return ok ? 0 : 1;
}
