/*
 * Opens the aligner library at run time and turns its exports into typed function pointers that
 * callers use directly. Load first drops what was loaded before and ends either fully bound or
 * fully unloaded. CreateAligner wraps a library handle in an AutoAligner, which goes back through
 * the same loader to destroy it, so the loader must stay loaded longer than its aligners.
 */
#include "modules/assist/AutoAlignLibLoader.h"

#include <new>

bool AutoAlignLibLoader::Load(const std::string& path)
{
    Unload();
    if (!m_lib.Open(path))
        return false;
    if (Bind())
        return true;
    Unload();
    return false;
}

void AutoAlignLibLoader::Unload()
{
    // Cleared before the library goes, because CreateAligner and Destroy take a null pointer to
    // mean unloaded.
    m_getVersion = nullptr;
    m_create = nullptr;
    m_destroy = nullptr;
    m_setProgress = nullptr;
    m_setMorph = nullptr;
    m_setDictEntry = nullptr;
    m_setSentences = nullptr;
    m_setAnchor = nullptr;
    m_execute = nullptr;
    m_getEquivArray = nullptr;
    m_lib.Free();
}

namespace {

template <typename F>
bool BindOne(const QzLibLoader& lib, const char* name, F& out)
{
    out = reinterpret_cast<F>(lib.Symbol(name));
    return out != nullptr;
}

}  // namespace

bool AutoAlignLibLoader::Bind()
{
    // Every export is looked up, so that a failed bind leaves no stale pointer behind.
    bool all = BindOne(m_lib, "al_get_version", m_getVersion);
    all &= BindOne(m_lib, "al_create_pairsyncer", m_create);
    all &= BindOne(m_lib, "al_destroy_pairsyncer", m_destroy);
    all &= BindOne(m_lib, "al_set_callback_progress", m_setProgress);
    all &= BindOne(m_lib, "al_set_callback_get_morph", m_setMorph);
    all &= BindOne(m_lib, "al_set_callback_get_dict_entry", m_setDictEntry);
    all &= BindOne(m_lib, "al_set_sentences", m_setSentences);
    all &= BindOne(m_lib, "al_set_anchor", m_setAnchor);
    all &= BindOne(m_lib, "al_execute_align", m_execute);
    all &= BindOne(m_lib, "al_get_equiv_array", m_getEquivArray);
    return all;
}

int32_t AutoAlignLibLoader::CreateAligner(const char* source, const char* target, AutoAligner** aligner)
{
    if (!aligner)
        return kAlBadArgument;
    *aligner = nullptr;
    if (!m_create)
        return kAlBadState;
    void* handle = nullptr;
    const int32_t result = m_create(source, target, &handle);
    if (result < 0)
        return result;
    *aligner = new AutoAligner(*this, handle);
    return result;
}

// After Unload m_destroy is null, and the handle is then dropped without reaching the library; a
// second call finds no handle.
void AutoAligner::Destroy()
{
    if (m_handle && m_loader.m_destroy)
        m_loader.m_destroy(m_handle);
    m_handle = nullptr;
}
