// Writes a small engine data folder (tables and system dictionaries) into the folder named on the
// command line, with the engine's own writers, for the tests that run the real liborlinde.
#include "DataFolderWriter.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // 猫, 犬 and 鳥 as nouns.
    WriteDataFolder(argv[1], {{"\x94\x4C"}, {"\x8C\xA2"}, {"\x92\xB9"}}, {}, {});
    const std::filesystem::path sys = std::filesystem::path(argv[1]) / "sys";
    return std::filesystem::exists(sys / "jesyst.mtb") && std::filesystem::exists(sys / "gendic.dic") ? 0 : 1;
}
