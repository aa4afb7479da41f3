// Noun groups: articles and number, the words and case slots of a noun's translation, modifiers
// before and after the head, prepositions and coordinated nouns.

#include "EnglishTreeText.h"
#include "PhraseTreeBuilder.h"
#include "entry/JDEntry.h"
#include "generate/EnglishGenerator.h"
#include "generate/EnglishSeams.h"
#include "generate/EnglishNode.h"
#include "generate/GenerationSettings.h"
#include "generate/NounArticles.h"
#include "generate/NounModifiers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Tree = PhraseTreeBuilder;

// Each test gets a new fixture and so a fresh generator, but several builds within one test share
// it. Levels entered and the discard mark therefore carry over from one build to the next in the
// same test.
class NounGroup : public ::testing::Test {
protected:
    // The article mode is global. Resetting it here also covers tests that end early on a failed
    // ASSERT.
    void TearDown() override { SetArticleMode(0); }

    std::string Build(PhraseNode& phrase, const NounGroupRequest& request = {})
    {
        // The caller owns the group that BuildNounGroup returns. A missing group becomes the text
        // "null", so it can be compared like any other result.
        std::unique_ptr<EnglishNode> group(generator.BuildNounGroup(&phrase, request));
        return group != nullptr ? PrintEnglishTree(*group) : "null";
    }

    static std::string Fields(const EnglishNode& group)
    {
        // The group with the number fields of its words and itself only.
        std::string text = PrintEnglishTreeFields(group);
        // Each search starts again from the front until the field is gone, so repeated fields on
        // several words are all removed. What stays is number, numberKind and the numbered
        // features.
        for (const char* drop : {" person=3", " case=129", " case=131", " case=132"}) {
            for (std::size_t at = text.find(drop); at != std::string::npos; at = text.find(drop))
                text.erase(at, std::string(drop).size());
        }
        return text;
    }

    // The group of the noun head with the adjective "red" and the noun "Tokyo" with の.
    std::string BuildRedOfTokyo(const std::string& head)
    {
        // The tree can be local because the result is text and keeps no pointers into it. The
        // adjective and Tokyo are both children of the head, in that order.
        Tree tree;
        PhraseNode& noun = tree.AddEntry(Tree::kNoun, "= " + head + "(N)");
        tree.AddEntry(Tree::kAdjective, "= red(A)/ATTR/", &noun);
        PhraseNode& tokyo = tree.AddEntry(Tree::kNoun, "= Tokyo(N)/NODEF/NOINDEF/", &noun);
        tree.SetCaseParticle(tokyo, 265, "of");  // の
        tokyo.particleCount = 1;
        return Build(noun);
    }

    EnglishGenerator generator;
};

// Each row: the translation lines of a noun's entry, the request and the group built.
TEST_F(NounGroup, HeadWordsNumberAndArticles)
{
    struct Case {
        const char* name;
        const char* entry;
        std::vector<std::int32_t> requests;
        std::int32_t numberRequest;
        const char* expected;
    };
    // Requests are number codes that act on the articles or the number. 33 with 10 leaves the noun
    // bare, 35 asks for "the" and 34 for "a". Code 30 makes the noun uncountable and so beats a
    // plural request: number stays 1 and numberKind becomes 2. Code 34 gives way to a plural
    // instead. /UC/ and /PL/ in the entry set the same fields without any request.
    const Case cases[] = {
        {"countable", "= book(N)", {}, 0, R"((NP (INDEF "a") (N "book" number=1 numberKind=1) number=1 numberKind=1))"},
        {"plural request", "= book(N)", {}, 2, R"((NP (N "book" number=2 numberKind=1) number=2 numberKind=1))"},
        {"mass noun", "= information(N)/UC/", {}, 0, R"((NP (N "information" number=1 numberKind=2) number=1 numberKind=2))"},
        {"plural-only noun", "= scissors(N)/PL/", {}, 0, R"((NP (N "scissors" number=2 numberKind=1 f15 f16) number=2 numberKind=1))"},
        {"dictionary NODEF NOINDEF", "= Tokyo(N)/NODEF/NOINDEF/", {}, 0, R"((NP (N "Tokyo" number=1 numberKind=1) number=1 numberKind=1))"},
        {"dictionary DEF", "= sun(N)/DEF/", {}, 0, R"((NP (DEF "the") (N "sun" number=1 numberKind=1) number=1 numberKind=1))"},
        {"no_def then ones1", "= book(N)", {33, 10}, 0, R"((NP (N "book" number=1 numberKind=1) number=1 numberKind=1))"},
        {"uncount with plural", "= book(N)", {30}, 2, R"((NP (N "book" number=1 numberKind=2) number=1 numberKind=2))"},
        {"must_def", "= book(N)", {35}, 0, R"((NP (DEF "the") (N "book" number=1 numberKind=1) number=1 numberKind=1))"},
        {"must_indef loses to a plural", "= book(N)", {34}, 2, R"((NP (N "book" number=2 numberKind=1) number=2 numberKind=1))"},
    };
    for (const Case& c : cases) {
        Tree tree;
        PhraseNode& p = tree.AddEntry(Tree::kNoun, c.entry);
        NounGroupRequest request;
        // The request holds a pointer to the codes, so the vector must live until the build is
        // done.
        request.requests = &c.requests;
        request.numberRequest = c.numberRequest;
        std::unique_ptr<EnglishNode> group(generator.BuildNounGroup(&p, request));
        ASSERT_NE(group, nullptr) << c.name;
        EXPECT_EQ(Fields(*group), c.expected) << c.name;
    }
}

TEST_F(NounGroup, AnUntranslatedWordPassesThroughWithoutArticle)
{
    Tree tree;
    // With no English text the phrase has no dictionary entry, and the source text "abc" becomes
    // the word. With no entry there is also no number, so no article is chosen.
    PhraseNode& p = tree.Add(Tree::kNoun, "", nullptr, "abc");
    EXPECT_EQ(Build(p), R"((NP (N "abc")))");
}

TEST_F(NounGroup, RequestFlagsAreKept)
{
    Tree tree;
    PhraseNode& p = tree.AddEntry(Tree::kNoun, "= book(N)");
    const std::vector<std::int32_t> requests = {33, 10};
    NounGroupRequest request;
    request.requests = &requests;
    std::unique_ptr<EnglishNode> group(generator.BuildNounGroup(&p, request));
    // 0x200 marks flags that come from requests and 3 forbids both articles. The mask limits the
    // comparison to the low twelve bits.
    EXPECT_EQ(group->articleFlags & 0xFFF, 0x203);
}

TEST_F(NounGroup, TopicNounTakesTheWhenTheClauseAsks)
{
    Tree tree;
    PhraseNode& p = tree.AddEntry(Tree::kNoun, "= book(N)");
    // The case code alone is not enough: the first build still gives "a". It takes clauseContext 2
    // as well to turn the topic into "the".
    p.caseCode = 513;  // は
    NounGroupRequest request;
    EXPECT_EQ(Build(p, request), R"((NP (INDEF "a") (N "book")))");
    request.clauseContext = 2;
    EXPECT_EQ(Build(p, request), R"((NP (DEF "the") (N "book")))");
    SetArticleMode(1);
    EXPECT_EQ(Build(p, request), R"((NP (N "book")))") << "inhibit";
}

TEST_F(NounGroup, EveryAndByFromTheirParticles)
{
    Tree tree;
    PhraseNode& p = tree.AddEntry(Tree::kNoun, "= day(N)");
    // 777 puts a determiner in the article's place, so no "a" is added. 778 adds a preposition,
    // which leaves the article in. The same phrase is built twice, so a build must leave it usable
    // for the next one.
    p.particleCode = 777;
    EXPECT_EQ(Build(p), R"((NP (DM "every") (N "day")))");
    p.particleCode = 778;
    EXPECT_EQ(Build(p), R"((NP (INDEF "a") (P "by") (N "day")))") << "the article goes before the particle word";
}

TEST_F(NounGroup, FailedNumberChecksDiscardTheSentence)
{
    Tree tree;
    PhraseNode& p = tree.AddEntry(Tree::kNoun, "= book(N)");
    // 24 asks for a singular, which "book" meets; 9999 is no number check and does no harm in
    // front of it.
    std::vector<std::int32_t> requests = {9999, 24};
    NounGroupRequest request;
    request.requests = &requests;
    EXPECT_NE(Build(p, request), "null");
    EXPECT_FALSE(generator.Discarding());
    // The request points at this vector, so assigning new codes changes what the next build sees.
    // The group is still returned when the check fails; the failure shows in the generator's
    // Discarding(), which callers have to ask for. The passing case is run first so that the mark
    // is known to come from this build.
    requests = {9999, 31};  // uncountable asked of a countable noun
    EXPECT_NE(Build(p, request), "null");
    EXPECT_TRUE(generator.Discarding());
}

TEST_F(NounGroup, TooOnlyAtTheSecondLevel)
{
    Tree tree;
    PhraseNode& p = tree.AddEntry(Tree::kNoun, "= book(N)");
    // Both state bits are set for all three builds, so the differences come from the generator's
    // level and the particle code. At the first level "too" is left out, after EnterLevel it
    // follows the noun, and particle code 514 suppresses it again.
    p.state |= (1u << 15) | (1u << 16);
    generator.ResetLevels();
    EXPECT_EQ(Build(p), R"((NP (INDEF "a") (N "book")))");
    generator.EnterLevel();
    EXPECT_EQ(Build(p), R"((NP (INDEF "a") (N "book") (D "too")))");
    p.particleCode = 514;  // も says it already
    EXPECT_EQ(Build(p), R"((NP (INDEF "a") (N "book")))");
}

// A slot element is filled by the member phrase its number names.
TEST_F(NounGroup, CaseSlotsTakeTheirMembers)
{
    Tree tree;
    // The bare numbers in the translation are slots counted from 1, while members are counted from
    // 0. Slot 1 is therefore members[0], the company, and slot 2 is members[1], the year.
    PhraseNode& p = tree.AddEntry(Tree::kNoun, "+1 2\n= president(N) (of(P) 1) 2");
    PhraseNode& company = tree.AddEntry(Tree::kNoun, "= company(N)", &p);
    PhraseNode& year = tree.AddEntry(Tree::kNoun, "= year(N)", &p);
    // AddEntry makes one candidate for each pattern but binds no members. They must be sized and
    // bound before the build or the slots have nothing to take.
    PhraseCandidate& candidate = p.candidates.front();
    candidate.ResizeMembers(2);
    candidate.members[0].Bind(&company, 0);
    candidate.members[1].Bind(&year, 0);
    // A slot group wants "the" but leaves placing it to the tree's article pass.
    EXPECT_EQ(Build(p), R"((NP (INDEF "a") (N "president") (PP (P "of") (NP (N "company"))) (NP (N "year"))))");
    // The company is also a child of the head phrase, yet it appears once in the output. The mark
    // records that a slot has used it.
    EXPECT_EQ(company.consumedMark, 1);

    // A preposition of another slot is dropped.
    Tree other;
    // "of" belongs to slot 2, which has no member bound, so it disappears. The noun for slot 1
    // stands bare at its own place before "president".
    PhraseNode& q = other.AddEntry(Tree::kNoun, "+1 2\n= (of(P) 2) 1 president(N)");
    PhraseNode& firm = other.AddEntry(Tree::kNoun, "= firm(N)", &q);
    q.candidates.front().ResizeMembers(2);
    q.candidates.front().members[0].Bind(&firm, 0);
    EXPECT_EQ(Build(q), R"((NP (INDEF "a") (NP (N "firm")) (N "president")))");
}

TEST_F(NounGroup, ASingleSlotTranslationIsUnwrapped)
{
    Tree tree;
    // The whole translation is one slot, so the member's group is the result, with no second NP
    // around it. The plural request is given for the outer phrase and has to reach "apple", which
    // is why the number fields are compared.
    PhraseNode& p = tree.AddEntry(Tree::kNoun, "+1\n= 1(N)");
    PhraseNode& member = tree.AddEntry(Tree::kNoun, "= apple(N)", &p);
    p.candidates.front().ResizeMembers(1);
    p.candidates.front().members[0].Bind(&member, 0);
    NounGroupRequest request;
    request.numberRequest = 2;
    std::unique_ptr<EnglishNode> group(generator.BuildNounGroup(&p, request));
    EXPECT_EQ(Fields(*group), R"((NP (N "apple" number=2 numberKind=1) number=2 numberKind=1))");
}

// The analysis sets the head's position to its reading's first translation; a placeholder
// translation without words there gives way to the entry's first word.
TEST_F(NounGroup, AChosenPlaceholderTranslationGivesWayToTheFirstWord)
{
    Tree tree;
    PhraseNode& p = tree.AddEntry(Tree::kNoun, "= book(N)\n= \"\"(N)");
    // Position (0, 1) is the second translation of the first pattern, the one whose text is empty.
    // The text then comes from "book", the same as when position (0, 0) is chosen directly.
    p.headPos.Set(0, 1);
    EXPECT_EQ(PhraseWordText(p), "book");
    p.headPos.Set(0, 0);
    EXPECT_EQ(PhraseWordText(p), "book");
}

// A head that names a part or a property of what the noun with の says keeps that noun after it.
TEST_F(NounGroup, ModifiersBeforeAndAfterTheHead)
{
    EXPECT_EQ(BuildRedOfTokyo("name"),
              R"((NP (INDEF "a") (AP_SIMPLE (A "red")) (N "name") (PP (P "of") (NP (N "Tokyo")))))");
}

TEST_F(NounGroup, NearerPostModifiersComeFirst)
{
    Tree tree;
    PhraseNode& name = tree.AddEntry(Tree::kNoun, "= name(N)");
    // Children are kept in the order they are added and stand before their head, so the last one
    // added is the nearest. The English order is the reverse: Tokyo, added last, comes first after
    // "name".
    PhraseNode& far = tree.AddEntry(Tree::kNoun, "= Osaka(N)/NODEF/NOINDEF/", &name);
    PhraseNode& near = tree.AddEntry(Tree::kNoun, "= Tokyo(N)/NODEF/NOINDEF/", &name);
    tree.SetCaseParticle(far, 265, "of");
    tree.SetCaseParticle(near, 265, "of");
    far.particleCount = near.particleCount = 1;
    EXPECT_EQ(Build(name), R"((NP (INDEF "a") (N "name") (PP (P "of") (NP (N "Tokyo"))) (PP (P "of") (NP (N "Osaka")))))");
}

// A noun with の that says what kind of thing its head is stands before the head, without "of"; a
// head made of a verb ("installation") keeps it after "of".
TEST_F(NounGroup, ANounWithNoOfTheHeadsKindStandsBeforeIt)
{
    // The same modifiers are used for all heads, so the head word alone decides where Tokyo goes.
    // The adjective stays before the head in either case.
    EXPECT_EQ(BuildRedOfTokyo("book"), R"((NP (INDEF "a") (AP_SIMPLE (A "red")) (NP (N "Tokyo")) (N "book")))");
    EXPECT_EQ(BuildRedOfTokyo("installation"),
              R"((NP (INDEF "a") (AP_SIMPLE (A "red")) (N "installation") (PP (P "of") (NP (N "Tokyo")))))");
}

TEST_F(NounGroup, PossessivePronounTakesThePlaceOfOne)
{
    Tree tree;
    // The pronoun already stands for the noun, so the text of "one" is emptied while its node
    // stays in the group. The DMP also keeps the article away.
    PhraseNode& one = tree.AddEntry(Tree::kNoun, "= one(N)");
    PhraseNode& me = tree.AddEntry(Tree::kNoun, "= I(I)", &one);
    me.caseCode = 265;
    me.particleCount = 1;
    std::unique_ptr<EnglishNode> group(generator.BuildNounGroup(&one, {}));
    EXPECT_EQ(PrintEnglishTree(*group), R"((NP (DMP (I "I")) (N "")))");
    // The printed word is still "I"; its case code carries the form it needs. 0x8A is for a
    // pronoun standing alone, and 0x82 below is for one followed by its noun.
    EXPECT_EQ(group->FirstChild()->FirstChild()->caseCode, 0x8A);

    Tree plain;
    PhraseNode& book = plain.AddEntry(Tree::kNoun, "= book(N)");
    PhraseNode& mine = plain.AddEntry(Tree::kNoun, "= I(I)", &book);
    mine.caseCode = 265;
    mine.particleCount = 1;
    group.reset(generator.BuildNounGroup(&book, {}));
    EXPECT_EQ(PrintEnglishTree(*group), R"((NP (DMP (I "I")) (N "book")))");
    EXPECT_EQ(group->FirstChild()->FirstChild()->caseCode, 0x82);
}

TEST_F(NounGroup, CoordinatedMembersMakeThePlural)
{
    Tree tree;
    PhraseNode& magazine = tree.AddEntry(Tree::kNoun, "= magazine(N)");
    PhraseNode& book = tree.AddEntry(Tree::kNoun, "= book(N)", &magazine);
    // Bit 10 is set on the head and on the member, and the member is a child of the head. The
    // member is built as a group with its own article and joined with "and" inside a PARAP before
    // the head's noun.
    magazine.state |= 1u << 10;
    book.state |= 1u << 10;
    book.particleCount = 1;
    std::unique_ptr<EnglishNode> group(generator.BuildNounGroup(&magazine, {}));
    EXPECT_EQ(PrintEnglishTree(*group),
              R"((NP (INDEF "a") (PARAP (D "") (NP (INDEF "a") (N "book")) (PARA "and")) (N "magazine")))");
    // Both nouns are singular and keep "a", but the group as a whole counts as plural, so number
    // must be read from the group and not from its noun.
    EXPECT_EQ(group->number, 2);
}

TEST_F(NounGroup, ParallelNounsJoinWithAndOrOr)
{
    struct Case {
        std::int32_t code;
        std::uint32_t state;
        const char* word;
    };
    // The particle code picks the word, and state bit 0x200 turns the "and" of 1025 into "or".
    // With code 0 the state decides alone: 0x100 gives "and" and 0x1000 a comma.
    const Case cases[] = {{1025, 0, "and"}, {1025, 0x200, "or"}, {1026, 0, "or"}, {1029, 0, "or"}, {0, 0x100, "and"},
                          {0, 0x1000, ","}};
    for (const Case& c : cases) {
        Tree tree;
        PhraseNode& p = tree.AddEntry(Tree::kNoun, "= pen(N)");
        p.tailCodes[0] = static_cast<std::uint16_t>(c.code);  // the parallel particle
        p.state = c.state;
        std::unique_ptr<EnglishNode> group(generator.GenerateParallelNoun(&p, 0));
        // The expected text is put together around the word, so "and" gives a POST holding "and"
        // after the noun group.
        EXPECT_EQ(PrintEnglishTree(*group), std::string(R"((POSTP (NP (N "pen")) (POST ")") + c.word + "\"))")
            << c.code;
    }
}

TEST_F(NounGroup, CaseParticlesBecomePrepositions)
{
    struct Case {
        std::int32_t caseCode;
        const char* expected;
    };
    // 263 marks a place of origin, so a bare singular noun takes "the" where the other two rows
    // give "a". With 258 the PP is still built, and its P has empty text.
    const Case cases[] = {
        {273, R"((PP (P "about") (NP (INDEF "a") (N "book"))))"},  // について
        {263, R"((PP (P "from") (NP (DEF "the") (N "book"))))"},  // から: the place it comes from
        {258, R"((PP (P "") (NP (INDEF "a") (N "book"))))"},      // を: no preposition
    };
    // A bar separates several translations of one particle. SetCaseParticle chooses the first, so
    // "from|between" gives "from".
    const auto words = [](std::int32_t code) { return code == 273 ? "about" : code == 263 ? "from|between" : ""; };
    for (const Case& c : cases) {
        Tree tree;
        PhraseNode& p = tree.AddEntry(Tree::kNoun, "= book(N)");
        // A code without words gets no particle entry at all, just the case code.
        if (*words(c.caseCode) != '\0')
            tree.SetCaseParticle(p, c.caseCode, words(c.caseCode));
        else
            p.caseCode = c.caseCode;
        std::unique_ptr<EnglishNode> group(generator.GenerateNounPhrase(&p));
        EXPECT_EQ(PrintEnglishTree(*group), c.expected) << c.caseCode;
    }
}

TEST_F(NounGroup, ALeadingMemberSaidAfterFollowsThePreposition)
{
    Tree tree;
    PhraseNode& p = tree.AddEntry(Tree::kNoun, "= meeting(N)");
    PhraseNode& lead = tree.AddEntry(Tree::kNoun, "= lunch(N)/UC/", &p);
    // With this state bit the lunch phrase leaves the noun group of "meeting". It becomes a PP of
    // its own and the first child of the outer PP, ahead of "about".
    lead.state |= 0x20000;
    tree.SetCaseParticle(lead, 263, "from");  // から
    tree.SetCaseParticle(p, 273, "about");    // について
    std::unique_ptr<EnglishNode> group(generator.GenerateNounPhrase(&p));
    EXPECT_EQ(PrintEnglishTree(*group), R"((PP (PP (P "from") (NP (N "lunch"))) (P "about") (NP (INDEF "a") (N "meeting"))))");
    // The outer phrase reports 2 although "meeting" itself keeps its "a".
    EXPECT_EQ(group->number, 2);
}

}  // namespace

namespace {

// A modifier whose translation nobody chose still gives its words: the first translation with
// elements stands in.
TEST(NounGroupModifiers, AnAdjectiveWithoutChosenTranslationKeepsItsWord)
{
    PhraseTreeBuilder tree;
    PhraseNode& book = tree.Add(PhraseTreeBuilder::kNoun, "book");
    PhraseNode& red = tree.Add(PhraseTreeBuilder::kAdjective, "red", &book);
    // Add has already chosen position (0, 0). A default position takes that choice back while the
    // entry and its translations stay in place.
    red.headPos = JDTransPos{};
    EnglishGenerator generator;
    std::vector<int> codes;
    std::unique_ptr<EnglishNode> modifier(BuildAdjectivePhrase(generator, &red, nullptr, codes));
    // These are ASSERTs because the lines after them read through the pointers.
    ASSERT_NE(modifier, nullptr);
    ASSERT_NE(modifier->FirstChild(), nullptr);
    EXPECT_EQ(modifier->FirstChild()->text, "red");
}

}  // namespace
