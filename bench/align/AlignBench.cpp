// Aligns generated pair documents of 2,000 and 20,000 sentences through libpairsync.so, by lengths
// alone and with the program's lexicon callbacks (the alignment manager's, reaching the engine with
// its built data folder through the engine access), and the 2,000 one through a full-matrix search
// of the length cost, and prints times, peak memory, the agreement of the length-only run with the
// full search and the accuracy against the known pairs (the share of the reference's sentence
// pairs, one-sided ones included, that the result holds).
//
// A sentence is 2 to 30 EDICT entries: the Japanese joins their headwords, the English their first
// glosses. One bead in ten is changed at a known place: two sentences merged on one side (2-1, 1-2),
// two merged on both (2-2), or one dropped from a side (1-0, 0-1).
//
// The same measure on real text: the Debian FAQ's chapters in English and Japanese (packages
// debian-faq, debian-faq-ja), as they stand and with the same changes.

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "codepage/CodePage.h"
#include "lumeport/CengineAccessManage.h"
#include "modules/assist/AutoAlignMgr.h"
#include "pairsync/PairsyncAlign.h"
#include "pairsync/pairsync.h"

namespace {

struct Entry {
    std::u16string headword, gloss;
};

struct Record {
    int32_t en, ja;
    bool operator==(const Record& o) const { return en == o.en && ja == o.ja; }
};

// The reference beads' kinds, in the order the generator draws them.
constexpr int32_t kKinds[6][2] = {{2, 1}, {1, 2}, {2, 2}, {1, 0}, {0, 1}, {1, 1}};
constexpr int kOneToOne = 5;

struct Document {
    std::vector<std::u16string> en, ja;
    std::vector<Record> expected;
    std::vector<int> kindOf;  // per expected pair: its bead's place in kKinds
    std::vector<pairsync::Bead> beads;  // the reference beads
};

// Headword and first gloss of every entry, the gloss without its parenthesised tags.
std::vector<Entry> ReadEdict(const char* path)
{
    std::vector<Entry> entries;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::getline(in, line);  // the file's own header
    while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        const size_t open = line.find(" /");
        if (space == std::string::npos || open == std::string::npos) continue;
        const size_t close = line.find('/', open + 2);
        if (close == std::string::npos) continue;
        std::string gloss = line.substr(open + 2, close - open - 2);
        while (!gloss.empty() && gloss[0] == '(') {
            const size_t end = gloss.find(") ");
            if (end == std::string::npos) break;
            gloss.erase(0, end + 2);
        }
        Entry entry;
        if (gloss.empty() || !codepage::ToUTF16(codepage::kEUCJP, line.substr(0, space), entry.headword)) continue;
        entry.gloss.assign(gloss.begin(), gloss.end());
        entries.push_back(std::move(entry));
    }
    return entries;
}

struct Sentence {
    std::u16string en, ja;
};

// A sentence of 2 to 30 random entries.
Sentence MakeSentence(const std::vector<Entry>& entries, std::mt19937& random)
{
    std::uniform_int_distribution<size_t> pick(0, entries.size() - 1);
    std::uniform_int_distribution<int> words(2, 30);
    Sentence s;
    for (int k = words(random); k > 0; --k) {
        const Entry& e = entries[pick(random)];
        if (!s.en.empty()) s.en += u' ';
        s.en += e.gloss;
        s.ja += e.headword;
    }
    s.en += u'.';
    s.ja += u'\u3002';
    return s;
}

// Hands out the next sentence pair, drawing from the document's random numbers if it needs any;
// false when there are no more.
using SentenceSource = std::function<bool(std::mt19937&, Sentence&)>;

// Up to `beads` beads from `next`'s pairs, one in ten changed at a known place; ends early when
// the pairs run out.
Document Generate(const SentenceSource& next, int32_t beads, unsigned seed)
{
    std::mt19937 random(seed);
    Document doc;
    auto add = [&](int kind, int32_t enCount, int32_t jaCount, const std::vector<Sentence>& parts) {
        const int32_t en0 = static_cast<int32_t>(doc.en.size()), ja0 = static_cast<int32_t>(doc.ja.size());
        doc.beads.push_back({en0, ja0, enCount, jaCount, 0});
        for (int32_t k = 0; k < std::max(enCount, jaCount); ++k) {
            doc.expected.push_back({k < enCount ? en0 + k : -1, k < jaCount ? ja0 + k : -1});
            doc.kindOf.push_back(kind);
        }
        // A merged side carries the parts' texts in one sentence.
        auto side = [&](int32_t count, std::u16string Sentence::*member, std::vector<std::u16string>& out) {
            if (count == 0) return;
            if (count == static_cast<int32_t>(parts.size())) {
                for (const auto& p : parts) out.push_back(p.*member);
                return;
            }
            std::u16string joined;
            for (const auto& p : parts) {
                if (!joined.empty() && member == &Sentence::en) joined += u' ';
                joined += p.*member;
            }
            out.push_back(joined);
        };
        side(enCount, &Sentence::en, doc.en);
        side(jaCount, &Sentence::ja, doc.ja);
    };
    std::uniform_int_distribution<int> change(0, 49);
    for (int32_t b = 0; b < beads; ++b) {
        const int c = change(random);
        const int kind = std::min(c, kOneToOne);
        const int32_t en = kKinds[kind][0], ja = kKinds[kind][1];
        std::vector<Sentence> parts(en == 2 && ja == 2 ? 3 : en == 2 || ja == 2 ? 2 : 1);
        for (auto& part : parts)
            if (!next(random, part)) return doc;
        if (en == 2 && ja == 2) {
            // Two sentences on each side whose split points differ: one bead of two.
            const Sentence &a = parts[0], &b2 = parts[1], &x = parts[2];
            const size_t enCut = a.en.size() + 1 + b2.en.size() / 2;
            const size_t jaCut = a.ja.size() / 2;
            const std::u16string enAll = a.en + u' ' + b2.en + u' ' + x.en, jaAll = a.ja + b2.ja + x.ja;
            const int32_t en0 = static_cast<int32_t>(doc.en.size()), ja0 = static_cast<int32_t>(doc.ja.size());
            doc.en.push_back(enAll.substr(0, enCut));
            doc.en.push_back(enAll.substr(enCut));
            doc.ja.push_back(jaAll.substr(0, jaCut));
            doc.ja.push_back(jaAll.substr(jaCut));
            doc.expected.push_back({en0, ja0});
            doc.expected.push_back({en0 + 1, ja0 + 1});
            doc.kindOf.insert(doc.kindOf.end(), 2, kind);
            doc.beads.push_back({en0, ja0, 2, 2, 0});
            continue;
        }
        add(kind, en, ja, parts);
    }
    return doc;
}

// ---- the Debian FAQ: real Japanese and English text ----

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of an HTML fragment: tags removed, the common entities decoded, white space collapsed.
std::string PlainText(const std::string& html)
{
    static const std::pair<std::string_view, char> kEntities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&nbsp;", ' '}, {"&#160;", ' '}};
    std::string out;
    bool inTag = false;
    for (size_t i = 0; i < html.size(); ++i) {
        char c = html[i];
        if (inTag || c == '<') {
            inTag = c != '>';
            continue;
        }
        if (c == '&')
            for (const auto& [entity, text] : kEntities)
                if (html.compare(i, entity.size(), entity) == 0) {
                    c = text;
                    i += entity.size() - 1;
                    break;
                }
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::vector<std::string> Paragraphs(const std::string& html)
{
    std::vector<std::string> paragraphs;
    for (size_t at = html.find("<p>"); at != std::string::npos; at = html.find("<p>", at)) {
        const size_t end = html.find("</p>", at);
        if (end == std::string::npos) break;
        std::string text = PlainText(html.substr(at + 3, end - at - 3));
        if (!text.empty()) paragraphs.push_back(std::move(text));
        at = end;
    }
    return paragraphs;
}

// English sentences end at ".", "?" or "!" before a blank; Japanese ones at "。", "？" or "！".
std::vector<std::u16string> SentencesOf(const std::string& utf8, bool japanese)
{
    std::u16string text;
    codepage::ToUTF16(codepage::kUTF8, utf8, text);
    std::vector<std::u16string> sentences;
    std::u16string current;
    auto flush = [&] {
        const size_t start = current.find_first_not_of(u' ');
        if (start != std::u16string::npos) sentences.push_back(current.substr(start));
        current.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        current += c;
        if (japanese ? (c == u'\u3002' || c == u'\uFF1F' || c == u'\uFF01')
                     : (c == u'.' || c == u'?' || c == u'!') && (i + 1 == text.size() || text[i + 1] == u' '))
            flush();
    }
    flush();
    return sentences;
}

// The sentence pairs of the chapters the FAQ has in both languages, in the documents' order: paragraph
// i with paragraph i when both chapters have as many, and within those sentence i with sentence i
// when both split into as many. What is left out is where the translators merged or split.
std::vector<Sentence> ReadFaqPairs()
{
    const std::filesystem::path english = "/usr/share/doc/debian/FAQ", japanese = english / "ja";
    std::vector<Sentence> pairs;
    std::error_code error;
    std::vector<std::filesystem::path> chapters;
    for (const auto& file : std::filesystem::directory_iterator(japanese, error)) chapters.push_back(file.path());
    std::sort(chapters.begin(), chapters.end());
    for (const auto& ja : chapters) {
        const std::string name = ja.filename().string();
        const size_t suffix = name.find(".ja.html");
        if (suffix == std::string::npos) continue;
        const auto en = english / (name.substr(0, suffix) + ".en.html");
        const auto jaParagraphs = Paragraphs(ReadFile(ja)), enParagraphs = Paragraphs(ReadFile(en));
        if (jaParagraphs.size() != enParagraphs.size()) continue;
        for (size_t p = 0; p < jaParagraphs.size(); ++p) {
            const auto jaSentences = SentencesOf(jaParagraphs[p], true), enSentences = SentencesOf(enParagraphs[p], false);
            if (jaSentences.size() != enSentences.size()) continue;
            for (size_t k = 0; k < jaSentences.size(); ++k) pairs.push_back({enSentences[k], jaSentences[k]});
        }
    }
    return pairs;
}

long PeakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Outcome {
    std::vector<Record> records;
    double seconds = 0;
    long peakKiB = 0;
    int32_t status = 0;
};

template <typename F>
F Bind(void* module, const char* name)
{
    return reinterpret_cast<F>(dlsym(module, name));
}

// The main window's engine connection, as the program's link gives it to the alignment manager.
class MainWindowEngine : public IautoAlignEngine {
public:
    MainWindowEngine(CengineAccessManage& access, const void* window) : m_access(access), m_window(window) {}
    CengineAccessBase* Connect(int direction) override { return m_access.Connect(direction, m_window, 60000); }
    void DisConnect() override { m_access.DisConnect(m_window); }

private:
    CengineAccessManage& m_access;
    const void* m_window;
};

// The program's callbacks as the alignment manager sets them, with the manager as context; null
// runs by lengths alone.
struct Callbacks {
    AlLexiconProc morph = &AutoAlignMgr::OnMorph, dict = &AutoAlignMgr::OnDictEntry;
    void* context = nullptr;
};

Outcome RunLibrary(void* module, const Document& doc, const Callbacks* callbacks = nullptr)
{
    Outcome out;
    ResetPeak();
    const auto start = std::chrono::steady_clock::now();
    void* handle = nullptr;
    Bind<decltype(&al_create_pairsyncer)>(module, "al_create_pairsyncer")("en", "ja", &handle);
    if (callbacks) {
        Bind<decltype(&al_set_callback_get_morph)>(module, "al_set_callback_get_morph")(handle, callbacks->morph,
                                                                                          callbacks->context);
        Bind<decltype(&al_set_callback_get_dict_entry)>(module, "al_set_callback_get_dict_entry")(
            handle, callbacks->dict, callbacks->context);
    }
    std::vector<const char16_t*> en, ja;
    for (const auto& s : doc.en) en.push_back(s.c_str());
    for (const auto& s : doc.ja) ja.push_back(s.c_str());
    Bind<decltype(&al_set_sentences)>(module, "al_set_sentences")(handle, en.data(), static_cast<int32_t>(en.size()),
                                                                  ja.data(), static_cast<int32_t>(ja.size()));
    out.status = Bind<decltype(&al_execute_align)>(module, "al_execute_align")(handle);
    const AlEquiv* array = nullptr;
    int32_t count = 0;
    if (Bind<decltype(&al_get_equiv_array)>(module, "al_get_equiv_array")(handle, &array, &count) == 0)
        for (int32_t k = 0; k < count; ++k) out.records.push_back({array[k].en, array[k].ja});
    Bind<decltype(&al_destroy_pairsyncer)>(module, "al_destroy_pairsyncer")(handle);
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.peakKiB = PeakKiB();
    return out;
}

// The plain search: every cell of the matrix, the same cost model.
std::vector<pairsync::Bead> FullMatrix(const pairsync::CostModel& model, const std::vector<double>& enLen,
                                       const std::vector<double>& jaLen)
{
    const size_t n = enLen.size(), m = jaLen.size();
    std::vector<double> enSum(n + 1, 0), jaSum(m + 1, 0);
    for (size_t i = 0; i < n; ++i) enSum[i + 1] = enSum[i] + enLen[i];
    for (size_t j = 0; j < m; ++j) jaSum[j + 1] = jaSum[j] + jaLen[j];
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> cost((n + 1) * (m + 1), inf);
    std::vector<uint8_t> kind((n + 1) * (m + 1), 0);
    cost[0] = 0;
    for (size_t i = 0; i <= n; ++i)
        for (size_t j = 0; j <= m; ++j)
            for (int k = 0; k < 6; ++k) {
                const size_t a = static_cast<size_t>(pairsync::kBeadKinds[k][0]);
                const size_t b = static_cast<size_t>(pairsync::kBeadKinds[k][1]);
                if (a > i || b > j) continue;
                const double from = cost[(i - a) * (m + 1) + (j - b)];
                if (from == inf) continue;
                const double c = from + model.Cost(static_cast<int32_t>(a), static_cast<int32_t>(b),
                                                   enSum[i] - enSum[i - a], jaSum[j] - jaSum[j - b]);
                if (c < cost[i * (m + 1) + j]) {
                    cost[i * (m + 1) + j] = c;
                    kind[i * (m + 1) + j] = static_cast<uint8_t>(k + 1);
                }
            }
    std::vector<pairsync::Bead> beads;
    for (size_t i = n, j = m; i > 0 || j > 0;) {
        const int k = kind[i * (m + 1) + j] - 1;
        const int32_t a = pairsync::kBeadKinds[k][0], b = pairsync::kBeadKinds[k][1];
        beads.push_back({static_cast<int32_t>(i) - a, static_cast<int32_t>(j) - b, a, b, 0});
        i -= static_cast<size_t>(a);
        j -= static_cast<size_t>(b);
    }
    return {beads.rbegin(), beads.rend()};
}

// Found and expected pairs by the kind of the reference bead they belong to.
struct ByKind {
    size_t found[6] = {}, expected[6] = {};

    void Add(const std::vector<Record>& records, const Document& doc)
    {
        std::set<std::pair<int32_t, int32_t>> have;
        for (const auto& r : records) have.emplace(r.en, r.ja);
        for (size_t k = 0; k < doc.expected.size(); ++k) {
            ++expected[doc.kindOf[k]];
            found[doc.kindOf[k]] += have.count({doc.expected[k].en, doc.expected[k].ja});
        }
    }
    void Print(const char* what) const
    {
        std::printf("  %s, pairs found by reference bead:", what);
        for (const int k : {kOneToOne, 0, 1, 2, 3, 4})
            std::printf("  %d-%d %.3f", kKinds[k][0], kKinds[k][1],
                        expected[k] ? static_cast<double>(found[k]) / static_cast<double>(expected[k]) : 1.0);
        std::printf("\n");
    }
};

// How a document's sentences are measured: the library's lengths, or plain UTF-16 lengths (to
// show what weighing the Latin part of the Japanese text changes).
enum class Lengths { kLibrary, kPlain };

// The library's three passes (each after the first with the spread the one before found), in full.
Outcome RunFullMatrix(const Document& doc, Lengths lengths, bool print)
{
    Outcome out;
    ResetPeak();
    const auto start = std::chrono::steady_clock::now();
    std::vector<double> enLen, jaLen;
    if (lengths == Lengths::kLibrary) {
        pairsync::TextLengths({doc.en.begin(), doc.en.end()}, {doc.ja.begin(), doc.ja.end()}, enLen, jaLen);
    } else {
        for (const auto& s : doc.en) enLen.push_back(static_cast<double>(s.size()));
        for (const auto& s : doc.ja) jaLen.push_back(static_cast<double>(s.size()));
    }
    auto model = pairsync::CostModel::ForTexts(enLen, jaLen);
    model = model.Refit(FullMatrix(model, enLen, jaLen), enLen, jaLen);
    model = model.Refit(FullMatrix(model, enLen, jaLen), enLen, jaLen);
    const std::vector<pairsync::Bead> found = FullMatrix(model, enLen, jaLen);
    for (const auto& bead : found)
        for (int32_t r = 0; r < std::max(bead.enCount, bead.jaCount); ++r)
            out.records.push_back({r < bead.enCount ? bead.en + r : -1, r < bead.jaCount ? bead.ja + r : -1});
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.peakKiB = PeakKiB();
    if (!print) return out;
    // When the reference path costs more than the found one, a better search cannot help: the
    // lengths themselves point elsewhere.
    auto cost = [&](const std::vector<pairsync::Bead>& beads) {
        double sum = 0;
        for (const auto& b : beads)
            sum += model.Cost(b.enCount, b.jaCount,
                              std::accumulate(enLen.begin() + b.en, enLen.begin() + b.en + b.enCount, 0.0),
                              std::accumulate(jaLen.begin() + b.ja, jaLen.begin() + b.ja + b.jaCount, 0.0));
        return sum;
    };
    std::printf("fitted variance %.2f, ratio %.3f; cost of the path found %.1f, of the reference path %.1f\n",
                model.Variance(), model.Ratio(), cost(found), cost(doc.beads));
    return out;
}

// The share of `expected` pairs that `found` holds.
double Share(const std::vector<Record>& found, const std::vector<Record>& expected)
{
    std::set<std::pair<int32_t, int32_t>> have;
    for (const auto& r : found) have.emplace(r.en, r.ja);
    size_t hits = 0;
    for (const auto& e : expected) hits += have.count({e.en, e.ja});
    return expected.empty() ? 1.0 : static_cast<double>(hits) / static_cast<double>(expected.size());
}

// The same measure on real text: the FAQ's pairs as they stand, then five documents made of them
// with one bead in ten changed as in the generated ones, through the library and, for comparison,
// through the full search on plain UTF-16 lengths.
void ReportFaq(void* module, const Callbacks& callbacks)
{
    const std::vector<Sentence> pairs = ReadFaqPairs();
    if (pairs.size() < 200) {
        std::printf("Debian FAQ: %zu sentence pairs (packages debian-faq, debian-faq-ja?); no figure\n", pairs.size());
        return;
    }
    Document asIs;
    for (const auto& p : pairs) {
        asIs.expected.push_back({static_cast<int32_t>(asIs.en.size()), static_cast<int32_t>(asIs.ja.size())});
        asIs.kindOf.push_back(kOneToOne);
        asIs.en.push_back(p.en);
        asIs.ja.push_back(p.ja);
    }
    std::printf("Debian FAQ, %zu sentence pairs as they stand: accuracy %.4f with the lexicon, %.4f by lengths "
                "(plain lengths %.4f)\n",
                pairs.size(), Share(RunLibrary(module, asIs, &callbacks).records, asIs.expected),
                Share(RunLibrary(module, asIs).records, asIs.expected),
                Share(RunFullMatrix(asIs, Lengths::kPlain, false).records, asIs.expected));
    double sum = 0, lengthSum = 0, plainSum = 0, least = 1;
    ByKind kinds;
    constexpr unsigned kDocuments = 5;
    for (unsigned seed = 1; seed <= kDocuments; ++seed) {
        size_t at = 0;
        const SentenceSource faq = [&](std::mt19937&, Sentence& s) {
            if (at == pairs.size()) return false;
            s = pairs[at++];
            return true;
        };
        const Document doc = Generate(faq, std::numeric_limits<int32_t>::max(), seed);
        const Outcome lib = RunLibrary(module, doc, &callbacks);
        const double share = Share(lib.records, doc.expected);
        kinds.Add(lib.records, doc);
        sum += share;
        least = std::min(least, share);
        lengthSum += Share(RunLibrary(module, doc).records, doc.expected);
        plainSum += Share(RunFullMatrix(doc, Lengths::kPlain, false).records, doc.expected);
    }
    std::printf("Debian FAQ, one bead in ten changed, %u documents: accuracy %.4f with the lexicon (lowest %.4f), "
                "%.4f by lengths (plain lengths %.4f)\n",
                kDocuments, sum / kDocuments, least, lengthSum / kDocuments, plainSum / kDocuments);
    kinds.Print("Debian FAQ, changed");
}

}  // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // the runs with the engine take a while: show each line as it comes
    const auto entries = ReadEdict(BRENNIC_EDICT);
    if (entries.empty()) {
        std::fprintf(stderr, "no entries read from %s\n", BRENNIC_EDICT);
        return 1;
    }
    void* module = dlopen(PAIRSYNC_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    std::printf("%zu EDICT entries\n", entries.size());
    const SentenceSource edict = [&](std::mt19937& random, Sentence& s) {
        s = MakeSentence(entries, random);
        return true;
    };
    const Document small = Generate(edict, 2000, 2000);
    const Document large = Generate(edict, 20000, 20000);

    ResetPeak();
    std::printf("resident before the runs: %.1f MiB\n", static_cast<double>(PeakKiB()) / 1024);
    // The library first: the peak of the process's memory cannot always be reset.
    const Outcome lib20k = RunLibrary(module, large);
    const Outcome lib2k = RunLibrary(module, small);
    auto line = [](const char* what, const Document& doc, const Outcome& o) {
        std::printf("%-30s %6zu/%6zu sentences  %8.3f s  peak %7.1f MiB  accuracy %.4f  status %d\n", what,
                    doc.en.size(), doc.ja.size(), o.seconds, static_cast<double>(o.peakKiB) / 1024,
                    Share(o.records, doc.expected), o.status);
    };
    line("libpairsync, lengths, 20,000", large, lib20k);
    line("libpairsync, lengths, 2,000", small, lib2k);
    const Outcome full = RunFullMatrix(small, Lengths::kLibrary, true);
    line("full matrix, lengths, 2,000", small, full);

    // The engine as the program starts it (after the runs by lengths, whose peak it would hide),
    // and the callbacks' manager over the main window's connection (a manager without the library
    // serves the callbacks all the same).
    CengineAccessManage access;
    DengineSet set[] = {{1, nullptr, nullptr}};
    if (access.Init(BRENNIC_DIST "/je", 1, set) == 0 || access.GetResultCode() != 0) {
        std::fprintf(stderr, "the engine did not start on %s: %d\n", BRENNIC_DIST "/je", access.GetResultCode());
        return 1;
    }
    const int mainWindow = 0;
    MainWindowEngine link(access, &mainWindow);
    AutoAlignMgr manager("", &link);
    Callbacks callbacks;
    callbacks.context = &manager;
    ResetPeak();
    std::printf("resident with the engine: %.1f MiB\n", static_cast<double>(PeakKiB()) / 1024);
    const Outcome lex2k = RunLibrary(module, small, &callbacks);
    line("libpairsync, lexicon, 2,000", small, lex2k);
    ReportFaq(module, callbacks);
    const Outcome lex20k = RunLibrary(module, large, &callbacks);
    line("libpairsync, lexicon, 20,000", large, lex20k);
    ByKind kinds20k, lexKinds20k;
    kinds20k.Add(lib20k.records, large);
    kinds20k.Print("libpairsync, lengths, 20,000");
    lexKinds20k.Add(lex20k.records, large);
    lexKinds20k.Print("libpairsync, lexicon, 20,000");
    std::printf("time ratio full/library at 2,000: %.1f\n", full.seconds / std::max(lib2k.seconds, 1e-9));
    std::printf("library's length-only pairs equal the full matrix's at 2,000: %s (agreement %.4f)\n",
                lib2k.records == full.records ? "yes" : "no", Share(lib2k.records, full.records));
    std::printf("goals: 20,000 by lengths under 2 s: %s, under 200 MB: %s; accuracy with the lexicon >= 0.95: %s\n",
                lib20k.seconds < 2 ? "met" : "missed", lib20k.peakKiB < 200 * 1024 ? "met" : "missed",
                Share(lex20k.records, large.expected) >= 0.95 && Share(lex2k.records, small.expected) >= 0.95 ? "met"
                                                                                                                : "missed");
    dlclose(module);
    return 0;
}
