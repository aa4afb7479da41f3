/*
 * Checks conversions between Shift-JIS (code page 932), UTF-16, UTF-8, GBK and UHC, and the
 * reading and writing of Unicode streams. A character that code page 932 lacks makes the strict
 * functions fail, goes to a handler in others, or travels as a four-byte extension sequence in the
 * SJISX functions. Wide strings hold UTF-16 units, so a supplementary character is a surrogate
 * pair.
 */
#include "text/SJISConvert.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Builds a wide string from unit values, so that lone surrogates and embedded NULs can be given as
// plain numbers.
std::wstring W(std::initializer_list<unsigned> units)
{
    std::wstring w;
    for (unsigned u : units)
        w.push_back(static_cast<wchar_t>(u));
    return w;
}

// The Windows mapping of code page 932, where it differs from the JIS mapping, and a few plain
// characters.
TEST(SJISConvert, WindowsCodePage932Mapping)
{
    struct Case {
        std::string sjis;
        unsigned unit;
    };
    const Case cases[] = {
        {"\x81\x60", 0xFF5E},  // ～ full-width tilde, not the wave dash
        {"\x81\x7C", 0xFF0D},  // － full-width hyphen-minus, not the minus sign
        {"\x81\x5F", 0xFF3C},  // ＼ full-width reverse solidus
        {"\x81\x61", 0x2225},  // ∥ parallel to
        {"\x81\x91", 0xFFE0},  // ￠
        {"\x81\xCA", 0xFFE2},  // ￢
        {"\x87\x40", 0x2460},  // ① NEC special row
        {"\xFA\x40", 0x2170},  // ⅰ IBM extension
        {"\x5C", 0x005C},      // backslash stays backslash
        {"\x82\xA0", 0x3042},  // あ
        {"\xB1", 0xFF71},      // ｱ half-width katakana
    };
    // Both directions are checked because code page 932 holds some characters twice: the way back
    // must choose 0x81CA for U+FFE2 and 0xFA40 for U+2170.
    for (const auto& c : cases) {
        std::wstring wide;
        MultiByteToWide(c.sjis, 932, wide);
        EXPECT_EQ(wide, W({c.unit})) << std::hex << c.unit;
        std::string back;
        EXPECT_TRUE(WideToSJIS(W({c.unit}), back)) << std::hex << c.unit;
        EXPECT_EQ(back, c.sjis) << std::hex << c.unit;
    }
}

TEST(SJISConvert, WideToMultiByteFailsOnUnmappable)
{
    std::string out;
    EXPECT_TRUE(WideToMultiByte(L"", 932, out));
    EXPECT_EQ(out, "");
    // One character without a code, here U+00E9 and then U+20B9F as its surrogate pair, makes the
    // whole call report failure.
    EXPECT_FALSE(WideToSJIS(W({'a', 0x00E9, 'b'}), out));
    EXPECT_FALSE(WideToSJIS(W({0xD842, 0xDF9F}), out));
    EXPECT_TRUE(WideToMultiByte(W({'a', 0xD800, 'b'}), 65001, out)) << "UTF-8 never reports a default character";
    EXPECT_TRUE(WideToMultiByte(W({'a', 0, 'b'}), 932, out));
    EXPECT_EQ(out, "a") << "the conversion ends at the first NUL";
}

TEST(SJISConvert, ExtensionSequenceCarriesSupplementaryCharacters)
{
    // U+20B9F is code point 134,047: t = 153, u = 172.
    std::string sjis;
    // 134,047 is 153 * 875 + 172. Both parts are below 175, so the first and third bytes stay at
    // 0xF0 and 0xF5. 0x40 + 153 is 0xD9 and 0x40 + 172 is 0xEC; both lie past 0x7F, which is
    // skipped, so they become 0xDA and 0xED.
    WideToSJISX(W({'x', 0xD842, 0xDF9F, 'y'}), sjis);
    EXPECT_EQ(sjis, "x\xF0\xDA\xF5\xEDy");
    std::wstring wide;
    SJISXToWide(sjis, wide);
    EXPECT_EQ(wide, W({'x', 0xD842, 0xDF9F, 'y'}));

    std::string utf8;
    SJISXToUTF8(sjis, utf8);
    EXPECT_EQ(utf8, "x\xF0\xA0\xAE\x9Fy");
}

TEST(SJISConvert, ExtensionSequenceRoundTripsEveryDigit)
{
    // The values sit at the edges of the base-175 digits: 174 is the last that fits the fourth
    // byte alone, 175 carries into the third byte, 153125 = 875 * 175 is the first to raise the
    // first byte, and 765624 = 875 * 875 - 1 is the largest.
    for (unsigned c : {1u, 174u, 175u, 0xE9u, 0xFFFFu, 153124u, 153125u, 765624u}) {
        const std::string bytes = EncodeSJISXSequence(c);
        ASSERT_EQ(bytes.size(), 4u);
        EXPECT_NE(static_cast<unsigned char>(bytes[1]), 0x7F);
        EXPECT_NE(static_cast<unsigned char>(bytes[3]), 0x7F);
        std::size_t pos = 0;
        EXPECT_EQ(DecodeSJISXSequence(bytes, pos), c);
        EXPECT_EQ(pos, 4u);
    }
    // 875 * 875 = 765625 values fit, fewer than Unicode has code points, so a code point from
    // there up wraps and does not come back as itself.
    EXPECT_EQ(EncodeSJISXSequence(765625 + 5), EncodeSJISXSequence(5)) << "taken modulo the range";
}

TEST(SJISConvert, DecodeRejectsWhatIsNoSequence)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t pos;
    };
    const Case cases[] = {
        {"three bytes left", std::string("\xF0\x40\xF5", 3), 0},
        {"third byte 0xFA", "\xF0\x40\xFA\x40", 0},
        {"first byte 0xF5", "\xF5\x40\xF5\x40", 0},
        {"digit byte below 0x40", "\xF0\x3F\xF5\x40", 0},
        {"digit byte above 0xEF", "\xF0\x40\xF5\xF0", 0},
        {"position past the end", "\xF0\x40\xF5\x40", 9},
    };
    for (const auto& c : cases) {
        std::size_t pos = c.pos;
        // 0 means no sequence, and pos then stays where it was; on success it moves on by 4.
        EXPECT_EQ(DecodeSJISXSequence(c.bytes, pos), 0u) << c.name;
        EXPECT_EQ(pos, c.pos) << c.name;
    }
    std::size_t at7F = 0;
    std::size_t at80 = 0;
    // The encoder steps over 0x7F, yet the decoder takes it as the digit 63, which 0x80 also
    // stands for.
    EXPECT_EQ(DecodeSJISXSequence("\xF0\x7F\xF5\x40", at7F), DecodeSJISXSequence("\xF0\x80\xF5\x40", at80))
        << "0x7F reads as 0x80";
    EXPECT_EQ(at7F, 4u);
}

TEST(SJISConvert, HandlersSeeSurrogatesAndUnmappables)
{
    std::string out;
    std::wstring unmapped;
    // The rest of the text is still converted, and unmapped collects what was replaced. Each call
    // starts that string afresh, as the reuse below shows.
    WideToSJISReplacing(W({'a', 0x00E9, 'b'}), out, "?", unmapped);
    EXPECT_EQ(out, "a?b");
    EXPECT_EQ(unmapped, W({0x00E9}));

    WideToSJISReplacing(W({0xD800, 'a', 0xDC01}), out, "#", unmapped);
    EXPECT_EQ(out, "#a#");
    EXPECT_EQ(unmapped, W({0xD800, 0xDC01})) << "lone surrogates go to the handler as themselves";

    WideToSJISReplacing(W({0xD842, 0xDF9F}), out, "?", unmapped);
    EXPECT_EQ(unmapped, W({0xD842, 0xDF9F})) << "a pair is one code point, collected as its pair";

    // The plain UMCallback adds nothing to the output, so the unmappable character simply drops
    // out.
    UMCallback silent;
    WideToMultiByteWithCallback(silent, W({'a', 0x00E9, 'b'}), 932, out);
    EXPECT_EQ(out, "ab");
}

TEST(SJISConvert, OtherCodePages)
{
    std::string out;
    // The character has to travel as an extension sequence, so it is read back with SJISXToWide to
    // compare it.
    GBKToSJISX("\xC4\xE3", out);  // 你: not in code page 932
    std::wstring wide;
    SJISXToWide(out, wide);
    EXPECT_EQ(wide, W({0x4F60}));

    GBKToSJISX("\xD6\xD0", out);  // 中 maps directly
    EXPECT_EQ(out, "\x92\x86");

    UHCToUTF8("\xC7\xD1", out);  // 한
    EXPECT_EQ(out, "\xED\x95\x9C");

    SJISToUTF8("\x82\xA0" "A", out);
    EXPECT_EQ(out, "\xE3\x81\x82" "A");

    // The mark passed in only chooses the byte order; it is not written to the result.
    SJISToUTF16("\x82\xA0", out, UTF16BE_BOM);
    EXPECT_EQ(out, std::string("\x30\x42", 2));
    SJISToUTF16("A", out, UTF16LE_BOM);
    EXPECT_EQ(out, std::string("A\0", 2));
}

TEST(SJISConvert, TruncatedShiftJISConvertsAndEnds)
{
    std::wstring wide;
    // The lead byte without a trail still gives one unit. Its value is left open, only the number
    // of units is fixed.
    SJISXToWide(std::string("a\x82", 2), wide);
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide[0], L'a');
    SJISXToWide(std::string("\xF0\x40\xF5", 3), wide);  // a sequence cut short
    EXPECT_FALSE(wide.empty());
    MultiByteToWide(std::string("\x82", 1), 932, wide);
    EXPECT_EQ(wide.size(), 1u);
}

TEST(SJISConvert, WritersAndByteOrder)
{
    std::string out;
    WideToUTF16LE(L"A\x3042", out, true);
    EXPECT_EQ(out, std::string("\xFF\xFE" "A\0\x42\x30", 6));
    WideToUTF16Bytes(L"A", out, UTF16BE_BOM, true);
    EXPECT_EQ(out, std::string("\xFE\xFF\0A", 4));
    WideToUTF16Bytes(L"A", out, UTF8_BOM, true);
    EXPECT_EQ(out, "") << "only UTF-16 marks give a byte order";

    std::ostringstream os;
    WriteUTF8(os, L"\x3042", true);
    WriteUTF16BE(os, L"A", false);
    // The mark xx names no byte order, so nothing is written, and the stream ends with the two
    // bytes of A.
    WriteUTF16(os, L"B", "xx", true);
    EXPECT_EQ(os.str(), std::string("\xEF\xBB\xBF\xE3\x81\x82\0A", 8));
}

TEST(SJISConvert, UTF16Reading)
{
    std::istringstream be(std::string("\xFE\xFF\x00\x41\x00\x0D\x00\x0A\x00\x42", 10));
    // Finding the mark also consumes it, so the first line is A without U+FEFF. The CR before the
    // LF is dropped, and the last line needs no LF.
    EXPECT_EQ(DetectUTF16BOM(be), UTF16BE_BOM);
    std::wstring line;
    EXPECT_TRUE(ReadUTF16Line(be, line, UTF16BE_BOM));
    EXPECT_EQ(line, L"A");
    EXPECT_TRUE(ReadUTF16Line(be, line, UTF16BE_BOM));
    EXPECT_EQ(line, L"B");
    EXPECT_FALSE(ReadUTF16Line(be, line, UTF16BE_BOM));

    std::istringstream empty(std::string("\x0A\x00", 2));
    EXPECT_TRUE(ReadUTF16Line(empty, line, UTF16LE_BOM)) << "an empty line is a line";
    EXPECT_EQ(line, L"");

    std::istringstream odd(std::string("A\0B", 3));
    EXPECT_TRUE(ReadUTF16Line(odd, line, UTF16LE_BOM));
    EXPECT_EQ(line, L"A") << "a dangling last byte is no unit";

    std::istringstream any("ab");
    // A UTF-8 mark gives no order for two-byte units, so no line is read.
    EXPECT_FALSE(ReadUTF16Line(any, line, UTF8_BOM));

    std::istringstream plain("ab");
    EXPECT_EQ(DetectUTF16BOM(plain), "");
    EXPECT_EQ(plain.get(), 'a') << "the stream is back at its start";
    // One byte is too short for a mark, so the look ahead meets the end of the stream; the stream
    // must still be readable from its start afterwards.
    std::istringstream tiny("a");
    EXPECT_EQ(DetectUTF16BOM(tiny), "");
    EXPECT_EQ(tiny.get(), 'a');
}

TEST(SJISConvert, UTF8Reading)
{
    // The reader must drop the mark at the start and the CR before the LF, and return the last
    // line although no LF ends it.
    std::istringstream is("\xEF\xBB\xBF" "a\xE3\x81\x82\r\nsecond\nlast");
    std::wstring line;
    EXPECT_TRUE(ReadUTF8LineNoCR(is, line));
    EXPECT_EQ(line, L"a\x3042");
    EXPECT_TRUE(ReadUTF8LineNoCR(is, line));
    EXPECT_EQ(line, L"second");
    EXPECT_TRUE(ReadUTF8LineNoCR(is, line));
    EXPECT_EQ(line, L"last");
    EXPECT_FALSE(ReadUTF8LineNoCR(is, line));

    std::wstring wide;
    // Unlike the line reader, this keeps CR and LF. The four-byte character becomes a surrogate
    // pair.
    UTF8ToWide("x\r\ny\xF0\xA0\xAE\x9F", wide);
    EXPECT_EQ(wide, W({'x', '\r', '\n', 'y', 0xD842, 0xDF9F}));

    UTF8ToWide(std::string("a\xE3\x81", 3), wide);  // cut inside a character
    ASSERT_FALSE(wide.empty());
    EXPECT_EQ(wide[0], L'a');
}

}  // namespace
