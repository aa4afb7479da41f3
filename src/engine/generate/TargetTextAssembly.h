#pragma once

#include <string>

struct SentenceWordList;

// Writes the English text of a sentence from the target words of list into out and records every
// word's offset and length in it: blanks between words by punctuation and join markers ("@-", "@+",
// "-@", "+@", which are removed), the first word capitalised unless the list says otherwise, and a
// final period dropped after a word that already ends in one. Answers 0.
int AssembleTargetText(SentenceWordList& list, std::string& out);
