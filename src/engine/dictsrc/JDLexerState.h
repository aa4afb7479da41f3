#pragma once

#include "dictsrc/JDLexer.h"
#include "dictsrc/JDLineFeeder.h"

#include <cstdint>
#include <string>
#include <vector>

// The working state of one compile run: the input, the scanner position and state, and the parts
// and buffers of the entry under construction. Private to the compiler.

using JDBytes = std::vector<uint8_t>;

// One headword of the entry under construction; it becomes one record.
struct JDLexerPart {
    std::string headword;
    std::vector<std::string> extras;
    int32_t classCode = 0;
    int32_t conjCode = 0;
    int32_t thirdCode = 0;
    JDBytes body;
};

enum JDScanState {
    SC_BETWEEN,
    SC_HEADWORD,
    SC_POSGROUP,
    SC_DPOS,
    SC_KTYPE,
    SC_POSSLASH,
    SC_AFTERHEAD,
    SC_CONTEXT,
    SC_ENTRYLINE,
    SC_CASEFRAME,
    SC_CASEELEM,
    SC_AFTERFRAME,
    SC_TRANS,
    SC_TRANSATTR,
    SC_EPOS,
    SC_FORMS,
    SC_FORMSNEXT,
    SC_AFTERTRANS,
    SC_SKIP,
};

struct JDLexer::State {
    // Input: the current line as Shift-JIS with its line feed, taken from the feeder as soon as the
    // previous one is used up; line counts the lines passed. unmapped collects the characters of
    // UTF-8 or UTF-16 lines without a Shift-JIS form until they are reported.
    std::unique_ptr<JDLineFeeder> feeder;
    std::string text;
    std::wstring unmapped;
    size_t pos = 0;
    size_t line = 0;
    // The current line does not fit the scanner buffer; cutReported once its entry has failed.
    bool lineOverlong = false;
    bool cutReported = false;
    int32_t sourceFileCode = 0;
    JDScanState state = SC_BETWEEN;
    int mode = 0;

    JDCodeTable* table = nullptr;
    JDCCallback* callback = nullptr;
    bool failed = false;
    bool stop = false;

    std::vector<JDLexerPart> parts;
    JDBytes shared;
    JDBytes patternList;
    JDBytes caseElems;
    JDBytes translation;
    JDBytes element;
    std::vector<JDBytes> elements;
    int patternCount = 0;
    int caseCount = 0;
    int transCount = 0;
    int elemCount = 0;
    bool elemOpen = false;
    // The item expected next inside the current construct ('*' headword, ':' reading, '|' extra
    // headword, 'H' word class, 'T' conjugation type, 'F' case code, 'K' third item), negated once
    // it is given.
    int expect = 0;

    // Word-class group.
    int32_t keptConj = 0;
    bool jdCaseGiven = false;
    bool rentaishi = false;
    // Context group.
    bool contextComma = false;
    bool zenGiven = false;
    bool kouGiven = false;
    // Pattern.
    int caseTable[9] = {};  // position of each numbered case element in the pattern, 0 absent
    bool optional = false;
    char elemKind = 0;      // the open case element: 'N' numbered, '$' headword, '>' parent
    // Translation.
    JDBytes transHead;      // restriction codes and comment, written after yaku_begin
    int lastWordElem = -1;
    bool classGiven = false;
    std::string englishWord;
    int32_t elemClass = 0;
    int32_t elemCountCode = 0;
    bool eposParen = false;
    bool eposClassRead = false;
    bool elemPlural = false;
    std::vector<int> groupMembers;
    int groupCase = 0;  // 0 no group, -1 open without a case number, else the case position
    std::string forms;

    // Reporting.
    void Report(int code, const std::string& messageText, const std::string& reported, bool warning);
    void ReportWide(int code, const std::wstring& reported);
    std::string ToOutput(const std::string& sjis) const;
    int CurrentLine() const;

    // Scanner helpers.
    bool AtEnd() const { return pos >= text.size(); }
    char Peek(size_t ahead = 0) const { return pos + ahead < text.size() ? text[pos + ahead] : '\0'; }
    bool AtLineStart() const { return pos == 0 || text[pos - 1] == '\n'; }
    void Advance(size_t n);
    // Takes the next line from the feeder; false at the end of the input.
    bool Refill();
    // Fails the entry that reaches past the scanner buffer in an overlong line.
    void CheckCut();
    void SkipComment();
    size_t TokenLength() const;
    void SyntaxError(size_t length);

    // Codes.
    int32_t Code(const char* symbol) const;
    void PutCode(JDBytes& out, int32_t code);
    void PutCode(JDBytes& out, const char* symbol) { PutCode(out, Code(symbol)); }

    // Entry construction.
    void StartEntry();
    void NewPart();
    void CloseHeadword();
    void BeginPattern();
    void CloseCaseElement();
    void EndCaseFrame();
    void BeginTranslation();
    void BeginElement();
    void CloseElement();
    void FinishTranslation();
    void FinishPattern();
    int FinishEntry();
    // The entry ends while a translation is open: closes it, its pattern and the entry.
    int FinishEntryFromTranslation();
    void ResetEntry();

    int Lex();
    int LexState();
    int Between();
    int Headword();
    int PosGroup();
    int DetailList(int field, const char* notOfField);
    int PosSlash();
    int AfterHead();
    int Context();
    int EntryLine();
    int CaseFrame();
    int CaseElem();
    int AfterFrame();
    int Trans();
    int TransAttr();
    int EPos();
    int Forms();
    int AfterTrans();
    int Skip();

    void PosClass(const std::string& symbol);
    void PosSecond(const std::string& symbol);
    void PosThird(const std::string& symbol);
    void PosEnd();
    void ContextSymbol(const std::string& symbol);
    bool ContextPattern();
    void AttrSymbol(const std::string& symbol);
    void StoreForms();
    void CloseGroup();
    bool CheckHeadword(const std::string& headword);
};
