/*
 * Checks a reader that splits comma-separated text into fields, one record per call, from a pair
 * of stream iterators. ReadAll() walks through a whole text, taking over the position the record
 * reports after each read and skipping the rest of the line after an error. A record can also be
 * left open inside quotes and finished by a later Read() on another stream, with the fields kept
 * in the object between the calls.
 */
#include "modules/data/CdataCsvRecord.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Fields = std::vector<std::string>;

struct Read {
    bool ok;
    bool complete;
    Fields fields;
};

std::vector<Read> ReadAll(const std::string& text)
{
    std::istringstream in(text);
    CdataCsvRecord record;
    CdataCsvRecord::Iterator position(in), end;
    std::vector<Read> reads;
    // The limit of 20 ends the loop even if a read should fail to move the position on.
    while (position != end && reads.size() < 20) {
        const bool ok = record.Read(position, end);
        position = record.GetPosition();
        reads.push_back({ok, record.IsComplete(), record.GetFields()});
        if (!ok) {
            // Fields gathered before the error must not run into the next record. The loop below
            // then uses up the line feed too, so that reading resumes at the start of a line.
            record.ClearFields();
            while (position != end && *position++ != '\n') {
            }
        }
    }
    return reads;
}

TEST(CdataCsvRecord, RecordsOfATable)
{
    struct Case {
        const char* input;
        Fields first;
    } cases[] = {
        {"  a b ,c\n", {"a b", "c"}},
        {"\"x, \"\"y\"\"\nz \",w\n", {"x, \"y\"\nz ", "w"}},
        {"one,\n", {"one", ""}},
        {"\n\n a,b\n", {"a", "b"}},
        {"a,b", {"a", "b"}},
        {"\"q\" , r\r\n", {"q", "r"}},
        {",\n", {"", ""}},
    };
    for (const Case& c : cases) {
        const auto reads = ReadAll(c.input);
        ASSERT_FALSE(reads.empty()) << c.input;
        EXPECT_TRUE(reads[0].ok) << c.input;
        EXPECT_TRUE(reads[0].complete) << c.input;
        EXPECT_EQ(reads[0].fields, c.first) << c.input;
    }
}

TEST(CdataCsvRecord, SyntaxErrors)
{
    // The two errors are a quote in the middle of an unquoted field and text after a closing
    // quote.
    for (const char* input : {"ab\"c,d\n", "\"a\"x,b\n"}) {
        const auto reads = ReadAll(std::string(input) + "e,f\n");
        ASSERT_EQ(reads.size(), 2u) << input;
        EXPECT_FALSE(reads[0].ok) << input;
        EXPECT_TRUE(reads[1].ok) << input;
        EXPECT_EQ(reads[1].fields, (Fields{"e", "f"})) << "reading goes on after the rest of the line";
    }
}

TEST(CdataCsvRecord, QuotedFieldContinuesAcrossReads)
{
    CdataCsvRecord record;
    std::istringstream part1("a,\"b, c");
    // Input that ends inside quotes is no error: Read() returns true and IsComplete() tells that
    // the field is still open. The next read appends to that field, so the record must not be
    // cleared in between.
    ASSERT_TRUE(record.Read(CdataCsvRecord::Iterator(part1), {}));
    EXPECT_FALSE(record.IsComplete());
    EXPECT_EQ(record.GetFields(), (Fields{"a", "b, c"}));
    std::istringstream part2(" d\",e\n");
    ASSERT_TRUE(record.Read(CdataCsvRecord::Iterator(part2), {}));
    EXPECT_TRUE(record.IsComplete());
    EXPECT_EQ(record.GetFields(), (Fields{"a", "b, c d", "e"}));
    EXPECT_EQ(record.GetCount(), 6);
}

}  // namespace
