#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The checker's data files: the rule database (rules, levels, messages, explanations), the rule
// states and the personal dictionary. All three are text; the first two are Shift-JIS.

namespace grammar {

// What a rule finds; each has its own detector in the checker.
enum class Edetector { Spelling, Doubled, Article, Wordy, EitherNor, Long };

struct GcRule {
    int number = 0;
    int type = 0;
    int level = 1;  // the rule runs at this level and at every more formal one (lower number)
    Edetector detector = Edetector::Spelling;
    std::string message;      // "%s" takes the text found
    std::string closing;      // the second text of a group, may be empty
    std::string explanation;  // may be empty
};

// Reads the rule database: one rule a line, tab-separated (number, type, level, detector, message,
// closing, explanation); "#" starts a comment line. False (rules untouched) for anything else, a
// rule number twice, or no rule at all.
bool GcReadRules(std::string_view bytes, std::vector<GcRule>& rules);

// Reads the rule states: "number<TAB>state" lines, "#" comments. False (states untouched) for
// anything else.
bool GcReadStates(std::string_view bytes, std::map<int, int>& states);

// Reads a personal dictionary: one word a line. Lines that cannot be a word (empty, too long, with
// control bytes or spaces) are passed over, so a damaged file loses only its damaged lines.
std::set<std::string> GcReadWordList(std::string_view bytes);

// Whether text may go into the personal dictionary: 1 to 45 bytes, no control byte or space.
bool GcIsWord(std::string_view text);

}  // namespace grammar
