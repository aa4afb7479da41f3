#pragma once

#include <cstdint>
#include <vector>

// One printed line: which sentence starts on it and how many bytes of each text it shows.
struct DprintLine {
    int32_t sentence = 0;          // the sentence number on a sentence's first line, -1 on a continuation, 0 unused
    int32_t originalBytes = 0;     // line breaks included
    int32_t translationBytes = 0;
};

// One page: its lines, and where the next page goes on.
struct DprintPage {
    int32_t continueSentence = 0;   // the sentence carried over to the next page, or the next one to lay out
    int32_t originalOffset = 0;     // bytes of the carried sentence (or paragraph) already printed, 0 when none
    int32_t translationOffset = 0;
    std::vector<DprintLine> lines;
};
