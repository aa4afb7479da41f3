#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The frequency list: counts the words of a Shift-JIS text file and writes them with their counts,
// most frequent first. A word is a run of characters of one class (ASCII letters, ASCII digits,
// full-width letters and digits, hiragana, katakana with its long-vowel mark, half-width katakana,
// kanji with the repeat mark); everything else separates words. Not thread-safe.
class CfreqList {
public:
    // Asks the user for the output file, starting from the proposed name; false when cancelled.
    using AskOutput = std::function<bool(std::string& path)>;

    explicit CfreqList(AskOutput ask) : m_ask(std::move(ask)) {}

    // Asks for the output name and writes the list of input there: 0 when the user cancelled, 1
    // when the user chose a file; GetOutputFile then names it, or is empty when the list could not
    // be written (GetError says why).
    int CreateFreqListDlg(const std::string& input, const std::string& defaultOutput);
    // The file written by the last CreateFreqListDlg; empty when none was.
    const std::string& GetOutputFile() const { return m_strOutput; }
    const std::string& GetError() const { return m_strError; }

    // The words of a Shift-JIS text with their counts, most frequent first, then in the order of
    // their first appearance.
    static std::vector<std::pair<std::string, int>> Tally(const std::string& text);
    // Writes "word TAB count" lines (Shift-JIS, CR LF) of input into output; false with the reason
    // in error when either file fails (output is then not left half-written).
    static bool WriteFreqList(const std::string& input, const std::string& output, std::string& error);

private:
    AskOutput m_ask;
    std::string m_strOutput;
    std::string m_strError;
};
