#include "analysis/BData.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDDictSet.h"
#include "dict/JDFile.h"
#include "dictsrc/JDLexer.h"
#include "morph/JEMorph.h"
#include "morph/MorphLattice.h"
#include "codes/JDCodeRegistry.h"
#include "codes/JDCodeSchema.h"
#include "dict/JDEnding.h"
#include "dict/JDToken.h"
#include "morph/MorphUnknownEntries.h"
#include "morph/MorphWordCost.h"
#include "morph/MorphemeList.h"
#include "table/MtbWriter.h"

#include "Sjis.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string CodeName(int value, int field)
{
    const JDCodeRecord* code = jdcode_by_value(value, field);
    return code == nullptr ? "?" : JDCodeSymbol(code).substr(4);
}

// A data folder of nouns: a table file with connections between nouns and the sentence ends, and a
// user dictionary compiled from source lines.
class JEMorphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCodeRegistry();
        FreeUnknownWordEntries();
        FreeWordCostRules();
        const std::filesystem::path sys = m_folder.Path() / "sys";
        std::filesystem::create_directories(sys);
        const std::vector<std::vector<int>> pairs = {{1, 1, 0x10}, {6, 1, 0x10}, {6, 83, 0x10}};
        std::vector<std::string> connect, zen, kou;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            connect.push_back(n + "," + n + " " + std::to_string(pairs[i][2]));
            kou.push_back(n + " " + CodeName(pairs[i][0], 59));
            zen.push_back(n + " " + CodeName(pairs[i][1], 58));
        }
        MtbWriter tables;
        ASSERT_TRUE(tables.AddTable("MorphConnectTable", connect));
        ASSERT_TRUE(tables.AddTable("MorphConnectZenCode", zen));
        ASSERT_TRUE(tables.AddTable("MorphConnectKouCode", kou));
        ASSERT_TRUE(tables.AddTable("MorphKatakanaVariantRule", {}));
        ASSERT_TRUE(tables.AddTable("PreMorphSubstitutionTable", {}));
        ASSERT_TRUE(tables.AddTable("MorphWordCostRule", {}));
        ASSERT_TRUE(tables.WriteBinary((sys / "jesyst.mtb").string()));
        const std::string base = (m_folder.Path() / "user").string();
        JDFile file;
        ASSERT_TRUE(file.Open(base, "w", 0, true, 0));
        auto lexer = JDLexer::CreateDefault();
        for (const char* line : {"*本(N) = book(N)", "*棚(N) = shelf(N)", "*本棚(N) = bookshelf(N)",
                                 "*__unknown_v(N) = unknown(N)", "*__unknown_a(N) = unknown(N)",
                                 "*__unknown_d(D) = unknown(D)"}) {
            JDRecord record(&file.CodeTable());
            ASSERT_TRUE(lexer->CompileEntryText(Sjis(line), record, file.CodeTable(), nullptr)) << line;
            ASSERT_TRUE(file.AddRecord(record));
        }
        // Word sequences: 本本 of two nouns, and 棚棚 whose second element asks for a verb 棚 that no
        // dictionary holds.
        for (const auto& [key, second] : {std::pair{"本本", "N"}, std::pair{"棚棚", "V"}}) {
            const std::string word = Sjis(std::string(key).substr(0, 3));
            JDRecord record(&file.CodeTable());
            record.SetKey(Sjis(key).c_str());
            record.classIndex = static_cast<uint8_t>(file.CodeTable().GetLocalIndex(JDCodeMETAWORD));
            std::vector<uint8_t> body;
            file.CodeTable().EncodeCode(JDC_PATTERN_BEGIN, body);
            for (const char* wordClass : {"N", second}) {
                file.CodeTable().EncodeCode(JDC_JKAKU_BEGIN, body);
                file.CodeTable().EncodeCode(JDC_METAWORD_FORM, body);
                JDEncodeString(word, body);
                file.CodeTable().EncodeCode(JDC_METAWORD_SEARCHWORD, body);
                JDEncodeString(word, body);
                file.CodeTable().EncodeCode(JDSymbolCode(wordClass), body);
                file.CodeTable().EncodeCode(JDC_JKAKU_END, body);
            }
            file.CodeTable().EncodeCode(JDC_PATTERN_END, body);
            record.SetBody(body);
            ASSERT_TRUE(file.AddRecord(record));
        }
        ASSERT_TRUE(file.Close());
        ASSERT_TRUE(m_set.SetSystemDir(sys.string() + "/"));
        ASSERT_TRUE(m_set.AddUserDictionary(base, "10", false));
    }
    void TearDown() override
    {
        FreeUnknownWordEntries();
        FreeWordCostRules();
    }

    std::string Morphemes(const std::string& utf8)
    {
        BData* result = m_morph.AnalyzeMorphemes(Sjis(utf8), {});
        if (result == nullptr)
            return "<none>";
        std::vector<MorphemeRecord> list;
        EXPECT_TRUE(MakeMorphemeList(list, result, Sjis(utf8), &m_set));
        FreeNodeTree(result);
        std::string out;
        FormatMorphemeList(list, "%m %ps %pe ", out, false);
        return out;
    }

    TestFolder m_folder{"jemorph"};
    JDDictSet m_set;
    JEMorph m_morph;
};

TEST_F(JEMorphTest, AnalyzerWithoutTablesFindsNothing)
{
    EXPECT_EQ(m_morph.AnalyzeMorphemes(Sjis("本"), {}), nullptr);
}

TEST_F(JEMorphTest, CheapestPathOfDictionaryWords)
{
    ASSERT_TRUE(m_morph.LoadMorphTables(m_set));
    EXPECT_EQ(Morphemes("本棚本"), Sjis("本棚 0 4 本 4 6 "));
    EXPECT_EQ(Morphemes("本"), Sjis("本 0 2 "));
}

TEST_F(JEMorphTest, WordSequencesResolveEveryElementOrGiveNoCandidate)
{
    MorphLattice lattice;
    lattice.SetText(Sjis("本本棚棚"));
    lattice.BuildLattice(m_set);
    auto sequenceIn = [&](std::int32_t start) -> const MorphCandidate* {
        for (const auto& candidate : lattice.Cell(start, 2))
            if (candidate->sequence)
                return candidate.get();
        return nullptr;
    };
    const MorphCandidate* books = sequenceIn(0);
    ASSERT_NE(books, nullptr);
    ASSERT_EQ(books->sequence->elements.size(), 2u);
    for (const auto& element : books->sequence->elements) {
        EXPECT_EQ(element.headword, Sjis("本"));
        EXPECT_EQ(element.length, 1);
        ASSERT_NE(element.entries, nullptr);
        EXPECT_EQ(element.entries->headword, Sjis("本"));
    }
    EXPECT_EQ(books->classCode.category, 16);  // a noun, as its last element
    EXPECT_EQ(books->FirstEntry(), books->sequence->elements.front().entries.get());
    EXPECT_EQ(sequenceIn(2), nullptr);  // the verb 棚 is in no dictionary

    ASSERT_TRUE(m_morph.LoadMorphTables(m_set));
    EXPECT_EQ(Morphemes("本本"), Sjis("本本 0 4 "));  // one word is cheaper than two
}

TEST_F(JEMorphTest, UnknownRunsBecomeGuessedNounsAndTheSentenceIsAnalysedAgain)
{
    ASSERT_TRUE(m_morph.LoadMorphTables(m_set));
    EXPECT_EQ(Morphemes("本ぽぽ本"), Sjis("本 0 2 ぽぽ 2 6 本 6 8 "));
    EXPECT_EQ(m_morph.attempt, 1);  // the first result held an unknown word: analysed a second time
}

TEST_F(JEMorphTest, EmptyAndHostileTextsEndCleanly)
{
    ASSERT_TRUE(m_morph.LoadMorphTables(m_set));
    for (const std::string& text : {std::string(), std::string("\x82"), std::string(1, '\0'), std::string(1024, 'a'),
                                    Sjis(std::string(3000, 'x'))}) {
        BData* result = m_morph.AnalyzeMorphemes(text, {});
        FreeNodeTree(result);
    }
}

TEST(MorphemeFormat, DirectivesSeparatorsAndEmptyLists)
{
    const MorphemeRecord record("ab", "AB", 12000, "01", 4, 6);
    std::string out;
    // A directive runs to the next "%" or blank: "mM" and "ps-" are unknown and give nothing.
    FormatMorpheme(record, "%m%M %mM %ps-%pe %ps %pe %h %d %x %hx", out);
    EXPECT_EQ(out, "abAB  10 4 10 12000 01  0");
    std::vector<MorphemeRecord> list{record, record};
    out = "x";
    EXPECT_EQ(FormatMorphemeList(list, "%m", out, true), 2);
    EXPECT_EQ(out, std::string("xab\0ab\0\0", 8));
    std::string untouched = "y";
    EXPECT_EQ(FormatMorphemeList({}, "%m", untouched, true), -1);
    EXPECT_EQ(untouched, "y");
}

}  // namespace
