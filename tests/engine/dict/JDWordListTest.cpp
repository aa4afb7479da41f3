/*
 * Checks word lists made of fixed-size records, from the single record up to dictionary look-ups.
 * ListImage turns records into bytes, WriteAll puts them into a temporary folder, and the tests
 * read them back record by record, as a loaded list, or through a JDFile opened on the path
 * without its .jk ending. The base fixture installs the code registry; the derived one then writes
 * a four-record list and opens it. Look-ups go through Hits, which drains one query into tuples
 * that can be compared.
 */
#include "dict/JDWordList.h"

#include "dict/JDFile.h"
#include "codes/JDCodeSchemaRegistry.h"
#include "entry/JDEntry.h"
#include "text/SJISConvert.h"

#include "DictTestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// Headwords are Shift-JIS byte escapes; translations are written in code page 949 by the test.

namespace {

std::string Korean(const std::wstring& text)
{
    std::string out;
    EXPECT_TRUE(WideToMultiByte(text, 949, out));
    return out;
}

Bytes ListImage(const std::vector<JDFixedRecord>& records)
{
    Bytes bytes;
    for (const JDFixedRecord& r : records)
        JDWriteFixedRecord(r, bytes);
    return bytes;
}

size_t Loaded(const std::string& path)
{
    const auto list = JDLoadFixedRecordFile(path);
    return list ? list->Entries().size() : 0;
}

class JDWordListTest : public ::testing::Test {
protected:
    void SetUp() override { InitCodeRegistry(); }
    DictTempDir dir;
};

TEST_F(JDWordListTest, RecordsReadBackAsWritten)
{
    // Fifteen double-byte characters fill the 30-byte headword field exactly, leaving no room for
    // a terminator. Some trail bytes are ASCII letters and one is a backslash; they must come back
    // unchanged.
    const JDFixedRecord full{"\x88\xEA\x93\xF1\x8EO\x8El\x8C\xDC\x98Z\x8E\xB5\x94\xAA\x8B\xE3\x8F\\\x88\xEA\x93\xF1\x8EO\x8El\x8C\xDC", Korean(L"\uCC45"), "abcd", std::string(40, 'x')};
    // Over-long texts are cut when written: 40 bytes of h come back as 30, and abcdef as abcd.
    const JDFixedRecord longer{std::string(40, 'h'), "t", "abcdef", ""};
    WriteAll(dir.File("l.jk"), ListImage({full, longer}));
    std::FILE* f = std::fopen(dir.File("l.jk").c_str(), "rb");
    ASSERT_TRUE(f);
    JDFixedRecord r;
    ASSERT_EQ(JDReadFixedRecord(r, f), kJDFixedRecordRead);
    EXPECT_EQ(r.headword, full.headword) << "30 bytes without terminator";
    EXPECT_EQ(r.translation, full.translation);
    EXPECT_EQ(r.field3, "abcd");
    EXPECT_EQ(r.field4, full.field4);
    ASSERT_EQ(JDReadFixedRecord(r, f), kJDFixedRecordRead);
    EXPECT_EQ(r.headword, std::string(30, 'h')) << "cut to its field";
    EXPECT_EQ(r.field3, "abcd");
    EXPECT_EQ(JDReadFixedRecord(r, f), kJDFixedRecordEnd);
    std::fclose(f);
}

TEST_F(JDWordListTest, DamagedFilesLoadTheRecordsBeforeTheDamage)
{
    const Bytes image = ListImage({{"\x96{", "a", "", ""}, {"\x8E\x86", "b", "", ""}, {"\x92I", "c", "", ""}});
    const std::string path = dir.File("l.jk");
    // Whole records alone count: a cut 5 bytes into the third record gives 2, without losing the
    // two before it.
    for (size_t cut = 0; cut <= image.size(); ++cut) {
        WriteAll(path, Bytes(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(cut)));
        EXPECT_EQ(Loaded(path), cut / JDFixedRecord::kSize) << cut;
    }
    // These offsets hold the separators that frame the texts: the headword lies at 1 to 30, the
    // translation at 32 to 61, field3 at 63 to 66, and field4 from 68 on. The damage is in the
    // second record, so the first still loads.
    for (size_t separator : {0, 31, 62, 67}) {
        Bytes damaged = image;
        damaged[JDFixedRecord::kSize + separator] = 'x';
        WriteAll(path, damaged);
        EXPECT_EQ(Loaded(path), 1u) << separator;
        std::FILE* f = std::fopen(path.c_str(), "rb");
        JDFixedRecord r;
        ASSERT_EQ(JDReadFixedRecord(r, f), kJDFixedRecordRead);
        EXPECT_EQ(JDReadFixedRecord(r, f), kJDFixedRecordDamaged);
        std::fclose(f);
    }
    WriteAll(path, Bytes(image.begin(), image.begin() + 50));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    JDFixedRecord r;
    EXPECT_EQ(JDReadFixedRecord(r, f), kJDFixedRecordShort);
    std::fclose(f);
    EXPECT_EQ(JDLoadFixedRecordFile(dir.File("missing.jk")), nullptr);
}

class JDWordListFileTest : public JDWordListTest {
protected:
    void SetUp() override
    {
        JDWordListTest::SetUp();
        base = dir.File("words");
        // A longer headword stands between the two records of one headword, so look-ups must
        // gather hits that are not adjacent and still give them in file order.
        WriteAll(base + ".jk", ListImage({{"\x96{", Korean(L"\uCC45"), "", ""},
                                          {"\x96{\x92I", Korean(L"\uCC45\uC7A5"), "", ""},
                                          {"\x96{", "book", "", ""},
                                          {"\x8E\x86", "paper", "", ""}}));
        ASSERT_TRUE(file.Open(base, "r", 0, false, 0)) << file.ErrorCode();
    }

    // (translation, matched length, loose) of every hit.
    std::vector<std::tuple<std::wstring, int32_t, bool>> Hits(const std::string& text, bool prefix)
    {
        // The query keeps the place of the search: each call with it gives the next hit, and null
        // ends the loop. A new search needs a new query.
        JDQuery query(text, 0);
        std::vector<std::tuple<std::wstring, int32_t, bool>> hits;
        while (auto record = prefix ? file.FindPrefixes(query) : file.FindExact(query)) {
            JDEntry entry;
            EXPECT_TRUE(entry.ReadRecord(*record, JDOrigin{}));
            std::wstring word;
            const JDTrans* trans = entry.patterns.at(0).GetTrans(0);
            SJISXToWide(trans->elems.at(0).word->text, word);
            hits.emplace_back(word, query.LastHitValue(), record->looseMatch);
        }
        return hits;
    }

    std::string base;
    JDFile file;
};

TEST_F(JDWordListFileTest, OpensAsAReadOnlyWordListWhereNoCompiledDictionaryIs)
{
    EXPECT_EQ(file.IndexKind(), JDFile::kWordList);
    EXPECT_TRUE(file.IsReadOnly());
    EXPECT_EQ(file.Kind(), 1);
    JDRecord record(&file.CodeTable());
    record.SetKey("x");
    EXPECT_FALSE(file.AddRecord(record));
    EXPECT_TRUE(file.Close());

    JDFile none;
    EXPECT_FALSE(none.Open(dir.File("absent"), "r", 0, false, 0));
    EXPECT_EQ(none.ErrorCode(), -2000);
}

TEST_F(JDWordListFileTest, ExactLookUpsFindEveryRecordInFileOrder)
{
    using Hit = std::tuple<std::wstring, int32_t, bool>;
    EXPECT_EQ(Hits("\x96{", false), (std::vector<Hit>{{L"\uCC45", 2, false}, {L"book", 2, false}}));
    // The length counts bytes of the query, not of the 4-byte headword: 2 + 1 + 2 = 5 with a plain
    // blank, 2 + 2 + 2 = 6 with the full-width one. Skipping a blank marks the hit as loose.
    EXPECT_EQ(Hits("\x96{ \x92I", false), (std::vector<Hit>{{L"\uCC45\uC7A5", 5, true}})) << "blank skipped, length kept";
    EXPECT_EQ(Hits("\x96{\x81@\x92I", false), (std::vector<Hit>{{L"\uCC45\uC7A5", 6, true}})) << "full-width blank";
    EXPECT_TRUE(Hits(" \x96{", false).empty()) << "a leading blank finds nothing";
    EXPECT_TRUE(Hits("\x92I", false).empty());
}

TEST_F(JDWordListFileTest, PrefixLookUpsFindEveryLeadingHeadword)
{
    using Hit = std::tuple<std::wstring, int32_t, bool>;
    // Hits run from short to long: both 2-byte headwords in file order, then the 4-byte one.
    EXPECT_EQ(Hits("\x96{\x92I\x82\xC5\x82\xB7", true),
              (std::vector<Hit>{{L"\uCC45", 2, false}, {L"book", 2, false}, {L"\uCC45\uC7A5", 4, false}}));
    EXPECT_EQ(Hits("\x8E\x86", true), (std::vector<Hit>{{L"paper", 2, false}}));
}

// Records whose texts are random bytes load, and every look-up of them compiles or skips them without
// a fault.
TEST_F(JDWordListTest, RandomRecordTextsAreLookedUpSafely)
{
    std::mt19937 random(1212);
    Bytes image = ListImage({{"\x96{", "book", "", ""}, {"\x96{\x92I", Korean(L"\uCC45"), "", ""}, {"\x8E\x86", "paper", "", ""}});
    const std::string base = dir.File("noise");
    for (int round = 0; round < 200; ++round) {
        Bytes damaged = image;
        for (int i = 0; i < 12; ++i) {
            const size_t at = random() % damaged.size();
            // Separators are left intact, since a changed one would end the list early and Entries
            // would no longer hold 3. A draw that lands on one is skipped.
            if (at % JDFixedRecord::kSize != 0 && at % JDFixedRecord::kSize != 31 && at % JDFixedRecord::kSize != 62 &&
                at % JDFixedRecord::kSize != 67)
                damaged[at] = static_cast<uint8_t>(random() % 256);
        }
        WriteAll(base + ".jk", damaged);
        JDFile file;
        ASSERT_TRUE(file.Open(base, "r", 0, false, 0));
        const auto list = JDLoadFixedRecordFile(base + ".jk");
        ASSERT_TRUE(list);
        EXPECT_EQ(list->Entries().size(), 3u);
        for (const auto& [headword, position] : list->Entries()) {
            // The four added bytes make the headword a strict prefix of the query. Hits are not
            // inspected; the loops just have to come to an end.
            JDQuery longer(headword + "\x82\xC5\x82\xB7", 0);
            while (file.FindPrefixes(longer)) {
            }
            JDQuery same(headword, 0);
            while (file.FindExact(same)) {
            }
        }
        EXPECT_TRUE(file.Close());
    }
}

}  // namespace
