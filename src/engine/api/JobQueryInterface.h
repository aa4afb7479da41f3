#pragma once

#include "base/OrlindeExport.h"

// The exports that look into the current translation job and restore it: the information block,
// the word correspondences and the alternatives of a word. Word numbers count the job's source
// words from 0, then its target words. Same conventions as EngineInterface.h (which includes
// this header).

// Writes the information block of the current job into block (size bytes; the last 32 are kept
// free) and answers its length: the text part, the equivalents part, the target-text flag, the
// analysis state, two zero bytes and the message list. With sourceSpansOut (targetSpansOut) the
// job's source (target) spans are written there as a caller span array, at most 32.
// -4004 without a job or without its word list; -1002 (nothing written) when size cannot hold the
// block's fixed fields; -1001 for a null block.
ORLINDE_C_API int eg_getinfo(char* block, int size, short* sourceSpansOut, short* targetSpansOut);

// Restores the current job from a block eg_getinfo wrote (blockLength bytes, nothing past them is
// read), then fits it to sourceText and resultText, which the caller may have edited since.
// A block with an equivalents part is restored from it; otherwise its source text is translated
// again (with the analysis state it saved) until the result equals the saved result text.
// 0 or the rebase's code (-1 when the texts cannot be fitted); -1001 for a null text or block;
// -4003 for an equivalents part that is cut short or cannot be read; -4002 for a block cut short
// or a translation that does not give the saved result (no job remains); -9998 without a job.
ORLINDE_C_API int eg_setinfo(const char* sourceText, const char* resultText, const char* block, int blockLength,
                             short* sourceSpans, short* targetSpans);

// The word at byte position of the source text (side 0) or of the translation (side 1) and its
// correspondences. out (or null) receives the 16-bit source span count, the 16-bit target span
// count and the spans (16-bit start and length each, at most 10 in all). The word's number;
// -4004 without a job; -1012 for a negative position or one no word covers.
ORLINDE_C_API int eg_getequiv(int side, int position, void* out);

// One 52-byte entry per source word and per target word of the translation without source (a
// 32-bit word number, the two-character code of the word's dictionary, the two 16-bit span counts,
// the spans) into out, at most *count entries; *count receives the number of all entries. 0; -1002
// when not all fitted (also for a null out); -1001 for a null count; -4004 without a job; -1004
// without a dictionary set.
ORLINDE_C_API int eg_getallequiv(int* count, void* out);

// The alternative equivalents of a word, each with its NUL, then one more NUL, into out (*size
// bytes, receiving the bytes written). Without size or out: the number of alternatives. The number
// of texts copied; -4004 without a job; -1002 for *size below 2; -1011 for a word number out of
// range.
ORLINDE_C_API int eg_getword(int word, int* size, char* out, int flags);

// Chooses alternative choice (from 0, as eg_getword lists them) of a word; -1 forgets what was
// learned for it (eg_dellearn's answer). A choice past the alternatives changes nothing. After
// eg_getequiv the chosen text is added to the message list. A word of an edited translation takes
// the choice as its text; in a translated sentence the choice makes the English and the word list
// anew (taught to the learning dictionary when eg_setlearn asked for it and it can be); the result
// text follows with eg_gettrntxt. 0; -4004 without a job; -1011 for a word number out of range;
// -1001 when the word's list cannot be chosen from; -1000 when the English cannot be made again
// (the job then has no word list).
ORLINDE_C_API int eg_setword(int word, int choice);

// Enumerates the distinct translations that the combinations of the words' alternatives give
// (trying each alternative of each word with a source, at most maxCount texts), and writes them,
// each with its NUL, then one more NUL, into out. The progress callback may stop it: 1 with -3000
// (0 when some were found), another non-zero answer with -3001. The choices are set back to each
// word's second alternative when its enumeration ends (they stay as they were when it ends early).
// The fifth argument is not read. The number of texts; -1002 with the needed size in *size when
// they do not fit; -1001 for a null size; -4004 without a job; a code of the choice or the reading.
ORLINDE_C_API int eg_get_word_combination(int maxCount, int* size, char* out, int flags, int reserved);

// Makes analysis result candidate current and regenerates the job's word list; the result text
// follows with eg_gettrntxt. 0; -4004 without a job; -1011 for no such candidate; -1000 when the
// regeneration fails.
ORLINDE_C_API int eg_settran(int candidate);

// Rebuilds the result text of the current job and copies at most size - 1 bytes of it and a NUL
// into out (nothing with a null out or size below 1). 0; -4004 without a job.
ORLINDE_C_API int eg_gettrntxt(int size, char* out);

// The learn flag that a following choice takes (non-zero sets it); 0.
ORLINDE_C_API int eg_setlearn(int on);
// Whether the word listed by the last eg_getword may be taught to the learning dictionary.
ORLINDE_C_API int eg_canlearn(void);

// The part-of-speech names of a word (its source word's; none for a target word without source),
// each with its NUL, into out (*size bytes, receiving the bytes written). Without size or out: 0.
// The number of names copied; -4004 without a job; -1011 for a word number out of range.
ORLINDE_C_API int eg_gethinshi(int word, int* size, char* out);
// Setting a part of speech is not offered: always -9998.
ORLINDE_C_API int eg_sethinshi(int word, const char* partOfSpeech);

// The inflected forms of a word's English equivalent (its own for a target word, its first linked
// target word's for a source word; the piece of that word the last eg_getequiv on the translation
// pointed into, when it points into one), each with its NUL, into out (*size bytes, receiving the
// bytes written). Each form has a blank on both sides. The word and its forms are kept for
// eg_setinfl. The number of forms copied (0 for a null out or a word out of range); -4004 without
// a job.
ORLINDE_C_API int eg_getinfl(int word, int* size, char* out);
// Form form (from 0) of the last eg_getinfl becomes the text of the word it listed; the result
// text follows with eg_gettrntxt. A form outside the list changes nothing. 0; -4004 without a job;
// -9998 before any eg_getinfl or when word does not lead to the word it listed.
ORLINDE_C_API int eg_setinfl(int word, int form);

// Splits text in place: lines separated by LF, each after a level digit, become one line per
// sentence behind two tag characters (kind: " " body, "L" list label, "T" title, lower-case for
// lines of Latin text; mark: "P" paragraph start, "S" after a tab or wide spacing, " " after a
// sentence end), each ended by LF, then a NUL; at most size bytes and *outLength receives the bytes
// written. A null text resets the splitter's line statistics. 0; 1 when the sentences were cut by
// the room; -1001 (nothing written) for size below 1; -1000 when memory runs out (text emptied).
ORLINDE_C_API int eg_separate_sentence(char* text, int size, int* outLength);

// Translates a text of several lines (CR and LF bytes are copied as they stand) sentence by
// sentence into output (size bytes, NUL-terminated; sentences of a line joined by a space).
// The first argument is not read. 0; -1001 for a null text or output or size below 1; -1002 when
// the output ran out (what was translated stays); the first failing sentence's code.
ORLINDE_C_API int eg_translate_multi(int reserved, const char* text, int size, char* output);

// The dictionary lines of the words of text (analysed apart, not translated) that the dictionaries
// selector lists (a text of two-character dictionary codes, matched at any byte position): each
// line with its NUL into texts (*size bytes), then a NUL when all fitted, and one 52-byte entry per
// line into out (at most *count: word number 0, the dictionary code, one source span: the word's
// start and head length). *size receives the bytes of all lines + 1, *count their number. No job
// remains. 0; -1002 when not all fitted; -1001 for a null text, size or count; -1004 before
// eg_init; -1003 when the analysis fails.
ORLINDE_C_API int eg_sent_search_dict(const char* text, const char* selector, int reserved, int* size, char* texts,
                                      int* count, void* out);

// Guesses which English word of result each Japanese word of source (analysed apart, with an entry
// of a dictionary selector lists) corresponds to: one 52-byte entry per such word (word number 0,
// the dictionary code, one source span and, when an English word was found, one target span; code
// "00" and no target span otherwise), at most *count into out; *count receives the number of all.
// No job remains. 0; -1002 when not all fitted; -1001 for a null source, result or count; -1004
// before eg_init; -1003 when the analysis fails.
ORLINDE_C_API int eg_guess_allequiv(const char* source, const char* result, int reserved1, int reserved2,
                                    const char* selector, int reserved3, int* count, void* out);

// The learned choice of the word prepared last is forgotten: the dictionary set has no learning
// dictionary, so nothing is removed (0); -4004 without a job.
ORLINDE_C_API int eg_dellearn(void);
// 1 when the dictionary set has its learning dictionary open; none is offered: 0.
ORLINDE_C_API int eg_learndic_ready(void);
