#pragma once

#include "generate/VerbGroupItem.h"

// Rewrites a verb group's items into the order and the periphrases that emission renders: moves
// negations and pasts outward, cancels and merges pairs, and turns "must", "can", "will" and "may"
// before a past or another verb form into have to, be able to, be going to, have possibilities
// to, be allowed to. subtype2 keeps "can" where "can" and "will" meet (otherwise "may"). Runs in the
// English and Chinese modes; other lists stay as they are. At most 100 rewriting passes with at
// most 100 moves each: a list that would change for ever is used as it stands then.
void NormalizeVerbGroupItems(VerbGroupItemList& items, bool subtype2);
