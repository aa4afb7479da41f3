#pragma once

#include <cstdint>

// Process-wide settings and counters of sentence analysis, shared by the engine's analyzer and its
// children. The engine is single-threaded by contract: callers serialise these with every other
// engine call.

// The Chinese character form: 0 simplified (the default), 101, 102 or 103 traditional forms; any
// other value changes nothing.
int GetCharForm();
void SetCharForm(int form);

// The evaluation limit of the search is set through SetEvalLimit (analysis/AnalysisSettings.h).

struct AnalysisValues {
    std::int32_t evalLimit = 300000;
    std::int32_t acceptableCost = 0;        // the search stops at a structure this cheap (hints)
    std::int32_t candidatesPerPhrase = 0;   // 0 means 100
    std::int32_t lastAnalysisMode = 0;
    std::int32_t lastCandidatesPerPhrase = 0;
    std::int32_t lastResultCost = 0;
    std::int32_t recordedStructureCount = 0;
    std::int32_t costedStructureCount = 0;  // structures the search built and costed, kept or not
    std::int32_t costEvaluationCount = 0;
    bool evalLimitReached = false;
};

// Inline: the search reads and counts these for every structure it costs.
namespace analysis_values_detail {
extern AnalysisValues g_values;
}  // namespace analysis_values_detail
inline AnalysisValues& Analysis()
{
    return analysis_values_detail::g_values;
}
