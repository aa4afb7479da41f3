/*
 * Reads and writes ini-style settings files through functions modelled on the Windows private
 * profile calls, and compares both the answers and the bytes left on disk. The fixture gives each
 * test its own folder and a path that has no file until writeFile or a profile write makes one.
 * Most tests start from the same sample text, read through get, and check the stored result with
 * readFile.
 */
#include "profile/PrivateProfile.h"

#include "TestFolder.h"
#include "WholeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace profile;

class PrivateProfileTest : public ::testing::Test {
protected:
    // Binary mode keeps line ends exactly as given. The temporary stream closes at the end of the
    // statement, so the next read sees the whole text.
    void writeFile(const std::string& text) { std::ofstream(m_path, std::ios::binary) << text; }
    std::string readFile() const { return ReadWholeFile(m_path); }
    // The default "dflt" occurs nowhere in the sample, so getting it back means the entry was not
    // found.
    std::string get(const char* section, const char* key, const char* def = "dflt")
    {
        char buf[256];
        // The count leaves out the closing zero. Building the string from it, and not from the
        // zero, also checks that the count is right.
        size_t n = GetPrivateProfileString(section, key, def, buf, sizeof buf, m_path.c_str());
        return std::string(buf, n);
    }

    // The three members build on each other and are initialised in the order of declaration: the
    // folder first, then its path, then the file name in it.
    TestFolder m_testFolder{"profile-test"};
    const std::filesystem::path m_folder = m_testFolder.Path();
    const std::string m_path = (m_folder / "settings.ini").string();
};

// The oddities are test data: blanks, quotes, a commented key, an empty value and one section name
// in two spellings with different InitSwitch values. The list tests also count its bytes, so a
// change here means new lengths there.
const char* const kSample =
    "; shipped defaults\n"
    "[RegistryKey]\n"
    "  Company = Kelmora  \n"
    "Product=\"Mirel-TolmeckV4\"\n"
    "Empty=\n"
    "; Hidden=1\n"
    "[TRANSMEM]\n"
    "InitSwitch=-1\n"
    "DLLPATH=./recallbase.so\n"
    "Count=12abc\n"
    "Word=abc\n"
    "Blank=\n"
    "[transmem]\n"
    "InitSwitch=5\n";

TEST_F(PrivateProfileTest, ReadsValuesTheWaySettingsCodeExpects)
{
    writeFile(kSample);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"RegistryKey", "Company", "Kelmora"},  // blanks around key and value ignored
        {"registrykey", "PRODUCT", "Mirel-TolmeckV4"},  // case ignored, quotes dropped
        {"RegistryKey", "Empty", ""},  // present but empty: the empty text, not the default
        {"RegistryKey", "; Hidden", "dflt"},  // comments are not keys
        {"RegistryKey", "Missing", "dflt"},
        {"Missing", "Company", "dflt"},
        {"TRANSMEM", "InitSwitch", "-1"},  // the first of two same-named sections counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(get(c.section, c.key), c.expected) << c.section << "/" << c.key;
}

TEST_F(PrivateProfileTest, IntegersAreTheLeadingNumberOrTheDefault)
{
    writeFile(kSample);
    // "12abc" gives its leading 12 and "abc" gives 0, because a value is there but has no number.
    // An empty value counts like a missing one and gives the default, 77.
    struct Case {
        const char* key;
        int expected;
    } cases[] = {
        {"InitSwitch", -1}, {"Count", 12}, {"Word", 0}, {"Blank", 77}, {"Missing", 77},
    };
    // The cast makes the comparison a signed one, so -1 matches even if the function answers with
    // an unsigned type.
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("TRANSMEM", c.key, 77, m_path.c_str())), c.expected) << c.key;
    // A file that does not exist gives the default as well.
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("TRANSMEM", "Count", 77, (m_folder / "none.ini").c_str())), 77);
}

TEST_F(PrivateProfileTest, BuffersAreCutToTheirSize)
{
    writeFile(kSample);
    char buf[8];
    // Five bytes hold four characters and the closing zero, so "./recallbase.so" becomes "./re"
    // and the answer is 4.
    EXPECT_EQ(GetPrivateProfileString("TRANSMEM", "DLLPATH", "", buf, 5, m_path.c_str()), 4u);
    EXPECT_STREQ(buf, "./re");
    EXPECT_EQ(GetPrivateProfileString("TRANSMEM", "DLLPATH", "", buf, 0, m_path.c_str()), 0u);
    // A list that does not fit answers size - 2 and still ends with two zeros.
    char list[10];
    EXPECT_EQ(GetPrivateProfileString("RegistryKey", nullptr, "", list, sizeof list, m_path.c_str()), 8u);
    // The length 8 takes just "Company" and its zero from the first literal. With the two closing
    // zeros that fills the ten bytes.
    EXPECT_EQ(std::string(list, 10), std::string("Company\0Pr", 8) + std::string("\0\0", 2));
}

TEST_F(PrivateProfileTest, ListsSectionsKeysAndEntries)
{
    writeFile(kSample);
    char buf[512];
    size_t n = GetPrivateProfileSectionNames(buf, sizeof buf, m_path.c_str());
    // The lengths are given because a zero would otherwise end the literal: 12 + 9 + 9 = 30 bytes.
    // Both spellings of the section are listed, although look-ups use the first.
    EXPECT_EQ(std::string(buf, n), std::string("RegistryKey\0TRANSMEM\0transmem\0", 30));
    n = GetPrivateProfileString("RegistryKey", nullptr, "", buf, sizeof buf, m_path.c_str());
    // A null key asks for the key names. The commented key is not among them: 8 + 8 + 6 = 22
    // bytes.
    EXPECT_EQ(std::string(buf, n), std::string("Company\0Product\0Empty\0", 22));
    n = GetPrivateProfileSection("registrykey", buf, sizeof buf, m_path.c_str());
    // Unlike a single value, an entry keeps its quotes and the blanks around its equals sign; it
    // loses just those at the ends of the line.
    EXPECT_EQ(std::string(buf, n), std::string("Company = Kelmora\0Product=\"Mirel-TolmeckV4\"\0Empty=\0", 51));
    std::string missing = (m_folder / "none.ini").string();
    EXPECT_EQ(GetPrivateProfileSectionNames(buf, sizeof buf, missing.c_str()), 0u);
    // The buffer still held the entries of the call before, so an empty list has to write its own
    // zero.
    EXPECT_EQ(buf[0], '\0');
}

TEST_F(PrivateProfileTest, WritesKeepEveryOtherLine)
{
    writeFile(kSample);
    // The key is found without regard to case and stays at its place in its old spelling, but the
    // line is written anew without its blanks.
    ASSERT_TRUE(WritePrivateProfileString("registrykey", "company", "Other", m_path.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("RegistryKey", "New", "1", m_path.c_str()));
    // A null value removes one entry; a null key, as in the next call, removes the section. Since
    // that section is gone before the file is read, this line can check the answer alone.
    ASSERT_TRUE(WritePrivateProfileString("TRANSMEM", "Word", nullptr, m_path.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("transmem", nullptr, nullptr, m_path.c_str()));  // the first one
    ASSERT_TRUE(WritePrivateProfileString("SETUP\\EJ", "StyleName", "<スタイルなし>", m_path.c_str()));
    // "New" lands after the last line of its section, behind the comment there. A section that did
    // not exist goes to the end of the file after a blank line.
    EXPECT_EQ(readFile(),
              "; shipped defaults\n"
              "[RegistryKey]\n"
              "Company=Other\n"
              "Product=\"Mirel-TolmeckV4\"\n"
              "Empty=\n"
              "; Hidden=1\n"
              "New=1\n"
              "[transmem]\n"
              "InitSwitch=5\n"
              "\n"
              "[SETUP\\EJ]\n"
              "StyleName=<スタイルなし>\n");
}

TEST_F(PrivateProfileTest, TheFirstWriteMakesTheFileAndRemovalsOfNothingWriteNothing)
{
    // Removing what is not there counts as success and must not create an empty file.
    EXPECT_TRUE(WritePrivateProfileString("A", "k", nullptr, m_path.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, m_path.c_str()));
    EXPECT_FALSE(std::filesystem::exists(m_path));
    EXPECT_TRUE(WritePrivateProfileSection("Empty", "", m_path.c_str()));
    EXPECT_EQ(readFile(), "[Empty]\n");
    // The literal adds one more zero of its own, which gives the double zero that ends the list.
    ASSERT_TRUE(WritePrivateProfileSection("Empty", "a=1\0b=2\0", m_path.c_str()));
    EXPECT_EQ(get("Empty", "b"), "2");
    // The folder "no" does not exist. The write does not make it and answers failure.
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", (m_folder / "no" / "such.ini").c_str()));
}

TEST_F(PrivateProfileTest, WindowsLineEndsStayWindowsLineEnds)
{
    writeFile("[A]\r\nk=1\r\n");
    EXPECT_EQ(get("A", "k"), "1");
    // The new line takes over the line end the file already uses.
    ASSERT_TRUE(WritePrivateProfileString("A", "j", "2", m_path.c_str()));
    EXPECT_EQ(readFile(), "[A]\r\nk=1\r\nj=2\r\n");
}

}  // namespace
