/*
 * Runs several CinstanceChecker objects against one temporary runtime folder, so that a single
 * process plays both the first start and the later ones. The first calls Acquire and then Listen,
 * and a later one whose Acquire fails passes its file names over the socket with HandOver.
 * Received lists land in an Inbox filled by the listener and read by the test. Other cases cover a
 * first instance that does not listen yet, a leftover socket file, a peer of another user and a
 * runtime folder that must be refused.
 */
#include "instance/CinstanceChecker.h"
#include "instance/RuntimeFolder.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <condition_variable>
#include <mutex>

using instance::CinstanceChecker;

namespace {

// Collects what the listener hands over, across its thread.
struct Inbox {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::vector<std::string>> lists;

    // The handler appends under the mutex and then wakes WaitFor, so each hand-over becomes one
    // entry in arrival order, an empty one included.
    CinstanceChecker::FilesHandler Handler()
    {
        return [this](std::vector<std::string> names) {
            std::lock_guard lock(mutex);
            lists.push_back(std::move(names));
            arrived.notify_all();
        };
    }
    // The count is the total since the Inbox was made, as lists are not removed. A list that
    // arrived before the call therefore counts at once, and a missing one fails the test after
    // five seconds instead of hanging it.
    bool WaitFor(std::size_t count)
    {
        std::unique_lock lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(5), [&] { return lists.size() >= count; });
    }
};

mode_t modeOf(const std::filesystem::path& path)
{
    // lstat reports on a link itself and not on its target. The struct starts zeroed, so a path
    // that cannot be read gives mode 0, which matches neither expected mode.
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 0777;
}

}  // namespace

TEST(CinstanceChecker, SecondStartHandsItsFilesToTheFirst)
{
    TestFolder runtime("instance");
    CinstanceChecker first("Mirel-TolmeckV4", runtime.Path());
    ASSERT_TRUE(first.Acquire());
    Inbox inbox;
    std::string error;
    ASSERT_TRUE(first.Listen(inbox.Handler(), &error)) << error;
    EXPECT_EQ(modeOf(runtime.Path() / "brennic"), 0700u);
    EXPECT_EQ(modeOf(first.SocketPath()), 0600u);

    CinstanceChecker second("Mirel-TolmeckV4", runtime.Path());
    EXPECT_FALSE(second.Acquire(&error));
    // A false answer with an empty error means that another instance holds the place. An error
    // text is kept for real failures, as the refused folder in the last test shows.
    EXPECT_TRUE(error.empty()) << error;
    ASSERT_TRUE(second.HandOver({"/docs/a.edh", "/docs/b.jdh"}, &error)) << error;
    ASSERT_TRUE(second.HandOver({}, &error)) << error;
    // Both lists must be in before they are indexed below, because the listener fills them on its
    // own thread.
    ASSERT_TRUE(inbox.WaitFor(2));
    EXPECT_EQ(inbox.lists[0], (std::vector<std::string>{"/docs/a.edh", "/docs/b.jdh"}));
    EXPECT_TRUE(inbox.lists[1].empty());

    // Once the first ends, the next start is the only one again.
    first.Release();
    EXPECT_FALSE(std::filesystem::exists(first.SocketPath()));
    EXPECT_TRUE(second.Acquire());
}

TEST(CinstanceChecker, FirstStillStartingTakesNothing)
{
    TestFolder runtime("instance");
    CinstanceChecker first("Mirel-TolmeckV4", runtime.Path());
    // Acquire without Listen is the state between winning the place and being ready for files. The
    // second start can then neither become the first nor deliver, and HandOver has to say so with
    // an error.
    ASSERT_TRUE(first.Acquire());
    CinstanceChecker second("Mirel-TolmeckV4", runtime.Path());
    EXPECT_FALSE(second.Acquire());
    std::string error;
    EXPECT_FALSE(second.HandOver({"/docs/a.edh"}, &error));
    EXPECT_FALSE(error.empty());
}

TEST(CinstanceChecker, SocketLeftByADeadInstanceIsReplaced)
{
    TestFolder runtime("instance");
    std::filesystem::path socketPath;
    {
        // A socket bound and never removed, as a killed instance leaves it.
        CinstanceChecker probe("Mirel-TolmeckV4", runtime.Path());
        // The probe is there to learn the socket path. It goes out of scope with this block, so
        // the later Acquire is not refused on its account.
        ASSERT_TRUE(probe.Acquire());
        socketPath = probe.SocketPath();
    }
    // Binding creates the socket file, and closing the descriptor does not remove it. What stays
    // is a path that exists while nobody listens behind it.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(std::filesystem::exists(socketPath));

    CinstanceChecker second("Mirel-TolmeckV4", runtime.Path());
    std::string error;
    EXPECT_FALSE(second.HandOver({"/x"}, &error)) << "nobody listens on a dead socket";

    CinstanceChecker first("Mirel-TolmeckV4", runtime.Path());
    ASSERT_TRUE(first.Acquire());
    Inbox inbox;
    ASSERT_TRUE(first.Listen(inbox.Handler(), &error)) << error;
    EXPECT_TRUE(second.HandOver({"/x"}, &error)) << error;
    ASSERT_TRUE(inbox.WaitFor(1));
}

TEST(CinstanceChecker, PeerOfAnotherUserIsRefused)
{
    TestFolder runtime("instance");
    CinstanceChecker first("Mirel-TolmeckV4", runtime.Path());
    ASSERT_TRUE(first.Acquire());
    // The listener is told to accept the next user id up, so this process's own connection counts
    // as foreign without the test needing a second account.
    first.SetAcceptedUser(::getuid() + 1);
    Inbox inbox;
    ASSERT_TRUE(first.Listen(inbox.Handler()));
    CinstanceChecker second("Mirel-TolmeckV4", runtime.Path());
    std::string error;
    EXPECT_FALSE(second.HandOver({"/docs/a.edh"}, &error));
    std::lock_guard lock(inbox.mutex);
    EXPECT_TRUE(inbox.lists.empty());
}

TEST(CinstanceChecker, RuntimeFolderOpenToOthersOrALinkIsNotUsed)
{
    TestFolder runtime("instance");
    std::string error;

    std::filesystem::create_directory(runtime.Path() / "open");
    // The mode is set with chmod below because the one create_directory gives depends on the
    // umask.
    std::filesystem::create_directory(runtime.Path() / "open" / "brennic");
    ::chmod((runtime.Path() / "open" / "brennic").c_str(), 0755);
    EXPECT_TRUE(instance::PrivateRuntimeFolder(&error, runtime.Path() / "open").empty());
    EXPECT_NE(error.find("open to other users"), std::string::npos) << error;

    std::filesystem::create_directory(runtime.Path() / "linked");
    std::filesystem::create_directory(runtime.Path() / "elsewhere");
    // The link leads to a real directory, so a check that followed it would find nothing wrong
    // with the type.
    std::filesystem::create_directory_symlink(runtime.Path() / "elsewhere", runtime.Path() / "linked" / "brennic");
    EXPECT_TRUE(instance::PrivateRuntimeFolder(&error, runtime.Path() / "linked").empty());
    EXPECT_NE(error.find("link"), std::string::npos) << error;

    CinstanceChecker checker("Mirel-TolmeckV4", runtime.Path() / "linked");
    EXPECT_FALSE(checker.Acquire(&error));
    EXPECT_FALSE(error.empty()) << "a refused folder is an error, not another instance";
}
