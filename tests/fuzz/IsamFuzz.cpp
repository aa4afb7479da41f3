// Feeds arbitrary bytes to the indexed-sequential file library as a file: opened read-only and
// for update, with reads, a store, a replacement and a delete, then closed (which writes the
// directory back).

#include <cstring>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "isam/IsamFile.h"

namespace {

int KeyLength(const char* key)
{
    return static_cast<int>(std::strlen(key)) + 1;
}

int KeyCompare(const char* key, const char* stored)
{
    return std::strcmp(key, stored);
}

void ReadKeys(int handle)
{
    std::vector<char> buffer(4096);
    for (const char* key : {"", "a", "key000001", "m", "zzz"}) {
        int size = static_cast<int>(buffer.size());
        int offset = 0;
        isam_read(handle, key, &size, buffer.data(), &offset);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzBasePath() + ".isam";
    if (!WriteFuzzFile(path, data, size))
        return 0;
    int handle = isam_open(ISAM_READONLY | ISAM_OPEN_READ, path.c_str(), nullptr, 4096, KeyLength, KeyCompare, 4096,
                           4096, 0);
    if (handle >= 0) {
        ReadKeys(handle);
        isam_close(handle);
    }
    handle = isam_open(ISAM_UNIQUE | ISAM_REUSE, path.c_str(), nullptr, 4096, KeyLength, KeyCompare, 4096, 4096, 0);
    if (handle >= 0) {
        ReadKeys(handle);
        int offset = 0;
        isam_write(handle, "key000001", 5, "hello", &offset);
        isam_write(handle, "b", 3, "abc", &offset);
        isam_write(handle, "key000001", 2, "hi", &offset);
        isam_delete(handle, "a");
        ReadKeys(handle);
        isam_close(handle);
    }
    return 0;
}
