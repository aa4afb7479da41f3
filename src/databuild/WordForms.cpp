#include "WordForms.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <sstream>

namespace {

struct Rule {
    int strip;
    const char* suffix;
};

// The inflection rule sets that the English generation reads; their order and sizes are part of
// the word-form dictionary's format. Rule 0 keeps the word; the last rule of a set is empty.
const std::vector<Rule> kPastRules = {
    {0, ""}, {0, "ed"}, {0, "d"}, {1, "ied"}, {0, "$ed"}, {0, "ked"}, {1, ""}, {2, "ad"}, {2, "ade"}, {2, "ain"},
    {2, "de"}, {2, "am"}, {3, "ame"}, {2, "an"}, {3, "ang"}, {3, "ank"}, {2, "at"}, {3, "ate"}, {4, "aught"},
    {3, "ave"}, {2, "aw"}, {2, "ay"}, {2, "cken"}, {1, "d"}, {2, "d"}, {0, "den"}, {1, "den"}, {1, "ed"},
    {3, "eld"}, {3, "ell"}, {1, "ew"}, {2, "ew"}, {3, "ft"}, {1, "id"}, {2, "ight"}, {1, "in"}, {2, "lt"},
    {3, "od"}, {3, "odden"}, {3, "ode"}, {3, "oke"}, {3, "oken"}, {3, "old"}, {3, "ole"}, {3, "olen"},
    {3, "ollen"}, {3, "olten"}, {3, "omb"}, {2, "on"}, {3, "one"}, {3, "onk"}, {3, "onken"}, {3, "ook"},
    {3, "ore"}, {3, "orn"}, {3, "orne"}, {3, "ose"}, {2, "ot"}, {3, "ote"}, {2, "otten"}, {1, "ought"},
    {2, "ought"}, {3, "ought"}, {4, "ought"}, {2, "ould"}, {3, "ound"}, {3, "ove"}, {4, "ove"}, {4, "oven"},
    {1, "own"}, {4, "oze"}, {4, "ozen"}, {2, "pt"}, {3, "rought"}, {3, "se"}, {3, "sen"}, {0, "t"}, {1, "t"},
    {2, "t"}, {3, "t"}, {1, "ten"}, {3, "uck"}, {2, "ug"}, {3, "ught"}, {2, "um"}, {2, "un"}, {3, "ung"},
    {3, "unk"}, {3, "unken"}, {2, "was"}, {2, "went"}, {3, "were"}, {3, "unken"}, {1, "$en"}, {4, "ouldn't"},
    {2, "d"}, {4, "idn't"}, {3, "ood"}, {0, "ne"}, {0, "n"}, {0, "en"}, {3, "ould"}, {5, "ouldn't"}, {0, ""}};
const std::vector<Rule> kIngRules = {{0, ""}, {0, "ing"}, {1, "ing"}, {2, "ying"}, {0, "$ing"}, {0, "king"}, {0, ""}};
const std::vector<Rule> kComparativeRules = {{0, ""},      {0, "er"},     {0, "r"},       {1, "ier"},   {0, "$er"},
                                             {3, "ore"},   {5, "ess"},    {4, "better"},  {3, "worse"}, {0, "ther"},
                                             {2, "urther"}, {1, "ter"},   {3, "elder"},   {0, ""}};
const std::vector<Rule> kSuperlativeRules = {{0, ""},      {0, "est"},     {0, "st"},     {1, "iest"},  {0, "$est"},
                                             {3, "ost"},   {5, "east"},    {4, "best"},   {3, "worst"}, {0, "thest"},
                                             {2, "urthest"}, {2, "st"},    {3, "eldest"}, {0, ""}};
const std::vector<Rule> kThirdRules = {
    {0, ""},   {0, "es"},  {0, "s"},  {1, "ies"}, {0, "$es"}, {0, "'s"}, {0, "e"},  {0, "en"}, {0, "ren"}, {0, "ta"},
    {0, "x"},  {1, "ces"}, {1, "i"},  {1, "ves"}, {2, "a"},   {2, "en"}, {2, "era"}, {2, "es"}, {2, "i"},  {2, "ina"},
    {2, "s"},  {2, "ves"}, {3, "eet"}, {3, "esn't"}, {4, "eese"}, {4, "eeth"}, {4, "ice"}, {6, "people"}, {0, ""}};

const std::vector<Rule>* RulesOf(int set)
{
    switch (set) {
    case 0:
    case 1: return &kPastRules;
    case 2: return &kIngRules;
    case 3: return &kComparativeRules;
    case 4: return &kSuperlativeRules;
    case 5:
    case 7: return &kThirdRules;
    default: return nullptr;
    }
}

bool IsVowel(char c)
{
    return std::strchr("aeiou", c) != nullptr;
}

bool IsPlainWord(const std::string& w)
{
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

int Syllables(const std::string& w)
{
    int count = 0;
    bool inVowel = false;
    for (char c : w) {
        const bool v = IsVowel(c) || c == 'y';
        if (v && !inVowel)
            ++count;
        inVowel = v;
    }
    if (w.size() > 2 && w.back() == 'e' && !IsVowel(w[w.size() - 2]))
        --count;  // a silent final e
    return std::max(count, 1);
}

// Regular spellings.
std::string RegularEd(const std::string& w)
{
    const std::size_t n = w.size();
    if (w.back() == 'e')
        return w + "d";
    if (w.back() == 'y' && n > 1 && !IsVowel(w[n - 2]))
        return w.substr(0, n - 1) + "ied";
    return w + "ed";
}

std::string RegularS(const std::string& w)
{
    const std::size_t n = w.size();
    const char last = w.back();
    if (last == 's' || last == 'x' || last == 'z' || (n > 1 && last == 'h' && (w[n - 2] == 'c' || w[n - 2] == 's')))
        return w + "es";
    if (last == 'y' && n > 1 && !IsVowel(w[n - 2]))
        return w.substr(0, n - 1) + "ies";
    return w + "s";
}

std::string RegularIng(const std::string& w)
{
    const std::size_t n = w.size();
    if (n > 2 && w.compare(n - 2, 2, "ie") == 0)
        return w.substr(0, n - 2) + "ying";
    if (n > 2 && w.back() == 'e' && w[n - 2] != 'e' && w[n - 2] != 'y' && w[n - 2] != 'o')
        return w.substr(0, n - 1) + "ing";
    return w + "ing";
}

std::string RegularEr(const std::string& w, const char* suffix)
{
    const std::size_t n = w.size();
    const std::string s = suffix;
    if (w.back() == 'e')
        return w + s.substr(1);
    if (w.back() == 'y' && n > 1 && !IsVowel(w[n - 2]))
        return w.substr(0, n - 1) + "i" + s;
    return w + s;
}

bool EndsWith(const std::string& w, const std::string& end)
{
    return w.size() >= end.size() && w.compare(w.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string ApplyWordFormRule(const std::string& word, int set, int index)
{
    const std::vector<Rule>* rules = RulesOf(set);
    if (rules == nullptr || index < 0 || static_cast<std::size_t>(index) >= rules->size() || word.empty())
        return {};
    const Rule& r = (*rules)[static_cast<std::size_t>(index)];
    if (static_cast<std::size_t>(r.strip) > word.size())
        return {};
    std::string stem = word.substr(0, word.size() - static_cast<std::size_t>(r.strip));
    std::string suffix = r.suffix;
    if (!suffix.empty() && suffix[0] == '$') {
        if (stem.empty())
            return {};
        suffix = stem.back() + suffix.substr(1);
    }
    return stem + suffix;
}

int FindWordFormRule(const std::string& word, const std::string& form, int set)
{
    const std::vector<Rule>* rules = RulesOf(set);
    if (rules == nullptr)
        return -1;
    if (form == word)
        return 0;
    for (std::size_t i = 1; i + 1 < rules->size(); ++i)
        if (ApplyWordFormRule(word, set, static_cast<int>(i)) == form)
            return static_cast<int>(i);
    return -1;
}

std::vector<std::string> ReadWordNetIndex(std::istream& in)
{
    std::vector<std::string> lemmas;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ' ')
            continue;
        lemmas.push_back(line.substr(0, line.find(' ')));
    }
    return lemmas;
}

std::vector<std::pair<std::string, std::string>> ReadWordNetExceptions(std::istream& in)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string form, base;
        if (!(fields >> form))
            continue;
        while (fields >> base)
            pairs.emplace_back(form, base);
    }
    return pairs;
}

std::vector<EWordFormEntry> BuildWordForms(const WordNetLists& lists, LossReport& report)
{
    std::map<std::pair<std::string, int>, EWordFormEntry> entries;
    auto entryFor = [&entries](const std::string& word, int wordClass) -> EWordFormEntry& {
        EWordFormEntry& e = entries[{word, wordClass}];
        if (e.word.empty()) {
            e.word = word;
            e.wordClass = static_cast<uint8_t>(wordClass);
            e.article = static_cast<uint8_t>(EWordFormDict::StartsWithVowelSound(word));
        }
        return e;
    };
    auto setRule = [&report](EWordFormEntry& e, int slot, int set, const std::string& form) {
        const int rule = FindWordFormRule(e.word, form, set);
        if (rule < 0) {
            report.Add("English form that no inflection rule spells, left regular");
            return false;
        }
        e.forms[static_cast<std::size_t>(slot)] = static_cast<uint8_t>(rule);
        return true;
    };

    // Verbs: regular forms by spelling, then the irregular forms of the exception list.
    std::map<std::string, std::vector<std::string>> verbForms;
    for (const auto& [form, base] : lists.verbExceptions)
        if (IsPlainWord(base) && IsPlainWord(form))
            verbForms[base].push_back(form);
    for (const std::string& verb : lists.verbs) {
        if (!IsPlainWord(verb))
            continue;
        EWordFormEntry& e = entryFor(verb, EWordFormDict::kClassVerb);
        setRule(e, 0, kRulePast, RegularEd(verb));
        setRule(e, 1, kRuleParticiple, RegularEd(verb));
        setRule(e, 2, kRuleThird, RegularS(verb));
        setRule(e, 3, kRuleIng, RegularIng(verb));
    }
    for (const auto& [base, forms] : verbForms) {
        EWordFormEntry& e = entryFor(base, EWordFormDict::kClassVerb);
        std::vector<std::string> pasts;
        for (const std::string& form : forms) {
            if (EndsWith(form, "ing"))
                setRule(e, 3, kRuleIng, form);
            else if (form == RegularS(base) || EndsWith(form, "es"))
                continue;
            else
                pasts.push_back(form);
        }
        if (pasts.empty())
            continue;
        // WordNet does not tell the past from the participle: a form like "gone", "taken", "worn",
        // "sung" is the participle; a single other form serves as both (made).
        auto participleLike = [](const std::string& p) {
            for (const char* end : {"en", "wn", "ne", "rn", "ung", "unk", "un"})
                if (EndsWith(p, end))
                    return true;
            return false;
        };
        std::string past = pasts.front();
        std::string participle = pasts.front();
        for (const std::string& p : pasts) {
            if (participleLike(p))
                participle = p;
            else
                past = p;
        }
        if (pasts.size() == 1 && participleLike(participle))
            past = RegularEd(base);  // only the participle is irregular
        setRule(e, 0, kRulePast, past);
        setRule(e, 1, kRuleParticiple, participle);
    }

    // Nouns: only the irregular plurals; the look-up spells regular plurals itself.
    for (const auto& [form, base] : lists.nounExceptions) {
        if (!IsPlainWord(base) || !IsPlainWord(form) || form == base)
            continue;
        EWordFormEntry& e = entryFor(base, EWordFormDict::kClassNoun);
        if (!setRule(e, 0, kRulePlural, form))
            entries.erase({base, EWordFormDict::kClassNoun});
    }

    // Adjectives: short ones compare with -er and -est, then the exception list.
    constexpr int kClassAdjective = 75;
    for (const std::string& adjective : lists.adjectives) {
        if (!IsPlainWord(adjective) || adjective.size() < 3)
            continue;
        const int syllables = Syllables(adjective);
        if (syllables > 2 || (syllables == 2 && adjective.back() != 'y'))
            continue;
        EWordFormEntry& e = entryFor(adjective, kClassAdjective);
        setRule(e, 0, kRuleComparative, RegularEr(adjective, "er"));
        setRule(e, 1, kRuleSuperlative, RegularEr(adjective, "est"));
    }
    for (const auto& [form, base] : lists.adjectiveExceptions) {
        if (!IsPlainWord(base) || !IsPlainWord(form) || form == base)
            continue;
        EWordFormEntry& e = entryFor(base, kClassAdjective);
        if (EndsWith(form, "st"))
            setRule(e, 1, kRuleSuperlative, form);
        else
            setRule(e, 0, kRuleComparative, form);
    }

    std::vector<EWordFormEntry> out;
    out.reserve(entries.size());
    for (auto& [key, e] : entries)
        out.push_back(std::move(e));
    return out;
}
