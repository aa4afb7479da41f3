#pragma once

#include <string>

// The editor's width normalisation of a Shift-JIS text, in place: half-width katakana and their
// punctuation become full-width (a voiced or semi-voiced sound mark that follows merges into the
// kana before it when that kana has such a form), typographic single and double quotation marks
// become the ASCII ones, and a CR LF pair or a lone CR becomes LF. Double-byte characters are
// stepped over whole, so a trail byte is never taken for a character of its own. Answers whether
// the text changed. Thread-safe.
bool StrToHalfWidth(std::string& text);
