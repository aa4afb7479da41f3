#pragma once

#include <set>
#include <string>
#include <vector>

// What the file translation dialog hands to the run: the files in list order, the input code page
// (0 automatic), the output folder (empty: beside each input), the output type index (combo index
// + 1), whether confirmations are shown, and the input filter path, input filter script, input
// script, output filter path, output filter script and output script (empty: none).
struct DtoolTrsFileRunChoice {
    std::vector<std::string> files;
    int encoding = 0;
    std::string outputFolder;
    int outputIndex = 2;
    bool showConfirmations = false;
    std::string filters[6];
};

// The progress of one file translation run, one per document window, owned by the window. Not
// thread-safe (GUI thread).
class CtoolTrsFileRunState {
public:
    explicit CtoolTrsFileRunState(int direction) : m_nDirection(direction) { Reset(); }
    virtual ~CtoolTrsFileRunState() = default;

    // Empties the list and strings, zeroes the counters and flags, output indexes -1, the next-step
    // command by the direction (36153 EJ, 36154 JE).
    void Reset();
    // Starts a list: the first file is current, the record active.
    void Fill(const DtoolTrsFileRunChoice& choice, int inputType, const std::string& docPath);
    // The current file; empty when the list is done.
    std::string GetCurrentFile() const;
    // Moves to the next file: true while one is left.
    bool Advance();
    // The output path of the current file: moved into the output folder when one is set, named and
    // typed by the effective output index; a name this run wrote already gets the first free
    // "_n_" form, so that no output of the run replaces another (an older file of the same name is
    // replaced as before). The path is remembered as written.
    std::string MakeOutputPath();

    int m_nDirection;
    int m_nInputType = 0;
    std::vector<std::string> m_arrFiles;
    int m_nTotal = 0;
    int m_nEncoding = 0;
    std::string m_strOutputFolder;
    int m_nOutputIndex = -1;
    int m_nEffectiveOutputIndex = -1;
    int m_nCurrent = 0;
    int m_bActive = 0;
    unsigned m_nNextId = 0;
    std::string m_strDocPath;
    int m_bStopped = 0;
    int m_bOpenFailed = 0;
    int m_bConfirmAnswered = 0;
    std::string m_strFilters[6];

private:
    std::set<std::string> m_written;
};
