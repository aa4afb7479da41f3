/*
 * Parses the checker's text files from bytes already in memory. contentLines cuts them into lines,
 * split cuts a line into fields, and number and detector check single fields. The rule and state
 * readers collect into a local container and move it to the caller after the last line has passed,
 * so a failure changes nothing there. The word list reader drops bad lines instead of failing.
 */
#include "grammar/GcData.h"

#include <charconv>

namespace grammar {

namespace {

// Gives one part more than there are separators, empty ones included: "7\t1\t" gives "7", "1" and
// "". The field counts checked by the readers depend on this. The parts are views into text, so
// text must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t from = 0;
    while (true) {
        const size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            return parts;
        from = at + 1;
    }
}

// Lines without their line ends; comment and empty lines left out.
std::vector<std::string_view> contentLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    for (std::string_view line : split(bytes, '\n')) {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty() && line.front() != '#')
            lines.push_back(line);
    }
    return lines;
}

// The whole field must be digits with an optional minus: "", "12x" and " 5" fail. value may
// already be changed when the range test fails, so callers must drop it on false.
bool number(std::string_view text, int low, int high, int& value)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

// Names match by exact case; out is untouched when none does.
bool detector(std::string_view name, Edetector& out)
{
    static const std::pair<std::string_view, Edetector> kNames[] = {
        {"spelling", Edetector::Spelling}, {"doubled", Edetector::Doubled},       {"article", Edetector::Article},
        {"wordy", Edetector::Wordy},       {"either-nor", Edetector::EitherNor}, {"long", Edetector::Long}};
    for (const auto& [text, value] : kNames)
        if (text == name) {
            out = value;
            return true;
        }
    return false;
}

}  // namespace

bool GcReadRules(std::string_view bytes, std::vector<GcRule>& rules)
{
    std::vector<GcRule> read;
    for (std::string_view line : contentLines(bytes)) {
        const auto fields = split(line, '\t');
        GcRule rule;
        // Closing and explanation may be empty, but their tabs must be there to make seven fields.
        if (fields.size() != 7 || !number(fields[0], 0, 255, rule.number) || !number(fields[1], 0, 255, rule.type)
            || !number(fields[2], 1, 3, rule.level) || !detector(fields[3], rule.detector) || fields[4].empty())
            return false;
        // The checker looks rules up by number, so a second rule with the same number could not be
        // reached.
        for (const GcRule& other : read)
            if (other.number == rule.number)
                return false;
        rule.message = fields[4];
        rule.closing = fields[5];
        rule.explanation = fields[6];
        read.push_back(std::move(rule));
    }
    if (read.empty())
        return false;
    rules = std::move(read);
    return true;
}

bool GcReadStates(std::string_view bytes, std::map<int, int>& states)
{
    std::map<int, int> read;
    for (std::string_view line : contentLines(bytes)) {
        const auto fields = split(line, '\t');
        int rule = 0;
        int state = 0;
        if (fields.size() != 2 || !number(fields[0], 0, 255, rule) || !number(fields[1], 0, 255, state))
            return false;
        // A later line for the same rule replaces the earlier one, and a file without content
        // lines gives an empty map; neither is an error, unlike in GcReadRules.
        read[rule] = state;
    }
    states = std::move(read);
    return true;
}

bool GcIsWord(std::string_view text)
{
    if (text.empty() || text.size() > 45)
        return false;
    // unsigned char matters: as signed values, bytes from 0x80 up would compare below the space
    // and accented words would be refused.
    for (unsigned char c : text)
        if (c <= ' ' || c == 0x7f)
            return false;
    return true;
}

std::set<std::string> GcReadWordList(std::string_view bytes)
{
    std::set<std::string> words;
    for (std::string_view line : contentLines(bytes))
        if (GcIsWord(line))
            words.emplace(line);
    return words;
}

}  // namespace grammar
