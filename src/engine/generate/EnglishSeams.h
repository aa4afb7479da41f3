#pragma once

#include <string>

struct EnglishNode;
class JDTransElem;
struct PhraseNode;

// What every phrase generator reads of a phrase: the English word it is rendered from and its
// stretch of the sentence.

// The element a phrase's head word is rendered from: the current element of its selected
// translation, else the first element with a word of its entry's translations; null when none.
const JDTransElem* PhraseWordElement(const PhraseNode& phrase);
// Whether the phrase is a noun whose clause says what it holds to be so (可能性 "the possibility
// that …", 事実 "the fact that …"), which its English word carries as the code "that".
bool NounTakesThatClause(const PhraseNode& phrase);
// The English word of that element, else the phrase's source text without surrounding blanks.
std::string PhraseWordText(const PhraseNode& phrase);
// Whether the phrase is a bracket pair alone (its head entry the bracket's), not a word that took the
// bracket after it in (安定版 (stable)): its bracket group says it all.
bool IsBracketAlone(const PhraseNode& phrase);

// The phrase's stretch of the working text of the sentence being generated; a phrase that covers
// none (one the analysis inserted), or one generated outside a sentence, gives its first text. The
// search fills the first text with word lists, so the source is read from the sentence.
std::string PhraseSourceText(const PhraseNode& phrase);
// Whether the phrase's text is all punctuation (」, :), which the analysis may make the head of a clause.
bool IsPunctuationPhrase(const PhraseNode& phrase);
// Whether the phrase's text is word (Shift-JIS) alone or followed by its particles or punctuation
// (場合, 場合は, 場合、), not a longer word that begins like it (時間 for 時).
bool PhraseIsWord(const PhraseNode& phrase, const char* word);
// Whether the phrase is the auxiliary いる or おる right after a verb's て form (使っている), which
// clause generation folds into that verb: the pair says the verb's action or state, not "be".
bool IsAspectAuxiliaryOfTeVerb(const PhraseNode& phrase);
// Whether a clause before ため gives its cause ("because") rather than the purpose it serves: a
// past, a negation, a state (ある, いる, できる, ている, an adjective, the copula) is a cause;
// a plain action is a purpose (それを避けるため "to avoid it"). Before ための and its noun a
// negation is the purpose itself (ファイルを失わないための方法 "a method not to lose files"):
// negationIsCause false leaves it out.
bool StatesCause(const PhraseNode& clause, bool negationIsCause = true);
// The working text PhraseSourceText reads while it lives (one sentence is generated at a time per
// thread).
class SourceTextScope {
public:
    explicit SourceTextScope(const std::string& text);
    ~SourceTextScope();
    SourceTextScope(const SourceTextScope&) = delete;
    SourceTextScope& operator=(const SourceTextScope&) = delete;

private:
    const std::string* m_previous;
};
