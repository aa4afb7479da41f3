#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Guesses the code page of a byte sample, among the code pages the program reads: 932, 1200, 1201,
// 1252, 20127, 28591, 50220, 51932 and 65001. Thread safety: may be called from any thread.
namespace codepage {

struct DetectedCodePage {
    unsigned codePage = 0;
    int32_t languageId = 0;  // Windows language identifier: 0x0411 Japanese, 0x0409 English, 0 unknown
    int32_t share = 0;       // percentage of the sample the guess covers
    int32_t confidence = 0;  // 0 to 100
};

// Whether a sample whose bytes settle its encoding still gets ICU's runner-up as its second guess.
// Only the statistical detector has a runner-up to offer, and it is by far the costliest part of a
// detection: a caller that acts on the first guess alone does without it.
enum class SecondGuess { kAlways, kWhenUnsettled };

// Up to maxGuesses guesses, best first; empty when the sample is empty or nothing fits. A byte-order
// mark decides alone; seven-bit text is ISO-2022-JP when it holds that encoding's escape sequences and
// US-ASCII otherwise (UTF-16 without a mark included: the caller tries that reading itself); text
// that reads as UTF-8, Shift-JIS or EUC-JP without a fault is taken as such (the commoner kana decide
// between the last two), with ICU's best other reading after it unless second says otherwise; other
// text goes through ICU's detector, with markup tags left out of the look. The first guess never
// depends on second.
std::vector<DetectedCodePage> Detect(std::string_view bytes, size_t maxGuesses = 2,
                                     SecondGuess second = SecondGuess::kAlways);

}  // namespace codepage
