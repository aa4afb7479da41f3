#include "generate/ClauseSettings.h"

namespace {
ClauseSettings g_settings;
}  // namespace

const ClauseSettings& GetClauseSettings()
{
    return g_settings;
}

void SetClauseSettings(const ClauseSettings& settings)
{
    g_settings = settings;
}
