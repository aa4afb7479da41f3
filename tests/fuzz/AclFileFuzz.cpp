// Feeds arbitrary bytes to the shortcut-file reader, then writes what it read and reads that
// again: the second read must give the same shortcuts.

#include <cstdlib>
#include <string>

#include "FuzzFile.h"
#include "modules/opt/CoptAccelDataMgr.h"

namespace {

// Flattens the table into "command:key " pairs in table order, so comparing two strings compares
// content and order at once. A command without keys leaves no trace in the text.
std::string pairsOf(const CoptAccelData& table)
{
    std::string text;
    for (int i = 0; i < table.GetCount(); ++i) {
        const CoptAccelParam* param = table.GetAt(i);
        for (int k = 0; param && k < param->GetCount(); ++k)
            text += std::to_string(param->GetCommand()) + ":" + std::to_string(param->GetAt(k)) + " ";
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzBasePath() + ".acl";
    if (!WriteFuzzFile(path, data, size))
        return 0;
    CoptAccelData table;
    if (CoptAccelDataMgr::ReadAclFile(path, table) != 1)
        return 0;
    // Each key must lead back to the very entry that lists it. A key held by two commands would be
    // found under one of them and abort on the other.
    for (int i = 0; i < table.GetCount(); ++i) {
        const CoptAccelParam* param = table.GetAt(i);
        for (int k = 0; param && k < param->GetCount(); ++k)
            if (!CoptAccelDataMgr::IsValidKey(param->GetAt(k)) || table.FindByKey(param->GetAt(k)) != param)
                std::abort();
    }
    const std::string copy = FuzzBasePath() + "-copy.acl";
    if (CoptAccelDataMgr::WriteAclFile(copy, table) != 1)
        return 0;
    CoptAccelData again;
    if (CoptAccelDataMgr::ReadAclFile(copy, again) != 1 || pairsOf(again) != pairsOf(table))
        std::abort();
    // Runs last because sorting may change the order that the comparison relies on; its result
    // isn't compared.
    CoptAccelDataMgr::SortKeys(again);
    return 0;
}
