/*
 * Runs the CtrmCallbacks functions against real folders on disk and checks their return codes, the
 * registration records, the lock files and the messages shown. Each test starts with a shared
 * memory "team", made of a .rcb file with the units and a .shr file with the administrators. The
 * callbacks and the tests work on the same CsharedFileMgr instance, so a download made through a
 * callback can be looked up through m_files. Two tests fork, so that locks are contested between
 * real processes.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "SettingsTestHome.h"
#include "Sjis.h"
#include "TrmTestSupport.h"
#include "commonvault/CsharedFileMgr.h"
#include "modules/data/CdataAppParam.h"
#include "modules/trm/CtrmAccessManage.h"
#include "modules/trm/CtrmCallbacks.h"
#include "notifex/CmsgRecordingDisplay.h"
#include "recallbase/RecallMemory.h"
#include "registry/Registry.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "Software\\Kelmora\\Test";

// A user folder ("local") and a mounted shared folder ("network") with one shared memory in it.
class CtrmCallbacksTest : public SettingsTestHome {
protected:
    void SetUp() override
    {
        SettingsTestHome::SetUp();
        CtraceApi::SetLogFolder(m_root / "log");
        fs::create_directories(m_network);
        m_files = CsharedFileMgr::Initialize(local());
        makeNetMemory("team", {{"a", "A"}});
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order, so the manager and the trace log are finished with before
        // the base class tears down.
        CsharedFileMgr::Terminate();
        CtraceApi::SetLogFolder({});
        SettingsTestHome::TearDown();
    }
    // Ends in a slash because the tests append file names to it directly, as in local() + "copy".
    std::string local() const { return (m_root / "local").string() + "/"; }
    // Has no extension: the memory is addressed by this bare path, and ".rcb", ".shr" or ".lck" is
    // added to reach one of its files.
    std::string net(const std::string& name) const { return (m_network / name).string(); }
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but
    // carries on.
    void makeNetMemory(const std::string& name, const std::vector<std::pair<std::string, std::string>>& units,
                       const std::string& admin = "[commonvault]\nname=Team\n")
    {
        recall::RecallMemory memory;
        ASSERT_EQ(memory.Open(net(name) + ".rcb", true), 0);
        ASSERT_EQ(memory.AddBatch(units), static_cast<int>(units.size()));
        writeFile(net(name) + ".shr", admin);
    }
    // Returns the path of the local copy. It is copied into a string at once, so the tests do not
    // depend on how long the callback's pointer stays valid.
    std::string download(const std::string& name)
    {
        const char* path = nullptr;
        EXPECT_EQ(CtrmCallbacks::Download(net(name).c_str(), &path), 1);
        return path ? path : "";
    }
    // A memory that cannot be opened counts as not holding the unit, so a false result does not
    // tell the two cases apart.
    static bool netHas(const std::string& file, const std::string& source)
    {
        recall::RecallMemory memory;
        return memory.Open(file + ".rcb", false) == 0 && memory.FindExact(source).has_value();
    }

    // Built during construction, so it relies on m_root having its value before SetUp runs.
    fs::path m_network = m_root / "network";
    CsharedFileMgr* m_files = nullptr;
};

TEST_F(CtrmCallbacksTest, PreRegistrationOfAMemoryWhoseSharedFileIsGoneAsksWhatToDo)
{
    // Yes discards the record of the lost memory, No keeps it; the pre-registration fails either
    // way.
    struct Case {
        int answer;
        bool registered;
    } cases[] = {{CmsgResult::kYes, false}, {CmsgResult::kNo, true}};
    for (const Case& c : cases) {
        // The first round uses the memory from SetUp and then removes its file, so the second
        // round has to make it again before it can download.
        if (!fs::exists(net("team") + ".rcb"))
            makeNetMemory("team", {{"a", "A"}});
        std::string dl = download("team");
        fs::remove(net("team") + ".rcb");
        CmsgScopedRecorder messages;
        // The question is asked inside PreRegDB, so the answer must be waiting before the call.
        messages->QueueAnswer(c.answer);
        EXPECT_EQ(CtrmCallbacks::PreRegDB(dl.c_str()), 0);
        ASSERT_EQ(messages->Shown().size(), 1u);
        EXPECT_NE(messages->Shown()[0].text.find("【名称】 Team"), std::string::npos);
        EXPECT_NE(messages->Shown()[0].text.find("共有情報を破棄しますか？"), std::string::npos);
        DsharedFileInfo info;
        EXPECT_EQ(m_files->GetInfoFromDownloadPath(2, dl, info), c.registered);
        if (c.registered) {
            // The kept record carries a network stamp of 0.
            EXPECT_EQ(info.m_nNetStamp, 0);
        }
        EXPECT_NE(TraceText().find("Code=-1 Path=" + net("team")), std::string::npos);
        // Nothing is left current: the post-registration has nothing to do.
        EXPECT_EQ(CtrmCallbacks::PostRegDB(), 1);
    }
}

TEST_F(CtrmCallbacksTest, WritePermissionFollowsTheAdministrators)
{
    // The current user's own entry, in the form in which a .shr file lists administrators.
    std::string own = CadminInfoParser::GetOwnAdminInfoStr();
    struct Case {
        const char* what;
        std::string admin;  // "-" for no file
        int result;
        int permitted;  // 7: left untouched
    } cases[] = {
        {"no administrator file", "-", 1, 0},
        {"no administrators", "[commonvault]\n", 1, 0},
        {"an administrator", "[commonvault]\nadmin=" + own + "\n", 1, 1},
        {"somebody else", "[commonvault]\nadmin=other@elsewhere\n", 0, 7},
        {"unreadable", "garbage\n", 0, 7},
        {"lost after it had administrators", "-", 0, 7},
    };
    // The order of the cases matters: the first and the last both have no .shr file, but the last
    // is refused because the memory had administrators in between.
    std::string dl = download("team");
    for (const Case& c : cases) {
        // Removed in every round, so that a "-" case does not find the file of the case before it.
        fs::remove(net("team") + ".shr");
        if (c.admin != "-")
            writeFile(net("team") + ".shr", c.admin);
        CmsgScopedRecorder messages;
        // 7 is neither 0 nor 1, the values written when writing is allowed, so finding it
        // afterwards shows that a refusal left the variable alone.
        int permitted = 7;
        EXPECT_EQ(CtrmCallbacks::CheckWritePermission(net("team"), 1, 1, &permitted), c.result) << c.what;
        EXPECT_EQ(permitted, c.permitted) << c.what;
        // With these arguments a refusal shows exactly one message and a permission shows none.
        EXPECT_EQ(messages->Shown().size(), c.result ? 0u : 1u) << c.what;
        permitted = 7;
        // The path of the download copy leads to the same answer as the path in the shared folder.
        EXPECT_EQ(CtrmCallbacks::CheckWritePermission(dl, 0, 0, &permitted), c.result) << c.what;
    }
    // A path of no shared memory has no restriction.
    int permitted = 7;
    EXPECT_EQ(CtrmCallbacks::CheckWritePermission(net("other"), 1, 1, &permitted), 1);
    EXPECT_EQ(permitted, 7);
}

TEST_F(CtrmCallbacksTest, SlimKeepsTheNamedMemoriesAndAnEmptyListOnlyUnregisters)
{
    makeNetMemory("one", {{"1", "one"}});
    makeNetMemory("two", {{"2", "two"}});
    std::string dlTeam = download("team"), dlOne = download("one"), dlTwo = download("two");
    std::string keep = net("one");
    // The null entry must be skipped and still be counted in the length of 2; only "one" is named
    // to be kept.
    const char* keepList[] = {nullptr, keep.c_str()};
    EXPECT_EQ(CtrmCallbacks::SlimSharedDB(2, keepList), 1);
    EXPECT_FALSE(m_files->IsRegisteredFromDownloadPath(2, dlTeam));
    // A memory that is not on the list loses its local copy as well as its record.
    EXPECT_FALSE(m_files->IsExist(2, dlTeam));
    EXPECT_TRUE(m_files->IsRegisteredFromDownloadPath(2, dlOne));
    EXPECT_TRUE(m_files->IsExist(2, dlOne));
    EXPECT_FALSE(m_files->IsExist(2, dlTwo));

    // With a count of 0 the list may be null. All records of type 2 go, but the copy of "one"
    // stays on disk.
    EXPECT_EQ(CtrmCallbacks::SlimSharedDB(0, nullptr), 1);
    EXPECT_TRUE(m_files->ExtractInfoByType(2).empty());
    EXPECT_TRUE(m_files->IsExist(2, dlOne));
}

TEST_F(CtrmCallbacksTest, RecordCallbacksAnswerWhatHappened)
{
    // Enters a record without a download: the test never creates a file named "copy", and the
    // lookups in both directions work all the same.
    EXPECT_EQ(CtrmCallbacks::RegisterToSharedDB(net("team").c_str(), (local() + "copy").c_str(), "Team"), 1);
    const char* path = nullptr;
    EXPECT_EQ(CtrmCallbacks::GetDownloadPath(net("team").c_str(), &path), 1);
    EXPECT_EQ(std::string(path), local() + "copy");
    EXPECT_EQ(CtrmCallbacks::GetNetPath((local() + "copy").c_str(), &path), 1);
    EXPECT_EQ(std::string(path), net("team"));
    // Success is 0 here and failure is negative, unlike the neighbouring callbacks, which answer 1
    // for success and 0 for failure.
    EXPECT_EQ(CtrmCallbacks::ModifySharedDBName(local() + "copy", "Renamed"), 0);
    EXPECT_EQ(m_files->ElementInfoFromNetPath(2, net("team"))->m_strName, "Renamed");
    EXPECT_LT(CtrmCallbacks::ModifySharedDBName(local() + "nothing", "x"), 0);
    EXPECT_EQ(CtrmCallbacks::UnregisterFromSharedDB(net("team").c_str()), 1);
    // The record went with the first call, so a second one finds nothing to remove.
    EXPECT_EQ(CtrmCallbacks::UnregisterFromSharedDB(net("team").c_str()), 0);
    EXPECT_EQ(CtrmCallbacks::GetNetPath((local() + "copy").c_str(), &path), 0);
    // A tab would break the record file: refused, and said so.
    EXPECT_EQ(CtrmCallbacks::RegisterToSharedDB(net("team").c_str(), (local() + "a\tb").c_str(), "x"), 0);
    EXPECT_EQ(CtrmCallbacks::Download(net("missing").c_str(), &path), 0);
    EXPECT_EQ(CtrmCallbacks::UpSync(net("missing").c_str()), 0);

    int broadcasts = 0;
    // Adds 1 for a broadcast of kind 2 and 0 for another kind, so the count below is of that kind
    // alone.
    m_files->SetBroadcaster([&](int kind) { broadcasts += kind == 2; });
    EXPECT_EQ(CtrmCallbacks::WaitForWritable(net("team")), 1);
    EXPECT_EQ(broadcasts, 1);

    // Before CreateLastOperation there is no result to report, which gives -1 whatever the outputs
    // are.
    EXPECT_EQ(CtrmCallbacks::GetLastOperationResult(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    CtrmCallbacks::CreateLastOperation();
    int operation = 0, done = 5;
    const char* name = nullptr;
    // Null outputs are skipped. done starts at 5 so that the 0 checked below must have been
    // written by the call.
    EXPECT_EQ(CtrmCallbacks::GetLastOperationResult(&operation, nullptr, nullptr, nullptr, nullptr, &name, nullptr, &done), 0);
    EXPECT_EQ(operation, -1);
    EXPECT_EQ(done, 0);
    EXPECT_STREQ(name, "");
    CtrmCallbacks::ReleaseLastOperation();
}

TEST_F(CtrmCallbacksTest, LocalPathsInsideTheUserFolderHaveNoSharedForm)
{
    std::string result = "unchanged";
    fs::create_directories(local() + "tm");
    EXPECT_EQ(CtrmCallbacks::Local2UNCPath(local() + "tm", result), 1);  // no settings: nothing is private
    CdataAppParam settings;
    // From here on, paths below local() count as private to the user.
    settings.GetPathRecord()->m_strUserPath = local();
    CtrmCallbacks::SetManager(nullptr, &settings);
    result = "unchanged";
    EXPECT_EQ(CtrmCallbacks::Local2UNCPath(local() + "tm", result), 0);
    // A refusal leaves the caller's string as it was.
    EXPECT_EQ(result, "unchanged");
    EXPECT_EQ(CtrmCallbacks::Local2UNCPath(m_network.string(), result), 1);
    // The result is the resolved path, so the expected value goes through canonical too; a
    // symbolic link in the temporary folder would otherwise make them differ.
    EXPECT_EQ(result, fs::canonical(m_network).string());
    EXPECT_EQ(CtrmCallbacks::Local2UNCPath((m_root / "missing").string(), result), 0);
    // The settings object is local to this test, so its address is withdrawn before it is
    // destroyed.
    CtrmCallbacks::SetManager(nullptr, nullptr);
}

TEST_F(CtrmCallbacksTest, TheOpenLockOfAnotherProcessBlocksWriting)
{
    std::string path = net("team");
    EXPECT_EQ(CtrmCallbacks::BeginOpenLock(path), 1);
    EXPECT_TRUE(fs::exists(path + ".lck"));
    EXPECT_EQ(CtrmCallbacks::BeginOpenLock(path), 1);  // the earlier lock is released first
    CtrmCallbacks::EndOpenLock();
    EXPECT_FALSE(fs::exists(path + ".lck"));

    // The child reports through this pipe once it has tried to take the lock, so the parent does
    // not have to guess with a delay.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int error = 0;
        // The child works with its inherited copy of the manager, yet the lock shows in the shared
        // folder, where the parent meets it.
        auto* locker = CsharedFileMgr::GetInstance()->CreateOpenLocker(2, path, 16, error);
        char c = locker ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1)
            _exit(1);
        // Keeps the locker alive, and with it the lock, until the parent kills the child.
        pause();
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has answered; only a 'y' means that the lock is held.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    {
        CmsgScopedRecorder messages;
        EXPECT_EQ(CtrmCallbacks::BeginOpenLock(path), 0);
        ASSERT_EQ(messages->Shown().size(), 1u);
        EXPECT_EQ(messages->Shown()[0].text, "共有翻訳メモリの書き込みをブロックする際にエラーが発生しました。");
    }
    // SIGKILL gives the child no chance to release the lock itself. Waiting for it ensures that
    // the process has ended before the lock is tried again.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    // The holder is gone: its lock no longer blocks.
    EXPECT_EQ(CtrmCallbacks::BeginOpenLock(path), 1);
    CtrmCallbacks::EndOpenLock();
}

TEST_F(CtrmCallbacksTest, RegistrationIntoASharedMemoryReachesTheSharedFolder)
{
    std::string dl = download("team");
    // The library is pointed at the download copy, not at the file in the shared folder, so a unit
    // found in the shared folder has been carried there.
    registry::SetValue(registry::HKEY_CURRENT_USER, std::string(kKey) + "\\TRANSMEM", "DBFILE01", registry::MakeString(dl));
    registry::SetValue(registry::HKEY_CURRENT_USER, std::string(kKey) + "\\TRANSMEM", "DBATTR01", registry::MakeDword(0x11));
    // Declared before the manager that is given its address, so it is destroyed after it.
    CdataAppParam settings;
    settings.SetTMIniSw(1);
    CtrmAccessManage manager(&settings);
    ASSERT_EQ(manager.LoadTMLibrary("", kKey, "", local(), MODULE_RECALLBASE), 0);
    ASSERT_EQ(manager.Init(), 0);
    manager.RegisterCallbacks();
    char buffer[256];

    EXPECT_EQ(manager.TMAddSentencePairDirect("b", "B", 0), 0);
    EXPECT_TRUE(netHas(net("team"), "b"));
    // The lock taken for the registration is gone by the time the call returns.
    EXPECT_FALSE(fs::exists(net("team") + ".lck"));

    // Another client writes into the shared memory: the next registration brings its unit along.
    {
        recall::RecallMemory other;
        ASSERT_EQ(other.Open(net("team") + ".rcb", false), 0);
        ASSERT_EQ(other.Add("c", "C"), 0);
    }
    EXPECT_EQ(manager.TMAddSentencePairDirect("d", "D", 0), 0);
    // "c" was never in the local copy before this call; an upload that did not fetch the newer
    // shared state first would have overwritten it.
    EXPECT_TRUE(netHas(net("team"), "c"));
    EXPECT_TRUE(netHas(net("team"), "d"));
    // The unit of the other client can now be found through the manager as well.
    EXPECT_EQ(manager.TMSrch2(nullptr, "c", buffer, sizeof buffer, 0x1, nullptr, nullptr), 0);
    EXPECT_STREQ(buffer, "C");

    // Without the right to write, nothing is registered anywhere and the user is told.
    writeFile(net("team") + ".shr", "[commonvault]\nadmin=other@elsewhere\n");
    CmsgScopedRecorder messages;
    EXPECT_LT(manager.TMAddSentencePairDirect("e", "E", 0), 0);
    EXPECT_EQ(messages->Shown().size(), 1u);
    EXPECT_FALSE(netHas(net("team"), "e"));
    // The refused unit is missing from the search too, while "b" from before can still be found.
    EXPECT_NE(manager.TMSrch2(nullptr, "e", buffer, sizeof buffer, 0x1, nullptr, nullptr), 0);
    EXPECT_EQ(manager.TMSrch2(nullptr, "b", buffer, sizeof buffer, 0x1, nullptr, nullptr), 0);

    // While a batch registration holds the write lock, a registration goes into the local copy alone.
    writeFile(net("team") + ".shr", "[commonvault]\nname=Team\n");
    ASSERT_TRUE(manager.LockRegDB(net("team")));
    EXPECT_EQ(manager.TMAddSentencePairDirect("f", "F", 0), 0);
    EXPECT_FALSE(netHas(net("team"), "f"));
    EXPECT_TRUE(netHas(dl, "f"));
    manager.UnlockRegDB();
    EXPECT_FALSE(fs::exists(net("team") + ".lck"));
}

// Two programs register through the pre- and post-registration callbacks into one shared memory at
// the same time, each from its own download copy, retrying while the other holds it: the upload
// happens before the hold goes, so no unit of either is lost.
TEST_F(CtrmCallbacksTest, TwoProcessesRegisteringThroughTheCallbacksLoseNoUnit)
{
    // Ends the fixture's manager before the fork, so that each child sets up one of its own.
    CsharedFileMgr::Terminate();
    constexpr int kUnits = 25;
    // Runs in a child and returns its exit code: 0 for success, 2 for a failed download, 3 for no
    // hold within 120 seconds, 4 for a failed write to the copy, 5 for a failed post-registration.
    auto client = [&](const std::string& tag) -> int {
        // A separate user folder for each tag gives each process its own records and its own copy.
        CsharedFileMgr* own = CsharedFileMgr::Initialize((m_root / ("user-" + tag)).string() + "/");
        std::string copy;
        if (own->Download(2, net("team"), copy, 0) != 0) return 2;
        for (int i = 0; i < kUnits; ++i) {
            // The other holds the memory for as long as its upload takes, however loaded the machine.
            if (!WaitUntil([&] { return CtrmCallbacks::PreRegDB(copy.c_str()) == 1; }, std::chrono::seconds(120)))
                return 3;
            {
                // The block closes the memory before PostRegDB uploads the file.
                recall::RecallMemory memory;
                if (memory.Open(copy + ".rcb", false) != 0 || memory.Add(tag + std::to_string(i), "t") != 0) return 4;
            }
            if (CtrmCallbacks::PostRegDB() != 1) return 5;
        }
        return 0;
    };
    std::vector<pid_t> children;
    for (const char* tag : {"a", "b"}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Collects the messages that refused attempts may show while the other process holds
            // the memory.
            CmsgScopedRecorder quiet;
            ::_exit(client(tag));
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    recall::RecallMemory memory;
    ASSERT_EQ(memory.Open(net("team") + ".rcb", false), 0);
    // The unit "a" from SetUp plus 25 from each child, 51 in all. The numbered names "a0" to "a24"
    // and "b0" to "b24" clash neither with each other nor with "a".
    EXPECT_EQ(memory.GetUnitCount(), 1u + 2 * kUnits);
}

}  // namespace
