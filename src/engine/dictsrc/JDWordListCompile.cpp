/*
 * Turns one fixed word-list row into a compiled record. The headword and the translation are
 * brought to UTF-8 from two different encodings, joined by a tab and compiled as a single source
 * line against the caller's code table; a line that does not compile gives null.
 */
#include "dict/JDWordList.h"

#include "dict/JDRecord.h"
#include "dictsrc/JDLexer.h"
#include "text/SJISConvert.h"

namespace {

// Word lines handed to the compiler: UTF-8, headword TAB translation, fields as written.
constexpr int kWordLineOptions = JDLexer::kUTF8 | JDLexer::kListAsWritten | JDLexer::kTabList;

}  // namespace

std::unique_ptr<JDRecord> JDCompileFixedRecord(const JDFixedRecord& fixed, JDCodeTable& table)
{
    std::string headword;
    std::string translation;
    SJISToUTF8(fixed.headword, headword);
    UHCToUTF8(fixed.translation, translation);
    auto record = std::make_unique<JDRecord>(&table);
    if (!JDLexer::CreateWithMode(kWordLineOptions)->CompileEntryText(headword + "\t" + translation, *record, table,
                                                                    nullptr))
        return nullptr;
    return record;
}
