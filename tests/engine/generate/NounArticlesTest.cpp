// The article decision and number agreement of noun groups, on trees written out.

#include "EnglishTreeText.h"
#include "generate/EnglishNode.h"
#include "generate/GenerationSettings.h"
#include "generate/NounArticles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The low bits read as follows: 1 forbids "a", 2 forbids "the", and 4 requires the article still
// allowed. So 5 asks for "the", 6 asks for "a" and 3 allows neither. The 0x100 part marks flags
// that come from the dictionary codes.
TEST(NounArticles, DictionaryCodesGiveTheirFlags)
{
    using NounArticles::ArticleFlagsFromCodes;
    struct Case {
        int indefinite;
        int definite;
        int flags;
    };
    // Each row is the "a" code, the "the" code and the flags. (1, 2) gives 0x106, "a" required;
    // (2, 2) gives 0x103, neither allowed; (2, 0) gives 0x101, which forbids "a" but requires
    // nothing. Two codes of 1 leave the choice open with 0, and so does a pair outside the known
    // codes such as (7, 9).
    const Case cases[] = {
        {1, 1, 0},     {1, 2, 0x106}, {1, 3, 0},     {1, 0, 0x106}, {2, 1, 0x105}, {2, 2, 0x103},
        {2, 3, 0x105}, {2, 0, 0x101}, {0, 1, 0x105}, {0, 2, 0x102}, {0, 3, 0x105}, {0, 0, 0},
        {7, 9, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArticleFlagsFromCodes(c.indefinite, c.definite), c.flags) << c.indefinite << "," << c.definite;
}

}  // namespace

namespace {

// The group of text after PlaceArticle with its first noun as head and the group's first-child
// sentinel as anchor.
std::string Place(const std::string& text, std::int32_t flags, std::int32_t request = 0)
{
    std::string error;
    std::unique_ptr<EnglishNode> group = ReadEnglishTree(text, &error);
    // The parse error is returned as the result, so a badly written row fails its comparison with
    // the reader's message in view.
    if (group == nullptr)
        return error;
    EnglishNode* head = NounArticles::FindNounWord(group.get());
    // A group without a noun word still needs a head, so its first child stands in.
    if (head == nullptr)
        head = group->FirstChild();
    // The field firstChild is the sentinel, while FirstChild() gives the first real node. With the
    // sentinel as anchor the article lands before the modifiers, as in "the big book".
    NounArticles::PlaceArticle(nullptr, group.get(), group->firstChild, head, request, flags);
    return PrintEnglishTree(*group);
}

TEST(NounArticles, PlacedByHeadModifiersAndRequests)
{
    struct Case {
        const char* name;
        const char* group;
        std::int32_t flags;
        const char* expected;
    };
    // Flags of 0 leave the choice to the group itself: its number, its determiners and a following
    // relative clause. With kGoalOrSource a bare singular noun gets "the", but a plural, a name or
    // a described noun is treated as usual, and an asked "a" (0x206) wins over it. The printed
    // tree omits number, numberKind and degree, so the expected text has none of them.
    const Case cases[] = {
        {"countable singular", R"((NP (N "book" number=1)))", 0, R"((NP (INDEF "a") (N "book")))"},
        {"plural", R"((NP (N "book" number=2)))", 0, R"((NP (N "book")))"},
        {"plural topic", R"((NP (N "book" number=2)))", 0x405, R"((NP (DEF "the") (N "book")))"},
        {"uncountable", R"((NP (N "water" numberKind=2)))", 0, R"((NP (N "water")))"},
        {"superlative", R"((NP (AP_SIMPLE (A "big" degree=2)) (N "book")))", 0,
         R"((NP (DEF "the") (AP_SIMPLE (A "big")) (N "book")))"},
        {"every", R"((NP (DM "every") (N "book")))", 0, R"((NP (DM "every") (N "book")))"},
        {"possessive", R"((NP (DMP (I "my")) (N "book")))", 0, R"((NP (DMP (I "my")) (N "book")))"},
        {"pronoun head", R"((NP (I "it")))", 0, R"((NP (I "it")))"},
        {"proper noun", R"((NP (PN "Tokyo")))", 0, R"((NP (PN "Tokyo")))"},
        {"no article asked", R"((NP (N "book")))", 0x203, R"((NP (N "book")))"},
        {"definite asked", R"((NP (N "book")))", 0x205, R"((NP (DEF "the") (N "book")))"},
        {"relative clause after", R"((NP (N "book") (RC (DSM ""))))", 0, R"((NP (DEF "the") (N "book") (RC (DSM ""))))"},
        {"place gone to", R"((NP (N "directory" number=1)))", NounArticles::kGoalOrSource,
         R"((NP (DEF "the") (N "directory")))"},
        {"plural place gone to", R"((NP (N "directory" number=2)))", NounArticles::kGoalOrSource,
         R"((NP (N "directory")))"},
        {"place gone to, named", R"((NP (PN "Debian")))", NounArticles::kGoalOrSource, R"((NP (PN "Debian")))"},
        {"place gone to, described", R"((NP (AP_SIMPLE (A "safe")) (N "place")))", NounArticles::kGoalOrSource,
         R"((NP (INDEF "a") (AP_SIMPLE (A "safe")) (N "place")))"},
        {"place gone to, \"a\" asked", R"((NP (N "directory")))", NounArticles::kGoalOrSource | 0x206,
         R"((NP (INDEF "a") (N "directory")))"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Place(c.group, c.flags), c.expected) << c.name;
}

TEST(NounArticles, InhibitModeLeavesOnlyRequiredArticles)
{
    // The mode is global, so it must go back to 0 at the end or later tests would lose their
    // articles. EXPECT_EQ does not leave the function, so that reset is reached even after a
    // failed comparison. In this mode 0x405 still places "the", while the article that a relative
    // clause would bring is dropped.
    SetArticleMode(1);
    EXPECT_EQ(Place(R"((NP (N "book")))", 0), R"((NP (N "book")))");
    EXPECT_EQ(Place(R"((NP (N "book")))", 0x405), R"((NP (DEF "the") (N "book")))");
    EXPECT_EQ(Place(R"((NP (N "book") (RC (DSM ""))))", 0), R"((NP (N "book") (RC (DSM ""))))");
    SetArticleMode(0);
}

TEST(NounArticles, ADefiniteWishElsewherePlacesNothing)
{
    // The -1 is the request argument, not the flags. The flags are 0, so the request alone keeps
    // the singular noun without an article.
    EXPECT_EQ(Place(R"((NP (N "book")))", 0, -1), R"((NP (N "book")))");
}

TEST(NounArticles, MergingFlags)
{
    std::unique_ptr<EnglishNode> plural = ReadEnglishTree(R"((N "books" number=2))");
    std::unique_ptr<EnglishNode> single = ReadEnglishTree(R"((N "book" number=1))");
    using NounArticles::MergeArticleFlags;
    // A plural noun adds bit 1, since "a" cannot stand before it; a singular adds nothing.
    EXPECT_EQ(MergeArticleFlags(0, plural.get(), 0), 1);
    EXPECT_EQ(MergeArticleFlags(0, single.get(), 0), 0);
    EXPECT_EQ(MergeArticleFlags(0x405, plural.get(), 0), 0x405);
    EXPECT_EQ(MergeArticleFlags(0x202, plural.get(), 0), 0x203) << "both articles forbidden";
    // The inputs join to 0x506 and the plural adds bit 1, which would make 0x507: both articles
    // forbidden and one required. The requirement is dropped, leaving 0x503.
    EXPECT_EQ(MergeArticleFlags(0x406, plural.get(), 0x100), 0x503) << "both forbidden: the high byte and 3";
    EXPECT_EQ(MergeArticleFlags(0x106, single.get(), 0), 0x106);
    // Flags on the noun itself count as the dictionary's. Its demand for "a" (0x106) holds even
    // against the plural, whereas the 0x406 passed in above did not.
    plural->articleFlags = 0x106;
    EXPECT_EQ(MergeArticleFlags(0, plural.get(), 0), 0x106) << "the dictionary requires \"a\"";
    // Here an article is required but not named. The plural rules out "a", so 0x104 becomes 0x105
    // and "the" is the one left.
    plural->articleFlags = 0x104;
    EXPECT_EQ(MergeArticleFlags(0, plural.get(), 0), 0x105);
    // Without a noun there is no number or dictionary flag to add, and the other flags come back
    // unchanged.
    EXPECT_EQ(MergeArticleFlags(0, nullptr, 0x400), 0x400);
}

TEST(NounArticles, DeterminersGiveTheirNumberToTheNoun)
{
    // The number is both returned and written into the noun, so a caller can use either. A
    // determiner inside a DMP and an adjective inside an AP_SIMPLE both count as sources.
    std::unique_ptr<EnglishNode> group = ReadEnglishTree(R"((NP (DMP (DM "these" number=2)) (N "book")))");
    EXPECT_EQ(NounArticles::PropagateDeterminerNumber(group.get(), 0), 2);
    EXPECT_EQ(NounArticles::FindNounWord(group.get())->number, 2);
    group = ReadEnglishTree(R"((NP (AP_SIMPLE (A "many" number=2)) (N "book")))");
    EXPECT_EQ(NounArticles::PropagateDeterminerNumber(group.get(), 0), 2);
    group = ReadEnglishTree(R"((NP (N "book")))");
    // The second argument applies when no word before the noun carries a number, and it is written
    // into the noun as well.
    EXPECT_EQ(NounArticles::PropagateDeterminerNumber(group.get(), 2), 2) << "the default";
    EXPECT_EQ(NounArticles::FindNounWord(group.get())->number, 2);
    group = ReadEnglishTree(R"((PP (P "of") (NP (N "book"))))");
    // The result is 0 in spite of the default of 2, because the root is a PP; the noun group
    // inside it is not searched.
    EXPECT_EQ(NounArticles::PropagateDeterminerNumber(group.get(), 2), 0) << "not a noun group";
}

TEST(NounArticles, NumberRequestsAreChecked)
{
    struct Case {
        const char* group;
        std::vector<std::int32_t> codes;
        bool met;
    };
    // Code 24 is met by number 1, code 25 by number 2 with numberKind 1, and code 31 by numberKind
    // 2. An empty list passes. In {25, 24} the first code fails for a singular but the second is
    // met, so one failed code does not decide the result. The 9999 after a met 25 changes nothing.
    const Case cases[] = {
        {R"((NP number=1 numberKind=1))", {}, true},
        {R"((NP number=1 numberKind=1))", {24}, true},
        {R"((NP number=1 numberKind=1))", {25}, false},
        {R"((NP number=2 numberKind=1))", {25, 9999}, true},
        {R"((NP number=2 numberKind=2))", {25}, false},
        {R"((NP number=1 numberKind=2))", {31}, true},
        {R"((NP number=1 numberKind=1))", {31}, false},
        {R"((NP number=1 numberKind=1))", {25, 24}, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<EnglishNode> group = ReadEnglishTree(c.group);
        // A tree that cannot be read stops the test here, before a null group reaches the check.
        ASSERT_NE(group, nullptr) << c.group;
        EXPECT_EQ(NounArticles::CheckNumberRequests(group.get(), c.codes), c.met) << c.group;
    }
}

}  // namespace
