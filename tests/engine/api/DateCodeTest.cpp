#include "base/DateCode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DateCode, HoursSince1990InBase23Letters)
{
    struct Case {
        int year, month, day, hour;
        const char* code;
    };
    const Case cases[] = {
        {1990, 1, 1, 0, "AAAA"},
        {90, 1, 1, 1, "AAAB"},       // two-digit years count from 1900
        {2019, 4, 1, 12, "YMSR"},    // the build date of the version text
        {2020, 12, 31, 23, "ZUEJ"},  // the largest value
        {1989, 1, 1, 1, "AAAB"},     // years out of range count as 1990
        {2021, 1, 1, 1, "AAAB"},
        {1990, 13, 1, 1, "AAAB"},    // month 13 counts as January
        {1990, 1, 1, 24, "AAAA"},    // hour 24 counts as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour);
        EXPECT_EQ(std::string(MakeDateCode(c.year, c.month, c.day, c.hour)), c.code);
    }
}

}  // namespace
