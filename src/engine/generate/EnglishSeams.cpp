/*
 * Gives the English word a phrase is rendered from and the stretch of Japanese source it covers.
 * PhraseWordText asks PhraseWordElement for a dictionary word first and falls back to the source
 * bytes, which PhraseSourceText cuts from a thread-local sentence that a SourceTextScope sets for
 * its lifetime. The punctuation and word tests read the same Shift-JIS bytes, so the phrase
 * offsets must belong to the sentence of the innermost scope.
 */
#include "generate/EnglishSeams.h"

#include "analysis/BuiltinEntries.h"
#include "analysis/GenPhraseWork.h"
#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"
#include "generate/EnglishGenerator.h"
#include "generate/EnglishNode.h"

#include <algorithm>
#include <cctype>
#include <cstring>

const JDTransElem* PhraseWordElement(const PhraseNode& phrase)
{
    const JDEntry* entry = phrase.data.entry;
    if (entry == nullptr)
        return nullptr;
    // The chosen translation's word, unless it has none to say (a placeholder translation): then the
    // entry's first word.
    if (const JDTrans* trans = phrase.headPos.IsValid() ? entry->GetTransAt(phrase.headPos) : nullptr)
        if (const JDTransElem* elem = trans->GetCurrentElem();
            elem != nullptr && elem->word != nullptr && !elem->word->text.empty())
            return elem;
    // Within each translation the current element is tried before element 0, so a choice already
    // made wins over the first one listed.
    for (const JDPattern& pattern : entry->patterns)
        for (const JDTrans& trans : pattern.trans)
            for (const JDTransElem* elem : {trans.GetCurrentElem(), trans.GetElem(0)})
                if (elem != nullptr && elem->word != nullptr && !elem->word->text.empty())
                    return elem;
    return nullptr;
}

bool IsBracketAlone(const PhraseNode& phrase)
{
    const JDEntry* bracket = GetParenPhraseEntry();
    // Headwords are compared, not entry pointers, so another entry object with the bracket's
    // headword counts too.
    return phrase.data.subResult != nullptr && bracket != nullptr && phrase.data.entry != nullptr &&
           phrase.data.entry->headword == bracket->headword;
}

bool NounTakesThatClause(const PhraseNode& phrase)
{
    constexpr std::int32_t kThatClause = 1;
    const JDTransElem* noun = PhraseWordElement(phrase);
    return noun != nullptr && std::find(noun->ginfo.begin(), noun->ginfo.end(), kThatClause) != noun->ginfo.end();
}

std::string PhraseWordText(const PhraseNode& phrase)
{
    if (const JDTransElem* elem = PhraseWordElement(phrase))
        return elem->word->text;
    if (IsBracketAlone(phrase))
        return {};
    std::string text = PhraseSourceText(phrase);
    // A word that took a bracket in ends where the bracket begins; the bracket is said of its own.
    const std::int64_t wordEnd = static_cast<std::int64_t>(phrase.data.anchor) - phrase.data.start;
    // With start 10, anchor 16 and a text of 14 bytes, the first 6 bytes are kept. An anchor
    // outside the text leaves it whole.
    if (phrase.data.subResult != nullptr && wordEnd > 0 && wordEnd < static_cast<std::int64_t>(text.size()))
        text.resize(static_cast<std::size_t>(wordEnd));
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    // 0x81 0x40 is the full-width space of Shift-JIS; one is dropped, at the front only.
    if (end - start >= 2 && text.compare(start, 2, "\x81\x40") == 0)
        start += 2;
    return text.substr(start, end - start);
}

namespace {
// Not owned; null outside any scope.
thread_local const std::string* t_sourceText = nullptr;
}  // namespace

// Only the address is kept, so text must outlive the scope. The previous pointer is saved so that
// scopes can nest, the inner one ending first.
SourceTextScope::SourceTextScope(const std::string& text) : m_previous(t_sourceText)
{
    t_sourceText = &text;
}

SourceTextScope::~SourceTextScope()
{
    t_sourceText = m_previous;
}

bool IsPunctuationPhrase(const PhraseNode& phrase)
{
    // Every character: a quoted name ("c", "/usr/share/doc/...") opens with a mark but is a noun.
    // Shift-JIS puts the full-width punctuation under the lead byte 0x81.
    const std::string text = PhraseSourceText(phrase);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte == 0x81 && i + 1 < text.size()) {
            // The second byte is skipped unread because it can look like ASCII: the comma 、 is
            // 0x81 0x41, and 0x41 alone is the letter A, which would fail the test.
            ++i;
            continue;
        }
        if (byte >= 0x80 || !(std::ispunct(byte) || std::isspace(byte)))
            return false;
    }
    return true;
}

bool PhraseIsWord(const PhraseNode& phrase, const char* word)
{
    const std::string text = PhraseSourceText(phrase);
    const std::size_t n = std::strlen(word);
    if (text.compare(0, n, word) != 0)
        return false;
    // Hiragana (lead byte 0x82, second byte from 0x9F) and punctuation (lead byte 0x81) may follow.
    const unsigned char after = text.size() > n ? static_cast<unsigned char>(text[n]) : 0;
    // For 時, 時は passes (0x82 0xCD follows) and 時間 fails (0x8A follows). The second byte matters
    // because full-width digits and letters share the lead byte 0x82 below 0x9F.
    return after == 0 || after == 0x81 ||
           (after == 0x82 && text.size() > n + 1 && static_cast<unsigned char>(text[n + 1]) >= 0x9F);
}

std::string PhraseSourceText(const PhraseNode& phrase)
{
    const std::string* sentence = t_sourceText;
    // An empty stretch, or one that runs past the sentence, is not cut; the phrase's first text is
    // used instead.
    if (sentence != nullptr && phrase.data.start < phrase.data.end && phrase.data.end <= sentence->size())
        return sentence->substr(phrase.data.start, phrase.data.end - phrase.data.start);
    return phrase.text1;
}
