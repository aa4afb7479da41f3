#include "analysis/AnalysisValues.h"

namespace {

int g_charForm = 0;

}  // namespace

int GetCharForm()
{
    return g_charForm;
}

void SetCharForm(int form)
{
    g_charForm = form;
}
