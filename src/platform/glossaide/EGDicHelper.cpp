#include "glossaide/EGDicHelper.h"

std::string EGDicHelper::GetDesc(int, const std::string&, const std::string& fallback) const
{
    return fallback;
}
