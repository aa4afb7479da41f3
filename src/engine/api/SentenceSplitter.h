#pragma once

#include <string>

// The outline splitter of eg_separate_sentence: lines of Shift-JIS text, each after a level digit,
// become one line per sentence, each behind a kind and a mark character. The line statistics it
// keeps are process-wide (the caller serialises every call).

// Character classes of the splitter; a double-byte character or an escape counts as one.
int ClassifySplitChar(const unsigned char* p, int& length);

// Whether the period that ends token (the text from the previous space up to and including the
// period) ends a sentence, given the class of the character after the space behind it.
bool IsSentencePeriod(const std::string& token, int nextClass);

// Splits input into output, at most limit bytes (a sentence is closed early when the output comes
// within 6 bytes of it). 1 when the output was cut, else 0.
int SplitSentences(const char* input, int limit, std::string& output);

// Back to 10 lines of 800 bytes in all, 80 on average.
void ResetLineStatistics();
int AverageLineLength();
