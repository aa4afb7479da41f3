/*
 * Holds three process-wide generation settings in file-level variables, each read and set by a
 * pair of functions.
 */
#include "generate/GenerationSettings.h"

#include "analysis/AnalysisSettings.h"
#include "text/SJISText.h"

namespace {

int g_abbrevNot = 0;
int g_articleMode = 0;
std::string g_splitMarker;

}  // namespace

int GetAbbrevNot()
{
    return g_abbrevNot;
}

void SetAbbrevNot(int value)
{
    g_abbrevNot = value;
}

std::string GetSplitMarker()
{
    // An empty marker counts as unset, so storing an empty string brings the mode's default back.
    if (!g_splitMarker.empty())
        return g_splitMarker;
    if (IsJCMode())
        return std::string();
    if (IsJTMode())
        return " ";
    return IsPatentAnalysis() ? "," : ";";
}

void SetSplitMarker(const std::string& marker)
{
    g_splitMarker = marker;
}

int GetArticleMode()
{
    return g_articleMode;
}

void SetArticleMode(int mode)
{
    g_articleMode = mode;
}
