/*
 * Forms English words by suffix rules: strip some characters from the end, then add an ending. The
 * dictionary record of a word holds positions in the rule tables; the form functions pick a table
 * and a record slot from tense, number, person, case or degree and hand both to ApplyRule. The
 * verb "be" has its own table and needs no record. BuildFormList gathers a word's forms through
 * the same functions, and GetConjugationList packs that list into a caller's buffer.
 */
#include "generate/InflectionRules.h"

#include "pipeline/EngineStatus.h"

#include <array>
#include <cstring>
#include <span>

namespace {

// Removes strip characters from the end, then adds suffix; a leading "$" first doubles the last
// character left. {1, "ied"} makes "carry" into "carried", {0, "$ed"} makes "stop" into "stopped".
// Records refer to rules by position, so inserting or reordering rows changes the forms of
// existing words.
struct Rule {
    int strip;
    const char* suffix;
};

// Rule 0 of every set keeps the word; the last rule of every set is empty.
constexpr Rule kPastRules[] = {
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
// Position 3 makes "die" into "dying", position 5 "panic" into "panicking".
constexpr Rule kIngRules[] = {{0, ""}, {0, "ing"}, {1, "ing"}, {2, "ying"}, {0, "$ing"}, {0, "king"}, {0, ""}};
constexpr Rule kComparativeRules[] = {{0, ""},    {0, "er"},     {0, "r"},    {1, "ier"},     {0, "$er"},
                                      {3, "ore"}, {5, "ess"},    {4, "better"}, {3, "worse"}, {0, "ther"},
                                      {2, "urther"}, {1, "ter"}, {3, "elder"}, {0, ""}};
constexpr Rule kSuperlativeRules[] = {{0, ""},     {0, "est"},     {0, "st"},   {1, "iest"},  {0, "$est"},
                                      {3, "ost"},  {5, "east"},    {4, "best"}, {3, "worst"}, {0, "thest"},
                                      {2, "urthest"}, {2, "st"},   {3, "eldest"}, {0, ""}};
// Serves verbs in the third person and noun plurals alike: {1, "ies"} gives "carries" and
// "cities", {4, "ice"} turns "mouse" into "mice".
constexpr Rule kThirdRules[] = {
    {0, ""},    {0, "es"},  {0, "s"},  {1, "ies"}, {0, "$es"}, {0, "'s"},    {0, "e"},     {0, "en"},   {0, "ren"},
    {0, "ta"},  {0, "x"},   {1, "ces"}, {1, "i"},  {1, "ves"}, {2, "a"},     {2, "en"},    {2, "era"},  {2, "es"},
    {2, "i"},   {2, "ina"}, {2, "s"},  {2, "ves"}, {3, "eet"}, {3, "esn't"}, {4, "eese"}, {4, "eeth"}, {4, "ice"},
    {6, "people"}, {0, ""}};
constexpr Rule kPronounRules[] = {
    {0, ""},      {1, "my"},     {1, "me"},      {1, "mine"},    {2, "our"},     {2, "us"},      {2, "ours"},
    {0, "r"},     {0, "rs"},     {1, "is"},      {1, "im"},      {3, "her"},     {3, "hers"},    {0, "s"},
    {1, "ir"},    {1, "m"},      {1, "irs"},     {0, "se"},      {0, "m"},       {1, "myself"},  {0, "rself"},
    {1, "imself"}, {3, "herself"}, {2, "ourselves"}, {1, "mselves"}, {0, "self"}, {6, "his/her"},
    {6, "him/her"}, {6, "his/hers"}, {6, "himself/herself"}, {0, ""}};

// Past and participle share a table, as do third person and plural. An unknown set gives an empty
// span, which makes ApplyRule fail and RuleSetSize answer 0.
std::span<const Rule> RulesOf(int set)
{
    switch (set) {
    case kRuleSetPast:
    case kRuleSetParticiple: return kPastRules;
    case kRuleSetIng: return kIngRules;
    case kRuleSetComparative: return kComparativeRules;
    case kRuleSetSuperlative: return kSuperlativeRules;
    case kRuleSetThird:
    case kRuleSetPlural: return kThirdRules;
    case kRuleSetPronoun: return kPronounRules;
    default: return {};
    }
}

struct BeRow {
    int formKind;
    int number;
    int person;
    const char* form;
};

// Checked in order; -1 in the number or person column matches any value.
constexpr BeRow kBeRows[] = {
    {1, 1, 1, "am"},   {1, 1, 2, "are"},  {1, 1, 3, "is"},  {1, 1, -1, "is"},   {1, 2, -1, "are"},
    {1, -1, -1, "is"}, {2, 1, 1, "was"},  {2, 1, 2, "were"}, {2, 1, 3, "was"},  {2, 1, -1, "was"},
    {2, 2, -1, "were"}, {2, -1, -1, "was"}, {3, -1, -1, "been"}, {4, -1, -1, "being"}, {-1, -1, -1, "is"}};

struct VerbRow {
    int formKind;
    int number;
    int person;
    int set;
    int slot;  // which of r0-r3
};

// Present has a row for the third person singular alone; other present forms match no row and keep
// the word.
constexpr VerbRow kVerbRows[] = {
    {kFormPast, -1, -1, kRuleSetPast, 0},
    {kFormParticiple, -1, -1, kRuleSetParticiple, 1},
    {kFormPresent, 1, 3, kRuleSetThird, 2},
    {kFormIng, -1, -1, kRuleSetIng, 3},
};

bool Matches(int want, int have)
{
    return want == -1 || want == have;
}

// The + 1 skips entry 0 of the record. What a slot means depends on the word class: slot 0 is the
// past of a verb, the plural of a noun and the comparative of an adjective.
int RuleIndex(const EWordFormDict::Forms& record, int slot)
{
    return record[static_cast<std::size_t>(slot + 1)];
}

}  // namespace

int RuleSetSize(int set)
{
    return static_cast<int>(RulesOf(set).size());
}

bool ApplyRule(const std::string& word, int set, int index, std::string& form)
{
    // Set first, so a caller that ignores a false result still gets the word itself.
    form = word;
    const std::span<const Rule> rules = RulesOf(set);
    if (word.empty() || index < 0 || static_cast<std::size_t>(index) >= rules.size())
        return false;
    const Rule& rule = rules[static_cast<std::size_t>(index)];
    // Stops the subtraction below from wrapping round for a word shorter than the strip.
    if (static_cast<std::size_t>(rule.strip) > word.size())
        return false;
    std::string made = word.substr(0, word.size() - static_cast<std::size_t>(rule.strip));
    const char* suffix = rule.suffix;
    if (suffix[0] == '$') {
        if (made.empty())
            return false;
        made += made.back();
        ++suffix;
    }
    made += suffix;
    if (made.empty())
        return false;
    form = std::move(made);
    return true;
}

std::string BeForm(int formKind, int number, int person)
{
    // The first matching row wins, so exact persons stand before the -1 rows. Form kind 2 with
    // number 0 and person 0 passes the singular and plural rows and reaches "was". The form kind
    // itself must match exactly.
    for (const BeRow& row : kBeRows)
        if (row.formKind == formKind && Matches(row.number, number) && Matches(row.person, person))
            return row.form;
    return "be";
}

bool Conjugate(const std::string& word, const EWordFormDict::Forms* record, int formKind, int number, int person,
               std::string& form)
{
    form = word;
    if (formKind == kFormUnchanged || number > 2)
        return true;
    // A third person without number counts as singular: "go" in the present with person 3 and
    // number 0 takes slot 2 and, with rule 1 there, becomes "goes".
    if (person == 3 && number == 0)
        number = 1;
    // Comes before the null test, because "be" is formed without a record.
    if (word == "be") {
        form = BeForm(formKind, number, person);
        return true;
    }
    if (record == nullptr)
        return false;
    for (const VerbRow& row : kVerbRows)
        if (row.formKind == formKind && Matches(row.number, number) && Matches(row.person, person))
            return ApplyRule(word, row.set, RuleIndex(*record, row.slot), form);
    return true;
}

bool PluralOf(const std::string& word, const EWordFormDict::Forms* record, int number, std::string& form)
{
    form = word;
    if (record == nullptr)
        return false;
    if (number != 2)
        return true;
    return ApplyRule(word, kRuleSetPlural, RuleIndex(*record, 0), form);
}

bool PronounForm(const std::string& word, const EWordFormDict::Forms* record, int caseCode, std::string& form)
{
    form = word;
    if (record == nullptr)
        return false;
    int slot = -1;
    switch (caseCode) {
    // 130 and 131 equal kRolePossessive and kRoleObject of EnglishTreeOps.h; codes not listed, the
    // subject role 129 among them, keep the word.
    case 130: slot = 0; break;
    case 131: slot = 1; break;
    case 132:
    case 138: slot = 2; break;
    case 133: slot = 3; break;
    default: return true;
    }
    return ApplyRule(word, kRuleSetPronoun, RuleIndex(*record, slot), form);
}

bool DegreeForm(const std::string& word, const EWordFormDict::Forms* record, int degree, std::string& form)
{
    form = word;
    if (record == nullptr)
        return false;
    if (degree == 1)
        return ApplyRule(word, kRuleSetComparative, RuleIndex(*record, 0), form);
    if (degree == 2)
        return ApplyRule(word, kRuleSetSuperlative, RuleIndex(*record, 1), form);
    return true;
}

bool ConjugateHeadVerb(EWordFormDict* dictionary, const std::string& word, int formKind, int number, int person,
                       std::string& form)
{
    form = word;
    const std::size_t space = word.find(' ');
    // A first word with something after its blank is required; a single word, a leading blank or
    // one lone trailing blank answers false.
    if (space == 0 || space == std::string::npos || space + 1 >= word.size())
        return false;
    const std::string head = word.substr(0, space);
    std::string headForm;
    if (head == "be") {
        Conjugate(head, nullptr, formKind, number, person, headForm);
    } else {
        // Only a known verb: the word-form dictionary holds single words, so a phrase whose first
        // word it does not know as a verb is not read as "verb + rest".
        EWordFormDict::Forms record{};
        if (dictionary == nullptr || !dictionary->GetForms(head, kClassV, record, false))
            return false;
        Conjugate(head, &record, formKind, number, person, headForm);
    }
    // The rest keeps its leading blank: "take off" with the head form "took" gives "took off".
    form = headForm + word.substr(space);
    return true;
}

void ConjugateInPlace(EWordFormDict* dictionary, std::string& word, int wordClass, int formKind)
{
    if (dictionary == nullptr || wordClass != kClassV)
        return;
    std::string form;
    // A phrase is tried first by its head verb; a single word, or a phrase with an unknown head,
    // is then looked up whole and stays as it is when that fails too.
    if (ConjugateHeadVerb(dictionary, word, formKind, 0, 0, form)) {
        word = form;
        return;
    }
    EWordFormDict::Forms record{};
    if (!dictionary->GetForms(word, wordClass, record, false))
        return;
    Conjugate(word, &record, formKind, 0, 0, form);
    word = form;
}

int BuildFormList(EWordFormDict* dictionary, int wordClass, const char* word, bool padded,
                  std::vector<std::string>& forms)
{
    // Returns before forms is cleared, so old contents stay; GetInflectionList clears its list
    // itself.
    if (dictionary == nullptr || word == nullptr)
        return 0;
    forms.clear();
    forms.reserve(8);
    if (wordClass == kClassDEF || wordClass == kClassINDEF) {
        forms = {"a", "an", "the"};
    } else {
        std::string base = word;
        // The "@" goes before the lookup, so "pre-@" is handled as "pre-"; the length limits apply
        // to the whole word.
        if (base.size() >= 3 && base.size() <= 31 && base.compare(base.size() - 2, 2, "-@") == 0)
            base.pop_back();
        // Starts as zeros: where the lookup fills nothing in, each rule position is 0 and the form
        // repeats the base word.
        EWordFormDict::Forms record{};
        if (wordClass != 0)
            dictionary->GetForms(base, wordClass, record, false);
        auto add = [&forms](const std::string& form) { forms.push_back(form); };
        // The result of ApplyRule is not needed: on failure form holds the base word, so the list
        // keeps its length and order.
        auto rule = [&base, &record, &add](int set, int slot) {
            std::string form;
            ApplyRule(base, set, RuleIndex(record, slot), form);
            add(form);
        };
        auto verb = [&base, &record, &add](int formKind, int number, int person) {
            std::string form;
            Conjugate(base, &record, formKind, number, person, form);
            add(form);
        };
        // The base word comes first, so the counts are fixed: 2 forms for a noun, 5 for a pronoun
        // or verb, 3 for an adjective or adverb. For "be" the whole list is replaced below.
        add(base);
        switch (wordClass) {
        case kClassN: rule(kRuleSetPlural, 0); break;
        case kClassI:
            for (int slot = 0; slot < 4; ++slot)
                rule(kRuleSetPronoun, slot);
            break;
        case kClassAUX:
        case kClassV:
        case kClassDO:
        case kClassHAVE:
            verb(kFormPast, 0, 0);
            verb(kFormParticiple, 0, 0);
            verb(kFormIng, 0, 0);
            verb(kFormPresent, 1, 3);
            break;
        case kClassBE:
            forms = {"be", BeForm(1, 1, 1), BeForm(1, 1, 2), BeForm(1, 1, 3), BeForm(2, 1, 3),
                     BeForm(2, 1, 2), BeForm(3, 0, 0), BeForm(4, 0, 0)};
            break;
        case kClassA:
        case kClassD:
            rule(kRuleSetComparative, 0);
            rule(kRuleSetSuperlative, 1);
            break;
        default: break;
        }
    }
    if (padded)
        for (std::string& form : forms) {
            form.insert(form.begin(), ' ');
            if (form.back() != ' ')
                form += ' ';
        }
    return static_cast<int>(forms.size());
}

int GetConjugationList(EWordFormDict* dictionary, const char* partOfSpeech, const char* word, int& size,
                       char* buffer)
{
    // size comes in as the buffer's capacity and goes out as the bytes written, so it is saved
    // before the reset.
    const int capacity = size;
    size = 0;
    // Two zero bytes mark an empty list, as far as the capacity allows, before any early return.
    for (int i = 0; i < 2 && i < capacity; ++i)
        buffer[i] = '\0';
    if (partOfSpeech == nullptr)
        return EG_ERR_ARGUMENT;
    int wordClass = kClassN;
    if (partOfSpeech[0] == 'A' || partOfSpeech[0] == 'D')
        wordClass = kClassA;
    else if (partOfSpeech[0] == 'V')
        wordClass = word != nullptr && std::strcmp(word, "be") == 0 ? kClassBE : kClassV;
    std::vector<std::string> forms;
    int count = BuildFormList(dictionary, wordClass, word, true, forms);
    while (count == 0) {
        if (wordClass == kClassN)
            wordClass = kClassI;
        else if (wordClass == kClassI)
            wordClass = kClassQI;
        else if (wordClass == kClassQI)
            wordClass = kClassQN;
        else if (wordClass == kClassV)
            wordClass = kClassAUX;
        else
            break;
        count = BuildFormList(dictionary, wordClass, word, true, forms);
    }
    int written = 0;
    for (int i = 0; i < count; ++i) {
        const std::string& form = forms[static_cast<std::size_t>(i)];
        const int need = static_cast<int>(form.size()) + 1;
        // One byte is held back for the zero that ends the list. With capacity 16, " go " takes 5
        // bytes and " went " 7; " gone " would bring the total to 19, so writing stops at 12.
        if (written + need > capacity - 1)
            break;
        std::memcpy(buffer + written, form.c_str(), form.size() + 1);
        written += need;
    }
    if (written < capacity)
        buffer[written] = '\0';
    // The size excludes the closing zero. The returned count covers the whole list, so it can
    // exceed the number of forms that fitted.
    size = written;
    return count;
}
