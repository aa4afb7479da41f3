// Where a predicate's dependents go in its clause, the passive subject, the gaps of an embedded
// clause, and the complement form of a clause that stands for a noun.

#include "EnglishTreeText.h"
#include "PhraseTreeBuilder.h"
#include "generate/DependentPlacement.h"
#include "generate/EnglishGenerator.h"
#include "generate/EnglishNode.h"
#include "generate/NounGroupClauseHead.h"
#include "generate/PassiveSubject.h"
#include "text/SJISText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using K = EnglishNode::Kind;
using Tree = PhraseTreeBuilder;

// Passes the tree to the caller as its owner. A text that can't be read fails the test, but null
// is still returned, as EXPECT doesn't end the test.
std::unique_ptr<EnglishNode> Read(const std::string& text)
{
    std::string error;
    std::unique_ptr<EnglishNode> tree = ReadEnglishTree(text, &error);
    EXPECT_NE(tree, nullptr) << error;
    return tree;
}

// Searches depth first and tests a node before its children, so the outermost and then leftmost
// match wins. A child list ends at a null or unreal node. A null start gives null, so one search
// can start from the result of another.
EnglishNode* Find(EnglishNode* node, int kind)
{
    if (node == nullptr || !node->IsReal())
        return nullptr;
    if (node->kind == kind)
        return node;
    for (EnglishNode* child = node->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
        if (EnglishNode* found = Find(child, kind))
            return found;
    return nullptr;
}

// A clause with the anchors that placing needs. They are filled in order, since the later searches
// start inside the verb phrase or the complements found before.
struct Clause {
    explicit Clause(const std::string& text) : root(Read(text))
    {
        anchors.verbs = Find(root.get(), K::kVP);
        EnglishNode* be = Find(anchors.verbs, K::kBE);
        // A be wins over a V. An empty (VP) gives null here, which makes it a clause without a
        // verb although anchors.verbs is set.
        anchors.verbWord = be != nullptr ? be : Find(anchors.verbs, K::kV);
        anchors.complements = Find(root.get(), K::kCP);
        anchors.adjectives = Find(anchors.complements, K::kAP);
        anchors.front = root->FirstChild();
        anchors.sentenceEnd = root->lastChild;
        anchors.anchor = anchors.complements;
        // Points into this object, so a Clause has to stay where it was built.
        anchors.firstPlaced = &firstPlaced;
    }
    std::string Text() const { return PrintEnglishTree(*root); }

    std::unique_ptr<EnglishNode> root;
    ClauseAnchors anchors;
    EnglishNode* firstPlaced = nullptr;
};

class Placement : public ::testing::Test {
protected:
    // The language modes outlast the test object, so a mode left on would change the placements in
    // the next test.
    void TearDown() override
    {
        SetJCMode(0);
        SetJTMode(0);
    }
};

// The four clauses differ in their anchors: a verb without adjectives, a be with an adjective
// phrase, a be without one, and no verb word.
constexpr const char* kVerbClause = R"((SC (SUBJP (NP (I "he"))) (VP (V "run")) (CP (NP (N "x")))))";
constexpr const char* kBeClause = R"((SC (SUBJP (NP (I "he"))) (VP (BE "be")) (CP (AP (A "fast")))))";
constexpr const char* kBeNoAdjective = R"((SC (SUBJP (NP (I "he"))) (VP (BE "be")) (CP (NP (N "x")))))";
constexpr const char* kNoVerb = R"((SC (SUBJP (NP (I "he"))) (VP) (CP (NP (N "x")))))";

// Each row: the clause, the position, the flags and the clause after the adverb "now" was placed.
TEST_F(Placement, ByPositionCode)
{
    struct Case {
        const char* name;
        const char* clause;
        int position;
        bool intoAdjectives;
        bool mayFront;
        const char* expected;
    };
    // Code 62 puts the adverb before an ordinary verb, but after a be: at the start of its
    // adjective phrase, or right behind the verb phrase when there is none. Code 70 goes behind
    // the verb, or to the end of the adjective phrase when intoAdjectives is set. With no verb
    // both fall back to the place after the complements.
    const Case cases[] = {
        {"prep before another verb", kVerbClause, 62, false, false,
         R"((SC (SUBJP (NP (I "he"))) (DP (D "now")) (VP (V "run")) (CP (NP (N "x")))))"},
        {"prep after be into its adjective phrase", kBeClause, 62, false, false,
         R"((SC (SUBJP (NP (I "he"))) (VP (BE "be")) (CP (AP (DP (D "now")) (A "fast")))))"},
        {"prep after be", kBeNoAdjective, 62, false, false,
         R"((SC (SUBJP (NP (I "he"))) (VP (BE "be")) (DP (D "now")) (CP (NP (N "x")))))"},
        {"prep without verb", kNoVerb, 62, false, false,
         R"((SC (SUBJP (NP (I "he"))) (VP) (CP (NP (N "x"))) (DP (D "now"))))"},
        {"post into the adjective phrase", kBeClause, 70, true, false,
         R"((SC (SUBJP (NP (I "he"))) (VP (BE "be")) (CP (AP (A "fast") (DP (D "now"))))))"},
        {"post after the verb", kVerbClause, 70, false, false,
         R"((SC (SUBJP (NP (I "he"))) (VP (V "run")) (DP (D "now")) (CP (NP (N "x")))))"},
        {"post without verb", kNoVerb, 70, false, false,
         R"((SC (SUBJP (NP (I "he"))) (VP) (CP (NP (N "x"))) (DP (D "now"))))"},
        {"predend without clause object", kVerbClause, 72, false, false,
         R"((SC (SUBJP (NP (I "he"))) (VP (V "run")) (CP (NP (N "x"))) (DP (D "now"))))"},
        {"sentend", kVerbClause, 73, false, false,
         R"((SC (SUBJP (NP (I "he"))) (VP (V "run")) (CP (NP (N "x"))) (DP (D "now"))))"},
        {"sentbeg not fronted", kVerbClause, 58, false, false,
         R"((SC (DP (D "now")) (SUBJP (NP (I "he"))) (VP (V "run")) (CP (NP (N "x")))))"},
        {"other code into the adjective phrase", kBeClause, 0, true, false,
         R"((SC (SUBJP (NP (I "he"))) (VP (BE "be")) (CP (AP (DP (D "now")) (A "fast")))))"},
        {"other code", kBeClause, 0, false, false,
         R"((SC (SUBJP (NP (I "he"))) (VP (BE "be")) (CP (AP (A "fast"))) (DP (D "now"))))"},
    };
    for (const Case& c : cases) {
        Clause clause(c.clause);
        auto node = Read(R"((DP (D "now")))");
        // The clause tree takes the node over and frees it, so the unique_ptr has to let go first.
        EnglishNode* placed = node.release();
        PlaceByPositionCode(placed, c.position, clause.anchors, 0, c.intoAdjectives, c.mayFront);
        EXPECT_EQ(clause.Text(), c.expected) << c.name;
        // Code 17 is expected just for an adverb put before an ordinary verb. That row is picked
        // by its name, so renaming it would change the expected value to 0.
        EXPECT_EQ(placed->code, c.position == 62 && std::string(c.name) == "prep before another verb" ? 17 : 0)
            << c.name;
    }
}

TEST_F(Placement, FrontAndEndMarks)
{
    struct Case {
        int position;
        bool mayFront;
        bool front;
        bool end;
    };
    for (const Case& c : {Case{58, true, true, false}, Case{101, false, true, false}, Case{102, false, false, true},
                          Case{103, false, false, false}}) {
        Clause clause(kVerbClause);
        // The adverb starts with both features set, so an expected false shows that placing clears
        // the mark. Code 58 with mayFront ends with 27 alone, as does 101 without it; 102 ends
        // with 29 alone and 103 with neither.
        auto node = Read(R"((DP (D "now") f27 f29))");
        EnglishNode* placed = node.release();
        PlaceByPositionCode(placed, c.position, clause.anchors, 0, false, c.mayFront);
        EXPECT_EQ(placed->TestFeature(27), c.front) << c.position;
        EXPECT_EQ(placed->TestFeature(29), c.end) << c.position;
        EXPECT_EQ(placed->GetParent(), clause.root.get()) << c.position;
    }
}

TEST_F(Placement, ADegreeMarkGoesToTheAdjectivePhraseAndTheAdverb)
{
    Clause clause(kBeClause);
    EnglishNode* placed = Read(R"((DP (D "very")))").release();
    // The degree 2 reaches the adjective phrase unchanged, while the adverb gets it with the high
    // bit added: 0x80 | 2 = 0x82.
    PlaceByPositionCode(placed, 0, clause.anchors, 2, true, false);
    EXPECT_EQ(clause.anchors.adjectives->degree, 2);
    EXPECT_EQ(placed->degree, 0x82);
}

TEST_F(Placement, ChineseIgnoresPositionsAndThaiPutsPredendAtTheEnd)
{
    SetJCMode(1);
    {
        Clause clause(kVerbClause);
        // With the mode off, code 62 puts the adverb before the verb, as the table above shows.
        // Here it lands behind the complements, which are the anchor.
        PlaceByPositionCode(Read(R"((DP (D "now")))").release(), 62, clause.anchors, 0, false, false);
        EXPECT_EQ(clause.Text(), R"((SC (SUBJP (NP (I "he"))) (VP (V "run")) (CP (NP (N "x"))) (DP (D "now"))))");
        EXPECT_NE(clause.firstPlaced, nullptr) << "the first node after the anchor is reported";
    }
    SetJCMode(0);
    SetJTMode(1);
    Clause clause(R"((SC (VP (V "run")) (CP (NP (N "x"))) (NP (N "y"))))");
    // The anchor is moved to the verb phrase and a further noun group follows the complements, so
    // the possible places differ. The adverb behind "y" shows that the sentence end was taken.
    clause.anchors.anchor = clause.anchors.verbs;
    PlaceByPositionCode(Read(R"((DP (D "now")))").release(), 72, clause.anchors, 0, false, false);
    EXPECT_EQ(clause.Text(), R"((SC (VP (V "run")) (CP (NP (N "x"))) (NP (N "y")) (DP (D "now"))))");
}

// A deferred subordinate predicate goes to the end of the sentence; one whose class names a front
// position carries a comma and is marked for the front of the sentence.
TEST_F(Placement, DeferredPredicates)
{
    // The class code of the deferred verb is the one difference between the two runs: 0 leads to
    // the end of the sentence, 4001 to the front mark.
    for (const int classCode : {0, 4001}) {
        Tree tree;
        PhraseNode& predicate = tree.Add(Tree::kVerb, "run");
        PhraseNode& deferred = tree.Add(Tree::kVerb, "rest", &predicate);
        deferred.classCode.code = classCode;
        EnglishGenerator generator;
        Clause clause(kVerbClause);
        DeferredAdjunct adjunct;
        adjunct.predicate = &predicate;
        adjunct.dependent = &deferred;
        adjunct.sentence = clause.root.get();
        adjunct.subject = clause.root->FirstChild();
        PlaceDeferredAdjunct(generator, adjunct, clause.anchors, DeferredClauseServices{});
        EnglishNode* placed = Find(clause.root.get(), K::kCC);
        ASSERT_NE(placed, nullptr) << classCode;
        if (classCode == 0) {
            EXPECT_EQ(placed, clause.root->LastChild());
            EXPECT_FALSE(placed->TestFeature(27));
        } else {
            EXPECT_TRUE(placed->TestFeature(27));
            EXPECT_EQ(placed->LastChild()->kind, K::kSYMP) << "a comma closes the fronted clause";
        }
    }
}

TEST_F(Placement, ADeferredSpecialCaseNounStandsAsItsNounPhrase)
{
    Tree tree;
    PhraseNode& predicate = tree.Add(Tree::kVerb, "run");
    PhraseNode& deferred = tree.Add(Tree::kNoun, "rain", &predicate);
    deferred.state = 0x400000;
    EnglishGenerator generator;
    Clause clause(kVerbClause);
    DeferredAdjunct adjunct;
    adjunct.predicate = &predicate;
    adjunct.dependent = &deferred;
    adjunct.sentence = clause.root.get();
    PlaceDeferredAdjunct(generator, adjunct, clause.anchors, DeferredClauseServices{});
    // The clause ended in its CP before the call, so a PP as last child proves by its kind alone
    // that the noun was added at the end.
    EXPECT_EQ(clause.root->LastChild()->kind, K::kPP) << clause.Text();
}

TEST(ShouldFrontClause, MustPrepOrPrepAtTheTop)
{
    Tree tree;
    PhraseNode& dependent = tree.Add(Tree::kVerb, "run");
    EnglishNode sentence(EnglishNode::kSC);
    // The first flag of the pair fronts together with the fourth argument, even at a last argument
    // of 3. The second flag needs the fifth argument and a last argument of 1 here: raising it to
    // 2 or clearing the fifth argument gives false.
    EXPECT_TRUE(ShouldFrontClause({true, false}, &sentence, dependent, true, false, 3));
    EXPECT_FALSE(ShouldFrontClause({false, false}, &sentence, dependent, false, true, 1));
    EXPECT_TRUE(ShouldFrontClause({false, true}, &sentence, dependent, false, true, 1));
    EXPECT_FALSE(ShouldFrontClause({false, true}, &sentence, dependent, false, true, 2));
    EXPECT_FALSE(ShouldFrontClause({false, true}, &sentence, dependent, false, false, 1));
    // The order of the calls matters from here on. With feature 2 on the dependent, the second
    // flag is accepted at 2 with the fourth argument set, and feature 22 on the sentence then
    // takes that away.
    dependent.SetFeature(2);
    EXPECT_TRUE(ShouldFrontClause({false, true}, &sentence, dependent, true, false, 2));
    sentence.SetFeature(22);
    EXPECT_FALSE(ShouldFrontClause({false, true}, &sentence, dependent, true, false, 2));
}

TEST(PassiveSubject, ASuppliedPronounGivesWayToThePromotedObject)
{
    Tree tree;
    PhraseNode& predicate = tree.Add(Tree::kVerb, "eat");
    auto clause = Read(R"((SC (SUBJP (NP (I "I") code=252)) (VP (V "eat")) (CP (NP (N "cake") number=2))))");
    PassiveClause passive;
    passive.predicate = &predicate;
    passive.subjectGroup = Find(clause.get(), K::kSUBJP);
    passive.lastComplement = Find(clause.get(), K::kCP)->FirstChild();
    passive.promote = passive.lastComplement;
    passive.lastComplement = Find(clause.get(), K::kCP)->firstChild;
    MakePassiveSubject(passive, SubjectMakers{});
    // This print leaves out fields such as number, so they are checked one by one below.
    EXPECT_EQ(PrintEnglishTree(*clause), R"((SC (SUBJP (NP (N "cake"))) (VP (V "eat")) (CP)))");
    EnglishNode* subject = Find(clause.get(), K::kSUBJP);
    EXPECT_EQ(subject->caseCode, 0x81);
    EXPECT_EQ(subject->FirstChild()->caseCode, 0x81);
    EXPECT_EQ(subject->number, 2);
}

TEST(PassiveSubject, AnOrdinarySubjectMovesBehindTheComplementAndItTakesItsPlace)
{
    Tree tree;
    PhraseNode& predicate = tree.Add(Tree::kVerb, "say");
    auto clause = Read(R"((SC (SUBJP (NP (N "people"))) (VP (V "say")) (CP (NP (N "x")))))");
    PassiveClause passive;
    passive.predicate = &predicate;
    passive.subjectGroup = Find(clause.get(), K::kSUBJP);
    passive.lastComplement = Find(clause.get(), K::kCP)->FirstChild();
    // Nothing is named for promotion here, so the old subject isn't dropped: it moves into the
    // complements behind a "by", and a supplied "it" fills the subject.
    MakePassiveSubject(passive, SubjectMakers{});
    EXPECT_EQ(PrintEnglishTree(*clause),
              R"((SC (SUBJP (NP (I "it"))) (VP (V "say")) (CP (NP (N "x")) (P "by") (NP (N "people")))))")
        << "the agent follows the complement after by";
    EXPECT_EQ(Find(clause.get(), K::kCP)->LastChild()->caseCode, 0x83) << "the moved words are objects";
}

TEST(PassiveSubject, GapConditionsGiveASuppliedGap)
{
    Tree tree;
    PhraseNode& predicate = tree.Add(Tree::kVerb, "say");
    // The verb and the subject are those of the test before; the differences are the empty
    // complement and the code list with 19. The clause just points to the list, so it must live
    // until the call is over.
    const std::vector<std::int32_t> infinitive = {19};
    auto clause = Read(R"((SC (SUBJP (NP (N "people"))) (VP (V "say")) (CP)))");
    PassiveClause passive;
    passive.predicate = &predicate;
    passive.subjectGroup = Find(clause.get(), K::kSUBJP);
    passive.lastComplement = Find(clause.get(), K::kCP)->firstChild;
    passive.clauseCodes = &infinitive;
    MakePassiveSubject(passive, SubjectMakers{});
    EXPECT_TRUE(passive.subjectGroup->TestFeature(9));
    EXPECT_EQ(passive.subjectGroup->FirstChild()->kind, K::kNULLP);
}

TEST(PassiveSubject, AClauseSubjectIsHandedBackAndItStandsForIt)
{
    Tree tree;
    PhraseNode& predicate = tree.Add(Tree::kVerb, "know");
    auto clause = Read(R"((SC (SUBJP) (VP (V "know")) (CP (CC (DSM "that") (SC)))))");
    PassiveClause passive;
    passive.predicate = &predicate;
    passive.subjectGroup = Find(clause.get(), K::kSUBJP);
    passive.promote = Find(clause.get(), K::kCC);
    passive.lastComplement = Find(clause.get(), K::kCP)->firstChild;
    EnglishNode* displaced = nullptr;
    passive.displaced = &displaced;
    MakePassiveSubject(passive, SubjectMakers{});
    // The clause handed back is no longer part of the tree and would not be freed with it, so it
    // gets an owner at once.
    std::unique_ptr<EnglishNode> owned(displaced);
    ASSERT_NE(displaced, nullptr);
    EXPECT_EQ(displaced->kind, K::kCC);
    EXPECT_EQ(PrintEnglishTree(*clause), R"((SC (SUBJP (NP (I "it"))) (VP (V "know")) (CP)))");
}

TEST(MarkGapsWithAntecedent, AGapUnderAPluralAntecedentMakesItsSubjectPlural)
{
    auto antecedent = Read(R"((NP (N "students") number=2 person=3))");
    auto clause = Read(R"((RC (SC (SUBJP (NULLP f34)) (VP (V "study")))))");
    MarkGapsWithAntecedent(clause->FirstChild(), antecedent.get(), true);
    EnglishNode* gap = Find(clause.get(), K::kNULLP);
    EXPECT_EQ(gap->number, 2);
    EXPECT_EQ(gap->person, 3);
    EXPECT_EQ(gap->referent, antecedent.get());
    EXPECT_EQ(Find(clause.get(), K::kSUBJP)->number, 2);

    // The second antecedent is singular, so an overwritten gap would show number 1.
    auto other = Read(R"((NP (N "teacher") number=1))");
    MarkGapsWithAntecedent(clause->FirstChild(), other.get(), false);
    EXPECT_EQ(gap->referent, antecedent.get()) << "a gap keeps its first antecedent";
    EXPECT_EQ(gap->number, 2);
}

// Each row: the role, the complement forms the governing verb allows, whether the predicate's
// case-71 binding holds, and the clause form chosen.
TEST(ClauseHeadedNounGroup, ComplementForms)
{
    struct Case {
        const char* name;
        std::int32_t role;
        std::vector<std::int32_t> forms;
        bool binding;
        std::int32_t expected;
    };
    // With a form list, the first two rows differ in the binding alone, which picks 1 or 19. A
    // list whose second form is 99, a list of one form and an empty list end at 20. Without a list
    // the role decides: 0x86 gives 1, 0x87 gives 65, 0x88 gives 63, 0x89 gives 68 and 0x81 gives
    // 20.
    const Case cases[] = {
        {"object, that allowed, binding", 0x83, {1, 19}, true, 1},
        {"object, to allowed, no binding", 0x83, {1, 19}, false, 19},
        {"object, form not kept", 0x83, {1, 99}, false, 20},
        {"object, one form only", 0x84, {1}, false, 20},
        {"object, empty list", 0x83, {}, true, 20},
        {"other object", 0x86, {}, false, 1},
        {"for-subject", 0x89, {}, false, 68},
        {"reason", 0x88, {}, false, 63},
        {"subject", 0x87, {}, false, 65},
        {"no forms", 0x81, {}, false, 20},
    };
    for (const Case& c : cases) {
        Tree tree;
        PhraseNode& noun = tree.Add(Tree::kNoun, "");
        PhraseNode& predicate = tree.Add(Tree::kVerb, "read", &noun);
        predicate.marks = c.binding ? 0x4 : 0;
        // A missing list and an empty one are different inputs. Just the 0x83 row with no forms
        // passes a pointer to an empty list; the other rows without forms pass null.
        const bool list = !(c.forms.empty() && c.role != 0x83);
        EXPECT_EQ(ChooseComplementForm(noun, predicate, c.role, list ? &c.forms : nullptr), c.expected) << c.name;
    }
}

TEST(ClauseHeadedNounGroup, WhetherAndWhatAndTheGeneratedClause)
{
    Tree tree;
    PhraseNode& noun = tree.Add(Tree::kNoun, "");
    PhraseNode& predicate = tree.Add(Tree::kVerb, "read", &noun);
    EnglishGenerator generator;
    int extra = 0;
    EXPECT_EQ(generator.BuildClauseHeadedNounGroup(&noun, &predicate, 0x83, nullptr, nullptr, extra, 0), nullptr)
        << "no nominalising state";

    // Bit 3 asks for the what-clause. The build leaves traces: extra is set to 18, the verb is
    // marked as consumed, and the top bit of the noun's state is set.
    noun.state = 1u << 3;
    std::unique_ptr<EnglishNode> what(generator.BuildClauseHeadedNounGroup(&noun, &predicate, 0x83, nullptr, nullptr,
                                                                           extra, 2));
    ASSERT_NE(what, nullptr);
    EXPECT_EQ(what->kind, K::kCC);
    EXPECT_EQ(extra, 18) << "a what-clause object";
    EXPECT_EQ(predicate.consumedMark, 1);
    EXPECT_NE(noun.state & 0x80000000u, 0u);

    predicate.subtype = 2;
    // The assignment replaces the whole state, so bit 3 and the top bit left by the build are gone
    // and bit 2 alone counts.
    noun.state = 1u << 2;
    EXPECT_EQ(ChooseComplementForm(noun, predicate, 0x83, nullptr), 8) << "whether";
}

TEST(ClauseHeadedNounGroup, TheNounGroupBuilderHandsOverANominalisedClause)
{
    Tree tree;
    PhraseNode& noun = tree.Add(Tree::kNoun, "");
    // Just the noun is passed to the builder, which has to find this verb below it. A CC instead
    // of an NP shows that the clause form was taken.
    tree.Add(Tree::kVerb, "read", &noun);
    noun.state = 1u << 2;
    EnglishGenerator generator;
    std::unique_ptr<EnglishNode> group(generator.BuildNounGroup(&noun, NounGroupRequest{}));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->kind, K::kCC);
}

}  // namespace
