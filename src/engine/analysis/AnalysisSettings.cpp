/*
 * Stores the analyzer's settings without checking them; two setters also pass the value on, to the
 * shared analysis values and to the name lists.
 */
#include "analysis/AnalysisSettings.h"

#include "analysis/AnalysisHints.h"
#include "analysis/AnalysisValues.h"

std::int32_t EvalLimit = 300000;

namespace {

std::string g_nameLister;
int g_subjectMode = 1;
int g_shiteiruMode = 1;

}  // namespace

void SetEvalLimit(std::int32_t value)
{
    // Both copies are written so that code reading the global and code reading AnalysisValues see
    // the same limit.
    EvalLimit = value;
    Analysis().evalLimit = value;
}

void SetNameLister(const std::string& value)
{
    g_nameLister = value;
    ApplyNameListerValue(value);
}

const std::string& GetNameListerText()
{
    return g_nameLister;
}

bool analysis_settings_detail::g_patent = false;

void SetPatentAnalysis(bool on)
{
    analysis_settings_detail::g_patent = on;
}

int GetSubjectMode()
{
    return g_subjectMode;
}

void SetSubjectMode(int mode)
{
    g_subjectMode = mode;
}

int GetShiteiruMode()
{
    return g_shiteiruMode;
}

void SetShiteiruMode(int mode)
{
    g_shiteiruMode = mode;
}
