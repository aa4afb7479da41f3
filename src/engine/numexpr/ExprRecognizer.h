#pragma once

#include "numexpr/ExprChart.h"

// The entry point of the number and date grammar. Given a stretch of Japanese text that begins at
// one position of a sentence, finds every number, date, time, quantity, name or address expression
// that starts at its beginning: one parse over the dates and quantities table, one over the names
// and addresses table, each with the numeral table nested at every position. Process-wide, not
// reentrant.

// The number of results (0 for nothing found, a text of more than 255 bytes, or one that ends in
// the middle of a double-byte character), or a negative error: -1002 when a capacity of the
// grammar is exceeded, or what the callback returned. The contexts go to the callback during the
// first and the second parse. Results and their texts stay valid until the next recognition; their
// word arrays and entries until the iteration below has returned 0.
// tables picks the outer parses that run (a caller that knows one of them can find nothing at the
// text's start leaves it out); both by default.
constexpr unsigned kExprDatesTable = 1;  // dates, times, quantities
constexpr unsigned kExprNamesTable = 2;  // names and addresses
constexpr unsigned kExprBothTables = kExprDatesTable | kExprNamesTable;
int RecognizeExpressions(const char* text, ExprWordLookup lookup, void* contextTable1, void* contextTable3,
                         unsigned tables = kExprBothTables);

// The results longest first, equal lengths by ascending symbol. outEnd receives the end in
// characters, outItem the result's item. 0 after the last (and again on every further call); the
// words and entries of the results are released then.
int GetFirstExprResult(int32_t* outEnd, const ExprItem** outItem);
int GetNextExprResult(int32_t* outEnd, const ExprItem** outItem);
int ExprResultCount();

// How many bytes of the last recognition's text decided its results, or more than the text's length
// when its end decided them too. Every recognition of a text that begins with those bytes (and of
// no other length, in the second case), over the same tables and given the same words at the
// positions the callback was asked about, finds the same results.
std::size_t ExprDecidingBytes();

// Counts the recognitions begun in this process (the first is 1): a caller that lends entries to
// the grammar knows by it when the previous recognition's results are gone.
std::uint64_t ExprRecognitionSerial();

// Releases the results, clears the list and empties the text pool.
void ResetExprResults();

// The input conversion: printable ASCII to its full-width form, double-byte characters copied,
// other bytes unchanged. out holds 2 * strlen(text) + 1 bytes. 0, or -1 when the text ends in the
// middle of a double-byte character.
int ExprToFullWidth(const char* text, char* out);
