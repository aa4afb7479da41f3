// Feeds arbitrary bytes to the table-file reader as a ".mtb" file (its first bytes decide between
// the text and the binary form), then reads every table of its directory row by row.

#include <fstream>
#include <string>

#include "FuzzFile.h"
#include "table/MtbFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzBasePath() + ".mtb";
    if (!WriteFuzzFile(path, data, size))
        return 0;
    MtbFile file;
    if (!file.Open(path))
        return 0;
    for (const auto& [name, entry] : file.Directory()) {
        std::ifstream stream;
        std::uint32_t rows = 0;
        if (!file.SeekTable(name, stream, rows))
            continue;
        std::string row;
        for (std::uint32_t i = 0; i < rows && i < 100000 && file.ReadRow(stream, row); ++i) {
        }
    }
    return 0;
}
