/*
 * Declines each reduction with null and reports no split-off part.
 */
#include "generate/ResultServiceSeams.h"

EnglishNode* ReduceRelativeClause(EnglishNode*, bool, bool, EnglishNode** extra)
{
    if (extra != nullptr)
        *extra = nullptr;
    return nullptr;
}
