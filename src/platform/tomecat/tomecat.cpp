#include "tomecat/tomecat.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

namespace {

std::mutex g_mutex;
std::string g_folder;

}  // namespace

int td_init_ej(const char* folder)
{
    if (!folder || !*folder)
        return -1;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec) || ::access(folder, R_OK | X_OK) != 0)
        return -1;
    std::lock_guard lock(g_mutex);
    g_folder = folder;
    return 0;
}

void td_end_ej()
{
    std::lock_guard lock(g_mutex);
    g_folder.clear();
}

bool td_is_ready_ej()
{
    std::lock_guard lock(g_mutex);
    return !g_folder.empty();
}

namespace {

// One value of the list, or false when it would run past end.
bool readValue(const unsigned char*& cursor, const unsigned char* end, int32_t& value)
{
    if (cursor >= end)
        return false;
    const unsigned char first = *cursor;
    if (first == 0xFF) {
        ++cursor;
        value = -1;
        return true;
    }
    int extra = 0;
    uint32_t result = 0;
    if ((first & 0x80) == 0) {
        result = first;
    } else if ((first & 0xC0) == 0x80) {
        extra = 1;
        result = first & 0x3F;
    } else if ((first & 0xE0) == 0xC0) {
        extra = 2;
        result = first & 0x1F;
    } else {
        extra = 3;
        result = first & 0x1F;
    }
    if (end - cursor < extra + 1)
        return false;
    for (int i = 1; i <= extra; ++i)
        result = (result << 8) | cursor[i];
    cursor += extra + 1;
    value = static_cast<int32_t>(result);
    return true;
}

}  // namespace

int td_get_data_ej(const unsigned char* record, unsigned long length, unsigned char* output, unsigned long capacity)
{
    if (!record || !output || length < 2)
        return -1;
    const unsigned char* cursor = record + 2;
    const unsigned char* const end = record + length;
    int32_t count = 0;
    if (!readValue(cursor, end, count) || count < 0 || static_cast<unsigned long>(count) * 2 > capacity)
        return -1;
    unsigned long written = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t value = 0;
        if (!readValue(cursor, end, value))
            return -1;
        const uint16_t word = static_cast<uint16_t>(value);
        std::memcpy(output + written, &word, sizeof word);
        written += sizeof word;
    }
    for (int text = 0; text < 2; ++text) {
        const void* nul = std::memchr(cursor, 0, static_cast<size_t>(end - cursor));
        if (!nul)
            return -1;
        const unsigned long size = static_cast<unsigned long>(static_cast<const unsigned char*>(nul) - cursor) + 1;
        if (size > capacity - written)
            return -1;
        std::memcpy(output + written, cursor, size);
        written += size;
        cursor += size;
    }
    return 0;
}
