#pragma once

#include "modules/markup/CExternalTable.h"
#include "modules/markup/CSpVector.h"

#include <cstdint>
#include <string>

// Order of tag names: ASCII letters folded to upper case, then unsigned bytes; a prefix sorts first.
int CompareTagNames(const std::string& a, const std::string& b);

// A row of a tag table: the name in upper case and whether the line named it twice (start and end tag).
struct CExtTag
{
    std::string strName;
    bool bPaired = false;
};

// The translate and ignore tables of a catalog. Look-ups fold case.
class CSpExtTagTbl : public CExternalTable<CExtTag>, public CSpObj
{
public:
    int ParseLine(CExtTag& item, const char* line) override;
    void MoveItem(CExtTag& destination, CExtTag& source) override;
    void Sort() override;
    // On a hit the key receives the row's paired flag.
    bool Find(CExtTag& key) override;
    bool Find(const char* name);
};

// A row of the tag filter: the name and its replacement text (empty as loaded).
struct CExtFilterTag
{
    std::string strName;
    std::string strReplace;
};

// The tags removed before parsing. With the case flag 0 names are upper-cased on loading; look-ups
// fold case either way.
class CTagFilter : public CExternalTable<CExtFilterTag>, public CSpObj
{
public:
    explicit CTagFilter(int caseFlag = 0) : m_nCaseFlag(caseFlag) {}
    int ParseLine(CExtFilterTag& item, const char* line) override;
    void MoveItem(CExtFilterTag& destination, CExtFilterTag& source) override;
    void Sort() override;
    bool Find(CExtFilterTag& key) override;
    // The row's replacement text, or null when the name is not in the table.
    const std::string* FindTag(const char* name);
    // Copies the tagged file input to output without the tags the table file lists (the text between
    // them stays). caseFlag 0 upper-cases the table's names as they load. 0 after the pass; -1 when a
    // path is missing (nothing is opened) or a file cannot be opened. A table that cannot be read is
    // empty: the file is copied unchanged.
    int FilterFile(const char* output, const char* tablePath, const char* input, int caseFlag);

private:
    int m_nCaseFlag;
};
