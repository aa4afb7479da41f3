// The tag filter pass over a file and the tag phrases found in a sentence.
#include "modules/markup/CSpExtTagTbl.h"
#include "modules/markup/CTagPhrase.h"

#include "TestFolder.h"
#include "WholeFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The table entry FONT removes both the lower-case start tag with its attributes and the
// upper-case end tag, so matching ignores case and attributes and covers end tags too.
TEST(CTagFilter, FilterFileDropsListedTagsAndKeepsTheirText)
{
    TestFolder folder("tagfilter");
    const std::string in = (folder.Path() / "in.html").string();
    const std::string out = (folder.Path() / "out.html").string();
    const std::string table = (folder.Path() / "remove.tbl").string();
    WriteWholeFile(in, "<p>Say <font color=\"red\" size=2>hello</FONT> <b>now</b>.</p>");
    WriteWholeFile(table, "<FONT>\n");
    // One filter serves all the calls, so the first table must not linger: with the unreadable
    // table the font tags have to stay.
    CTagFilter filter;
    EXPECT_EQ(filter.FilterFile(out.c_str(), table.c_str(), in.c_str(), 0), 0);
    EXPECT_EQ(ReadWholeFile(out), "<p>Say hello <b>now</b>.</p>");

    // A table that cannot be read is empty: the file is copied as it is.
    EXPECT_EQ(filter.FilterFile(out.c_str(), (folder.Path() / "none.tbl").c_str(), in.c_str(), 0), 0);
    EXPECT_EQ(ReadWholeFile(out), ReadWholeFile(in));

    // A missing path opens nothing: the output is not even made.
    const std::string untouched = (folder.Path() / "untouched.html").string();
    EXPECT_EQ(filter.FilterFile(untouched.c_str(), nullptr, in.c_str(), 0), -1);
    EXPECT_EQ(filter.FilterFile(untouched.c_str(), table.c_str(), "", 0), -1);
    EXPECT_FALSE(std::filesystem::exists(untouched));
    EXPECT_EQ(filter.FilterFile(out.c_str(), table.c_str(), (folder.Path() / "gone.html").c_str(), 0), -1);
}

TEST(CTagTokenizer, TokensOfTaggedText)
{
    struct Dtok
    {
        int code;
        std::string text;
        bool operator==(const Dtok&) const = default;
    };
    // A complete tag is one token, attributes included. An empty pair of angle brackets is no tag
    // and splits into a text token and a closing bracket.
    const std::string text = "<b class=x>Hi</b> a/b\r\n<>< c";
    CTagTokenizer tokens(text);
    std::vector<Dtok> got;
    int32_t pos, len, namePos, nameLen;
    // Next answers the token's code and puts its place in pos and len. The pieces joined give the
    // whole input again, so no byte is skipped.
    for (int code; (code = tokens.Next(pos, len, namePos, nameLen)) != CTagTokenizer::kEnd;)
        got.push_back({code, text.substr(static_cast<size_t>(pos), static_cast<size_t>(len))});
    EXPECT_EQ(got, (std::vector<Dtok>{{7, "<b class=x>"}, {6, "Hi"}, {8, "</b>"}, {1, " "}, {6, "a"}, {9, "/"},
                                      {6, "b"}, {2, "\r\n"}, {6, "<"}, {5, ">"}, {6, "<"}, {1, " "}, {6, "c"}}));
}

TEST(BuildTagPhrases, NestedListedTagsCloseInnermostFirst)
{
    TestFolder folder("tagphrase");
    const std::string path = (folder.Path() / "trans.tbl").string();
    WriteWholeFile(path, "<B></B>\n<I></I>\n<BR>\n");
    CSpExtTagTbl table;
    table.Load(path.c_str());
    struct Dspan
    {
        int32_t start, contentLen, end;
        bool operator==(const Dspan&) const = default;
    };
    // Content length and end become -1 when bHasEnd is false.
    auto phrases = [&](const std::string& text) {
        CSpVector<CTagPhrase> out;
        BuildTagPhrases(text, &table, nullptr, out);
        std::vector<Dspan> spans;
        for (int32_t i = 0; i < out.GetCount(); ++i)
            spans.push_back({out[i].start.nPos, out[i].bHasEnd ? out[i].content.nLen : -1,
                             out[i].bHasEnd ? out[i].end.nPos : -1});
        return spans;
    };
    // Phrases come out as they close: the lone br at 8, then i with content 7 to 12 (length 6),
    // then b with content 3 to 17 (length 15).
    EXPECT_EQ(phrases("<b>x<i>y<br>z</I>w</B>"), (std::vector<Dspan>{{8, -1, -1}, {4, 6, 13}, {0, 15, 18}}));
    // An end tag closes the nearest open tag of its name: the inner B ends at 8, the outer at 13.
    EXPECT_EQ(phrases("<B>x<B>y</B>z</B>"), (std::vector<Dspan>{{4, 1, 8}, {0, 10, 13}}));
    // A start tag never closed and an end tag never opened are tags alone; unlisted tags are text.
    EXPECT_EQ(phrases("<b>x</i><u>y</u>"), (std::vector<Dspan>{{4, -1, -1}, {0, -1, -1}}));
    EXPECT_TRUE(phrases("a < b > c").empty());
}
