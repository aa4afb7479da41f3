/*
 * Builds small phrase trees by hand and checks the English nodes that BuildNounModifier and
 * BuildAdjectivePhrase make of them. The result depends on the phrase and on its surroundings: the
 * class of the parent decides whether "of" is added, and a feature of the phrase can reverse its
 * dependents. Both functions return a node that the caller owns, and request codes are appended to
 * a vector passed in, so a test that reuses the vector clears it first.
 */
#include "PhraseTreeBuilder.h"
#include "generate/EnglishGenerator.h"
#include "generate/EnglishNode.h"
#include "generate/EnglishTreeOps.h"
#include "generate/NounModifiers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(NounModifiers, ADependentNounOfAPossessiveRelationTakesOf)
{
    PhraseTreeBuilder tree;
    PhraseNode& cover = tree.Add(PhraseTreeBuilder::kNoun, "cover");
    // The class sits on the parent, not on the noun being built. 18 makes the dependent noun a DMP
    // of "of" and a noun group, and adds code 28 to the list.
    cover.phraseClass = 18;
    PhraseNode& book = tree.Add(PhraseTreeBuilder::kNoun, "book", &cover);
    EnglishGenerator generator;
    std::vector<int> codes;
    std::unique_ptr<EnglishNode> modifier(BuildNounModifier(generator, &book, codes));
    ASSERT_NE(modifier, nullptr);
    ASSERT_EQ(modifier->kind, EnglishNode::kDMP);
    const EnglishNode* of = modifier->FirstChild();
    EXPECT_EQ(of->text, "of");
    ASSERT_EQ(of->next->kind, EnglishNode::kNP);
    // The group may hold an article before its noun: the mark goes on the last word.
    const EnglishNode* last = FindLastWordNode(of->next);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text, "book");
    EXPECT_TRUE(last->TestFeature(49)) << "the group's last word";
    EXPECT_EQ(codes, (std::vector<int>{28}));

    // The same noun is built again with just the parent's class changed, so the missing "of" and
    // code come from that change. The codes are cleared first because they would otherwise still
    // hold the 28.
    cover.phraseClass = 0;
    codes.clear();
    std::unique_ptr<EnglishNode> plain(BuildNounModifier(generator, &book, codes));
    EXPECT_EQ(plain->FirstChild()->kind, EnglishNode::kNP) << "no relation: no of";
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(BuildNounModifier(generator, nullptr, codes), nullptr);
}

TEST(NounModifiers, APhraseWithFeature22GivesItsDependentsInReverseOrder)
{
    PhraseTreeBuilder tree;
    PhraseNode& group = tree.Add(PhraseTreeBuilder::kNoun, "set");
    // The noun is added before the adverb, but with this feature the adverb's DP comes out first.
    group.SetFeature(22);
    tree.Add(PhraseTreeBuilder::kNoun, "first", &group);
    tree.Add(PhraseTreeBuilder::kAdverb, "quickly", &group);
    EnglishGenerator generator;
    std::vector<int> codes;
    std::unique_ptr<EnglishNode> modifier(BuildNounModifier(generator, &group, codes));
    const EnglishNode* adverb = modifier->FirstChild();
    ASSERT_EQ(adverb->kind, EnglishNode::kDP);
    EXPECT_EQ(adverb->next->kind, EnglishNode::kNP);
}

TEST(NounModifiers, AnAdjectivePhraseComesFromTheSelectedTranslation)
{
    PhraseTreeBuilder tree;
    PhraseNode& red = tree.Add(PhraseTreeBuilder::kAdjective, "red");
    EnglishGenerator generator;
    std::vector<int> codes;
    // The pointer starts as a non-null value that is never read through. It shows that
    // BuildAdjectivePhrase itself sets it to null, which a null start could not show.
    EnglishNode* extra = reinterpret_cast<EnglishNode*>(&codes);
    std::unique_ptr<EnglishNode> phrase(BuildAdjectivePhrase(generator, &red, &extra, codes));
    EXPECT_EQ(extra, nullptr);
    ASSERT_EQ(phrase->kind, EnglishNode::kAP_SIMPLE);
    EXPECT_EQ(phrase->FirstChild()->kind, EnglishNode::kA);
    EXPECT_EQ(phrase->FirstChild()->text, "red");

    // Empty English text leaves the phrase without an entry. The result is then a NULLP holding a
    // FIX and not a null pointer, so a caller can link it in like any other node.
    PhraseNode& bare = tree.Add(PhraseTreeBuilder::kAdjective, "");
    std::unique_ptr<EnglishNode> empty(BuildAdjectivePhrase(generator, &bare, &extra, codes));
    ASSERT_EQ(empty->kind, EnglishNode::kNULLP);
    EXPECT_EQ(empty->FirstChild()->kind, EnglishNode::kFIX);
}

}  // namespace
