#include "analysis/AnalysisValues.h"

namespace {

int g_charForm = 0;
AnalysisValues g_values;

}  // namespace

int GetCharForm()
{
    return g_charForm;
}

void SetCharForm(int form)
{
    g_charForm = form;
}

void SetEvalLimit(int limit)
{
    g_values.evalLimit = limit;
}

AnalysisValues& Analysis()
{
    return g_values;
}
