// Feeds arbitrary bytes to the hash index as an ".idx" file: look-ups with the
// table in memory and on file, then an insert and a remove in update mode.

#include <string>

#include "FuzzFile.h"
#include "dict/JDHashIndex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string base = FuzzBasePath();
    if (!WriteFuzzFile(base + ".idx", data, size))
        return 0;
    // Mapped (which serves every slot from the mapping), then through the stream with the table
    // in memory and on file.
    for (int path = 0; path < 3; ++path) {
        const bool inMemory = path != 2;
        JDFileAccess::SetMappingEnabled(path == 0);
        JDHashIndex index;
        if (index.Open(base, "r", 0, inMemory, false) != 0)
            continue;
        for (const char* key : {"a", "b", "k"}) {
            index.StartSearch(key, 1);
            for (int i = 0; i < 1000 && index.NextMatch() != 0; ++i) {
            }
        }
        index.Close();
    }
    JDFileAccess::SetMappingEnabled(true);
    JDHashIndex index;
    if (index.Open(base, "u", 0, true, false) == 0) {
        index.Insert("a", 0x1234);
        index.Remove("b", 0x2000);
        index.Close();
    }
    return 0;
}
