/*
 * Checks the elapsed time text and the opening of files through an outside opener program. The
 * opener is replaced by touch, by a path that does not exist or by a small script, so the tests
 * see what was started and with which arguments. A recorder catches the messages that would
 * otherwise be shown to the user.
 */
#include "modules/app/CappServices.h"

#include "TestFolder.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

TEST(CappServices, ElapsedTimeText)
{
    EXPECT_EQ(CappServices::FormatElapsedTime(0), "0 日00時間00分00秒経過");
    // 90061 is 86400 + 3600 + 60 + 1, one of every unit; 86399 is the last second before the day
    // count rises.
    EXPECT_EQ(CappServices::FormatElapsedTime(90061), "1 日01時間01分01秒経過");
    EXPECT_EQ(CappServices::FormatElapsedTime(86399), "0 日23時間59分59秒経過");
}

TEST(CappServices, FilesOpenThroughTheOpenerWithTheirNameAsOneArgument)
{
    TestFolder folder("open");
    CmsgScopedRecorder recorder;
    // A path well past 256 bytes, with characters a command line would act on.
    const auto deep = folder.Path() / std::string(150, 'x') / std::string(150, 'y');
    // The length is split over two folders because common file systems limit a single name to 255
    // bytes.
    std::filesystem::create_directories(deep);
    const auto name = deep / "long name & #? $(z).txt";
    CappServices::SetOpenerProgram("touch");  // stands in for the desktop's opener
    EXPECT_TRUE(CappServices::OpenInNotepad(name.string()));
    // The opener runs as its own process, so its file may appear after the call returns; the wait
    // ends after about 2 seconds.
    for (int i = 0; i < 100 && !std::filesystem::exists(name); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(std::filesystem::exists(name));

    CappServices::SetOpenerProgram("/nonexistent/opener");
    EXPECT_FALSE(CappServices::OpenWithAssociatedApp(name.string()));
    ASSERT_EQ(recorder->Shown().size(), 1u);
    EXPECT_NE(recorder->Shown()[0].text.find("関連付けされたアプリケーションで開くことが出来ません"), std::string::npos);
    CappServices::SetOpenerProgram({});
}

TEST(CappServices, TheUsersGuideOpensFromTheInstallationOrSaysItCouldNot)
{
    TestFolder folder("guide");
    CmsgScopedRecorder recorder;
    const auto install = folder.Path() / "my install's \"folder\"";
    std::filesystem::create_directories(install / "help");
    const auto opener = folder.Path() / "opener.sh";
    const auto seen = folder.Path() / "seen.txt";
    // The script writes the argument count and the first argument to a temporary file and then
    // renames it, so the wait below cannot find a half-written one. A path split at its blank
    // would give a count above 1.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" > '" << seen.string() << ".tmp' && mv '"
                          << seen.string() << ".tmp' '" << seen.string() << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    CappServices::SetOpenerProgram(opener.string());

    // No guide installed: the message, nothing started.
    EXPECT_FALSE(CappServices::OpenUsersGuide(install.string()));
    ASSERT_EQ(recorder->Shown().size(), 1u);
    EXPECT_EQ(recorder->Shown()[0].text, "ユーザーズ・ガイドを開けませんでした。");

    std::ofstream(install / "help" / "UsersGuide.pdf") << "%PDF-1.4";
    EXPECT_TRUE(CappServices::OpenUsersGuide(install.string()));
    for (int i = 0; i < 100 && !std::filesystem::exists(seen); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(seen);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "1|" + (install / "help" / "UsersGuide.pdf").string()) << "the path is one argument";
    EXPECT_EQ(recorder->Shown().size(), 1u);
    // The opener is set through a static call and would otherwise stay in force for later tests.
    CappServices::SetOpenerProgram({});
}
