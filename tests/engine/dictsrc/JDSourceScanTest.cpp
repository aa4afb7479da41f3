/*
 * Checks the scanners that measure tokens in Shift-JIS source text: headwords, English words,
 * symbols and braced items. Each takes a text and a start position and returns how many bytes the
 * token covers, with 0 for no token there; the headword and word scanners also hand out the text
 * without its marks. The last test runs over every cut and every start position, where only the
 * bound on the length counts.
 */
#include "dictsrc/JDSourceScan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace JDSourceScan;

// The length counts source bytes with their marks, while kept is what remains of them: "a''b" in
// double quotes covers 6 bytes and keeps 3.
struct HeadwordCase {
    const char* name;
    std::string text;
    size_t length;
    std::string kept;
};

TEST(JDSourceScanTest, HeadwordTextKeepsOnlyItsCharacters)
{
    // A length above 0 with nothing kept differs from 0: <abc> is consumed as 5 bytes but leaves
    // no headword, whereas plain abc is no match at all. Parentheses lose only the marks, angle
    // brackets also what they enclose.
    const HeadwordCase cases[] = {
        {"built-in name", "__unknown_n(N)", 11, "__unknown_n"},
        {"double quotes, '' is a quote", "\"a''b\"(N)", 6, "a\"b"},
        {"single quotes", "'abc' =", 5, "abc"},
        {"parentheses around characters", "(\x82\xA8)\x92\x83(N)", 6, "\x82\xA8\x92\x83"},
        {"plus before a character", "\x96{+\x92I=", 5, "\x96{\x92I"},
        {"angle brackets dropped whole", "\x96{<\x82\xD9\x82\xF1>\x92I =", 10, "\x96{\x92I"},
        {"marks only", "<abc>", 5, ""},
        {"plain ASCII is no headword", "abc", 0, ""},
        {"empty quotes are no headword", "\"\"", 0, ""},
        {"__ alone is no headword", "__-x", 0, ""},
        {"full-width space belongs to the headword", "\x96{\x81@\x92I(N)", 6, "\x96{\x81@\x92I"},
    };
    for (const HeadwordCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string kept;
        EXPECT_EQ(HeadwordText(c.text, 0, kept), c.length);
        EXPECT_EQ(kept, c.kept);
    }
}

// When bad is set, the length still covers the malformed piece, as in 5 for an unclosed "book
// before the line end. A digit gives 0 and is not bad: it is just no word.
struct WordCase {
    const char* name;
    std::string text;
    size_t length;
    std::string word;
    bool bad;
};

TEST(JDSourceScanTest, EnglishWordsTakeTheLongestForm)
{
    const WordCase cases[] = {
        {"plain word ends at a blank", "book shelf", 4, "book", false},
        {"apostrophe and stops inside", "don't U.S.A.", 5, "don't", false},
        {"one inner sign, then more", "e-mail(N)", 6, "e-mail", false},
        {"at sign word", "@one-two/", 8, "@one-two", false},
        {"quoted pieces are joined", "\"put\"' down'(V)", 12, "put down", false},
        {"'' inside double quotes", "\"a''b\"", 6, "a\"b", false},
        {"two-byte word", "\x96{ABC(N)", 5, "\x96{ABC", false},
        {"letters then two-byte", "ab\x96{ x", 4, "ab\x96{", false},
        {"escaped run", "x$\t\t$\x96{$\t\t$", 11, "x$\t\t$\x96{$\t\t$", false},
        {"unclosed quote", "\"book\n", 5, "", true},
        {"quote run into a word", "\"a\"b c", 4, "", true},
        {"word run into a quote", "a\"b\"", 4, "", true},
        {"underscore word with a hyphen", "_a-b c", 4, "", true},
        {"a digit is no word", "1 x", 0, "", false},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string word;
        bool bad = false;
        const size_t length = EnglishWord(c.text, 0, word, bad);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(bad, c.bad);
        // A malformed token has no agreed text, so its word is not compared.
        if (!c.bad) {
            EXPECT_EQ(word, c.word);
        }
    }
}

TEST(JDSourceScanTest, SymbolsAreNamesOrJapaneseWords)
{
    // The ten characters up to G and then -x make 12, so a hyphen may continue a name; the
    // parenthesis ends it.
    EXPECT_EQ(Symbol("KTYPE_FLAG-x)", 0), 12u);
    EXPECT_EQ(Symbol("\x82\xAA" "2", 0), 2u);
    EXPECT_EQ(Symbol("\x81[\x81{\x81" "A", 0), 4u) << "the long mark and the full-width plus are letters, the comma is not";
    EXPECT_EQ(Symbol("9a", 0), 0u);
    // The length of a braced item includes both braces, and empty braces do not count as one.
    EXPECT_EQ(Braced("{$/ab} ", 0), 6u);
    EXPECT_EQ(Braced("{} ", 0), 0u);
}

// The scanners stop at the end of a text cut anywhere, also inside a two-byte character.
TEST(JDSourceScanTest, CutTextsEndTheMatch)
{
    const std::string text = "\"ab''c\"\x96{+(\x92I)<x>@a.b$\t\t$\x96{";
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        // The cut is a string of its own, so the bytes after it cannot take part in a match. Start
        // positions also fall on the second byte of a character and on the end of the text.
        const std::string part = text.substr(0, cut);
        for (size_t pos = 0; pos <= part.size(); ++pos) {
            std::string out;
            bool bad = false;
            EXPECT_LE(pos + HeadwordText(part, pos, out), part.size());
            EXPECT_LE(pos + EnglishWord(part, pos, out, bad), part.size());
            EXPECT_LE(pos + Symbol(part, pos), part.size());
        }
    }
}

}  // namespace
