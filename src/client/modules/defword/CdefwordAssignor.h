#pragma once

#include "modules/defword/CdataDefinedWord.h"
#include "modules/defword/CdefwordRun.h"

#include <cstdint>
#include <string>
#include <vector>

// Fills in the translations and semantic codes of defined words from the installation's
// assignment dictionary of the direction, on a worker under the run protocol. The assignor works
// on its own copy of the list; the caller takes it back only after a result of 0. GUI thread.
class CdefwordAssignor {
public:
    CdefwordAssignor() = default;
    CdefwordAssignor(const CdataDefinedWordList& list, bool ej) : m_listDefword(list), m_bEJ(ej) {}

    // True when both assignment dictionaries are installed.
    static bool CanAssign();

    // 0 done, 1 cancelled.
    int Run();
    // The worker's work, without a thread. For each word, the first dictionary entry with its
    // headword gives the translation (overwriting) and the code, which becomes automatic when the
    // semantic table does not know it. 1 when cancelled, else 0.
    static int Assign(CdataDefinedWordList& list, bool ej, DdefwordProgress& progress);

    const CdataDefinedWordList& GetList() const { return m_listDefword; }

private:
    CdataDefinedWordList m_listDefword;
    bool m_bEJ = false;
};

// Fills the empty translations of defined words from a user's tab-separated (kind 0) or
// comma-separated (kind 1) file: a first pass reads and counts the lines, a second assigns. Words
// that already have a translation keep it and no word is added. A file in UTF-8 (with a byte-order
// mark, or valid UTF-8 with non-ASCII text) or UTF-16 (with a byte-order mark) is converted to
// Shift-JIS as it is read; NUL bytes of other files are dropped. GUI thread.
class CdefwordAssignorWithFile {
public:
    CdefwordAssignorWithFile() = default;
    CdefwordAssignorWithFile(const CdataDefinedWordList& list, std::string path, int fileKind, bool ej)
        : m_strPath(std::move(path)), m_nFileKind(fileKind), m_listDefword(list), m_bEJ(ej)
    {
    }

    // 0 done, 1 cancelled (in either pass; the second does not run after a cancelled first), -3
    // the file cannot be read.
    int Run();
    // The passes without threads, for the run and the tests: CountLines reads the file into lines
    // (0, 1 cancelled, -3 unreadable); AssignLines assigns from them (0, or 1 when cancelled).
    int CountLines(DdefwordProgress& progress);
    int AssignLines(DdefwordProgress& progress);

    uint64_t GetLineCount() const { return m_nLineCount; }
    const CdataDefinedWordList& GetList() const { return m_listDefword; }
    // Positions of the words that received a translation, each once, in order of first change.
    const std::vector<int>& GetChanged() const { return m_aChanged; }

private:
    std::string m_strPath;
    int m_nFileKind = 0;
    uint64_t m_nLineCount = 0;
    CdataDefinedWordList m_listDefword;
    std::vector<int> m_aChanged;
    bool m_bEJ = false;
    std::vector<std::string> m_aLines;
};

// The text of a user's file in Shift-JIS: UTF-16 with a byte-order mark and UTF-8 (with a mark, or
// valid UTF-8 that holds non-ASCII characters) are converted; NUL bytes of any other text are
// dropped.
std::string DefwordUserTextToSjis(const std::string& bytes);
