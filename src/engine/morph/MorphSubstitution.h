#pragma once

#include "table/MiniTable.h"

#include <cstdint>
#include <istream>
#include <string>

class MtbFile;

// The pattern of a pre-analysis substitution rule: a script-engine "s" command (first character
// "s"), a literal anchored at the start ("^literal") or at the end ("literal$"), or a literal found
// anywhere at character boundaries.
struct SubstPattern {
    enum Anchor { kAnywhere, kAtStart, kAtEnd };

    SubstPattern() = default;
    // Reads a literal row's parts from pattern once, with the row: the rewriting tries every row on
    // every sentence.
    SubstPattern(std::string pattern);

    std::string text;
    // A literal row's text without its anchor mark, where it must stand, and one bit for each
    // character it holds (a sentence that lacks one is not searched); empty for a command.
    std::string literal;
    Anchor anchor = kAnywhere;
    std::uint64_t literalBits = 0;
    // A command's: one bit for each character of the text every match holds (RequiredText), so that
    // a sentence that lacks one passes the command by without its compiled form being looked up.
    std::uint64_t requiredBits = 0;

    bool operator<(const SubstPattern& other) const { return text < other.text; }
};

// What a rule puts in place of its match (ignored for a command) and its options.
struct SubstReplacement {
    enum Option { kKeepOneWord = 1, kEveryAttempt = 2 };  // letters N and P
    std::string text;
    int options = 0;
};

// Row syntax: the pattern is every byte up to the first tab (blanks belong to it); tabs are skipped
// and the replacement runs to the next tab or the end; the next blank-delimited word holds the
// option letters.
std::istream& operator>>(std::istream& in, SubstPattern& pattern);
std::istream& operator>>(std::istream& in, SubstReplacement& replacement);

using SubstitutionTable = MiniTable<SubstPattern, SubstReplacement>;

// The longest run of plain characters outside groups and classes of an "s" command's pattern, which
// every match holds: a text that lacks it is not searched. Empty when the pattern has alternatives,
// escapes or counted repeats, which this does not read. The pattern is Shift-JIS: a trail byte is
// never taken for an operator.
std::string RequiredText(const std::string& command);

// Loads the named table; false when it is missing or a pattern occurs twice.
bool ReadSubstitutionTable(SubstitutionTable& table, const MtbFile& file, const std::string& name);
