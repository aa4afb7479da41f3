#pragma once

#include "generate/VerbGroupItem.h"

struct EnglishNode;

// Word operations of verb groups. The words they make are linked into the verb's group at once and
// owned by it; each takes the source reference's phrase and value.

// Puts a new word of kind (BE, DO, HAVE, AUX; word code 70) with text right before word, and, when
// form is not negative and word is real, gives word that verb form. A related source makes the
// phrase the new word's related phrase instead. A word without a previous sibling gets nothing:
// the answer is then null and nothing changes. Answers the new word.
EnglishNode* InsertAuxiliaryWord(SourceRef source, EnglishNode* word, const char* text, int form, int kind);
// InsertAuxiliaryWord with kind AUX and the base form.
EnglishNode* InsertModalWord(SourceRef source, EnglishNode* word, const char* text);
// Puts "to" in front of verb (in front of "have" when a past verb becomes a perfect, to have done)
// and gives the verb, or that "have", the base form. Answers the "to", null when verb has no
// previous sibling.
EnglishNode* MakeToInfinitive(EnglishNode* verb, SourceRef source);
// Negates the current word: "not" (with "do" where English needs it), a second negation of
// "do not" cancels both; the Chinese and Thai negation words. Answers the new current word.
EnglishNode* NegateVerbWord(EnglishNode* word, SourceRef source, bool doSupport);
// The Chinese progressive (正在, or the word's own progressive string), negated with 没.
EnglishNode* AddChineseAspectWord(EnglishNode* word, SourceRef source, bool negated);
// word's text becomes text, it gets feature 44 and the reference's phrase and value.
void SetWordFromElementString(EnglishNode* word, const std::string& text, SourceRef source);

// Turns the items into words in front of verb (the Korean mode puts fixed and verb words after
// it), from the verb outward; each item acts on the word most recently put in front. A request
// is rendered by the subject's person; skipOneNot drops the first negation; noNotWord marks
// the group negated without the word "not" (English). Answers the outermost word.
EnglishNode* EmitVerbGroupItems(const VerbGroupItemList& items, EnglishNode* verb, const EnglishNode* subject,
                                bool request, bool skipOneNot, bool noNotWord);
