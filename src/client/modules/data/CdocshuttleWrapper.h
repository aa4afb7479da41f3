#pragma once

#include <cstdint>
#include <filesystem>

// The document conversion library, bound at run time. Starts empty; Load binds it, destruction
// unloads it. Not thread-safe.
class CdocshuttleWrapper {
public:
    // The library's file, looked for beside the program.
    static constexpr const char* kLibraryName = "libdocshuttle.so";

    using ConvertTextA = int (*)(const char* source, const char* target);
    using GetConvertTextErrorA = const char* (*)();

    CdocshuttleWrapper() = default;
    virtual ~CdocshuttleWrapper();
    CdocshuttleWrapper(const CdocshuttleWrapper&) = delete;
    CdocshuttleWrapper& operator=(const CdocshuttleWrapper&) = delete;

    // Loads the library at an absolute path (a bare or relative name is refused, so that no search
    // order can put another file in its place) and looks up its entry points; a missing entry point
    // stays null. 1 when loaded, 0 when not.
    int32_t Load(const std::filesystem::path& path);
    bool IsLoaded() const { return m_hLibrary != nullptr; }

    ConvertTextA m_pConvertTextA = nullptr;
    GetConvertTextErrorA m_pGetConvertTextErrorA = nullptr;

private:
    void* m_hLibrary = nullptr;
};
