#include "glossaide/EGDicHelper.h"

#include "dictsvc/EGDic.h"

std::string EGDicHelper::GetDesc(int, const std::string&, const std::string& fallback) const
{
    return fallback;
}

int EGDicHelper::GetProperty(bool je, const std::string& path, int& headwords, int& translations) const
{
    if (!je || path.empty())
        return -1;
    EGDicHandle* handle = nullptr;
    const int opened = egdic_open(path.c_str(), 1, &handle);
    if (opened != 0)
        return opened;
    const int result = egdic_getstats(handle, &headwords, &translations);
    egdic_close(handle);
    return result;
}
