#pragma once

#include "modules/markup/CSpVector.h"

#include <cstdint>
#include <string_view>

class CSpExtTagTbl;

// One span of a tag phrase in a sentence text: byte offset and length, and the span of the tag's
// name inside it (empty for the content span).
struct CTPPos
{
    int32_t nPos = -1;
    int32_t nLen = 0;
    int32_t nNamePos = -1;
    int32_t nNameLen = 0;
    bool IsSet() const { return nPos >= 0; }
    int32_t Last() const { return nPos + nLen - 1; }
};

// A listed tag of a sentence: its start tag, the content up to its end tag and the end tag. A tag
// met alone (an unpaired row, a start tag never closed, an end tag without its start) has only the
// first span set.
struct CTagPhrase
{
    CTPPos start;
    CTPPos content;
    CTPPos end;
    bool bHasEnd = false;
};

// The tokens of tagged text, one per call of Next.
class CTagTokenizer
{
public:
    enum Token : int {
        kEnd = 0,       // the end of the buffer
        kBlanks = 1,    // a run of blanks and tabs
        kLineBreak = 2, // a run of CR and LF
        kClose = 5,     // ">"
        kText = 6,      // any other run up to a blank, line break or markup character
        kStartTag = 7,  // "<" and a name, up to its ">"
        kEndTag = 8,    // "</" and a name, up to its ">"
        kSlash = 9,     // "/"
    };

    explicit CTagTokenizer(std::string_view text) : m_text(text) {}
    // The next token's code; pos and len receive its span, namePos and nameLen a tag's name.
    int Next(int32_t& pos, int32_t& len, int32_t& namePos, int32_t& nameLen);

private:
    int TagAt(size_t at, bool endTag, int32_t& len, int32_t& namePos, int32_t& nameLen) const;

    std::string_view m_text;
    size_t m_nAt = 0;
};

// Collects, in the order they complete (nested records before the records around them), the
// phrases of the tags that translate or ignore lists (either may be null). A paired row's start
// tag is matched with the next end tag of the same name (case folded) on a stack, so nested pairs
// close innermost first; an end tag without an open start tag of its name is a record alone.
void BuildTagPhrases(std::string_view text, CSpExtTagTbl* translate, CSpExtTagTbl* ignore,
                     CSpVector<CTagPhrase>& phrases);
