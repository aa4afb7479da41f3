// Feeds arbitrary bytes to the tables of the segmenters and catalogs: as the abbreviation tables of
// the English segmenter (then a text with abbreviations is segmented), and as a catalog's translate
// and ignore tag tables and its tag filter (then looked up by the names they hold).

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFile.h"
#include "modules/markup/CAbbrevMgr.h"
#include "modules/markup/CSegmentMgr.h"
#include "modules/markup/CSpExtTagTbl.h"

namespace {

const char kText[] = "Mr. Smith met Dr. Jones at 10 a.m. on Jan. 5. They talked, e.g. about U.S. law. Fine.";

template <class Table, class Item>
void LookUpEveryRow(Table& table)
{
    for (int32_t i = 0; i < table.GetCount(); ++i) {
        Item key;
        key.strName = table.GetItem(i).strName;
        if (!table.Find(key))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzBasePath() + ".tbl";
    if (!WriteFuzzFile(path, data, size))
        return 0;

    CAbbrevMgr::UnloadTables();
    CAbbrevMgr::LoadTables(path.c_str(), path.c_str());
    CSegmentMgr_E segmenter(path.c_str(), path.c_str());
    segmenter.SetFlags(1);
    segmenter.Segment(kText, static_cast<int32_t>(sizeof kText - 1));
    CAbbrevTbl abbreviations;
    abbreviations.Load(path.c_str());
    for (int32_t i = 0; i < abbreviations.GetCount(); ++i)
        if (!abbreviations.Contains(abbreviations.GetItem(i).strText))
            std::abort();

    CSpExtTagTbl tags;
    tags.Load(path.c_str());
    LookUpEveryRow<CSpExtTagTbl, CExtTag>(tags);
    for (int caseFlag : {0, 1}) {
        CTagFilter filter(caseFlag);
        filter.Load(path.c_str());
        LookUpEveryRow<CTagFilter, CExtFilterTag>(filter);
    }
    return 0;
}
