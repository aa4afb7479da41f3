// The English generator's sentence walk: joiners, sentence beginnings, the final mark, brackets,
// the question form, the passes over the finished tree, the Korean order and the span marks.

#include "EnglishTreeText.h"
#include "PhraseTreeBuilder.h"
#include "analysis/AnalysisSettings.h"
#include "entry/JDEntry.h"
#include "generate/EnglishGenerator.h"
#include "generate/EnglishNode.h"
#include "generate/GenerationSettings.h"
#include "text/SJISText.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

using Tree = PhraseTreeBuilder;

// gtest builds a new fixture, and with it a new generator, for each test, but the modes, the
// patent switch, the split marker and the setting for "not" are global and have to be put back by
// hand.
class Generation : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetJTMode(0);
        SetJCMode(0);
        SetJKMode(0);
        SetPatentAnalysis(false);
        SetSplitMarker("");
        SetAbbrevNot(0);
    }

    // Generate hands over a new tree, which is freed here after printing. The print includes
    // fields such as number, person, case and code, so a wrong field fails a test as well as a
    // wrong word.
    std::string Generate(PhraseNode* root)
    {
        std::unique_ptr<EnglishNode> tree(generator.Generate(root));
        return tree != nullptr ? PrintEnglishTreeFields(*tree) : "null";
    }

    static std::string Print(const EnglishNode* node) { return node != nullptr ? PrintEnglishTreeFields(*node) : "null"; }

    EnglishGenerator generator;
};

// The clause of a verb whose translation has no frame: its subject is a supplied gap, its verb
// group is left as the translation gives it.
constexpr const char* kClause =
    R"((CC (DSM "" f9) (SC (SUBJP (NULLP (FIX "" form=9 code=251) form=9 code=251)) (VP (V "%s" number=1)) (CP) f9)))";

// The text of a tree in which each "(NP (N "word"))" is a plain singular noun group with "a".
std::string WithArticles(std::string text)
{
    const std::string open = R"((NP (N ")";
    // The new text starts with (NP (INDEF and no longer matches, so going on at at + 1 can't find
    // the same group again. The word must be followed at once by both closing brackets: a group
    // with fields after its word has to be kept out of the text passed in.
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        const std::size_t end = text.find(R"("))", at + open.size());
        if (end == std::string::npos)
            break;
        const std::string word = text.substr(at + open.size(), end - at - open.size());
        const std::string group = R"((NP (INDEF "a") (N ")" + word +
                                  R"(" number=1 person=3 case=129 numberKind=1) number=1 person=3 numberKind=1))";
        // For (NP (N "cat")) found at 0, the opening has 8 characters and end is 11, so 11 + 3 - 0
        // = 14 characters are replaced, the closing quote and both brackets included.
        text.replace(at, end + 3 - at, group);
    }
    return text;
}

std::string Clause(const std::string& verb)
{
    std::string text = kClause;
    return text.replace(text.find("%s"), 2, verb);
}

TEST_F(Generation, ClausesAreJoinedByTheModesMarker)
{
    struct Case {
        const char* name;
        void (*setUp)();
        bool commaParticle;
        const char* joiner;
    };
    const Case cases[] = {
        {"English", [] {}, false, R"((SYMP (FIX ";")))"},
        {"patent texts", [] { SetPatentAnalysis(true); }, false, R"((SYMP (FIX ",")))"},
        {"Thai", [] { SetJTMode(1); }, false, R"((SYMP (FIX " ")))"},
        {"Chinese", [] { SetJCMode(1); }, false, R"((SYMP (FIX "")))"},
        {"the SplitMarker property", [] { SetSplitMarker(" / "); }, false, R"((SYMP (FIX " / ")))"},
        {"after the comma particle", [] {}, true, R"((SYMP (COMMA "," item=3073)))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand to undo the mode of the row before; gtest itself runs it just once, after
        // the whole table.
        TearDown();
        c.setUp();
        Tree tree;
        PhraseNode& first = tree.Add(Tree::kVerb, "rain");
        // 0xC01 is 3073, the item number that the joining comma then carries in place of the
        // semicolon.
        if (c.commaParticle)
            first.tailCodes[2] = 0xC01;
        tree.Add(Tree::kVerb, "stop");
        // A Chinese clause keeps its connector's second word after the simple clause.
        const auto clause = [&c](const char* verb) {
            // size() - 1 is the place before the last bracket, so the extra connector becomes the
            // last child of the CC, behind the simple clause.
            std::string text = Clause(verb);
            return std::string(c.name) == "Chinese" ? text.insert(text.size() - 1, R"( (DSM ""))") : text;
        };
        EXPECT_EQ(Generate(tree.Root()), "(S " + clause("rain") + " " + c.joiner + " " + clause("stop") + ")");
    }
}

// A verb whose translation marks its clause as one that begins the sentence (generation code 58).
PhraseNode& AddSentenceBeginning(Tree& tree, const char* verb)
{
    PhraseNode& phrase = tree.Add(Tree::kVerb, verb);
    // The entry is reached as const, so a cast is needed to add the code. The path through
    // pattern, translation and element 0 must exist already, since nothing here creates it.
    const_cast<JDEntry*>(phrase.data.entry)->patterns[0].trans[0].elems[0].ginfo.push_back(58);
    return phrase;
}

TEST_F(Generation, WithPatentTheFirstSentenceBeginningClauseGoesFirstAfterTheBrackets)
{
    struct Case {
        const char* name;
        bool patent;
        const char* phrases;   // in sentence order; "rain*" and "stop*" begin the sentence
        const char* expected;  // the groups of the sentence: "bracket", a noun, clauses, joiners
    };
    const Case cases[] = {
        // The first marked clause moves; the second stays where it stands.
        {"patent", true, "cat rain* stop*", "bracket rain* cat , stop*"},
        // After a predicate it takes the split marker with it.
        {"patent after a predicate", true, "go rain* cat stop*", "bracket rain* , go , cat stop*"},
        {"other texts keep the order", false, "cat rain* stop*", "bracket cat rain* ; stop*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPatentAnalysis(c.patent);
        Tree tree;
        // The bracket hangs on the root and so comes before the other groups; the expected text
        // shows that a moved clause stops behind it.
        PhraseNode& outer = tree.AddBracket(*tree.Root());
        tree.AddSymbol(8, "[", &outer);
        tree.Add(Tree::kNoun, "note", &outer);
        tree.AddSymbol(9, "]", &outer);
        std::istringstream phrases(c.phrases);
        for (std::string word; phrases >> word;) {
            if (word == "cat")
                tree.Add(Tree::kNoun, word);
            else if (word.back() == '*')
                AddSentenceBeginning(tree, word.substr(0, word.size() - 1).c_str());
            else
                tree.Add(Tree::kVerb, word);
        }
        std::string expected = "(S";
        std::istringstream groups(c.expected);
        for (std::string word; groups >> word;) {
            if (word == "bracket") {
                expected += WithArticles(R"( (PARENP (SYMP (FIX "[")) (NP (N "note")) (SYMP (FIX "]"))))");
            } else if (word == "cat") {
                expected += WithArticles(R"( (NP (N "cat")))");
            } else if (word == "," || word == ";") {
                expected += R"( (SYMP (FIX ")" + word + R"(")))";
            } else if (word.back() == '*') {
                // A marked clause carries the mark on its simple clause and on itself.
                std::string clause = Clause(word.substr(0, word.size() - 1));
                // The clause text ends with the brackets of the SC and the CC. Replacing these two
                // characters with " f22) f22)" puts the mark inside each of them.
                clause.replace(clause.size() - 2, 2, " f22) f22)");
                expected += " " + clause;
            } else {
                expected += " " + Clause(word);
            }
        }
        EXPECT_EQ(Generate(tree.Root()), expected + ")");
    }
}

TEST_F(Generation, JoinersFollowPredicatesOnly)
{
    Tree tree;
    tree.Add(Tree::kVerb, "rain");
    tree.AddSymbol(25, "");
    tree.Add(Tree::kNoun, "cat");
    tree.Add(Tree::kVerb, "stop");
    // The semicolon follows "rain" at once, ahead of the empty symbol; the noun before "stop" gets
    // no joiner, although a clause comes next.
    EXPECT_EQ(Generate(tree.Root()),
              WithArticles("(S " + Clause("rain") + R"( (SYMP (FIX ";")) (FIX "" form=9) (NP (N "cat")) )" + Clause("stop") + ")"));
}

TEST_F(Generation, OnlyTheLastFinalSymbolCounts)
{
    Tree tree;
    tree.Add(Tree::kNoun, "cat");
    tree.AddSymbol(4, "");
    tree.Add(Tree::kNoun, "dog");
    tree.AddSymbol(3, "");
    // The symbol of kind 4 in the middle leaves nothing in the tree; the "?" comes from kind 3,
    // the last symbol.
    EXPECT_EQ(Generate(tree.Root()), WithArticles(R"((S (NP (N "cat")) (NP (N "dog")) (PERIOD "?")))"));
}

TEST_F(Generation, PhrasesHungUnderTheFinalMarkOrASkippedPhraseAreGenerated)
{
    Tree tree;
    PhraseNode& mark = tree.AddSymbol(1, "");
    // This phrase has no text and yields no group itself, but the noun below it is still reached.
    // The period is added last, behind what hung under its own symbol.
    PhraseNode& skipped = tree.Add(0x50, "", &mark);
    tree.Add(Tree::kNoun, "cat", &skipped);
    PhraseNode& quoted = tree.Add(Tree::kSymbol, "", &mark);
    PhraseNode& bracket = tree.AddBracket(quoted);
    tree.AddSymbol(8, "(", &bracket);
    tree.Add(Tree::kNoun, "note", &bracket);
    tree.AddSymbol(9, ")", &bracket);
    // The x in the raw string delimiter is needed because the text itself contains a closing
    // bracket followed by a quote, in (FIX ")").
    EXPECT_EQ(Generate(tree.Root()),
              WithArticles(R"x((S (NP (N "cat")) (PARENP (SYMP (FIX "(")) (NP (N "note")) (SYMP (FIX ")"))) (PERIOD ".")))x"));
}

TEST_F(Generation, KoreanSymbolsStayWhereTheyStand)
{
    SetJKMode(1);
    Tree tree;
    PhraseNode& cat = tree.Add(Tree::kNoun, "cat");
    PhraseNode& mark = tree.AddSymbol(4, "!");
    PhraseNode& dog = tree.Add(Tree::kNoun, "dog");
    // The Korean order goes by source positions, so they are set by hand: the mark at 2 stands
    // between the nouns at 0 and 4. The nouns come without a group or an article, and with case
    // 131 instead of 129.
    cat.data.start = 0;
    mark.data.start = 2;
    dog.data.start = 4;
    EXPECT_EQ(Generate(tree.Root()), R"((S (N "cat" number=1 person=3 case=131 numberKind=1) (PERIOD "!") )"
                                     R"((N "dog" number=1 person=3 case=131 numberKind=1)))");
}

TEST_F(Generation, FinalMarkTextsByKind)
{
    struct Case {
        int symbolKind;  // 0: no final symbol
        const char* own;
        bool commaParticle;
        const char* mark;
    };
    // An own text is used as it stands, as "!!" for kind 2; with an empty one the kind gives the
    // mark. With no symbol at all, a comma particle on the phrase still gives a comma, and without
    // that no mark is added.
    const Case cases[] = {
        {1, "", false, R"( (PERIOD "."))"},  {3, "", false, R"( (PERIOD "?"))"},   {4, "", false, R"( (PERIOD "!"))"},
        {5, "", false, R"( (PERIOD ":"))"},  {6, "", false, R"( (PERIOD ";"))"},   {2, "!!", false, R"( (PERIOD "!!"))"},
        {0, "", true, R"( (PERIOD ","))"},   {0, "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbolKind);
        Tree tree;
        PhraseNode& cat = tree.Add(Tree::kNoun, "cat");
        if (c.commaParticle)
            cat.tailCodes[2] = 0xC01;
        if (c.symbolKind != 0)
            tree.AddSymbol(c.symbolKind, c.own);
        EXPECT_EQ(Generate(tree.Root()), WithArticles(std::string(R"((S (NP (N "cat")))") + c.mark + ")"));
    }
}

TEST_F(Generation, APhraseWithoutCandidateIsSkipped)
{
    Tree tree;
    tree.Add(Tree::kNoun, "cat");
    tree.Add(0x50, "");
    PhraseNode& suffix = tree.Add(0x50, "ness");
    // This phrase has the same kind as the one skipped above, but a word and this candidate code,
    // and is generated as a noun group without an article. Its expected text stays outside
    // WithArticles, because fields follow the word.
    suffix.candidates.front().code = 28674;
    EXPECT_EQ(Generate(tree.Root()), WithArticles(R"((S (NP (N "cat")) )") +
                                          R"((NP (N "ness" number=1 person=3 case=129 numberKind=1) number=1 person=3 numberKind=1)))");
}

TEST_F(Generation, BracketsKeepTheirTextsAndTheirOwnPeriod)
{
    Tree tree;
    PhraseNode& verb = tree.Add(Tree::kVerb, "sleep");
    PhraseNode& quoted = tree.Add(Tree::kSymbol, "", &verb);
    PhraseNode& bracket = tree.AddBracket(quoted);
    tree.AddSymbol(8, "\"", &bracket);
    tree.Add(Tree::kNoun, "note", &bracket);
    tree.AddSymbol(1, "", &bracket);
    tree.AddSymbol(9, "\"", &bracket);
    // The bracket hangs under the verb, so it comes in the CP of the clause. Its period stays
    // between the note and the closing mark and does not end the sentence, which gets no PERIOD of
    // its own.
    EXPECT_EQ(Generate(tree.Root()),
              WithArticles(R"((S (CC (DSM "" f9) (SC (SUBJP (NULLP (FIX "" form=9 code=251) form=9 code=251)) (VP (V "sleep" number=1)) (CP (PARENP (SYMP (FIX "\"")) (NP (N "note")) (PERIOD ".") (SYMP (FIX "\"")))) f9))))"));

    // A bracket on the root is generated before all other groups, again in a second run.
    Tree top;
    PhraseNode& outer = top.AddBracket(*top.Root());
    top.AddSymbol(8, "[", &outer);
    top.Add(Tree::kNoun, "note", &outer);
    top.AddSymbol(9, "]", &outer);
    top.Add(Tree::kNoun, "cat");
    const std::vector<int> before = top.Kinds();
    const std::string expected = WithArticles(R"((S (PARENP (SYMP (FIX "[")) (NP (N "note")) (SYMP (FIX "]"))) (NP (N "cat"))))");
    EXPECT_EQ(Generate(top.Root()), expected);
    EXPECT_EQ(top.Kinds(), before) << "the marks are undone";
    EXPECT_EQ(Generate(top.Root()), expected);
}

TEST_F(Generation, ABracketedSuppliedItIsIsBlanked)
{
    std::unique_ptr<EnglishNode> clause = ReadEnglishTree(
        R"((CC (DSM "") (SC (SUBJP (NP (PN "it" code=249))) (VP (BE "be")) (CP (AP (A "red"))))))");
    // The texts are emptied and the be gets code 244, but both nodes stay in the tree. Code 249 on
    // the pronoun is what allows it: the second clause has 250 and is left as it was.
    EnglishGenerator::BlankSuppliedSubjectBe(clause.get());
    EXPECT_EQ(Print(clause.get()),
              R"((CC (DSM "") (SC (SUBJP (NP (PN "" code=249))) (VP (BE "" code=244)) (CP (AP (A "red"))))))");
    std::unique_ptr<EnglishNode> other = ReadEnglishTree(
        R"((CC (DSM "") (SC (SUBJP (NP (PN "it" code=250))) (VP (BE "be")) (CP))))");
    const std::string unchanged = Print(other.get());
    EnglishGenerator::BlankSuppliedSubjectBe(other.get());
    EXPECT_EQ(Print(other.get()), unchanged);
}

// A question clause as the verb-group builder leaves it: flags on the VP.
std::unique_ptr<EnglishNode> Question(const char* verbs, std::initializer_list<int> flags)
{
    std::unique_ptr<EnglishNode> s = ReadEnglishTree(
        std::string(R"((S (CC (DSM "") (SC (SUBJP (NP (PN "you"))) )") + verbs + R"( (CP)))))");
    // The way down is S, CC, its last child SC, then the SUBJP and behind it the VP. It relies on
    // the fixed shape of the text above.
    EnglishNode* vp = s->FirstChild()->LastChild()->FirstChild()->next;
    for (int flag : flags)
        vp->formFlags.set(static_cast<std::size_t>(flag));
    return s;
}

TEST_F(Generation, QuestionsFrontTheirAuxiliary)
{
    struct Case {
        const char* verbs;
        std::initializer_list<int> flags;
        const char* sc;
    };
    // Flag 3 makes the question. A plain verb gets a supplied "do", while a be is moved itself.
    // Flag 14 asks for another auxiliary: with 11 "will you", with 11 and 15 "would you", with 5
    // "may". What is left of the verb group becomes a second VP with form 9 behind the subject.
    const Case cases[] = {
        {R"((VP (V "go")))", {3}, R"((SC (VP (DO "do")) (SUBJP (NP (PN "you"))) (VP (V "go" form=9) form=9) (CP)))"},
        {R"((VP (V "go")))", {3, 14, 11}, R"((SC (VP (AUX "will you")) (SUBJP (NP (PN "you"))) (VP (V "go" form=9) form=9 base) (CP)))"},
        {R"((VP (V "go")))", {3, 14, 11, 15}, R"((SC (VP (AUX "would you")) (SUBJP (NP (PN "you"))) (VP (V "go" form=9) form=9 base) (CP)))"},
        {R"((VP (V "go")))", {3, 14, 5}, R"((SC (VP (AUX "may")) (SUBJP (NP (PN "you"))) (VP (V "go" form=9) form=9) (CP)))"},
        {R"((VP (BE "be") (A "red")))", {3}, R"((SC (VP (BE "be")) (SUBJP (NP (PN "you"))) (VP (A "red") form=9) (CP)))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sc);
        std::unique_ptr<EnglishNode> s = Question(c.verbs, c.flags);
        generator.ApplyRequestForm(nullptr, s.get(), 0);
        EXPECT_EQ(Print(s.get()), std::string(R"((S (CC (DSM "") )") + c.sc + R"() (PERIOD "?")))");
    }
}

TEST_F(Generation, NotInAQuestionIsDeletedMovedOrLeft)
{
    Tree tree;
    PhraseNode& plain = tree.Add(Tree::kAdverb, "not");
    PhraseNode& barred = tree.Add(Tree::kAdverb, "not");
    // This bit in the entry is the one difference between the two adverbs: with it "not"
    // disappears from the question, without it "not" is kept.
    const_cast<JDEntry*>(barred.data.entry)->dpos |= 0x2000;
    const auto run = [this](PhraseNode& phrase) {
        std::unique_ptr<EnglishNode> s = Question(R"((VP (BE "be") (A "red")))", {3});
        EnglishNode* vp = s->FirstChild()->LastChild()->FirstChild()->next;
        vp->FirstChild()->InsertAfter(new EnglishNode("not", EnglishNode::kD, &phrase, 0));
        generator.ApplyRequestForm(nullptr, s.get(), 0);
        return Print(s->FirstChild()->LastChild());
    };
    EXPECT_EQ(run(barred), R"((SC (VP (BE "be")) (SUBJP (NP (PN "you"))) (VP (A "red") form=9) (CP)))");
    EXPECT_EQ(run(plain), R"((SC (VP (BE "be")) (SUBJP (NP (PN "you"))) (VP (D "not") (A "red") form=9) (CP)))");
    // The setting moves the same "not" forward with the be, where before it stayed in the second
    // VP. It is checked last because it stays on until TearDown.
    SetAbbrevNot(1);
    EXPECT_EQ(run(plain), R"((SC (VP (BE "be") (D "not")) (SUBJP (NP (PN "you"))) (VP (A "red") form=9) (CP)))");
}

TEST_F(Generation, OtherModesOnlyEndTheQuestion)
{
    for (void (*setMode)(int) : {SetJTMode, SetJCMode}) {
        setMode(1);
        std::unique_ptr<EnglishNode> s = Question(R"((VP (V "go")))", {3});
        const std::string before = Print(s.get());
        generator.ApplyRequestForm(nullptr, s.get(), 0);
        // Cuts the closing bracket of the S and writes it again behind the mark, so the expected
        // tree is the old one with its word order kept and the PERIOD as last child.
        EXPECT_EQ(Print(s.get()), before.substr(0, before.size() - 1) + R"( (PERIOD "?")))");
        setMode(0);
    }
}

TEST_F(Generation, MarkedGroupsMoveToTheFrontAndTheEnd)
{
    // Feature 27 asks for the front and 29 for the end; after the move they are replaced by 28 and
    // 30. The front groups come out in reverse order, front2 before front1, while the end groups
    // keep theirs and stop before the final mark.
    std::unique_ptr<EnglishNode> s = ReadEnglishTree(
        R"((S (NP (N "a") (DP (D "front1") f27)) (NP (N "b") (DP (D "end1") f29)) (DP (D "front2") f27) (DP (D "end2") f29) (PERIOD ".")))");
    EnglishGenerator::MoveMarkedNodes(s.get());
    EXPECT_EQ(Print(s.get()),
              R"((S (DP (D "front2") f28) (DP (D "front1") f28) (NP (N "a")) (NP (N "b")) (DP (D "end1") f30) (DP (D "end2") f30) (PERIOD ".")))");
}

TEST_F(Generation, WrittenAlternativesFollowTheNoun)
{
    struct Case {
        const char* tree;
        const char* expected;
    };
    // With one bar, numberKind=2 takes the first word and a noun without it the second; with two
    // bars, number=2 takes the second and otherwise the first. A text with nothing before the bar
    // is left whole. A DMP beside the noun group is resolved too, a NONE also takes over the
    // numberKind, and a verb gets the first word.
    const Case cases[] = {
        {R"((S (NP (A "this|these") (N "cat" numberKind=2))))", R"((S (NP (A "this") (N "cat" numberKind=2))))"},
        {R"((S (NP (A "this|these") (N "cat"))))", R"((S (NP (A "these") (N "cat"))))"},
        {R"((S (NP (A "a||b") (N "cat" number=2))))", R"((S (NP (A "b") (N "cat" number=2))))"},
        {R"((S (NP (A "a||b") (N "cat"))))", R"((S (NP (A "a") (N "cat"))))"},
        {R"((S (NP (A "|x") (N "cat"))))", R"((S (NP (A "|x") (N "cat"))))"},
        {R"((S (DMP (A "this|these")) (NP (N "cat"))))", R"((S (DMP (A "these")) (NP (N "cat"))))"},
        {R"((S (NP (NONE "x|y") (N "cat" numberKind=2))))", R"((S (NP (NONE "x" numberKind=2) (N "cat" numberKind=2) numberKind=2)))"},
        {R"((S (NP (V "go|went"))))", R"((S (NP (V "go"))))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        std::unique_ptr<EnglishNode> s = ReadEnglishTree(c.tree);
        ASSERT_NE(s, nullptr);
        std::vector<PendingAlternative> pending;
        EnglishGenerator::SelectAlternatives(s.get(), pending);
        EXPECT_EQ(Print(s.get()), c.expected);
    }
    SetJTMode(1);
    std::unique_ptr<EnglishNode> s = ReadEnglishTree(R"((S (NP (A "this|these") (N "cat"))))");
    std::vector<PendingAlternative> pending;
    EnglishGenerator::SelectAlternatives(s.get(), pending);
    EXPECT_EQ(Print(s.get()), R"((S (NP (A "this|these") (N "cat"))))");
}

TEST_F(Generation, AlternativesOfAnEntryOfOriginKindSixStay)
{
    Tree tree;
    PhraseNode& word = tree.Add(Tree::kAdjective, "this");
    // The table above turns the same words into "these" before this noun, so the unchanged text
    // shows the effect of the entry with origin kind 6.
    const_cast<JDEntry*>(word.data.entry)->origin.kind = 6;
    std::unique_ptr<EnglishNode> s = ReadEnglishTree(R"((S (NP (N "cat"))))");
    s->FirstChild()->PrependChild(new EnglishNode("this|these", EnglishNode::kA, &word, 0));
    std::vector<PendingAlternative> pending;
    EnglishGenerator::SelectAlternatives(s.get(), pending);
    EXPECT_EQ(s->FirstChild()->FirstChild()->text, "this|these");
}

TEST_F(Generation, SomeAndAnyJoinThing)
{
    // The joined word is written into the noun, and the DM is left empty, not removed. "no" is not
    // joined, nor is a "some" whose DMP holds a second word.
    const std::pair<const char*, const char*> cases[] = {
        {R"((NP (DMP (DM "some")) (N "thing")))", R"((NP (DMP (DM "")) (N "something")))"},
        {R"((NP (DMP (DM "any")) (N "thing")))", R"((NP (DMP (DM "")) (N "anything")))"},
        {R"((NP (DMP (DM "no")) (N "thing")))", R"((NP (DMP (DM "no")) (N "thing")))"},
        {R"((NP (DMP (DM "some") (A "red")) (N "thing")))", R"((NP (DMP (DM "some") (A "red")) (N "thing")))"},
    };
    for (const auto& [tree, expected] : cases) {
        std::unique_ptr<EnglishNode> s = ReadEnglishTree(std::string("(S ") + tree + ")");
        EnglishGenerator::ChooseSomeAny(s.get());
        EXPECT_EQ(Print(s->FirstChild()), expected);
    }
}

TEST_F(Generation, SubjectsSwapPlaces)
{
    // Apart: each subject group goes where the other stood.
    std::unique_ptr<EnglishNode> s = ReadEnglishTree(
        R"((S (SC (SUBJP (NP (N "a"))) (VP (V "x")) (SUBJP (NP (N "b"))))))");
    EnglishNode* sc = s->FirstChild();
    // The swap is asked for by a referent that leads from the first subject's noun group to the
    // one in the second.
    sc->FirstChild()->FirstChild()->referent = sc->LastChild()->FirstChild();
    EnglishGenerator::SwapSubjects(s.get());
    EXPECT_EQ(Print(s.get()), R"((S (SC (SUBJP (NP (N "b"))) (VP (V "x")) (SUBJP (NP (N "a"))))))");
    // Adjacent groups are swapped plainly.
    s = ReadEnglishTree(R"((S (SC (SUBJP (NP (N "a"))) (SUBJP (NP (N "b"))) (VP (V "x")))))");
    sc = s->FirstChild();
    sc->FirstChild()->FirstChild()->referent = sc->FirstChild()->next->FirstChild();
    EnglishGenerator::SwapSubjects(s.get());
    EXPECT_EQ(Print(s.get()), R"((S (SC (SUBJP (NP (N "b"))) (SUBJP (NP (N "a"))) (VP (V "x")))))");
    // A partner met before the group that points to it never joins.
    s = ReadEnglishTree(R"((S (SC (SUBJP (NP (N "a"))) (VP (V "x")) (SUBJP (NP (N "b"))))))");
    sc = s->FirstChild();
    sc->LastChild()->FirstChild()->referent = sc->FirstChild()->FirstChild();
    const std::string before = Print(s.get());
    EnglishGenerator::SwapSubjects(s.get());
    EXPECT_EQ(Print(s.get()), before);
}

TEST_F(Generation, ChineseSubjectsMoveBeforeTheirClause)
{
    SetJCMode(1);
    Tree tree;
    PhraseNode& early = tree.Add(Tree::kNoun, "he");
    PhraseNode& late = tree.Add(Tree::kVerb, "go");
    // The source positions decide: "he" at 0 to 2 lies before "go" at 4 to 6, so the subject group
    // is moved ahead of the CC it stood behind.
    early.data.start = 0;
    early.data.end = 2;
    late.data.start = 4;
    late.data.end = 6;
    std::unique_ptr<EnglishNode> s = ReadEnglishTree(R"((S (SC (CC (V "go")) (SUBJP (N "he")))))");
    s->FirstChild()->FirstChild()->FirstChild()->SetSourcePhrase(&late);
    s->FirstChild()->LastChild()->FirstChild()->SetSourcePhrase(&early);
    EnglishGenerator::SwapSubjects(s.get());
    EXPECT_EQ(Print(s.get()), R"((S (SC (SUBJP (N "he")) (CC (V "go")))))");
}

TEST_F(Generation, BareAdjectiveLosesItsSuppliedSubject)
{
    // Code 249 on the noun group marks the supplied subject. The noun group is removed but the
    // SUBJP stays, and the whole VP with the be is taken out.
    const char* bare = R"((S (CC (DSM "") (SC (SUBJP (NP (PN "it") code=249)) (VP (BE "be")) (CP (AP (A "red"))))) (DSM "") (PERIOD ".")))";
    std::unique_ptr<EnglishNode> s = ReadEnglishTree(bare);
    EnglishGenerator::DropBareAdjectiveSubject(s.get());
    EXPECT_EQ(Print(s.get()), R"((S (CC (DSM "") (SC (SUBJP) (CP (AP (A "red"))))) (DSM "") (PERIOD ".")))");
    // Each of these breaks one condition: code 250 instead of 249, a VP with form 2, and a further
    // phrase beside the adjective phrase.
    const char* kept[] = {
        R"((S (CC (DSM "") (SC (SUBJP (NP (PN "it") code=250)) (VP (BE "be")) (CP (AP (A "red"))))) (DSM "")))",
        R"((S (CC (DSM "") (SC (SUBJP (NP (PN "it") code=249)) (VP (BE "be") form=2) (CP (AP (A "red"))))) (DSM "")))",
        R"((S (CC (DSM "") (SC (SUBJP (NP (PN "it") code=249)) (VP (BE "be")) (CP (AP (A "red")) (DP (D "very"))))) (DSM "")))",
    };
    for (const char* text : kept) {
        s = ReadEnglishTree(text);
        EnglishGenerator::DropBareAdjectiveSubject(s.get());
        EXPECT_EQ(Print(s.get()), text);
    }
}

TEST_F(Generation, KoreanOrderFollowsTheSource)
{
    Tree tree;
    PhraseNode& first = tree.Add(Tree::kNoun, "a");
    PhraseNode& second = tree.Add(Tree::kVerb, "b");
    first.data.start = 0;
    second.data.start = 4;
    second.data.end = 8;
    // 0x60C is 1548, the item number in the expected text. The connector and "big" both refer to
    // this item, so they share one place behind the verb, and the rule that an adjective goes
    // before a connector decides between them.
    second.data.AppendItem(0x60C, nullptr, 6);
    std::unique_ptr<EnglishNode> s = ReadEnglishTree(
        R"((S (CC (DSM "and") (SC (VP (V "go")) (NP (DEF "the") (N "cat") (N "") (A "big"))))))");
    EnglishNode* cc = s->FirstChild();
    EnglishNode* connector = cc->FirstChild();
    EnglishNode* np = cc->LastChild()->LastChild();
    connector->SetSource(&second, 0x60C);
    cc->LastChild()->FirstChild()->FirstChild()->SetSourcePhrase(&second);
    np->FirstChild()->SetSourcePhrase(&first);
    np->FirstChild()->next->SetSourcePhrase(&first);
    np->FirstChild()->next->next->SetSourcePhrase(&first);
    np->LastChild()->SetSource(&second, 0x60C);
    // The function takes the old tree and returns the root of the result, so the test gives up its
    // pointer and deletes what it gets back.
    EnglishNode* ordered = EnglishGenerator::ArrangeKoreanWordOrder(s.release());
    EXPECT_EQ(Print(ordered), R"((S (N "cat") (V "go") (A "big" item=1548) (DSM "and" item=1548)))")
        << "articles, empty words and words without phrase are dropped; an adjective goes before a connector";
    delete ordered;
}

TEST_F(Generation, SpanMarksTakeTheFinalPeriodAndArticles)
{
    Tree tree;
    PhraseNode& noun = tree.Add(Tree::kNoun, "cat");
    PhraseNode& verb = tree.Add(Tree::kVerb, "sleep");
    noun.spanGroup = 1;
    verb.spanGroup = 2;
    noun.spanData = std::make_shared<PhraseSpanData>(PhraseSpanData{{"id"}});
    noun.SetFeature(30);
    verb.SetFeature(31);
    std::unique_ptr<EnglishNode> s = ReadEnglishTree(R"((S (NP (DEF "the") (N "cat")) (P "to") (VP (V "sleep")) (PERIOD ".")))");
    EnglishNode* np = s->FirstChild();
    // The sources are given by hand, since marking goes by the phrase behind each word: article
    // and noun belong to span group 1, the preposition and the verb to group 2.
    np->FirstChild()->SetSourcePhrase(&noun);
    np->LastChild()->SetSourcePhrase(&noun);
    np->next->SetSourcePhrase(&verb);
    np->next->next->FirstChild()->SetSourcePhrase(&verb);
    // Feature 1 marks the first word of the noun's group and 3 its last. The next test has a group
    // of one word, which gets 2 instead.
    EnglishGenerator::MarkSourceSpans(s.get(), tree.Root());
    EXPECT_EQ(Print(s.get()), R"((S (NP (DEF "the" f1) (N "cat" f3)) (P "to") (VP (V "sleep")) (PERIOD ".")))")
        << "the article opens the group, the preposition belongs to none, the period closes the last without a mark";
    EXPECT_EQ(np->FirstChild()->spanData, noun.spanData);
}

TEST_F(Generation, SpanTagPhraseIsFoundInABracket)
{
    Tree tree;
    PhraseNode& noun = tree.Add(Tree::kNoun, "cat");
    noun.spanGroup = 3;
    PhraseNode& bracket = tree.AddBracket(noun);
    // The tagged phrase has the same span group as the noun but hangs in its bracket, so the
    // search has to go into brackets to reach it. Feature 9 marks it as the tag.
    PhraseNode& tagged = tree.Add(Tree::kNoun, "tag", &bracket);
    tagged.spanGroup = 3;
    tagged.SetFeature(9);
    std::unique_ptr<EnglishNode> s = ReadEnglishTree(R"((S (NP (N "cat"))))");
    s->FirstChild()->FirstChild()->SetSourcePhrase(&noun);
    EnglishGenerator::MarkSourceSpans(s.get(), tree.Root());
    EXPECT_TRUE(s->FirstChild()->FirstChild()->TestFeature(2));
    EXPECT_EQ(s->FirstChild()->FirstChild()->tagPhrase, &tagged);
}

}  // namespace
