/*
 * Checks the translation of Windows date pictures into ICU patterns, and the text formatted from
 * them for fixed instants. Zone and locale are passed in, so the machine's settings do not matter.
 */
#include "modules/print/CprintDateFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintDateFormat, WindowsPicturesBecomeIcuPatterns)
{
    // Quoted text passes through unchanged. Q is no picture letter but means the quarter in ICU,
    // so it must come out quoted.
    struct Case {
        const char* picture;
        const char* pattern;
    } cases[] = {
        {"yyyy/MM/dd", "yyyy/MM/dd"},
        {"ggyy'年'M'月'd'日'", "Gyy'年'M'月'd'日'"},
        {"tth'時'm'分'", "ah'時'm'分'"},
        {"dddd, MMMM d", "EEEE, MMMM d"},
        {"HH:mm:ss tt", "HH:mm:ss a"},
        {"'it''s' yy", "'it''s' yy"},
        {"d Q", "d 'Q'"},
    };
    for (const Case& c : cases) EXPECT_EQ(CprintDateFormat::ToIcuPattern(c.picture), c.pattern) << c.picture;
}

TEST(PrintDateFormat, EraYearsAndDayPeriods)
{
    using namespace std::chrono;
    // 2019-05-01 15:05 UTC
    const system_clock::time_point when{seconds(1556723100)};
    const std::string era = CprintDateFormat::Format("ggyy'年'M'月'd'日'", when, "ja_JP", true, "UTC");
    EXPECT_NE(era.find("令和"), std::string::npos) << era;
    // The first year of an era may be written 01 or 元, so both are accepted.
    EXPECT_TRUE(era.find("01年5月1日") != std::string::npos || era.find("元年5月1日") != std::string::npos) << era;
    // The day before is still the old era.
    const std::string before = CprintDateFormat::Format("gg", when - hours(24), "ja_JP", true, "UTC");
    EXPECT_NE(before.find("平成"), std::string::npos) << before;
    EXPECT_EQ(CprintDateFormat::Format("tth'時'm'分'", when, "ja_JP", false, "UTC"), "午後3時5分");
    EXPECT_EQ(CprintDateFormat::Format("yyyy/MM/dd", when, "en_US", false, "UTC"), "2019/05/01");
}

}  // namespace
