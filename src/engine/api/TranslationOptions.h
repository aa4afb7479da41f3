#pragma once

#include "analysis/AnalysisSettings.h"
#include "analysis/AnalysisValues.h"
#include "generate/GenerationSettings.h"

#include <string>
#include <vector>

// The process-wide translation options that the engine properties and mode strings set and that
// analysis and generation read. They are independent of the engine object: they keep their values
// across eg_end and a new eg_init, and only properties, mode strings and jobs change them. Not
// thread-safe: the caller serialises every call into the library.

// A list of subjects or objects: the comma-separated entries of its list text and, when a selected
// entry was not in the list, that entry appended after them. One entry is current.
struct OptionEntryList {
    static constexpr std::size_t kTextLimit = 999;
    static constexpr std::size_t kMaxEntries = 99;
    static constexpr std::size_t kAppendedLimit = 256;

    std::vector<std::string> entries{"I"};
    int current = 0;
};

// Subject modes (1 the current subject entry; 2-7 the starred words of the "Subj" property).
enum SubjectMode : int {
    kSubjectEntry = 1,
    kSubjectPassive = 2,
    kSubjectImperative = 3,
    kSubjectNone1 = 4,
    kSubjectNone2 = 5,
    kSubjectNone3 = 6,
    kSubjectPassive2 = 7,
};

// Every option back at its initial value, no job override saved (test fixtures start from here).
void ResetTranslationOptions();

// Value parsing. False for an empty text, exactly "0" and a text beginning with n, N, f or F.
bool ParseBoolValue(const std::string& text);
// The position of the first word equal to text (bytewise, or ignoring ASCII case), -1 when none.
int FindWordIndex(const std::string& text, const std::vector<std::string>& words, bool ignoreCase);
// The number spelled by the leading decimal digits of text (an optional sign included; 0 when there
// are none), clamped to the int range.
int ParseIntValue(const std::string& text);

// The words of the value lists, in their order.
const std::vector<std::string>& ArticleWords();
const std::vector<std::string>& NumberWords();
const std::vector<std::string>& UnknownWordWords();
const std::vector<std::string>& ShiteiruWords();
const std::vector<std::string>& SubjectModeWords();

// List operations. SplitCommaList fills list from text: at most 999 bytes of it, split at commas
// into at most 99 entries (the rest, commas included, stays in the last); at least one entry.
int SplitCommaList(OptionEntryList& list, const std::string& text);
// The list becomes text; the current index is n, or the last entry when n is not below the count.
void SetSubjectList(int n, const std::string& text);
void SetObjectList(int n, const std::string& text);
// The list becomes text; the first entry equal to entry becomes current, else entry (cut at 256
// bytes) is appended and made current.
void SelectSubject(const std::string& entry, const std::string& listText);
void SelectObject(const std::string& entry, const std::string& listText);
// The entries joined with ",".
std::string JoinSubjectList();
std::string JoinObjectList();
const OptionEntryList& GetSubjectEntries();
const OptionEntryList& GetObjectEntries();
std::string GetCurrentSubject();
std::string GetCurrentObject();
bool IsObjectNotIt();
// True when the current subject is neither "I" nor "we", or a job's subject override is in force.
bool SubjectOverridesDefault();

// The per-job subject override: first undoes the override of the previous job; then code -1 does
// nothing more, 11 sets the passive mode, 12-15 the modes 3-6 with an empty first entry, and a code
// 1 to the subject count makes that entry current in mode 1. Other codes change nothing.
void ApplyJobSubjectMode(int code);

// GetSubjectMode, SetSubjectMode, GetShiteiruMode and SetShiteiruMode: analysis/AnalysisSettings.h,
// whose values the analysis reads.
int GetNumberMode();
void SetNumberMode(int mode);
int GetPatentFlag();
void SetPatentFlag(int value);
// 0 simplified, 101, 102, 103 traditional forms; any other value is refused (nothing changes).
// traditional for forms 101 and 102, simplified otherwise; an empty text when either is null.
std::string PickByCharForm(const char* simplified, const char* traditional);
// "Male" for a first character M, "Female" for F, "Unknown" otherwise.
void SetSpeakerGender(const std::string& value);
const std::string& GetSpeakerGenderName();
// The target-language first-person word of the speaker's gender (extended Shift-JIS).
const std::string& GetSpeakerFirstPerson();

// The dictionary number of the dictionary that gave the last hit of the current dictionary set; -1
// without a set or a hit.
int GetLastHitDictNumber();
