/*
 * Fills a registry key with values of many types and sizes and checks which of them
 * RegistryAccessor will read, write and delete. An accessor joins a root, a key and a section into
 * one full path; calls without a section use that path, and calls with one join it to the key
 * instead. Results are checked partly through the accessor and partly through the registry
 * functions beneath it, so that the stored bytes are compared as well.
 */
#include "modules/settings/RegistryAccessor.h"

#include "SettingsTestHome.h"

namespace {

using namespace kelmora;

class RegistryAccessorTest : public SettingsTestHome {
protected:
    void SetUp() override
    {
        SettingsTestHome::SetUp();
        const std::string s = "Software\\Kelmora\\P\\SYSTEM";
        registry::SetValue(registry::HKEY_CURRENT_USER, s, "Dword", registry::MakeDword(42));
        registry::SetValue(registry::HKEY_CURRENT_USER, s, "Negative", registry::MakeDword(0xFFFFFFFFu));
        registry::SetValue(registry::HKEY_CURRENT_USER, s, "Text", registry::MakeString("訳文"));
        registry::SetValue(registry::HKEY_CURRENT_USER, s, "Expand", registry::MakeString("%UserDir%", registry::REG_EXPAND_SZ));
        // The explicit length keeps the zero bytes inside the text, which would otherwise end it
        // after "a".
        registry::SetValue(registry::HKEY_CURRENT_USER, s, "Multi", {registry::REG_MULTI_SZ, std::string("a\0b\0\0", 5)});
        // Two bytes here and eight in the next value, where a DWORD has four, so the type is right
        // and the size wrong.
        registry::SetValue(registry::HKEY_CURRENT_USER, s, "Short", {registry::REG_DWORD, std::string("\x01\x00", 2)});
        registry::SetValue(registry::HKEY_CURRENT_USER, s, "Long", {registry::REG_DWORD, std::string(8, '\x01')});
        // The reverse case: four bytes as in a DWORD, but marked as binary.
        registry::SetValue(registry::HKEY_CURRENT_USER, s, "Binary", {registry::REG_BINARY, std::string("\x07\0\0\0", 4)});
        registry::SetValue(registry::HKEY_CURRENT_USER, s, "", registry::MakeDword(9));
        registry::SetValue(registry::HKEY_CURRENT_USER, s + "\\Sub", "", registry::MakeString("unnamed"));
        // Stored without a terminating zero, and still expected to read back as "abc".
        registry::SetValue(registry::HKEY_CURRENT_USER, s, "NoZero", {registry::REG_SZ, "abc"});
    }
};

TEST_F(RegistryAccessorTest, ReadsOnlyValuesOfTheirOwnTypeAndSize)
{
    RegistryAccessor acc("HKEY_CURRENT_USER", "Software\\Kelmora\\P", "SYSTEM");
    struct IntCase {
        const char* name;
        int expected;
    } ints[] = {
        {"Dword", 42}, {"Negative", -1}, {"Text", -5}, {"Short", -5}, {"Long", -5}, {"Binary", -5}, {"Missing", -5},
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(acc.GetInt(c.name, -5), c.expected) << c.name;
    struct TextCase {
        const char* name;
        const char* expected;
    } texts[] = {
        {"Text", "訳文"}, {"Expand", "dflt"}, {"Multi", "dflt"}, {"Dword", "dflt"}, {"Missing", "dflt"}, {"NoZero", "abc"},
    };
    for (const TextCase& c : texts)
        EXPECT_EQ(acc.GetString(c.name, "dflt"), c.expected) << c.name;

    EXPECT_EQ(acc.GetInt("Missing"), 0);
    EXPECT_EQ(acc.GetString("Missing"), "");
    EXPECT_EQ(acc.GetInt(), 9);  // the unnamed value
    // The unnamed value is a DWORD, so reading it as text gives the default.
    EXPECT_EQ(acc.GetString(), "");
    EXPECT_EQ(acc.GetString("SYSTEM\\Sub", "", "x"), "unnamed");
    // Section forms join the key, not the full path.
    EXPECT_EQ(acc.GetInt("SYSTEM", "Dword", 0), 42);
    EXPECT_EQ(acc.GetInt("OTHER", "Dword", 3), 3);
}

TEST_F(RegistryAccessorTest, WritesTypedValuesWhereTheyAreAddressed)
{
    // The short root name reaches the same root as HKEY_CURRENT_USER, where the results are looked
    // up below.
    RegistryAccessor acc("HKCU", "Software\\Kelmora\\P", "SETUP");
    EXPECT_TRUE(acc.SetInt("Count", -2));
    EXPECT_TRUE(acc.SetString("SETUP\\EJ", "StyleName", "<スタイルなし>"));
    EXPECT_TRUE(acc.SetString("Time", ""));
    // Negative numbers are stored as their 32-bit pattern, so -2 becomes 0xFFFFFFFE.
    EXPECT_EQ(registry::QueryValue(registry::HKEY_CURRENT_USER, "Software\\Kelmora\\P\\SETUP", "Count"),
              registry::MakeDword(0xFFFFFFFEu));
    EXPECT_EQ(registry::QueryValue(registry::HKEY_CURRENT_USER, "Software\\Kelmora\\P\\SETUP\\EJ", "StyleName"),
              registry::MakeString("<スタイルなし>"));
    // An empty string is stored as its terminator alone, one zero byte, not as a value without
    // data.
    EXPECT_EQ(registry::QueryValue(registry::HKEY_CURRENT_USER, "Software\\Kelmora\\P\\SETUP", "Time")->data,
              std::string(1, '\0'));
    EXPECT_TRUE(acc.DeleteValue("Count"));
    // The value is already gone, and deleting a missing value counts as failure.
    EXPECT_FALSE(acc.DeleteValue("Count"));
    EXPECT_TRUE(acc.SetInt("SETUP\\JE", "n", 1));
    EXPECT_TRUE(acc.DeleteValue("SETUP\\JE", "n"));
    EXPECT_TRUE(acc.CreateSection("DIALOG\\FileOpen"));
    EXPECT_TRUE(registry::KeyExists(registry::HKEY_CURRENT_USER, "Software\\Kelmora\\P\\DIALOG\\FileOpen"));
}

TEST_F(RegistryAccessorTest, DeletingASectionWithSubKeysFailsAndDeletesNothing)
{
    RegistryAccessor acc("HKEY_CURRENT_USER", "Software\\Kelmora\\P", "DICT");
    // Writing a value creates the keys on its path, so DICT and DICT\EJ now exist as well.
    ASSERT_TRUE(acc.SetInt("DICT\\EJ\\A", "x", 1));
    EXPECT_FALSE(acc.DeleteSection("DICT\\EJ"));
    EXPECT_EQ(acc.GetInt("DICT\\EJ\\A", "x", 0), 1);
    // Deletion has to go from the deepest key upwards, since a key that still has sub-keys is
    // refused.
    EXPECT_TRUE(acc.DeleteSection("DICT\\EJ\\A"));
    EXPECT_TRUE(acc.DeleteSection("DICT\\EJ"));
    EXPECT_TRUE(acc.DeleteSection());  // DICT itself, now without sub-keys
    // The section no longer exists, so a second deletion fails.
    EXPECT_FALSE(acc.DeleteSection());
}

TEST_F(RegistryAccessorTest, SetSectionAnswersThePreviousSectionAndMovesTheFullPath)
{
    RegistryAccessor acc("HKEY_CURRENT_USER", "Software\\Kelmora\\P", "SYSTEM");
    EXPECT_EQ(acc.SetSection("SETUP"), "SYSTEM");
    EXPECT_EQ(acc.GetFullPath(), "Software\\Kelmora\\P\\SETUP");
    // Dword lies under SYSTEM, so once the section has moved to SETUP it is not found.
    EXPECT_EQ(acc.GetInt("Dword", 0), 0);
    EXPECT_EQ(acc.SetSection(""), "SETUP");
    // With an empty section the full path is the key alone, with no backslash at the end.
    EXPECT_EQ(acc.GetFullPath(), "Software\\Kelmora\\P");
}

TEST_F(RegistryAccessorTest, RootNamesAreMatchedExactly)
{
    // Matching is case-sensitive and only some roots have a short form: HKEY_USERS is known but
    // HKU is not. An unknown name makes Init fail and leaves the root null.
    struct Case {
        const char* name;
        registry::HKEY root;
    } cases[] = {
        {"HKCR", registry::HKEY_CLASSES_ROOT}, {"HKEY_CLASSES_ROOT", registry::HKEY_CLASSES_ROOT},
        {"HKCU", registry::HKEY_CURRENT_USER}, {"HKEY_CURRENT_USER", registry::HKEY_CURRENT_USER},
        {"HKLM", registry::HKEY_LOCAL_MACHINE}, {"HKEY_LOCAL_MACHINE", registry::HKEY_LOCAL_MACHINE},
        {"HKEY_USERS", registry::HKEY_USERS}, {"HKEY_CURRENT_CONFIG", registry::HKEY_CURRENT_CONFIG},
        {"hkcu", nullptr}, {"HKU", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases) {
        RegistryAccessor acc;
        EXPECT_EQ(acc.Init(c.name, "Software\\Kelmora\\P", "SYSTEM"), c.root != nullptr) << c.name;
        EXPECT_EQ(acc.GetRoot(), c.root) << c.name;
    }
    // The constructor cannot report an unknown root, so it shows only in use: reads give the
    // default and writes fail.
    RegistryAccessor lower("hkcu", "Software\\Kelmora\\P", "SYSTEM");
    EXPECT_EQ(lower.GetInt("Dword", 7), 7);
    EXPECT_FALSE(lower.SetInt("Dword", 1));
    EXPECT_FALSE(lower.CreateSection());
    // Still 42, so the refused write of 1 above did not reach the current user's key.
    EXPECT_EQ(RegistryAccessorHKCU("Software\\Kelmora\\P", "SYSTEM").GetInt("Dword", 0), 42);
}

}  // namespace
