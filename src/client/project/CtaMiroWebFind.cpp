/*
 * Finds the nearest of several strings in a page's text and selects it. FindText reads the text
 * once and has findOne try one string after another, keeping the best candidate so far in a shared
 * result. A pass without a match is repeated once from the other end. When the page refuses a
 * selection, m_start carries that match into the next search, where it ranks above the page's own
 * selection.
 */
#include "CtaMiroWebFind.h"

#include "codepage/CodePage.h"
#include "notifex/CtraceApi.h"

#include <cwctype>

namespace {

char16_t fold(char16_t c) { return static_cast<char16_t>(std::towlower(static_cast<wint_t>(c))); }

bool isWordChar(char16_t c) { return c == u'_' || std::iswalnum(static_cast<wint_t>(c)); }

bool matchesAt(const std::u16string& text, size_t at, const std::u16string& what, bool matchCase, bool wholeWord)
{
    for (size_t i = 0; i < what.size(); ++i) {
        const char16_t a = text[at + i];
        const char16_t b = what[i];
        if (matchCase ? a != b : fold(a) != fold(b))
            return false;
    }
    // An edge fails only if the characters on both sides of it are word characters: "cat" is
    // refused in "cats" but found in "cat-s". The string must not be empty, which findOne checks
    // first.
    if (wholeWord) {
        if (at > 0 && isWordChar(text[at - 1]) && isWordChar(what.front()))
            return false;
        const size_t end = at + what.size();
        if (end < text.size() && isWordChar(text[end]) && isWordChar(what.back()))
            return false;
    }
    return true;
}

}  // namespace

bool CtaMiroWebFind::findOne(IwebFindDom& dom, const std::u16string& text, const std::u16string& what, bool forward,
                             bool matchCase, bool wholeWord, std::optional<Match>& found)
{
    // The length test also keeps last from going negative. A match found for an earlier string is
    // still reported.
    if (!dom.HasBody() || what.empty() || what.size() > text.size())
        return found.has_value();
    // Where the search starts: after (before) the match that could not be selected, else the text
    // selection, else the page's start (end).
    const int size = static_cast<int>(text.size());
    int from = forward ? 0 : size;
    int start = 0;
    int end = 0;
    if (m_start)
        from = forward ? m_start->end : m_start->start;
    else if (dom.GetTextSelection(start, end))
        from = forward ? end : start;
    // A kept m_start can stem from a search in a longer text, so the position is brought back into
    // range.
    from = std::max(0, std::min(from, size));
    const int last = size - static_cast<int>(what.size());
    std::optional<Match> match;
    if (forward) {
        for (int at = from; at <= last && !match; ++at)
            if (matchesAt(text, static_cast<size_t>(at), what, matchCase, wholeWord))
                match = Match{at, at + static_cast<int>(what.size())};
    } else {
        // Leaves room for the whole string before the selection: with 10 units of text, a string
        // of 3 and a selection starting at 8, the search starts at min(7, 5) = 5, where a match
        // ends exactly at 8.
        for (int at = std::min(last, from - static_cast<int>(what.size())); at >= 0 && !match; --at)
            if (matchesAt(text, static_cast<size_t>(at), what, matchCase, wholeWord))
                match = Match{at, at + static_cast<int>(what.size())};
    }
    if (match) {
        // Forward the smallest start wins, backward the largest end. On a tie the later string
        // replaces the earlier: with "ab" then "abc" both at 4, a forward search keeps 4 to 7.
        const bool nearer = !found || (forward ? found->start >= match->start : found->end <= match->end);
        if (nearer)
            found = match;
    }
    return found.has_value();
}

bool CtaMiroWebFind::FindText(IwebFindDom& dom, const std::vector<std::string>& strings, uint16_t mode)
{
    CtraceApi::TraceInfo("CtaMiroWebFind.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroViewHtml::FindText() START\n");
    if (strings.empty())
        return false;
    const bool matchCase = (mode & kMatchCase) != 0;
    const bool wholeWord = (mode & kWholeWord) != 0;
    const bool forward = (mode & kForward) != 0;
    std::vector<std::u16string> wanted;
    for (const auto& s : strings) {
        std::u16string w;
        codepage::ToUTF16(codepage::kUTF8, s, w);
        wanted.push_back(std::move(w));
    }
    const std::u16string text = dom.GetText();
    bool result = false;
    // At most two passes. The second can cover the whole text, so a lone match that is already
    // selected is found again.
    for (bool wrapped = false;; wrapped = true) {
        std::optional<Match> found;
        for (const auto& w : wanted)
            findOne(dom, text, w, forward, matchCase, wholeWord, found);
        if (found) {
            m_start.reset();
            if (!dom.Select(found->start, found->end)) {
                // The next search starts after this match.
                CtraceApi::TraceInfo("CtaMiroWebFind.cpp", __LINE__, 1);
                CtraceApi::TraceFile("CtaMiroViewHtml::selectTxtRange() ERROR\n");
                m_start = found;
            }
            m_show(kFound);
            result = true;
            break;
        }
        if (wrapped) {
            m_show(kNotFound);
            break;
        }
        // Once round from the other end of the page.
        dom.ClearSelection();
        // findOne prefers m_start to the selection, so if it stayed set the second pass would
        // start from the old place again.
        m_start.reset();
    }
    CtraceApi::TraceInfo("CtaMiroWebFind.cpp", __LINE__, 2);
    CtraceApi::TraceFile("CtaMiroViewHtml::FindText() END bResult=%d\n", result ? 1 : 0);
    return result;
}
