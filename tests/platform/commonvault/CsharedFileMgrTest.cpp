/*
 * Checks how a file in a network folder and its downloaded copy in the user's folder are kept in
 * step, who may change it, and how lock files keep holders apart. Plain temporary folders stand
 * for both sides. A shared item is named by its path without extension, and its data file and .shr
 * administrator file lie side by side under that name. The manager saves its records in the user's
 * folder, so some tests open a second manager there to see what was kept. Mount table and test
 * roots are static state, cleared after each test that sets them.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "TestFolder.h"
#include "WholeFile.h"
#include "commonvault/CsharedFileMgr.h"
#include "notifex/CmsgRecordingDisplay.h"

namespace {

namespace fs = std::filesystem;

// A "local" user folder and a "network" folder with one shared file of each kind.
class CsharedFileMgrTest : public ::testing::Test {
protected:
    // The two items differ on purpose: the memory (kind 2, .rcb) has an administrator file, while
    // the dictionary (kind 0, .udc) has none, which the administrator test needs as its starting
    // point.
    void SetUp() override
    {
        fs::create_directories(m_network);
        WriteWholeFile(net("memory") + ".rcb", "memory v1");
        WriteWholeFile(net("memory") + ".shr", "[commonvault]\nname=Team memory\n");
        WriteWholeFile(net("words") + ".udc", "dictionary v1");
        m_manager = std::make_unique<CsharedFileMgr>(local());
    }
    // Ends in a slash, so that names can be appended directly.
    std::string local() const { return (m_folder.Path() / "local").string() + "/"; }
    std::string net(const std::string& name) const { return (m_network / name).string(); }
    static std::string contents(const std::string& file) { return ReadWholeFile(file); }
    // Touches a file so that its stamp surely changes.
    static void rewrite(const std::string& file, const std::string& text)
    {
        WriteWholeFile(file, text);
        // Two writes in quick succession may get the same stamp, and texts such as "memory v1" and
        // "memory v2" have the same length, so the time is moved on by hand.
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
    }

    // Must stay first, because the network path below is built from it; the manager comes last and
    // so is destroyed before the folder object.
    TestFolder m_folder{"commonvault"};
    fs::path m_network = m_folder.Path() / "network";
    std::unique_ptr<CsharedFileMgr> m_manager;
};

TEST_F(CsharedFileMgrTest, DownloadAndSyncKeepBothSidesInStep)
{
    std::string dl;
    ASSERT_EQ(m_manager->Download(2, net("memory"), dl, 1), 0);
    EXPECT_EQ(dl, local() + "netshare/tm/memory");
    EXPECT_EQ(contents(dl + ".rcb"), "memory v1");
    EXPECT_TRUE(m_manager->IsExistIniFile(2, dl));
    DsharedFileInfo info;
    ASSERT_TRUE(m_manager->GetInfoFromNetPath(2, net("memory"), info));
    // The name comes from the .shr file beside the memory, not from the file name.
    EXPECT_EQ(info.m_strName, "Team memory");
    EXPECT_EQ(m_manager->CheckModifiedWithNetPath(2, net("memory")), 0);

    rewrite(net("memory") + ".rcb", "memory v2");
    // 1 means that the network file has changed since the download and 0 that both are in step;
    // DownSync copies the file and also renews the record, so the next check gives 0.
    EXPECT_EQ(m_manager->CheckModifiedWithNetPath(2, net("memory")), 1);
    EXPECT_EQ(m_manager->DownSyncWithNetPath(2, net("memory")), 0);
    EXPECT_EQ(contents(dl + ".rcb"), "memory v2");
    EXPECT_EQ(m_manager->CheckModifiedWithNetPath(2, net("memory")), 0);

    // The manager hands over a raw pointer that the caller owns.
    std::unique_ptr<CsharedFileElement> element(m_manager->CreateElmObjFromDownloadPath(2, dl));
    ASSERT_TRUE(element);
    int error = 0;
    // The error comes back apart from the answer, so that "not changed" can be told from "could
    // not be checked".
    EXPECT_FALSE(element->IsChangedModTimeForDLFile(error));
    rewrite(dl + ".rcb", "memory v3");
    EXPECT_TRUE(element->IsChangedModTimeForDLFile(error));
    EXPECT_EQ(error, 0);
    // The opposite direction: the copy was edited here, and UpSync carries it to the network.
    EXPECT_EQ(element->UpSync(), 0);
    EXPECT_EQ(contents(net("memory") + ".rcb"), "memory v3");

    // The records are kept in the user's folder for the next start.
    CsharedFileMgr again(local());
    ASSERT_TRUE(again.GetInfoFromDownloadPath(2, dl, info));
    EXPECT_EQ(info.m_strNetPath, net("memory"));
    EXPECT_EQ(again.CheckModifiedWithNetPath(2, net("memory")), 0);

    // A second download of another file with the same last name gets its own copy.
    fs::create_directories(m_network / "other");
    // The copy's folder is the same for both downloads, so "memory" is taken there and the new
    // copy becomes "memory_2".
    WriteWholeFile(net("other/memory") + ".rcb", "other");
    std::string second;
    ASSERT_EQ(m_manager->Download(2, net("other/memory"), second, 1), 0);
    EXPECT_EQ(second, local() + "netshare/tm/memory_2");
    EXPECT_EQ(m_manager->Download(2, net("missing"), second, 1), kSharedNetFileMissing);
    EXPECT_EQ(m_manager->Download(7, net("memory"), second, 1), kSharedBadKind);
}

TEST_F(CsharedFileMgrTest, OneLockBetweenTwoProcessesAndAStaleLockIsBroken)
{
    std::string lock = CsharedFileMgr::LockFileOf(net("memory"));
    // Two pipes keep the processes in order: through the first the child reports that it has tried
    // the lock, through the second the parent tells it to let go.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char c = CsharedFileMgr::TakeLock(lock) == 0 ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1)
            _exit(1);
        if (read(release[0], &c, 1) == 1 && c == 'u')
            unlink(lock.c_str());
        // Leaves without the exit handlers and destructors of the test program, of which the child
        // has only a copy.
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has answered, so the lock is surely held when the checks below begin.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    EXPECT_EQ(CsharedFileMgr::TakeLock(lock), kSharedLocked);
    // The holder lives and does not let go, so the wait runs out after its 100 milliseconds.
    EXPECT_FALSE(m_manager->WaitForAccess(2, net("memory"), 1, 100));
    // The holder lets go while we wait.
    std::thread letGo([&] {
        // Long enough for the wait below to find the lock still held at first, and far below its
        // limit of 5000 milliseconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        char u = 'u';
        EXPECT_EQ(write(release[1], &u, 1), 1);
    });
    // A granted wait takes no lock itself: otherwise the second child, further down, could not
    // take it.
    EXPECT_TRUE(m_manager->WaitForAccess(2, net("memory"), 1, 5000));
    letGo.join();
    waitpid(child, nullptr, 0);

    // A holder that died keeps no lock.
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(CsharedFileMgr::TakeLock(lock) == 0 ? 0 : 1);
    int status = 0;
    // Collects the exit code, where 0 says that the lock was taken, and also clears the ended
    // process away before its lock is judged.
    waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The lock file is still there, so the next wait succeeds because its holder is dead, not
    // because the file is gone. With a limit of 0 it has to see this at once.
    EXPECT_TRUE(fs::exists(lock));
    EXPECT_TRUE(m_manager->WaitForAccess(2, net("memory"), 1, 0));
    EXPECT_EQ(CsharedFileMgr::TakeLock(lock), 0);
    // Our own lock is ours: a second take is refused, a wait is granted.
    EXPECT_EQ(CsharedFileMgr::TakeLock(lock), kSharedLocked);
    EXPECT_TRUE(m_manager->WaitForAccess(2, net("memory"), 1, 0));
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        close(fd);
}

TEST_F(CsharedFileMgrTest, AdministratorFilesMissingOrDamaged)
{
    std::string dl;
    ASSERT_EQ(m_manager->Download(0, net("words"), dl, 1), 0);
    std::unique_ptr<CsharedFileElement> element(m_manager->CreateElmObjFromNetPath(0, net("words")));
    ASSERT_TRUE(element);
    std::vector<std::string> keys;
    // No administrator file has existed yet, which has its own code, different from the one for a
    // damaged file.
    EXPECT_EQ(m_manager->GetAdminInfoArray(0, net("words"), keys), kSharedNoAdminInfo);
    EXPECT_EQ(element->CheckWritePermission(), kSharedNoAdminInfo);

    std::string own = CadminInfoParser::GetOwnAdminInfoStr();
    // The list names somebody else only, so the current user may not write; adding the user's own
    // key two lines below gives the right back.
    EXPECT_EQ(m_manager->CreateIniFile(0, net("words"), {"someone@host"}, "Words"), 0);
    EXPECT_EQ(element->CheckWritePermission(), kSharedNoWriteRightDict);
    EXPECT_EQ(m_manager->UpdateAdminInfo(0, net("words"), {"someone@host", own}), 0);
    EXPECT_EQ(element->CheckWritePermission(), 0);
    EXPECT_EQ(m_manager->GetAdminInfoArray(0, net("words"), keys), 0);
    EXPECT_EQ(keys, (std::vector<std::string>{"someone@host", own}));
    // A key has the form user@host, and a list with any other text is refused.
    EXPECT_EQ(m_manager->UpdateAdminInfo(0, net("words"), {"no at sign"}), kSharedError);

    // The user's own key is in the file but under a foreign section, so it does not count and the
    // file is taken as damaged.
    WriteWholeFile(net("words") + ".shr", "[something else]\nadmin=" + own + "\n");
    EXPECT_EQ(element->CheckWritePermission(), kSharedBadAdminInfo);
    EXPECT_EQ(m_manager->GetAdminInfoArray(0, net("words"), keys), kSharedBadAdminInfo);
    // Once it had administrators, losing the key file does not open it to everybody.
    fs::remove(net("words") + ".shr");
    // The file is missing just as it was at the start, yet the answer differs: then it was "no
    // administrators", now it is "damaged", and writing stays refused.
    EXPECT_EQ(element->CheckWritePermission(), kSharedBadAdminInfo);

    EXPECT_EQ(CadminInfoParser::ExtractUserAccount("anna@desk"), "anna");
    EXPECT_EQ(CadminInfoParser::ExtractNetBiosName("anna@desk"), "desk");
    // Without an at sign the result is empty, not the whole text.
    EXPECT_EQ(CadminInfoParser::ExtractUserAccount("anna"), "");
    EXPECT_NE(m_manager->GetErrorMessage(kSharedNoMoveRightTM, 1).find("移動"), std::string::npos);
    EXPECT_EQ(m_manager->GetErrorMessage(0, 1), "");
    // The file-operation dialogs' own codes are worded, not shown as numbers.
    for (int code : {-7957, -7958, -7967, -7975, -8000})
        EXPECT_EQ(m_manager->GetErrorMessage(code, -1).find("エラーが発生しました"), std::string::npos) << code;
}

TEST_F(CsharedFileMgrTest, DicRenamerRenamesTheSharedDictionary)
{
    // The renamer is given no manager, so it works with the common one that Initialize sets up;
    // Terminate at the end takes that away again.
    CsharedFileMgr* manager = CsharedFileMgr::Initialize(local());
    std::string dl;
    ASSERT_EQ(manager->Download(0, net("words"), dl, 1), 0);
    CsharedFileMgr::DicRenamer renamer("/program/", local() + "work/");
    // Takes the path of the downloaded copy and finds the network file through the record. The
    // dictionary had no .shr file, so the rename also creates it to hold the name.
    EXPECT_EQ(renamer.Rename(0, dl, "Glossary"), 0);
    DsharedFileInfo info;
    ASSERT_TRUE(manager->GetInfoFromDownloadPath(0, dl, info));
    EXPECT_EQ(info.m_strName, "Glossary");
    EXPECT_NE(contents(net("words") + ".shr").find("name=Glossary"), std::string::npos);
    // The refusals in turn: a kind that is not a dictionary, a path without a record, and a name
    // containing a tab.
    EXPECT_EQ(renamer.Rename(2, dl, "x"), kSharedBadKind);
    EXPECT_EQ(renamer.Rename(0, net("unknown"), "x"), kSharedNotRegistered);
    EXPECT_EQ(renamer.Rename(0, dl, "a\tb"), kSharedError);
    CsharedFileMgr::Terminate();
}

}  // namespace

namespace {

// A mount table with one mount of each kind; "/srv/team share" carries an escaped blank.
constexpr const char* kMountInfo =
    "20 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
    "30 20 0:40 / /mnt/nfs rw - nfs srv:/x rw\n"
    "31 20 0:41 / /mnt/nfs4 rw shared:5 - nfs4 srv:/y rw\n"
    "32 20 0:42 / /mnt/cifs rw - cifs //srv/z rw\n"
    "33 20 0:43 / /mnt/smb rw - smb3 //srv/w rw\n"
    "34 20 0:44 / /mnt/ssh rw - fuse.sshfs u@srv:/ rw\n"
    "35 20 0:45 / /srv/team\\040share rw - nfs srv:/t rw\n"
    "36 20 0:46 / /mnt/usb rw - vfat /dev/sdb1 rw\n";

class CsharedNetworkFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteWholeFile(m_mountInfo, kMountInfo);
        // From here on the made-up table is read in place of the system's, so nothing has to be
        // mounted.
        CsharedFileMgr::SetMountInfoFile(m_mountInfo.string());
    }
    // Both settings are static and would otherwise carry over into the tests that run later in the
    // same process.
    void TearDown() override
    {
        CsharedFileMgr::SetMountInfoFile("");
        CsharedFileMgr::SetTestNetworkRoots({});
    }

    TestFolder m_folder{"commonvault-net"};
    fs::path m_mountInfo = m_folder.Path() / "mountinfo";
};

TEST_F(CsharedNetworkFormTest, MountTypesAndTestRootsMakeTheNetworkForm)
{
    // Two cases need care: "/mnt/nfsother" begins like the mount "/mnt/nfs" but does not lie under
    // it, and "/mnt/nfs/../usb/a" is really "/mnt/usb/a", on a local vfat mount.
    const struct {
        const char* path;
        bool network;
    } cases[] = {
        {"/mnt/nfs/shared/dict", true}, {"/mnt/nfs4", true},           {"/mnt/cifs/a/", true},
        {"/mnt/smb/a", true},           {"/mnt/ssh/a", true},           {"/srv/team share/memories", true},
        {"/mnt/usb/a", false},          {"/mnt/nfsother/a", false},     {"/home/user", false},
        {"/mnt/nfs/../usb/a", false},   {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsharedFileMgr::IsUNCPath(c.path), c.network) << c.path;

    std::string root = (m_folder.Path() / "network").string();
    EXPECT_FALSE(CsharedFileMgr::IsUNCPath(root + "/share"));
    CsharedFileMgr::SetTestNetworkRoots({root});
    EXPECT_TRUE(CsharedFileMgr::IsUNCPath(root + "/share"));
    EXPECT_TRUE(CsharedFileMgr::IsUNCPath(root));
    // A root matches only up to a path separator, so a longer folder name that begins the same is
    // outside it.
    EXPECT_FALSE(CsharedFileMgr::IsUNCPath(root + "x/share"));
    // The test root comes first, then the network mounts in table order.
    std::vector<std::string> roots = CsharedFileMgr::GetNetworkRoots();
    // One test root and six of the table's eight mounts: the ext4 and the vfat line are local.
    ASSERT_EQ(roots.size(), 7u);
    EXPECT_EQ(roots[0], root);
    EXPECT_EQ(roots[1], "/mnt/nfs");
    EXPECT_EQ(roots[6], "/srv/team share");
}

TEST_F(CsharedNetworkFormTest, ALinkOrBindMountLeadsBackToTheLocalFolder)
{
    fs::path network = m_folder.Path() / "network";
    fs::path user = m_folder.Path() / "local" / "user";
    fs::create_directories(network / "plain");
    fs::create_directories(user / "tm");
    // Seen from the network root this is an ordinary subfolder, but it leads into the folder of
    // the user.
    fs::create_symlink(user, network / "intouser");
    CsharedFileMgr::SetTestNetworkRoots({network.string()});
    CsharedFileMgr manager((m_folder.Path() / "local").string());

    std::string local;
    // The link is followed to the real place, and the rest of the path, "tm", is kept. A folder
    // that truly lies on the network gives false, as does a missing one.
    ASSERT_TRUE(manager.UNC2LocalPath((network / "intouser" / "tm").string(), local));
    EXPECT_EQ(local, fs::canonical(user / "tm").string());
    EXPECT_FALSE(manager.UNC2LocalPath((network / "plain").string(), local));
    EXPECT_FALSE(manager.UNC2LocalPath(user.string(), local));  // not in network form
    EXPECT_FALSE(manager.UNC2LocalPath((network / "missing").string(), local));

    // A bind mount of the user folder into the network root: the same device mounted at its own place.
    fs::path bound = network / "bound";
    fs::create_directories(bound / "tm");
    // A mount table holds real paths, so both sides are resolved first in case the temporary
    // folder is itself reached through a link.
    fs::path canonicalUser = fs::canonical(user);
    fs::path canonicalBound = fs::canonical(bound);
    // In the second line the fourth field is the folder inside the device and the fifth the place
    // where it appears. Device 8:1 is also mounted whole at "/", so the folder inside the device
    // is at the same time its local path.
    std::string table = std::string("20 1 8:1 / / rw - ext4 /dev/sda1 rw\n") + "50 20 8:1 " + canonicalUser.string() +
                        " " + canonicalBound.string() + " rw - ext4 /dev/sda1 rw\n";
    WriteWholeFile(m_mountInfo, table);
    // Nothing is really mounted and "bound/tm" is a plain folder, so only the table can lead to
    // the answer: the mount point is exchanged for the user folder and "/tm" is kept.
    ASSERT_TRUE(manager.UNC2LocalPath((bound / "tm").string(), local));
    EXPECT_EQ(local, (canonicalUser / "tm").string());
}

TEST_F(CsharedFileMgrTest, PathHelpersAndFreeNames)
{
    // Only the last dot of the last path part starts an extension. A dot in a folder name does not
    // count, nor does one that begins the name; "words.v2.udc" loses just ".udc".
    const struct {
        const char* path;
        const char* stripped;
    } cases[] = {{"/a/b/memory.rcb", "/a/b/memory"}, {"/a.b/memory", "/a.b/memory"}, {"/a/.hidden", "/a/.hidden"},
                 {"words.v2.udc", "words.v2"},         {"plain", "plain"}};
    for (const auto& c : cases)
        EXPECT_EQ(CsharedFileMgr::RemoveExtFromPath(c.path), c.stripped) << c.path;
    EXPECT_EQ(CsharedFileMgr::SwapDirectory("/home/u/tm/memory", "/net/share"), "/net/share/memory");
    // A folder given with a closing slash must not lead to a double one.
    EXPECT_EQ(CsharedFileMgr::SwapDirectory("/home/u/tm/memory", "/net/share/"), "/net/share/memory");

    std::string path = net("fresh");
    // Changes only the path passed in, to the first free name, and touches no file; a name that is
    // already free stays as it is.
    ASSERT_TRUE(m_manager->RenameFileIfExistSameName(2, path));
    EXPECT_EQ(path, net("fresh"));
    // Taken by the memory itself, then by a lone administrator file: nothing existing is touched.
    path = net("memory");
    ASSERT_TRUE(m_manager->RenameFileIfExistSameName(2, path));
    EXPECT_EQ(path, net("memory") + "_2");
    EXPECT_EQ(contents(net("memory") + ".rcb"), "memory v1");
    // A name counts as taken even when only its .shr file exists, or a new memory would come under
    // the administrators of another. With "memory" and "memory_2" taken, "_3" is next.
    WriteWholeFile(net("memory_2") + ".shr", "[commonvault]\n");
    path = net("memory");
    ASSERT_TRUE(m_manager->RenameFileIfExistSameName(2, path));
    EXPECT_EQ(path, net("memory") + "_3");
}

TEST_F(CsharedFileMgrTest, RemoveInfoTakesOnlyItsOwnRecord)
{
    // Both records share kind and network path, so only the download path tells them apart; a
    // removal by network path could take the other one.
    ASSERT_EQ(m_manager->AddInfo(2, net("memory"), local() + "tm/a", "A"), 0);
    ASSERT_EQ(m_manager->AddInfo(2, net("memory"), local() + "tm/b", "B"), 0);
    DsharedFileInfo info;
    ASSERT_TRUE(m_manager->GetInfoFromDownloadPath(2, local() + "tm/a", info));
    EXPECT_EQ(m_manager->RemoveInfo(info), 0);
    EXPECT_FALSE(m_manager->IsRegisteredFromDownloadPath(2, local() + "tm/a"));
    EXPECT_TRUE(m_manager->IsRegisteredFromDownloadPath(2, local() + "tm/b"));
    // The copy of the record is still at hand, but a second removal finds nothing and says so.
    EXPECT_EQ(m_manager->RemoveInfo(info), kSharedNotRegistered);
    // Saved: a new manager over the same folder sees the same.
    CsharedFileMgr again(local());
    EXPECT_EQ(again.GetAllInfo().size(), 1u);
}

TEST_F(CsharedFileMgrTest, HeldAdministratorFileKeepsOthersOutAndIsDroppedAlone)
{
    ASSERT_EQ(m_manager->CreateIniFile(2, net("memory"), {"anna@desk"}, "Team memory"), 0);
    int error = 1;
    // As long as this object lives, it holds the lock on the administrator file.
    std::unique_ptr<CsharedIniFile> held(m_manager->OpenIniFile(2, net("memory"), 0x20, &error));
    ASSERT_TRUE(held);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(held->GetPath(), net("memory") + ".shr");
    // A second holder, and a change of the keys, wait for the lock and then fail.
    EXPECT_EQ(m_manager->OpenIniFile(2, net("memory"), 0x20, &error), nullptr);
    EXPECT_EQ(error, kSharedLocked);
    EXPECT_EQ(m_manager->UpdateAdminInfo(2, net("memory"), {"bob@desk"}), kSharedLocked);
    std::vector<std::string> keys;
    // Reading needs no lock, and it shows that the refused update has changed nothing.
    ASSERT_EQ(m_manager->GetAdminInfoArray(2, net("memory"), keys), 0);
    EXPECT_EQ(keys, std::vector<std::string>{"anna@desk"});
    // Destroying the holder gives up the lock, which the update below needs.
    held.reset();  // closed, not removed
    EXPECT_TRUE(fs::exists(net("memory") + ".shr"));
    EXPECT_EQ(m_manager->UpdateAdminInfo(2, net("memory"), {"bob@desk"}), 0);

    held.reset(m_manager->OpenIniFile(2, net("memory"), 0x20));
    ASSERT_TRUE(held);
    // Removes the administrator file together with its lock file; the memory itself stays.
    EXPECT_EQ(held->CloseAndRemove(), 0);
    EXPECT_FALSE(fs::exists(net("memory") + ".shr"));
    EXPECT_FALSE(fs::exists(net("memory") + ".shr.lck"));
    EXPECT_TRUE(fs::exists(net("memory") + ".rcb"));

    // A file swapped in after the opening stays; so does the target of a link.
    ASSERT_EQ(m_manager->CreateIniFile(2, net("memory"), {}, ""), 0);
    held.reset(m_manager->OpenIniFile(2, net("memory"), 0x20));
    ASSERT_TRUE(held);
    // The same name now stands for a different file than the one opened, so CloseAndRemove has to
    // notice the exchange and leave the new file alone.
    fs::remove(net("memory") + ".shr");
    WriteWholeFile(net("memory") + ".shr", "[commonvault]\nname=other\n");
    EXPECT_EQ(held->CloseAndRemove(), kSharedError);
    EXPECT_TRUE(fs::exists(net("memory") + ".shr"));
    fs::remove(net("memory") + ".shr");
    WriteWholeFile(local() + "precious.shr", "[commonvault]\n");
    fs::create_symlink(local() + "precious.shr", net("memory") + ".shr");
    // A link is refused at the opening, before anything could be removed through it, and the
    // failed attempt leaves no lock file behind.
    EXPECT_EQ(m_manager->OpenIniFile(2, net("memory"), 0x20, &error), nullptr);
    EXPECT_EQ(error, kSharedBadAdminInfo);
    EXPECT_TRUE(fs::exists(local() + "precious.shr"));
    EXPECT_FALSE(fs::exists(net("memory") + ".shr.lck"));
}

TEST_F(CsharedFileMgrTest, ErrorLogFollowsTheSwitch)
{
    m_manager->m_bWriteLog = 0;
    // With the switch at 0 not even an empty log file may appear.
    m_manager->WriteErrorLog("fileoperation", 12, -7971, "/net/a", 2);
    EXPECT_FALSE(fs::exists(m_manager->GetErrorLogPath()));
    m_manager->m_bWriteLog = 1;
    // The line break in the path is written as a blank, so that an entry stays on one line with
    // its fields separated by tabs.
    m_manager->WriteErrorLog("fileoperation", 12, -7971, "/net/a\nb", 2);
    EXPECT_EQ(m_manager->GetErrorLogPath(), local() + "netshare/error.log");
    std::string log = contents(m_manager->GetErrorLogPath());
    EXPECT_NE(log.find("fileoperation(12)\tCode=-7971\tPath=/net/a b\tValue=2\n"), std::string::npos) << log;
}

}  // namespace
