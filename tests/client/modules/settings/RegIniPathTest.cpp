/*
 * Checks the text rules for registry-style and Windows-style paths, then the lookup that leads
 * from a ProgID through its CLSID to a server program. The path tests need no set-up, while the
 * lookup test writes its own keys in HKEY_CLASSES_ROOT.
 */
#include "modules/settings/RegIniPath.h"

#include "SettingsTestHome.h"
#include "modules/settings/RegistryAccessor.h"

namespace {

using namespace kelmora;

TEST(RegIniPath, CombinePathStopsAtTheFirstEmptyPart)
{
    // An empty first part is skipped, so "", "a", "b" gives a\b, but a later empty part ends the
    // path and "X" after it is dropped. A backslash already at the end is not doubled.
    struct Case {
        std::string a, b, c, d, e, expected;
    } cases[] = {
        {"Software", "Kelmora", "P", "", "", "Software\\Kelmora\\P"},
        {"Software\\", "Kelmora", "", "", "", "Software\\Kelmora"},
        {"Software", "", "X", "", "", "Software"},
        {"", "a", "b", "", "", "a\\b"},
        {"a", "b", "c", "d", "e", "a\\b\\c\\d\\e"},
        {"", "", "", "", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CombinePath(c.a, c.b, c.c, c.d, c.e), c.expected) << c.a << "|" << c.b << "|" << c.c;
    EXPECT_EQ(AppendBackslash(""), "");
    EXPECT_EQ(AppendBackslash("a"), "a\\");
    EXPECT_EQ(AppendBackslash("a\\"), "a\\");
}

TEST(RegIniPath, GetParentPathWalksUpToTheRoot)
{
    struct Case {
        std::string path;
        int levels;
        std::string expected;
    } cases[] = {
        {"C:\\a\\b\\c.txt", 1, "C:\\a\\b"}, {"C:\\a\\b\\c.txt", 2, "C:\\a"}, {"C:\\a", 1, "C:\\"},
        {"C:\\a", 5, "C:\\"}, {"C:\\", 1, "C:\\"}, {"abc\\", 1, "abc"}, {"abc", 1, "abc"},
        {"\\a\\b", 1, "\\a"}, {"\\a\\b", 3, "\\"}, {"\\", 1, "\\"}, {"", 1, ""}, {"a\\b\\", 0, "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetParentPath(c.path, c.levels), c.expected) << c.path << " " << c.levels;
}

class RegIniPathRegistry : public SettingsTestHome {};

TEST_F(RegIniPathRegistry, ServerPathOfAProgIdIsUnquotedAndAbsolute)
{
    EXPECT_EQ(GetServerPathOfProgId("Brennic.App.4"), "");
    RegistryAccessorHKCR("Brennic.App.4", "CLSID").SetString("", "{1234}");
    EXPECT_EQ(GetClsidOfProgId("Brennic.App.4"), "{1234}");
    RegistryAccessorHKCR("CLSID\\{1234}", "InprocServer32").SetString("", "\"/opt/brennic/bin/brennic\"");
    EXPECT_EQ(GetServerPathOfProgId("Brennic.App.4"), "/opt/brennic/bin/brennic");
    // With both keys present LocalServer32 wins over InprocServer32, and the dot-dot is resolved:
    // /opt/other/../brennic/run becomes /opt/brennic/run.
    RegistryAccessorHKCR("CLSID\\{1234}", "LocalServer32").SetString("", "/opt/other/../brennic/run");
    EXPECT_EQ(GetServerPathOfProgId("Brennic.App.4"), "/opt/brennic/run");
    EXPECT_EQ(GetAppPath("brennic"), "");
}

TEST(RegIniPath, ProgramFilesLieBesideTheProgram)
{
    EXPECT_FALSE(GetModuleFolder().empty());
    // An empty folder argument stands for the module's own folder.
    EXPECT_EQ(GetProgramFilePath("x.ini", ""), GetModuleFolder() + "/x.ini");
    EXPECT_EQ(GetProgramFilePath("x.ini", "/opt/p/bin/"), "/opt/p/bin/x.ini");
}

}  // namespace
