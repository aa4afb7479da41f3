// Builds a Patricia index and a hash index of 200,000 Japanese headwords from
// Debian's EDICT (EUC-JP, converted to Shift-JIS here) and times exact and
// prefix look-ups. Usage: bench_dict_indexes [edict file] [folder for the indexes]

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "dict/JDHashIndex.h"
#include "dict/PatriciaIndex.h"

namespace {

constexpr size_t kHeadwords = 200000;

// One EUC-JP headword to Shift-JIS: JIS X 0208 pairs and half-width katakana;
// false for JIS X 0212 characters, which Shift-JIS cannot hold.
bool EucToShiftJis(const std::string& euc, std::string& sjis)
{
    sjis.clear();
    for (size_t i = 0; i < euc.size(); ++i) {
        const auto c1 = static_cast<unsigned char>(euc[i]);
        if (c1 < 0x80) {
            sjis += static_cast<char>(c1);
            continue;
        }
        if (i + 1 >= euc.size() || c1 == 0x8F)
            return false;
        const auto c2 = static_cast<unsigned char>(euc[++i]);
        if (c1 == 0x8E) {
            sjis += static_cast<char>(c2);
            continue;
        }
        const unsigned j1 = c1 - 0x80;
        const unsigned j2 = c2 - 0x80;
        if (j1 < 0x21 || j1 > 0x7E || j2 < 0x21 || j2 > 0x7E)
            return false;
        const unsigned s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
        const unsigned s2 = j2 + ((j1 & 1) ? (j2 >= 0x60 ? 0x20 : 0x1F) : 0x7E);
        sjis += static_cast<char>(s1);
        sjis += static_cast<char>(s2);
    }
    return true;
}

std::vector<std::string> LoadHeadwords(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> headwords;
    std::unordered_set<std::string> seen;
    std::string line;
    std::string sjis;
    std::getline(in, line);  // the file's own description line
    while (headwords.size() < kHeadwords && std::getline(in, line)) {
        const std::string euc = line.substr(0, line.find(' '));
        if (!euc.empty() && EucToShiftJis(euc, sjis) && sjis.size() <= 199 && seen.insert(sjis).second)
            headwords.push_back(sjis);
    }
    return headwords;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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

void BenchPatricia(const std::vector<std::string>& headwords, const std::string& base, char format)
{
    auto start = std::chrono::steady_clock::now();
    {
        PatriciaIndex index(base, format);
        for (size_t i = 0; i < headwords.size(); ++i)
            index.Insert(PatriciaKey(headwords[i]), static_cast<uint32_t>(4 + 16 * i), false);
    }
    std::printf("Patricia index, node format %d: built in %.2f s, %ju bytes\n", format == 'W' ? 1 : 0,
                Seconds(start), static_cast<uintmax_t>(std::filesystem::file_size(base + ".idp")));

    PatriciaIndex index(base, 'r');
    index.CacheTopLevels(8);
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
}

size_t HashCandidates(JDHashIndex& index, const std::string& key)
{
    size_t count = 0;
    index.StartSearch(key.data(), key.size());
    while (index.NextMatch() != 0)
        ++count;
    return count;
}

void BenchHash(const std::vector<std::string>& headwords, const std::string& base)
{
    auto start = std::chrono::steady_clock::now();
    {
        JDHashIndex index;
        index.Open(base, "w", static_cast<int32_t>(headwords.size()), true, false);
        for (size_t i = 0; i < headwords.size(); ++i)
            index.Insert(headwords[i], static_cast<uint32_t>(4 + 16 * i));
        index.Close();
    }
    std::printf("Hash index: built in %.2f s, %ju bytes\n", Seconds(start),
                static_cast<uintmax_t>(std::filesystem::file_size(base + ".idx")));

    JDHashIndex index;
    index.Open(base, "r", 0, true, false);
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
            const auto lead = static_cast<unsigned char>(query[end]);
            end += ((lead >= 0x81 && lead <= 0x9F) || lead >= 0xE0) ? 2 : 1;
            found += HashCandidates(index, query.substr(0, end));
        }
    }
    Report("  prefixes", queries.size(), found, Seconds(start));
    index.Close();
}

} // namespace

int main(int argc, char** argv)
{
    const std::string edict = argc > 1 ? argv[1] : "/usr/share/edict/edict";
    const std::string folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
    const std::vector<std::string> headwords = LoadHeadwords(edict);
    if (headwords.empty()) {
        std::fprintf(stderr, "no headwords read from %s (install the package edict)\n", edict.c_str());
        return 1;
    }
    std::printf("%zu headwords from %s\n", headwords.size(), edict.c_str());
    const std::string base = folder + "/bench_dict_indexes";
    BenchPatricia(headwords, base + "_p0", 'w');
    BenchPatricia(headwords, base + "_p1", 'W');
    BenchHash(headwords, base);
    for (const char* ending : {"_p0.idp", "_p1.idp", ".idx"})
        std::filesystem::remove(base + ending);
    return 0;
}
