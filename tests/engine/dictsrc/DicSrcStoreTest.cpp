/*
 * Checks the replace-mode setting and which paths may receive a user dictionary. The paths lie in
 * one temporary folder, and files are read again after a call to show what was made or left alone.
 */
#include "dictsrc/DicSrcStore.h"

#include "dict/JDFile.h"

#include "TestFolder.h"
#include "WholeFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

TEST(DicSrcStore, ReplaceModeAnswersThePreviousOne)
{
    EXPECT_EQ(dicsrc_set_replace_mode(1), 0);
    EXPECT_EQ(dicsrc_replace_mode(), 1);
    EXPECT_EQ(dicsrc_set_replace_mode(0), 1);
}

TEST(DicSrcStore, PreparesOnlyUserDictionariesAndFreePaths)
{
    TestFolder folder("dicsrc-store");
    const std::string user = (folder.Path() / "user").string();
    EXPECT_EQ(dicsrc_prepare_dictionary(user, false), 0);
    EXPECT_EQ(JDFile::GetKindOfFile(user), 1);
    // The dictionary exists by now, so a false flag answers -2, while the next call succeeds with
    // true.
    EXPECT_EQ(dicsrc_prepare_dictionary(user + ".jdc", false), -2);
    EXPECT_EQ(dicsrc_prepare_dictionary(user, true), 0);
    EXPECT_EQ(JDFile::GetKindOfFile(user), 1);

    // A file that is not a dictionary is never replaced.
    const std::string text = (folder.Path() / "notes").string();
    {
        // The scope closes the stream, so the text is on disk before the call looks for it.
        std::ofstream out(text + ".jdc", std::ios::binary);
        out << "my notes";
    }
    EXPECT_EQ(dicsrc_prepare_dictionary(text, true), -1);
    EXPECT_EQ(ReadWholeFile(text + ".jdc"), "my notes");

    const std::string other = (folder.Path() / "other").string();
    {
        JDFile file;
        ASSERT_TRUE(file.Open(other, "w", 2, true, 0));
    }
    ASSERT_EQ(JDFile::GetKindOfFile(other), 2);
    EXPECT_EQ(dicsrc_prepare_dictionary(other, true), -1);
    EXPECT_EQ(JDFile::GetKindOfFile(other), 2);

    EXPECT_EQ(dicsrc_prepare_dictionary((folder.Path() / "missing" / "user").string(), false), -1);
}

}  // namespace
