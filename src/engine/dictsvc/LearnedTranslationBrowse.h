#pragma once

#include "dictsvc/DictionaryBrowser.h"

// The translation choices the word selection writes to the learning dictionary, as the dictionary
// display reads them: a pattern's record under the name-form key of the entry and the pattern (no
// reading), parsed by the analysis's own reader. Holds nothing: one may serve every display.
class LearnedTranslationBrowse : public BrowseLearning {
public:
    void BuildKeys(const JDEntry& entry, const JDPattern& pattern, JDCodeTable* table, std::string& textKey,
                   std::string& numericKey) override;
    bool Parse(const std::string& text, JDCodeTable* table, std::int32_t entryClass,
               std::vector<JDTrans>& translations) override;
};
