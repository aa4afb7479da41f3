#pragma once

#include "modules/markup/CExternalTable.h"

#include <cstdint>
#include <string>
#include <string_view>

// One abbreviation with its final period, as written in the table file.
struct CAbbrev
{
    std::string strText;
};

// A table of abbreviations: the text of each line up to its line end (blanks included), sorted by
// unsigned bytes; look-ups are exact and case-sensitive.
class CAbbrevTbl : public CExternalTable<CAbbrev>
{
public:
    int ParseLine(CAbbrev& item, const char* line) override;
    void MoveItem(CAbbrev& destination, CAbbrev& source) override;
    void Sort() override;
    bool Find(CAbbrev& key) override;
    bool Contains(std::string_view text) const;
};

// The two process-wide abbreviation tables of the English segmenter: the non-end table (an
// abbreviation that never ends a sentence) and the general table. Each loads at most once per
// process, on the first request that names its file; a missing file leaves it empty and loaded.
// Not thread-safe: one segmenter runs at a time.
class CAbbrevMgr
{
public:
    // Loads the tables not loaded yet; a null path leaves that table unloaded.
    static void LoadTables(const char* nonEndPath, const char* generalPath);
    static bool IsNonEndAbbrev(std::string_view text);
    static bool IsGeneralAbbrev(std::string_view text);
    // Drops both tables so that the next LoadTables reads the files again (tests only).
    static void UnloadTables();
};
