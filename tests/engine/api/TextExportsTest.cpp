/*
 * Checks the sentence splitter and the multi-line translation through the exported functions. The
 * splitter works in place: a line goes in with a leading "0", and sentences come back one to a
 * line behind two tag characters. It keeps line statistics between calls, so the fixture resets
 * them before each test. Only the translation test starts the engine; it builds its expected text
 * from single translations.
 */
#include "EngineFixture.h"

#include "api/SentenceSplitter.h"
#include "pipeline/EngineStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The splitter's output for input, in a buffer of size bytes.
std::string Split(const std::string& input, int size = 4096, int* result = nullptr)
{
    std::string buffer = input;
    // The buffer holds the whole input with its NUL even when size is smaller, while the splitter
    // is told only size. With 6,501 bytes of input and size 100 the buffer has 6,502 bytes.
    buffer.resize(std::max<std::size_t>(static_cast<std::size_t>(size), input.size() + 1), '\0');
    // Starts at -1 so that the check below fails if no length is written.
    int length = -1;
    const int r = eg_separate_sentence(buffer.data(), size, &length);
    if (result != nullptr)
        *result = r;
    EXPECT_GE(length, 1);
    return std::string(buffer.c_str());
}

class TextExportsTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // The call with a null text puts the average line length back to 80, so lines of an
        // earlier test cannot sway the splitting.
        eg_separate_sentence(nullptr, 0, nullptr);
    }
};

TEST_F(TextExportsTest, SentencesOfOneLineAndTheirTags)
{
    struct Case {
        const char* name;
        std::string input;
        std::string output;
    };
    // 今日は晴れ。明日は雨。
    const std::string ja1 = "\x8D\xA1\x93\xFA\x82\xCD\x90\xB0\x82\xEA\x81\x42";
    const std::string ja2 = "\x96\xBE\x93\xFA\x82\xCD\x89\x4A\x81\x42";
    // In the expected lines the first tag is i for English sentences, t for a title, L for a label
    // and a space for Japanese. The second is P on the opening line and S after a tab or two
    // spaces.
    const Case cases[] = {
        {"two Japanese sentences", "0" + ja1 + ja2, " P" + ja1 + "\n  " + ja2 + "\n"},
        {"a tab after a sentence end", "0" + ja1 + "\t" + ja2, " P" + ja1 + "\n S" + ja2 + "\n"},
        {"a tab inside a sentence", "0\x8D\xA1\x93\xFA\t" + ja2, " P\x8D\xA1\x93\xFA\n S" + ja2 + "\n"},
        {"Mr. does not end a sentence", "0Mr. Smith came home. He slept well.",
         "iPMr. Smith came home.\ni He slept well.\n"},
        {"No. and Prof. keep one sentence", "0the list in No. 5 was made by Prof. Brown in a hurry.",
         "iPthe list in No. 5 was made by Prof. Brown in a hurry.\n"},
        {"a first line of capitalised words is a title", "0The Great Book", "tPThe Great Book\n"},
        {"two short sentences", "0It rains. We stay.", "iPIt rains.\ni We stay.\n"},
        {"a forced break", "0" + ja1.substr(0, 4) + "\\|" + ja2, " P" + ja1.substr(0, 4) + "\n  " + ja2 + "\n"},
        {"a protected group never breaks", "0\\{A. B! C\\} done.", "iP\\{A. B! C\\} done.\n"},
        {"a numbered label", "0(1) " + ja1, "LP(1)\n P" + ja1 + "\n"},
        {"a label before two spaces", "01.  " + ja1, "LP1.\n S" + ja1 + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Split(c.input), c.output);
    }
}

TEST_F(TextExportsTest, LinesParagraphsAndTheLineStatistics)
{
    // A long Japanese line (not short against the average of 80) runs on into the next line; a
    // short one ends its sentence; an English line is a paragraph of its own.
    const std::string kana(60, '\0');
    std::string longLine;
    for (int i = 0; i < 30; ++i)
        longLine += "\x82\xA0";  // あ
    const std::string shortLine = "\x82\xA2\x82\xA2";  // いい
    EXPECT_EQ(Split("0" + longLine + "\n0" + shortLine + "\n0" + shortLine + "\n0Hello world"),
              " P" + longLine + shortLine + "\n P" + shortLine + "\niPHello world\n");
    // The lines just split must have moved the average, or the reset checked next would prove
    // nothing.
    EXPECT_NE(AverageLineLength(), 80);
    EXPECT_EQ(eg_separate_sentence(nullptr, 0, nullptr), 0);
    EXPECT_EQ(AverageLineLength(), 80);
}

TEST_F(TextExportsTest, RoomLimitsAndLongSentences)
{
    std::string text = "0abc";
    EXPECT_EQ(eg_separate_sentence(text.data(), 0, nullptr), EG_ERR_ARGUMENT);
    EXPECT_EQ(text, "0abc") << "nothing written";

    // More than 2,048 bytes: split in a buffer of the caller's size, cut when it is full.
    std::string many = "0";
    // 500 sentences of 13 bytes and the leading "0" make 6,501 bytes. Each comes out as 15 bytes
    // with tags and line end, 7,500 in all, so 9,000 is enough room and 100 is not.
    for (int i = 0; i < 500; ++i)
        many += "We are here. ";
    ASSERT_GT(many.size(), 2048u);
    int result = -1;
    const std::string whole = Split(many, 9000, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(whole.substr(0, 15), "iPWe are here.\n");
    result = -1;
    const std::string cut = Split(many, 100, &result);
    EXPECT_EQ(result, 1);
    EXPECT_LT(cut.size(), 100u);
    // The cut text still ends in a line end, so no sentence is left half written.
    EXPECT_EQ(cut.back(), '\n');

    // A sentence beyond 1,023 bytes ends after its last comma.
    std::string longSentence = "0";
    // Stops at 1,002 bytes after 91 rounds of 11; the 30 letters then bring the sentence to 1,031
    // bytes without its "0", with no comma near the end.
    while (longSentence.size() < 1000)
        longSentence += "word word, ";
    longSentence += std::string(30, 'x');
    const std::string parts = Split(longSentence, 5000);
    const std::size_t firstEnd = parts.find('\n');
    ASSERT_NE(firstEnd, std::string::npos);
    // The 2 stands for the tag characters before the sentence.
    EXPECT_LE(firstEnd, 2u + 1023u);
    EXPECT_EQ(parts[firstEnd - 1], ',');
}

TEST_F(TextExportsTest, MultiLineTranslationKeepsLineBreaksAndItsRoom)
{
    char output[256];
    EXPECT_EQ(eg_translate_multi(0, "abc", sizeof output, output), EG_ERR_NOT_INITIALISED);
    InitEngine();
    std::string abc;
    std::string def;
    ASSERT_EQ(TranslateOne("abc", 256, abc), 0);
    ASSERT_EQ(TranslateOne("def", 256, def), 0);
    EXPECT_EQ(eg_translate_multi(0, "abc\r\ndef\r\n", sizeof output, output), 0);
    EXPECT_EQ(std::string(output), abc + "\r\n" + def + "\r\n");
    // Two sentences of one line are joined by a space.
    EXPECT_EQ(eg_translate_multi(0, "abc! def", sizeof output, output), 0);
    std::string first;
    ASSERT_EQ(TranslateOne("abc!", 256, first), 0);
    EXPECT_EQ(std::string(output), first + " " + def);

    // With room for one byte only the NUL may be written; the second '#' shows that nothing went
    // past it.
    char one[2] = {'#', '#'};
    EXPECT_EQ(eg_translate_multi(0, "abc\r\n", 1, one), EG_ERR_BUFFER_SIZE);
    EXPECT_EQ(one[0], '\0');
    EXPECT_EQ(one[1], '#');
    EXPECT_EQ(eg_translate_multi(0, nullptr, 10, output), EG_ERR_ARGUMENT);
}

}  // namespace
