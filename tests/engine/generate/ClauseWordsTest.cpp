// Words a clause gets beside its noun groups: quantifier words, the superlative "the" after "be",
// the degree word of an excessive predicate, adverb and symbol phrases, and the dependent flags a
// predicate's verb group reads.

#include "EnglishTreeText.h"
#include "PhraseTreeBuilder.h"
#include "entry/JDEntry.h"
#include "generate/AdverbPhrases.h"
#include "generate/AttachedWords.h"
#include "generate/EnglishGenerator.h"
#include "generate/EnglishNode.h"
#include "generate/NounQuantifiers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using K = EnglishNode::Kind;
using Tree = PhraseTreeBuilder;

// Parses a tree from its bracketed text. A parse failure is recorded with the parser's message but
// does not stop the test, and null comes back, so a test that dereferences the result first needs
// its own ASSERT_NE.
std::unique_ptr<EnglishNode> Read(const std::string& text)
{
    std::string error;
    std::unique_ptr<EnglishNode> tree = ReadEnglishTree(text, &error);
    EXPECT_NE(tree, nullptr) << error;
    return tree;
}

// The first node of kind under node (node itself included), in walk order.
EnglishNode* Find(EnglishNode* node, int kind)
{
    // Null is accepted so that searches can be chained: Clause passes the result of one Find
    // straight into the next, and a missing CP simply gives a missing AP.
    if (node == nullptr || !node->IsReal())
        return nullptr;
    if (node->kind == kind)
        return node;
    // Depth first: a child's whole subtree is searched before its next sibling. A sibling chain
    // ends at null or at the first node that is not real, so both are tested.
    for (EnglishNode* child = node->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
        if (EnglishNode* found = Find(child, kind))
            return found;
    return nullptr;
}

// Gives each A word of tree a word record whose forms are forms ("" for none).
void GiveAdjectiveRecords(EnglishNode* node, const char* forms)
{
    if (node == nullptr || !node->IsReal())
        return;
    // Only A nodes get a record, but the walk still goes on into the children of every real node,
    // so adjectives in nested clauses are reached too.
    if (node->kind == K::kA) {
        JDTransElem element;
        element.word = std::make_unique<JDEWord>();
        element.word->text = node->text;
        element.word->epos = K::kA;
        // With no forms the adjective still has a word record, only one without inflections. That
        // differs from having no record at all, which ASuperlativeAfterBeTakesThe and
        // AnAdjectiveWithoutWordRecordTakesNone show to give opposite results.
        if (*forms != '\0')
            element.word->SetInflections(forms);
        node->SetTransElem(&element);
    }
    for (EnglishNode* child = node->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
        GiveAdjectiveRecords(child, forms);
}

// Checks when "the" is put in front of the adjective inside its AP. Degree 2, a BE verb and a word
// record are all needed: degree 1 or the verb "seem" leaves the group alone. An adverb between
// verb and complement does not block it, and an AP that already starts with DEF gets no second
// one.
TEST(AssignArticles, ASuperlativeAfterBeTakesThe)
{
    struct Case {
        const char* name;
        const char* tree;
        const char* forms;
        const char* expected;
    };
    // The expected texts carry no degree attribute, not even in rows that add no word, so the
    // comparison covers words and structure only. In the hyphenated row the second of the two
    // comma-separated forms is "most -good", and that alone keeps "the" out although the degree is
    // 2 and the verb is BE.
    const Case cases[] = {
        {"superlative", R"((SC (VP (BE "be")) (CP (AP (A "tall" degree=2)))))", "",
         R"((SC (VP (BE "be")) (CP (AP (DEF "the") (A "tall")))))"},
        {"an adverb between", R"((SC (VP (BE "be")) (DP (D "now")) (CP (AP (A "tall" degree=2)))))", "",
         R"((SC (VP (BE "be")) (DP (D "now")) (CP (AP (DEF "the") (A "tall")))))"},
        {"the already", R"((SC (VP (BE "be")) (CP (AP (DEF "the") (A "tall" degree=2)))))", "",
         R"((SC (VP (BE "be")) (CP (AP (DEF "the") (A "tall")))))"},
        {"hyphenated second form", R"((SC (VP (BE "be")) (CP (AP (A "good" degree=2)))))", "better,most -good",
         R"((SC (VP (BE "be")) (CP (AP (A "good")))))"},
        {"comparative", R"((SC (VP (BE "be")) (CP (AP (A "tall" degree=1)))))", "",
         R"((SC (VP (BE "be")) (CP (AP (A "tall")))))"},
        {"another verb", R"((SC (VP (V "seem")) (CP (AP (A "tall" degree=2)))))", "",
         R"((SC (VP (V "seem")) (CP (AP (A "tall")))))"},
        {"nested clause", R"((S (CC (SC (VP (BE "be")) (CP (AP (A "tall" degree=2)))))))", "",
         R"((S (CC (SC (VP (BE "be")) (CP (AP (DEF "the") (A "tall")))))))"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<EnglishNode> tree = Read(c.tree);
        ASSERT_NE(tree, nullptr);
        // The records must be in place before AssignArticles runs. Without them a degree 2
        // adjective gets no "the", and the rows that expect one would fail.
        GiveAdjectiveRecords(tree.get(), c.forms);
        EnglishGenerator::AssignArticles(tree.get());
        EXPECT_EQ(PrintEnglishTree(*tree), c.expected) << c.name;
    }
}

// Uses the same tree as the "superlative" row but skips GiveAdjectiveRecords, so the missing
// record is the only reason for the different result. HasPlainSecondForm must also accept null and
// answer false.
TEST(AssignArticles, AnAdjectiveWithoutWordRecordTakesNone)
{
    std::unique_ptr<EnglishNode> tree = Read(R"((SC (VP (BE "be")) (CP (AP (A "tall" degree=2)))))");
    EnglishGenerator::AssignArticles(tree.get());
    EXPECT_EQ(PrintEnglishTree(*tree), R"((SC (VP (BE "be")) (CP (AP (A "tall")))))");
    EXPECT_FALSE(HasPlainSecondForm(nullptr));
}

// Each row: the group the quantity particle belongs to, whether the governing predicate is negated,
// and the group after the quantifier went in (or "null" when it takes none).
TEST(AddQuantifierWord, ShapesOfTheGroup)
{
    struct Case {
        const char* name;
        const char* group;
        bool negated;
        const char* expected;
    };
    // A lone noun takes "all" in front and "of them" behind, or "none of them" in front when
    // negated. After a DMP, a noun takes "each of the" or "none of the", while a pronoun takes
    // "all" or "none of". In that last case the DMP moves behind the pronoun and loses its own
    // "of", since the quantifier already ends in one. A noun with something after it, a leading
    // adjective or an empty group takes nothing.
    const Case cases[] = {
        {"lone noun", R"((NP (N "book")))", false, R"((NP (D "all") (N "book") (FIX "of them")))"},
        {"lone noun negated", R"((NP (N "book")))", true, R"((NP (D "none of them") (N "book")))"},
        {"determiner and noun", R"((NP (DMP (P "of") (NP (N "us"))) (N "student")))", false,
         R"((NP (D "each of the") (DMP (P "of") (NP (N "us"))) (N "student")))"},
        {"determiner and noun negated", R"((NP (DMP (NP (N "us"))) (N "student")))", true,
         R"((NP (D "none of the") (DMP (NP (N "us"))) (N "student")))"},
        {"determiner and pronoun", R"((NP (DMP (NP (N "us"))) (I "they")))", false,
         R"((NP (D "all") (DMP (NP (N "us"))) (I "they")))"},
        {"determiner and pronoun negated", R"((NP (DMP (NP (N "class")) (P "of")) (I "they")))", true,
         R"((NP (D "none of") (I "they") (DMP (NP (N "class")))))"},
        {"noun with a follower", R"((NP (N "book") (PP (P "on") (NP (N "desk")))))", false, "null"},
        {"adjective first", R"((NP (AP (A "red")) (N "book")))", false, "null"},
        {"empty group", R"((NP))", false, "null"},
    };
    for (const Case& c : cases) {
        Tree tree;
        PhraseNode& predicate = tree.Add(Tree::kVerb, "read");
        // The quantity phrase hangs under the predicate because negation is set on the predicate's
        // marks (bit 0x1) and not on the quantity itself. AddQuantifierWord receives only the
        // quantity, so it has to find the negation through this link.
        PhraseNode& quantity = tree.Add(Tree::kNoun, "all", &predicate);
        predicate.marks = c.negated ? 0x1 : 0;
        std::unique_ptr<EnglishNode> group = Read(c.group);
        ASSERT_NE(group, nullptr);
        EnglishNode* word = AddQuantifierWord(&quantity, group.get());
        // A null result is the signal that the group takes no quantifier. Those rows compare only
        // that signal and do not look at the group's text.
        EXPECT_EQ(word == nullptr ? std::string("null") : PrintEnglishTree(*group), c.expected) << c.name;
        if (word != nullptr) {
            // The new word points back to the quantity phrase it came from, and carries as its
            // item code 0x30D, the same value the other tests use as the quantity particle's code.
            EXPECT_EQ(word->sourcePhrase, &quantity) << c.name;
            EXPECT_EQ(word->itemCode, 0x30D) << c.name;
        }
    }
}

// "each of the" needs a singular noun group, so a group read with number=2 must come out with
// number 1. The quantity has no governing predicate here, which also covers a call with no parent
// to ask about negation.
TEST(AddQuantifierWord, EachOfTheMakesTheGroupSingular)
{
    Tree tree;
    PhraseNode& quantity = tree.Add(Tree::kNoun, "each");
    std::unique_ptr<EnglishNode> group = Read(R"((NP (DMP (NP (N "us"))) (N "student") number=2))");
    ASSERT_NE(AddQuantifierWord(&quantity, group.get()), nullptr);
    EXPECT_EQ(group->number, 1);
}

// The particle reaches its word through the generator's particle words.
TEST(AddQuantifierWord, TheQuantityParticleAddsItsWordToTheNounGroup)
{
    Tree tree;
    PhraseNode& book = tree.Add(Tree::kNoun, "book");
    // The code on the noun is all that asks for the quantifier here: no separate quantity phrase
    // is built, and AddQuantifierWord is reached from inside BuildNounGroup.
    book.particleCode = 0x30D;
    EnglishGenerator generator;
    NounGroupRequest plural;
    plural.numberRequest = 2;
    // BuildNounGroup hands over a raw pointer that the caller owns, hence the unique_ptr around
    // it.
    std::unique_ptr<EnglishNode> group(generator.BuildNounGroup(&book, plural));
    ASSERT_NE(group, nullptr);
    const std::string text = PrintEnglishTree(*group);
    // Looks for the two fragments instead of the whole text, so other words that BuildNounGroup
    // may give a plural group do not matter to this test.
    EXPECT_NE(text.find(R"((D "all"))"), std::string::npos) << text;
    EXPECT_NE(text.find(R"((FIX "of them"))"), std::string::npos) << text;
}

// A particle whose word comes from its dictionary entry: the words not marked mod_pred, placed by the
// position code of the last one (post: after the group, with a comma when asked; else in front).
TEST(ParticleWords, DictionaryParticleWordsArePlacedByTheirPosition)
{
    struct Case {
        const char* translation;
        const char* expected;
    };
    // "etc." has post and lands after the noun; "and so on" adds comma, which puts a SYMP between
    // noun and word; "even" has no position code and goes in front; "also" is marked mod_pred and
    // leaves the group as it was.
    const Case cases[] = {
        {"= etc.(D)/post/", R"((NP (N "book") (D "etc.")))"},
        {"= and so on(D)/post/comma/", R"((NP (N "book") (SYMP (COMMA ",")) (D "and so on")))"},
        {"= even(D)", R"((NP (D "even") (N "book")))"},
        {"= also(D)/mod_pred/", R"((NP (N "book")))"},
    };
    for (const Case& c : cases) {
        Tree tree;
        PhraseNode& book = tree.Add(Tree::kNoun, "book");
        // The carrier exists only to have its translation text turned into a dictionary entry. The
        // entry is then copied into book, so each phrase owns its own.
        PhraseNode& carrier = tree.AddEntry(Tree::kAdverb, c.translation);
        book.particleCode = 784;
        book.innerEntry = std::make_unique<JDEntry>(*carrier.data.entry);
        EnglishGenerator generator;
        std::unique_ptr<EnglishNode> group = Read(R"((NP (N "book")))");
        generator.AddParticleWords(&book, 0, group.get(), nullptr);
        EXPECT_EQ(PrintEnglishTree(*group), c.expected) << c.translation;
    }
}

// A clause's anchors over a tree read from text.
struct Clause {
    // The anchors are plain pointers into root and stay valid only as long as the Clause does.
    // firstPlaced is the address of a member of this very object, so a Clause must stay where it
    // was built; moving it would leave the anchor aimed at the old object.
    explicit Clause(const std::string& text) : root(Read(text))
    {
        anchors.verbs = Find(root.get(), K::kVP);
        // BE is preferred over V as the verb word, and both are looked for only inside the VP.
        anchors.verbWord = Find(anchors.verbs, K::kBE) != nullptr ? Find(anchors.verbs, K::kBE)
                                                                    : Find(anchors.verbs, K::kV);
        anchors.complements = Find(root.get(), K::kCP);
        // Searched only below the CP, so it stays null for an empty CP. The excess test relies on
        // this to separate its "adjective" row from its "verb" row.
        anchors.adjectives = Find(anchors.complements, K::kAP);
        anchors.front = root->FirstChild();
        anchors.sentenceEnd = root->lastChild;
        anchors.anchor = anchors.complements;
        anchors.firstPlaced = &firstPlaced;
    }
    std::string Text() const { return PrintEnglishTree(*root); }

    std::unique_ptr<EnglishNode> root;
    ClauseAnchors anchors;
    EnglishNode* firstPlaced = nullptr;
};

TEST(AttachedWords, AnExcessivePredicateTakesTooOrTooMuch)
{
    struct Case {
        const char* name;
        const char* clause;
        std::uint32_t flags;
        const char* expected;
    };
    // Flag 0x20000 marks the predicate as excessive. With an adjective in the complement, "too"
    // goes into the AP before the adjective; without one, "too much" goes between the verb group
    // and the CP, which is where Clause sets its anchor.
    const Case cases[] = {
        {"adjective", R"((SC (VP (BE "be")) (CP (AP (A "big")))))", 0x20000,
         R"((SC (VP (BE "be")) (CP (AP (DP (D "too")) (A "big")))))"},
        {"verb", R"((SC (VP (V "eat")) (CP)))", 0x20000, R"((SC (VP (V "eat")) (DP (D "too much")) (CP)))"},
        {"not excessive", R"((SC (VP (V "eat")) (CP)))", 0, R"((SC (VP (V "eat")) (CP)))"},
    };
    for (const Case& c : cases) {
        Tree tree;
        PhraseNode& predicate = tree.Add(Tree::kVerb, "eat");
        predicate.marks = c.flags;
        Clause clause(c.clause);
        AddExcessAndFunctionWordAdverbs(&predicate, clause.anchors);
        EXPECT_EQ(clause.Text(), c.expected) << c.name;
    }
}

// A function word of code 0xD001 gives its current element as an adverb; one marked sentbeg goes to
// the front of the sentence only near the start of the sentence.
TEST(AttachedWords, AFunctionWordsAdverbIsPlacedByItsPosition)
{
    for (const bool early : {true, false}) {
        Tree tree;
        PhraseNode& predicate = tree.Add(Tree::kVerb, "eat");
        PhraseNode& carrier = tree.AddEntry(Tree::kAdverb, "= already(D)/sentbeg/");
        // Two codes with identical entries: a second "already" could come only from 0xD002, which
        // must give no adverb.
        predicate.extraCodes.push_back(0xD001);
        predicate.extraCodes.push_back(0xD002);
        predicate.extraEntries.push_back(std::make_unique<JDEntry>(*carrier.data.entry));
        predicate.extraEntries.push_back(std::make_unique<JDEntry>(*carrier.data.entry));
        // The word position decides the case: 0 counts as near the start of the sentence, 5 does
        // not.
        predicate.posWord = early ? 0 : 5;
        Clause clause(R"((SC (SUBJP (NP (I "he"))) (VP (V "eat")) (CP)))");
        AddExcessAndFunctionWordAdverbs(&predicate, clause.anchors);
        EnglishNode* adverb = Find(clause.root.get(), K::kDP);
        ASSERT_NE(adverb, nullptr) << early;
        EXPECT_EQ(adverb->FirstChild()->text, "already");
        // The adverb carries item code 0xD000, not the 0xD001 that asked for it.
        EXPECT_EQ(adverb->FirstChild()->itemCode, 0xD000);
        // Feature 27 on the adverb group marks it for the front of the sentence, so it must be set
        // in the early run and clear in the later one.
        EXPECT_EQ(adverb->TestFeature(27), early);
        if (!early) {
            EXPECT_EQ(clause.Text(), R"((SC (DP (D "already")) (SUBJP (NP (I "he"))) (VP (V "eat")) (CP)))");
        }
        EXPECT_EQ(Find(adverb->next, K::kDP), nullptr) << "only code 0xD001 gives an adverb";
    }
}

TEST(AttachedWords, DependentFlags)
{
    struct Case {
        const char* name;
        std::uint16_t particle;
        std::uint32_t state;
        std::uint32_t predicateFlags;
        std::uint32_t expected;
    };
    // Each row gives one dependent a particle or state and reads the result from the predicate.
    // Results are added to the marks already there: quantity under negation starts at 0x1, gains
    // 0x2 and ends at 0x3, while without negation it adds nothing. State 0x18000 is 0x8000 plus
    // 0x10000, and the extra bit cancels the 0x40000 that 0x8000 alone would give.
    const Case cases[] = {
        {"shika", 0x302, 0, 0, 0x2},
        {"quantity under negation", 0x30D, 0, 0x1, 0x3},
        {"quantity", 0x30D, 0, 0, 0},
        {"state 0x100000", 0, 0x100000, 0, 0x2},
        {"emphasis", 0, 0x8000, 0, 0x40000},
        {"emphasis cancelled", 0, 0x18000, 0, 0},
        {"bound", 0, 0x400, 0, 0x80000},
        {"plain", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Tree tree;
        PhraseNode& predicate = tree.Add(Tree::kVerb, "eat");
        PhraseNode& dependent = tree.Add(Tree::kNoun, "rice", &predicate);
        dependent.particleCode = c.particle;
        dependent.state = c.state;
        predicate.marks = c.predicateFlags;
        MarkDependentFlags(&predicate);
        EXPECT_EQ(predicate.marks, c.expected) << c.name;
    }
}

// Particle 0x302 gives 0x2 in the "shika" row of DependentFlags. Here the dependent's kind is
// kSupplied, and that alone keeps the predicate's marks at 0.
TEST(AttachedWords, ASuppliedDependentAsksNothing)
{
    Tree tree;
    PhraseNode& predicate = tree.Add(Tree::kVerb, "eat");
    PhraseNode& dependent = tree.Add(Tree::kNoun, "rice", &predicate);
    dependent.particleCode = 0x302;
    dependent.kind = PhraseNode::kSupplied;
    MarkDependentFlags(&predicate);
    EXPECT_EQ(predicate.marks, 0u);
}

TEST(AdverbPhrases, WordsCommasAndTheDependent)
{
    EnglishGenerator generator;
    {
        Tree tree;
        PhraseNode& adverb = tree.AddEntry(Tree::kAdverb, "= however(D)/comma/");
        std::unique_ptr<EnglishNode> group(generator.GenerateAdverbPhrase(&adverb));
        // The comma code puts a comma on both sides of the word, and feature 19 is set on the
        // group.
        EXPECT_EQ(PrintEnglishTree(*group), R"((DP (SYMP (COMMA ",")) (D "however") (SYMP (COMMA ","))))");
        EXPECT_TRUE(group->TestFeature(19));
    }
    {
        Tree tree;
        PhraseNode& adverb = tree.AddEntry(Tree::kAdverb, "= first(D)/sentbeg/");
        adverb.data.start = 0;
        std::unique_ptr<EnglishNode> group(generator.GenerateAdverbPhrase(&adverb));
        EXPECT_TRUE(group->TestFeature(27)) << "at the start of the sentence";
        // The same phrase is generated again with only its start changed from 0 to 6. Feature 27
        // must follow the current start, so nothing may be kept from the first call.
        adverb.data.start = 6;
        std::unique_ptr<EnglishNode> later(generator.GenerateAdverbPhrase(&adverb));
        EXPECT_FALSE(later->TestFeature(27));
    }
    {
        Tree tree;
        PhraseNode& adverb = tree.AddEntry(Tree::kAdverb, "= only(D)");
        // The noun becomes a dependent of the adverb and is built as a full noun group with its
        // article, ahead of the adverb's own word.
        tree.Add(Tree::kNoun, "child", &adverb);
        std::unique_ptr<EnglishNode> group(generator.GenerateAdverbPhrase(&adverb));
        EXPECT_EQ(PrintEnglishTree(*group), R"((DP (NP (INDEF "a") (N "child")) (SYMP (FIX ",")) (D "only")))")
            << "a bare noun without preposition goes before a comma";
    }
    {
        Tree tree;
        PhraseNode& adverb = tree.AddEntry(Tree::kAdverb, "= very(D)");
        // A dependent adverb also goes in front, as a nested DP, but unlike the bare noun it is
        // not followed by a comma.
        PhraseNode& inner = tree.AddEntry(Tree::kAdverb, "= much(D)", &adverb);
        (void)inner;
        std::unique_ptr<EnglishNode> group(generator.GenerateAdverbPhrase(&adverb));
        EXPECT_EQ(PrintEnglishTree(*group), R"((DP (DP (D "much")) (D "very")))");
    }
    // A null phrase gives an empty DP and not a null pointer, so the result can be printed without
    // a check.
    std::unique_ptr<EnglishNode> none(generator.GenerateAdverbPhrase(nullptr));
    EXPECT_EQ(PrintEnglishTree(*none), "(DP)");
}

TEST(AdverbPhrases, ASymbolWithoutTranslationIsAnEmptyPeriod)
{
    EnglishGenerator generator;
    Tree tree;
    PhraseNode& symbol = tree.Add(Tree::kSymbol, "");
    std::unique_ptr<EnglishNode> group(generator.GenerateSymbolPhrase(&symbol));
    EXPECT_EQ(PrintEnglishTree(*group), R"((SYMP (PERIOD "")))");
    // The mark itself is kept as the text, but the leaf's kind is still PERIOD, so "!" can be told
    // from other marks only by its text.
    PhraseNode& mark = tree.Add(Tree::kSymbol, "!");
    std::unique_ptr<EnglishNode> translated(generator.GenerateSymbolPhrase(&mark));
    EXPECT_EQ(PrintEnglishTree(*translated), R"((SYMP (PERIOD "!")))");
}

}  // namespace
