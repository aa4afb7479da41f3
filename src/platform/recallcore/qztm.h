#pragma once

// The interfaces of the TM file library that the program loads at run time. Texts are UTF-16;
// every object is made by one of the library's factories and freed by its own Release. Results are
// 0 for success, negative for failure. An object is used by one thread at a time.

#include <cstdint>

namespace qztm {

// Languages by their primary language identifiers.
constexpr int kLangEnglish = 9;
constexpr int kLangJapanese = 17;
// The file kind of TMX 1.4.
constexpr int kKindTmx = 11;

class TMProperties
{
public:
    virtual void Release() = 0;
    // Sets a file property; a name set twice keeps the last value.
    virtual void Set(const char16_t* name, const char16_t* value) = 0;

protected:
    ~TMProperties() = default;
};

class TMEntry
{
public:
    virtual void Release() = 0;
    // The text of a language, or null when the entry has none; valid until the entry changes.
    virtual const char16_t* GetText(int language) const = 0;
    virtual void SetText(int language, const char16_t* text) = 0;
    // Seconds since 1970 (UTC); 0 when unknown.
    virtual int64_t GetCreationTime() const = 0;
    virtual void SetCreationTime(int64_t time) = 0;
    virtual const char16_t* GetCreator() const = 0;
    virtual void SetCreator(const char16_t* name) = 0;

protected:
    ~TMEntry() = default;
};

class TMFileReader
{
public:
    virtual void Release() = 0;
    // Opens the file of the kind with the encoding; the three last arguments are 0.
    virtual int Open(const char* path, int kind, const char* encoding, int, int, int) = 0;
    // 0 with status 0 and a new entry the caller releases; 0 with status 1 at the end of the file;
    // negative when the file is not one the reader can read (the entry is then null).
    virtual int ReadNext(TMEntry** entry, int* status) = 0;
    // How far the reading has come, in percent of the file.
    virtual int GetProgress() const = 0;
    virtual void Close() = 0;

protected:
    ~TMFileReader() = default;
};

class TMFileWriter
{
public:
    virtual void Release() = 0;
    // Starts a file of the kind with the encoding, the languages (the first is the source) and the
    // properties; the last argument is 0. The file at path is replaced only by a successful Close.
    virtual int Create(const char* path, int kind, const char* encoding, const int* languages, int languageCount,
                       const TMProperties* properties, int) = 0;
    virtual int Write(const TMEntry* entry) = 0;
    // Ends the file and puts it in place; negative when anything written failed (the old file then
    // stays as it was).
    virtual int Close() = 0;

protected:
    ~TMFileWriter() = default;
};

// Holds one object and releases it when it goes out of scope.
template <class T>
class TMAutoRelease
{
public:
    TMAutoRelease() = default;
    ~TMAutoRelease() { Reset(); }
    TMAutoRelease(const TMAutoRelease&) = delete;
    TMAutoRelease& operator=(const TMAutoRelease&) = delete;
    // The holder's pointer as a factory's out-parameter: what it held is released first.
    T** operator&()
    {
        Reset();
        return &m_p;
    }
    T* operator->() const { return m_p; }
    T* get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    void Reset()
    {
        if (m_p != nullptr) m_p->Release();
        m_p = nullptr;
    }

private:
    T* m_p = nullptr;
};

} // namespace qztm

// The library's factories: 0 and a new object, or negative.
extern "C" {
using tm_create_file_reader_fn = int (*)(qztm::TMFileReader**);
using tm_create_file_writer_fn = int (*)(qztm::TMFileWriter**);
using tm_create_entry_fn = int (*)(qztm::TMEntry**);
using tm_create_properties_fn = int (*)(qztm::TMProperties**);
}
