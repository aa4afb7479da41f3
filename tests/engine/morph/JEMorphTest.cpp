#include "analysis/BData.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "dict/JDDictSet.h"
#include "dict/JDFile.h"
#include "dictsrc/JDLexer.h"
#include "morph/JEMorph.h"
#include "morph/MorphLattice.h"
#include "morph/MorphNumerals.h"
#include "morph/MorphSubstitution.h"
#include "morph/MorphUnknownWords.h"
#include "codes/JDCodeRegistry.h"
#include "codes/JDCodeSchema.h"
#include "dict/JDEnding.h"
#include "dict/JDToken.h"
#include "morph/MorphUnknownEntries.h"
#include "morph/MorphWordCost.h"
#include "morph/MorphemeList.h"
#include "table/MtbFile.h"
#include "table/MtbWriter.h"

#include "ReadOnlyDictionary.h"
#include "Sjis.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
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
        // Expressions end in KOU 9 (numbers and dates) or 6; the particle が (ZEN 50) follows them.
        const std::vector<std::vector<int>> pairs = {{1, 1, 0x10}, {6, 1, 0x10}, {6, 83, 0x10}, {9, 1, 0x10},
                                                     {9, 83, 0x10}, {9, 50, 0x10}};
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
        for (const char* line : {"*本(N) = book(N)", "*棚(N) = shelf(N)", "*本棚(N) = bookshelf(N)", "*バリュ(N) = value(N)",
                                 "*__unknown_v(N) = unknown(N)", "*__unknown_a(N) = unknown(N)",
                                 "*__unknown_d(D) = unknown(D)", "*が(JSKAK)[JDOL,KUTEN] = \"at\"(P)"}) {
            JDRecord record(&file.CodeTable());
            ASSERT_TRUE(lexer->CompileEntryText(Sjis(line), record, file.CodeTable(), nullptr)) << line;
            ASSERT_TRUE(file.AddRecord(record));
        }
        {
            // これ at word cost +4 (the cost leads the body, as the data build writes it).
            JDRecord record(&file.CodeTable());
            ASSERT_TRUE(lexer->CompileEntryText(Sjis("*これ(N) = this(N)"), record, file.CodeTable(), nullptr));
            const JDNameEntry* cost = jdcode_lookup("WORDCOST", true);
            ASSERT_TRUE(cost != nullptr && cost->code != nullptr);
            std::vector<uint8_t> body;
            file.CodeTable().EncodeCode(cost->code->id, body);
            JDEncodeString("4", body);
            body.insert(body.end(), record.body.begin(), record.body.end());
            record.SetBody(body);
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

    // A second user dictionary of the given entries, opened read-only after the fixture's own, and
    // the morphology's tables loaded over both.
    void AddReadOnlyWords(const char* name, std::initializer_list<const char*> entries)
    {
        const std::string base = (m_folder.Path() / name).string();
        {
            JDFile file;
            ASSERT_TRUE(file.Open(base, "w", 0, true, 0));
            auto lexer = JDLexer::CreateDefault();
            for (const char* text : entries) {
                JDRecord record(&file.CodeTable());
                ASSERT_TRUE(lexer->CompileEntryText(Sjis(text), record, file.CodeTable(), nullptr)) << text;
                ASSERT_TRUE(file.AddRecord(record));
            }
            ASSERT_TRUE(file.Close());
        }
        ASSERT_TRUE(m_set.AddUserDictionary(base, "11", true));
        ASSERT_TRUE(m_morph.LoadMorphTables(m_set));
    }

    std::string Morphemes(const std::string& utf8, const char* format = "%m %ps %pe ")
    {
        BData* result = m_morph.AnalyzeMorphemes(Sjis(utf8), {});
        if (result == nullptr)
            return "<none>";
        std::vector<MorphemeRecord> list;
        EXPECT_TRUE(MakeMorphemeList(list, result, Sjis(utf8), &m_set));
        FreeNodeTree(result);
        std::string out;
        FormatMorphemeList(list, format, out, false);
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

// The analyzer keeps look-ups within a sentence and the entries of read-only dictionaries across
// sentences: a word added to a writable dictionary between two sentences is found in the second, and
// a word that two dictionaries hold reaches the result with both entries.
TEST_F(JEMorphTest, LookupsKeptAcrossSentencesSeeChangedDictionaries)
{
    const std::string base = (m_folder.Path() / "writable").string();
    {
        JDFile file;
        ASSERT_TRUE(file.Open(base, "w", 0, true, 0));
        auto lexer = JDLexer::CreateDefault();
        JDRecord record(&file.CodeTable());
        ASSERT_TRUE(lexer->CompileEntryText(Sjis("*本(N) = volume(N)"), record, file.CodeTable(), nullptr));
        ASSERT_TRUE(file.AddRecord(record));
        ASSERT_TRUE(file.Close());
    }
    ASSERT_TRUE(m_set.AddUserDictionary(base, "11", true));
    ASSERT_TRUE(m_morph.LoadMorphTables(m_set));
    EXPECT_EQ(Morphemes("棚本"), Sjis("棚 0 2 本 2 4 "));

    for (int round = 0; round < 2; ++round) {
        BData* result = m_morph.AnalyzeMorphemes(Sjis("本"), {});
        ASSERT_NE(result, nullptr);
        std::vector<std::string> words;
        for (const JDEntry* e = result->entry; e != nullptr; e = e->next)
            for (const JDPattern& pattern : e->patterns)
                for (const JDTrans& trans : pattern.trans)
                    for (const JDTransElem& element : trans.elems)
                        if (element.word)
                            words.push_back(element.word->text);
        FreeNodeTree(result);
        EXPECT_EQ(words, (std::vector<std::string>{"book", "volume"})) << "round " << round;
    }

    JDFile* writable = m_set.GetFile(m_set.FindSlotByCode("11"));
    ASSERT_NE(writable, nullptr);
    auto lexer = JDLexer::CreateDefault();
    JDRecord record(&writable->CodeTable());
    ASSERT_TRUE(lexer->CompileEntryText(Sjis("*棚本(N) = shelf book(N)"), record, writable->CodeTable(), nullptr));
    ASSERT_TRUE(writable->AddRecord(record));
    EXPECT_EQ(Morphemes("棚本"), Sjis("棚本 0 4 "));
}

// A kanji word is found by its kana reading where the kana stand alone, not where they follow a
// kanji: there they go on with the kanji's word (行かない is not 行 + 家内 "wife" read かない).
TEST_F(JEMorphTest, AKanaReadingAfterAKanjiIsNotAWord)
{
    ASSERT_NO_FATAL_FAILURE(AddReadOnlyWords("readings", {"*棚(N)|たな = shelf(N)"}));
    const std::string shelf = Sjis("棚");
    EXPECT_NE(Morphemes("たな", "%M "), std::string()) << "found by its reading where the kana stand alone";
    EXPECT_NE(Morphemes("たな", "%M ").find(shelf), std::string::npos);
    EXPECT_NE(Morphemes("棚", "%M ").find(shelf), std::string::npos);
    // Twice: words kept from the first look-up must not serve the other position.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Morphemes("本たな", "%M ").find(shelf), std::string::npos) << "round " << round;
        EXPECT_NE(Morphemes("たな", "%M ").find(shelf), std::string::npos) << "round " << round;
    }
}

// A kanji word read through its reading does not compete with a common word the text spells (あれ
// "that", not 彼 read あれ), and no inflecting word is read from a one-kana stem through its reading
// (できます is not で + 着ます "wear").
TEST_F(JEMorphTest, AReadingYieldsToASpeltWordAndNeedsMoreThanOneKana)
{
    ASSERT_NO_FATAL_FAILURE(AddReadOnlyWords("spelt", {"*あれ(N) = that(N)", "*彼(N)|あれ = he(N)", "*着る(V,UL)|きる = wear(V)"}));
    EXPECT_NE(Morphemes("あれ", "%M ").find(Sjis("あれ")), std::string::npos);
    EXPECT_EQ(Morphemes("あれ", "%M ").find(Sjis("彼")), std::string::npos);
    EXPECT_NE(Morphemes("彼", "%M ").find(Sjis("彼")), std::string::npos) << "the kanji is still the word";
    EXPECT_EQ(Morphemes("きる", "%M ").find(Sjis("着")), std::string::npos);
    EXPECT_NE(Morphemes("着る", "%M ").find(Sjis("着")), std::string::npos);
}

// A kanji word read from kana through its reading costs more than words the text spells: きた is
// the spelt き and た here, not 北 (利用できた is not 利用で + 北 "north").
TEST_F(JEMorphTest, AWordReadThroughItsReadingCostsMoreThanSpeltWords)
{
    ASSERT_NO_FATAL_FAILURE(AddReadOnlyWords("through", {"*北(N)|きた = north(N)", "*き(N) = tree(N)", "*た(N) = field(N)"}));
    EXPECT_EQ(Morphemes("きた", "%M "), Sjis("き た "));
    EXPECT_EQ(Morphemes("北", "%M "), Sjis("北 "));
}

// A rule on a pair of words prices that pair in the path search; rules on single words alone leave
// the pairs at their table costs.
TEST_F(JEMorphTest, PairRulesDecideThePathAndWordRulesLeavePairsAlone)
{
    ASSERT_TRUE(m_morph.LoadMorphTables(m_set));
    const struct {
        std::vector<std::string> rules;
        const char* morphemes;
    } cases[] = {
        {{}, "本棚 "},
        {{"本 N 1", "棚 N 1"}, "本棚 "},  // 20 cheaper each: not enough for two words and a third connection
        {{"x *MULTI* 2 本 N 棚 N 5"}, "本 棚 "},
        {{"x *MULTI* 2 棚 N 本 N 5"}, "本棚 "},
    };
    for (const auto& c : cases) {
        FreeWordCostRules();
        MtbWriter writer;
        std::vector<std::string> rows;
        for (const std::string& row : c.rules)
            rows.push_back(Sjis(row));
        ASSERT_TRUE(writer.AddTable("MorphWordCostRule", rows));
        const std::string path = (m_folder.Path() / "rules.mtb").string();
        ASSERT_TRUE(writer.WriteText(path));
        MtbFile file;
        ASSERT_TRUE(file.Open(path));
        ASSERT_TRUE(LoadWordCostRules(file));
        EXPECT_EQ(Morphemes("本棚", "%m "), Sjis(c.morphemes)) << c.morphemes;
    }
}

// A read-only dictionary's look-ups are kept by key across sentences: a dictionary closed, changed and
// opened again is looked up afresh, and a record found first with a tolerated blank or half-width
// letters and then as it stands (or the other way round), a word sequence among them, gives the same
// answers whenever its sentence comes again.
TEST_F(JEMorphTest, KeptLookupsFollowAReopenedDictionaryAndTheWayARecordWasFound)
{
    ASSERT_TRUE(m_morph.LoadMorphTables(m_set));
    EXPECT_EQ(Morphemes("棚本"), Sjis("棚 0 2 本 2 4 "));
    const std::string base = (m_folder.Path() / "user").string();
    m_set.CloseDictionaries();
    {
        JDFile file;
        ASSERT_TRUE(file.Open(base, "u", 0, true, 0));
        auto lexer = JDLexer::CreateDefault();
        JDRecord record(&file.CodeTable());
        ASSERT_TRUE(lexer->CompileEntryText(Sjis("*棚本(N) = shelf book(N)"), record, file.CodeTable(), nullptr));
        ASSERT_TRUE(file.AddRecord(record));
        ASSERT_TRUE(file.Close());
    }
    ASSERT_TRUE(m_set.AddUserDictionary(base, "10", false));
    EXPECT_EQ(Morphemes("棚本"), Sjis("棚本 0 4 "));

    // A dictionary of kind 1 also finds its words in half-width letters, as tolerated matches.
    const std::string tolerant = (m_folder.Path() / "tolerant").string();
    {
        JDFile file;
        ASSERT_TRUE(file.Open(tolerant, "w", 1 | JDFile::kIndexPatricia, true, 0));
        auto lexer = JDLexer::CreateDefault();
        JDRecord record(&file.CodeTable());
        ASSERT_TRUE(lexer->CompileEntryText(Sjis("*カナ(N) = kana(N)"), record, file.CodeTable(), nullptr));
        ASSERT_TRUE(file.AddRecord(record));
        ASSERT_TRUE(file.Close());
    }
    ASSERT_TRUE(m_set.AddUserDictionary(tolerant, "12", false));
    m_morph.SetIgnoreSpace(true);
    const std::vector<std::string> sentences = {"カナ", "ｶﾅ", "本 棚", "本棚", "本 本", "本本", "ｶﾅ本"};
    std::vector<std::string> first;
    for (const std::string& sentence : sentences)
        first.push_back(Morphemes(sentence));
    EXPECT_NE(first[0], "<none>");
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < sentences.size(); ++i)
            EXPECT_EQ(Morphemes(sentences[i]), first[i]) << sentences[i] << " round " << round;
    for (std::size_t i = sentences.size(); i-- > 0;)
        EXPECT_EQ(Morphemes(sentences[i]), first[i]) << sentences[i] << " backwards";
}

TEST_F(JEMorphTest, WordSequencesResolveEveryElementOrGiveNoCandidate)
{
    MorphLattice lattice;
    lattice.SetText(Sjis("本本棚棚"));
    lattice.BuildLattice(m_set);
    auto sequenceIn = [&](std::int32_t start) -> const MorphCandidate* {
        for (const MorphCandidate* candidate : lattice.Cell(start, 2))
            if (candidate->sequence)
                return candidate;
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

TEST_F(JEMorphTest, UnknownRunsBecomeGuessedNouns)
{
    ASSERT_TRUE(m_morph.LoadMorphTables(m_set));
    EXPECT_EQ(Morphemes("本ぽぽ本"), Sjis("本 0 2 ぽぽ 2 6 本 6 8 "));
    // The first result held an unknown word, but no rule waits for a second attempt: the first
    // result stands without one.
    EXPECT_EQ(m_morph.attempt, 0);
}

// A case particle that opens the text belongs to a phrase on the line before: it opens no node and
// the text's words follow as they stand, but the morpheme list still holds it, with its particle
// class. A text of nothing but particles is still read, as unknown words, and the next text may
// begin with a particle again.
TEST_F(JEMorphTest, ACaseParticleOpeningTheTextOpensNoNode)
{
    ASSERT_TRUE(m_morph.LoadMorphTables(m_set));
    BData* result = m_morph.AnalyzeMorphemes(Sjis("が本棚"), {});
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->start, 2u) << "no node for the particle";
    FreeNodeTree(result);
    EXPECT_EQ(Morphemes("が本棚", "%m %h %ps %pe "), Sjis("が 12001 0 2 本棚 2000 2 6 "));
    EXPECT_EQ(Morphemes("が"), Sjis("が 0 2 "));
    EXPECT_EQ(Morphemes("がが"), Sjis("がが 0 4 "));
    EXPECT_EQ(Morphemes("が本棚"), Sjis("が 0 2 本棚 2 6 "));
    EXPECT_EQ(Morphemes("が"), Sjis("が 0 2 "));
    EXPECT_EQ(Morphemes("が本棚"), Sjis("が 0 2 本棚 2 6 "));
}

TEST_F(JEMorphTest, AWordWhoseCostIsBelowZeroEndsItsSearch)
{
    ASSERT_TRUE(m_morph.LoadMorphTables(m_set));
    // これ costs -40: paths through it have a best cost below zero, which must not read as "not yet
    // computed" (the search went through every path again for each entry).
    EXPECT_EQ(Morphemes("これ"), Sjis("これ 0 4 "));
    EXPECT_EQ(Morphemes("これ本これ本棚これこれ"), Sjis("これ 0 4 本 4 6 これ 6 10 本棚 10 14 これ 14 18 これ 18 22 "));
}

TEST_F(JEMorphTest, TheSecondAttemptRunsTheRulesThatTheFirstOneHeldBack)
{
    ASSERT_TRUE(m_morph.LoadMorphTables(m_set));
    const std::string withoutRules = Morphemes("本ぽ本");
    // A rule without option P waits for the second attempt, and then only where the first result
    // had an unknown word; with it the analysis of the second attempt is a new one.
    m_morph.substitutionTable = std::make_unique<SubstitutionTable>();
    const SubstPattern pattern{Sjis("ぽぽ")};
    const SubstReplacement replacement{Sjis("棚"), 0};
    m_morph.substitutionTable->add(pattern, replacement);
    m_morph.substitutionTable->rowsInOrder.emplace_back(pattern, replacement);
    // 本棚 over the source text 本ぽぽ
    EXPECT_EQ(Morphemes("本ぽぽ本"), Sjis("本ぽぽ 0 6 本 6 8 "));
    EXPECT_EQ(m_morph.attempt, 1);
    // Where it finds nothing to replace, the second attempt gives what the first one did.
    EXPECT_EQ(Morphemes("本ぽ本"), withoutRules);
    EXPECT_EQ(m_morph.attempt, 1);
}

// Unknown-word candidates over a lattice of the given text, after the analyzer's tables loaded.
class UnknownWordsTest : public JEMorphTest {
protected:
    void SetUp() override
    {
        JEMorphTest::SetUp();
        ASSERT_TRUE(m_morph.LoadMorphTables(m_set));
    }
    std::int32_t Stall(const std::string& utf8, std::int32_t p, bool late = false)
    {
        m_lattice.SetText(Sjis(utf8));
        return m_morph.AddUnknownCandidates(m_lattice, m_set, p, m_tables, 1, late);
    }
    // "surface:flags" of every candidate of a cell.
    std::string CellText(std::int32_t start, std::int32_t length)
    {
        std::string out;
        for (const auto& c : m_lattice.Cell(start, length))
            out += std::string(c->surface) + ":" + std::to_string(c->flags) + " ";
        return out;
    }
    MorphLattice m_lattice;
    MorphKanaTables m_tables;
};

TEST_F(UnknownWordsTest, CharacterClasses)
{
    m_lattice.SetText(Sjis("ア・ーあーア－本※１々a"));
    const int dotless[] = {3, 5, 3, 2, 2, 3, 3, 4, 5, 0, 4, 0};
    for (std::int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(CharClassAt(m_lattice, i, false), dotless[i]) << i;
    EXPECT_EQ(CharClassAt(m_lattice, 1, true), 3);
}

TEST_F(UnknownWordsTest, KatakanaRunsCrossTheDotButTheWordEndsBeforeIt)
{
    EXPECT_EQ(Stall("サンプル・データ", 1), 0);
    EXPECT_EQ(CellText(0, 4), Sjis("サンプル:2 "));
    EXPECT_EQ(CellText(0, 8), "");
    EXPECT_EQ(Stall("サンプル・データ", 6), 5);  // the left walk stops at the dot
    EXPECT_EQ(CellText(5, 3), Sjis("データ:2 "));
    EXPECT_EQ(Stall("サンプル・データ", 8), 5);  // a stall at the end moves back one character
    EXPECT_EQ(Stall("", 0), 0);
}

TEST_F(UnknownWordsTest, HiraganaEndingLikeAParticleGetsParticleCandidates)
{
    EXPECT_EQ(Stall("本ほげさ", 2), 1);
    EXPECT_EQ(CellText(1, 3), Sjis("ほげさ:2 "));
    ASSERT_EQ(m_lattice.Cell(3, 1).size(), 1u);
    EXPECT_EQ(m_lattice.Cell(3, 1)[0]->classCode.category, 0x300);
    ASSERT_EQ(m_lattice.Cell(2, 2).size(), 1u);
    EXPECT_EQ(m_lattice.Cell(2, 2)[0]->classCode.category, 0x300);
    Stall("本ほげた", 2);
    EXPECT_TRUE(m_lattice.Cell(3, 1).empty());
}

TEST_F(UnknownWordsTest, PenaltiesAndSplitPoints)
{
    struct Case {
        const char* text;
        std::int32_t penalty;
    };
    for (const Case& c : {Case{"「※」", 0}, Case{"「※", 45}, Case{"」」", 90}, Case{"(a)b)", 45}, Case{"、本。", 20},
                          Case{"本", 0}, Case{"", 0}, Case{"[a}〉", 45}, Case{"!a?", 20}})
        EXPECT_EQ(BracketBalancePenalty(Sjis(c.text)), c.penalty) << c.text;

    std::vector<std::int32_t> b;
    UnknownRunBoundaries(Sjis("「※」"), false, b);
    EXPECT_EQ(b, (std::vector<std::int32_t>{0, 1, 2, 3}));
    UnknownRunBoundaries(Sjis("１２ＡＢ"), true, b);
    EXPECT_EQ(b, (std::vector<std::int32_t>{0, 2, 4}));
    UnknownRunBoundaries(Sjis("１２ＡＢ"), false, b);
    EXPECT_EQ(b, (std::vector<std::int32_t>{0, 4}));
    UnknownRunBoundaries("ab12c", true, b);  // one-byte digits split alike
    EXPECT_EQ(b, (std::vector<std::int32_t>{0, 2, 4, 5}));
    UnknownRunBoundaries(Sjis("a及b!c."), false, b);  // 及 and punctuation stand alone, a full stop does not
    EXPECT_EQ(b, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 6}));

    // In a bracketed symbol run the stretch without its closing bracket costs 45 more.
    Stall("「※」", 1);
    ASSERT_EQ(m_lattice.Cell(0, 3).size(), 1u);
    ASSERT_EQ(m_lattice.Cell(0, 2).size(), 1u);
    const MorphCandidate plain(0, 2, Sjis("「※"), MorphClassCode{0x10, 0, 0},
                               BorrowEntry(*KeptUnknownWordEntry(Sjis("「※"), 0xE0, &m_tables, 1)),
                               nullptr, nullptr, kMorphGuessed, 0);
    EXPECT_EQ(m_lattice.Cell(0, 2)[0]->wordCost - plain.wordCost, 45);
    // A stretch of full-width symbols (brackets among them) is a symbol word.
    const std::uint32_t symbolPos = KeptUnknownWordEntry(Sjis("※"), 0xE0, &m_tables, 1)->dpos;
    ASSERT_NE(symbolPos, KeptUnknownWordEntry(Sjis("※"), 0x10, &m_tables, 1)->dpos);
    EXPECT_EQ(m_lattice.Cell(1, 1)[0]->entries->dpos, symbolPos);
    EXPECT_EQ(m_lattice.Cell(0, 2)[0]->entries->dpos, symbolPos);
    Stall("本ab", 1);
    EXPECT_NE(m_lattice.Cell(1, 2)[0]->entries->dpos, symbolPos);
}

// A run the caller marked as one connects with codes of its own; the entry the same word takes
// elsewhere keeps its codes.
TEST_F(UnknownWordsTest, AWholeRunTakesItsOwnCodesAndTheWordElsewhereKeepsItsOwn)
{
    const JDEntry* kept = KeptUnknownWordEntry("abc", 0x10, &m_tables, 1);
    ASSERT_NE(kept, nullptr);
    const std::int32_t zen = kept->zen;
    const std::int32_t kou = kept->kou;
    ASSERT_NE(zen, 83);
    m_lattice.SetText(Sjis("本abc"));
    m_lattice.SetWholeRun(1);
    EXPECT_EQ(m_morph.AddUnknownCandidates(m_lattice, m_set, 1, m_tables, 1, false), 1);
    ASSERT_EQ(m_lattice.Cell(1, 3).size(), 1u);
    EXPECT_EQ(m_lattice.Cell(1, 3)[0]->entries->zen, 83);
    EXPECT_EQ(m_lattice.Cell(1, 3)[0]->entries->kou, 1);

    Stall("本abc", 1);
    ASSERT_EQ(m_lattice.Cell(1, 3).size(), 1u);
    EXPECT_EQ(m_lattice.Cell(1, 3)[0]->entries->zen, zen);
    EXPECT_EQ(m_lattice.Cell(1, 3)[0]->entries->kou, kou);
}

// The words of a run are kept for later stalls: a stall elsewhere in the same run gets the
// stretches that cover it, and words kept before the unknown-word entries were dropped are not
// used again.
TEST_F(UnknownWordsTest, KeptRunsFollowTheStallAndTheDroppedEntries)
{
    EXPECT_EQ(Stall("本a(b", 1), 1);
    EXPECT_EQ(CellText(1, 1), "a:2 ");
    EXPECT_EQ(CellText(3, 1), "");
    EXPECT_EQ(Stall("本a(b", 3), 1);
    EXPECT_EQ(CellText(1, 1), "");
    EXPECT_EQ(CellText(3, 1), "b:2 ");
    EXPECT_EQ(CellText(1, 3), "a(b:2 ");

    Stall("本ab", 1);
    ASSERT_EQ(m_lattice.Cell(1, 2).size(), 1u);
    EXPECT_EQ(m_lattice.Cell(1, 2)[0]->entries.get(), KeptUnknownWordEntry("ab", 0x10, &m_tables, 1));
    FreeUnknownWordEntries();
    Stall("本ab", 1);
    ASSERT_EQ(m_lattice.Cell(1, 2).size(), 1u);
    EXPECT_EQ(m_lattice.Cell(1, 2)[0]->entries, nullptr);
    ASSERT_TRUE(CompileUnknownWordEntries(m_set));
    Stall("本ab", 1);
    ASSERT_EQ(m_lattice.Cell(1, 2).size(), 1u);
    ASSERT_NE(m_lattice.Cell(1, 2)[0]->entries, nullptr);
    EXPECT_EQ(m_lattice.Cell(1, 2)[0]->entries.get(), KeptUnknownWordEntry("ab", 0x10, &m_tables, 1));
}

TEST_F(UnknownWordsTest, AfterTheOrdinalPrefixDigitsAndLettersSplitAtACost)
{
    m_lattice.SetText(Sjis("第１２ＡＢ"));
    for (std::int32_t i : {2, 3, 4})
        m_lattice.SetInsideAlnum(i);
    EXPECT_EQ(m_morph.AddUnknownCandidates(m_lattice, m_set, 1, m_tables, 1, false), 1);
    ASSERT_EQ(m_lattice.Cell(1, 2).size(), 1u);
    ASSERT_EQ(m_lattice.Cell(1, 4).size(), 1u);
    const MorphCandidate plain(1, 2, Sjis("１２"), MorphClassCode{0x10, 0, 0},
                               BorrowEntry(*KeptUnknownWordEntry(Sjis("１２"), 0x10, &m_tables, 1)),
                               nullptr, nullptr, kMorphGuessed, 0);
    EXPECT_EQ(m_lattice.Cell(1, 2)[0]->wordCost - plain.wordCost, 100);
    EXPECT_FALSE(m_lattice.IsNoStart(3));  // the split point lost its flag
    EXPECT_TRUE(m_lattice.IsNoStart(2));
}

// A stall on a word right after an alphanumeric run ("12個", "abc個") gets words that begin
// where a word may begin, not inside the run.
TEST_F(UnknownWordsTest, AStallAfterAnAlphanumericRunStartsItsWordsAfterTheRun)
{
    for (const char* text : {"本12個", "本ab個"}) {
        SCOPED_TRACE(text);
        m_lattice.SetText(Sjis(text));
        m_lattice.SetInsideAlnum(2);
        EXPECT_EQ(m_morph.AddUnknownCandidates(m_lattice, m_set, 3, m_tables, 1, false), 3);
        EXPECT_EQ(CellText(3, 1), Sjis("個:2 "));
        EXPECT_EQ(CellText(2, 2), "");
    }
    // A stall inside an alphanumeric run still takes the whole run, across its symbols.
    m_lattice.SetText(Sjis("本a-b"));
    m_lattice.SetInsideAlnum(2);
    m_lattice.SetInsideAlnum(3);
    EXPECT_EQ(m_morph.AddUnknownCandidates(m_lattice, m_set, 3, m_tables, 1, false), 1);
    EXPECT_EQ(CellText(1, 3), "a-b:2 ");
}

TEST_F(JEMorphTest, AWordAfterDigitsOrLettersIsAnalysed)
{
    ASSERT_TRUE(m_morph.LoadMorphTables(m_set));
    for (const char* text : {"本12個", "本abc個", "12個本"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(Morphemes(text), "<none>");
    }
}

TEST_F(UnknownWordsTest, KatakanaSpellingVariants)
{
    KanaVariantTable rules;
    rules.add(Sjis("ヴァ"), Sjis("バ"));
    rules.add(Sjis("ー$"), "");
    std::vector<KanaVariantMatch> matches;
    FindVariantRuleMatches(rules, Sjis("ヴァリュー"), matches, 5);
    ASSERT_EQ(matches.size(), 2u);
    std::vector<std::string> variants;
    EnumerateKatakanaVariants(Sjis("ヴァリュー"), matches, variants);
    EXPECT_EQ(variants, (std::vector<std::string>{Sjis("ヴァリュー"), Sjis("バリュー"), Sjis("ヴァリュ"), Sjis("バリュ")}));

    KanaVariantTable many;
    many.add(Sjis("ア"), Sjis("イ"));
    FindVariantRuleMatches(many, Sjis("アアアアアアア"), matches, 5);
    EXPECT_EQ(matches.size(), 5u);
    FindVariantRuleMatches(rules, Sjis("ーア"), matches, 5);
    EXPECT_TRUE(matches.empty());  // "$" keys only at the end

    // A variant that is a dictionary noun: on early attempts only the variant, late also the
    // unknown word.
    m_tables.variants = std::make_unique<KanaVariantTable>(rules);
    Stall("ヴァリュー", 0);
    EXPECT_EQ(CellText(0, 5), Sjis("バリュ:0 "));
    Stall("ヴァリュー", 0, true);
    EXPECT_EQ(CellText(0, 5), Sjis("バリュ:0 ヴァリュー:2 "));
}

// Entries of expression candidates from hand-made records.
class ExpressionEntryTest : public JEMorphTest {
protected:
    void SetUp() override
    {
        JEMorphTest::SetUp();
        ASSERT_TRUE(m_morph.LoadMorphTables(m_set));
    }
    void TearDown() override
    {
        SetNumberStyle(0);
        JEMorphTest::TearDown();
    }
    static std::vector<std::string> Texts(const JDEntry& entry, std::size_t pattern = 0)
    {
        std::vector<std::string> texts;
        const JDPattern& p = entry.patterns.at(pattern);
        for (std::uint32_t i = 0; i < p.transCount; ++i) {
            std::string text;
            p.trans[i].GetText(text);
            texts.push_back(text);
        }
        return texts;
    }
    static bool HasGinfo(const JDEntry& entry, std::size_t trans, std::int32_t code)
    {
        const JDTransElem* elem = entry.patterns.at(0).trans.at(trans).GetCurrentElem();
        return elem != nullptr && std::find(elem->ginfo.begin(), elem->ginfo.end(), code) != elem->ginfo.end();
    }
    static NumeralRecord Record(std::int32_t symbol, const char* text, std::int32_t flags = 0)
    {
        NumeralRecord record;
        record.symbol = symbol;
        record.text = text;
        record.flags = flags;
        record.category = 0x10;
        return record;
    }
};

TEST_F(ExpressionEntryTest, NumbersInTheFourStylesCurrentFirst)
{
    const NumeralRecord record = Record(20000, "1200000");
    SetNumberStyle(-1);
    std::unique_ptr<JDEntry> plain = MakeExpressionEntry(Sjis("百二十万"), record, JDOrigin{7, 0, 3});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Texts(*plain), std::vector<std::string>{"1200000"});  // no style set: as the grammar gave it
    EXPECT_EQ(plain->origin.kind, 11);

    SetNumberStyle(2);
    std::unique_ptr<JDEntry> entry = MakeExpressionEntry(Sjis("百二十万"), record, JDOrigin{7, 0, 3});
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Texts(*entry), (std::vector<std::string>{"1,200,000", "1.2 million", "one million two hundred thousand",
                                                       "one million two hundred thousand (1,200,000)"}));
    EXPECT_TRUE(HasGinfo(*entry, 0, 139));
    EXPECT_FALSE(HasGinfo(*entry, 1, 139));

    // A number written in digits stays as written in the automatic and digit styles.
    SetNumberStyle(0);
    entry = MakeExpressionEntry(Sjis("１２"), Record(20000, "12"), JDOrigin{7, 0, 3});
    EXPECT_EQ(Texts(*entry), (std::vector<std::string>{"12", "twelve", "twelve (12)"}));
    EXPECT_TRUE(HasGinfo(*entry, 0, 139));  // the digit copy merged into it

    // Digits alone make no variants.
    entry = MakeExpressionEntry(Sjis("１２"), Record(20000, "12", kNumeralDigitsOnly), JDOrigin{7, 0, 3});
    EXPECT_EQ(Texts(*entry), std::vector<std::string>{"12"});
}

TEST_F(ExpressionEntryTest, DatesRenderOnlyInWords)
{
    SetNumberStyle(3);
    std::unique_ptr<JDEntry> entry = MakeExpressionEntry(Sjis("五月五日"), Record(20001, "May 5"), JDOrigin{7, 0, 3});
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->origin.kind, 8);
    EXPECT_EQ(Texts(*entry), (std::vector<std::string>{"fifth day of May", "fifth (5th) day of May"}));
    SetNumberStyle(0);  // the current style fails: the grammar's text first, the others after it
    entry = MakeExpressionEntry(Sjis("五月五日"), Record(20001, "May 5"), JDOrigin{7, 0, 3});
    EXPECT_EQ(Texts(*entry), (std::vector<std::string>{"May 5", "fifth day of May", "fifth (5th) day of May"}));
}

TEST_F(ExpressionEntryTest, MarksReachTheEntry)
{
    NumeralRecord record = Record(20000, "the 2nd", kNumeralDefinite | kNumeralTime | kNumeralStrict | kNumeralNent);
    record.core = Sjis("２");
    record.rinfo = {77};
    record.categoryList = {6};
    record.withNi = "on the 2nd";
    record.zen = 1;
    record.kou = 9;
    std::unique_ptr<JDEntry> entry = MakeExpressionEntry(Sjis("第２"), record, JDOrigin{7, 0, 3});
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->origin.kind, 10);
    EXPECT_EQ(entry->aux0, 1);  // the core's character position in the surface
    EXPECT_EQ(entry->aux1, 1);
    EXPECT_EQ(entry->zen, 1);
    EXPECT_EQ(entry->kou, 9);
    const JDPattern& pattern = entry->patterns.at(0);
    EXPECT_NE(std::find(pattern.rinfo.begin(), pattern.rinfo.end(), 77), pattern.rinfo.end());
    EXPECT_NE(std::find(pattern.rinfo.begin(), pattern.rinfo.end(), 81), pattern.rinfo.end());
    EXPECT_EQ(pattern.features.Numbers().back(), 104);
    ASSERT_NE(pattern.passiveElem, nullptr);
    EXPECT_EQ(pattern.passiveElem->features.Numbers(), std::vector<std::int16_t>{6});
    EXPECT_EQ(pattern.passiveElem->rinfo, std::vector<std::int32_t>{84});
    const JDEWord* word = pattern.trans.at(0).GetCurrentElem()->word.get();
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->definite, 1);
    ASSERT_NE(word->GetNiAttr(), nullptr);
    EXPECT_EQ(*word->GetNiAttr(), "on the 2nd");
}

TEST_F(ExpressionEntryTest, SeveralAlsoReadsAsHowMany)
{
    std::unique_ptr<JDEntry> entry =
        MakeExpressionEntry(Sjis("数冊"), Record(20003, "several books", kNumeralHowMany), JDOrigin{7, 0, 3});
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->patterns.size(), 2u);
    EXPECT_EQ(Texts(*entry, 1), std::vector<std::string>{"how many books"});
    EXPECT_EQ(entry->patterns[1].trans[0].GetCurrentElem()->word->epos, 90);
    entry = MakeExpressionEntry(Sjis("数冊"), Record(20003, "several books"), JDOrigin{7, 0, 3});
    EXPECT_EQ(entry->patterns.size(), 1u);
}

// Real expressions through the grammar, the lattice and the result tree.
TEST_F(ExpressionEntryTest, RecognisedExpressionsBecomeEntries)
{
    struct Case {
        const char* sentence;
        std::vector<std::string> translations;  // the current (automatic) style first
    };
    for (const Case& c :
         {Case{"百二十万",
               {"1.2 million", "1,200,000", "one million two hundred thousand",
                "one million two hundred thousand (1,200,000)"}},
          // Two renderings from the grammar; dates have no automatic style, so both come first as
          // given and the word forms after them.
          Case{"五月五日", {"May 5", "5th of May", "fifth day of May", "fifth (5th) day of May"}},
          Case{"三時間", {"three hours", "3 hours", "three (3) hours"}}, Case{"第3", {"third"}}}) {
        SetNumberStyle(0);
        const std::string text = Sjis(c.sentence);
        BData* result = m_morph.AnalyzeMorphemes(text, {});
        ASSERT_NE(result, nullptr) << c.sentence;
        EXPECT_EQ(result->next, nullptr) << c.sentence;  // one expression over the whole text
        ASSERT_NE(result->entry, nullptr) << c.sentence;
        EXPECT_NE(result->flags & 0x4, 0u) << c.sentence;
        EXPECT_EQ(Texts(*result->entry), c.translations) << c.sentence;
        FreeNodeTree(result);
    }
}

// A numeral followed by a particle makes a node of two morphemes whose head and first item are both
// the numeral: each holds an entry of its own, and a change to one stays in it.
TEST_F(ExpressionEntryTest, TheHeadAndTheFirstItemOfANodeOwnTheirNumeralEntries)
{
    SetNumberStyle(0);
    BData* result = m_morph.AnalyzeMorphemes(Sjis("三時間が本棚"), {});
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->items.size(), 2u);
    ASSERT_TRUE(result->entry != nullptr && result->items[0].entry != nullptr);
    JDEntry* head = result->OwnEntry();
    const JDEntry* item = result->items[0].entry;
    const std::vector<std::string> translations{"three hours", "3 hours", "three (3) hours"};
    EXPECT_EQ(Texts(*head), translations);
    EXPECT_EQ(Texts(*item), translations);
    head->patterns[0].trans[0].GetCurrentElem()->word->text = "changed";
    EXPECT_EQ(Texts(*head).front(), "changed");
    EXPECT_EQ(Texts(*item), translations);
    FreeNodeTree(result);
}

// The analyzer keeps the entries of numerals from sentence to sentence: a later sentence gets them
// in the number style then in force, and a change made to one result's entry shows in no later one.
TEST_F(ExpressionEntryTest, LaterSentencesGetNumeralEntriesInTheCurrentStyleUnchanged)
{
    const std::string text = Sjis("三時間");
    const std::vector<std::string> automatic{"three hours", "3 hours", "three (3) hours"};
    SetNumberStyle(0);
    BData* first = m_morph.AnalyzeMorphemes(text, {});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->entry, nullptr);
    EXPECT_EQ(Texts(*first->entry), automatic);
    first->OwnEntry()->patterns[0].trans[0].GetCurrentElem()->word->text = "changed";

    BData* again = m_morph.AnalyzeMorphemes(text, {});
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->entry, nullptr);
    EXPECT_EQ(Texts(*again->entry), automatic);

    SetNumberStyle(2);
    BData* digits = m_morph.AnalyzeMorphemes(text, {});
    ASSERT_NE(digits, nullptr);
    ASSERT_NE(digits->entry, nullptr);
    EXPECT_EQ(Texts(*digits->entry), (std::vector<std::string>{"3 hours", "three hours", "three (3) hours"}));
    FreeNodeTree(first);
    FreeNodeTree(again);
    FreeNodeTree(digits);
}

// The analyzer keeps some thousand numeral entries from result to result; a result that brings it
// past that keeps every one of its own while it lasts. Whatever the analyzer kept before, each
// numeral gets the entry that an analyzer seeing its sentence alone makes.
TEST_F(ExpressionEntryTest, NumeralEntriesStayRightPastTheKeptLimit)
{
    SetNumberStyle(0);
    auto numeralTexts = [](const BData* result) {
        std::vector<std::vector<std::string>> texts;
        for (const BData* node = result; node != nullptr; node = node->next)
            for (const BData* a = node; a != nullptr; a = a->nextAlternative)
                if ((a->flags & 0x4) && a->entry != nullptr)
                    texts.push_back(Texts(*a->entry));
        return texts;
    };
    // Each sentence: the ten numbers new in the sentence before, then ten new ones. The result
    // makes its nodes from the end: a sentence's numerals that were kept before are asked for after
    // its new ones, and the sentence that passes the limit asks for them past it.
    std::vector<std::string> sentences;
    for (int first = 1; first <= 1100; first += 10) {
        std::string text;
        for (int number = std::max(first - 10, 1); number < first + 10; ++number)
            text += (text.empty() ? "" : "が") + std::to_string(number);
        sentences.push_back(Sjis(text));
    }
    std::vector<std::vector<std::vector<std::string>>> kept;
    for (const std::string& text : sentences) {
        BData* result = m_morph.AnalyzeMorphemes(text, {});
        ASSERT_NE(result, nullptr);
        kept.push_back(numeralTexts(result));
        FreeNodeTree(result);
    }
    // (An analyzer that loads its tables starts the kept entries of every analyzer over: the
    // sentences go alone only now.)
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        JEMorph alone;
        ASSERT_TRUE(alone.LoadMorphTables(m_set));
        BData* result = alone.AnalyzeMorphemes(sentences[i], {});
        ASSERT_NE(result, nullptr);
        const auto expected = numeralTexts(result);
        FreeNodeTree(result);
        EXPECT_GE(expected.size(), 10u) << i;
        EXPECT_EQ(kept[i], expected) << i;
    }
}

TEST_F(ExpressionEntryTest, RenderingsOfWholeTexts)
{
    const JDOrigin origin{7, 0, 3};
    EXPECT_EQ(RenderExpressionText(Sjis("第3"), 0, nullptr, 0, origin).value_or("<none>"), "third");
    EXPECT_EQ(RenderExpressionText(Sjis("三時間"), 110, nullptr, 0, origin).value_or("<none>"), "3 hours");
    EXPECT_FALSE(RenderExpressionText(Sjis("三時間本"), 0, nullptr, 0, origin));  // not recognised as a whole
    EXPECT_FALSE(RenderExpressionText("", 0, nullptr, 0, origin));
}

// The first English word of each entry of a chain, joined by blanks.
std::string FirstWords(const JDEntry* chain)
{
    std::string out;
    for (const JDEntry* e = chain; e != nullptr; e = e->next) {
        const JDTransElem& element = e->patterns.at(0).trans.at(0).elems.at(0);
        out += (out.empty() ? "" : " ") + (element.word ? element.word->text : "");
    }
    return out;
}

// Result nodes hold the entries of their words together with other nodes of the same words, kept
// words (of a read-only dictionary), the kept words of one headword from two dictionaries, and
// words of a sentence's look-ups alike: a change made through one node shows neither in another
// node of the same word nor in the next sentence's result, which the analyzer builds from the
// entries it kept.
TEST_F(JEMorphTest, AChangeToOneResultEntryStaysInThatNode)
{
    ASSERT_TRUE(m_set.AddUserDictionary(
        WriteReadOnlyDictionary(m_folder.Path(), "kept", {"*机(N) = desk(N)", "*本(N) = volume(N)"}), "11", false));
    ASSERT_TRUE(m_morph.LoadMorphTables(m_set));
    // The word twice, apart where twice would be a word of its own.
    for (const auto& [word, between, english] : {std::tuple{"本棚", "", "bookshelf"}, std::tuple{"机", "", "desk"},
                                                 std::tuple{"本", "これ", "book volume"}}) {
        BData* result = m_morph.AnalyzeMorphemes(Sjis(word) + Sjis(between) + Sjis(word), {});
        ASSERT_NE(result, nullptr) << english;
        const BData* lastNode = result;
        while (lastNode->next != nullptr)
            lastNode = lastNode->next;
        ASSERT_NE(lastNode, result) << english;
        const JDEntry* other = lastNode->entry;
        ASSERT_TRUE(result->entry != nullptr && other != nullptr) << english;
        EXPECT_EQ(FirstWords(result->entry), english);
        JDEntry* changed = result->OwnEntry();
        EXPECT_EQ(FirstWords(other), english);
        JDEntry* last = changed;
        while (last->next != nullptr)
            last = last->next;
        last->patterns[0].trans[0].elems[0].word->text = "changed";
        EXPECT_NE(FirstWords(result->entry), english);
        EXPECT_EQ(FirstWords(other), english);

        BData* again = m_morph.AnalyzeMorphemes(Sjis(word), {});
        ASSERT_NE(again, nullptr) << english;
        ASSERT_NE(again->entry, nullptr) << english;
        EXPECT_EQ(FirstWords(again->entry), english);
        FreeNodeTree(result);
        FreeNodeTree(again);
    }
}

// A result lives on after the analyzer that made it, and the entries it kept, are gone.
TEST_F(JEMorphTest, AResultOutlivesItsAnalyzer)
{
    ASSERT_TRUE(m_set.AddUserDictionary(
        WriteReadOnlyDictionary(m_folder.Path(), "kept", {"*机(N) = desk(N)", "*本(N) = volume(N)"}), "11", false));
    BData* result = nullptr;
    {
        JEMorph morph;
        ASSERT_TRUE(morph.LoadMorphTables(m_set));
        result = morph.AnalyzeMorphemes(Sjis("机本"), {});
    }
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result->next, nullptr);
    for (const BData* node = result; node != nullptr; node = node->next) {
        ASSERT_NE(node->entry, nullptr);
        EXPECT_EQ(FirstWords(node->entry), node == result ? "desk" : "book volume");
    }
    FreeNodeTree(result);
}

TEST_F(JEMorphTest, EmptyAndHostileTextsEndCleanly)
{
    ASSERT_TRUE(m_morph.LoadMorphTables(m_set));
    std::string katakana, digits, words;
    for (int i = 0; i < 1024; ++i) {
        katakana += Sjis("ア");
        digits += Sjis("１");
    }
    for (int i = 0; i < 2500; ++i)
        words += Sjis("本棚");  // 5,000 characters of dictionary words
    for (const std::string& text : {std::string(), std::string("\x82"), std::string(1, '\0'), std::string(1024, 'a'),
                                    Sjis(std::string(3000, 'x')), katakana, digits, words, Sjis("第１２ＡＢ「※」ほげさ")}) {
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
