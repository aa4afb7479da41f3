// The English output tree node, its patterns, and the pronoun table.

#include "EnglishTreeText.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishPattern.h"
#include "generate/EnglishPronouns.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(EnglishNode, ReadAndPrintRoundTrip)
{
    const std::string text = R"((S (NP (DEF "") (N "apple")) (PERIOD ".")))";
    std::unique_ptr<EnglishNode> tree = ReadEnglishTree(text);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(PrintEnglishTree(*tree), text);
    // The error string is optional. An unknown kind fails the whole read, so the enclosing S is
    // not returned either.
    std::string error;
    EXPECT_EQ(ReadEnglishTree("(S (XYZ))", &error), nullptr);
    EXPECT_EQ(error, "unknown kind XYZ");
}

TEST(EnglishNode, ListEditing)
{
    EnglishNode sentinel(EnglishNode::kSentinel);
    EXPECT_EQ(sentinel.firstChild, nullptr) << "a sentinel has no sentinels";

    EnglishNode np(EnglishNode::kNP);
    auto* noun = np.AppendChild(new EnglishNode("apple", EnglishNode::kN));
    auto* article = np.PrependChild(new EnglishNode("", EnglishNode::kDEF));
    auto* extra = new EnglishNode("red", EnglishNode::kA);
    // The last sentinel has no next link, so nothing is attached, yet the call still returns its
    // argument. The node stays loose and can be inserted properly below.
    EXPECT_EQ(np.lastChild->InsertAfter(extra), extra) << "nothing after the last sentinel";
    EXPECT_EQ(extra->parent, nullptr);
    article->InsertAfter(extra);
    // With the parent link cleared by hand, GetParent has only the sibling list to go by and must
    // get back past the article to the first sentinel to reach np.
    extra->parent = nullptr;
    EXPECT_EQ(extra->GetParent(), &np) << "found through the first sentinel";
    EXPECT_EQ(PrintEnglishTree(np), R"((NP (DEF "") (A "red") (N "apple")))");
    // Unlink takes the node out of the list without freeing it and returns it, so the delete is up
    // to the caller.
    delete extra->Unlink();
    EXPECT_EQ(np.FirstChild(), article);
    EXPECT_EQ(article->next, noun);

    EnglishNode lone("x", EnglishNode::kN);
    // Here next and parent are set but prev is null, so np's own list does not contain the node.
    // Unlink clears next and leaves parent as it was.
    lone.next = noun;
    lone.parent = &np;
    lone.Unlink();
    EXPECT_EQ(lone.next, nullptr);
    EXPECT_EQ(lone.parent, &np) << "a node without a prev link keeps its parent";
}

TEST(EnglishNode, FeaturesAndNumber)
{
    EnglishNode word("books", EnglishNode::kN);
    // Index 64 is out of range: the set is dropped instead of wrapping round to a lower bit, and
    // the test answers false.
    word.SetFeature(64);
    EXPECT_FALSE(word.TestFeature(64));
    EXPECT_TRUE(word.features.none());
    word.SetNumber(2);
    word.SetFeature(16);
    word.SetNumber(1);
    EXPECT_EQ(word.number, 2) << "feature 16 keeps the plural";
    word.SetNumber(2);
    EXPECT_EQ(word.number, 2);
}

TEST(EnglishNode, SourceSpanOfAPhraseOfItemsIsEmpty)
{
    std::unique_ptr<EnglishNode> np = ReadEnglishTree(R"((NP (N "of" item=257)))");
    EXPECT_EQ(np->GetSourceSpan(), (SourceSpan{0, 0}));
}

TEST(EnglishPattern, ChildSequences)
{
    std::unique_ptr<EnglishNode> nounOnly = ReadEnglishTree(R"((NP (N "x")))");
    std::unique_ptr<EnglishNode> nounAdverbPreposition = ReadEnglishTree(R"((NP (N "x") (D "y") (P "z")))");
    auto* pattern = new EnglishPattern(EnglishNode::kNP);
    pattern->Add((new EnglishPattern(EnglishNode::kN))->SetCapture(0));
    auto* preposition = new EnglishPattern(EnglishNode::kP);
    pattern->Add(preposition);
    EnglishMatcher matcher(pattern);
    EXPECT_FALSE(matcher.Match(nounAdverbPreposition.get())) << "the D is not skipped";
    EXPECT_FALSE(matcher.Match(nounOnly.get()));
    // The matcher received the pattern before this change and still sees it, so it reads the live
    // pattern, not a copy. Slot 1 stays null because no pattern was given that number.
    preposition->SetOptional();
    EXPECT_TRUE(matcher.Match(nounOnly.get()));
    EXPECT_EQ(matcher.Capture(0), nounOnly->FirstChild());
    EXPECT_EQ(matcher.Capture(1), nullptr);

    EnglishPattern anyOf;
    anyOf.SetAnyOf();
    // The alternatives are tried on the node itself, not on its children: the NP fails against VP
    // and matches the second. Without SetIgnoreChildren its three children would count against a
    // pattern that lists none.
    anyOf.Add((new EnglishPattern(EnglishNode::kVP))->SetIgnoreChildren());
    anyOf.Add((new EnglishPattern(EnglishNode::kNP))->SetIgnoreChildren());
    EnglishMatcher plain;
    EXPECT_TRUE(plain.Match(nounAdverbPreposition.get(), &anyOf));
    EXPECT_FALSE(plain.Match(nounAdverbPreposition.get())) << "no root pattern";
}

TEST(EnglishPronouns, Table)
{
    const char* fallback = "x";
    EXPECT_STREQ(PronounFor(2, 2, 0, fallback), "you");
    EXPECT_EQ(PronounFor(3, 1, 0, nullptr), nullptr);
    EXPECT_STREQ(PronounFor(0, 2, 1, fallback), "they");
    EXPECT_STREQ(PronounFor(3, 1, 2, fallback), "she");
    // The lookup minds the case of letters: "You" gets 3, the person that goes with "she" above,
    // not the 2 that goes with "you".
    EXPECT_EQ(PronounPerson("You"), 3);
    EXPECT_EQ(PronounNumber("we"), 2);
    EXPECT_EQ(PronounNumberOrSingular("tree"), 1);
    for (const char* kept : {"you", "we", "they"}) {
        std::string text = kept;
        // The text is changed in place and the result tells whether it changed, so words that
        // already serve as plurals give false.
        EXPECT_FALSE(PluralizePronoun(text));
        EXPECT_EQ(text, kept);
    }
    std::string she = "she";
    EXPECT_TRUE(PluralizePronoun(she));
    EXPECT_EQ(she, "they");
    EnglishNode notWord("not", EnglishNode::kD);
    // The text alone does not decide: the same "not" is refused when its kind is FIX.
    EnglishNode fixedNot("not", EnglishNode::kFIX);
    EXPECT_TRUE(IsNotWord(&notWord));
    EXPECT_FALSE(IsNotWord(&fixedNot));
    EnglishNode to("to", EnglishNode::kP);
    EXPECT_TRUE(IsToWord(&to));
}

}  // namespace
