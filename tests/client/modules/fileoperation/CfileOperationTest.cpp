// The file-operation dialogs: copy, move and delete of memories and dictionaries, sharing and
// administrators, over a "local" user folder and a "network" folder set as a network root.

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "FakeInstallation.h"
#include "Unprivileged.h"
#include "WholeFile.h"
#include "commonvault/CsharedFileMgr.h"
#include "modules/fileoperation/CfileOperationDlgs.h"
#include "modules/fileoperation/CfileOperationFilePage.h"
#include "modules/fileoperation/CfileOperationEditSharedPage.h"
#include "modules/fileoperation/CfileOperationStartSharedPage.h"
#include "modules/fileoperation/QzFOInfoWrapper.h"
#include "modules/opt/CoptPageHooks.h"
#include "modules/trm/CtrmCallbacks.h"
#include "notifex/CmsgRecordingDisplay.h"

namespace fs = std::filesystem;

namespace {

class CfileOperationTest : public FakeInstallation {
protected:
    // Lays out both folder trees, then starts the shared-file manager on them and replaces the
    // access to the memory databases with counters and a recorder. Tests see from these whether
    // databases were closed and which names were set.
    void SetUp() override
    {
        FakeInstallation::SetUp();
        m_settings = std::make_unique<CdataAppParam>(programFolder());
        ASSERT_TRUE(m_settings->Init());
        fs::create_directories(m_root / "local" / "tm");
        fs::create_directories(m_root / "local" / "dic");
        fs::create_directories(m_root / "local" / "other");
        fs::create_directories(m_root / "network" / "team");
        // Temporary folders are not a real network, so the "network" folder is declared as a root.
        // This comes before Initialize, so that the manager starts with it in place.
        CsharedFileMgr::SetTestNetworkRoots({net("")});
        CsharedFileMgr::Initialize(local("user"));
        WriteWholeFile(local("tm/memory.rcb"), "memory units");
        WriteWholeFile(local("dic/words.jdc"), "words");
        WriteWholeFile(local("dic/terms.udc"), "terms");
        DfileOperationTmAccess& tm = DfileOperationTmAccess::Get();
        tm.available = [] { return true; };
        tm.closeAll = [this] { ++m_nCloses; };
        // Records path and name as "path=name" and answers m_nSetNameResult, which a test sets to
        // a negative value to make the operation fail at this step.
        tm.setName = [this](const std::string& path, const std::string& name, const std::string&) {
            m_named.push_back(path + "=" + name);
            return m_nSetNameResult;
        };
    }
    void TearDown() override
    {
        // The replaced functions hold a pointer to this fixture, so they are dropped before it
        // goes. The manager and the test roots are reset as well, since they are global and would
        // reach into the next test.
        DfileOperationTmAccess::Reset();
        CsharedFileMgr::Terminate();
        CsharedFileMgr::SetTestNetworkRoots({});
        FakeInstallation::TearDown();
    }
    std::string local(const std::string& relative) const { return (m_root / "local" / relative).string(); }
    std::string net(const std::string& relative) const
    {
        return relative.empty() ? (m_root / "network").string() : (m_root / "network" / relative).string();
    }
    // Looks at the entry itself and does not follow a symbolic link, so a link whose target is
    // gone still counts as existing.
    static bool exists(const std::string& path) { return fs::exists(fs::symlink_status(path)); }
    CsharedFileMgr& shared() { return *CsharedFileMgr::GetInstance(); }

    // Opens a dialog as its window would.
    template <class Dialog>
    std::unique_ptr<Dialog> open(std::unique_ptr<Dialog> dialog)
    {
        // Settings, protected folders and the browse function are in place before Initialize,
        // which builds the pages from them. A page reads its remembered choices from the settings.
        dialog->SetSettings(m_settings.get());
        // Folders into which sharing must not publish. local("tm/") is among them so that a test
        // can reach it through a link.
        dialog->m_protectedFolders = {local("user/ej/"), local("user/je/"), local("tm/")};
        // Stands in for the folder window. It notes how it was called and answers m_browseAnswer;
        // an empty answer means the user cancelled.
        dialog->m_browse = [this](std::string& folder, const std::string& title, EfileBrowseRoot root, bool restrict) {
            m_browseTitle = title;
            m_browseRestricted = restrict;
            m_browseRoot = root;
            folder = m_browseAnswer;
            return !m_browseAnswer.empty();
        };
        dialog->Initialize();
        return dialog;
    }
    std::unique_ptr<CtrmOperationDlg> memoryDialog()
    {
        // Paths are passed without their extension; the operations find memory.rcb and its
        // companion files from this stem.
        return open(std::make_unique<CtrmOperationDlg>(local("tm/memory"), "Memory", "notes", &m_nClosed));
    }
    // The direction also decides the file: EJ works on terms.udc, JE on words.jdc.
    std::unique_ptr<CdictOperationDlg> dictDialog(bool ej = false)
    {
        return open(std::make_unique<CdictOperationDlg>(ej, local(ej ? "dic/terms" : "dic/words"), "Words"));
    }
    static CfileOperationFilePage& filePage(CfileOperationBaseDlg& dialog)
    {
        // The cast is to a reference, so a page of another type throws and the test fails here
        // instead of using a wrong page.
        return dynamic_cast<CfileOperationFilePage&>(*dialog.GetPages()[0]);
    }
    template <class Page>
    static Page& sharePage(CfileOperationBaseDlg& dialog)
    {
        // The page is made current first, because Run and IsRunEnabled act on the selected page.
        // Without this, a later Run would carry out the file page's operation.
        dialog.SelectPage(1);
        return dynamic_cast<Page&>(*dialog.GetPages()[1]);
    }
    bool shown(const std::string& text) const
    {
        // Searches for a part of the text in the messages so far. An earlier message can also
        // satisfy it, so it proves that a message appeared but not when.
        for (const CmsgRequest& request : m_messages->Shown())
            if (request.text.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::unique_ptr<CdataAppParam> m_settings;
    CmsgScopedRecorder m_messages;
    // Two counters with similar names: the memory dialog is given the address of m_nClosed, while
    // m_nCloses counts the calls that close the databases.
    int m_nClosed = 0;
    int m_nCloses = 0;
    int m_nSetNameResult = 0;
    std::vector<std::string> m_named;
    std::string m_browseAnswer;
    std::string m_browseTitle;
    bool m_browseRestricted = false;
    EfileBrowseRoot m_browseRoot = EfileBrowseRoot::Desktop;
};

TEST_F(CfileOperationTest, NoticesOfADeniedPermission)
{
    const struct {
        // Move and write refusals share one notice per kind of file. A code that is not known,
        // such as -1, falls back to the notice about unreadable administrator information.
        int code;
        const char* notice;
    } cases[] = {{kSharedNoMoveRightDict, "この辞書に対して"},
                 {kSharedNoWriteRightDict, "この辞書に対して"},
                 {kSharedNoMoveRightTM, "この翻訳メモリに対して"},
                 {kSharedNoWriteRightTM, "この翻訳メモリに対して"},
                 {kSharedBadAdminInfo, "管理者情報が取得できない"},
                 {-1, "管理者情報が取得できない"}};
    for (const auto& c : cases)
        EXPECT_NE(CfileOperationFilePage::NoticeFor(c.code).find(c.notice), std::string::npos) << c.code;

    // Somebody else's memory: only Copy stays, whatever the profile remembered.
    m_settings->SetDialogInt("CfileOperationFilePage", "OperationType", 2);
    // The first argument is the kind of file: 0 an EJ dictionary, 1 a JE dictionary, 2 a memory.
    // With a foreign key as the sole administrator, the remembered Delete has to give way to Copy.
    ASSERT_EQ(shared().CreateIniFile(2, local("tm/memory"), {"other@elsewhere"}, ""), 0);
    auto dialog = memoryDialog();
    CfileOperationFilePage& page = filePage(*dialog);
    EXPECT_EQ(page.m_nOperation, CfileOperationFilePage::kCopy);
    EXPECT_FALSE(page.m_bMoveEnabled);
    EXPECT_FALSE(page.m_bDeleteEnabled);
    EXPECT_EQ(page.m_strNotice, "※ この翻訳メモリに対して移動・削除の権限がありません");
    // Selecting a disabled operation is ignored, so the right can't be bypassed by setting the
    // choice after the page has opened.
    page.SelectOperation(CfileOperationFilePage::kDelete);
    EXPECT_EQ(page.m_nOperation, CfileOperationFilePage::kCopy);

    // A damaged administrator file denies too (never "no information").
    WriteWholeFile(local("dic/words.shr"), "garbage");
    auto dict = dictDialog();
    EXPECT_FALSE(filePage(*dict).m_bMoveEnabled);
    EXPECT_EQ(filePage(*dict).m_strNotice, "※ 管理者情報が取得できないため、移動・削除ができません");
    fs::remove(local("dic/words.shr"));
    // A folder in place of the administrator file can't be read as one. It has to deny the move
    // like the damaged file does, and not pass as a file that is absent.
    fs::create_directory(local("dic/words.shr"));  // something else under its name
    EXPECT_FALSE(filePage(*dictDialog()).m_bMoveEnabled);
}

TEST_F(CfileOperationTest, FramePageRunButtonAndProfile)
{
    auto dialog = memoryDialog();
    EXPECT_EQ(dialog->GetCaption(), "翻訳メモリ操作 - Memory ( memory.rcb )");
    EXPECT_EQ(dialog->GetLocation(), local("tm/memory.rcb"));
    CfileOperationFilePage& page = filePage(*dialog);
    EXPECT_EQ(page.GetNameLabel(), "名称(&N)：");
    EXPECT_EQ(page.m_strInfoCaption, "翻訳メモリ情報");
    EXPECT_TRUE(page.m_strNotice.empty());
    // Copy needs a folder and a name; Delete needs neither and turns the details off.
    EXPECT_FALSE(dialog->IsRunEnabled());
    // Run is refused along with the button, so calling it directly can't start a copy without a
    // target folder.
    EXPECT_FALSE(dialog->Run());
    m_browseAnswer = local("other");
    page.Browse();
    EXPECT_EQ(m_browseTitle, "転送先のフォルダを選択して下さい");
    EXPECT_EQ(m_browseRoot, EfileBrowseRoot::Desktop);
    EXPECT_TRUE(dialog->IsRunEnabled());
    page.m_strEditName.clear();
    // Assigning the field does not notify the page the way typing would, so the button state has
    // to be refreshed by hand.
    page.UpdateRunButton();
    EXPECT_FALSE(dialog->IsRunEnabled());
    page.SelectOperation(CfileOperationFilePage::kDelete);
    EXPECT_TRUE(dialog->IsRunEnabled());
    EXPECT_FALSE(page.IsDetailEnabled());
    // Closing stores the choices, even though nothing was run.
    dialog->Close();

    // The choices come back in the next dialog; the dictionary page hides the comment.
    auto again = dictDialog();
    // The memory and the dictionary dialog use the same profile entries, so Delete and the folder
    // chosen for a memory appear here for a dictionary.
    EXPECT_EQ(filePage(*again).m_nOperation, CfileOperationFilePage::kDelete);
    EXPECT_EQ(filePage(*again).m_strFolder, local("other"));
    EXPECT_FALSE(filePage(*again).m_bCommentShown);
    EXPECT_EQ(filePage(*again).GetKind(), 1) << "a JE dictionary";
    EXPECT_EQ(dictDialog(true)->GetKind(), 0);
}

TEST_F(CfileOperationTest, CopyAndMoveOfAMemoryAndADictionary)
{
    auto dialog = memoryDialog();
    CfileOperationFilePage& page = filePage(*dialog);
    page.m_strFolder = local("other");
    page.SelectOperation(CfileOperationFilePage::kCopy);
    ASSERT_TRUE(dialog->Run());
    EXPECT_EQ(ReadWholeFile(local("other/memory.rcb")), "memory units");
    EXPECT_TRUE(exists(local("tm/memory.rcb")));
    EXPECT_EQ(m_nCloses, 0) << "a copy leaves the memory databases open";
    EXPECT_EQ(m_nClosed, 0);
    // The name is set on the copy and given by its path without extension. The recorder shows one
    // call, so the source is not renamed.
    EXPECT_EQ(m_named, std::vector<std::string>{local("other/memory") + "=Memory"});
    const DfileOperationResult& result = dialog->GetResult();
    EXPECT_EQ(result.m_nOperation, 0);
    EXPECT_EQ(result.m_strDestination, local("other/memory"));
    EXPECT_EQ(result.m_nDone, 1);
    // A second copy finds the name taken and takes a free one.
    auto second = memoryDialog();
    filePage(*second).m_strFolder = local("other");
    ASSERT_TRUE(second->Run());
    // The free name comes from adding "_2" to the stem, and the result reports the name really
    // used. Callers must take the destination from there and not build it from the folder.
    EXPECT_EQ(second->GetResult().m_strDestination, local("other/memory_2"));

    // A dictionary move asks; No leaves everything and keeps the dialog open.
    auto dict = dictDialog();
    CfileOperationFilePage& dictPage = filePage(*dict);
    dictPage.m_strFolder = local("other");
    dictPage.SelectOperation(CfileOperationFilePage::kMove);
    m_messages->QueueAnswer(CmsgResult::kNo);
    // -1 tells the frame to stay open. It is used for a declined question as well as for input
    // that has to be corrected, and the result then still counts 0 files.
    EXPECT_EQ(dictPage.Execute(), -1);
    EXPECT_TRUE(exists(local("dic/words.jdc")));
    EXPECT_FALSE(exists(local("other/words.jdc")));
    EXPECT_EQ(dict->GetResult().m_nDone, 0);
    m_messages->QueueAnswer(CmsgResult::kYes);
    ASSERT_TRUE(dict->Run());
    EXPECT_FALSE(exists(local("dic/words.jdc")));
    EXPECT_EQ(ReadWholeFile(local("other/words.jdc")), "words");
    EXPECT_EQ(dict->GetResult().m_nMoved, 1);
    EXPECT_TRUE(dict->GetResult().m_strDownload.empty());
    // Both folders are local, so a move between them must not leave a record of a shared file.
    EXPECT_TRUE(shared().GetAllInfo().empty());

    // A folder that is not there.
    auto third = memoryDialog();
    filePage(*third).m_strFolder = local("missing");
    EXPECT_FALSE(third->Run());
    EXPECT_TRUE(shown("転送先のフォルダがみつかりません。"));
}

TEST_F(CfileOperationTest, AMoveIntoTheNetworkSharesTheMemory)
{
    // The user's own key is in the administrator file, which is what permits the move. It also
    // lets the test follow that file to the network.
    ASSERT_EQ(shared().CreateIniFile(2, local("tm/memory"), {CadminInfoParser::GetOwnAdminInfoStr()}, "Memory"), 0);
    auto dialog = memoryDialog();
    CfileOperationFilePage& page = filePage(*dialog);
    page.m_strFolder = net("team");
    page.SelectOperation(CfileOperationFilePage::kMove);
    ASSERT_TRUE(dialog->Run());
    // A move to the network makes two copies: the shared one and a download copy the user goes on
    // working with. The original is removed in the end, together with its administrator file.
    const std::string download = shared().GetDownloadFolderPath(2) + "memory";
    EXPECT_EQ(ReadWholeFile(net("team/memory.rcb")), "memory units");
    EXPECT_EQ(ReadWholeFile(download + ".rcb"), "memory units");
    EXPECT_TRUE(exists(net("team/memory.shr"))) << "the administrators go with it";
    EXPECT_FALSE(exists(local("tm/memory.rcb")));
    EXPECT_FALSE(exists(local("tm/memory.shr")));
    DsharedFileInfo info;
    // The record ties the network path to the download copy. Without it the two files would lie
    // there unconnected, and later operations would not find the local one.
    ASSERT_TRUE(shared().GetInfoFromNetPath(2, net("team/memory"), info));
    EXPECT_EQ(info.m_strDownloadPath, download);
    EXPECT_EQ(dialog->GetResult().m_strDownload, download);
    EXPECT_EQ(m_nClosed, 1);
    EXPECT_EQ(m_named.size(), 2u) << "both copies are named";
    EXPECT_TRUE(shown("翻訳メモリはネットワーク上に共有されました。"));
}

TEST_F(CfileOperationTest, AFailingCallbackLeavesNoFileAndLosesNothing)
{
    m_nSetNameResult = -3;
    auto dialog = memoryDialog();
    CfileOperationFilePage& page = filePage(*dialog);
    page.m_strFolder = net("team");
    page.SelectOperation(CfileOperationFilePage::kMove);
    // The -3 of the callback is not passed through; Execute answers its own code. The copies made
    // so far on the network and in the download folder have to be taken back, and the original
    // must still be there.
    EXPECT_EQ(page.Execute(), -7975);
    EXPECT_FALSE(exists(net("team/memory.rcb")));
    EXPECT_FALSE(exists(shared().GetDownloadFolderPath(2) + "memory.rcb"));
    EXPECT_EQ(ReadWholeFile(local("tm/memory.rcb")), "memory units");
    EXPECT_TRUE(shared().GetAllInfo().empty());
    EXPECT_EQ(dialog->GetResult().m_nDone, 0);
    EXPECT_EQ(m_messages->Shown().back().type & CmsgType::kKindMask, CmsgType::kBox);
    // Without a memory manager the callbacks refuse before anything is touched.
    DfileOperationTmAccess::Get().available = [] { return false; };
    // The answer differs from the one above: -8000 means that the operation did not start at all,
    // so there is nothing to take back.
    page.SelectOperation(CfileOperationFilePage::kDelete);
    EXPECT_EQ(page.Execute(), -8000);
    EXPECT_TRUE(exists(local("tm/memory.rcb")));
}

TEST_F(CfileOperationTest, DeleteClosesTheDatabasesAndTakesTheSharedCopyToo)
{
    // A shared memory opened by its network path: the download copy goes with it.
    WriteWholeFile(net("team/shared.rcb"), "net");
    std::string download;
    // Download both copies the file and records the pair, which is how the delete later finds the
    // second copy.
    ASSERT_EQ(shared().Download(2, net("team/shared"), download, 1), 0);
    auto dialog = open(std::make_unique<CtrmOperationDlg>(net("team/shared"), "Shared", "", &m_nClosed));
    CfileOperationFilePage& page = filePage(*dialog);
    page.SelectOperation(CfileOperationFilePage::kDelete);
    m_messages->QueueAnswer(CmsgResult::kNo);
    EXPECT_FALSE(dialog->Run());
    EXPECT_TRUE(exists(net("team/shared.rcb")));
    EXPECT_EQ(m_nCloses, 0) << "declined before anything closes";
    // No answer is queued this time and the question is accepted. The recorder's default answer
    // therefore lets the operation go on, and a test that wants a refusal has to queue kNo.
    ASSERT_TRUE(dialog->Run());
    EXPECT_FALSE(exists(net("team/shared.rcb")));
    EXPECT_FALSE(exists(download + ".rcb"));
    EXPECT_TRUE(shared().GetAllInfo().empty());
    EXPECT_EQ(m_nCloses, 1);
    EXPECT_EQ(m_nClosed, 1);
    EXPECT_EQ(dialog->GetResult().m_nOperation, 2);

    // Another client holds the memory: after the wait the delete is refused and nothing goes.
    WriteWholeFile(local("tm/memory.lck"), "1 otherhost\n");
    auto held = memoryDialog();
    filePage(*held).SelectOperation(CfileOperationFilePage::kDelete);
    // The refusal has a code of its own, and the dialog reports nothing done. The check has to
    // come before the first file is removed, or a client in use could lose part of its memory.
    EXPECT_EQ(filePage(*held).Execute(), -7957);
    EXPECT_TRUE(shown("他のクライアントが使用中のため、処理できません。"));
    EXPECT_TRUE(exists(local("tm/memory.rcb")));
    EXPECT_EQ(held->GetResult().m_nDone, 0);
}

TEST_F(CfileOperationTest, StartSharingRefusesLocalAndOwnFolders)
{
    auto dialog = dictDialog();
    auto& page = sharePage<CfileOperationStartSharedPage>(*dialog);
    EXPECT_TRUE(page.m_bBecomeAdmin);
    m_browseAnswer = net("team");
    page.Browse();
    // Browsing from this page starts at the network and is restricted, unlike the file page, which
    // starts at the desktop.
    EXPECT_EQ(m_browseRoot, EfileBrowseRoot::Network);
    EXPECT_TRUE(m_browseRestricted);
    EXPECT_TRUE(dialog->IsRunEnabled());

    // The field can be filled without browsing, so Execute has to test the folder itself and not
    // rely on the restricted window.
    page.m_strFolder = local("other");
    EXPECT_EQ(page.Execute(), -1);
    EXPECT_TRUE(shown("転送先にネットワーク上のフォルダを指定してください。"));
    // The link lies under the network root but leads into the protected folder "tm". Comparing the
    // path texts would let it through, so the check has to resolve links first.
    fs::create_directory_symlink(local("tm"), net("intouser"));
    page.m_strFolder = net("intouser");
    EXPECT_EQ(page.Execute(), -1);
    EXPECT_TRUE(shown("このフォルダにはファイルを公開できません。"));
    EXPECT_FALSE(exists(local("tm/words.jdc")));

    // Published with the user as administrator.
    page.m_strFolder = net("team");
    ASSERT_TRUE(dialog->Run());
    EXPECT_EQ(ReadWholeFile(net("team/words.jdc")), "words");
    std::vector<std::string> keys;
    ASSERT_EQ(shared().GetAdminInfoArray(1, net("team/words"), keys), 0);
    EXPECT_EQ(keys, std::vector<std::string>{CadminInfoParser::GetOwnAdminInfoStr()});
    DsharedFileInfo info;
    ASSERT_TRUE(shared().GetInfoFromNetPath(1, net("team/words"), info));
    // The user's own file becomes the local side of the pair. It stays where it is and no extra
    // download copy is made, unlike in a move to the network.
    EXPECT_EQ(info.m_strDownloadPath, local("dic/words"));
    EXPECT_EQ(dialog->GetResult().m_nOperation, 3);
    EXPECT_EQ(dialog->GetResult().m_nMoved, 1);

    // Without the administrator box: no administrator file, still registered; the box is remembered.
    auto memory = memoryDialog();
    auto& memoryPage = sharePage<CtrmOperationStartSharedPage>(*memory);
    memoryPage.m_strFolder = net("team");
    memoryPage.m_bBecomeAdmin = false;
    ASSERT_TRUE(memory->Run());
    EXPECT_TRUE(exists(net("team/memory.rcb")));
    EXPECT_FALSE(exists(net("team/memory.shr")));
    EXPECT_TRUE(shared().IsRegisteredFromNetPath(2, net("team/memory")));
    // One name is set, on the network copy. The local file keeps the name it has.
    EXPECT_EQ(m_named, std::vector<std::string>{net("team/memory") + "=Memory"});
    EXPECT_EQ(m_nCloses, 0) << "publishing leaves the databases open";
    // The box was cleared on a memory's page and is found cleared on a dictionary's page, so both
    // kinds share this stored choice.
    EXPECT_FALSE(sharePage<CfileOperationStartSharedPage>(*dictDialog()).m_bBecomeAdmin);
}

// A shared dictionary with the given administrator file (null: none), opened by its network path.
class CfileOperationAdminTest : public CfileOperationTest {
protected:
    // The administrator file and the record are written before the dialog opens, because opening
    // reads them: the record decides which share page appears, the file what that page permits.
    // With a null adminFile, a file already there is left alone.
    std::unique_ptr<CdictOperationDlg> sharedDict(const char* adminFile, bool registered = true)
    {
        WriteWholeFile(net("team/words.jdc"), "words");
        if (adminFile)
            WriteWholeFile(net("team/words.shr"), adminFile);
        if (registered) {
            EXPECT_EQ(shared().AddInfo(1, net("team/words"), local("dic/words"), "Words"), 0);
        }
        return open(std::make_unique<CdictOperationDlg>(false, net("team/words"), "Words"));
    }
    std::string own() const { return CadminInfoParser::GetOwnAdminInfoStr(); }
};

TEST_F(CfileOperationAdminTest, WhoMayChangeTheAdministrators)
{
    const struct {
        const char* adminFile;  // %s: the user's own key
        bool changeEnabled;
        bool unreadable;
        bool held;
        const char* notice2;
    } cases[] = {
        {nullptr, true, false, false, ""},
        {"[commonvault]\n", true, false, false, ""},  // no keys: anybody may
        {"[commonvault]\nadmin=%s\n", true, false, true, ""},
        {"[commonvault]\nadmin=other@elsewhere\n", false, false, false, "※ この辞書に対して管理者の変更はできません"},
        {"garbage", false, true, false, "※ この辞書に対して管理者の変更はできません"},
    };
    for (const auto& c : cases) {
        std::string text = c.adminFile ? c.adminFile : "";
        // Puts the user's own key in at run time, since it depends on the account and the machine
        // the test runs on.
        if (size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, own());
        // Removes what the case before left behind, so that the record can be added afresh and the
        // file is the one of this case. That case's dialog went out of scope before this and no
        // longer holds the file.
        fs::remove(net("team/words.shr"));
        shared().RemoveInfoFromNetPath(1, net("team/words"));
        auto dialog = sharedDict(c.adminFile ? text.c_str() : nullptr);
        auto& page = sharePage<CfileOperationEditSharedPage>(*dialog);
        SCOPED_TRACE(text);
        EXPECT_EQ(page.m_bChangeEnabled, c.changeEnabled);
        EXPECT_EQ((page.m_nFlags & CfileOperationEditSharedPage::kUnreadable) != 0, c.unreadable);
        // The file is held only when the user's own key is in it. With no file or no keys the
        // change is allowed but nothing is held.
        EXPECT_EQ(dialog->IsHoldingAdminFile(), c.held);
        EXPECT_EQ(page.m_strNotice2, c.notice2);
        // 0 is changing the administrators, 1 is stopping the sharing. When changing is not
        // allowed the page opens on stopping, which can be run at once.
        EXPECT_EQ(page.m_nOperation, c.changeEnabled ? 0 : 1);
        if (c.unreadable) {
            EXPECT_EQ(page.m_strNotice1, "※ 管理者情報の取得に失敗しました");
        }
        // Nothing edited yet: the change cannot run; stopping can.
        EXPECT_EQ(dialog->IsRunEnabled(), !c.changeEnabled);
        EXPECT_EQ(filePage(*dialog).m_bMoveEnabled, !c.unreadable && c.changeEnabled);
    }
}

TEST_F(CfileOperationAdminTest, AnAdministratorFileTheUserCannotReadAllowsNoChange)
{
    // Permission bits don't stop the superuser, so the check is repeated without that privilege.
    // When the helper answers true, there is nothing left to do here.
    if (RerunAsUnprivileged())
        return;
    WriteWholeFile(net("team/words.shr"), "[commonvault]\n");
    fs::permissions(net("team/words.shr"), fs::perms::none);
    // Null keeps the file written above. An empty key list would let anybody change it, so an
    // unreadable file must not be mistaken for one without keys.
    auto dialog = sharedDict(nullptr);
    auto& page = sharePage<CfileOperationEditSharedPage>(*dialog);
    EXPECT_FALSE(page.m_bChangeEnabled);
    EXPECT_NE(page.m_nFlags & CfileOperationEditSharedPage::kUnreadable, 0);
    EXPECT_EQ(page.m_strNotice1, "※ 管理者情報の取得に失敗しました");
}

TEST_F(CfileOperationAdminTest, EditingTheKeysUnderTheHeldFile)
{
    auto dialog = sharedDict(("[commonvault]\nadmin=" + own() + "\n").c_str());
    auto& page = sharePage<CfileOperationEditSharedPage>(*dialog);
    ASSERT_TRUE(dialog->IsHoldingAdminFile());
    ASSERT_EQ(page.m_rows.size(), 1u);
    EXPECT_EQ(page.m_rows[0].first, CadminInfoParser::ExtractUserAccount(own()));
    EXPECT_TRUE(page.m_bAddEnabled);
    EXPECT_TRUE(page.m_bRemoveEnabled);
    EXPECT_FALSE(page.m_bBecomeEnabled) << "already an administrator";
    // Another client's change waits for the held file and fails.
    EXPECT_EQ(shared().UpdateAdminInfo(1, net("team/words"), {"x@y"}), kSharedLocked);

    page.AddAdmin("bob@desk");
    EXPECT_TRUE(dialog->IsRunEnabled());
    page.AddAdmin("bob@desk");
    EXPECT_TRUE(shown("同じキーの管理者が存在します。管理者の追加は失敗しました。"));
    // The user's own key and one "bob@desk": the duplicate was refused with a message, and the
    // list was not changed.
    EXPECT_EQ(page.m_editedKeys.size(), 2u);
    CfileOperationAddAdminDlg add;
    EXPECT_FALSE(add.IsOkEnabled());
    add.m_strKey = "not a key";
    // The button asks merely for some text; the form of the key is checked on OK. A malformed key
    // therefore leads to a message and an open dialog, not to a disabled button.
    EXPECT_TRUE(add.IsOkEnabled());
    EXPECT_FALSE(add.OnOK());
    EXPECT_TRUE(shown("管理者キーの書式が正しくありません。"));
    add.m_strKey = "carol@desk";
    EXPECT_TRUE(add.OnOK());

    // Taking one's own key out asks first; No keeps the dialog open and the file held.
    page.RemoveAdmin(0);
    EXPECT_TRUE(page.m_bBecomeEnabled);
    m_messages->QueueAnswer(CmsgResult::kNo);
    EXPECT_FALSE(dialog->Run());
    EXPECT_TRUE(shown("ネットワーク上の日英ユーザー辞書の書き込み権限が失われます。"));
    EXPECT_TRUE(dialog->IsHoldingAdminFile());
    m_messages->QueueAnswer(CmsgResult::kYes);
    ASSERT_TRUE(dialog->Run());
    // Saving also lets go of the file. The keys read back don't include carol, because that dialog
    // was used by itself and never handed its key to the page.
    EXPECT_FALSE(dialog->IsHoldingAdminFile());
    std::vector<std::string> keys;
    ASSERT_EQ(shared().GetAdminInfoArray(1, net("team/words"), keys), 0);
    EXPECT_EQ(keys, std::vector<std::string>{"bob@desk"});
    EXPECT_EQ(dialog->GetResult().m_nOperation, 5);
    EXPECT_EQ(dialog->GetResult().m_nDone, 1);
}

TEST_F(CfileOperationAdminTest, StoppingTheSharing)
{
    // Not in the shared-file records: reported, the dialog closes, nothing done.
    auto unregistered = sharedDict(nullptr, false);
    EXPECT_EQ(dynamic_cast<CfileOperationStartSharedPage*>(unregistered->GetPages()[1].get()) != nullptr, true)
        << "an unregistered path opens the start page";
    // The dialog would not offer this page for an unregistered path, so the page is built by hand.
    // It needs CreatePage with a dialog before OnInitDialog, as the frame would do.
    CfileOperationEditSharedPage direct(net("team/words"), "Words");
    direct.CreatePage(*unregistered);
    direct.OnInitDialog();
    direct.SelectOperation(CfileOperationEditSharedPage::kStopSharing);
    // 0 closes the dialog even though nothing was stopped. The caller tells the two apart by
    // m_nDone, which stays 0.
    EXPECT_EQ(direct.Execute(), 0);
    EXPECT_TRUE(shown("共有ファイルデータベースにデータが見つかりません。"));
    EXPECT_EQ(unregistered->GetResult().m_nDone, 0);
    unregistered.reset();

    // Registered and administered by the user: the own key leaves the file, the record goes.
    auto dialog = sharedDict(("[commonvault]\nadmin=" + own() + "\nadmin=bob@desk\n").c_str());
    auto& page = sharePage<CfileOperationEditSharedPage>(*dialog);
    page.SelectOperation(CfileOperationEditSharedPage::kStopSharing);
    EXPECT_TRUE(dialog->IsRunEnabled());
    m_messages->QueueAnswer(CmsgResult::kNo);
    EXPECT_FALSE(dialog->Run());
    // The same dialog after a declined question. Nothing was changed by the No, and this time the
    // recorder's default answer accepts.
    ASSERT_TRUE(dialog->Run());
    EXPECT_FALSE(shared().IsRegisteredFromNetPath(1, net("team/words")));
    std::vector<std::string> keys;
    ASSERT_EQ(shared().GetAdminInfoArray(1, net("team/words"), keys), 0);
    // Just the own key is taken out. Other administrators keep their right to the file, which goes
    // on lying in the network folder.
    EXPECT_EQ(keys, std::vector<std::string>{"bob@desk"});
    EXPECT_TRUE(shown("日英ユーザー辞書 \"Words\" の共有を解除しました。"));
    EXPECT_EQ(dialog->GetResult().m_nOperation, 4);
    // The result names the local copy, so the caller can go on with it once the network file is no
    // longer shared.
    EXPECT_EQ(dialog->GetResult().m_strDownload, local("dic/words"));
    EXPECT_TRUE(exists(net("team/words.jdc"))) << "stopping deletes nothing";
}

TEST_F(CfileOperationAdminTest, TheSecondPageFollowsTheRegistrationAndTheEntryPoints)
{
    WriteWholeFile(net("team/memory.rcb"), "m");
    ASSERT_EQ(shared().AddInfo(2, net("team/memory"), local("tm/memory"), "Memory"), 0);
    auto registered = open(std::make_unique<CtrmOperationDlg>(net("team/memory"), "Memory", "", &m_nClosed));
    EXPECT_NE(dynamic_cast<CtrmOperationEditSharedPage*>(registered->GetPages()[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<CtrmOperationStartSharedPage*>(memoryDialog()->GetPages()[1].get()), nullptr);

    // The memory library's dialog: without a window it is cancelled; with one it answers OK and
    // leaves the result for the library.
    EXPECT_EQ(RunTrmOperationDlg(local("tm/memory").c_str(), "Memory", "", &m_nClosed), 2);
    // Takes the part of the window: it gives the dialog its settings, initializes it and runs a
    // copy. Both entry points below go through this one function.
    DfileOperationRunner::Get().run = [this](CfileOperationBaseDlg& dialog) {
        dialog.SetSettings(m_settings.get());
        dialog.Initialize();
        filePage(dialog).m_strFolder = local("other");
        filePage(dialog).SelectOperation(CfileOperationFilePage::kCopy);
        return dialog.Run();
    };
    EXPECT_EQ(RunTrmOperationDlg(local("tm/memory").c_str(), "Memory", "", &m_nClosed), 1);
    const DtrmOperationResult* last = CtrmCallbacks::GetLastOperation();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->operation, 0);
    EXPECT_EQ(last->destination, local("other/memory"));
    EXPECT_EQ(last->done, 1);
    DfileDictOperationResult result;
    // The dictionary entry point returns its result through an argument, while the memory one
    // leaves it with CtrmCallbacks, where the library fetches it afterwards.
    EXPECT_TRUE(RunDictOperationDlg(false, local("dic/words"), "Words", result));
    EXPECT_TRUE(result.m_bDone);
    EXPECT_EQ(result.m_strDestPath, local("other/words"));
    // The runner is global and its lambda points to this fixture, so it must not stay set after
    // the test. The kept result is released for the same reason.
    DfileOperationRunner::Get().run = nullptr;
    CtrmCallbacks::ReleaseLastOperation();
}

TEST(QzFOInfoWrapper, PairsSurviveGrowthAndTextsBecomeUtf16)
{
    QzFOInfoWrapper request;
    // Twenty pairs are added so that the array has to grow while earlier entries exist. The paths
    // are temporaries that end with each call, so the wrapper must own its texts, and the pointers
    // in pair 0 must still be good at the end.
    for (int i = 0; i < 20; ++i)
        request.AddPair("/a/メモリ" + std::to_string(i), 0x20, "/b/x", 0x11);
    ASSERT_EQ(request.Info().count, 20);
    EXPECT_EQ(std::u16string(request.Info().pairs[0].source), u"/a/メモリ0");
    EXPECT_EQ(std::u16string(request.Info().pairs[19].destination), u"/b/x");
    EXPECT_EQ(request.Info().pairs[19].destinationMode, 0x11);
    // A character outside the basic plane takes four bytes in UTF-8 and becomes two UTF-16 units.
    // The byte FF can't occur in UTF-8 and turns into U+FFFD, without ending the conversion or
    // dropping the text before it.
    EXPECT_EQ(QzFOInfoWrapper::ToUtf16("\xF0\x9F\x93\x96 \xFF"), u"\U0001F4D6 \uFFFD");
}

}  // namespace
