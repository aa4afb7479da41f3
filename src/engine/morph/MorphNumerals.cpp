#include "morph/MorphNumerals.h"

#include "codes/JDCodeSchema.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "dict/SemanticFeature.h"
#include "entry/JDEntry.h"
#include "morph/MorphLattice.h"
#include "morph/MorphTransliterate.h"
#include "numexpr/ExprChart.h"
#include "numexpr/ExprRecognizer.h"
#include "morph/MorphUnknownEntries.h"
#include "text/SJISText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>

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
constexpr int kDurationCategory = 110;  // DUR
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
// Marks are compared as views: most differ from a name in length already, and a rendering holds
// several of them.
void ApplyMark(NumeralRecord& record, std::string_view mark, std::int32_t& lengthLimit, std::int32_t& cost)
{
    struct FlagMark {
        std::string_view name;
        std::int32_t flag;
    };
    static constexpr FlagMark kFlags[] = {{"mnum", kNumeralMnum},       {"nomnum", kNumeralNoVariants},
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
        std::string_view prefix;
        std::optional<std::string> NumeralRecord::*slot;
    };
    static const TextMark kTexts[] = {{"ni:", &NumeralRecord::withNi},
                                      {"de:", &NumeralRecord::withDe},
                                      {"no:", &NumeralRecord::withNo},
                                      {"lc:", &NumeralRecord::inflections},
                                      {"plc:", &NumeralRecord::inflections2}};
    for (const TextMark& t : kTexts) {
        if (mark.substr(0, t.prefix.size()) == t.prefix) {
            record.*t.slot = std::string(mark.substr(t.prefix.size()));
            return;
        }
    }
    if (mark.substr(0, 3) == "js:") {
        record.core = std::string(mark.substr(3));
        return;
    }
    if (mark.substr(0, 7) == "Length>") {
        const std::string number(mark.substr(7));
        lengthLimit = std::max(lengthLimit, static_cast<std::int32_t>(std::atoi(number.c_str())));
        return;
    }
    if (!mark.empty() && mark[0] == '>') {
        const std::string name(mark.substr(1));
        if (name == "STRICT") {
            record.flags |= kNumeralStrict;
            return;
        }
        const JDNameEntry* entry = jdcode_lookup(name, true);
        if (entry != nullptr && JDCodeField(entry->code) == JDF_FEAT)
            record.categoryList.push_back(static_cast<std::int16_t>(JDCodeValue(entry->code)));
        return;
    }
    const JDNameEntry* entry = jdcode_lookup(std::string(mark), true);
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

std::optional<std::string> AutoNumber(const NumeralRecord& record, const std::string& digits, bool standalone,
                                      bool writtenInDigits)
{
    if (!AllDigits(digits))
        return std::nullopt;
    if (standalone && digits.size() <= 2) {
        const int value = std::atoi(digits.c_str());
        // A measure keeps its figures ("5 kg"), and so does a length of time the text writes in
        // digits ("5 日間" "5 days", but 三日間 "three days").
        const auto measures = [&record](int category) {
            const int relation = SemanticFeature::Relation(category, record.semantic);
            return relation == 9 || relation == 4;
        };
        const bool unit = measures(kUnitCategory) || (writtenInDigits && measures(kDurationCategory));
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
    const std::string_view all(rendering);
    std::string text;
    std::size_t at = 0;
    while (at < all.size()) {
        const std::size_t open = all.find("{{", at);
        if (open == std::string_view::npos) {
            text += all.substr(at);
            break;
        }
        const std::size_t close = all.find("}}", open + 2);
        if (close == std::string_view::npos) {
            text += all.substr(at);
            break;
        }
        text += all.substr(at, open - at);
        ApplyMark(record, all.substr(open + 2, close - open - 2), lengthLimit, cost);
        at = close + 2;
        // A mark at the start of the text or after a blank takes the blank that follows it; a mark
        // at the end takes the blank before it.
        const bool atStart = text.empty();
        const bool afterBlank = !text.empty() && text.back() == ' ';
        if ((atStart || afterBlank) && at < all.size() && all[at] == ' ')
            ++at;
        else if (at >= all.size() && afterBlank)
            text.pop_back();
    }
    record.text = std::move(text);
}

// ---- expression entries ------------------------------------------------------------------------

namespace {

int g_numberStyle = 0;  // auto

enum NumberStyleValue { kStyleAuto = 0, kStyleLegal = 1, kStyleDigit = 2, kStyleSpellout = 3 };
constexpr int kStyleOrder[] = {kStyleAuto, kStyleDigit, kStyleSpellout, kStyleLegal};

constexpr int kDigitStyleGinfo = 139;
constexpr int kPluralListGinfo = 115;
constexpr int kHowManyGinfo = 17;
constexpr int kHowManyEpos = 90;
constexpr int kStrictRinfo = 84;
constexpr int kNumeralRinfo = 81;
constexpr int kTimeCategory = 104;
constexpr int kNoSuffixGinfo = 86;
constexpr int kAttrNi = 259;
constexpr int kAttrDe = 260;
constexpr int kAttrNo = 265;

// No source gives the Thai words for "several" and "how many"; these stand in for them until the
// Thai data does.
const char kThaiSeveral[] = "several";
const char kThaiHowMany[] = "how many";

bool IsBlankOrEdge(const std::string& text, int at)
{
    if (at < 0 || at >= static_cast<int>(text.size()))
        return true;
    const unsigned char c = static_cast<unsigned char>(text[static_cast<std::size_t>(at)]);
    if (std::isspace(c))
        return true;
    // The full-width space, as its last byte after its first.
    return at >= 1 && static_cast<unsigned char>(text[static_cast<std::size_t>(at) - 1]) == 0x81 && c == 0x40;
}

std::string WithoutBlanks(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += c;
    return out;
}

// Printable one-byte characters in their full-width Shift-JIS form.
std::string FullWidthOf(const std::string& text)
{
    static const char kSymbols[] = " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
    static const unsigned kSymbolCodes[] = {0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166,
                                            0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E,
                                            0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, 0x8197, 0x816D,
                                            0x815F, 0x816E, 0x814F, 0x8151, 0x814D, 0x816F, 0x8162, 0x8170,
                                            0x8160};
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned code = 0;
        if (c >= '0' && c <= '9')
            code = 0x824F + (c - '0');
        else if (c >= 'A' && c <= 'Z')
            code = 0x8260 + (c - 'A');
        else if (c >= 'a' && c <= 'z')
            code = 0x8281 + (c - 'a');
        else if (const char* s = c != 0 ? std::strchr(kSymbols, c) : nullptr)
            code = kSymbolCodes[s - kSymbols];
        if (code != 0) {
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        } else {
            out += text[i];
            if (IsSJISLeadByte(c) && i + 1 < text.size())
                out += text[++i];
        }
    }
    return out;
}

JDTransElem* FirstWordElement(JDTrans& trans)
{
    for (JDTransElem& elem : trans.elems)
        if (elem.word)
            return &elem;
    return nullptr;
}

bool ExcludesVariants(const NumeralRecord& record)
{
    if (record.flags & kNumeralMnum)
        return false;
    switch (record.symbol) {
    case 20003:
    case 20004:
    case 20005:
    case 20009: return true;
    case 20000: return (record.flags & kNumeralDigitsOnly) != 0;
    default: return false;
    }
}

}  // namespace

int NumberStyle()
{
    return g_numberStyle;
}

void SetNumberStyle(int style)
{
    g_numberStyle = style >= kStyleAuto && style <= kStyleSpellout ? style : -1;
}

bool RenderNumbersInStyle(const NumeralRecord& record, const JDEntry& entry, JDEWord& word, int style)
{
    const std::string& text = word.text;
    bool keepAsWritten = false;
    std::string ascii;
    ToAsciiText(entry.headword, ascii);
    const bool writtenInDigits =
        std::any_of(ascii.begin(), ascii.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    if ((style == kStyleAuto || style == kStyleDigit) && record.core.empty())
        keepAsWritten = WithoutBlanks(ascii) == WithoutBlanks(text);
    std::string out;
    std::size_t copied = 0;
    bool anyWords = false;
    bool anyDigits = false;
    std::size_t from = 0;
    for (;;) {
        std::size_t length = 0;
        bool standalone = false;
        const int at = FindNextNumber(text, from, length, standalone);
        if (at < 0)
            break;
        const auto start = static_cast<std::size_t>(at);
        const std::string digits = text.substr(start, length);
        from = start + length;
        const char before = start > 0 ? text[start - 1] : '\0';
        const char after = from < text.size() ? text[from] : '\0';
        std::optional<std::string> rendered;
        bool leftAlone = false;
        if (!standalone) {
            if (before == '.' || after == '.' || ((before == '-' || after == '-') && digits.size() < 4))
                leftAlone = true;
            else if ((IsBlankOrEdge(text, at - 1) && after == '-') || (before == '-' && IsBlankOrEdge(text, static_cast<int>(from))))
                standalone = true;
        }
        if (leftAlone || keepAsWritten) {
            anyDigits = true;
            continue;
        }
        switch (style) {
        case kStyleAuto: rendered = AutoNumber(record, digits, standalone, writtenInDigits); break;
        case kStyleDigit: rendered = DigitsWithCommas(digits, false); break;
        case kStyleSpellout: rendered = standalone ? NumberToWords(digits, false) : digits; break;
        case kStyleLegal: rendered = standalone ? WordsWithDigits(digits) : digits; break;
        default: return false;
        }
        if (!rendered)
            return false;
        const bool hasDigit = std::any_of(rendered->begin(), rendered->end(),
                                          [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
        (hasDigit ? anyDigits : anyWords) = true;
        out += text.substr(copied, start - copied);
        out += *rendered;
        copied = from;
    }
    if (style == kStyleAuto && anyDigits && anyWords)
        return false;
    out += text.substr(copied);
    word.text = out;
    return true;
}

void AddNumberStyleVariants(const NumeralRecord& record, const std::vector<JDTrans>& translations, JDEntry& entry)
{
    if (entry.patterns.size() != 1)
        return;
    JDPattern& pattern = entry.patterns.front();
    const int current = NumberStyle();
    if (IsJCMode() || IsJKMode() || current < 0 || (record.flags & kNumeralNoVariants) || ExcludesVariants(record)) {
        pattern.SetTranslations(translations);
        return;
    }
    const bool dates = record.symbol == 20001 && !(record.flags & kNumeralMnum);
    std::vector<int> styles{current};
    for (int style : kStyleOrder)
        if (style != current)
            styles.push_back(style);

    struct Copy {
        JDTrans trans;
        bool digitStyle;
    };
    std::vector<Copy> copies;
    std::vector<Copy> later;
    for (const JDTrans& source : translations) {
        bool currentFailed = false;
        for (int style : styles) {
            JDTrans copy = source;
            JDTransElem* elem = copy.GetElem(static_cast<std::size_t>(std::max(copy.current, 0)));
            bool ok = elem != nullptr && elem->word != nullptr;
            if (ok && dates) {
                ok = style == kStyleLegal || style == kStyleSpellout;
                if (ok)
                    elem->word->text = DateToWords(elem->word->text, style == kStyleLegal);
            } else if (ok) {
                ok = RenderNumbersInStyle(record, entry, *elem->word, style);
            }
            if (!ok) {
                if (style == current) {
                    currentFailed = true;
                    copies.push_back({source, false});  // the rendering as the grammar gave it
                }
                continue;
            }
            (currentFailed && style != current ? later : copies).push_back({std::move(copy), style == kStyleDigit});
        }
    }
    for (Copy& c : later)
        copies.push_back(std::move(c));

    std::vector<Copy> unique;
    for (Copy& c : copies) {
        auto same = std::find_if(unique.begin(), unique.end(), [&](const Copy& u) { return u.trans.Equals(c.trans); });
        if (same != unique.end()) {
            same->digitStyle = same->digitStyle || c.digitStyle;
            continue;
        }
        unique.push_back(std::move(c));
    }
    std::vector<JDTrans> result;
    for (Copy& c : unique) {
        if (c.digitStyle)
            if (JDTransElem* elem = c.trans.GetElem(static_cast<std::size_t>(std::max(c.trans.current, 0))))
                AddOnce(elem->ginfo, kDigitStyleGinfo);
        result.push_back(std::move(c.trans));
    }
    pattern.SetTranslations(std::move(result));
}

std::unique_ptr<JDEntry> MakeExpressionEntry(const std::string& surface, const NumeralRecord& first,
                                             const JDOrigin& origin, std::span<const NumeralRecordPtr> joined)
{
    const int templateNumber = first.templateKind >= 21000 && first.templateKind <= 21006
                                   ? first.templateKind - 20993
                                   : kUnknownNumeral;
    const JDEntry* templateEntry = GetUnknownTemplate(templateNumber);
    std::unique_ptr<JDEntry> firstEntry;
    std::vector<JDTrans> translations;
    for (std::size_t r = 0; r <= joined.size(); ++r) {
        const NumeralRecord* record = r == 0 ? &first : joined[r - 1].get();
        JDOrigin recordOrigin = origin;
        int kind = 0;
        switch (record->symbol) {
        case 20001: kind = 8; break;
        case 20002: kind = 9; break;
        case 20003: kind = 12; break;
        case 20000: {
            const bool lacks86 =
                std::find(record->ginfo.begin(), record->ginfo.end(), kNoSuffixGinfo) == record->ginfo.end();
            const bool ten = (record->flags & kNumeralNent) ||
                             ((record->flags & kNumeralNsfx) && lacks86 && !(IsJKMode() && !record->core.empty()));
            kind = ten ? 10 : 11;
            break;
        }
        default: break;
        }
        if (kind != 0) {
            recordOrigin.kind = kind;
            recordOrigin.slot = 0;
        }
        std::unique_ptr<JDEntry> entry =
            InstantiateBuiltinEntry(&record->text, nullptr, surface, templateEntry, record->semantic, record->number,
                                    record->count, record->gender, 0, recordOrigin, 1);
        if (!entry)
            return nullptr;
        entry->dpos |= static_cast<std::uint32_t>(record->dpos);
        if (!record->core.empty()) {
            const std::string wide = FullWidthOf(surface);
            const int at = SJISFind(wide, record->core, 0);
            if (at >= 0) {
                entry->aux0 = static_cast<std::int32_t>(SJISCharIndex(wide, static_cast<std::size_t>(at)));
                entry->aux1 = static_cast<std::int32_t>(SJISLength(record->core));
            }
        }
        if (!entry->patterns.empty() && !entry->patterns.front().trans.empty() &&
            entry->patterns.front().transCount > 0) {
            JDTrans trans = entry->patterns.front().trans.front();
            if (record->sublang != 0)
                trans.subLang = record->sublang;
            if (JDTransElem* elem = FirstWordElement(trans)) {
                JDEWord& word = *elem->word;
                if (record->flags & kNumeralDefinite)
                    word.definite = 1;
                if (record->flags & kNumeralIndefinite)
                    word.indefinite = 1;
                if (record->withNi)
                    word.SetAttr(kAttrNi, *record->withNi);
                if (record->withDe)
                    word.SetAttr(kAttrDe, *record->withDe);
                if (record->withNo)
                    word.SetAttr(kAttrNo, *record->withNo);
                if (record->inflections)
                    word.SetInflections(record->inflections->c_str());
                if (record->inflections2) {
                    word.SetInflections(record->inflections2->c_str());
                    AddOnce(elem->ginfo, kPluralListGinfo);
                }
                for (std::int32_t g : record->ginfo)
                    elem->ginfo.push_back(g);
            }
            translations.push_back(std::move(trans));
        }
        entry->zen = record->zen;
        entry->kou = record->kou;
        if (!firstEntry)
            firstEntry = std::move(entry);
    }

    for (JDPattern& pattern : firstEntry->patterns) {
        for (std::int32_t r : first.rinfo)
            pattern.rinfo.push_back(r);
        if (!first.categoryList.empty()) {
            if (!pattern.passiveElem)
                pattern.passiveElem = std::make_unique<JDCaseElem>();
            SemanticFeatureList features;
            for (std::int16_t c : first.categoryList)
                features.Add(c);
            pattern.passiveElem->features = features;
            if (first.flags & kNumeralStrict)
                AddOnce(pattern.passiveElem->rinfo, kStrictRinfo);
        }
        if (!(first.flags & kNumeralNoRinfo81))
            AddOnce(pattern.rinfo, kNumeralRinfo);
        if (first.flags & kNumeralTime)
            pattern.features.Add(kTimeCategory);
    }
    AddNumberStyleVariants(first, translations, *firstEntry);

    // "several" with the how-many mark also reads as a question: a second pattern says "how many".
    const char* several = IsJTMode() ? kThaiSeveral : IsJCMode() ? "?" : "several";
    if ((first.flags & kNumeralHowMany) && !firstEntry->patterns.empty() &&
        !firstEntry->patterns.front().trans.empty() && firstEntry->patterns.front().transCount > 0) {
        std::string english;
        firstEntry->patterns.front().trans.front().GetText(english);
        if (english.find(several) != std::string::npos) {
            JDPattern copy = firstEntry->patterns.front();
            if (!IsJCMode()) {
                const std::string howMany = IsJTMode() ? kThaiHowMany : "how many";
                for (JDTrans& trans : copy.trans)
                    for (JDTransElem& elem : trans.elems)
                        if (elem.word)
                            for (std::size_t at = elem.word->text.find(several); at != std::string::npos;
                                 at = elem.word->text.find(several, at + howMany.size()))
                                elem.word->text.replace(at, std::strlen(several), howMany);
            }
            if (!copy.trans.empty())
                if (JDTransElem* elem = FirstWordElement(copy.trans.front())) {
                    elem->word->epos = kHowManyEpos;
                    AddOnce(elem->ginfo, kHowManyGinfo);
                }
            firstEntry->patterns.push_back(std::move(copy));
        }
    }
    return firstEntry;
}

// ---- numeral candidates -------------------------------------------------------------------------

namespace {

constexpr std::int32_t kMaxWindow = 40;

struct KindRow {
    std::int32_t symbol;
    std::int32_t category;
    std::int32_t templateKind;
    std::int32_t semantic;
    std::int32_t flags;
};
constexpr KindRow kKinds[] = {
    {20000, 0x10, 0, 89, 0},   {20001, 0x10, 0, 105, 0},  {20002, 0x10, 0, 104, 0},
    {20003, 0x10, 0, 89, 0},   {20004, 0x10, 0, 112, 0x20}, {20005, 0x10, 0, 6, 0x20},
    {20007, 0x10, 0, 96, 0},   {20009, 0x10, 0, 0, 0},    {21000, 0x30, 21000, 0, 0},
    {21001, 0x22, 21001, 0, 0}, {21002, 0x100, 21002, 0, 0}, {21003, 0x900, 21003, 0, 0},
    {21004, 0x500, 21004, 0, 0}, {21005, 0x600, 21005, 0, 0}, {21006, 0x700, 21006, 0, 0},
};

KindRow KindOf(std::int32_t symbol)
{
    for (const KindRow& row : kKinds)
        if (row.symbol == symbol)
            return row;
    return {0, 0, 0, 0, 0};
}

bool IsDigitChar(const SJISChar& c)
{
    return c.IsFullWidthDigit() || (c.Length() == 1 && std::isdigit(c.Byte(0)));
}

bool IsSpaceChar(const SJISChar& c)
{
    return c.IsFullWidthSpace() || (c.Length() == 1 && std::isspace(c.Byte(0)));
}

// 京 兆 億 万 千 百 十
bool IsMultiplier(unsigned code)
{
    return code == 0x8B9E || code == 0x929B || code == 0x89AD || code == 0x969C || code == 0x90E7 ||
           code == 0x9553 || code == 0x8F5C;
}

}  // namespace

bool FillNumeralRecord(NumeralRecord& record, const ExprItem& result, const std::string& source, std::int32_t n,
                       std::int32_t& cost)
{
    record.flags = 0;
    record.symbol = result.symbol;
    const char numberLetter = static_cast<char>(result.marks[2]);
    const char countLetter = static_cast<char>(result.marks[1]);
    record.number = numberLetter == 'p' ? 2 : numberLetter == 's' ? 1 : 0;
    record.count = countLetter == 'c' ? 1 : countLetter == 'u' ? 2 : record.number == 2 ? 1 : 2;

    std::int32_t lengthLimit = 0;
    const bool hasText = result.text != nullptr && result.text != kExprTextUnset && result.text != kExprTextPoolFull;
    ParseRenderingMarks(record, hasText ? result.text : "", lengthLimit, cost);
    if (record.text.rfind("the ", 0) == 0) {
        record.text.erase(0, 4);
        record.flags |= kNumeralDefinite;
    }

    const KindRow kind = KindOf(result.symbol);
    record.category = kind.category;
    record.templateKind = kind.templateKind;
    record.semantic = result.feature >= 1 && result.feature <= 119 ? result.feature : kind.semantic;
    record.flags |= kind.flags;

    bool onlyDigits = !source.empty();
    bool countedDigits = false;
    bool previousDigit = false;
    for (std::size_t at = 0; at < source.size();) {
        const SJISChar c = SJISCharAtByte(source, at);
        at += std::max<std::size_t>(c.Length(), 1);
        const bool digit = IsDigitChar(c);
        if (!digit && !IsSpaceChar(c))
            onlyDigits = false;
        if (previousDigit && !digit && !IsSpaceChar(c) && !IsMultiplier(c.Code()))
            countedDigits = true;
        previousDigit = digit;
    }
    if (result.symbol == 20000 && onlyDigits)
        record.flags |= kNumeralDigitsOnly;
    if (countedDigits)
        record.flags |= kNumeralCounted;

    if (record.category == 0x10) {
        if (record.zen == 0)
            record.zen = 1;
        if (record.kou == 0) {
            // A number with its counter or unit (3個, 10日間, 2時間) joins what follows as a noun does,
            // also a verb right after it (ファイルを3個作成します): as a bare number it lost to readings
            // that split the counter off ("2 stands", "3 times" for 3時間).
            record.kou = result.symbol >= 20000 && result.symbol <= 20002 && !countedDigits ? 9 : 6;
        }
    }
    return n > lengthLimit && (IsJCMode() || record.text.find('?') == std::string::npos);
}

bool NumeralRecordEquals(const NumeralRecord& a, const NumeralRecord& b)
{
    return a.category == 0x10 && b.category == 0x10 && a.templateKind == b.templateKind && a.zen == b.zen &&
           a.kou == b.kou && a.semantic == b.semantic && a.categoryList == b.categoryList && a.rinfo == b.rinfo &&
           a.flags == b.flags;
}

bool NumeralCandidateEquals(const NumeralRecord& a, const NumeralRecord& b)
{
    return NumeralRecordEquals(a, b) && a.text == b.text && a.withNi == b.withNi && a.withDe == b.withDe &&
           a.withNo == b.withNo && a.inflections == b.inflections && a.inflections2 == b.inflections2 &&
           a.core == b.core;
}

namespace {

// The English words of the entry's first translation (of its first pattern), joined by blanks, into
// text (emptied first).
void GetFirstTranslationText(const JDEntry& entry, std::string& text)
{
    text.clear();
    if (!entry.patterns.empty() && entry.patterns.front().transCount > 0 && !entry.patterns.front().trans.empty())
        entry.patterns.front().trans.front().GetText(text);
}

std::string FirstTranslationText(const JDEntry& entry)
{
    std::string text;
    GetFirstTranslationText(entry, text);
    return text;
}

// The noun entries of the name words handed to the grammar. A word is asked for at every window
// start whose scan reaches it and in both parses, and the same names and category words come back
// sentence after sentence; the grammar only reads the entries (an action that changes one changes a
// copy). So each distinct entry is built once and lent out: an entry is made from its key alone (the
// noun template, the word's category record and its text), and it stays until a recognition begins
// with the store over its limit, when the grammar has released every result of the previous one.
// The store is dropped too when another template is asked for or the templates were compiled again
// since it was filled (a freed template may come back at the same address with other codes).
class LentNameEntries {
public:
    // Called at every request; at a new recognition (or with another template) drops the store when
    // it is full or its template changed.
    void Begin(const JDEntry* templateEntry)
    {
        const std::uint64_t serial = ExprRecognitionSerial();
        if (serial == m_serial && templateEntry == m_template)
            return;
        m_serial = serial;
        const std::uint64_t generation = UnknownTemplatesGeneration();
        if (m_entries.size() > kLimit || templateEntry != m_template || generation != m_generation) {
            m_entries.clear();
            m_template = templateEntry;
            m_generation = generation;
        }
    }

    // The entry of a name word, built on first use; null when none can be made.
    JDEntry* Get(const std::string& english, const char* surface, std::size_t surfaceBytes, const JDCatInfo& info)
    {
        const JDEntry* templateEntry = m_template;
        std::string& key = m_key;
        key.clear();
        auto addNumber = [&key](std::uint32_t value) {
            key.append(reinterpret_cast<const char*>(&value), sizeof value);
        };
        addNumber(static_cast<std::uint32_t>(info.catCode));
        addNumber(static_cast<std::uint32_t>(info.gender));
        addNumber(static_cast<std::uint32_t>(info.origin.kind));
        addNumber(static_cast<std::uint32_t>(info.origin.slot));
        addNumber(static_cast<std::uint32_t>(info.origin.number));
        key.append(surface, surfaceBytes);
        key += '\0';
        key += english;
        auto found = m_entries.find(key);
        if (found == m_entries.end()) {
            std::unique_ptr<JDEntry> noun =
                InstantiateBuiltinEntry(&english, nullptr, std::string(surface, surfaceBytes), templateEntry, 6, 0, 0,
                                        info.gender, 0, info.origin, 1);
            if (noun) {
                for (JDPattern& pattern : noun->patterns)
                    pattern.nounType = info.catCode == 11000 || info.catCode == 11002 ? 2 : 3;
                // Never changed from here on: the expressions made of it share its patterns.
                noun->patterns.Freeze();
            }
            found = m_entries.emplace(key, std::move(noun)).first;
        }
        return found->second.get();
    }

private:
    static constexpr std::size_t kLimit = 4096;
    std::uint64_t m_serial = 0;
    const JDEntry* m_template = nullptr;
    std::uint64_t m_generation = 0;
    std::string m_key;  // of the last request, kept for its storage
    std::unordered_map<std::string, std::unique_ptr<JDEntry>> m_entries;
};

LentNameEntries& NameEntries()
{
    static LentNameEntries entries;
    return entries;
}

// Whether the grammar's question about a window position (lattice position at, remaining characters
// of the window from there) is answered from the lattice at all.
bool ListsWords(const MorphLattice& lattice, std::int32_t at, std::int32_t position, std::int32_t remaining)
{
    return position >= 0 && remaining > 0 && at < lattice.Size();
}

// Whether a word found there of keyLength characters is offered.
bool OffersWord(const JDEntry* word, std::int32_t keyLength, std::int32_t remaining)
{
    return word != nullptr && word->catInfo && keyLength <= remaining && keyLength > 0;
}

}  // namespace

int ExprDictionaryCallback(const char* text, int position, int bufferSize, int* length, ExprItem* item,
                           char* textBuffer, JDEntry** entry, void* context)
{
    auto* ctx = static_cast<ExprLookupContext*>(context);
    if (ctx == nullptr || ctx->lattice == nullptr || text == nullptr || length == nullptr || item == nullptr)
        return 0;
    if (entry != nullptr)
        *entry = nullptr;
    if (*length == 0 || ctx->position != position) {
        ctx->position = position;
        ctx->next = 0;
        ctx->joinedPending = false;
        if (ctx->asked != nullptr)
            ctx->asked->push_back(position);
    }
    const std::int32_t remaining = ctx->window - position;
    const std::int32_t at = ctx->start + position;
    if (!ListsWords(*ctx->lattice, at, position, remaining))
        return 0;
    const auto& attached = ctx->lattice->Attached(at);
    auto it = attached.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(std::min(ctx->next, attached.size())));
    for (; it != attached.end(); ++it) {
        const auto& [keyLength, chain] = *it;
        const JDEntry* word = chain.get();
        if (!OffersWord(word, keyLength, remaining)) {
            ++ctx->next;
            ctx->joinedPending = false;
            continue;
        }
        const JDCatInfo& info = *word->catInfo;
        // The first offer gives the category record's English word; in the category-only context the
        // word comes once more with its own translation.
        const bool joined = ctx->joinedPending;
        std::string joinedEnglish;
        const std::string* english = &info.eword;
        // Kept between calls so that its storage is reused (the grammar's calls are not reentrant).
        static std::string rendering;
        if (joined) {
            ctx->joinedPending = false;
            ++ctx->next;
            joinedEnglish = FirstTranslationText(*word);
            if (joinedEnglish.empty() || joinedEnglish == info.eword)
                continue;
            english = &joinedEnglish;
            rendering = joinedEnglish;
            rendering += "{{Length>";
            rendering += std::to_string(remaining);
            rendering += "}}{{PROPER}}";
        } else {
            if (ctx->categoryOnly)
                ctx->joinedPending = true;
            else
                ++ctx->next;
            rendering = info.eword;
            if (info.catCode < 12000)
                rendering += "{{PROPER}}";
            if (info.gender != 0) {
                const JDNameEntry* masculine = jdcode_lookup("MAS", true);
                const JDNameEntry* feminine = jdcode_lookup("FEM", true);
                if (masculine != nullptr && info.gender == JDCodeValue(masculine->code))
                    rendering += "{{MAS}}";
                else if (feminine != nullptr && info.gender == JDCodeValue(feminine->code))
                    rendering += "{{FEM}}";
            }
        }
        // A name costs in the grammar what it costs as a word (ENAMDICT's names are dearer than any
        // common word): a mark of ten for each unit, carried into every expression that holds the name.
        if (info.catCode >= 11000 && info.catCode <= 11003)
            for (std::int32_t unit = word->wordCost; unit < 0; ++unit)
                rendering += "{{COSTW}}";
        // The word's length in bytes of the window's full-width text (at most the text's end).
        const auto* bytesOf = reinterpret_cast<const unsigned char*>(text);
        std::size_t bytes = 0;
        for (std::int32_t i = 0; i < keyLength && bytesOf[bytes] != 0; ++i)
            bytes += IsSJISLeadByte(bytesOf[bytes]) && bytesOf[bytes + 1] != 0 ? 2 : 1;
        item->symbol = info.catCode;
        item->feature = info.feature.Number();
        item->marks[0] = static_cast<std::uint8_t>(info.loctLocation);
        item->marks[1] = static_cast<std::uint8_t>(info.loctCountability);
        item->marks[2] = static_cast<std::uint8_t>(info.loctNumber);
        item->marks[3] = static_cast<std::uint8_t>(info.loctTense);
        if (textBuffer != nullptr && bufferSize > 0) {
            const std::size_t n = std::min<std::size_t>(rendering.size(), static_cast<std::size_t>(bufferSize) - 1);
            std::memcpy(textBuffer, rendering.data(), n);
            textBuffer[n] = '\0';
            item->text = textBuffer;
        }
        *length = static_cast<int>(bytes);
        if (entry != nullptr && info.catCode >= 11000 && info.catCode <= 11003) {
            LentNameEntries& lent = NameEntries();
            lent.Begin(GetUnknownTemplate(kUnknownNoun));
            *entry = lent.Get(*english, text, bytes, info);
            // The grammar borrows the entry.
            return *entry != nullptr ? kExprWordLent : 1;
        }
        return 1;
    }
    return 0;
}

MorphExprPartsPtr MakeExpressionParts(const ExprItem& result, std::int32_t start, std::int32_t n)
{
    if (result.words == nullptr || result.words == kExprWordsUnset || n <= 0)
        return nullptr;
    const int count = CountExprWordRefs(result.words);
    if (count == 0)
        return nullptr;
    auto parts = std::make_shared<MorphExprParts>();
    parts->start = start;
    std::int32_t from = 0;
    for (int i = 0; i < count; ++i) {
        const ExprWordRef& word = result.words[i];
        // A word stretches to the next one's start (the last one to the end): any text between them,
        // a dot or an honorific the grammar read itself, goes with the word before it.
        const std::int32_t to = i + 1 < count ? result.words[i + 1].start : n;
        if (word.entry == nullptr || word.length <= 0 || word.start < from ||
            word.start + word.length > to || to > n)
            return nullptr;
        MorphExprElement element;
        element.entry = JDEntryChain(JDEntry::ShareChain(word.entry));
        element.classCode = word.entry->classCode;
        element.conjugation = word.entry->conjType;
        element.length = to - from;
        parts->elements.push_back(std::move(element));
        from = to;
    }
    return parts;
}

MorphExprPartsPtr ExpressionPartsAt(const MorphExprParts& parts, std::int32_t start)
{
    auto copy = std::make_shared<MorphExprParts>();
    copy->start = start;
    copy->elements.reserve(parts.elements.size());
    for (const MorphExprElement& element : parts.elements) {
        MorphExprElement& to = copy->elements.emplace_back();
        to.entry = JDEntryChain(JDEntry::ShareChain(element.entry.get()));
        to.classCode = element.classCode;
        to.conjugation = element.conjugation;
        to.formWord = element.formWord;
        to.length = element.length;
    }
    return copy;
}

namespace {

constexpr std::uint32_t kNoRun = 0xFFFFFFFFu;

// The prefixes of kept windows by a hash of their characters, each with the first run kept under
// it. Looked up at the prefixes of every window where kept keys end: where a prefix's slot is
// follows from the window's characters alone, not from the probe of the prefix before it, so the
// probes of a window's prefixes need not wait on each other's memory. Two prefixes may share a
// hash: a run found is checked against its own bytes.
class KeptPrefixes {
public:
    // A kept prefix: its first run, the bits of its runs (RunBit) set, and how many characters the
    // shortest kept key that goes on past it has. Most prefixes a window passes hold only runs for
    // windows of other sizes: their bits tell so without reading a run. Most keys that go on past a
    // prefix are longer by several characters: the prefixes between are not even looked at.
    struct Prefix {
        std::uint32_t runs = kNoRun;  // kNoRun when none is kept under it, but under a longer one
        std::uint32_t bits : 24 = 0;
        std::uint32_t longer : 8 = 0;  // 0 when no kept key goes on past it
    };
    // The bit of a run of tables kept for windows of this many bytes and characters (-1 for any).
    // Runs that differ may share a bit.
    static std::uint32_t RunBit(unsigned tables, std::int32_t bytes, std::int32_t chars)
    {
        if (bytes < 0)
            return 1u << (tables & 3u);
        return 1u << (4 + static_cast<std::uint32_t>(5 * bytes + 3 * chars + static_cast<std::int32_t>(tables)) % 20);
    }
    // The hash of a prefix, from the hash of the prefix one character shorter (kEmpty for none) and
    // the code of its last character. Never 0.
    static constexpr std::uint64_t kEmpty = 0xCBF29CE484222325u;
    static std::uint64_t Extend(std::uint64_t hash, std::uint32_t code)
    {
        hash = (hash ^ code) * 0x9E3779B97F4A7C15u;
        return (hash ^ (hash >> 32)) | 1u;
    }
    // The prefix of hash; null when no kept window has it.
    const Prefix* Find(std::uint64_t hash) const
    {
        if (m_slots.empty())
            return nullptr;
        for (std::size_t i = SlotOf(hash);; i = (i + 1) & m_mask) {
            const Slot& slot = m_slots[i];
            if (slot.hash == hash)
                return &slot.prefix;
            if (slot.hash == 0)
                return nullptr;
        }
    }
    // The prefix of hash, made without runs when it is not there yet (added tells). Valid until the
    // next Add.
    Prefix& Add(std::uint64_t hash, bool& added)
    {
        if (2 * (m_used + 1) > m_slots.size())
            Grow();
        std::size_t i = SlotOf(hash);
        for (; m_slots[i].hash != 0; i = (i + 1) & m_mask)
            if (m_slots[i].hash == hash) {
                added = false;
                return m_slots[i].prefix;
            }
        m_slots[i] = Slot{hash, Prefix{}};
        ++m_used;
        added = true;
        return m_slots[i].prefix;
    }
    void Clear()
    {
        m_slots.clear();
        m_mask = 0;
        m_used = 0;
    }

private:
    struct Slot {
        std::uint64_t hash = 0;  // 0 for a free slot
        Prefix prefix;
    };
    std::size_t SlotOf(std::uint64_t hash) const
    {
        return static_cast<std::size_t>((hash * 0xD6E8FEB86659FD93u) >> 32) & m_mask;
    }
    void Grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.empty() ? 1024 : 2 * old.size(), Slot{});
        m_mask = m_slots.size() - 1;
        for (const Slot& slot : old)
            if (slot.hash != 0) {
                std::size_t i = SlotOf(slot.hash);
                while (m_slots[i].hash != 0)
                    i = (i + 1) & m_mask;
                m_slots[i] = slot;
            }
    }

    std::vector<Slot> m_slots;  // a power of two of them, at most half used
    std::size_t m_mask = 0;
    std::size_t m_used = 0;
};

// What FindNumeralResults keeps: the grammar's results by the window bytes that decided them, found
// by the window's prefixes. Each kept run of the grammar also holds the words it was offered at each
// position it asked about, which a later window must offer too. Process-wide, like the grammar.
// A window is looked up at nearly every position of every sentence: the runs, their bytes, the
// positions they asked about and their words are each in one array, and what decides whether a run
// answers at all (tables, window size, bytes) is in a small record of its own.
class KeptNumeralResults {
public:
    std::span<const NumeralResult> Find(MorphLattice& lattice, std::int32_t p, std::string_view window,
                                        std::int32_t chars, unsigned tables, std::uint64_t pass);

private:
    // Caps of the kept runs and of the prefixes; reaching one drops everything.
    static constexpr std::size_t kMaxKept = 50000;
    static constexpr std::size_t kMaxPrefixes = 200000;

    // A word offered to the grammar: what its offers are made of.
    struct Word {
        std::int32_t keyLength = 0;
        JDCatInfo info;
        std::string joined;  // its first translation's words
        // The entry last found to be this word, and in which pass (NewNumeralPass): the same words
        // are compared at the many windows of a pass, and within one each stays where it is, as it is.
        mutable const JDEntry* knownEntry = nullptr;
        mutable std::uint64_t knownPass = 0;

        bool Is(std::int32_t length, const JDEntry& word, std::uint64_t pass) const
        {
            if (keyLength != length)
                return false;
            if (&word == knownEntry && pass == knownPass)
                return true;
            if (!info.Equals(*word.catInfo) || !(info.origin == word.catInfo->origin))
                return false;
            // Asked at every kept run a window may take: the text's storage is kept between calls (as
            // the grammar, not reentrant).
            static std::string text;
            GetFirstTranslationText(word, text);
            if (joined != text)
                return false;
            knownEntry = &word;
            knownPass = pass;
            return true;
        }
    };
    // The words of the kept runs differ little (the same names and category words come back at many
    // positions): each distinct one is kept once, and a run refers to it by its index in m_words.
    std::uint32_t WordIndex(std::int32_t keyLength, const JDEntry& word);
    // A kept run of the grammar.
    struct Run {
        std::uint32_t next = kNoRun;  // the next run kept under the same prefix hash
        std::uint32_t key = 0;  // the bytes that decided it, in m_keys
        std::uint32_t keyBytes = 0;
        unsigned tables = 0;
        // Set when the window's end or length decided the results too: the window's bytes and
        // characters; else -1.
        std::int32_t bytes = -1;
        std::int32_t chars = -1;
        // What the run asked about, from m_asked[asked] on: for each of askedCount window positions,
        // the position, the count of words offered there and their indexes in m_words.
        std::uint32_t asked = 0;
        std::uint32_t askedCount = 0;
        std::uint32_t results = 0;  // the first of its results in m_results
        std::uint32_t resultCount = 0;
    };
    // What everything kept depends on besides the window and its words.
    struct State {
        const ExprRuleTable* tables[3] = {};
        std::size_t sizes[9] = {};
        bool sorted[3] = {};
        bool modes[3] = {};
        std::uint64_t templates = 0;
        int codes = 0;
        bool operator==(const State&) const = default;
    };
    static State CurrentState();
    bool SameWords(MorphLattice& lattice, std::int32_t p, std::int32_t chars, const Run& run,
                   std::uint64_t pass) const;
    // The results of the first run kept under prefix, a key of keyBytes, that serves the window.
    std::optional<std::span<const NumeralResult>> RunOf(MorphLattice& lattice, std::int32_t p, std::string_view window,
                                                        std::size_t keyBytes, std::int32_t chars,
                                                        const KeptPrefixes::Prefix& prefix, unsigned tables,
                                                        std::uint64_t pass) const;
    std::span<const NumeralResult> Recognize(MorphLattice& lattice, std::int32_t p, std::string_view window,
                                             std::int32_t chars, unsigned tables);
    void Clear();

    State m_state;
    std::uint64_t m_checkedPass = 0;  // the pass whose windows see m_state; 0 when it must be asked
    std::size_t m_prefixCount = 1;  // prefixes kept so far, and the empty one
    KeptPrefixes m_prefixes;
    std::vector<Run> m_runs;
    std::string m_keys;  // of all runs
    std::vector<NumeralResult> m_results;  // of all runs
    std::vector<std::uint32_t> m_asked;  // of all runs
    std::vector<Word> m_words;  // each distinct one once
    std::unordered_map<std::string, std::uint32_t> m_wordIndexes;  // by the fields Word::Is compares
    std::string m_wordKey;  // of the last WordIndex, kept for its storage
    std::vector<std::int32_t> m_positions;  // asked by the run being recorded
};

KeptNumeralResults::State KeptNumeralResults::CurrentState()
{
    State state;
    const ExprTableSet& set = CurrentExprTables();
    const ExprRuleTable* tables[3] = {set.table1, set.table2, set.table3};
    for (std::size_t i = 0; i < 3; ++i) {
        state.tables[i] = tables[i];
        if (tables[i] == nullptr)
            continue;
        state.sizes[3 * i] = tables[i]->lexicon.size();
        state.sizes[3 * i + 1] = tables[i]->rules.size();
        state.sizes[3 * i + 2] = tables[i]->items.size();
        state.sorted[i] = tables[i]->sorted;
    }
    state.modes[0] = IsJTMode();
    state.modes[1] = IsJCMode();
    state.modes[2] = IsJKMode();
    state.templates = UnknownTemplatesGeneration();
    state.codes = jdcode_count();
    return state;
}

void KeptNumeralResults::Clear()
{
    m_prefixCount = 1;
    m_prefixes.Clear();
    m_runs.clear();
    m_keys.clear();
    m_results.clear();
    m_asked.clear();
    m_words.clear();
    m_wordIndexes.clear();
}

std::uint32_t KeptNumeralResults::WordIndex(std::int32_t keyLength, const JDEntry& word)
{
    const JDCatInfo& info = *word.catInfo;
    std::string& key = m_wordKey;
    key.clear();
    auto addNumber = [&key](std::int32_t value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
    addNumber(keyLength);
    addNumber(info.catCode);
    addNumber(info.feature.Number());
    addNumber(info.loctLocation);
    addNumber(info.loctCountability);
    addNumber(info.loctNumber);
    addNumber(info.loctTense);
    addNumber(info.gender);
    addNumber(info.origin.kind);
    addNumber(info.origin.slot);
    addNumber(info.origin.number);
    addNumber(static_cast<std::int32_t>(info.eword.size()));
    key += info.eword;
    std::string joined = FirstTranslationText(word);
    key += joined;
    const auto [found, added] = m_wordIndexes.try_emplace(key, static_cast<std::uint32_t>(m_words.size()));
    if (added)
        m_words.push_back(Word{keyLength, info, std::move(joined)});
    return found->second;
}

bool KeptNumeralResults::SameWords(MorphLattice& lattice, std::int32_t p, std::int32_t chars, const Run& run,
                                   std::uint64_t pass) const
{
    const std::uint32_t* asked = m_asked.data() + run.asked;
    for (std::uint32_t a = 0; a < run.askedCount; ++a) {
        const auto position = static_cast<std::int32_t>(asked[0]);
        const std::uint32_t count = asked[1];
        const std::uint32_t* words = asked + 2;
        asked = words + count;
        const std::int32_t at = p + position;
        const std::int32_t remaining = chars - position;
        std::uint32_t i = 0;
        if (ListsWords(lattice, at, position, remaining))
            for (const auto& [keyLength, chain] : lattice.Attached(at)) {
                const JDEntry* word = chain.get();
                if (!OffersWord(word, keyLength, remaining))
                    continue;
                if (i == count || !m_words[words[i]].Is(keyLength, *word, pass))
                    return false;
                ++i;
            }
        if (i != count)
            return false;
    }
    return true;
}

std::span<const NumeralResult> KeptNumeralResults::Find(MorphLattice& lattice, std::int32_t p,
                                                        std::string_view window, std::int32_t chars, unsigned tables,
                                                        std::uint64_t pass)
{
    // Within a pass only a grammar run may change what the state is made of (it sorts the tables it
    // finds unsorted): the state is asked at the pass's first window and after every run.
    if (pass != m_checkedPass) {
        if (const State state = CurrentState(); !(state == m_state)) {
            Clear();
            m_state = state;
        }
        m_checkedPass = pass;
    }
    const auto windowBytes = static_cast<std::int32_t>(window.size());
    const std::uint32_t bits =
        KeptPrefixes::RunBit(tables, -1, -1) | KeptPrefixes::RunBit(tables, windowBytes, chars);
    std::uint64_t hash = KeptPrefixes::kEmpty;
    // Each probe misses the caches: only the prefixes some kept key ends at are looked up. Where one
    // is not kept, no kept key goes on past it either.
    std::uint32_t prefixChars = 0;
    std::uint32_t nextProbe = 1;
    for (std::size_t at = 0; at < window.size();) {
        std::size_t bytes = 0;
        hash = KeptPrefixes::Extend(hash, SJISCharCodeAt(window, at, bytes));
        at += bytes;
        if (++prefixChars < nextProbe)
            continue;
        const KeptPrefixes::Prefix* prefix = m_prefixes.Find(hash);
        if (prefix == nullptr)
            break;
        nextProbe = prefix->longer;
        if ((prefix->bits & bits) != 0)
            if (const auto found = RunOf(lattice, p, window, at, chars, *prefix, tables, pass))
                return *found;
        if (nextProbe == 0)
            break;
    }
    return Recognize(lattice, p, window, chars, tables);
}

std::optional<std::span<const NumeralResult>> KeptNumeralResults::RunOf(
    MorphLattice& lattice, std::int32_t p, std::string_view window, std::size_t keyBytes, std::int32_t chars,
    const KeptPrefixes::Prefix& prefix, unsigned tables, std::uint64_t pass) const
{
    const auto windowBytes = static_cast<std::int32_t>(window.size());
    for (std::uint32_t r = prefix.runs; r != kNoRun;) {
        const Run& run = m_runs[r];
        if (run.tables == tables && (run.bytes < 0 || (run.bytes == windowBytes && run.chars == chars)) &&
            run.keyBytes == keyBytes && window.compare(0, keyBytes, m_keys.data() + run.key, keyBytes) == 0) {
            // Nearly every run that gets this far serves the window: its results are on their way
            // while its words are compared.
            if (run.resultCount != 0)
                __builtin_prefetch(&m_results[run.results]);
            if (SameWords(lattice, p, chars, run, pass))
                return std::span<const NumeralResult>(m_results).subspan(run.results, run.resultCount);
        }
        r = run.next;
    }
    return std::nullopt;
}

std::span<const NumeralResult> KeptNumeralResults::Recognize(MorphLattice& lattice, std::int32_t p,
                                                             std::string_view window, std::int32_t chars,
                                                             unsigned tables)
{
    std::vector<NumeralResult> results;
    m_checkedPass = 0;
    m_positions.clear();
    ExprLookupContext plain{&lattice, p, chars, false};
    ExprLookupContext categories{&lattice, p, chars, true};
    plain.asked = &m_positions;
    categories.asked = &m_positions;
    // The results' sources decide whether they are kept: they count as read.
    std::size_t sourceBytes = 0;
    if (RecognizeExpressions(std::string(window).c_str(), ExprDictionaryCallback, &plain, &categories, tables) <= 0) {
        ResetExprResults();
    } else {
        std::int32_t length = 0;
        const ExprItem* result = nullptr;
        // The iteration runs to its end: the results' words and entries are released there.
        for (int more = GetFirstExprResult(&length, &result); more != 0;
             more = GetNextExprResult(&length, &result)) {
            if (result == nullptr || result->text == nullptr || result->text == kExprTextUnset ||
                result->text == kExprTextPoolFull || result->text[0] == '\0')
                continue;
            const std::int32_t n = std::min(length, chars);
            if (n <= 0)
                continue;
            NumeralResult found;
            found.length = n;
            found.symbol = result->symbol;
            auto record = std::make_shared<NumeralRecord>();
            const std::size_t bytes = lattice.ByteOffset(p + n) - lattice.ByteOffset(p);
            sourceBytes = std::max(sourceBytes, bytes);
            const std::string_view surface = window.substr(0, bytes);
            if (!FillNumeralRecord(*record, *result, std::string(surface), n, found.cost))
                continue;
            found.category = record->category;
            // An expression made of dictionary words (a name, say) keeps its words instead of a rendering.
            if (!(found.parts = MakeExpressionParts(*result, 0, n)))
                found.record = std::move(record);
            found.storedClassCode = MorphCandidate::StoredClassCode(MorphClassCode{found.category, 0, 0});
            found.measures = MorphCandidate::MeasuresOf(surface);
            found.rulelessCost = MorphCandidate::RulelessWordCostOf(found.storedClassCode, 0u, n, surface,
                                                                    found.measures.length, nullptr);
            results.push_back(std::move(found));
        }
    }
    for (std::size_t j = 0; j < results.size(); ++j)
        for (std::size_t k = 0; k < j; ++k) {
            const NumeralRecord* earlier = results[k].record.get();
            const NumeralRecord* record = results[j].record.get();
            if (earlier == nullptr || record == nullptr || results[k].category != results[j].category)
                continue;
            const bool sameCandidate = NumeralCandidateEquals(*earlier, *record);
            results[j].likeness.push_back({earlier, sameCandidate, !sameCandidate && NumeralRecordEquals(*earlier, *record)});
        }
    const std::size_t decided = std::max<std::size_t>({ExprDecidingBytes(), sourceBytes, 1});

    if (m_runs.size() >= kMaxKept || m_prefixCount + window.size() > kMaxPrefixes)
        Clear();
    Run run;
    run.tables = tables;
    run.asked = static_cast<std::uint32_t>(m_asked.size());
    std::sort(m_positions.begin(), m_positions.end());
    m_positions.erase(std::unique(m_positions.begin(), m_positions.end()), m_positions.end());
    bool lengthDecides = decided > window.size();
    for (const std::int32_t position : m_positions) {
        m_asked.push_back(static_cast<std::uint32_t>(position));
        const std::size_t count = m_asked.size();
        m_asked.push_back(0);
        const std::int32_t at = p + position;
        const std::int32_t remaining = chars - position;
        if (!ListsWords(lattice, at, position, remaining))
            continue;
        for (const auto& [keyLength, chain] : lattice.Attached(at)) {
            const JDEntry* word = chain.get();
            if (!OffersWord(word, keyLength, remaining))
                continue;
            const std::uint32_t w = WordIndex(keyLength, *word);
            m_asked.push_back(w);
            ++m_asked[count];
            // Its offer with its own translation carries the characters left in the window.
            const Word& offered = m_words[w];
            if (!offered.joined.empty() && offered.joined != offered.info.eword)
                lengthDecides = true;
        }
    }
    run.askedCount = static_cast<std::uint32_t>(m_positions.size());
    if (lengthDecides) {
        run.bytes = static_cast<std::int32_t>(window.size());
        run.chars = chars;
    }

    // Every shorter prefix is kept too, and learns that the key goes on past it: a window's look-up
    // stops at the first prefix not kept.
    const std::size_t keyEnd = std::min(decided, window.size());
    std::uint32_t keyChars = 0;
    for (std::size_t at = 0; at < keyEnd; ++keyChars) {
        std::size_t bytes = 0;
        SJISCharCodeAt(window, at, bytes);
        at += bytes;
    }
    KeptPrefixes::Prefix* prefix = nullptr;
    std::uint64_t hash = KeptPrefixes::kEmpty;
    std::size_t at = 0;
    for (std::uint32_t prefixChars = 1; at < keyEnd; ++prefixChars) {
        std::size_t bytes = 0;
        hash = KeptPrefixes::Extend(hash, SJISCharCodeAt(window, at, bytes));
        bool added = false;
        prefix = &m_prefixes.Add(hash, added);
        if (added)
            ++m_prefixCount;
        // A count past the field's reach is kept as its highest value: the look-up then probes every
        // prefix from there on.
        const std::uint32_t longer = std::min<std::uint32_t>(keyChars, 0xFF);
        if (prefixChars < keyChars && (prefix->longer == 0 || longer < prefix->longer))
            prefix->longer = longer;
        at += bytes;
    }
    run.key = static_cast<std::uint32_t>(m_keys.size());
    run.keyBytes = static_cast<std::uint32_t>(at);
    m_keys.append(window.substr(0, at));
    run.results = static_cast<std::uint32_t>(m_results.size());
    run.resultCount = static_cast<std::uint32_t>(results.size());
    std::move(results.begin(), results.end(), std::back_inserter(m_results));
    const auto r = static_cast<std::uint32_t>(m_runs.size());
    m_runs.push_back(run);
    // The run joins the end of its prefix's list: earlier runs are asked first.
    if (prefix != nullptr) {
        prefix->bits |= KeptPrefixes::RunBit(run.tables, run.bytes, run.chars);
        std::uint32_t* last = &prefix->runs;
        while (*last != kNoRun)
            last = &m_runs[*last].next;
        *last = r;
    }
    return std::span<const NumeralResult>(m_results).subspan(run.results, run.resultCount);
}

}  // namespace

namespace {

std::uint64_t g_numeralPasses = 0;

}  // namespace

std::uint64_t NewNumeralPass()
{
    return ++g_numeralPasses;
}

std::span<const NumeralResult> FindNumeralResults(MorphLattice& lattice, std::int32_t p, std::string_view window,
                                                  std::int32_t chars, unsigned tables, std::uint64_t pass)
{
    static KeptNumeralResults kept;
    return kept.Find(lattice, p, window, chars, tables, pass);
}

std::optional<std::string> RenderExpressionText(const std::string& text, int semantic, MorphLattice* lattice,
                                                std::int32_t position, const JDOrigin&)
{
    const auto length = static_cast<std::int32_t>(SJISLength(text));
    if (length == 0 || length > kMaxWindow)
        return std::nullopt;
    ExprLookupContext plain{lattice, position, length, false};
    ExprLookupContext categories{lattice, position, length, true};
    const int found = RecognizeExpressions(text.c_str(), lattice != nullptr ? ExprDictionaryCallback : nullptr,
                                           lattice != nullptr ? &plain : nullptr,
                                           lattice != nullptr ? &categories : nullptr);
    if (found <= 0) {
        ResetExprResults();
        return std::nullopt;
    }
    std::optional<std::string> first;
    std::optional<std::string> chosen;
    std::int32_t end = 0;
    const ExprItem* result = nullptr;
    // The iteration runs to its end: the results' words and entries are released there.
    for (int more = GetFirstExprResult(&end, &result); more != 0; more = GetNextExprResult(&end, &result)) {
        if (result == nullptr || end != length || result->text == nullptr || result->text == kExprTextUnset ||
            result->text == kExprTextPoolFull || result->text[0] == '\0')
            continue;
        NumeralRecord record;
        std::int32_t cost = 0;
        if (!FillNumeralRecord(record, *result, text, length, cost))
            continue;
        if (!first)
            first = record.text;
        if (semantic != 0 && !chosen && record.semantic == semantic)
            chosen = record.text;
    }
    return chosen ? chosen : first;
}
