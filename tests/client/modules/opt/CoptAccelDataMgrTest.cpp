/*
 * Checks how shortcut tables are built, stored and put to use. Init makes the default table and
 * the command categories from accelerator and menu resources, then LoadUserAccel replaces the
 * defaults with the user's file if it is readable, and TranslateKey looks a key up for one window
 * kind. The later tests follow the file format byte by byte and the way back through
 * ApplyDialogResult, which saves a changed table and makes it current. Most expectations compare
 * tables as text through keyTexts, in which the order of a command's keys counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "AccelFixture.h"
#include "TestFolder.h"
#include "modules/opt/CoptAccelDataMgr.h"
#include "modules/opt/CoptAccelMenu.h"
#include "modules/opt/CoptAccelResources.h"
#include "modules/opt/CoptUtil.h"
#include "notifex/CmsgRecordingDisplay.h"

namespace {

// Every command of a table with its key texts in order.
std::map<uint32_t, std::string> keyTexts(const CoptAccelData& table)
{
    // Empty slots answer null and are skipped, but a command without keys still gets an entry with
    // an empty text, so tests can tell it from an absent command.
    std::map<uint32_t, std::string> texts;
    for (int i = 0; i < table.GetCount(); ++i) {
        const CoptAccelParam* param = table.GetAt(i);
        if (!param)
            continue;
        std::string& text = texts[param->GetCommand()];
        for (int k = 0; k < param->GetCount(); ++k)
            text += (k ? ", " : "") + CoptUtil::FormatKeyName(optAccelKey::Code(param->GetAt(k)),
                                                             optAccelKey::Flags(param->GetAt(k)), false);
    }
    return texts;
}

TEST(CoptAccelDataMgrTest, ValidKeysNeedTheirModifiers)
{
    struct Case {
        uint32_t entry;
        bool valid;
        const char* what;
    };
    // An entry holds its flags above the low 16 bits and the key code below. Flags 0x0F are
    // virtual key 1, no-invert 2, Shift 4 and Ctrl 8; Alt is 0x10. Hence 0x23 carries a bit beyond
    // Alt, while 0x09 and 0x0A each lack one of the two flags that a valid key must have.
    const Case cases[] = {
        {optAccelKey::Make(0x0F, 'A'), true, "Ctrl+Shift+A"},
        {accelKey(kShift, 'A'), false, "Shift+A"},
        {accelKey(0, 'A'), false, "A"},
        {accelKey(kAlt, '5'), true, "Alt+5"},
        {accelKey(kShift, 0x2E), true, "Shift+Delete"},
        {accelKey(0, 0x2E), false, "Delete"},
        {accelKey(0, 0x1B), true, "Esc"},
        {accelKey(0, 0x71), true, "F2"},
        {accelKey(kCtrl, 0x09), false, "Ctrl+Tab"},
        {accelKey(kCtrl, 0x6C), false, "Ctrl+numeric-pad separator"},
        {accelKey(kCtrl, 0x6B), true, "Ctrl+Num +"},
        {optAccelKey::Make(0x23, 'A'), false, "a flag above Alt"},
        {optAccelKey::Make(0x09, 'A'), false, "without no-invert"},
        {optAccelKey::Make(0x0A, 'A'), false, "without virtual key"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoptAccelDataMgr::IsValidKey(c.entry), c.valid) << c.what;
}

TEST(CoptAccelDataMgrTest, SortKeysOrdersByKeyAndKeepsEqualKeysApart)
{
    CoptAccelData table;
    CoptAccelParam* param = table.AddCommand(36021);
    // The expected order is not that of the raw numbers: Ctrl+Enter is 0x000B000D and would come
    // before Ctrl+A, 0x000B0041. The empty slot is there because sorting has to cope with one.
    for (uint32_t key : {accelKey(kCtrl, 0x0D), accelKey(kCtrl, 'A'), accelKey(0, 0x71)})
        param->AddKey(key);
    table.AddEmptySlot();
    CoptAccelDataMgr::SortKeys(table);
    EXPECT_EQ(keyTexts(table)[36021], "F2, Ctrl+A, Ctrl+Enter");
}

TEST(CoptAccelDataMgrTest, DefaultsComeFromTheProgramsResources)
{
    // An empty user folder means no user.acl is read, so this test does not depend on files of the
    // machine.
    CoptAccelDataMgr manager({}, "Vo");
    ASSERT_EQ(manager.Init(), 1);
    const std::map<uint32_t, std::string> expected = {{57634, "Ctrl+C, Ctrl+Insert"}, {57635, "Ctrl+X"},
        {57637, "Ctrl+V"}, {57643, "Ctrl+Z, Ctrl+1"}, {57644, "Ctrl+2"}, {57642, "Ctrl+A"}, {57601, "Ctrl+O"},
        {57603, "Ctrl+S"}, {57607, "Ctrl+P"}, {36003, "Ctrl+Y"}, {36002, "Ctrl+B"}, {36198, "Shift+Delete"},
        {36197, "Shift+Back Space"}, {36114, "Shift+Enter"}, {38197, "Ctrl+Shift+D"}, {38140, "Ctrl+Shift+A"},
        {38185, "Ctrl+Shift+R"}, {36048, "Ctrl+N"}, {36047, "Ctrl+I"}, {36129, "Ctrl+J"}, {36004, "Ctrl+F"},
        {36005, "F3"}, {36006, "Shift+F3"}, {36007, "Ctrl+H"}, {36020, "Ctrl+L"}, {36018, "Ctrl+Shift+L"},
        {36115, "Ctrl+Q"}, {36053, "Ctrl+U"}, {36062, "Ctrl+K"}, {36063, "Ctrl+E"}, {36034, "Ctrl+D"},
        {36039, "Ctrl+M"}, {36117, "Ctrl+Shift+M"}, {36130, "Ctrl+R"}, {36091, "Ctrl+W"}, {36033, "Ctrl+G"},
        {36021, "Ctrl+T"}, {36022, "Esc"}, {38137, "F1"}};
    EXPECT_EQ(keyTexts(manager.GetDefaultData()), expected)
        << "Ctrl+N stays with 36048; 57600 keeps no key, 57669, 57680 and 57681 are in no menu";
    // Without a user folder the user table is the defaults, and each window kind acts on its menu's keys.
    manager.LoadUserAccel();
    EXPECT_EQ(keyTexts(manager.GetUserData()), expected);
    // The first argument is the window kind, by its menu number; 0 means that the key does nothing
    // there.
    EXPECT_EQ(manager.TranslateKey(611, accelKey(kCtrl, 'T')), 36021u);
    EXPECT_EQ(manager.TranslateKey(612, accelKey(kCtrl, 'T')), 36021u);
    EXPECT_EQ(manager.TranslateKey(610, accelKey(kCtrl, 'T')), 0u) << "the main menu has no translation";
    EXPECT_EQ(manager.TranslateKey(610, accelKey(kCtrl, 'M')), 36039u);
    EXPECT_EQ(manager.GetAccelHandle(613), nullptr);
}

TEST(CoptAccelDataMgrTest, TheEJResourceWinsAKeyAndEachKindKeepsItsMenusKeys)
{
    // Both resources claim Ctrl+T: 611 for 36021 and 612 for 36022. A key has one owner in the
    // merged table, so 36022 is left with Esc and Ctrl+T means 36021 in JE windows too.
    const CoptAccelResources resources(kFixtureAccels, kFixtureMenus);
    CoptAccelDataMgr manager({}, "Vo", &resources);
    manager.Init();
    manager.LoadUserAccel();
    EXPECT_EQ(manager.GetDefaultData().FindByKey(accelKey(kCtrl, 'T'))->GetCommand(), 36021u);
    EXPECT_EQ(keyTexts(manager.GetDefaultData())[36022], "Esc");
    EXPECT_EQ(manager.GetDefaultData().FindByCommand(57680), nullptr) << "F6's command is in no menu";
    // The JE menu lacks 36004: its Ctrl+F acts in EJ windows only.
    EXPECT_EQ(manager.TranslateKey(611, accelKey(kCtrl, 'F')), 36004u);
    EXPECT_EQ(manager.TranslateKey(612, accelKey(kCtrl, 'F')), 0u);
    EXPECT_EQ(manager.TranslateKey(610, accelKey(kCtrl, 'O')), 57601u);
    EXPECT_EQ(manager.TranslateKey(612, accelKey(0, 0x1B)), 36022u);
    // Here the menu is chosen by index, not by number: 1 is the JE menu. The claim translation
    // 36167 is listed although the categories hide it in this edition.
    EXPECT_EQ(manager.GetMenuCommands(1), (std::vector<uint32_t>{57642, 36021, 36022, 36167}));
}

TEST(CoptAccelDataMgrTest, CategoriesFollowTheMenus)
{
    const CoptAccelResources resources(kFixtureAccels, kFixtureMenus);
    // Lists each entry as category and name. Names lose their mnemonic and trailing dots, and an
    // item of a submenu carries the submenu's name in front, joined by a slash.
    auto names = [&resources](const std::string& edition) {
        CoptAccelDataMgr manager({}, edition, &resources);
        manager.Init();
        std::vector<std::string> all;
        const CoptAccelMenuData& list = manager.GetMenuData();
        for (int c = 0; c < list.GetCount(); ++c)
            for (int e = 0; e < list.GetAt(c)->GetCount(); ++e)
                all.push_back(list.GetAt(c)->GetName() + ": " + list.GetAt(c)->GetAt(e)->GetName());
        return all;
    };
    const std::vector<std::string> vo = {"ファイル: 新規作成 / EJ[英→日]", "ファイル: 開く", "編集: すべて選択",
        "編集: 検索", "翻訳: 翻訳", "翻訳: 翻訳中止"};
    EXPECT_EQ(names("Vo"), vo) << "categories merge, the recent file and the claim translation are hidden";
    std::vector<std::string> tesk = vo;
    tesk.push_back("翻訳: クレーム翻訳");
    EXPECT_EQ(names("tesk"), tesk);

    CoptAccelDataMgr manager({}, "Vo", &resources);
    manager.Init();
    std::vector<std::string> shown;
    manager.GetMenuData().GetCommandNames(36101, shown);
    EXPECT_EQ(shown, std::vector<std::string>{"[ファイル] 新規作成 / EJ[英→日]"});

    // Commands of a table that no menu holds are filed as orphans.
    CoptAccelMenuData list;
    // Only 57642 has a place in the list. With false the call leaves the table alone and adds the
    // other two commands to the list under a category for orphans; with true it would take
    // commands without a menu out of the table.
    CoptAccelData table;
    for (uint32_t command : {57669u, 57642u, 40000u})
        table.AddCommand(command);
    list.AddCategory("編集")->AddCommand(57642, "すべて選択");
    CoptAccelDataMgr::RemoveCommandsWithoutMenu(table, list, false);
    manager.GetMenuData().GetCommandNames(57669, shown);
    // GetCommandNames replaces what the vector held, which is why one vector can serve all these
    // calls and still end with a single name.
    list.GetCommandNames(57669, shown);
    EXPECT_EQ(shown, std::vector<std::string>{"[メニューに属していないコマンド] コンテキストヘルプ"});
    list.GetCommandNames(40000, shown);
    EXPECT_EQ(shown, std::vector<std::string>{"[メニューに属していないコマンド] 不明なコマンド(ID=40000)"});
    CoptAccelDataMgr::RemoveCommandsWithoutMenu(table, list, true);
    EXPECT_EQ(table.GetCount(), 3) << "orphans now have a menu entry";
}

TEST(CoptAccelDataMgrTest, MenuTextsShowTheFirstKey)
{
    // The shortcut is the part of an item's text after the tab. The manager is not initialised
    // here, as UpdateMenuText works from the table it is given.
    CoptAccelMenu menu;
    menu.AddItem(36004, "検索(&F)...\tCtrl+F");
    menu.AddItem(37001, "候補\tCtrl+F");
    menu.AddItem(0xF060, "閉じる\tCtrl+F");
    menu.AddSeparator();
    CoptAccelMenu* sub = menu.AddSubMenu("移動(&M)");
    sub->AddItem(36129, "文番号ジャンプ(&J)");
    CoptAccelData table;
    // Alt+F3 is added first and so is the one shown, although the old text names Ctrl+F and that
    // key is still assigned.
    table.AddCommand(36004)->AddKey(accelKey(kAlt, 0x72));
    table.FindByCommand(36004)->AddKey(accelKey(kCtrl, 'F'));
    table.AddCommand(36129)->AddKey(accelKey(kCtrl, 'J'));
    CoptAccelDataMgr manager({}, "Vo");

    manager.UpdateMenuText(table, &menu, false);
    EXPECT_EQ(menu.GetItemText(0), "検索(&F)...\tAlt+F3");
    EXPECT_EQ(menu.GetItemText(1), "候補\tCtrl+F") << "generated items keep their texts";
    EXPECT_EQ(menu.GetItemText(2), "閉じる\tCtrl+F") << "system commands keep their texts";
    EXPECT_EQ(sub->GetItemText(0), "文番号ジャンプ(&J)") << "not recursed";
    manager.UpdateMenuText(table, &menu, true);
    EXPECT_EQ(sub->GetItemText(0), "文番号ジャンプ(&J)\tCtrl+J");

    // Removing index 0 twice empties the command, since the second key moves down after the first
    // call. The command stays in the table, and its item loses the tab along with the key.
    table.FindByCommand(36004)->RemoveAt(0);
    table.FindByCommand(36004)->RemoveAt(0);
    manager.UpdateMenuText(table, &menu, true);
    EXPECT_EQ(menu.GetItemText(0), "検索(&F)...");
    EXPECT_EQ(manager.UpdateMenu(nullptr, true), 0);
}

class CoptAccelFileTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (m_folder.Path() / name).string(); }
    // The manager gets its folder with the slash at the end.
    std::string userFolder() const { return m_folder.Path().string() + "/"; }

    TestFolder m_folder{"accel"};
};

TEST_F(CoptAccelFileTest, WrittenBytesAreMagicCountAndPairs)
{
    // The count in the file is of pairs, not commands: 36021 gives one and 36004 two, so it is 3.
    // Ctrl+T is stored as 0x000B0054, flags 0x0B above the code 0x54.
    CoptAccelData table;
    table.AddCommand(36021)->AddKey(accelKey(kCtrl, 'T'));
    table.AddCommand(36048);
    table.AddEmptySlot();
    CoptAccelParam* find = table.AddCommand(36004);
    find->AddKey(accelKey(kCtrl, 'F'));
    find->AddKey(accelKey(kAlt, 0x72));
    ASSERT_EQ(CoptAccelDataMgr::WriteAclFile(path("user.acl"), table), 1);
    EXPECT_EQ(readBytes(path("user.acl")), aclBytes({0xF80AA08F, 3, 36021, 0x000B0054, 36004, 0x000B0046, 36004,
                                                    0x00130072}));
    // Checked against literal bytes as well, so the byte order does not rest on aclBytes alone.
    EXPECT_EQ(std::string(readBytes(path("user.acl")).substr(0, 4)), "\x8F\xA0\x0A\xF8");

    CoptAccelData read;
    ASSERT_EQ(CoptAccelDataMgr::ReadAclFile(path("user.acl"), read), 1);
    EXPECT_EQ(keyTexts(read), (std::map<uint32_t, std::string>{{36021, "Ctrl+T"}, {36004, "Ctrl+F, Alt+F3"}}))
        << "the command without keys is not written";
    EXPECT_EQ(CoptAccelDataMgr::WriteAclFile("", table), 0);
}

TEST_F(CoptAccelFileTest, ReadingKeepsTheFirstPairOfAKeyAndRefusesBrokenFiles)
{
    struct Case {
        const char* what;
        std::string bytes;
        int answer;
        std::map<uint32_t, std::string> keys;
    };
    const uint32_t ctrlT = accelKey(kCtrl, 'T');
    // A pair whose key is taken or invalid still creates its command, with no key, and reading
    // goes on. A count larger than the pairs present refuses the whole file, and pairs already
    // read do not stay in the table.
    const Case cases[] = {
        {"a key taken by an earlier pair", aclBytes({0xF80AA08F, 2, 36021, ctrlT, 36022, ctrlT}), 1,
         {{36021, "Ctrl+T"}, {36022, ""}}},
        {"an invalid key", aclBytes({0xF80AA08F, 2, 36021, accelKey(0, 'T'), 36022, accelKey(0, 0x1B)}), 1,
         {{36021, ""}, {36022, "Esc"}}},
        {"bytes after the last pair", aclBytes({0xF80AA08F, 1, 36021, ctrlT, 99}), 1, {{36021, "Ctrl+T"}}},
        {"count 0", aclBytes({0xF80AA08F, 0}), 1, {}},
        {"another magic", aclBytes({0xF80AA08E, 1, 36021, ctrlT}), 0, {}},
        {"no count", aclBytes({0xF80AA08F}), 0, {}},
        {"fewer pairs than counted", aclBytes({0xF80AA08F, 3, 36021, ctrlT, 36022, accelKey(0, 0x1B)}), 0, {}},
        {"half a pair", aclBytes({0xF80AA08F, 1, 36021}), 0, {}},
        {"count 0xFFFFFFFF", aclBytes({0xF80AA08F, 0xFFFFFFFF, 36021, ctrlT}), 0, {}},
        {"empty", "", 0, {}},
    };
    for (const Case& c : cases) {
        writeBytes(path("case.acl"), c.bytes);
        CoptAccelData table;
        // The table starts with Ctrl+T on command 1. If reading did not empty it first, that
        // command would show up in the result and the file's own Ctrl+T would count as taken.
        table.AddCommand(1)->AddKey(ctrlT);
        EXPECT_EQ(CoptAccelDataMgr::ReadAclFile(path("case.acl"), table), c.answer) << c.what;
        EXPECT_EQ(keyTexts(table), c.keys) << c.what;
    }
    CoptAccelData kept;
    kept.AddCommand(1);
    EXPECT_EQ(CoptAccelDataMgr::ReadAclFile(path("missing.acl"), kept), 0);
    EXPECT_EQ(kept.GetCount(), 1) << "a missing file leaves the table";
    // A folder of that name exists but cannot be read as a file, which takes the path of a broken
    // file rather than of a missing one.
    std::filesystem::create_directory(path("folder.acl"));
    EXPECT_EQ(CoptAccelDataMgr::ReadAclFile(path("folder.acl"), kept), 0);
    EXPECT_EQ(kept.GetCount(), 0) << "an unreadable file empties it";
}

TEST_F(CoptAccelFileTest, TheUserTableComesFromUserAclElseTheDefaults)
{
    const CoptAccelResources resources(kFixtureAccels, kFixtureMenus);
    // Each call writes user.acl and starts a new manager on it, in the order Init, then
    // LoadUserAccel: the defaults must exist before the user table can fall back on them.
    auto load = [&](const std::string& bytes) {
        writeBytes(path("user.acl"), bytes);
        auto manager = std::make_unique<CoptAccelDataMgr>(userFolder(), "Vo", &resources);
        manager->Init();
        manager->LoadUserAccel();
        return manager;
    };
    const std::map<uint32_t, std::string> defaults = {{57642, "Ctrl+A"}, {36021, "Ctrl+T"}, {36004, "Ctrl+F"},
        {36022, "Esc"}, {57601, "Ctrl+O"}};
    // A valid file with no pairs is a choice of the user and must not bring the defaults back,
    // unlike the short file below.
    EXPECT_EQ(keyTexts(load(aclBytes({0xF80AA08F, 0}))->GetUserData()), (std::map<uint32_t, std::string>{}))
        << "count 0: no shortcuts";
    EXPECT_EQ(load(aclBytes({0xF80AA08F, 0}))->GetAccelHandle(611), nullptr);
    EXPECT_EQ(keyTexts(load(aclBytes({0xF80AA08F, 3, 36021, accelKey(kCtrl, 'T'), 36004, accelKey(kCtrl, 'F')}))
                           ->GetUserData()),
              defaults)
        << "a short file gives the defaults";
    auto manager = load(aclBytes({0xF80AA08F, 3, 36021, accelKey(kAlt, 'T'), 36021, accelKey(kCtrl, 'T'), 40000,
                                  accelKey(kCtrl, 'Q')}));
    EXPECT_EQ(keyTexts(manager->GetUserData()), (std::map<uint32_t, std::string>{{36021, "Alt+T, Ctrl+T"}}))
        << "the user's order stays; a command in no menu is dropped";
    EXPECT_EQ(manager->TranslateKey(612, accelKey(kAlt, 'T')), 36021u);

    // A change survives a restart; the command the user cleared is not in the file.
    CoptAccelData changed;
    // Removes Alt+T and adds 36022 without a key, as if its Esc had been cleared. After the
    // restart 36022 must not regain Esc: a readable file replaces the defaults and is not merged
    // with them.
    changed.Copy(manager->GetUserData());
    changed.FindByCommand(36021)->RemoveAt(0);
    changed.AddCommand(36022);
    ASSERT_EQ(manager->ApplyDialogResult(changed), 1);
    EXPECT_EQ(readBytes(path("user.acl")), aclBytes({0xF80AA08F, 1, 36021, accelKey(kCtrl, 'T')}));
    CoptAccelDataMgr restarted(userFolder(), "Vo", &resources);
    restarted.Init();
    restarted.LoadUserAccel();
    EXPECT_EQ(keyTexts(restarted.GetUserData()), (std::map<uint32_t, std::string>{{36021, "Ctrl+T"}}));
}

TEST_F(CoptAccelFileTest, AFailedSaveKeepsTheOldFileAndIsReported)
{
    const CoptAccelResources resources(kFixtureAccels, kFixtureMenus);
    const std::string old = aclBytes({0xF80AA08F, 1, 36021, accelKey(kAlt, 'T')});
    writeBytes(path("user.acl"), old);
    CoptAccelDataMgr manager(userFolder(), "Vo", &resources);
    manager.Init();
    manager.LoadUserAccel();
    CoptAccelData changed;
    changed.Copy(manager.GetDefaultData());
    CmsgScopedRecorder recorder;
    {
        // The defaults hold five keys and need 8 + 5 * 8 = 48 bytes, so writing fails at 12. The
        // limit holds for the whole process, and the braces lift it before the checks below.
        FileSizeLimit limit(12);
        EXPECT_EQ(manager.ApplyDialogResult(changed), 0);
    }
    EXPECT_EQ(readBytes(path("user.acl")), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 1) << "no temporary is left";
    ASSERT_EQ(recorder->Shown().size(), 1u);
    EXPECT_EQ(recorder->Shown()[0].text, "アクセラレータキーファイルを書き込めません。\n\n" + path("user.acl"));
    // The old file has only Alt+T, so Ctrl+T working proves that the new table was taken over
    // despite the failed save.
    EXPECT_EQ(manager.TranslateKey(611, accelKey(kCtrl, 'T')), 36021u) << "the keys act for this session";
}

}  // namespace
