// Sentences per second of our segmenters against ICU's sentence BreakIterator on manual pages, with
// the recall and precision of ICU's boundaries among ours. Input: rendered pages, one paragraph a
// line; paragraphs are joined with blank lines. Ours reads Shift-JIS, ICU UTF-16; conversions and
// the boundary mapping happen outside the timing.
#include "modules/markup/CSegmentMgr.h"

#include "codepage/CodePage.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Dcorpus
{
    std::u16string utf16;
    std::string sjis;
    std::vector<int32_t> sjisToUtf16; // UTF-16 index of each Shift-JIS byte offset (and the end)
};

Dcorpus Load(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::string line, joined;
    while (std::getline(in, line)) {
        size_t a = line.find_first_not_of(" \t\r");
        if (a == std::string::npos) continue;
        size_t b = line.find_last_not_of(" \t\r");
        if (!joined.empty()) joined += "\n\n";
        joined += line.substr(a, b - a + 1);
    }
    Dcorpus c;
    std::u16string all;
    codepage::ToUTF16(codepage::kUTF8, joined, all);
    // Character by character, so that every Shift-JIS offset maps back to its UTF-16 index.
    for (size_t i = 0; i < all.size(); ++i) {
        const size_t n = (i + 1 < all.size() && all[i] >= 0xD800 && all[i] < 0xDC00) ? 2 : 1;
        std::string bytes;
        codepage::FromUTF16(codepage::kShiftJIS, std::u16string_view(all).substr(i, n), bytes);
        for (size_t k = 0; k < bytes.size(); ++k) c.sjisToUtf16.push_back(static_cast<int32_t>(c.utf16.size()));
        c.sjis += bytes;
        c.utf16.append(all, i, n);
        i += n - 1;
    }
    c.sjisToUtf16.push_back(static_cast<int32_t>(c.utf16.size()));
    return c;
}

// A boundary is put at the next character that is not white space, so both sides agree on where
// the white space between sentences goes.
int32_t Normalize(const std::u16string& t, int32_t at)
{
    while (at < static_cast<int32_t>(t.size()) && (t[at] == u' ' || t[at] == u'\n' || t[at] == u'\t' || t[at] == 0x3000)) ++at;
    return at;
}

struct Dresult
{
    double seconds = 0;
    std::set<int32_t> boundaries;
    size_t sentences = 0;
    uint64_t checksum = 0; // of every record of ours (start, length, flags, group), to show a change
};

// One timed round of ours; collect also gathers the checksum and the boundaries (outside the timing).
Dresult RunOurs(const Dcorpus& c, bool english, bool collect)
{
    Dresult r;
    const auto start = Clock::now();
    std::unique_ptr<CSegMgrBase> seg;
    if (english) seg = std::make_unique<CSegmentMgr_E>(nullptr, nullptr);
    else seg = std::make_unique<CSegmentMgr_J>();
    seg->SetFlags(1);
    seg->Segment(c.sjis.data(), static_cast<int32_t>(c.sjis.size()));
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    r.sentences = static_cast<size_t>(seg->GetCount());
    if (collect) {
        uint64_t h = 1469598103934665603ull;
        for (int32_t i = 0; i < seg->GetCount(); ++i) {
            const CSegPos& p = seg->GetSegment(i);
            for (int32_t v : {p.nStart, p.GetLength(), p.nFlags, p.nGroup}) h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ull;
        }
        r.checksum = h;
        for (int32_t i = 1; i < seg->GetCount(); ++i) {
            r.boundaries.insert(Normalize(c.utf16, c.sjisToUtf16[static_cast<size_t>(seg->GetSegment(i).nStart)]));
        }
    }
    return r;
}

// One timed round of ICU's; collect also gathers the boundaries (outside the timing).
Dresult RunIcu(const Dcorpus& c, const icu::Locale& locale, bool collect)
{
    Dresult r;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createSentenceInstance(locale, status));
    if (U_FAILURE(status)) return r;
    const icu::UnicodeString text(false, c.utf16.data(), static_cast<int32_t>(c.utf16.size()));
    const auto start = Clock::now();
    it->setText(text);
    size_t n = 0;
    std::vector<int32_t> found;
    if (collect) found.reserve(c.utf16.size() / 16);
    for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next()) {
        ++n;
        if (collect) found.push_back(b);
    }
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    r.sentences = n;
    for (int32_t b : found) {
        if (b < static_cast<int32_t>(c.utf16.size())) r.boundaries.insert(Normalize(c.utf16, b));
    }
    return r;
}

// Prints up to count of ICU's boundaries that ours lacks, with some text around each.
void PrintMisses(const Dcorpus& c, const Dresult& ours, const Dresult& icu, int count)
{
    for (int32_t b : icu.boundaries) {
        if (count <= 0) break;
        if (ours.boundaries.count(b)) continue;
        const int32_t from = std::max(0, b - 40);
        std::u16string around = c.utf16.substr(static_cast<size_t>(from), static_cast<size_t>(b - from)) + u" || " +
                                c.utf16.substr(static_cast<size_t>(b), 30);
        std::replace(around.begin(), around.end(), u'\n', u' ');
        std::string utf8;
        codepage::FromUTF16(codepage::kUTF8, around, utf8);
        std::printf("    missed: %s\n", utf8.c_str());
        --count;
    }
}

int g_misses = 0;

void Report(const char* name, const Dcorpus& c, bool english, const icu::Locale& locale)
{
    // The best round of each counts, against the noise of a shared machine; the rounds of the two
    // take turns, so that a change of load between them weighs on both alike.
    const int rounds = 15;
    Dresult ours = RunOurs(c, english, true);
    Dresult icu = RunIcu(c, locale, true);
    for (int k = 1; k < rounds; ++k) {
        ours.seconds = std::min(ours.seconds, RunOurs(c, english, false).seconds);
        icu.seconds = std::min(icu.seconds, RunIcu(c, locale, false).seconds);
    }
    size_t common = 0;
    for (int32_t b : icu.boundaries) common += ours.boundaries.count(b);
    const double oursRate = static_cast<double>(ours.sentences) / ours.seconds;
    const double icuRate = static_cast<double>(icu.sentences) / icu.seconds;
    std::printf("%s: %zu bytes Shift-JIS, %zu UTF-16 units\n", name, c.sjis.size(), c.utf16.size());
    std::printf("  ours: %zu sentences, %.0f sentences/s (records checksum %016llx)\n", ours.sentences, oursRate,
                static_cast<unsigned long long>(ours.checksum));
    std::printf("  ICU:  %zu sentences, %.0f sentences/s\n", icu.sentences, icuRate);
    std::printf("  speed ratio ours/ICU (time per text): %.2fx\n", icu.seconds / ours.seconds);
    std::printf("  recall of ICU's boundaries: %.3f, precision: %.3f\n",
                icu.boundaries.empty() ? 0.0 : static_cast<double>(common) / static_cast<double>(icu.boundaries.size()),
                ours.boundaries.empty() ? 0.0 : static_cast<double>(common) / static_cast<double>(ours.boundaries.size()));
    PrintMisses(c, ours, icu, g_misses);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s english.txt japanese.txt [boundaries missed to show]\n", argv[0]);
        return 2;
    }
    if (argc > 3) g_misses = std::atoi(argv[3]);
    Report("English", Load(argv[1]), true, icu::Locale::getEnglish());
    Report("Japanese", Load(argv[2]), false, icu::Locale::getJapanese());
    return 0;
}
