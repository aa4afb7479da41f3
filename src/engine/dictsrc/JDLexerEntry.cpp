/*
 * Compiles the source text of a single entry into a JDEntry by way of a temporary record, with the
 * messages collected as text if wanted, and fetches a built-in entry from the dictionary set
 * first, compiling the given source when the set has no record.
 */
#include "dictsrc/JDLexer.h"

#include "dict/JDCodeTable.h"
#include "dict/JDDictSet.h"
#include "dict/JDRecord.h"
#include "entry/JDEntry.h"

bool JDLexer::CompileEntry(const std::string& text, JDEntry& entry, JDCCallback* callback)
{
    JDCodeTable table;
    table.Reset(false);
    JDRecord record(&table);
    if (!CompileEntryText(text, record, table, callback))
        return false;
    return entry.ReadRecord(record, JDOrigin{0, -1, -1});
}

bool JDLexer::CompileEntryReport(const std::string& text, JDEntry& entry, std::string& messages)
{
    JDCCallbackS callback;
    const bool compiled = CompileEntry(text, entry, &callback);
    messages = callback.Messages();
    return compiled;
}

bool CompileBuiltinEntry(const std::string& headword, JDDictSet& set, JDEntry& entry, const JDOrigin& origin,
                         JDLexer& lexer, const char* source)
{
    JDSetCursor cursor(headword, 0);
    if (std::unique_ptr<JDRecord> record = set.FindNext(cursor))
        return entry.ReadRecord(*record, cursor.origin);
    if (!source)
        return false;
    std::string messages;
    if (!lexer.CompileEntryReport(source, entry, messages))
        return false;
    // CompileEntry reads with the origin {0, -1, -1}, so the caller's origin is put on the entry
    // and its patterns afterwards.
    entry.origin = origin;
    for (JDPattern& pattern : entry.patterns)
        pattern.origin = origin;
    return true;
}
