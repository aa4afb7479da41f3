#pragma once

#include "analysis/BData.h"
#include "pipeline/EngineStages.h"
#include "pipeline/MorphemeRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The pipeline records as the stand-in stages make them: just enough to carry a sentence from the
// morphological stand-in to the generation stand-in. The real stages replace these definitions.

struct PhraseNode {
    struct Phrase {
        std::uint32_t start = 0;
        std::uint32_t length = 0;
        std::string text;
    };
    std::vector<Phrase> phrases;
};

// The English words of one candidate, one per phrase.
struct EnglishNode {
    std::vector<std::string> words;
};

struct SentenceWordList {
    struct SourceWord {
        std::uint32_t start = 0;
        std::uint32_t length = 0;
    };
    std::vector<SourceWord> sourceWords;
    std::vector<std::string> targetWords;
    bool segmented = false;
    bool keepCase = false;
    int candidate = 0;
    PhraseNode* tree = nullptr;
    std::unique_ptr<EnglishNode> english;
};
