#pragma once

#include "dictsrc/JDCCallback.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class JDCodeTable;
class JDDictSet;
class JDEntry;
class JDFile;
class JDRecord;
struct JDOrigin;

// Set by the dictionary interface for Thai-table dictionaries: the compiler then leaves out the
// count code C (and UC) of its completions.
extern int g_egdicJtData;

// The dictionary source compiler: turns dictionary source text, or a tab- or comma-separated word
// list, into dictionary records, one per headword. Every problem goes to the callback as an error
// (the entry yields no record) or a warning. One object serves one compile run; not thread-safe
// (it uses the process-wide code registry).
class JDLexer {
public:
    // Option bits.
    static constexpr int kSourceFile = 1;
    static constexpr int kTabList = 2;
    static constexpr int kListAsWritten = 4;
    static constexpr int kCommaList = 8;
    static constexpr int kUTF16 = 16;
    static constexpr int kUTF8 = 32;

    // Answers of NextRecord.
    static constexpr int kRecord = 1;
    static constexpr int kFailed = 2;
    static constexpr int kStopped = 3;
    static constexpr int kExhausted = 4;

    // Answers of yylex.
    static constexpr int kLexEnd = 0;
    static constexpr int kLexEntry = 1;
    static constexpr int kLexFailed = 2;
    static constexpr int kLexStop = 3;

    // A compiler without options: Shift-JIS dictionary source.
    static std::unique_ptr<JDLexer> CreateDefault();
    // A compiler with option bits; it reads UTF-8 with bit 32, otherwise UTF-16 with bit 16,
    // otherwise Shift-JIS. UTF-16 text is not read by the text compiles.
    static std::unique_ptr<JDLexer> CreateWithMode(int options);

    ~JDLexer();
    JDLexer(const JDLexer&) = delete;
    JDLexer& operator=(const JDLexer&) = delete;

    // Compiles text as one entry into record, which must be bound to table (false at once
    // otherwise); codes the table lacks are added to it. True only when the text gives exactly one
    // record. Messages go to callback when one is given.
    bool CompileEntryText(const std::string& text, JDRecord& record, JDCodeTable& table, JDCCallback* callback);
    // The same, with the collected message lines stored into errors (replacing its content) whether
    // or not the compile succeeded.
    bool CompileEntryTextReport(const std::string& text, JDRecord& record, JDCodeTable& table,
                                    std::string& errors);
    // Compiles the source file at path into dictionary, handing each record to the callback's Add
    // (to JDFile::AddRecord without a callback): 0, -2000 when the file cannot be opened, -3001
    // when the callback asked to stop, or the add's code when the dictionary refused a record.
    // Progress is reported before the first result and after every 1,000 results.
    int CompileFile(JDFile& dictionary, const std::string& path, JDCCallback* callback);
    // Compiles text with a fresh code table and reads the record into entry (origin {0, -1, -1}).
    bool CompileEntry(const std::string& text, JDEntry& entry, JDCCallback* callback);
    bool CompileEntryReport(const std::string& text, JDEntry& entry, std::string& messages);

    // The next record of the current input: kRecord, kFailed (the entry gave no record), kStopped
    // (the callback asked to stop) or kExhausted (the input is used up, or table is null). With
    // endIsError the end of the input before an entry is reported as an unexpected end.
    int NextRecord(JDRecord& record, JDCodeTable* table, bool endIsError);

    // Scans one entry: kLexEnd at the end of the input, kLexEntry for an entry without error,
    // kLexFailed for a failed or skipped entry, kLexStop when the callback asked to stop.
    int yylex();

private:
    struct State;

    explicit JDLexer(int options);
    void BeginText(const std::string& text, JDCodeTable& table, JDCCallback* callback);
    bool BeginFile(const std::string& path, JDCCallback* callback);
    int ReadWordListEntry();

    int m_options = 0;
    int m_mode = 0;
    std::unique_ptr<State> m_state;
};

// Makes a built-in entry available: reads the first record the dictionary set holds for headword
// into entry, or, when the set has none and source is given, compiles source into entry and stamps
// origin on it and on each of its patterns. False when neither gives an entry.
bool CompileBuiltinEntry(const std::string& headword, JDDictSet& set, JDEntry& entry, const JDOrigin& origin,
                         JDLexer& lexer, const char* source);

// The element-kind letters of the dependency database: 1 ">" and 2 "F"; the extended mapping also
// 3 "H", 4 ":" and 5 "I". Every other number maps to 0.
char JDKindLetter(int kind);
char JDKindLetterExtended(int kind);
