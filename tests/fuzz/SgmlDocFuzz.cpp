// Parses arbitrary bytes as a document instance under a fixed DTD and checks that every text run
// lies inside the file.

#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/stat.h>

#include "FuzzFile.h"
#include "modules/markup/CSgmlDocument.h"

namespace {

// The models mix omissible tags, an inclusion (meta), an exclusion (doc), EMPTY, CDATA and ANY, so
// one input can reach many parser rules; script is allowed only through td's ANY.
constexpr char kDtd[] =
    "<!ELEMENT doc - - (head?, body)>\n"
    "<!ELEMENT head O O (title) +(meta)>\n"
    "<!ELEMENT (title|b|i) - - (#PCDATA|b|i)*>\n"
    "<!ELEMENT meta - O EMPTY>\n"
    "<!ELEMENT body O O (p|ul|table|pre)* -(doc)>\n"
    "<!ELEMENT p - O (#PCDATA|b|i|br)*>\n"
    "<!ELEMENT br - O EMPTY>\n"
    "<!ELEMENT ul - - (li)+>\n"
    "<!ELEMENT li - O (#PCDATA|p)*>\n"
    "<!ELEMENT table - - (tr)+>\n"
    "<!ELEMENT tr - O (td)*>\n"
    "<!ELEMENT td - O ANY>\n"
    "<!ELEMENT pre - - CDATA>\n"
    "<!ELEMENT script - - CDATA>\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built on the first input and reused; an existing folder is fine, since mkdir's result is
    // ignored.
    static const std::string folder = [] {
        const std::string path = FuzzBasePath() + "_doc";
        ::mkdir(path.c_str(), 0700);
        return path + "/";
    }();
    const std::string dtd = folder + "fixed.dtd";
    const std::string input = folder + "input.sgm";
    const std::string log = folder + "errors.txt";
    if (!WriteFuzzFile(dtd, reinterpret_cast<const uint8_t*>(kDtd), sizeof kDtd - 1)) return 0;
    if (!WriteFuzzFile(input, data, size)) return 0;
    CSgmlDocument doc;
    // Slots without an initializer start as null; only the log slot is then filled.
    const char* paths[CSgmlDocument::kPathCount] = {input.c_str(), dtd.c_str()};
    paths[CSgmlDocument::kErrorLogPath] = log.c_str();
    const int result = doc.Parse(paths, [](int) { return 0; });
    if (result != 0 && result != -1) std::abort();
    // Runs are collected even after a result of -1, so a failed parse must also leave valid ones.
    CSpVector<CSgmlPos*> runs;
    doc.CollectTextRuns(runs);
    for (int32_t i = 0; i < runs.GetCount(); ++i) {
        const CSgmlPos* run = runs[i];
        // Signs are tested first because offset -1 with length 1 would wrap to 0 as size_t and
        // pass.
        if (run->nOffset < 0 || run->nLength < 0 || static_cast<size_t>(run->nOffset) + static_cast<size_t>(run->nLength) > size)
            std::abort();
        // The collected runs belong to the caller.
        delete run;
    }
    return 0;
}
