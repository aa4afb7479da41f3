/*
 * Cuts tagged text into tokens and builds records of the listed tags from them. BuildTagPhrases
 * draws tokens from CTagTokenizer::Next until kEnd, skips those that are not tags and looks the
 * upper-cased names up in the tables. Paired start tags wait on a stack for their end tag; other
 * listed tags are recorded at once. Positions are byte offsets into the whole text, held in 32
 * bits.
 */
#include "modules/markup/CTagPhrase.h"

#include "modules/markup/CSpExtTagTbl.h"

#include <string>
#include <vector>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsBreak(char c) { return c == '\r' || c == '\n'; }
bool IsMarkup(char c) { return c == '<' || c == '>' || c == '/'; }
bool EndsName(char c) { return IsBlank(c) || IsBreak(c) || IsMarkup(c); }

std::string UpperName(std::string_view text, int32_t pos, int32_t len)
{
    std::string name(text.substr(static_cast<size_t>(pos), static_cast<size_t>(len)));
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name;
}

} // namespace

// Writes its outputs only when it finds a whole tag. For "<b x>" at 0 the name runs from 1 up to 2
// and close is 4, so len is 5, namePos 1 and nameLen 1. Quotes have no meaning here: the first ">"
// ends the tag, even inside a value.
int CTagTokenizer::TagAt(size_t at, bool endTag, int32_t& len, int32_t& namePos, int32_t& nameLen) const
{
    const size_t nameStart = at + (endTag ? 2 : 1);
    size_t k = nameStart;
    while (k < m_text.size() && !EndsName(m_text[k])) ++k;
    // "</>" and "< b>" end up here, as no name follows directly.
    if (k == nameStart) return kText;
    // The tag runs to its ">"; a "<" first, or no ">" at all, leaves the "<" plain text.
    size_t close = k;
    while (close < m_text.size() && m_text[close] != '>' && m_text[close] != '<') ++close;
    if (close >= m_text.size() || m_text[close] != '>') return kText;
    len = static_cast<int32_t>(close + 1 - at);
    namePos = static_cast<int32_t>(nameStart);
    nameLen = static_cast<int32_t>(k - nameStart);
    return endTag ? kEndTag : kStartTag;
}

int CTagTokenizer::Next(int32_t& pos, int32_t& len, int32_t& namePos, int32_t& nameLen)
{
    pos = static_cast<int32_t>(m_nAt);
    len = 0;
    namePos = -1;
    nameLen = 0;
    const size_t n = m_text.size();
    if (m_nAt >= n) return kEnd;
    const char c = m_text[m_nAt];
    auto run = [&](auto member) {
        size_t k = m_nAt;
        while (k < n && member(m_text[k])) ++k;
        len = static_cast<int32_t>(k - m_nAt);
        m_nAt = k;
    };
    if (IsBlank(c)) {
        run(IsBlank);
        return kBlanks;
    }
    if (IsBreak(c)) {
        run(IsBreak);
        return kLineBreak;
    }
    if (c == '>' || c == '/') {
        len = 1;
        ++m_nAt;
        return c == '>' ? kClose : kSlash;
    }
    if (c == '<') {
        const bool endTag = m_nAt + 1 < n && m_text[m_nAt + 1] == '/';
        const int code = TagAt(m_nAt, endTag, len, namePos, nameLen);
        if (code == kText) {
            // The "<" alone becomes the token and later calls read what follows it. With len left
            // at 0, Next would stay at this place for ever.
            len = 1;
            namePos = -1;
            nameLen = 0;
        }
        m_nAt += static_cast<size_t>(len);
        return code;
    }
    // The first byte passed none of the tests above, so the run is at least one byte long.
    run([](char b) { return !EndsName(b); });
    return kText;
}

void BuildTagPhrases(std::string_view text, CSpExtTagTbl* translate, CSpExtTagTbl* ignore,
                     CSpVector<CTagPhrase>& phrases)
{
    auto listed = [&](const std::string& name, bool& paired) {
        // translate is asked first, so its paired flag counts when both tables list a name.
        for (CSpExtTagTbl* table : {translate, ignore}) {
            if (table == nullptr) continue;
            CExtTag key{name, false};
            if (table->Find(key)) {
                paired = key.bPaired;
                return true;
            }
        }
        return false;
    };
    // A paired start tag waiting for its end tag, with the upper-cased name that end tags are
    // matched against.
    struct Dopen
    {
        CTagPhrase phrase;
        std::string name;
    };
    std::vector<Dopen> stack;
    CTagTokenizer tokens(text);
    int32_t pos = 0, len = 0, namePos = 0, nameLen = 0;
    for (int code; (code = tokens.Next(pos, len, namePos, nameLen)) != CTagTokenizer::kEnd;) {
        if (code != CTagTokenizer::kStartTag && code != CTagTokenizer::kEndTag) continue;
        const std::string name = UpperName(text, namePos, nameLen);
        bool paired = false;
        if (!listed(name, paired)) continue;
        const CTPPos span{pos, len, namePos, nameLen};
        if (code == CTagTokenizer::kStartTag) {
            CTagPhrase phrase;
            phrase.start = span;
            if (paired)
                stack.push_back({phrase, name});
            else
                phrases.Add(phrase);
            continue;
        }
        // match ends as one more than the index of the innermost open tag of this name, or 0 when
        // there is none. In "<a><b></a>" with both names paired, "</a>" gives 1: B is recorded
        // alone, then A is completed.
        size_t match = stack.size();
        while (match > 0 && stack[match - 1].name != name) --match;
        if (match == 0) {
            CTagPhrase lone;
            lone.start = span;
            phrases.Add(lone);
            continue;
        }
        // Start tags opened inside and never closed are tags alone.
        while (stack.size() > match) {
            phrases.Add(stack.back().phrase);
            stack.pop_back();
        }
        CTagPhrase& phrase = stack.back().phrase;
        // In "<b>hi</b>" the start tag covers 0 to 2 and the end tag begins at 5, so the content
        // is at 3 with length 5 - 3 = 2. Adjacent tags give a set span of length 0.
        phrase.content = {phrase.start.nPos + phrase.start.nLen, pos - (phrase.start.nPos + phrase.start.nLen), -1, 0};
        phrase.end = span;
        phrase.bHasEnd = true;
        // phrase refers to the stack entry, so it is added before the pop destroys it.
        phrases.Add(phrase);
        stack.pop_back();
    }
    // Start tags still open at the end of the text are recorded alone, innermost first.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) phrases.Add(it->phrase);
}
