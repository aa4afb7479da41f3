#pragma once

#include "dict/JDFile.h"
#include "dictsrc/JDLexer.h"

#include "Sjis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// A read-only dictionary with a Patricia index, as the system dictionaries are (their look-ups are
// kept across texts), compiled from entry source lines; answers the base name to open it by.
inline std::string WriteReadOnlyDictionary(const std::filesystem::path& folder, const std::string& name,
                                           const std::vector<const char*>& lines)
{
    const std::string base = (folder / name).string();
    JDFile file;
    EXPECT_TRUE(file.Open(base, "w", JDFile::kIndexPatricia, true, 0));
    auto lexer = JDLexer::CreateDefault();
    for (const char* line : lines) {
        JDRecord record(&file.CodeTable());
        EXPECT_TRUE(lexer->CompileEntryText(Sjis(line), record, file.CodeTable(), nullptr)) << line;
        EXPECT_TRUE(file.AddRecord(record));
    }
    EXPECT_TRUE(file.Close());
    return base;
}
