// Feeds dictionary source text to the source compiler: the first byte picks the input mode
// (Shift-JIS source, UTF-8 source, tab- or comma-separated word lists, as written or not), the
// rest is the text. A record that compiles is read back into an entry and written out as source.

#include <string>

#include "dict/JDCodeTable.h"
#include "dict/JDRecord.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "dictsrc/JDLexer.h"
#include "entry/JDEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registry = (InitCodeRegistry(), true);
    (void)registry;
    if (size < 1)
        return 0;
    static const int kModes[] = {
        0,
        JDLexer::kUTF8,
        JDLexer::kTabList,
        JDLexer::kCommaList,
        JDLexer::kTabList | JDLexer::kListAsWritten,
        JDLexer::kCommaList | JDLexer::kListAsWritten,
        JDLexer::kUTF8 | JDLexer::kTabList,
        JDLexer::kUTF8 | JDLexer::kCommaList | JDLexer::kListAsWritten,
    };
    const int options = kModes[data[0] % (sizeof kModes / sizeof kModes[0])];
    g_egdicJtData = (data[0] & 0x80) ? 1 : 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    JDCodeTable table;
    table.Reset(false);
    JDRecord record(&table);
    auto lexer = JDLexer::CreateWithMode(options);
    JDCCallbackS collector;
    if (lexer->CompileEntryText(text, record, table, &collector)) {
        JDEntry entry;
        if (entry.ReadRecord(record, JDOrigin{})) {
            std::string source;
            JDEntry::ToText(entry, source, 0);
        }
    }
    g_egdicJtData = 0;
    return 0;
}
