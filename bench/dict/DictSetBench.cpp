// Compiles a dictionary set from 200,000 Japanese headwords of Debian's EDICT (EUC-JP, turned into
// Shift-JIS here), one minimal entry each (a noun with one translation), spread over the three
// system dictionaries of a data folder, and times exact and prefix look-ups through the whole set
// against plain references on the same keys (std::map, std::unordered_map, a marisa trie), with the
// ratios and the share of system time. With a third argument, also the time and memory of opening
// the system dictionaries of that data folder (its sys/, as the engine_data target builds it).
// Usage: bench_dict_set [edict file] [folder for the data] [data folder to open]

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "EdictHeadwords.h"
#include "Reference.h"
#include "dict/JDDictSet.h"
#include "dict/JDToken.h"
#include "table/MtbWriter.h"

namespace {

constexpr std::size_t kHeadwords = 200000;
constexpr std::size_t kMaxKey = 100;
constexpr int kRounds = 3;

// The benchmark's generator: one dictionary of minimal entries.
bool WriteDictionary(const std::string& base, const std::vector<std::string>& words, std::size_t first,
                     std::size_t last)
{
    JDFile file;
    if (!file.Open(base, "w", 0, false, 0))
        return false;
    for (std::size_t i = first; i < last; ++i) {
        JDRecord record(&file.CodeTable());
        record.SetKey(words[i].c_str());
        std::vector<uint8_t> body;
        JDEncodeString("translation " + std::to_string(i), body);
        record.SetBody(body);
        if (!file.AddRecord(record))
            return false;
    }
    return file.Close();
}

bool WriteDataFolder(const std::filesystem::path& sys, const std::vector<std::string>& words)
{
    std::filesystem::create_directories(sys);
    MtbWriter tables;
    const std::size_t n = words.size();
    return tables.AddTable("ConfigTable", {"AltSubj he"}) && tables.WriteBinary((sys / "jesyst.mtb").string()) &&
           WriteDictionary((sys / "jesys").string(), words, 0, n * 8 / 10) &&
           WriteDictionary((sys / "jesysx").string(), words, n * 8 / 10, n * 9 / 10) &&
           WriteDictionary((sys / "jesysp").string(), words, n * 9 / 10, n);
}

// Opens a set over folder and says how long that took and what its indexes keep in memory.
bool OpenSet(JDDictSet& set, const std::filesystem::path& folder, const char* what)
{
    const auto start = std::chrono::steady_clock::now();
    if (!set.SetSystemDir(folder.string()) || !set.OpenSystemDictionaries("01") || !set.AddMemoryDict("", "0A")) {
        std::fprintf(stderr, "cannot open the dictionary set in %s\n", folder.string().c_str());
        return false;
    }
    const double seconds = Seconds(start);
    std::size_t indexMemory = 0;
    std::int64_t entries = 0;
    for (std::size_t slot = 0; slot < set.Slots().size(); ++slot) {
        if (const JDFile* file = set.GetFile(static_cast<int32_t>(slot))) {
            indexMemory += file->IndexMemoryBytes();
            entries += file->EntryCount();
        }
    }
    std::printf("opened %s in %.3f s; its indexes keep %.1f MB in memory for %lld entries\n", what, seconds,
                indexMemory / 1e6, static_cast<long long>(entries));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string edict = argc > 1 ? argv[1] : "/usr/share/edict/edict";
    const std::filesystem::path folder =
        argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path() / "bench_dict_set";
    const std::vector<std::string> words = LoadHeadwords(edict, kHeadwords, kMaxKey);
    if (words.empty()) {
        std::fprintf(stderr, "no headwords read from %s (install the package edict)\n", edict.c_str());
        return 1;
    }
    std::printf("%zu headwords from %s\n", words.size(), edict.c_str());
    std::filesystem::remove_all(folder);
    auto start = std::chrono::steady_clock::now();
    if (!WriteDataFolder(folder / "sys", words)) {
        std::fprintf(stderr, "cannot write the dictionaries in %s\n", folder.string().c_str());
        return 1;
    }
    std::printf("compiled three system dictionaries in %.2f s\n", Seconds(start));

    if (argc > 3) {
        JDDictSet data;
        if (!OpenSet(data, std::filesystem::path(argv[3]) / "sys", argv[3]))
            return 1;
    }
    JDDictSet set;
    if (!OpenSet(set, folder / "sys", "the dictionary set"))
        return 1;
    std::vector<std::string> prefixQueries;
    prefixQueries.reserve(words.size());
    for (const std::string& word : words)
        prefixQueries.push_back(word + "\x82\xCC\x8E\x96");  // の事
    const ReferenceIndexes reference(words);

    // The visiting calls (what the analyzer uses) and the cursor calls, on the same keys.
    LoopTime exact, prefix, cursorExact, cursorPrefix, map, unorderedMap, marisa;
    for (int round = 0; round < kRounds; ++round) {
        const LoopTime roundExact = TimeLoop(words, [&](const std::string& word) {
            std::size_t hits = 0;
            set.VisitExact(word, [&](const JDRecord&, const JDOrigin&, int32_t) {
                ++hits;
                return true;
            });
            return hits;
        });
        const LoopTime roundPrefix = TimeLoop(prefixQueries, [&](const std::string& query) {
            std::size_t hits = 0;
            set.VisitPrefixes(query, 0, [&](const JDRecord&, const JDOrigin&, int32_t) {
                ++hits;
                return true;
            });
            return hits;
        });
        const LoopTime roundCursorExact = TimeLoop(words, [&](const std::string& word) {
            JDSetCursor cursor(word, 0);
            std::size_t hits = 0;
            while (set.FindNext(cursor))
                ++hits;
            return hits;
        });
        const LoopTime roundCursorPrefix = TimeLoop(prefixQueries, [&](const std::string& query) {
            JDSetCursor cursor(query, 0);
            std::size_t hits = 0;
            while (set.FindNextPrefixes(cursor))
                ++hits;
            return hits;
        });
        std::printf("round %d: exact %.0f look-ups/s (%zu hits), prefix %.0f look-ups/s (%zu hits); by cursor %.0f and "
                    "%.0f\n",
                    round + 1, roundExact.PerSecond(), roundExact.hits, roundPrefix.PerSecond(), roundPrefix.hits,
                    roundCursorExact.PerSecond(), roundCursorPrefix.PerSecond());
        KeepBest(exact, roundExact);
        KeepBest(prefix, roundPrefix);
        KeepBest(cursorExact, roundCursorExact);
        KeepBest(cursorPrefix, roundCursorPrefix);
        KeepBest(map, reference.ExactMap(words));
        KeepBest(unorderedMap, reference.ExactUnorderedMap(words));
        KeepBest(marisa, reference.PrefixMarisa(prefixQueries));
    }
    if (cursorExact.hits != exact.hits || cursorPrefix.hits != prefix.hits) {
        std::fprintf(stderr, "the visiting and the cursor calls found different hits\n");
        return 1;
    }
    std::printf("best of %d rounds, %zu keys:\n", kRounds, words.size());
    PrintRow("dictionary set, exact (VisitExact)", exact);
    PrintRow("dictionary set, exact (FindNext)", cursorExact);
    PrintRow("std::map, exact", map);
    PrintRow("std::unordered_map, exact", unorderedMap);
    PrintRow("dictionary set, prefixes (VisitPrefixes)", prefix);
    PrintRow("dictionary set, prefixes (FindNextPrefixes)", cursorPrefix);
    PrintRow("marisa trie, common-prefix search", marisa);
    std::printf("ratios:\n");
    PrintRatio("exact: dictionary set / std::map", exact, map, 0.25);
    PrintRatio("exact: dictionary set / std::unordered_map", exact, unorderedMap, 0);
    PrintRatio("prefixes: dictionary set / marisa trie", prefix, marisa, 0.5);
    PrintRatio("exact by cursor / std::map", cursorExact, map, 0.25);
    PrintRatio("prefixes by cursor / marisa trie", cursorPrefix, marisa, 0.5);
    std::printf("  %-46s %5.1f%% exact, %4.1f%% prefixes\n", "system time of the dictionary set's look-ups",
                100 * exact.SystemShare(), 100 * prefix.SystemShare());
    set.CloseAll();
    std::filesystem::remove_all(folder);
    return 0;
}
