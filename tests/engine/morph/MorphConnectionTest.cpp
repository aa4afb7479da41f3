#include "codes/JDCodeSchemaRegistry.h"
#include "morph/MorphCandidate.h"
#include "morph/MorphConnection.h"
#include "morph/MorphLattice.h"
#include "morph/MorphWordCost.h"
#include "table/MtbWriter.h"
#include "text/SJISText.h"

#include "Sjis.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kZenField = 58;
constexpr int kKouField = 59;

// The registry's name (without its prefix) of a connection code value.
std::string CodeName(int value, int field)
{
    InitCodeRegistry();
    const JDCodeRecord* code = jdcode_by_value(value, field);
    EXPECT_NE(code, nullptr) << value;
    return code == nullptr ? "?" : JDCodeSymbol(code).substr(4);
}

std::unique_ptr<MorphCandidate> Word(const std::string& surface, int start, int category, int sub = 0,
                                     std::uint32_t third = 0, std::uint32_t flags = 0)
{
    const std::string sjis = Sjis(surface);
    return std::make_unique<MorphCandidate>(start, static_cast<int>(SJISLength(sjis)), sjis,
                                            MorphClassCode{category, sub, third}, nullptr, nullptr, nullptr, flags,
                                            0);
}

// A connection table over a handful of codes: numbers 1.. name the KOU and ZEN codes of the rows.
class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override { InitCodeRegistry(); }
    void TearDown() override { FreeWordCostRules(); }

    // rows: {kou value, zen value, flag word}
    bool Load(const std::vector<std::vector<int>>& rows)
    {
        std::vector<std::string> connect;
        std::vector<std::string> zen;
        std::vector<std::string> kou;
        int number = 0;
        for (const auto& row : rows) {
            ++number;
            connect.push_back(std::to_string(number) + "," + std::to_string(number) + " " + std::to_string(row[2]));
            kou.push_back(std::to_string(number) + " " + CodeName(row[0], kKouField));
            zen.push_back(std::to_string(number) + " " + CodeName(row[1], kZenField));
        }
        MtbWriter writer;
        EXPECT_TRUE(writer.AddTable("MorphConnectTable", connect));
        EXPECT_TRUE(writer.AddTable("MorphConnectZenCode", zen));
        EXPECT_TRUE(writer.AddTable("MorphConnectKouCode", kou));
        const std::string path = (m_folder.Path() / "tables.mtb").string();
        EXPECT_TRUE(writer.WriteText(path));
        MtbFile file;
        EXPECT_TRUE(file.Open(path));
        return m_connection.Load(file);
    }

    bool Connect(const MorphCandidate& prev, const MorphCandidate& next, MorphConnectResult& result,
                 bool late = false)
    {
        MorphPathEntry entry(&prev);
        return m_connection.GetConnectCost(entry, next, result, m_lattice, late, false);
    }

    TestFolder m_folder{"connection"};
    MorphConnection m_connection;
    MorphLattice m_lattice;
};

TEST(MorphConnectionCost, FlagCostByBits)
{
    const struct {
        int flags;
        int plain;
        int content;
    } rows[] = {{0xA0, 45, 200}, {0x1A0, 44, 199}, {0x2A0, 46, 201}, {0x30, 5, 15}, {0x40, 0, 10},
                {0x20, 15, 45},  {0x80, 30, 100},  {0x1, 10, 30},    {0x300, 9, 29}};
    for (const auto& row : rows) {
        EXPECT_EQ(MorphConnection::FlagCost(row.flags, false), row.plain) << std::hex << row.flags;
        EXPECT_EQ(MorphConnection::FlagCost(row.flags, true), row.content) << std::hex << row.flags;
    }
}

TEST(MorphConnectionCodes, ZenAndKouCodesFromTheClass)
{
    EXPECT_EQ(MorphConnection::GetZenCode(*Word("本", 0, 16), false), 1);
    EXPECT_EQ(MorphConnection::GetZenCode(*Word("(", 0, 224, 2), false), 83);
    EXPECT_EQ(MorphConnection::GetZenCode(*Word(")", 0, 224, 9), false), 85);
    EXPECT_EQ(MorphConnection::GetZenCode(*Word("x", 0, 99), false), 0);
    EXPECT_EQ(MorphConnection::GetZenCode(*Word("x", 0, 99, 0, 0, kMorphPrecedingCode3), false), 3);

    std::int32_t codes[MorphConnection::kMaxKouCodes];
    std::uint32_t forms[MorphConnection::kMaxKouCodes];
    // A general verb form with two form bits gives two codes in table order.
    ASSERT_EQ(MorphConnection::GetKouCodes(*Word("読ま", 0, 33, 11, 0x1 | 0x40), codes, forms, 20, false), 2);
    EXPECT_EQ(codes[0], 17);
    EXPECT_EQ(codes[1], 23);
    EXPECT_EQ(forms[1], 0x40u);
    // A class-44 ending form shifts 23 to 24 unless it keeps its codes.
    ASSERT_EQ(MorphConnection::GetKouCodes(*Word("x", 0, 33, 11, 0x40, kMorphEndingForm), codes, forms, 20, false), 1);
    EXPECT_EQ(codes[0], 24);
    ASSERT_EQ(MorphConnection::GetKouCodes(*Word("x", 0, 33, 11, 0x40, kMorphEndingForm | kMorphKeepKou), codes,
                                           forms, 20, false),
              1);
    EXPECT_EQ(codes[0], 23);
    // So does an entry whose inflection type says so.
    auto shifting = std::make_unique<JDEntry>();
    shifting->ktypeFlags = 0x2;
    const MorphCandidate shifted(0, 1, "x", MorphClassCode{33, 11, 0x40}, JDEntryChain(shifting.release()), nullptr,
                                 nullptr, 0, 0);
    ASSERT_EQ(MorphConnection::GetKouCodes(shifted, codes, forms, 20, false), 1);
    EXPECT_EQ(codes[0], 24);
    EXPECT_EQ(MorphConnection::GetKouCodes(*Word("本", 0, 16), codes, forms, 20, false), 1);
    EXPECT_EQ(codes[0], 6);
    EXPECT_EQ(MorphConnection::GetKouCodes(*Word("x", 0, 48, 0, 2048), codes, forms, 20, false), 1);
    EXPECT_EQ(codes[0], 12);
    // max bounds the walk.
    EXPECT_EQ(MorphConnection::GetKouCodes(*Word("x", 0, 33, 11, 0xFFFF), codes, forms, 3, false), 3);
}

TEST_F(ConnectionTest, ListedPairsCostByTheirFlagWord)
{
    ASSERT_TRUE(Load({{6, 1, 0xA0}, {6, 5, 0x30}}));
    m_lattice.SetText(Sjis("本を読む"));
    MorphConnectResult result;
    ASSERT_TRUE(Connect(*Word("本", 0, 16), *Word("本", 1, 16), result));
    EXPECT_EQ(result.cost, 200 + 5);  // content word after a kanji: the junction costs 5 more
    EXPECT_TRUE(result.content);
    ASSERT_TRUE(Connect(*Word("本", 0, 16), *Word("読む", 1, 33), result));
    EXPECT_EQ(result.cost, 15 + 5);
    // The same flag word costs less before a word that is not a content word, without the junction.
    auto entry = std::make_unique<JDEntry>();
    entry->zen = 5;
    const MorphCandidate particle(1, 1, Sjis("を"), MorphClassCode{0x300, 0, 0}, JDEntryChain(entry.release()),
                                  nullptr, nullptr, 0, 0);
    ASSERT_TRUE(Connect(*Word("本", 0, 16), particle, result));
    EXPECT_EQ(result.cost, 5);
    EXPECT_FALSE(result.content);
}

TEST_F(ConnectionTest, UnlistedPairsConnectLateOnlyForGuessedWordsAndNegativeRefusesAlways)
{
    ASSERT_TRUE(Load({{6, 5, -1}, {17, 1, 0x10}}));
    m_lattice.SetText(Sjis("ほんほん"));
    MorphConnectResult result;
    const auto noun = Word("ほん", 0, 16);
    const auto guessed = Word("ほん", 2, 16, 0, 0, kMorphGuessed);
    EXPECT_FALSE(Connect(*noun, *guessed, result));
    ASSERT_TRUE(Connect(*noun, *guessed, result, true));
    EXPECT_EQ(result.cost, 30);
    const auto verb = Word("ほん", 2, 33, 0, 0, kMorphGuessed);
    EXPECT_FALSE(Connect(*noun, *verb, result, true));
}

TEST_F(ConnectionTest, CheapestCodeWinsWhileTheFormWordOrsEveryConnectedMask)
{
    ASSERT_TRUE(Load({{17, 1, 0x80}, {23, 1, 0x10}}));
    m_lattice.SetText(Sjis("よまほん"));
    MorphConnectResult result;
    ASSERT_TRUE(Connect(*Word("よま", 0, 33, 11, 0x1 | 0x40), *Word("ほん", 2, 16), result));
    EXPECT_EQ(result.cost, 15);
    EXPECT_EQ(result.formWord, 0x41u);
}

// Words of one class whose entries name no code take their codes from their form bits, shifted for
// an ending's form unless kept; one connection answers each word by its own, in any order.
TEST_F(ConnectionTest, WordsOfOneClassByTheirFormsAndShift)
{
    ASSERT_TRUE(Load({{17, 1, 0x80}, {23, 1, 0x10}, {24, 1, 0x40}}));
    m_lattice.SetText(Sjis("よまほん"));
    const auto noun = Word("ほん", 2, 16);
    const struct {
        const char* name;
        std::uint32_t third;
        std::uint32_t flags;
        int cost;
    } cases[] = {
        {"two forms", 0x1 | 0x40, 0, 15},
        {"two forms of an ending", 0x1 | 0x40, kMorphEndingForm, 10},
        {"one form", 0x1, 0, 100},
        {"two forms of an ending that keeps its codes", 0x1 | 0x40, kMorphEndingForm | kMorphKeepKou, 15},
        {"two forms of an ending again", 0x1 | 0x40, kMorphEndingForm, 10},
        {"two forms again", 0x1 | 0x40, 0, 15},
    };
    for (const auto& c : cases) {
        MorphConnectResult result;
        ASSERT_TRUE(Connect(*Word("よま", 0, 33, 11, c.third, c.flags), *noun, result)) << c.name;
        EXPECT_EQ(result.cost, c.cost) << c.name;
    }
}

// A word with several form bits has a code for each: before a content word, a bare form whose entry
// refuses content words drops out of the cheapest cost and of the form word, before other words not.
TEST_F(ConnectionTest, SeveralCodesOfOneWordByWhetherAContentWordFollows)
{
    ASSERT_TRUE(Load({{17, 1, 0x80}, {30, 1, 0x10}, {17, 5, 0x80}, {30, 5, 0x10}}));
    m_lattice.SetText(Sjis("よみほん"));
    auto bareEntry = [](std::uint32_t ktypeFlags) {
        auto entry = std::make_unique<JDEntry>();
        entry->ktypeFlags = ktypeFlags;
        return JDEntryChain(entry.release());
    };
    const MorphCandidate refusing(0, 2, Sjis("よみ"), MorphClassCode{33, 11, 0x1 | 0x800}, bareEntry(0x4), nullptr,
                                  nullptr, 0, 0);
    const MorphCandidate open(0, 2, Sjis("よみ"), MorphClassCode{33, 11, 0x1 | 0x800}, bareEntry(0), nullptr, nullptr,
                              0, 0);
    auto particleEntry = std::make_unique<JDEntry>();
    particleEntry->zen = 5;
    const MorphCandidate particle(2, 1, Sjis("ほ"), MorphClassCode{0x300, 0, 0}, JDEntryChain(particleEntry.release()),
                                  nullptr, nullptr, 0, 0);
    const auto noun = Word("ほん", 2, 16);
    const struct {
        const char* name;
        const MorphCandidate& prev;
        const MorphCandidate& next;
        int cost;
        std::uint32_t formWord;
    } cases[] = {
        {"refusing bare form before a noun: the other code alone", refusing, *noun, 100, 0x1},
        {"refusing bare form before a particle: both codes", refusing, particle, 5, 0x801},
        {"open bare form before a noun: both codes", open, *noun, 15, 0x801},
    };
    for (const auto& c : cases) {
        MorphConnectResult result;
        ASSERT_TRUE(Connect(c.prev, c.next, result)) << c.name;
        EXPECT_EQ(result.cost, c.cost) << c.name;
        EXPECT_EQ(result.formWord, c.formWord) << c.name;
    }
}

// What a word with several codes costs comes from the table loaded last, not from one loaded before.
TEST_F(ConnectionTest, SeveralCodesCostByTheTableLoadedLast)
{
    const auto verb = Word("よま", 0, 33, 11, 0x1 | 0x40);
    const auto noun = Word("ほん", 2, 16);
    ASSERT_TRUE(Load({{17, 1, 0x80}, {23, 1, 0x10}}));
    m_lattice.SetText(Sjis("よまほん"));
    MorphConnectResult result;
    ASSERT_TRUE(Connect(*verb, *noun, result));
    EXPECT_EQ(result.cost, 15);
    ASSERT_TRUE(Load({{17, 1, 0x80}, {23, 1, -1}}));
    ASSERT_TRUE(Connect(*verb, *noun, result));
    EXPECT_EQ(result.cost, 100);
    EXPECT_EQ(result.formWord, 0x1u);
    ASSERT_TRUE(Load({{23, 5, 0x10}}));
    EXPECT_FALSE(Connect(*verb, *noun, result));
}

TEST_F(ConnectionTest, LetterRunsStayWholeUnlessBothAreNounsOrABoundaryStands)
{
    ASSERT_TRUE(Load({{6, 1, 0x10}, {6, 5, 0x10}, {25, 1, 0x10}}));
    m_lattice.SetText("abc");
    MorphConnectResult result;
    EXPECT_TRUE(Connect(*Word("ab", 0, 16), *Word("c", 2, 16), result));
    EXPECT_FALSE(Connect(*Word("ab", 0, 16), *Word("c", 2, 33), result));
    EXPECT_FALSE(Connect(*Word("ab", 0, 33), *Word("c", 2, 16), result));
    m_lattice.SetHardBoundary(2);
    EXPECT_TRUE(Connect(*Word("ab", 0, 33), *Word("c", 2, 16), result));
}

TEST_F(ConnectionTest, ContextPatternsOfTheFollowingWord)
{
    ASSERT_TRUE(Load({{6, 1, 0x10}}));
    m_lattice.SetText(Sjis("本本本"));
    MorphConnectResult result;
    const auto prev = Word("本", 0, 16);
    const auto withPattern = [&](const std::string& regex, std::uint32_t flags) {
        auto next = Word("本", 1, 16);
        auto entry = std::make_unique<JDEntry>();
        entry->classCode = 16;
        entry->preNotation.regex = regex;
        entry->preNotation.flags = flags;
        return std::make_unique<MorphCandidate>(next->start, next->length, next->surface, next->classCode,
                                                JDEntryChain(entry.release()), nullptr, nullptr, 0, 0);
    };
    EXPECT_TRUE(Connect(*prev, *withPattern(Sjis("本$"), JDNotationPattern::kPositive), result));
    EXPECT_FALSE(Connect(*prev, *withPattern(Sjis("本$"), 0), result));
    EXPECT_FALSE(Connect(*prev, *withPattern("^x$", JDNotationPattern::kPositive), result));
    EXPECT_TRUE(Connect(*prev, *withPattern("^x$", 0), result));
    // The subject reaches the end of the word with option S: two kanji now.
    EXPECT_TRUE(Connect(*prev, *withPattern(Sjis("^本本$"), JDNotationPattern::kPositive | JDNotationPattern::kOptionS),
                        result));
    // Option W starts the subject at the preceding word instead of the start of the text.
    m_lattice.SetText(Sjis("x本本"));
    const auto afterX = Word("本", 1, 16);
    const auto shifted = [&](std::uint32_t flags) {
        auto entry = std::make_unique<JDEntry>();
        entry->classCode = 16;
        entry->preNotation.regex = Sjis("^本本$");
        entry->preNotation.flags = flags;
        return std::make_unique<MorphCandidate>(2, 1, Sjis("本"), MorphClassCode{16, 0, 0},
                                                JDEntryChain(entry.release()), nullptr, nullptr, 0, 0);
    };
    const std::uint32_t both = JDNotationPattern::kPositive | JDNotationPattern::kOptionS;
    EXPECT_FALSE(Connect(*afterX, *shifted(both), result));
    EXPECT_TRUE(Connect(*afterX, *shifted(both | JDNotationPattern::kOptionW), result));
    // A pattern that does not compile refuses the connection.
    EXPECT_FALSE(Connect(*prev, *withPattern("a(", 0), result));
}

TEST_F(ConnectionTest, ATransparentWordPassesTheConnectionThrough)
{
    m_lattice.SetText(Sjis("ほのほ"));
    const auto noun = Word("ほ", 0, 16);
    auto entry = std::make_unique<JDEntry>();
    entry->kou = 2;
    const MorphCandidate transparent(1, 1, Sjis("の"), MorphClassCode{0x300, 0, 0}, JDEntryChain(entry.release()),
                                     nullptr, nullptr, 0, 0);
    const auto next = Word("ほ", 2, 16);
    MorphPathEntry start(noun.get());
    MorphPathEntry middle(&transparent);
    start.firstTarget = &middle;
    middle.incoming.push_back({&start, 0, 0, false});
    MorphConnectResult result;

    ASSERT_TRUE(Load({{2, 1, 0x40}}));  // the word before the transparent one cannot take the noun
    EXPECT_FALSE(m_connection.GetConnectCost(middle, *next, result, m_lattice, false, false));
    ASSERT_TRUE(Load({{2, 1, 0x40}, {6, 1, 0x10}}));
    ASSERT_TRUE(m_connection.GetConnectCost(middle, *next, result, m_lattice, false, false));
    EXPECT_EQ(result.cost, 10);
    EXPECT_TRUE(result.content);  // the noun's to say, not the word's before the transparent one
    // A transparent word with no predecessor on the path connects nothing.
    MorphPathEntry alone(&transparent);
    EXPECT_FALSE(m_connection.GetConnectCost(alone, *next, result, m_lattice, false, false));
}

TEST_F(ConnectionTest, PairCostRuleAndOneCharacterVerb)
{
    ASSERT_TRUE(Load({{6, 1, 0x10}}));
    EXPECT_EQ(MorphConnection::PairCost(*Word("見", 0, 33), *Word("ほん", 1, 16), true), 100);
    EXPECT_EQ(MorphConnection::PairCost(*Word("見", 0, 33), *Word("ほん", 1, 16), false), 0);
}

// What the word before adds or refuses depends on whether a content word follows: a one-character
// verb costs 100 more before one, and a bare form whose entry refuses content words links only to
// other words.
TEST_F(ConnectionTest, TheWordBeforeDecidesByWhetherAContentWordFollows)
{
    ASSERT_TRUE(Load({{25, 1, 0x10}, {25, 5, 0x10}, {30, 1, 0x10}, {30, 5, 0x10}}));
    m_lattice.SetText(Sjis("見本を"));
    auto particleEntry = std::make_unique<JDEntry>();
    particleEntry->zen = 5;
    const MorphCandidate particle(1, 1, Sjis("を"), MorphClassCode{0x300, 0, 0}, JDEntryChain(particleEntry.release()),
                                  nullptr, nullptr, 0, 0);
    const auto noun = Word("本", 1, 16);
    const auto verb = Word("見", 0, 33);
    auto bareEntry = [](std::uint32_t ktypeFlags) {
        auto entry = std::make_unique<JDEntry>();
        entry->ktypeFlags = ktypeFlags;
        return JDEntryChain(entry.release());
    };
    const MorphCandidate bare(0, 1, Sjis("見"), MorphClassCode{33, 11, 0x800}, bareEntry(0x4), nullptr, nullptr, 0, 0);
    const MorphCandidate open(0, 1, Sjis("見"), MorphClassCode{33, 11, 0x800}, bareEntry(0), nullptr, nullptr, 0, 0);
    const struct {
        const char* name;
        const MorphCandidate& prev;
        const MorphCandidate& next;
        bool connects;
        int cost;
    } cases[] = {
        {"verb before a noun: base, kanji junction and one-character verb", *verb, *noun, true, 15 + 5 + 100},
        {"verb before a particle", *verb, particle, true, 5},
        {"bare form before a noun", bare, *noun, false, 0},
        {"bare form before a particle", bare, particle, true, 5},
        {"bare form of an entry that takes content words", open, *noun, true, 15 + 5 + 100},
    };
    for (const auto& c : cases) {
        MorphConnectResult result;
        EXPECT_EQ(Connect(c.prev, c.next, result), c.connects) << c.name;
        if (c.connects) {
            EXPECT_EQ(result.cost, c.cost) << c.name;
            // Whether a content word follows is the following word's to say, whatever precedes it:
            // every link into one word agrees on it.
            EXPECT_EQ(result.content, &c.next == noun.get()) << c.name;
        }
    }
}

// The codes a word connects by are its entry's as they are, however large, and those of the entry
// its chain starts with now.
TEST_F(ConnectionTest, CodesOfTheEntryTheWordHoldsNow)
{
    ASSERT_TRUE(Load({{6, 2, 0x10}}));
    m_lattice.SetText(Sjis("ほを"));
    const auto codes = [](std::int32_t kou, std::int32_t zen) {
        auto entry = std::make_unique<JDEntry>();
        entry->kou = kou;
        entry->zen = zen;
        return JDEntryChain(entry.release());
    };
    const auto word = [&](int start, std::int32_t kou, std::int32_t zen) {
        return std::make_unique<MorphCandidate>(start, 1, Sjis(start == 0 ? "ほ" : "を"), MorphClassCode{0x300, 0, 0},
                                                codes(kou, zen), nullptr, nullptr, 0, 0);
    };
    const auto replaced = [&](std::int32_t zen, std::int32_t nowZen) {
        auto next = word(1, 0, zen);
        next->entries = codes(0, nowZen);
        return next;
    };
    const struct {
        const char* name;
        std::unique_ptr<MorphCandidate> prev;
        std::unique_ptr<MorphCandidate> next;
        bool connects;
    } cases[] = {
        {"listed pair", word(0, 6, 0), word(1, 0, 2), true},
        {"ZEN code past 127 whose low bits are a listed one", word(0, 6, 0), word(1, 0, 2 + 128), false},
        {"KOU code past 127 whose low bits are a listed one", word(0, 6 + 128, 0), word(1, 0, 2), false},
        {"chain replaced by an entry of an unlisted code", word(0, 6, 0), replaced(2, 3), false},
        {"chain replaced by an entry of a listed code", word(0, 6, 0), replaced(3, 2), true},
    };
    for (const auto& c : cases) {
        MorphConnectResult result;
        EXPECT_EQ(Connect(*c.prev, *c.next, result), c.connects) << c.name;
    }
}

// A copy of a kept word connects by the tables loaded now: the form kept with it under tables
// loaded before, whose rows of costs and sets of codes are gone, is not read, nor is it once the copy
// holds another entry.
TEST_F(ConnectionTest, ACopyOfAKeptWordConnectsByTheTablesLoadedNow)
{
    m_lattice.SetText(Sjis("ほんほん"));
    const JDEntry noun;
    JDEntry particle;
    particle.zen = 5;
    JDEntry verb;
    verb.kou = 17;
    const std::string surface = Sjis("ほん");
    // A word borrowing entry as the lattice keeps it, copied at start with the form kept for it now.
    const auto copyOfKept = [&](const JDEntry& entry, int start, const MorphClassCode& classCode) {
        MorphCandidate kept;
        kept.ResetBorrowed(0, 2, surface, classCode, entry, 0, MorphCandidate::EntryFlagsOf(entry));
        MorphCandidate::BorrowedForm form;
        EXPECT_TRUE(kept.BorrowedFormOf(form));
        m_connection.KeepForm(kept, form.connect);
        EXPECT_NE(form.connect.generation, 0u);
        auto copy = std::make_unique<MorphCandidate>();
        copy->ResetCopy(form, start, 2, surface, {});
        return copy;
    };
    const struct {
        const char* name;
        MorphClassCode prevClass;
        const JDEntry& next;
        bool replaced;
        int costBefore;
        int costAfter;
    } cases[] = {
        {"one code", {16, 0, 0}, noun, false, 15, 10},
        {"several codes", {33, 11, 0x1 | 0x40}, noun, false, 15, 100},
        {"several codes before a word that is not a content word", {33, 11, 0x1 | 0x40}, particle, false, 5, 30},
        {"a copy that holds an entry of another code now", {16, 0, 0}, noun, true, 100, 100},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Load({{6, 1, 0x10}, {17, 1, 0x80}, {23, 1, 0x10}, {17, 5, 0x80}, {23, 5, 0x10}}));
        const auto prev = copyOfKept(noun, 0, c.prevClass);
        const auto next = copyOfKept(c.next, 2, {c.next.zen == 5 ? 0x300 : 16, 0, 0});
        if (c.replaced)
            prev->entries = BorrowEntry(verb);
        MorphConnectResult result;
        ASSERT_TRUE(Connect(*prev, *next, result)) << c.name;
        EXPECT_EQ(result.cost, c.costBefore) << c.name;
        // Larger tables than before, with other costs: their rows lie elsewhere.
        ASSERT_TRUE(Load({{6, 1, 0x40}, {17, 1, 0x80}, {23, 1, -1}, {17, 5, 0x80}, {23, 5, -1}, {40, 60, 0x10}}));
        ASSERT_TRUE(Connect(*prev, *next, result)) << c.name;
        EXPECT_EQ(result.cost, c.costAfter) << c.name;
    }
}

// The lattice reuses the room of its candidates: an expression made where a copy of a kept word was
// connects by its own record's code, not by the form the copy was made with.
TEST_F(ConnectionTest, AnExpressionInTheRoomOfACopyConnectsByItsOwnCode)
{
    ASSERT_TRUE(Load({{6, 1, 0x10}, {6, 5, 0x80}}));
    m_lattice.SetText(Sjis("ほんほん"));
    const JDEntry noun;
    const std::string surface = Sjis("ほん");
    const auto copyOfKept = [&](int start) {
        MorphCandidate kept;
        kept.ResetBorrowed(0, 2, surface, {16, 0, 0}, noun, 0, MorphCandidate::EntryFlagsOf(noun));
        MorphCandidate::BorrowedForm form;
        EXPECT_TRUE(kept.BorrowedFormOf(form));
        m_connection.KeepForm(kept, form.connect);
        auto copy = std::make_unique<MorphCandidate>();
        copy->ResetCopy(form, start, 2, surface, {});
        return copy;
    };
    const auto prev = copyOfKept(0);
    const auto next = copyOfKept(2);
    MorphConnectResult result;
    ASSERT_TRUE(Connect(*prev, *next, result));
    EXPECT_EQ(result.cost, 15);

    auto record = std::make_shared<NumeralRecord>();
    record->zen = 5;
    next->ResetExpression(2, 2, surface, MorphCandidate::MeasuresOf(surface), {0x300, 0, 0}, std::move(record),
                          nullptr, 0, 0);
    ASSERT_TRUE(Connect(*prev, *next, result));
    EXPECT_FALSE(result.content);
    EXPECT_EQ(result.cost, 30);
}

// The path search reads what the check of two plain sides needs of a preceding copy of a kept word
// from the form the copy was made with, without describing the rest: it is what the description says,
// and a copy without a form of the tables loaded now has none to read.
TEST_F(ConnectionTest, ThePlainPartOfACopysFormIsThatOfItsDescription)
{
    ASSERT_TRUE(Load({{6, 1, 0x10}, {17, 1, 0x80}, {23, 1, 0x10}}));
    m_lattice.SetText(Sjis("ほんほん"));
    const JDEntry noun;
    JDEntry verb;
    verb.kou = 17;
    const std::string surface = Sjis("ほん");
    const struct {
        const char* name;
        MorphClassCode classCode;
        std::uint32_t flags;
        bool pairRules;
        bool late;
        bool replaced;
        bool plain;
    } cases[] = {
        {"one code", {16, 0, 0}, 0, false, false, false, true},
        {"several codes", {33, 11, 0x1 | 0x40}, 0, false, false, false, true},
        {"word cost rules loaded", {16, 0, 0}, 0, true, false, false, false},
        {"a guessed word in the first attempts", {16, 0, 0}, kMorphGuessed, false, false, false, true},
        {"a guessed word in a late attempt", {16, 0, 0}, kMorphGuessed, false, true, false, false},
        {"a copy that holds another entry now", {16, 0, 0}, 0, false, false, true, true},
    };
    for (const auto& c : cases) {
        MorphCandidate kept;
        kept.ResetBorrowed(0, 2, surface, c.classCode, noun, c.flags, MorphCandidate::EntryFlagsOf(noun));
        MorphCandidate::BorrowedForm form;
        ASSERT_TRUE(kept.BorrowedFormOf(form)) << c.name;
        m_connection.KeepForm(kept, form.connect);
        MorphCandidate copy;
        copy.ResetCopy(form, 0, 2, surface, {});
        if (c.replaced)
            copy.entries = BorrowEntry(verb);
        MorphConnectPrev prev;
        m_connection.DescribePrev(copy, false, c.pairRules, prev);
        const MorphPlainPrev described = MorphConnection::PlainSide(prev, c.late);
        EXPECT_EQ(described.plain, c.plain) << c.name;
        MorphPlainPrev read;
        ASSERT_EQ(m_connection.PlainSideFromForm(copy, c.pairRules, c.late, read), !c.replaced) << c.name;
        if (c.replaced)
            continue;
        EXPECT_EQ(read.plain, described.plain) << c.name;
        EXPECT_EQ(read.row, described.row) << c.name;
        EXPECT_EQ(read.setRow, described.setRow) << c.name;
        EXPECT_EQ(read.firstForm, described.firstForm) << c.name;
        EXPECT_EQ(read.kanjiEnd, described.kanjiEnd) << c.name;
        EXPECT_EQ(read.oneCharVerb, described.oneCharVerb) << c.name;
    }
}

TEST_F(ConnectionTest, ANumberWithoutANameFailsTheLoad)
{
    MtbWriter writer;
    ASSERT_TRUE(writer.AddTable("MorphConnectTable", {"1,2 16"}));
    ASSERT_TRUE(writer.AddTable("MorphConnectZenCode", {"1 NN"}));
    ASSERT_TRUE(writer.AddTable("MorphConnectKouCode", {"1 N"}));
    const std::string path = (m_folder.Path() / "bad.mtb").string();
    ASSERT_TRUE(writer.WriteText(path));
    MtbFile file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_FALSE(m_connection.Load(file));
    EXPECT_FALSE(m_connection.IsLoaded());
}

}  // namespace
