#pragma once

#include <string>

// Quoting of the dictionary source language and of the word-list forms.

// Encloses s in quotes the source language reads back as s (Shift-JIS aware).
std::string JDQuoteText(const std::string& s);
// A double quote, s with every double quote doubled, a double quote.
std::string JDQuoteCsv(const std::string& s);
// JDQuoteCsv when s is empty or holds a double quote or a TAB; s otherwise.
std::string JDQuoteCsvIfNeeded(const std::string& s);

// Flags of JDEntry::ToText.
enum JDTextFlag : unsigned {
    kJDTextCompact = 0x1,
    kJDTextOneLine = 0x2,
    kJDTextAnnotated = 0x4,
    kJDTextHeadwordOnly = 0x8,
    kJDTextList = 0x10,
    kJDTextListCsv = 0x20,
    kJDTextListClass = 0x40,
    kJDTextHeaderOnly = 0x80,
    kJDTextNoChain = 0x100,
    kJDTextUTF16 = 0x200,
    kJDTextUTF8 = 0x800,
    kJDTextListNoQuote = 0x1000,
};
