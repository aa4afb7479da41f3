/*
 * Checks where the dictionary lists of a document come from: scanned folders, the list file,
 * registered optional dictionaries, stored settings and the block inside a document. Each test
 * lays out files, registry values or defaults first and then constructs the parameters, because
 * the constructor does the gathering. The shared list holds the dictionaries on offer and
 * m_dictList those the document uses. Both are compared as "kind:name:path" lines, so the order of
 * the entries is checked too.
 */
#include "DocParamFixture.h"
#include "modules/docparam/CdataDocParamBlock.h"
#include "modules/docparam/CdataOptDictInstall.h"
#include "modules/settings/RegistryAccessor.h"
#include "modules/data/CdataFrameWindow.h"
#include "registry/Registry.h"

namespace {

namespace fs = std::filesystem;

class CdataDocParamDictTest : public DocParamFixture {
protected:
    std::string sys(const std::string& rest) const { return (m_inst / rest).string(); }
    std::string user(const std::string& rest) const { return userFolder() + rest; }
    // kind:name:path of every entry
    static std::vector<std::string> entries(const CengineAccessDataDictList& list)
    {
        std::vector<std::string> out;
        for (const CengineAccessDataDict& d : list)
            out.push_back(std::to_string(d.GetKind()) + ":" + d.GetDictName() + ":" + d.GetPathName());
        return out;
    }
    // Opens the same root the application uses, so values written here are the ones
    // LoadAll(nullptr) reads.
    kelmora::RegistryAccessor dictRegistry()
    {
        return kelmora::RegistryAccessor(registry::HKEY_CURRENT_USER, app().GetRegistryRoot(), "");
    }
};

TEST_F(CdataDocParamDictTest, DefaultListFromFoldersListFileAndUseDicKeys)
{
    app();
    touch(user("je/user.jdc"));
    touch(user("je/extra.jdc"));
    touch(sys("je/dic/Shared.jdc"));
    touch(sys("je/dic/notes.txt"));
    touch(sys("dic/med.jdc"));
    touch(sys("legal/law.jdc"));
    touch(m_root / "abs" / "abs.jdc");
    // Either ";" or "=" may part name and path. Backslashes become slashes, and "\legal\law" is
    // still taken below the program folder, while a path that begins with "/" is used as it
    // stands. The lines with both separators, with none or with a leading ";" yield nothing.
    writeFile(sys("je/dic/DicLstJE.ini"), "; comment\n# another\n\n医学;dic\\med\n法律 = \\legal\\law\n"
                                          "both;x=y\nnoseparator\n;lead\n絶対=" + (m_root / "abs" / "abs").string()
                                              + "\n消えた;dic\\gone\n");
    // A key may give the listed name or the file name: UseDic01 finds its entry by the name 医学,
    // UseDic03 finds 法律 through law. Either match turns kind 5 into 4, and 絶対, which no key names,
    // stays 5.
    writeDefaults(std::string(kShippedDefaults) + "[DICT.JE]\nUseDic01=医学\nUseDic02=unknown\nUseDic03=law\n");
    // The settings were made before the defaults file was rewritten, so they are dropped and the
    // next app() makes new ones from it.
    m_app.reset();

    CdataDocParamJE je(&app(), nullptr);
    EXPECT_EQ(entries(*je.GetSharedDictList()),
              (std::vector<std::string>{"2:ユーザー辞書:" + user("je/user"), "7:Shared:" + sys("je/dic/Shared"),
                                        "3:extra:" + user("je/extra"), "4:医学:" + sys("dic/med"),
                                        "4:法律:" + sys("legal/law"), "5:絶対:" + (m_root / "abs" / "abs").string()}))
        << "list entries keep kind 5 without an engine unless a UseDic key names them; a missing file and bad "
           "lines are skipped";
    EXPECT_EQ(entries(je.GetDictInfo().m_dictList),
              (std::vector<std::string>{"2:ユーザー辞書:" + user("je/user"), "4:医学:" + sys("dic/med"),
                                        "4:法律:" + sys("legal/law"), "1:基本語辞書:"}))
        << "UseDic01 stops at the first gap only when empty; unknown names are passed over";
    EXPECT_EQ(je.GetDictInfo().m_bAddUserDic, 0);
    EXPECT_EQ(je.GetDictInfo().m_strLearnDic, user("je/学習"));
    EXPECT_EQ(je.GetDictInfo().m_bUseLearnDic, 1);
}

TEST_F(CdataDocParamDictTest, WithoutUserDictionariesTheDefaultOneIsStillToBeAdded)
{
    CdataDocParamEJ ej(&app(), nullptr);
    EXPECT_EQ(entries(ej.GetDictInfo().m_dictList), (std::vector<std::string>{"1:基本語辞書:"}));
    // No user.jdc exists, so the flag is 1 and m_strUserDic tells where the dictionary would go;
    // in the test above the file is there and the flag is 0.
    EXPECT_EQ(ej.GetDictInfo().m_bAddUserDic, 1);
    EXPECT_EQ(ej.GetDictInfo().m_strUserDic, user("ej/user"));
}

TEST_F(CdataDocParamDictTest, RegisteredOptionalDictionariesNeedKeywordAndAllThreeFiles)
{
    // The keywords are parted by commas, trimmed, and may include empty ones, so "law" still
    // counts as the third of the list.
    writeFile(m_inst / "bin" / "law.ods", "[AppInfo]\nKeyword= med , ,law\n");
    const std::string location = (m_root / "opt").string();
    for (const char* f : {"a.dat", "b.dat", "c.dat"})
        touch(m_root / "opt" / f);
    const std::string key = "SOFTWARE\\Kelmora\\OptDic\\DicJE";
    auto put = [&](const std::string& sub, const std::string& name, const std::string& value) {
        registry::SetValue(registry::HKEY_LOCAL_MACHINE, key + "\\" + sub, name, registry::MakeString(value));
    };
    // Only "good" meets both conditions: "other" has the keyword tax, which the .ods file does not
    // list, and "partial" names a third file that does not exist.
    for (const std::string sub : {"good", "other", "partial"}) {
        put(sub, "Keyword", sub == "other" ? "tax" : "law");
        put(sub, "ID", sub);
        put(sub, "InstallLocation", location);
        put(sub, "Name", "辞書" + sub);
        put(sub, "File#00", "a.dat");
        put(sub, "File#01", "b.dat");
        put(sub, "File#02", sub == "partial" ? "missing.dat" : "c.dat");
    }
    CdataDocParamJE je(&app(), nullptr);
    EXPECT_EQ(entries(*je.GetSharedDictList()), (std::vector<std::string>{"4:辞書good:" + location + "/good"}));
    EXPECT_FALSE(je.GetSharedDictList()->GetAt(0).IsUsed());
}

TEST_F(CdataDocParamDictTest, StoredListsSkipGoneFilesAndSharedEntriesReplaceByPath)
{
    touch(user("je/a.jdc"));
    touch(user("je/b.jdc"));
    kelmora::RegistryAccessor reg = dictRegistry();
    // The index is appended to a fixed "0", so this helper makes the right key names only for
    // entries 0 to 9.
    auto entry = [&](const std::string& section, int i, int kind, const std::string& path, const std::string& name) {
        reg.SetInt(section, "KIND0" + std::to_string(i), kind);
        reg.SetString(section, "PATH0" + std::to_string(i), path);
        reg.SetString(section, "NAME0" + std::to_string(i), name);
        reg.SetInt(section, "USE0" + std::to_string(i), 1);
    };
    entry("DICT\\JE\\A", 0, 3, user("je/a"), "A");
    entry("DICT\\JE\\A", 1, 3, user("je/gone"), "消");
    // An entry of kind 0 is passed over and the basic dictionary after it is still read, unlike a
    // document block, where kind 0 ends the list.
    entry("DICT\\JE\\A", 2, 0, user("je/b"), "空");
    entry("DICT\\JE\\A", 3, 1, "", "基本語辞書");
    reg.SetInt("DICT\\JE\\A", "_Count", 4);
    // The folder scan has already put a.jdc and b.jdc into the shared list. The stored entries
    // have the same paths and replace them, so two entries remain and not four, now with the
    // stored names and kinds.
    entry("DICT\\JE\\P", 0, 7, user("je/a"), "共有A");
    entry("DICT\\JE\\P", 1, 3, user("je/b"), "B");
    reg.SetInt("DICT\\JE\\P", "_Count", 2);
    // %UserDir% is replaced by the user folder when the settings are loaded, as the check of
    // m_strLearnDic shows.
    reg.SetString("DICT\\JE", "LearnDic", "%UserDir%/je/mine");

    CdataDocParamJE je(&app(), nullptr);
    je.LoadAll(nullptr);
    EXPECT_EQ(entries(je.GetDictInfo().m_dictList),
              (std::vector<std::string>{"3:A:" + user("je/a"), "1:基本語辞書:"}));
    EXPECT_TRUE(je.GetDictInfo().m_dictList.GetAt(0).IsUsed());
    EXPECT_EQ(entries(*je.GetSharedDictList()),
              (std::vector<std::string>{"7:共有A:" + user("je/a"), "3:B:" + user("je/b")}));
    EXPECT_EQ(je.GetDictInfo().m_strLearnDic, user("je/mine"));

    // An A section with _Count 0 leaves the list; a named file never touches the shared list.
    const std::string style = (m_root / "s.ini").string();
    // The P section names a valid file with a count of 1, so a load that did apply it would be
    // able to change the shared list.
    writeFile(style, "[DICT\\JE\\A]\n_Count=0\n[DICT\\JE\\P]\n_Count=1\nKIND00=3\nPATH00=" + user("je/b") + "\n");
    je.LoadAll(style.c_str());
    EXPECT_EQ(je.GetDictInfo().m_dictList.GetCount(), 2);
    EXPECT_EQ(je.GetSharedDictList()->GetCount(), 2);

    // Saving to a named file writes the A section, whose count goes from 0 to 2, and leaves the P
    // section untouched.
    je.SaveDictSettings(style.c_str());
    kelmora::IniFileAccessor file(style, "");
    EXPECT_EQ(file.GetInt("DICT\\JE\\A", "_Count", -1), 2);
    EXPECT_EQ(file.GetInt("DICT\\JE\\P", "_Count", -1), 1) << "left as it was: a file gets no shared list";
    EXPECT_EQ(file.GetString("DICT\\JE\\A", "NAME00", ""), "A");
}

TEST_F(CdataDocParamDictTest, ReadingADocumentCollectsMissingDictionariesAndKeepsTheWritableOne)
{
    touch(user("je/user.jdc"));
    touch(user("je/new.jdc"));
    CdataDocParamJE je(&app(), nullptr);
    // The replacement checked below needs a writable dictionary in the window to begin with, and
    // the user.jdc made before the parameters provides it.
    ASSERT_TRUE(je.GetDictInfo().m_dictList.IsWriteUserDic());
    std::vector<uint8_t> block;
    CdataDocParamBlockWriter w(block);
    w.LenString(DocParamToSjis("辞書設定"));
    w.Int(3);
    auto put = [&](const std::string& path, const std::string& name, int kind, int id) {
        w.LenString(path);
        w.LenString(DocParamToSjis(name));
        w.Int(kind);
        w.Int(id);
        w.Int(0xFF);
    };
    // Kind 2 marks a writable dictionary. Its file is absent, so it is reported as missing and the
    // window's own writable dictionary takes its position at the head of the list.
    put("/elsewhere/writable", "他人の辞書", 2, 40);
    put(user("je/new"), "新しい", 3, 41);
    put("", "基本語辞書", 1, 1);
    ASSERT_EQ(je.LoadDict(block.data(), block.size()), 1);
    EXPECT_EQ(je.GetMissingDicts(), (std::vector<std::string>{"他人の辞書(/elsewhere/writable)\n"}));
    EXPECT_EQ(entries(je.GetDictInfo().m_dictList),
              (std::vector<std::string>{"2:ユーザー辞書:" + user("je/user"), "3:新しい:" + user("je/new"),
                                        "1:基本語辞書:"}))
        << "the writable dictionary of the window takes the place of the missing one";
    EXPECT_GE(je.GetSharedDictList()->Find(user("je/new")), 0) << "a found file joins the shared list";
    EXPECT_EQ(je.GetDictInfo().m_bChecked, 0);
}

}  // namespace

namespace {

// Answers as a visible child frame that is not translating and gives the same engine for every
// argument. It keeps a plain pointer, so the engine has to outlive the frame.
class ActiveFrame : public CdataFrameWindow {
public:
    explicit ActiveFrame(CengineAccessBase* engine) : m_engine(engine) {}
    Kind GetFrameKind() const override { return Kind::ChildFrame; }
    bool HasWindow() const override { return true; }
    bool IsWindowVisible() const override { return true; }
    bool IsTranslating() const override { return false; }
    CengineAccessBase* GetEngineAccess(int) const override { return m_engine; }

private:
    CengineAccessBase* m_engine;
};

class CdataDocParamFolderNamesTest : public DocParamFixture {};

TEST_F(CdataDocParamFolderNamesTest, FolderDictionariesTakeTheActiveEnginesNames)
{
    const std::string folder = userFolder() + "je/";
    touch(folder + "known.jdc");
    touch(folder + "strange.jdc");
    ScriptedEngine engine;
    // The engine's entry is keyed by the path without ".jdc", the form in which the lists hold
    // their paths.
    engine.m_dicts = {{folder + "known", {3, "顧客用語"}}};
    ActiveFrame frame(&engine);
    app().SetDocParam(&frame, new CdataDocParamJE(&app(), &frame));
    app().SetLastActivatedFrame(&frame);
    // The shared list belongs to the application and outlasts one document's parameters. It is
    // emptied so that the folder is read again now that the frame is active; otherwise names
    // gathered earlier could remain.
    CdataDocParam::GetAppParam()->GetDocParam(nullptr)->GetSharedDictList()->Clear();

    CdataDocParamJE je(&app(), nullptr);
    const CengineAccessDataDictList& shared = *je.GetSharedDictList();
    ASSERT_EQ(shared.GetCount(), 2);
    EXPECT_EQ(shared.GetAt(0).GetDictName(), "顧客用語");
    EXPECT_EQ(shared.GetAt(0).GetKind(), 3);
    EXPECT_EQ(shared.GetAt(1).GetDictName(), "strange") << "a file the engine gives no name for becomes optional";
    // Without an engine a file from this folder gets kind 3, as "extra" does in the default list
    // test; an active engine that does not know it makes it 4.
    EXPECT_EQ(shared.GetAt(1).GetKind(), 4);
}

// The start registers what the program folder's registration files list, as an installer would; the
// document parameters then find the dictionaries as registered terminology dictionaries.
TEST_F(CdataDocParamDictTest, ShippedRegistrationFilesRegisterTheirCompleteDictionariesOnce)
{
    // Three sections for three outcomes: law has its three files, med lacks med.inf, and the last
    // names files that do exist, so nothing but the "../" in its ID can be the cause of its
    // refusal.
    writeFile(m_inst / "bin" / "term.ods",
              "[AppInfo]\nKeyword=Term\n[Install]\nDirection=JE\nCount=3\n"
              "[Dic01]\nID=law\nName=法律\nFolder=je/termdic\nFile#00=law.jdc\nFile#01=law.idp\nFile#02=law.inf\n"
              "[Dic02]\nID=med\nName=医学\nFolder=je/termdic\nFile#00=med.jdc\nFile#01=med.idp\nFile#02=med.inf\n"
              "[Dic03]\nID=../up\nName=外\nFolder=je/termdic\nFile#00=law.jdc\nFile#01=law.idp\nFile#02=law.inf\n");
    for (const char* f : {"law.jdc", "law.idp", "law.inf", "med.jdc", "med.idp"})
        touch(m_inst / "je" / "termdic" / f);
    const std::string program = (m_inst / "bin").string() + "/", system = m_inst.string() + "/";
    // The result counts the dictionaries newly registered by this call, so a second run over the
    // same files gives 0.
    EXPECT_EQ(RegisterShippedOptDicts(program, system), 1) << "med lacks a file; an id with a path is refused";
    EXPECT_EQ(RegisterShippedOptDicts(program, system), 0) << "what is in place is not written again";

    CdataDocParamJE je(&app(), nullptr);
    // The path is the system folder, the Folder value and the ID joined together. The keyword Term
    // in the same .ods file is what lets the registered entry be found.
    EXPECT_EQ(entries(*je.GetSharedDictList()),
              (std::vector<std::string>{"4:法律:" + (m_inst / "je" / "termdic" / "law").string()}));
}

}  // namespace
