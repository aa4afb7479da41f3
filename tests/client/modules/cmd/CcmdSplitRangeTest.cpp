#include "modules/cmd/CcmdTrsState.h"

#include "Sjis.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The two parts of a split as texts, or "-" when the text is not cut.
std::string parts(const std::string& text, bool english)
{
    uint16_t r[4] = {};
    if (!CcmdTrsState::FindSplitRange(text.c_str(), english, r))
        return "-";
    return text.substr(r[0], r[1] - r[0] + 1) + "|" + text.substr(r[2], r[3] - r[2] + 1);
}

}  // namespace

TEST(CcmdSplitRange, English)
{
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"When the rain stops, we will walk to the station.", "When the rain stops|we will walk to the station"},
        // The last comma in the middle half wins.
        {"First part here, second part, third one is here too.", "First part here, second part|third one is here too"},
        // No comma in the middle half: a space.
        {"The quick brown fox jumps over the lazy dog.", "The quick brown fox|jumps over the lazy dog"},
        {"  Leading blanks, and trailing ones.  ", "Leading blanks|and trailing ones"},
        {"Oneword", "-"},
        {"...", "-"},
        {"", "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parts(c.text, true), c.expected) << c.text;
}

TEST(CcmdSplitRange, Japanese)
{
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {Sjis("今日は雨が降っているので、明日の予定を変更します。"), Sjis("今日は雨が降っているので|明日の予定を変更します")},
        {Sjis("会議は終わった。そして皆が帰宅した。"), Sjis("会議は終わった|そして皆が帰宅した")},
        // No punctuation: the last hiragana followed by a kanji in the window.
        {Sjis("私は東京の大学で日本語を勉強する"), Sjis("私は東京の大学で日本語を|勉強する")},
        {Sjis("　全角空白で始まり、ここで切れる文章です。"), Sjis("全角空白で始まり|ここで切れる文章です")},
        {Sjis("カタカナ"), "-"},
        {Sjis("。。"), "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parts(c.text, false), c.expected) << c.expected;
}
