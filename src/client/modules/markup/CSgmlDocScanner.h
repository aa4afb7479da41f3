#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

union SGMLDOC_STYPE;
struct SGMLDOC_LTYPE;

// The scanner of the document parser: tags, data, references, comments and marked sections of a
// document instance, with SCRIPT and STYLE content read raw. Its state is process-wide; one scan
// runs at a time.
class CSgmlDocScanner
{
public:
    // Starts a scan of text, which holds the file's bytes from byte offset base on.
    static void Reset(const char* text, size_t length, int64_t base);
    // The next token for the parser; 0 at the end of the input.
    static int Lex(SGMLDOC_STYPE& value, SGMLDOC_LTYPE& location);
    // The text of the last token (at most 128 bytes; empty at the end of the input).
    static const std::string& TokenText();
};
