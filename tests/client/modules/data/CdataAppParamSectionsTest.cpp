/*
 * Checks the sections of CdataAppParam that hold the stamp style and its time for each direction,
 * the bookmark categories and a few frame and memory switches. The tests write DefaultSettings.ini
 * and registry values, run Init(), and then compare what the getters give. Saving and loading are
 * tried with null for the registry and with a path for a settings file. The last tests turn the
 * stamp into a binary block and read it back, also from damaged blocks. Index 0 goes with the EJ
 * section and index 1 with JE.
 */
#include <algorithm>

#include "FakeInstallation.h"
#include "WholeFile.h"
#include "modules/settings/RegistryAccessor.h"
#include "notifex/CmsgRecordingDisplay.h"

namespace {

namespace fs = std::filesystem;

class CdataAppParamSectionsTest : public FakeInstallation {
protected:
    // The accessor is made with an empty section, so the calls on it name the section themselves.
    // The stamp's section is "SETUP\\JE" in the registry and in an exported file, but "SETUP.JE"
    // in DefaultSettings.ini.
    kelmora::RegistryAccessorHKCU productKey() { return kelmora::RegistryAccessorHKCU("Software\\Kelmora\\Mirel-TolmeckV4", ""); }
};

// Built-in value, then DefaultSettings.ini, then the user's value: a layer without the key keeps
// the value of the layer before it.
TEST_F(CdataAppParamSectionsTest, EachValueComesFromTheLastLayerThatHasIt)
{
    writeDefaults(std::string(kShippedDefaults) + "[SETUP.EJ]\nStyleName=Contract\n[SETUP.JE]\nStyleName=Manual\n"
                  + "[TRANSMEM]\nInitSwitch=1\n");
    // The style file has to exist before Init(): a stored name is kept only if a style of that
    // name is listed, and "Mine" would otherwise turn into no style.
    writeFile(userFolder() + "je/style/Mine.ini", "[A]\n");
    productKey().SetString("SETUP\\JE", "StyleName", "Mine");
    productKey().SetString("SETUP\\JE", "UpdateTime", "2026/01/02 03:04:05");
    productKey().SetInt("SYSTEM", "TMIniSw", 2);
    productKey().SetString("FRAME", "PaneDockingLayoutType", "text, not a number");

    CdataAppParam param(programFolder());
    ASSERT_TRUE(param.Init());
    EXPECT_EQ(param.GetStyleName(0), "Contract");  // DefaultSettings.ini over the built-in value
    EXPECT_EQ(param.GetStyleName(1), "Mine");  // the user's value over DefaultSettings.ini
    EXPECT_EQ(param.GetSetupUpdateTime(1), "2026/01/02 03:04:05");
    // 19 is the length of a stamp such as "2026/01/02 03:04:05"; the time itself changes from run
    // to run, so only its form is checked.
    EXPECT_EQ(param.GetSetupUpdateTime(0).size(), 19u);  // missing: the current local time
    EXPECT_EQ(param.GetTMIniSw(), 2);
    EXPECT_EQ(param.GetPaneDockingLayoutType(), 0);  // a value of the wrong type keeps the default
}

TEST_F(CdataAppParamSectionsTest, AStampStyleThatNamesNoListedStyleBecomesNoStyle)
{
    // No style file of this name is made, which is the state after a user deletes a style that the
    // registry still names.
    productKey().SetString("SETUP\\EJ", "StyleName", "Deleted");
    CdataAppParam param(programFolder());
    ASSERT_TRUE(param.Init());
    EXPECT_EQ(param.GetStyleName(0), CdataAppParam::kNoStyleName);
}

TEST_F(CdataAppParamSectionsTest, SavedSectionsReloadAtTheNextStart)
{
    {
        CdataAppParam param(programFolder());
        ASSERT_TRUE(param.Init());
        param.SetStyleName(0, "Contract");
        param.SetSetupUpdateTime(0, "2026/12/12 10:00:00");
        param.SetBookmarkCategories({{"赤", 0x0000FF}, {"緑", 0x00FF00}, {"青", 0xFF0000}});
        // The setters change the object alone; without these two saves the second object would
        // find nothing in the registry.
        param.SaveSetupSetting(nullptr);
        param.SaveBookmarkEnvSetting(nullptr);
    }
    CdataAppParam again(programFolder());
    ASSERT_TRUE(again.Init());
    EXPECT_EQ(again.GetStyleName(0), "Contract");
    EXPECT_EQ(again.GetSetupUpdateTime(0), "2026/12/12 10:00:00");
    EXPECT_EQ(again.GetBookmarkCategories(),
              (std::vector<DbookmarkCategory>{{"赤", 0x0000FF}, {"緑", 0x00FF00}, {"青", 0xFF0000}}));
    // The number keeps red in its low byte and the text is written red, green, blue: 0xFF0000 is
    // pure blue and becomes "0,0,255". The keys count from 01, so 03 is the last of the three.
    EXPECT_EQ(productKey().GetString("BOOKMARK_ENV", "CategoryColor03", ""), "0,0,255");
}

TEST_F(CdataAppParamSectionsTest, ASettingsFileIsWrittenAndReadWithoutTouchingTheRegistry)
{
    CdataAppParam param(programFolder());
    ASSERT_TRUE(param.Init());
    std::string file = (m_root / "export.ini").string();
    param.SetStyleName(1, "Manual");
    param.SetSetupUpdateTime(1, "2026/12/12 11:00:00");
    param.SaveSetupSetting(file.c_str());
    param.SaveBookmarkEnvSetting(file.c_str());
    // The store file appears with the first registry write, so its absence shows that neither
    // Init() nor the two saves into the file wrote there.
    EXPECT_FALSE(fs::exists(registry::StoreFolder() / "HKEY_CURRENT_USER.reg"));
    EXPECT_NE(ReadWholeFile(file).find("[SETUP\\JE]\nStyleName=Manual\nUpdateTime=2026/12/12 11:00:00\n"), std::string::npos);

    // Puts another value in the way, so that "Manual" afterwards can only have come from the file.
    param.SetStyleName(1, CdataAppParam::kNoStyleName);
    param.LoadSetupSetting(file.c_str());
    EXPECT_EQ(param.GetStyleName(1), "Manual");
    // A load with no file reads the registry again, where nothing was stored.
    param.LoadSetupSetting(nullptr);
    EXPECT_EQ(param.GetStyleName(1), "Manual");

    // A file without the section changes nothing.
    writeFile(m_root / "other.ini", "[PRINT]\nx=1\n");
    // The bookmark load treats a file without its section as no change, unlike the ruby settings,
    // which go back to their defaults.
    std::vector<DbookmarkCategory> before = param.GetBookmarkCategories();
    param.LoadBookmarkEnvSetting((m_root / "other.ini").c_str());
    EXPECT_EQ(param.GetBookmarkCategories(), before);
    EXPECT_EQ(param.GetStyleName(1), "Manual");
}

TEST_F(CdataAppParamSectionsTest, BookmarkCategoriesFollowTheirThreeLayers)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> registry;  // key, text; "#" prefix = integer
        // What is missing is filled in entry by entry: no name gives "ブックマーク" with the entry's
        // number, no colour gives 0. A colour text needs three numbers, so "1, 2" gives 0 as well.
        // Only the low 8 bits of a number count, 300 - 256 = 44, and blanks before a number are
        // skipped: " 1, 2, 3" is 0x030201.
        std::vector<DbookmarkCategory> expected;
    } cases[] = {
        {"none in the registry: the defaults", {}, {{"重要", 0x0000FF}, {"確認", 0xFF0000}}},
        {"count 0: empty, not the defaults", {{"#CategoryCount", "0"}}, {}},
        {"count 2, one name", {{"#CategoryCount", "2"}, {"CategoryName01", "A"}},
         {{"A", 0}, {"ブックマーク 2", 0}}},
        {"colour texts",
         {{"#CategoryCount", "4"}, {"CategoryColor01", "255,0,0"}, {"CategoryColor02", "1, 2"},
          {"CategoryColor03", "300,0,0"}, {"CategoryColor04", " 1, 2, 3"}},
         {{"ブックマーク 1", 255}, {"ブックマーク 2", 0}, {"ブックマーク 3", 44}, {"ブックマーク 4", 0x030201}}},
    };
    for (const Case& c : cases) {
        // The empty path clears the whole user branch; a count or name left by the case before
        // would change the result.
        registry::DeleteTree(registry::HKEY_CURRENT_USER, "");
        for (const auto& [key, text] : c.registry) {
            if (key[0] == '#')
                productKey().SetInt("BOOKMARK_ENV", key.substr(1), std::stoi(text));
            else
                productKey().SetString("BOOKMARK_ENV", key, text);
        }
        CdataAppParam param(programFolder());
        ASSERT_TRUE(param.Init());
        EXPECT_EQ(param.GetBookmarkCategories(), c.expected) << c.name;
    }
}

TEST_F(CdataAppParamSectionsTest, NoMoreCategoriesAreReadThanADocumentCanHold)
{
    writeDefaults("[RegistryKey]\nCompany=Kelmora\nProduct=Mirel-TolmeckV4\n[BOOKMARK_ENV]\nCategoryCount=40\n");
    // Both layers ask for more than 32 entries, 40 in the file and 33 here. Names are set on
    // either side of the limit, so the test sees that entry 32 is still read and entry 33 is
    // dropped.
    productKey().SetInt("BOOKMARK_ENV", "CategoryCount", 33);
    productKey().SetString("BOOKMARK_ENV", "CategoryName32", "last");
    productKey().SetString("BOOKMARK_ENV", "CategoryName33", "one too many");
    CdataAppParam param(programFolder());
    ASSERT_TRUE(param.Init());
    ASSERT_EQ(param.GetBookmarkCategories().size(), 32u);
    EXPECT_EQ(param.GetBookmarkCategories().back().name, "last");
    std::vector<DbookmarkCategory> defaults;
    ASSERT_TRUE(param.loadBookmarkDefault(defaults));
    EXPECT_EQ(defaults.size(), 32u);

    // An imported settings file with a count far beyond any list is cut the same way.
    std::string file = (m_root / "import.ini").string();
    writeFile(file, "[BOOKMARK_ENV]\nCategoryCount=1000\nCategoryName01=A\n");
    param.LoadBookmarkEnvSetting(file.c_str());
    // The cut keeps the start of the list: entry 1 has its name from the file, and the count of
    // 1000 yields 32 entries.
    ASSERT_EQ(param.GetBookmarkCategories().size(), 32u);
    EXPECT_EQ(param.GetBookmarkCategories()[0].name, "A");
}

TEST_F(CdataAppParamSectionsTest, AShorterListLeavesOldKeysThatAreNotReadAgain)
{
    CdataAppParam param(programFolder());
    ASSERT_TRUE(param.Init());
    param.SetBookmarkCategories({{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}});
    param.SaveBookmarkEnvSetting(nullptr);
    param.SetBookmarkCategories({{"1", 1}, {"2", 2}, {"3", 3}});
    param.SaveBookmarkEnvSetting(nullptr);
    // Saving writes the entries it has and does not delete the others, so the name of entry 5
    // stays behind. The stored count of 3 is what keeps a load from reading it.
    EXPECT_EQ(productKey().GetString("BOOKMARK_ENV", "CategoryName05", ""), "5");
    param.LoadBookmarkEnvSetting(nullptr);
    EXPECT_EQ(param.GetBookmarkCategories().size(), 3u);
}

TEST_F(CdataAppParamSectionsTest, MissingDefaultCategoriesAreReportedAndKeepTheList)
{
    writeDefaults("[RegistryKey]\nCompany=Kelmora\nProduct=Mirel-TolmeckV4\n");
    // The user has a count of 1, yet the list stays empty below: when the defaults cannot be read,
    // the user's list is not taken either.
    productKey().SetInt("BOOKMARK_ENV", "CategoryCount", 1);
    // The recorder has to be in place before Init(), which is where the message is shown. Init()
    // still succeeds.
    CmsgScopedRecorder recorder;
    CdataAppParam param(programFolder());
    ASSERT_TRUE(param.Init());
    EXPECT_TRUE(param.GetBookmarkCategories().empty());
    ASSERT_EQ(recorder->Shown().size(), 1u);
    EXPECT_EQ(recorder->Shown()[0].type, 0x202u);
    EXPECT_EQ(recorder->Shown()[0].text, "ブックマークの分類情報の初期値が取得できません。");
    std::vector<DbookmarkCategory> list{{"x", 1}};
    // A failed read of the defaults also empties the list it was given, so a caller must not count
    // on its old content.
    EXPECT_FALSE(param.loadBookmarkDefault(list));
    EXPECT_TRUE(list.empty());
}

TEST_F(CdataAppParamSectionsTest, SetupBlocksCarryTheStampInShiftJis)
{
    CdataAppParam param(programFolder());
    ASSERT_TRUE(param.Init());
    param.SetStyleName(0, "A");
    param.SetSetupUpdateTime(0, "2026/12/12 10:00:00");
    std::vector<uint8_t> block = param.WriteSetupBlock(0);
    // A block is three records, each a 4-byte count, low byte first, and a text padded to a
    // multiple of 4. The count includes the closing zero but not the padding. The marker takes 4 +
    // 8 = 12 bytes, "A" counts 2 and takes 4 + 4 = 8, the 19-character time counts 20 and takes
    // 24: 44 in all.
    EXPECT_EQ(block.size(), 44u);
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 12),
              (std::vector<uint8_t>{8, 0, 0, 0, '#', 'S', 'E', 'T', 'U', 'P', '#', 0}));

    param.SetStyleName(1, "契約書");
    std::vector<uint8_t> je = param.WriteSetupBlock(1);
    // Three characters of two bytes and the closing zero make the count 7. The record begins at
    // 12, right behind the marker.
    const uint8_t sjis[] = {7, 0, 0, 0, 0x8C, 0x5F, 0x96, 0xF1, 0x8F, 0x91, 0};
    EXPECT_TRUE(std::equal(std::begin(sjis), std::end(sjis), je.begin() + 12));
    param.SetStyleName(0, "other");
    // A block written for index 1 is read into index 0: the direction is the caller's choice and
    // is not checked against the block.
    EXPECT_TRUE(param.ReadSetupBlock(0, je.data(), je.size()));
    EXPECT_EQ(param.GetStyleName(0), "契約書");
}

TEST_F(CdataAppParamSectionsTest, BadSetupBlocksNeverReadPastTheirEnd)
{
    CdataAppParam param(programFolder());
    ASSERT_TRUE(param.Init());
    param.SetStyleName(0, "Contract");
    param.SetSetupUpdateTime(0, "2026/12/12 10:00:00");
    std::vector<uint8_t> block = param.WriteSetupBlock(0);
    for (size_t n = 0; n < block.size(); ++n) {
        std::vector<uint8_t> cut(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n));
        param.SetStyleName(0, "kept");
        bool ok = param.ReadSetupBlock(0, cut.data(), cut.size());
        // The marker needs the first 12 bytes; with fewer the read fails and the name is emptied.
        // From 12 on it succeeds, but the name changes only when its record is whole: "Contract"
        // counts 9, is padded to 12 and ends at 12 + 4 + 12 = 28. Between the two the old name
        // stays.
        EXPECT_EQ(ok, n >= 12) << n;
        EXPECT_EQ(param.GetStyleName(0), n < 12 ? "" : n < 28 ? "kept" : "Contract") << n;
    }
    std::vector<uint8_t> badCount = block;
    badCount[0] = 9;  // the marker's count no longer matches its text
    EXPECT_FALSE(param.ReadSetupBlock(0, badCount.data(), badCount.size()));
    EXPECT_EQ(param.GetStyleName(0), "");
    std::vector<uint8_t> huge = block;
    // Byte 15 is the highest byte of the name's count, which makes it 0x7F000009. The record is
    // then treated like one that was cut off: the read succeeds and the old name stays.
    huge[12 + 3] = 0x7F;  // the name record claims far more than the block holds
    param.SetStyleName(0, "kept");
    EXPECT_TRUE(param.ReadSetupBlock(0, huge.data(), huge.size()));
    EXPECT_EQ(param.GetStyleName(0), "kept");
}

}  // namespace
