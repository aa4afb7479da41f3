/*
 * Checks the little-endian helpers by writing values to a temporary stream, comparing the raw
 * bytes and reading them back in the same order and widths, then checks byte swapping and
 * appending to a vector.
 */
#include "dict/ByteOrder.h"

#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(ByteOrder, StreamHelpersReadWhatTheyWrote)
{
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    // Values too wide for the field lose their high bits: 0x18001 is stored as 01 80, and
    // 0xABCDEF12 below as 12 EF CD.
    ASSERT_TRUE(WriteLE16(stream, 0x18001));
    ASSERT_TRUE(WriteLE24(stream, 0xABCDEF12));
    ASSERT_TRUE(WriteLE32(stream, 0x01020304));
    // C requires a reposition between writing and reading on the same stream.
    std::rewind(stream);
    uint8_t bytes[9];
    ASSERT_EQ(std::fread(bytes, 1, sizeof bytes, stream), sizeof bytes);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 9),
              (std::vector<uint8_t>{0x01, 0x80, 0x12, 0xEF, 0xCD, 0x04, 0x03, 0x02, 0x01}));

    std::rewind(stream);
    int32_t signedValue = 0;
    uint32_t value = 0;
    ASSERT_TRUE(ReadLE16(stream, signedValue));
    EXPECT_EQ(signedValue, -32767);  // sign-extended from 16 bits
    ASSERT_TRUE(ReadLE24(stream, value));
    EXPECT_EQ(value, 0xCDEF12u);
    ASSERT_TRUE(ReadLE32(stream, value));
    EXPECT_EQ(value, 0x01020304u);
    value = 7;
    EXPECT_FALSE(ReadLE32(stream, value));  // at the end: reported, value kept
    EXPECT_EQ(value, 7u);
    std::fclose(stream);
}

TEST(ByteOrder, SwapsAndAppends)
{
    EXPECT_EQ(SwapBytes16(0x1234), 0x3412);
    EXPECT_EQ(SwapBytes32(0x12345678), 0x78563412u);
    std::vector<uint8_t> out;
    EXPECT_EQ(AppendLE16(out, 0x12345), 2);
    // Fields 1 to 5 are not set but expected as zeros, so a new record must start cleared.
    // Serialize appends its 14 bytes after the two already there.
    ShortRecord7 record;
    record.fields[0] = 0x0102;
    record.fields[6] = 0xFFFF;
    EXPECT_EQ(record.Serialize(out), 14);
    EXPECT_EQ(out, (std::vector<uint8_t>{0x45, 0x23, 0x02, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}));
}

} // namespace
