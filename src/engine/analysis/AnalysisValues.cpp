/*
 * Defines the shared analysis values and a character form that unlisted numbers leave unchanged.
 */
#include "analysis/AnalysisValues.h"

namespace {

int g_charForm = 0;

}  // namespace

AnalysisValues analysis_values_detail::g_values;

int GetCharForm()
{
    return g_charForm;
}

void SetCharForm(int form)
{
    if (form == 0 || form == 101 || form == 102 || form == 103)
        g_charForm = form;
}
