// Builds a Patricia index and a hash index of 200,000 Japanese headwords from
// Debian's EDICT (EUC-JP, converted to Shift-JIS here) and times exact and
// prefix look-ups. Usage: bench_dict_indexes [edict file] [folder for the indexes]

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "EdictHeadwords.h"
#include "dict/JDHashIndex.h"
#include "dict/PatriciaIndex.h"
#include "text/SJISText.h"

namespace {

constexpr size_t kHeadwords = 200000;

void Report(const char* what, size_t lookups, size_t hits, double seconds)
{
    std::printf("%-44s %10.0f look-ups/s  (%zu look-ups, %zu hits, %.2f s)\n", what, lookups / seconds, lookups,
                hits, seconds);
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
bool BenchPatricia(const std::vector<std::string>& headwords, const std::string& base, char format)
{
    auto start = std::chrono::steady_clock::now();
    {
        PatriciaIndex index(base, format);
        for (size_t i = 0; i < headwords.size(); ++i) {
            if (!index.Insert(PatriciaKey(headwords[i]), static_cast<uint32_t>(4 + 16 * i), false)) {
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

    PatriciaIndex index(base, 'r');
    if (!index.CacheTopLevels(8)) {
        std::fprintf(stderr, "cannot read the Patricia index %s.idp\n", base.c_str());
        return false;
    }
    std::vector<PatriciaHit> hits;
    size_t found = 0;
    start = std::chrono::steady_clock::now();
    for (const std::string& headword : headwords) {
        index.Search(PatriciaKey(headword), PatriciaIndex::kExact, hits);
        found += hits.size();
    }
    Report("  exact", headwords.size(), found, Seconds(start));

    const std::vector<std::string> queries = PrefixQueries(headwords);
    found = 0;
    start = std::chrono::steady_clock::now();
    for (const std::string& query : queries) {
        index.Search(PatriciaKey(query), PatriciaIndex::kPrefixes, hits);
        found += hits.size();
    }
    Report("  prefixes", queries.size(), found, Seconds(start));
    return true;
}

size_t HashCandidates(JDHashIndex& index, const std::string& key)
{
    size_t count = 0;
    index.StartSearch(key.data(), key.size());
    while (index.NextMatch() != 0)
        ++count;
    return count;
}

bool BenchHash(const std::vector<std::string>& headwords, const std::string& base)
{
    auto start = std::chrono::steady_clock::now();
    {
        JDHashIndex index;
        bool ok = index.Open(base, "w", static_cast<int32_t>(headwords.size()), true, false) == 0;
        for (size_t i = 0; ok && i < headwords.size(); ++i)
            ok = index.Insert(headwords[i], static_cast<uint32_t>(4 + 16 * i)) == 0;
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
    size_t found = 0;
    start = std::chrono::steady_clock::now();
    for (const std::string& headword : headwords)
        found += HashCandidates(index, headword);
    Report("  exact (candidates before the key check)", headwords.size(), found, Seconds(start));

    // A hash index answers prefixes one exact look-up per character boundary.
    const std::vector<std::string> queries = PrefixQueries(headwords);
    found = 0;
    start = std::chrono::steady_clock::now();
    for (const std::string& query : queries) {
        for (size_t end = 0; end < query.size();) {
            end += IsSJISLeadByte(static_cast<unsigned char>(query[end])) && end + 1 < query.size() ? 2 : 1;
            found += HashCandidates(index, query.substr(0, end));
        }
    }
    Report("  prefixes", queries.size(), found, Seconds(start));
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
    const std::string base = folder + "/bench_dict_indexes";
    const bool ok = BenchPatricia(headwords, base + "_p0", 'w') && BenchPatricia(headwords, base + "_p1", 'W') &&
                    BenchHash(headwords, base);
    for (const char* ending : {"_p0.idp", "_p1.idp", ".idx"})
        std::filesystem::remove(base + ending);
    return ok ? 0 : 1;
}
