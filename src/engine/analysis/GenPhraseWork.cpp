#include "analysis/GenPhraseWork.h"

#include <algorithm>

bool GenPhraseWork::HasCode(std::int32_t code) const
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}
