#pragma once

#include "dict/JDDictSet.h"
#include "dict/JDFile.h"
#include "dictsrc/JDLexer.h"
#include "entry/JDEntry.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A dictionary set whose user dictionary holds the given source entries, for the built-in entries
// that only a dictionary supplies (and one that a dictionary overrides).
class UserDictionarySet {
public:
    explicit UserDictionarySet(const std::vector<std::string>& lines)
    {
        const std::string base = (m_folder.Path() / "user").string();
        {
            JDFile file;
            EXPECT_TRUE(file.Open(base, "w", 0, true, 0));
            auto lexer = JDLexer::CreateDefault();
            for (const std::string& line : lines) {
                JDRecord record(&file.CodeTable());
                EXPECT_TRUE(lexer->CompileEntryText(line, record, file.CodeTable(), nullptr)) << line;
                EXPECT_TRUE(file.AddRecord(record));
            }
            EXPECT_TRUE(file.Close());
        }
        EXPECT_TRUE(m_set.AddUserDictionary(base, "10", false));
    }

    JDDictSet& Set() { return m_set; }

private:
    TestFolder m_folder{"builtin-entries"};
    JDDictSet m_set;
};

// The English word of an entry's first translation.
inline std::string FirstWord(const JDEntry* entry)
{
    if (entry == nullptr || entry->patterns.empty())
        return "<none>";
    const JDTrans* trans = entry->patterns[0].GetTrans(0);
    if (trans == nullptr)
        return "<none>";
    for (const JDTransElem& elem : trans->elems)
        if (elem.word)
            return elem.word->text;
    return "<none>";
}
