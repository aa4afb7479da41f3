#pragma once

#include <string>

// The Shift-JIS bytes of a UTF-8 text written in the source (the engine's own words and names),
// with extension sequences for what code page 932 cannot hold.
std::string SjisLiteral(const char* utf8);
