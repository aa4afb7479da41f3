// Feeds arbitrary bytes to the entry-text store as a ".jld" file: opened read-only (which loads its
// code table) with reads, then for update with a write, a replacement and a delete.

#include <string>

#include "FuzzFile.h"
#include "dict/JLDFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string base = FuzzBasePath();
    if (!WriteFuzzFile(base + ".jld", data, size))
        return 0;
    std::string text;
    {
        JLDFile store;
        if (store.Open(base, "r", 0)) {
            for (const char* key : {"a", "\x96{", JLDFile::kCodeKey, "zz"})
                store.ReadEntry(key, text);
            store.Refresh();
        }
    }
    JLDFile store;
    if (store.Open(base, "u", 0)) {
        store.ReadEntry("a", text);
        store.WriteEntry("a", "*a = a");
        store.WriteEntry("\x96{", "*\x96{ = book");
        store.DeleteEntry("zz");
        store.CreateCodeTable();
        store.Commit();
        store.ReadEntry("a", text);
    }
    return 0;
}
