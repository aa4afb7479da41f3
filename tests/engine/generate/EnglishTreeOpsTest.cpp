// The shared operations of generation on phrase nodes and English output trees.

#include "EnglishTreeText.h"
#include "PhraseTreeBuilder.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishTreeOps.h"
#include "text/SJISText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Tree = PhraseTreeBuilder;

// Prints the set attributes as well, such as item, case, form and degree. An attribute left at
// zero does not appear, so its absence in an expected string is also a check.
std::string Print(const EnglishNode& node)
{
    return PrintEnglishTreeFields(node);
}

TEST(PhraseListOperations, UnlinkInsertAndRanges)
{
    Tree tree;
    PhraseNode& only = tree.Add(Tree::kNoun, "a");
    only.Unlink();
    EXPECT_EQ(tree.Root()->firstSentinel->next, tree.Root()->lastSentinel) << "the sentinels are joined";
    EXPECT_EQ(only.parent, nullptr);
    EXPECT_EQ(only.next, nullptr);

    PhraseNode& first = tree.Add(Tree::kNoun, "b");
    // One insertion has to update the neighbour's next, the new node's parent and the closing
    // sentinel's prev; a missed link would break walks in one direction only.
    first.InsertAfter(&only);
    EXPECT_EQ(first.next, &only);
    EXPECT_EQ(only.parent, tree.Root());
    EXPECT_EQ(tree.Root()->lastSentinel->prev, &only);

    PhraseNode loose;
    PhraseNode extra;
    // A phrase node accepts an insertion even when its next is null, unlike the last sentinel of
    // an English node, which refuses it.
    loose.InsertAfter(&extra);
    EXPECT_EQ(loose.next, &extra) << "after a node whose next is null";
    EXPECT_EQ(extra.next, nullptr);
    extra.Unlink();

    PhraseNode& third = tree.Add(Tree::kNoun, "c");
    // The children are now b, a, c, and the range from a to c is inclusive. Only b remains between
    // the sentinels, and both ends of the removed run lose their parent.
    PhraseNode::UnlinkRange(&only, &third);
    EXPECT_EQ(first.next, tree.Root()->lastSentinel);
    EXPECT_EQ(only.parent, nullptr);
    EXPECT_EQ(third.parent, nullptr);
    EXPECT_EQ(only.next, &third) << "the run stays linked inside";
    third.Unlink();
}

TEST(PhraseListOperations, CandidateAndSelectedPattern)
{
    Tree tree;
    PhraseNode& word = tree.Add(Tree::kNoun, "cat");
    EXPECT_NE(word.GetCandidate(0), nullptr);
    // The count is one past the last valid index, so the answer is null and not a stray candidate.
    EXPECT_EQ(word.GetCandidate(word.CandidateCount()), nullptr);
    EXPECT_EQ(word.GetSelectedPattern(), &word.data.entry->patterns.front());
    EXPECT_EQ(tree.Add(Tree::kNoun, "").GetSelectedPattern(), nullptr);
}

TEST(WordInsertion, BeforeTheWordOrAfterItInKorean)
{
    EnglishNode vp(EnglishNode::kVP);
    EnglishNode* go = vp.AppendChild(new EnglishNode("go", EnglishNode::kV));
    // The last argument is the item number stored on the new word, and 0 stores none. The new node
    // is returned so that it can serve as an anchor later.
    EnglishNode* have = InsertVerbWordBefore(go, "have", nullptr, 5);
    EXPECT_EQ(Print(vp), R"((VP (V "have" item=5) (V "go")))") << "at the first child the word goes first";
    InsertAdjectiveWordBefore(go, "able", nullptr, 0);
    EXPECT_EQ(Print(vp), R"((VP (V "have" item=5) (A "able") (V "go")))");
    // In this mode the new word goes behind its anchor, so "do" lands after "have" and not before
    // it. The mode is global state and must be set back to 0, or later tests would run with the
    // Korean order.
    SetJKMode(1);
    InsertVerbWordBefore(have, "do", nullptr, 0);
    SetJKMode(0);
    EXPECT_EQ(Print(vp), R"((VP (V "have" item=5) (V "do") (A "able") (V "go")))");
    // Without an anchor the word is still built but belongs to no tree, so the caller owns it.
    std::unique_ptr<EnglishNode> lone(InsertVerbWordBefore(nullptr, "x", nullptr, 0));
    EXPECT_EQ(Print(*lone), R"((V "x"))");
}

TEST(GroupBuilders, FixedShapes)
{
    Tree tree;
    PhraseNode& phrase = tree.Add(Tree::kNoun, "x");
    // A comma group built from a phrase carries item 3073 as well as the link to the phrase; built
    // from null it has neither. The empty group has form 9 on both the group and its leaf.
    const std::pair<std::unique_ptr<EnglishNode>, const char*> cases[] = {
        {std::unique_ptr<EnglishNode>(MakeCommaGroup(nullptr)), R"((SYMP (COMMA ",")))"},
        {std::unique_ptr<EnglishNode>(MakeCommaGroup(&phrase)), R"((SYMP (COMMA "," item=3073)))"},
        {std::unique_ptr<EnglishNode>(MakeSymbolGroup("-", &phrase, 7)), R"((SYMP (FIX "-" item=7)))"},
        {std::unique_ptr<EnglishNode>(MakeAdverbGroup("so", nullptr, 0)), R"((DP (D "so")))"},
        {std::unique_ptr<EnglishNode>(MakeEmptyNullGroup()), R"((NULLP (FIX "" form=9) form=9))"},
    };
    for (const auto& [group, expected] : cases)
        EXPECT_EQ(Print(*group), expected);
    std::unique_ptr<EnglishNode> comma(MakeCommaGroup(nullptr));
    // The link to the source phrase is not part of the printed text, so it has to be checked on
    // the node.
    EXPECT_EQ(comma->FirstChild()->sourcePhrase, nullptr);
    std::unique_ptr<EnglishNode> linked(MakeCommaGroup(&phrase));
    EXPECT_EQ(linked->FirstChild()->sourcePhrase, &phrase);
}

TEST(FieldWalks, RolesFormsAndDegrees)
{
    struct Case {
        const char* tree;
        // This is a plain function pointer. Walks that need a second argument are wrapped in
        // lambdas without captures, which convert to it.
        void (*walk)(EnglishNode*);
        const char* expected;
    };
    // Each walk has its own limits. The subject role 129 reaches the NP and its noun, but "my"
    // keeps the 130 it already has and the adjective gets nothing. "many" takes the role only when
    // no noun follows it. The verb forms mark the VP and its verbs but not the CC around them;
    // with true, "to" is put before the verb, and the participle walk does not enter the verb's
    // own children. The adjective degree skips the D and leaves an NP untouched.
    const Case cases[] = {
        {R"((SUBJP (NP (PN "my" case=130) (N "cat")) (A "x")))", SetSubjectRole,
         R"((SUBJP (NP (PN "my" case=130) (N "cat" case=129) case=129) (A "x") case=129))"},
        {R"((NP (I "he") (NP (N "cat"))))", SetObjectRole, R"((NP (I "he" case=131) (NP (N "cat" case=131) case=131) case=131))"},
        {R"((NP (QN "many")))", SetQuantityHeadSubjectRole, R"((NP (QN "many" case=129)))"},
        {R"((NP (QN "many") (N "x")))", SetQuantityHeadSubjectRole, R"((NP (QN "many") (N "x")))"},
        {R"((CC (VP (V "go") (BE "be")) (V "see")))", [](EnglishNode* n) { SetInfinitiveForm(n, false); },
         R"((CC (VP (V "go" form=9) (BE "be" form=9) form=9) (V "see" form=9)))"},
        {R"((CC (VP (V "go"))))", [](EnglishNode* n) { SetInfinitiveForm(n, true); },
         R"((CC (VP (P "to") (V "go" form=9) form=9)))"},
        {R"((CC (VP (V "go" (V "inner")))))", SetPastParticipleForm, R"((CC (VP (V "go" (V "inner") form=3) form=3)))"},
        {R"((AP (A "big") (D "very") (DM "more")))", [](EnglishNode* n) { SetAdjectiveDegree(n, 2); },
         R"((AP (A "big" degree=2) (D "very") (DM "more" degree=2) degree=2))"},
        {R"((NP (A "big")))", [](EnglishNode* n) { SetAdjectiveDegree(n, 2); }, R"((NP (A "big")))"},
        {R"((DP (D "fast")))", [](EnglishNode* n) { SetAdverbDegree(n, 1); }, R"((DP (D "fast" degree=1) degree=1))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        std::unique_ptr<EnglishNode> node = ReadEnglishTree(c.tree);
        ASSERT_NE(node, nullptr);
        c.walk(node.get());
        EXPECT_EQ(Print(*node), c.expected);
    }
    std::unique_ptr<EnglishNode> group = ReadEnglishTree(R"((AP (A "big")))");
    std::unique_ptr<EnglishNode> adverb = ReadEnglishTree(R"((DP (D "very")))");
    // The group takes ownership of the adverb, hence the release. The adverb goes in front of the
    // adjective and is marked with degree 129 together with its DP, while the given degree 1 goes
    // to the adjective and the AP.
    AttachToAdjectiveGroup(adverb.release(), group.get(), 1, false);
    EXPECT_EQ(Print(*group), R"((AP (DP (D "very" degree=129) degree=129) (A "big" degree=1) degree=1))");
}

TEST(TreeTests, ShapesAndWords)
{
    // The tree is a temporary that lives until the end of the full expression, so the raw pointer
    // stays valid during the call. A pronoun counts when it is alone in its NP or is a bare DPN;
    // one more child rules it out.
    EXPECT_TRUE(IsPronounGroup(ReadEnglishTree(R"((NP (PN "he")))").get()));
    EXPECT_TRUE(IsPronounGroup(ReadEnglishTree(R"((DPN "his"))").get()));
    EXPECT_FALSE(IsPronounGroup(ReadEnglishTree(R"((NP (PN "he") (N "x")))").get()));
    // The clause must be the last child of the object NP. RC and CC both count, under a CP as well
    // as a PP, but a CC in front of the noun does not.
    EXPECT_TRUE(HasClauseEndedObject(ReadEnglishTree(R"((CP (A "x") (NP (N "a") (RC))))").get()));
    EXPECT_TRUE(HasClauseEndedObject(ReadEnglishTree(R"((PP (P "of") (NP (N "a") (CC))))").get()));
    EXPECT_FALSE(HasClauseEndedObject(ReadEnglishTree(R"((PP (P "of") (NP (CC) (N "a"))))").get()));
    // A listed word must be followed by the end of the text, a space or a tab. So "who is" passes
    // on its first word, while "whoever" fails because a letter follows "who". Capitals are not
    // matched.
    const std::pair<const char*, bool> words[] = {
        {"whom", true}, {"whoever", false}, {"how", true}, {"who is", true}, {"whose\t", true}, {"Who", false}, {"wh", false},
    };
    for (const auto& [text, expected] : words)
        EXPECT_EQ(IsWhWord(text), expected) << text;
    EXPECT_FALSE(IsWhWord(nullptr));
    std::unique_ptr<EnglishNode> tree = ReadEnglishTree(R"((S (NP (N "a") (DP (D "b"))) (SYMP)))");
    EXPECT_EQ(FindLastWordNode(tree.get())->text, "b") << "a group without words is passed over";
}

TEST(TreeTests, KeyedOrder)
{
    EnglishNode a("x", EnglishNode::kA);
    EnglishNode dsm("y", EnglishNode::kDSM);
    EnglishNode n("z", EnglishNode::kN);
    // With equal keys the kind decides, and A sorts before DSM. Swapping the arguments must give
    // false, as a sort needs a strict order. With different keys the key decides: read as signed,
    // 0xFFFFFFFF would be -1 and sort before 1.
    EXPECT_TRUE(CompareKeyedNodes({1, &a}, {1, &dsm}));
    EXPECT_FALSE(CompareKeyedNodes({1, &dsm}, {1, &a}));
    EXPECT_FALSE(CompareKeyedNodes({1, &a}, {1, &n}));
    EXPECT_TRUE(CompareKeyedNodes({1, &n}, {0xFFFFFFFF, &a})) << "keys compare unsigned";
}

TEST(PhraseTests, FiniteVerbClassAndKoreanItemCodes)
{
    Tree tree;
    PhraseNode& verb = tree.Add(Tree::kVerb, "go");
    EXPECT_EQ(GetFiniteVerbClass(&verb), 0);
    // The code stays 771 for all the verb checks that follow, while each state assignment replaces
    // the one before. So 0x800 turns class 2 into 1, and 0x100 turns it into 0.
    verb.candidates.front().code = 771;
    EXPECT_EQ(GetFiniteVerbClass(&verb), 2);
    verb.state = 0x800;
    EXPECT_EQ(GetFiniteVerbClass(&verb), 1);
    verb.state = 0x100;
    EXPECT_EQ(GetFiniteVerbClass(&verb), 0);
    verb.state = 0x10;
    EXPECT_EQ(GetFiniteVerbClass(&verb), 0) << "not a finite predicate";
    EXPECT_EQ(GetFiniteVerbClass(&tree.Add(Tree::kAdjective, "red")), 1);
    EXPECT_EQ(GetFiniteVerbClass(&tree.Add(Tree::kNoun, "cat")), 0);
    EXPECT_EQ(GetFiniteVerbClass(tree.Root()->lastSentinel), 0);

    PhraseNode& phrase = tree.Add(Tree::kVerb, "go");
    phrase.data.end = 10;
    // The last argument is where the item starts, and an item runs to the start of the next one.
    // 0x101 covers 4 to 4, which is nothing, 0x102 covers 4 to 6, and 0x103 runs from 6 to the
    // phrase's end at 10.
    phrase.data.AppendItem(0x101, nullptr, 4);
    phrase.data.AppendItem(0x102, nullptr, 4);
    phrase.data.AppendItem(0x103, nullptr, 6);
    EXPECT_EQ(FilterKoreanItemCode(&phrase, 0x101), 0x101) << "outside the Korean mode";
    SetJKMode(1);
    EXPECT_EQ(FilterKoreanItemCode(&phrase, 0x101), 0) << "covers no position";
    EXPECT_EQ(FilterKoreanItemCode(&phrase, 0x102), 0x102);
    EXPECT_EQ(FilterKoreanItemCode(&phrase, 0x103), 0x103) << "the last item ends at the phrase's end";
    // This code is not among the appended items and is turned into 0 until the phrase has feature
    // 42.
    EXPECT_EQ(FilterKoreanItemCode(&phrase, 0x60C), 0);
    phrase.SetFeature(42);
    EXPECT_EQ(FilterKoreanItemCode(&phrase, 0x60C), 0x60C);
    SetJKMode(0);
}

TEST(PhraseTests, InsertedKindsAreReset)
{
    Tree tree;
    PhraseNode& noun = tree.Add(Tree::kNoun, "x");
    PhraseNode& bracket = tree.AddBracket(noun);
    // The second bracket lies inside the first, so the reset has to go down through a bracket and
    // not stop at the root's children.
    PhraseNode& inner = tree.Add(Tree::kNoun, "y", &bracket);
    PhraseNode& innerBracket = tree.AddBracket(inner);
    bracket.kind = -5;
    innerBracket.kind = -5;
    ResetInsertedPhraseKinds(tree.Root());
    EXPECT_EQ(bracket.kind, PhraseNode::kRoot);
    EXPECT_EQ(innerBracket.kind, PhraseNode::kRoot);
}

TEST(NounEndAdverb, MovedBehindTheTargetOnceThenDeleted)
{
    std::unique_ptr<EnglishNode> tree = ReadEnglishTree(
        R"((CP (NP (N "a") (D "too" code=247)) (PP (NP (N "b") (D "also" code=247)))))");
    std::unique_ptr<EnglishNode> holder = ReadEnglishTree(R"((SC (VP (V "go"))))");
    // The target is passed by reference and set to null once a word has been put behind it, so it
    // needs a variable of its own. The moved adverb gets a comma group in front of it.
    EnglishNode* target = holder->FirstChild();
    EXPECT_TRUE(MoveNounEndAdverb(tree.get(), target));
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(Print(*holder), R"((SC (VP (V "go")) (SYMP (COMMA ",")) (D "too" code=247)))");
    EXPECT_EQ(Print(*tree), R"((CP (NP (N "a")) (PP (NP (N "b") (D "also" code=247)))))")
        << "the search ends with the first find";
    std::unique_ptr<EnglishNode> second = ReadEnglishTree(R"((CP (NP (D "too" code=247)) (NP (D "so" code=247))))");
    // With a null target the search does not stop at the first find: both adverbs are removed, and
    // the result is still true.
    target = nullptr;
    EXPECT_TRUE(MoveNounEndAdverb(second.get(), target));
    EXPECT_EQ(Print(*second), R"((CP (NP) (NP)))") << "without a target the words are deleted";
    // Only code 247 marks such an adverb; the same word without it is left alone and the answer is
    // false.
    std::unique_ptr<EnglishNode> none = ReadEnglishTree(R"((CP (NP (D "too"))))");
    EXPECT_FALSE(MoveNounEndAdverb(none.get(), target));
}

}  // namespace
