/*
 * Opens the conversion library with dlopen and holds its two entry points until another load or
 * destruction.
 */
#include "modules/data/CdocshuttleWrapper.h"

#include <dlfcn.h>

CdocshuttleWrapper::~CdocshuttleWrapper()
{
    if (m_hLibrary)
        dlclose(m_hLibrary);
    m_hLibrary = nullptr;
    m_pConvertTextA = nullptr;
    m_pGetConvertTextErrorA = nullptr;
}

int32_t CdocshuttleWrapper::Load(const std::filesystem::path& path)
{
    if (!path.is_absolute())
        return 0;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return 0;
    // The previous library is closed only once the new one is open, so a failed load leaves the
    // earlier binding usable.
    if (m_hLibrary)
        dlclose(m_hLibrary);
    m_hLibrary = library;
    m_pConvertTextA = reinterpret_cast<ConvertTextA>(dlsym(library, "DSHT_ConvertTextA"));
    m_pGetConvertTextErrorA = reinterpret_cast<GetConvertTextErrorA>(dlsym(library, "DSHT_GetConvertTextErrorA"));
    return 1;
}
