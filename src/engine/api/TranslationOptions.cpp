/*
 * Holds the process-wide translation options and the parsing helpers for their values. The subject
 * and object lists, the patent flag and the speaker's gender live in g_options, while the other
 * settings are passed on to the analysis, generation and text modules. Clause generation gets the
 * current subject and object through a callback registered during static initialisation. A job may
 * override the subject for its own duration: ApplyJobSubjectMode keeps the replaced values in
 * g_save and puts them back on its next call, so it has to run for every job, even one without an
 * override.
 */
#include "api/TranslationOptions.h"

#include "api/JEEngine.h"
#include "analysis/AnalysisSettings.h"
#include "analysis/AnalysisValues.h"
#include "dict/JDDictSet.h"
#include "generate/ClauseSettings.h"
#include "generate/SjisLiteral.h"
#include "morph/MorphNumerals.h"
#include "text/SJISText.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <optional>

namespace {

struct Options {
    OptionEntryList subjects;
    OptionEntryList objects{{"it"}, 0};
    int patent = 0;
    std::string speakerGender = "Unknown";
};

// What a job's subject override replaced, to be put back before the next job.
struct SubjectSave {
    // In both numbers -1 means that nothing was saved.
    int mode = -1;
    int index = -1;
    // Optional because an empty string is itself a valid entry to put back.
    std::optional<std::string> firstEntry;
};

Options g_options;
SubjectSave g_save;

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    // The casts matter for bytes from 0x80 up: toupper is undefined for a negative char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

void SetList(OptionEntryList& list, int n, const std::string& text)
{
    const int count = SplitCommaList(list, text);
    // An n outside the list, negative ones included, picks the last entry: for "a,b,c" an n of 5
    // or -1 gives index 2.
    list.current = n >= 0 && n < count ? n : std::max(count - 1, 0);
}

void Select(OptionEntryList& list, const std::string& entry, const std::string& listText)
{
    const std::string wanted = entry;  // entry may name an entry of the list about to be replaced
    SplitCommaList(list, listText);
    const auto found = std::find(list.entries.begin(), list.entries.end(), wanted);
    if (found != list.entries.end()) {
        list.current = static_cast<int>(found - list.entries.begin());
        return;
    }
    // The split yields at most 99 entries, so the appended one can be the hundredth. The search
    // above compared the uncut text.
    list.entries.push_back(wanted.substr(0, OptionEntryList::kAppendedLimit));
    list.current = static_cast<int>(list.entries.size()) - 1;
}

std::string Join(const OptionEntryList& list)
{
    std::string text;
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        if (i > 0)
            text += ',';
        text += list.entries[i];
    }
    return text;
}

std::string Current(const OptionEntryList& list)
{
    const auto i = static_cast<std::size_t>(list.current);
    // An index outside the list gives an empty text instead of an invalid access.
    return list.current >= 0 && i < list.entries.size() ? list.entries[i] : std::string();
}

}  // namespace

// Clause generation reads the subject and object lists from here.
const bool g_clauseSettingsSource = (SetClauseSettingsSource([] {
    // The values are read when the function is called, not when it is registered, so later changes
    // of the lists or of the job override are seen.
    return ClauseSettings{GetCurrentSubject(), GetCurrentObject(), SubjectOverridesDefault()};
}), true);

void ResetTranslationOptions()
{
    g_options = Options{};
    SetSubjectMode(kSubjectEntry);
    SetShiteiruMode(1);
    SetAbbrevNot(0);
    SetArticleMode(0);
    SetSplitMarker(std::string());
    SetPatentAnalysis(false);
    // Without this the next ApplyJobSubjectMode would put a subject saved before the reset back
    // into the fresh list.
    g_save = SubjectSave{};
    SetNumberStyle(0);
    SetCharForm(0);
}

bool ParseBoolValue(const std::string& text)
{
    // Only the exact text "0" is false among numbers, so "00" is true; "no" and "False" fall to
    // the first-letter test below.
    if (text.empty() || text == "0")
        return false;
    const char first = text[0];
    return first != 'n' && first != 'N' && first != 'f' && first != 'F';
}

int FindWordIndex(const std::string& text, const std::vector<std::string>& words, bool ignoreCase)
{
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (ignoreCase ? EqualIgnoringCase(text, words[i]) : text == words[i])
            return static_cast<int>(i);
    }
    return -1;
}

int ParseIntValue(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + (text[at] - '0');
        // Holding the value at 2147483648 keeps the multiplication from overflowing on long digit
        // runs, yet still lets "-2147483648" reach INT_MIN. "99999999999" ends as 2147483647 after
        // the clamp.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

const std::vector<std::string>& ArticleWords()
{
    // FindWordIndex answers positions in such a list, so the order of the words is part of their
    // meaning here and in the lists below.
    static const std::vector<std::string> words{"auto", "inhibit"};
    return words;
}

const std::vector<std::string>& NumberWords()
{
    static const std::vector<std::string> words{"auto", "legal", "digit", "spellout"};
    return words;
}

const std::vector<std::string>& UnknownWordWords()
{
    static const std::vector<std::string> words{"ROMAN", "THAI", "HANGUL", "ASIS"};
    return words;
}

const std::vector<std::string>& ShiteiruWords()
{
    static const std::vector<std::string> words{"present", "progressive", "perfect"};
    return words;
}

const std::vector<std::string>& SubjectModeWords()
{
    // The order follows SubjectMode from 2 on: position 0 is kSubjectPassive and position 5 is
    // kSubjectPassive2.
    static const std::vector<std::string> words{"*passive",      "*imperative",   "*none-1person",
                                                "*none-2person", "*none-3person", "*passive2"};
    return words;
}

int SplitCommaList(OptionEntryList& list, const std::string& text)
{
    // Copied before the entries are cleared, so text may itself be an entry of the list.
    const std::string kept = text.substr(0, OptionEntryList::kTextLimit);
    list.entries.clear();
    std::size_t from = 0;
    // Stops at 98 entries so that the remaining text can become the 99th. Empty parts count:
    // "a,,b" gives three entries, and an empty text gives one empty entry.
    while (list.entries.size() + 1 < OptionEntryList::kMaxEntries) {
        const std::size_t comma = kept.find(',', from);
        if (comma == std::string::npos)
            break;
        list.entries.push_back(kept.substr(from, comma - from));
        from = comma + 1;
    }
    list.entries.push_back(kept.substr(from));
    list.current = 0;
    return static_cast<int>(list.entries.size());
}

void SetSubjectList(int n, const std::string& text)
{
    SetList(g_options.subjects, n, text);
}

void SetObjectList(int n, const std::string& text)
{
    SetList(g_options.objects, n, text);
}

void SelectSubject(const std::string& entry, const std::string& listText)
{
    Select(g_options.subjects, entry, listText);
}

void SelectObject(const std::string& entry, const std::string& listText)
{
    Select(g_options.objects, entry, listText);
}

std::string JoinSubjectList()
{
    return Join(g_options.subjects);
}

std::string JoinObjectList()
{
    return Join(g_options.objects);
}

const OptionEntryList& GetSubjectEntries()
{
    return g_options.subjects;
}

const OptionEntryList& GetObjectEntries()
{
    return g_options.objects;
}

std::string GetCurrentSubject()
{
    return Current(g_options.subjects);
}

std::string GetCurrentObject()
{
    return Current(g_options.objects);
}

bool IsObjectNotIt()
{
    return GetCurrentObject() != "it";
}

bool SubjectOverridesDefault()
{
    const std::string subject = GetCurrentSubject();
    // The saved values tell that a job override is in force, so a job that picks "I" by its code
    // still counts as overriding.
    return (subject != "I" && subject != "we") || g_save.mode != -1 || g_save.index >= 0;
}

void ApplyJobSubjectMode(int code)
{
    OptionEntryList& subjects = g_options.subjects;
    // The previous job's override is undone first, whatever the new code is; values that it did
    // not save are left alone.
    if (g_save.mode != -1)
        SetSubjectMode(g_save.mode);
    if (g_save.index != -1)
        subjects.current = g_save.index;
    if (g_save.firstEntry)
        subjects.entries[0] = *g_save.firstEntry;
    g_save = SubjectSave{};
    // Read after the undo, so that what is saved below is the standing setting and not the
    // previous job's override.
    const int mode = GetSubjectMode();
    const int index = subjects.current;

    // Codes 11 to 15 are tested before the list range, so they keep their meaning even when the
    // list has that many entries.
    if (code == 11) {
        g_save.mode = mode;
        SetSubjectMode(kSubjectPassive);
    } else if (code >= 12 && code <= 15) {
        g_save.index = index;
        g_save.firstEntry = subjects.entries[0];
        g_save.mode = mode;
        // Code 12 gives mode 3 (imperative) and code 15 gives mode 6. The first entry is then
        // emptied and made current, so GetCurrentSubject answers an empty text during the job.
        SetSubjectMode(code - 9);
        subjects.current = 0;
        subjects.entries[0].clear();
    } else if (code >= 1 && code <= static_cast<int>(subjects.entries.size())) {
        g_save.index = index;
        g_save.mode = mode;
        SetSubjectMode(kSubjectEntry);
        // Codes count from 1 and entries from 0: code 3 picks entries[2].
        subjects.current = code - 1;
    }
}

// The number mode is the style the morphological analyzer renders expression entries in.
int GetNumberMode()
{
    return NumberStyle();
}

void SetNumberMode(int mode)
{
    SetNumberStyle(mode);
}

int GetPatentFlag()
{
    return g_options.patent;
}

void SetPatentFlag(int value)
{
    g_options.patent = value;
    // The analysis gets only on or off, while GetPatentFlag answers the exact value; both must be
    // set together.
    SetPatentAnalysis(value != 0);
}

std::string PickByCharForm(const char* simplified, const char* traditional)
{
    if (simplified == nullptr || traditional == nullptr)
        return std::string();
    const int form = GetCharForm();
    return form == 101 || form == 102 ? traditional : simplified;
}

void SetSpeakerGender(const std::string& value)
{
    // The test is case-sensitive: "male" gives "Unknown".
    const char first = value.empty() ? '\0' : value[0];
    g_options.speakerGender = first == 'M' ? "Male" : first == 'F' ? "Female" : "Unknown";
}

const std::string& GetSpeakerGenderName()
{
    return g_options.speakerGender;
}

const std::string& GetSpeakerFirstPerson()
{
    // The Thai first-person words: neutral, a man's and a woman's.
    static const std::string kFirstPersonUnknown = SjisLiteral("ฉัน");
    static const std::string kFirstPersonMale = SjisLiteral("ผม");
    static const std::string kFirstPersonFemale = SjisLiteral("ดิฉัน");
    // Compared with the exact names that SetSpeakerGender stores, so the two must change together.
    const std::string& gender = g_options.speakerGender;
    return gender == "Male" ? kFirstPersonMale : gender == "Female" ? kFirstPersonFemale : kFirstPersonUnknown;
}

int GetLastHitDictNumber()
{
    // The cast gives null both for no current set and for a set of another class, and either
    // answers -1.
    const auto* set = dynamic_cast<const JDDictSet*>(g_currentDictSet);
    return set != nullptr ? set->LastHitOrigin().GetDictNumber() : -1;
}
