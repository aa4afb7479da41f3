/*
 * Checks the normalisation of Shift-JIS keys, which widens half-width characters and drops some or
 * all blanks, together with a map from the form back to the input. One table of inputs drives the
 * full normalisation, the search for the first change and the normalisation cut at each length.
 * Two further tests ask how much input fixes a given part of the form, then rebuild inputs that
 * share just that much and demand the same form and map. The last ones cover the single-byte
 * conversion and the tolerant comparison of a query's start with a key.
 */
#include "dict/JDNormalizeKey.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Shift-JIS: 愛 88A4, 哀 88A5, 挨 88A6; full-width space 8140.
const std::string kAi = "\x88\xa4";
const std::string kAi2 = "\x88\xa5";
const std::string kAi3 = "\x88\xa6";
const std::string kSpace = "\x81\x40";

struct NormalizeCase {
    const char* what;
    std::string input;
    // When true, which the case names call mode 1, half-width and full-width blanks all go. When
    // false, mode 0, full-width blanks stay and a half-width one goes or stays by what surrounds
    // it.
    bool removeBlanks;
    std::string output;
    // In mode 0 this is the input offset of the first change, or -1 if the form equals the input.
    // With removeBlanks, widening alone still gives -1.
    int32_t answer;
    // One entry for each byte of the form and one for its end. At a character boundary it is the
    // number of input bytes used so far, and at a second byte it is 0. A dropped blank counts with
    // the character after it: a two-byte character, a blank and another two-byte character give 2
    // and then 5.
    std::vector<int32_t> positions;
};

TEST(JDNormalizeKey, NormalisesByTable)
{
    // A half-width blank after a character is dropped when two more characters follow it, and
    // kept, widened, before the last character or at the end. A voiced mark is widened on its own
    // and not joined to its kana, so two input bytes give four.
    const NormalizeCase cases[] = {
        {"letters are widened", "ABC", false, "\x82\x60\x82\x61\x82\x62", 0, {0, 0, 1, 0, 2, 0, 3}},
        {"leading space kept wide", " " + kAi, false, kSpace + kAi, 0, {0, 0, 1, 0, 3}},
        {"trailing space kept wide", kAi + " ", false, kAi + kSpace, 2, {0, 0, 2, 0, 3}},
        {"space inside Japanese words dropped", kAi + " " + kAi2 + kAi3, false, kAi + kAi2 + kAi3, 2,
         {0, 0, 2, 0, 5, 0, 7}},
        {"space before the last character kept", kAi + " " + kAi2, false, kAi + kSpace + kAi2, 2,
         {0, 0, 2, 0, 3, 0, 5}},
        {"space between kanji and letter dropped", kAi + " ab", false, kAi + "\x82\x81\x82\x82", 2,
         {0, 0, 2, 0, 4, 0, 5}},
        {"Japanese text unchanged", kAi + kAi2, false, kAi + kAi2, -1, {0, 0, 2, 0, 4}},
        {"half-width katakana and its marks", "\xb6\xde", false, "\x83\x4a\x81\x4a", 0, {0, 0, 1, 0, 2}},
        {"unexpected forms", "\"'\\~", false, "\x81\x68\x81\x66\x81\x8f\x81\x50", 0,
         {0, 0, 1, 0, 2, 0, 3, 0, 4}},
        {"control bytes have no form", "\t", false, "\t", -1, {0, 1}},
        {"every blank removed", "a b" + kSpace + "c", true, "\x82\x81\x82\x82\x82\x83", 2,
         {0, 0, 1, 0, 3, 0, 6}},
        {"no blank: -1 though widened", "AB", true, "\x82\x60\x82\x61", -1, {0, 0, 1, 0, 2}},
        {"full-width space stays in mode 0", kAi + kSpace + kAi2, false, kAi + kSpace + kAi2, -1,
         {0, 0, 2, 0, 4, 0, 6}},
        {"lone lead byte at the end", "a\x88", false, "\x82\x81\x88", 0, {0, 0, 1, 2}},
        {"empty", "", false, "", -1, {0}},
    };
    for (const NormalizeCase& c : cases) {
        // Stale contents show that both outputs are replaced and not added to, which matters for
        // the empty input.
        std::string output = "old";
        std::vector<int32_t> positions = {9};
        EXPECT_EQ(JDNormalizeKeyMode(c.input, output, positions, c.removeBlanks), c.answer) << c.what;
        EXPECT_EQ(output, c.output) << c.what;
        EXPECT_EQ(positions, c.positions) << c.what;
        // The first change alone, without the output, answers as mode 0 does.
        if (!c.removeBlanks) {
            EXPECT_EQ(JDFirstKeyChange(c.input), c.answer) << c.what;
        }
        // Cut anywhere, the form is the start of the whole one: a blank before the cut is still kept
        // or dropped by what follows it.
        for (std::size_t limit = 0; limit <= c.input.size(); ++limit) {
            std::size_t covered = 0;
            // The limit counts input bytes and may fall inside a character or before a blank's
            // fate is known, so covered reports how far the form really reaches. It may lie beyond
            // the limit but never short of it.
            const int32_t answer = JDNormalizeKeyPrefix(c.input, output, positions, c.removeBlanks, limit, covered);
            SCOPED_TRACE(limit);
            EXPECT_GE(covered, limit) << c.what;
            ASSERT_LE(output.size(), c.output.size()) << c.what;
            EXPECT_EQ(output, c.output.substr(0, output.size())) << c.what;
            EXPECT_EQ(positions, std::vector<int32_t>(c.positions.begin(), c.positions.begin() + output.size() + 1))
                << c.what;
            if (covered == c.input.size()) {
                EXPECT_EQ(answer, c.answer) << c.what;
            } else if (!c.removeBlanks) {
                // A change at or after the covered part is not reported yet. With the answer 2, a
                // form that covers 2 bytes gives -1 and one that covers 5 gives 2.
                EXPECT_EQ(answer, c.answer < static_cast<int32_t>(covered) ? c.answer : -1) << c.what;
            } else {
                EXPECT_TRUE(answer == c.answer || answer == -1) << c.what;
            }
        }
    }
    std::string output;
    std::vector<int32_t> positions;
    EXPECT_EQ(JDNormalizeKey(kAi + " " + kAi2 + kAi3, output, positions), 2);
}

// A caller may give what it found in the first bytes of one form to every input that begins with the
// bytes that decided them.
TEST(JDNormalizeKey, TheStartOfAFormIsDecidedByTheInputThatMadeIt)
{
    // Stands for a part of the form that more input could still change, so that no start of the
    // input decides it.
    constexpr std::size_t kEnd = std::string::npos;
    struct Case {
        const char* what;
        std::string input;
        bool removeBlanks;
        std::size_t last;  // of the form
        std::size_t decided;
    };
    // In the dropped-space case, form byte 2 belongs to the second character. It stands there only
    // because two characters follow the space, so 2 + 1 + 2 + 2 = 7 input bytes decide it. A lone
    // lead byte at the end is open, since the next byte could complete a character.
    const Case cases[] = {
        {"the letter that made the byte", "ABC", false, 2, 2},
        {"second byte of a widened letter", "ABC", false, 1, 1},
        {"Japanese text", kAi + kAi2, false, 1, 2},
        {"a dropped space looks two characters on", kAi + " " + kAi2 + kAi3, false, 2, 7},
        {"so does a kept one", "a b c", false, 2, 4},
        {"a space before the end", kAi + " " + kAi2, false, 2, kEnd},
        {"a space at the end", kAi + " ", false, 2, kEnd},
        {"a removed blank looks at nothing after it", "a b" + kSpace + "c", true, 2, 3},
        {"lone lead byte at the end", "a\x88", false, 2, kEnd},
    };
    const std::string suffixes[] = {"", "a", " ", kSpace, kAi3, "\x88"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string form;
        std::vector<int32_t> positions;
        JDNormalizeKeyMode(c.input, form, positions, c.removeBlanks);
        ASSERT_LT(c.last, form.size());
        const std::size_t decided = JDNormalizedFormDecidedBy(c.input, positions, c.last, c.removeBlanks);
        EXPECT_EQ(decided, c.decided);
        if (decided == kEnd)
            continue;
        // Each rebuilt input shares only the deciding bytes. The suffixes include blanks and a
        // lone lead byte, the ones likeliest to change what stands before them.
        for (const std::string& suffix : suffixes) {
            const std::string other = c.input.substr(0, decided) + suffix;
            std::string otherForm;
            std::vector<int32_t> otherPositions;
            JDNormalizeKeyMode(other, otherForm, otherPositions, c.removeBlanks);
            ASSERT_GT(otherForm.size(), c.last) << other;
            EXPECT_EQ(otherForm.substr(0, c.last + 1), form.substr(0, c.last + 1)) << other;
            // The map is compared one entry beyond the last form byte, so where that byte ends a
            // character, the input offset of its end is covered too.
            EXPECT_EQ(std::vector<int32_t>(otherPositions.begin(), otherPositions.begin() + c.last + 2),
                      std::vector<int32_t>(positions.begin(), positions.begin() + c.last + 2))
                << other;
        }
    }
}

// The input before the character whose form holds a byte, when any other character there leaves
// the form before it as it is: a look-up may then serve texts that go on from there differently.
TEST(JDNormalizeKey, TheFormBeforeACharacterIsKeptWhateverCharacterFollows)
{
    constexpr std::size_t kNone = std::string::npos;
    struct Case {
        const char* what;
        std::string input;
        bool removeBlanks;
        std::size_t last;  // of the form
        // Input offset of the character whose form holds byte last, or kNone when that character
        // could alter the form before it or has no two-byte form.
        std::size_t before;
        // Offset in the form where that character begins; it is compared only when before is not
        // kNone.
        std::size_t formStart;
    };
    // In "A BCD" the letters B and C already settle the blank, so D at input offset 4 can be
    // exchanged, and its form starts at 6. In "A BC" the C itself settles the blank, so nothing
    // before it is fixed.
    const Case cases[] = {
        {"first byte of a widened letter", "ABC", false, 2, 1, 2},
        {"its second byte", "ABC", false, 3, 1, 2},
        {"Japanese text", kAi + kAi2 + kAi3, false, 3, 2, 2},
        {"after a widened letter", "A" + kAi2, false, 2, 1, 2},
        {"a dropped space decided by the letters before the character", "A BCD", false, 6, 4, 6},
        {"a space whose fate the character decides", "A BC", false, 4, kNone, 0},
        {"a space right before the character", kAi + " " + kAi2, false, 2, kNone, 0},
        {"the character is a kept space", "AB C", false, 4, kNone, 0},
        {"the character is a full-width space", "AB" + kSpace, false, 4, kNone, 0},
        {"a full-width space stays in mode 0", kSpace + "AB", false, 4, 3, 4},
        {"blanks are removed in mode 1", "A BCD", true, 6, kNone, 0},
        {"a one-byte form", "A\tB", false, 2, kNone, 0},
        {"past the form", "AB", false, 4, kNone, 0},
    };
    // One-byte and two-byte characters, each with a two-byte form, so the exchanged character ends
    // at formStart + 2 in the form.
    const std::string others[] = {"a", "Z", kAi3, "\xB1"};
    const std::string suffixes[] = {"", "a", " ", kSpace, kAi3 + " b"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string form;
        std::vector<int32_t> positions;
        JDNormalizeKeyMode(c.input, form, positions, c.removeBlanks);
        std::size_t formStart = 0;
        const std::size_t before = JDNormalizedFormBefore(c.input, positions, c.last, c.removeBlanks, formStart);
        EXPECT_EQ(before, c.before);
        if (before == kNone)
            continue;
        EXPECT_EQ(formStart, c.formStart);
        for (const std::string& other : others) {
            for (const std::string& suffix : suffixes) {
                const std::string text = c.input.substr(0, before) + other + suffix;
                std::string otherForm;
                std::vector<int32_t> otherPositions;
                JDNormalizeKeyMode(text, otherForm, otherPositions, c.removeBlanks);
                ASSERT_GE(otherForm.size(), formStart + 2) << text;
                EXPECT_EQ(otherForm.substr(0, formStart), form.substr(0, formStart)) << text;
                EXPECT_EQ(std::vector<int32_t>(otherPositions.begin(), otherPositions.begin() + formStart + 1),
                          std::vector<int32_t>(positions.begin(), positions.begin() + formStart + 1))
                    << text;
                // The map must give the new character's own input length: in "ABC" with B
                // exchanged for a two-byte kanji, entry 4 is 1 + 2 = 3.
                EXPECT_EQ(otherPositions[formStart + 2], static_cast<int32_t>(before + other.size())) << text;
            }
        }
    }
}

TEST(JDNormalizeKey, FullWidthFormsCoverPrintableAndKana)
{
    // The result is the Shift-JIS code as one number, lead byte high. Zero means that a byte has
    // no wide form, and the table above shows such a control byte copied as it is.
    EXPECT_EQ(JDFullWidthForm(' '), 0x8140u);
    EXPECT_EQ(JDFullWidthForm('!'), 0x8149u);
    EXPECT_EQ(JDFullWidthForm('0'), 0x824Fu);
    EXPECT_EQ(JDFullWidthForm('z'), 0x829Au);
    EXPECT_EQ(JDFullWidthForm(0xA1), 0x8142u);
    EXPECT_EQ(JDFullWidthForm(0xDD), 0x8393u);
    for (unsigned byte : {0x00u, 0x1Fu, 0x7Fu, 0x80u, 0xA0u, 0xE0u, 0xFFu})
        EXPECT_EQ(JDFullWidthForm(static_cast<unsigned char>(byte)), 0u) << byte;
}

TEST(JDNormalizeKey, FuzzyLeadMatchToleratesWidthAndBlanks)
{
    struct Case {
        const char* what;
        std::string query;
        std::string key;
        // Bytes of the query, not of the key, that the key covers, passed-over blanks included: 2
        // + 1 + 2 = 5 for a half-width blank between two kanji. It is 0 for no match and also when
        // the query starts with the key byte for byte.
        int32_t matched;
        bool blank;
    };
    const Case cases[] = {
        {"half-width kana against full width", "\xb1\xb2\xb3 1", "\x83\x41\x83\x43\x83\x45", 3, false},
        {"exact start is left to the exact searches", "\xb1\xb2\xb3 1", "\xb1\xb2\xb3", 0, false},
        {"blank of the query passed over", kAi + " " + kAi2 + "x", kAi + kAi2, 5, true},
        {"full-width blank passed over", kAi + kSpace + kAi2, kAi + kAi2, 6, true},
        {"key longer than the query", "ab", "\x82\x81\x82\x82\x82\x83", 0, false},
        {"different character", "ax", "\x82\x81\x82\x82", 0, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so the check fails if the call leaves the
        // flag unset, even when nothing matched.
        bool blank = !c.blank;
        EXPECT_EQ(JDFuzzyLeadMatch(c.query, c.key, blank), c.matched) << c.what;
        EXPECT_EQ(blank, c.blank) << c.what;
    }
}

} // namespace
