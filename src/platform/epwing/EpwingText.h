#pragma once

// Text between the dictionary window and its host: encoding names, copies into the host's buffers
// that never run past their size nor split a character, and the translation of an entry.

#include <string>
#include <string_view>

namespace epwing {

// The code page of an encoding name the host may pass ("Shift_JIS", "EUC-JP", "UTF-8", any case);
// 0 for a null or unknown name.
unsigned CodePageOfName(const char* name);

// The largest character boundary of bytes (in codePage: Shift-JIS, EUC-JP or UTF-8; any other is
// taken as one byte a character) that is not past limit.
size_t CharBoundary(unsigned codePage, std::string_view bytes, size_t limit);

// Converts utf8 into codePage and copies it into buffer: at most size - 1 bytes, cut at a
// character boundary, and the NUL. Nothing is written when size is below 1.
void CopyOut(std::string_view utf8, unsigned codePage, char* buffer, size_t size);

// text without blanks and tabs at both ends.
std::string_view Trim(std::string_view text);

// An entry's text without its first (headword) line: its other lines, trimmed, the empty ones left
// out, joined by "; ".
std::string TranslationOf(std::string_view entryText);

}  // namespace epwing
