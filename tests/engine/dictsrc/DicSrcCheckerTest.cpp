/*
 * Checks the exact log text, the counters and the error exit of the message writer used while a
 * source is read. The fixture hands the checker pointers to its line number, line and read
 * position, so a test changes the values directly and the next message shows them. Log calls
 * return -1 and let the caller go on, while the failing calls throw ErrorExit.
 */
#include "dictsrc/DicSrcChecker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

class DicSrcCheckerTest : public ::testing::Test {
protected:
    void SetUp() override { checker.Init(&log, "dict.txt", &lineNumber, &line, &position); }

    std::ostringstream log;
    DicSrcChecker checker;
    int lineNumber = 12;
    // The byte 7F marks a quote inside the line and is logged as a plain quote sign. The literal
    // is split after the first one because a hex escape would swallow the b of book.
    std::string line = "*\x96{ = \x7F" "book\x7F";
    std::size_t position = 4;
};

TEST_F(DicSrcCheckerTest, MessagesNameTheLineAndPointAtThePosition)
{
    // The pointer line is indented by the position in bytes. Position 4 is the equals sign, since
    // the two-byte character counts as two.
    EXPECT_EQ(checker.LogMessage(7, true), -1);
    EXPECT_EQ(log.str(), std::string("dict.txt:12 ") + DicSrcChecker::MessageText(7) +
                             "\n|*\x96{ = \"book\"\n|    <---\n");
    EXPECT_EQ(checker.LogMessage(22, false), -1);
    EXPECT_EQ(checker.Errors(), 1);
    EXPECT_EQ(checker.Warnings(), 1);
    EXPECT_TRUE(checker.Flagged());
}

TEST_F(DicSrcCheckerTest, FailuresLeaveThroughTheErrorExit)
{
    EXPECT_THROW(checker.FailMessage(0), DicSrcChecker::ErrorExit);
    EXPECT_THROW(checker.FailFormat("%s: %d", "code", 5), DicSrcChecker::ErrorExit);
    EXPECT_NE(log.str().find("dict.txt:12 code: 5\n"), std::string::npos);
    log.str("");
    try {
        // Takes its own line number and text instead of the fixture's, and prints no pointer. It
        // throws like the others and counts as an error, which makes three in this test.
        checker.WarnFormat(9, "*first line", "entry %d", 3);
        FAIL() << "no exit";
    } catch (const DicSrcChecker::ErrorExit& exit) {
        EXPECT_EQ(exit.value, 2);
    }
    EXPECT_EQ(log.str(), "dict.txt:9 entry 3\n|*first line\n");
    EXPECT_EQ(checker.Errors(), 3);
}

TEST_F(DicSrcCheckerTest, EmptyLinesAndUnsetPositionsWriteLess)
{
    // The checker reads the line through its pointer, so clearing it here needs no new Init. An
    // empty line is left out of the message.
    line.clear();
    checker.LogMessage(0, true);
    checker.LogText("fixed");
    EXPECT_EQ(log.str(), std::string("dict.txt:12 ") + DicSrcChecker::MessageText(0) + "\ndict.txt:12 fixed\n");

    // A word-list import has no read position: the line, no pointer.
    log.str("");
    line = "word\tlist";
    checker.Init(&log, "list.txt", &lineNumber, &line, nullptr);
    checker.LogMessage(14, true);
    EXPECT_EQ(log.str(), std::string("list.txt:12 ") + DicSrcChecker::MessageText(14) + "\n|word\tlist\n");
    log.str("");
    // Without a read position a failing message leaves out the source line too, unlike the logged
    // one above.
    EXPECT_THROW(checker.FailMessage(1), DicSrcChecker::ErrorExit);
    EXPECT_EQ(log.str(), std::string("list.txt:12 ") + DicSrcChecker::MessageText(1) + "\n");

    DicSrcChecker quiet;
    quiet.Init(nullptr, "x", &lineNumber, &line, &position);
    quiet.LogMessage(0, false);
    EXPECT_EQ(quiet.Warnings(), 1) << "a null log only counts";
}

TEST(DicSrcLogHeader, StampAndFileName)
{
    // The stamp is in local time and the expected 22:13 is UTC, so the zone has to be set before
    // the header is written.
    setenv("TZ", "UTC", 1);
    tzset();
    std::ostringstream log;
    dicsrc_log_header(&log, "C:\\dicts\\user.txt", 1700000000);
    EXPECT_EQ(log.str(), "---- 23/11/14 22:13 ---- user.txt -----------\n\n");
    log.str("");
    dicsrc_log_header(&log, "user.txt", 1700000000);
    EXPECT_EQ(log.str(), "---- 23/11/14 22:13 ---- user.txt -----------\n\n");
    log.str("");
    dicsrc_log_header(&log, "/home/me/words.txt", 1700000000);
    EXPECT_EQ(log.str(), "---- 23/11/14 22:13 ---- words.txt -----------\n\n");
    // A null log is accepted, and a number without a message gives an empty string, not null.
    dicsrc_log_header(nullptr, "x");
    EXPECT_STREQ(DicSrcChecker::MessageText(27), "");
}

}  // namespace
