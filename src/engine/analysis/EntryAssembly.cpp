#include "analysis/EntryAssembly.h"

#include "analysis/BData.h"

void PrepareEntryTranslations(JDEntry&, int) {}

std::unique_ptr<JDEntry> BuildNodeEntry(const BData&)
{
    return std::make_unique<JDEntry>();
}
