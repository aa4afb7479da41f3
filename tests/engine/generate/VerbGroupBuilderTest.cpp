// Verb groups collected from analysed phrases and completed on a verb phrase.

#include "EnglishTreeText.h"
#include "VerbGroupText.h"
#include "analysis/BuiltinEntries.h"
#include "analysis/PhraseNode.h"
#include "dict/JDDictSet.h"
#include "entry/JDEntry.h"
#include "generate/EnglishNode.h"
#include "generate/VerbGroupBuilder.h"
#include "text/SJISText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The built-in entries of the Japanese-to-English mode, installed once for the program.
class VerbGroupBuilder : public ::testing::Test {
protected:
    // The modes are cleared before the rules are installed, so a target language left on by
    // another suite cannot affect them.
    static void SetUpTestSuite()
    {
        SetJCMode(0);
        SetJKMode(0);
        SetJTMode(0);
        s_set = std::make_unique<JDDictSet>();
        InstallBuiltinRules(*s_set);
    }
    // The set has to live until the last test is done, because the tests rely on the entries
    // installed into it.
    static void TearDownTestSuite() { s_set.reset(); }

    // A verb phrase whose current reading has code.
    static void SetReading(PhraseNode& phrase, std::uint16_t code, const JDPattern* pattern = nullptr)
    {
        PhraseCandidate reading;
        reading.code = code;
        reading.pattern = pattern;
        phrase.candidates.push_back(reading);
        phrase.selected = 0;
    }

    // Each call collects into a fresh list, so a test can change the phrase or context and call
    // again without old items showing up.
    static std::string Collected(const VerbGroupContext& context)
    {
        VerbGroupItemList items;
        CollectVerbGroupItems(items, context);
        return PrintVerbGroupItems(items);
    }

    static JDTransElem ElementWithCodes(std::vector<std::int32_t> codes)
    {
        JDTransElem elem;
        elem.ginfo = std::move(codes);
        return elem;
    }

    static std::unique_ptr<JDDictSet> s_set;
};

std::unique_ptr<JDDictSet> VerbGroupBuilder::s_set;

TEST_F(VerbGroupBuilder, FunctionWordsAndVerbCodesBecomeItems)
{
    ASSERT_TRUE(BuiltinRulesInstalled());
    PhraseNode phrase;
    phrase.data.category = 33;
    phrase.AddExtraParticle(0x5001, nullptr);  // ない
    phrase.AddExtraParticle(0xD001, nullptr);  // ignored
    phrase.AddExtraParticle(0x3001, nullptr);  // た
    // The index counts the ignored word too: 0x3001 was added third and is found at 2. An index
    // past the end gives 0.
    EXPECT_EQ(phrase.GetFunctionWordCode(2), 0x3001);
    EXPECT_EQ(phrase.GetFunctionWordCode(3), 0);
    VerbGroupContext context;
    context.phrase = &phrase;
    EXPECT_EQ(Collected(context), "not aux_past");

    const JDTransElem perfect = ElementWithCodes({81});
    const std::vector<std::int32_t> verbCodes = {20, 7, 33};
    context.verbElement = &perfect;
    // The context holds only pointers to the element and the codes, so both must stay alive while
    // items are collected.
    context.verbCodes = &verbCodes;
    context.promoted = true;
    // The items from the element and the verb codes are placed around the phrase's own "not
    // aux_past", so the order of the result is not simply the order in which the sources are
    // listed.
    EXPECT_EQ(Collected(context), "passive pp have not aux_past ing _");

    // A phrase of the chain after it adds its own function words.
    PhraseNode next;
    next.AddExtraParticle(0x8001, nullptr);  // たい: want(V) 1/to/
    phrase.nextChain = &next;
    // Starts from an empty context, so that the verb codes and the promotion set above do not show
    // in the result.
    context = VerbGroupContext{};
    context.phrase = &phrase;
    EXPECT_EQ(Collected(context), "not aux_past to v:want");
}

TEST_F(VerbGroupBuilder, AnAnalysisNodeWithoutFunctionWordsGivesItsAuxiliaryItems)
{
    PhraseNode phrase;
    // The items are put on the analysis data and no function word is added. The code 0x21 gives no
    // item, and the other two give the same result as they do as function words.
    phrase.data.AppendBareItem(0x21);
    phrase.data.AppendBareItem(0x5001);
    phrase.data.AppendBareItem(0x3001);
    VerbGroupContext context;
    context.phrase = &phrase;
    EXPECT_EQ(Collected(context), "not aux_past");
}

TEST_F(VerbGroupBuilder, ATimeWordImpliesTheFuture)
{
    JDPattern tomorrow;
    tomorrow.tense = 2;
    PhraseNode phrase;
    PhraseNode noReading;
    PhraseNode time;
    SetReading(time, 0, &tomorrow);
    phrase.AppendChild(&time);
    EXPECT_EQ(GetImpliedTense(&phrase), 2);
    EXPECT_EQ(GetImpliedTense(nullptr), 0);

    VerbGroupContext context;
    context.phrase = &phrase;
    // The collector is handed the implied tense in the context, so the caller has to look it up
    // first.
    context.impliedTense = GetImpliedTense(&phrase);
    EXPECT_EQ(Collected(context), "will");
    phrase.AddExtraParticle(0x5001, nullptr);
    EXPECT_EQ(Collected(context), "not will") << "a negation alone keeps the future";
    // A request suppresses the implied future even though the tense is still set in the context.
    context.request = true;
    EXPECT_EQ(Collected(context), "not");
    context.request = false;
    phrase.AddExtraParticle(0x3001, nullptr);
    EXPECT_EQ(Collected(context), "not aux_past") << "with another item there is no implied future";

    // A child without readings ends the search.
    PhraseNode other;
    // The child without a reading comes first, so the search ends there with 0 and never reaches
    // the time word behind it.
    other.AddChildFirst(&noReading);
    other.AppendChild(&time);
    EXPECT_EQ(GetImpliedTense(&other), 0);
}

TEST_F(VerbGroupBuilder, APossibilityReadingMakesCanMayUnlessNegated)
{
    PhraseNode phrase;
    SetReading(phrase, 0x308);
    const JDTransElem can = ElementWithCodes({51});
    // The added code 56 brings the negation, and with it the reading gives "can not" instead of
    // "may".
    const JDTransElem cannot = ElementWithCodes({51, 56});
    VerbGroupContext context;
    context.phrase = &phrase;
    context.verbElement = &can;
    EXPECT_EQ(Collected(context), "may");
    context.verbElement = &cannot;
    EXPECT_EQ(Collected(context), "can not");
}

TEST_F(VerbGroupBuilder, ThePotentialAndLetsTranslations)
{
    PhraseNode phrase;
    VerbGroupContext context;
    context.phrase = &phrase;
    context.potential = true;
    EXPECT_EQ(Collected(context), "can");

    JDTrans lets;
    // The first element is a slot without a word and the second holds the word let's.
    lets.elems.resize(2);
    lets.elems[0].caseNo = 2;
    lets.elems[1].word = std::make_unique<JDEWord>();
    lets.elems[1].word->text = "let's";
    lets.elems[1].word->epos = 70;
    VerbGroupItemList items;
    AddItemsFromTranslation(items, &phrase, 0, false, &lets, SourceRef{}, false);
    EXPECT_EQ(PrintVerbGroupItems(items), "will ing") << "without the let's subject; a slot of another case is ing";
    // Emptied so that the second result can be compared alone.
    items.clear();
    lets.elems[0].caseNo = 1;
    // The codes of the slot put "not" and "PAS" before its "ing". The word let's itself appears
    // now because the fourth argument is true; in the call above it was false and gave "will".
    lets.elems[0].ginfo = {56, 41, 20};
    AddItemsFromTranslation(items, &phrase, 0, true, &lets, SourceRef{}, false);
    EXPECT_EQ(PrintVerbGroupItems(items), "let's not PAS ing");
}

TEST_F(VerbGroupBuilder, CompletingTheGroupSetsTheVerbPhrase)
{
    std::unique_ptr<EnglishNode> empty = ReadEnglishTree("(VP)");
    empty->SetFlag(5);
    // A verb phrase without words cannot be completed and gives null, so callers must not assume
    // they get their node back.
    EXPECT_EQ(CompleteVerbGroup(empty.get(), nullptr, nullptr, nullptr, {}, SourceRef{}, 0, false), nullptr);
    EXPECT_FALSE(empty->TestFlag(5)) << "the flags are cleared all the same";

    PhraseNode phrase;
    phrase.subtype = 2;
    phrase.marks = 0x10000 | 0x40000 | 0x80000;
    phrase.AddExtraParticle(0x5001, nullptr);
    phrase.AddExtraParticle(0x3001, nullptr);
    std::unique_ptr<EnglishNode> vp = ReadEnglishTree(R"((VP (V "eat")))");
    ASSERT_EQ(CompleteVerbGroup(vp.get(), &phrase, nullptr, nullptr, {}, SourceRef{}, 0, false), vp.get());
    // The form after the slash is 2, and the phrase gets the same value as its formKind. The
    // negation is taken in but adds no word to the tree.
    EXPECT_EQ(PrintVerbGroupWords(*vp), "eat/2") << "no word not; the past on the verb";
    EXPECT_EQ(vp->formKind, 2);
    for (int flag : {2, 3, 12, 13})
        EXPECT_TRUE(vp->TestFlag(flag)) << flag;
    EXPECT_TRUE(vp->FirstChild()->TestFlag(11)) << "a request";
    EXPECT_EQ(vp->sourcePhrase, &phrase) << "a phrase of subtype 2 is the group's source";
}

TEST_F(VerbGroupBuilder, APastOfOrigin3Or4BecomesAPerfect)
{
    // No analysed phrase is given, so the past comes only from form 2 in the tree. With code 3 a
    // "have" is put before the verb, which goes to form 3.
    std::unique_ptr<EnglishNode> vp = ReadEnglishTree(R"((VP (V "eat" code=3 form=2)))");
    CompleteVerbGroup(vp.get(), nullptr, nullptr, nullptr, {}, SourceRef{}, 0, false);
    EXPECT_EQ(PrintVerbGroupWords(*vp), "have eat/3");

    // With code 4 the first verb drops to form 1 and the perfect moves to the second verb: "have"
    // is inserted before "eat", behind the fixed word "up".
    vp = ReadEnglishTree(R"((VP (V "finish" code=4 form=2) (FIX "up") (V "eat")))");
    CompleteVerbGroup(vp.get(), nullptr, nullptr, nullptr, {}, SourceRef{}, 0, false);
    EXPECT_EQ(PrintVerbGroupWords(*vp), "finish/1 up have/9 eat/3");
    EXPECT_EQ(vp->formKind, 1);

    // When a "have" already follows, no second one is inserted and only the first verb changes its
    // form.
    vp = ReadEnglishTree(R"((VP (V "finish" code=4 form=2) (HAVE "have")))");
    CompleteVerbGroup(vp.get(), nullptr, nullptr, nullptr, {}, SourceRef{}, 0, false);
    EXPECT_EQ(PrintVerbGroupWords(*vp), "finish/1 have");
}

}  // namespace
