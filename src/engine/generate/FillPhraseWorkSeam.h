#pragma once

#include <cstdint>

class JDTrans;
struct GenPhraseWork;
struct PhraseNode;

// Fills a clause's work record from its connector translation: words before the first element
// without a word make the first text, the conjunction words of that element's clause codes join it,
// words after it make the second text; the element codes become the clause codes. The connector
// word's own codes coord and comma count with them. Stands for the analysis' filling of the work
// record until it offers one; the arguments are that service's, so switching is one call.
void FillPhraseWorkSeam(GenPhraseWork& work, const JDTrans* trans, bool commaFirst, PhraseNode* phrase,
                        std::int32_t itemCode);
