/*
 * Reads the counts of user dictionaries and creates new ones through the egdic calls, keeping no
 * handle open between calls. The folders given to the constructor play no part in these methods,
 * which work on the path they are passed.
 */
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
    // Closed whether or not the counts could be read; result keeps the outcome of the read.
    egdic_close(handle);
    return result;
}

int EGDicHelper::Create(bool je, const std::string& path, const std::string& description) const
{
    if (!je || path.empty())
        return -1;
    EGDicHandle* handle = nullptr;
    int result = egdic_create(1, path.c_str(), &handle);
    if (result != 0)
        return result;
    // The description is flushed only if it was set, and the first error is carried in result past
    // the close.
    result = egdic_setdescription(handle, description.c_str());
    if (result == 0)
        result = egdic_flush(handle);
    // The handle is released before the files it has open may be deleted.
    egdic_close(handle);
    // A dictionary without its name would be registered under the file's name: none is better.
    if (result != 0)
        egdic_delete_files(1, path.c_str());
    return result;
}
