/*
 * Turns English words into entries that store each inflected form as the number of a rule that
 * spells it. BuildWordForms guesses regular spellings, finds their rules through FindWordFormRule,
 * then lets the forms of WordNet's exception lists overwrite them. AddHandWordForms runs on such a
 * list and replaces entries of the same word and class with those of a hand-written table. Both
 * merge in a map keyed by word and class, which fixes the order of the result. Separate readers
 * parse WordNet's index, exception and data files, the last to tie nouns to related verbs and
 * adjectives.
 */
#include "WordForms.h"

#include "generate/InflectionRules.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <tuple>

namespace {

// Lowercase letters only, and y is not a vowel here: the spelling rules below need it as a
// consonant, and Syllables adds it itself.
bool IsVowel(char c)
{
    return std::strchr("aeiou", c) != nullptr;
}

// Turns away the empty string, capitals, digits, hyphens and the underscore that joins WordNet's
// multi-word lemmas. The Regular functions below call back() on the word, so BuildWordForms must
// run this check before them. The cast is needed because islower is undefined for negative char
// values.
bool IsPlainWord(const std::string& w)
{
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

// Estimates syllables as runs of neighbouring vowels, y included: "happy" has the runs a and y, so
// 2, and "beautiful" has eau, i and u, so 3.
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
    // "make" has two runs and drops to 1, and so does "simple"; "free" keeps its one run because a
    // vowel stands before the final e.
    if (w.size() > 2 && w.back() == 'e' && !IsVowel(w[w.size() - 2]))
        --count;  // a silent final e
    // "the" would come to 0 once its e is taken off.
    return std::max(count, 1);
}

// Regular spellings.
std::string RegularEd(const std::string& w)
{
    // "bake" gives "baked", "try" gives "tried" and "play" gives "played". A final consonant is
    // never doubled, so a form like "stopped" has to come from the exception list.
    const std::size_t n = w.size();
    if (w.back() == 'e')
        return w + "d";
    if (w.back() == 'y' && n > 1 && !IsVowel(w[n - 2]))
        return w.substr(0, n - 1) + "ied";
    return w + "ed";
}

std::string RegularS(const std::string& w)
{
    // An h takes "es" only after c or s: "watch" gives "watches" but "laugh" gives "laughs".
    // BuildWordForms also compares exception forms with this result to pass over regular third
    // persons.
    const std::size_t n = w.size();
    const char last = w.back();
    if (last == 's' || last == 'x' || last == 'z' || (n > 1 && last == 'h' && (w[n - 2] == 'c' || w[n - 2] == 's')))
        return w + "es";
    if (last == 'o' && n > 1 && !IsVowel(w[n - 2]))
        return w + "es";  // goes, does
    if (last == 'y' && n > 1 && !IsVowel(w[n - 2]))
        return w.substr(0, n - 1) + "ies";
    return w + "s";
}

std::string RegularIng(const std::string& w)
{
    // The "ie" test has to come first, or "die" would lose just its e and become "diing" instead
    // of "dying". "make" gives "making", while "see", "dye" and "hoe" keep their e. The length
    // checks leave "be" whole for "being".
    const std::size_t n = w.size();
    if (n > 2 && w.compare(n - 2, 2, "ie") == 0)
        return w.substr(0, n - 2) + "ying";
    if (n > 2 && w.back() == 'e' && w[n - 2] != 'e' && w[n - 2] != 'y' && w[n - 2] != 'o')
        return w.substr(0, n - 1) + "ing";
    return w + "ing";
}

std::string RegularEr(const std::string& w, const char* suffix)
{
    // The suffix must start with e, since a word that already ends in e takes the suffix without
    // its first letter: "large" and "est" give "largest". "happy" and "er" give "happier".
    const std::size_t n = w.size();
    const std::string s = suffix;
    if (w.back() == 'e')
        return w + s.substr(1);
    if (w.back() == 'y' && n > 1 && !IsVowel(w[n - 2]))
        return w.substr(0, n - 1) + "i" + s;
    return w + s;
}

// Also true when the word is the ending itself, unlike the function of this name in WordCosts.cpp.
bool EndsWith(const std::string& w, const std::string& end)
{
    return w.size() >= end.size() && w.compare(w.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string ApplyWordFormRule(const std::string& word, int set, int index)
{
    // The empty string stands for a rule that does not apply to the word.
    std::string form;
    return ApplyRule(word, set, index, form) ? form : std::string();
}

// Returns the lowest rule number that spells form from word, 0 when the two are equal, and -1 for
// an empty rule set or when no rule fits. The form must not be empty, because ApplyWordFormRule
// returns an empty string for a rule that does not apply and the two would match.
int FindWordFormRule(const std::string& word, const std::string& form, int set)
{
    const int size = RuleSetSize(set);
    if (size == 0)
        return -1;
    if (form == word)
        return 0;
    // Number 0 is settled above and the last number of the set is not tried: a set of size 5 is
    // searched at 1, 2 and 3.
    for (int i = 1; i + 1 < size; ++i)
        if (ApplyWordFormRule(word, set, i) == form)
            return i;
    return -1;
}

std::vector<std::string> ReadWordNetIndex(std::istream& in)
{
    std::vector<std::string> lemmas;
    std::string line;
    while (std::getline(in, line)) {
        // The license text at the head of WordNet's files is indented by spaces, while a lemma
        // starts in the first column.
        if (line.empty() || line[0] == ' ')
            continue;
        lemmas.push_back(line.substr(0, line.find(' ')));
    }
    return lemmas;
}

namespace {

// The fields of a WordNet data line before its gloss; empty for a license line.
std::vector<std::string> DataFields(const std::string& line)
{
    std::vector<std::string> fields;
    if (line.empty() || line[0] == ' ')
        return fields;
    // The gloss is free text, so it is cut off before splitting; its words would otherwise count
    // as fields and hide a line cut short.
    std::istringstream in(line.substr(0, line.find(" | ")));
    for (std::string field; in >> field;)
        fields.push_back(field);
    return fields;
}

// The words of a synset's fields (offset, file, type, hex count, then word and lexical id pairs)
// and the index of its pointer count; false for a line cut short.
bool SynsetWords(const std::vector<std::string>& fields, std::vector<std::string>& words, std::size_t& pointers)
{
    words.clear();
    if (fields.size() < 4)
        return false;
    // The word count is hexadecimal: "0a" means 10 words, which puts the pointer count at field 4
    // + 2 * 10 = 24. The size check below guarantees that the caller can read that field.
    const std::size_t count = std::strtoul(fields[3].c_str(), nullptr, 16);
    pointers = 4 + 2 * count;
    if (fields.size() <= pointers)
        return false;
    for (std::size_t i = 0; i < count; ++i)
        words.push_back(fields[4 + 2 * i]);
    return true;
}

// Compares byte by byte from the front: "decision" and "decide" share "deci", so 4.
std::size_t CommonBeginning(const std::string& a, const std::string& b)
{
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

}  // namespace

namespace {

// An adjective's word in WordNet's data carries its position in brackets ("safe(p)").
std::string WithoutPosition(const std::string& word)
{
    const std::size_t bracket = word.find('(');
    return bracket == std::string::npos ? word : word.substr(0, bracket);
}

// For each one-word noun of the noun data that a derivation link ties to a one-word word of the
// target data (its part-of-speech letters in kinds), that word, chosen as ReadWordNetNounVerbs says.
std::map<std::string, std::string> ReadWordNetNounDerived(std::istream& nounData, std::istream& targetData,
                                                          const std::string& kinds)
{
    // The target file is read whole before the nouns, because a noun's pointer names its target by
    // synset offset. The offset stays text, exactly as both files write it.
    std::map<std::string, std::vector<std::string>> synsets;
    std::string line;
    std::vector<std::string> words;
    std::size_t pointers = 0;
    while (std::getline(targetData, line)) {
        const std::vector<std::string> fields = DataFields(line);
        if (SynsetWords(fields, words, pointers)) {
            // Without this a bracketed position would count towards the word's length and end up
            // in the result.
            std::transform(words.begin(), words.end(), words.begin(), WithoutPosition);
            synsets[fields[0]] = words;
        }
    }
    // Per noun its word, with how many letters they share, how far their lengths are apart and the
    // word's place in its synset.
    std::map<std::string, std::tuple<std::string, std::size_t, std::size_t, std::size_t>> best;
    // WordNet writes the spaces of a phrase as underscores.
    const auto oneWord = [](const std::string& w) { return !w.empty() && w.find('_') == std::string::npos; };
    while (std::getline(nounData, line)) {
        const std::vector<std::string> fields = DataFields(line);
        if (!SynsetWords(fields, words, pointers))
            continue;
        // Unlike the word count, the pointer count is decimal.
        const std::size_t count = std::strtoul(fields[pointers].c_str(), nullptr, 10);
        // A pointer is its symbol, the target's offset and part of speech, and the source and target
        // word numbers in hex ("0000" for the whole synset, which a derivation link never is).
        for (std::size_t i = 0; i < count && pointers + 4 + 4 * i < fields.size(); ++i) {
            // With the pointer count at field 6, the first pointer fills fields 7 to 10 and the
            // second starts at 11. The loop condition makes sure that the pointer's fourth field
            // exists.
            const std::size_t at = pointers + 1 + 4 * i;
            // The length check matters because find would also accept a longer piece of kinds,
            // such as "as" itself.
            if (fields[at] != "+" || fields[at + 2].size() != 1 || kinds.find(fields[at + 2]) == std::string::npos ||
                fields[at + 3].size() != 4)
                continue;
            // "0102" links word 1 of the noun synset to word 2 of the target synset. Numbers start
            // at 1, so 0 must be refused below before 1 is subtracted for the index.
            const std::size_t source = std::strtoul(fields[at + 3].substr(0, 2).c_str(), nullptr, 16);
            const std::size_t target = std::strtoul(fields[at + 3].substr(2).c_str(), nullptr, 16);
            const auto synset = synsets.find(fields[at + 1]);
            if (synset == synsets.end() || source == 0 || source > words.size() || target == 0 ||
                target > synset->second.size())
                continue;
            const std::string& noun = words[source - 1];
            const std::string& derived = synset->second[target - 1];
            // Fewer than three shared letters is too weak a likeness: "song" and "sing" share one
            // and are dropped.
            const std::size_t shared = CommonBeginning(noun, derived);
            if (!oneWord(noun) || !oneWord(derived) || shared < 3)
                continue;
            // The lengths are unsigned, so the smaller is taken from the larger to avoid wrapping
            // round.
            const std::size_t distance = derived.size() > noun.size() ? derived.size() - noun.size() : noun.size() - derived.size();
            // The closest spelling wins; on a tie the one its synset names first, the usual spelling
            // ("apologize" before "apologise").
            const auto candidate = std::make_tuple(derived, shared, distance, target);
            // emplace keeps an entry that is already there, so it then refers to the earlier
            // choice, which the comparison below may replace.
            auto [it, added] = best.emplace(noun, candidate);
            const auto& [held, heldShared, heldDistance, heldTarget] = it->second;
            // Smaller tuples win. Inverting the bits of the shared count reverses its order, so 6
            // shared letters sort before 4, while distance and place sort upwards as they are. A
            // full tie keeps the word found first.
            const auto closer = [](std::size_t s, std::size_t d, std::size_t t) { return std::make_tuple(~s, d, t); };
            if (!added && closer(shared, distance, target) < closer(heldShared, heldDistance, heldTarget))
                it->second = candidate;
        }
    }
    std::map<std::string, std::string> out;
    for (const auto& [noun, chosen] : best)
        out.emplace(noun, std::get<0>(chosen));
    return out;
}

}  // namespace

std::map<std::string, std::string> ReadWordNetNounVerbs(std::istream& nounData, std::istream& verbData)
{
    return ReadWordNetNounDerived(nounData, verbData, "v");
}

std::map<std::string, std::string> ReadWordNetNounAdjectives(std::istream& nounData, std::istream& adjectiveData)
{
    // WordNet marks adjectives with "a" and satellite adjectives with "s", and a link may lead to
    // either.
    return ReadWordNetNounDerived(nounData, adjectiveData, "as");
}

// A line may name several bases for one form and gives a pair for each; a form without a base
// gives none.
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
    // The map brings together what the word lists and the exception lists say about one word and
    // class. Regular forms must be set before the exceptions, as the later call for a slot wins.
    std::map<std::pair<std::string, int>, EWordFormEntry> entries;
    // Makes the entry on first use, told by its empty word. The returned reference stays valid
    // while other entries are added, as map nodes do not move.
    auto entryFor = [&entries](const std::string& word, int wordClass) -> EWordFormEntry& {
        EWordFormEntry& e = entries[{word, wordClass}];
        if (e.word.empty()) {
            e.word = word;
            e.wordClass = static_cast<uint8_t>(wordClass);
            e.article = static_cast<uint8_t>(EWordFormDict::StartsWithVowelSound(word));
        }
        return e;
    };
    // When no rule spells the form, the slot keeps what it held and the loss is counted, so a
    // regular form set earlier survives.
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
    // Forms are gathered per verb first, because past and participle can be told apart only with
    // the verb's other forms at hand.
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
        // Sorts each form into its slot: of "had", "has" and "having", the last goes to slot 3,
        // "has" to slot 2, and "had" is left as a past or participle. Regular third persons are
        // passed over, since slot 2 already has them.
        for (const std::string& form : forms) {
            if (EndsWith(form, "ing"))
                setRule(e, 3, kRuleIng, form);
            else if (form == RegularS(base) || EndsWith(form, "es"))
                continue;
            else if (base != "be" && form.back() == 's' && !EndsWith(form, "ss"))
                setRule(e, 2, kRuleThird, form);  // "has": a third person, not a past
            else
                pasts.push_back(form);
        }
        // With no past among the exceptions, the regular past and participle set above stay.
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
        // Both start as the first form, so a lone "made" fills both slots. For "taken" and "took",
        // the loop sets participle to "taken" and replaces past with "took". Where several forms
        // fall on the same side, the last one stands.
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
        // If no rule spells the plural, the entry is taken out again, which leaves the noun to the
        // look-up's regular plural. The reference e is dead after that erase.
        EWordFormEntry& e = entryFor(base, EWordFormDict::kClassNoun);
        if (!setRule(e, 0, kRulePlural, form))
            entries.erase({base, EWordFormDict::kClassNoun});
    }

    // Adjectives: short ones compare with -er and -est, then the exception list.
    constexpr int kClassAdjective = 75;
    for (const std::string& adjective : lists.adjectives) {
        if (!IsPlainWord(adjective) || adjective.size() < 3)
            continue;
        // "happy" passes with two syllables and a final y, "simple" counts as one, and "modern" is
        // left out, so no "moderner" is made.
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
        // This may add an adjective that the syllable test left out. "best" ends in "st" and fills
        // the superlative slot, "better" the comparative.
        EWordFormEntry& e = entryFor(base, kClassAdjective);
        if (EndsWith(form, "st"))
            setRule(e, 1, kRuleSuperlative, form);
        else
            setRule(e, 0, kRuleComparative, form);
    }

    // The map's order carries over: entries come out sorted by word, then by class, without
    // duplicates.
    std::vector<EWordFormEntry> out;
    out.reserve(entries.size());
    for (auto& [key, e] : entries)
        out.push_back(std::move(e));
    return out;
}

// Returns false with a message at the first bad line. By then the entries have been moved into the
// local map, so the caller must not use their contents after a failure.
bool AddHandWordForms(std::istream& in, std::vector<EWordFormEntry>& entries, std::string& error)
{
    // The length of sets also fixes how many form columns a line needs: 3 + 1 fields for "N", 3 +
    // 4 for "V" and 3 + 2 for "A".
    struct ClassForms {
        const char* name;
        int wordClass;
        std::vector<int> sets;
    };
    const std::vector<int> verbSets = {kRulePast, kRuleParticiple, kRuleThird, kRuleIng};
    const std::vector<ClassForms> kClasses = {
        {"N", kClassN, {kRulePlural}},
        {"V", kClassV, verbSets},
        {"HAVE", kClassHAVE, verbSets},
        {"DO", kClassDO, verbSets},
        {"AUX", kClassAUX, verbSets},
        {"A", kClassA, {kRuleComparative, kRuleSuperlative}},
        {"I", kClassI, {kRulePronoun, kRulePronoun, kRulePronoun, kRulePronoun}},
    };
    std::map<std::pair<std::string, int>, EWordFormEntry> merged;
    for (EWordFormEntry& e : entries)
        merged[{e.word, e.wordClass}] = std::move(e);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        // Blank lines and # lines count too, so the number in an error matches the line in the
        // file.
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        std::string field;
        // Empty fields are dropped, so several tabs in a row may line up the columns. A form
        // therefore cannot be left blank and is written as "-".
        while (std::getline(split, field, '\t'))
            if (!field.empty())
                fields.push_back(field);
        const auto where = "word forms line " + std::to_string(lineNumber);
        const ClassForms* kind = nullptr;
        for (const ClassForms& c : kClasses)
            if (fields.size() >= 3 && fields[1] == c.name)
                kind = &c;
        // The null check must come first, as the field count is read through kind.
        if (kind == nullptr || fields.size() != 3 + kind->sets.size() || (fields[2] != "a" && fields[2] != "an")) {
            error = where + ": expected word, class, article and the class's forms";
            return false;
        }
        EWordFormEntry e;
        e.word = fields[0];
        e.wordClass = static_cast<uint8_t>(kind->wordClass);
        e.article = fields[2] == "an" ? 2 : 1;
        for (std::size_t slot = 0; slot < kind->sets.size(); ++slot) {
            const std::string& form = fields[3 + slot];
            // "-" stores 0, the same number FindWordFormRule gives a form equal to the word.
            const int rule = form == "-" ? 0 : FindWordFormRule(e.word, form, kind->sets[slot]);
            if (rule < 0) {
                error = where + ": no rule spells " + form;
                return false;
            }
            e.forms[slot] = static_cast<uint8_t>(rule);
        }
        // Replaces the whole entry, not single slots, so a line has to give all forms of its
        // class. Of two lines for the same word and class, the later wins.
        merged[{e.word, e.wordClass}] = std::move(e);
    }
    entries.clear();
    entries.reserve(merged.size());
    for (auto& [key, e] : merged)
        entries.push_back(std::move(e));
    return true;
}
