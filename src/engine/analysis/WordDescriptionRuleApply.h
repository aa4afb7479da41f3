#pragma once

#include "dict/WordDescriptionRule.h"

#include <string>

struct BData;

// Applies the rules to every word position of the analysed sentence: for each node, each of its
// alternatives, first the alternative's own entry chain, then each item's. A rule that sets a part
// of speech changes the alternative's category or the item's code. Later rules see the changes of
// earlier ones. Nothing for a null table.
void ApplyWordDescriptionRules(BData* sequence, const std::string& sentence, const WDRTable* table);
