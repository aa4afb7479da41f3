#include "Edict.h"

#include "WordForms.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>

namespace {

struct ClassMapping {
    const char* wordClass;
    const char* conjType;
    const char* englishClass;
};

// EDICT part-of-speech tags and the engine class and conjugation type each gives. A noun that takes
// する conjugates as S2, whose forms include the potential できる and the humble いたす (変更できる
// "can change"); a single-kanji する verb (愛する, vs-s) as S1.
const std::map<std::string, ClassMapping>& TagMap()
{
    static const std::map<std::string, ClassMapping> map = {
        {"n", {"N", "", "N"}},           {"n-adv", {"N", "", "N"}},      {"n-t", {"N", "", "N"}},
        {"n-pref", {"N", "", "N"}},      {"n-suf", {"N", "", "N"}},     {"pn", {"N", "", "N"}},
        {"adj-no", {"N", "", "N"}},      {"num", {"N", "", "N"}},        {"exp", {"N", "", "N"}},
        {"int", {"N", "", "N"}},         {"ctr", {"N", "", "N"}},       {"suf", {"N", "", "N"}},
        {"pref", {"N", "", "N"}},
        {"adv", {"D", "", "D"}},         {"adv-to", {"D", "", "D"}},     {"conj", {"D", "", "D"}},
        {"adj-i", {"A", "A1", "A"}},     {"adj-ix", {"A", "A1", "A"}},   {"adj-na", {"A", "D1", "A"}},
        {"adj-pn", {"A", "", "A"}},      {"v1", {"V", "UL", "V"}},       {"v1-s", {"V", "UL", "V"}},
        {"v5k", {"V", "K5", "V"}},       {"v5k-s", {"V", "K1", "V"}},    {"v5g", {"V", "G5", "V"}},
        {"v5s", {"V", "S5", "V"}},       {"v5t", {"V", "T5", "V"}},      {"v5n", {"V", "N5", "V"}},
        {"v5b", {"V", "B5", "V"}},       {"v5m", {"V", "M5", "V"}},      {"v5r", {"V", "R5", "V"}},
        {"v5r-i", {"V", "RR", "V"}},     {"v5u", {"V", "W5", "V"}},      {"v5u-s", {"V", "W5", "V"}},
        {"v5aru", {"V", "RX", "V"}},     {"vk", {"V", "K2", "V"}},       {"vz", {"V", "Z1", "V"}},
        {"vs", {"V", "S2", "V"}},        {"vs-s", {"V", "S1", "V"}},
    };
    return map;
}

// Tags that say something about a sense but give no class: kept silent.
const std::set<std::string>& ModifierTags()
{
    static const std::set<std::string> tags = {"vi", "vt", "vs-c", "iv"};
    return tags;
}

bool IsAllTags(const std::string& content, std::vector<std::string>& tags)
{
    tags.clear();
    if (content.empty())
        return false;
    std::size_t start = 0;
    while (start <= content.size()) {
        const std::size_t comma = content.find(',', start);
        const std::string tag = content.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (tag.empty() || tag.size() > 10)
            return false;
        for (char c : tag)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
                return false;
        tags.push_back(tag);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return true;
}

bool IsPartOfSpeech(const std::string& tag)
{
    if (TagMap().count(tag) != 0 || ModifierTags().count(tag) != 0)
        return true;
    static const std::set<std::string> unmapped = {"prt", "aux", "aux-v", "aux-adj", "cop", "cop-da", "unc",
                                                   "adj-t", "adj-f", "adj-ku", "adj-shiku", "adj-nari",
                                                   "adj-kari", "vn", "vr", "vs-i", "n-pr"};
    return unmapped.count(tag) != 0 || tag.rfind("v2", 0) == 0 || tag.rfind("v4", 0) == 0;
}

bool IsKana(const std::string& sjis)
{
    if (sjis.empty() || sjis.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i + 1 < sjis.size(); i += 2) {
        const unsigned code = (static_cast<unsigned char>(sjis[i]) << 8) | static_cast<unsigned char>(sjis[i + 1]);
        const bool hiragana = code >= 0x829F && code <= 0x82F1;
        const bool katakana = code >= 0x8340 && code <= 0x8396;
        if (!hiragana && !katakana && code != 0x815B)
            return false;
    }
    return true;
}

// Whether text begins with a full-width digit (０-９) and goes on in kana alone.
bool IsDigitAndKana(const std::string& sjis)
{
    if (sjis.size() < 4)
        return false;
    const unsigned code = (static_cast<unsigned char>(sjis[0]) << 8) | static_cast<unsigned char>(sjis[1]);
    return code >= 0x824F && code <= 0x8258 && IsKana(sjis.substr(2));
}

// Whether two-byte text (IsWideText) holds a hiragana character.
bool HasHiragana(const std::string& sjis)
{
    for (std::size_t i = 0; i + 1 < sjis.size(); i += 2) {
        const unsigned code = (static_cast<unsigned char>(sjis[i]) << 8) | static_cast<unsigned char>(sjis[i + 1]);
        if (code >= 0x829F && code <= 0x82F1)
            return true;
    }
    return false;
}

// Whether two-byte text (IsWideText) is all kanji numerals and the yen sign, an amount as running
// text writes it (百万円, 三千).
bool IsKanjiAmount(const std::string& sjis)
{
    static const std::string kNumerals =
        "\x81\x5A\x88\xEA\x93\xF1\x8E\x4F\x8E\x6C\x8C\xDC\x98\x5A\x8E\xB5\x94\xAA\x8B\xE3\x8F\x5C\x95\x53"
        "\x90\xE7\x96\x9C\x89\xAD\x92\x9B\x89\x7E";  // 〇一二三四五六七八九十百千万億兆円
    if (sjis.empty())
        return false;
    for (std::size_t i = 0; i + 1 < sjis.size(); i += 2) {
        bool numeral = false;
        for (std::size_t k = 0; k + 1 < kNumerals.size() && !numeral; k += 2)
            numeral = sjis[i] == kNumerals[k] && sjis[i + 1] == kNumerals[k + 1];
        if (!numeral)
            return false;
    }
    return true;
}

// Whether two-byte text (IsWideText) is all full-width digits (１１, ２０): a number as the text writes it.
bool IsDigitWord(const std::string& sjis)
{
    for (std::size_t i = 0; i + 1 < sjis.size(); i += 2) {
        const unsigned code = (static_cast<unsigned char>(sjis[i]) << 8) | static_cast<unsigned char>(sjis[i + 1]);
        if (code < 0x824F || code > 0x8258)
            return false;
    }
    return !sjis.empty();
}

// Every character two bytes of Shift-JIS (no ASCII, no half-width kana, nothing the headword
// syntax of the source language would read).
// A headword of full-width Latin letters and digits with a letter (ＵＲＬ, ＷＷＷ, ＣＤ), the letters
// and digits perhaps joined by a hyphen, a full stop, a slash or an ampersand (ＣＤ－ＲＯＭ, ｅｔｃ．,
// ＴＣＰ／ＩＰ, Ｑ＆Ａ): an acronym or a Latin word, which a translation keeps as the text writes it.
bool IsLatinWord(const std::string& sjis)
{
    bool letter = false;
    for (std::size_t i = 0; i + 1 < sjis.size(); i += 2) {
        const unsigned code = (static_cast<unsigned char>(sjis[i]) << 8) | static_cast<unsigned char>(sjis[i + 1]);
        const bool isLetter = (code >= 0x8260 && code <= 0x8279) || (code >= 0x8281 && code <= 0x829A);
        // ‐ － ． ／ ＆, never the first character.
        const bool joiner = i > 0 && (code == 0x815D || code == 0x817C || code == 0x8144 || code == 0x815E || code == 0x8195);
        if (!isLetter && !joiner && !(code >= 0x824F && code <= 0x8258))
            return false;
        letter = letter || isLetter;
    }
    return letter && sjis.size() % 2 == 0;
}

bool IsWideText(const std::string& sjis)
{
    if (sjis.empty())
        return false;
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        const auto c = static_cast<unsigned char>(sjis[i]);
        if (!((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) || i + 1 >= sjis.size())
            return false;
        ++i;
    }
    return true;
}

std::string Trim(const std::string& s)
{
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    const std::size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

struct Sense {
    std::vector<std::string> tags;
    std::vector<std::string> glosses;
    bool usuallyKana = false;
    // Tagged as a term of religion or as archaic or obsolete language (事 じ (Buddh) "individual
    // concrete phenomenon").
    bool specialist = false;
    // Tagged archaic, obsolete, obscure or onomatopoeic: a sense a reader of today's prose meets
    // last (扱う "mediate" after "handle").
    bool fringe = false;
    // Tagged as an abbreviation (も "further", short for もう).
    bool abbreviation = false;
    // Tagged as slang (来てる きてる "be popular").
    bool slang = false;
};

// The slash fields of a line after the headword: false when the line has none.
bool SplitFields(const std::string& line, std::string& headword, std::string& reading, std::vector<std::string>& fields)
{
    const std::size_t space = line.find(' ');
    if (space == std::string::npos || space == 0)
        return false;
    headword = line.substr(0, space);
    std::size_t at = space + 1;
    reading.clear();
    if (at < line.size() && line[at] == '[') {
        const std::size_t close = line.find(']', at);
        if (close == std::string::npos)
            return false;
        reading = line.substr(at + 1, close - at - 1);
        at = close + 1;
        while (at < line.size() && line[at] == ' ')
            ++at;
    }
    if (at >= line.size() || line[at] != '/')
        return false;
    std::string body = line.substr(at + 1);
    while (!body.empty() && (body.back() == '\r' || body.back() == '\n'))
        body.pop_back();
    if (body.empty() || body.back() != '/')
        return false;
    body.pop_back();
    fields.clear();
    std::size_t start = 0;
    while (start <= body.size()) {
        const std::size_t slash = body.find('/', start);
        fields.push_back(body.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return !fields.empty();
}

// common: the line carries EDICT's priority mark. oddReading: the line marks its reading as an
// obsolete or irregular kana spelling of the word ((ok), (ik) before the first part of speech).
std::vector<Sense> ReadSenses(const std::vector<std::string>& fields, bool& common, bool& oddReading)
{
    std::vector<Sense> senses;
    common = false;
    oddReading = false;
    std::vector<std::string> currentTags;
    for (const std::string& raw : fields) {
        std::string field = Trim(raw);
        if (field == "(P)") {
            common = true;
            continue;
        }
        if (field.rfind("EntL", 0) == 0)
            continue;
        bool newSense = senses.empty();
        bool usuallyKana = false;
        bool specialist = false;
        bool fringe = false;
        bool abbreviation = false;
        bool slang = false;
        std::vector<std::string> tags;
        while (!field.empty() && field[0] == '(') {
            const std::size_t close = field.find(')');
            if (close == std::string::npos)
                break;
            const std::string content = field.substr(1, close - 1);
            if (!IsAllTags(content, tags))
                break;
            if (std::all_of(content.begin(), content.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
                newSense = true;
            } else if (std::all_of(tags.begin(), tags.end(), IsPartOfSpeech)) {
                currentTags = tags;
                newSense = true;
            } else {
                for (const std::string& tag : tags) {
                    if (tag == "uk")
                        usuallyKana = true;
                    if (tag == "Buddh" || tag == "Shinto" || tag == "Christn" || tag == "arch" || tag == "obs")
                        specialist = true;
                    if (tag == "arch" || tag == "obs" || tag == "obsc" || tag == "on-mim")
                        fringe = true;
                    if (tag == "abbr")
                        abbreviation = true;
                    if (tag == "sl")
                        slang = true;
                    if ((tag == "ok" || tag == "ik") && senses.empty())
                        oddReading = true;
                }
            }
            field = Trim(field.substr(close + 1));
        }
        if (newSense) {
            senses.push_back({currentTags, {}, false});
        }
        if (usuallyKana)
            senses.back().usuallyKana = true;
        if (specialist)
            senses.back().specialist = true;
        if (fringe)
            senses.back().fringe = true;
        if (abbreviation)
            senses.back().abbreviation = true;
        if (slang)
            senses.back().slang = true;
        if (!field.empty())
            senses.back().glosses.push_back(field);
    }
    return senses;
}

void AddEntry(std::vector<LexEntry>& out, LexEntry entry)
{
    for (LexEntry& e : out) {
        if (e.headword == entry.headword && e.wordClass == entry.wordClass && e.conjType == entry.conjType &&
            e.category == entry.category && e.prefix == entry.prefix) {
            e.affix = e.affix && entry.affix;
            e.modifierGlosses.insert(entry.modifierGlosses.begin(), entry.modifierGlosses.end());
            e.adverbialGlosses.insert(entry.adverbialGlosses.begin(), entry.adverbialGlosses.end());
            for (const std::string& t : entry.translations)
                if (std::find(e.translations.begin(), e.translations.end(), t) == e.translations.end())
                    e.translations.push_back(t);
            return;
        }
    }
    out.push_back(std::move(entry));
}

constexpr std::size_t kMaxTranslations = 4;

}  // namespace

void MergeLexEntry(LexEntry& into, const LexEntry& from, LossReport& report)
{
    const bool intoCommon = into.common;
    into.common = into.common || from.common;
    // A kanji line goes before a usually-kana one unless it is a rare term of religion or archaic
    // language and the kana one common (事: こと "thing" before the Buddhist じ "individual concrete
    // phenomenon", but 極: きょく "pole" before ごく "very"), a common line before a rare one (物:
    // もの "thing" before ぶつ "stock"; 料: りょう "fee", also a suffix, before the archaic はやし
    // "ornament"), and else a word before a suffix (時: とき "time" before じ "hour", which follows
    // a number).
    const bool kanaDecides = into.kanaUsual != from.kanaUsual &&
                             (into.kanaUsual ? !(intoCommon && from.specialist) : !(from.common && into.specialist));
    const bool fromFirst =
        kanaDecides ? into.kanaUsual
                    : (from.common && !intoCommon) || (from.common == intoCommon && into.affix && !from.affix);
    if (into.reading.empty()) {
        into.reading = from.reading;
    } else if (!from.reading.empty() && from.reading != into.reading) {
        // The reading of the line that goes first stays the entry's first; the other is kept
        // when its line is common and not usually written in kana (that kana is a headword).
        const bool keepOther = fromFirst ? intoCommon && !into.kanaUsual : from.common && !from.kanaUsual;
        const std::string& other = fromFirst ? into.reading : from.reading;
        if (keepOther && std::find(into.moreReadings.begin(), into.moreReadings.end(), other) == into.moreReadings.end())
            into.moreReadings.push_back(other);
    }
    for (const std::string& r : from.moreReadings)
        if (r != into.reading && std::find(into.moreReadings.begin(), into.moreReadings.end(), r) == into.moreReadings.end())
            into.moreReadings.push_back(r);
    const std::vector<std::string>& first = fromFirst ? from.translations : into.translations;
    const std::vector<std::string>& second = fromFirst ? into.translations : from.translations;
    std::vector<std::string> translations;
    for (const std::vector<std::string>* list : {&first, &second})
        for (const std::string& t : *list)
            if (std::find(translations.begin(), translations.end(), t) == translations.end())
                translations.push_back(t);
    if (translations.size() > kMaxTranslations) {
        report.Add("translations beyond the first four of an entry, left out",
                   static_cast<std::int64_t>(translations.size() - kMaxTranslations));
        translations.resize(kMaxTranslations);
    }
    into.translations = std::move(translations);
    if (fromFirst) {
        if (!from.reading.empty()) {
            into.reading = from.reading;
            std::erase(into.moreReadings, into.reading);
        }
        into.kanaUsual = from.kanaUsual;
    }
    into.modifierGlosses.insert(from.modifierGlosses.begin(), from.modifierGlosses.end());
    into.adverbialGlosses.insert(from.adverbialGlosses.begin(), from.adverbialGlosses.end());
    into.affix = into.affix && from.affix;
    into.specialist = into.specialist && from.specialist;
}

void NoteCommonReading(const LexEntry& e, CommonReadings& readings)
{
    if (!e.common || e.reading.empty() || IsKana(e.headword))
        return;
    std::vector<std::string>& list = readings[{e.reading, e.wordClass, e.conjType, e.category}];
    for (const std::string& t : e.translations)
        if (std::find(list.begin(), list.end(), t) == list.end())
            list.push_back(t);
}

void PutCommonReadingsFirst(std::vector<LexEntry>& entries, const CommonReadings& readings, LossReport& report)
{
    for (LexEntry& e : entries) {
        // One kana reads too many words (こ: 子, 個, 粉, ...) for one of them to stand for it.
        if (e.common || !IsKana(e.headword) || e.headword.size() < 4)
            continue;
        const auto found = readings.find({e.headword, e.wordClass, e.conjType, e.category});
        if (found == readings.end())
            continue;
        std::vector<std::string> translations = found->second;
        for (const std::string& t : e.translations)
            if (std::find(translations.begin(), translations.end(), t) == translations.end())
                translations.push_back(t);
        if (translations.size() > kMaxTranslations)
            translations.resize(kMaxTranslations);
        e.translations = std::move(translations);
        report.Add("kana spelling of a rare word that a common word reads the same: the common word's translations first");
    }
}

namespace {

// Katakana of a loanword whose final long vowel writers add or leave out as they please (-er, -or,
// -ar, -ry, -ty, -gy, -py: サーバ/サーバー, セキュア/セキュアー, ディレクトリ/ディレクトリー).
bool TakesFinalLongVowel(unsigned code)
{
    static const std::set<unsigned> kEndings = {
        0x8341, 0x834A, 0x834B, 0x8354, 0x8355, 0x835E, 0x835F, 0x8369,  // ア カ ガ サ ザ タ ダ ナ
        0x836E, 0x836F, 0x8370, 0x837D, 0x8389, 0x838F, 0x8383, 0x8340,  // ハ バ パ マ ラ ワ ャ ァ
        0x838A, 0x8342, 0x8357, 0x8356, 0x8373, 0x834D};                  // リ ィ ジ シ ピ ギ
    return kEndings.count(code) != 0;
}

std::vector<unsigned> KatakanaCodes(const std::string& sjis)
{
    std::vector<unsigned> codes;
    if (sjis.size() % 2 != 0)
        return {};
    for (std::size_t i = 0; i < sjis.size(); i += 2) {
        const unsigned code = (static_cast<unsigned char>(sjis[i]) << 8) | static_cast<unsigned char>(sjis[i + 1]);
        if (!(code >= 0x8340 && code <= 0x8396) && code != 0x815B)
            return {};
        codes.push_back(code);
    }
    return codes;
}

std::string SjisOf(const std::vector<unsigned>& codes)
{
    std::string out;
    for (unsigned code : codes) {
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }
    return out;
}

// The other spellings of a katakana headword: with the final long vowel added or left out (near,
// first), and with ウェ ウィ ウォ written ウエ ウイ ウオ or the other way round (ハードウェア,
// ハードウエア), with or without the long vowel (far, second).
void KatakanaSpellings(const std::vector<unsigned>& word, std::vector<std::string>& near, std::vector<std::string>& far)
{
    static constexpr unsigned kU = 0x8345;
    static constexpr unsigned kLong = 0x815B;
    // ェ/エ, ィ/イ, ォ/オ after ウ.
    static const std::pair<unsigned, unsigned> kSmallLarge[] = {{0x8346, 0x8347}, {0x8342, 0x8343}, {0x8348, 0x8349}};
    const auto lengthVariant = [](const std::vector<unsigned>& base, std::vector<std::string>& out) {
        if (base.size() >= 4 && base.back() == kLong && TakesFinalLongVowel(base[base.size() - 2])) {
            out.push_back(SjisOf(std::vector<unsigned>(base.begin(), base.end() - 1)));
        } else if (base.size() >= 3 && TakesFinalLongVowel(base.back())) {
            std::vector<unsigned> longer = base;
            longer.push_back(kLong);
            out.push_back(SjisOf(longer));
        }
    };
    lengthVariant(word, near);
    std::vector<unsigned> swapped = word;
    bool changed = false;
    for (std::size_t i = 1; i < swapped.size(); ++i) {
        if (swapped[i - 1] != kU)
            continue;
        for (const auto& [small, large] : kSmallLarge) {
            if (swapped[i] == small || swapped[i] == large) {
                swapped[i] = swapped[i] == small ? large : small;
                changed = true;
                break;
            }
        }
    }
    if (changed) {
        far.push_back(SjisOf(swapped));
        lengthVariant(swapped, far);
    }
}

}  // namespace

void AddKatakanaSpellings(std::vector<LexEntry>& entries, LossReport& report)
{
    static const std::string kAdjectivalNa = "\x82\xC8";  // な
    std::set<std::string> heads;
    for (const LexEntry& e : entries)
        heads.insert(e.headword);
    // Every word's near spellings are taken before any far one, so that ウエアー is the ウエア's
    // ("wear") and not the ウェア's ("ware").
    std::vector<std::pair<std::size_t, std::string>> near, far;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const LexEntry& e = entries[k];
        // Nouns and adjectival nouns (セキュアな, whose stem the analysis finds through the な).
        const bool adjectival = e.conjType == "D1" && e.headword.ends_with(kAdjectivalNa);
        if ((e.wordClass != "N" && !adjectival) || !e.category.empty())
            continue;
        const std::string stem =
            adjectival ? e.headword.substr(0, e.headword.size() - kAdjectivalNa.size()) : e.headword;
        const std::vector<unsigned> codes = KatakanaCodes(stem);
        if (codes.empty())
            continue;
        std::vector<std::string> nearSpellings, farSpellings;
        KatakanaSpellings(codes, nearSpellings, farSpellings);
        const std::string ending = adjectival ? kAdjectivalNa : std::string();
        for (const std::string& spelling : nearSpellings)
            near.emplace_back(k, spelling + ending);
        for (const std::string& spelling : farSpellings)
            far.emplace_back(k, spelling + ending);
    }
    std::vector<LexEntry> added;
    for (const auto* list : {&near, &far}) {
        for (const auto& [k, spelling] : *list) {
            if (!heads.insert(spelling).second)
                continue;  // a word of its own, or another word's spelling already
            LexEntry variant = entries[k];
            variant.headword = spelling;
            variant.reading.clear();
            variant.moreReadings.clear();
            added.push_back(std::move(variant));
            report.Add("katakana spelling of a loanword that EDICT writes otherwise, added");
        }
    }
    entries.insert(entries.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
}

// Word costs in the analyzer's units, which count per word: words EDICT does not mark common are
// dearer, and so are one- and two-kana headwords, which would otherwise cut function words and
// endings apart. (A bonus for common words would favour cutting compounds into common pieces.)
int WordCostUnits(const LexEntry& e)
{
    const bool kana = IsKana(e.headword);
    const std::size_t characters = e.headword.size() / 2;
    if (kana && characters == 1)
        return -3;
    if (kana && characters == 2 && !e.common)
        return -2;
    if (e.wordClass == "A" && e.conjType.empty() && e.common)
        return 1;  // adnominals (この, 大きな) stand against a noun and a particle of the same kana
    // A prefix binds tighter to a noun than a noun does: a word that holds it (再配布) must still
    // outbid it with the rest of the word (再 "re-" and the verb 配布する "distribute").
    if (e.prefix)
        return -1;
    return e.common ? 0 : -1;
}

namespace {
constexpr int kMaxGlossWords = 4;

// する in Shift-JIS, and the stem of な-adjectives in the source language.
const std::string kSuru = "\x82\xB7\x82\xE9";
const std::string kNa = "\x82\xC8";

}  // namespace

std::string PlainGloss(const std::string& gloss, bool verb)
{
    std::string text;
    int depth = 0;
    for (char c : gloss) {
        if (c == '(')
            ++depth;
        else if (c == ')')
            depth = std::max(0, depth - 1);
        else if (depth == 0 && !(c == ' ' && !text.empty() && text.back() == ' '))
            text += c;  // a remark inside a gloss leaves one blank ("to be able (in a position) to do")
    }
    text = Trim(text);
    // "a certain ...", "item classified as ...": a pattern of use with a gap, which the English
    // would show as it stands.
    if (text.find("...") != std::string::npos)
        return {};
    // "emphatic suffix", "honorific prefix": a description of the word's grammar, not its English.
    // The bare word is a noun's gloss (接尾辞 and サフィックス "suffix", プレフィックス "prefix").
    for (const std::string tail : {"suffix", "prefix"})
        if (text.ends_with(" " + tail))
            return {};
    if (verb && text.rfind("to ", 0) == 0)
        text = Trim(text.substr(3));
    // A する noun glossed as a state ("being entrusted with") is the verb "be entrusted with": as
    // it stood the generator inflected its last word ("being entrusteds with").
    if (verb && text.rfind("being ", 0) == 0)
        text = "be " + Trim(text.substr(6));
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])))
        return {};
    int words = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ') {
            if (i > 0 && text[i - 1] == ' ')
                return {};
            ++words;
        } else if (!std::isalpha(static_cast<unsigned char>(c)) && c != '-' && c != '\'' && c != '.') {
            return {};
        }
    }
    if (words > kMaxGlossWords)
        return {};
    return text;
}

namespace {

// A headword written with a kanji and ending like a verb's te-form (降って, 於いて, 依って): as a
// conjunction EDICT lists a rare or archaic reading of it (降って "humbly" read くだって), while
// running text almost always holds the verb's te-form, which the analysis builds from the verb.
bool IsSuruWithParticle(const std::string& sjis)
{
    return sjis == "\x82\xB7\x82\xE9\x82\xC6" || sjis == "\x82\xB7\x82\xEA\x82\xCE";  // すると すれば
}

// ものを, which EDICT also gives as a conjunction ("although"), is the noun もの with the object
// particle after a clause: the things one uses (使うものを選ぶ "choose what you use"). As a word it
// stood apart from its clause.
bool IsNounWithParticle(const std::string& sjis)
{
    return sjis == "\x82\xE0\x82\xCC\x82\xF0";  // ものを
}

// The prefixes that join any noun after them (非 "non-", 再 "re-", 各 "each", 新 "new"). EDICT
// marks many more, but most of those kanji begin compounds (本来, 又は, 数が多い) or numbers (一, 三),
// which their prefix reading cut apart; prefixes in kana (お, ご) would cut the kana of common words.
// 新 begins many compounds too (新しい, 新聞), but they are words of their own that outbid it, and
// as the noun "newness" it stood where text means "new" (新リリース, 新標準). So does 現 (現在, 現行),
// which alone read "reality" or a verb stem "appear" where text means "current" (現ユーザー), and 本,
// which before a noun is the document's own "this" (本文書 "this document", 本コマンド "this
// command"), not "book".
bool IsJoiningPrefix(const std::string& sjis)
{
    static const std::set<std::string> kPrefixes = {
        "\x94\xF1", "\x95\x73", "\x96\xA2", "\x8D\xC4", "\x8A\x65", "\x91\x53",  // 非 不 未 再 各 全
        "\x8F\x94", "\x96\x88", "\x92\xB4", "\x94\xBD", "\x94\xC4", "\x8B\x8C",  // 諸 毎 超 反 汎 旧
        "\x95\x9B", "\x97\xBC", "\x90\x56", "\x8C\xBB", "\x96\x7B"};                 // 副 両 新 現 本
    return kPrefixes.count(sjis) != 0;
}

bool IsTeFormSpelling(const std::string& sjis)
{
    static const char* const kEndings[] = {"\x82\xC1\x82\xC4", "\x82\xF1\x82\xC5", "\x82\xA2\x82\xC4",
                                           "\x82\xA2\x82\xC5", "\x82\xB5\x82\xC4"};  // って んで いて いで して
    if (sjis.size() < 6 || IsKana(sjis))
        return false;
    return std::any_of(std::begin(kEndings), std::end(kEndings),
                       [&sjis](const char* ending) { return sjis.compare(sjis.size() - 4, 4, ending) == 0; });
}

}  // namespace

bool ParseEdictLine(const std::string& line, LossReport& report, std::vector<LexEntry>& out)
{
    std::string headword, reading;
    std::vector<std::string> fields;
    if (!SplitFields(line, headword, reading, fields) || !IsWideText(headword) ||
        (!reading.empty() && !IsKana(reading)))
        return false;
    // Expanded through EDICT an acronym became its words (URL "uniform resource locator", RC
    // "reinforced concrete"), which the reader of a technical text did not write and may not mean.
    if (IsLatinWord(headword)) {
        report.Add("Latin word or acronym, left out: the translation keeps it as written");
        return true;
    }
    // Written in digits (１１ "eleven", ９ "nine") a number is the number grammar's: it renders the
    // digits as the text writes them and counts them with the noun that follows.
    if (IsDigitWord(headword)) {
        report.Add("number written in digits, left out: the number grammar renders it");
        return true;
    }
    bool common = false;
    bool oddReading = false;
    std::vector<Sense> senses = ReadSenses(fields, common, oddReading);
    // A topic and its は as one expression (此れは "as for this", also "hey there"): the analysis reads
    // the word and the particle itself, and the topic becomes the subject.
    const bool topicExpression =
        headword.size() >= 4 && headword.compare(headword.size() - 2, 2, "\x82\xCD") == 0 &&
        std::any_of(senses.begin(), senses.end(), [](const Sense& sense) {
            return std::find(sense.tags.begin(), sense.tags.end(), "exp") != sense.tags.end() && !sense.glosses.empty() &&
                   sense.glosses.front().rfind("as for ", 0) == 0;
        });
    if (topicExpression) {
        report.Add("topic expression (as for ...), left out");
        return true;
    }
    std::vector<LexEntry> made;
    // A line whose main sense EDICT writes in kana gives its kanji spelling a reading readers of
    // the kanji rarely mean (彼 あれ "that"; its later slang noun sense carries no mark of its own).
    const bool lineUsuallyKana = !senses.empty() && senses.front().usuallyKana;
    const bool lineSpecialist =
        !senses.empty() && std::all_of(senses.begin(), senses.end(), [](const Sense& s) { return s.specialist; });
    // Archaic, obscure and onomatopoeic senses come after the others of their class, wherever EDICT
    // lists them.
    std::stable_partition(senses.begin(), senses.end(), [](const Sense& s) { return !s.fringe; });
    // The gerund a noun that takes する is glossed with ("blocking"), where the line also gives the noun
    // it is made from ("block"): the noun reads as the noun, the gerund stays for the verb's entry.
    std::set<std::string> nounGlosses;
    for (const Sense& sense : senses)
        for (const std::string& gloss : sense.glosses)
            nounGlosses.insert(PlainGloss(gloss, false));
    const auto gerundOfNoun = [&nounGlosses](const std::string& t) {
        return t.size() > 5 && t.ends_with("ing") && (nounGlosses.count(t.substr(0, t.size() - 3)) != 0 ||
                                                      nounGlosses.count(t.substr(0, t.size() - 3) + "e") != 0);
    };
    for (const Sense& sense : senses) {
        for (const std::string& tag : sense.tags) {
            const auto it = TagMap().find(tag);
            if (it == TagMap().end()) {
                if (ModifierTags().count(tag) == 0)
                    report.Add("EDICT tag without an engine class (" + tag + "), sense left out");
                continue;
            }
            // これ "hey": a short kana interjection would stand as a noun beside the pronoun これ.
            // A rare affix of one kana (こ "doing", ど "damn", ぱ "apiece") cuts common words apart:
            // こ + とは outbid こと + は, although こ alone is dear.
            const bool affixTag = tag == "suf" || tag == "n-suf" || tag == "pref" || tag == "n-pref";
            if (affixTag && !common && IsKana(headword) && headword.size() == 2) {
                report.Add("uncommon one-kana affix, left out");
                continue;
            }
            // A one-kana abbreviation (も "further" for もう, と "promoted pawn", ロ "Russia") reads
            // the particle or the piece of a longer word it is spelt like: のもとで became も
            // "further", と and で.
            if (sense.abbreviation && IsKana(headword) && headword.size() == 2) {
                report.Add("one-kana abbreviation, left out");
                continue;
            }
            if (tag == "int" && !common && IsKana(headword) && headword.size() <= 4) {
                report.Add("short uncommon kana interjection, left out");
                continue;
            }
            // An expression that is a string of particles or an auxiliary (とは, には, の度に): as
            // a noun it outbid the particles it is made of and took the kana before it with it
            // (ことは read こ "sea cucumber" + とは "with"); the analysis reads its particles itself.
            const auto senseTagged = [&sense](std::initializer_list<const char*> set) {
                return std::any_of(set.begin(), set.end(), [&sense](const char* t) {
                    return std::find(sense.tags.begin(), sense.tags.end(), t) != sense.tags.end();
                });
            };
            if (tag == "exp" && senseTagged({"prt", "aux", "aux-v", "aux-adj", "cop", "cop-da"})) {
                report.Add("expression of particles or an auxiliary, left out");
                continue;
            }
            // An expression spelt as a digit and kana (１から "from the beginning") is a number and a
            // particle in running text (1から10まで "from 1 to 10"), which the numeral reader reads.
            if (tag == "exp" && IsDigitAndKana(headword)) {
                report.Add("expression spelt as a digit and kana, left out");
                continue;
            }
            // A verb in kana that EDICT also calls an auxiliary (とく "get something done", the ておく
            // of speech; ちゃう): as a verb its stem read the とき of 使うときに and the とか of a list.
            if (std::string(it->second.englishClass) == "V" && senseTagged({"aux-v"}) && IsKana(headword)) {
                report.Add("auxiliary verb in kana, left out");
                continue;
            }
            if (tag == "conj" && !common && IsTeFormSpelling(headword)) {
                report.Add("uncommon conjunction spelt like a verb's te-form, left out");
                continue;
            }
            // すると "thereupon" and すれば "if so" are also する with と or ば, which is what they
            // are after a noun or a verb (変更すると "when it is changed"); as words they took that
            // place and the verb was lost. At the head of a sentence the parts still read "when ...".
            if ((tag == "conj" || tag == "exp") && IsSuruWithParticle(headword)) {
                report.Add("conjunction spelt like する and a particle, left out");
                continue;
            }
            if (tag == "pref" && !IsJoiningPrefix(headword)) {
                report.Add("prefix that mostly begins a compound, left out");
                continue;
            }
            const ClassMapping& m = it->second;
            const bool verb = std::string(m.englishClass) == "V";
            std::vector<std::string> translations;
            for (const std::string& gloss : sense.glosses) {
                const std::string plain = PlainGloss(gloss, verb || tag == "vs");
                if (plain.empty()) {
                    report.Add("gloss that is no plain English word or phrase, left out");
                    continue;
                }
                translations.push_back(plain);
                break;  // the first plain gloss of a sense is its translation
            }
            if (translations.empty())
                continue;
            // The kana of a word usually written in kana is a headword of its own, unless the line
            // calls that kana obsolete or irregular (海鼠 こ "sea cucumber" would read the こ of こと);
            // such a kana is no reading of the word either (湫 くて "wetland" read the くて of
            // しなくても).
            const bool auxiliarySense = senseTagged({"aux", "aux-v", "aux-adj"});
            std::vector<std::string> heads = {headword};
            // Nor is the kana of a rare line's slang sense a headword: running text spelling it means
            // common words (きてる "be popular" is the きて of 来る "come" and いる).
            const bool rareSlangKana = sense.slang && !common;
            if (rareSlangKana && sense.usuallyKana && !reading.empty())
                report.Add("kana of a rare line's slang sense, left out");
            if (sense.usuallyKana && !reading.empty() && !oddReading && !rareSlangKana)
                heads.push_back(reading);
            // A conjunction EDICT says is usually written in kana and whose kanji spelling is a
            // verb's te-form (従って "therefore", 依って): written in kanji, running text holds the
            // verb (指示に従ってください "follow the instructions"); the kana stays the word.
            const bool teFormKanji = tag == "conj" && sense.usuallyKana && IsTeFormSpelling(headword);
            for (const std::string& head : heads) {
                if (tag == "pref" && head != headword)
                    continue;
                if (tag == "conj" && IsNounWithParticle(head)) {
                    report.Add("conjunction that is a noun and a case particle, left out");
                    continue;
                }
                if (teFormKanji && head == headword) {
                    report.Add("kanji spelling of a kana conjunction that is a verb's te-form, left out");
                    continue;
                }
                LexEntry e;
                e.headword = head;
                e.prefix = tag == "pref";
                e.reading = head == headword && !IsKana(headword) && !e.prefix && !oddReading ? reading : std::string();
                e.wordClass = m.wordClass;
                e.conjType = m.conjType;
                // A verb of 来る's class written with kana くる (持ってくる "bring") conjugates the kana
                // (持ってきます); the class of 来る itself changes only what follows the kanji.
                const std::string kanaKuru = "\x82\xAD\x82\xE9";  // くる
                if (e.conjType == "K2" && head.size() >= kanaKuru.size() &&
                    head.compare(head.size() - kanaKuru.size(), kanaKuru.size(), kanaKuru) == 0)
                    e.conjType = "K3";
                e.englishClass = m.englishClass;
                e.translations = translations;
                if (senseTagged({"adj-no", "adj-na"}))
                    e.modifierGlosses.insert(translations.begin(), translations.end());
                if (senseTagged({"n-adv", "n-t"}))
                    e.adverbialGlosses.insert(translations.begin(), translations.end());
                // The priority mark is the line's main sense's: a verb's kana spelling only a later
                // sense is written in (会う "meet", in kana あう "have an accident") is no common
                // word, and as one its forms read those of ある (であっても "even if it is"). An
                // auxiliary sense is the common use of its kana (見る, in kana てみる "try").
                e.common = common && (head == headword || lineUsuallyKana || !verb || auxiliarySense);
                e.kanaUsual = lineUsuallyKana && head == headword && !IsKana(headword);
                e.specialist = lineSpecialist && !common;
                e.affix = std::any_of(sense.tags.begin(), sense.tags.end(), [](const std::string& t) {
                    return t == "suf" || t == "n-suf" || t == "n-pref";
                });
                if (tag == "ctr")
                    e.category = "CAT_JOSUSHI";  // the counter words numbers take
                if (verb || tag == "vs") {
                    // A noun that takes する and that EDICT does not call intransitive mostly takes
                    // an object with を (パッケージをインストールする): without the frame the object
                    // would read as an adjunct ("install with a package").
                    const auto tagged = [&](const char* t) {
                        return std::find(sense.tags.begin(), sense.tags.end(), t) != sense.tags.end();
                    };
                    const bool transitive = tagged("vt") || (tag == "vs" && !tagged("vi"));
                    e.frame = transitive ? "vt" : "vi";
                }
                if (tag == "vs") {
                    // A noun that takes する: the verb is written with it.
                    e.headword += kSuru;
                    if (!e.reading.empty())
                        e.reading += kSuru;
                } else if (e.conjType == "S1" && (e.headword.size() < 6 || e.headword.compare(e.headword.size() - 4, 4, kSuru) != 0)) {
                    report.Add("EDICT suru verb without する, left out");
                    continue;
                } else if (e.conjType == "D1") {
                    e.headword += kNa;
                    if (!e.reading.empty())
                        e.reading += kNa;
                }
                // 来る is as often written くる as in kanji (人がくる, メールがきた), yet it is no usually-kana
                // line, and through its reading a kana stem of one character is never read (できます
                // would be で + 着ます). Its kana is a word of its own: くる and くれ on the stem く and the
                // continuative き (きます, きた, きて) on a stem of its own, which the ending tables of this
                // class tell apart by the stem's kana. The irrealis こ stays out: before the passive れ
                // it took the place of the pronoun これ.
                const bool kanaKuruStems = e.conjType == "K2" && head == headword && !IsKana(headword) &&
                                           reading == kanaKuru && !oddReading;
                std::optional<LexEntry> kana;
                if (kanaKuruStems) {
                    kana = e;
                    kana->headword = kanaKuru;
                    kana->reading.clear();
                    kana->moreReadings = {"\x82\xAB\x82\xE9", "\x82\xB1\x82\xE9"};  // きる, こる: the stems き and こ
                    kana->kanaUsual = false;
                }
                AddEntry(made, std::move(e));
                if (kana)
                    AddEntry(made, std::move(*kana));
            }
        }
    }
    for (LexEntry& e : made) {
        if (e.englishClass == "N")
            std::stable_partition(e.translations.begin(), e.translations.end(),
                                  [&](const std::string& t) { return !gerundOfNoun(t); });
        e.costUnits = WordCostUnits(e);
        if (e.translations.size() > kMaxTranslations) {
            report.Add("translations beyond the first four of an entry, left out",
                       static_cast<std::int64_t>(e.translations.size() - kMaxTranslations));
            e.translations.resize(kMaxTranslations);
        }
        out.push_back(std::move(e));
    }
    return true;
}

bool ParseEnamdictLine(const std::string& line, LossReport& report, std::vector<LexEntry>& out)
{
    std::string headword, reading;
    std::vector<std::string> fields;
    if (!SplitFields(line, headword, reading, fields) || !IsWideText(headword) ||
        (!reading.empty() && !IsKana(reading)))
        return false;
    // Running text writes a name in kanji or katakana; a name with hiragana in it (この, 上の)
    // would read ordinary words, or a word and its particle, as a name.
    if (HasHiragana(headword)) {
        report.Add("name written in hiragana, left out");
        return true;
    }
    // A name spelt as an amount (百万円 Hyakuman'en) would read every such amount as the name; so
    // would one spelt 金 and numerals (金一 Kaneichi, 金五 Kingo), the way a contract writes a sum
    // (金一百万円 "the sum of one million yen").
    static const std::string kSumOf = "\x8B\xE0";  // 金
    if (IsKanjiAmount(headword) ||
        (headword.compare(0, kSumOf.size(), kSumOf) == 0 && IsKanjiAmount(headword.substr(kSumOf.size())))) {
        report.Add("name written as an amount in kanji numerals, left out");
        return true;
    }
    // ENAMDICT fields are "(s) Tanaka": the kind stands before the romanised name.
    for (const std::string& raw : fields) {
        std::string field = Trim(raw);
        if (field.size() < 4 || field[0] != '(')
            continue;
        const std::size_t close = field.find(')');
        if (close == std::string::npos)
            continue;
        const std::string kinds = field.substr(1, close - 1);
        const std::string name = Trim(field.substr(close + 1));
        std::vector<std::string> tags;
        if (!IsAllTags(kinds, tags) || name.empty())
            continue;
        std::string category;
        bool place = false;
        for (const std::string& t : tags) {
            if (t == "s" || t == "surname")
                category = "CAT_SEI";
            else if ((t == "g" || t == "m" || t == "f" || t == "given" || t == "masc" || t == "fem") && category.empty())
                category = "CAT_MEI";
            else if (t == "p" || t == "st" || t == "place" || t == "station")
                place = true;
        }
        const std::string plain = PlainGloss(name, false);
        if (plain.empty()) {
            report.Add("name whose romanisation is no plain word, left out");
            continue;
        }
        LexEntry e;
        e.headword = headword;
        e.translations = {plain};
        if (!category.empty()) {
            e.wordClass = "LOCT";
            e.category = category;
        } else if (place) {
            e.wordClass = "N";
            e.englishClass = "N";
        } else {
            report.Add("ENAMDICT name of another kind (" + kinds + "), left out");
            continue;
        }
        out.push_back(std::move(e));
    }
    return true;
}

namespace {

// The class group and codes of a translation: a personal pronoun is a pronoun (I) and a
// capitalised word of letters a proper noun (PN), which take no article; a noun the list names carries its
// "/UC/" or "/PL/"; an adjective is attributive ("/ATTR/"), as Japanese puts it before its noun.
// The codes of a counting adjective ("many"): the noun it stands before is plural (singular after one
// that counts one by one) and takes no article beside it ("many people", not "the many people");
// nothing for another adjective.
std::string CountingCode(const std::string& translation, const NounCodes* nounCodes)
{
    const auto found = nounCodes != nullptr ? nounCodes->find(translation) : NounCodes::const_iterator{};
    if (nounCodes == nullptr || found == nounCodes->end())
        return {};
    return found->second == "NUM" ? "plural/NODEF/NOINDEF/"
                                  : found->second == "NUM1" ? "singular/NODEF/NOINDEF/" : std::string();
}

// Demonstratives and quantifiers before a noun (この "this", 各 "each") are determiners: the noun
// takes no article beside them ("this page", not "a this page").
bool IsDeterminer(const std::string& translation)
{
    static const std::set<std::string> kDeterminers = {"the",     "this", "that", "these", "those", "which",
                                                       "each",    "every", "another", "some", "any", "no"};
    return kDeterminers.count(translation) != 0;
}

std::string TranslationClass(const LexEntry& e, const std::string& translation, const NounCodes* nounCodes,
                             const EnglishVerbs* words)
{
    static const std::set<std::string> kPronouns = {"I", "you", "he", "she", "it", "we", "they"};
    if (e.englishClass == "A" && e.conjType.empty() && IsDeterminer(translation))
        return "(DM)";
    // So is a prefix that points at its noun (本 "this": 本文書 "this document"); one that counts
    // (各 "each") is a counting word.
    static const std::set<std::string> kDemonstratives = {"this", "that", "these", "those"};
    if (e.prefix && kDemonstratives.count(translation) != 0)
        return "(DM)";
    if (e.englishClass == "A")
        return "(A)/ATTR/" + CountingCode(translation, nounCodes);
    if (e.englishClass != "N")
        return "(" + e.englishClass + ")";
    if (kPronouns.count(translation) != 0)
        return "(I)";
    // Demonstrative, indefinite and reflexive pronouns (これ "this", 何か "something", 自分 "myself")
    // take no article; nor does "one" standing for one of several (クライアントの一つ "one of the
    // clients", not "the one of the clients").
    static const std::set<std::string> kBarePronouns = {
        "this",    "that",     "these",   "those",  "here",   "there",  "something", "anything",
        "nothing", "everything", "someone", "anyone", "everyone", "this one", "that one", "myself",
        "yourself", "himself", "herself",  "itself", "oneself", "ourselves", "yourselves", "themselves", "one"};
    if (kBarePronouns.count(translation) != 0)
        return "(N)/NODEF/NOINDEF/";
    // A noun's adverbial gloss that is an English adverb in -ly (最近 "recently", 一部 "partly") is no
    // noun group either: said bare before a verb it takes no article ("was recently updated").
    if (words != nullptr && e.adverbialGlosses.count(translation) != 0 && translation.size() > 4 &&
        translation.ends_with("ly") && translation.find(' ') == std::string::npos && words->nouns.count(translation) == 0)
        return "(N)/NODEF/NOINDEF/";
    // A gloss that begins with a preposition (自分で "by myself", 其の上 "in addition") is no noun
    // group, and no article goes before it ("compile it by myself", not "a by myself").
    static const std::set<std::string> kLeadingPrepositions = {"by", "in", "on", "at", "for", "from", "with",
                                                               "without", "to", "into", "under", "after", "before"};
    const std::size_t firstBlank = translation.find(' ');
    if (firstBlank != std::string::npos && kLeadingPrepositions.count(translation.substr(0, firstBlank)) != 0)
        return "(N)/NODEF/NOINDEF/";
    // A name may be of several capitalised words ("Party A", a contract's 甲).
    const auto capitalisedWord = [](const std::string& word) {
        return !word.empty() && std::isupper(static_cast<unsigned char>(word[0])) != 0 &&
               std::all_of(word.begin(), word.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
    };
    bool name = !translation.empty();
    for (std::size_t start = 0; name && start <= translation.size();) {
        const std::size_t blank = translation.find(' ', start);
        name = capitalisedWord(translation.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        start = blank == std::string::npos ? translation.size() + 1 : blank + 1;
    }
    if (name)
        return "(PN)";
    if (nounCodes == nullptr)
        return "(N)";
    const auto found = nounCodes->find(translation);
    // A counting word ("three", "several") counts more than one, so the noun it stands before is
    // plural (PL); it has no plural of its own ("threes": UC keeps its form) and no article of its
    // own ("the three files" would point at files already named). One that counts one by one
    // ("each") keeps the noun singular.
    if (found != nounCodes->end() && found->second == "NUM")
        return "(N)/PL/UC/NODEF/NOINDEF/";
    if (found != nounCodes->end() && found->second == "NUM1")
        return "(N)/SL/NODEF/NOINDEF/";
    // The adjective EDICT gives as the gloss of a noun that takes の (特定 "specific", 次 "next"):
    // said before the noun it modifies (特定のファイル "a specific file", not "the file of the
    // specific").
    if (found != nounCodes->end() && found->second == "ADJ")
        return "(A)/ATTR/";
    // One that points at a thing (次 "next", 以下 "following") takes "the", before its noun and alone
    // (次を試して下さい "try the following", not "a next").
    if (found != nounCodes->end() && found->second == "ADJDEF")
        return "(A)/ATTR/DEF/NOINDEF/";
    // One that counts (ほとんど "most"): its noun is plural and takes no article beside it ("most
    // users"), as after a counting adjective.
    if (found != nounCodes->end() && found->second == "ADJNUM")
        return "(A)/ATTR/plural/NODEF/NOINDEF/";
    // A limit (以上 "or more", 以下 "or less") follows the quantity it limits, as it follows a noun.
    if (found != nounCodes->end() && found->second == "LIMIT")
        return "(N)/npost/";
    // A preposition EDICT gives as a noun's gloss (以外 "other than", "except") is said as it stands,
    // before the noun the word is said of ("bugs other than wishlist"), never after "a".
    if (found != nounCodes->end() && found->second == "PREP")
        return "(N)/PREP/NOINDEF/";
    // A noun that takes の like an adjective, glossed with a word English has as an adjective (専用
    // "dedicated", 公式 "official", 既存 "existing"), stays a noun but carries the attributive
    // usage: modifying a noun with の it is that adjective before it ("a dedicated version", not "the
    // version of the dedicated"); as a noun of its own (公式の代わり) it keeps its place. So does a
    // noun glossed with a word English has only as an adjective (オンライン "online"), unless EDICT
    // makes it a noun of time (以前 "ago"). A determiner ("another") is none of these.
    const bool onlyAdjective = words != nullptr && words->nouns.count(translation) == 0 &&
                               e.adverbialGlosses.count(translation) == 0;
    if (found == nounCodes->end() && words != nullptr && words->adjectives.count(translation) != 0 &&
        !IsDeterminer(translation) && (e.modifierGlosses.count(translation) != 0 || onlyAdjective))
        return "(N)/ATTR/";
    if (found != nounCodes->end())
        return "(N)/" + found->second + "/";
    // A noun of several words whose last, its head, is a mass noun is one too ("confidential
    // information"), unless "of" puts the head before it. (A plural-only head is left alone: the
    // generator would inflect the whole phrase's last word again.)
    const std::size_t lastBlank = translation.rfind(' ');
    if (lastBlank == std::string::npos || translation.find(" of ") != std::string::npos)
        return "(N)";
    // A noun of several words that a counting word begins counts more than one (３人 "three people",
    // ２人 "two persons"): it is plural as it stands, and takes no "a".
    const auto counting = nounCodes->find(translation.substr(0, translation.find(' ')));
    if (counting != nounCodes->end() && counting->second == "NUM")
        return "(N)/PL/";
    // One that "one" begins counts a single one (一ヶ月 "one month", 一年 "one year"): the number
    // stands where "a" would ("take one month", not "a one month").
    if (translation.starts_with("one "))
        return "(N)/NOINDEF/";
    // One that "each" or "every" begins (各行 "each line") takes no article at all; nor does one
    // whose gloss brings its own "the" (最良 "the best", 真面 "the front").
    if (translation.starts_with("each ") || translation.starts_with("every ") || translation.starts_with("the "))
        return "(N)/NODEF/NOINDEF/";
    // One that "another" begins (他人 "another person") has its determiner in it: "to another
    // person", never "the another person".
    if (translation.starts_with("another "))
        return "(N)/NODEF/NOINDEF/";
    const auto head = nounCodes->find(translation.substr(lastBlank + 1));
    return head != nounCodes->end() && head->second == "UC" ? "(N)/UC/" : "(N)";
}

}  // namespace

namespace {

// Prepositions a verb's gloss may end in; the object follows them.
bool IsFramePreposition(const std::string& word)
{
    static const std::set<std::string> kPrepositions = {"at", "to", "for", "with", "on", "in", "about", "into",
                                                        "from", "of", "over", "after", "upon", "onto"};
    return kPrepositions.count(word) != 0;
}

// Whether a verb's gloss ends in a preposition its object follows ("rely on", "be based on"; a
// gloss "be" alone before one is not).
bool EndsInFramePreposition(const std::string& t)
{
    const std::size_t blank = t.rfind(' ');
    const bool be = t.size() > 3 && t.compare(0, 3, "be ") == 0;
    return blank != std::string::npos && IsFramePreposition(t.substr(blank + 1)) && (!be || blank > 3);
}

std::string Quoted(const std::string& t)
{
    const bool oneWord = t.find_first_of(" '.") == std::string::npos;
    return oneWord ? t : "\"" + t + "\"";
}

// The frame of an intransitive verb whose gloss ends in a preposition ("rely on", 頼る): what the
// preposition takes is the verb's に phrase (友達に頼る "rely on a friend"), its case 2. Read as an
// adjunct, the phrase took the particle's own preposition after the gloss's ("rely on to a friend").
constexpr const char* kFrameWithNi = "vi-ni";
// A transitive verb whose object is marked with に and said directly in English (以下に注意する "note
// the following").
constexpr const char* kFrameNiObject = "vt-ni";

// Whether the frame has an object that the English verb takes directly: the を of "vt", or the
// に of "vt-ni" (以下に注意する "note the following").
bool TakesObject(const std::string& frame)
{
    return frame == "vt" || frame == kFrameNiObject;
}

// Whether an intransitive verb's gloss ends in a preposition that takes what に marks ("rely on",
// "get used to", "be cut out for"). "in" ends phrasal verbs as often ("log in", "get in"), whose
// に phrase keeps its own "to"; "of" and "from" take what other particles mark (から成る "consist of");
// "into" is what 化す "change into" says of the noun it is written after (パッケージ化 "changed into a
// package"), which fills no に slot.
bool EndsInPrepositionOfNi(const std::string& t)
{
    static const std::set<std::string> kPrepositions = {"to", "on", "at", "for", "with", "onto", "upon"};
    return EndsInFramePreposition(t) && kPrepositions.count(t.substr(t.rfind(' ') + 1)) != 0;
}

// A verb translation with its frame's case numbers: "1 read(V) 2", "1 look(V) (at(P) 2)", "1 go(V)".
// A gloss "be helpful" is the verb "be" and its complement: "1 be(V) helpful(A)", so that "be" agrees
// with the subject and takes the tense ("is helpful", not "be helpfuls").
std::string FramedVerb(const std::string& frame, const std::string& t, const EnglishVerbs* verbs)
{
    const bool be = t.size() > 3 && t.compare(0, 3, "be ") == 0;
    const auto verb = [be](const std::string& words) {
        return be ? "be(V) " + Quoted(words.substr(3)) + "(A)" : Quoted(words) + "(V)";
    };
    // "raise one's hand": the possessive is the subject's ("I raise my hand"), which clause
    // generation finds from the code ones1 on the noun.
    if (const std::size_t ones = t.find(" one's "); !be && ones != std::string::npos && ones > 0 &&
                                                    t.find(" one's ", ones + 1) == std::string::npos) {
        const std::string noun = t.substr(ones + 7);
        if (!noun.empty() && noun.find('\'') == std::string::npos)
            return "1 " + verb(t.substr(0, ones)) + " " + Quoted(noun) + "(N)/ones1/" +
                   (TakesObject(frame) ? " 2" : frame == kFrameWithNi ? " (to(P) 2)" : "");
    }
    const std::size_t blank = t.rfind(' ');
    if ((TakesObject(frame) || frame == kFrameWithNi) && EndsInFramePreposition(t))
        return "1 " + verb(t.substr(0, blank)) + " (" + t.substr(blank + 1) + "(P) 2)";
    // A gloss of the same verb without a preposition says its に phrase as the particle would.
    if (frame == kFrameWithNi)
        return "1 " + verb(t) + " (to(P) 2)";
    if (!TakesObject(frame))
        return "1 " + verb(t);
    // A clause in the object slot takes the form the verb asks for ("consider changing"); the
    // generation keeps a plain noun object as it is.
    if (verbs != nullptr && !be)
        if (const auto form = verbs->complementForms.find(t); form != verbs->complementForms.end())
            return "1 " + verb(t) + " 2/" + form->second + "/";
    return "1 " + verb(t) + " 2";
}

// The Japanese side of a frame: the subject's が, for "vt" the object's を, for "vt-ni" its に, all
// optional.
// The pattern line of a frame; feature, when not empty, is the word's own semantic feature.
std::string FramePattern(const std::string& frame, const std::string& feature)
{
    const std::string ga = "\x82\xAA";
    const std::string wo = "\x82\xF0";
    // Both cases are optional: EDICT does not say that a sentence must spell either, and a frame
    // that demanded them would turn the analysis away from readings that leave one out.
    // The object slot takes an embedded question as well (ファイルが存在するか確認する "check whether
    // the file exists"): the clause before か fills it as an object would.
    const std::string ka = "\x82\xA9";
    const std::string own = feature.empty() ? std::string() : " $/" + feature + "/";
    if (frame == kFrameWithNi || frame == kFrameNiObject)
        return "\n+(1" + ga + " 2" + std::string("\x82\xC9") + ")" + own + "\n";  // に
    return frame == "vt" ? "\n+(1" + ga + " 2" + wo + "," + ka + ")" + own + "\n" : "\n+(1" + ga + ")" + own + "\n";
}

}  // namespace

std::string VerbOfNoun(const std::string& noun, const EnglishVerbs& english)
{
    const std::set<std::string>& verbs = english.lemmas;
    if (noun.empty() || verbs.count(noun) != 0)
        return {};
    // A phrase led by a gerund ("regarding as important", "taking part in") is its verb with the
    // rest: the generator conjugates a verb phrase's first word, so "regarding" would stay as it
    // stands and the last word take the ending ("regarding as importants"). A phrase led by
    // another noun ("installation of") stays the noun.
    if (const std::size_t blank = noun.find(' '); blank != std::string::npos) {
        const std::string first = noun.substr(0, blank);
        if (!first.ends_with("ing"))
            return {};
        const std::string verb = VerbOfNoun(first, english);
        return verb.empty() ? std::string() : verb + noun.substr(blank);
    }
    // Endings of nouns made from verbs, longest first, each with what replaces it in the verb; the
    // first verb the list knows is taken. "-ate" goes first: where the stem alone is a verb too it is
    // another one (cooperation "cooperate", not "cooper"; donation "donate", not "don").
    static const std::vector<std::pair<std::string, std::vector<std::string>>> kEndings = {
        {"ication", {"y", "icate"}},
        {"ation", {"ate", "", "e"}},
        {"ition", {"e", "it"}},
        {"ution", {"ute", "ve"}},
        {"ction", {"ct", "ce"}},
        {"ption", {"pt", "be"}},
        {"tion", {"te", "t"}},
        {"ssion", {"ss", "t"}},
        {"nsion", {"nd"}},
        {"rsion", {"rt"}},
        {"sion", {"de", "d"}},
        {"ment", {"", "e"}},
        {"ance", {"", "e"}},
        {"ence", {"", "e"}},
        {"ure", {"", "e"}},
        {"al", {"e", ""}},
        {"ing", {"", "e"}},
    };
    for (const auto& [ending, replacements] : kEndings) {
        if (noun.size() <= ending.size() + 2 || noun.compare(noun.size() - ending.size(), ending.size(), ending) != 0)
            continue;
        const std::string stem = noun.substr(0, noun.size() - ending.size());
        for (const std::string& r : replacements)
            if (verbs.count(stem + r) != 0)
                return stem + r;
        // A gerund doubles the verb's last consonant ("running", "setting").
        if (ending == "ing" && stem.size() >= 2 && stem.back() == stem[stem.size() - 2] &&
            verbs.count(stem.substr(0, stem.size() - 1)) != 0)
            return stem.substr(0, stem.size() - 1);
    }
    // A noun no ending rule reaches ("marriage" marry, "analysis" analyze, "apology" apologize).
    if (const auto derived = english.ofNoun.find(noun); derived != english.ofNoun.end())
        return derived->second;
    return {};
}

std::string AdjectiveOfNoun(const std::string& noun, const EnglishVerbs& words)
{
    if (noun.empty() || words.adjectives.count(noun) != 0)
        return {};
    // Endings of nouns made from adjectives, each with what replaces it in the adjective; the first
    // adjective the list knows is taken. The thesaurus links few of these ("safety" has no link to
    // "safe").
    static const std::vector<std::pair<std::string, std::vector<std::string>>> kEndings = {
        {"bility", {"ble"}}, {"ity", {"e", "", "ary", "ous"}}, {"ness", {""}}, {"ance", {"ant"}},
        {"ence", {"ent"}},   {"ancy", {"ant"}},                {"ency", {"ent"}}, {"cy", {"te", "t"}},
        {"ty", {"", "e"}},   {"dom", {""}},
    };
    for (const auto& [ending, replacements] : kEndings) {
        if (noun.size() <= ending.size() + 2 || !noun.ends_with(ending))
            continue;
        const std::string stem = noun.substr(0, noun.size() - ending.size());
        for (const std::string& r : replacements)
            if (words.adjectives.count(stem + r) != 0)
                return stem + r;
    }
    const auto derived = words.adjectiveOfNoun.find(noun);
    return derived == words.adjectiveOfNoun.end() ? std::string() : derived->second;
}

namespace {

// Whether two-byte text (IsWideText) is all kanji, katakana and the marks ー and 々: a word's own
// spelling, where hiragana would be an ending or a particle joined to it.
bool IsKanjiOrKatakana(const std::string& sjis)
{
    if (sjis.empty() || sjis.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < sjis.size(); i += 2) {
        const unsigned code = (static_cast<unsigned char>(sjis[i]) << 8) | static_cast<unsigned char>(sjis[i + 1]);
        const bool kanji = code >= 0x889F;
        const bool katakana = code >= 0x8340 && code <= 0x8396;
        if (!kanji && !katakana && code != 0x815B && code != 0x8158)
            return false;
    }
    return true;
}

// Whether an English gloss is a verb or a noun made from one ("build", "redistribution").
bool GivesVerb(const std::string& gloss, const EnglishVerbs& verbs)
{
    std::string lemma = gloss;
    std::replace(lemma.begin(), lemma.end(), ' ', '_');
    return verbs.lemmas.count(lemma) != 0 || !VerbOfNoun(gloss, verbs).empty();
}

}  // namespace

void AddSuruVerbsOfNouns(std::vector<LexEntry>& entries, const std::set<std::string>& suruNouns,
                         const EnglishVerbs& verbs, LossReport& report)
{
    static const std::string kSu = "\x82\xB7";  // す
    std::set<std::string> verbHeads;
    for (const LexEntry& e : entries)
        if (e.wordClass == "V")
            verbHeads.insert(e.headword);
    std::vector<LexEntry> added;
    for (const LexEntry& e : entries) {
        if (e.wordClass != "N" || !e.conjType.empty() || !e.category.empty() || e.prefix || e.affix ||
            e.headword.size() < 4 || !IsKanjiOrKatakana(e.headword) || e.translations.empty() ||
            verbHeads.count(e.headword + kSuru) != 0 || verbHeads.count(e.headword + kSu) != 0)
            continue;
        // 再配布: the prefix and a noun that takes する, which the prefix leaves an act.
        const bool prefixedAct = IsJoiningPrefix(e.headword.substr(0, 2)) && verbHeads.count(e.headword.substr(2) + kSuru) != 0;
        // A loanword's first gloss is the English word it comes from: a verb there is a verb here.
        const bool verbLoanword = !KatakanaCodes(e.headword).empty() && GivesVerb(e.translations.front(), verbs);
        if (suruNouns.count(e.headword) == 0 && !prefixedAct && !verbLoanword)
            continue;
        LexEntry verb = e;
        std::erase_if(verb.translations, [&verbs](const std::string& t) { return !GivesVerb(t, verbs); });
        if (verb.translations.empty())
            continue;
        verb.headword += kSuru;
        if (!verb.reading.empty())
            verb.reading += kSuru;
        for (std::string& reading : verb.moreReadings)
            reading += kSuru;
        verb.wordClass = "V";
        verb.conjType = "S2";
        verb.englishClass = "V";
        verb.frame = "vt";
        verb.modifierGlosses.clear();
        verb.adverbialGlosses.clear();
        verb.adjectiveStem = false;
        verb.feature.clear();
        verb.costUnits = WordCostUnits(verb);
        added.push_back(std::move(verb));
        report.Add("verb with する of a noun EDICT gives no such verb, added");
    }
    entries.insert(entries.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
}

bool ReadEnglishWords(const std::string& wordnet, EnglishVerbs& words, std::string& error)
{
    const auto open = [&](const char* name, std::ifstream& file) {
        file.open(wordnet + "/" + name, std::ios::binary);
        if (!file)
            error = "cannot read " + wordnet + "/" + name;
        return static_cast<bool>(file);
    };
    std::ifstream verbIndex, adjectiveIndex, nounIndex, nounData, verbData, adjectiveData;
    if (!open("index.verb", verbIndex) || !open("index.adj", adjectiveIndex) || !open("index.noun", nounIndex) ||
        !open("data.noun", nounData) || !open("data.verb", verbData) || !open("data.adj", adjectiveData))
        return false;
    for (std::string& noun : ReadWordNetIndex(nounIndex))
        words.nouns.insert(std::move(noun));
    for (std::string& verb : ReadWordNetIndex(verbIndex))
        words.lemmas.insert(std::move(verb));
    for (std::string& adjective : ReadWordNetIndex(adjectiveIndex))
        words.adjectives.insert(std::move(adjective));
    words.ofNoun = ReadWordNetNounVerbs(nounData, verbData);
    nounData.clear();
    nounData.seekg(0);
    words.adjectiveOfNoun = ReadWordNetNounAdjectives(nounData, adjectiveData);
    return true;
}

void MarkAdjectiveStemNouns(std::vector<LexEntry>& entries)
{
    std::set<std::string> stems;
    for (const LexEntry& e : entries)
        if (e.conjType == "D1" && e.headword.size() > kNa.size() && e.headword.ends_with(kNa))
            stems.insert(e.headword.substr(0, e.headword.size() - kNa.size()));
    for (LexEntry& e : entries)
        e.adjectiveStem = e.wordClass == "N" && e.conjType.empty() && stems.count(e.headword) != 0;
}

std::string EntrySource(const LexEntry& e, const NounCodes* nounCodes, const EnglishVerbs* verbs)
{
    std::string s = "*" + e.headword + "(" + e.wordClass;
    // The mark of the word's own class (its subject's person) goes with the class, before the
    // conjugation type.
    if (e.writerSubject && e.wordClass == "V")
        s += "/\x82\x68\x8E\xE5\x8C\xEA";  // Ｉ主語
    if (!e.conjType.empty())
        s += "," + e.conjType;
    // The bare stem of an adjective made with ない (必要ない, 仕方ない) is a na-adjective with its
    // attributive な: before a noun it is that word (必要なファイル "necessary file"), never the
    // adjective cut short, so the stem may not stand before a content word.
    static const std::string kNai = "\x82\xC8\x82\xA2";
    if (e.conjType == "A1" && e.headword.size() > kNai.size() &&
        e.headword.compare(e.headword.size() - kNai.size(), kNai.size(), kNai) == 0)
        s += "/\x8C\xEA\x8A\xB2\x8B\xD6\x8E\x7E";  // 語幹禁止
    s += ")";
    // A noun spelt as a な-adjective's stem never takes the copula: 必要なので is "because it is
    // needed", not "because it is a need".
    if (e.adjectiveStem && e.wordClass == "N" && e.conjType.empty() && !e.prefix)
        s += " [,NNI]";
    if (!e.reading.empty())
        s += "|" + e.reading;
    for (const std::string& r : e.moreReadings)
        s += "|" + r;
    const bool framed = !e.frame.empty() && e.englishClass == "V";
    const std::string frame = framed && e.frame == "vi" && !e.translations.empty() &&
                                      EndsInPrepositionOfNi(e.translations.front())
                                  ? kFrameWithNi
                                  : e.frame;
    if (framed)
        s += FramePattern(frame, e.feature);
    // A conjugating adjective is a predicate too (山が高い "the mountain is high"): its subject is
    // case 1 and "be" carries tense and agreement. The adjective stays the translation's head word,
    // so the attributive use (高い山) still reads "high" alone.
    const bool adjectiveFramed =
        e.englishClass == "A" && !e.conjType.empty() && e.category.empty() && !e.translations.empty() &&
        std::all_of(e.translations.begin(), e.translations.end(),
                    [&](const std::string& t) { return TranslationClass(e, t, nounCodes, verbs).starts_with("(A)/ATTR/"); });
    if (adjectiveFramed)
        s += FramePattern("adj", e.feature);
    std::vector<std::string> translations = e.translations;
    // A verb's glosses that give an English verb go first: a noun phrase no verb is made from
    // (設定 "options setting") would be conjugated at its last word ("is options settinged").
    if (framed && verbs != nullptr) {
        const auto makesVerb = [verbs](const std::string& t) {
            const std::string head = t.substr(0, t.find(' '));
            return verbs->lemmas.count(head) != 0 || !VerbOfNoun(t, *verbs).empty();
        };
        std::stable_partition(translations.begin(), translations.end(), makesVerb);
    }
    // A noun whose main sense is a counting word (三つ "three", 複数 "multiple") is a number: before a
    // noun with の it goes before it as its count (三つのファイル "three files"), not after it with "of".
    const auto code = nounCodes != nullptr && !e.translations.empty() ? nounCodes->find(e.translations.front())
                                                                       : NounCodes::const_iterator{};
    const bool counting = e.englishClass == "N" && e.category.empty() && !framed && nounCodes != nullptr &&
                          !e.translations.empty() && code != nounCodes->end() &&
                          (code->second == "NUM" || code->second == "NUM1");
    // The word's own semantic feature goes with the codes of the word itself, where its frame has
    // not taken it.
    const std::string feature = framed || adjectiveFramed || e.feature.empty() ? std::string() : e.feature + "/";
    // A prefix joins the noun after it (非フリー "non-free", 各 "each"); before a particle the text
    // holds the noun of the same spelling.
    if (e.prefix)
        s += std::string(" [NN,NW]\n+$/\x90\xDA\x93\xAA\x8E\xAB/") + (counting ? "NUM/" : "") + feature;  // 接頭辞
    else if (counting || !feature.empty())
        s += "\n+$/" + std::string(counting ? "NUM/" : "") + feature;
    bool first = true;
    for (const std::string& t : translations) {
        if (adjectiveFramed) {
            // A な-adjective glossed with its noun is the adjective: この装置は安全です "is safe",
            // not "is safety".
            const std::string adjective =
                verbs != nullptr && e.conjType == "D1" ? AdjectiveOfNoun(t, *verbs) : std::string();
            s += (first ? "= 1 be(V) " : "\n= 1 be(V) ") + Quoted(adjective.empty() ? t : adjective) + "(A)/ATTR/" +
                 CountingCode(t, nounCodes);
            first = false;
            continue;
        }
        if (framed) {
            const std::string verb = verbs != nullptr ? VerbOfNoun(t, *verbs) : std::string();
            s += (first ? "= " : "\n= ") + FramedVerb(frame, verb.empty() ? t : verb, verbs);
            first = false;
            continue;
        }
        s += first ? " = " : "\n= ";
        first = false;
        // A prefix that ends in a hyphen (non-, re-) is written against the word after it.
        s += Quoted(e.prefix && t.ends_with('-') ? t + "@" : t);
        if (!e.category.empty())
            s += "/" + e.category + "/";
        else
            s += TranslationClass(e, t, nounCodes, verbs);
    }
    return s + "\n";
}

bool ReadComplementForms(std::istream& in, std::map<std::string, std::string>& forms, std::string& error)
{
    std::string line;
    for (int number = 0; NextDataLine(in, line, number);) {
        const std::size_t tab = line.find('\t');
        const std::string form = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        if (form != "to" && form != "ing" && form != "subj-from-ing") {
            error = "line " + std::to_string(number) + ": not a verb, a tab and to, ing or subj-from-ing";
            return false;
        }
        forms[line.substr(0, tab)] = form;
    }
    return true;
}

bool ReadWordFeatures(std::istream& in, WordFeatures& features, std::string& error)
{
    std::string line;
    for (int number = 0; NextDataLine(in, line, number);) {
        const std::size_t first = line.find('\t');
        const std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        const std::string wordClass = second == std::string::npos ? std::string() : line.substr(first + 1, second - first - 1);
        const std::string feature = second == std::string::npos ? std::string() : line.substr(second + 1);
        std::string headword;
        const bool symbol = !feature.empty() && std::all_of(feature.begin(), feature.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
        if ((wordClass != "N" && wordClass != "V" && wordClass != "D") || !symbol ||
            !Utf8ToSjis(line.substr(0, first), headword) || headword.empty()) {
            error = "line " + std::to_string(number) + ": not a headword, a tab, N, V or D, a tab and a feature";
            return false;
        }
        features[{headword, wordClass}] = feature;
    }
    return true;
}

void ApplyWordFeatures(std::vector<LexEntry>& entries, const WordFeatures& features)
{
    for (LexEntry& e : entries)
        if (const auto found = features.find({e.headword, e.wordClass}); found != features.end())
            e.feature = found->second;
}

bool ReadVerbList(std::istream& in, std::set<std::string>& heads, std::string& error)
{
    std::string line;
    for (int number = 0; NextDataLine(in, line, number);) {
        std::string sjis;
        if (!Utf8ToSjis(line, sjis) || line.find_first_of(" \t") != std::string::npos) {
            error = "line " + std::to_string(number) + ": not one verb";
            return false;
        }
        heads.insert(sjis);
    }
    return true;
}

void ApplyNiObjectFrames(std::vector<LexEntry>& entries, const std::set<std::string>& heads)
{
    for (LexEntry& e : entries)
        if (e.frame == "vt" && heads.count(e.headword) != 0)
            e.frame = kFrameNiObject;
}

bool ReadNounCodes(std::istream& in, NounCodes& codes, std::string& error)
{
    std::string line;
    for (int number = 0; NextDataLine(in, line, number);) {
        const std::size_t tab = line.find('\t');
        const std::string code = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        static const std::set<std::string> kCodes = {"UC",     "PL",     "INDEF", "NUM",  "NUM1", "ADJ",
                                                     "ADJNUM", "ADJDEF", "LIMIT", "PREP", "that"};
        if (kCodes.count(code) == 0) {
            error = "noun-codes.txt line " + std::to_string(number) +
                    ": not a word, a tab and UC, PL, INDEF, NUM, NUM1, ADJ, ADJNUM, ADJDEF, LIMIT, PREP or that";
            return false;
        }
        codes[line.substr(0, tab)] = code;
    }
    return true;
}
