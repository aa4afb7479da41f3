#pragma once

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

}  // namespace xml
