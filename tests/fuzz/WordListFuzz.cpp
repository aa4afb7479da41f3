// Feeds arbitrary bytes to the word-list reader as a ".jk" file: loading its headwords, and exact
// and prefix look-ups through a dictionary opened on it, which compile the records they find.

#include <string>

#include "FuzzFile.h"
#include "dict/JDFile.h"
#include "dict/JDWordList.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "entry/JDEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registry = (InitCodeRegistry(), true);
    (void)registry;
    const std::string base = FuzzBasePath();
    if (!WriteFuzzFile(base + ".jk", data, size))
        return 0;
    const auto list = JDLoadFixedRecordFile(base + ".jk");
    JDFile file;
    if (!list || !file.Open(base, "r", 0, false, 0))
        return 0;
    int lookups = 0;
    for (const auto& [headword, position] : list->Entries()) {
        if (++lookups > 50)
            break;
        JDQuery longer(headword + "\x82\xC5\x82\xB7", 0);
        for (int i = 0; i < 100 && file.FindPrefixes(longer); ++i) {
        }
        JDQuery same(headword, 0);
        for (int i = 0; i < 100; ++i) {
            auto record = file.FindExact(same);
            if (!record)
                break;
            JDEntry entry;
            entry.ReadRecord(*record, JDOrigin{});
        }
    }
    return 0;
}
