#include "process/Cprocess.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(Cprocess, ArgumentsReachTheProgramAsTheyAreWithoutAShell)
{
    TestFolder folder("process");
    // Characters a shell would act on stay part of the one name.
    const auto name = folder.Path() / "a b; touch injected $(x) &.txt";
    std::string error;
    ASSERT_GT(process::SpawnDetached({"touch", name.string()}, &error), 0) << error;
    for (int i = 0; i < 100 && !std::filesystem::exists(name); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(std::filesystem::exists(name));
    EXPECT_FALSE(std::filesystem::exists("injected"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(Cprocess, AMissingProgramIsAnErrorNotAStart)
{
    std::string error;
    EXPECT_EQ(process::SpawnDetached({"/nonexistent/brennic-helper"}, &error), -1);
    EXPECT_NE(error.find("cannot start"), std::string::npos);
    EXPECT_EQ(process::SpawnDetached({}, &error), -1);
}
