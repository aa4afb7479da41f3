/*
 * Runs the terminology extraction over small editor documents with a scripted engine in place of
 * the real one. For each sentence that is not blank, the extraction asks the engine for dictionary
 * words and for guesses of their translations, and merges the hits into records with a mark and a
 * frequency. SetFilter and Start come first, then ExtractNextSentence is called until it returns
 * false; after that the rows, the finish message and the TSV text can be read. The last test
 * covers the proposed file name and the decoding of the engine's guess array, which need no
 * document.
 */
#include "modules/tool/CtoolYougoExtract.h"

#include "EditorFixture.h"
#include "TestFolder.h"
#include "codepage/CodePage.h"
#include "notifex/CmsgApi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Document text, dictionary fields and rows are Shift JIS here, while the literals of this file
// are UTF-8. The finish messages are compared with plain literals, without this conversion.
std::string Sjis(const std::string& utf8)
{
    std::string out;
    codepage::Convert(codepage::kUTF8, codepage::kShiftJIS, utf8, out);
    return out;
}

// An engine that answers from a script keyed by the original.
class ScriptedEngine : public IyougoExtractEngine {
public:
    struct Sentence {
        std::vector<DictWord> words;
        std::vector<Guess> guesses;
    };
    int SearchDictionary(const std::string& original, const std::vector<int>& ids, std::vector<DictWord>& words) override
    {
        // Noted before the failure check, so an empty list proves that the engine was not asked at
        // all.
        searched.push_back(original);
        lastIds = ids;
        if (searchFails)
            return searchFails;
        // Indexing the map adds an empty Sentence for an unknown original, so a sentence without a
        // script succeeds with no words.
        words = script[original].words;
        return 0;
    }
    int GuessAll(const std::string& original, const std::string&, const std::vector<uint8_t>&, const std::vector<int>&,
                 std::vector<Guess>& guesses) override
    {
        if (guessFails)
            return guessFails;
        guesses = script[original].guesses;
        return 0;
    }
    void LoadSentence(const std::string&, const std::string&, const std::vector<uint8_t>&, const std::vector<int16_t>&,
                      const std::vector<int16_t>&) override
    {
        ++loads;
    }
    // Gives the same answer for whatever position is asked, which is enough because the tests that
    // set it have one word per document.
    bool WordInText(int, std::string& pos, std::string& base) override
    {
        pos = wordPos;
        base = wordBase;
        return known;
    }

    std::map<std::string, Sentence> script;
    std::vector<std::string> searched;
    std::vector<int> lastIds;
    int searchFails = 0, guessFails = 0, loads = 0;
    bool known = false;
    std::string wordPos, wordBase;

    // The word text found at (start, length) with the translation at (tStart, tLength), in dictionary 7.
    void Term(const std::string& original, const std::string& entry, int start, int length, int tStart, int tLength)
    {
        // The entry holds word, part of speech and equivalent, separated by tabs. Word and guess
        // carry the same dictionary code and range, so the two can be matched; a translation start
        // of -1 with length 0 stands for no translation in the text.
        script[original].words.push_back({entry, 7, {{start, length}}});
        script[original].guesses.push_back({7, {{start, length}}, tStart, tLength});
    }
};

CengineAccessDataDictList Dicts(bool withYougo)
{
    CengineAccessDataDictList list;
    CengineAccessDataDict general;
    // This dictionary is not flagged as terminology, so its code 3 must not show up among the ids
    // the engine is given.
    general.SetID(3);
    general.SetDictName("一般");
    list.Add(general);
    if (withYougo) {
        CengineAccessDataDict terms;
        // Has to equal the code used in ScriptedEngine::Term, otherwise the scripted words belong
        // to no listed dictionary.
        terms.SetID(7);
        terms.SetDictName("契約用語");
        terms.SetYougo(true);
        list.Add(terms);
    }
    return list;
}

struct ExtractRig {
    explicit ExtractRig(const std::vector<std::pair<std::string, std::string>>& pairs, bool withYougo = true,
                        bool je = true)
        : editor(false)
    {
        editor.Fill(pairs);
        extract = std::make_unique<CtoolYougoExtract>(editor.doc, &engine, Dicts(withYougo), je);
    }
    // May be called repeatedly on one rig: Start begins a new run, so an earlier error or result
    // does not carry over.
    void Run(int filter = CtoolYougoExtract::kAll)
    {
        extract->SetFilter(filter);
        extract->Start();
        while (extract->ExtractNextSentence()) {
        }
    }
    std::vector<std::vector<std::string>> Rows() const
    {
        std::vector<std::vector<std::string>> rows;
        for (size_t i = 0; i < extract->GetRecords().size(); ++i)
            rows.push_back(extract->Row(i));
        return rows;
    }
    EditorRig editor;
    ScriptedEngine engine;
    // Declared last so that it is destroyed before the engine it holds a pointer to.
    std::unique_ptr<CtoolYougoExtract> extract;
};

TEST(CtoolYougoExtract, ADocumentWithoutTerminologyDictionariesEndsWithTheIdMessage)
{
    // Only the general dictionary is present, so no terminology id can be collected and the run
    // ends before the first search.
    ExtractRig rig({{"The buyer pays.", "x"}}, false);
    rig.Run();
    EXPECT_EQ(rig.extract->GetErrorCode(), -1);
    EXPECT_EQ(rig.extract->FinishMessage(),
              (std::pair<std::string, unsigned>{"用語週の辞書ID文字列の生成に失敗しました。", 0x201}));
    EXPECT_TRUE(rig.engine.searched.empty());
}

TEST(CtoolYougoExtract, BlankSentencesAreSkippedAndATermCountsOncePerPlace)
{
    const std::string one = "The buyer pays.", two = "A buyer signs.";
    // The blank sentence is not sent to the engine but keeps its number, which is why the record
    // lists sentences 1 and 3 instead of 1 and 2.
    ExtractRig rig({{one, "x"}, {"   \t ", ""}, {two, ""}});
    const std::string entry = "buyer\t" + Sjis("名詞") + "\tbuyer";
    rig.engine.Term(one, entry, 4, 5, -1, 0);
    // The engine names the same place twice in the second sentence: one occurrence.
    rig.engine.Term(two, entry, 2, 5, -1, 0);
    rig.engine.Term(two, entry, 2, 5, -1, 0);
    rig.Run();
    EXPECT_EQ(rig.engine.searched, (std::vector<std::string>{one, two}));
    EXPECT_EQ(rig.engine.lastIds, std::vector<int>{7});
    ASSERT_EQ(rig.Rows().size(), 1u);
    // The frequency is 2: one place in the first sentence and one in the third, where the repeated
    // range counts once. Without a translation the mark column holds two hyphens.
    EXPECT_EQ(rig.Rows()[0], (std::vector<std::string>{"buyer", "buyer", Sjis("名詞"), Sjis("契約用語"),
                                                       Sjis("<訳語なし>"), "--", "2"}));
    EXPECT_EQ(rig.extract->SentencesOfRecords(), (std::vector<std::vector<int32_t>>{{1, 3}}));
    EXPECT_EQ(rig.extract->FinishMessage(), (std::pair<std::string, unsigned>{"用語の抽出が完了しました。", 0x200}));
}

TEST(CtoolYougoExtract, TheMarkComparesWithTheTextOrWithTheEnginesWord)
{
    struct Case {
        const char* name;
        bool je;
        std::string equivalent, inText;
        bool known;
        std::string pos, base;
        std::string mark;
    };
    const std::string noun = Sjis("名詞");
    // While the engine does not know the word, the equivalent is compared with the text, and only
    // JE overlooks the case of the first letter. Once it knows the word, its part of speech and
    // base form decide: agreements matches agreement through the base, whereas a verb fails
    // against a noun although the text is equal.
    const Case cases[] = {
        {"same text", true, "contract", "contract", false, "", "", "\x81\x9B"},
        {"initial case, JE", true, "Contract", "contract", false, "", "", "\x81\x9B"},
        {"initial case, EJ", false, "Contract", "contract", false, "", "", "\x81\x7E"},
        {"inner case differs", true, "contRact", "contract", false, "", "", "\x81\x7E"},
        {"engine's word agrees", true, "agreement", "agreements", true, noun, "agreement", "\x81\x9B"},
        {"engine's part of speech differs", true, "agreement", "agreement", true, Sjis("動詞"), "agreement", "\x81\x7E"},
        {"engine gives no base form", true, "deal", "deal", true, noun, "", "\x81\x9B"},
    };
    for (const Case& c : cases) {
        const std::string original = "X.";
        const std::string translation = "the " + c.inText + ".";
        ExtractRig rig({{original, translation}}, true, c.je);
        rig.engine.known = c.known;
        rig.engine.wordPos = c.pos;
        rig.engine.wordBase = c.base;
        // The translation starts at 4 in each case because the text is prefixed with "the " (four
        // bytes); the length follows the word under test.
        rig.engine.Term(original, "X\t" + noun + "\t" + c.equivalent, 0, 1, 4, static_cast<int>(c.inText.size()));
        rig.Run();
        ASSERT_EQ(rig.Rows().size(), 1u) << c.name;
        EXPECT_EQ(rig.Rows()[0][4], c.inText) << c.name;
        EXPECT_EQ(rig.Rows()[0][5], c.mark) << c.name;
    }
}

TEST(CtoolYougoExtract, FiltersKeepTheirKindOfRow)
{
    // Three terms: one agrees, one disagrees, one has no translation in the text.
    const std::string original = "A B C.";
    const std::string translation = "alpha beta";
    const auto rig = [&](int filter) {
        auto r = std::make_unique<ExtractRig>(std::vector<std::pair<std::string, std::string>>{{original, translation}});
        // In "alpha beta" the first word is at (0, 5) and equals the equivalent, the second at (6,
        // 4) differs from bravo, and the third term has no place at all. Each filter gets a fresh
        // rig.
        r->engine.Term(original, "A\tn\talpha", 0, 1, 0, 5);
        r->engine.Term(original, "B\tn\tbravo", 2, 1, 6, 4);
        r->engine.Term(original, "C\tn\tcharlie", 4, 1, -1, 0);
        r->Run(filter);
        std::vector<std::string> words;
        for (const auto& row : r->Rows())
            words.push_back(row[0]);
        return words;
    };
    EXPECT_EQ(rig(CtoolYougoExtract::kAll), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(rig(CtoolYougoExtract::kAgree), std::vector<std::string>{"A"});
    EXPECT_EQ(rig(CtoolYougoExtract::kDisagree), std::vector<std::string>{"B"});
    EXPECT_EQ(rig(CtoolYougoExtract::kNoTranslation), std::vector<std::string>{"C"});
}

TEST(CtoolYougoExtract, FailedSearchesEndTheRunWithTheirMessages)
{
    ExtractRig rig({{"One.", ""}, {"Two.", ""}});
    rig.engine.searchFails = -1201;
    rig.Run();
    // The run stops at the failing sentence, so the second one is not reached.
    EXPECT_EQ(rig.extract->GetSentence(), 1);
    EXPECT_EQ(rig.extract->GetErrorCode(), -1201);
    EXPECT_EQ(rig.extract->FinishMessage(), (std::pair<std::string, unsigned>{CmsgApi::LoadString(41201), 0x201}));
    // The dictionary search comes before the guess, so it has to succeed again for the guess
    // failure to show.
    rig.engine.searchFails = 0;
    rig.engine.guessFails = -7;
    rig.Run();
    // The text depends on the step that failed, 41201 for the search and 41202 for the guess,
    // while the engine's own code is kept unchanged.
    EXPECT_EQ(rig.extract->GetErrorText(), CmsgApi::LoadString(41202));
    EXPECT_EQ(rig.extract->GetErrorCode(), -7);
}

TEST(CtoolYougoExtract, TheTsvIsShiftJisWithCrLfAndATitleLineEvenWhenEmpty)
{
    ExtractRig rig({{"The buyer pays.", Sjis("買主が払う。")}});
    rig.Run();
    const std::string titles = Sjis("単語\t訳語\t品詞\t辞書\t本文中の訳語\t一致\t頻度") + "\r\n";
    EXPECT_EQ(rig.extract->TsvText(), titles);
    // Positions count bytes: 買主 is two characters but four bytes in Shift JIS, hence (0, 4).
    rig.engine.Term("The buyer pays.", "buyer\tn\t" + Sjis("買主"), 4, 5, 0, 4);
    rig.Run();
    TestFolder folder("yougo");
    const std::string path = (folder.Path() / "list.tsv").string();
    EXPECT_EQ(rig.extract->WriteTsv(path), "");
    // Binary mode keeps CR LF as written, so the line ends are really compared.
    std::ifstream in(path, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), titles + "buyer\t" + Sjis("買主") + "\tn\t" + Sjis("契約用語") + "\t" + Sjis("買主") +
                                 "\t\x81\x9B\t1\r\n");
    // The parent folder does not exist and is not created; the failure comes back as a text that
    // is not empty.
    EXPECT_NE(rig.extract->WriteTsv((folder.Path() / "missing" / "list.tsv").string()), "");
}

TEST(CtoolYougoExtract, TheProposedFileNameAndTheGuessedEntriesTheBytesHold)
{
    // Only a dot within the file name counts as an extension: the one in the folder v1.2 is kept,
    // and a.b.c loses just its last part.
    EXPECT_EQ(CtoolYougoExtract::SuggestedTsvPath("/d/contract.txt"), "/d/contract_yougo.tsv");
    EXPECT_EQ(CtoolYougoExtract::SuggestedTsvPath("/d/v1.2/contract"), "/d/v1.2/contract_yougo.tsv");
    EXPECT_EQ(CtoolYougoExtract::SuggestedTsvPath("/d/a.b.c"), "/d/a.b_yougo.tsv");

    // Four leading bytes, then two records of 52 bytes each. In a record the dictionary code is at
    // offset 4, the two counts at 6 and 8, and the range pairs start at 10, so the first record's
    // pairs begin at byte 14.
    std::vector<uint8_t> array(4 + 52 * 2, 0);
    const auto put16 = [&array](size_t at, int16_t v) { std::memcpy(array.data() + at, &v, 2); };
    put16(4, 3);          // word number (32 bits)
    put16(8, 7);          // dictionary code
    put16(10, 1);         // one original range
    put16(12, 1);         // one translation range
    put16(14, 3);         // original (3, 4)
    put16(16, 4);
    put16(18, 9);         // translation (9, 2)
    put16(20, 2);
    // The second record starts at 56 and its original count lies at 62. With 11 there the record
    // is dropped as a whole, while the first one is still returned.
    put16(4 + 52 + 6, 11);  // a count past the ten ranges: skipped
    const auto guesses = CtoolYougoEngineAccess::ReadGuesses(array, 40);
    ASSERT_EQ(guesses.size(), 1u);
    EXPECT_EQ(guesses[0].dictId, 7);
    EXPECT_EQ(guesses[0].ranges, (std::vector<DyougoRange>{{3, 4}}));
    EXPECT_EQ(guesses[0].trnStart, 9);
    EXPECT_EQ(guesses[0].trnLength, 2);
    // Two bytes do not even cover the four that precede the first record, so the result is empty.
    EXPECT_TRUE(CtoolYougoEngineAccess::ReadGuesses({1, 2}, 3).empty());
}

}  // namespace
