#pragma once

#include "modules/defword/CdefwordRun.h"

#include <string>
#include <vector>

class CdataAppParam;

// One extraction pattern: an ICU regular expression (converted from the file's Shift-JIS) and the
// number of the capture group whose text is the candidate (1 or more).
struct DdefwordExtractMatchingInfo {
    std::u16string m_strPattern;
    int m_nSubMatch = 1;
};

// The sentences an extraction searches: copies of the originals as the editor shows them, taken on
// the GUI thread, so that the worker touches no window.
struct DdefwordExtractSource {
    bool m_bEJ = true;
    std::vector<std::string> m_aSentences;  // Shift-JIS
};

// Finds candidate defined words in the original text of a document by running the patterns of
// data/extr_en.txt (English into Japanese) or data/extr_ja.txt (Japanese into English) over every
// sentence, on a worker under the run protocol. Matching works on UTF-16 with every match of a
// pattern, case-sensitive and single-line; each match is bounded in time and stack, and a pattern
// that fails or hits a bound contributes nothing for that sentence. Candidates come out unique and
// sorted by their UTF-16 code units. Use on the GUI thread.
class CdefwordExtractor {
public:
    CdefwordExtractor() = default;
    explicit CdefwordExtractor(DdefwordExtractSource source) : m_source(std::move(source)), m_bHasDocument(true) {}

    // True when both pattern files are installed.
    static bool CanExtract(const CdataAppParam& settings);
    static bool CanExtract();
    // Loads each pattern list that is still missing from its file when the file exists; a file that
    // gives no valid line leaves its list missing, to be tried again by the next run.
    static void LoadPatternFiles();
    // Reads one pattern line: false for a comment ("#"), a line without a pattern before its first
    // tab, nothing after that tab, a second tab directly after it or a group number below 1.
    static bool ParsePatternLine(const std::string& line, std::string& pattern, int& group);
    // The loaded list of a direction, or null.
    static const std::vector<DdefwordExtractMatchingInfo>* GetPatterns(bool ej);
    static void ForgetPatterns();

    // 0 done (also when nothing was found), 1 cancelled, -1 no document or a missing pattern list
    // (both are needed, whatever the direction). Fills the candidates.
    int Run();
    const std::vector<std::string>& GetCandidates() const { return m_aCandidates; }

    // The worker's matching, without a thread: the candidates of the sentences, checked for the
    // direction. 1 when progress.m_bCancel was set (candidates empty), else 0.
    static int Collect(const DdefwordExtractSource& source, const std::vector<DdefwordExtractMatchingInfo>& patterns,
                       DdefwordProgress& progress, std::vector<std::string>& candidates);

private:
    DdefwordExtractSource m_source;
    bool m_bHasDocument = false;
    std::vector<std::string> m_aCandidates;
};

class CdataNBase;
// Copies of the originals of a pair document's numbered sentences as the editor shows them (tags
// hidden), with its direction, for an extraction.
DdefwordExtractSource DefwordSourceOf(CdataNBase& doc);
