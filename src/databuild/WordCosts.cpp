#include "WordCosts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <tuple>

namespace {

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        out.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

bool IsHiraganaText(const std::string& sjis)
{
    if (sjis.empty() || sjis.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i + 1 < sjis.size(); i += 2) {
        const unsigned code = (static_cast<unsigned char>(sjis[i]) << 8) | static_cast<unsigned char>(sjis[i + 1]);
        if (!(code >= 0x829F && code <= 0x82F1) && code != 0x815B)
            return false;
    }
    return true;
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

const std::string kSuru = "\x82\xB7\x82\xE9";  // する
const std::string kNa = "\x82\xC8";            // な

// The engine's conjugation type of an IPADIC verb row's type, or "" for a type it does not tell
// apart from others.
std::string EngineConjType(const std::string& ipadicType)
{
    static const std::map<std::string, std::string> kTypes = {
        {"一段", "UL"},          {"五段・カ行イ音便", "K5"}, {"五段・カ行促音便", "K1"}, {"五段・ガ行", "G5"},
        {"五段・サ行", "S5"},    {"五段・タ行", "T5"},       {"五段・ナ行", "N5"},       {"五段・バ行", "B5"},
        {"五段・マ行", "M5"},    {"五段・ラ行", "R5"},       {"五段・ワ行ウ音便", "W5"}, {"五段・ワ行促音便", "W5"},
        {"五段・ラ行特殊", "RX"}, {"五段・ラ行アル", "RR"},   {"カ変・クル", "K2"},       {"カ変・来ル", "K2"},
    };
    const auto it = kTypes.find(ipadicType);
    return it != kTypes.end() ? it->second : std::string();
}

// The key that marks a verb spelling IPADIC also has as an auxiliary verb after a te-form
// (動詞,非自立: いる of している, しまう, くる), followed by the engine's conjugation type.
const std::string kAuxiliaryVerbKey = "V aux ";

}  // namespace

void ReadIpadicCosts(std::istream& in, IpadicCosts& costs, LossReport& report)
{
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        std::string utf8;
        std::string surface;
        const std::vector<std::string> f = Fields(line);
        char* end = nullptr;
        const long cost = f.size() >= 10 ? std::strtol(f[3].c_str(), &end, 10) : 0;
        if (f.size() < 10 || end == f[3].c_str() || *end != '\0' || !EucToUtf8(line, utf8) ||
            !EucToSjis(f[0], surface) || surface.empty()) {
            report.Add("IPADIC word line that does not parse, skipped");
            continue;
        }
        const std::vector<std::string> u = Fields(utf8);
        const std::string& pos = u[4];
        const std::string& sub = u[5];
        const std::string& form = u[9];
        std::vector<std::string> keys;
        if (pos == "助詞" || pos == "助動詞")
            keys.push_back("F");  // in every form: the spellings of endings and particles
        if (pos == "名詞") {
            keys.push_back("N");
            if (sub == "形容動詞語幹")
                keys.push_back("D1");
            else if (sub == "サ変接続")
                keys.push_back("S");
        } else if (pos == "感動詞") {
            keys.push_back("N");
        } else if (pos == "動詞" && form == "基本形") {
            keys.push_back("V");
            if (const std::string type = EngineConjType(u[8]); sub == "非自立" && !type.empty())
                keys.push_back(kAuxiliaryVerbKey + type);
        } else if (pos == "形容詞" && form == "基本形") {
            keys.push_back("A1");
        } else if (pos == "連体詞") {
            keys.push_back("AN");
        } else if (pos == "副詞" || pos == "接続詞") {
            keys.push_back("D");
        }
        for (const std::string& key : keys) {
            auto [it, added] = costs.emplace(std::make_pair(surface, key), static_cast<int>(cost));
            if (!added)
                it->second = std::min(it->second, static_cast<int>(cost));
        }
    }
}

std::pair<std::string, std::string> IpadicKey(const LexEntry& e)
{
    std::string surface = e.headword;
    std::string key = e.wordClass;
    if (e.wordClass == "A") {
        if (e.conjType == "A1") {
            key = "A1";
        } else if (e.conjType == "D1") {
            key = "D1";
            if (EndsWith(surface, kNa))
                surface.resize(surface.size() - kNa.size());
        } else {
            key = "AN";
        }
    } else if (e.wordClass == "V" && (e.conjType == "S1" || e.conjType == "S2") && EndsWith(surface, kSuru)) {
        key = "N";
        surface.resize(surface.size() - kSuru.size());
    }
    return {surface, key};
}

int UnitsOfIpadicCost(int cost)
{
    const int units = static_cast<int>(std::lround((7000.0 - cost) / 500.0));
    return std::clamp(units, -10, 1);
}

void ApplyIpadicCosts(std::vector<LexEntry>& entries, const IpadicCosts& costs, LossReport& report)
{
    std::erase_if(entries, [&](const LexEntry& e) {
        // A rare word spelt like a particle or an auxiliary (ます "trout"): running text spelling
        // it so means the function word, and the word would cut the ending off a verb (します).
        const bool rareFunctionSpelling = !e.common && e.category.empty() && IsHiraganaText(e.headword) &&
                                          costs.count({IpadicKey(e).first, "F"}) != 0;
        if (rareFunctionSpelling)
            report.Add("rare hiragana words spelt like a particle or an auxiliary, left out");
        return rareFunctionSpelling;
    });
    // Nor is a short spelling of a particle or an auxiliary read as a kanji word through its
    // reading (し as 四 "four", ます as 升 "measure").
    const auto functionSpelling = [&costs](const std::string& reading) {
        return reading.size() <= 4 && costs.count({reading, "F"}) != 0;
    };
    for (LexEntry& e : entries) {
        const std::size_t before = e.moreReadings.size() + (e.reading.empty() ? 0 : 1);
        std::erase_if(e.moreReadings, functionSpelling);
        if (!e.reading.empty() && functionSpelling(e.reading)) {
            e.reading.clear();
            if (!e.moreReadings.empty()) {
                e.reading = e.moreReadings.front();
                e.moreReadings.erase(e.moreReadings.begin());
            }
        }
        const std::size_t after = e.moreReadings.size() + (e.reading.empty() ? 0 : 1);
        if (after != before)
            report.Add("readings spelt like a particle or an auxiliary, left out", static_cast<std::int64_t>(before - after));
    }
    for (LexEntry& e : entries) {
        if (!e.category.empty() || !IsHiraganaText(e.headword))
            continue;
        const std::pair<std::string, std::string> key = IpadicKey(e);
        const auto it = costs.find(key);
        int units;
        if (it != costs.end()) {
            // MeCab's cost of a verb or an adjective counts on its connection costs (いる is dear
            // as a word and cheap after て), which the engine's groups do not have: those keep
            // their cost. Other words get IPADIC's, at most one unit cheaper than commonness
            // alone makes them.
            const bool conjugates = key.second == "V" || key.second == "A1";
            units = conjugates ? e.costUnits : std::min(UnitsOfIpadicCost(it->second), e.costUnits + 1);
            report.Add("hiragana word costs from IPADIC");
        } else {
            // A rare word that IPADIC lacks too (椎 しい "chinquapin") is dearer still: its kana
            // mostly belong to the word before (新しい after a verb).
            units = std::min(e.costUnits, e.common ? -2 : -3);
            report.Add("hiragana words IPADIC lacks in their class, made dear");
        }
        if (costs.count({key.first, "F"}) != 0) {
            // The spelling of a particle or an auxiliary (ます, まし, で): the word must not cut
            // the ending off a verb.
            units = std::min(units, e.costUnits - 1);
            report.Add("hiragana words spelt like a particle or an auxiliary, made dearer");
        }
        if (e.headword.size() == 2)
            units = std::min(units, -3);
        e.costUnits = units;
    }
}

void OrderHomographs(std::vector<LexEntry>& entries, const IpadicCosts& costs)
{
    // Verbs spelt alike share their cost: the one conjugated as the auxiliary verb of that spelling
    // goes first (after a te-form いる is 居る "be", never 要る "be needed").
    const auto rank = [&costs](const LexEntry& e) {
        const bool auxiliary =
            e.wordClass == "V" && costs.count({IpadicKey(e).first, kAuxiliaryVerbKey + e.conjType}) != 0;
        const auto it = costs.find(IpadicKey(e));
        return std::make_tuple(!e.common, it != costs.end() ? it->second : std::numeric_limits<int>::max(),
                               !auxiliary);
    };
    std::vector<std::pair<std::tuple<bool, int, bool>, std::size_t>> order;
    order.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        order.emplace_back(rank(entries[i]), i);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<LexEntry> sorted;
    sorted.reserve(entries.size());
    for (const auto& [key, index] : order)
        sorted.push_back(std::move(entries[index]));
    entries = std::move(sorted);
}
