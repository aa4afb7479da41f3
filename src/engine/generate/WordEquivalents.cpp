#include "generate/WordEquivalents.h"

std::vector<std::string> GetWordEquivalents(const TargetWord&, int, unsigned)
{
    return {};
}
