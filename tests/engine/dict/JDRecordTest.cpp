/*
 * Checks the dictionary value file format from the bottom up: tokens first, then the code table
 * that maps a file's small local numbers to global field codes, then records and whole files, and
 * last records and queries in memory. Images built by hand, byte by byte, serve both as the
 * expected result of writing and as input for reading, so a change of layout shows up even when
 * writer and reader still agree with each other. Tests of damage alter single bytes of the same
 * images. Code tables look names up in the fake registry without being handed it, so a registry is
 * created ahead of the table or file that needs it.
 */
#include "dict/JDRecord.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DictTestFiles.h"
#include "FakeCodeRegistry.h"
#include "dict/JDBase.h"
#include "dict/JDCodeTable.h"
#include "dict/JDToken.h"
#include "dict/JDValueFile.h"

namespace {

// ---------------------------------------------------------------- tokens

Bytes Encoded(int kind, int32_t value, const std::string& text = {})
{
    // Codes are encoded with JDEncodeGroups directly, so the value given is already a local index
    // and no table is involved.
    Bytes out;
    if (kind == JDTokenInt)
        JDEncodeInt(value, out);
    else if (kind == JDTokenString)
        JDEncodeString(text, out);
    else
        JDEncodeGroups(value, JDTypeCode, out);
    return out;
}

TEST(JDToken, EncodesValuesInSixBitGroups)
{
    // The top two bits of a token's last byte give its kind: 0x40 code, 0x80 string, 0xC0 integer.
    // Earlier bytes have them clear and carry six bits each, lowest group first. 100 is 36 + 1 *
    // 64, hence 0x24 and then 0xC1. A string puts its length in the groups and its characters
    // after them.
    struct Case {
        int kind;
        int32_t value;
        std::string text;
        Bytes bytes;
    };
    const Case cases[] = {
        {JDTokenInt, 0, "", {0xC0}},
        {JDTokenInt, 100, "", {0x24, 0xC1}},
        {JDTokenInt, -5, "", {0xC0}},
        {JDTokenInt, 63, "", {0xFF}},
        {JDTokenInt, 64, "", {0x00, 0xC1}},
        {JDTokenInt, 0x7FFFFFFF, "", {0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xC1}},
        {JDTokenString, 0, "abc", {0x83, 'a', 'b', 'c'}},
        {JDTokenString, 0, "", {0x80}},
        {JDTokenCode, 5, "", {0x45}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Encoded(c.kind, c.value, c.text), c.bytes) << c.value << c.text;
        // Codes are left out here because decoding them gives a mapped code, not the number in the
        // bytes; the next test covers them.
        if (c.kind == JDTokenCode)
            continue;
        size_t cursor = 0;
        // Starts at -1 so that an expected 0 shows that the decoder really stored it.
        int32_t value = -1;
        std::string text;
        EXPECT_EQ(JDDecodeToken(nullptr, c.bytes.data(), c.bytes.size(), cursor, value, text), c.kind);
        EXPECT_EQ(cursor, c.bytes.size());
        if (c.kind == JDTokenString)
            EXPECT_EQ(text, c.text);
        else
            EXPECT_EQ(value, std::max(c.value, 0));
    }
}

TEST(JDToken, CodesMapThroughTheTable)
{
    FakeCodeRegistry registry;
    JDCodeTable table;
    table.Reset(false);  // N, V, IT5, KF at 1 to 4
    // Local indexes 1, 4, 0, 5 and 63. The last two lie past the end of the table and give code 0,
    // like index 0, but they are still consumed as code tokens.
    const Bytes bytes = {0x41, 0x44, 0x40, 0x45, 0x7F};
    const int32_t expected[] = {4, 87, 0, 0, 0};
    size_t cursor = 0;
    int32_t value = -1;
    std::string text;
    for (int32_t code : expected) {
        EXPECT_EQ(JDDecodeToken(&table, bytes.data(), bytes.size(), cursor, value, text), JDTokenCode);
        EXPECT_EQ(value, code);
    }
    EXPECT_EQ(JDDecodeToken(&table, bytes.data(), bytes.size(), cursor, value, text), JDTokenEnd);
    // Without a table the token is still recognised and skipped; only its code is reported as 0.
    cursor = 0;
    EXPECT_EQ(JDDecodeToken(nullptr, bytes.data(), bytes.size(), cursor, value, text), JDTokenCode);
    EXPECT_EQ(value, 0);
}

TEST(JDToken, GroupsPastBit32AreIgnored)
{
    // The eight groups start at bits 0, 6, 12 and so on up to 42. 0x3F sits at bit 36 and 0xC1 at
    // bit 42, so neither may reach the 32-bit value, yet both bytes must be consumed to find the
    // next token.
    const Bytes bytes = {0x01, 0, 0, 0, 0, 0, 0x3F, 0xC1};
    size_t cursor = 0;
    int32_t value = 0;
    std::string text;
    EXPECT_EQ(JDDecodeToken(nullptr, bytes.data(), bytes.size(), cursor, value, text), JDTokenInt);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(cursor, bytes.size());
}

TEST(JDToken, CutOffTokensAreDamaged)
{
    // In order: no closing byte; three characters announced but two present; a length of 1 + 1 *
    // 64 = 65 with nothing behind it; and a length with all its low bits set, which must not wrap
    // round and pass the bounds check.
    const Bytes cases[] = {{0x24}, {0x83, 'a', 'b'}, {0x01, 0x81}, {0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xBF, 'x'}};
    for (const Bytes& bytes : cases) {
        size_t cursor = 0;
        int32_t value = 0;
        std::string text = "kept";
        EXPECT_EQ(JDDecodeToken(nullptr, bytes.data(), bytes.size(), cursor, value, text), JDTokenDamaged);
        // Damage moves the cursor to the end, so a caller that goes on reading cannot loop on the
        // same bytes, and the text output stays untouched.
        EXPECT_EQ(cursor, bytes.size());
        EXPECT_EQ(text, "kept");
    }
}

// ---------------------------------------------------------------- code table

TEST(JDCodeTable, ResetHoldsTheBuiltInFieldsInOrder)
{
    FakeCodeRegistry registry;
    JDCodeTable table;
    table.Reset(false);
    // The size counts the reserved slot 0, so four fields give 5.
    EXPECT_EQ(table.Size(), 5);
    EXPECT_EQ(table.GetCode(1), 4);
    EXPECT_EQ(table.GetCode(3), 45);
    EXPECT_EQ(table.GetCode(4), 87);
    EXPECT_EQ(table.FindLocalIndex(87), 4);
    // FindLocalIndex only looks and answers 0 for an absent code. GetLocalIndex adds it at the
    // next free index, 5 here, and a second call must return that same index.
    EXPECT_EQ(table.FindLocalIndex(3), 0);
    EXPECT_EQ(table.GetLocalIndex(3), 5);
    EXPECT_EQ(table.GetLocalIndex(3), 5);
    EXPECT_EQ(table.GetLocalIndex(0), 0);
    EXPECT_EQ(table.GetLocalIndex(5000), 6);  // past the reverse table: it grows
    EXPECT_EQ(table.FindLocalIndex(5000), 6);
    // Index 7 is one past the last entry, 6. Out of range reads as code 0, the same as the
    // reserved slot.
    EXPECT_EQ(table.GetCode(0), 0);
    EXPECT_EQ(table.GetCode(7), 0);
}

TEST(JDCodeTable, RecordOfNamesRoundTrips)
{
    FakeCodeRegistry registry;
    JDCodeTable table;
    table.Reset(false);
    JDRecord record(&table);
    table.ToRecord(record);
    // One string token per name, in index order and without slot 0: 2 + 2 + 4 + 3 = 11 bytes. The
    // position of a name in the record is its local index, so the order must never change.
    EXPECT_EQ(record.body, (Bytes{0x81, 'N', 0x81, 'V', 0x83, 'I', 'T', '5', 0x82, 'K', 'F'}));

    // Only the names added since are appended.
    table.GetLocalIndex(3);
    table.ToRecord(record);
    EXPECT_EQ(record.body.size(), 11u + 8u);
    const Bytes before = record.body;
    // With nothing new in the table a second call must not append the same names again, as that
    // would shift the indexes of later ones.
    table.ToRecord(record);
    EXPECT_EQ(record.body, before);

    JDCodeTable loaded;
    loaded.FromRecord(record);
    EXPECT_EQ(loaded.Size(), 6);
    // Names read from a record count as written already, so a later ToRecord appends only what is
    // added after loading.
    EXPECT_EQ(loaded.WrittenCount(), 6);
    EXPECT_EQ(loaded.GetCode(5), 3);
}

TEST(JDCodeTable, UnknownNamesBecomeNewCodesAndSourceBlocksAreSkipped)
{
    FakeCodeRegistry registry;
    JDCodeTable table;
    JDRecord record(&table);
    Bytes body;
    JDEncodeString("SRCFILE", body);         // local 1 = 1075
    JDEncodeString("NEWCODE", body);         // local 2, registered
    // A code token for SRCFILE among the names opens a block: an integer count, then that many
    // strings. They are file names, not fields, so they must take no local index; otherwise N
    // would land on 5 instead of 3.
    JDEncodeGroups(1, JDTypeCode, body);     // SRCFILE block of two strings
    JDEncodeInt(2, body);
    JDEncodeString("file-a.txt", body);
    JDEncodeString("file-b.txt", body);
    JDEncodeString("N", body);               // local 3
    record.SetBody(body);
    table.FromRecord(record);
    // Slot 0 plus SRCFILE, NEWCODE and N.
    EXPECT_EQ(table.Size(), 4);
    EXPECT_EQ(table.GetCode(1), JDCodeSRCFILE);
    EXPECT_EQ(table.GetCode(3), 4);
    // Only NEWCODE reached the registry as unknown; the two file names did not.
    EXPECT_EQ(registry.unknownNames_, std::vector<std::string>{"NEWCODE"});
    EXPECT_EQ(table.GetCode(2), 1077);
}

TEST(JDCodeTable, TextFormRoundTrips)
{
    FakeCodeRegistry registry;
    JDCodeTable table;
    table.FromText("N;KF;V", ';');
    EXPECT_EQ(table.Size(), 4);
    EXPECT_EQ(table.GetCode(2), 87);
    std::string text;
    table.ToText(text, ';');
    EXPECT_EQ(text, "N;KF;V");
    // A code without a known name still gets a place in the text, so the names after it would keep
    // their positions.
    table.GetLocalIndex(9999);
    table.ToText(text, ',');
    EXPECT_EQ(text, "N,KF,V,__INVALID__");
}

// ---------------------------------------------------------------- value files

class JDValueFileTest : public ::testing::Test {
protected:
    // Path without an extension, as Open and Create take it; the tests add ".jdc" when they touch
    // the file directly.
    std::string Base(const std::string& name) const { return dir_.File(name); }

    FakeCodeRegistry registry_;
    DictTempDir dir_;
};

// Header of a new file of the given kind, code table at value offset 4.
Bytes ValueHeaderImage(uint8_t kind)
{
    // The header takes 1024 bytes, and the value area begins at the base stored at byte 8. Value
    // offset 0 is therefore file offset 1024. The flag at byte 6 is set for kind 0 only and makes
    // the file store halved offsets.
    Bytes out(1024, 0);
    std::copy_n("TRVAL", 6, out.begin());
    out[6] = kind == 0 ? 1 : 0;
    PutAt(out, 8, 1024, 4);
    out[84] = kind != 1 ? 1 : 0;
    out[89] = kind;
    PutAt(out, 94, 4, 4);
    return out;
}

Bytes EmptyDictionaryImage(uint8_t kind)
{
    Bytes out = ValueHeaderImage(kind);
    // Four bytes precede the first record, which is why the code table lies at value offset 4 and
    // not 0.
    Put(out, 0, 4);
    const Bytes names = {0x81, 'N', 0x81, 'V', 0x83, 'I', 'T', '5', 0x82, 'K', 'F'};
    const size_t record = out.size();
    // A record starts with its capacity and its used size, two bytes each. This one uses 16 + 11 =
    // 27 bytes but reserves 32764 so that names can be added in place. With the four bytes before
    // it, entries begin at value offset 32768, file offset 33792.
    Put(out, 32764, 2);
    Put(out, 16 + static_cast<uint32_t>(names.size()), 2);
    // Byte 4 is the end of the key and headword area. 16 is the end of the record header, so the
    // area, and with it the key, is empty.
    out.push_back(16);
    out.resize(record + 16, 0);
    out.insert(out.end(), names.begin(), names.end());
    out.resize(record + 32764, 0);
    return out;
}

// The one record: key "あ", headword "愛", class index 1, body integer 7.
Bytes OneRecordImage()
{
    Bytes out = EmptyDictionaryImage(1);
    // Capacity and used size are 23, the area ends at 22 and the class index is 1. The key fills
    // 16 to 18 and the headword 19 to 21, each with its terminator; the 19 at byte 10 is the
    // headword's position. The body is the single byte 0xC7, integer 7.
    const Bytes record = {23, 0, 23, 0, 22, 1, 0, 0, 16, 0, 19, 0, 0, 0, 0, 0,
                          0x82, 0xA0, 0, 0x88, 0xA4, 0, 0xC7};
    out.insert(out.end(), record.begin(), record.end());
    return out;
}

// Builds through the API the same record that OneRecordImage spells out, so the two must be
// changed together. Returns false when the file refuses the write.
bool AppendOneRecord(JDValueFile& file)
{
    JDRecord record(&file.CodeTable());
    record.SetKey("\x82\xa0");
    record.AddHeadword("\x88\xa4");
    record.classIndex = 1;
    Bytes body;
    JDEncodeInt(7, body);
    record.SetBody(body);
    return record.Append(file);
}

TEST_F(JDValueFileTest, NewAndOneRecordFilesMatchTheLayoutByteForByte)
{
    {
        JDValueFile file;
        ASSERT_TRUE(file.Create(Base("empty"), 0, false));
        // The file is closed before its bytes are compared, so that everything written has reached
        // the disk.
        EXPECT_TRUE(file.Close());
    }
    EXPECT_EQ(ReadAll(Base("empty") + ".jdc"), EmptyDictionaryImage(0));
    {
        JDValueFile file;
        ASSERT_TRUE(file.Create(Base("one"), 1, false));
        ASSERT_TRUE(AppendOneRecord(file));
        EXPECT_TRUE(file.Close());
    }
    EXPECT_EQ(ReadAll(Base("one") + ".jdc"), OneRecordImage());
}

TEST_F(JDValueFileTest, RecordsReadBackRecordByRecord)
{
    WriteAll(Base("one") + ".jdc", OneRecordImage());
    JDValueFile file;
    ASSERT_TRUE(file.Open(Base("one"), false));
    EXPECT_EQ(file.Header().kind, 1);
    EXPECT_EQ(file.CodeTable().GetCode(1), 4);

    uint64_t length = 0;
    ASSERT_TRUE(file.ValueLength(length));
    std::vector<std::string> keys;
    // Walks from record to record by capacity, not by used size: 4 + 32764 = 32768, then 32768 +
    // 23 = 32791, the end. The code-table record is met first and shows up as the empty key.
    for (uint32_t at = 4; at < length;) {
        JDRecord record;
        ASSERT_TRUE(record.Read(file, at));
        keys.push_back(record.key);
        at += record.capacity;
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"", "\x82\xa0"}));

    JDRecord record;
    ASSERT_TRUE(record.Read(file, 32768));
    EXPECT_EQ(record.headwords, std::vector<std::string>{"\x88\xa4"});
    EXPECT_TRUE(record.IsWordEntry());
    // The record points at the table owned by the file, so the file must outlive the records read
    // from it.
    EXPECT_EQ(record.codeTable, &file.CodeTable());
    int32_t value = 0;
    std::string text;
    EXPECT_EQ(record.NextToken(value, text), JDTokenInt);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(record.NextToken(value, text), JDTokenEnd);
}

// One packing case. keyRead is the key after any cut, and fixedHeadwords counts the headwords that
// fit beside it; the rest are stored in the body.
struct PackCase {
    const char* what;
    std::string key;
    std::vector<std::string> headwords;
    std::string keyRead;
    size_t fixedHeadwords;
};

TEST_F(JDValueFileTest, KeysAndHeadwordsRoundTripThroughTheFixedArea)
{
    // The area holds 112 bytes with terminators and at most six headwords. A key of 111 bytes plus
    // its terminator fills it. In the last case the key takes 101 and "short" 6, which leaves 5:
    // the 20-byte headword overflows, and "s" follows it although it would fit, so that the order
    // is kept.
    const std::vector<std::string> seven = {"h1", "h2", "h3", "h4", "h5", "h6", "h7"};
    const PackCase cases[] = {
        {"key of 111 bytes fills the area", std::string(111, 'k'), {"x", "y"}, std::string(111, 'k'), 0},
        {"key of 112 bytes is cut", std::string(112, 'k'), {}, std::string(111, 'k'), 0},
        {"key of 150 bytes is cut", std::string(150, 'k'), {"x"}, std::string(111, 'k'), 0},
        {"seventh headword overflows", "key", seven, "key", 6},
        {"a headword that does not fit overflows with the rest", std::string(100, 'k'),
         {"short", std::string(20, 'l'), "s"}, std::string(100, 'k'), 1},
    };
    JDValueFile file;
    ASSERT_TRUE(file.Create(Base("pack"), 1, false));
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.what);
        JDRecord record(&file.CodeTable());
        record.SetKey(c.key.c_str());
        for (const std::string& headword : c.headwords)
            record.AddHeadword(headword.c_str());
        Bytes body;
        JDEncodeString("body", body);
        record.SetBody(body);
        ASSERT_TRUE(record.Append(file));
        // Append cuts the key in memory too, so the record matches what was stored.
        EXPECT_EQ(record.key, c.keyRead);

        JDRecord read;
        ASSERT_TRUE(read.Read(file, record.offset));
        EXPECT_EQ(read.key, c.keyRead);
        EXPECT_EQ(read.headwords, c.headwords);
        // Header, full area, and a bound of 100 on the body with its overflow pairs.
        EXPECT_LE(read.used, 16u + 112u + 100u);
        // Overflow pairs stay in front of the body for body readers.
        int32_t value = 0;
        std::string text;
        // Each overflowing headword is a code token followed by a string token. Reading also
        // collects them into the headword list, so they appear in both places.
        for (size_t i = c.fixedHeadwords; i < c.headwords.size(); ++i) {
            EXPECT_EQ(read.NextToken(value, text), JDTokenCode);
            EXPECT_EQ(value, JDCodeJIKEIGO);
            EXPECT_EQ(read.NextToken(value, text), JDTokenString);
            EXPECT_EQ(text, c.headwords[i]);
        }
        EXPECT_EQ(read.NextToken(value, text), JDTokenString);
        EXPECT_EQ(text, "body");
    }
}

TEST_F(JDValueFileTest, OffsetHalvingMakesCapacitiesEven)
{
    for (uint8_t kind : {0, 1}) {
        JDValueFile file;
        ASSERT_TRUE(file.Create(Base("halving" + std::to_string(kind)), kind, false));
        JDRecord record(&file.CodeTable());
        record.SetKey("ab");  // 16 + 3 = 19 bytes used
        ASSERT_TRUE(record.Append(file));
        EXPECT_EQ(record.used, 19u);
        // Halved offsets can only name even positions, so kind 0 rounds the capacity up from 19 to
        // 20. The used size stays exact, and the next record starts at the rounded end.
        EXPECT_EQ(record.capacity, kind == 0 ? 20u : 19u);
        uint64_t length = 0;
        ASSERT_TRUE(file.ValueLength(length));
        EXPECT_EQ(length, 32768u + record.capacity);
    }
}

TEST_F(JDValueFileTest, DeletedRecordKeepsItsBytes)
{
    WriteAll(Base("one") + ".jdc", OneRecordImage());
    {
        JDValueFile file;
        ASSERT_TRUE(file.Open(Base("one"), true));
        JDRecord record;
        ASSERT_TRUE(record.Read(file, 32768));
        ASSERT_TRUE(record.MarkDeleted(file));
        EXPECT_TRUE(file.Close());
    }
    Bytes expected = OneRecordImage();
    // Deleting clears only the area end at byte 4. 0 can't occur in a live record, where the value
    // is at least 16, and the capacity survives, so a walk can still step over the record.
    expected[33792 + 4] = 0;
    EXPECT_EQ(ReadAll(Base("one") + ".jdc"), expected);
    JDValueFile file;
    ASSERT_TRUE(file.Open(Base("one"), false));
    JDRecord record;
    ASSERT_TRUE(record.Read(file, 32768));
    EXPECT_TRUE(record.deleted);
    EXPECT_TRUE(record.key.empty());
    EXPECT_FALSE(record.IsWordEntry());
}

TEST_F(JDValueFileTest, RecordsThatDoNotFitAreRefusedBeforeWriting)
{
    WriteAll(Base("one") + ".jdc", OneRecordImage());
    JDValueFile file;
    ASSERT_TRUE(file.Open(Base("one"), true));
    JDRecord record;
    ASSERT_TRUE(record.Read(file, 32768));

    // Adds seven bytes with the terminator to a record that already fills its 23. A rewrite may
    // not grow it, because the next record would be overwritten.
    record.AddHeadword("longer");
    EXPECT_FALSE(record.Rewrite(file));
    EXPECT_EQ(record.capacity, 23u);
    EXPECT_FALSE(record.WriteAt(file, 32768, 23));

    JDRecord huge(&file.CodeTable());
    huge.SetKey("k");
    // 65536 body bytes exceed what the two-byte size fields can express, whatever room the file
    // has.
    huge.SetBody(Bytes(0x10000, 0xC0));
    EXPECT_FALSE(huge.Append(file));

    // A code-table record full of names keeps its capacity.
    for (int i = 0; i < 4000; ++i)
        file.CodeTable().GetLocalIndex(2000 + i);
    // The record has 32764 - 16 = 32748 bytes for names, about eight for each of the 4000, length
    // byte included.
    EXPECT_FALSE(file.SaveCodeTable());
    EXPECT_TRUE(file.Close());
    // The refusals must come before the first byte is written, and closing must not store the
    // oversized table either.
    EXPECT_EQ(ReadAll(Base("one") + ".jdc"), OneRecordImage());
}

TEST_F(JDValueFileTest, NewCodeNamesAreSavedIntoTheCodeTableRecord)
{
    {
        JDValueFile file;
        ASSERT_TRUE(file.Create(Base("codes"), 1, false));
        Bytes body;
        file.CodeTable().EncodeCode(JDCodeMETAWORD, body);
        // METAWORD is new to the table and takes index 5, the first free one. A body holding 0x45
        // can be understood later only if the file's own table names that index, hence the save.
        EXPECT_EQ(body, Bytes{0x45});
        EXPECT_TRUE(file.SaveCodeTable());
        EXPECT_TRUE(file.Close());
    }
    JDValueFile file;
    ASSERT_TRUE(file.Open(Base("codes"), false));
    EXPECT_EQ(file.CodeTable().GetCode(5), JDCodeMETAWORD);
}

TEST_F(JDValueFileTest, FailedWritesAreReported)
{
    WriteAll(Base("one") + ".jdc", OneRecordImage());
    JDValueFile file;
    // Opened for reading only, so each write below has to fail.
    ASSERT_TRUE(file.Open(Base("one"), false));
    EXPECT_FALSE(AppendOneRecord(file));
    JDRecord record;
    ASSERT_TRUE(record.Read(file, 32768));
    EXPECT_FALSE(record.MarkDeleted(file));
    // The flag in memory is set only once the write has succeeded.
    EXPECT_FALSE(record.deleted);
    file.Header().entryCount = 5;
    EXPECT_FALSE(file.WriteHeader());
}

TEST_F(JDValueFileTest, DamagedRecordLayoutsAreRefused)
{
    // Each case changes one byte of the valid image at a file offset. The limits are tight: 15 is
    // just before the area, 22 just past it, and 24 one more than the 23 bytes the record has.
    struct Case {
        const char* what;
        size_t at;
        uint8_t byte;
    };
    const size_t record = 33792;
    const Case cases[] = {
        {"capacity 0", record, 0}, // with byte 1 zero too
        {"used 0", record + 2, 0},
        {"used beyond capacity", record + 2, 24},
        {"used below the header", record + 2, 15},
        {"key end below the header", record + 4, 15},
        {"key end beyond used", record + 4, 24},
        {"headword position before the area", record + 10, 15},
        {"headword position past the area", record + 10, 22},
        {"key without its terminator", record + 18, 'x'},
        {"capacity beyond the file", record, 24},
    };
    for (const Case& c : cases) {
        Bytes image = OneRecordImage();
        image[c.at] = c.byte;
        if (c.at == record + 18) {
            // The headword's terminator has to go as well. With only the key's replaced, a search
            // for the end of the key would run on and stop at the headword's, still inside the
            // area.
            image[record + 21] = 'x';
            image[record + 4] = 22;
        }
        WriteAll(Base("bad") + ".jdc", image);
        JDValueFile file;
        // Opening must still work, since the header and code-table record are intact; only reading
        // the entry fails.
        ASSERT_TRUE(file.Open(Base("bad"), false)) << c.what;
        JDRecord read;
        EXPECT_FALSE(read.Read(file, 32768)) << c.what;
    }
}

TEST_F(JDValueFileTest, DamagedHeadersAreRefused)
{
    // Byte 9 is the second byte of the base, so clearing it turns 1024 into 0. Byte 97 is the top
    // byte of the code-table offset, so 1 there makes it 0x01000004, far beyond the end.
    struct Case {
        const char* what;
        size_t at;
        uint8_t byte;
    };
    const Case cases[] = {
        {"other magic", 0, 'X'},
        {"index magic", 2, 'I'},  // "TRIDX" passes the shared check but is no value file
        {"halving flag 2", 6, 2},
        {"base inside the header", 9, 0},
        {"code table beyond the file", 97, 1},
    };
    for (const Case& c : cases) {
        Bytes image = OneRecordImage();
        image[c.at] = c.byte;
        WriteAll(Base("bad") + ".jdc", image);
        JDValueFile file;
        EXPECT_FALSE(file.Open(Base("bad"), false)) << c.what;
    }
}

TEST_F(JDValueFileTest, TruncatedAndCorruptedCopiesAreSafe)
{
    const std::string base = Base("damaged");
    // The header fields, the code-table record's header and names, and the entry record.
    const std::vector<ByteRange> ranges = {{0, 110}, {1024, 1060}, {33792, 33815}};
    ForEachDamagedCopy(OneRecordImage(), ranges, [&](const Bytes& image) {
        WriteAll(base + ".jdc", image);
        JDValueFile file;
        const bool opened = file.Open(base, false);
        // 33792 is where the code-table record ends, 1024 + 4 + 32764. A shorter file can't hold
        // it, so Open must refuse; for other damage either outcome is allowed.
        if (image.size() < 33792) {
            EXPECT_FALSE(opened) << "the code-table record is cut off at " << image.size();
        }
        if (!opened)
            return;
        uint64_t length = 0;
        // A failed assertion leaves only this callback, not the test.
        ASSERT_TRUE(file.ValueLength(length));
        // The offset is 64 bits wide so that adding a capacity can't wrap. Read refuses a capacity
        // of 0, so the walk moves forward each time.
        for (uint64_t at = 4; at < length;) {
            JDRecord record;
            if (!record.Read(file, static_cast<uint32_t>(at)))
                break;
            EXPECT_LE(at + record.capacity, length);
            int32_t value = 0;
            std::string text;
            // Draining the body runs the decoder over the damaged bytes; the results don't matter,
            // only that it stops.
            while (record.NextToken(value, text) > JDTokenEnd) {
            }
            at += record.capacity;
        }
    });
}

// ---------------------------------------------------------------- headers and titles

TEST_F(JDValueFileTest, SharedHeaderCheckKnowsTheFourMagics)
{
    const std::string path = Base("header.bin");
    for (const char* magic : {"TRIDX", "PAIDX", "TRVAL", "JCVAL", "XXXXX"}) {
        // 84 bytes is the shortest accepted header, and 83 must fail even with a good magic.
        Bytes image(84, 0);
        std::memcpy(image.data(), magic, 6);
        WriteAll(path, image);
        uint8_t buffer[1024];
        EXPECT_EQ(JDReadHeaderOfFile(path, buffer), std::string(magic) == "XXXXX" ? -1 : 0) << magic;
        image.resize(83);
        WriteAll(path, image);
        EXPECT_EQ(JDReadHeaderOfFile(path, buffer), -1) << magic;
    }
}

TEST_F(JDValueFileTest, TitlesAreStoredInTheHeader)
{
    WriteAll(Base("titled") + ".jdc", OneRecordImage());
    ASSERT_EQ(JDSetTitleOfFile(Base("titled"), std::string(70, 't')), 0);
    char title[100];
    ASSERT_EQ(JDGetTitleOfFile(Base("titled"), sizeof title, title), 0);
    // The stored title is cut to 63 characters.
    EXPECT_EQ(std::string(title), std::string(63, 't'));
    // The buffer size includes the terminator, so 5 leaves room for four characters.
    ASSERT_EQ(JDGetTitleOfFile(Base("titled"), 5, title), 0);
    EXPECT_EQ(std::string(title), "tttt");
    EXPECT_EQ(JDGetTitleOfFile(Base("missing"), sizeof title, title), -1);
    EXPECT_EQ(JDSetTitleOfFile(Base("missing"), "x"), -1);
}

TEST_F(JDValueFileTest, JapaneseChineseMagicMarksTheCodeTable)
{
    {
        JDValueFile file;
        // The last argument selects the Japanese-Chinese magic. Close isn't called, so the header
        // must be on disk by the time the file object is destroyed.
        ASSERT_TRUE(file.Create(Base("jc"), 2, true));
    }
    EXPECT_EQ(ReadAll(Base("jc") + ".jdc")[0], 'J');
    JDValueFile file;
    ASSERT_TRUE(file.Open(Base("jc"), false));
    EXPECT_TRUE(file.CodeTable().IsJapaneseChinese());
}

// ---------------------------------------------------------------- records in memory

TEST(JDRecord, PredicatesOfPlaceholdersAndInternalEntries)
{
    FakeCodeRegistry registry;
    JDCodeTable table;
    table.Reset(false);
    // A lone "/DUMMY/" headword marks a placeholder, but a second headword makes it a word again.
    // A class code of 0 stands for no class, and the METAWORD and LOCT classes are internal
    // whatever the key.
    struct Case {
        const char* key;
        std::vector<std::string> headwords;
        int32_t classCode;
        bool wordEntry;
    };
    const Case cases[] = {
        {"word", {}, 4, true},
        {"", {}, 0, false},
        {"__CODE__", {}, 0, false},
        {"_x", {}, 0, true},
        {"word", {"/DUMMY/"}, 0, false},
        {"word", {"//"}, 0, true},
        {"word", {"/DUMMY/", "other"}, 0, true},
        {"word", {}, JDCodeMETAWORD, false},
        {"word", {}, JDCodeLOCT, false},
    };
    for (const Case& c : cases) {
        JDRecord record(&table);
        record.SetKey(c.key);
        for (const std::string& headword : c.headwords)
            record.AddHeadword(headword.c_str());
        // classIndex holds a local index, not the code: 4 becomes 1, while METAWORD and LOCT are
        // added as 5 and 6. Few enough entries exist here to fit in a byte.
        record.classIndex = static_cast<uint8_t>(table.GetLocalIndex(c.classCode));
        EXPECT_EQ(record.IsWordEntry(), c.wordEntry) << c.key << " " << c.classCode;
    }
}

TEST(JDRecord, HeadwordMatchAndCopy)
{
    JDRecord record;
    record.SetKey("key");
    record.AddHeadword("alt", 3);
    // The key counts as a headword as well, and the match is on the full length, so the prefix
    // "ke" fails.
    EXPECT_TRUE(record.HasHeadword("key", 3));
    EXPECT_TRUE(record.HasHeadword("alt", 3));
    EXPECT_FALSE(record.HasHeadword("ke", 2));
    const auto copy = record.Copy();
    // Changing the original after the copy shows that the two share no list.
    record.AddHeadword("more");
    EXPECT_EQ(copy->headwords.size(), 1u);
}

TEST(JDRecord, RecodeMovesCodesToAnotherTable)
{
    FakeCodeRegistry registry;
    JDCodeTable from;
    from.Reset(false);
    // Left without a Reset, so it has no built-in fields and the first code moved into it gets
    // index 1.
    JDCodeTable to;
    JDRecord record(&from);
    Bytes body;
    from.EncodeCode(87, body);
    JDEncodeString("s", body);
    JDEncodeInt(300, body);
    record.SetBody(body);
    ASSERT_TRUE(record.Recode(&to));
    EXPECT_EQ(record.codeTable, &to);
    // Only the code token changes: 87 was index 4 (0x44) and becomes index 1 (0x41). The string
    // and the integer are carried over; 300 is 44 + 4 * 64, hence 0x2C and 0xC4.
    EXPECT_EQ(record.body, (Bytes{0x41, 0x81, 's', 0x2C, 0xC4}));
    EXPECT_EQ(to.GetCode(1), 87);

    // The string announces three characters but has one. Recoding must then fail and leave the
    // record on its old table, because its body is still written in that table's indexes.
    record.SetBody(Bytes{0x83, 'a'});
    EXPECT_FALSE(record.Recode(&from));
    EXPECT_EQ(record.codeTable, &to);
}

// ---------------------------------------------------------------- queries

TEST(JDQuery, HitsAreHandedOutOnceAfterEachRestart)
{
    // Without a key there is nothing to search for, so no restart is pending.
    JDQuery empty;
    EXPECT_FALSE(empty.TakeRestart());

    JDQuery query("key", JDQuery::kRemoveBlanks);
    // Taking the restart clears it, so one key starts one search.
    EXPECT_TRUE(query.TakeRestart());
    EXPECT_FALSE(query.TakeRestart());
    query.AddHit(std::make_unique<JDRecord>(), 3);
    query.AddHit(std::make_unique<JDRecord>(), 5);
    EXPECT_NE(query.PopHit(), nullptr);
    // Hits leave in the order they were added, and the value belongs to the hit popped last.
    EXPECT_EQ(query.LastHitValue(), 3);
    EXPECT_NE(query.PopHit(), nullptr);
    EXPECT_EQ(query.LastHitValue(), 5);
    EXPECT_EQ(query.PopHit(), nullptr);

    query.AddHit(std::make_unique<JDRecord>(), 9);
    // A new key drops the hits still waiting, which belong to the old one, and asks for a restart.
    // -1 keeps the current options.
    query.SetKey("other", -1);
    EXPECT_EQ(query.Options(), JDQuery::kRemoveBlanks);
    EXPECT_TRUE(query.TakeRestart());
    EXPECT_EQ(query.PendingHits(), 0u);
}

} // namespace
