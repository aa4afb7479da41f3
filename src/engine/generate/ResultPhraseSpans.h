#pragma once

#include <cstddef>

class PhraseSpanList;
struct SentenceWordList;

// The ranges of the English result that render the caller's phrase spans over the source, so that
// the caller can carry its markup over to the translation.
//
// words is the sentence's word list (its target words assembled: offsets and lengths set);
// givenSpans the spans as the caller gave them; sourceSpans the same spans over the analysed source
// text (sorted; the analysis marks a phrase with bit k + 1 of its span features for span k);
// sourceLength the length of that text. resultSpans receives one range for each given span, id -1
// where the English does not render it. Unless keepWholeSpan, a first span over the whole source
// takes every word. Answers 0; -1 when strict and a span is not rendered as one range of the
// English (resultSpans is written all the same).
int ProjectPhraseSpans(const SentenceWordList* words, const PhraseSpanList& givenSpans, const PhraseSpanList& sourceSpans,
                       PhraseSpanList& resultSpans, std::size_t sourceLength, bool keepWholeSpan, bool strict);
