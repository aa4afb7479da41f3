// Feeds arbitrary bytes to the compiled dictionary reader as a ".jdc" file:
// the header, the code table and every record with its tokens, mapped and
// through the page cache.

#include <string>

#include "FuzzFile.h"
#include "dict/JDRecord.h"
#include "dict/JDToken.h"
#include "dict/JDValueFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string base = FuzzBasePath();
    if (!WriteFuzzFile(base + ".jdc", data, size))
        return 0;
    // Read through the mapping and through the page cache.
    for (bool mapped : {true, false}) {
        JDFileAccess::SetMappingEnabled(mapped);
        JDValueFile file;
        uint64_t length = 0;
        if (!file.Open(base, false) || !file.ValueLength(length))
            continue;
        for (uint64_t at = 4; at < length;) {
            JDRecord record;
            if (!record.Read(file, static_cast<uint32_t>(at)))
                break;
            int32_t value = 0;
            std::string text;
            while (record.NextToken(value, text) > JDTokenEnd) {
            }
            record.IsWordEntry();
            at += record.capacity;
        }
    }
    JDFileAccess::SetMappingEnabled(true);
    return 0;
}
