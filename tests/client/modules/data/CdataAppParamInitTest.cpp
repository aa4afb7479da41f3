/*
 * Checks what Init() makes of an installation: the folder paths, the user tree with its copied
 * files, the style list, the registry identity and the error texts when the start must stop. Each
 * test first arranges files, defaults, variables or registry values, then constructs a
 * CdataAppParam and calls Init(), because the results depend on what is present at that moment.
 * Later parts cover calls that build on those paths, such as macro expansion and workspace reset.
 * The last test uses GetModulePath() without Init().
 */
#include "FakeInstallation.h"
#include "modules/settings/RegistryAccessor.h"
#include "notifex/CmsgRecordingDisplay.h"

namespace {

namespace fs = std::filesystem;

class CdataAppParamInitTest : public FakeInstallation {};

TEST_F(CdataAppParamInitTest, BuildsTheUserTreeFromTheInstallation)
{
    CdataAppParam param(programFolder());
    // ASSERT ends the test here on failure, since the paths below mean nothing after a failed
    // start; the error text shows the reason.
    ASSERT_TRUE(param.Init()) << param.GetInitErrorText();
    const DdataAppParamPath& path = param.GetPath();
    std::string user = userFolder();
    EXPECT_EQ(path.m_strSystemPath, m_inst.string() + "/");
    EXPECT_EQ(path.m_strSystemSubPath[0], m_inst.string() + "/ej/");
    EXPECT_EQ(path.m_strSystemSubPath[1], m_inst.string() + "/je/");
    EXPECT_EQ(path.m_strCommonPath, m_inst.string() + "/common/");
    EXPECT_EQ(path.m_strInstallPath, m_root.string() + "/");
    // No home folder is stored in the registry, so this stays empty and the user path falls back
    // to its usual place.
    EXPECT_EQ(path.m_strHomePath, "");
    EXPECT_EQ(path.m_strUserPath, user);
    EXPECT_EQ(path.m_strUserSubPath[0], user + "ej/");
    EXPECT_EQ(path.m_strUserSubPath[1], user + "je/");
    EXPECT_EQ(path.m_strUserCommonPath, user + "common/");
    EXPECT_EQ(path.m_strUserDicPath, user + "dic/");
    EXPECT_EQ(path.m_strWorkPath, user + "work/");
    EXPECT_EQ(path.m_strNetSharePath, user + "netshare/");
    // The current folder is the one path here without a final separator. Code that joins names to
    // the others can rely on it.
    EXPECT_EQ(path.m_strCurrentPath, fs::current_path().string());
    for (const char* folder : {"ej/style", "je/style", "common", "dic", "work", "netshare"})
        EXPECT_TRUE(fs::is_directory(user + folder)) << folder;
    for (const char* file : {"ej/stopwords.txt", "je/stopwords.txt", "ej/style/Contract.ini",
                             "ej/style/#default#.ini", "je/style/Manual.ini", "learn/learn.dat", "learn/xml/rules.xml"})
        EXPECT_TRUE(fs::is_regular_file(user + file)) << file;
    // The xml folder under learn is copied, but a folder named sub is not expected, so learn is
    // not taken over with every subfolder.
    EXPECT_FALSE(fs::exists(user + "learn/sub"));
    // The first start writes nothing into the registry.
    EXPECT_FALSE(fs::exists(registry::StoreFolder() / "HKEY_CURRENT_USER.reg"));
}

TEST_F(CdataAppParamInitTest, UserCopiesAreNeverOverwrittenAndEveryShippedStyleIsListed)
{
    // These files are in place before Init(), as if left from an earlier start, so copying the
    // shipped files must skip the names that exist.
    writeFile(userFolder() + "ej/stopwords.txt", "mine\n");
    writeFile(userFolder() + "ej/style/Contract.ini", "[mine]\n");
    writeFile(userFolder() + "ej/style/Mine.ini", "[mine]\n");
    // The name has 129 characters before its extension and is left out of the list. So is
    // Upper.INI, because the extension is compared with its case.
    writeFile(userFolder() + "ej/style/" + std::string(129, 'x') + ".ini", "[too long]\n");
    writeFile(userFolder() + "ej/style/Upper.INI", "[not a style file]\n");
    CdataAppParam param(programFolder());
    ASSERT_TRUE(param.Init());
    std::ifstream stop(userFolder() + "ej/stopwords.txt");
    std::string line;
    std::getline(stop, line);
    EXPECT_EQ(line, "mine");
    std::ifstream style(userFolder() + "ej/style/Contract.ini");
    std::getline(style, line);
    EXPECT_EQ(line, "[mine]");
    CdataStyleInfoList& styles = param.GetStyleList();
    // The user's own Contract.ini was kept, yet the style counts as a system style. The kind
    // follows from whether the name is shipped, not from the file's content.
    EXPECT_TRUE(styles.FindStyle("Contract", 0, kStyleKindSystem));
    EXPECT_FALSE(styles.FindStyle("Contract", 0, kStyleKindUser));
    EXPECT_TRUE(styles.FindStyle("Mine", 0, kStyleKindUser));
    EXPECT_TRUE(styles.FindStyle("Manual", 1, kStyleKindSystem));
    // The shipped "#default#" is the no-style entry, and there is only one.
    EXPECT_TRUE(styles.FindStyle(CdataAppParam::kNoStyleName, 0, kStyleKindNoStyle));
    // The three are Contract, Mine and the no-style entry.
    EXPECT_EQ(styles.GetStyleCount(0), 3);
    EXPECT_EQ(styles.GetStyleCount(1), 2);
}

TEST_F(CdataAppParamInitTest, IdentityComesFromDefaultSettingsOrTheBuiltInNames)
{
    // Each row gives the defaults text and the identity expected from it. Company and Product
    // count only as a pair: in the third row the empty Product sends both back to the built-in
    // names, although Company is set. InitSwitch is accepted at 2, while -1 and 3 both give 0.
    struct Case {
        const char* defaults;
        const char* company;
        const char* product;
        const char* root;
        int tmIniSw;
    } cases[] = {
        {"", "Kelmora", "Mirel-TolmeckV4", "Software\\Kelmora\\Mirel-TolmeckV4", 0},
        {"[RegistryKey]\nCompany=Acme\nProduct=Tool\n[TRANSMEM]\nInitSwitch=2\n", "Acme", "Tool", "Software\\Acme\\Tool", 2},
        {"[RegistryKey]\nCompany=Acme\nProduct=\n[TRANSMEM]\nInitSwitch=-1\n", "Kelmora", "Mirel-TolmeckV4",
         "Software\\Kelmora\\Mirel-TolmeckV4", 0},
        {"[TRANSMEM]\nInitSwitch=3\n", "Kelmora", "Mirel-TolmeckV4", "Software\\Kelmora\\Mirel-TolmeckV4", 0},
    };
    for (const Case& c : cases) {
        writeDefaults(c.defaults);
        // A new object is needed for each row because the defaults are read during Init().
        CdataAppParam param(programFolder());
        ASSERT_TRUE(param.Init()) << param.GetInitErrorText();
        EXPECT_EQ(param.GetCompanyName(), c.company) << c.defaults;
        EXPECT_EQ(param.GetProductKeyName(), c.product) << c.defaults;
        EXPECT_EQ(param.GetRegistryRoot(), c.root) << c.defaults;
        EXPECT_EQ(param.GetTMIniSw(), c.tmIniSw) << c.defaults;
        // The edition name does not follow the Product value; it stays the same in every row.
        EXPECT_EQ(param.GetEditionName(), "Mirel");
        EXPECT_EQ(CdataAppParam::GetEditionIndex(), 4);
        EXPECT_EQ(param.GetAppTitle(), "翻訳エディタ");
    }
}

TEST_F(CdataAppParamInitTest, InstallLocationVariableNamesTheInstallation)
{
    writeDefaults("[RegistryKey]\nCompany=Acme\nProduct=Tool\n");
    // The variable's name is the company name followed by InstallLocation, so the defaults with
    // Company=Acme have to be written first.
    setVariable("AcmeInstallLocation", "/opt/acme/");
    CdataAppParam param(programFolder());
    ASSERT_TRUE(param.Init());
    EXPECT_EQ(param.GetPath().m_strInstallPath, "/opt/acme/");
    // The user folder takes the company from the defaults but ends in the edition name, Mirel, not
    // in the product name, Tool.
    EXPECT_EQ(param.GetPath().m_strUserPath, (m_root / "home" / ".local" / "share" / "Acme" / "Mirel").string() + "/");

    // A variable written without the final separator still names a folder.
    setVariable("AcmeInstallLocation", "/opt/acme");
    CdataAppParam noSlash(programFolder());
    ASSERT_TRUE(noSlash.Init());
    EXPECT_EQ(noSlash.GetPath().m_strInstallPath, "/opt/acme/");
    // The macro brings its own separator, so "dic" follows it directly, and the backslash becomes
    // a forward slash.
    EXPECT_EQ(noSlash.ExpandPathMacro("%InstallDir%dic\\x.udc"), "/opt/acme/dic/x.udc");
}

TEST_F(CdataAppParamInitTest, ABrokenInstallationStopsTheStart)
{
    const std::string reinstall = "環境設定に誤りがあります。\n再インストールして下さい。";
    // The folder really exists, so the start fails because of where the program lies and not
    // because the path is missing.
    fs::create_directories(m_inst / "tools");
    CdataAppParam notInBin((m_inst / "tools").string());
    EXPECT_FALSE(notInBin.Init());
    EXPECT_EQ(notInBin.GetInitErrorText(), reinstall);

    // The program folder is valid this time; losing one of the two language folders is enough to
    // fail with the same text.
    fs::remove_all(m_inst / "je");
    CdataAppParam noJe(programFolder());
    EXPECT_FALSE(noJe.Init());
    EXPECT_EQ(noJe.GetInitErrorText(), reinstall);
}

TEST_F(CdataAppParamInitTest, AUserFolderThatCannotBeMadeStopsTheStartWithItsPath)
{
    // A plain file occupies the name, so the work folder cannot be created. The message must begin
    // with that path, including its final separator.
    writeFile(userFolder() + "work", "a file where the folder belongs");
    CdataAppParam param(programFolder());
    EXPECT_FALSE(param.Init());
    EXPECT_EQ(param.GetInitErrorText(), userFolder() + "work/\nが利用できないため起動できません。");
}

TEST_F(CdataAppParamInitTest, AMovedHomeFromTheEarlierBrandIsTakenOverOnce)
{
    fs::path oldHome = m_root / "oldhome";
    fs::create_directories(oldHome);
    // Only the earlier brand's key names a home, and the folder exists, so Init() is expected to
    // adopt it.
    kelmora::RegistryAccessorHKCU("Software", "Jastiv").SetString("UserDir", oldHome.string());
    // The section is empty, so the first argument of each SetInt below names the subkey.
    kelmora::RegistryAccessorHKCU root("Software\\Kelmora\\Mirel-TolmeckV4", "");
    root.SetInt("DICT\\EJ\\A", "x", 1);
    root.SetInt("DICT\\EJ", "y", 1);
    root.SetInt("DIALOG\\FileOpen", "z", 1);
    root.SetInt("DIALOG\\Other", "keep", 1);
    {
        // The recorder must exist before Init(), which shows the message. The block ends its life
        // before the second recorder is made.
        CmsgScopedRecorder recorder;
        CdataAppParam param(programFolder());
        ASSERT_TRUE(param.Init());
        // Under a home folder the user path is company and edition directly, without .local/share.
        EXPECT_EQ(param.GetPath().m_strUserPath, oldHome.string() + "/Kelmora/Mirel/");
        ASSERT_EQ(recorder->Shown().size(), 1u);
        EXPECT_EQ(recorder->Shown()[0].text, "ホームディレクトリが変更されました。\n" + oldHome.string());
    }
    // The home is now stored under the new brand's key. The next start finds it there, which is
    // why it shows no message.
    EXPECT_EQ(kelmora::RegistryAccessorHKCU("Software", "Kelmora").GetString("HomeDir", ""), oldHome.string());
    // Taking over the home also drops the stored dictionary settings and the FileOpen dialog
    // values, while other dialog values stay.
    EXPECT_FALSE(registry::KeyExists(registry::HKEY_CURRENT_USER, "Software\\Kelmora\\Mirel-TolmeckV4\\DICT\\EJ"));
    EXPECT_FALSE(registry::KeyExists(registry::HKEY_CURRENT_USER, "Software\\Kelmora\\Mirel-TolmeckV4\\DIALOG\\FileOpen"));
    EXPECT_EQ(root.GetInt("DIALOG\\Other", "keep", 0), 1);

    CmsgScopedRecorder again;
    CdataAppParam second(programFolder());
    ASSERT_TRUE(second.Init());
    EXPECT_TRUE(again->Shown().empty());
    EXPECT_EQ(second.GetPath().m_strUserPath, oldHome.string() + "/Kelmora/Mirel/");
}

TEST_F(CdataAppParamInitTest, AHomeThatNoLongerExistsFallsBackQuietly)
{
    // This folder is never created. The start must succeed with the usual user folder, show no
    // message and leave the stored value as it was.
    kelmora::RegistryAccessorHKCU("Software", "Kelmora").SetString("HomeDir", (m_root / "gone").string());
    CmsgScopedRecorder recorder;
    CdataAppParam param(programFolder());
    ASSERT_TRUE(param.Init());
    EXPECT_EQ(param.GetPath().m_strUserPath, userFolder());
    EXPECT_TRUE(recorder->Shown().empty());
    EXPECT_EQ(kelmora::RegistryAccessorHKCU("Software", "Kelmora").GetString("HomeDir", ""), (m_root / "gone").string());
}

TEST_F(CdataAppParamInitTest, PathMacrosExpandToTheFolders)
{
    CdataAppParam param(programFolder());
    ASSERT_TRUE(param.Init());
    std::string user = userFolder();
    // The first three rows show that a macro followed by nothing, a backslash or a slash gives
    // exactly one separator. Macro names are case-sensitive: %userdir% is taken as an ordinary
    // relative name and placed under the current folder. Parent steps are resolved too, so
    // /abs/../p becomes /p.
    struct Case {
        std::string path;
        std::string expected;
    } cases[] = {
        {"%UserDir%dic\\x.udc", user + "dic/x.udc"},
        {"%UserDir%\\dic\\x.udc", user + "dic/x.udc"},
        {"%UserDir%/dic/x.udc", user + "dic/x.udc"},
        {"%SystemDir%ej\\data", m_inst.string() + "/ej/data"},
        {"%CommonDir%a.txt", m_inst.string() + "/common/a.txt"},
        {"%InstallDir%x", m_root.string() + "/x"},
        {"%userdir%x", (fs::current_path() / "%userdir%x").string()},
        {"/abs/../p", "/p"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(param.ExpandPathMacro(c.path), c.expected) << c.path;
}

TEST_F(CdataAppParamInitTest, WorkspaceResetDeletesTheStoredLayoutOnly)
{
    CdataAppParam param(programFolder());
    ASSERT_TRUE(param.Init());
    kelmora::RegistryAccessorHKCU root(param.GetRegistryRoot(), "");
    root.SetInt("WORKSPACE-Summary", "a", 1);
    // The value lies two levels down, so the reset has to delete the whole Workspace tree and not
    // just its top key.
    root.SetInt("Workspace\\Bars\\Bar-0", "b", 1);
    root.SetInt("FRAME", "Left", 1);
    root.SetInt("SETUP", "c", 1);
    param.WorkspaceReset();
    for (const char* key : {"WORKSPACE-Summary", "Workspace", "FRAME"})
        EXPECT_FALSE(registry::KeyExists(registry::HKEY_CURRENT_USER, param.GetRegistryRoot() + "\\" + key)) << key;
    EXPECT_EQ(root.GetInt("SETUP", "c", 0), 1);
}

TEST_F(CdataAppParamInitTest, AFolderScopeResolvesEachProgramFolderOnce)
{
    fs::create_directories(m_root / "first" / "bin");
    fs::create_directories(m_root / "second" / "bin");
    const fs::path link = m_root / "program";
    // The program folder is reached through a link, so its resolved path can be changed by
    // pointing the link elsewhere.
    fs::create_directory_symlink(m_root / "first", link);
    CdataAppParam linked((link / "bin").string());
    CdataAppParam other((m_root / "second" / "bin").string());
    // Expected paths start from the canonical root, because the module path comes back with links
    // resolved and the test root may itself lie behind one.
    const fs::path root = fs::canonical(m_root);
    const std::string first = (root / "first" / "bin").string() + "/";
    const std::string second = (root / "second" / "bin").string() + "/";
    auto relink = [&](const char* target) {
        // Removing a symbolic link leaves the folder it points to untouched.
        fs::remove(link);
        fs::create_directory_symlink(m_root / target, link);
    };
    {
        // While this object lives, the resolved path is remembered for each program folder
        // separately. After the block every call resolves again, so the answer follows the link to
        // second and then back to first.
        CdataAppParam::FolderScope scope;
        EXPECT_EQ(linked.GetModulePath(), first);
        relink("second");
        // The link changed within the scope: the first answer stands, and another folder gets its own.
        EXPECT_EQ(linked.GetModulePath(), first);
        EXPECT_EQ(other.GetModulePath(), second);
    }
    EXPECT_EQ(linked.GetModulePath(), second);
    relink("first");
    EXPECT_EQ(linked.GetModulePath(), first);
}

}  // namespace
