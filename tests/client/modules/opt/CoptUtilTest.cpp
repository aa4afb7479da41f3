/*
 * Exercises the CoptUtil helpers that read and fill dialog controls, name keys, take file names
 * apart and format dates. The control helpers run against a FakeDialog, whose map decides which
 * control ids exist, and a scoped recorder collects the messages they would show. The remaining
 * helpers are checked by their return values or output strings. One test replaces the process-wide
 * ICU time zone and has to put it back.
 */
#include <gtest/gtest.h>

#include <unicode/timezone.h>

#include <map>

#include "OptFakeItems.h"
#include "modules/opt/CoptUtil.h"
#include "notifex/CmsgRecordingDisplay.h"

namespace {

TEST(CoptUtilTest, CheckNumberRefusesWhatIsNotAnIntInTheRange)
{
    struct Case {
        std::string text;
        bool passes;
        int value;
        std::string message;
    };
    // The range is 1 to 100 and the value starts as 7, so a 7 after a refusal means that nothing
    // was written. A minus sign counts as a malformed number, not as one out of range. 99999999999
    // does not fit a 32-bit int and must still get the range message instead of wrapping round.
    // Empty input passes and keeps the old value.
    const Case cases[] = {
        {"12a", false, 7, "指定された入力値は不正です。半角数字で入力してください。"},
        {"-5", false, 7, "指定された入力値は不正です。半角数字で入力してください。"},
        {"0", false, 7, "指定された入力値は有効範囲外です。1 - 100 までの数字を入力してください。"},
        {"101", false, 7, "指定された入力値は有効範囲外です。1 - 100 までの数字を入力してください。"},
        {"99999999999", false, 7, "指定された入力値は有効範囲外です。1 - 100 までの数字を入力してください。"},
        {"", true, 7, ""},
        {"100", true, 100, ""},
        {"007", true, 7, ""},
    };
    for (const Case& c : cases) {
        // A recorder for each case keeps the count of shown messages from carrying over into the
        // next.
        CmsgScopedRecorder messages;
        FakeDialog dialog;
        dialog.items[10].text = c.text;
        int value = 7;
        EXPECT_EQ(CoptUtil::CheckNumber(&dialog, 10, 1, 100, value, true), c.passes) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        if (c.message.empty()) {
            EXPECT_TRUE(messages->Shown().empty()) << c.text;
        } else {
            ASSERT_EQ(messages->Shown().size(), 1u) << c.text;
            EXPECT_EQ(messages->Shown()[0].text, c.message);
            EXPECT_TRUE(dialog.items[10].focused && dialog.items[10].selectedAll) << c.text;
        }
    }
}

TEST(CoptUtilTest, CheckTextLengthCountsShiftJisBytes)
{
    CmsgScopedRecorder messages;
    FakeDialog dialog;
    dialog.items[1].text = "あいうえおかきくけこさ";  // eleven full-width characters, 22 bytes
    EXPECT_FALSE(CoptUtil::CheckTextLength(&dialog, 1, 20, true));
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].text, "入力された文字数が制限値を超えました。20 文字以内で入力してください。");
    // Ten full-width characters are 20 Shift-JIS bytes, exactly the limit, and pass. In UTF-8 they
    // are 30 bytes, so the length of the std::string cannot be what is compared.
    dialog.items[1].text = "あいうえおかきくけこ";
    EXPECT_TRUE(CoptUtil::CheckTextLength(&dialog, 1, 20, true));
    dialog.items[1].text = "abcdefghijklmnopqrstu";
    EXPECT_FALSE(CoptUtil::CheckTextLength(&dialog, 1, 20, false));
    EXPECT_EQ(messages->Shown().size(), 1u) << "no message without the show flag";
    EXPECT_FALSE(CoptUtil::CheckTextLength(&dialog, 99, 20, true)) << "no such control";
    EXPECT_FALSE(CoptUtil::CheckTextLength(nullptr, 1, 20, true));
}

TEST(CoptUtilTest, RadiosAndCombos)
{
    FakeDialog dialog;
    // Indexing the map is enough to create the control; an id never indexed is reported as
    // missing.
    for (int id = 20; id < 23; ++id)
        dialog.items[id];
    EXPECT_EQ(CoptUtil::GetCheckedRadio(&dialog, 20, 3), 0) << "none checked reads as the first";
    CoptUtil::SetRadio(&dialog, 20, 3, 2);
    EXPECT_EQ(CoptUtil::GetCheckedRadio(&dialog, 20, 3), 2);
    CoptUtil::SetRadio(&dialog, 20, 3, 3);
    EXPECT_EQ(CoptUtil::GetCheckedRadio(&dialog, 20, 3), 2) << "an index past the group changes nothing";
    // The null entry ends the table. A count of -1 reads up to it, 9 stops there with three
    // strings, and 2 takes just "a" and "b".
    const char* table[] = {"a", "b", "c", nullptr};
    CoptUtil::FillComboTable(&dialog, 30, table, -1);
    EXPECT_EQ(dialog.items.count(30), 0u) << "no such control: nothing happens";
    dialog.items[30];
    CoptUtil::FillComboTable(&dialog, 30, table, -1);
    EXPECT_EQ(dialog.items[30].strings.size(), 3u);
    CoptUtil::FillComboTable(&dialog, 30, table, 9);
    EXPECT_EQ(dialog.items[30].strings.size(), 3u) << "never past the table's end";
    CoptUtil::FillComboTable(&dialog, 30, table, 2);
    EXPECT_EQ(dialog.items[30].strings.size(), 2u);
    EXPECT_TRUE(CoptUtil::SelectComboString(&dialog, 30, "b"));
    EXPECT_EQ(CoptUtil::GetComboText(&dialog, 30), "b");
    // The match is case-sensitive, and a failed one clears the earlier selection. GetComboSel
    // gives 0 for that as well as for the first row, so the empty text below is what tells them
    // apart: row 0 would read "a".
    EXPECT_FALSE(CoptUtil::SelectComboString(&dialog, 30, "B"));
    EXPECT_EQ(CoptUtil::GetComboSel(&dialog, 30), 0) << "no selection reads as 0";
    EXPECT_EQ(CoptUtil::GetComboText(&dialog, 30), "");
    CoptUtil::FillComboNumbers(&dialog, 30, {5, 10});
    EXPECT_EQ(dialog.items[30].strings, (std::vector<std::string>{"5", "10"}));
}

TEST(CoptUtilTest, KeyNames)
{
    EXPECT_EQ(CoptUtil::FormatKeyName(83, 8 | 4 | 1, false), "Ctrl+Shift+S");
    // With the last argument true the modifiers stand alone and key 83 is left out.
    EXPECT_EQ(CoptUtil::FormatKeyName(83, 8 | 16, true), "Ctrl+Alt");
    // The code is a character here, not a virtual key: 'a' is 97, which lies between the codes 96
    // and 105 that GetVirtualKeyName calls Num 0 and Num 9.
    EXPECT_EQ(CoptUtil::FormatKeyName('a', 0, false), "a");
    // The pairs probe the ends of the runs, such as F1 at 112 and F24 at 112 + 23 = 135. A code
    // without a name gives an empty string.
    const std::pair<uint32_t, const char*> names[] = {
        {1, "Left Button"}, {2, "Right Button"}, {8, "Back Space"}, {13, "Enter"}, {27, "Esc"}, {33, "Page Up"},
        {34, "Page Down"}, {47, "Help"}, {48, "0"}, {90, "Z"}, {91, "Left Windows"}, {93, "Application"},
        {96, "Num 0"}, {105, "Num 9"}, {111, "Num /"}, {112, "F1"}, {135, "F24"}, {163, "Right Ctrl"},
        {229, "Process"}, {253, "Pa1"}, {254, "Oem Clear"}, {186, ""}, {10, ""}, {0, ""}};
    for (const auto& [code, name] : names)
        EXPECT_EQ(CoptUtil::GetVirtualKeyName(code), name) << code;
}

TEST(CoptUtilTest, FileNamesAndText)
{
    EXPECT_EQ(CoptUtil::ReplaceExt("/a/b.udc", ".jdc"), "/a/b.jdc");
    EXPECT_EQ(CoptUtil::ReplaceExt("/a/b.udc", ""), "/a/b");
    // The dot in the folder name must not be taken for the start of the extension.
    EXPECT_EQ(CoptUtil::GetFileExt("/a/b.c/d.ini"), ".ini");
    std::string folder;
    std::string name;
    CoptUtil::SplitPath("/a/b/c.ini", folder, name);
    EXPECT_EQ(folder, "/a/b/");
    EXPECT_EQ(name, "c.ini");
    EXPECT_EQ(CoptUtil::ResolveIn("/work/x", "option.ini"), "/work/x/option.ini");
    EXPECT_EQ(CoptUtil::ResolveIn("/work/x", "/abs/o.ini"), "/abs/o.ini");
    // The literal is split because a hex escape would otherwise take the following c as another
    // hex digit. The length 6 counts a, tab, b, 7F, c and 01.
    EXPECT_EQ(CoptUtil::RemoveControlChars(std::string("a\tb\x7F" "c\x01", 6)), "abc");
}

TEST(CoptUtilTest, FormatDateTimeInAJapaneseLocale)
{
    std::unique_ptr<icu::TimeZone> saved(icu::TimeZone::createDefault());
    // adoptDefault takes ownership of the zone passed in, so the saved one is released to it below
    // rather than freed twice. The old zone is back before the check, whatever its outcome.
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC"));
    const std::string text = CoptUtil::FormatDateTime(1781443445, "ja_JP");  // 2026-06-14 13:24:05 UTC
    icu::TimeZone::adoptDefault(saved.release());
    EXPECT_EQ(text, "2026年6月14日 13:24:05");
}

}  // namespace
