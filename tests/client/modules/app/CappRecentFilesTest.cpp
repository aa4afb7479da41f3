/*
 * Checks that the recent files list keeps eight entries, newest first, and comes back from disk in
 * a new object. XDG_CONFIG_HOME points into a test folder meanwhile, so the user's real list is
 * not touched.
 */
#include "modules/app/CappRecentFiles.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(CappRecentFiles, EightNewestFirstSurviveARestart)
{
    TestFolder config("recent");
    ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    {
        CappRecentFiles recent("Kelmora", "Mirel-TolmeckV4");
        recent.Load();
        EXPECT_TRUE(recent.Files().empty());
        // Ten adds leave 10 down to 3; adding 5 again then gives 5, 10, 9, 8, 7, 6, 4, 3.
        for (int i = 1; i <= 10; ++i)
            recent.Add("/docs/" + std::to_string(i) + ".edh");
        recent.Add("/docs/5.edh");  // moves to the front, no duplicate
        ASSERT_TRUE(recent.Save());
    }
    CappRecentFiles again("Kelmora", "Mirel-TolmeckV4");
    again.Load();
    EXPECT_EQ(again.Files(), (std::vector<std::string>{"/docs/5.edh", "/docs/10.edh", "/docs/9.edh", "/docs/8.edh",
                                  "/docs/7.edh", "/docs/6.edh", "/docs/4.edh", "/docs/3.edh"}));
    again.Remove("/docs/10.edh");
    again.Save();
    CappRecentFiles third("Kelmora", "Mirel-TolmeckV4");
    third.Load();
    EXPECT_EQ(third.Files().size(), 7u) << "a shorter list leaves no old entry behind";
    ::unsetenv("XDG_CONFIG_HOME");
}
