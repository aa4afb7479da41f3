/*
 * Turns gzip manual pages into noun-verb dependency rows. Each chosen page is unpacked, cut into
 * UTF-8 sentences, converted to Shift-JIS and analysed, and the resulting nodes are counted before
 * they are freed. The counter gathers totals over the whole run, and rows are drawn only at the
 * end because a pair's share needs the final count of its source word. The dictionaries must open
 * before the feature and morphology tables are loaded from them.
 */
#include "KakariMining.h"

#include "LexiconText.h"

#include "analysis/KakariDB.h"
#include "dict/JDDictSet.h"
#include "dict/SemanticFeature.h"
#include "entry/JDEntry.h"
#include "entry/JDEntryText.h"
#include "morph/JEMorph.h"
#include "morph/MorphUnknownEntries.h"
#include "morph/MorphWordCost.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kMinSentences = 20;
constexpr double kMinShare = 0.7;
// Measured in UTF-8, so about 200 kana or kanji of three bytes each.
constexpr std::size_t kMaxSentenceBytes = 600;
constexpr std::int32_t kVerb = 33;

bool IsNoun(std::int32_t category)
{
    // Accepts 0x10 to 0x1F in the low byte and ignores higher bits; kVerb (0x21) falls outside.
    return (category & 0xF0) == 0x10;
}

bool IsCaseParticle(std::int32_t code)
{
    return (code & 0xFF00) == 0x100;
}

std::string Headword(const BData& node)
{
    std::string headword;
    if (node.entry != nullptr)
        JDEntry::ToText(*node.entry, headword, kJDTextHeadwordOnly | kJDTextNoChain);
    return headword;
}

// The uncompressed bytes of a gzip file; false when it cannot be read whole.
bool ReadGzip(const fs::path& path, std::string& text)
{
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    char buffer[65536];
    int n = 0;
    // gzread gives 0 at the end and a negative number on error, so a failed read can leave part of
    // the page in text.
    while ((n = gzread(file, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    const bool ok = n == 0;
    gzclose(file);
    return ok;
}

}  // namespace

void KakariPairCounter::AddSentence(const std::string& text, const BData* nodes)
{
    ++m_sentences;
    // Sets, so that a repeat within the sentence adds nothing to the totals.
    std::set<std::string> sources;
    std::set<std::pair<std::string, std::string>> pairs;
    for (const BData* position = nodes; position != nullptr; position = position->next) {
        // The size test demands a single item after the head: a noun followed by two particles is
        // passed over.
        const std::size_t first = FirstItemAfterHead(*position);
        if (!IsNoun(position->category) || position->items.size() != first + 1 ||
            !IsCaseParticle(position->items[first].code) ||
            position->start >= position->end || position->end > text.size())
            continue;
        const std::string key = KakariDBKey(position->category, text.substr(position->start, position->end - position->start));
        // Noted before a verb is looked for: a sentence without one still lowers the shares of
        // this key.
        sources.insert(key);
        for (const BData* later = position->next; later != nullptr; later = later->next) {
            if (later->category != kVerb)
                continue;
            const std::string verb = Headword(*later);
            // Rows separate their fields by spaces, so a headword holding one would break the row.
            // The search still ends at this verb and tries no later one.
            if (!verb.empty() && verb.find_first_of(" \t") == std::string::npos)
                pairs.insert({key, verb});
            break;
        }
    }
    for (const std::string& key : sources)
        ++m_sources[key];
    for (const auto& pair : pairs)
        ++m_pairs[pair];
}

std::vector<std::string> KakariPairCounter::Rows(std::int64_t minSentences, double minShare) const
{
    std::vector<std::string> rows;
    for (const auto& [pair, count] : m_pairs) {
        const auto source = m_sources.find(pair.first);
        // With 20 and 0.7, a pair seen 20 times passes for a source seen 28 times (19.6 needed)
        // but not 29 times (20.3).
        if (count < minSentences || source == m_sources.end() ||
            static_cast<double>(count) < minShare * static_cast<double>(source->second))
            continue;
        rows.push_back(pair.first + " " + pair.second + " ZV " + std::to_string(count));
    }
    return rows;
}

std::vector<std::string> ManualPageSentences(const std::string& page)
{
    static const std::string kFullStop = "\xE3\x80\x82";  // 。
    std::vector<std::string> sentences;
    std::string current;
    const auto finish = [&] {
        // An overlong sentence is dropped whole, not cut.
        if (!current.empty() && current.size() <= kMaxSentenceBytes)
            sentences.push_back(current);
        current.clear();
    };
    std::size_t pos = 0;
    while (pos < page.size()) {
        std::size_t end = page.find('\n', pos);
        if (end == std::string::npos)
            end = page.size();
        const std::string line = page.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty() || line[0] == '.' || line[0] == '\'') {
            // Requests break paragraphs.
            finish();
            continue;
        }
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\') {
                // Together with the loop's own step this skips three characters for a font change,
                // so "\fBls\fR" leaves "ls", and two for other escapes.
                i += i + 1 < line.size() && line[i + 1] == 'f' ? 2 : 1;
                continue;
            }
            // Lines are joined without a space, so a sentence may run over several of them.
            current.push_back(line[i]);
            if (current.size() >= kFullStop.size() &&
                current.compare(current.size() - kFullStop.size(), kFullStop.size(), kFullStop) == 0)
                finish();
        }
    }
    finish();
    return sentences;
}

bool MineKakariRows(const std::string& pagesFolder, const std::string& sysFolder, KakariMiningResult& result,
                    std::string& error)
{
    std::vector<fs::path> pages;
    std::error_code ec;
    // With ec a missing folder yields an empty range instead of throwing.
    for (const fs::directory_entry& section : fs::directory_iterator(pagesFolder, ec))
        if (section.path().filename().string().rfind("man", 0) == 0)
            for (const fs::directory_entry& page : fs::directory_iterator(section.path(), ec))
                if (page.is_regular_file(ec))
                    pages.push_back(page.path());
    // Directory order is unspecified; sorting makes the choice of every second page repeatable.
    std::sort(pages.begin(), pages.end());
    if (pages.empty())
        return true;

    JDDictSet set;
    if (!set.SetSystemDir(sysFolder + "/") || !set.OpenSystemDictionaries("01")) {
        error = "the dictionaries of " + sysFolder + " do not open for the dependency rows";
        return false;
    }
    LoadSemanticFeatureTable(set.TableFile());
    JEMorph morph;
    if (!morph.LoadMorphTables(set)) {
        error = "the morphology tables of " + sysFolder + " do not load for the dependency rows";
        return false;
    }
    KakariPairCounter counter;
    for (std::size_t i = 0; i < pages.size(); i += 2) {
        std::string text;
        if (pages[i].extension() != ".gz" || !ReadGzip(pages[i], text)) {
            ++result.unreadable;
            continue;
        }
        ++result.pages;
        for (const std::string& sentence : ManualPageSentences(text)) {
            std::string sjis;
            if (!Utf8ToSjis(sentence, sjis))
                continue;
            BData* nodes = morph.AnalyzeMorphemes(sjis, {});
            counter.AddSentence(sjis, nodes);
            // The counter keeps only strings of its own, so the nodes can go after each sentence.
            FreeNodeTree(nodes);
        }
    }
    FreeUnknownWordEntries();
    FreeWordCostRules();
    result.sentences = counter.Sentences();
    result.rows = counter.Rows(kMinSentences, kMinShare);
    return true;
}
