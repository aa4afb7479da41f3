/*
 * Answers each ini call from a fresh parse of the whole file: a call takes one process-wide mutex,
 * reads the file into an IniFile, works on that and drops it. Readers fit their results to the
 * caller's buffer through copyText or copyList, while writers change the parsed lines and write
 * them back. Nothing is kept between calls, so the next call sees a change made on disk in the
 * meantime. The mutex holds a read-change-write sequence together among the threads of this
 * process.
 */
#include "profile/PrivateProfile.h"

#include <climits>
#include <cstring>
#include <mutex>

#include "profile/IniFile.h"

namespace profile {

namespace {

std::mutex& fileMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string text(const char* s)
{
    return s ? s : "";
}

// Cuts to size - 1 bytes so that the zero fits: "abcdef" into 4 bytes becomes "abc" and answers 3.
size_t copyText(const std::string& value, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return 0;
    size_t n = value.size() < size - 1 ? value.size() : size - 1;
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return n;
}

// Writes the names as a zero-separated list with a final zero; a list that does not fit is cut
// and answers size - 2.
size_t copyList(const std::vector<std::string>& names, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return 0;
    std::string list;
    for (const std::string& name : names) {
        list += name;
        list += '\0';
    }
    // The list needs one byte more than its own zeros: "a" and "b" take 4 bytes and fit from size
    // 5 on. An empty list writes a single zero and answers 0.
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return list.size();
    }
    // One byte cannot hold the two closing zeros of a cut list.
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

long long leadingNumber(const std::string& value)
{
    size_t i = value.find_first_not_of(" \t");
    if (i == std::string::npos)
        return 0;
    bool negative = value[i] == '-';
    if (value[i] == '-' || value[i] == '+')
        ++i;
    long long n = 0;
    // Once n has passed UINT_MAX further digits are skipped without being added, so a long run of
    // digits cannot overflow n.
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        if (n <= static_cast<long long>(UINT_MAX))
            n = n * 10 + (value[i] - '0');
    return negative ? -n : n;
}

}  // namespace

unsigned GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* path)
{
    std::lock_guard lock(fileMutex());
    std::optional<std::string> value = IniFile::Read(text(path)).Value(text(section), text(key));
    if (!value || value->empty())
        return static_cast<unsigned>(defaultValue);
    // The cast wraps a negative number: "-1" answers UINT_MAX.
    return static_cast<unsigned>(leadingNumber(*value));
}

size_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                               size_t size, const char* path)
{
    std::lock_guard lock(fileMutex());
    IniFile file = IniFile::Read(text(path));
    if (!section)
        return copyList(file.SectionNames(), buffer, size);
    if (!key)
        return copyList(file.KeyNames(section), buffer, size);
    std::optional<std::string> value = file.Value(section, key);
    return copyText(value ? *value : text(defaultValue), buffer, size);
}

size_t GetPrivateProfileSection(const char* section, char* buffer, size_t size, const char* path)
{
    std::lock_guard lock(fileMutex());
    return copyList(IniFile::Read(text(path)).Entries(text(section)), buffer, size);
}

size_t GetPrivateProfileSectionNames(char* buffer, size_t size, const char* path)
{
    // Takes no lock here, because the function called takes it and a std::mutex must not be locked
    // twice by one thread.
    return GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, size, path);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* path)
{
    if (!section || !path)
        return false;
    std::lock_guard lock(fileMutex());
    IniFile file = IniFile::Read(path);
    // The key is tested first, so a null key removes the section whatever the value is.
    bool changed = !key ? file.RemoveSection(section)
        : !value        ? file.RemoveKey(section, key)
                        : file.SetValue(section, key, value);
    return !changed || file.Write(path);
}

bool WritePrivateProfileSection(const char* section, const char* lines, const char* path)
{
    if (!section || !path)
        return false;
    std::vector<std::string> entries;
    // Each step passes one string and its zero; an empty string ends the list. "a=1\0b=2\0\0"
    // gives two entries, a null list none.
    for (const char* p = lines; p && *p; p += std::strlen(p) + 1)
        entries.emplace_back(p);
    std::lock_guard lock(fileMutex());
    IniFile file = IniFile::Read(path);
    file.ReplaceSection(section, entries);
    return file.Write(path);
}

}  // namespace profile
