/*
 * Tests the compiler of the jreg pattern library, together with its checker and analysis. The
 * tests cover refused patterns and their messages, the limits on groups and bracket contents, the
 * exact bytes of compiled programs, and the start character and required literal found by
 * analysis. Further tests feed in cut-off patterns and damaged code. The error message is state
 * shared by all calls and survives a success, so tests that depend on a new message clear it first
 * with jregerror.
 */
#include "regex/jreg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A compiled program is released with free, so the smart pointer must not use delete. A null
// result from a failed compile never reaches this operator.
struct ProgFree {
    void operator()(jregprog* p) const { std::free(p); }
};
using Prog = std::unique_ptr<jregprog, ProgFree>;

// Copies the code out of the program, so the copy stays valid while the program is changed or
// freed.
std::vector<unsigned char> Code(const jregprog* p)
{
    const unsigned char* code = jregcode(p);
    return {code, code + p->codeLength};
}

// Holds plain pointers; the strings built at run time must outlive the case list.
struct ErrorCase {
    const char* pattern;
    const char* message;
};

TEST(JRegCompile, RejectsBadPatternsWithTheirMessage)
{
    std::string hundredAndOneKanji = "[";
    // The second byte runs from 0x9F to 0xF8 and then starts again, so the last 11 characters are
    // repeats. The limit thus counts characters written, not different ones.
    for (int i = 0; i < 101; ++i) {
        hundredAndOneKanji += '\x88';
        hundredAndOneKanji += static_cast<char>(0x9F + i % 90);
    }
    hundredAndOneKanji += "]";
    // Ten groups are one more than allowed; the nine accepted in a later test mark the other side
    // of the limit.
    const std::string tenGroups = "((((((((((a))))))))))";
    const ErrorCase cases[] = {
        {"a**", "nested *?+"},
        {"a??", "nested *?+"},
        {"a*?*", "nested *?+"},
        {"*a", "?+* follows nothing"},
        {"a|+", "?+* follows nothing"},
        {"()*", "*+ operand could be empty"},
        {"\\1*", "*+ operand could be empty"},
        {"\\<+", "*+ operand could be empty"},
        {"(a", "Unmatched () ; can't find ')'"},
        {"a)", "Unmatched () ; extra ')' exists"},
        {"a\\", "trailing \\"},
        {"[abc", "unmatched []"},
        {"[a\\", "unmatched []"},
        {"[]", "unmatched []"},
        {"[z-a]", "invalid [] range"},
        {"[\x98\x72-\x88\x9F]", "invalid [] range"},  // [腕-亜]
        {"[\x88\x9F-z]", "invalid [] range"},         // [亜-z]
        {"[\x88\x9F-]", "invalid [] range"},
        {hundredAndOneKanji.c_str(), "too many kanji(multi byte character) in [...]"},
        {tenGroups.c_str(), "too many ()"},
    };
    for (const ErrorCase& c : cases) {
        // Several neighbouring cases expect the same message, so without this a leftover from the
        // case before could pass for a new one.
        jregerror("");
        Prog p(jregcomp(c.pattern));
        EXPECT_EQ(p, nullptr) << c.pattern;
        EXPECT_STREQ(jregerrmsg(), c.message) << c.pattern;
    }
}

TEST(JRegCompile, NullPatternIsAnError)
{
    EXPECT_EQ(jregcomp(nullptr), nullptr);
    EXPECT_STREQ(jregerrmsg(), "NULL argument");
}

TEST(JRegCompile, AcceptsTheLimitsAndOptionalZeroWidthAtoms)
{
    // A hundred copies of one character reach the limit without passing it.
    std::string hundredKanji = "[";
    for (int i = 0; i < 100; ++i)
        hundredKanji += "\x88\x9F";
    hundredKanji += "\\k\\h]";  // class ranges do not count towards the hundred
    // An operand that can match nothing is accepted before ?, which applies it at most once,
    // although "\1*" is refused.
    for (const char* pattern : {"(((((((((a)))))))))", "^?", "\\1?", "\\k*", "", "a*?", "(ab)+?", "[a-a]"}) {
        Prog p(jregcomp(pattern));
        EXPECT_NE(p, nullptr) << pattern << ": " << jregerrmsg();
    }
    Prog p(jregcomp(hundredKanji.c_str()));
    EXPECT_NE(p, nullptr) << jregerrmsg();
    Prog nine(jregcomp("(((((((((a)))))))))"));
    EXPECT_EQ(nine->groupCount, 9);
}

// Since the message outlives a later success, only a null result tells that a compile failed.
TEST(JRegCompile, ErrorTextSurvivesASuccessfulCompile)
{
    Prog bad(jregcomp("(a"));
    Prog good(jregcomp("a"));
    EXPECT_NE(good, nullptr);
    EXPECT_STREQ(jregerrmsg(), "Unmatched () ; can't find ')'");
}

TEST(JRegCompile, ErrorBufferKeepsAtMost255Bytes)
{
    std::string longText(400, 'x');
    jregerror(longText.c_str());
    EXPECT_EQ(std::string(jregerrmsg()), std::string(255, 'x'));
}

// The node layout is part of the compiled script file, so it is pinned byte for byte.
TEST(JRegCompile, StarOverOneCharacterIsOneNodeInFrontOfIt)
{
    Prog p(jregcomp("ab*"));
    ASSERT_NE(p, nullptr);
    // A node is an opcode, a two-byte link with the high byte first, and for EXACTLY a text ending
    // in NUL. The link is the distance from the node's own start to the next node: CHOICE at 3
    // plus 16 gives END at 19, EXACTLY at 6 plus 5 gives STAR at 11, and STAR plus 8 gives 19
    // again. The operand behind STAR has link 0.
    const std::vector<unsigned char> expected = {
        123, 0, 0,            // BEGIN
        6, 0, 16,             // CHOICE -> END
        8, 0, 5, 'a', 0,      // EXACTLY "a" -> STAR
        10, 0, 8,             // STAR -> END
        8, 0, 0, 'b', 0,      // EXACTLY "b" (its operand)
        0, 0, 0,              // END
    };
    EXPECT_EQ(Code(p.get()), expected);
    EXPECT_EQ(p->startChar, 'a');
}

TEST(JRegCompile, RepetitionTakesOnlyTheLastDoubleByteCharacter)
{
    Prog p(jregcomp("\x8A\xBF\x8E\x9A*"));  // 漢字*
    ASSERT_NE(p, nullptr);
    // 漢 gets an EXACTLY node of its own at 6, linked by 6 to STAR at 12. Only the two bytes of 字
    // form the repeated operand; splitting by bytes would have repeated 0x9A alone.
    const std::vector<unsigned char> expected = {
        123, 0, 0, 6, 0, 18, 8, 0, 6, 0x8A, 0xBF, 0, 10, 0, 9, 8, 0, 0, 0x8E, 0x9A, 0, 0, 0, 0,
    };
    EXPECT_EQ(Code(p.get()), expected);
    // A double-byte start character is packed with its lead byte in the high half.
    EXPECT_EQ(p->startChar, 0x8ABF);
}

TEST(JRegCompile, BracketOperandHoldsSinglesThenRanges)
{
    Prog p(jregcomp("[]a\\t\x88\x9F-\x98\x72\\d]"));  // []a\t亜-腕\d]
    ASSERT_NE(p, nullptr);
    // The ] directly after [ is an ordinary member. \d adds the ten ASCII digits to the singles
    // and the full-width digits 0x824F to 0x8258 as a range. One NUL ends the singles and another
    // ends the ranges, which are stored as pairs of double-byte characters.
    const std::vector<unsigned char> expected = {
        123, 0, 0, 6, 0, 29, 4, 0, 26, ']', 'a', '\t', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 0,
        0x88, 0x9F, 0x98, 0x72, 0x82, 0x4F, 0x82, 0x58, 0, 0, 0, 0,
    };
    EXPECT_EQ(Code(p.get()), expected);
}

TEST(JRegCompile, AnalysisFindsAnchorAndMustContainLiteral)
{
    Prog anchored(jregcomp("^ab"));
    EXPECT_EQ(anchored->startChar, JREG_ANCHORED);
    Prog choice(jregcomp("ab|cd"));
    // A match may begin with a or c, so no single start character can be given.
    EXPECT_EQ(choice->startChar, 0);
    Prog must(jregcomp("x*abc.de"));
    // The leading x* may match nothing, which leaves no fixed start, so a literal is recorded
    // instead: "abc" with 3 bytes, chosen over the shorter "de".
    ASSERT_EQ(must->mustLength, 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(jregcode(must.get()) + must->mustOffset)), "abc");
    Prog noRepeatStart(jregcomp("abc.x*"));
    // This pattern begins with a fixed character, and no required literal is recorded for it.
    EXPECT_EQ(noRepeatStart->mustLength, 0);
}

TEST(JRegCompile, OverlongProgramIsRefused)
{
    // With the node sizes pinned above, CHOICE and EXACTLY "a" take 8 bytes together, so 20001
    // branches would need about 160,000 bytes, more than a two-byte link can span.
    std::string pattern;
    for (int i = 0; i < 20000; ++i)
        pattern += "a|";
    pattern += "a";
    EXPECT_EQ(jregcomp(pattern.c_str()), nullptr);
    EXPECT_STREQ(jregerrmsg(), "regexp too big");
}

// Every prefix of a pattern is a pattern that ends early: it compiles or fails with a message, and
// nothing is read past its NUL (each prefix lives in a block of its own exact size).
TEST(JRegCompile, TruncatedPatternsNeverReadPastTheirEnd)
{
    const std::string patterns[] = {
        "^(a|[^\x88\x9F-\x98\x72\\]b)*?\\<x\\1+$",
        "[]\\t-\\k\\d-]+(\x8A\xBF\x8E\x9A)?.\\>",
        "a\\*\\\\b\\.(c|d|)+?e",
    };
    for (const std::string& pattern : patterns) {
        // The cut can fall after a backslash, inside a bracket or between the two bytes of a
        // kanji. Length 0 and the full pattern are included.
        for (std::size_t n = 0; n <= pattern.size(); ++n) {
            std::unique_ptr<char[]> text(new char[n + 1]);
            std::memcpy(text.get(), pattern.data(), n);
            text[n] = 0;
            jregerror("");
            Prog p(jregcomp(text.get()));
            if (!p) {
                // The message was cleared just before, so a non-empty one must come from this
                // compile.
                EXPECT_STRNE(jregerrmsg(), "") << n;
                continue;
            }
            // The pattern's own text serves as the subject, again in a block of exact size. The
            // match result does not matter here, only that matching ends within its bounds.
            std::unique_ptr<char[]> subject(new char[n + 1]);
            std::memcpy(subject.get(), text.get(), n + 1);
            jregexec(p.get(), subject.get());
        }
    }
}

TEST(JRegVerify, AcceptsCompiledProgramsAndRejectsDamagedCode)
{
    for (const char* pattern : {"ab*", "(a|b)+c", "[^x-z\x88\x9F]*?q", "\\<w\\>", "(a)\\1", "x+?"}) {
        Prog p(jregcomp(pattern));
        ASSERT_NE(p, nullptr) << pattern;
        int groups = p->groupCount;
        // Cleared to show that jreg_verify works out the group count from the code and stores it
        // again.
        p->groupCount = 0;
        EXPECT_TRUE(jreg_verify(p.get())) << pattern;
        EXPECT_EQ(p->groupCount, groups) << pattern;
    }
    Prog p(jregcomp("ab*"));
    const auto original = Code(p.get());
    // Every single-byte change either keeps the program well formed or is refused; none may make
    // the checker read outside the code.
    for (std::size_t i = 0; i < original.size(); ++i) {
        for (int v : {0, 1, 7, 8, 0x40, 0xFF}) {
            // Restores the code before each change, so that only one byte differs at a time.
            std::memcpy(jregcode(p.get()), original.data(), original.size());
            jregcode(p.get())[i] = static_cast<unsigned char>(v);
            if (jreg_verify(p.get())) {
                // The analysis results still describe the code before the change, so they are
                // renewed before matching.
                jreg_analyse(p.get());
                jregexec(p.get(), "xxabbb");
            }
        }
    }
    std::memcpy(jregcode(p.get()), original.data(), original.size());
    // Byte 1 is the high half of BEGIN's link, so the link becomes 256 in a program of 22 bytes.
    jregcode(p.get())[1] = 1;  // BEGIN must not link anywhere
    EXPECT_FALSE(jreg_verify(p.get()));
}

}  // namespace
