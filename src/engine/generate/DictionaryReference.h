#pragma once

#include <cstdint>
#include <string>

class EWordFormDict;
class JDDictSet;
class JDTransElem;

// Reports on the words of any Japanese text, outside a translation job: where the analysis met
// words no dictionary knows, and what the dictionaries give for the content words. Both analyse in
// windows that restart at the first word 160 bytes or more into the piece. Process-wide state (the
// unregistered-word cache); not thread-safe.

// A word of a rendered translation as the lists show it: the past participle for generation code
// 41, join markers removed, else "a|b" shown as "a[b]". Empty for an element without a word.
std::string EquivalentWordText(const JDTransElem& element, EWordFormDict* wordForms);

// The first word at or after *position that the analysis over set could not find in a dictionary:
// *position, *length and key (room for 256 bytes; empty when the word has no key) receive it and
// the answer is 1; 0 when there is none, for a null or empty text, and without a set. The words of
// the last text (at most 32) are kept: asking again for the same text does not analyse it again.
int SearchUnregisteredWord(JDDictSet* set, const char* text, std::int16_t* position, std::uint16_t* length,
                           char* key);
// Forgets the kept words (the engine's end).
void ClearUnregisteredWordCache();

// Writes one NUL-terminated block per content word of text (at most its first 4,000 bytes) with
// dictionary equivalents into buffer (*size bytes, read only): the headword, a tab, then the
// equivalents numbered "%3d. %s  " on lines of their own. Words of the system dictionaries count
// only with allDictionaries. The number of blocks written; a block that does not fit is left out.
// 0 for a null or empty text, a null buffer or size, and without a set.
int SentenceDictionaryReference(JDDictSet* set, const char* text, char* buffer, const int* size, int allDictionaries);
