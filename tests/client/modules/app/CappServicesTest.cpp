#include "modules/app/CappServices.h"

#include "TestFolder.h"
#include "notifex/CmsgRecordingDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using CappServices::DecodeUrlText;
using CappServices::EncodeUrlKeyword;

TEST(CappServices, ShiftJisKeywordIsEscapedByteForByteOrConvertedFirst)
{
    const std::string sjis = "\x93\xfa\x96\x7b\x8c\xea";  // 日本語 in Shift-JIS
    EXPECT_EQ(EncodeUrlKeyword(sjis, 932), "%93%FA%96%7B%8C%EA");
    EXPECT_EQ(EncodeUrlKeyword(sjis, 65001), "%E6%97%A5%E6%9C%AC%E8%AA%9E");
    EXPECT_EQ(EncodeUrlKeyword("", 932), "");
}

TEST(CappServices, OtherKeywordsCannotChangeTheUrlAroundThem)
{
    EXPECT_EQ(EncodeUrlKeyword("translation", 65001), "translation");
    EXPECT_EQ(EncodeUrlKeyword("a&b=c#d?e f+g", 65001), "a%26b%3Dc%23d%3Fe%20f%2Bg");
}

TEST(CappServices, DecodingEscapesPlusSignsAndBrokenEscapes)
{
    struct Case {
        const char* text;
        const char* decoded;
    } cases[] = {
        {"%2B", "+"},
        {"a+b", "a b"},
        {"%e6%97%a5", "\xe6\x97\xa5"},
        {"x%zzy", "xzy"},  // "%" and the "z" after it go; the text goes on
        {"end%", "end"},
        {"end%4", "end"},
        {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeUrlText(c.text), c.decoded) << c.text;
}

TEST(CappServices, ElapsedTimeText)
{
    EXPECT_EQ(CappServices::FormatElapsedTime(0), "0 日00時間00分00秒経過");
    EXPECT_EQ(CappServices::FormatElapsedTime(90061), "1 日01時間01分01秒経過");
    EXPECT_EQ(CappServices::FormatElapsedTime(86399), "0 日23時間59分59秒経過");
}

TEST(CappServices, FilesOpenThroughTheOpenerWithTheirNameAsOneArgument)
{
    TestFolder folder("open");
    CmsgScopedRecorder recorder;
    // A path well past 256 bytes, with characters a command line would act on.
    const auto deep = folder.Path() / std::string(150, 'x') / std::string(150, 'y');
    std::filesystem::create_directories(deep);
    const auto name = deep / "long name & #? $(z).txt";
    CappServices::SetOpenerProgram("touch");  // stands in for the desktop's opener
    EXPECT_TRUE(CappServices::OpenInNotepad(name.string()));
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
    CappServices::SetOpenerProgram({});
}
