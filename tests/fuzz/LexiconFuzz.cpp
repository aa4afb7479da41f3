// Feeds arbitrary bytes to the data build's readers of outside lexicons: EDICT and ENAMDICT lines,
// MeCab's context-id and cost-matrix files, the connection groups and WordNet's word lists. A bad
// line must be skipped and counted, never crash.

#include "Connection.h"
#include "DataBuild.h"
#include "WordForms.h"

#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    LossReport report;
    for (bool names : {false, true}) {
        std::istringstream in(text);
        for (const LexEntry& e : ReadLexicon(in, names, report))
            EntrySource(e);
    }
    std::istringstream ids(text);
    ReadContextIds(ids, report);
    std::istringstream matrixText(text);
    CostMatrix matrix;
    ReadCostMatrix(matrixText, matrix, report);
    std::istringstream groupText(text);
    ConnectionGroups groups;
    std::string error;
    ReadConnectionGroups(groupText, groups, error);
    std::istringstream exceptions(text);
    WordNetLists lists;
    lists.verbExceptions = ReadWordNetExceptions(exceptions);
    std::istringstream index(text);
    lists.verbs = ReadWordNetIndex(index);
    BuildWordForms(lists, report);
    return 0;
}
