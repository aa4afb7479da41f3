#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

// File and text helpers of the markup importer.

// Reads the whole file at path into buffer (NUL-terminated) in pieces of 32767 bytes, calling
// between (when given) after each piece so that the window can process pending events. Answers 0,
// -2000 when the file can't be opened, -1000 when memory runs out (the buffer is then emptied).
int SgmlReadWholeFile(const char* path, std::string& buffer, const std::function<void()>& between = {});

// The end of text[0, length) without trailing blanks: ASCII white space and the Shift-JIS
// full-width space (0x81 0x40).
size_t SgmlTrimEnd(const char* text, size_t length);
// The first byte of text[0, length) that is not such a blank.
size_t SgmlSkipBlanks(const char* text, size_t length);

// Writes "<name>", and "</name>" when the element is closed by an end tag, then CR LF.
void SgmlWriteTagPair(std::FILE* out, const char* name, bool closed);
