#include "analysis/AnalysisSettings.h"

#include "analysis/AnalysisHints.h"
#include "analysis/AnalysisValues.h"

std::int32_t EvalLimit = 300000;

namespace {

std::string g_nameLister;
bool g_patent = false;
int g_subjectMode = 1;
int g_shiteiruMode = 1;

}  // namespace

void SetEvalLimit(std::int32_t value)
{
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

void SetPatentAnalysis(bool on)
{
    g_patent = on;
}

bool IsPatentAnalysis()
{
    return g_patent;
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
