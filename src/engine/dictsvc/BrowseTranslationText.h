#pragma once

#include <cstdint>
#include <string>

class JDTrans;

// One numbered line of the entry display: the English words of a translation in order, its case
// slots shown by their signs (～, …) with the clause connector before them, "the" and the plural
// note of nouns, and the dictionary's joiner marks resolved (@+s after a slot gives ～s). out is
// replaced; Shift-JIS.
void FormatTranslationText(std::string& out, const JDTrans& translation, std::int32_t entryClass, bool showFirstSlot,
                           int format);
