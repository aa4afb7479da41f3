#pragma once

#include "analysis/BData.h"
#include "analysis/PhraseNode.h"
#include "pipeline/EngineStages.h"
#include "pipeline/MorphemeRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The pipeline records after the analysis as the stand-in stages make them: just enough to carry a
// sentence from the analysis to the generation stand-in. The real stages replace these definitions.
// The stand-in analysis hands on a root phrase node (kind -2) with one child per phrase, each
// keeping its source text in text1.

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
