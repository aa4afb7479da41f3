// Runs arbitrary bytes through the tag filter with a small table and checks that the filter only
// ever removes bytes (the table's replacements are empty).

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFile.h"
#include "modules/markup/CSpExtTagTbl.h"
#include "modules/markup/CTagFilterScanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CTagFilter* table = [] {
        const std::string path = FuzzBasePath() + "_filter.tbl";
        const char rows[] = "font\nspan\nw:proofErr\n";
        auto* t = new CTagFilter;
        if (WriteFuzzFile(path, reinterpret_cast<const uint8_t*>(rows), sizeof rows - 1)) t->Load(path.c_str());
        return t;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string out;
    CTagFilterScanner::Filter(text, *table, out);
    if (out.size() > text.size()) std::abort();
    return 0;
}
