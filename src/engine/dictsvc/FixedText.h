#pragma once

#include <string>

// The Shift-JIS form of a fixed text of the dictionary services, written as UTF-8 in the sources
// and converted once through the engine's conversion. A text with a character outside the code page
// throws std::logic_error: it is a fault of the source, not of the input.
std::string FixedText(const char* utf8);

// The code of the first character of FixedText(utf8) (lead * 256 + trail for two bytes).
unsigned FixedCharCode(const char* utf8);
