#include "generate/GenerationSettings.h"

namespace {

int g_abbrevNot = 0;

}  // namespace

int GetAbbrevNot()
{
    return g_abbrevNot;
}

void SetAbbrevNot(int value)
{
    g_abbrevNot = value;
}
