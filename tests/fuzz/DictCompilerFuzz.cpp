// Feeds arbitrary bytes to both dictionary compilers and the line checkers: as source text
// (Shift-JIS and UTF-8), as tab- and comma-separated word lists, and as a source file (Shift-JIS,
// UTF-8 and UTF-16) compiled into a dictionary. The first byte chooses the form. The same text
// goes through the two line checkers, the registration-line compiler and the checking compiler
// (entry form and word list, each accepted entry written back as text; for a file, stored into
// the dictionary and merged again).

#include "FuzzFile.h"
#include "api/BraskjeCheck.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDCodeTable.h"
#include "dict/JDFile.h"
#include "dict/JDRecord.h"
#include "dictsrc/DicSrcArea.h"
#include "dictsrc/DicSrcCompiler.h"
#include "dictsrc/DicSrcStore.h"
#include "dictsrc/DicSrcWriter.h"
#include "dictsrc/JDLexer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

struct Quiet : JDCCallback {
    int Report(int, int, const std::string&) override { return 0; }
};

// Runs the checking compiler over the text; with a dictionary the entries are stored into it.
void CheckingCompile(const std::string& source, bool wordList, JDFile* dict)
{
    DicSrcArea* area = dicsrc_new();
    std::FILE* file = fmemopen(const_cast<char*>(source.data()), source.size(), "r");
    if (area && file) {
        DicSrcReport report = dict ? dicsrc_store_report(dict, nullptr)
                                   : DicSrcReport([](DicSrcArea* a, const DicSrcStats&, bool, DicSrcChecker&) {
                                         char buffer[4096];
                                         dicsrc_write_area_buffer(a, buffer, sizeof buffer);
                                         return 0;
                                     });
        if (wordList)
            dicsrc_compile_word_list("fuzz", file, false, nullptr, dict, area, report, nullptr);
        else
            dicsrc_compile_source("fuzz", file, nullptr, dict, area, report, nullptr);
    }
    if (file)
        std::fclose(file);
    dicsrc_free(area);
}

const int kOptions[] = {0, JDLexer::kUTF8, JDLexer::kTabList, JDLexer::kTabList | JDLexer::kListAsWritten,
                        JDLexer::kCommaList, JDLexer::kUTF16};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const bool ready = (InitCodeRegistry(), true);
    (void)ready;
    const int options = kOptions[data[0] % 6];
    const bool asFile = (data[0] / 6) % 2 == 1 || options == JDLexer::kUTF16;
    const std::string source(reinterpret_cast<const char*>(data + 1), size - 1);
    Quiet callback;
    {
        // The line checkers take any NUL-terminated text.
        char headword[2048];
        char pattern[2048];
        char translation[2048];
        braskje_check_dicsrc(source.c_str());
        braskje_check_regsrc(source.c_str(), headword, pattern, translation);
    }
    if (!source.empty()) {
        CheckingCompile(source, options == JDLexer::kTabList, nullptr);
        // The first line as a registration line.
        if (DicSrcArea* area = dicsrc_new()) {
            dicsrc_compile_line(source.substr(0, std::min<std::size_t>(source.find('\n'), 1023)), nullptr, area);
            dicsrc_free(area);
        }
    }
    if (!asFile) {
        JDCodeTable table;
        table.Reset(false);
        JDRecord record(&table);
        JDLexer::CreateWithMode(options)->CompileEntryText(source, record, table, &callback);
        return 0;
    }
    const std::string folder = FuzzBasePath() + "_dictsrc";
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return 0;
    const std::string path = std::string(folder) + "/source.txt";
    const std::string dictPath = std::string(folder) + "/out";
    {
        std::ofstream out(path, std::ios::binary);
        out << source;
    }
    {
        JDFile dict;
        if (dict.Open(dictPath, "w", JDFile::kIndexPatricia, false, 0)) {
            JDLexer::CreateWithMode(options)->CompileFile(dict, path, &callback);
            if (!source.empty()) {
                const int replace = dicsrc_set_replace_mode(1);
                CheckingCompile(source, options == JDLexer::kTabList, &dict);
                dicsrc_set_replace_mode(replace);
                JDFile merged;
                if (merged.Open(dictPath + "-merged", "w", JDFile::kIndexPatricia, false, 0))
                    dicsrc_recheck_merge("fuzz", dict, merged, nullptr, nullptr, nullptr);
            }
        }
    }
    std::remove(path.c_str());
    for (const char* ext : {".jdc", ".idp", "-merged.jdc", "-merged.idp"})
        std::remove((dictPath + ext).c_str());
    return 0;
}
