#pragma once

#include <string>

// A run-time library: the module handle, freed by the destructor. Only an absolute path is ever
// opened, so a library of the same name in the current folder or the search path is never taken.
class QzLibLoader {
public:
    QzLibLoader() = default;
    ~QzLibLoader() { Free(); }
    QzLibLoader(const QzLibLoader&) = delete;
    QzLibLoader& operator=(const QzLibLoader&) = delete;

    // Frees a library already open, then opens path; false (nothing open) when the path is not
    // absolute or the library cannot be opened.
    bool Open(const std::string& path);
    void Free();
    // The named export, or null.
    void* Symbol(const char* name) const;
    bool IsOpen() const { return m_hModule != nullptr; }

private:
    void* m_hModule = nullptr;
};
