#include "xml/XmlProgramText.h"

#include <gtest/gtest.h>

using namespace xml;

TEST(XmlProgramText, CharactersWithoutShiftJisFormTravelAsReferences)
{
    const struct {
        const char* utf8;
        const char* shiftJis;
    } rows[] = {
        {"abc", "abc"},
        {"日本語", "\x93\xFA\x96\x7B\x8C\xEA"},
        {"①髙", "\x87\x40\xFB\xFC"},
        {"𠮷野", "&#134071;\x96\xEC"},
        {"a😀b", "a&#128512;b"},
        {"", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.utf8);
        EXPECT_EQ(ToProgramText(row.utf8), row.shiftJis);
        EXPECT_EQ(FromProgramText(row.shiftJis), row.utf8);
    }
}

TEST(XmlProgramText, OnlyReferencesShiftJisCannotCarryAreDecoded)
{
    // A reference to a character Shift-JIS holds, or a broken one, is text the user wrote.
    EXPECT_EQ(FromProgramText("&#65; &#x41; &#26085;"), "&#65; &#x41; &#26085;");
    EXPECT_EQ(FromProgramText("&#x1F600; &#128512 &#; &#xD800; &#99999999;"), "😀 &#128512 &#; &#xD800; &#99999999;");
    // A trail byte that looks like "&" is no reference start.
    EXPECT_EQ(FromProgramText("\x93\xFA&#134071;"), "日𠮷");
}
