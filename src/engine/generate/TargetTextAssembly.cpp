/*
 * Joins the target words of a sentence into the output text, choosing blanks and capitals, and
 * stores in each word where its text landed. AssembleTargetText makes one pass in list order and
 * classes each word as possessive, punctuation, joining mark or ordinary word. AssemblyState
 * carries what earlier words left open, such as quotes, tags, a blank or a capital, so the words
 * cannot be handled singly or out of order. A blank is only noted after a word and written once
 * the next word accepts it.
 */
#include "generate/TargetTextAssembly.h"

#include "analysis/PhraseNode.h"
#include "generate/EnglishNode.h"
#include "generate/SentenceWordList.h"

#include <cctype>
#include <cstring>
#include <string_view>

namespace {

// The quote counters hold the marks opened and not yet closed, which is how the same character is
// told apart as opening or closing. capitalPending starts true for the first word;
// tagCapitalAllowed has effect only for a tag-aware list.
struct AssemblyState {
    bool blankPending = false;
    bool capitalPending = true;
    bool punctuationWord = false;
    bool tagCapitalAllowed = true;
    bool insideTag = false;
    int blankParity = 0;
    int doubleQuotes = 0;
    int singleQuotes = 0;
    int backQuotes = 0;
};

// Accepts a single blank or ASCII punctuation character, or a sentence end with its closing quote.
// A byte of 0x80 or above does not count.
bool IsPunctuationWord(const std::string& w)
{
    if (w.size() == 1) {
        const auto c = static_cast<unsigned char>(w[0]);
        return c == ' ' || (c > 0x20 && c < 0x7F && !std::isalnum(c));
    }
    return w.size() == 2 && (w[0] == '.' || w[0] == '!' || w[0] == '?') && w[1] == '"';
}

// The phrase node before node in sentence order: its last child, else the nearest earlier sibling
// of it or of an ancestor.
const PhraseNode* PrecedingPhrase(const PhraseNode* node)
{
    if (const PhraseNode* last = node->lastSentinel != nullptr ? node->lastSentinel->prev : nullptr;
        IsRealPhrase(last))
        return last;
    for (int depth = 0; node != nullptr && depth < 1000; ++depth, node = node->parent)
        if (IsRealPhrase(node->prev))
            return node->prev;
    return nullptr;
}

// True when the node's phrase has a child, or when the phrase before it carries one of the marks
// in 0x0E. A node without a source phrase gives false, leaving the decision to the quote counters.
bool ApostropheBelongsBefore(const EnglishNode* node)
{
    if (node == nullptr || !node->IsReal() || !IsRealPhrase(node->sourcePhrase))
        return false;
    const PhraseNode* phrase = node->sourcePhrase;
    if (IsRealPhrase(phrase->FirstChild()))
        return true;
    const PhraseNode* before = PrecedingPhrase(phrase);
    return before != nullptr && (before->shortMarks & 0x0E) != 0;
}

// Whether the apostrophe at index opens a quotation: the apostrophes after it that are no possessive
// are odd in number, so one of them closes it. Such a mark after "and" ("a" and '...') opens the
// quoted word; it does not hang on the word before it as a possessive does.
bool OpensQuotation(const SentenceWordList& list, std::size_t index)
{
    // In "a" and 'b' the first apostrophe has one after it, which is odd, so it opens; the last
    // has none and does not.
    int later = 0;
    for (std::size_t k = index + 1; k < list.targetWords.size(); ++k) {
        const TargetWord& word = *list.targetWords[k];
        const bool possessive = word.node != nullptr && word.node->IsReal() && word.node->TestFeature(35);
        if (word.text == "'" && !possessive)
            ++later;
    }
    return later % 2 == 1;
}

// Spacing of a punctuation word by its first character c; opensQuotation tells an apostrophe that
// opens a quotation.
void PunctuationSpacing(char c, const EnglishNode* node, bool opensQuotation, AssemblyState& s, bool& before,
                        bool& after)
{
    s.punctuationWord = true;
    before = true;
    after = true;
    switch (c) {
    case ' ':
        // Blank words alternate: the first takes a separating blank before it, the second one
        // after it.
        before = s.blankParity == 0;
        after = s.blankParity != 0;
        s.blankParity = s.blankParity == 0 ? 1 : 0;
        break;
    case '!':
    case '.':
    case '?':
        before = after = false;
        // Text opening with such a mark uses up the capital, so the word joined to it keeps its
        // case. A capital for the following sentence comes from feature 23 in AssembleTargetText.
        s.capitalPending = false;
        break;
    case '"':
        // For the words say, ", yes, " the first mark keeps its blank before and the second finds
        // the counter at 1, giving say "yes".
        if (s.doubleQuotes > 0) {
            before = false;
            --s.doubleQuotes;
        } else {
            after = false;
            ++s.doubleQuotes;
        }
        break;
    case '\'':
        // The order matters: the possessive reading comes first and leaves the counters alone,
        // then an open single quote is closed, then an open back quote, and only otherwise does
        // the mark open a quotation.
        if (!opensQuotation && ApostropheBelongsBefore(node)) {
            before = false;
        } else if (s.singleQuotes > 0) {
            before = false;
            --s.singleQuotes;
        } else if (s.backQuotes > 0) {
            before = false;
            --s.backQuotes;
        } else {
            after = false;
            ++s.singleQuotes;
        }
        break;
    case '(':
    case '<':
    case '[':
    case '{': after = false; break;
    case ')':
    case ']':
    case '}': before = false; break;
    case ',':
    case ':':
    case ';':
        before = false;
        s.capitalPending = false;
        break;
    case '>':
        before = false;
        s.insideTag = false;
        break;
    case '`':
        after = false;
        ++s.backQuotes;
        break;
    default: break;
    }
}

// Looks for "<$" followed by letters, digits, slashes or bytes from 0x80 up, and a final "=". For
// "<$A1=" the scan runs back over 1 and A to the $ and finds < before it; any other character on
// the way ends it with false.
bool EndsWithTagOpening(const std::string& w)
{
    if (w.size() <= 3 || w.back() != '=')
        return false;
    for (std::size_t i = w.size() - 2; i >= 1; --i) {
        const auto b = static_cast<unsigned char>(w[i]);
        if (b >= 0x80 || b == '/' || std::isdigit(b) || (b >= 0x40 && b <= 0x7F))
            continue;
        return b == '$' && w[i - 1] == '<';
    }
    return false;
}

// A word the source itself writes in Latin letters (a command, a file, a label: "tac(1)", "arm64:")
// keeps its case at the sentence's start: the English writes it as the source does.
bool WrittenAsInSource(const EnglishNode* node, const std::string& w)
{
    if (node == nullptr || node->sourcePhrase == nullptr || node->sourcePhrase->data.entry == nullptr)
        return false;
    std::string_view headword = node->sourcePhrase->data.entry->headword;
    while (!headword.empty() && headword.back() == ' ')
        headword.remove_suffix(1);
    return headword == w;
}

}  // namespace

// Works on a copy of each word's text, so only offset and length change in the words. The result
// is always 0.
int AssembleTargetText(SentenceWordList& list, std::string& out)
{
    out.clear();
    AssemblyState s;
    const std::size_t count = list.targetWords.size();
    for (std::size_t index = 0; index < count; ++index) {
        TargetWord& word = *list.targetWords[index];
        const EnglishNode* node = word.node != nullptr && word.node->IsReal() ? word.node : nullptr;
        std::string w = word.text;
        if (w.empty()) {
            // An empty word gets a valid place of length 0 and leaves a pending blank for the next
            // word.
            word.offset = static_cast<std::uint32_t>(out.size());
            word.length = 0;
        } else {
            bool before = true;
            bool after = true;
            // Tested before punctuation, so that a possessive apostrophe never touches the quote
            // counters.
            if (node != nullptr && node->TestFeature(35)) {
                before = false;
            } else if (IsPunctuationWord(w)) {
                PunctuationSpacing(w[0], node, w == "'" && OpensQuotation(list, index), s, before, after);
                // A word that already ends in a period absorbs the final one: "etc." and "." give
                // "etc.", and the dropped word points at the end of the text with length 0.
                if (w == "." && index + 1 == count && !out.empty() && out.back() == '.') {
                    word.offset = static_cast<std::uint32_t>(out.size());
                    word.length = 0;
                    s.blankPending = false;
                    continue;
                }
            } else if (w == "'s") {
                before = false;
            } else if (w.size() >= 3 && (w.front() == '@' || w.back() == '@')) {
                // An @ beside - or + marks the side on which a word joins its neighbour; the minus
                // stays as a hyphen and the plus vanishes. So "pre-@" and "war" give "pre-war",
                // and "un+@" and "do" give "undo".
                const bool frontMinus = w.compare(0, 2, "@-") == 0;
                const bool frontPlus = !frontMinus && w.compare(0, 2, "@+") == 0;
                const bool backMinus = w.compare(w.size() - 2, 2, "-@") == 0;
                const bool backPlus = !backMinus && w.compare(w.size() - 2, 2, "+@") == 0;
                if (frontMinus || frontPlus || backMinus || backPlus)
                    s.punctuationWord = false;
                // Both ends may be marked: "@-@" becomes a bare hyphen joined on both sides, and
                // "@+@" becomes empty and just joins its neighbours.
                if (backMinus) {
                    w.pop_back();
                    after = false;
                } else if (backPlus) {
                    w.resize(w.size() - 2);
                    after = false;
                }
                if (frontMinus) {
                    w.erase(0, 1);
                    before = false;
                } else if (frontPlus) {
                    w.erase(0, 2);
                    before = false;
                    s.tagCapitalAllowed = false;
                }
            } else {
                s.punctuationWord = false;
                if (s.insideTag) {
                    // Catches longer words that begin with ">"; the single character is handled in
                    // PunctuationSpacing.
                    if (w[0] == '>') {
                        s.insideTag = false;
                        before = false;
                        s.tagCapitalAllowed = false;
                    } else {
                        s.tagCapitalAllowed = true;
                    }
                }
                if (list.tagAware && EndsWithTagOpening(w)) {
                    s.insideTag = true;
                    after = false;
                    s.tagCapitalAllowed = false;
                }
            }
            if (before && s.blankPending)
                out += ' ';
            // Taken after the blank is written, so a word's range never includes the blank before
            // it.
            word.offset = static_cast<std::uint32_t>(out.size());
            word.length = static_cast<std::uint32_t>(w.size());
            s.blankPending = after;
            const std::size_t at = out.size();
            out += w;
            if (s.capitalPending) {
                const bool allowed = !list.noCapitals && !(list.tagAware && !s.tagCapitalAllowed) && !s.punctuationWord &&
                                     !(node != nullptr && node->TestFeature(24)) && !WrittenAsInSource(node, w);
                // A word such as "@+@" can be empty by now, and then there is no letter to raise.
                if (allowed && !w.empty()) {
                    // A quote attached to the word is stepped over, so "yes with a leading quote
                    // gets its capital on the y.
                    const std::size_t letter = w[0] == '"' && w.size() > 1 ? at + 1 : at;
                    const auto c = static_cast<unsigned char>(out[letter]);
                    if (c >= 'a' && c <= 'z')
                        out[letter] = static_cast<char>(std::toupper(c));
                }
                // The capital stays due past a tag or an opening quote, so the word inside gets
                // it. Any other word uses it up even when it was refused a capital, so the second
                // word is not raised in its place.
                s.capitalPending = (list.tagAware && w[0] == '<') || (s.punctuationWord && s.doubleQuotes != 0) || w == "\"";
            }
        }
        // Applies to empty words as well, since it stands outside the branch that writes text.
        if (node != nullptr && node->TestFeature(23))
            s.capitalPending = true;
    }
    return 0;
}
