#pragma once

#include <cstdint>
#include <string>

// Settings that reach the sentence analyzer from the engine properties. Process-wide; they outlive
// the engine. Not thread-safe: the caller serialises every call into the library.

// The search limit of the sentence analyzer (property "EvalLimit"); 300000 until set.
extern std::int32_t EvalLimit;
// Sets EvalLimit; no check is made.
void SetEvalLimit(std::int32_t value);

// The patent mode of the property "Patent": clauses under patent patterns are costed as such. Off
// until set.
namespace analysis_settings_detail {
extern bool g_patent;
}  // namespace analysis_settings_detail
void SetPatentAnalysis(bool on);
// Inline: the structure cost asks it for every phrase.
inline bool IsPatentAnalysis()
{
    return analysis_settings_detail::g_patent;
}

// The subject mode of the property "Subj" (1 a listed subject, 2 and 7 passive forms ...): result
// finishing adds the request auxiliary in modes 2 and 7. 1 until set.
int GetSubjectMode();
void SetSubjectMode(int mode);
// The reading of ている of the property "Shiteiru": 1 present, 2 progressive, 3 perfect. 1 until set.
int GetShiteiruMode();
void SetShiteiruMode(int mode);

// Applies the property "NameLister" to the name lists (ApplyNameListerValue) and keeps its text.
void SetNameLister(const std::string& value);
const std::string& GetNameListerText();
