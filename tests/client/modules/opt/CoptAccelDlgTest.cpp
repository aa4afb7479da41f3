/*
 * Drives the shortcut dialog without a window: tests select entries, send key presses and call the
 * button handlers, then read back lists, texts and button states. The dialog edits a working copy
 * of the manager's user table, so assigning, removing, resetting and importing must leave the
 * manager as it was. Questions and errors go to a recorder, which supplies queued answers and
 * keeps the texts shown. The last test covers the printable list, built from the working table and
 * the manager's categories.
 */
#include <gtest/gtest.h>

#include "AccelFixture.h"
#include "Sjis.h"
#include "TestFolder.h"
#include "modules/opt/CoptAccelDataMgr.h"
#include "modules/opt/CoptAccelDlg.h"
#include "modules/opt/CoptAccelListDlg.h"
#include "modules/opt/CoptAccelResources.h"
#include "notifex/CmsgRecordingDisplay.h"

namespace {

class CoptAccelDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager must have its tables before OnInitDialog, which fills the lists and makes
        // the first selection from them.
        m_manager.Init();
        m_manager.LoadUserAccel();
        m_dialog.SetAccelDataMgr(&m_manager);
        m_dialog.OnInitDialog();
    }
    // Selects a command by category and name.
    void select(const std::string& category, const std::string& command)
    {
        // The category goes first because it decides which commands are listed. A name that is not
        // found gives an index one past the end.
        const auto& categories = m_dialog.GetCategories().texts;
        m_dialog.SelectCategory(static_cast<int>(std::find(categories.begin(), categories.end(), category) -
                                                 categories.begin()));
        const auto& commands = m_dialog.GetCommands().texts;
        m_dialog.SelectCommand(static_cast<int>(std::find(commands.begin(), commands.end(), command) -
                                                commands.begin()));
    }
    std::string path(const std::string& name) const { return (m_folder.Path() / name).string(); }

    // The order of these members matters: the manager is built from the folder and keeps to the
    // resources, so both must be constructed before it and outlive it.
    TestFolder m_folder{"accel-dlg"};
    CoptAccelResources m_resources{kFixtureAccels, kFixtureMenus};
    CoptAccelDataMgr m_manager{m_folder.Path().string() + "/", "Vo", &m_resources};
    CoptAccelDlg m_dialog;
    CmsgScopedRecorder m_recorder;
};

TEST_F(CoptAccelDlgTest, OpensOnTheFirstCategoryAndCommand)
{
    EXPECT_EQ(m_dialog.GetCategories().texts, (std::vector<std::string>{"ファイル", "編集", "翻訳"}));
    EXPECT_EQ(m_dialog.GetCommands().texts, (std::vector<std::string>{"新規作成 / EJ[英→日]", "開く"}));
    EXPECT_EQ(m_dialog.GetCommands().selection, 0);
    // The first command, 36101, has no accelerator in the fixture, so there is nothing to show or
    // remove.
    EXPECT_TRUE(m_dialog.GetKeys().texts.empty());
    EXPECT_FALSE(m_dialog.CanAssign());
    select("編集", "検索");
    EXPECT_EQ(m_dialog.GetKeys().texts, std::vector<std::string>{"Ctrl+F"});
    EXPECT_EQ(m_dialog.GetDescription(), "指定した文字列の検索");
    EXPECT_TRUE(m_dialog.CanRemove());
    // A single key is already at the top.
    EXPECT_FALSE(m_dialog.CanMoveToTop());
}

TEST_F(CoptAccelDlgTest, TheKeyBoxCapturesOnlyKeysThatMayBeShortcuts)
{
    // Codes 16 and 17 are the Shift and Ctrl keys themselves. A modifier alone shows as an
    // unfinished text, and OnKeyDown answers true for a key it consumes even when it refuses it as
    // a shortcut.
    CoptAccelKeyEdit& box = m_dialog.GetKeyEdit();
    EXPECT_TRUE(box.OnKeyDown(16, kShift));
    EXPECT_EQ(box.GetText(), "Shift + ");
    EXPECT_TRUE(box.OnKeyDown('A', kShift));
    EXPECT_EQ(box.GetText(), "Shift + ") << "Shift+A is no shortcut";
    EXPECT_EQ(box.GetKey(), 0u);
    box.OnOtherKey();
    EXPECT_EQ(box.GetText(), "") << "releasing the keys empties the box";

    box.OnKeyDown(17, kCtrl);
    box.OnKeyDown(16, kCtrl | kShift);
    EXPECT_EQ(box.GetText(), "Ctrl+Shift + ");
    // The modifiers come from this press alone, so the Shift shown a moment before does not become
    // part of the key.
    box.OnKeyDown('T', kCtrl);
    EXPECT_EQ(box.GetText(), "Ctrl+T");
    box.OnOtherKey();
    EXPECT_EQ(box.GetText(), "Ctrl+T") << "releasing keeps a held key";
    EXPECT_EQ(box.GetKey(), accelKey(kCtrl, 'T'));
    EXPECT_TRUE(m_dialog.CanAssign());
    EXPECT_TRUE(m_dialog.IsAssignmentShown());
    EXPECT_EQ(m_dialog.GetAssignment(), "[翻訳] 翻訳");
    EXPECT_FALSE(box.OnKeyDown(0x09, 0)) << "Tab moves the focus";
    EXPECT_EQ(box.GetKey(), accelKey(kCtrl, 'T'));
    // Esc may be a shortcut without modifiers, so the box captures it and it replaces the held
    // Ctrl+T.
    box.OnKeyDown(0x1B, 0);
    EXPECT_EQ(box.GetText(), "Esc");
    EXPECT_EQ(m_dialog.GetAssignment(), "[翻訳] 翻訳中止");
}

TEST_F(CoptAccelDlgTest, AssigningAKeyOfAnotherCommandAsksFirst)
{
    select("編集", "検索");
    m_dialog.GetKeyEdit().OnKeyDown('T', kCtrl);
    // Ctrl+T belongs to 36021. Answering no leaves both commands and the key in the box as they
    // are, so the second OnAssign can ask again without another key press.
    m_recorder->QueueAnswer(CmsgResult::kNo);
    m_dialog.OnAssign();
    ASSERT_EQ(m_recorder->Shown().size(), 1u);
    EXPECT_EQ(m_recorder->Shown()[0].caption, "キー割り当て");
    EXPECT_EQ(m_recorder->Shown()[0].text,
              "指定されたキーは、すでに次のコマンドに割り当てられています。\n\n[翻訳] 翻訳\n\n割り当てますか?");
    EXPECT_EQ(m_dialog.GetKeys().texts, std::vector<std::string>{"Ctrl+F"});
    EXPECT_EQ(m_dialog.GetAccelData().FindByKey(accelKey(kCtrl, 'T'))->GetCommand(), 36021u);

    m_recorder->QueueAnswer(CmsgResult::kYes);
    m_dialog.OnAssign();
    EXPECT_EQ(m_dialog.GetKeys().texts, (std::vector<std::string>{"Ctrl+F", "Ctrl+T"}));
    // The new key goes to the end of the list and is selected, and the box is emptied, which
    // disables assigning until another key is pressed.
    EXPECT_EQ(m_dialog.GetKeys().selection, 1);
    EXPECT_EQ(m_dialog.GetAccelData().FindByKey(accelKey(kCtrl, 'T'))->GetCommand(), 36004u);
    EXPECT_EQ(m_dialog.GetKeyEdit().GetKey(), 0u);
    EXPECT_FALSE(m_dialog.CanAssign());
    EXPECT_EQ(m_manager.GetUserData().FindByKey(accelKey(kCtrl, 'T'))->GetCommand(), 36021u)
        << "nothing reaches the manager before OK";

    // The key the command already holds is only selected.
    m_recorder->Clear();
    m_dialog.GetKeyEdit().OnKeyDown('F', kCtrl);
    m_dialog.OnAssign();
    EXPECT_TRUE(m_recorder->Shown().empty());
    EXPECT_EQ(m_dialog.GetKeys().texts, (std::vector<std::string>{"Ctrl+F", "Ctrl+T"}));
    EXPECT_EQ(m_dialog.GetKeys().selection, 0);

    m_dialog.SelectKey(1);
    EXPECT_TRUE(m_dialog.CanMoveToTop());
    m_dialog.OnMoveToTop();
    EXPECT_EQ(m_dialog.GetKeys().texts, (std::vector<std::string>{"Ctrl+T", "Ctrl+F"}));
    // The position is more than display: a command's first key is the one that menus show.
    EXPECT_EQ(m_dialog.GetAccelData().FindByCommand(36004)->GetAt(0), accelKey(kCtrl, 'T'));
    EXPECT_FALSE(m_dialog.CanMoveToTop());
}

TEST_F(CoptAccelDlgTest, RemovingTheLastKeyDisablesTheKeyButtons)
{
    select("翻訳", "翻訳");
    // The box holds the same key that is about to be removed, so the assignment text has to follow
    // the change in the table without a new key press.
    m_dialog.GetKeyEdit().OnKeyDown('T', kCtrl);
    EXPECT_TRUE(m_dialog.IsAssignmentShown());
    m_dialog.OnRemove();
    EXPECT_TRUE(m_dialog.GetKeys().texts.empty());
    EXPECT_EQ(m_dialog.GetKeys().selection, -1);
    EXPECT_FALSE(m_dialog.CanRemove());
    EXPECT_FALSE(m_dialog.CanMoveToTop());
    EXPECT_FALSE(m_dialog.IsAssignmentShown()) << "the held key has no owner any more";
    EXPECT_TRUE(m_dialog.CanAssign());
}

TEST_F(CoptAccelDlgTest, ResetAndImportAskAndChangeOnlyTheWorkingTable)
{
    select("翻訳", "翻訳");
    m_dialog.OnRemove();
    // The answer no serves the first reset, which must change nothing. The second has no queued
    // answer and goes through.
    m_recorder->QueueAnswer(CmsgResult::kNo);
    m_dialog.OnReset();
    EXPECT_EQ(m_dialog.GetAccelData().FindByCommand(36021)->GetCount(), 0);
    m_dialog.OnReset();
    EXPECT_EQ(m_recorder->Shown()[1].text, "アクセラレータキーの設定を初期状態へリセットします。\nよろしいですか?");
    EXPECT_EQ(m_dialog.GetAccelData().FindByCommand(36021)->GetAt(0), accelKey(kCtrl, 'T'));
    EXPECT_EQ(m_dialog.GetCategories().selection, 0) << "the lists start again";

    // The file gives Ctrl+T to 40000, a command in no menu. LoadUserAccel would drop it, but an
    // import keeps it.
    writeBytes(path("in.acl"), aclBytes({0xF80AA08F, 1, 40000, accelKey(kCtrl, 'T')}));
    m_dialog.Import(path("in.acl"));
    EXPECT_EQ(m_dialog.GetAccelData().FindByKey(accelKey(kCtrl, 'T'))->GetCommand(), 40000u)
        << "imported as it is, commands in no menu included";
    m_dialog.GetKeyEdit().OnKeyDown('T', kCtrl);
    EXPECT_EQ(m_dialog.GetAssignment(), "メニューに属していないコマンド\nコマンドID = 40000");

    m_recorder->Clear();
    writeBytes(path("bad.acl"), "not a shortcut file");
    m_dialog.Import(path("bad.acl"));
    // The first message is the question and the second the error. ReadAclFile empties its table on
    // a broken file, so the working table must be kept from that: 40000 still has its key.
    ASSERT_EQ(m_recorder->Shown().size(), 2u);
    EXPECT_EQ(m_recorder->Shown()[1].caption, "アクセラレータキーファイルのインポート");
    EXPECT_EQ(m_recorder->Shown()[1].text, "アクセラレータキーファイルを読み込めません。");
    EXPECT_EQ(m_dialog.GetAccelData().FindByKey(accelKey(kCtrl, 'T'))->GetCommand(), 40000u);
    EXPECT_EQ(m_manager.GetUserData().FindByKey(accelKey(kCtrl, 'T'))->GetCommand(), 36021u)
        << "cancel would leave the shortcuts as they were";
}

TEST_F(CoptAccelDlgTest, ExportWritesTheWorkingTableOrSaysItCannot)
{
    ASSERT_TRUE(m_dialog.Export(path("out.acl")));
    CoptAccelData read;
    ASSERT_EQ(CoptAccelDataMgr::ReadAclFile(path("out.acl"), read), 1);
    EXPECT_EQ(read.FindByKey(accelKey(kCtrl, 'F'))->GetCommand(), 36004u);

    const std::string before = readBytes(path("out.acl"));
    {
        // The table needs 48 bytes, so the export fails and the earlier file has to survive
        // unchanged. The one message recorded is for this failure; the successful export showed
        // none.
        FileSizeLimit limit(10);
        EXPECT_FALSE(m_dialog.Export(path("out.acl")));
    }
    EXPECT_EQ(readBytes(path("out.acl")), before);
    ASSERT_EQ(m_recorder->Shown().size(), 1u);
    EXPECT_EQ(m_recorder->Shown()[0].caption, "アクセラレータキーファイルのエクスポート");
    EXPECT_EQ(m_recorder->Shown()[0].text, "アクセラレータキーファイルを書き込めません。");
    EXPECT_FALSE(m_dialog.Export(""));
}

TEST_F(CoptAccelDlgTest, TheListWritesColumnsOrCommaSeparatedValues)
{
    CoptAccelListDlg list;
    list.SetData(&m_dialog.GetAccelData(), &m_manager.GetMenuData());
    list.BuildRows();
    // There is one row for each key, five in the fixture, grouped in the order of the categories.
    ASSERT_EQ(list.GetRows().size(), 5u);
    EXPECT_EQ(list.GetRows()[0].key, "Ctrl+O");
    EXPECT_EQ(list.GetRows()[1].category, "編集");
    EXPECT_EQ(list.GetRows()[1].command, "すべて選択");

    ASSERT_EQ(list.WriteList(path("list.txt"), true, false), 1);
    const std::string text = readBytes(path("list.txt"));
    // Columns are padded by Shift-JIS bytes, to 30 and 20: Ctrl+A takes 6 and gets 24 blanks,
    // while the first heading takes 18 and gets 12.
    const std::string rowA = "Ctrl+A" + std::string(24, ' ') + Sjis("編集") + std::string(16, ' ') +
                             Sjis("すべて選択") + "\r\n";
    EXPECT_EQ(text.substr(0, text.find("\r\n") + 2), Sjis("アクセラレータキー") + std::string(12, ' ') + Sjis("分類") +
                                                         std::string(16, ' ') + Sjis("コマンド") + "\r\n");
    EXPECT_NE(text.find(rowA), std::string::npos);

    // The extension selects comma-separated output, in capitals too.
    ASSERT_TRUE(list.TextOutput(path("list.CSV")));
    const std::string csv = readBytes(path("list.CSV"));
    EXPECT_EQ(csv.substr(0, csv.find("\r\n", csv.find("\r\n") + 2) + 2),
              Sjis("アクセラレータキー,分類,コマンド\r\nCtrl+O,ファイル,開く\r\n"));
    EXPECT_EQ(list.WriteList("", true, true), 0);
    int widths[3];
    // The three widths add up to the given 399, so the columns fill the list without a gap.
    CoptAccelListDlg::ResizeColumns(399, widths);
    EXPECT_EQ(widths[0], 111);
    EXPECT_EQ(widths[1], 67);
    EXPECT_EQ(widths[2], 221);
}

}  // namespace
