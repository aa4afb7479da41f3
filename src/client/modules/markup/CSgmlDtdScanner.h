#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

union SGMLDTD_STYPE;
struct SGMLDTD_LTYPE;

// The scanner of the DTD parser: declarations of a document's prolog or of a DTD file, with
// parameter entities expanded from memory or from files (at most 16 nested), marked sections and
// comments. Its state is process-wide; one scan runs at a time.
class CSgmlDtdScanner
{
public:
    // Starts a scan of text (the bytes of the file at path, from byte offset base on).
    static void Reset(const char* text, size_t length, int64_t base, const std::string& path);
    // Further folders in which external entity files may be opened (besides the folders of the
    // files being read): the catalog's folder and the installed DTD folder.
    static void SetEntityFolders(std::vector<std::string> folders);
    // The next token for the parser; 0 at the end of the input.
    static int Lex(SGMLDTD_STYPE& value, SGMLDTD_LTYPE& location);
    // The text of the last token (at most 128 bytes), for error lines.
    static const std::string& TokenText();
    // Closes every pushed entity source.
    static void PopAll();
};
