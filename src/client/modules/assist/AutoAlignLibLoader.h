#pragma once

#include <cstdint>
#include <string>

#include "modules/assist/QzLibLoader.h"
#include "pairsync/pairsync.h"

class AutoAligner;

// The sentence aligner library (libpairsync.so) and its ten entry points, bound by name.
class AutoAlignLibLoader {
public:
    AutoAlignLibLoader() = default;
    virtual ~AutoAlignLibLoader() = default;
    AutoAlignLibLoader(const AutoAlignLibLoader&) = delete;
    AutoAlignLibLoader& operator=(const AutoAlignLibLoader&) = delete;

    // Opens the library (an absolute path) and binds it; true only when both succeed.
    virtual bool Load(const std::string& path);
    // Forgets the entry points and frees the library.
    virtual void Unload();
    // A new aligner for the two languages in *aligner (the caller deletes it); the library's
    // negative result, with no aligner made, when it cannot create one.
    virtual int32_t CreateAligner(const char* source, const char* target, AutoAligner** aligner);
    // Looks up the ten exports; true only when all are found.
    virtual bool Bind();

    decltype(&al_get_version) m_getVersion = nullptr;
    decltype(&al_create_pairsyncer) m_create = nullptr;
    decltype(&al_destroy_pairsyncer) m_destroy = nullptr;
    decltype(&al_set_callback_progress) m_setProgress = nullptr;
    decltype(&al_set_callback_get_morph) m_setMorph = nullptr;
    decltype(&al_set_callback_get_dict_entry) m_setDictEntry = nullptr;
    decltype(&al_set_sentences) m_setSentences = nullptr;
    decltype(&al_set_anchor) m_setAnchor = nullptr;
    decltype(&al_execute_align) m_execute = nullptr;
    decltype(&al_get_equiv_array) m_getEquivArray = nullptr;

private:
    QzLibLoader m_lib;
};

// One handle of the library; the destructor destroys it.
class AutoAligner {
public:
    AutoAligner(AutoAlignLibLoader& loader, void* handle) : m_loader(loader), m_handle(handle) {}
    ~AutoAligner() { Destroy(); }
    AutoAligner(const AutoAligner&) = delete;
    AutoAligner& operator=(const AutoAligner&) = delete;

    // Destroys the library's handle; the object stays, without one.
    void Destroy();
    void* Handle() const { return m_handle; }
    AutoAlignLibLoader& Loader() const { return m_loader; }

private:
    AutoAlignLibLoader& m_loader;
    void* m_handle;
};
