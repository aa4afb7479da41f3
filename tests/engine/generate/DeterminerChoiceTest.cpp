/*
 * Tests how the determiner and the number of an English noun are chosen from the Japanese words
 * around it. A noun phrase is set under a verb phrase, both get an entry with a headword, and a
 * small English noun group points back at the noun. ChooseDeterminer follows that link, returns a
 * code and changes the group in place, so the tests look at the code as well as at the group's
 * children and numbers. The word lookup behind the kinds, WordSetKind, is tested alone first.
 */
#include "PhraseTreeBuilder.h"
#include "analysis/PhraseNode.h"
#include "entry/JDEntry.h"
#include "generate/DeterminerChoice.h"
#include "generate/EnglishNode.h"
#include "generate/SjisLiteral.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr std::int32_t kObjectParticle = 0x102;

// Gives the phrase a source analysis node whose entry has headword (UTF-8 in the test).
void SetHeadword(PhraseNode& phrase, const char* headword)
{
    auto* entry = new JDEntry;
    entry->headword = SjisLiteral(headword);
    phrase.data.SetEntry(entry);
    // ChooseDeterminer needs sourceNode: a phrase without one gets no decision, as the last test
    // shows.
    phrase.sourceNode = &phrase.data;
}

// A noun (with a particle) under a verb under the root, and the noun group of the noun.
struct NounUnderVerb {
    NounUnderVerb(const char* noun, const char* verb, std::int32_t particle = kObjectParticle)
    {
        PhraseNode& v = tree.Add(PhraseTreeBuilder::kVerb, "");
        SetHeadword(v, verb);
        PhraseNode& n = tree.Add(PhraseTreeBuilder::kNoun, "", &v);
        SetHeadword(n, noun);
        n.data.items.push_back({particle, nullptr, 2});
        n.candidates.emplace_back();
        nounPhrase = &n;
        verbPhrase = &v;
        group = std::make_unique<EnglishNode>(EnglishNode::kNP);
        // The English word refers back to the noun phrase, and that link is how the Japanese noun
        // and the verb above it are reached.
        word = group->AppendChild(new EnglishNode("wallet", EnglishNode::kN, &n, 0));
        word->numberKind = 1;
    }
    // The kinds of the group's children, in order.
    std::string GroupKinds() const
    {
        std::string kinds;
        for (EnglishNode* child = group->FirstChild(); child != nullptr && child->IsReal(); child = child->next)
            kinds += std::to_string(child->kind) + " ";
        return kinds;
    }

    PhraseTreeBuilder tree;
    PhraseNode* nounPhrase = nullptr;
    PhraseNode* verbPhrase = nullptr;
    std::unique_ptr<EnglishNode> group;
    EnglishNode* word = nullptr;
};

TEST(DeterminerChoice, WordSetsHoldTheirWordsOnce)
{
    EXPECT_EQ(WordSetKind(SjisLiteral("財布")), 2);
    EXPECT_EQ(WordSetKind(SjisLiteral("祖母")), 2);
    EXPECT_EQ(WordSetKind(SjisLiteral("蕎麦")), 0) << "noodles are not family";
    EXPECT_EQ(WordSetKind(SjisLiteral("持")), 3);
    EXPECT_EQ(WordSetKind(SjisLiteral("嫌")), 4) << "a repeated word keeps its first kind";
    EXPECT_EQ(WordSetKind(SjisLiteral("のための")), 8);
    EXPECT_EQ(WordSetKind(""), 0);
}

TEST(DeterminerChoice, APossessedNounGetsAPossessivePronounUnlessItIsOwned)
{
    NounUnderVerb forgotten("財布", "忘");
    EXPECT_EQ(ChooseDeterminer(forgotten.group.get(), forgotten.word, 0, true), 3);
    const EnglishNode* possessive = forgotten.group->FirstChild();
    ASSERT_EQ(possessive->kind, EnglishNode::kDMP);
    const EnglishNode* pronoun = possessive->FirstChild();
    EXPECT_EQ(pronoun->kind, EnglishNode::kI);
    // The word stays in its base form "I"; that it is a possessive shows in the fields, such as
    // the case code 130.
    EXPECT_EQ(pronoun->text, "I");
    EXPECT_EQ(pronoun->caseCode, 130);
    EXPECT_EQ(pronoun->wordAttr, 259);
    EXPECT_EQ(possessive->next, forgotten.word);

    NounUnderVerb addressed("財布", "忘");
    // Feature 14 on the verb phrase changes the owner from "I" to "you".
    addressed.verbPhrase->SetFeature(14);
    ChooseDeterminer(addressed.group.get(), addressed.word, 0, true);
    EXPECT_EQ(addressed.group->FirstChild()->FirstChild()->text, "you");

    NounUnderVerb owned("財布", "持");
    // The noun is of kind 2 as before, but this verb is of kind 3, and no pronoun is added: the
    // group keeps its single child of kind 65, the noun itself.
    EXPECT_EQ(ChooseDeterminer(owned.group.get(), owned.word, 0, true), 0);
    EXPECT_EQ(owned.GroupKinds(), "65 ");

    NounUnderVerb notAllowed("財布", "忘");
    ChooseDeterminer(notAllowed.group.get(), notAllowed.word, 0, false);
    EXPECT_EQ(notAllowed.GroupKinds(), "65 ");
}

TEST(DeterminerChoice, ThePossessiveFollowsLeadingParaphrasesBeforeAnyModifier)
{
    NounUnderVerb noun("財布", "忘");
    noun.word->InsertBefore(new EnglishNode(EnglishNode::kPARAP));
    noun.word->InsertBefore(new EnglishNode(EnglishNode::kAP_SIMPLE));
    noun.word->InsertBefore(new EnglishNode(EnglishNode::kPOSTP));
    ChooseDeterminer(noun.group.get(), noun.word, 0, true);
    // Inserted before the noun one after the other, the three groups stand as 15, 10, 14. The
    // possessive, kind 11, goes in after the 15 and before the 10.
    EXPECT_EQ(noun.GroupKinds(), "15 11 10 14 65 ");
}

TEST(DeterminerChoice, TheFirstMatchingRowDecidesCodeAndNumber)
{
    // An object of a verb of invention, counted as one: row 1.
    NounUnderVerb invented("機械", "発明");
    // The decision is returned as a code, while the number is written into both the word and its
    // group.
    EXPECT_EQ(ChooseDeterminer(invented.group.get(), invented.word, 0, true), 5);
    EXPECT_EQ(invented.word->number, 1);
    EXPECT_EQ(invented.group->number, 1);

    // The same under a plural group keeps the group's number.
    NounUnderVerb plural("機械", "発明");
    plural.group->number = 2;
    plural.word->number = 2;
    EXPECT_EQ(ChooseDeterminer(plural.group.get(), plural.word, 0, true), 5);
    EXPECT_EQ(plural.word->number, 2);
    EXPECT_EQ(plural.group->number, 2);

    // Nothing but the last row: no decision and no number.
    NounUnderVerb plain("機械", "見");
    EXPECT_EQ(ChooseDeterminer(plain.group.get(), plain.word, 0, true), 0);
    EXPECT_EQ(plain.word->number, 0);
}

TEST(DeterminerChoice, ABareNounStandingAloneIsCode3UnlessTheModeAsksOtherwise)
{
    PhraseTreeBuilder tree;
    PhraseNode& noun = tree.Add(PhraseTreeBuilder::kNoun, "");
    SetHeadword(noun, "機械");
    EnglishNode group(EnglishNode::kNP);
    EnglishNode* word = group.AppendChild(new EnglishNode("machine", EnglishNode::kN, &noun, 0));
    EXPECT_EQ(ChooseDeterminer(&group, word, 0, true), 3);
    EXPECT_EQ(ChooseDeterminer(&group, word, 4, true), 0) << "the mode bit 2 passes over it to the rows";

    // The group and the word are the same as in the calls above, so this 0 comes from the missing
    // source node alone.
    noun.sourceNode = nullptr;
    EXPECT_EQ(ChooseDeterminer(&group, word, 0, true), 0) << "no source node: no decision";
    EXPECT_EQ(ChooseDeterminer(&group, nullptr, 0, true), 0);
}

}  // namespace
