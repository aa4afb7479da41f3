/*
 * Serves the process-wide clause settings from a fixed copy or a source callback.
 */
#include "generate/ClauseSettings.h"

namespace {
ClauseSettings g_settings;
ClauseSettings g_fromSource;
ClauseSettingsSource g_source = nullptr;
}  // namespace

const ClauseSettings& GetClauseSettings()
{
    if (g_source == nullptr)
        return g_settings;
    // Held statically so the returned reference stays valid; the next read overwrites it.
    g_fromSource = g_source();
    return g_fromSource;
}

void SetClauseSettings(const ClauseSettings& settings)
{
    g_settings = settings;
    g_source = nullptr;
}

void SetClauseSettingsSource(ClauseSettingsSource source)
{
    g_source = source;
}
