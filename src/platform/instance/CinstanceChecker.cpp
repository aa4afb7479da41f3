/*
 * Keeps a program to one running instance per user and carries file names from a later start to
 * the running one. Acquire must succeed before Listen, because the held lock is what entitles
 * Listen to replace a socket file. Listen starts a thread running serve, which passes each
 * connection to receive and from there the parsed names to the handler. A start that finds the
 * lock taken calls HandOver, which needs no lock and waits for a one-byte answer. Release undoes
 * it all in an order that matters: thread, pipe, socket, lock.
 */
#include "instance/CinstanceChecker.h"

#include "instance/DropBlock.h"
#include "instance/RuntimeFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace instance {
namespace {

// A peer that neither sends nor closes must not hold the listener for long.
constexpr int kReceiveTimeoutMs = 2000;

bool failWith(std::string* error, std::string why)
{
    if (error)
        *error = std::move(why);
    return false;
}

// Reads errno at the moment of the call, so a path that must close a descriptor first either saves
// this text beforehand or restores errno.
std::string lastError() { return std::strerror(errno); }

// The path must fit sun_path together with its closing zero: with Linux's 108 bytes, 107
// characters pass and 108 are refused rather than cut short to a different path.
bool fillAddress(const std::filesystem::path& path, sockaddr_un& address, std::string* error)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.size() >= sizeof address.sun_path)
        return failWith(error, "the socket path is too long: " + text);
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

CinstanceChecker::CinstanceChecker(std::string name, std::filesystem::path folder)
    : m_name(std::move(name)), m_folder(std::move(folder)), m_acceptedUid(::getuid())
{
}

CinstanceChecker::~CinstanceChecker() { Release(); }

bool CinstanceChecker::resolveFolder(std::string* error)
{
    // A filled m_socketPath means the folder was already checked; after a failure it stays empty,
    // so the next call tries again.
    if (!m_socketPath.empty())
        return true;
    std::filesystem::path folder = PrivateRuntimeFolder(error, m_folder);
    if (folder.empty())
        return false;
    m_socketPath = folder / (m_name + ".sock");
    return true;
}

bool CinstanceChecker::Acquire(std::string* error)
{
    // flock belongs to the open file description, so opening and locking the file a second time
    // here would collide with our own lock and look like another instance.
    if (m_lockFd >= 0)
        return true;
    if (!resolveFolder(error))
        return false;
    const auto lockPath = m_socketPath.parent_path() / (m_name + ".lock");
    // O_CLOEXEC keeps a started program from inheriting the descriptor and so holding the lock
    // after this process ends; O_NOFOLLOW makes a link in the lock's place fail.
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return failWith(error, "cannot open " + lockPath.string() + ": " + lastError());
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close may change errno, so the code of the failed flock is kept and put back before
        // lastError reads it.
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK) {
            // An empty error is how the caller tells "another instance runs" from a lock that
            // could not be made.
            if (error)
                error->clear();
            return false;
        }
        errno = code;
        return failWith(error, "cannot lock " + lockPath.string() + ": " + lastError());
    }
    m_lockFd = fd;
    return true;
}

bool CinstanceChecker::Listen(FilesHandler handler, std::string* error)
{
    if (m_lockFd < 0)
        return failWith(error, "only the running instance listens");
    // A repeated call keeps the first handler; the one passed now is dropped.
    if (m_listenFd >= 0)
        return true;
    sockaddr_un address{};
    if (!fillAddress(m_socketPath, address, error))
        return false;
    // We hold the lock, so a socket file here was left by an instance that ended without cleaning up.
    ::unlink(m_socketPath.c_str());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return failWith(error, "cannot make a socket: " + lastError());
    // The folder is private already; the socket is made private from its first moment as well.
    const mode_t old = ::umask(0177);
    // bind creates the socket file under the umask: 0777 without 0177 leaves 0600. The umask is
    // process-wide, so it is put back at once, whether or not bind succeeded.
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::umask(old);
    if (bound != 0 || ::chmod(m_socketPath.c_str(), 0600) != 0 || ::listen(fd, 8) != 0) {
        const std::string why = lastError();
        ::close(fd);
        return failWith(error, "cannot listen on " + m_socketPath.string() + ": " + why);
    }
    if (::pipe2(m_stopPipe, O_CLOEXEC) != 0) {
        const std::string why = lastError();
        ::close(fd);
        ::unlink(m_socketPath.c_str());
        return failWith(error, "cannot make a pipe: " + why);
    }
    // Descriptor, pipe and handler are all in place before the thread starts, since serve and
    // receive read them without a lock.
    m_listenFd = fd;
    m_handler = std::move(handler);
    m_thread = std::thread([this] { serve(); });
    return true;
}

void CinstanceChecker::serve()
{
    for (;;) {
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The stop pipe is looked at before the listener, so a waiting client cannot delay
        // Release.
        if (fds[1].revents != 0)
            return;
        if (fds[0].revents & POLLIN) {
            int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                // Clients are served one at a time on this thread; later ones wait in the listen
                // queue.
                receive(client);
                ::close(client);
            }
        }
    }
}

void CinstanceChecker::receive(int fd)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    // The kernel supplies the peer's user, so nothing the sender writes can alter it. A mismatch
    // closes the connection unanswered, which HandOver reports as a refusal.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != m_acceptedUid)
        return;
    std::vector<std::uint8_t> block;
    std::uint8_t buffer[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // Two seconds without data drops the partly read block, also unanswered.
        if (::poll(&p, 1, kReceiveTimeoutMs) <= 0)
            return;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The block carries no total length; its end is the sender shutting down its writing side.
        if (n == 0)
            break;
        block.insert(block.end(), buffer, buffer + n);
        // Checked after each read, so the buffer passes the limit by at most one 4096-byte chunk.
        if (block.size() > kMaxDropBlock)
            return;
    }
    auto names = ParseDropBlock(block);
    if (!names)
        return;
    // Answered once the block has parsed but before the handler runs, so the sender does not wait
    // for the handler's work.
    const char ok = 1;
    if (::write(fd, &ok, 1) != 1) {
        // The sender went away; the names still came whole.
    }
    if (m_handler)
        m_handler(std::move(*names));
}

bool CinstanceChecker::HandOver(const std::vector<std::string>& names, std::string* error)
{
    if (!resolveFolder(error))
        return false;
    sockaddr_un address{};
    if (!fillAddress(m_socketPath, address, error))
        return false;
    struct stat st {};
    if (::lstat(m_socketPath.c_str(), &st) != 0)
        return failWith(error, "the running instance does not listen yet");
    // lstat looks at the entry itself, so a link fails here too, and the names go only to a socket
    // file this user owns.
    if (!S_ISSOCK(st.st_mode) || st.st_uid != ::getuid())
        return failWith(error, m_socketPath.string() + " is not our socket");
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return failWith(error, "cannot make a socket: " + lastError());
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const std::string why = lastError();
        ::close(fd);
        return failWith(error, "the running instance does not listen: " + why);
    }
    const auto block = BuildDropBlock(names);
    std::size_t sent = 0;
    while (sent < block.size()) {
        // send may take only part of the block, hence the loop. MSG_NOSIGNAL turns a vanished
        // receiver into an error return instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(fd, block.data() + sent, block.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const std::string why = lastError();
            ::close(fd);
            return failWith(error, "cannot send the file list: " + why);
        }
        sent += static_cast<std::size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
    // The receiver answers one byte once it took the block; silence means it refused it.
    char answer = 0;
    // Waits 4000 ms, twice the receiver's own limit. A receiver that closes without answering
    // makes read return 0, which counts as refused.
    pollfd p{fd, POLLIN, 0};
    const bool taken = ::poll(&p, 1, kReceiveTimeoutMs * 2) > 0 && ::read(fd, &answer, 1) == 1 && answer == 1;
    ::close(fd);
    if (!taken)
        return failWith(error, "the running instance refused the file list");
    return true;
}

void CinstanceChecker::Release()
{
    // The thread must be gone before the descriptors it polls are closed; otherwise their numbers
    // could be reused under it.
    if (m_thread.joinable()) {
        const char stop = 1;
        if (::write(m_stopPipe[1], &stop, 1) != 1) {
            // A full pipe already wakes the listener.
        }
        m_thread.join();
    }
    for (int& fd : m_stopPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    // The socket file is removed while the lock is still held, so it cannot be one that a new
    // owner has just made.
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        ::unlink(m_socketPath.c_str());
    }
    // Closing the descriptor frees the lock. The lock file stays on disk, which is harmless
    // because the flock counts, not the file's existence.
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

}  // namespace instance
