// Clauses: the subject, verb and complements a predicate's translation orders, the subject supplied
// where Japanese leaves it out, the connector that opens a clause, and the level slots.

#include "EnglishTreeText.h"
#include "PhraseTreeBuilder.h"
#include "analysis/AnalysisSettings.h"
#include "analysis/GenPhraseWork.h"
#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"
#include "generate/ClauseComplements.h"
#include "generate/ClauseSettings.h"
#include "generate/EnglishGenerator.h"
#include "generate/EnglishNode.h"
#include "text/SJISText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Tree = PhraseTreeBuilder;
using Node = EnglishNode;

// The tests below also write these codes in hexadecimal: 257 is 0x101 and 258 is 0x102.
constexpr std::int32_t kCaseGa = 257;
constexpr std::int32_t kCaseWo = 258;
constexpr std::int32_t kCaseWa = 513;

// The words of a tree in order, joined by blanks; empty words are left out.
void CollectWords(const Node* node, std::string& out)
{
    // The walk ends at null or at the first child that is not real, so both have to be tested
    // before a child is used.
    for (const Node* child = node->FirstChild(); child != nullptr && child->IsReal(); child = child->next) {
        // A word's own text goes in before that of its children. This matters for a verb node that
        // holds other words after a merge.
        if (child->IsWord() && !child->text.empty())
            out += (out.empty() ? "" : " ") + child->text;
        CollectWords(child, out);
    }
}

std::string Words(const Node* node)
{
    std::string out;
    // CollectWords looks only at the children, so the text of the node itself has to be taken
    // here. A null node gives no words.
    if (node != nullptr && node->IsWord())
        out = node->text;
    if (node != nullptr)
        CollectWords(node, out);
    return out;
}

// Binds the phrases, in order, as the members 1.. of the verb's current frame (null leaves a
// member absent).
void Bind(PhraseNode& verb, const std::vector<PhraseNode*>& members)
{
    PhraseCandidate* frame = verb.GetCurrentCandidate();
    // ASSERT leaves only this helper, not the test that called it. A phrase has a frame here
    // because its entry was given with a translation.
    ASSERT_NE(frame, nullptr);
    // A null phrase still gets a member. Tests rely on that when they set slotFeatures, slotType
    // or costFlag on a subject or object that is left out. members[0] is slot 1 of the entry.
    frame->ResizeMembers(members.size());
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i] != nullptr)
            frame->members[i].Bind(members[i], 0);
}

// Common ground for the clause tests: one generator, plus helpers that run it and pick out the
// part to compare. A test builds a PhraseTreeBuilder tree, binds the frame members, calls Clause
// or Sentence and looks at the words or the printed tree.
class Clauses : public ::testing::Test {
protected:
    // These settings are made through free functions and not through the generator, so they would
    // outlast the test that changed them. Tests that loop over settings also call this by hand
    // between rows.
    void TearDown() override
    {
        SetJTMode(0);
        SetJCMode(0);
        SetJKMode(0);
        SetClauseSettings(ClauseSettings{});
        SetSubjectMode(1);
        SetPatentAnalysis(false);
    }

    // The sentence generated from the tree's root, as words.
    std::string Sentence(Tree& tree)
    {
        // Generate hands over the new tree, which is freed on return. "null" keeps a missing
        // result apart from a sentence without words.
        std::unique_ptr<Node> s(generator.Generate(tree.Root()));
        return s != nullptr ? Words(s.get()) : "null";
    }

    // One clause of phrase with the codes, at the top level.
    std::unique_ptr<Node> Clause(PhraseNode& phrase, std::vector<std::int32_t> codes = {})
    {
        // Clears the subjects remembered for the levels, since a clause could otherwise take its
        // pronoun from one generated earlier. Tests that prepare a level themselves call
        // GeneratePredicate directly for that reason.
        generator.ResetLevels();
        GenPhraseWork work;
        PredicateOut out;
        return std::unique_ptr<Node>(generator.GeneratePredicate(&phrase, codes, work, out, 0));
    }

    // Finds the first simple clause directly under the clause node, or null. The result still
    // belongs to the clause and dies with it.
    static const Node* Simple(const Node* clause)
    {
        for (const Node* child = clause->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
            if (child->kind == Node::kSC)
                return child;
        return nullptr;
    }

    EnglishGenerator generator;
};

TEST_F(Clauses, TheTranslationOrdersSubjectVerbAndObject)
{
    Tree tree;
    // The bytes are が and を: slot 1 is the subject case and slot 2 the object case. The part after
    // the equals sign gives the English order, slot 1, the verb, slot 2.
    PhraseNode& verb = tree.AddEntry(Tree::kVerb, "+1\x82\xAA 2\x82\xF0\n=1 eat(V) 2");
    PhraseNode& i = tree.AddEntry(Tree::kNoun, "= I(I)", &verb);
    // The phrase is a topic and not marked with が, yet it becomes the subject because it is bound
    // to member 1.
    i.caseCode = kCaseWa;
    PhraseNode& apple = tree.Add(Tree::kNoun, "apple", &verb);
    apple.caseCode = kCaseWo;
    Bind(verb, {&i, &apple});
    std::unique_ptr<Node> clause = Clause(verb);
    EXPECT_EQ(PrintEnglishTree(*clause),
              R"((CC (DSM "") (SC (SUBJP (NP (I "I"))) (VP (V "eat")) (CP (NP (INDEF "a") (N "apple"))))))");
    EXPECT_EQ(Simple(clause.get())->person, 1) << "\"I\" is the first person, so the verb agrees with it";
}

TEST_F(Clauses, APrepositionWaitsForItsCase)
{
    struct Case {
        const char* name;
        const char* entry;
        bool object;         // the object member is present
        bool optional;       // the object's slot is optional
        const char* words;
    };
    // A missing object becomes "it" only where the slot is needed and stands plain after the verb.
    // Inside the group with "at" it vanishes together with the preposition, whatever its costFlag
    // says.
    const Case cases[] = {
        {"before its object", "+1\x82\xAA 2\x82\xF0\n=1 look(V) (at(P) 2)", true, false, "I look at a picture"},
        {"absent and optional: dropped with it", "+1\x82\xAA 2\x82\xF0\n=1 look(V) (at(P) 2)", false, true, "I look"},
        {"absent and needed: its preposition still drops it", "+1\x82\xAA 2\x82\xF0\n=1 look(V) (at(P) 2)", false, false, "I look"},
        {"an absent plain object is filled", "+1\x82\xAA 2\x82\xF0\n=1 eat(V) 2", false, false, "I eat it"},
        {"an optional object is left out", "+1\x82\xAA 2\x82\xF0\n=1 eat(V) 2", false, true, "I eat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        PhraseNode& verb = tree.AddEntry(Tree::kVerb, c.entry);
        PhraseNode& i = tree.AddEntry(Tree::kNoun, "= I(I)", &verb);
        PhraseNode* picture = c.object ? &tree.Add(Tree::kNoun, "picture", &verb) : nullptr;
        Bind(verb, {&i, picture});
        // Has to follow Bind, which creates the members.
        verb.GetCurrentCandidate()->members[1].costFlag = c.optional ? 1 : 0;
        EXPECT_EQ(Words(Clause(verb).get()), c.words);
    }
}

TEST_F(Clauses, APronounObjectStandsBeforeThePhrasalParticle)
{
    for (const bool pronoun : {true, false}) {
        Tree tree;
        PhraseNode& verb = tree.AddEntry(Tree::kVerb, "+1\x82\xAA 2\x82\xF0\n=1 take(V) off(DP) 2");
        PhraseNode& i = tree.AddEntry(Tree::kNoun, "= I(I)", &verb);
        PhraseNode& object = pronoun ? tree.AddEntry(Tree::kNoun, "= it(I)", &verb) : tree.Add(Tree::kNoun, "coat", &verb);
        Bind(verb, {&i, &object});
        std::unique_ptr<Node> clause = Clause(verb);
        EXPECT_EQ(Words(clause.get()), pronoun ? "I take it off" : "I take off a coat") << PrintEnglishTreeFields(*clause);
    }
}

TEST_F(Clauses, OmittedSubjectsAreSuppliedByTheirBranch)
{
    // Each row starts from a verb whose only member, the subject, is bound to nothing. setUp then
    // adds what the analysis would know about it, either on the verb or on the member.
    struct Case {
        const char* name;
        void (*setUp)(PhraseNode& verb, PhraseMember& subject);
        std::vector<std::int32_t> codes;
        const char* subject;  // the words of the SUBJP; "" for a gap
        int feature;          // a clause mark expected on the SC, 0 for none
    };
    const Case cases[] = {
        {"nothing known: it", [](PhraseNode&, PhraseMember&) {}, {}, "it", 0},
        {"S: an infinitive has none", [](PhraseNode&, PhraseMember&) {}, {19}, "", 9},
        {"S1: the analysis' first person", [](PhraseNode& v, PhraseMember&) { v.marks = 0x10000; }, {}, "", 31},
        {"M: a no-subject mode", [](PhraseNode&, PhraseMember&) {
             // A setting of the whole program, not of this verb; the reset at the top of the loop
             // keeps it from reaching the next row.
             SetSubjectMode(4);
         }, {}, "", 9},
        {"G: a member of another kind", [](PhraseNode&, PhraseMember& m) { m.slotType = 3; }, {}, "", 0},
        {"causative: you", [](PhraseNode&, PhraseMember&) {}, {44}, "you", 0},
        {"causative passive: it", [](PhraseNode&, PhraseMember&) {}, {45}, "it", 0},
        {"mark 7: this", [](PhraseNode&, PhraseMember& m) { m.boundMark = 7; }, {}, "this", 12},
        {"mark 8: this", [](PhraseNode&, PhraseMember& m) { m.boundMark = 8; }, {}, "this", 12},
        {"mark 5: it", [](PhraseNode&, PhraseMember& m) { m.boundMark = 5; }, {}, "it", 13},
        {"feature 15 with a human member: I", [](PhraseNode& v, PhraseMember& m) {
             // The features split the work: 6 on the member says that the subject is human, and 15
             // on the verb selects the first person. The rows that follow keep the 6 and vary the
             // feature of the verb.
             v.SetFeature(15);
             m.slotFeatures.Add(6);
         }, {}, "I", 0},
        {"feature 16: we", [](PhraseNode& v, PhraseMember& m) {
             v.SetFeature(16);
             m.slotFeatures.Add(6);
         }, {}, "we", 0},
        {"feature 14: you", [](PhraseNode& v, PhraseMember& m) {
             v.SetFeature(14);
             m.slotFeatures.Add(6);
         }, {}, "you", 0},
        {"a potential form: you", [](PhraseNode& v, PhraseMember& m) {
             // A flag bit instead of a feature marks the potential form, but it leads to the same
             // "you" as feature 14.
             v.data.flags |= 0x1;
             m.slotFeatures.Add(6);
         }, {}, "you", 0},
        {"feature 17: he/she", [](PhraseNode& v, PhraseMember& m) {
             v.SetFeature(17);
             m.slotFeatures.Add(6);
         }, {}, "he/she", 0},
        {"a human member and no feature: the subject list", [](PhraseNode&, PhraseMember& m) {
             // With a human member and no hint on the verb, the configured subject is used.
             m.slotFeatures.Add(6);
             ClauseSettings s;
             s.subject = "we";
             SetClauseSettings(s);
         }, {}, "we", 0},
        {"an explicit subject beats the guess", [](PhraseNode&, PhraseMember&) {
             ClauseSettings s;
             s.subject = "they";
             // This row does not add feature 6, so without the override the subject would be "it",
             // as in the first row.
             s.subjectOverridesDefault = true;
             SetClauseSettings(s);
         }, {}, "they", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand because the previous row may have changed the subject mode or the clause
        // settings. The framework calls it once more after the test; it only sets fixed values, so
        // the repeat changes nothing.
        TearDown();
        Tree tree;
        // A sentence with its full stop (a line without one is an item, an imperative).
        PhraseNode& stop = tree.AddSymbol(1, "");
        PhraseNode& verb = tree.AddEntry(Tree::kVerb, "+1\x82\xAA\n=1 sleep(V)", &stop);
        Bind(verb, {nullptr});
        // The member handed to setUp exists only after Bind, so the order of these two steps
        // matters.
        c.setUp(verb, verb.GetCurrentCandidate()->members[0]);
        std::unique_ptr<Node> clause = Clause(verb, c.codes);
        const Node* simple = Simple(clause.get());
        ASSERT_NE(simple, nullptr);
        const Node* subject = simple->FirstChild();
        // A SUBJP is expected in first place even where the subject is a gap, so a missing subject
        // is an empty group and not a missing node.
        ASSERT_TRUE(subject != nullptr && subject->kind == Node::kSUBJP) << PrintEnglishTree(*clause);
        EXPECT_EQ(Words(subject), c.subject) << PrintEnglishTree(*clause);
        // A 0 in the table means that no mark is looked for, not that the clause must be free of
        // marks.
        if (c.feature != 0) {
            EXPECT_TRUE(simple->TestFeature(c.feature)) << PrintEnglishTreeFields(*clause);
        }
    }
}

// A passive (the analysis' passive flags, or れる among the function words) whose agent generation
// would supply: the supplied pronoun goes and the left-out patient is "it".
TEST_F(Clauses, APassiveTurnsASuppliedSubjectRound)
{
    // The same passive reaches the generator in two ways, as an item among the verb's function
    // words or as a flag bit, and both have to give the same subject.
    for (const bool byItem : {false, true}) {
        SCOPED_TRACE(byItem ? "passive auxiliary" : "passive flags");
        Tree tree;
        PhraseNode& verb = tree.AddEntry(Tree::kVerb, "+1\x82\xAA\n=1 release(V)");
        Bind(verb, {nullptr});
        verb.GetCurrentCandidate()->members[0].slotFeatures.Add(6);  // a human agent: "I" by default
        if (byItem)
            verb.data.AppendItem(0x1001, nullptr, 0);
        else
            verb.data.flags |= 0x4;
        std::unique_ptr<Node> clause = Clause(verb);
        const Node* subject = Simple(clause.get())->FirstChild();
        EXPECT_EQ(Words(subject), "it") << PrintEnglishTree(*clause);
    }
    // An active verb of a sentence keeps the supplied subject.
    Tree tree;
    PhraseNode& stop = tree.AddSymbol(1, "");
    PhraseNode& verb = tree.AddEntry(Tree::kVerb, "+1\x82\xAA\n=1 release(V)", &stop);
    Bind(verb, {nullptr});
    verb.GetCurrentCandidate()->members[0].slotFeatures.Add(6);
    // The clause is a temporary that lives until the end of this statement, so the node that
    // Simple finds may be used only within it.
    EXPECT_EQ(Words(Simple(Clause(verb).get())->FirstChild()), "I");
}

TEST_F(Clauses, APassivePromotesItsObjectAndSaysTheAgentWithBy)
{
    // 本が(彼に)読まれた: the analysis binds the patient to the object case and the agent to the
    // subject case of "1 read(V) 2".
    for (const bool withAgent : {true, false}) {
        SCOPED_TRACE(withAgent ? "agent given" : "agent left out");
        Tree tree;
        PhraseNode& verb = tree.AddEntry(Tree::kVerb, "+1\x82\xAA 2\x82\xF0\n=1 read(V) 2");
        verb.data.flags |= 0x4;
        PhraseNode& book = tree.Add(Tree::kNoun, "book", &verb);
        // The same value as kCaseWo. The book is the patient and is bound to member 2 below,
        // although the passive clause makes it the subject.
        book.caseCode = 0x102;
        PhraseNode* agent = nullptr;
        if (withAgent) {
            agent = &tree.Add(Tree::kNoun, "teacher", &verb);
            agent->caseCode = 0x103;
        }
        Bind(verb, {agent, &book});
        // Marks the agent's slot as human. When no agent is given, this would call for a supplied
        // "I", and the empty complements checked below show that no "by" phrase is made from it.
        verb.GetCurrentCandidate()->members[0].slotFeatures.Add(6);
        std::unique_ptr<Node> clause = Clause(verb);
        const Node* simple = Simple(clause.get());
        EXPECT_EQ(Words(simple->FirstChild()), "a book") << PrintEnglishTree(*clause);
        // The complements come last in the simple clause, after subject and verb group.
        const Node* complements = simple->LastChild();
        EXPECT_EQ(Words(complements), withAgent ? "by a teacher" : "") << PrintEnglishTree(*clause);
    }
}

TEST_F(Clauses, TargetModesLeaveAGap)
{
    // Loops over the two setters themselves. The reset before each turn makes sure that one mode
    // is on at a time.
    for (const auto mode : {&SetJTMode, &SetJKMode}) {
        TearDown();
        mode(1);
        Tree tree;
        PhraseNode& verb = tree.AddEntry(Tree::kVerb, "+1\x82\xAA\n=1 sleep(V)");
        Bind(verb, {nullptr});
        std::unique_ptr<Node> clause = Clause(verb);
        const Node* gap = Simple(clause.get())->FirstChild()->FirstChild();
        EXPECT_EQ(gap->kind, Node::kNULLP);
        // The gap is an explicit NULLP node with code 252, not just an empty subject group, so
        // later steps can tell what it stands for.
        EXPECT_EQ(gap->code, 252);
    }
}

TEST_F(Clauses, AnEarlierClauseGivesTheAntecedentPronoun)
{
    // The enclosing clause's subject "the teacher" (a man) is "he" in the clause below it, whose
    // subject is human.
    Tree tree;
    PhraseNode& verb = tree.AddEntry(Tree::kVerb, "+1\x82\xAA\n=1 sleep(V)");
    // Has no parent, so it is not a dependent of the verb. It serves only as the source phrase of
    // the remembered subject.
    PhraseNode& source = tree.Add(Tree::kNoun, "teacher");
    Bind(verb, {nullptr});
    verb.GetCurrentCandidate()->members[0].slotFeatures.Add(6);
    generator.ResetLevels();
    // Goes from level 0 to level 1, whose slot then holds the enclosing clause's subject. Clause
    // is not used here because it resets the levels.
    generator.EnterLevel();
    auto teacher = std::make_unique<Node>(Node::kNP);
    Node* word = teacher->AppendChild(new Node("teacher", Node::kN));
    teacher->person = 3;
    teacher->number = 1;
    // Together with the third person and the singular on the group, gender 1 on the noun selects
    // "he".
    word->gender = 1;
    word->SetSourcePhrase(&source);
    auto subject = std::make_unique<Node>(Node::kSUBJP);
    subject->AppendChild(teacher.release());
    subject->person = 3;
    subject->number = 1;
    // The slot keeps a plain pointer while the node stays with the unique_ptr in this test, so the
    // node has to live as long as the slot may be read.
    generator.SetLevelSubject(subject.get());
    GenPhraseWork work;
    std::vector<std::int32_t> codes;
    PredicateOut out;
    std::unique_ptr<Node> clause(generator.GeneratePredicate(&verb, codes, work, out, 0));
    EXPECT_EQ(Words(Simple(clause.get())->FirstChild()), "he");
    // Leaves the level while the subject still exists. The generator belongs to the fixture and
    // outlives this local node.
    generator.LeaveLevel();
}

TEST_F(Clauses, LevelSlotsKeepTheFirstSubjectAndEmptyOnLeaving)
{
    generator.ResetLevels();
    generator.EnterLevel();
    // Nodes on the stack will do, since the slots only point to their subjects and do not free
    // them.
    Node first(Node::kSUBJP);
    Node second(Node::kSUBJP);
    generator.SetLevelSubject(&first);
    generator.SetLevelSubject(&second);
    EXPECT_EQ(generator.LevelSlots()[1], &first) << "a filled slot is never overwritten";
    // The level is now 2 and its slot is empty, so the null below fills it with the subject of
    // level 1. Leaving the level clears slot 2 again.
    generator.EnterLevel();
    generator.SetLevelSubject(nullptr);
    EXPECT_EQ(generator.LevelSlots()[2], &first) << "null copies the slot one level down";
    generator.LeaveLevel();
    EXPECT_EQ(generator.Level(), 1);
    EXPECT_EQ(generator.LevelSlots()[2], nullptr);
    generator.LeaveLevel();
    // The third leave for only two enters: it is ignored and the level does not go below 0.
    generator.LeaveLevel();
    EXPECT_EQ(generator.Level(), 0) << "level 0 stays";
}

TEST_F(Clauses, AReplacedSubjectLeavesNoDeletedNodeInItsSlot)
{
    generator.ResetLevels();
    generator.EnterLevel();
    auto clause = std::make_unique<Node>(Node::kSC);
    Node* subject = clause->AppendChild(new Node(Node::kSUBJP));
    subject->AppendChild(EnglishGenerator::MakePronounNP("it"));
    // From here on the slot of level 1 points into the clause, at the very node that the
    // replacement is about to delete.
    generator.SetLevelSubject(subject);
    Node object(Node::kCP);
    Node* np = object.AppendChild(new Node(Node::kNP));
    np->AppendChild(new Node("books", Node::kN));
    // The object is third person plural, so the subject "it" no longer agrees and "they" has to
    // take its place.
    np->person = 3;
    np->number = 2;
    generator.ReplaceSubjectByAgreement(clause.get(), &object);
    // Read anew from the clause, because the earlier subject pointer is no longer valid after the
    // replacement.
    Node* replacement = clause->FirstChild();
    EXPECT_EQ(Words(replacement), "they");
    EXPECT_EQ(generator.LevelSlots()[1], replacement) << "the slot follows the replacement";
    EXPECT_EQ(clause->number, 2);

    // A nested clause reads that slot for its antecedent.
    Tree tree;
    PhraseNode& verb = tree.AddEntry(Tree::kVerb, "+1\x82\xAA\n=1 fall(V)");
    Bind(verb, {nullptr});
    // A human subject slot makes the nested clause look for an antecedent. It finds "they", which
    // it could not do if the slot still pointed at the deleted node.
    verb.GetCurrentCandidate()->members[0].slotFeatures.Add(6);
    GenPhraseWork work;
    std::vector<std::int32_t> codes;
    PredicateOut out;
    std::unique_ptr<Node> nested(generator.GeneratePredicate(&verb, codes, work, out, 0));
    EXPECT_EQ(Words(Simple(nested.get())->FirstChild()), "they");
}

TEST_F(Clauses, ClauseCodesShapeTheVerbPhrase)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> codes;
        const char* verbs;
    };
    // The verb's text stays "go" in each row. The clause code only sets its form, 9 for the
    // infinitive and 4 for the ing form, and may put a word in front: "to" for 47 and "from" for
    // 91.
    const Case cases[] = {
        {"causative: bare infinitive", {44}, R"((VP (V "go" number=1 form=9) form=9))"},
        {"request: to-infinitive", {47}, R"((VP (P "to") (V "go" number=1 form=9) form=9))"},
        {"subj-from-ing: from first", {91}, R"((VP (FIX "from") (V "go" number=1 form=4) form=4))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        PhraseNode& verb = tree.AddEntry(Tree::kVerb, "+1\x82\xAA\n=1 go(V)");
        PhraseNode& boy = tree.Add(Tree::kNoun, "boy", &verb);
        Bind(verb, {&boy});
        std::unique_ptr<Node> clause = Clause(verb, c.codes);
        const Node* simple = Simple(clause.get());
        ASSERT_NE(simple, nullptr);
        // The verb group is the second child, right after the subject.
        const Node* verbs = simple->FirstChild()->next;
        ASSERT_EQ(verbs->kind, Node::kVP) << PrintEnglishTree(*clause);
        EXPECT_EQ(PrintEnglishTreeFields(*verbs), c.verbs);
    }
}

TEST_F(Clauses, ASuppliedSubjectDropsTheCopulaBeforeAnAdjective)
{
    Tree tree;
    PhraseNode& adjective = tree.AddEntry(Tree::kAdjective, "= be(V) high(A)");
    adjective.data.end = 1;  // a word of the sentence, not a copula the analysis assumed
    // The adjective has no subject phrase, so the clause gets a gap in its place. The expected
    // tree keeps the verb group where it was and drops only the word "be".
    std::unique_ptr<Node> clause = Clause(adjective);
    EXPECT_EQ(PrintEnglishTree(*Simple(clause.get())),
              R"((SC (SUBJP (NULLP (FIX ""))) (VP (V "")) (CP (AP (A "high")))))");
}

// A noun that ends in the copula (本です), as the analysis leaves it, with its topic.
struct CopulaCase {
    const char* name;
    bool topicAtTopLevel;  // the topic before the noun at the top level (私は / 学生です), else its member
    const char* words;
};

// Adds a parameter to the Clauses fixture, so each row runs as a test of its own, with its own
// generator and reset.
class CopulaClauses : public Clauses, public ::testing::WithParamInterface<CopulaCase> {};

TEST_P(CopulaClauses, TheTopicIsTheSubjectOfBe)
{
    const CopulaCase& c = GetParam();
    Tree tree;
    PhraseNode* topic = nullptr;
    if (c.topicAtTopLevel)
        topic = &tree.AddEntry(Tree::kNoun, "= cat(N)");
    PhraseNode& noun = tree.AddEntry(Tree::kNoun, "= book(N)");
    // Item 0x7002 is the copula among the noun's function words. It is what turns the noun into a
    // predicate; the test after this one keeps it but has no topic and gets a bare noun group.
    noun.data.AppendItem(0x7002, nullptr, 0);
    if (!c.topicAtTopLevel)
        topic = &tree.AddEntry(Tree::kNoun, "= cat(N)", &noun);
    topic->caseCode = kCaseWa;
    // The verb is still the uninflected "be", because these words are compared before any
    // inflection. The tree is generated twice to show that generating leaves the phrases as they
    // were.
    EXPECT_EQ(Sentence(tree), c.words);
    // Generating again gives the same: the tree is as it was.
    EXPECT_EQ(Sentence(tree), c.words);
}

// The row names become part of the test names, so they must be unique and consist of letters,
// digits or underscores, without blanks.
INSTANTIATE_TEST_SUITE_P(Rows, CopulaClauses,
                         ::testing::Values(CopulaCase{"TopLevelTopic", true, "the cat be a book"},
                                           CopulaCase{"MemberTopic", false, "the cat be a book"}),
                         [](const ::testing::TestParamInfo<CopulaCase>& info) { return std::string(info.param.name); });

TEST_F(Clauses, ANounWithTheCopulaAndNoTopicStandsAlone)
{
    Tree tree;
    PhraseNode& noun = tree.AddEntry(Tree::kNoun, "= book(N)");
    noun.data.AppendItem(0x7002, nullptr, 0);
    // The copula has nothing to link here, so no clause with "be" is made and the noun is
    // generated as a plain group.
    EXPECT_EQ(Sentence(tree), "a book");
}

// A verb's て form under the auxiliary verb after it, as the analysis leaves 使っています and
// 見てください: the verb is the clause, the auxiliary's dependents its own (a subject the analysis
// bound to the verb but left on the auxiliary too).
TEST_F(Clauses, AVerbsTeFormFoldsIntoTheAuxiliaryAfterIt)
{
    struct Case {
        const char* auxiliary;  // Shift-JIS source of the auxiliary verb
        const char* words;
        bool request;  // the auxiliary asks the reader: the verb has no subject
    };
    // The first two auxiliaries leave only the verb "use" in the English, while みる keeps both
    // verbs. The entry is "see" for each of them, so the source text decides, not the translation.
    const Case cases[] = {
        {"\x82\xA2\x82\xDC\x82\xB7", "he use a package", false},         // います
        {"\x82\xAD\x82\xBE\x82\xB3\x82\xA2", "use a package", true},  // ください
        {"\x82\xDD\x82\xE9", "he see it use a package", false},       // みる: no fold
    };
    for (const Case& c : cases) {
        Tree tree;
        // Carries the meaning "see" in each row, which makes a failed fold visible as an extra
        // word.
        PhraseNode& auxiliary = tree.AddEntry(Tree::kVerb, "+1\x82\xAA\n=1 see(V)", nullptr, c.auxiliary);
        PhraseNode* he = nullptr;
        if (!c.request) {
            he = &tree.AddEntry(Tree::kNoun, "= he(I)", &auxiliary);
            he->caseCode = kCaseWa;
        }
        PhraseNode& verb = tree.AddEntry(Tree::kVerb, "+1\x82\xAA 2\x82\xF0\n=1 use(V) 2", &auxiliary);
        verb.data.AppendItem(0x507, nullptr, 0);  // て
        verb.data.start = 0;
        // Sets both positions to 4, so the verb ends exactly where the auxiliary begins and the
        // two stand side by side.
        verb.data.end = auxiliary.data.start = 4;
        auxiliary.data.end = 8;
        PhraseNode& package = tree.Add(Tree::kNoun, "package", &verb);
        package.caseCode = kCaseWo;
        // Taken from the expected words: if "see" is among them, no fold is meant. The subject
        // "he" is then bound to the auxiliary, otherwise to the verb.
        const bool folds = std::string(c.words).find(" see ") == std::string::npos;
        Bind(verb, {folds ? he : nullptr, &package});
        if (!folds)
            Bind(auxiliary, {he});
        EXPECT_EQ(Words(Clause(auxiliary).get()), c.words) << c.words;
        if (he != nullptr) {
            // Folding lends the auxiliary's dependents to the verb for a while. The links have to
            // be restored afterwards, or a second run over the same tree would see another
            // structure.
            EXPECT_EQ(he->parent, &auxiliary) << "the auxiliary gets its dependents back";
        }
        EXPECT_EQ(verb.nextChain, nullptr);
    }
}

TEST_F(Clauses, TimeAndPlaceDependentsFollowTheComplementsPlacesFirst)
{
    Tree tree;
    PhraseNode& verb = tree.AddEntry(Tree::kVerb, "+1\x82\xAA 2\x82\xF0\n=1 read(V) 2");
    // Only this phrase and the book are bound to the frame. Morning, library and night are loose
    // dependents, which the clause has to place by itself.
    PhraseNode& i = tree.AddEntry(Tree::kNoun, "= I(I)", &verb);
    PhraseNode& morning = tree.Add(Tree::kNoun, "morning", &verb);
    PhraseNode& library = tree.Add(Tree::kNoun, "library", &verb);
    PhraseNode& night = tree.Add(Tree::kNoun, "night", &verb);
    PhraseNode& book = tree.Add(Tree::kNoun, "book", &verb);
    for (PhraseNode* p : {&morning, &night}) {
        // Semantic feature 104 marks the two times and 112 below marks the place.
        p->candidates.front().semantic = SemanticFeature(104);
    }
    library.candidates.front().semantic = SemanticFeature(112);
    Bind(verb, {&i, &book});
    // The place comes first and then the times in reverse: morning was added before night but is
    // said after it.
    EXPECT_EQ(Words(Clause(verb).get()), "I read a book a library a night a morning");
}

TEST_F(Clauses, ConnectorsComeFromTheConjunctiveParticle)
{
    struct Case {
        const char* name;
        const char* particle;  // translation lines of the particle's entry, null for none
        std::int32_t code;     // the phrase's conjunctive code
        const char* text;
        bool coordinated;
        bool comma;
    };
    // In the second row the codes stand on slot 1, which is the clause, and set features 25 and 19
    // on the connector. In the third row "coord" stands on the word "but" itself and has no such
    // effect.
    const Case cases[] = {
        {"because", "= because", 0x508, "because", false, false},
        {"and with coord and comma on its clause", "+1\n= and 1/coord/comma/", 0x50E, "and", true, true},
        {"codes on the connector word itself are not the clause's", "= but/coord/", 0x50E, "but", false, false},
        {"a particle without a translation: and", nullptr, 0x50E, "and", true, false},
        {"no particle: nothing", nullptr, 0, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        PhraseNode& verb = tree.AddEntry(Tree::kVerb, "+1\x82\xAA\n=1 rain(V)");
        Bind(verb, {nullptr});
        // Set even where there is no particle entry, since the code alone is enough for the "and"
        // of the fourth row.
        verb.conjunctiveCode = c.code;
        if (c.particle != nullptr) {
            // The particle gets a tree of its own, so that it does not turn up as a phrase of the
            // clause being generated. Only its entry is passed on.
            Tree holder;
            PhraseNode& particle = holder.AddEntry(Tree::kNoun, c.particle);
            verb.SetConjunctive(c.code, particle.data.entry);
        }
        std::unique_ptr<Node> clause = Clause(verb);
        const Node* connector = clause->FirstChild();
        ASSERT_EQ(connector->kind, Node::kDSM);
        EXPECT_EQ(connector->text, c.text);
        EXPECT_EQ(connector->TestFeature(25), c.coordinated);
        EXPECT_EQ(connector->TestFeature(19), c.comma);
    }
}

TEST_F(Clauses, ThePassiveCandidateRanksItsCases)
{
    // The arguments are the new node, its member, its phrase and the candidate chosen so far; the
    // result is the candidate to go on with. The calls build on each other, so their order counts.
    PhraseMember plain;
    PhraseNode subjectCase;
    subjectCase.caseCode = 0x101;
    PhraseNode objectCase;
    objectCase.caseCode = 0x102;
    Node a(Node::kNP);
    Node b(Node::kNP);
    EXPECT_EQ(ChoosePassiveCandidate(&a, &plain, &objectCase, nullptr), &a);
    EXPECT_EQ(ChoosePassiveCandidate(&b, &plain, &objectCase, &a), &b) << "the later object wins";
    // The subject case beats the object case, and the winner is marked with feature 6. The check
    // after the next one depends on this call: a keeps its place against b, which won against it
    // before.
    EXPECT_EQ(ChoosePassiveCandidate(&a, &plain, &subjectCase, &b), &a);
    EXPECT_TRUE(a.TestFeature(6));
    EXPECT_EQ(ChoosePassiveCandidate(&b, &plain, &objectCase, &a), &a) << "a subject-case candidate stays";
    Node c(Node::kNP);
    PhraseMember absent;
    // Without a phrase, a member of slot type 3 can still be the candidate, while a plain member
    // cannot and leaves null.
    absent.slotType = 3;
    EXPECT_EQ(ChoosePassiveCandidate(&c, &absent, nullptr, nullptr), &c);
    EXPECT_EQ(ChoosePassiveCandidate(&c, &plain, nullptr, nullptr), nullptr);
}

TEST_F(Clauses, PossessorsTakeTheirMark)
{
    const struct {
        const char* tree;
        const char* after;
        bool follows;
    } cases[] = {
        {R"((NP (N "teacher")))", R"((NP (N "teacher") (FIX "'s")))", false},
        {R"((NP (I "his")))", R"((NP (I "his")))", false},
        {R"((NP (A "old")))", R"((NP (FIX "of") (A "old")))", true},
    };
    // AttachPossessive changes the node in place. A noun gets "'s" behind it, "his" is already
    // possessive and stays, and a group without a noun gets "of" in front. The result is true only
    // in that last case, where the possessor has to follow the thing possessed.
    for (const auto& c : cases) {
        std::unique_ptr<Node> node = ReadEnglishTree(c.tree);
        EXPECT_EQ(AttachPossessive(node.get()), c.follows) << c.tree;
        EXPECT_EQ(PrintEnglishTree(*node), c.after);
    }
}

TEST_F(Clauses, MembersAreTheDependentsTheFrameBinds)
{
    // The analysis binds the subject (が or a topic) and the object to the frame; the clause places
    // each by its case.
    struct Case {
        const char* name;
        std::int32_t subjectCase;
    };
    const Case cases[] = {
        {"a subject with が", kCaseGa},
        {"a topic bound to the subject case", 0x100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        PhraseNode& verb = tree.AddEntry(Tree::kVerb, "+1\x82\xAA 2\x82\xF0\n=1 eat(V) 2");
        // Added before the subject, so that the order in the tree is not the order expected in
        // English; only the binding can put "I" first.
        PhraseNode& apple = tree.Add(Tree::kNoun, "apple", &verb);
        apple.caseCode = kCaseWo;
        PhraseNode& i = tree.AddEntry(Tree::kNoun, "= I(I)", &verb);
        i.caseCode = c.subjectCase;
        PhraseCandidate* frame = verb.GetCurrentCandidate();
        frame->ResizeMembers(2);
        // Filled by hand and not with Bind, because this test also needs the cases that each
        // member accepts.
        frame->members[0].caseCount = 1;
        frame->members[0].caseCodes[0] = kCaseGa;
        // The second row binds a phrase with case 0x100 to a member that lists 0x101. The binding
        // counts, not a match of the two codes.
        frame->members[0].Bind(&i, 0);
        frame->members[1].caseCount = 1;
        frame->members[1].caseCodes[0] = kCaseWo;
        frame->members[1].Bind(&apple, 0);
        std::unique_ptr<Node> clause = Clause(verb);
        EXPECT_EQ(Words(clause.get()), "I eat a apple") << PrintEnglishTree(*clause);  // "an" is the text stage's
        frame->members.clear();
    }
}

TEST_F(Clauses, ACoordinatedClauseKeepsTheSourceOrder)
{
    // 食べて寝た: the て clause hangs under the last verb and comes first, its "and" after it; the
    // supplied subject of the second clause is left unsaid.
    Tree tree;
    PhraseNode& sleep = tree.AddEntry(Tree::kVerb, "+1\x82\xAA\n=1 sleep(V)");
    // Hangs under the later verb, although it comes first in the sentence.
    PhraseNode& eat = tree.AddEntry(Tree::kVerb, "+1\x82\xAA\n=1 eat(V)", &sleep);
    Tree holder;
    // The code stands on slot 1, the clause, which makes the "and" a coordinating connector. The
    // particle lives in a separate tree so that it is no phrase of the sentence.
    PhraseNode& te = holder.AddEntry(Tree::kNoun, "+1\n= and 1/coord/");
    eat.SetConjunctive(0x50E, te.data.entry);
    eat.conjunctiveCode = 0x50E;
    for (PhraseNode* p : {&sleep, &eat}) {
        Bind(*p, {nullptr});
        // Both verbs have a human subject slot and would each be given "I". The expected sentence
        // says it once.
        p->GetCurrentCandidate()->members[0].slotFeatures.Add(6);
    }
    EXPECT_EQ(Sentence(tree), "I eat and sleep");
}

}  // namespace

namespace {

// A clause's verb group with the flags the verb-group builder sets: 2 negative, 12 も, 13 members
// coordinated with も.
std::unique_ptr<Node> VerbGroup(bool negative, bool mo, bool coordinated)
{
    auto verbs = std::make_unique<Node>(Node::kVP);
    if (negative)
        verbs->SetFlag(2);
    if (mo)
        verbs->SetFlag(12);
    if (coordinated)
        verbs->SetFlag(13);
    return verbs;
}

// Marks every PARAP group, PARA word and leading D word of a tree as the noun-group builder's
// coordination (origin 248).
void MarkAsCoordination(Node* node)
{
    // Trees read from text have to be marked by hand like this before AddFocusWords sees them. The
    // test looks at the kind alone, so a D anywhere below the node is marked, and the descent also
    // reaches the inner PARAP of the three-member tree.
    for (Node* child = node->FirstChild(); child != nullptr && child->IsReal(); child = child->next) {
        if (child->kind == Node::kPARAP || child->kind == Node::kPARA || child->kind == Node::kD)
            child->code = 248;
        MarkAsCoordination(child);
    }
}

TEST_F(Clauses, MembersCoordinatedWithMoTakeBothAndOrNeitherNor)
{
    // 猫も犬も: the first member stands in a PARAP with its mark word and joiner, the last after it.
    const char* twoMembers = R"((SC (SUBJP (NP (PARAP (D "") (NP (N "cat")) (PARA "and")) (N "dog"))) (VP (V "come"))))";
    // The second member is nested as a PARAP inside the first one, next to its joiner, and the
    // last member follows the outer group.
    const char* threeMembers =
        R"((SC (SUBJP (NP (PARAP (D "") (NP (N "cat")) (PARA "and") (PARAP (D "") (NP (N "dog")) (PARA "and"))) (N "bird"))) (VP (V "come"))))";
    // "both" is said of exactly two members, so the positive row with three has only the joiners.
    // A negative verb changes each "and" to "nor" and adds "either" at the end.
    const struct {
        const char* name;
        const char* tree;
        bool negative;
        const char* words;
    } cases[] = {
        {"two members, positive", twoMembers, false, "both cat and dog come"},
        {"two members, negative", twoMembers, true, "neither cat nor dog come either"},
        {"three members: no both", threeMembers, false, "cat and dog and bird come"},
        {"three members, negative", threeMembers, true, "neither cat nor dog nor bird come either"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Node> clause = ReadEnglishTree(c.tree);
        ASSERT_NE(clause, nullptr);
        MarkAsCoordination(clause.get());
        // A group apart from the VP inside the clause. It carries only the flags; the words are
        // put into the clause.
        std::unique_ptr<Node> verbs = VerbGroup(c.negative, true, true);
        generator.AddFocusWords(verbs.get(), clause.get(), nullptr);
        EXPECT_EQ(Words(clause.get()), c.words) << PrintEnglishTree(*clause);
        EXPECT_EQ(clause->FirstChild()->number, 2) << "the subject of coordinated members is plural";
    }
}

TEST_F(Clauses, AVerbClauseWithNothingButItsVerbFoldsIntoTheNextVerb)
{
    std::unique_ptr<Node> main = ReadEnglishTree(R"((SC (SUBJP) (VP (V "use")) (CP (NP (I "it")))))");
    Node* verbs = main->FirstChild()->next;
    Node* use = verbs->FirstChild();
    // Released from its unique_ptr because a successful merge takes over the clause and frees it.
    Node* clause = ReadEnglishTree(R"((CC (DSM "") (SC (SUBJP (NULLP)) (VP (V "install")) (CP (NP (N "package"))))))").release();
    // Passed as a variable of its own, so that a change made by the merge can be told from the
    // node that was there before.
    Node* place = use;
    ASSERT_TRUE(generator.MergeVerbClause(clause, verbs, place));  // frees the clause
    // "use" is now the last part of a new verb node that also holds "install", its object and the
    // joiner. The object "it" stays in the complements of the main clause, so the words come out
    // in the right order.
    EXPECT_EQ(PrintEnglishTree(*verbs), R"((VP (V "" (V "install") (CP (NP (N "package"))) (PARA "and") (V "use"))))");
    EXPECT_EQ(Words(main.get()), "install package and use it");

    // A clause with more than its verb in its verb group keeps its own shape.
    std::unique_ptr<Node> other(
        ReadEnglishTree(R"((CC (DSM "") (SC (SUBJP) (VP (AUX "can") (V "install")) (CP))))").release());
    // The merged verb node from above now serves as the place for the second attempt.
    Node* again = verbs->FirstChild();
    // The auxiliary "can" is more than a bare verb, so the merge is refused. The clause then still
    // belongs to the caller, which is why it is kept in a unique_ptr and passed with get().
    EXPECT_FALSE(generator.MergeVerbClause(other.get(), verbs, again));
    EXPECT_EQ(again, verbs->FirstChild());
}

}  // namespace

namespace {

TEST_F(Clauses, OnesStandsForThePossessiveOfItsCase)
{
    // "raise one's hand": ones1 on "hand" asks for the possessive of case 1.
    const char* raise = "+1\x82\xAA\n=1 raise(V) hand/ones1/";
    // The possessor depends on the subject of the clause. The supplied "I" is known and gives a
    // possessive group, while nothing tells whether "teacher" is he or she, so the article is
    // used.
    const struct {
        const char* name;
        const char* entry;
        const char* subject;  // member 1's noun, null for a supplied subject
        const char* possessor;
    } cases[] = {
        {"a supplied subject: his own pronoun", raise, nullptr, R"((DMP (I "I")))"},
        {"a noun subject of unknown gender: the", raise, "teacher", R"((DEF "the"))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        // With a full stop the line is a sentence and not an imperative, so the left-out subject
        // is supplied.
        PhraseNode& stop = tree.AddSymbol(1, "");
        PhraseNode& verb = tree.AddEntry(Tree::kVerb, c.entry, &stop);
        PhraseNode* subject = nullptr;
        if (c.subject != nullptr) {
            subject = &tree.Add(Tree::kNoun, c.subject, &verb);
            subject->caseCode = kCaseGa;
        }
        Bind(verb, {subject});
        verb.GetCurrentCandidate()->members[0].slotFeatures.Add(6);
        std::unique_ptr<Node> clause = Clause(verb);
        const Node* complements = Simple(clause.get())->LastChild();
        ASSERT_EQ(complements->kind, Node::kCP);
        const Node* hand = complements->FirstChild();
        // The group of complements may have no real child, so this is checked before the kind is
        // read.
        ASSERT_TRUE(hand->IsReal()) << PrintEnglishTree(*clause);
        ASSERT_EQ(hand->kind, Node::kNP) << PrintEnglishTree(*clause);
        // The possessor stands first in the noun group, before "hand".
        EXPECT_EQ(PrintEnglishTree(*hand->FirstChild()), c.possessor) << PrintEnglishTree(*clause);
    }
}

TEST_F(Clauses, OnesOfACaseWithoutANodeIsTheMembersGroupWithS)
{
    // The member's noun group when the clause made no node for the case: a noun group with "'s".
    Tree tree;
    // The translation never names slot 2 as an element; it appears only in "ones2". The clause
    // therefore makes no node for the owner, and the possessor has to be generated from the phrase
    // bound to member 2.
    PhraseNode& verb = tree.AddEntry(Tree::kVerb, "+1\x82\xAA 2\x82\xF0\n=1 take(V) book/ones2/");
    PhraseNode& owner = tree.Add(Tree::kNoun, "teacher", &verb);
    owner.caseCode = kCaseWo;
    Bind(verb, {nullptr, &owner});
    verb.GetCurrentCandidate()->members[0].slotFeatures.Add(6);
    std::unique_ptr<Node> clause = Clause(verb);
    // "'s" is a word node of its own, so the helper puts a blank before it.
    EXPECT_EQ(Words(Simple(clause.get())->LastChild()), "a teacher 's book") << PrintEnglishTree(*clause);
}

}  // namespace
