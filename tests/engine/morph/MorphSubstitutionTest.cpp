#include "morph/JEMorph.h"
#include "morph/MorphSubstitution.h"
#include "table/MtbFile.h"
#include "table/MtbWriter.h"

#include "Sjis.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Rule {
    const char* pattern;
    const char* replacement;
    int options;
};

// Runs the pre-analysis step of one attempt over sentence (UTF-8) with the given rules.
class PreAnalysis {
public:
    explicit PreAnalysis(const std::vector<Rule>& rules)
    {
        m_morph.substitutionTable = std::make_unique<SubstitutionTable>();
        for (const Rule& rule : rules) {
            SubstPattern pattern{Sjis(rule.pattern)};
            SubstReplacement replacement{Sjis(rule.replacement), rule.options};
            m_morph.substitutionTable->add(pattern, replacement);
            m_morph.substitutionTable->rowsInOrder.emplace_back(pattern, replacement);
        }
    }

    std::string Run(const std::string& sentence, int attempt = 0, const std::vector<BoundaryMark>& breaks = {},
                    const std::vector<MorphSpan>& retrySpans = {})
    {
        m_morph.attempt = attempt;
        m_morph.ResetText(Sjis(sentence));
        m_morph.ApplyPreSubstitutions(breaks, retrySpans);
        return m_morph.Text().Working();
    }

    JEMorph m_morph;
};

constexpr int N = SubstReplacement::kKeepOneWord;
constexpr int P = SubstReplacement::kEveryAttempt;

TEST(PreAnalysisSubstitution, MarksBlanksAndRules)
{
    struct Case {
        std::vector<Rule> rules;
        std::string sentence;
        int attempt;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{}, "“本”と“棚", 0, "「本」と“棚"},
        {{}, "${name}です", 0, "＄name です"},
        {{}, "  ", 0, "  "},
        {{}, "　 本", 0, "本"},
        {{{"本", "書", 0}}, "本", 0, "本"},   // a rule without options waits for a later attempt
        {{{"本", "書", 0}}, "本", 1, "書"},
        {{{"本", "書", P}}, "本", 0, "書"},
        {{{"本棚", "", P}}, "本棚", 0, "本棚"},  // never empties the text
        {{{"s/.*//", "", P}}, "本棚", 0, "本棚"},
        {{{"s/a/b/g", "", P}}, std::string(25, 'a'), 0, std::string(20, 'b') + "aaaaa"},
        {{{"^ab", "X", P}}, "abab", 0, "Xab"},
        {{{"ab$", "X", P}}, "abab", 0, "abX"},
        {{{"^ab", "", P}}, "ababab", 0, "ab"},
        {{{"棚", "本", P}, {"本本", "机", P}}, "本棚", 0, "机"},  // rules run in load order
        {{{"s/[", "x", P}}, "本", 0, "本"},                    // a command that does not compile is skipped
    };
    for (const Case& c : cases) {
        PreAnalysis step(c.rules);
        EXPECT_EQ(step.Run(c.sentence, c.attempt), Sjis(c.expected)) << c.sentence;
    }
}

TEST(PreAnalysisSubstitution, PositionsStillMapToTheSentenceAsGiven)
{
    PreAnalysis step({{"本棚", "X", P}});
    EXPECT_EQ(step.Run("  本棚と机"), Sjis("Xと机"));
    EXPECT_EQ(step.m_morph.WorkingCharCount(), 3);
    EXPECT_EQ(step.m_morph.SourceOffsetOfChar(0), 2u);  // X stands where the replaced word began
    EXPECT_EQ(step.m_morph.SourceOffsetOfChar(1), 6u);  // と
    EXPECT_EQ(step.m_morph.SourceOffsetOfChar(2), 8u);  // 机
    EXPECT_EQ(step.m_morph.SourceOffsetOfChar(3), 10u);
}

// One analyzer, one sentence after the other: each maps to itself, whether a rule replaced in it or
// not, and whatever the sentence before it was.
TEST(PreAnalysisSubstitution, EachSentenceMapsToItself)
{
    struct Case {
        std::string sentence;
        std::string working;
        std::vector<std::uint32_t> offsets;  // of every working character and the end
    };
    const std::vector<Case> cases = {
        {"  本棚と机", "Xと机", {2, 6, 8, 10}},
        {"と机  本棚", "と机  X", {0, 2, 4, 5, 6, 10}},  // as long as the one before, replaced elsewhere
        {"aと机b", "aと机b", {0, 1, 3, 5, 6}},          // nothing replaced
        {"本棚", "X", {0, 4}},
    };
    PreAnalysis step({{"本棚", "X", P}});
    for (const Case& c : cases) {
        EXPECT_EQ(step.Run(c.sentence), Sjis(c.working)) << c.sentence;
        std::vector<std::uint32_t> offsets;
        for (std::int32_t i = 0; i <= step.m_morph.WorkingCharCount(); ++i)
            offsets.push_back(step.m_morph.SourceOffsetOfChar(i));
        EXPECT_EQ(offsets, c.offsets) << c.sentence;
    }
}

TEST(PreAnalysisSubstitution, RetrySpansHoldBackRulesWithoutOptionP)
{
    PreAnalysis step({{"本", "書", 0}});
    // 本 at bytes 0 and 4 of 本と本; the span covers the second only.
    EXPECT_EQ(step.Run("本と本", 1, {}, {{4, 2}}), Sjis("本と書"));
    EXPECT_EQ(step.Run("本と本", 1, {}, {}), Sjis("書と書"));
}

// A command is searched for only in a text that holds its required literal: a literal longer than
// what every match holds would drop the rule where it applies, so only plain runs outside groups,
// classes and optional or repeated characters count, and a pattern with alternatives gives none.
TEST(PreAnalysisSubstitution, ACommandsRequiredLiteralIsHeldByEveryMatch)
{
    struct Case {
        const char* command;
        const char* required;
    };
    const Case cases[] = {
        {"s/本棚/X/", "本棚"},
        {"s/ab/abcdef/", "ab"},                                            // the replacement is not read
        {"s/^abc$/X/", "abc"},
        {"s/お([亜-熙]+)ちください/\\1ってください/", "ちください"},       // the commands of the data
        {"s/お([亜-熙]+)([えけせてねべめれげ])ください/\\1\\2てください/", "ください"},
        {"s/ご([亜-熙][亜-熙]+)ください/\\1ください/", "ください"},
        {"s/ab[cd]efg/X/", "efg"},                                         // a class splits the runs
        {"s/本棚.机/X/", "本棚"},
        {"s/abc?d/X/", "ab"},                                              // an optional character
        {"s/abcd*/X/", "abc"},
        {"s/abc(de)?f/X/", "abc"},                                         // an optional group
        {"s/ポート表示/X/", "ポート表示"},  // trail bytes 0x7C and 0x5C are no operators
        {"s/ゼロボ/X/", "ゼロボ"},          // nor are 0x5B and 0x7B
        // No literal that every match holds.
        {"s/本棚|机/X/", ""},
        {"s/a*/X/", ""},
        {"s/[ab]+/X/", ""},
        {"s/(本棚)?/X/", ""},
        {"s/a{0,2}b/X/", ""},
        {"s/a\\d/X/", ""},
        {"本棚", ""},  // not a command
    };
    for (const Case& c : cases)
        EXPECT_EQ(RequiredText(Sjis(c.command)), Sjis(c.required)) << c.command;
}

TEST(PreAnalysisSubstitution, SpanEdgeKeepsALiteralRuleOffButNotACommand)
{
    // A span's start (kind 1) or end (kind 5) between the two characters of 本棚 (source offset 2).
    for (const int kind : {1, 5}) {
        PreAnalysis literal({{"本棚", "X", P}});
        EXPECT_EQ(literal.Run("本棚", 0, {{kind, 2}}), Sjis("本棚")) << kind;
        PreAnalysis command({{"s/本棚/X/", "", P}});
        EXPECT_EQ(command.Run("本棚", 0, {{kind, 2}}), Sjis("X")) << kind;
    }
}

// A span's end alone is a boundary the look-up keys run past; with any other break at the same
// place it is firm.
TEST(PreAnalysisSubstitution, ASpanEndIsSoftOnlyAlone)
{
    PreAnalysis step({});
    step.Run("本棚と机", 0, {{5, 2}, {1, 4}, {5, 4}, {5, 6}, {2, 6}});
    const MorphLattice& lattice = step.m_morph.Lattice();
    for (const std::int32_t k : {1, 2, 3})
        EXPECT_TRUE(lattice.IsHardBoundary(k)) << k;
    EXPECT_TRUE(lattice.IsSpanEnd(1));
    EXPECT_FALSE(lattice.IsSpanEnd(2)) << "a span starts where another ends";
    EXPECT_FALSE(lattice.IsSpanEnd(3)) << "a segment ends there";
}

TEST(PreAnalysisSubstitution, LatticeMarks)
{
    PreAnalysis step({{"ab", "アイウ", P | N}});
    step.Run("ab本AB12 c", 0, {{2, 2}, {3, 4}, {7, 6}, {1, -3}, {1, 100}});
    MorphLattice& lattice = step.m_morph.Lattice();
    ASSERT_EQ(lattice.Text(), Sjis("アイウ本AB12 c"));
    // Breaks: kind 2 at 本 (a hard boundary and a pre-analysis mark), kind 3 at A (whole run), kind 7
    // at 1; a negative offset and one past the sentence are skipped.
    EXPECT_TRUE(lattice.IsHardBoundary(3));
    EXPECT_TRUE(lattice.IsHardBoundary(4));
    EXPECT_TRUE(lattice.IsWholeRun(4));
    // Inside the kept replacement アイウ and inside the letter-digit run AB12 no word starts.
    EXPECT_TRUE(lattice.IsNoStart(1));
    EXPECT_TRUE(lattice.IsNoStart(2));
    EXPECT_FALSE(lattice.IsNoStart(3));
    EXPECT_TRUE(lattice.IsNoStart(5));
    EXPECT_TRUE(lattice.IsNoStart(6));
    EXPECT_TRUE(lattice.IsNoStart(7));
    EXPECT_FALSE(lattice.IsNoStart(9));  // after a blank
}

// No word starts between two letters or digits, one-byte or full-width (０-９, Ａ-Ｚ, ａ-ｚ).
TEST(PreAnalysisSubstitution, NoWordStartsInsideARunOfLettersAndDigits)
{
    struct Case {
        std::string text;
        std::string noStart;  // per position: x where no word may start
    };
    const std::vector<Case> cases = {
        {Sjis("ＡＢ１２"), ".xxx"},
        {Sjis("０９Ｚａｚ"), ".xxxx"},  // the ends of the full-width ranges
        {Sjis("a１b"), ".xx"},
        {Sjis("Ａ本Ｂ"), "..."},
        {Sjis("ｚぁ＠Ａ"), "...."},     // just past the full-width letters
        {"a\x82", ".."},               // a lead byte the text ends on is no letter
        {std::string("a\0b", 3), "..."},
    };
    for (const Case& c : cases) {
        PreAnalysis step({});
        step.m_morph.attempt = 0;
        step.m_morph.ResetText(c.text);
        step.m_morph.ApplyPreSubstitutions({}, {});
        const MorphLattice& lattice = step.m_morph.Lattice();
        ASSERT_EQ(lattice.Size(), static_cast<std::int32_t>(c.noStart.size())) << c.text;
        for (std::int32_t i = 0; i < lattice.Size(); ++i)
            EXPECT_EQ(lattice.IsNoStart(i), c.noStart[static_cast<std::size_t>(i)] == 'x') << c.text << " at " << i;
    }
}

TEST(PreAnalysisSubstitution, AKeptReplacementThatALaterRuleChangesIsNotOneWord)
{
    PreAnalysis step({{"ab", "アイウ", P | N}, {"イ", "-", P}});
    step.Run("ab本");
    EXPECT_EQ(step.m_morph.Lattice().Text(), Sjis("ア-ウ本"));
    EXPECT_FALSE(step.m_morph.Lattice().IsNoStart(1));
}

TEST(PreAnalysisSubstitution, AnEmptySentenceBecomesOneBlank)
{
    PreAnalysis step({});
    EXPECT_EQ(step.Run(""), " ");
    EXPECT_TRUE(step.m_morph.Lattice().EmptyInput());
}

TEST(SubstitutionTable, RowsAndRefusals)
{
    TestFolder folder("subst");
    const std::string path = (folder.Path() / "t.mtb").string();
    MtbWriter writer;
    ASSERT_TRUE(writer.AddTable("PreMorphSubstitutionTable",
                                {Sjis("本 棚\t\t書 架\tNPx"), Sjis("s/a/b/g\t\tP"), Sjis("机")}));
    ASSERT_TRUE(writer.AddTable("Doubled", {"a\tb", "a\tc"}));
    ASSERT_TRUE(writer.WriteBinary(path));
    MtbFile file;
    ASSERT_TRUE(file.Open(path));

    SubstitutionTable table;
    ASSERT_TRUE(ReadSubstitutionTable(table, file, "PreMorphSubstitutionTable"));
    ASSERT_EQ(table.rowsInOrder.size(), 3u);
    auto row = table.rowsInOrder.begin();
    EXPECT_EQ(row->first.text, Sjis("本 棚"));  // blanks belong to the pattern and the replacement
    EXPECT_EQ(row->second.text, Sjis("書 架"));
    EXPECT_EQ(row->second.options, N | P);
    ++row;
    EXPECT_EQ(row->first.text, "s/a/b/g");
    EXPECT_EQ(row->second.text, "P");  // tabs are skipped: an empty replacement cannot carry options
    EXPECT_EQ(row->second.options, 0);
    ++row;
    EXPECT_EQ(row->first.text, Sjis("机"));
    EXPECT_EQ(row->second.text, "");

    SubstitutionTable doubled;
    EXPECT_FALSE(ReadSubstitutionTable(doubled, file, "Doubled"));
    SubstitutionTable missing;
    EXPECT_FALSE(ReadSubstitutionTable(missing, file, "Missing"));
}

TEST(PreAnalysisSubstitution, HostileRulesAndTextsEndCleanly)
{
    PreAnalysis step({{"s/\\(a*\\)*b/x/", "", P}, {"^", "x", P}, {"$", "", P}, {"\t", "", P}});
    for (const std::string& text : {std::string(3000, 'a'), std::string("\x82"), std::string(1, '\0')}) {
        step.m_morph.attempt = 0;
        step.m_morph.ResetText(text);
        step.m_morph.ApplyPreSubstitutions({{1, 0}, {2, 1}}, {{-5, 3}});
    }
}

}  // namespace
