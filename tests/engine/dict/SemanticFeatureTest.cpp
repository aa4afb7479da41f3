/*
 * Checks the semantic category numbers against a separately written tree, then how names and
 * loaded tables map to those numbers. Descendants walks the child lists, ExpectedRelation turns
 * the result into a signed relation code, and the first test compares that code with the engine's
 * for each pair from 1 to 119. The table tests write a small table file, open it and load it into
 * a registry that outlives a single test. Numbers handed out by one load still count in later
 * ones, so these tests compare with the first number they received and use keys of their own.
 */
#include "table/MtbFile.h"
#include "table/MtbWriter.h"
#include "dict/SemanticFeature.h"
#include "codes/JDCodeSchemaRegistry.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <vector>

namespace {

// The category tree, written down independently of the engine's parent table: each row lists a
// category's children.
const std::map<int, std::vector<int>> kChildren = {
    {1, {2, 48, 103}}, {2, {3, 27, 43, 47}}, {3, {4, 18, 26}}, {4, {5, 13, 17}},
    {5, {6, 8, 9, 10, 11, 12}}, {6, {7}}, {13, {14, 15, 16}}, {18, {19, 20, 25}},
    {20, {21, 22, 23, 24}}, {27, {28, 37, 38, 39, 40, 41, 42}}, {28, {29, 36}},
    {29, {30, 31, 32, 33, 34, 35}}, {43, {44, 45, 46}}, {48, {49, 67, 70, 77, 102}},
    {49, {50, 51, 52, 55, 60, 66}}, {52, {53, 54}}, {55, {56, 57, 58, 59}},
    {60, {61, 62, 63, 64, 65}}, {67, {68, 69}}, {70, {71, 72, 74, 75, 76}}, {72, {73}},
    {77, {78, 79, 84, 85, 88, 101}}, {79, {80, 81, 82, 83}}, {85, {86, 87}},
    {88, {89, 90, 100}}, {90, {91, 92, 93, 94, 95, 96, 97, 98, 99}},
    {104, {105, 110, 111}}, {105, {106, 107, 108, 109}}, {112, {113, 114, 115, 116, 117}},
};
// These count as under 112 in addition to their place in the tree. The link is not inherited: 1 is
// listed, but 6, which lies below 1, has no relation to 112. That is why 44 to 46 need entries
// besides their parent 43.
const std::set<int> kPlacesUnderDiv = {1, 19, 40, 43, 44, 45, 46};

// Collects everything below a by recursion, without a itself; a number that has no row yields an
// empty set. The recursion ends because kChildren holds no cycle. For 5 it gathers 6 and 8 to 12,
// plus 7 by way of 6.
std::set<int> Descendants(int a)
{
    std::set<int> out;
    const auto found = kChildren.find(a);
    if (found == kChildren.end())
        return out;
    for (int child : found->second) {
        out.insert(child);
        const std::set<int> below = Descendants(child);
        out.insert(below.begin(), below.end());
    }
    return out;
}

// The sign tells the direction: 4 when a is above b, -4 when a is below b. For (1, 112) neither is
// among the other's descendants, but 1 is in kPlacesUnderDiv, so the result is -4.
int ExpectedRelation(int a, int b)
{
    if (a == b)
        return 9;
    if (Descendants(a).count(b) || (a == 112 && kPlacesUnderDiv.count(b)))
        return 4;
    if (Descendants(b).count(a) || (b == 112 && kPlacesUnderDiv.count(a)))
        return -4;
    return 0;
}

TEST(SemanticFeature, RelationsFollowTheCategoryTree)
{
    // 118 and 119 occur nowhere in kChildren, so each is expected to relate only to itself.
    for (int a = 1; a <= 119; ++a) {
        const std::set<int> below = Descendants(a);
        // The set is sorted and free of duplicates, so checking its two ends and its size rules
        // out gaps. For 13 it holds 14, 15 and 16, which start at 13 + 1 and end at 13 + 3.
        if (!below.empty()) {
            // Depth-first numbering: a category's descendants are the numbers right after it.
            EXPECT_EQ(*below.begin(), a + 1) << a;
            EXPECT_EQ(*below.rbegin(), a + static_cast<int>(below.size())) << a;
        }
        // The assertion ends the test at the first wrong pair, so one misplaced category does not
        // flood the log.
        for (int b = 1; b <= 119; ++b)
            ASSERT_EQ(SemanticFeature::Relation(a, b), ExpectedRelation(a, b)) << a << " " << b;
    }
}

TEST(SemanticFeature, RelationSpotValues)
{
    struct Case {
        int a, b, relation, relationOf;
    };
    // RelationOf departs from Relation in the rows where 1 or -1 stands above 6, giving 1 instead
    // of 4. Against 6, -1 behaves like 1, while 0 and -2 are unrelated. Numbers past 119 match
    // only themselves.
    const Case cases[] = {
        {1, 6, 4, 1},      {-1, 6, 4, 1},     {6, 1, -4, -4},   {112, 43, 4, 4},   {112, 44, 4, 4},
        {112, 6, 0, 0},    {1, 112, -4, -4},  {104, 105, 4, 4}, {1, 104, 0, 0},    {0, 6, 0, 0},
        {-2, 6, 0, 0},     {120, 120, 9, 9},  {120, 6, 0, 0},   {120, 121, 0, 0},  {-1, -1, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " " << c.b);
        EXPECT_EQ(SemanticFeature::Relation(c.a, c.b), c.relation);
        EXPECT_EQ(SemanticFeature::RelationOf(c.a, c.b), c.relationOf);
    }
}

TEST(SemanticFeature, FirstCommonRowAndClassifyList)
{
    struct Common {
        int a, b, row;
    };
    // The answer is not the nearest shared ancestor: 6 and 8 meet at 5, yet 1 is expected. 19 and
    // 113 share only 112, through the extra place link. Here -1 does not stand in for 1, so (-1,
    // 6) gives 0.
    const Common common[] = {{6, 8, 1}, {106, 110, 104}, {19, 113, 112}, {6, 105, 0},
                             {130, 130, 130}, {130, 131, 0}, {-1, 6, 0}, {0, 0, 0}};
    for (const Common& c : common)
        EXPECT_EQ(SemanticFeature::FirstCommonRow(c.a, c.b), c.row) << c.a << " " << c.b;

    struct Classify {
        std::vector<std::int16_t> list;
        // Limits how many entries are read: {6, 44} gives 112 with a count of 2, but 0 with a
        // count of 1, because 44 is then ignored.
        int count;
        int result;
    };
    // One entry at or under 104 or 112 decides the result even when others lie elsewhere. 1 does
    // not count towards 112 here, despite its place link, as {130, 1} shows.
    const Classify classify[] = {
        {{1, 20, 106}, 3, 104}, {{1, 116}, 2, 112}, {{6, 44}, 2, 112}, {{6}, 1, 0},
        {{6, 44}, 1, 0},        {{104}, 1, 104},    {{130, 1}, 2, 0},
    };
    for (const Classify& c : classify)
        EXPECT_EQ(SemanticFeature::ClassifyList(c.count, c.list.data()), c.result) << c.list.size();
}

TEST(SemanticFeature, UnderAboveAndPredicates)
{
    // Argument order differs between these calls: IsUnder takes the upper category first, while
    // IsSameOrUnder takes the lower one first.
    EXPECT_TRUE(SemanticFeature::IsUnder(6, 7));
    EXPECT_FALSE(SemanticFeature::IsUnder(7, 6));
    EXPECT_TRUE(SemanticFeature::IsAbove(7, 6));
    EXPECT_TRUE(SemanticFeature::IsSameOrUnder(7, 6));
    EXPECT_TRUE(SemanticFeature::IsSameOrUnder(130, 130));
    EXPECT_FALSE(SemanticFeature::IsUnder(130, 131));

    EXPECT_TRUE(SemanticFeature(7).IsHUM());
    EXPECT_TRUE(SemanticFeature(6).IsHUM());
    EXPECT_FALSE(SemanticFeature(5).IsHUM());
    EXPECT_FALSE(SemanticFeature(-1).IsHUM());
    EXPECT_TRUE(SemanticFeature(44).IsLOC());
    // -1 passes IsLOC although it fails both IsHUM and IsValid, so a true predicate does not imply
    // a valid number.
    EXPECT_TRUE(SemanticFeature(-1).IsLOC());
    EXPECT_TRUE(SemanticFeature(106).IsTIM());
    EXPECT_TRUE(SemanticFeature(99).IsQUA());
    EXPECT_FALSE(SemanticFeature(99).IsMON());
    EXPECT_FALSE(SemanticFeature(200).IsHUM());
    EXPECT_FALSE(SemanticFeature(0).IsValid());
    EXPECT_FALSE(SemanticFeature(-1).IsValid());
    EXPECT_TRUE(SemanticFeature(119).IsValid());
}

TEST(SemanticFeature, ListsTestTheirMembers)
{
    const SemanticFeatureList empty;
    // With no members, AllOf holds vacuously and AnyOf fails, so callers that need at least one
    // match cannot rely on AllOf alone.
    EXPECT_TRUE(empty.AllOf(&SemanticFeature::IsHUM));
    EXPECT_FALSE(empty.AnyOf(&SemanticFeature::IsHUM));
    const SemanticFeatureList mixed(7, 44);
    EXPECT_TRUE(mixed.AnyOf(&SemanticFeature::IsHUM));
    EXPECT_FALSE(mixed.AllOf(&SemanticFeature::IsHUM));
    EXPECT_TRUE(mixed.AllOfFn([](int n) { return n > 0; }));
    EXPECT_FALSE(mixed.AnyOfFn([](int n) { return n > 100; }));
}

TEST(SemanticFeature, NamesComeFromTheCodeRegistry)
{
    EXPECT_EQ(SemanticFeature(6).GetName("?", true), "\x90\x6C\x8A\xD4");  // 人間
    EXPECT_EQ(SemanticFeature(6).GetName("?", false), "HUM");
    // Asking with true still yields the code name for 3, whereas 6 has a separate Japanese name.
    // The first argument comes back only when the number has no name, as with 0.
    EXPECT_EQ(SemanticFeature(3).GetName("?", true), "NAT");
    EXPECT_EQ(SemanticFeature(-1).GetName("?", true), "EQU");
    EXPECT_EQ(SemanticFeature(0).GetName("?", true), "?");
    EXPECT_EQ(SemanticFeature::FromName("HUM").Number(), 6);
    EXPECT_EQ(SemanticFeature::FromName("CLOTHING").Number(), 41);
    EXPECT_EQ(SemanticFeature::FromName("SUF").Number(), 119);
    EXPECT_EQ(SemanticFeature::FromName("EQU").Number(), -1);
    EXPECT_EQ(SemanticFeature::FromName("NOPE").Number(), 0);
}

class SemanticFeatureTableTest : public ::testing::Test {
protected:
    // Each call rewrites the same file. The checks are EXPECT because gtest's ASSERT macros need a
    // function returning void.
    MtbFile Tables(const std::vector<std::string>& rows)
    {
        MtbWriter writer;
        EXPECT_TRUE(writer.AddTable("SemanticFeatureTable", rows));
        EXPECT_TRUE(writer.WriteText(m_path.string()));
        MtbFile file;
        EXPECT_TRUE(file.Open(m_path.string()));
        return file;
    }

    TestFolder m_folder{"semantic"};
    // Must stay declared after m_folder, since members are initialised in declaration order and
    // this one reads the folder's path.
    const std::filesystem::path m_path = m_folder.Path() / "tables.mtb";
};

TEST_F(SemanticFeatureTableTest, UnknownKeysBecomeNewCategoriesInOrder)
{
    EXPECT_TRUE(LoadSemanticFeatureTable(Tables({"ZZFIRST x", "HUM known", "ZZSECOND y"})));
    const int first = SemanticFeature::FromName("ZZFIRST").Number();
    EXPECT_GE(first, 120);  // 120 when this is the process's first load
    // The known key HUM between the two rows uses up no number.
    EXPECT_EQ(SemanticFeature::FromName("ZZSECOND").Number(), first + 1);
    EXPECT_EQ(SemanticFeature::FromName("HUM").Number(), 6);
    EXPECT_EQ(SemanticFeature(first).GetName("?", true), "ZZFIRST");
    EXPECT_EQ(SemanticFeature::Relation(first, first), 9);
    EXPECT_EQ(SemanticFeature::Relation(first, 6), 0);

    // A second load keeps the number of a key it already added and continues after the highest
    // one: if first is 120, ZZSECOND is 121 and ZZTHIRD becomes 122.
    EXPECT_TRUE(LoadSemanticFeatureTable(Tables({"ZZFIRST x", "ZZTHIRD z"})));
    EXPECT_EQ(SemanticFeature::FromName("ZZFIRST").Number(), first);
    EXPECT_EQ(SemanticFeature::FromName("ZZTHIRD").Number(), first + 2);
}

TEST_F(SemanticFeatureTableTest, AnUnknownCodeOfADictionaryBecomesACategory)
{
    // A dictionary's code table registers names the registry lacks as restricted codes of UNKNOWN.
    const int id = RegisterCode(nullptr, "ZZFROMDICT", JDF_UNKNOWN, 0, 0, 1);
    // Being registered is not enough; the name has no category number until a table lists it.
    EXPECT_EQ(SemanticFeature::FromName("ZZFROMDICT").Number(), 0);

    EXPECT_TRUE(LoadSemanticFeatureTable(Tables({"ZZFROMDICT a", "N b", "ZZAFTER c"})));
    const int number = SemanticFeature::FromName("ZZFROMDICT").Number();
    EXPECT_GE(number, 120);
    // The same record id is looked up again, showing that the load turns the existing code into a
    // category.
    ASSERT_NE(jdcode_record(id), nullptr);
    EXPECT_EQ(jdcode_record(id)->field, JDF_FEAT);
    EXPECT_EQ(SemanticFeature(number).GetName("?", true), "ZZFROMDICT");
    // The word class N stays one, yet takes up the number between the two categories.
    EXPECT_EQ(jdcode_lookup("N", true)->code->field, JDF_POS);
    EXPECT_EQ(SemanticFeature::FromName("ZZAFTER").Number(), number + 2);
}

TEST_F(SemanticFeatureTableTest, RepeatedKeyOrMissingTableAddsNothing)
{
    // A repeated key voids the whole load, including the unrelated ZZOTHER row that comes before
    // the repeat, yet the call still returns true.
    EXPECT_TRUE(LoadSemanticFeatureTable(Tables({"ZZREPEAT a", "ZZOTHER b", "ZZREPEAT c"})));
    EXPECT_EQ(SemanticFeature::FromName("ZZREPEAT").Number(), 0);
    EXPECT_EQ(SemanticFeature::FromName("ZZOTHER").Number(), 0);
    // A file that was never opened has no table to offer, and that too counts as success.
    MtbFile none;
    EXPECT_TRUE(LoadSemanticFeatureTable(none));
}

}  // namespace
