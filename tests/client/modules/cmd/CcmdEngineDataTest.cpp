/*
 * Checks a record decoder and a few small helpers against fixed byte patterns. The record function
 * builds an input from a header, a count, encoded values and two zero-terminated texts;
 * DecodeVarIntList turns that into 16-bit words followed by the two texts in the caller's buffer,
 * and answers 0 or -1. The reader of a single value is also tried on its own, for the value and
 * for how far it moves the cursor. The last two tests cover part-of-speech codes and Shift-JIS
 * byte classes and need no record.
 */
#include "modules/cmd/CcmdEngineData.h"
#include "tomecat/VarIntRecord.h"

#include "Sjis.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> bytes(std::initializer_list<int> list) { return {list.begin(), list.end()}; }

// A record: header, count, values (already encoded), two texts.
std::vector<uint8_t> record(int count, const std::vector<uint8_t>& values, const std::string& a, const std::string& b)
{
    // The count takes one byte here, and the tests pass 0, 2 or 3. Nothing compares it with
    // values, so the caller must keep the two in step.
    std::vector<uint8_t> r{0x12, 0x34, static_cast<uint8_t>(count)};
    r.insert(r.end(), values.begin(), values.end());
    r.insert(r.end(), a.begin(), a.end());
    r.push_back(0);
    r.insert(r.end(), b.begin(), b.end());
    r.push_back(0);
    return r;
}

}  // namespace

TEST(CcmdEngineData, AValueTakesEachFormAndAdvancesByItsLength)
{
    // The top bits of the first byte give the length: 80 80 drops the leading 10 and leaves
    // 0x0080, which is 128. Each longer form is tried at the first value the shorter one cannot
    // hold, such as 16384 after 16383. A lone FF is -1 in one byte.
    struct Case {
        std::vector<uint8_t> in;
        int32_t value;
        size_t length;
    } cases[] = {
        {bytes({0x00}), 0, 1},
        {bytes({0x7F}), 127, 1},
        {bytes({0x80, 0x80}), 128, 2},
        {bytes({0xBF, 0xFF}), 16383, 2},
        {bytes({0xC0, 0x40, 0x00}), 16384, 3},
        {bytes({0xE0, 0x20, 0x00, 0x00}), 2097152, 4},
        {bytes({0xFF}), -1, 1},
    };
    for (const Case& c : cases) {
        const uint8_t* cursor = c.in.data();
        int32_t value = 0;
        ASSERT_TRUE(ReadVarIntChecked(cursor, c.in.data() + c.in.size(), value)) << int(c.in[0]);
        EXPECT_EQ(value, c.value) << int(c.in[0]);
        EXPECT_EQ(static_cast<size_t>(cursor - c.in.data()), c.length) << int(c.in[0]);
    }
}

TEST(CcmdEngineData, DecodeGivesWordsThenBothTexts)
{
    // Three values give 6 bytes of words, so the 5 bytes of text fill offsets 6 to 10 and byte 11
    // must keep its 0xEE fill. The value -1 becomes the word 0xFFFF.
    const auto r = record(3, bytes({0x05, 0xFF, 0xC0, 0x40, 0x00}), "ab", "c");
    std::vector<uint8_t> out(64, 0xEE);
    ASSERT_EQ(DecodeVarIntList(r.data(), r.size(), out.data(), out.size()), 0);
    uint16_t words[3];
    std::memcpy(words, out.data(), sizeof words);
    EXPECT_EQ(words[0], 5);
    EXPECT_EQ(words[1], 0xFFFF);
    EXPECT_EQ(words[2], 16384);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data() + 6), 5), std::string("ab\0c\0", 5));
    EXPECT_EQ(out[11], 0xEE);

    const auto empty = record(0, {}, "x", "y");
    ASSERT_EQ(DecodeVarIntList(empty.data(), empty.size(), out.data(), out.size()), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()), 4), std::string("x\0y\0", 4));
}

TEST(CcmdEngineData, DamagedOrOversizedRecordsAnswerMinusOneAndWriteNothingOutside)
{
    const auto whole = record(2, bytes({0x01, 0x80, 0x80}), "abc", "de");
    std::vector<uint8_t> out(64);
    EXPECT_EQ(DecodeVarIntList(nullptr, whole.size(), out.data(), out.size()), -1);
    EXPECT_EQ(DecodeVarIntList(whole.data(), whole.size(), nullptr, out.size()), -1);
    // Every cut short of the whole record: a value or a text runs past the end.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        std::vector<uint8_t> shortRecord(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(DecodeVarIntList(shortRecord.data(), shortRecord.size(), out.data(), out.size()), -1) << cut;
    }
    // The decoded form needs 4 + 4 + 3 bytes: any smaller capacity is refused, the rest untouched.
    for (size_t capacity : {0u, 3u, 10u}) {
        // Eight extra bytes behind the stated capacity catch a write past it. With 3 not even the
        // two words fit; with 10 only the last terminator lacks room.
        std::vector<uint8_t> guarded(capacity + 8, 0xEE);
        EXPECT_EQ(DecodeVarIntList(whole.data(), whole.size(), guarded.data(), capacity), -1) << capacity;
        EXPECT_EQ(std::vector<uint8_t>(guarded.begin() + static_cast<std::ptrdiff_t>(capacity), guarded.end()),
                  std::vector<uint8_t>(8, 0xEE));
    }
    std::vector<uint8_t> exact(11);
    EXPECT_EQ(DecodeVarIntList(whole.data(), whole.size(), exact.data(), exact.size()), 0);
    // A count far beyond what the record holds.
    const auto huge = bytes({0, 0, 0xE0, 0xFF, 0xFF, 0xFF, 1});
    EXPECT_EQ(DecodeVarIntList(huge.data(), huge.size(), out.data(), out.size()), -1);
}

TEST(CcmdEngineData, PartOfSpeechNames)
{
    struct Case {
        uint16_t code;
        const char* name;
    } cases[] = {
        {0x100, "文"}, {0x10, "名詞"}, {0x1F, "名詞"}, {0x21, "動詞"}, {0x22, "形容詞"}, {0x23, "形容動詞"},
        {0x25, "活用語"}, {0x121, "活用語"}, {0x30, "副詞"}, {0x4F, "限定詞"}, {0x50, "並列詞"},
        {0x60, "接続詞"}, {0xA3, "感動詞"}, {0x70, ""}, {0x00, ""}, {0xB0, ""},
    };
    for (const Case& c : cases) {
        // The old text must go even when a code has no name: 0x70 answers 0 and leaves an empty
        // string. 0x21 is 動詞, but 0x121 gets the general name that 0x25 has.
        char buffer[16] = "junk";
        EXPECT_EQ(GetPosName(c.code, buffer), 0);
        EXPECT_EQ(std::string(buffer), Sjis(c.name)) << std::hex << c.code;
    }
}

TEST(CcmdEngineData, ByteTests)
{
    // The rows sit on both sides of each range edge: lead bytes are 0x81 to 0x9F and 0xE0 to 0xFC,
    // kana 0xA0 to 0xDF.
    struct Case {
        uint8_t b;
        bool lead;
        bool kana;
    } cases[] = {
        {0x41, false, false}, {0x80, false, false}, {0x81, true, false}, {0x9F, true, false}, {0xA0, false, true},
        {0xDF, false, true}, {0xE0, true, false}, {0xFC, true, false}, {0xFD, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSjisLeadByte(c.b), c.lead) << int(c.b);
        EXPECT_EQ(IsHankakuKana(c.b), c.kana) << int(c.b);
    }
}
