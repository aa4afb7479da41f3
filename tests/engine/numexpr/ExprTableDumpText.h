/*
 * Turns a rule table back into readable text without changing the table. ExprTableDump first walks
 * the items owned by the lexicon, gathering neighbours of one symbol on a line, and then the
 * rules, sorted by where their items begin. Both halves use ExprFieldsText for the part in
 * parentheses, while ExprUtf8 converts the stored Shift-JIS strings. The result is one string,
 * which a caller can print or search.
 */
#pragma once

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "numexpr/ExprChart.h"
#include "text/SJISConvert.h"

// Prints a rule table back in its written notation (UTF-8): lexicon lines grouped by symbol in
// stored order ("- 65: 営業日 → "..." (DUR; mark 0 'n', mark 1 'c')") and rule lines in stored order
// ("- R1.143: 12033 (TIM; mark 3 'k'; "two months ago") ← 52").

inline std::string ExprFeatureName(int feature)
{
    static const std::map<int, std::string> names = {
        {27, "ART"},  {76, "XAPR"}, {89, "NUM"},  {90, "UNI"},  {95, "MON"},  {96, "AGE"},
        {97, "ANG"},  {98, "RAT"},  {102, "XABS"}, {104, "TIM"}, {106, "TAT"}, {107, "TON"},
        {108, "TIN"}, {110, "DUR"}, {112, "LOC"}, {113, "POI"}, {116, "PLN"}, {117, "XLOC"}};
    const auto it = names.find(feature);
    // A feature without a name here is printed as its plain number, so a new feature needs no
    // entry to show up in the dump.
    return it == names.end() ? std::to_string(feature) : it->second;
}

inline std::string ExprUtf8(const char* sjis)
{
    std::string out;
    SJISXToUTF8(sjis, out);
    return out;
}

// The fields of an item in parentheses, or nothing when all are 0 or null.
inline std::string ExprFieldsText(const ExprItem& item, bool lexicon)
{
    // Groups are joined with "; " and the marks form one group joined with ", ". Feature 104 with
    // mark 3 'k' and a text therefore gives three groups: (TIM; mark 3 'k'; "two months ago").
    std::vector<std::string> groups;
    // The unset value is tested before the test for non-zero, which would otherwise print it as if
    // it were a feature number. The marks below follow the same order.
    if (item.feature == kExprFeatureUnset)
        groups.push_back("feature unset");
    else if (item.feature != 0)
        groups.push_back(ExprFeatureName(item.feature));
    std::vector<std::string> marks;
    for (int k = 0; k < 4; ++k) {
        if (item.marks[k] == kExprMarkUnset)
            marks.push_back("mark " + std::to_string(k) + " unset");
        else if (item.marks[k] != 0)
            marks.push_back("mark " + std::to_string(k) + " '" + std::string(1, static_cast<char>(item.marks[k])) + "'");
    }
    if (!marks.empty()) {
        std::string joined;
        for (const auto& m : marks)
            joined += (joined.empty() ? "" : ", ") + m;
        groups.push_back(joined);
    }
    // A lexicon item's text is written by ExprTableDump after the arrow, so only rule items show
    // it here.
    if (!lexicon) {
        // The unset text is told by its address, not by its characters, so this comparison has to
        // come before the text is read.
        if (item.text == kExprTextUnset)
            groups.push_back("text unset");
        else if (item.text && !*item.text)
            groups.push_back("empty text");
        else if (item.text)
            groups.push_back("\"" + ExprUtf8(item.text) + "\"");
        if (item.words == kExprWordsUnset)
            groups.push_back("words unset");
    }
    if (groups.empty())
        return "";
    std::string out = " (";
    for (std::size_t i = 0; i < groups.size(); ++i)
        out += (i ? "; " : "") + groups[i];
    return out + ")";
}

inline std::string ExprTableDump(const ExprRuleTable& table, int tableNumber)
{
    std::ostringstream os;
    // There is one slot for each lexicon entry, filled by item index and not by entry order. This
    // needs the lexicon to own exactly the items 0 to size - 1; a larger index would write outside
    // the vector.
    std::vector<const char*> surfaces(table.lexicon.size());
    for (const ExprLexEntry& entry : table.lexicon)
        surfaces[entry.itemIndex] = entry.surface;
    int symbol = -1;
    std::string line;
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        const ExprItem& item = table.items[i];
        std::string entry = ExprUtf8(surfaces[i]);
        if (item.text)
            entry += *item.text ? " → \"" + ExprUtf8(item.text) + "\"" : " → empty text";
        entry += ExprFieldsText(item, true);
        // Only neighbouring items share a line. A symbol that comes back after another one opens a
        // second line, which keeps the stored order visible.
        if (item.symbol != symbol) {
            if (!line.empty())
                os << line << "\n";
            symbol = item.symbol;
            line = "- " + std::to_string(symbol) + ": " + entry;
        } else {
            line += "; " + entry;
        }
    }
    // The loop writes a line only when the next symbol begins, so the last one is still pending
    // here.
    if (!line.empty())
        os << line << "\n";
    std::vector<const ExprRule*> rules;
    for (const ExprRule& rule : table.rules)
        rules.push_back(&rule);
    // The order of table.rules need not be the stored order, so it is recovered from the item
    // positions. The printed number is the index after this sort, counted from 0: R1.143 is the
    // 144th rule of table 1.
    std::sort(rules.begin(), rules.end(), [](const ExprRule* a, const ExprRule* b) { return a->firstItem < b->firstItem; });
    for (std::size_t r = 0; r < rules.size(); ++r) {
        const ExprRule& rule = *rules[r];
        const ExprItem& mother = table.items[rule.firstItem];
        os << "- R" << tableNumber << "." << r << ": " << mother.symbol << ExprFieldsText(mother, false) << " ←";
        // Item 0 of a rule's run is its mother, so the daughters start at 1 and itemCount counts
        // the mother too.
        for (uint32_t d = 1; d < rule.itemCount; ++d)
            os << (d == 1 ? " " : " + ") << table.items[rule.firstItem + d].symbol;
        os << (rule.action ? "  [action]" : "") << "\n";
    }
    return os.str();
}
