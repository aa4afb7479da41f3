/*
 * Frees a fresh node's default payload before giving it the analyzer's.
 */
#include "morph/MorphBData.h"

BData* NewMorphBData()
{
    BData* node = NewBData();
    delete node->payload;
    node->payload = new MorphBData();
    return node;
}
