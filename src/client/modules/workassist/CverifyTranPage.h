#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The back translation's result page: the back-translated text (Shift-JIS) with its phrases marked
// by nesting depth, and the style rules that colour them.

// A phrase of the result text: byte offsets into it.
struct DverifyPhrase {
    int16_t type = 0;
    int16_t level = 0;
    int16_t start = 0;
    int16_t length = 0;
    bool operator==(const DverifyPhrase&) const = default;
};

// Match types of a memory hit whose phrases are all drawn alike: pattern, partial perfect, partial
// pattern and automatic pattern.
inline constexpr int kVerifyMemoryPhraseKinds = 0x1604;

// The phrase types of untranslated phrases, by the document's direction.
inline constexpr int16_t kVerifyUntranslatedEJ = 12;
inline constexpr int16_t kVerifyUntranslatedJE = 4;

// The settings the page is drawn with. Colours are 0x00BBGGRR.
struct DverifyPageStyle {
    int fontSize = 10;
    std::string fontName;
    std::array<uint32_t, 4> levelColors{};  // "F1" to "F4"
    uint32_t untranslatedColor = 0;         // "STAY"
    std::map<int, uint32_t> kindColors;     // the text colour of a memory hit by its match type
};

// The phrases of request 10's answer: a count word, then (type, first, last) word triples.
std::vector<DverifyPhrase> VerifyPhrasesFromEngine(const std::vector<int16_t>& list);
// The phrases of a memory hit, from the same triples; a phrase whose last byte is the lead byte of
// a double-byte character takes that character's trail byte too.
std::vector<DverifyPhrase> VerifyPhrasesFromMemory(std::string_view text, const std::vector<int16_t>& list);

// The style rules of a page for the result kind (0 an engine translation, else the hit's match type).
std::string VerifyStyleText(const DverifyPageStyle& style, int kind);

// The text of the page: every character escaped ("&", ">", "<", and both quote characters as
// "&quot;"), then the phrase tags put in around the escaped text, so that markup in the result is
// never taken as a tag. Kinds of kVerifyMemoryPhraseKinds mark phrases "phrs"; an engine translation
// marks each phrase with its nesting level, untranslated ones (by untranslatedType) "ntrn_phrs".
std::string VerifyTaggedText(std::string_view text, const std::vector<DverifyPhrase>& phrases, int kind,
                             int16_t untranslatedType);
