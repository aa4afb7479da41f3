// The automatic choice of terminology dictionaries: SelectDictionaries over 2,000 lines of the
// Japanese manual pages with the built selection index, against a marisa trie of the same index's
// terms searched by common prefix at the same term runs, in the same run. Prints sentences per
// second of both and their ratio (goal: within 3x), and whether the default 10-second limit covers
// all 2,000 sentences.
//   bench_tdic_select [je data folder]

#include <marisa.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ManualPages.h"
#include "dict/PatriciaIndex.h"
#include "modules/tdic/CtdicSelectDB.h"
#include "modules/tdic/CtdicSjis.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every term key of the index with its mask (dictionary keys left out).
class CollectKeys : public PatriciaHitFunc {
public:
    bool operator()(const PatriciaKey& key, uint32_t value) override
    {
        const std::string text(key.View());
        if (text.rfind("    ", 0) == 0)
            return true;
        auto [it, fresh] = seen.try_emplace(text, 0);
        uint64_t& mask = masks[text];
        if (fresh)
            mask = value;
        else if (it->second == 1)
            mask |= static_cast<uint64_t>(value) << 32;
        ++it->second;
        return true;
    }
    std::map<std::string, int> seen;
    std::map<std::string, uint64_t> masks;
};

// The reference: the same runs and word-end rule, with the masks looked up through the trie.
struct MarisaCounter {
    marisa::Trie trie;
    std::vector<uint64_t> masks;  // by key id
    std::vector<uint64_t> dictMasks;
    std::vector<int> counts;

    void countRun(const std::string& run, marisa::Agent& agent)
    {
        agent.set_query(run.data(), run.size());
        while (trie.common_prefix_search(agent)) {
            const size_t length = agent.key().length();
            if (length >= run.size() || run[length] != ' ')
                continue;
            const uint64_t mask = masks[agent.key().id()];
            for (size_t d = 0; d < dictMasks.size(); ++d)
                if (dictMasks[d] & mask)
                    ++counts[d];
        }
    }
    void countSentence(const std::string& sentence, marisa::Agent& agent)
    {
        std::string run;
        for (size_t at = 0; at < sentence.size();) {
            const auto byte = static_cast<unsigned char>(sentence[at]);
            if (SjisIsLead(byte) && at + 1 >= sentence.size())
                break;
            const SjisChar c = SjisCharAt(sentence, at);
            if (IsJapaneseTermChar(c)) {
                run += c.Bytes();
            } else if (!run.empty()) {
                run += ' ';
                countRun(run, agent);
                run.clear();
            }
            at += c.trail ? 2 : 1;
        }
        if (!run.empty()) {
            run += ' ';
            countRun(run, agent);
        }
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : BRENNIC_ENGINE_DATA;
    const ManualCorpus corpus = LoadManualCorpus(2000, 0, 2048);
    if (corpus.sjis.size() < 2000) {
        std::fprintf(stderr, "only %zu lines: are the Japanese manual pages (manpages-ja) installed?\n", corpus.sjis.size());
        return 1;
    }
    const std::vector<std::string> fields = {"law", "med", "comp", "math", "finc", "physics"};

    // The reference trie from the index's own keys.
    PatriciaIndex index(folder + "/data/jdsdb", 'r', PatriciaFormat::kMaxVersionClient);
    if (!index.IsOpen()) {
        std::fprintf(stderr, "no selection index in %s/data (build the engine_data target)\n", folder.c_str());
        return 1;
    }
    CollectKeys keys;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        const char first = static_cast<char>(lead);
        index.SearchNode(PatriciaKey(&first, 1), PatriciaIndex::kExtensions, keys);
    }
    MarisaCounter reference;
    marisa::Keyset keyset;
    for (const auto& [term, mask] : keys.masks)
        keyset.push_back(term.data(), term.size());
    reference.trie.build(keyset);
    reference.masks.resize(reference.trie.num_keys());
    for (const auto& [term, mask] : keys.masks) {
        marisa::Agent agent;
        agent.set_query(term.data(), term.size());
        if (reference.trie.lookup(agent))
            reference.masks[agent.key().id()] = mask;
    }
    for (const std::string& field : fields) {
        std::vector<PatriciaHit> hits;
        index.SearchText("    " + field, PatriciaIndex::kExact, hits);
        reference.dictMasks.push_back(hits.empty() ? 0 : hits[0].value);
    }
    index.Close();
    std::printf("index: %zu terms; corpus: %zu lines of manual pages\n", keys.masks.size(), corpus.sjis.size());

    double ours = 1e9, theirs = 1e9;
    int examined = 0;
    std::vector<std::string> chosen;
    std::vector<int> referenceCounts;
    for (int round = 0; round < 5; ++round) {
        if (!OpenSelectDB(folder, 'J')) {
            std::fprintf(stderr, "the selection index does not open\n");
            return 1;
        }
        std::vector<std::string> names = fields;
        const auto start = Clock::now();
        examined = SelectDictionaries(corpus.sjis, 'J', names, 10);
        ours = std::min(ours, std::chrono::duration<double>(Clock::now() - start).count());
        CloseSelectDB();
        chosen = names;

        reference.counts.assign(fields.size(), 0);
        marisa::Agent agent;
        const auto referenceStart = Clock::now();
        for (const std::string& sentence : corpus.sjis)
            reference.countSentence(sentence, agent);
        theirs = std::min(theirs, std::chrono::duration<double>(Clock::now() - referenceStart).count());
        referenceCounts = reference.counts;
    }
    // The time to open the index (it reads the whole index once) is part of every analysis.
    const auto openStart = Clock::now();
    OpenSelectDB(folder, 'J');
    const double open = std::chrono::duration<double>(Clock::now() - openStart).count();
    CloseSelectDB();

    const double n = static_cast<double>(corpus.sjis.size());
    std::printf("SelectDictionaries: %.0f sentences/s (%d of %zu examined within the 10-second limit)\n", n / ours,
                examined, corpus.sjis.size());
    std::printf("marisa reference:   %.0f sentences/s\n", n / theirs);
    std::printf("ratio (marisa / ours): %.2f (goal: at most 3)\n", ours / theirs);
    std::printf("opening the index: %.1f ms\n", open * 1000);
    std::printf("chosen:");
    for (const std::string& name : chosen)
        std::printf(" %s", name.c_str());
    std::printf("\nreference counts:");
    for (size_t d = 0; d < fields.size(); ++d)
        std::printf(" %s=%d", fields[d].c_str(), referenceCounts[d]);
    std::printf("\n");
    return examined == static_cast<int>(corpus.sjis.size()) ? 0 : 1;
}
