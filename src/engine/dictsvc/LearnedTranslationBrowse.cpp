/*
 * Adapts the learning dictionary's key builder and record reader to the display's interface: one
 * method makes the two keys to look up, the other turns a found record into a translation list.
 */
#include "dictsvc/LearnedTranslationBrowse.h"

#include "analysis/LearnedTranslation.h"
#include "entry/JDEntry.h"

void LearnedTranslationBrowse::BuildKeys(const JDEntry& entry, const JDPattern& pattern, JDCodeTable* table,
                                         std::string& textKey, std::string& numericKey)
{
    LearnedKeys keys = MakeLearnedKey(entry, nullptr, &pattern, table);
    textKey = std::move(keys.name);
    numericKey = std::move(keys.number);
}

bool LearnedTranslationBrowse::Parse(const std::string& text, JDCodeTable* table, std::int32_t entryClass,
                                     std::vector<JDTrans>& translations)
{
    JDTrans chosen;
    std::string marker;
    if (!ReadLearnedTranslation(text, table, entryClass, chosen, marker))
        return false;
    // Replaced only after a successful read, so a failure leaves the caller's list as it was.
    translations.clear();
    translations.push_back(std::move(chosen));
    return true;
}
