/*
 * Carries spans of an old text over to an edited text and checks the records that come out. A
 * record is four numbers: the old start, a kind, then start and length in the new text, where kind
 * 0 is kept, 1 gone, 2 changed and 3 new text ahead of a changed span. The aligners answer 0 for
 * equal texts, 1 for edited ones and -1 for a pair too large to compare. Parameterised tests put
 * one-byte texts through both aligners; the remaining tests look at token boundaries and a
 * Japanese edit.
 */
#include "dictsvc/SpanAligner.h"

#include "text/SJISConvert.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Spans = std::vector<std::pair<std::int32_t, std::int32_t>>;
using Records = std::vector<std::int32_t>;

// Spans and tokens are measured in bytes, so the Japanese rows depend on this encoding: a kanji is
// two bytes here, not the three of UTF-8.
std::string S(const std::string& utf8)
{
    std::wstring wide;
    UTF8ToWide(utf8, wide);
    std::string out;
    EXPECT_TRUE(WideToSJIS(wide, out)) << utf8;
    return out;
}

// The span of the n-th occurrence of word in text.
std::pair<std::int32_t, std::int32_t> SpanOf(const std::string& text, const std::string& word, int n = 0)
{
    // Occurrences count from 0, and each further search starts one byte after the last hit.
    std::size_t at = text.find(word);
    while (n-- > 0)
        at = text.find(word, at + 1);
    EXPECT_NE(at, std::string::npos) << word;
    return {static_cast<std::int32_t>(at), static_cast<std::int32_t>(word.size())};
}

// Cuts the tokens out of the text by their own start and length, so comparing the strings checks
// both numbers at once.
std::vector<std::string> TokenTexts(SpanAligner::Tokenizer kind, const std::string& text)
{
    SpanAligner aligner(kind);
    std::vector<SpanAligner::Token> tokens;
    aligner.Tokenize(text, tokens);
    std::vector<std::string> out;
    for (const auto& t : tokens)
        out.push_back(text.substr(static_cast<std::size_t>(t.start), static_cast<std::size_t>(t.length)));
    return out;
}

using Aligner = std::int32_t (*)(const std::string&, const std::string&, const Spans&, Records&);

// The name becomes the end of the test name, which shows which aligner failed.
struct AlignerCase {
    const char* name;
    Aligner align;
};

// The rows that both instances treat alike: one-byte words.
class BothAligners : public ::testing::TestWithParam<AlignerCase> {
protected:
    std::int32_t Align(const std::string& oldText, const std::string& newText, const Spans& spans, Records& out)
    {
        return GetParam().align(oldText, newText, spans, out);
    }
};

TEST_P(BothAligners, EditsMapSpansByKind)
{
    const std::string old = std::string("I read a book .");
    // The article is given by number because searching for "a" would stop inside "read", at 4
    // instead of 7.
    const Spans spans = {SpanOf(old, "I"), SpanOf(old, "read"), {7, 1}, SpanOf(old, "book")};
    Records out;

    EXPECT_EQ(Align("I read a book .", "I read a book .", spans, out), 0) << "identical texts";
    EXPECT_EQ(out, (Records{0, 0, 0, 1, 2, 0, 2, 4, 7, 0, 7, 1, 9, 0, 9, 4}));

    EXPECT_EQ(Align("I read a book .", "I read the book .", spans, out), 1) << "a replaced middle word";
    // "the" is two bytes longer than "a", so the kept "book" moves from 9 to 11.
    EXPECT_EQ(out, (Records{0, 0, 0, 1, 2, 0, 2, 4, 7, 2, 7, 3, 9, 0, 11, 4}));

    EXPECT_EQ(Align("I read a book .", "I read book .", spans, out), 1) << "the only word of a span deleted";
    // A span that is gone has 0, 0 as its new place, and "book" moves back from 9 to 7.
    EXPECT_EQ(out, (Records{0, 0, 0, 1, 2, 0, 2, 4, 7, 1, 0, 0, 9, 0, 7, 4}));

    EXPECT_EQ(Align("I read a book .", "", spans, out), 1) << "an empty new text";
    EXPECT_EQ(out, (Records{0, 1, 0, 0, 2, 1, 0, 0, 7, 1, 0, 0, 9, 1, 0, 0}));

    EXPECT_EQ(Align("", "", {{0, 0}}, out), 0) << "two empty texts";
    EXPECT_EQ(out, (Records{0, 0, 0, 0}));
}

TEST_P(BothAligners, NewTextBeforeAChangedSpanIsInserted)
{
    // "a" belongs to no span: it stands between the mapping of "read" and the changed "book".
    const std::string old = std::string("I read a book");
    Records out;
    EXPECT_EQ(Align("I read a book", "I read a novel", {SpanOf(old, "I"), SpanOf(old, "read"), SpanOf(old, "book")}, out),
              1);
    // Four records come from three spans. The inserted one repeats the old start of the changed
    // span, 9, and points at the "a" at 7, so callers can't pair records with spans by index.
    EXPECT_EQ(out, (Records{0, 0, 0, 1, 2, 0, 2, 4, 9, 3, 7, 1, 9, 2, 9, 5}));
}

TEST_P(BothAligners, PeriodSplitsOffTheLastWord)
{
    const std::string old = std::string("I read a book.");
    Records out;
    EXPECT_EQ(Align("I read a book.", "I read a book!", {SpanOf(old, "book"), {13, 1}}, out), 1);
    // The word keeps kind 0 because the final mark is a token of its own; otherwise the new mark
    // would have changed "book" as well.
    EXPECT_EQ(out, (Records{9, 0, 9, 4, 13, 2, 13, 1}));
}

TEST_P(BothAligners, ZeroLengthSpans)
{
    Records out;
    EXPECT_EQ(Align("a b", "a b", {{2, 0}}, out), 0);
    EXPECT_EQ(out, (Records{2, 0, 2, 0}));
    EXPECT_EQ(Align("a b", "a c", {{0, 0}}, out), 1);
    // In edited texts a span that covers no token counts as gone, even though the "a" at its
    // position is unchanged.
    EXPECT_EQ(out, (Records{0, 1, 0, 0}));
    EXPECT_EQ(Align("a b", "a b", {{-1, 2}, {0, -3}}, out), 0) << "bad spans are gone, not read";
    // A negative start or length still gets a record with the start echoed back, so the number of
    // records holds even for bad input.
    EXPECT_EQ(out, (Records{-1, 1, 0, 0, 0, 1, 0, 0}));
}

TEST_P(BothAligners, LongTextsKeepCostsAndOffsetsWhole)
{
    // 1,700 words of 20 bytes: offsets pass 32,767; dropping them all costs past 4,095.
    std::string words;
    for (int i = 0; i < 1700; ++i) {
        char word[24];
        std::snprintf(word, sizeof word, "w%018d ", i);
        words += word;
    }
    // The words fill 1,700 times 20 bytes, so "end" starts at 34,000, beyond a signed 16-bit
    // number.
    const std::string old = words + "end";
    const auto last = static_cast<std::int32_t>(old.size() - 3);
    ASSERT_GT(last, 32767);
    Records out;
    EXPECT_EQ(GetParam().align(old, "start " + old, {{last, 3}, {0, 19}}, out), 1);
    // Records follow the order in which the spans were passed, here the last word first. Both move
    // by the six bytes of "start ".
    EXPECT_EQ(out, (Records{last, 0, last + 6, 3, 0, 0, 6, 19}));

    EXPECT_EQ(GetParam().align(old, "end", {{last, 3}, {0, 19}}, out), 1);
    EXPECT_EQ(out, (Records{last, 0, 0, 3, 0, 1, 0, 0}));
}

TEST_P(BothAligners, MatrixPastTheBudgetAnswersMinusOne)
{
    std::string many;
    for (int i = 0; i < 2100; ++i)
        many += "x ";
    // Starts with old values, because a refusal has to clear them as well as answer -1. The 2,100
    // words against 2,101 make about 4.4 million pairs; the 2.9 million of the long texts above
    // still pass.
    Records out{1, 2, 3};
    EXPECT_EQ(GetParam().align(many, many + "y", {{0, 1}}, out), -1);
    EXPECT_TRUE(out.empty());
}

TEST_P(BothAligners, RandomBytesNeverLeaveTheTexts)
{
    // A fixed seed gives the same texts on each run, so a failing round can be repeated.
    std::mt19937 random(69);
    for (int round = 0; round < 300; ++round) {
        std::string a(random() % 40, '\0');
        std::string b(random() % 40, '\0');
        // Two bytes in three come from this pool of tag brackets, number marks and double-byte
        // lead bytes, where token boundaries are decided.
        const char pool[] = {'a', 'b', ' ', '<', '>', '$', '1', ',', '.', '-', '\x82', '\x88', '\xEA', '\x81', '\x43'};
        for (char& c : a)
            c = (random() % 3 == 0) ? static_cast<char>(random()) : pool[random() % sizeof pool];
        for (char& c : b)
            c = (random() % 3 == 0) ? static_cast<char>(random()) : pool[random() % sizeof pool];
        if (round % 5 == 0 && !b.empty())
            b.back() = '\x88';  // a lone lead byte at the end
        Spans spans;
        // Starts go up to 44 while a text has at most 39 bytes, so some spans lie partly or wholly
        // outside it.
        for (int k = 0; k < 4; ++k)
            spans.push_back({static_cast<std::int32_t>(random() % 45), static_cast<std::int32_t>(random() % 8)});
        Records out;
        const std::int32_t answer = GetParam().align(a, b, spans, out);
        ASSERT_GE(answer, 0);
        ASSERT_EQ(out.size() % 4, 0u);
        // The last two numbers of each record must stay inside the new text, as a caller would cut
        // the text with them.
        for (std::size_t r = 0; r < out.size(); r += 4) {
            EXPECT_GE(out[r + 2], 0);
            EXPECT_LE(out[r + 2] + out[r + 3], static_cast<std::int32_t>(b.size()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Instances, BothAligners,
                         ::testing::Values(AlignerCase{"Target", AlignTargetSpans},
                                           AlignerCase{"Source", AlignSourceSpans}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpanAlignerTokens, EnglishTokens)
{
    using V = std::vector<std::string>;
    const auto E = SpanAligner::Tokenizer::kEnglish;
    EXPECT_EQ(TokenTexts(E, "It costs $1,200.50 now."), (V{"It", "costs", "$1,200.50", "now", "."}));
    EXPECT_EQ(TokenTexts(E, "well-known; yes, no"), (V{"well", "-", "known", ";", "yes", ",", "no"}));
    // Text between angle brackets is one token, and it ends a word even without a space.
    EXPECT_EQ(TokenTexts(E, "<b>bold</b> <$1>x<$2> text"), (V{"<b>", "bold", "</b>", "<$1>", "x", "<$2>", "text"}));
    EXPECT_EQ(TokenTexts(E, "<a <b>> rest"), (V{"<a <b>>", "rest"})) << "tags nest";
    EXPECT_EQ(TokenTexts(E, "a <<> <<b> c"), (V{"a", "<<>", "<", "<b>", "c"})) << "a final < starts the next token";
    EXPECT_EQ(TokenTexts(E, "Why?!"), (V{"Why", "?!"}));
    EXPECT_EQ(TokenTexts(E, "..."), (V{"..."})) << "nothing before the marks";

    SpanAligner aligner(E);
    std::vector<SpanAligner::Token> tokens;
    aligner.Tokenize("<$1>x <b>", tokens);
    ASSERT_EQ(tokens.size(), 3u);
    // Being a bracketed token isn't enough for the tag flag: the numbered form has it, the "b"
    // form does not.
    EXPECT_TRUE(tokens[0].tag);
    EXPECT_FALSE(tokens[2].tag);
}

TEST(SpanAlignerTokens, JapaneseTokens)
{
    using V = std::vector<std::string>;
    const auto J = SpanAligner::Tokenizer::kJapanese;
    // Without spaces, the kind of character sets the boundaries. A number takes a following 年, 月
    // or 日 into its token but not 冊, and a comma stays inside when numerals stand on both sides.
    EXPECT_EQ(TokenTexts(J, S("2024年に三，五冊")), (V{S("2024年"), S("に"), S("三，五"), S("冊")}));
    EXPECT_EQ(TokenTexts(J, S("二〇二四年三月の本")), (V{S("二〇二四年"), S("三月"), S("の"), S("本")}));
    EXPECT_EQ(TokenTexts(J, S("１２日、abc-def $30")), (V{S("１２日"), S("、"), "abc", "-", "def", "$30"}));
    EXPECT_EQ(TokenTexts(J, S("本，")), (V{S("本"), S("，")})) << "a comma after no numeral";
    EXPECT_EQ(TokenTexts(J, S("<$1>本")), (V{"<$1>", S("本")}));
    EXPECT_EQ(TokenTexts(J, std::string("a\x88")), (V{"a", "\x88"})) << "a lone lead byte";
}

TEST(SpanAlignerTokens, TheRestAfterTheCutIsOneToken)
{
    std::string text;
    for (std::size_t i = 0; i < SpanAligner::kTokenCut + 5; ++i)
        text += "w ";
    SpanAligner aligner(SpanAligner::Tokenizer::kEnglish);
    std::vector<SpanAligner::Token> tokens;
    aligner.Tokenize(text, tokens);
    ASSERT_EQ(tokens.size(), SpanAligner::kTokenCut + 1);
    // Five words are left after the cut: five letters and the four spaces between them make 9
    // bytes, with the trailing space left out.
    EXPECT_EQ(tokens.back().length, 9);
}

TEST(SpanAlignerTokens, JapaneseEditsStayOnCharacters)
{
    const std::string old = S("私は本を読む。");
    const std::string edited = S("私は雑誌を読む。");
    Records out;
    EXPECT_EQ(AlignSourceSpans(old, edited, {{0, 2}, {4, 2}, {8, 4}}, out), 1);
    // 本 at 4 becomes 雑誌, four bytes, so 読む moves from 8 to 10. を lies in no span either, but 読む
    // after it is unchanged, so it gets no record.
    EXPECT_EQ(out, (Records{0, 0, 0, 2, 4, 3, 2, 2, 4, 2, 4, 4, 8, 0, 10, 4})) << "は lies in no span";
}

}  // namespace
