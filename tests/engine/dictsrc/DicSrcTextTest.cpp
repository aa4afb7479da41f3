/*
 * Checks the text helpers for dictionary sources: line counting and reading, cutting, quoting,
 * kana widening and splitting into fields. The file helpers run on temporary streams, the others
 * on stack buffers, some of them small enough to force a cut. Expected texts are given as bytes,
 * since one character may take two.
 */
#include "dictsrc/DicSrcText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Texts are Shift-JIS byte escapes.

namespace {

struct FileCloser {
    // Runs only for a non-null stream, as unique_ptr skips its deleter on null; closing also
    // removes the temporary file.
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File FileOf(const std::string& bytes)
{
    File file(std::tmpfile());
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    // The position stands behind the last byte written, so without the rewind the helpers would
    // find no text.
    std::rewind(file.get());
    return file;
}

TEST(DicSrcText, CountsLinesWhateverTheirEnding)
{
    // A final line ending opens no further line: a, b, c and the empty line make 4.
    const std::pair<std::string, int> cases[] = {
        {"a\r\nb", 2}, {"a\n", 1}, {"", 0}, {"a\rb\rc\n\n", 4}, {"\n\n", 2}};
    for (const auto& [bytes, lines] : cases) {
        File file = FileOf(bytes);
        EXPECT_EQ(dicsrc_count_lines(file.get()), lines) << bytes;
        EXPECT_EQ(std::ftell(file.get()), 0) << "rewound";
    }
}

TEST(DicSrcText, ReadsLinesWithOneLineFeedAndFlagsCutLines)
{
    File file = FileOf("ab\r\ncd\refghij");
    // Five bytes hold four characters and the terminator, so efghij comes back as efgh, flagged as
    // cut, then ij with a line feed the text lacks.
    char buffer[5];
    std::vector<std::string> lines;
    std::vector<bool> cut;
    while (dicsrc_read_line(buffer, sizeof buffer, file.get())) {
        lines.emplace_back(buffer);
        cut.push_back(dicsrc_line_cut(buffer, sizeof buffer));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"ab\n", "cd\n", "efgh", "ij\n"}));
    EXPECT_EQ(cut, (std::vector<bool>{false, false, true, false}));
}

TEST(DicSrcText, CutsAndCountsWholeCharacters)
{
    char text[] = "\x82\xA0\x82\xA2";  // あい
    EXPECT_EQ(dicsrc_characters(text), 2u);
    // Byte 3 falls inside the second character, so the cut moves back to byte 2.
    dicsrc_cut(text, 3);
    EXPECT_STREQ(text, "\x82\xA0");
    dicsrc_cut(text, 0);
    EXPECT_STREQ(text, "");
    // The literal is split because b is a hex digit and would otherwise join the escape before it.
    char mixed[] = "a\x82\xA0" "b";
    EXPECT_EQ(dicsrc_characters(mixed), 3u);
}

TEST(DicSrcText, QuotesWordsTheSourceLanguageWouldSplit)
{
    const std::pair<const char*, const char*> cases[] = {
        {"cat", "cat"},
        {"\x82\xCB\x82\xB1", "\x82\xCB\x82\xB1"},  // ねこ
        {"a cat", "\"a cat\""},
        {"say \"hi\"", "'say \"hi\"'"},
        {"R2", "\"R2\""},
        {"x=y", "\"x=y\""},
        {"\x81\x40", "\"\x81\x40\""},  // full-width space
    };
    for (const auto& [word, quoted] : cases) {
        char out[64];
        const char* end = dicsrc_quote_word(word, out);
        EXPECT_STREQ(out, quoted);
        EXPECT_EQ(end, out + std::string(quoted).size());
    }
}

TEST(DicSrcText, WidensHalfWidthKana)
{
    const std::pair<const char*, const char*> cases[] = {
        {"\xCA\xDF\xDD", "\x83p\x83\x93"},         // ﾊﾟﾝ -> パン
        {"\xB3\xDE", "\x83\x94"},                  // ｳﾞ -> ヴ
        {"\xB6\xDE\xC5", "\x83K\x83i"},            // ｶﾞﾅ -> ガナ
        {"\xC5\xDE", "\x83i\x81J"},                // ﾅﾞ: the mark stands alone
        {"a\x96{\xB1", "a\x96{\x83\x41"},          // ASCII and two-byte characters unchanged
    };
    for (const auto& [text, wide] : cases) {
        char out[32];
        dicsrc_widen_katakana(out, sizeof out, text);
        EXPECT_STREQ(out, wide);
    }
    // One widened character and the terminator take 3 of the 4 bytes; a second would need 5.
    char small[4];
    dicsrc_widen_katakana(small, sizeof small, "\xB1\xB2\xB3");
    EXPECT_STREQ(small, "\x83\x41") << "never splits a widened character";
    int length = 0;
    EXPECT_EQ(dicsrc_wide_char("A", &length), 0x8260u);
    EXPECT_EQ(length, 1);
    // A lead byte without its partner leaves the length alone, and 7 makes that visible.
    length = 7;
    EXPECT_EQ(dicsrc_wide_char("\x81", &length), 0x81u);
    EXPECT_EQ(length, 7);
}

TEST(DicSrcText, SplitsAndWritesFields)
{
    char first[16];
    char second[16];
    char third[4];
    DicSrcField fields[] = {{first, sizeof first}, {second, sizeof second}, {third, sizeof third}};
    EXPECT_EQ(dicsrc_split_comma("\"a,\"\"b\"\"\", second \n", fields, 3), 2);
    EXPECT_STREQ(first, "a,\"b\"");
    EXPECT_STREQ(second, "second");
    EXPECT_EQ(dicsrc_split_tab("x\ty\tlonger", fields, 3), 3);
    EXPECT_STREQ(third, "lon") << "each buffer keeps what fits";

    File file(std::tmpfile());
    // The null entry ends the list and is not counted.
    const char* const strings[] = {"a\"b", "c", nullptr};
    EXPECT_EQ(dicsrc_write_comma(file.get(), strings), 2);
    EXPECT_EQ(dicsrc_write_tab(file.get(), strings), 2);
    std::rewind(file.get());
    char buffer[64] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, file.get());
    EXPECT_EQ(std::string(buffer, n), "\"a\"\"b\",\"c\"\na\"b\tc\n");
}

}  // namespace
