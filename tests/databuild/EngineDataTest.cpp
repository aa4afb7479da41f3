// The data folder the build writes, opened by the engine as a user's program opens it: common words
// of the dictionaries with their classes and conjugation types, English word forms, and the
// morphological analysis of ordinary sentences.

#include "analysis/BuiltinEntries.h"
#include "analysis/KakariAnalysisStage.h"
#include "analysis/KakariDB.h"
#include "analysis/LearnedTranslation.h"
#include "analysis/ParticleTranslation.h"
#include "api/EngineInterface.h"
#include "api/JEEngine.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "dict/EWordFormDict.h"
#include "dict/JDDictSet.h"
#include "dict/JDEnding.h"
#include "dict/JDRecord.h"
#include "dict/JDWordLookup.h"
#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"
#include "generate/EnglishRelativeTable.h"
#include "generate/InflectionRules.h"
#include "morph/JEMorph.h"
#include "morph/MorphKanaTables.h"
#include "morph/MorphTransliterate.h"
#include "pipeline/PhraseSpan.h"
#include "pipeline/CurrentStages.h"
#include "table/MtbFile.h"
#include "table/MtbWriter.h"

#include "WordForms.h"

#include "Sjis.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <set>
#include <string>
#include <vector>

namespace {

class EngineData : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initResult = eg_init(BRENNIC_ENGINE_DATA); }
    static void TearDownTestSuite() { eg_end(); }

    void SetUp() override
    {
        ASSERT_EQ(initResult, EG_OK) << "eg_init on " << BRENNIC_ENGINE_DATA;
        set = dynamic_cast<JDDictSet*>(g_currentDictSet);
        ASSERT_NE(set, nullptr);
    }

    // "class conjugation" of every dictionary form of the word in the set.
    std::set<std::string> Classes(const std::string& utf8)
    {
        std::set<std::string> found;
        JDSetWordLookup lookup(Sjis(utf8), JDOrigin{});
        while (auto record = set->FindEntryRecord(lookup)) {
            const char* wordClass = jdcode_name(JDRecordClass(*record));
            const char* conj = jdcode_name(JDRecordConjType(*record));
            found.insert(std::string(wordClass ? wordClass : "?") + " " + (conj && *conj ? conj : "OO"));
        }
        return found;
    }

    // The analysis as "surface class" words: N noun, V verb, A adjective, D adverb, P particle,
    // X auxiliary, S symbol.
    static std::string Morphemes(const std::string& utf8)
    {
        std::vector<char> out(65536);
        int size = static_cast<int>(out.size());
        const int result = eg_get_morph(Sjis(utf8).c_str(), "%m %h", &size, out.data());
        if (result != EG_OK)
            return "error " + std::to_string(result);
        std::string words;
        for (int i = 0; i < size;) {
            const std::string word(out.data() + i);
            if (word.empty())
                break;
            const std::size_t blank = word.find(' ');
            const std::string code = word.substr(blank + 1);
            const std::string name = code == "2000"  ? "N"
                                     : code == "3000" ? "A"
                                     : code == "4000" ? "D"
                                     : code == "5000" ? "V"
                                     : code == "13000" ? "X"
                                     : code.size() == 5 && code.rfind("220", 0) == 0 ? "S"
                                     : code.rfind("12", 0) == 0 && code.size() == 5 ? "P"
                                                                                      : code;
            words += (words.empty() ? "" : " ") + Utf8(word.substr(0, blank)) + "/" + name;
            i += static_cast<int>(word.size()) + 1;
        }
        return words;
    }

    // The sentence as eg_translate leaves it for its phrases, after the passes (a closing mark stays
    // a symbol, e0): per position its first reading, each morpheme as "text:code" (the head with its category unless an item starts the
    // node, items with their codes, in hexadecimal) joined by "/".
    static std::string AnalysedCodes(const std::string& utf8)
    {
        const std::string text = Sjis(utf8);
        std::vector<char> out(4096);
        int size = static_cast<int>(out.size());
        const int result = eg_translate(1, 0, text.c_str(), &size, out.data(), nullptr);
        if (result < 0)
            return "error " + std::to_string(result);
        auto* stage = dynamic_cast<KakariAnalysisStage*>(g_currentAnalyzer);
        if (stage == nullptr)
            return "no analyzer";
        std::ostringstream codes;
        codes << std::hex;
        const auto part = [&text](std::size_t from, std::size_t to) { return Utf8(text.substr(from, to - from)); };
        for (const BData* node = stage->Analyzer().Chart(); node != nullptr; node = node->next) {
            if (node != stage->Analyzer().Chart())
                codes << ' ';
            const std::uint32_t headLength = node->GetHeadLength();
            if (headLength > 0 || node->items.empty())
                codes << part(node->start, node->start + headLength) << ':' << node->category
                      << (node->items.empty() ? "" : "/");
            for (std::size_t k = 0; k < node->items.size(); ++k) {
                const auto from = static_cast<std::size_t>(node->items[k].offset);
                const std::size_t to = k + 1 < node->items.size() ? static_cast<std::size_t>(node->items[k + 1].offset) : node->end;
                codes << (k == 0 ? "" : "/") << part(from, to) << ':' << node->items[k].code;
            }
        }
        return codes.str();
    }

    static int initResult;
    JDDictSet* set = nullptr;
};

int EngineData::initResult = EG_ERR_REFUSED;

TEST_F(EngineData, CommonWordsHaveTheirClassAndConjugationType)
{
    struct Case {
        const char* word;
        const char* expected;  // "class conjugation"
    };
    const Case cases[] = {
        {"本", "N OO"},   {"読む", "V M5"}, {"食べる", "V UL"}, {"高い", "A A1"},  {"静かな", "A D1"},
        {"が", "JSKAK OO"}, {"を", "JSKAK OO"}, {"ます", "JD MS"}, {"行く", "V K1"}, {"勉強する", "V S2"},
    };
    for (const Case& c : cases) {
        const std::set<std::string> classes = Classes(c.word);
        EXPECT_TRUE(classes.count(c.expected) == 1) << c.word << " lacks " << c.expected;
    }
}

// The hand list of nouns' number reaches the dictionary: a mass noun's English word is
// uncountable, so that it takes no "a".
TEST_F(EngineData, MassNounsAreUncountable)
{
    JDSetWordLookup lookup(Sjis("情報"), JDOrigin{});
    bool found = false;
    while (auto record = set->FindEntryRecord(lookup)) {
        std::unique_ptr<JDEntry> entry = JDEntry::CreateFromRecord(*record, JDOrigin{});
        const JDTrans* trans = entry != nullptr ? entry->GetTransAt(JDTransPos{1, 1}) : nullptr;
        const JDTransElem* elem = trans != nullptr ? trans->GetElem(0) : nullptr;
        if (elem == nullptr || elem->word == nullptr || elem->word->text != "information")
            continue;
        found = true;
        EXPECT_EQ(elem->word->count, 2) << "UC";
    }
    EXPECT_TRUE(found) << "情報 = information";
}

TEST_F(EngineData, EnglishWordFormsSpellIrregularForms)
{
    EWordFormDict forms;
    ASSERT_TRUE(forms.Open(std::string(BRENNIC_ENGINE_DATA) + "/sys/gendic"));
    struct Case {
        const char* word;
        int wordClass;
        int slot;  // 1..4: the rule index read for the form
        int ruleSet;
        const char* form;
    };
    constexpr int kAdjective = 75;
    const Case cases[] = {
        {"go", EWordFormDict::kClassVerb, 1, kRulePast, "went"},
        {"go", EWordFormDict::kClassVerb, 2, kRuleParticiple, "gone"},
        {"take", EWordFormDict::kClassVerb, 1, kRulePast, "took"},
        {"stop", EWordFormDict::kClassVerb, 1, kRulePast, "stopped"},
        {"walk", EWordFormDict::kClassVerb, 3, kRuleThird, "walks"},
        {"make", EWordFormDict::kClassVerb, 4, kRuleIng, "making"},
        {"child", EWordFormDict::kClassNoun, 1, kRulePlural, "children"},
        {"good", kAdjective, 1, kRuleComparative, "better"},
        {"good", kAdjective, 2, kRuleSuperlative, "best"},
        {"big", kAdjective, 1, kRuleComparative, "bigger"},
    };
    for (const Case& c : cases) {
        EWordFormDict::Forms f{};
        ASSERT_TRUE(forms.GetForms(c.word, c.wordClass, f, false)) << c.word;
        EXPECT_EQ(ApplyWordFormRule(c.word, c.ruleSet, f[static_cast<std::size_t>(c.slot)]), c.form) << c.word;
    }
    EWordFormDict::Forms f{};
    forms.GetForms("apple", EWordFormDict::kClassNoun, f, false);
    EXPECT_EQ(f[0], 2) << "an apple";
}

TEST_F(EngineData, OrdinarySentencesAreAnalysedIntoDictionaryWords)
{
    struct Case {
        const char* sentence;
        const char* morphemes;
    };
    // A time word alone is an adverb (昨日/D), which carries the tense it implies.
    const Case cases[] = {
        {"私は本を読みます。", "私/N は/P 本/N を/P 読み/V ます/X 。/S"},
        {"昨日、友達と映画を見ました。", "昨日/D 、/S 友達/N と/P 映画/N を/P 見/V まし/X た/X 。/S"},
        {"彼女は高い山に登った。", "彼女/N は/P 高い/A 山/N に/P 登っ/V た/X 。/S"},
        {"日本語を勉強しています。", "日本語/N を/P 勉強し/V てい/X ます/X 。/S"},
        {"雨が降っています。", "雨/N が/P 降っ/V てい/X ます/X 。/S"},
        {"私は学生です。", "私/N は/P 学生/N です/X 。/S"},
        {"東京へ行きました。", "東京/N へ/P 行き/V まし/X た/X 。/S"},
        {"この部屋は静かです。", "この/A 部屋/N は/P 静かです/A 。/S"},
    };
    for (const Case& c : cases) {
        // 降って is the verb's te-stem with the aspect auxiliary ている: EDICT's rare conjunction 降って
        // ("humbly") is not built.
        EXPECT_EQ(Morphemes(c.sentence), c.morphemes) << c.sentence;
    }
}

// Kana that a rare dictionary word also spells keeps its common reading: ない after が is the
// adjective "there is no" and after a verb the negation, never a noun; いくつか and いくつ "how many"
// are one word each, not い with くつ "shoe"; いない is いる negated, not 以内 "within".
TEST_F(EngineData, KanaKeepsItsCommonReading)
{
    const std::pair<const char*, const char*> rows[] = {
        {"ファイルがない場合、作成してください。", "ファイル/N が/P ない/A 場合/N 、/S 作成し/V て/P ください/V 。/S"},
        {"頭につけないのが普通です。", "頭/N に/P つけ/V ない/X の/P が/P 普通です/A 。/S"},
        {"クライアントがいくつかあります。", "クライアント/N が/P いくつか/N あり/V ます/X 。/S"},
        {"ファイルがいくつあるか確認してください。", "ファイル/N が/P いくつ/D ある/V か/P 確認し/V て/P ください/V 。/S"},
        {"ここには誰もいない。", "ここ/N に/P は/P 誰も/N い/V ない/X 。/S"},
    };
    for (const auto& [sentence, morphemes] : rows)
        EXPECT_EQ(Morphemes(sentence), morphemes) << sentence;
}

TEST_F(EngineData, FunctionWordsCarryTheCodesThePassesCompare)
{
    struct Case {
        const char* sentence;
        const char* codes;
    };
    const Case cases[] = {
        {"私は本を読みます。", "私:10/は:201 本:10/を:102 読み:21/ます:c001 。:e0"},
        {"彼女は高い山に登った。", "彼女:10/は:201 高い:22 山:10/に:103 登っ:21/た:3001 。:e0"},
        {"雨が降っています。", "雨:10/が:101 降っ:21/てい:e012/ます:c001 。:e0"},
        {"私は学生です。", "私:10/は:201 学生:10/です:7002 。:e0"},
        {"東京の会議で研究を行う。", "東京:10/の:b01 会議:10/で:104 研究:10/を:102 行う:21 。:e0"},
        // A time word alone is an adverb, which carries the tense it implies.
        {"彼は明日来ると言った。", "彼:10/は:201 明日:30 来る:21/と:106 言っ:21/た:3001 。:e0"},
        // The dictionary's entries of the closing marks leave them symbols, as the marks read alone are.
        {"これは本ですか？", "これ:10/は:201 本:10/です:7002/か:60c ？:e0"},
        {"はい！", "はい:10/:7001 ！:e0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnalysedCodes(c.sentence), c.codes) << c.sentence;
}

// The particle words that the analysis gives a phrase come from the function-word dictionary: per
// pattern the first translation's word, "|" between patterns.
TEST_F(EngineData, TheAnalysisFindsItsParticleWords)
{
    const auto words = [](std::int32_t code) {
        const JDEntry* entry = GetBuiltinEntry(code);
        if (entry == nullptr)
            return std::string("<none>");
        std::string out;
        for (const JDPattern& pattern : entry->patterns) {
            const JDTrans* trans = pattern.GetTrans(0);
            std::string word;
            for (const JDTransElem& elem : trans != nullptr ? trans->elems : std::vector<JDTransElem>{})
                if (elem.word)
                    word = elem.word->text;
            out += (out.empty() ? "" : "|") + word;
        }
        return out;
    };
    const std::pair<std::int32_t, const char*> cases[] = {
        {0x103, "at|in|to"}, {0x10D, "at|in|to"}, {0x104, "in|with"}, {0x109, "of"},        {0x901, "of"},
        {0x100, ""},         {0x906, "such as"},  {0x60B, "that"},    {0x701, "called"},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(words(code), expected) << std::hex << code;
    const JDEntry* ni = GetBuiltinEntry(0x103);
    ASSERT_NE(ni, nullptr);
    ASSERT_EQ(ni->patterns.size(), 3u);
    const SemanticFeatureList& time = ni->patterns[0].caseElems.at(0).features;
    ASSERT_FALSE(time.Numbers().empty());
    EXPECT_TRUE(SemanticFeature(time.Numbers().front()).IsTIM()) << "the time filler comes first";
}

TEST_F(EngineData, WordFormsListedForTheEnglishWords)
{
    struct Case {
        int wordClass;
        const char* word;
        std::vector<std::string> forms;
    };
    const std::vector<Case> cases = {
        {kClassV, "go", {"go", "went", "gone", "going", "goes"}},
        {kClassHAVE, "have", {"have", "had", "had", "having", "has"}},
        {kClassN, "child", {"child", "children"}},
        {kClassA, "good", {"good", "better", "best"}},
        {kClassI, "I", {"I", "my", "me", "mine", "myself"}},
        {kClassI, "they", {"they", "their", "them", "theirs", "themselves"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> forms;
        BuildFormList(set->WordFormDict(), c.wordClass, c.word, false, forms);
        EXPECT_EQ(forms, c.forms) << c.word;
    }
    int size = 64;
    char buffer[64];
    EXPECT_EQ(tr_get_conj_list("V", "go", &size, buffer), 5);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(size)), std::string(" go \0 went \0 gone \0 going \0 goes \0", 34));
    for (const char* an : {"hour", "apple", "honest"}) {
        EWordFormDict::Forms f{};
        set->WordFormDict()->GetForms(an, std::string(an) == "honest" ? kClassA : kClassN, f, false);
        EXPECT_EQ(f[0], 2) << "an " << an;
    }
    for (const char* a : {"university", "user", "book"}) {
        EWordFormDict::Forms f{};
        set->WordFormDict()->GetForms(a, kClassN, f, false);
        EXPECT_EQ(f[0], 1) << "a " << a;
    }
}

// Each row: a sentence and the whole English of its translation, or, for a sentence the engine does
// not translate right yet, words the translation must hold whatever their case.
TEST_F(EngineData, TranslationsHoldTheirWords)
{
    struct Case {
        const char* sentence;
        const char* english;  // the whole translation; null: the words below
        std::vector<std::string> words;
    };
    const std::vector<Case> cases = {
        {"私は本を読みます。", "I read a book.", {}},
        {"目次", "Table of contents", {}},
        {"雨が降っています。", nullptr, {"Rain"}},
        {"東京へ行きました。", "I went to Tokyo.", {}},
        {"彼女は高い山に登った。", nullptr, {"She", "a high", "."}},
        {"本を読みますか？", nullptr, {"?"}},
        {"「本」を読む。", "Read \"book\".", {}},
        // A て-clause with its comma hangs on the last verb, and the two clauses are joined with "and".
        {"本を読んで、寝た。", "I read a book and slept.", {}},
        {"ファイルを開く。", "Open a file.", {}},
        // 風 is read as ふう ("method"), not as the noun かぜ: the second clause has no subject.
        {"雨が降って、風が吹いた。", nullptr, {"rain", " and "}},
        {"赤い本を読んだ。", "I read a red book.", {}},
        {"本と雑誌を買った。", "I bought a book and journal.", {}},
        {"東京の会社", "Tokyo company", {}},
        // The noun a する verb is glossed with becomes its verb ("installation" "install").
        {"パッケージをインストールしました。", "I installed a package.", {}},
        {"プログラムを開発します。", "Develop a program.", {}},
        // A bracket a word takes in keeps its words in the translation.
        {"こういったパッケージは、(例えば CD-ROM に) 収録して再配布する前に各パッケージごとのライセンスを調査し、場合によっては交渉する必要があります。", nullptr, {"CD-ROM", "redistribute"}},
        {"manpages-[言語] パッケージ ([言語]には2文字の ISO 国コード) により提供されています。", nullptr, {"[language] package", "country code"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        char output[1024];
        ASSERT_EQ(eg_translate_one(0, Sjis(c.sentence).c_str(), nullptr, sizeof output, output, nullptr, nullptr), 0);
        const std::string text = output;
        if (c.english != nullptr) {
            EXPECT_EQ(Utf8(text), c.english);
            continue;
        }
        const auto lower = [](std::string s) {
            std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            return s;
        };
        for (const std::string& word : c.words)
            EXPECT_NE(lower(text).find(lower(word)), std::string::npos) << word << " in " << Utf8(text);
    }
}

TEST_F(EngineData, TheTableFileSpellsKatakanaInRomaji)
{
    MtbFile file;
    ASSERT_TRUE(file.Open(std::string(BRENNIC_ENGINE_DATA) + "/sys/jesyst.mtb"));
    MorphKanaTables tables;
    ASSERT_TRUE(LoadKanaTables(tables, file));
    ASSERT_NE(tables.romaji, nullptr) << "the folder's own romaji table";
    EXPECT_EQ(Transliterate(Sjis("ホゲモゲ"), tables, 2), "hogemoge");
    EXPECT_EQ(Transliterate(Sjis("キョウト"), tables, 2), "kyoto") << "the longest key wins";
}

TEST_F(EngineData, TheDependencyTableHoldsTheHandRowsAndGivesTheirSpans)
{
    ASSERT_NE(GetKakariDB(), nullptr) << "the folder's table file has the table KakariDB";
    std::vector<KakariDBData> rows;
    GetKakariDB()->FindAll(Sjis("N:原因は"), rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].targetWord, Sjis("ため"));
    EXPECT_EQ(rows[0].matchKind, 1);
    std::cerr << "KakariDB: " << GetKakariDB()->rowsInOrder.size() << " rows\n";

    // The topic hangs on the final noun before the copula: a span over 理由は and one from its end
    // to the end of ためだ.
    // The table is applied to the morphology before the analysis, as a translation applies it (the
    // analyzer's own copy is brought in line with the finished tree afterwards).
    const std::string text = Sjis("遅れた理由は電車が止まったためだ。");
    JEMorph morph;
    ASSERT_TRUE(morph.LoadMorphTables(*set));
    std::unique_ptr<BData, void (*)(BData*)> morphemes(morph.AnalyzeMorphemes(text, {}), FreeNodeTree);
    ASSERT_NE(morphemes, nullptr);
    PhraseSpanList spans;
    ApplyKakariDB(text, morphemes.get(), spans);
    const std::string source = Sjis("遅れた");
    const std::string topic = Sjis("理由は");
    const std::string stretch = Sjis("電車が止まったためだ");  // the target node holds its copula
    ASSERT_EQ(spans.Size(), 2u) << AnalysedCodes("遅れた理由は電車が止まったためだ。");
    EXPECT_EQ(spans[0].id, 88);
    EXPECT_EQ(spans[0].start, source.size());
    EXPECT_EQ(spans[0].length, topic.size());
    EXPECT_EQ(spans[1].id, 0);
    EXPECT_EQ(spans[1].start, source.size() + topic.size());
    EXPECT_EQ(spans[1].length, stretch.size());
}

// The selected dependency tree of the last translation as bracketed text, each phrase by its own
// stretch of the sentence: "(ROOT (閉じる (読んで (本を))) (。))".
std::string SelectedTree(const std::string& sjis)
{
    auto* stage = dynamic_cast<KakariAnalysisStage*>(g_currentAnalyzer);
    if (stage == nullptr)
        return "no analyzer";
    const AnalysisResult* result = stage->Analyzer().GetSelectedResult();
    if (result == nullptr)
        return "no tree";
    std::function<std::string(const PhraseNode*)> walk = [&](const PhraseNode* node) {
        std::string out = "(";
        if (!IsRealPhrase(node))
            out += "ROOT";
        else if (node->data.start < node->data.end && node->data.end <= sjis.size())
            out += Utf8(sjis.substr(node->data.start, node->data.end - node->data.start));
        else
            out += "?";
        for (const PhraseNode* child = node->FirstChild(); IsRealPhrase(child); child = child->next)
            out += " " + walk(child);
        return out + ")";
    };
    return walk(result->tree);
}

TEST_F(EngineData, SentencesGetTheirDependencyTrees)
{
    struct Case {
        const char* sentence;
        const char* tree;
    };
    const Case cases[] = {
        // A case frame, a te-form chain, an の chain, a range, a coordination, adnominal modifiers.
        {"本を読んで閉じる。", "(ROOT (閉じる (読んで (本を))) (。))"},
        // 開く is both あく and ひらく: its object fills the を case of the nearer verb.
        {"ファイルを開いて閉じる。", "(ROOT (閉じる (開いて (ファイルを))) (。))"},
        {"私は本を読みます。", "(ROOT (読みます (私は) (本を)) (。))"},
        {"東京の会社の社長に会った。", "(ROOT (会った (社長に (会社の (東京の)))) (。))"},
        {"3時から5時まで働いた。", "(ROOT (働いた (5時まで (3時から))) (。))"},
        {"本と雑誌を買った。", "(ROOT (買った (雑誌を (本と))) (。))"},
        {"彼女は高い山に登った。", "(ROOT (登った (彼女は) (山に (高い))) (。))"},
        {"赤い本を読んだ。", "(ROOT (読んだ (本を (赤い))) (。))"},
        // An attributive adjective keeps its noun after a topic; a final adjective and an adverbial form
        // hang on no noun.
        {"私は新しい車を買った。", "(ROOT (買った (私は) (車を (新しい))) (。))"},
        {"山は高い。", "(ROOT (高い (山は)) (。))"},
        {"鳥は高く飛んだ。", "(ROOT (飛んだ (鳥は) (高く)) (。))"},
    };
    for (const Case& c : cases) {
        const std::string text = Sjis(c.sentence);
        std::vector<char> out(4096);
        int size = static_cast<int>(out.size());
        ASSERT_GE(eg_translate(1, 0, text.c_str(), &size, out.data(), nullptr), 0) << c.sentence;
        EXPECT_EQ(SelectedTree(text), c.tree) << c.sentence;
    }
}

// A data folder of the test's own: the built folder's big dictionary files linked, the rest
// copied, and its table file written anew with one more "KakariDB" row.
void WriteFolderWithDependencyRow(const std::filesystem::path& root, const std::string& row)
{
    namespace fs = std::filesystem;
    const fs::path built = BRENNIC_ENGINE_DATA;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(built)) {
        const fs::path target = root / fs::relative(entry.path(), built);
        if (entry.is_directory())
            fs::create_directories(target);
        else if (entry.path().filename() == "jesyst.mtb")
            continue;
        else if (entry.file_size() > (1u << 20))
            fs::create_symlink(entry.path(), target);
        else
            fs::copy_file(entry.path(), target);
    }
    MtbFile tables;
    ASSERT_TRUE(tables.Open((built / "sys" / "jesyst.mtb").string()));
    MtbWriter writer;
    bool added = false;
    for (const auto& [name, directoryEntry] : tables.Directory()) {
        std::ifstream in;
        std::uint32_t count = 0;
        ASSERT_TRUE(tables.SeekTable(name, in, count));
        std::vector<std::string> rows(count);
        for (std::string& r : rows)
            tables.ReadRow(in, r);
        if (name == "KakariDB") {
            rows.push_back(row);
            added = true;
        }
        ASSERT_TRUE(writer.AddTable(name, rows)) << name;
    }
    ASSERT_TRUE(added) << "the built folder has the table KakariDB";
    ASSERT_TRUE(writer.WriteBinary((root / "sys" / "jesyst.mtb").string()));
}

// The hint spans the engine's dependency table gives the morphology of text.
std::vector<std::pair<std::uint32_t, std::uint32_t>> DependencySpans(const std::string& text)
{
    auto* set = dynamic_cast<JDDictSet*>(g_currentDictSet);
    JEMorph morph;
    if (set == nullptr || !morph.LoadMorphTables(*set))
        return {};
    std::unique_ptr<BData, void (*)(BData*)> morphemes(morph.AnalyzeMorphemes(text, {}), FreeNodeTree);
    PhraseSpanList spans;
    ApplyKakariDB(text, morphemes.get(), spans);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    for (std::size_t i = 0; i < spans.Size(); ++i)
        out.emplace_back(spans[i].start, spans[i].length);
    return out;
}

TEST(EngineDataFolder, ADependencyRowChangesAnAttachment)
{
    const std::string text = Sjis("本を読んで閉じる。");
    const auto tree = [&text] {
        std::vector<char> out(4096);
        int size = static_cast<int>(out.size());
        return eg_translate(1, 0, text.c_str(), &size, out.data(), nullptr) >= 0 ? SelectedTree(text) : "no translation";
    };
    ASSERT_EQ(eg_init(BRENNIC_ENGINE_DATA), EG_OK);
    EXPECT_TRUE(DependencySpans(text).empty());
    const std::string without = tree();
    eg_end();

    // The object hangs on the last verb: a span over 本を and one from its end to 閉じる's end.
    TestFolder folder{"kakari-row"};
    WriteFolderWithDependencyRow(folder.Path(), Sjis("N:本を 閉じる ZV 20"));
    ASSERT_EQ(eg_init(folder.Path().string().c_str()), EG_OK);
    const auto object = static_cast<std::uint32_t>(Sjis("本を").size());
    const auto stretch = static_cast<std::uint32_t>(Sjis("読んで閉じる").size());
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected{{0u, object}, {object, stretch}};
    EXPECT_EQ(DependencySpans(text), expected);
    const std::string with = tree();
    eg_end();

    EXPECT_EQ(without, "(ROOT (閉じる (読んで (本を))) (。))");
    EXPECT_EQ(with, "(ROOT (閉じる (本を) (読んで)) (。))");
}

TEST_F(EngineData, HostileSentencesEndInATranslationOrAStatus)
{
    std::string longSentence;
    for (int i = 0; i < 60; ++i)
        longSentence += "私は東京の会社で本を読み、";
    longSentence += "帰った。";
    std::string particles;
    for (int i = 0; i < 200; ++i)
        particles += "をにがはの";
    std::string brackets;
    for (int i = 0; i < 40; ++i)
        brackets += "「（";
    brackets += "本";
    for (int i = 0; i < 40; ++i)
        brackets += "）」";
    for (const std::string& utf8 : {longSentence, particles, brackets, std::string("、、、。。。"), std::string("」」「「")}) {
        const std::string text = Sjis(utf8);
        std::vector<char> out(1 << 16);
        int size = static_cast<int>(out.size());
        const int result = eg_translate(1, 0, text.c_str(), &size, out.data(), nullptr);
        // Either a translation (a result of zero or more, text within the buffer) or a negative status.
        if (result >= 0) {
            EXPECT_LE(size, static_cast<int>(out.size())) << utf8.substr(0, 30);
        }
    }
}

}  // namespace

namespace {

// The subject list and the subject mode the user sets are the ones an omitted subject takes; without
// one, a step the reader takes is said as the imperative.
TEST_F(EngineData, AnOmittedSubjectFollowsTheSubjectProperties)
{
    const auto english = [](const char* utf8) {
        char output[1024];
        EXPECT_EQ(eg_translate_one(0, Sjis(utf8).c_str(), nullptr, sizeof output, output, nullptr, nullptr), 0);
        return std::string(output);
    };
    EXPECT_EQ(english("本を読みます。"), "Read a book.");
    ASSERT_EQ(eg_setproperty("Subj", "they"), 0);
    EXPECT_EQ(english("本を読みます。"), "They read a book.");
    ASSERT_EQ(eg_setproperty("Subj", "I"), 0);
    EXPECT_EQ(english("本を読みます。"), "Read a book.");
}

TEST_F(EngineData, SuffixChainsBecomeAuxiliariesBeforeTheVerb)
{
    struct Case {
        const char* sentence;
        const char* english;
    };
    const Case cases[] = {
        {"食べなかった。", "I did not eat."},
        // ません is the polite negation.
        {"私は行きません。", "I do not go."},
        {"私は行きませんでした。", "I did not go."},
        // ない after a noun is "there is no", not 泣い "cry".
        {"お金がなかった。", "There was no money."},
        // ないで is the negation's te-form, not 泣いで "cry".
        {"このファイルを使わないでください。", "Do not use this file."},
        // かない after the kanji of a verb goes on with the verb: not 家内 "wife" read by its kana.
        {"行かない。", "I do not go."},
        // なければならない is one auxiliary, not the conditional of 泣ける "shed tears" and ならない.
        {"行かなければならない。", "You must go."},
        {"行かなければならなかった。", "You had to go."},
        {"行かなくてはならない。", "You must go."},
        {"食べたい。", "I want to eat."},
        // A time word implies the tense of a plain verb and goes to the end of the clause.
        {"明日行く。", "I will go tomorrow."},
        {"来年東京へ行く。", "I will go to Tokyo next year."},
        // から and まで after a time word keep their prepositions.
        {"明日から休む。", "I will be absent from tomorrow."},
        {"私は明日から東京で働く。", "I will work in Tokyo from tomorrow."},
    };
    for (const Case& c : cases) {
        char output[1024];
        ASSERT_EQ(eg_translate_one(0, Sjis(c.sentence).c_str(), nullptr, sizeof output, output, nullptr, nullptr), 0);
        EXPECT_EQ(Utf8(output), c.english) << c.sentence;
    }
    // A time word keeps its noun reading before の: 明日の天気 is no adverb.
    char output[1024];
    ASSERT_EQ(eg_translate_one(0, Sjis("明日の天気。").c_str(), nullptr, sizeof output, output, nullptr, nullptr), 0);
    std::string weather = output;
    std::transform(weather.begin(), weather.end(), weather.begin(), [](unsigned char ch) { return std::tolower(ch); });
    EXPECT_NE(weather.find("weather"), std::string::npos) << Utf8(weather);
    EXPECT_NE(weather.find("tomorrow"), std::string::npos) << Utf8(weather);
    EXPECT_EQ(weather.find("will"), std::string::npos) << Utf8(weather);
}

TEST_F(EngineData, TheEntryDisplayListsBasicWordsAndOtherSpellings)
{
    auto browse = [](const std::string& utf8) {
        std::vector<char> out(65536);
        int size = static_cast<int>(out.size());
        const int result = eg_browse_dict(Sjis(utf8).c_str(), &size, out.data());
        EXPECT_EQ(result, EG_OK) << utf8;
        return result == EG_OK ? Utf8(out.data()) : std::string();
    };
    const std::string book = browse("本");
    EXPECT_EQ(book.rfind("《基本語辞書》\r\n本【名】", 0), 0u) << book;
    EXPECT_NE(book.find("\r\n  1. "), std::string::npos) << book;
    const std::string video = browse("ヴィデオ");
    EXPECT_NE(video.find("ビデオ【名】"), std::string::npos) << video;
    EXPECT_NE(video.find(". video\r\n"), std::string::npos) << video;
}

}  // namespace

// The look-up keys of a segment, in UTF-8.
std::vector<std::string> SegmentKeys(int mode, const char* utf8)
{
    char buffer[1024];
    int count = 0;
    int size = sizeof buffer;
    EXPECT_EQ(tr_get_seg_keys(mode, Sjis(utf8).c_str(), &count, &size, buffer), EG_OK) << utf8;
    std::vector<std::string> keys;
    for (int at = 0; at < size; at += static_cast<int>(std::strlen(buffer + at)) + 1)
        keys.push_back(Utf8(buffer + at));
    EXPECT_EQ(static_cast<int>(keys.size()), count);
    return keys;
}

TEST_F(EngineData, SegmentsGiveTheDictionaryFormsOfTheirWords)
{
    EXPECT_EQ(SegmentKeys(0, "本を読みます"), (std::vector<std::string>{"本", "読む"}));
    EXPECT_EQ(SegmentKeys(1, "本を読みます"), (std::vector<std::string>{"本", "読む"}));
    EXPECT_EQ(SegmentKeys(0, "東京へ行きました。"), (std::vector<std::string>{"東京", "行く"}));
}

TEST_F(EngineData, RelativeWordsFollowTheAntecedentAndTheCase)
{
    struct Case {
        int category;
        int wantedCase;
        const char* word;
    };
    const Case cases[] = {
        {6, 129, "who"}, {6, 131, "whom"}, {6, 130, "whose"}, {6, 0, "that"},
        {112, 131, "where"}, {104, 129, "when"}, {43, 129, "where"}, {49, 129, "that"},
    };
    for (const Case& c : cases) {
        PhraseNode antecedent;
        antecedent.candidates.emplace_back();
        antecedent.candidates[0].features.Add(c.category);
        const RelativeInfo& row = FindRelativeInfo(&antecedent, c.wantedCase, 0);
        EXPECT_EQ(row.word, c.word) << c.category << " " << c.wantedCase;
        EXPECT_EQ(row.wordClass, 87);
    }
}

TEST_F(EngineData, TheSentenceReferenceListsTheContentWordsEquivalents)
{
    const std::string text = Sjis("本を読みます");
    std::string buffer(4096, '#');
    int size = static_cast<int>(buffer.size());
    const int blocks = eg_sent_dict_ref(text.c_str(), buffer.data(), &size, 1);
    ASSERT_GE(blocks, 2);
    const std::string first = Utf8(buffer.c_str());
    EXPECT_EQ(first.rfind("本\t  1. ", 0), 0u) << first;
    EXPECT_EQ(eg_sent_dict_ref(text.c_str(), buffer.data(), &size, 0), 0) << "system words only when asked";

    std::string small(12, '#');
    int smallSize = static_cast<int>(small.size());
    EXPECT_EQ(eg_sent_dict_ref(text.c_str(), small.data(), &smallSize, 1), 0);
    EXPECT_EQ(small, std::string(12, '#')) << "a buffer too small for any block stays untouched";
}

TEST_F(EngineData, UnregisteredWordsAreFoundOneAfterAnother)
{
    const std::string text = Sjis("ズンドコベロンチョを読みます");
    short position = 0;
    unsigned short length = 0;
    char key[256];
    ASSERT_EQ(eg_search_unreg(text.c_str(), &position, &length, key), 1);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(length, 18);
    EXPECT_EQ(Utf8(key), "ズンドコベロンチョ");
    short next = 1;
    EXPECT_EQ(eg_search_unreg(text.c_str(), &next, &length, key), 0) << "one unknown word, asked again from the cache";
    EXPECT_EQ(eg_search_unreg("", &position, &length, key), 0);
}

// The period words and the readings of ている that the analysis chooses among come from the function
// words: every translation of every pattern, "|" between them.
TEST_F(EngineData, ThePeriodAndTeiruRowsHoldTheirTranslations)
{
    const JDEntry* period = GetBuiltinEntry(0x113);
    ASSERT_NE(period, nullptr);
    std::string words;
    for (const JDPattern& pattern : period->patterns)
        for (std::size_t t = 0; t < pattern.transCount; ++t) {
            std::string text;
            pattern.trans[t].GetText(text);
            words += (words.empty() ? "" : "|") + text;
        }
    EXPECT_EQ(words, "to|and|during");
    const JDEntry* teiru = GetBuiltinEntry(0xE012);
    ASSERT_NE(teiru, nullptr);
    std::vector<std::int32_t> readings;
    for (const JDPattern& pattern : teiru->patterns)
        readings.push_back(pattern.jspec);
    EXPECT_EQ(readings, (std::vector<std::int32_t>{0x7014, 0x7015, 0x7016, 0x7017}));
}

namespace {

void CollectPhrases(PhraseNode* first, std::vector<PhraseNode*>& phrases)
{
    for (PhraseNode* node = first; IsRealPhrase(node); node = node->next) {
        phrases.push_back(node);
        CollectPhrases(node->FirstChild(), phrases);
    }
}

// The real phrases of the selected result of the last eg_translate, depth first.
std::vector<PhraseNode*> SelectedPhrases()
{
    std::vector<PhraseNode*> phrases;
    auto* stage = dynamic_cast<KakariAnalysisStage*>(g_currentAnalyzer);
    AnalysisResult* result = stage != nullptr ? stage->Analyzer().GetSelectedResult() : nullptr;
    if (result == nullptr || result->tree == nullptr)
        return phrases;
    CollectPhrases(result->tree->FirstChild(), phrases);
    return phrases;
}

int Translate(const std::string& utf8)
{
    std::vector<char> out(4096);
    int size = static_cast<int>(out.size());
    return eg_translate(1, 0, Sjis(utf8).c_str(), &size, out.data(), nullptr);
}

}  // namespace

TEST_F(EngineData, APeriodReadsFromAndTo)
{
    ASSERT_GE(Translate("3時から5時まで待った。"), 0);
    std::vector<std::string> words;
    for (PhraseNode* phrase : SelectedPhrases())
        words.push_back(PeekParticleWords(*phrase).before);
    EXPECT_NE(std::find(words.begin(), words.end(), "from"), words.end());
    EXPECT_NE(std::find(words.begin(), words.end(), "to"), words.end());
}

TEST_F(EngineData, ALearnedTranslationIsAppliedByTheNextAnalysisAndGoneAfterForgetting)
{
    TestFolder folder("engine-learning");
    ASSERT_TRUE(set->OpenSourceStore((folder.Path() / "learned").string(), "07", true));
    const std::string sentence = "私は本を読みます。";
    ASSERT_GE(Translate(sentence), 0);
    std::string headword;
    std::string written;  // the word as a user looks it up
    for (PhraseNode* phrase : SelectedPhrases()) {
        const JDTransPos at = HeadPosition(*phrase);
        const JDPattern* pattern = phrase->data.entry != nullptr ? phrase->data.entry->GetPatternAt(at) : nullptr;
        if (pattern == nullptr || pattern->transCount < 2 || pattern->origin.kind != 1)
            continue;
        phrase->headPos = JDTransPos{at.pattern, 2};
        ASSERT_EQ(LearnTranslation(set->SourceStore(), set, *phrase), 1);
        headword = phrase->data.entry->headword;
        JDEntry::HeadwordToText(*phrase->data.entry, phrase->data.entry->conjType, phrase->data.entry->kform, written);
        break;
    }
    ASSERT_FALSE(headword.empty()) << "no phrase of the sentence has two translations";
    const auto position = [&headword]() {
        for (PhraseNode* phrase : SelectedPhrases())
            if (phrase->data.entry != nullptr && phrase->data.entry->headword == headword)
                return HeadPosition(*phrase);
        return JDTransPos{};
    };
    ASSERT_GE(Translate(sentence), 0);
    const JDTransPos learned = position();
    EXPECT_GT(learned.trans, 2) << "the spare slot after the pattern's own translations";
    // The dictionary display lists the choice on top, under the learning dictionary's heading.
    const auto browse = [&written]() {
        std::vector<char> out(65536);
        int size = static_cast<int>(out.size());
        EXPECT_EQ(eg_browse_dict(written.c_str(), &size, out.data()), EG_OK) << Utf8(written);
        return std::string(out.data());
    };
    const std::string learnedSection = Sjis("《学習辞書》") + "\n";
    const std::string listing = browse();
    EXPECT_EQ(listing.rfind(learnedSection + written + Sjis("【"), 0), 0u) << Utf8(listing);
    for (PhraseNode* phrase : SelectedPhrases()) {
        if (phrase->data.entry == nullptr || phrase->data.entry->headword != headword)
            continue;
        std::string chosen;
        phrase->data.entry->GetPatternAt(HeadPosition(*phrase))->trans[1].GetText(chosen);
        const std::size_t next = listing.find(Sjis("《"), learnedSection.size());
        EXPECT_NE(listing.substr(0, next).find("\r\n  1. " + chosen), std::string::npos)
            << chosen << " in " << Utf8(listing);
    }
    for (PhraseNode* phrase : SelectedPhrases()) {
        if (phrase->data.entry != nullptr && phrase->data.entry->headword == headword) {
            EXPECT_EQ(ForgetTranslation(set->SourceStore(), *phrase), 0);
        }
    }
    ASSERT_GE(Translate(sentence), 0);
    EXPECT_EQ(position().trans, 1);
    EXPECT_NE(browse().rfind(learnedSection, 0), 0u) << "a forgotten choice is not listed";
    set->SourceStore()->Close();
}

namespace {

// Whole sentences through eg_translate_one: the verb's frame gives the clause its subject and
// object, and a conjunctive particle the word that joins its clause.
TEST_F(EngineData, ClausesTakeTheirSubjectsObjectsAndConnectors)
{
    struct Case {
        const char* sentence;
        const char* english;              // the whole translation; null: the words below
        std::vector<const char*> words;  // for a sentence not translated right yet, each in the lower-cased English
    };
    const Case cases[] = {
        {"私は本を読んだ。", "I read a book.", {}},
        {"私は本を読みます。", "I read a book.", {}},
        // The clause of ので is still placed wrong ("I was to because rain descended house.").
        {"雨が降ったので家にいた。", nullptr, {"because"}},
        {"食べて寝た。", "I ate and slept.", {}},
        {"FreeBSD のカーネルについて作業しています。", nullptr, {"about the freebsd kernel"}},
        {"猫が走る。", "A cat runs.", {}},
        // A noun that ends in the copula makes a clause with its topic as the subject.
        {"猫は動物でした。", "The cat was an animal.", {}},
        {"Debian はオペレーティングシステムです。", nullptr, {"debian is an operating"}},
        {"Debian GNU/Linux は独特のディストリビューションです。", nullptr, {"debian gnu/linux is a"}},
        // Case particles give their prepositions.
        {"東京へ行きました。", "I went to Tokyo.", {}},
        {"公園で遊んだ。", "I played in a park.", {}},
        {"駅まで歩いた。", nullptr, {"until the"}},
        // 降って is the verb, not EDICT's rare conjunction "humbly".
        {"雨が降っています。", nullptr, {"rain falls"}},
        // A verb's て form and いる or ください after it make one verb group.
        {"私はパッケージを使っています。", "I use a package.", {}},
        {"このページを見てください。", "See this page.", {}},
        // A "be" gloss agrees with its subject; a determiner takes no article beside it.
        {"この文書は役に立ちます。", "This document is helpful.", {}},
        // これ is the pronoun "this", with no article and no "as for".
        {"これは本です。", "This is a book.", {}},
        // では before ありません is the copula's, not the place "in".
        {"これは私の本ではありません。", "This is not my book.", {}},
        // しかし is the common conjunction, not an uncommon noun read through its kanji's reading.
        {"しかし、これは本です。", "However, this is a book.", {}},
        // 彼 is the pronoun its kanji spell, not the kana-written あれ "that".
        {"彼は本を読んだ。", "He read a book.", {}},
        // A passive with no subject says "it", not the supplied "I".
        {"リリースされます。", "It is released.", {}},
        // A passive promotes its object and says its agent with "by".
        {"パッケージがインストールされた。", "A package was installed.", {}},
        // "one's" in a gloss is the subject's possessive.
        {"血迷った。", "I lost my mind.", {}},
        // A verb of several words inflects its verb, not its last word.
        {"気を失った。", "I lost consciousness.", {}},
        {"諦めた。", "I gave up.", {}},
        // An adjective says "be" as a predicate and stands alone before its noun.
        {"この部屋は広い。", "This room is spacious.", {}},
        {"この部屋は静かです。", "This room is quiet.", {}},
        {"広い部屋", "Spacious room", {}},
        {"彼女は広い部屋を見た。", "She saw a spacious room.", {}},
        {"この山は高かった。", nullptr, {"was high."}},
        {"天気が良いので散歩した。", nullptr, {"because weather was good"}},
        // In its adverbial form it modifies the verb alone, with no supplied "it is".
        {"メーリングリストを強く奨励します。", nullptr, {"mailing list strong"}},
    };
    for (const Case& c : cases) {
        char output[1024];
        EXPECT_EQ(eg_translate_one(0, Sjis(c.sentence).c_str(), nullptr, sizeof output, output, nullptr, nullptr), 0) << c.sentence;
        std::string text = output;
        if (c.english != nullptr) {
            EXPECT_EQ(Utf8(text), c.english) << c.sentence;
            continue;
        }
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::tolower(ch); });
        for (const char* word : c.words)
            EXPECT_NE(text.find(word), std::string::npos) << word << " in " << Utf8(text) << " of " << c.sentence;
        // None of these is a complement clause: a plain sentence before its full stop is no "that" clause.
        EXPECT_NE(text.rfind("that ", 0), 0u) << Utf8(text) << " of " << c.sentence;
    }
}

}  // namespace
