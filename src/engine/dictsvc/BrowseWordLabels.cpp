/*
 * Maps the symbols of word classes, conjugation types and English words to the texts an entry
 * display prints for them. The table is converted to Shift-JIS on the first lookup and kept for
 * the life of the program, and each lookup scans it from the start and copies the text found. On a
 * miss the caller's string is not touched, so the return value has to be tested before it is used.
 */
#include "dictsvc/BrowseWordLabels.h"

#include "dictsvc/FixedText.h"

#include <utility>
#include <vector>

namespace {

const std::vector<std::pair<std::string, std::string>>& WordLabelTable()
{
    // Class labels such as 【名 open a bracket they do not close, which leaves room for a
    // conjugation label; the code that builds the headline adds the closing one. The leading
    // spaces in some texts are part of the label.
    static const std::vector<std::pair<std::string, std::string>> rows = [] {
        // K1 shows カ五 like K5: the table has always shown it so.
        const std::pair<const char*, const char*> utf8[] = {
            {"that", "that…"},   {"to", "to…"},          {"ing", "…ing"},       {"oneself", "oneself"},
            {"C", " 数えられる"}, {"PL", " 複数扱い"},     {"N", "【名"},          {"V", "【動"},
            {"AOO", "【形:無活用"}, {"ADOO", "【形動:無活用"}, {"D", "【副"},        {"JSKAK", "【格助"},
            {"JSTAI", "【体助"},  {"UL", "一段"},          {"K5", "カ五"},         {"G5", "ガ五"},
            {"S5", "サ五"},      {"T5", "タ五"},          {"N5", "ナ五"},         {"B5", "バ五"},
            {"M5", "マ五"},      {"R5", "ラ五"},          {"W5", "ワ五"},         {"K1", "カ五"},
            {"K2", "カ変"},      {"K3", "カ変"},          {"S1", "サ変"},         {"S2", "サ変"},
            {"Z1", "ザ変"},      {"A1", "形容詞"},        {"D1", "形動な"},       {"D2", "形動な"},
            {"DN", "形動の"},    {"D3", "形動たる"},      {"REL_NEG", "～ない"},  {"DNOTNOT", "～ない"},
            {"DEF", " the"},     {"it", "it"},            {"be", "be"},           {"there", "there"},
            {"singular", "(単数形)"}, {"plural", "(複数形)"}, {"_", "原形"},      {"p", "[前] ～"},
            {"PREDM", "a～"},
        };
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& [symbol, display] : utf8)
            out.emplace_back(symbol, FixedText(display));
        return out;
    }();
    return rows;
}

}  // namespace

bool LookupWordLabel(const std::string& symbol, std::string& out)
{
    for (const auto& [key, display] : WordLabelTable())
        if (key == symbol) {
            out = display;
            return true;
        }
    return false;
}
