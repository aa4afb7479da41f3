/*
 * Keeps the EJ folder in one mutex-guarded string, g_folder, and answers two stateless queries
 * beside it. td_init_ej fills the string, td_end_ej empties it, and td_is_ready_ej reports whether
 * it holds a path. The record decoder and the part-of-speech names use no shared state, so they
 * work before td_init_ej too.
 */
#include "tomecat/tomecat.h"
#include "tomecat/VarIntRecord.h"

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
    // The folder must be both listable and enterable, hence R_OK and X_OK. A refused folder
    // returns before the lock, so one taken earlier stays in force.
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

int td_get_data_ej(const unsigned char* record, unsigned long length, unsigned char* output, unsigned long capacity)
{
    return DecodeVarIntRecord(record, length, output, capacity);
}

namespace {

// The English parts of speech by their code's high nibble, as the EJ analysis labels its words.
struct PosName {
    unsigned code;
    const char* name;  // Shift-JIS
};
constexpr PosName kPosNames[] = {
    {0x10, "\x96\xBC\x8E\x8C"},          // 名詞
    {0x20, "\x93\xAE\x8E\x8C"},          // 動詞
    {0x30, "\x8C\x60\x97\x65\x8E\x8C"},  // 形容詞
    {0x40, "\x95\x9B\x8E\x8C"},          // 副詞
    {0x50, "\x91\xE3\x96\xBC\x8E\x8C"},  // 代名詞
    {0x60, "\x91\x4F\x92\x75\x8E\x8C"},  // 前置詞
    {0x70, "\x90\xDA\x91\xB1\x8E\x8C"},  // 接続詞
    {0x80, "\x8A\xA5\x8E\x8C"},          // 冠詞
    {0x90, "\x8F\x95\x93\xAE\x8E\x8C"},  // 助動詞
    {0xA0, "\x8A\xB4\x93\xAE\x8E\x8C"},  // 感動詞
};

}  // namespace

int td_get_posname_ej(unsigned short code, char* buffer, unsigned long capacity)
{
    if (!buffer || capacity == 0)
        return -1;
    const char* name = "";
    // 0x100 needs its own branch because the loop masks with 0xF0 and keeps out codes from 0x100
    // up. There 0x23 finds 0x20 (動詞), while 0x05 or 0xB0 matches no entry and leaves the name
    // empty.
    if (code == 0x100)
        name = "\x95\xB6";  // 文
    else
        for (const PosName& entry : kPosNames)
            if ((code & 0xF0) == entry.code && code < 0x100)
                name = entry.name;
    // The NUL counts: 名詞 is 4 bytes and needs a capacity of 5.
    const size_t size = std::strlen(name) + 1;
    if (size > capacity) {
        buffer[0] = '\0';
        return -1;
    }
    std::memcpy(buffer, name, size);
    return 0;
}
