// Feeds arbitrary bytes to the translation memory as an ".rcb" file: what opening reads (the
// file's check, its format and name records, every unit into the search index), then the exact,
// similar and keyword searches over what was read.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzFile.h"
#include "recallbase/RecallMemory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzBasePath() + ".rcb";
    std::error_code ec;
    for (const char* journal : {"-wal", "-shm", "-journal"})
        std::filesystem::remove(path + journal, ec);
    if (!WriteFuzzFile(path, data, size))
        return 0;
    recall::ReadMemoryName(path);
    recall::RecallMemory memory;
    if (memory.Open(path, false) != 0) {
        if (memory.IsOpen())
            std::abort();
        return 0;
    }
    memory.GetMeta("name");
    for (size_t i = 0; i < memory.GetUnitCount() && i < 8; ++i) {
        const std::string& source = memory.GetUnit(i).source;
        if (!memory.FindExact(source))
            std::abort();
        memory.FindSimilar(recall::SjisChars(source), 0.5, 10, [] { return false; });
        memory.FindKeyword(source.substr(0, 4), 10);
        memory.FindPlaceable(recall::MakePlaceableKey(source).key);
    }
    memory.Close();
    return 0;
}
