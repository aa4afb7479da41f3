#pragma once

// Writes an engine data folder with the project's own writers: the system table file, the three
// system dictionaries of a language kind and, for Japanese-English, a one-block word-form
// dictionary "gendic". Words are (key, class symbol, conjugation symbol or null).

#include "dict/EWordFormDict.h"
#include "dict/JDEnding.h"
#include "codes/JDCodeRegistry.h"
#include "dict/JDFile.h"
#include "dict/JDToken.h"
#include "table/MtbWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

struct DataWord {
    std::string key;
    const char* wordClass = "N";
    const char* conjType = nullptr;
    std::vector<std::string> translations = {"x"};
};

inline bool WriteDictionary(const std::string& base, const std::vector<DataWord>& words, uint32_t flags = 0)
{
    JDFile file;
    if (!file.Open(base, "w", flags, true, 0))
        return false;
    for (const DataWord& w : words) {
        JDRecord r(&file.CodeTable());
        r.SetKey(w.key.c_str());
        r.classIndex = static_cast<uint8_t>(file.CodeTable().GetLocalIndex(JDSymbolCode(w.wordClass)));
        if (w.conjType != nullptr)
            r.conjugationIndex = static_cast<uint8_t>(file.CodeTable().GetLocalIndex(JDSymbolCode(w.conjType)));
        std::vector<uint8_t> body;
        for (const std::string& t : w.translations) {
            file.CodeTable().EncodeCode(JDCodeYakuBegin, body);
            JDEncodeString(t, body);
        }
        r.SetBody(body);
        if (!file.AddRecord(r))
            return false;
    }
    return file.Close();
}

struct DataFolderSpec {
    const char* tableFile = "jesyst.mtb";
    std::vector<std::string> names = {"jesys", "jesysx", "jesysp"};  // main, extension, third
    bool wordForms = true;
};

inline void WriteDataFolder(const std::filesystem::path& root, const std::vector<DataWord>& mainWords,
                            const std::vector<DataWord>& extensionWords, const std::vector<DataWord>& thirdWords,
                            const DataFolderSpec& spec = {})
{
    const std::filesystem::path sys = root / "sys";
    std::filesystem::create_directories(sys);
    MtbWriter tables;
    ASSERT_TRUE(tables.AddTable("ConfigTable", {"AltSubj he"}));
    // The morphological analyzer's required tables: no variants, no cost rules, nouns follow the
    // sentence start and each other and end it (KOU and ZEN names of the code registry).
    ASSERT_TRUE(tables.AddTable("MorphKatakanaVariantRule", {}));
    ASSERT_TRUE(tables.AddTable("PreMorphSubstitutionTable", {}));
    ASSERT_TRUE(tables.AddTable("MorphWordCostRule", {}));
    ASSERT_TRUE(tables.AddTable("MorphConnectTable", {"1,1 16", "2,1 16", "2,2 16"}));
    ASSERT_TRUE(tables.AddTable("MorphConnectKouCode", {"1 KUTEN", "2 N"}));
    ASSERT_TRUE(tables.AddTable("MorphConnectZenCode", {"1 NN", "2 KUTEN"}));
    ASSERT_TRUE(tables.AddTable("EnglishRelativeTable", {}));
    ASSERT_TRUE(tables.WriteBinary((sys / spec.tableFile).string()));
    ASSERT_TRUE(WriteDictionary((sys / spec.names[0]).string(), mainWords));
    ASSERT_TRUE(WriteDictionary((sys / spec.names[1]).string(), extensionWords));
    // The unknown-word templates that have no built-in source line come from the system dictionaries.
    std::vector<DataWord> third = thirdWords;
    for (const char* name : {"__unknown_v", "__unknown_a", "__unknown_d"})
        third.push_back({name, "N", nullptr, {"unknown"}});
    ASSERT_TRUE(WriteDictionary((sys / spec.names[2]).string(), third));
    if (spec.wordForms) {
        ASSERT_TRUE(WriteEWordFormDict((sys / "gendic").string(),
                                       {{"contract", 65, 1, {2, 0, 0, 0}}, {"sign", 71, 1, {1, 1, 2, 1}}}));
    }
}
