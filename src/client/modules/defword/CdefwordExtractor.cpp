/*
 * Searches the sentences of a document with regular expressions and keeps the texts of one capture
 * group as candidate words. A run loads the pattern lists, which all extractors share under a
 * mutex, then hands the copied sentences to a worker. The worker compiles its own matchers,
 * gathers matches in a sorted set, and converts and checks them at the end. The lists must stay
 * loaded while it works, because it reads them through a reference without the lock.
 */
#include "modules/defword/CdefwordExtractor.h"

#include "codepage/CodePage.h"
#include "modules/data/CdataAppParam.h"
#include "modules/data/CdataNBase.h"
#include "modules/data/CdataNDefs.h"
#include "modules/defword/CdefwordTables.h"
#include "modules/defword/DefwordChecks.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>

namespace {

// Bounds of one match attempt: ICU's time limit counts steps of about a millisecond each, the
// stack limit bytes of backtracking stack. A catastrophic pattern ends at the bound.
constexpr int32_t kMatchTimeLimit = 100;
constexpr int32_t kMatchStackLimit = 1 << 20;
constexpr int kExtractDialog = 802;

std::mutex& patternMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Index 0 is English into Japanese, 1 the reverse; null means not loaded. Reads and changes of
// these pointers are made under patternMutex.
std::unique_ptr<std::vector<DdefwordExtractMatchingInfo>> g_patterns[2];

std::string patternFile(bool ej)
{
    return GetDefwordSystemFolder(ej) + (ej ? "data/extr_en.txt" : "data/extr_ja.txt");
}

bool isFile(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string trimLineEnds(const std::string& text)
{
    const size_t first = text.find_first_not_of("\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of("\r\n") - first + 1);
}

// The compiled patterns of a run; a pattern that does not compile stays null and is skipped.
struct DcompiledPattern {
    std::unique_ptr<icu::RegexMatcher> matcher;
    int group = 1;
};

std::vector<DcompiledPattern> compile(const std::vector<DdefwordExtractMatchingInfo>& patterns)
{
    std::vector<DcompiledPattern> compiled;
    for (const auto& info : patterns) {
        DcompiledPattern one;
        one.group = info.m_nSubMatch;
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString pattern(info.m_strPattern.data(), static_cast<int32_t>(info.m_strPattern.size()));
        auto matcher = std::make_unique<icu::RegexMatcher>(pattern, 0, status);
        if (U_SUCCESS(status)) {
            matcher->setTimeLimit(kMatchTimeLimit, status);
            matcher->setStackLimit(kMatchStackLimit, status);
        }
        if (U_SUCCESS(status)) one.matcher = std::move(matcher);
        compiled.push_back(std::move(one));
    }
    return compiled;
}

// Every match of one pattern in one sentence: the group's non-empty texts go into the set, or
// nothing when the pattern fails or hits a bound anywhere in the sentence.
void collectMatches(DcompiledPattern& pattern, const icu::UnicodeString& text, std::set<std::u16string>& found)
{
    if (!pattern.matcher) return;
    UErrorCode status = U_ZERO_ERROR;
    // The matcher refers to the text without copying it, so the text must outlive the search; a
    // reset also rewinds it to the start.
    pattern.matcher->reset(text);
    // Matches wait here until the search has ended without error; find answers false both at the
    // end and on failure, so the status is checked after the loop.
    std::vector<std::u16string> matches;
    while (pattern.matcher->find(status) && U_SUCCESS(status)) {
        // The count leaves out group 0, the whole match. A pattern with one group but a group
        // number of 2 would thus yield nothing.
        if (pattern.matcher->groupCount() >= pattern.group) {
            const icu::UnicodeString group = pattern.matcher->group(pattern.group, status);
            if (U_FAILURE(status)) return;
            if (!group.isEmpty()) matches.emplace_back(group.getBuffer(), static_cast<size_t>(group.length()));
        }
    }
    if (U_FAILURE(status)) return;
    found.insert(matches.begin(), matches.end());
}

}  // namespace

bool CdefwordExtractor::CanExtract(const CdataAppParam& settings)
{
    const auto& path = settings.GetPath();
    // An empty folder would turn the path below into a relative one, looked up in the working
    // directory.
    if (path.m_strSystemSubPath[0].empty() || path.m_strSystemSubPath[1].empty()) return false;
    namespace fs = std::filesystem;
    return isFile((fs::path(path.m_strSystemSubPath[0]) / "data" / "extr_en.txt").string()) &&
           isFile((fs::path(path.m_strSystemSubPath[1]) / "data" / "extr_ja.txt").string());
}

bool CdefwordExtractor::CanExtract()
{
    return !GetDefwordSystemFolder(true).empty() && isFile(patternFile(true)) && !GetDefwordSystemFolder(false).empty() &&
           isFile(patternFile(false));
}

// A line of "(a+)b", a tab and "1" gives the pattern "(a+)b" and group 1; the outputs stay
// untouched when the answer is false.
bool CdefwordExtractor::ParsePatternLine(const std::string& line, std::string& pattern, int& group)
{
    if (!line.empty() && line[0] == '#') return false;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0 || tab + 1 >= line.size() || line[tab + 1] == '\t') return false;
    // atoi stops at the first character that is not a digit, so "2 note" gives 2, while a plain
    // word gives 0 and is refused.
    const int number = std::atoi(trimLineEnds(line.substr(tab + 1)).c_str());
    if (number <= 0) return false;
    pattern = line.substr(0, tab);
    group = number;
    return true;
}

void CdefwordExtractor::LoadPatternFiles()
{
    std::lock_guard lock(patternMutex());
    for (const bool ej : {true, false}) {
        auto& list = g_patterns[ej ? 0 : 1];
        // A loaded list is not replaced, so pointers handed out by GetPatterns stay good across
        // later loads.
        if (list) continue;
        std::vector<std::string> lines;
        if (!ReadDefwordTextLines(patternFile(ej), lines)) continue;
        auto read = std::make_unique<std::vector<DdefwordExtractMatchingInfo>>();
        for (const auto& line : lines) {
            DdefwordExtractMatchingInfo info;
            std::string pattern;
            if (!ParsePatternLine(line, pattern, info.m_nSubMatch)) continue;
            codepage::ToUTF16(codepage::kShiftJIS, pattern, info.m_strPattern);
            read->push_back(std::move(info));
        }
        if (!read->empty()) list = std::move(read);
    }
}

// The lock covers the lookup, not the use of the result: the pointer dies with ForgetPatterns,
// which must not run during an extraction.
const std::vector<DdefwordExtractMatchingInfo>* CdefwordExtractor::GetPatterns(bool ej)
{
    std::lock_guard lock(patternMutex());
    return g_patterns[ej ? 0 : 1].get();
}

void CdefwordExtractor::ForgetPatterns()
{
    std::lock_guard lock(patternMutex());
    g_patterns[0].reset();
    g_patterns[1].reset();
}

int CdefwordExtractor::Collect(const DdefwordExtractSource& source, const std::vector<DdefwordExtractMatchingInfo>& patterns,
                               DdefwordProgress& progress, std::vector<std::string>& candidates)
{
    candidates.clear();
    // Compiled per call, as a matcher carries the state of its search and cannot be shared between
    // threads.
    std::vector<DcompiledPattern> compiled = compile(patterns);
    std::set<std::u16string> found;
    const size_t total = source.m_aSentences.size();
    for (size_t n = 0; n < total && !progress.IsCancelled(); ++n) {
        std::u16string wide;
        codepage::ToUTF16(codepage::kShiftJIS, source.m_aSentences[n], wide);
        const icu::UnicodeString text(wide.data(), static_cast<int32_t>(wide.size()));
        for (size_t p = 0; p < compiled.size(); ++p) {
            collectMatches(compiled[p], text, found);
            // Finished sentences plus the finished share of this one: with 4 sentences and 2
            // patterns, the first pattern of the second sentence gives (0.5 + 1) * 100 / 4 = 37.5.
            progress.SetPercent((static_cast<double>(p + 1) / static_cast<double>(compiled.size()) + static_cast<double>(n)) *
                                100.0 / static_cast<double>(total));
            if (progress.IsCancelled()) break;
        }
    }
    if (progress.IsCancelled()) return 1;
    for (const auto& wide : found) {
        if (progress.IsCancelled()) {
            candidates.clear();
            return 1;
        }
        std::string word;
        codepage::FromUTF16(codepage::kShiftJIS, wide, word);
        if (source.m_bEJ && (!checkDefwordLeadingSpace(word, false) || !checkDefwordControlCode(word, false))) continue;
        if (!checkDefwordWordLength(word, false, source.m_bEJ)) continue;
        candidates.push_back(std::move(word));
    }
    progress.SetPercent(100);
    return 0;
}

int CdefwordExtractor::Run()
{
    // Cleared before the first return, so a run that fails does not leave the candidates of an
    // earlier one.
    m_aCandidates.clear();
    if (!m_bHasDocument) return -1;
    LoadPatternFiles();
    const auto* ejList = GetPatterns(true);
    const auto* jeList = GetPatterns(false);
    if (!ejList || !jeList) return -1;
    const auto& patterns = m_source.m_bEJ ? *ejList : *jeList;
    DdefwordProgress progress;
    auto view = MakeDefwordProgressView(kExtractDialog, progress);
    if (view) view->Open({});
    std::vector<std::string> candidates;
    const DdefwordExtractSource& source = m_source;
    const int result = RunDefwordWorker(progress, view.get(), [&](DdefwordProgress& shared) {
        return Collect(source, patterns, shared, candidates);
    });
    if (view) view->Finish();
    if (result == 0) m_aCandidates = std::move(candidates);
    return result;
}

DdefwordExtractSource DefwordSourceOf(CdataNBase& doc)
{
    DdefwordExtractSource source;
    source.m_bEJ = doc.IsEJ() != 0;
    const int32_t count = doc.GetSentCount();
    std::vector<char> buffer;
    for (int32_t n = 1; n <= count; ++n) {
        const char* text = doc.GetText(n, 0, kNNumberSent);
        const size_t length = text ? std::strlen(text) : 0;
        // Sized by the full text, which is taken to be at least as long as the visible one. The
        // zero fill gives a terminated empty string even when nothing is written.
        buffer.assign(length + 1, '\0');
        doc.GetVisibleText(n, 0, buffer.data(), static_cast<int32_t>(buffer.size()), kNNumberSent);
        // An empty sentence is added too, so sentence n stays at index n - 1.
        source.m_aSentences.emplace_back(buffer.data());
    }
    return source;
}
