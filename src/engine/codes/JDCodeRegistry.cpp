/*
 * Keeps one unowned pointer to the installed registry; a later Install replaces it.
 */
#include "codes/JDCodeRegistry.h"

namespace {
JDCodeRegistry* installedRegistry = nullptr;
}

JDCodeRegistry* JDCodeRegistry::Installed()
{
    return installedRegistry;
}

void JDCodeRegistry::Install(JDCodeRegistry* registry)
{
    installedRegistry = registry;
}
