/*
 * Checks the rename rules without a window, by running a table of typed names through
 * CoptDictRename.Check on one set of three dictionary entries. Each row compares the result, the
 * trimmed text and the stored name, which changes only when the result is Accepted. Rows with a
 * notify answer also record the names the callback receives.
 */
#include "modules/opt/CoptDictParam.h"
#include "modules/opt/CoptDictRename.h"

#include <gtest/gtest.h>

namespace {

TEST(CoptDictRename, OkDecidesOnTrimmedNamesDuplicatesAndTheModelsAnswer)
{
    CoptDictData part;
    CoptDictParam* self = part.AddEntry(3, "Contract", "/d/contract", true, 0, 11, false);
    part.AddEntry(3, "医学用語", "/d/med", true, 0, 12, false);
    part.AddEntry(2, "User", "/d/user", true, 0, 13, false);
    // Trimming covers the tab and the full-width space as well as the ASCII blank, so the first
    // row ends up empty. The entry's own name is no duplicate of itself.
    const struct {
        const char* name;
        const char* text;
        bool duplicateCheck;
        // From 0 up, the number is what the callback returns: 0 leads to Accepted, 5 to Refused.
        int notifyAnswer;  // -1: no notify function
        CoptDictRename::Result result;
        const char* trimmed;
    } rows[] = {
        {"blanks only", " \t　 ", true, -1, CoptDictRename::Result::Empty, ""},
        {"the entry's own name", " Contract ", true, -1, CoptDictRename::Result::Accepted, "Contract"},
        {"another entry's name in another case", "user", true, -1, CoptDictRename::Result::Duplicate, "user"},
        {"another entry's Japanese name", "　医学用語", true, -1, CoptDictRename::Result::Duplicate, "医学用語"},
        {"a duplicate without the check", "USER", false, -1, CoptDictRename::Result::Accepted, "USER"},
        {"the model refuses", "法務", true, 5, CoptDictRename::Result::Refused, "法務"},
        {"the model renames", "法務", true, 0, CoptDictRename::Result::Accepted, "法務"},
    };
    for (const auto& row : rows) {
        // A new object for each row, because an accepted name replaces the stored "Contract" that
        // later rows expect to start from.
        CoptDictRename rename;
        rename.SetDictName("Contract");
        rename.SetDictParam(self);
        rename.SetDictData(&part);
        rename.SetCheckDuplicate(row.duplicateCheck);
        std::vector<std::string> notified;
        if (row.notifyAnswer >= 0)
            rename.SetNotify([&](CoptDictParam* entry, const std::string& name) {
                EXPECT_EQ(entry, self);
                notified.push_back(name);
                return row.notifyAnswer;
            });
        std::string trimmed;
        EXPECT_EQ(rename.Check(row.text, trimmed), row.result) << row.name;
        EXPECT_EQ(trimmed, row.trimmed) << row.name;
        const bool accepted = row.result == CoptDictRename::Result::Accepted;
        EXPECT_EQ(rename.GetDictName(), accepted ? std::string(row.trimmed) : std::string("Contract")) << row.name;
        // The callback must run exactly once, with the trimmed name and not the typed one.
        if (row.notifyAnswer >= 0 && row.result != CoptDictRename::Result::Duplicate) {
            EXPECT_EQ(notified, std::vector<std::string>{row.trimmed}) << row.name;
        }
    }
    EXPECT_STREQ(CoptDictRename::MessageOf(CoptDictRename::Result::Empty), "辞書名を入力してください。");
    EXPECT_STREQ(CoptDictRename::MessageOf(CoptDictRename::Result::Duplicate),
                 "すでに同じ名称の辞書があります。別の名称を入力してください。");
    // A refusal has no text of its own here, so callers must be ready for a null pointer.
    EXPECT_EQ(CoptDictRename::MessageOf(CoptDictRename::Result::Refused), nullptr);
}

}  // namespace
