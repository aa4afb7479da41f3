#pragma once

#include <sys/types.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace instance {

// One running instance per user. The first start holds a lock file; a second start finds the lock
// taken and hands its file names to the first through a Unix socket beside it. Both live in the
// user's private runtime folder, named after the instance name.
//
// The receiving side accepts only its own user (checked on the socket's peer), reads one bounded
// block, and hands the names to the callback on its listener thread: the callback must move them
// to its own thread. Release (and the destructor) stops listening and frees the lock.
class CinstanceChecker {
public:
    using FilesHandler = std::function<void(std::vector<std::string> names)>;

    // folder empty: the user's private runtime folder.
    explicit CinstanceChecker(std::string name, std::filesystem::path folder = {});
    ~CinstanceChecker();
    CinstanceChecker(const CinstanceChecker&) = delete;
    CinstanceChecker& operator=(const CinstanceChecker&) = delete;

    // Takes the instance lock. True: this is the only instance. False: another holds it (error
    // empty) or the lock could not be made (error says why; the caller runs on alone).
    bool Acquire(std::string* error = nullptr);
    bool IsOwner() const { return m_lockFd >= 0; }

    // Owner only: starts taking hand-offs. A socket left by an instance that died is replaced.
    bool Listen(FilesHandler handler, std::string* error = nullptr);

    // Second start: sends the names (absolute paths) to the running instance. False when no
    // instance listens yet (it is still starting) or it refused the block.
    bool HandOver(const std::vector<std::string>& names, std::string* error = nullptr);

    void Release();

    const std::filesystem::path& SocketPath() const { return m_socketPath; }
    // Tests: the user whose peers are accepted (by default the process's own).
    void SetAcceptedUser(uid_t uid) { m_acceptedUid = uid; }

private:
    bool resolveFolder(std::string* error);
    void serve();
    void receive(int fd);

    std::string m_name;
    std::filesystem::path m_folder;
    std::filesystem::path m_socketPath;
    int m_lockFd = -1;
    int m_listenFd = -1;
    int m_stopPipe[2] = {-1, -1};
    uid_t m_acceptedUid;
    FilesHandler m_handler;
    std::thread m_thread;
};

}  // namespace instance
