/*
 * Writes DefaultSettings.ini variants and checks how MyDefaultSettings derives the registry root
 * from them and where it looks for the file. The root is built only when both values are present
 * and not empty; otherwise it is empty.
 */
#include "modules/settings/MyDefaultSettings.h"

#include "SettingsTestHome.h"

namespace {

using namespace kelmora;

class MyDefaultSettingsTest : public SettingsTestHome {};

TEST_F(MyDefaultSettingsTest, RegistryRootNeedsBothCompanyAndProduct)
{
    struct Case {
        const char* file;
        const char* expected;
    } cases[] = {
        {"[RegistryKey]\nCompany=Kelmora\nProduct=Mirel-TolmeckV4\n", "Software\\Kelmora\\Mirel-TolmeckV4"},
        {"[RegistryKey]\nCompany=Kelmora\nProduct=\n", ""},
        {"[RegistryKey]\nProduct=Mirel-TolmeckV4\n", ""},
        {"[Product]\nSupportPage=x\n", ""},
    };
    for (const Case& c : cases) {
        writeFile(m_root / "bin" / "DefaultSettings.ini", c.file);
        // Made after the file is written, so each case reads its own contents.
        MyDefaultSettings settings((m_root / "bin").string());
        EXPECT_EQ(settings.GetRegistryRoot(), c.expected) << c.file;
    }
    MyDefaultSettings absent((m_root / "nowhere").string());
    EXPECT_EQ(absent.GetRegistryRoot(), "");
    EXPECT_EQ(absent.GetRegistryKeyValue("Company", "Kelmora"), "Kelmora");
}

TEST_F(MyDefaultSettingsTest, PathIsBesideTheFolderWithoutDoubledSeparators)
{
    EXPECT_EQ(GetDefaultSettingsPath("/opt/p/bin/"), "/opt/p/bin/DefaultSettings.ini");
    EXPECT_EQ(GetDefaultSettingsPath("/opt/p/bin"), "/opt/p/bin/DefaultSettings.ini");
    MyDefaultSettings settings("/opt/p/bin");
    settings.SetSection("FRAME");
    // Moving to another folder also clears the current section, so FRAME does not carry over to
    // the new file.
    settings.SetFolder("/opt/q/bin");
    EXPECT_EQ(settings.GetFileName(), "/opt/q/bin/DefaultSettings.ini");
    EXPECT_EQ(settings.GetSection(), "");
    // The shared instance starts with no folder given.
    EXPECT_EQ(MyDefaultSettings::GetInstance().GetFileName(), GetDefaultSettingsPath(""));
}

}  // namespace
