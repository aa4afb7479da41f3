#pragma once

// The document conversion library, loaded by the program at run time: word-processor, PDF and RTF
// documents to plain text (UTF-8). PDF goes through pdftotext (poppler-utils), everything else
// through LibreOffice headless; each tool is started with an argument vector, never through a shell.
// Texts are UTF-8. A conversion blocks its caller until the tool ends.

#define DSHT_EXPORT extern "C" __attribute__((visibility("default")))

// Error codes of DSHT_ConvertTextA besides 0 (success).
enum {
    DSHT_ERROR_ARGUMENT = 1,      // a path is missing or the source cannot be read
    DSHT_ERROR_TOOL_MISSING = 2,  // the conversion program is not installed
    DSHT_ERROR_TOOL_FAILED = 3,   // the program could not be started or ended with an error
    DSHT_ERROR_NO_OUTPUT = 4,     // the program wrote no text file
    DSHT_ERROR_WRITE = 5,         // the text could not be put at the target path
};

// Converts the document at source into a text file at target (replaced when it exists). 0 on
// success, else one of the codes above, with the reason in DSHT_GetConvertTextErrorA.
DSHT_EXPORT int DSHT_ConvertTextA(const char* source, const char* target);

// The description of the last failed conversion of the calling thread; empty after a success.
DSHT_EXPORT const char* DSHT_GetConvertTextErrorA();
