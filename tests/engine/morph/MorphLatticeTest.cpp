#include "dict/JDMemory.h"
#include "dict/JDToken.h"
#include "entry/JDEntry.h"
#include "morph/MorphLattice.h"
#include "morph/MorphNumerals.h"
#include "morph/MorphUnknownEntries.h"
#include "text/SJISText.h"

#include "MorphTestData.h"
#include "ReadOnlyDictionary.h"
#include "Sjis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using LatticeTest = MorphDataTest;

std::unique_ptr<MorphCandidate> Word(std::int32_t start, const std::string& utf8, std::int32_t category,
                                     std::int32_t kou = 0)
{
    auto entry = std::make_unique<JDEntry>();
    entry->headword = Sjis(utf8);
    entry->classCode = category;
    entry->kou = kou;
    const std::string surface = Sjis(utf8);
    return std::make_unique<MorphCandidate>(start, static_cast<std::int32_t>(SJISLength(surface)), surface,
                                            MorphClassCode{category, 0, 0}, JDEntryChain(entry.release()), nullptr,
                                            nullptr, 0u, 0);
}

// Puts the given word cost rules in force, in place of any loaded before, through a table file at path.
bool LoadWordCostRulesOf(const std::string& path, std::initializer_list<const char*> rules)
{
    FreeWordCostRules();
    std::vector<std::string> rows;
    for (const char* rule : rules)
        rows.push_back(Sjis(rule));
    MtbWriter writer;
    MtbFile file;
    return writer.AddTable("MorphWordCostRule", rows) && writer.WriteText(path) && file.Open(path) &&
           LoadWordCostRules(file);
}

std::shared_ptr<NumeralRecord> NumeralRecordOf(const char* text)
{
    auto record = std::make_shared<NumeralRecord>();
    record->text = text;
    record->category = 0x10;
    record->symbol = 20000;
    record->zen = 1;
    record->kou = 9;
    return record;
}

std::unique_ptr<MorphCandidate> Numeral(std::int32_t start, const std::string& utf8,
                                        std::shared_ptr<const NumeralRecord> record)
{
    const std::string surface = Sjis(utf8);
    return std::make_unique<MorphCandidate>(start, static_cast<std::int32_t>(SJISLength(surface)), surface,
                                            MorphClassCode{0x10, 0, 0}, JDEntryChain(), std::move(record), nullptr,
                                            0u, 0);
}

std::unique_ptr<MorphCandidate> Numeral(std::int32_t start, const std::string& utf8, const char* text)
{
    return Numeral(start, utf8, NumeralRecordOf(text));
}

// A candidate's numeral record, then the renderings that joined it.
std::vector<const NumeralRecord*> Records(const MorphCandidate& candidate)
{
    std::vector<const NumeralRecord*> records;
    if (candidate.numeral) {
        records.push_back(candidate.numeral.get());
        for (const NumeralRecordPtr& joined : candidate.joinedNumerals)
            records.push_back(joined.get());
    }
    return records;
}

int ChainLength(const JDEntry* entry)
{
    int n = 0;
    for (; entry != nullptr; entry = entry->next)
        ++n;
    return n;
}

// What a lattice holds, position by position: flags, every candidate and the attached words.
std::string Describe(MorphLattice& lattice)
{
    std::string out;
    for (std::int32_t start = 0; start < lattice.Size(); ++start) {
        out += "@" + std::to_string(start) + "<" + std::to_string(lattice.LongestCell(start)) + ">";
        out += std::string(lattice.IsSpace(start) ? "s" : "") + (lattice.IsCovered(start) ? "c" : "") +
               (lattice.IsHardBoundary(start) ? "h" : "") + (lattice.IsNoStart(start) ? "n" : "");
        for (std::int32_t length = 1; length <= lattice.Size(); ++length) {
            for (const MorphCandidate* c : lattice.Cell(start, length)) {
                const JDEntryChain chain(c->CloneEntries());
                out += " " + std::to_string(length) + ":" + std::string(c->surface) + "/" +
                       std::to_string(c->classCode.category) + "." + std::to_string(c->classCode.sub) + "." +
                       std::to_string(c->classCode.third) + "/" +
                       std::to_string(c->flags) + "/" + std::to_string(c->wordCost) + "/" +
                       (c->numeral ? c->numeral->text : "-");
                for (const JDEntry* e = chain.get(); e != nullptr; e = e->next)
                    out += "/" + e->headword + "#" + std::to_string(e->origin.number);
            }
        }
        for (const auto& [length, entry] : lattice.Attached(start))
            out += " +" + std::to_string(length) + ":" + (entry ? entry->headword : "-");
    }
    return out;
}

// Positions are the text's characters: two bytes at a lead byte that a byte other than NUL follows,
// one byte otherwise. A two-byte character after blanks that follow a two-byte character other than
// a closing quotation mark is covered (penalised instead when blanks are ignored or when it is
// hiragana, the particle of the phrase before the blanks).
TEST(LatticeText, PositionsBlanksAndCoveredCharacters)
{
    struct Case {
        std::string text;
        bool ignoreSpace;
        std::vector<std::uint32_t> offsets;
        std::string spaces;  // per position: s a blank, c covered, p penalised, . none of them
    };
    const std::vector<Case> cases = {
        {Sjis("本 棚"), false, {0, 2, 3}, ".sc"},
        {Sjis("本\u3000\t棚"), false, {0, 2, 4, 5}, ".ssc"},
        {Sjis("本 棚"), true, {0, 2, 3}, ".sp"},
        {Sjis("a 棚"), false, {0, 1, 2}, ".s."},
        {Sjis("本 a棚"), false, {0, 2, 3, 4}, ".s.."},
        // A blank after a closing quotation mark is spacing: the particle after it is not covered.
        {Sjis("」 を"), false, {0, 2, 3}, ".s."},
        {Sjis("』　を"), false, {0, 2, 4}, ".s."},
        {Sjis("） を"), false, {0, 2, 3}, ".sp"},
        {Sjis("寄付 を見て"), false, {0, 2, 4, 5, 7, 9}, "..sp.."},
        {Sjis("） 表"), false, {0, 2, 3}, ".sc"},
        {"\x96\x7B\x81", false, {0, 2}, ".."},            // a lead byte the text ends on
        {std::string("\x81\0\x81\x40", 4), false, {0, 1, 2}, "..s"},  // a lead byte before NUL
        {"", false, {0}, "s"},                                // an empty text is one blank
    };
    for (const Case& c : cases) {
        MorphLattice lattice;
        lattice.ignoreSpace = c.ignoreSpace;
        lattice.SetText(c.text);
        ASSERT_EQ(lattice.Size(), static_cast<std::int32_t>(c.offsets.size())) << c.text;
        for (std::int32_t i = 0; i < lattice.Size(); ++i) {
            EXPECT_EQ(lattice.ByteOffset(i), c.offsets[static_cast<std::size_t>(i)]) << c.text << " at " << i;
            const char flag = c.spaces[static_cast<std::size_t>(i)];
            EXPECT_EQ(lattice.IsSpace(i), flag == 's') << c.text << " at " << i;
            EXPECT_EQ(lattice.IsCovered(i), flag == 'c') << c.text << " at " << i;
            EXPECT_EQ(lattice.IsPenalised(i), flag == 'p') << c.text << " at " << i;
        }
        EXPECT_EQ(lattice.ByteOffset(lattice.Size()), lattice.Text().size()) << c.text;
    }
}

// A text starts without the candidates of the texts before it, also where a shorter one came between.
TEST(LatticeText, ATextHoldsNoCandidateOfAnEarlierOne)
{
    MorphLattice lattice;
    lattice.SetText(Sjis("本棚の本棚"));
    ASSERT_EQ(lattice.AddCandidate(4, 1, Word(4, "棚", 16)), 1);
    lattice.SetText(Sjis("本"));
    EXPECT_EQ(lattice.LongestCell(0), 0);
    lattice.SetText(Sjis("本棚の本棚"));
    for (std::int32_t start = 0; start < lattice.Size(); ++start)
        EXPECT_EQ(lattice.LongestCell(start), 0) << start;
}

TEST_F(LatticeTest, CandidatesAtTheStartBlanksMergedEntriesAndWholeTexts)
{
    MorphLattice& lattice = m_morph.Lattice();
    lattice.SetText(Sjis("本 棚１２"));  // 本, a blank, 棚, １, ２

    // No word that is not a content word begins the sentence.
    EXPECT_EQ(lattice.AddCandidate(0, 1, Word(0, "本", 0x501)), 0);
    EXPECT_EQ(lattice.AddCandidate(2, 1, Word(2, "棚", 0x101)), 1);

    // A word followed by a blank covers it; its surface stays and it loses the kanji-junction cost.
    EXPECT_EQ(lattice.AddCandidate(0, 1, Word(0, "本", 16)), 1);
    EXPECT_TRUE(lattice.Cell(0, 1).empty());
    ASSERT_EQ(lattice.Cell(0, 2).size(), 1u);
    EXPECT_EQ(lattice.Cell(0, 2).front()->length, 2);
    EXPECT_EQ(lattice.Cell(0, 2).front()->surface, Sjis("本"));
    EXPECT_NE(lattice.Cell(0, 2).front()->flags & kMorphAbsorbedBlanks, 0u);

    // Two entries of one word that connect alike make one candidate with both; another KOU code
    // makes a candidate of its own.
    EXPECT_EQ(lattice.AddCandidate(2, 1, Word(2, "棚", 16)), 1);
    EXPECT_EQ(lattice.AddCandidate(2, 1, Word(2, "棚", 16)), 0);
    EXPECT_EQ(lattice.AddCandidate(2, 1, Word(2, "棚", 16, 9)), 1);
    ASSERT_EQ(lattice.Cell(2, 1).size(), 3u);  // the particle, the merged noun, the other noun
    std::unique_ptr<JDEntry> merged(lattice.Cell(2, 1)[1]->CloneEntries());
    EXPECT_EQ(ChainLength(merged.get()), 2);
    JDEntry::DeleteChain(merged.release());

    // The same expression twice stays one candidate; another rendering of it joins its chain.
    EXPECT_EQ(lattice.AddCandidate(3, 2, Numeral(3, "１２", "12")), 1);
    EXPECT_EQ(lattice.AddCandidate(3, 2, Numeral(3, "１２", "12")), 0);
    EXPECT_EQ(lattice.AddCandidate(3, 2, Numeral(3, "１２", "twelve")), 0);
    ASSERT_EQ(lattice.Cell(3, 2).size(), 1u);
    const MorphCandidate& twelve = *lattice.Cell(3, 2).front();
    EXPECT_EQ(twelve.numeral->text, "12");
    ASSERT_EQ(twelve.joinedNumerals.size(), 1u);
    EXPECT_EQ(twelve.joinedNumerals.front()->text, "twelve");

    // Candidates share the record of a kept grammar result placed at several positions: a rendering
    // that joins one of them joins that candidate alone, and the record stays as it was.
    const std::shared_ptr<const NumeralRecord> one = NumeralRecordOf("1");
    EXPECT_EQ(lattice.AddCandidate(3, 1, Numeral(3, "１", one)), 1);
    EXPECT_EQ(lattice.AddCandidate(4, 1, Numeral(4, "２", one)), 1);
    EXPECT_EQ(lattice.AddCandidate(3, 1, Numeral(3, "１", "one")), 0);
    ASSERT_EQ(lattice.Cell(3, 1).size(), 1u);
    ASSERT_EQ(lattice.Cell(3, 1).front()->joinedNumerals.size(), 1u);
    ASSERT_EQ(lattice.Cell(4, 1).size(), 1u);
    EXPECT_TRUE(lattice.Cell(4, 1).front()->joinedNumerals.empty());
    EXPECT_EQ(one->text, "1");

    // When the text must be split, no word covers all of it.
    MorphMustSplit = true;
    EXPECT_EQ(lattice.AddCandidate(0, 5, Word(0, "本", 16)), 0);
    EXPECT_EQ(lattice.AddCandidate(0, 4, Word(0, "本", 16)), 1);
    MorphMustSplit = false;

    // A case particle may begin the text: it belongs to a phrase that stood on a line before. Not while
    // the analyzer reads the text without such particles.
    lattice.SetText(Sjis("を本"));
    EXPECT_EQ(lattice.AddCandidate(0, 1, Word(0, "を", 0x102)), 1);
    EXPECT_EQ(lattice.AddCandidate(0, 1, Word(0, "を", 0x501)), 0);
    lattice.lineStartParticles = false;
    lattice.SetText(Sjis("を本"));
    EXPECT_EQ(lattice.AddCandidate(0, 1, Word(0, "を", 0x102)), 0);
    lattice.lineStartParticles = true;
    lattice.Clear();
}

TEST_F(LatticeTest, AOneByteFullStopIsTheFullWidthOnesPunctuation)
{
    MorphLattice& lattice = m_morph.Lattice();
    lattice.SetText(Sjis("本."));
    lattice.BuildLattice(m_set);
    const MorphLattice::CandidateList& cell = lattice.Cell(1, 1);
    ASSERT_EQ(cell.size(), 1u);
    const MorphCandidate& stop = *cell.front();
    EXPECT_EQ(stop.classCode.category, 224);
    EXPECT_EQ(stop.classCode.third, 2u);
    ASSERT_NE(stop.entries, nullptr);
    EXPECT_EQ(stop.entries->kou, 1);
    EXPECT_EQ(stop.surface, ".");
    lattice.Clear();

    // Other marks of both widths; letters, a character of the marks' row without a code and a lead byte
    // the text ends on are none.
    struct Case {
        std::string text;
        std::uint32_t code;  // 0: no punctuation candidate
    };
    for (const Case& c : {Case{Sjis("本。"), 1}, Case{Sjis("本「"), 16}, Case{Sjis("本、"), 0}, Case{"\x96\x7B;", 6},
                          Case{"\x96\x7B" "a", 0}, Case{Sjis("本ａ"), 0}, Case{"\x96\x7B\x81", 0}}) {
        lattice.SetText(c.text);
        lattice.BuildLattice(m_set);
        const MorphLattice::CandidateList& mark = lattice.Cell(1, 1);
        if (c.code == 0) {
            EXPECT_TRUE(mark.empty()) << c.text;
        } else {
            ASSERT_EQ(mark.size(), 1u) << c.text;
            EXPECT_EQ(mark.front()->classCode.category, 224);
            EXPECT_EQ(mark.front()->classCode.third, c.code) << c.text;
            EXPECT_EQ(mark.front()->surface, c.text.substr(2));
        }
        lattice.Clear();
    }
}

// A dictionary word followed by blanks covers them; the same word at the next position gets a cell of
// its own, and so does every text after it.
TEST_F(LatticeTest, DictionaryWordsTakeTheirOwnPositionsCellAndTheBlanksAfterThem)
{
    MorphLattice& lattice = m_morph.Lattice();
    for (const auto& [text, blanks] : {std::pair{"本 本本", 1}, std::pair{"本\u3000\u3000本本", 2}}) {
        lattice.SetText(Sjis(text));
        lattice.BuildLattice(m_set);
        EXPECT_TRUE(lattice.Cell(0, 1).empty()) << text;
        const MorphLattice::CandidateList& first = lattice.Cell(0, 1 + blanks);
        ASSERT_EQ(first.size(), 1u) << text;
        EXPECT_EQ(first.front()->surface, Sjis("本"));
        EXPECT_NE(first.front()->flags & kMorphAbsorbedBlanks, 0u);
        for (const std::int32_t at : {1 + blanks, 2 + blanks}) {
            const MorphLattice::CandidateList& next = lattice.Cell(at, 1);
            ASSERT_EQ(next.size(), 1u) << text << " at " << at;
            EXPECT_EQ(next.front()->start, at);
            EXPECT_EQ(next.front()->length, 1);
            EXPECT_EQ(next.front()->flags & kMorphAbsorbedBlanks, 0u);
        }
        EXPECT_TRUE(lattice.Cell(1 + blanks, 2).empty()) << text;
        lattice.Clear();
    }
}

// The category words a look-up finds are attached to their position without a copy of their entry:
// they stay readable while the lattice holds the sentence, also when another sentence's look-ups
// came and went in between.
TEST_F(LatticeTest, AttachedCategoryWordsStayReadableWhileTheSentenceIsHeld)
{
    MorphLattice& lattice = m_morph.Lattice();
    for (const char* text : {"田中太郎", "本田中", "田中太郎"}) {
        lattice.SetText(Sjis(text));
        lattice.BuildLattice(m_set);
        const std::int32_t at = std::string(text) == "本田中" ? 1 : 0;
        const auto& attached = lattice.Attached(at);
        ASSERT_EQ(attached.size(), 1u) << text;
        EXPECT_EQ(attached.front().first, 2);
        ASSERT_NE(attached.front().second, nullptr);
        ASSERT_NE(attached.front().second->catInfo, nullptr);
        EXPECT_EQ(attached.front().second->catInfo->eword, "Tanaka");
        if (at == 0) {
            const auto& given = lattice.Attached(2);
            ASSERT_EQ(given.size(), 1u);
            EXPECT_EQ(given.front().second->catInfo->eword, "Taro");
        }
    }
    lattice.Clear();
}

// The expression candidates of a text (UTF-8) as the lattice makes them: cell, records with their
// flags and cost, or the words of the expression with its start.
std::string DescribeExpressions(MorphLattice& lattice, JDDictSet& set, const std::string& utf8, bool ignoreSpace)
{
    lattice.ignoreSpace = ignoreSpace;
    lattice.SetText(Sjis(utf8));
    lattice.BuildLattice(set);
    std::string out;
    for (std::int32_t start = 0; start < lattice.Size(); ++start)
        for (std::int32_t length = 1; length <= lattice.LongestCell(start); ++length)
            for (const MorphCandidate* c : lattice.Cell(start, length)) {
                if (!c->numeral && !c->expression)
                    continue;
                out += " " + std::to_string(start) + "+" + std::to_string(length) + ":";
                for (const NumeralRecord* r : Records(*c))
                    out += r->text + "/" + std::to_string(r->flags) + "/" + std::to_string(c->wordCost) + ";";
                if (c->expression) {
                    out += "@" + std::to_string(c->expression->start);
                    for (const MorphExprElement& element : c->expression->elements) {
                        std::string english;
                        const JDEntry& entry = *element.entry;
                        if (!entry.patterns.empty() && !entry.patterns.front().trans.empty())
                            entry.patterns.front().trans.front().GetText(english);
                        out += " " + entry.headword + "=" + std::to_string(element.length) + "'" + english + "'";
                    }
                }
            }
    lattice.Clear();
    lattice.ignoreSpace = false;
    return out;
}

// Making the word templates anew drops whatever expression results were kept.
void DropKeptExpressions(JDDictSet& set)
{
    FreeUnknownWordEntries();
    ASSERT_TRUE(CompileUnknownWordEntries(set));
}

// What the grammar finds at a position is kept for later windows that begin alike: a window that
// goes on otherwise, ends sooner, stands at another position or offers the grammar other words (a
// name found across a blank only when blanks are ignored) has the expression candidates it has
// when nothing was kept.
TEST_F(LatticeTest, ExpressionCandidatesAreThoseOfTheTextAlone)
{
    MorphLattice& lattice = m_morph.Lattice();
    struct Case {
        std::string text;
        bool ignoreSpace;
    };
    const std::vector<Case> cases = {
        {"２０２０", false},     {"２０２０年", false},  {"２０２０年に本", false}, {"２０２", false},
        {"田中太郎", false},     {"本田中太郎", false},  {"田中", false},           {"田 中太郎", true},
        {"田 中太郎", false},    {"田中本", false},      {"本２０２０年", false},
    };
    std::vector<std::string> alone;
    for (const Case& c : cases) {
        DropKeptExpressions(m_set);
        alone.push_back(DescribeExpressions(lattice, m_set, c.text, c.ignoreSpace));
    }
    EXPECT_NE(alone[0], alone[1]);
    EXPECT_NE(alone[7], alone[8]);
    for (const bool backwards : {false, true})
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const std::size_t k = backwards ? cases.size() - 1 - i : i;
            EXPECT_EQ(DescribeExpressions(lattice, m_set, cases[k].text, cases[k].ignoreSpace), alone[k])
                << cases[k].text << (cases[k].ignoreSpace ? " (blanks ignored)" : "");
        }
}

// The store of kept results grows with the windows it has seen: texts seen before it grew find what
// they found then. Hundreds of distinct numbers make thousands of kept characters.
TEST_F(LatticeTest, ExpressionCandidatesSurviveTheKeptStoreGrowing)
{
    MorphLattice& lattice = m_morph.Lattice();
    DropKeptExpressions(m_set);
    auto wideNumber = [](int n) {
        std::string out;
        for (const char digit : std::to_string(n))
            out += "\xEF\xBC" + std::string(1, static_cast<char>(0x90 + (digit - '0')));
        return out;
    };
    std::vector<std::string> texts;
    for (int i = 1; i <= 400; ++i)
        texts.push_back(wideNumber(i * 7919) + (i % 2 == 0 ? "年" : "本"));
    std::vector<std::string> first;
    for (const std::string& text : texts)
        first.push_back(DescribeExpressions(lattice, m_set, text, false));
    EXPECT_NE(first[0], first[1]);
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(DescribeExpressions(lattice, m_set, texts[i], false), first[i]) << texts[i];
}

// The words a kept result was offered are told apart by all the grammar reads of them: where a name
// word of the same text comes back as another English word or in another category, the expression
// candidates are those of the text alone.
TEST_F(LatticeTest, ExpressionCandidatesFollowTheNameWordsOffered)
{
    ASSERT_TRUE(m_set.AddMemoryDict("", "0A"));
    JDMemory& memory = m_set.GetMemoryDict();
    auto id = [](const char* name) { return jdcode_lookup(name, true)->code->id; };
    auto nameWord = [&](const char* category, const std::string& english) {
        memory.Clear();
        auto record = std::make_unique<JDRecord>(&memory.CodeTable());
        record->SetKey(Sjis("鈴木").c_str());
        record->classIndex = static_cast<std::uint8_t>(memory.CodeTable().GetLocalIndex(id("N")));
        std::vector<std::uint8_t> body;
        memory.CodeTable().EncodeCode(id(category), body);
        memory.CodeTable().EncodeCode(id("HUM"), body);
        memory.CodeTable().EncodeCode(id("EWORD"), body);
        JDEncodeString(english, body);
        record->SetBody(body);
        return memory.AddRecord(std::move(record));
    };
    struct Case {
        const char* category;
        const char* english;
    };
    const std::vector<Case> cases = {{"CAT_SEI", "Suzuki"}, {"CAT_SEI", "Suzuky"}, {"CAT_MEI", "Suzuki"}};
    MorphLattice& lattice = m_morph.Lattice();
    std::vector<std::string> alone;
    for (const Case& c : cases) {
        ASSERT_TRUE(nameWord(c.category, c.english));
        DropKeptExpressions(m_set);
        alone.push_back(DescribeExpressions(lattice, m_set, "鈴木太郎", false));
    }
    EXPECT_NE(alone[0], alone[1]);
    EXPECT_NE(alone[0], alone[2]);
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < cases.size(); ++i) {
            ASSERT_TRUE(nameWord(cases[i].category, cases[i].english));
            EXPECT_EQ(DescribeExpressions(lattice, m_set, "鈴木太郎", false), alone[i])
                << cases[i].category << " " << cases[i].english << " round " << round;
        }
}

// Nothing kept in one target mode serves another: 数十 is "dozens of" in English, a number with an
// unknown digit in the Chinese mode.
TEST_F(LatticeTest, ExpressionCandidatesFollowTheTargetMode)
{
    MorphLattice& lattice = m_morph.Lattice();
    DropKeptExpressions(m_set);
    SetJCMode(1);
    const std::string chinese = DescribeExpressions(lattice, m_set, "数十本", false);
    SetJCMode(0);
    const std::string plain = DescribeExpressions(lattice, m_set, "数十本", false);
    SetJCMode(1);
    EXPECT_EQ(DescribeExpressions(lattice, m_set, "数十本", false), chinese);
    SetJCMode(0);
    EXPECT_NE(plain, chinese);
    EXPECT_EQ(DescribeExpressions(lattice, m_set, "数十本", false), plain);
}

// Every field of the numeral records of a text's candidates (UTF-8), record by record.
std::string DescribeRecords(MorphLattice& lattice, JDDictSet& set, const std::string& utf8)
{
    auto text = [](const std::optional<std::string>& t) { return t ? "'" + *t + "'" : std::string("none"); };
    auto list = [](const auto& values) {
        std::string out = "[";
        for (const auto v : values)
            out += std::to_string(v) + ",";
        return out + "]";
    };
    lattice.SetText(Sjis(utf8));
    lattice.BuildLattice(set);
    std::string out;
    for (std::int32_t start = 0; start < lattice.Size(); ++start)
        for (std::int32_t length = 1; length <= lattice.LongestCell(start); ++length)
            for (const MorphCandidate* c : lattice.Cell(start, length))
                for (const NumeralRecord* r : Records(*c))
                    out += std::to_string(start) + "+" + std::to_string(length) + ": " + r->text + " " +
                           text(r->withNi) + " " + text(r->withDe) + " " + text(r->withNo) + " " +
                           text(r->inflections) + " " + text(r->inflections2) + " " + list(r->categoryList) +
                           list(r->ginfo) + list(r->rinfo) + " " + r->core + " " +
                           list(std::vector<std::int32_t>{r->category, r->symbol, r->templateKind, r->semantic,
                                                          r->flags, r->number, r->count, r->gender, r->zen, r->kou,
                                                          r->costMarks, r->dpos, r->sublang}) +
                           "\n";
    lattice.Clear();
    return out;
}

// The candidates of a text are made again for later texts: an expression candidate made in the
// room of one holds nothing of its records, nor the renderings that had joined it.
TEST_F(LatticeTest, ExpressionRecordsHoldNothingOfEarlierTexts)
{
    const std::string text = "２０２０年に本";
    MorphLattice fresh;
    const std::string alone = DescribeRecords(fresh, m_set, text);
    ASSERT_NE(alone, "");

    MorphLattice& used = m_morph.Lattice();
    used.SetText(Sjis("本棚の１２"));
    for (const char* rendering : {"12", "twelve"}) {
        std::shared_ptr<NumeralRecord> stale = NumeralRecordOf(rendering);
        NumeralRecord& record = *stale;
        for (std::optional<std::string>* field : {&record.withNi, &record.withDe, &record.withNo,
                                                  &record.inflections, &record.inflections2})
            *field = "stale text that outgrows a short string";
        record.categoryList.assign(9, 7);
        record.ginfo.assign(9, 7);
        record.rinfo.assign(9, 7);
        record.core = "stale core that outgrows a short string";
        record.templateKind = record.semantic = record.flags = record.number = record.count = 7;
        record.gender = record.costMarks = record.dpos = record.sublang = 7;
        used.AddCandidate(3, 2, Numeral(3, "１２", std::move(stale)));
    }
    ASSERT_EQ(used.Cell(3, 2).front()->joinedNumerals.size(), 1u);
    used.Clear();
    EXPECT_EQ(DescribeRecords(used, m_set, text), alone);
}

// The lattice makes new candidates out of dropped ones: a candidate made anew carries nothing of
// what it was, and measures its surface as a fresh one does.
TEST_F(LatticeTest, ACandidateMadeAnewEqualsAFreshOne)
{
    std::unique_ptr<MorphCandidate> used = Numeral(3, "１２３４５６７８９", "123456789");
    used->expression = std::make_shared<MorphExprParts>();
    used->merged.push_back(nullptr);
    used->flags |= kMorphGuessed;

    const std::string surface = Sjis("本a") + "\x81";  // a lead byte at the end stands alone
    JDEntry entry;
    entry.classCode = 0x101;
    entry.wordCost = 2;
    const MorphCandidate fresh(1, 3, surface, MorphClassCode{224, 5, 0}, BorrowEntry(entry), nullptr, nullptr,
                               kMorphPunctuation, 4);
    used->Reset(1, 3, surface, MorphClassCode{224, 5, 0}, BorrowEntry(entry), nullptr, nullptr, kMorphPunctuation, 4);

    EXPECT_EQ(used->start, fresh.start);
    EXPECT_EQ(used->length, fresh.length);
    EXPECT_EQ(used->surface, fresh.surface);
    EXPECT_EQ(used->classCode.category, 224);
    EXPECT_EQ(used->classCode.sub, 0);
    EXPECT_EQ(used->classCode.third, 5u);
    EXPECT_EQ(used->flags, fresh.flags);
    EXPECT_EQ(used->wordCost, fresh.wordCost);
    EXPECT_EQ(used->entries.get(), &entry);
    EXPECT_TRUE(used->merged.empty());
    EXPECT_EQ(used->numeral, nullptr);
    EXPECT_EQ(used->sequence, nullptr);
    EXPECT_EQ(used->expression, nullptr);
    EXPECT_EQ(used->SurfaceLength(), 3);
    EXPECT_EQ(fresh.SurfaceLength(), static_cast<std::int32_t>(SJISLength(surface)));
    EXPECT_EQ(used->LastCharStart(), 3u);
    EXPECT_EQ(fresh.LastCharStart(), 3u);
    // The lone lead byte at the end is neither a letter nor a kanji.
    EXPECT_EQ(used->SurfaceTraits(), kMorphFirstKanji);
    EXPECT_EQ(fresh.SurfaceTraits(), kMorphFirstKanji);

    // A word that borrows one entry is made anew from its stored class code and the entry's flags.
    JDEntry marked;
    marked.classCode = 16;
    marked.wordCost = 1;
    marked.dpos = 0x40000;  // never follows another word
    marked.patterns.emplace_back().jspec = 1000;  // closes a merged chain
    const std::string word = Sjis("本");
    const MorphCandidate plain(2, 1, word, MorphClassCode{16, 0, 0x10000}, BorrowEntry(marked), nullptr, nullptr,
                               kMorphTolerant, 0);
    used->Reset(1, 3, surface, MorphClassCode{224, 5, 0}, JDEntryChain(new JDEntry(entry)), nullptr, nullptr, 0u, 4);
    used->merged.push_back(&entry);
    used->ResetBorrowed(2, 1, word, MorphClassCode{16, 0, 0x10000}, marked, kMorphTolerant,
                        MorphCandidate::EntryFlagsOf(marked));
    EXPECT_EQ(used->start, 2);
    EXPECT_EQ(used->length, 1);
    EXPECT_EQ(used->surface, word);
    EXPECT_EQ(used->classCode.third, 0x10000u);
    EXPECT_EQ(used->flags, plain.flags);
    EXPECT_NE(used->flags & kMorphNeverFollows, 0u);
    EXPECT_EQ(used->wordCost, plain.wordCost);
    EXPECT_EQ(used->entries.get(), &marked);
    EXPECT_TRUE(IsBorrowedChain(used->entries));
    EXPECT_TRUE(used->merged.empty());
    EXPECT_TRUE(used->FirstEntryMarked(kMorphMarkClosesChain));
    EXPECT_EQ(used->SurfaceLength(), 1);
    EXPECT_EQ(used->LastCharStart(), 0u);
    EXPECT_EQ(used->SurfaceTraits(), kMorphFirstKanji | kMorphLastKanji);

    // A copy of a kept word reads as the word it was taken of, whatever the candidate held before:
    // the records it held are gone.
    MorphCandidate::BorrowedForm form;
    ASSERT_TRUE(used->BorrowedFormOf(form));
    used->Reset(0, 2, Sjis("ａb"), MorphClassCode{16, 0, 0}, BorrowEntry(entry), std::make_shared<NumeralRecord>(),
                std::make_unique<MorphWordSequence>(), 0u, 0);
    used->expression = std::make_shared<MorphExprParts>();
    EXPECT_EQ(used->SurfaceTraits(), kMorphFirstLetter | kMorphLastLetter);
    used->ResetCopy(form, 5, 1, word, {});
    EXPECT_EQ(used->start, 5);
    EXPECT_EQ(used->length, 1);
    EXPECT_EQ(used->surface, word);
    EXPECT_EQ(used->classCode.third, 0x10000u);
    EXPECT_EQ(used->flags, plain.flags);
    EXPECT_EQ(used->wordCost, plain.wordCost);
    EXPECT_EQ(used->entries.get(), &marked);
    EXPECT_TRUE(IsBorrowedChain(used->entries));
    EXPECT_EQ(used->numeral, nullptr);
    EXPECT_EQ(used->sequence, nullptr);
    EXPECT_EQ(used->expression, nullptr);
    EXPECT_TRUE(used->FirstEntryMarked(kMorphMarkClosesChain));
    EXPECT_EQ(used->SurfaceLength(), 1);
    EXPECT_EQ(used->SurfaceTraits(), kMorphFirstKanji | kMorphLastKanji);

    // A copy holds the merged entries it is given; a word merged into it later joins them in a list
    // of the copy's own and leaves the ones given alone.
    const JDEntry* const given[] = {&entry};
    used->ResetCopy(form, 5, 1, word, given);
    ASSERT_TRUE(MorphCandidate::MergeBorrowedInto(*used, form.classCode, form.flags, marked, 0));
    ASSERT_EQ(used->merged.size(), 2u);
    EXPECT_EQ(used->merged.data()[0], &entry);
    EXPECT_EQ(used->merged.data()[1], &marked);
    EXPECT_EQ(given[0], &entry);

    // A surface that is a piece of a longer text is read within its own bytes: here the lead byte it
    // ends with begins a kanji in the text.
    const std::string text = Sjis("本a") + "\x88\x9F";
    used->ResetBorrowed(1, 3, std::string_view(text).substr(0, 4), MorphClassCode{16, 0, 0}, marked, 0u,
                        MorphCandidate::EntryFlagsOf(marked));
    EXPECT_EQ(used->surface, text.substr(0, 4));
    EXPECT_EQ(used->SurfaceLength(), 3);
    EXPECT_EQ(used->LastCharStart(), 3u);
    EXPECT_EQ(used->SurfaceTraits(), kMorphFirstKanji);
}

// The lattice keeps its candidates, cells and position records from text to text: a lattice that
// held longer and shorter texts before holds for a text just what a fresh lattice holds for it.
TEST_F(LatticeTest, ALatticeUsedBeforeHoldsWhatAFreshOneHolds)
{
    MorphLattice& used = m_morph.Lattice();
    for (const char* text : {"本 本本本本本本本本。田中太郎", "本", "１２本。", "田中本\u3000本１２３"}) {
        MorphLattice fresh;
        fresh.SetText(Sjis(text));
        fresh.BuildLattice(m_set);
        used.SetText(Sjis(text));
        used.BuildLattice(m_set);
        EXPECT_EQ(Describe(used), Describe(fresh)) << text;
        // A word added by hand after the dictionary step merges or takes a place as in a fresh lattice.
        EXPECT_EQ(used.AddCandidate(0, 1, Word(0, "本", 16)), fresh.AddCandidate(0, 1, Word(0, "本", 16))) << text;
        EXPECT_EQ(used.AddCandidate(0, 1, Word(0, "本", 16, 9)), fresh.AddCandidate(0, 1, Word(0, "本", 16, 9)))
            << text;
        EXPECT_EQ(Describe(used), Describe(fresh)) << text;
        // Marks that later steps set stay with this text.
        used.SetHardBoundary(1);
        used.SetInsideAlnum(2);
        fresh.Clear();
    }
    used.Clear();
}

// Every candidate added from outside makes the lattice's pool of candidates larger, until the pool is
// cut back: across more candidates than it keeps, a used lattice still holds what a fresh one holds.
TEST_F(LatticeTest, ALatticeHoldsWhatAFreshOneHoldsPastTheCandidatesItKeeps)
{
    MorphLattice& used = m_morph.Lattice();
    for (int text = 0; text < 60; ++text) {
        MorphLattice fresh;
        for (MorphLattice* lattice : {&used, &fresh}) {
            lattice->SetText(Sjis("本本本本"));
            lattice->BuildLattice(m_set);
            // Words that differ in their connection code each take a place of their own.
            for (std::int32_t k = 0; k < 100; ++k)
                ASSERT_EQ(lattice->AddCandidate(k % 4, 1, Word(k % 4, "本", 16, 100 + k)), 1) << text << " " << k;
        }
        ASSERT_EQ(Describe(used), Describe(fresh)) << text;
    }
    used.Clear();
}

// A word whose entry is marked dropped leaves the lattice once the dictionary step has been over its
// position, whether the step found it or it was placed before; the words of other positions stay.
TEST_F(LatticeTest, WordsMarkedDroppedLeaveTheLattice)
{
    ASSERT_TRUE(m_set.AddMemoryDict("", "0A"));
    JDMemory& memory = m_set.GetMemoryDict();
    auto id = [](const char* name) { return jdcode_lookup(name, true)->code->id; };
    auto record = std::make_unique<JDRecord>(&memory.CodeTable());
    record->SetKey(Sjis("鞄").c_str());
    record->classIndex = static_cast<std::uint8_t>(memory.CodeTable().GetLocalIndex(id("N")));
    std::vector<std::uint8_t> body;
    memory.CodeTable().EncodeCode(id("pattern_no"), body);
    JDEncodeInt(1, body);
    memory.CodeTable().EncodeCode(id("pattern_begin"), body);
    memory.CodeTable().EncodeCode(id("JSPEC"), body);
    JDEncodeInt(1001, body);
    memory.CodeTable().EncodeCode(id("pattern_end"), body);
    record->SetBody(body);
    ASSERT_TRUE(memory.AddRecord(std::move(record)));

    MorphLattice& lattice = m_morph.Lattice();
    auto marked = [&lattice] {
        std::vector<std::int32_t> starts;
        for (std::int32_t start = 0; start < lattice.Size(); ++start)
            for (std::int32_t length = 1; length <= lattice.LongestCell(start); ++length)
                for (const MorphCandidate* c : lattice.Cell(start, length))
                    if (c->FirstEntryMarked(kMorphMarkDropped))
                        starts.push_back(start);
        return starts;
    };
    // Found by the dictionary step, as the first word of the text and after others.
    for (const char* text : {"鞄本", "本本鞄本"}) {
        lattice.SetText(Sjis(text));
        lattice.BuildLattice(m_set);
        EXPECT_TRUE(marked().empty()) << text;
        const std::int32_t last = lattice.Size() - 1;
        EXPECT_FALSE(lattice.Cell(last, 1).empty()) << text;
        lattice.Clear();
    }
    // Placed by hand before the dictionary step goes over its position.
    lattice.SetText(Sjis("本本"));
    auto entry = std::make_unique<JDEntry>();
    entry->classCode = 16;
    entry->patterns.emplace_back().jspec = 1001;
    ASSERT_EQ(lattice.AddCandidate(0, 1,
                                   std::make_unique<MorphCandidate>(0, 1, Sjis("本"), MorphClassCode{16, 0, 0},
                                                                    JDEntryChain(entry.release()), nullptr, nullptr,
                                                                    0u, 0)),
              1);
    ASSERT_EQ(marked(), std::vector<std::int32_t>{0});
    lattice.BuildLattice(m_set);
    EXPECT_TRUE(marked().empty());
    EXPECT_FALSE(lattice.Cell(1, 1).empty());
    lattice.Clear();
}

// The words made from kept look-ups at one position are made again as copies where the same hits come
// back over the same text. What follows a word's stem decides its forms, blanks after a word join it
// (also after a word found across a blank when blanks are ignored), the end of the text ends its forms
// and a word cost rule prices it: a lattice that has seen other texts holds for each text what a fresh
// lattice holds.
TEST_F(LatticeTest, WordsMadeFromKeptLookUpsComeBackOnlyWhereTheTextAgrees)
{
    // Two entries of 書 that merge, a verb of the same stem, a verb with endings of two characters and a
    // noun that reads nothing after itself.
    ASSERT_TRUE(m_set.AddUserDictionary(WriteReadOnlyDictionary(m_folder.Path(), "kept1",
                                                                {"*書(N) = letter(N)", "*書く(V,K5) = write(V)",
                                                                 "*勉強する(V,S1) = study(V)"}),
                                        "11", false));
    ASSERT_TRUE(m_set.AddUserDictionary(WriteReadOnlyDictionary(m_folder.Path(), "kept2",
                                                                {"*書(N) = document(N)", "*机(N) = desk(N)",
                                                                 "*机上(N) = desktop(N)"}),
                                        "12", false));
    MorphLattice& used = m_morph.Lattice();
    auto same = [&](const char* text, bool ignoreSpace = false) {
        MorphLattice fresh;
        fresh.ignoreSpace = ignoreSpace;
        used.ignoreSpace = ignoreSpace;
        fresh.SetText(Sjis(text));
        fresh.BuildLattice(m_set);
        used.SetText(Sjis(text));
        used.BuildLattice(m_set);
        EXPECT_EQ(Describe(used), Describe(fresh)) << text;
        used.Clear();
        fresh.Clear();
    };
    for (const char* text : {"本書く本", "本書かない", "本書", "本書く", "本書けるの", "本書けない", "本書け",
                             "本書 く", "本書かない", "本書書く", "本書\u3000本", "本書書", "本書く本", "田中書く",
                             "本勉強する", "本勉強すべき", "本勉強す", "本勉強すれば", "本勉強する", "本机本",
                             "本机 本", "本机\u3000", "本机 本", "本机  本", "本机\u3000本", "本机 ", "本机 "})
        same(text);
    for (const char* text : {"本机 上本", "本机 上 本", "本机 上本", "本机上 本", "本机 上 "})
        same(text, true);

    const std::string path = (m_folder.Path() / "rules.mtb").string();
    ASSERT_TRUE(LoadWordCostRulesOf(path, {"書 N 0", "書く V 3"}));
    // Twice under each table: the second time from the words kept the first, with the rules' costs.
    same("本書く本");
    same("本書く本");
    FreeWordCostRules();
    same("本書く本");
    same("本書く本");
}

// Copies of kept words point at their merged entries, which the lattice holds for the text in blocks
// of room: a text whose copies hold more of them than a block keeps every one.
TEST_F(LatticeTest, KeptWordsKeepTheirMergedEntriesThroughALongText)
{
    ASSERT_TRUE(m_set.AddUserDictionary(WriteReadOnlyDictionary(m_folder.Path(), "merge1", {"*書(N) = letter(N)"}),
                                        "11", false));
    ASSERT_TRUE(m_set.AddUserDictionary(WriteReadOnlyDictionary(m_folder.Path(), "merge2", {"*書(N) = document(N)"}),
                                        "12", false));
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += Sjis(i % 2 == 0 ? "本" : "書");
    MorphLattice& used = m_morph.Lattice();
    MorphLattice fresh;
    for (MorphLattice* lattice : {&used, &fresh, &used}) {
        lattice->SetText(text);
        lattice->BuildLattice(m_set);
    }
    EXPECT_EQ(Describe(used), Describe(fresh));
    // Every 書 holds a word with both entries.
    int whole = 0;
    for (std::int32_t p = 1; p < used.Size(); p += 2) {
        for (const MorphCandidate* c : used.Cell(p, 1)) {
            const JDEntryChain chain(c->CloneEntries());
            if (ChainLength(chain.get()) >= 2)
                ++whole;
        }
    }
    EXPECT_EQ(whole, 1500);
    used.Clear();
    fresh.Clear();
}

// The dictionary step settles most words before making them: a word cost rule still prices them and
// still keeps an unusable one out of its cell.
TEST_F(LatticeTest, WordCostRulesPriceAndDropDictionaryWords)
{
    MorphLattice& lattice = m_morph.Lattice();
    const std::string path = (m_folder.Path() / "rules.mtb").string();
    for (const auto& [rule, expected] : {std::pair{"本 N 2", -20 + 1}, std::pair{"本 N 0", 0}}) {
        ASSERT_TRUE(LoadWordCostRulesOf(path, {rule}));
        lattice.SetText(Sjis("本"));
        lattice.BuildLattice(m_set);
        const MorphLattice::CandidateList& cell = lattice.Cell(0, 1);
        if (expected == 0) {
            EXPECT_TRUE(cell.empty()) << rule;
        } else {
            ASSERT_EQ(cell.size(), 1u) << rule;
            EXPECT_EQ(cell.front()->wordCost, expected);
        }
        lattice.Clear();
    }
}

// A kept expression is priced by the word cost rules in force where it is placed again: a rule loaded
// or dropped since the grammar found it makes it dearer, cheaper or unusable, as for a text whose
// expressions are found afresh.
TEST_F(LatticeTest, KeptExpressionsFollowTheWordCostRulesInForce)
{
    MorphLattice& lattice = m_morph.Lattice();
    const std::string path = (m_folder.Path() / "rules.mtb").string();
    const std::string text = "２０２０";
    std::vector<std::string> found;
    for (const char* rule : {"", "２０２０ L 2", "２０２０ L -3", "２０２０ L 0", ""}) {
        if (*rule != '\0')
            ASSERT_TRUE(LoadWordCostRulesOf(path, {rule}));
        else
            FreeWordCostRules();
        const std::string kept = DescribeExpressions(lattice, m_set, text, false);
        DropKeptExpressions(m_set);
        found.push_back(DescribeExpressions(lattice, m_set, text, false));
        EXPECT_EQ(kept, found.back()) << rule;
    }
    ASSERT_NE(found[0].find(" 0+4:"), std::string::npos);
    EXPECT_NE(found[1], found[0]);
    EXPECT_NE(found[2], found[1]);
    EXPECT_EQ(found[3].find(" 0+4:"), std::string::npos);
    EXPECT_EQ(found[4], found[0]);
    FreeWordCostRules();
}

// An entry that ends a merged chain for good (closing) or drops its word from the lattice (dropped):
// the lattice and the search read such codes from a candidate's first entry as it was made, so a
// candidate whose chain changed afterwards must answer for the entry it holds now.
TEST_F(LatticeTest, MergedChainsStopAtAClosingEntryAndMarksFollowTheChainHeld)
{
    auto entryWith = [](std::int32_t jspec) {
        auto entry = std::make_unique<JDEntry>();
        entry->classCode = 16;
        if (jspec != 0)
            entry->patterns.emplace_back().jspec = jspec;
        return entry;
    };
    auto borrowing = [](const JDEntry& entry) {
        return std::make_unique<MorphCandidate>(0, 1, Sjis("本"), MorphClassCode{16, 0, 0}, BorrowEntry(entry),
                                                nullptr, nullptr, 0u, 0);
    };
    const auto plain = entryWith(0);
    const auto closing = entryWith(1000);
    const auto other = entryWith(0);

    // Borrowed entries join until one closes the chain; the words are taken over all the same.
    auto y = borrowing(*plain);
    for (const JDEntry* x : {closing.get(), other.get()}) {
        auto candidate = borrowing(*x);
        EXPECT_TRUE(MorphCandidate::MergeInto(*y, *candidate));
    }
    std::unique_ptr<JDEntry> chain(y->CloneEntries());
    EXPECT_EQ(ChainLength(chain.get()), 2);
    JDEntry::DeleteChain(chain.release());
    // A candidate that starts with a closing entry keeps its chain closed, also once it owns a copy.
    auto closed = borrowing(*closing);
    closed->OwnEntries();
    auto late = borrowing(*other);
    EXPECT_TRUE(MorphCandidate::MergeInto(*closed, *late));
    EXPECT_EQ(closed->entries->next, nullptr);
    EXPECT_TRUE(closed->merged.empty());

    // A chain replaced after the candidate was made answers for its new first entry.
    auto replaced = borrowing(*plain);
    EXPECT_FALSE(replaced->FirstEntryMarked(kMorphMarkDropped));
    replaced->entries = JDEntryChain(entryWith(1001).release());
    EXPECT_TRUE(replaced->FirstEntryMarked(kMorphMarkDropped));
    EXPECT_FALSE(replaced->FirstEntryMarked(kMorphMarkClosesChain));
}

// A candidate's own chain is complete once made, even when its patterns were built through
// references: the copies that result nodes take share them, and a change made through one copy
// stays in that copy.
TEST(MorphCandidateCopies, CopiesOfAnOwnChainShareItsPatterns)
{
    auto entry = std::make_unique<JDEntry>();
    entry->classCode = 16;
    entry->patterns.emplace_back().jspec = 5;
    entry->next = new JDEntry();
    entry->next->patterns.emplace_back().jspec = 7;
    const MorphCandidate candidate(0, 1, Sjis("本"), MorphClassCode{16, 0, 0}, JDEntryChain(entry.release()), nullptr,
                                   nullptr, 0u, 0);
    const JDEntryChain first(candidate.CloneEntries());
    const JDEntryChain second(candidate.CloneEntries());
    ASSERT_TRUE(first->next != nullptr && second->next != nullptr);
    EXPECT_TRUE(first->patterns.SharesWith(candidate.entries->patterns));
    EXPECT_TRUE(first->next->patterns.SharesWith(candidate.entries->next->patterns));
    EXPECT_TRUE(second->patterns.SharesWith(first->patterns));

    first->patterns[0].jspec = 6;
    EXPECT_EQ(std::as_const(*first).patterns[0].jspec, 6);
    EXPECT_EQ(std::as_const(*second).patterns[0].jspec, 5);
    EXPECT_EQ(std::as_const(*candidate.entries).patterns[0].jspec, 5);
}

}  // namespace
