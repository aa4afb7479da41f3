#pragma once

#include "table/MiniTable.h"

#include <cstdint>
#include <istream>
#include <string>

// The simplified-to-traditional mapping of Chinese output. One simplified character may have several
// traditional forms; which one applies depends on a context text and two flags of the caller. The
// table is process-wide and shared by every engine: engine initialisation in the Japanese-to-Chinese
// mode reloads it, conversions only read it. Not thread-safe.

// One mapping row's value. Kinds: 0 always, 1 when the context holds the condition, 2 when it does
// and the second-group flag is set, 3 when the third-group flag is set; -1 (a row whose marker is
// none of "L", "J", "JP") never applies.
struct HanSTBody {
    std::int32_t kind = 0;
    std::string condition;
    std::string traditional;
};
// Reads the words after the key: traditional form, then an optional marker ("L", "J" or "JP") and,
// after "J" or "JP", the condition.
std::istream& operator>>(std::istream& in, HanSTBody& body);

// The process-wide table, keyed by the simplified character (two bytes, or a four-byte extension
// sequence), values in file order.
MiniTableMulti<std::string, HanSTBody>& HanziTable();
// True after a load of "HanziSimplifiedToTraditionalX" that found the table.
bool HanziTableLoaded();

// Loads "HanziSimplifiedToTraditionalX" of the table file into the process-wide table (emptied
// first) and records whether it was found. Always true.
bool LoadHanziTable(const MtbFile& tables);

// Replaces text by its traditional form, character by character: the first row of a character that
// applies (in file order) gives its traditional text; one-byte characters, characters without an
// applying row, and every character while no table is loaded are copied unchanged.
void ConvertToTraditional(std::string& text, const std::string& context, bool thirdGroup, bool secondGroup);
