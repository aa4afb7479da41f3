/*
 * Holds one dlopen handle at a time and looks up symbols in it; pointers from Symbol must not be
 * used after Free or another Open.
 */
#include "modules/assist/QzLibLoader.h"

#include <dlfcn.h>

#include <filesystem>

bool QzLibLoader::Open(const std::string& path)
{
    Free();
    if (path.empty() || !std::filesystem::path(path).is_absolute())
        return false;
    m_hModule = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    return m_hModule != nullptr;
}

void QzLibLoader::Free()
{
    if (m_hModule)
        dlclose(m_hModule);
    m_hModule = nullptr;
}

void* QzLibLoader::Symbol(const char* name) const { return m_hModule ? dlsym(m_hModule, name) : nullptr; }
