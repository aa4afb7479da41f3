#pragma once

#include "analysis/BData.h"

// Marks that the disambiguation driver sets on the node sequence before its passes compare nodes.

// Flag 0x1000 on every node of the last position whose head is not a punctuation sign; nothing
// when every position is punctuation.
void MarkLastPosition(BData* sequence);

// An adjective with a single comma item and a plain conjugation type gets kind 0; then a sentence
// final predicate whose last item is a sentence-final particle (class 0x300) gets kind 4.
void AdjustNodeKinds(BData* sequence);

// Nouns take the predicate flags of their position: 0x2 beside a verb reading with flags 0x2 and
// 0x8, 0x10 beside an adjective reading with flag 0x10; such an adjective after a bare noun gets 0x8000.
void SpreadPredicateFlags(BData* sequence);
