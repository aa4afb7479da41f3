/*
 * Runs the two checkers of dictionary source lines over literal lines. One answers 0 or -1 for the
 * whole line; the other also splits the line into headword, pattern and translation, and its
 * negative result tells which part was refused. Tables of Row values hold the single-call cases,
 * and a row's name is printed when it fails. Characters outside ASCII are written as byte escapes,
 * so the checkers get the same bytes whatever encoding the compiler assumes for the source.
 */
#include "api/BraskjeCheck.h"

#include <gtest/gtest.h>

#include <string>

// Lines are Shift-JIS byte escapes.

extern "C" int braskje_check_from_c(const char* text);

namespace {

const std::string kGa = "\x82\xAA";  // が
const std::string kWo = "\x82\xF0";  // を
const std::string kTo = "\x82\xC6";  // と

// The line is a std::string, not a literal, so that rows can join in the particle constants or a
// long run of filler.
struct Row {
    const char* name;
    std::string line;
    int expected;
};

TEST(BraskjeCheck, DicsrcLines)
{
    // Neighbouring rows differ in one detail, so a failure points at one rule. Five features pass
    // and adding DIV as a sixth fails, while COMMON and MAS also bring the list to seven words and
    // still pass.
    const Row rows[] = {
        {"plain noun", "*x/N/ + =y/N/", 0},
        {"blank after =", "*x/N/ + = y/N/", -1},
        {"the character after + is consumed", "*x/N/ +=y/N/", -1},
        {"noun may carry OO", "*x/N/OO/ + =y/N/", 0},
        {"verb without type", "*x/V/ +1" + kGa + " =1 go/V/", -1},
        {"verb with type", "*x/V/G5/ +1" + kGa + " =1 go/V/", 0},
        {"five features", "*x/N/ +$/HUM/ANI/LIF/CON/NAT/ =y/N/", 0},
        {"six features", "*x/N/ +$/HUM/ANI/LIF/CON/NAT/DIV/ =y/N/", -1},
        {"class words do not count", "*x/N/ +$/HUM/ANI/LIF/CON/NAT/COMMON/MAS/ =y/N/", 0},
        {"unknown name", "*x/N/ +$/WHAT/ =y/N/", -1},
        {"two ga", "*x/V/K5/ +1" + kGa + " 2" + kGa + " =1 go/V/ 2", -1},
        {"to with wo", "*x/V/K5/ +1" + kGa + " 2" + kTo + " 3" + kWo + " =1 go/V/ 2", -1},
        {"two elements", "*x/V/K5/ +1" + kGa + " 2" + kWo + " =1 take/V/ 2", 0},
        {"adjective with wo", "*x/A/A1/ +1" + kGa + " 2" + kWo + " =1 be/V/ big/A/", -1},
        {"adjective", "*x/A/A1/ +1" + kGa + " =1 be/V/ big/A/", 0},
        {"verb IT= three values", "*x/V/K5/ +1" + kGa + " =1 go/V/IT=a,b,c/", -1},
        {"verb IT= four values", "*x/V/K5/ +1" + kGa + " =1 go/V/IT=a,b,c,d/", 0},
        {"adjective IT= two values", "*x/A/A1/ +1" + kGa + " =1 be/V/ big/A/IT=bigger,biggest/", 0},
        {"adjective IT= four values", "*x/A/A1/ +1" + kGa + " =1 be/V/ big/A/IT=a,b,c,d/", -1},
        {"adverb IT= two values", "*x/D/ + =fast/D/IT=faster,fastest/", 0},
        {"quoted verb with a blank", "*x/V/K5/ +1" + kGa + " =1 \"go out\"/V/", -1},
        {"quoted noun with a blank", "*x/N/ + =\"ice cream\"/N/C/", 0},
        {"noun flags and keys", "*x/N/ + =book/N/C/DE=hon/", 0},
        {"noun key with two values", "*x/N/ + =book/N/DE=a,b/", -1},
        {"noun translation starting with a digit", "*x/N/ + =1book/N/", -1},
        {"particle", "*x/JSKAK/ +1 =of/P/ 1", 0},
        {"full-width solidus", "*x\x81^N/ + =y/N/", -1},
        {"null", "", -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(braskje_check_dicsrc(row.line.c_str()), row.expected) << row.name;
    EXPECT_EQ(braskje_check_dicsrc(nullptr), -1);

    // Only the first 2,047 bytes are read: the blanks beyond them do not matter, the text does.
    const std::string padded = "*x/N/ + =y/N/" + std::string(2100, ' ');
    EXPECT_EQ(braskje_check_dicsrc(padded.c_str()), 0);
    // The text before the blanks is 13 bytes, and 13 + 2034 = 2047, so "junk" begins at the first
    // byte that is no longer read.
    const std::string cut = "*x/N/ + =y/N/" + std::string(2034, ' ') + "junk";
    EXPECT_EQ(braskje_check_dicsrc(cut.c_str()), 0);
    EXPECT_EQ(braskje_check_from_c("*x/N/ + =y/N/"), 0);
}

TEST(BraskjeCheck, RegsrcSplitsAndChecks)
{
    char headword[2048];
    char pattern[2048];
    char translation[2048];
    // The bytes 81 5E (the second written as ^) are one full-width solidus, which comes out as a
    // plain slash in the headword. The blanks before the = and at the end of the line are dropped
    // from the parts.
    EXPECT_EQ(braskje_check_regsrc("*x\x81^V/K5/ +1" "\x82\xAA (2\x82\xF0) =1 take/V/ 2  ", headword, pattern,
                                   translation),
              0);
    EXPECT_STREQ(headword, "*x/V/K5/");
    EXPECT_STREQ(pattern, "+1\x82\xAA (2\x82\xF0)");
    EXPECT_STREQ(translation, "=1 take/V/ 2");

    EXPECT_EQ(braskje_check_regsrc("*\x82\x98/N/ + =y", headword, pattern, translation), 0)
        << "the headword keeps its full-width letters";
    EXPECT_STREQ(headword, "*\x82\x98/N/");

    // The result names the part at fault: -1 the headword, -2 the pattern, -3 the translation. A
    // line without = is therefore a pattern error, and one without + a headword error.
    const Row rows[] = {
        {"element not starting with $ or a digit", "*x/N/ +a =y", -2},
        {"empty translation", "*x/N/ +1 =", -3},
        {"no +", "*x/N/ =y", -1},
        {"no =", "*x/N/ +1", -2},
        {"open parenthesis", "*x/N/ +(1 =y", -2},
        {"bad kind", "*x/Q/ + =y", -1},
        {"long token", "*x/N/ + =" + std::string(251, 'a'), -3},
        {"token of 250", "*x/N/ + =" + std::string(250, 'a'), 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(braskje_check_regsrc(row.line.c_str(), headword, pattern, translation), row.expected) << row.name;

    // The marks show that a null output pointer is refused before either of the other buffers is
    // written.
    pattern[0] = 'P';
    translation[0] = 'T';
    EXPECT_EQ(braskje_check_regsrc("*x/N/ + =y", nullptr, pattern, translation), -4);
    EXPECT_EQ(pattern[0], 'P');
    EXPECT_EQ(translation[0], 'T');
}

}  // namespace
