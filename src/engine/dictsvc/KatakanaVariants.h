#pragma once

#include "morph/MorphKanaTables.h"

#include <cstddef>
#include <string>
#include <vector>

class MtbFile;

// Other spellings of a katakana word (ヴィデオ and ビデオ) from the spelling rules
// "MorphKatakanaVariantRule" of a table file, the rules the analyzer tries for unknown katakana
// words. The rules are loaded on first use; a failed load is tried again on the next call, a
// successful one is kept. Not thread-safe: the engine's caller serialises its calls.
class KatakanaVariantRules {
public:
    // A word yields variants from at most this many rule matches.
    static constexpr std::size_t kMaxMatches = 5;

    // Appends the spellings of word to variants (the unchanged word among them, in the order the
    // analyzer's walk gives). Leaves variants as it was when the rules cannot be loaded from tables.
    void Append(const MtbFile& tables, const std::string& word, std::vector<std::string>& variants);

    bool IsLoaded() const { return m_loaded; }

private:
    KanaVariantTable m_rules;
    bool m_loaded = false;
};

// The process-wide rules of the dictionary set's table file: KatakanaVariantRules::Append.
void GetKatakanaVariants(const MtbFile& tables, const std::string& word, std::vector<std::string>& variants);
