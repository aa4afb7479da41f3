/*
 * Keeps one process-wide integer, stored unchecked and returned as is.
 */
#include "modules/docparam/DuckSetCheckLevel.h"

namespace {

int g_nCheckLevel = -1;

}  // namespace

void DuckSetCheckLevel(int level)
{
    g_nCheckLevel = level;
}

int DuckGetCheckLevel()
{
    return g_nCheckLevel;
}
