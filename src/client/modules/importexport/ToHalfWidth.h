#pragma once

#include <cstdint>

// Copies a chunk of Shift-JIS text for the pair document: line breaks become LF (the CR of each
// CR LF pair is dropped, a lone CR becomes LF) and, with the convert flag, full-width letters and
// digits become their ASCII form. The copy never grows: destination must hold as many bytes as the
// source plus one for the NUL it ends with, and may be the source itself: every byte is read before
// the copy's end reaches it. The option is passed through for the callers' setting and
// changes nothing here. Answers the bytes written before the NUL.
int32_t ToHalfWidth(char* destination, const char* source, int32_t length, int16_t convertFlag, int32_t option);
// The same copy, which also tells whether the source is Shift-JIS text as CheckSjisTail judges a
// block: text is false when CheckSjisTail would answer 0. One walk for both, as a file is read.
// plain, when given, is told whether the copy holds only ASCII characters, spaces, tabs, line feeds
// and double-byte characters with a trail byte: text that normalising on its way into a document
// leaves as it stands, unless curly quotes are made ASCII (an English original's).
int32_t ToHalfWidthChecked(char* destination, const char* source, int32_t length, int16_t convertFlag, bool& text,
                           bool* plain = nullptr);
