/*
 * Builds a small data folder on disk and loads an analyzer from it before each test, so a derived
 * test starts with real tables and a real dictionary. SetUp clears what earlier tests left in the
 * process, writes the binary table file under sys and the dictionary named user, and then opens
 * both through one dictionary set, from which the analyzer loads its tables. The dictionary has to
 * be closed before the set opens it.
 */
#pragma once

#include "codes/JDCodeRegistry.h"
#include "codes/JDCodeSchema.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDDictSet.h"
#include "dict/JDFile.h"
#include "dict/JDToken.h"
#include "dictsrc/JDLexer.h"
#include "morph/JEMorph.h"
#include "morph/MorphUnknownEntries.h"
#include "morph/MorphWordCost.h"
#include "table/MtbWriter.h"

#include "Sjis.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

// A data folder for the analyzer: 本 and the name parts 田中 (family) and 太郎 (given) as category
// records, nouns connected to nouns and to the sentence end, and the unknown-word templates; the
// analyzer's tables are loaded.
class MorphDataTest : public ::testing::Test {
protected:
    // A failed ASSERT ends SetUp at that point; GoogleTest then skips the test body but still runs
    // TearDown.
    void SetUp() override
    {
        // Comes first because the table rows and the name records below look their codes up by
        // value or by name.
        InitCodeRegistry();
        FreeUnknownWordEntries();
        FreeWordCostRules();
        const std::filesystem::path sys = m_folder.Path() / "sys";
        std::filesystem::create_directories(sys);
        MtbWriter tables;
        // Nouns (KOU 6) connect to nouns (ZEN 1) and to the end of the sentence (ZEN 83).
        ASSERT_TRUE(tables.AddTable("MorphConnectTable", {"1,1 16", "2,2 16", "3,3 16"}));
        // These rows give the numbers of the connect table their codes: 1,1 joins KOU 6 with ZEN
        // 1, 2,2 joins KOU 6 with ZEN 83, and 3,3 joins KOU 1 with ZEN 1.
        ASSERT_TRUE(tables.AddTable("MorphConnectZenCode", {"1 " + ZenName(1), "2 " + ZenName(83), "3 " + ZenName(1)}));
        ASSERT_TRUE(tables.AddTable("MorphConnectKouCode", {"1 " + KouName(6), "2 " + KouName(6), "3 " + KouName(1)}));
        // LoadKanaTables reports failure when this table is absent; present without rows is
        // enough.
        ASSERT_TRUE(tables.AddTable("MorphKatakanaVariantRule", {}));
        ASSERT_TRUE(tables.AddTable("PreMorphSubstitutionTable", {}));
        ASSERT_TRUE(tables.AddTable("MorphWordCostRule", {}));
        ASSERT_TRUE(tables.WriteBinary((sys / "jesyst.mtb").string()));
        const std::string base = (m_folder.Path() / "user").string();
        JDFile file;
        ASSERT_TRUE(file.Open(base, "w", 0, true, 0));
        auto lexer = JDLexer::CreateDefault();
        for (const char* line : {"*本(N) = book(N)", "*__unknown_v(N) = unknown(N)", "*__unknown_a(N) = unknown(N)",
                                 "*__unknown_d(D) = unknown(D)"}) {
            JDRecord record(&file.CodeTable());
            ASSERT_TRUE(lexer->CompileEntryText(Sjis(line), record, file.CodeTable(), nullptr)) << line;
            ASSERT_TRUE(file.AddRecord(record));
        }
        // Name parts: nouns whose category record names them a family or a given name.
        auto code = [](const char* name) { return jdcode_lookup(name, true)->code->id; };
        for (const auto& [key, category, english] :
             {std::tuple{"田中", "CAT_SEI", "Tanaka"}, std::tuple{"太郎", "CAT_MEI", "Taro"}}) {
            JDRecord record(&file.CodeTable());
            record.SetKey(Sjis(key).c_str());
            record.classIndex = static_cast<uint8_t>(file.CodeTable().GetLocalIndex(code("N")));
            // The English string must directly follow the EWORD code, so for 田中 the body is
            // CAT_SEI, HUM, EWORD, Tanaka.
            std::vector<uint8_t> body;
            file.CodeTable().EncodeCode(code(category), body);
            file.CodeTable().EncodeCode(code("HUM"), body);
            file.CodeTable().EncodeCode(code("EWORD"), body);
            JDEncodeString(english, body);
            record.SetBody(body);
            ASSERT_TRUE(file.AddRecord(record));
        }
        ASSERT_TRUE(file.Close());
        ASSERT_TRUE(m_set.SetSystemDir(sys.string() + "/"));
        ASSERT_TRUE(m_set.AddUserDictionary(base, "10", false));
        ASSERT_TRUE(m_morph.LoadMorphTables(m_set));
    }
    void TearDown() override
    {
        FreeUnknownWordEntries();
        FreeWordCostRules();
    }
    // Gives the symbol of a code without its first four characters, or "?" when the field has no
    // such value. A symbol shorter than four characters would make substr throw.
    static std::string CodeName(int value, int field)
    {
        const JDCodeRecord* code = jdcode_by_value(value, field);
        return code == nullptr ? "?" : JDCodeSymbol(code).substr(4);
    }
    static std::string ZenName(int value) { return CodeName(value, 58); }
    static std::string KouName(int value) { return CodeName(value, 59); }

    // Declared first and so destroyed last, after the analyzer and the set that were loaded from
    // its files.
    TestFolder m_folder{"morphdata"};
    JDDictSet m_set;
    JEMorph m_morph;
};

