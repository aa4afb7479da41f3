#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text between the DOM (UTF-8) and the program (Shift-JIS, code page 932). A character that
// Shift-JIS cannot hold is never lost: on the way out it is written as a numeric character reference
// "&#N;" (N decimal), and on the way in such a reference is turned back into its character, but only
// when that character has no Shift-JIS form, so that a reference the text itself holds stays as it is.
// Thread safety: any thread.
namespace xml {

std::string ToProgramText(std::string_view utf8);
std::string FromProgramText(std::string_view shiftJis);

// The one UTF-8 decoder of the XML texts: the character whose sequence starts at text[at], its
// length (1 to 4) with c set; 0 with c unchanged when no well-formed sequence starts there (a
// continuation byte, a lead byte the text ends or a byte breaks off, an overlong form, a surrogate,
// a value past U+10FFFF, or at at or past the end).
size_t DecodeUtf8Char(std::string_view text, size_t at, char32_t& c);

}  // namespace xml
