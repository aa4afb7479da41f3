/*
 * Starts other programs through posix_spawn, either left to run by themselves or watched until
 * they end. Both ways build a null-terminated argument vector from copies of the strings and
 * report a failed start through the error text and errno. The watched run sends the child's
 * standard error into a pipe and loops over three jobs on the calling thread: checking for the
 * end, draining the pipe and calling tick. The exit code is read only once waitpid has collected
 * the child.
 */
#include "process/Cprocess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace process {

int SpawnDetached(const std::vector<std::string>& args, std::string* error)
{
    if (args.empty() || args[0].empty()) {
        if (error)
            *error = "no program to start";
        return -1;
    }
    // argv takes non-const pointers into these copies, so they must stay alive and unchanged until
    // the spawn call returns.
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    for (auto& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int code = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself; errno is set from it last, after the message
    // is built, as building it might change errno.
    if (code != 0) {
        if (error)
            *error = "cannot start " + args[0] + ": " + std::strerror(code);
        errno = code;
        return -1;
    }
    // Nobody waits for the program: collect its end so it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait; without the retry the child would stay uncollected.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return pid;
}

namespace {

// Ties the init and destroy calls to a scope, so that every return releases the actions. Copying
// is barred because two owners would destroy the same object.
class FileActions {
public:
    FileActions() { ::posix_spawn_file_actions_init(&m_actions); }
    ~FileActions() { ::posix_spawn_file_actions_destroy(&m_actions); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

// Reads what waits in the pipe without blocking; FALSE once the writing end is closed.
bool Drain(int fd, std::string& out)
{
    // Needs a descriptor set to O_NONBLOCK, as RunAndWait does after the start; otherwise read
    // would wait as soon as the pipe is empty.
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            // Past the limit the bytes are still read but thrown away: with 100 bytes of room and
            // 4096 read, 100 are kept. Stopping the reading instead would fill the pipe and block
            // the child.
            const size_t room = out.size() < kMaxErrorOutput ? kMaxErrorOutput - out.size() : 0;
            out.append(buffer, std::min(room, static_cast<size_t>(got)));
            continue;
        }
        if (got == 0)
            return false;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

}  // namespace

int RunAndWait(const std::vector<std::string>& args, std::string& errorOutput, const std::function<void()>& tick,
               std::string* error)
{
    errorOutput.clear();
    if (args.empty() || args[0].empty()) {
        if (error)
            *error = "no program to start";
        return -1;
    }
    int pipeEnds[2];
    // O_CLOEXEC keeps both ends out of the child; only the duplicate made as its descriptor 2
    // survives the exec.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        if (error)
            *error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return -2;
    }
    FileActions actions;
    ::posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(actions.get(), 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_adddup2(actions.get(), pipeEnds[1], 2);
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    for (auto& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // The parent's own writing end is closed right after this; while it stayed open, the pipe
    // would never report its end.
    const int code = ::posix_spawn(&pid, argv[0], actions.get(), nullptr, argv.data(), environ);
    ::close(pipeEnds[1]);
    if (code != 0) {
        ::close(pipeEnds[0]);
        if (error)
            *error = "cannot start " + args[0] + ": " + std::strerror(code);
        errno = code;
        return -1;
    }
    ::fcntl(pipeEnds[0], F_SETFL, ::fcntl(pipeEnds[0], F_GETFL) | O_NONBLOCK);
    using Clock = std::chrono::steady_clock;
    constexpr auto kTick = std::chrono::milliseconds(500);
    auto nextTick = Clock::now() + kTick;
    bool pipeOpen = true;
    int status = 0;
    bool collected = false;
    for (;;) {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        collected = ended == pid;
        // An error other than an interruption means the child can't be collected; collected stays
        // false and the call ends in -1.
        if (collected || (ended < 0 && errno != EINTR))
            break;
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextTick - Clock::now());
        // Waits at most 50 ms, so the child's end is noticed soon even if it writes nothing. With
        // 20 ms left to the next tick it waits 20, and with the tick overdue 0.
        const int timeout = static_cast<int>(std::max<long long>(0, std::min<long long>(wait.count(), 50)));
        if (pipeOpen) {
            pollfd watch{pipeEnds[0], POLLIN, 0};
            // poll also wakes when the writing end closes. Drain then answers false and the loop
            // turns to sleeping, as polling a closed pipe would return at once each time.
            if (::poll(&watch, 1, timeout) > 0)
                pipeOpen = Drain(pipeEnds[0], errorOutput);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
        }
        if (Clock::now() >= nextTick) {
            // Counted from now, not from the missed deadline, so a slow tick isn't followed by a
            // burst of calls.
            nextTick = Clock::now() + kTick;
            if (tick)
                tick();
        }
    }
    // What the program wrote before it ended; a child it left behind may hold the pipe: no waiting for it.
    if (pipeOpen)
        Drain(pipeEnds[0], errorOutput);
    ::close(pipeEnds[0]);
    // Also taken when a signal ended the program, as there is no exit code then.
    if (!collected || !WIFEXITED(status)) {
        if (error)
            *error = args[0] + " did not exit normally";
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace process
