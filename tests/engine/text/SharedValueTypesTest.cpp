/*
 * Pins down small value helpers with literal inputs and expected answers: class-code names and
 * classes, letter and category conversions, date codes, string splitting, list searches and
 * connector words. The cases stand alone except for state that outlives a call. The date case sets
 * the time zone of the whole process, and the GenInfo case switches the JK and JC modes that its
 * lookups depend on, then sets both to 0 again so that later tests don't run in a switched mode.
 */
#include "codes/ClassCode.h"
#include "codes/CodeList.h"
#include "codes/GenInfo.h"
#include "text/DateCodeFromTime.h"
#include "text/SJISText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include <string>
#include <vector>

namespace {

TEST(ClassCodeName, FirstRowOfTheCodeAndNoneForUnknownCodes)
{
    // Two names share 3001. Code to name gives the first row, ADJ_DESC_PRE, while name to code
    // also accepts ADJ_PRE, so a round trip may change the name.
    EXPECT_STREQ(ClassCodeName(3001), "ADJ_DESC_PRE");
    EXPECT_STREQ(ClassCodeName(8), "N");
    EXPECT_STREQ(ClassCodeName(0), "AUTO");
    EXPECT_EQ(ClassCodeName(99), nullptr);
    // A code without a name still has a class, so a null name doesn't mean the code is none.
    EXPECT_TRUE(ClassCode{99}.IsClass5());
    EXPECT_EQ(ClassCodeFromName("ADJ_PRE"), 3001);
    EXPECT_EQ(ClassCodeFromName("EG_PHRASE_ADV_SENT_BEG"), 4001);
    // Text made of digits is taken as the code itself.
    EXPECT_EQ(ClassCodeFromName("4711"), 4711);
}

TEST(ClassCode, ClassesAndPlacementCodes)
{
    EXPECT_TRUE(ClassCode{12}.IsClass1());
    EXPECT_TRUE(ClassCode{1999}.IsClass1());
    EXPECT_FALSE(ClassCode{2000}.IsClass1());
    EXPECT_TRUE(ClassCode{8}.IsClass2());
    EXPECT_TRUE(ClassCode{3003}.IsClass3());
    EXPECT_TRUE(ClassCode{4014}.IsClass4());
    EXPECT_TRUE(ClassCode{-1}.IsNone());
    // The two placement conversions are separate mappings: 6000 gives 70 through one and 72
    // through the other.
    EXPECT_EQ(ClassCode{3001}.ToWordCode3(), 62);
    EXPECT_EQ(ClassCode{6000}.ToWordCode3(), 70);
    EXPECT_EQ(ClassCode{4001}.ToWordCode3(), 0);
    EXPECT_EQ(ClassCode{4003}.ToWordCode4(), 103);
    EXPECT_EQ(ClassCode{6000}.ToWordCode4(), 72);
}

TEST(PosBitsToClassCode, CategoryGroups)
{
    // The low bits matter inside a group: 0xC01 gives 22002 but 0xC02 gives 22000.
    const std::pair<int, int> cases[] = {
        {0x902, 12001}, {0xC01, 22002}, {0xC02, 22000}, {0xE1, 22001}, {0xE5, 22000}, {0x1000, 13000},
        {17, 23000},    {16, 2000},     {0x200, 12004}, {0x800, 12000}, {0x705, 12007}, {48, 4000},
    };
    // A failure prints the category in hex, so the row written as 48 shows up as 30.
    for (const auto& [category, expected] : cases)
        EXPECT_EQ(PosBitsToClassCode(category), expected) << std::hex << category;
}

TEST(LetterToClassCode, LettersOutsideTheTableAreOther)
{
    EXPECT_EQ(LetterToClassCode('A'), 2000);
    EXPECT_EQ(LetterToClassCode('\\'), 15000);
    EXPECT_EQ(LetterToClassCode('a'), 22002);
    EXPECT_EQ(LetterToClassCode('U'), 23000);
    EXPECT_EQ(LetterToClassCode('b'), 23000);
    // Where char is signed this value is negative, so it must not be used directly as a table
    // index.
    EXPECT_EQ(LetterToClassCode('\x82'), 23000);
}

TEST(MakeDateCode, FromATimeValueInLocalTime)
{
    setenv("TZ", "UTC", 1);
    // Local time follows TZ only once tzset has read it; at UTC+9 the first value below would be
    // 21:00 instead of 12:00.
    tzset();
    EXPECT_STREQ(MakeDateCodeFromTime(1554120000), "YMSR");  // 2019-04-01 12:00
    EXPECT_STREQ(MakeDateCodeFromTime(0), "AAAA");           // 1970 lies before the range
}

TEST(SplitString, OnePartMoreThanSeparators)
{
    EXPECT_EQ(SplitStringToVector("\t", "a\tb\t"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(SplitStringToVector("=", ""), (std::vector<std::string>{""}));
    EXPECT_EQ(SplitStringToVector("=", "a="), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(SplitStringToVector("=", "=a"), (std::vector<std::string>{"", "a"}));
    EXPECT_EQ(SplitStringToVector("::", "x::y::z"), (std::vector<std::string>{"x", "y", "z"}));
    // An empty separator cuts nothing; the text comes back whole.
    EXPECT_EQ(SplitStringToVector("", "ab"), (std::vector<std::string>{"ab"}));
}

TEST(CodeList, SearchesAndComparisons)
{
    const std::vector<int> list = {3, 8, 5, 8};
    // The search starts at index 2, past the 8 at index 1, and the answer counts from the list's
    // beginning.
    EXPECT_EQ(CodeList::FindIf(list, [](int v) { return v == 8; }, 2), 3);
    EXPECT_EQ(CodeList::FindIf(list, [](int v) { return v == 8; }, 4), -1);
    EXPECT_TRUE(CodeList::Contains(list, 5));
    EXPECT_FALSE(CodeList::Contains(list, 4));
    EXPECT_EQ(CodeList::FindIfFn(list, GenInfo::IsIn4b, 0), 2);
    EXPECT_EQ(CodeList::FindIfFn(list, GenInfo::IsIn4b, 3), -1);
    // Static, so that the lambda can set it without a capture; it keeps its value between runs and
    // is therefore cleared first.
    static bool asked;
    asked = false;
    EXPECT_EQ(CodeList::FindIfFn(list, [](int) { return asked = true; }, list.size()), -1);
    EXPECT_FALSE(asked) << "a start at the end asks nothing";
    const int a[] = {1, 2};
    const int b[] = {1, 3};
    EXPECT_TRUE(IntArrayEquals(a, 0, b, 0));
    EXPECT_FALSE(IntArrayEquals(a, 2, b, 2));
    EXPECT_FALSE(IntArrayEquals(a, 1, b, 2));
    EXPECT_TRUE(IsSeparatorMark("\x01"));
    EXPECT_FALSE(IsSeparatorMark("\x01\x01"));
    EXPECT_FALSE(IsSeparatorMark(nullptr));
}

TEST(GenInfo, ValueClassesAndConnectors)
{
    EXPECT_TRUE(GenInfo::IsIn58Set(108));
    EXPECT_FALSE(GenInfo::IsIn58Set(59));
    EXPECT_TRUE(GenInfo::IsIn44Range(47));
    EXPECT_FALSE(GenInfo::IsIn44Range(48));
    EXPECT_EQ(GenInfo::GetOrdinal10(10), 1);
    EXPECT_EQ(GenInfo::GetOrdinal10(14), 5);
    EXPECT_EQ(GenInfo::GetOrdinal10(15), 0);
    EXPECT_EQ(GenInfo::GetConjunctionWord(1), "that");
    EXPECT_EQ(GenInfo::GetConjunctionWord(63), "the reason why");
    // 69 has no word here but gets one in the JC mode below.
    for (int value : {0, 69, 200})
        EXPECT_EQ(GenInfo::GetConjunctionWord(value), "") << value;
    EXPECT_TRUE(GenInfo::IsClauseConnector(91));
    EXPECT_FALSE(GenInfo::IsClauseConnector(130));
    SetJKMode(1);
    EXPECT_TRUE(GenInfo::IsClauseConnector(130)) << "in the Korean-target mode";
    SetJKMode(0);
    SetJCMode(1);
    EXPECT_EQ(GenInfo::GetConjunctionWord(69), "\x93\x49");
    SetJCMode(0);
    EXPECT_EQ(GenInfo::GetCodeName(1, "?"), "that");
    EXPECT_EQ(GenInfo::GetCodeName(78, "?"), "?") << "no code has the value";
}

}  // namespace
