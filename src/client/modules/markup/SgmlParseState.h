#pragma once

#include <cstdint>
#include <string>

class CSgmlDocument;

// The process-wide state of one markup parse step: the document being parsed, the label of its
// error lines, the scanner's line count and where the instance begins. The scanners, the grammars
// and the document share it; one parse runs at a time.
struct SgmlParseState
{
    CSgmlDocument* pDocument = nullptr;  // the current object; parser actions do nothing without it
    std::string strLabel;  // "文書ファイル" or the DTD file's path
    long nLine = 1;
    int64_t nInstanceOffset = -1;
    bool bFailed = false;  // a scanner condition that fails the step (entity stack, mode stack)
    std::string strDoctypeName;  // empty when the document has no DOCTYPE
};

SgmlParseState& SgmlState();

// Reports a syntax error line of the current parse through the document's error sink:
// "%s(%ld行目): 'エラー文字 = %s': %s\r\n" with the label, the line, the token text (at most 128 bytes)
// and the message.
void SgmlReportParseError(const std::string& tokenText, const char* message);

// The parsers over the scanners' current input (CSgmlDtdScanner, CSgmlDocScanner): 0 on
// acceptance, 1 on failure.
int SgmlParseDtd();
int SgmlParseDocument();
