// Verb groups: the items, their rewriting and the words they become.

#include "EnglishTreeText.h"
#include "VerbGroupText.h"
#include "generate/EnglishNode.h"
#include "generate/VerbGroupEmission.h"
#include "generate/VerbGroupItem.h"
#include "generate/VerbGroupNormalization.h"
#include "text/SJISText.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Sets a target mode for one test and puts the Japanese-to-English mode back.
class ModeScope {
public:
    // All three modes are written, not just the one wanted, so the result doesn't depend on what
    // was set before.
    ModeScope(int chinese, int thai, int korean)
    {
        SetJCMode(chinese);
        SetJTMode(thai);
        SetJKMode(korean);
    }
    // Runs also when a failed ASSERT leaves the test early, so a failure can't carry its mode into
    // the next test. It sets zeros instead of the earlier values, so scopes should not be nested.
    ~ModeScope()
    {
        SetJCMode(0);
        SetJTMode(0);
        SetJKMode(0);
    }
    // A copy would clear the modes when it is destroyed, while the first scope is still in use.
    ModeScope(const ModeScope&) = delete;
    ModeScope& operator=(const ModeScope&) = delete;
};

// Rewrites a list and prints it in the notation it was read from, so a row can compare text with
// text. With an empty result the string is empty, as for "not not".
std::string Normalized(const std::string& items, bool subtype2 = false)
{
    VerbGroupItemList list = ReadVerbGroupItems(items);
    NormalizeVerbGroupItems(list, subtype2);
    return PrintVerbGroupItems(list);
}

struct RewriteRow {
    const char* before;
    const char* after;
};

TEST(VerbGroupItem, ReadingsComeFromTheModalTableAndTheCodeList)
{
    // The reading belongs to the word itself when there are no codes: can gives 1, will 12, have
    // 3. A modal word without a reading, such as ought, gives 0.
    EXPECT_EQ(ReadVerbGroupItems("can").front().modalCode, 1);
    EXPECT_EQ(ReadVerbGroupItems("will").front().modalCode, 12);
    EXPECT_EQ(ReadVerbGroupItems("have").front().modalCode, 3);
    EXPECT_EQ(ReadVerbGroupItems("ought").front().modalCode, 0);
    EXPECT_EQ(ReadVerbGroupItems("v:can").front().modalCode, 0) << "only modal words have readings";

    // 94, 95 and 99 in that order: the last that holds wins; the value is the first placement code.
    const VerbGroupItem both(VerbGroupItem::kModal, "may", {99, 95, 70, 62}, SourceRef{});
    // The order within the list doesn't matter for the reading: 99 stands before 95 and still
    // decides it, giving 6. For the value it does matter: 99 and 95 are passed over, and 70 is met
    // before 62.
    EXPECT_EQ(both.modalCode, 6);
    EXPECT_EQ(both.value, 70);
    EXPECT_TRUE(both.IsVerbLike());
    // Of the codes tried here, 96 (become_cometo) counts as verb-like, although it is a code and
    // not a word item.
    EXPECT_TRUE(VerbGroupItem(VerbGroupItem::kCode, 96, SourceRef{}).IsVerbLike());
    EXPECT_FALSE(VerbGroupItem(VerbGroupItem::kCode, 50, SourceRef{}).IsVerbLike());
    EXPECT_FALSE(VerbGroupItem(VerbGroupItem::kPassiveCode, 20, SourceRef{}).IsVerbLike());
    // Zero stands for no code and gives an empty list, not a list holding a zero.
    EXPECT_TRUE(MakeCodeList(0).empty());
    EXPECT_EQ(MakeCodeList(62), std::vector<std::int32_t>{62});
}

TEST(VerbGroupNormalization, EnglishRulesRewriteFromTheVerbOutward)
{
    // The first item is the one nearest the verb. In "aux_past can" the past first moves outward
    // past the modal, then "can aux_past" is rewritten, giving "to f:able v:be aux_past" with the
    // past still outermost. Rows that come out unchanged guard against rules that fire too widely.
    const RewriteRow rows[] = {
        // the move phase
        {"not can", "can not"},
        {"not v:intend to", "v:intend to not"},
        {"aux_past can", "to f:able v:be aux_past"},
        {"aux_past _", "aux_past _"},
        {"not aux_past", "not aux_past"},
        // one row for each rewrite rule
        {"ing v:be", "be-ing"},
        {"can can", "can"},
        {"not not", ""},
        {"not become_cometo", "not"},
        {"f:x not become_cometo", "f:x not"},
        {"PAS PAS", "PAS"},
        {"past2pp aux_past", "pp have"},
        {"must aux_past", "to v:have aux_past"},
        {"must? aux_past", "pp have must?"},
        {"must? not", "can~ not"},
        {"can may", "may"},
        {"should aux_past", "pp have should"},
        {"can will", "may"},
        {"may will", "may"},
        {"can pp", "to f:able v:be pp"},
        {"will ing", "ing"},
        {"will pp", "to f:going v:be pp"},
        {"may pp", "to f:possibilities v:have pp"},
        {"may! aux_past", "to f:allowed v:be aux_past"},
        {"should will", "should"},
        {"should must", "should"},
        {"should to", "to"},
        // C skips one negation
        {"will not pp", "to f:going v:be not pp"},
        {"have to", "have to"},
    };
    for (const RewriteRow& row : rows)
        EXPECT_EQ(Normalized(row.before), row.after) << row.before;
}

TEST(VerbGroupNormalization, CanAndWillKeepCanInAPhraseOfSubtype2)
{
    // Only the second argument differs between these two calls, so it alone decides whether the
    // pair becomes may or stays can.
    EXPECT_EQ(Normalized("can will", false), "may");
    EXPECT_EQ(Normalized("can will", true), "can");
    const VerbGroupItemList items = [] {
        // Every item read here carries source value 7, which lets the check below see that the
        // replacement word was not given an empty source.
        VerbGroupItemList list = ReadVerbGroupItems("can will", SourceRef{nullptr, 7, false});
        NormalizeVerbGroupItems(list, false);
        return list;
    }();
    // Must stop the test on failure, since front() on an empty list is undefined.
    ASSERT_EQ(items.size(), 1U);
    // The printed text shows only "may" for this word, so the reading is checked on the item
    // itself.
    EXPECT_EQ(items.front().modalCode, 5);
    EXPECT_EQ(items.front().source.value, 7) << "the inserted word takes the source of the can";
}

// Both allow and enable draw the passive outward, and with several of them the outermost decides.
// In the second row it passes v:allow, f:x and v:enable, and stops before f:y. Permit has no such
// effect.
TEST(VerbGroupNormalization, APassiveMovesRightAfterTheLastAllowAfterIt)
{
    EXPECT_EQ(Normalized("passive v:allow"), "v:allow passive");
    EXPECT_EQ(Normalized("passive v:allow f:x v:enable f:y"), "v:allow f:x v:enable passive f:y");
    EXPECT_EQ(Normalized("v:allow passive"), "v:allow passive") << "already after the last one";
    EXPECT_EQ(Normalized("passive v:permit"), "passive v:permit");
}

// The negated past is one code, 83, whichever order its parts come in, and a progressive next to
// it turns into 84. In "85 not aux_past" the negation joins the past and 85 survives, while in "85
// not f:x" there is no past and 85 is used up with the negation.
TEST(VerbGroupNormalization, ChineseRules)
{
    ModeScope chinese(1, 0, 0);
    const RewriteRow rows[] = {
        {"aux_past aux_past", "aux_past"},
        {"aux_change not aux_past", "aux_change not"},
        {"no_le aux_past", ""},
        {"aux_past no_le", ""},
        {"not aux_past", "83"},
        {"aux_past not", "83"},
        {"ing aux_past", "ing"},
        {"85 aux_past", "85"},
        {"ing not", "84"},
        {"ing 83", "84"},
        {"85 not f:x", "83 f:x"},
        {"85 not aux_past", "85 83"},
        {"not can", "not can"},  // no move phase
        {"can will", "can will"},
    };
    for (const RewriteRow& row : rows)
        EXPECT_EQ(Normalized(row.before), row.after) << row.before;
}

// These lists would change in English: "not not" cancels, "can will" becomes may and the passive
// moves behind allow. Here they must come back item for item.
TEST(VerbGroupNormalization, ThaiAndKoreanListsStayAsTheyAre)
{
    {
        // The inner block ends this scope, which clears all modes, before the Korean one is set
        // up.
        ModeScope thai(0, 1, 0);
        EXPECT_EQ(Normalized("not can not not passive v:allow"), "not can not not passive v:allow");
    }
    ModeScope korean(0, 0, 1);
    EXPECT_EQ(Normalized("aux_past aux_past can will"), "aux_past aux_past can will");
}

TEST(VerbGroupNormalization, EndlessRewritingStopsAtTheLimits)
{
    // One cancelled pair a pass: 100 passes leave 100 of 300 negations.
    std::string negations;
    // An even number, so without a limit on the passes all the negations would cancel and the list
    // would end up empty. What is left over measures the limit: 300 - 2 * 100 = 100.
    for (int i = 0; i < 300; ++i)
        negations += "not ";
    VerbGroupItemList list = ReadVerbGroupItems(negations);
    NormalizeVerbGroupItems(list, false);
    EXPECT_EQ(list.size(), 100U);

    // A past moves outward 100 times in a pass; no rule fires afterwards, so it stays there.
    std::string words = "aux_past";
    // There are 150 words, more than the 100 moves of a pass, so the past stops at index 100.
    // Without the limit it would end at index 150.
    for (int i = 0; i < 150; ++i)
        words += " f:x";
    list = ReadVerbGroupItems(words);
    NormalizeVerbGroupItems(list, false);
    // The size is asserted first because the iterator below advances 100 places and must not run
    // past the end.
    ASSERT_EQ(list.size(), 151U);
    EXPECT_TRUE(std::next(list.begin(), 100)->IsCode(50));
}

// Emission on a verb phrase of one word.
struct EmitRow {
    // Items run from the verb outward, while the expected words read from left to right, so the
    // two columns are mostly in opposite order: "pp have" gives "have eat/3".
    const char* items;
    const char* verbPhrase;
    const char* words;
};

// Emits the items exactly as written, without normalization, so a row can show what emission does
// with lists that the rewriting would have changed. A tree text that can't be read gives a marker
// string, which fails the row instead of following a null pointer.
std::string Emitted(const char* items, const char* verbPhrase, const EnglishNode* subject = nullptr,
                    bool request = false, bool skipOneNot = false, bool noNotWord = false)
{
    std::unique_ptr<EnglishNode> vp = ReadEnglishTree(verbPhrase);
    if (vp == nullptr)
        return "<bad tree>";
    EmitVerbGroupItems(ReadVerbGroupItems(items), vp->FirstChild(), subject, request, skipOneNot, noNotWord);
    return PrintVerbGroupWords(*vp);
}

TEST(VerbGroupEmission, ItemsBecomeWordsInFrontOfTheVerb)
{
    // The past goes to the outermost verb: in "to f:able v:be aux_past" eat takes 9 after to, and
    // be takes 2. Where the verb can't show it, have carries the perfect instead: "ing aux_past"
    // moves form 4 to have and leaves eat with 3. A verb already in form 2 is treated alike after
    // "to", giving "to have/9 eat/3".
    const EmitRow rows[] = {
        {"not", R"((VP (V "eat")))", "do not eat/9"},
        {"not aux_past", R"((VP (V "eat")))", "do/2 not eat/9"},
        {"pp have", R"((VP (V "eat")))", "have eat/3"},
        {"pp have aux_past", R"((VP (V "eat")))", "have eat/3"},
        {"to", R"((VP (V "eat")))", "to eat/9"},
        {"to f:able", R"((VP (V "eat")))", "able to/9 eat/9"},
        {"to f:able v:be aux_past", R"((VP (V "eat")))", "be/2 able to/9 eat/9"},
        {"ing", R"((VP (V "eat")))", "eat/4"},
        {"ing aux_past", R"((VP (V "eat")))", "have/4 eat/3"},
        {"to", R"((VP (V "eat" form=2)))", "to have/9 eat/3"},
        {"to aux_past", R"((VP (V "eat")))", "to have/9 eat/3"},
        {"can not", R"((VP (V "eat")))", "can not eat/9"},
        {"to v:have aux_past", R"((VP (V "go")))", "have/2 to go/9"},
        {"pp have must?", R"((VP (V "do")))", "must have/9 do/3"},
        {"to v:intend not", R"((VP (V "go")))", "do not intend/9 to go/9"},
        {"PAS", R"((VP (V "eat")))", "be eat/3"},
        {"PAS", R"((VP (BE "be")))", "be"},
        {"be-ing aux_past", R"((VP (V "eat")))", "be/2 eat/4"},
        {"v:be _", R"((VP (A "happy")))", "happy"},
        {"_", R"((VP (V "eat")))", "eat/9"},
        {"v:be omit_be", R"((VP (A "happy")))", "happy"},
        {"v:be become_cometo", R"((VP (A "happy")))", "become happy"},
        {"become_cometo", R"((VP (V "eat")))", "come to eat/9"},
        {"not not", R"((VP (V "eat")))", "eat/9"},
        {"ing not", R"((VP (V "eat")))", "not eat/4"},
        {"f:x", R"((VP (V "eat" form=2)))", "x eat/2"},
        {"please", R"((VP (V "eat")))", "eat"},
    };
    for (const EmitRow& row : rows)
        EXPECT_EQ(Emitted(row.items, row.verbPhrase), row.words) << row.items << " on " << row.verbPhrase;
}

// A request to the reader is an instruction, the bare imperative; one with a subject of its own is
// said by that subject's person.
TEST(VerbGroupEmission, ARequestFollowsItsSubject)
{
    // Each call returns a group owned by a temporary, which lives until the end of the full
    // expression, so the pointer from get() stays valid throughout the Emitted call it is passed
    // to.
    auto subject = [](int person) {
        auto group = std::make_unique<EnglishNode>(EnglishNode::kSUBJP);
        // AppendChild hands back the new child, so the person is set on the word inside the group
        // and not on the group.
        group->AppendChild(new EnglishNode("x", EnglishNode::kPN))->person = person;
        return group;
    };
    const char* vp = R"((VP (V "eat")))";
    EXPECT_EQ(Emitted("please", vp, nullptr, true), "eat");
    EXPECT_EQ(Emitted("please", vp, subject(1).get(), true), "will eat/9");
    EXPECT_EQ(Emitted("please", vp, subject(2).get(), true), "must eat/9");
    // The braces come from the printer: the comma sits in a group of its own in front of please.
    EXPECT_EQ(Emitted("please", vp, subject(3).get(), true), "{,} please eat");
    // A subject with person 0 behaves like no subject at all, leaving the bare imperative.
    EXPECT_EQ(Emitted("please", vp, subject(0).get(), true), "eat");
}

TEST(VerbGroupEmission, NegationFlagsAndSkips)
{
    std::unique_ptr<EnglishNode> vp = ReadEnglishTree(R"((VP (V "eat")))");
    // Two negations would cancel and print "eat/9". With the first one skipped a single one
    // remains, so do-support appears and the phrase is flagged as negated.
    EmitVerbGroupItems(ReadVerbGroupItems("not not"), vp->FirstChild(), nullptr, false, true, false);
    EXPECT_EQ(PrintVerbGroupWords(*vp), "do not eat/9") << "the first negation is skipped";
    EXPECT_TRUE(vp->TestFlag(2));
    EXPECT_TRUE(vp->TestFlag(17));

    vp = ReadEnglishTree(R"((VP (V "eat")))");
    // The last argument suppresses the word not and with it do-support, so the verb keeps no form.
    // The negation then survives only as flag 2 on the phrase.
    EmitVerbGroupItems(ReadVerbGroupItems("not"), vp->FirstChild(), nullptr, false, false, true);
    EXPECT_EQ(PrintVerbGroupWords(*vp), "eat") << "negated without the word";
    EXPECT_TRUE(vp->TestFlag(2));

    // In a request "be" takes do-support: do not be.
    vp = ReadEnglishTree(R"((VP (A "late")))");
    EmitVerbGroupItems(ReadVerbGroupItems("v:be not"), vp->FirstChild(), nullptr, true, false, false);
    EXPECT_EQ(PrintVerbGroupWords(*vp), "do not be/9 late");
}

TEST(VerbGroupEmission, ModalWordsMarkTheirPlacementAndTheGroup)
{
    std::unique_ptr<EnglishNode> vp = ReadEnglishTree(R"((VP (V "go")))");
    // The return value is the outermost word after emission, here the inserted will and not the
    // verb that was passed in.
    EnglishNode* outer = EmitVerbGroupItems(ReadVerbGroupItems("will^"), vp->FirstChild(), nullptr, false, false, false);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->text, "will");
    EXPECT_EQ(outer->kind, EnglishNode::kAUX);
    EXPECT_EQ(outer->wordClass, 70);
    EXPECT_TRUE(outer->TestFlag(19));
    EXPECT_TRUE(vp->TestFlag(17));
    // The setter and the test treat numbers out of range differently: SetFlag(32) throws, while
    // TestFlag(40) just answers false.
    EXPECT_THROW(vp->SetFlag(32), std::out_of_range);
    EXPECT_FALSE(vp->TestFlag(40));
}

TEST(VerbGroupEmission, AWordWithoutAPreviousSiblingGetsNothing)
{
    // Not in a group: nothing can be put in front of it, and nothing is made.
    EnglishNode verb("eat", EnglishNode::kV);
    // On failure the verb must stay untouched: form 3 is asked for, yet formKind remains 0.
    // Callers have to expect a null result.
    EXPECT_EQ(InsertAuxiliaryWord(SourceRef{}, &verb, "be", 3, EnglishNode::kBE), nullptr);
    EXPECT_EQ(verb.formKind, 0);
    // When no item can be placed, emission returns the word it was given, so the caller still has
    // a usable outer word.
    EXPECT_EQ(EmitVerbGroupItems(ReadVerbGroupItems("can not aux_past to f:x v:be"), &verb, nullptr, false, false,
                                 false),
              &verb);
    EXPECT_EQ(MakeToInfinitive(&verb, SourceRef{}), nullptr);
}

TEST(VerbGroupEmission, KoreanPutsFixedWordsAfterTheVerbAndKeepsItsCodes)
{
    ModeScope korean(0, 0, 1);
    std::unique_ptr<EnglishNode> vp = ReadEnglishTree(R"((VP (V "eat")))");
    EnglishNode* verb = vp->FirstChild();
    EmitVerbGroupItems(ReadVerbGroupItems("f:x 130 117 aux_past"), verb, nullptr, false, false, false);
    // The order is reversed from English: the verb stays first with form 9, x follows it, and the
    // past lands on x as form 2.
    EXPECT_EQ(PrintVerbGroupWords(*vp), "eat/9 x/2");
    // The codes 130 and 117 make no words. They are kept on the last word, in the order of the
    // items.
    ASSERT_EQ(vp->LastChild()->attrCodes, std::vector<std::int32_t>({130, 117}));
}

}  // namespace
