#include "regex/jreg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct ProgFree {
    void operator()(jregprog* p) const { std::free(p); }
};
using Prog = std::unique_ptr<jregprog, ProgFree>;

Prog Compile(const char* pattern)
{
    Prog p(jregcomp(pattern));
    EXPECT_NE(p, nullptr) << pattern << ": " << jregerrmsg();
    return p;
}

struct Group {
    int index;
    int position;  // -1: unset
    int length;
};

struct MatchCase {
    const char* pattern;
    const char* subject;
    bool matched;
    std::vector<Group> groups;
};

// Shift-JIS: 漢 8A BF, 字 8E 9A, あ 82 A0, い 82 A2, ア 83 41, ー 81 5B, 、 81 41, ５ 82 54.
const MatchCase kMatchCases[] = {
    {"", "abc", true, {{0, 0, 0}}},
    {"a*", "baaa", true, {{0, 0, 0}}},
    {"a+", "baaa", true, {{0, 1, 3}}},
    {"(a)*", "aaa", true, {{0, 0, 3}, {1, 2, 1}}},
    {"(ab)\\1", "xabab", true, {{0, 1, 4}, {1, 1, 2}}},
    {"\\1(ab)", "abab", false, {}},
    {"(a)|(b)", "b", true, {{0, 0, 1}, {1, -1, 0}, {2, 0, 1}}},
    {"\\<\x8A\xBF", "\x8A\xBF\x8E\x9A", true, {{0, 0, 2}}},
    {"\\<a", "xa", false, {}},
    {"a\\>", "a", true, {{0, 0, 1}}},
    {"a\\>", "a b", true, {{0, 0, 1}}},
    {"a\\>", "ab", false, {}},
    {"a\\>", "a\x8A\xBF", false, {}},
    {".*\x8E\x9A", "\x8A\xBF\x8E\x9A\x8A\xBF\x8E\x9A", true, {{0, 0, 8}}},
    // 亜 88 9F: both bytes in the lead range, so only the parity of a stretch tells the characters apart
    {"(.*)\x88\x9F", "\x88\x9F\x88\x9F\x88\x9F" "a", true, {{0, 0, 6}, {1, 0, 4}}},
    {".*\x9F\x88", "\x88\x9F\x88\x9F", false, {}},
    {"[^a]*\x9F\x88", "a\x88\x9F\x88\x9F", false, {}},
    {"[^\x82\xA0]", "\x82\xA0\x82\xA2", true, {{0, 2, 2}}},
    {".", "\x8A\xBF", true, {{0, 0, 2}}},
    {"$", "abc", true, {{0, 3, 0}}},
    {"^b", "ab", false, {}},
    {"a^b", "a^b", false, {}},
    {"\\d", "x5", true, {{0, 1, 1}}},
    {"\\d", "x\x82\x54", true, {{0, 1, 2}}},
    {"\\p", "a,", true, {{0, 1, 1}}},
    {"\\p", "\x81\x41", false, {}},
    {"\\P", "\x81\x41", true, {{0, 0, 2}}},
    {"\\P", ",", false, {}},
    {"\\K+", "x\x83\x41\x81\x5B!", true, {{0, 1, 4}}},
    {"\\h", "\x83\x41", false, {}},
    {"a\\n", "an", true, {{0, 0, 2}}},
    {"[\\n]", "a\nb", true, {{0, 1, 1}}},
    {"[]a]+", "x]a]", true, {{0, 1, 3}}},
    {"[a-]+", "x-a-", true, {{0, 1, 3}}},
    {"[^-]", "-x", true, {{0, 1, 1}}},
    {"[\x88\x9F-\x98\x72]", "a\x8A\xBF", true, {{0, 1, 2}}},
    {"x[0-9]+y", "x123y", true, {{0, 0, 5}}},
    {"ab|cd", "xxcd", true, {{0, 2, 2}}},
    {"a(b|c)*d", "abcbd", true, {{0, 0, 5}, {1, 3, 1}}},
    {"a(bc)?d", "ad", true, {{0, 0, 2}, {1, -1, 0}}},
    {"a.*?b", "aXbXb", true, {{0, 0, 3}}},
    {"a.*b", "aXbXb", true, {{0, 0, 5}}},
    {"(ab)+?", "ababab", true, {{0, 0, 2}, {1, 0, 2}}},
    {"(ab)+", "ababab", true, {{0, 0, 6}, {1, 4, 2}}},
    {"\\*\\.", "a*.", true, {{0, 1, 2}}},
    {"\x8A\xBF+", "\x8A\xBF\x8A\xBF\x8E\x9A", true, {{0, 0, 4}}},
    {"^[0-9][0-9.]+[0-9]$", "12.5", true, {{0, 0, 4}}},
    {"^[0-9][0-9.]+[0-9]$", "12.", false, {}},
    {"^[\x82\x4F-\x82\x58" "0-9]+$", "1\x82\x54", true, {{0, 0, 3}}},
    {"[,0-9]+", "x1,000y", true, {{0, 1, 5}}},
    // Candidates are found by byte but must start a character: 0x61 and 0x62 below are trail bytes
    // unless an even run of lead-range bytes comes before them.
    {"a", "\x82\x61", false, {}},
    {"a", "\x82\x61" "a", true, {{0, 2, 1}}},
    {"b", "\x81\x81\x81" "b", false, {}},
    {"b", "\x81\x81" "b", true, {{0, 2, 1}}},
    {"\x82\x61", "\x81\x82\x61", false, {}},
    {"\x82\x61", "\x81\x81\x82\x61", true, {{0, 2, 2}}},
    // Searches without a start character try only where a match can begin.
    {"x?y", "ay", true, {{0, 1, 1}}},
    {"(q|r)*s", "zzs", true, {{0, 2, 1}, {1, -1, 0}}},
    {"[0-9]+|$", "ab", true, {{0, 2, 0}}},
    {"(\x8A\xBF|z)w", "a\x8A\xBFw", true, {{0, 1, 3}, {1, 1, 2}}},
    {"[^a]b", "aab", false, {}},
    // A pattern whose every match ends at the subject's end and takes a bounded length is tried only
    // near the end: the leftmost match stays the one found, a branch shorter than the longest
    // included, and a trail byte that stands where the search would begin is never taken for a lead.
    {"(ab|c)$", "xxabc", true, {{0, 4, 1}, {1, 4, 1}}},
    {"(c|ab)$$", "abab", true, {{0, 2, 2}, {1, 2, 2}}},
    {"a$", "\x82\x82\x82" "a", false, {}},
    {"a$", "\x82\x82" "a", true, {{0, 2, 1}}},
    {"[a-c]$", "\x81\x81\x82\x61" "a", true, {{0, 4, 1}}},
    {"\x82\x61$", "\x82\x82\x61", false, {}},
    {"\x82\x61$", "\x82\x82\x82\x61", true, {{0, 2, 2}}},
    {"[\x88\x9F-\x98\x72]b$", "\x88\x9F\x88\x9F" "b", true, {{0, 2, 3}}},
    {"(x|y)(z|)$", "zzyz", true, {{0, 2, 2}, {1, 2, 1}, {2, 3, 1}}},
    {"a$", "ab", false, {}},
    {"ab$", "ab", true, {{0, 0, 2}}},
};

TEST(JRegExec, MatchesAndReportsGroups)
{
    for (const MatchCase& c : kMatchCases) {
        Prog p = Compile(c.pattern);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(jregexec(p.get(), c.subject), c.matched ? 1 : 0) << c.pattern << " / " << c.subject;
        for (const Group& g : c.groups) {
            const char* start = p->groupStart[g.index];
            if (g.position < 0) {
                EXPECT_EQ(start, nullptr) << c.pattern << " group " << g.index;
                continue;
            }
            ASSERT_NE(start, nullptr) << c.pattern << " group " << g.index;
            EXPECT_EQ(start - c.subject, g.position) << c.pattern << " group " << g.index;
            EXPECT_EQ(p->groupEnd[g.index] - start, g.length) << c.pattern << " group " << g.index;
        }
    }
}

TEST(JRegExec, FailedSearchLeavesEveryGroupUnset)
{
    Prog p = Compile("(a)b");
    ASSERT_EQ(jregexec(p.get(), "ab"), 1);
    EXPECT_EQ(jregexec(p.get(), "xx"), 0);
    EXPECT_EQ(p->groupStart[0], nullptr);
    EXPECT_EQ(p->groupStart[1], nullptr);
}

TEST(JRegExec, RefusesNullAndDamagedPrograms)
{
    Prog p = Compile("a");
    EXPECT_EQ(jregexec(nullptr, "a"), 0);
    EXPECT_STREQ(jregerrmsg(), "NULL parameter");
    EXPECT_EQ(jregexec(p.get(), nullptr), 0);
    EXPECT_STREQ(jregerrmsg(), "NULL parameter");
    jregcode(p.get())[0] = 0;
    EXPECT_EQ(jregexec(p.get(), "a"), 0);
    EXPECT_STREQ(jregerrmsg(), "corrupted program");

    Prog star = Compile("x*");
    jregcode(star.get())[9] = jregop::BOL;  // the operand of STAR is no longer one character
    EXPECT_EQ(jregexec(star.get(), "x"), 0);
    EXPECT_STREQ(jregerrmsg(), "internal foulup");

    Prog odd = Compile("ab");
    jregcode(odd.get())[6] = 99;
    EXPECT_EQ(jregexec(odd.get(), "ab"), 0);
    EXPECT_STREQ(jregerrmsg(), "memory corruption");
}

// A long subject and nested repetitions end with an error result, not a crash or a hang.
TEST(JRegExec, LongSubjectsAndPathologicalPatternsEndWithAnError)
{
    std::string big;
    for (int i = 0; i < 512 * 1024; ++i)
        big += "ab";
    Prog loop = Compile("(ab)*$");
    EXPECT_EQ(jregexec(loop.get(), big.c_str()), 0);
    EXPECT_STREQ(jregerrmsg(), "too much recursion");
    EXPECT_EQ(loop->groupStart[0], nullptr);

    Prog simple = Compile("^(a|b)[ab]*b$");  // one-character repetitions run without deep recursion
    EXPECT_EQ(jregexec(simple.get(), big.c_str()), 1);
    EXPECT_EQ(simple->groupEnd[0] - simple->groupStart[0], static_cast<long>(big.size()));

    Prog nested = Compile("(a+)+b");
    std::string as(40, 'a');
    EXPECT_EQ(jregexec(nested.get(), as.c_str()), 0);
    EXPECT_STREQ(jregerrmsg(), "too much backtracking");

    Prog fine = Compile("(a+)+b");
    EXPECT_EQ(jregexec(fine.get(), "aaaab"), 1);
}

// Work that grows with the subject at every try counts against the budget: giving characters back
// from a run of double-byte characters whose bytes all lie in the lead range must not rescan the run,
// and a back reference costs its length. The searches end with their error within the budget.
TEST(JRegExec, WorkPerTryStaysWithinTheBudget)
{
    std::string run;
    for (int i = 0; i < 16000; ++i)
        run += "\x88\x9F";
    for (const char* pattern : {".*[xy]", "[\x88\x9F]*[xy]", "\x88\x9F*[xy]"}) {
        Prog prog = Compile(pattern);
        EXPECT_EQ(jregexec(prog.get(), run.c_str()), 0) << pattern;
        EXPECT_STREQ(jregerrmsg(), "too much backtracking") << pattern;
    }
    // A back reference compares the whole group at every try.
    Prog twice = Compile("(a*)\\1[bc]");
    EXPECT_EQ(jregexec(twice.get(), std::string(8000, 'a').c_str()), 0);
    EXPECT_STREQ(jregerrmsg(), "too much backtracking");

    Prog found = Compile(".*[xy]");
    EXPECT_EQ(jregexec(found.get(), (run + "y").c_str()), 1);
    EXPECT_EQ(found->groupEnd[0] - found->groupStart[0], static_cast<long>(run.size() + 1));
}

// A caller can tell a search that gave up from one that found nothing, whatever the error text says.
TEST(JRegExec, GivingUpIsToldApartFromNoMatch)
{
    Prog nested = Compile("(a+)+b");
    std::string as(40, 'a');
    EXPECT_EQ(jregexec(nested.get(), as.c_str()), 0);
    EXPECT_TRUE(jreg_exec_failed());

    EXPECT_EQ(jregexec(nested.get(), "aac"), 0);
    EXPECT_FALSE(jreg_exec_failed());
    EXPECT_EQ(jregexec(nullptr, "a"), 0);
    EXPECT_TRUE(jreg_exec_failed());
    EXPECT_EQ(jregexec(nested.get(), "ab"), 1);
    EXPECT_FALSE(jreg_exec_failed());
}

// The search shortcuts (start character, first-byte map, must-contain literal) find exactly what an
// attempt at every character finds.
TEST(JRegExec, ShortcutsFindWhatAPlainScanFinds)
{
    const char* const patterns[] = {
        "a", "b", "ab", "\x82\x61", "a|b", "(a|\x81\x81)b", "[ab]+", "[^a]", "\\<a", "a\\>", "x?a", "a*b",
        "$", "^a", "\\d+", "(ab)*c", "[\x81\x40-\x9F\xFC]", "\\\\", "a.*b", "(\x8A\xBF)+|c", "b*?c", "\\k",
    };
    const unsigned char alphabet[] = {'a', 'b', 'c', ' ', '0', '\\', 0x81, 0x82, 0x61, 0x8A, 0xBF, 0xE0};
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    std::vector<std::string> subjects = {""};
    for (int i = 0; i < 400; ++i) {
        std::string s;
        for (unsigned n = next() % 12; n > 0; --n)
            s += static_cast<char>(alphabet[next() % sizeof alphabet]);
        subjects.push_back(s);
    }
    for (const char* pattern : patterns) {
        Prog fast = Compile(pattern);
        ASSERT_NE(fast, nullptr);
        Prog plain(jreg_copy(fast.get()));
        if (plain->startChar != JREG_ANCHORED)
            plain->startChar = 0;
        plain->mustLength = 0;
        jregcode(plain.get())[plain->codeLength] = 0;  // first-byte map off
        for (const std::string& s : subjects) {
            int expected = jregexec(plain.get(), s.c_str());
            ASSERT_EQ(jregexec(fast.get(), s.c_str()), expected) << pattern << " / " << s;
            if (expected) {
                EXPECT_EQ(fast->groupStart[0] - s.c_str(), plain->groupStart[0] - s.c_str()) << pattern << " / " << s;
                EXPECT_EQ(fast->groupEnd[0] - s.c_str(), plain->groupEnd[0] - s.c_str()) << pattern << " / " << s;
            }
        }
    }
}

struct SubstCase {
    const char* pattern;
    const char* subject;
    const char* replacement;
    const char* expected;
};

TEST(JRegSubstitute, ExpandsGroupsAndEscapes)
{
    const SubstCase cases[] = {
        {"ab", "ab", "[&]", "[ab]"},
        {"ab", "ab", "\\&", "&"},
        {"ab", "ab", "\\x", "\\x"},
        {"ab", "ab", "\\\\", "\\"},
        {"(a)(b)", "ab", "\\2\\1", "ba"},
        {"(a)|(b)", "a", "<\\2>", "<>"},
        {"ab", "ab", "\x95\x5C&", "\x95\x5C" "ab"},  // 表: a trail byte 0x5C is no escape
        {"ab", "ab", "x\\", "x\\"},
    };
    for (const SubstCase& c : cases) {
        Prog p = Compile(c.pattern);
        ASSERT_EQ(jregexec(p.get(), c.subject), 1) << c.pattern;
        std::string out;
        jreg_substitute(p.get(), c.replacement, out);
        EXPECT_EQ(out, c.expected) << c.replacement;
    }
}

TEST(JRegSubstitute, BlockCheckFindsReferencesBeyondTheGroups)
{
    Prog one = Compile("(a)");
    EXPECT_EQ(jregsub_block_check(one.get(), "\\2"), 2);
    EXPECT_EQ(jregsub_block_check(one.get(), "\\\\2"), 0);
    EXPECT_EQ(jregsub_block_check(one.get(), "\\1&\\&"), 0);
    EXPECT_EQ(jregsub_block_check(one.get(), "\x95\\3"), 0);  // "\" is the trail byte of 表
    EXPECT_EQ(jregsub_block_check(one.get(), "x\\1\\5\\3"), 5);
    EXPECT_EQ(jregsub_block_check(nullptr, "\\2"), 0);
}

}  // namespace
