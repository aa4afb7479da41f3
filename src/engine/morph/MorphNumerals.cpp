#include "morph/MorphNumerals.h"

#include "codes/JDCodeSchema.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "dict/SemanticFeature.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

const char* const kOnes[] = {"",        "one",     "two",       "three",    "four",     "five",    "six",
                             "seven",   "eight",   "nine",      "ten",      "eleven",   "twelve",  "thirteen",
                             "fourteen", "fifteen", "sixteen",  "seventeen", "eighteen", "nineteen"};
const char* const kOrdinals[] = {"",           "first",      "second",      "third",      "fourth",
                                 "fifth",      "sixth",      "seventh",     "eighth",     "ninth",
                                 "tenth",      "eleventh",   "twelfth",     "thirteenth", "fourteenth",
                                 "fifteenth",  "sixteenth",  "seventeenth", "eighteenth", "nineteenth"};
const char* const kTens[] = {"", "ten", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
const char* const kScales[] = {"", "thousand", "million", "billion", "trillion", "quadrillion"};
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

constexpr int kMaxSpelledDigits = 18;
constexpr int kUnitCategory = 90;  // UNI
constexpr int kProperRinfo = 77;
constexpr int kThaiSublang = 101;

bool AllDigits(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsBlankAt(const std::string& text, std::size_t at)
{
    return at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r');
}

template <typename T>
void AddOnce(std::vector<T>& list, T value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

// One mark's effect on the record.
void ApplyMark(NumeralRecord& record, const std::string& mark, std::int32_t& lengthLimit, std::int32_t& cost)
{
    struct FlagMark {
        const char* name;
        std::int32_t flag;
    };
    static const FlagMark kFlags[] = {{"mnum", kNumeralMnum},       {"nomnum", kNumeralNoVariants},
                                      {"num_digit", kNumeralNumDigit}, {"nsfx", kNumeralNsfx},
                                      {"nent", kNumeralNent},       {"howmany", kNumeralHowMany},
                                      {"$TIM", kNumeralTime},       {"DEF", kNumeralDefinite},
                                      {"INDEF", kNumeralIndefinite}};
    if (mark == "$")
        return;
    if (mark == "COSTB") {
        cost += 30;
        return;
    }
    if (mark == "COSTW") {
        cost += 10;
        return;
    }
    if (mark == "COST-") {
        cost -= 1;
        return;
    }
    if (mark == "COST+") {
        cost += 1;
        return;
    }
    if (mark == "TOCOST") {
        ++record.costMarks;
        return;
    }
    for (const FlagMark& f : kFlags) {
        if (mark == f.name) {
            record.flags |= f.flag;
            return;
        }
    }
    if (mark == "PROPER") {
        AddOnce(record.rinfo, kProperRinfo);
        return;
    }
    if (mark == "T") {
        record.sublang = kThaiSublang;
        return;
    }
    struct TextMark {
        const char* prefix;
        std::optional<std::string> NumeralRecord::*slot;
    };
    static const TextMark kTexts[] = {{"ni:", &NumeralRecord::withNi},
                                      {"de:", &NumeralRecord::withDe},
                                      {"no:", &NumeralRecord::withNo},
                                      {"lc:", &NumeralRecord::inflections},
                                      {"plc:", &NumeralRecord::inflections2}};
    for (const TextMark& t : kTexts) {
        if (mark.rfind(t.prefix, 0) == 0) {
            record.*t.slot = mark.substr(std::char_traits<char>::length(t.prefix));
            return;
        }
    }
    if (mark.rfind("js:", 0) == 0) {
        record.core = mark.substr(3);
        return;
    }
    if (mark.rfind("Length>", 0) == 0) {
        lengthLimit = std::max(lengthLimit, static_cast<std::int32_t>(std::atoi(mark.c_str() + 7)));
        return;
    }
    if (!mark.empty() && mark[0] == '>') {
        const std::string name = mark.substr(1);
        if (name == "STRICT") {
            record.flags |= kNumeralStrict;
            return;
        }
        const JDNameEntry* entry = jdcode_lookup(name, true);
        if (entry != nullptr && JDCodeField(entry->code) == JDF_FEAT)
            record.categoryList.push_back(static_cast<std::int16_t>(JDCodeValue(entry->code)));
        return;
    }
    const JDNameEntry* entry = jdcode_lookup(mark, true);
    if (entry == nullptr || entry->code == nullptr)
        return;
    const int value = JDCodeValue(entry->code);
    switch (JDCodeField(entry->code)) {
    case JDF_ZEN: record.zen = value; break;
    case JDF_KOU: record.kou = value; break;
    case JDF_GINFO:
        if (value != 0)
            AddOnce(record.ginfo, value);
        break;
    case JDF_RINFO: AddOnce(record.rinfo, value); break;
    case JDF_DPOS: record.dpos |= value; break;
    case JDF_GENDER: record.gender = value; break;
    default: break;
    }
}

}  // namespace

std::string GroupToWords(int n, bool ordinal)
{
    std::string text;
    const int hundreds = n / 100;
    const int rest = n % 100;
    if (hundreds > 0) {
        text = std::string(kOnes[hundreds]) + " hundred";
        if (rest == 0 && ordinal)
            text += "th";
    }
    if (rest == 0)
        return text;
    if (!text.empty())
        text += ' ';
    if (rest > 19) {
        std::string tens = kTens[rest / 10];
        if (rest % 10 == 0) {
            if (ordinal) {
                tens.pop_back();  // twenty -> twentieth
                tens += "ieth";
            }
            return text + tens;
        }
        return text + tens + "-" + (ordinal ? kOrdinals[rest % 10] : kOnes[rest % 10]);
    }
    return text + (ordinal ? kOrdinals[rest] : kOnes[rest]);
}

std::optional<std::string> NumberToWords(const std::string& digits, bool ordinal)
{
    if (!AllDigits(digits))
        return std::nullopt;
    std::string trimmed = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
    if (trimmed.empty())
        return "zero";
    if (static_cast<int>(trimmed.size()) > kMaxSpelledDigits)
        return std::nullopt;
    std::vector<int> groups;  // lowest first
    for (int end = static_cast<int>(trimmed.size()); end > 0; end -= 3) {
        const int start = std::max(0, end - 3);
        groups.push_back(std::atoi(trimmed.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)).c_str()));
    }
    std::size_t lowest = 0;
    while (groups[lowest] == 0)
        ++lowest;
    std::string text;
    for (std::size_t g = groups.size(); g-- > 0;) {
        if (groups[g] == 0)
            continue;
        if (!text.empty())
            text += ' ';
        const bool last = g == lowest;
        text += GroupToWords(groups[g], ordinal && last && g == 0);
        if (g > 0) {
            text += ' ';
            text += kScales[g];
            if (ordinal && last)
                text += "th";
        }
    }
    return text;
}

std::optional<std::string> DigitsWithCommas(const std::string& digits, bool ordinal)
{
    if (!AllDigits(digits))
        return std::nullopt;
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    if (ordinal) {
        const char last = digits.back();
        const char tens = digits.size() >= 2 ? digits[digits.size() - 2] : '0';
        if (tens == '1')
            text += "th";
        else
            text += last == '1' ? "st" : last == '2' ? "nd" : last == '3' ? "rd" : "th";
    }
    return text;
}

std::optional<std::string> WordsWithDigits(const std::string& digits)
{
    const std::optional<std::string> words = NumberToWords(digits, false);
    const std::optional<std::string> figures = DigitsWithCommas(digits, false);
    if (!words || !figures)
        return std::nullopt;
    return *words + " (" + *figures + ")";
}

std::optional<std::string> AutoNumber(const NumeralRecord& record, const std::string& digits, bool standalone)
{
    if (!AllDigits(digits))
        return std::nullopt;
    if (standalone && digits.size() <= 2) {
        const int value = std::atoi(digits.c_str());
        const int relation = SemanticFeature::Relation(kUnitCategory, record.semantic);
        const bool unit = relation == 9 || relation == 4;
        if (value >= 1 && value <= 10 && !unit && !(record.flags & kNumeralNumDigit))
            return NumberToWords(digits, false);
    }
    const int count = static_cast<int>(digits.size());
    const int scale = std::min(((count - 1) / 3) * 3, 15);
    if (scale >= 6 && standalone && digits[0] != '0') {
        const std::string lead = digits.substr(0, static_cast<std::size_t>(count - scale));
        std::string rest = digits.substr(static_cast<std::size_t>(count - scale));
        while (!rest.empty() && rest.back() == '0')
            rest.pop_back();
        if (rest.size() <= 4) {
            std::string text = lead;
            if (!rest.empty())
                text += "." + rest;
            return text + " " + kScales[scale / 3];
        }
    }
    return DigitsWithCommas(digits, false);
}

std::string DateToWords(const std::string& text, bool withDigits)
{
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        bool replaced = false;
        for (const char* month : kMonths) {
            const std::size_t length = std::char_traits<char>::length(month);
            if (text.compare(at, length, month) != 0 || !IsBlankAt(text, at + length))
                continue;
            std::size_t digitsAt = at + length + 1;
            std::size_t end = digitsAt;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
                ++end;
            if (end == digitsAt || end - digitsAt > 2)
                continue;
            const std::string number = text.substr(digitsAt, end - digitsAt);
            const std::optional<std::string> words = NumberToWords(number, true);
            if (!words || std::atoi(number.c_str()) == 0)
                continue;
            out += *words;
            if (withDigits)
                out += " (" + *DigitsWithCommas(number, true) + ")";
            out += " day of ";
            out += month;
            at = end;
            replaced = true;
            break;
        }
        if (!replaced)
            out += text[at++];
    }
    return out;
}

int FindNextNumber(const std::string& text, std::size_t from, std::size_t& length, bool& standalone)
{
    std::size_t at = from;
    while (at < text.size() && !std::isdigit(static_cast<unsigned char>(text[at])))
        ++at;
    if (at >= text.size())
        return -1;
    std::size_t end = at;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
        ++end;
    if (text[at] == '0' && end - at > 1)
        return -1;
    length = end - at;
    standalone = (at == 0 || IsBlankAt(text, at - 1)) && (end == text.size() || IsBlankAt(text, end));
    return static_cast<int>(at);
}

void ParseRenderingMarks(NumeralRecord& record, const std::string& rendering, std::int32_t& lengthLimit,
                         std::int32_t& cost)
{
    std::string text;
    std::size_t at = 0;
    while (at < rendering.size()) {
        const std::size_t open = rendering.find("{{", at);
        if (open == std::string::npos) {
            text += rendering.substr(at);
            break;
        }
        const std::size_t close = rendering.find("}}", open + 2);
        if (close == std::string::npos) {
            text += rendering.substr(at);
            break;
        }
        text += rendering.substr(at, open - at);
        ApplyMark(record, rendering.substr(open + 2, close - open - 2), lengthLimit, cost);
        at = close + 2;
        // A mark at the start of the text or after a blank takes the blank that follows it; a mark
        // at the end takes the blank before it.
        const bool atStart = text.empty();
        const bool afterBlank = !text.empty() && text.back() == ' ';
        if ((atStart || afterBlank) && at < rendering.size() && rendering[at] == ' ')
            ++at;
        else if (at >= rendering.size() && afterBlank)
            text.pop_back();
    }
    record.text = text;
}
