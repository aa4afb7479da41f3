/*
 * Checks what a registration leaves on disk and how it words a command line. With the data home
 * pointed into a temporary folder, one CautoRegistration writes its files, the test reads them
 * back through the paths the object itself reports, and then has them removed again. The quoting
 * of a program path is tested apart, as a plain function of its text.
 */
#include "automation/CautoRegistration.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace automation;

namespace {
std::string readAll(const std::string& path)
{
    // A file that cannot be opened reads as empty text, so a missing file shows up as a failed
    // comparison.
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(CautoRegistration, WritesAndRemovesTheServiceFilesAndFileTypes)
{
    TestFolder folder("autoreg");
    const std::string home = (folder.Path() / "data").string();
    // Set before the object is made, so that its paths fall inside the test folder and not in the
    // data folder of whoever runs the tests.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    CautoRegistration reg("/opt/Brennic 4/bin/brennic", "brennic");
    const std::vector<std::string> names{"Brennic.App._4", "Brennic.DocEJ._4"};
    std::string error;
    ASSERT_TRUE(reg.RegisterServices(names, &error)) << error;
    ASSERT_TRUE(reg.RegisterFileTypes("Brennic",
                                      {{"application/x-brennic-edh", "EJ 翻訳ファイル", "*.edh"},
                                       {"application/x-brennic-jdh", "JE 翻訳ファイル", "*.jdh"}},
                                      &error))
        << error;
    EXPECT_EQ(reg.ServiceFileOf("Brennic.App._4"), home + "/dbus-1/services/Brennic.App._4.service");
    EXPECT_EQ(readAll(reg.ServiceFileOf("Brennic.App._4")),
              "[D-BUS Service]\nName=Brennic.App._4\nExec=\"/opt/Brennic 4/bin/brennic\" /Automation\n");
    const std::string desktop = readAll(reg.DesktopFile());
    EXPECT_NE(desktop.find("MimeType=application/x-brennic-edh;application/x-brennic-jdh;"), std::string::npos);
    EXPECT_NE(readAll(reg.MimeFile()).find("<glob pattern=\"*.jdh\"/>"), std::string::npos);

    ASSERT_TRUE(reg.Unregister(names, &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(reg.ServiceFileOf("Brennic.DocEJ._4")));
    EXPECT_FALSE(std::filesystem::exists(reg.DesktopFile()));
    EXPECT_FALSE(std::filesystem::exists(reg.MimeFile()));
    // Removing what is not there is no failure.
    EXPECT_TRUE(reg.Unregister(names));
    unsetenv("XDG_DATA_HOME");
}

TEST(CautoRegistration, ExecWordsAreQuotedWhereTheyNeedIt)
{
    EXPECT_EQ(CautoRegistration::QuoteExec("/usr/bin/brennic"), "/usr/bin/brennic");
    // The blank calls for the quotes; inside them the dollar sign, quote, backquote and backslash
    // each get a backslash in front.
    EXPECT_EQ(CautoRegistration::QuoteExec("/a b/$x\"`\\"), "\"/a b/\\$x\\\"\\`\\\\\"");
    // There is no blank here: the percent sign alone brings the quotes, and it is doubled rather
    // than given a backslash.
    EXPECT_EQ(CautoRegistration::QuoteExec("/100%/b"), "\"/100%%/b\"");
}
