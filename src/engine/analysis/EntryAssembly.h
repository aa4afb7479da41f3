#pragma once

#include "entry/JDEntry.h"

#include <memory>

struct BData;

// Readies an entry's translations for a Chinese character form (0 simplified, 101 traditional). The
// form-specific reordering belongs to the node entry assembly, which is not built yet: the entry is
// left as it is.
void PrepareEntryTranslations(JDEntry& entry, int form);

// The merged head entry of a node. Until the node entry assembly is built this is an empty entry.
std::unique_ptr<JDEntry> BuildNodeEntry(const BData& node);
