#pragma once

#include "analysis/BData.h"
#include "analysis/passes/SpanNesting.h"

#include <string>

// Passes that rewrite the node sequence of a sentence before its phrases are built: they drop
// readings, merge neighbouring nodes, replace items by built-in auxiliaries and add marker items.
// Each walks the positions from the head; those that may replace the head answer the new one. A
// step that needs a built-in entry that is not installed is skipped. segments is the span table of
// the sentence's caller spans, null when it has none (then every node lies in one segment).

// Readings that morphology built itself (flag 0x4) and that repeat an earlier one of their position
// go; the kept reading's entry chain takes the duplicate's entries. Numeral suffixes learn the
// categories of the other readings.
void MergeDuplicateReadings(BData* sequence);
// Readings of one position that differ only in the dictionary their entry comes from (a field
// dictionary's 版 and the system's) take the order of the dictionary list: the reading from the
// earlier dictionary is the one the search starts from, and keeps when it stops early.
void OrderReadingsByDictionary(BData* sequence);
// 」 and 』 close the quote that 「 and 『 opened: the node before gets the closing-quote item
// (0xC04, 0xC05); a closing quote that nothing opened becomes a noun.
void MarkClosingQuotes(BData* sequence);
// A noun with と and も whose entry allows it reads them as one particle (0x30C, 0x30D for numbers);
// a copy keeps the plain reading unless more particles than a comma follow.
void ReplaceToMo(BData* sequence);
// A plain verb before a bare こと at the sentence end takes it as the imperative item 0x30E.
BData* MergeImperativeKoto(BData* sequence);
// The readings of the last position are put in order, and unless skip is set its nodes are
// completed: flag 0x1000, the copula for a bare noun outside caller spans, the question marker for
// interrogatives, a passive reading for a bare verb.
BData* CompleteSentenceEnd(BData* sequence, const SpanRunTable* segments, bool skip);
// と before a verb of saying becomes the quotative particle 0x60B after the copula.
void InsertQuotativeTo(BData* sequence);
// べし before ことは: both nodes get their pair flags (0x10000, 0x20000).
void MarkKotoWaPairs(BData* sequence);
// A verbal noun with を, は, でも or など and a following light verb (する, 行う, 続ける) of the
// same segment become one node per light-verb reading.
BData* MergeLightVerbs(BData* sequence, const SpanRunTable* segments);
// A position that morphology retried keeps the readings from its first one that was not retried.
BData* DropRetrySpanReadings(BData* sequence);
// A polite-prefix position keeps the readings from its first one that is not a polite prefix.
BData* DropPolitePrefixReadings(BData* sequence);
// Readings that compete with better ones of their position go (text: the analysed sentence).
void DropUnwantedReadings(const std::string& text, BData* sequence);
// A sentence that ends with a closing-quote particle but opens no quote gets an opening quote node
// in front.
BData* AddOpeningQuote(BData* sequence);
