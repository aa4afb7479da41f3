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
    void SetUp() override
    {
        fs::create_directories(m_network);
        WriteWholeFile(net("memory") + ".rcb", "memory v1");
        WriteWholeFile(net("memory") + ".shr", "[commonvault]\nname=Team memory\n");
        WriteWholeFile(net("words") + ".udc", "dictionary v1");
        m_manager = std::make_unique<CsharedFileMgr>(local());
    }
    std::string local() const { return (m_folder.Path() / "local").string() + "/"; }
    std::string net(const std::string& name) const { return (m_network / name).string(); }
    static std::string contents(const std::string& file) { return ReadWholeFile(file); }
    // Touches a file so that its stamp surely changes.
    static void rewrite(const std::string& file, const std::string& text)
    {
        WriteWholeFile(file, text);
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
    }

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
    EXPECT_EQ(info.m_strName, "Team memory");
    EXPECT_EQ(m_manager->CheckModifiedWithNetPath(2, net("memory")), 0);

    rewrite(net("memory") + ".rcb", "memory v2");
    EXPECT_EQ(m_manager->CheckModifiedWithNetPath(2, net("memory")), 1);
    EXPECT_EQ(m_manager->DownSyncWithNetPath(2, net("memory")), 0);
    EXPECT_EQ(contents(dl + ".rcb"), "memory v2");
    EXPECT_EQ(m_manager->CheckModifiedWithNetPath(2, net("memory")), 0);

    std::unique_ptr<CsharedFileElement> element(m_manager->CreateElmObjFromDownloadPath(2, dl));
    ASSERT_TRUE(element);
    int error = 0;
    EXPECT_FALSE(element->IsChangedModTimeForDLFile(error));
    rewrite(dl + ".rcb", "memory v3");
    EXPECT_TRUE(element->IsChangedModTimeForDLFile(error));
    EXPECT_EQ(error, 0);
    EXPECT_EQ(element->UpSync(), 0);
    EXPECT_EQ(contents(net("memory") + ".rcb"), "memory v3");

    // The records are kept in the user's folder for the next start.
    CsharedFileMgr again(local());
    ASSERT_TRUE(again.GetInfoFromDownloadPath(2, dl, info));
    EXPECT_EQ(info.m_strNetPath, net("memory"));
    EXPECT_EQ(again.CheckModifiedWithNetPath(2, net("memory")), 0);

    // A second download of another file with the same last name gets its own copy.
    fs::create_directories(m_network / "other");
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
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    EXPECT_EQ(CsharedFileMgr::TakeLock(lock), kSharedLocked);
    EXPECT_FALSE(m_manager->WaitForAccess(2, net("memory"), 1, 100));
    // The holder lets go while we wait.
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        char u = 'u';
        EXPECT_EQ(write(release[1], &u, 1), 1);
    });
    EXPECT_TRUE(m_manager->WaitForAccess(2, net("memory"), 1, 5000));
    letGo.join();
    waitpid(child, nullptr, 0);

    // A holder that died keeps no lock.
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(CsharedFileMgr::TakeLock(lock) == 0 ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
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
    EXPECT_EQ(m_manager->GetAdminInfoArray(0, net("words"), keys), kSharedNoAdminInfo);
    EXPECT_EQ(element->CheckWritePermission(), kSharedNoAdminInfo);

    std::string own = CadminInfoParser::GetOwnAdminInfoStr();
    EXPECT_EQ(m_manager->CreateIniFile(0, net("words"), {"someone@host"}, "Words"), 0);
    EXPECT_EQ(element->CheckWritePermission(), kSharedNoWriteRightDict);
    EXPECT_EQ(m_manager->UpdateAdminInfo(0, net("words"), {"someone@host", own}), 0);
    EXPECT_EQ(element->CheckWritePermission(), 0);
    EXPECT_EQ(m_manager->GetAdminInfoArray(0, net("words"), keys), 0);
    EXPECT_EQ(keys, (std::vector<std::string>{"someone@host", own}));
    EXPECT_EQ(m_manager->UpdateAdminInfo(0, net("words"), {"no at sign"}), kSharedError);

    WriteWholeFile(net("words") + ".shr", "[something else]\nadmin=" + own + "\n");
    EXPECT_EQ(element->CheckWritePermission(), kSharedBadAdminInfo);
    EXPECT_EQ(m_manager->GetAdminInfoArray(0, net("words"), keys), kSharedBadAdminInfo);
    // Once it had administrators, losing the key file does not open it to everybody.
    fs::remove(net("words") + ".shr");
    EXPECT_EQ(element->CheckWritePermission(), kSharedBadAdminInfo);

    EXPECT_EQ(CadminInfoParser::ExtractUserAccount("anna@desk"), "anna");
    EXPECT_EQ(CadminInfoParser::ExtractNetBiosName("anna@desk"), "desk");
    EXPECT_EQ(CadminInfoParser::ExtractUserAccount("anna"), "");
    EXPECT_NE(m_manager->GetErrorMessage(kSharedNoMoveRightTM, 1).find("移動"), std::string::npos);
    EXPECT_EQ(m_manager->GetErrorMessage(0, 1), "");
}

TEST_F(CsharedFileMgrTest, DicRenamerRenamesTheSharedDictionary)
{
    CsharedFileMgr* manager = CsharedFileMgr::Initialize(local());
    std::string dl;
    ASSERT_EQ(manager->Download(0, net("words"), dl, 1), 0);
    CsharedFileMgr::DicRenamer renamer("/program/", local() + "work/");
    EXPECT_EQ(renamer.Rename(0, dl, "Glossary"), 0);
    DsharedFileInfo info;
    ASSERT_TRUE(manager->GetInfoFromDownloadPath(0, dl, info));
    EXPECT_EQ(info.m_strName, "Glossary");
    EXPECT_NE(contents(net("words") + ".shr").find("name=Glossary"), std::string::npos);
    EXPECT_EQ(renamer.Rename(2, dl, "x"), kSharedBadKind);
    EXPECT_EQ(renamer.Rename(0, net("unknown"), "x"), kSharedNotRegistered);
    EXPECT_EQ(renamer.Rename(0, dl, "a\tb"), kSharedError);
    CsharedFileMgr::Terminate();
}

}  // namespace
