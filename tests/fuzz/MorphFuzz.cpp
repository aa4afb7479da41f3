// Feeds arbitrary bytes, as one Shift-JIS sentence, to the morphological analyzer over a small data
// folder of its own: nouns, a family and a given name, a particle-free connection table and the
// unknown-word templates.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "FuzzFile.h"
#include "analysis/BData.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDDictSet.h"
#include "dict/JDFile.h"
#include "dict/JDToken.h"
#include "codes/JDCodeSchema.h"
#include "dictsrc/JDLexer.h"
#include "morph/JEMorph.h"
#include "table/MtbWriter.h"

namespace {

constexpr std::size_t kMaxSentence = 2048;

JDDictSet* g_set = nullptr;
JEMorph* g_morph = nullptr;

bool WriteFolder(const std::string& root)
{
    const std::string sys = root + "/sys";
    std::filesystem::create_directories(sys);
    MtbWriter tables;
    if (!tables.AddTable("MorphKatakanaVariantRule", {}) || !tables.AddTable("PreMorphSubstitutionTable", {}) || !tables.AddTable("MorphWordCostRule", {}) ||
        !tables.AddTable("MorphConnectTable", {"1,1 16", "2,1 16", "2,2 16"}) ||
        !tables.AddTable("MorphConnectKouCode", {"1 KUTEN", "2 N"}) ||
        !tables.AddTable("MorphConnectZenCode", {"1 NN", "2 KUTEN"}) || !tables.WriteBinary(sys + "/jesyst.mtb"))
        return false;
    JDFile file;
    if (!file.Open(root + "/user", "w", 0, true, 0))
        return false;
    auto lexer = JDLexer::CreateDefault();
    // 本, 棚, 本棚, 契約 and the templates without a built-in source line.
    for (const char* line : {"*\x96\x7B(N) = book(N)", "*\x92\x49(N) = shelf(N)", "*\x96\x7B\x92\x49(N) = bookshelf(N)",
                             "*\x8C\x5F\x96\xF1(N) = contract(N)", "*__unknown_v(N) = unknown(N)",
                             "*__unknown_a(N) = unknown(N)", "*__unknown_d(D) = unknown(D)"}) {
        JDRecord record(&file.CodeTable());
        if (!lexer->CompileEntryText(line, record, file.CodeTable(), nullptr) || !file.AddRecord(record))
            return false;
    }
    // 田中 and 太郎 as a family and a given name: the expression grammar makes full names of them,
    // which the analyzer expands into the two words.
    const auto code = [](const char* name) { return jdcode_lookup(name, true)->code->id; };
    for (const auto& [key, category, english] : {std::tuple{"\x93\x63\x92\x86", "CAT_SEI", "Tanaka"},
                                                 std::tuple{"\x91\xBE\x98\x59", "CAT_MEI", "Taro"}}) {
        JDRecord record(&file.CodeTable());
        record.SetKey(key);
        record.classIndex = static_cast<uint8_t>(file.CodeTable().GetLocalIndex(code("N")));
        std::vector<uint8_t> body;
        file.CodeTable().EncodeCode(code(category), body);
        file.CodeTable().EncodeCode(code("HUM"), body);
        file.CodeTable().EncodeCode(code("EWORD"), body);
        JDEncodeString(english, body);
        record.SetBody(body);
        if (!file.AddRecord(record))
            return false;
    }
    return file.Close();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitCodeRegistry();
    const std::string root = FuzzBasePath() + "_morph";
    if (!WriteFolder(root))
        return 0;
    g_set = new JDDictSet();
    g_morph = new JEMorph();
    if (!g_set->SetSystemDir(root + "/sys/") || !g_set->AddUserDictionary(root + "/user", "10", false) ||
        !g_morph->LoadMorphTables(*g_set)) {
        delete g_morph;
        g_morph = nullptr;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (g_morph == nullptr || size > kMaxSentence)
        return 0;
    const std::string sentence(reinterpret_cast<const char*>(data), size);
    FreeNodeTree(g_morph->AnalyzeMorphemes(sentence, {}));
    return 0;
}
