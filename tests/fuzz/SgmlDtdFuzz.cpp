// Parses arbitrary bytes as a file of markup declarations, and as a document whose prolog holds
// them, in a folder of its own (external entities open only there).

#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/stat.h>

#include "FuzzFile.h"
#include "modules/markup/CSgmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        const std::string path = FuzzBasePath() + "_dtd";
        ::mkdir(path.c_str(), 0700);
        return path + "/";
    }();
    const std::string input = folder + "input.dtd";
    const std::string log = folder + "errors.txt";
    if (!WriteFuzzFile(input, data, size)) return 0;
    for (int asDocument = 0; asDocument < 2; ++asDocument) {
        CSgmlDocument doc;
        const char* paths[CSgmlDocument::kPathCount] = {};
        paths[asDocument ? 0 : 1] = input.c_str();
        paths[CSgmlDocument::kErrorLogPath] = log.c_str();
        const int result = doc.Parse(paths, [](int) { return 0; });
        if (result != 0 && result != -1) std::abort();
    }
    return 0;
}
