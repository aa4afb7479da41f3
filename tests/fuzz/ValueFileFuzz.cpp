// Feeds arbitrary bytes to the compiled dictionary reader as a ".jdc" file:
// the header, the code table and every record with its tokens.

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
    JDValueFile file;
    if (!file.Open(base, false))
        return 0;
    uint64_t length = 0;
    if (!file.ValueLength(length))
        return 0;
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
    return 0;
}
