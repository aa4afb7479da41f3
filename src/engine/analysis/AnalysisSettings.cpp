#include "analysis/AnalysisSettings.h"

#include "analysis/AnalysisValues.h"

std::int32_t EvalLimit = 300000;

namespace {

std::string g_nameLister;

}  // namespace

void SetEvalLimit(std::int32_t value)
{
    EvalLimit = value;
    Analysis().evalLimit = value;
}

void SetNameLister(const std::string& value)
{
    g_nameLister = value;
}

const std::string& GetNameListerText()
{
    return g_nameLister;
}
