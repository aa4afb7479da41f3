/*
 * Loads the spelling rules once, finds where they match a word and expands those matches into
 * spellings.
 */
#include "dictsvc/KatakanaVariants.h"

#include "morph/MorphUnknownWords.h"
#include "table/MtbFile.h"

void KatakanaVariantRules::Append(const MtbFile& tables, const std::string& word, std::vector<std::string>& variants)
{
    if (!m_loaded) {
        if (!m_rules.Load(tables, "MorphKatakanaVariantRule"))
            return;
        m_loaded = true;
    }
    std::vector<KanaVariantMatch> matches;
    FindVariantRuleMatches(m_rules, word, matches, kMaxMatches);
    EnumerateKatakanaVariants(word, matches, variants);
}

void GetKatakanaVariants(const MtbFile& tables, const std::string& word, std::vector<std::string>& variants)
{
    // One object serves every call, so after a successful load the tables argument is no longer
    // read.
    static KatakanaVariantRules rules;
    rules.Append(tables, word, variants);
}
