#include "notifex/CmsgFormat.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct FormatCase {
    const char* format;
    std::vector<CmsgArg> args;
    const char* expected;
};

TEST(CmsgFormat, FormatsLikePrintfAndNeverReadsPastItsArguments)
{
    const FormatCase cases[] = {
        {"%d 文を読み込みました。", {42}, "42 文を読み込みました。"},
        {"%s作成エラー", {std::string("/tmp/x")}, "/tmp/x作成エラー"},
        {"%5.2f|%-4d|%04d", {3.14159, 7, 12}, " 3.14|7   |0012"},
        {"100%%", {}, "100%"},
        {"%x %X %o %u", {255, 255, 8, 3u}, "ff FF 10 3"},
        {"%c%c", {65, 66}, "AB"},
        {"%I64d/%ld/%lld/%hd", {1, 2, 3, 4}, "1/2/3/4"},
        {"%*d|%.*s", {4, 7, 2, "abc"}, "   7|ab"},
        // A text where a number is expected prints the text; a number where a text is expected prints it.
        {"%d-%s", {"x", 5}, "x-5"},
        // Conversions without arguments print nothing.
        {"a=%s b=%d c=%s", {"1"}, "a=1 b= c="},
        // Not a conversion: copied as it stands.
        {"50%! %", {}, "50%! %"},
        {"%ld", {-3000000000LL}, "-3000000000"},
        {"%u", {-1}, "18446744073709551615"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(CmsgFormat(c.format, c.args), c.expected) << c.format;
}

TEST(CmsgFormat, HugeWidthsAreBoundedAndLongTextsAreWhole)
{
    std::string longText(5000, 'x');
    EXPECT_EQ(CmsgFormatWith("%s!", longText), longText + "!");
    EXPECT_EQ(CmsgFormatWith("%*d", 1000000, 1).size(), 4096u);
}

}  // namespace
