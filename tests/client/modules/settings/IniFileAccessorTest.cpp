/*
 * Writes a small options.ini for each test and checks what IniFileAccessor reads from it and
 * changes in it. An accessor holds a file path and a current section; calls that name no section
 * use the current one, and others name theirs for that call alone. A section name may contain
 * backslashes and is still one flat name.
 */
#include "modules/settings/IniFileAccessor.h"

#include <sstream>

#include "SettingsTestHome.h"

namespace {

using namespace kelmora;

class IniFileAccessorTest : public SettingsTestHome {
protected:
    void SetUp() override
    {
        // The base set-up goes first because the file is written under m_root.
        SettingsTestHome::SetUp();
        m_path = (m_root / "options.ini").string();
        writeFile(m_path,
                  "[PRINT]\n"
                  "Count=12\n"
                  "Empty=\n"
                  "Name=Mincho\n"
                  "[SETUP\\EJ]\n"
                  "StyleName=Contract\n");
    }
    std::string m_path;
};

TEST_F(IniFileAccessorTest, ReadsWithTheAccessorRules)
{
    IniFileAccessor acc(m_path, "PRINT");
    EXPECT_EQ(acc.GetInt("Count"), 12);
    EXPECT_EQ(acc.GetInt("Missing", -1), -1);
    EXPECT_EQ(acc.GetInt(), 0);
    EXPECT_EQ(acc.GetString(), "");
    EXPECT_EQ(acc.GetString("Name", "x"), "Mincho");
    EXPECT_EQ(acc.GetString("Empty", "dflt"), "dflt");  // an empty value reads as the default
    EXPECT_EQ(acc.GetString("Missing"), "");
    EXPECT_EQ(acc.GetString("SETUP\\EJ", "StyleName", ""), "Contract");
    EXPECT_EQ(acc.GetString("SETUP\\JE", "StyleName", "none"), "none");
}

TEST_F(IniFileAccessorTest, LongValuesAreCutAtTheBuffer)
{
    IniFileAccessor acc(m_path, "BIG");
    ASSERT_TRUE(acc.SetString("Long", std::string(40000, 'x')));
    // One place of the buffer is kept for the terminator, so at most kBufferSize - 1 bytes come
    // back.
    EXPECT_EQ(acc.GetString("Long").size(), IniFileAccessor::kBufferSize - 1);
}

TEST_F(IniFileAccessorTest, WritesSectionsAndNames)
{
    IniFileAccessor acc(m_path, "FONT");
    // The answer is the section being left; the writes that follow go to FONT\JAPANESE.
    EXPECT_EQ(acc.SetSection("FONT\\JAPANESE"), "FONT");
    EXPECT_TRUE(acc.SetInt("Size", -3));
    EXPECT_TRUE(acc.SetString("Face", "ＭＳ 明朝"));
    EXPECT_EQ(acc.GetString("Size", ""), "-3");
    // An empty section name means the current section, and names come back in file order.
    EXPECT_EQ(acc.GetKeyNames(""), (std::vector<std::string>{"Size", "Face"}));
    EXPECT_EQ(acc.GetKeyNames("PRINT"), (std::vector<std::string>{"Count", "Empty", "Name"}));
    EXPECT_EQ(acc.GetSectionNames(), (std::vector<std::string>{"PRINT", "SETUP\\EJ", "FONT\\JAPANESE"}));
    EXPECT_TRUE(acc.DeleteValue("Size"));
    EXPECT_EQ(acc.GetInt("Size", 5), 5);
    EXPECT_TRUE(acc.DeleteSection("PRINT"));
    EXPECT_EQ(acc.GetKeyNames("PRINT"), std::vector<std::string>{});
}

TEST_F(IniFileAccessorTest, CreateSectionMakesAnEmptySectionOnce)
{
    IniFileAccessor acc((m_root / "new.ini").string(), "OPTION");
    EXPECT_TRUE(acc.GetSectionNames().empty());
    EXPECT_TRUE(acc.GetKeyNames("").empty());
    EXPECT_TRUE(acc.CreateSection());
    EXPECT_EQ(acc.GetSectionNames(), std::vector<std::string>{"OPTION"});
    // Creating a section that is already there succeeds and keeps its values.
    IniFileAccessor existing(m_path, "PRINT");
    EXPECT_TRUE(existing.CreateSection());
    EXPECT_EQ(existing.GetInt("Count"), 12);
}

TEST_F(IniFileAccessorTest, AFileInAMissingFolderReadsDefaultsAndRefusesWrites)
{
    IniFileAccessor acc((m_root / "none" / "x.ini").string(), "A");
    EXPECT_EQ(acc.GetInt("k", 4), 4);
    // The missing folder is not created on write, so both writing calls report failure.
    EXPECT_FALSE(acc.SetInt("k", 1));
    EXPECT_FALSE(acc.CreateSection());
}

}  // namespace
