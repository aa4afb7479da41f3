/*
 * Checks how shared files on a network folder are compared with their local copies and copied down
 * at program start. A setup object writes the files and saves a record naming them, then ends the
 * manager, so that CappSharedFiles has to find the record on disk. The question to the user is
 * replaced by a lambda. The last test covers the start and end of the grammar tables.
 */
#include "modules/app/CappSharedFiles.h"

#include "TestFolder.h"
#include "WholeFile.h"
#include "commonvault/CsharedFileMgr.h"
#include "tomecat/tomecat.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A user folder whose records name one shared memory on a "network" folder, with its copy.
struct SharedMemory {
    SharedMemory()
    {
        WriteWholeFile(net.string() + ".rcb", "net one");
        WriteWholeFile(copy.string() + ".rcb", "net one");
        CsharedFileMgr* manager = CsharedFileMgr::Initialize(user.string());
        manager->AddInfo(2, net.string(), copy.string(), "memory");
        // The record must be saved before Terminate, because InitSharedFiles starts a manager of
        // its own from this user folder.
        manager->SaveInfo();
        CsharedFileMgr::Terminate();
    }
    // The folder must stay the first member: the paths below are built from it in declaration
    // order, before the constructor body writes the files.
    TestFolder folder{"shared-files"};
    fs::path user = folder.Path() / "user";
    fs::path net = folder.Path() / "net" / "memory";
    fs::path copy = folder.Path() / "user" / "netshare" / "copy" / "memory";
};

}  // namespace

TEST(CappSharedFiles, NotConfiguredStartsNoTimersAndChecksNothing)
{
    TestFolder folder{"shared-none"};
    CappSharedFiles shared(folder.Path().string());
    EXPECT_EQ(shared.InitSharedFiles(), 0);
    EXPECT_EQ(CsharedFileMgr::GetInstance(), nullptr);
    EXPECT_EQ(shared.CheckSharedFilesOnBoot(false, {}), 1) << "done at once";
    EXPECT_FALSE(shared.PollRecords());
}

TEST(CappSharedFiles, ChangedNetworkFilesAreCopiedDownOnceAWindowShowsAndTheUserAgrees)
{
    SharedMemory setup;
    CappSharedFiles shared(setup.user.string());
    ASSERT_EQ(shared.InitSharedFiles(), 1);
    int asked = 0;
    shared.m_ask = [&](int changed) {
        ++asked;
        EXPECT_EQ(changed, 1);
        return true;
    };
    // Another user changed the shared memory.
    WriteWholeFile(setup.net.string() + ".rcb", "net two, longer");
    // The time is set ahead so that the change shows even if both files were written within one
    // tick of the file system's clock.
    fs::last_write_time(setup.net.string() + ".rcb", fs::file_time_type::clock::now() + std::chrono::seconds(5));

    EXPECT_EQ(shared.CheckSharedFilesOnBoot(false, {}), 0) << "no document window yet: again later";
    EXPECT_EQ(shared.CheckSharedFilesOnBoot(true, {}), 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(shared.GetDownloaded(), 1);
    EXPECT_EQ(ReadWholeFile(setup.copy.string() + ".rcb"), "net two, longer");
    // Once per run.
    EXPECT_EQ(shared.CheckSharedFilesOnBoot(true, {}), 1);
    EXPECT_EQ(asked, 1);
    shared.TerminateSharedFiles();
    EXPECT_EQ(CsharedFileMgr::GetInstance(), nullptr);
}

TEST(CappSharedFiles, ARefusedDownloadKeepsTheCopyAndRecordsWrittenElsewhereAreReadAgain)
{
    SharedMemory setup;
    CappSharedFiles shared(setup.user.string());
    ASSERT_EQ(shared.InitSharedFiles(), 1);
    shared.m_ask = [](int) { return false; };
    WriteWholeFile(setup.net.string() + ".rcb", "net two");
    fs::last_write_time(setup.net.string() + ".rcb", fs::file_time_type::clock::now() + std::chrono::seconds(5));
    EXPECT_EQ(shared.CheckSharedFilesOnBoot(true, {}), 1);
    EXPECT_EQ(ReadWholeFile(setup.copy.string() + ".rcb"), "net one");
    EXPECT_FALSE(shared.PollRecords());

    // Another instance of the program adds a record.
    {
        // This manager is a separate object beside the one from Initialize, as another process
        // would have; the two meet in the record file alone.
        CsharedFileMgr other(setup.user.string());
        other.AddInfo(2, (setup.folder.Path() / "net" / "second").string(),
                      (setup.user / "netshare" / "copy" / "second").string(), "second");
        other.SaveInfo();
    }
    // The later time makes the record file look newer than the one already read, which is what
    // lets PollRecords notice it.
    fs::last_write_time(setup.user / "netshare" / "SharedFiles.txt",
                        fs::file_time_type::clock::now() + std::chrono::seconds(10));
    EXPECT_TRUE(shared.PollRecords());
    ASSERT_NE(CsharedFileMgr::GetInstance(), nullptr);
    EXPECT_EQ(CsharedFileMgr::GetInstance()->GetAllInfo().size(), 2u);
    shared.TerminateSharedFiles();
}

TEST(CappStartServices, GrammarTablesStartAsTheInstallationAllows)
{
    TestFolder folder{"start-services"};
    EXPECT_EQ(td_init_ej((folder.Path() / "missing").c_str()), -1);
    EXPECT_FALSE(td_is_ready_ej());
    EXPECT_EQ(td_init_ej(nullptr), -1);
    // The folder only has to exist: this test puts no table in it, yet the start succeeds. A
    // missing folder and a null path both give -1.
    EXPECT_EQ(td_init_ej(folder.Path().c_str()), 0);
    EXPECT_TRUE(td_is_ready_ej());
    td_end_ej();
    EXPECT_FALSE(td_is_ready_ej());
}
