/*
 * Checks the settings that CdataAppParam collects at start-up, above all those for files and
 * shared files. A test writes a defaults file and perhaps some user values, then starts a settings
 * object and reads its records. Both sources must be in place before started() is called, because
 * Init reads them. Saving is checked by starting further objects, or by loading an exported file
 * after the user's store has been deleted.
 */
#include "FakeDisplay.h"
#include "FakeInstallation.h"
#include "WholeFile.h"
#include "modules/settings/RegistryAccessor.h"

namespace {

class CdataAppParamFileTest : public FakeInstallation {
protected:
    // Each call builds a new object, so the defaults and the user's store are read afresh. The
    // check is EXPECT_TRUE because a fatal googletest assertion cannot be used in a function that
    // returns a value.
    std::unique_ptr<CdataAppParam> started()
    {
        auto param = std::make_unique<CdataAppParam>(programFolder());
        EXPECT_TRUE(param->Init());
        return param;
    }
    // Opens one section of the same user store that the settings object reads and writes, so tests
    // can plant values and inspect saved ones.
    kelmora::RegistryAccessorHKCU key(const char* section)
    {
        return kelmora::RegistryAccessorHKCU("Software\\Kelmora\\Mirel-TolmeckV4", section);
    }
    std::string inProgramFolder(const std::string& name) { return (m_inst / "bin" / name).string(); }
};

TEST_F(CdataAppParamFileTest, TranslationRunsNeverOutnumberDocumentWindows)
{
    // The result is the smaller of the two limits: 4 and 6 give 4, 4 and 2 give 2. A missing
    // MultiTranMax follows MultiBootMax, and a MultiBootMax of -1 gives -1 even when MultiTranMax
    // is 2.
    struct Case {
        const char* keys;
        int tranMax;
    } cases[] = {
        {"MultiBootMax=4\nMultiTranMax=6\n", 4},
        {"MultiBootMax=4\n", 4},
        {"MultiBootMax=-1\nMultiTranMax=2\n", -1},
        {"MultiBootMax=4\nMultiTranMax=2\n", 2},
        {"", -1},
    };
    for (const Case& c : cases) {
        writeDefaults(std::string(kShippedDefaults) + "[ENGINE]\n" + c.keys);
        EXPECT_EQ(started()->GetFileSetting().MultiTranMax, c.tranMax) << c.keys;
    }
}

TEST_F(CdataAppParamFileTest, LibrariesAreFoundBesideTheProgram)
{
    {
        // With no paths in the defaults, both libraries are expected in the program folder and the
        // filter table in the user's folder.
        auto param = started();
        const DfileSetting& file = param->GetFileSetting();
        EXPECT_EQ(file.DLLPATH, inProgramFolder("librecallbase.so"));
        EXPECT_EQ(file.DicBrowserDll, inProgramFolder("liblexview.so"));
        EXPECT_EQ(file.TimeOut, 60000);
        EXPECT_EQ(file.XMLTagFilterTable, userFolder() + "learn/xml/XMLTagFilterTable.xml");
    }
    // One path of each form: a leading ".\" means the program folder and its backslashes become
    // slashes, %SystemDir% becomes the installation folder above "bin", and an absolute path is
    // kept as it is.
    writeDefaults(std::string(kShippedDefaults)
                  + "[TRANSMEM]\nDLLPATH=.\\lib\\librecallbase.so\n[DICT]\nDicBrowserDll=%SystemDir%lib/lexview.so\n"
                    "[FILE]\nXMLTagFilterTable=/etc/brennic/tags.xml\nEightBitConv=0\n");
    auto param = started();
    const DfileSetting& file = param->GetFileSetting();
    EXPECT_EQ(file.DLLPATH, inProgramFolder("lib/librecallbase.so"));
    EXPECT_EQ(file.DicBrowserDll, (m_inst / "lib" / "lexview.so").string());
    EXPECT_EQ(file.XMLTagFilterTable, "/etc/brennic/tags.xml");
    EXPECT_EQ(file.EightBitConv, 0);
}

// A browser library named without a folder must never come from wherever the program was started.
TEST_F(CdataAppParamFileTest, ABareBrowserLibraryNameIgnoresTheCurrentDirectory)
{
    writeDefaults(std::string(kShippedDefaults) + "[DICT]\nDicBrowserDll=lexview-alt.so\n");
    std::filesystem::path before = std::filesystem::current_path();
    // The current directory belongs to the whole process, so it is changed only around the start
    // and put back before the check. Otherwise later tests would run in this folder.
    std::filesystem::current_path(m_root);
    auto param = started();
    std::filesystem::current_path(before);
    EXPECT_EQ(param->GetFileSetting().DicBrowserDll, inProgramFolder("lexview-alt.so"));
}

TEST_F(CdataAppParamFileTest, UserValuesAreStoredAndSharedFileSwitchesAreZeroOrOne)
{
    writeDefaults(std::string(kShippedDefaults) + "[SHARED_FILES_ENV]\nDLOnBootShowMsg=0\n[FILE]\nBackupInterval=5\n");
    // Any non-zero switch in this section is read as 1, so 7 must arrive as 1.
    key("SHARED_FILES_ENV").SetInt("DownloadOnBoot", 7);
    key("FILE").SetString("XMLTagFilterTable", "/home/u/tags.xml");
    std::string file = (m_root / "export.ini").string();
    {
        auto param = started();
        DfileSetting& settings = param->GetFileSetting();
        EXPECT_EQ(settings.DownloadOnBoot, 1);
        EXPECT_EQ(settings.DLOnBootShowMsg, 0);
        EXPECT_EQ(settings.WriteLog, 1);
        EXPECT_EQ(settings.BackupInterval, 5);
        EXPECT_EQ(settings.XMLTagFilterTable, "/home/u/tags.xml");
        // Writes the corrected 1 back over the stored 7, which is checked after this block.
        // WriteLog is still 1 at this point; its later 0 goes only to the exported file.
        param->SaveSharedFilesEnvSetting(nullptr);
        // Zero differs from the default of 5, so reading 0 back shows that a stored zero is not
        // taken for a missing value.
        settings.BackupInterval = 0;
        settings.ExtractDefword = 1;
        settings.WriteLog = 0;
        param->SaveFileSetting(nullptr);
        param->SaveFileSetting(file.c_str());
        param->SaveSharedFilesEnvSetting(file.c_str());
    }
    EXPECT_EQ(key("SHARED_FILES_ENV").GetInt("DownloadOnBoot", 0), 1);
    std::string exported = ReadWholeFile(file);
    // These two keys are read from the defaults but are not written out with the user's file
    // settings.
    EXPECT_EQ(exported.find("EightBitConv"), std::string::npos);
    EXPECT_EQ(exported.find("DLLPATH"), std::string::npos);
    EXPECT_NE(exported.find("BackupInterval=0"), std::string::npos);

    auto param = started();
    EXPECT_EQ(param->GetFileSetting().BackupInterval, 0);
    EXPECT_EQ(param->GetFileSetting().ExtractDefword, 1);
    // Empties the user's store, so that the values checked on the fresh object must come from the
    // exported file and not from the earlier save.
    registry::DeleteTree(registry::HKEY_CURRENT_USER, "Software\\Kelmora");
    auto fresh = started();
    fresh->LoadFileSetting(file.c_str());
    // The two sections are loaded separately: this call brings back WriteLog, the one before it
    // ExtractDefword and the filter table.
    fresh->LoadSharedFilesEnvSetting(file.c_str());
    EXPECT_EQ(fresh->GetFileSetting().ExtractDefword, 1);
    EXPECT_EQ(fresh->GetFileSetting().XMLTagFilterTable, "/home/u/tags.xml");
    EXPECT_EQ(fresh->GetFileSetting().WriteLog, 0);
}

TEST_F(CdataAppParamFileTest, AFirstStartReadsEverySectionAndWritesNothing)
{
    auto param = started();
    // The user's store lives in this file, so its absence after Init shows that start-up only
    // reads.
    EXPECT_FALSE(std::filesystem::exists(registry::StoreFolder() / "HKEY_CURRENT_USER.reg"));
    EXPECT_EQ(param->Term(), 1);
    EXPECT_EQ(key("PRINT").GetString("FSTR", ""), "||Page: &p/&P") << "the exit step saves the print section";
}

// Start-up reads every section's defaults, then binds the sections and reads the user's values;
// the defaults that name the user's folders come after the folders are made.
TEST_F(CdataAppParamFileTest, StartUpReadsEverySectionInOrder)
{
    FakeDisplayGuard display;
    // The margin check below needs a printer resolution, so the fake printer must be set before
    // the settings start.
    display->printer = DdataPrinterInfo{true, true, 300, 300, 210, 297};
    writeDefaults(std::string(kShippedDefaults)
                  + "[ENGINE]\nTimeOut=1000\n[Frame]\nNewType=2\nPaneDockingLayoutType=2\n[FONT]\nPointSize2=9\n"
                    "[EDITOR]\nDispNum=0\n[TRANSRUBI]\nMaxSentNum=3\n[VERIFYTRAN]\nStyleEJ=Contract\n"
                    "[SHARED_FILES_ENV]\nWriteLog=0\n[WEBSRCH]\nCharSize=3\n[PRINT]\nMLEFT=20\n");
    // One key from each of twelve sections, all set to 0. A section whose user values were not
    // read would keep its default instead.
    const std::pair<const char*, const char*> userValues[] = {
        {"OPTION", "MouseOver"}, {"FILE", "BackupInterval"}, {"PRINT", "MRIGHT"}, {"WORK_ASSIST_PANE", "ActiveTab"},
        {"TRANSRUBI", "RubiPos"}, {"VERIFYTRAN", "FontSize"}, {"SHARED_FILES_ENV", "DLOnBootShowMsg"},
        {"YOUGO_ENV", "LiveUpdate"}, {"FONT", "PointSizeEditor"}, {"EDITOR", "RuledLine"},
        {"WEBSRCH", "FixedWindow"}, {"SYSTEM", "TMIniSw"},
    };
    for (const auto& [section, name] : userValues)
        key(section).SetInt(name, 0);
    auto param = started();
    EXPECT_EQ(param->GetFileSetting().TimeOut, 1000);
    EXPECT_EQ(param->GetFrameSetting().NewType, 2);
    EXPECT_EQ(param->GetPaneDockingLayoutType(), 2);
    EXPECT_EQ(param->GetEditorSetting().DispNum, 0);
    EXPECT_EQ(param->GetTransRubiSetting().MaxSentNum, 3);
    EXPECT_EQ(param->GetVerifyTranSetting().StyleEJ, "Contract");
    EXPECT_EQ(param->GetFileSetting().WriteLog, 0);
    EXPECT_EQ(param->GetWebSearchSetting().CharSize, 3);
    EXPECT_EQ(param->GetPrintSetting().MLEFT, 20);
    // The margin is in millimetres and the printer has 300 dots per inch: 20 * 300 / 25.4 is
    // 236.2, so 236 pixels. The sum needs MLEFT from the defaults, hence the order.
    EXPECT_EQ(param->GetPrintSetting().rcMarginPixels.left, 236) << "the margins were checked after the defaults";
    EXPECT_EQ(param->GetFileSetting().XMLTagFilterTable, userFolder() + "learn/xml/XMLTagFilterTable.xml");

    // From here on the values come from the user's store, which is read after the defaults and so
    // wins over them.
    EXPECT_EQ(param->GetMouseOver(), 0);
    EXPECT_EQ(param->GetFileSetting().BackupInterval, 0);
    EXPECT_EQ(param->GetPrintSetting().MRIGHT, 0);
    EXPECT_EQ(param->GetActiveTab(), 0);
    EXPECT_EQ(param->GetTransRubiSetting().RubiPos, 0);
    EXPECT_EQ(param->GetVerifyTranSetting().FontSize, 0);
    EXPECT_EQ(param->GetFileSetting().DLOnBootShowMsg, 0);
    EXPECT_EQ(param->GetFontSetting().nPointSizeEditor, 0);
    EXPECT_EQ(param->GetEditorSetting().RuledLine, 0);
    EXPECT_EQ(param->GetWebSearchSetting().FixedWindow, 0);
    EXPECT_EQ(param->GetTMIniSw(), 0);
}

}  // namespace
