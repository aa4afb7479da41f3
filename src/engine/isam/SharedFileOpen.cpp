/*
 * Opens the file with POSIX calls, takes a non-blocking flock for the sharing mode, then wraps the
 * descriptor in a stdio stream. A second lock on one guard byte keeps truncation apart from mapped
 * readers; closing the stream releases both.
 */
#include "isam/SharedFileOpen.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

int OpenFlags(const char* mode)
{
    if (std::strcmp(mode, "rb") == 0) {
        return O_RDONLY;
    }
    if (std::strcmp(mode, "r+b") == 0) {
        return O_RDWR;
    }
    // O_TRUNC is left out because open would empty the file before any lock is held.
    return O_RDWR | O_CREAT;
}

int LockOperation(FileShare share, bool writing)
{
    switch (share) {
    case FileShare::All:
        return 0;
    case FileShare::DenyWrite:
        return writing ? LOCK_EX : LOCK_SH;
    case FileShare::DenyAll:
        return LOCK_EX;
    }
    return 0;
}

// One byte far past any dictionary's end (files stay below 4 GB).
constexpr off_t kGuardByte = off_t{1} << 40;

bool GuardLock(int fd, short type)
{
    // Zeroing matters: F_OFD_SETLK requires l_pid to be 0.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kGuardByte;
    lock.l_len = 1;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) {
            return true;
        }
        if (errno != EINTR) {
            // A conflicting lock may be reported as EAGAIN or EACCES; callers get EACCES for both.
            errno = (errno == EAGAIN || errno == EACCES) ? EACCES : errno;
            return false;
        }
    }
}

}  // namespace

FILE* OpenSharedFile(const std::string& path, const char* mode, FileShare share)
{
    const int flags = OpenFlags(mode);
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) {
        return nullptr;
    }
    const int lock = LockOperation(share, flags != O_RDONLY);
    if (lock != 0 && ::flock(fd, lock | LOCK_NB) != 0) {
        // Saved first, since close may change errno.
        const int error = (errno == EWOULDBLOCK) ? EACCES : errno;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    const bool truncate = std::strcmp(mode, "w+b") == 0;
    if (truncate && (!GuardLock(fd, F_WRLCK) || ::ftruncate(fd, 0) != 0)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    if (truncate) {
        // Kept any longer, the exclusive byte would make other openers' HoldAgainstShrinking fail
        // until this stream closes.
        GuardLock(fd, F_UNLCK);
    }
    FILE* stream = ::fdopen(fd, mode);
    if (stream == nullptr) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return stream;
}

bool HoldAgainstShrinking(FILE* stream)
{
    return stream != nullptr && GuardLock(::fileno(stream), F_RDLCK);
}

// Converts a read lock already held through this stream; an "rb" stream fails with EBADF, as
// F_WRLCK needs write access.
bool HoldForShrinking(FILE* stream)
{
    return stream != nullptr && GuardLock(::fileno(stream), F_WRLCK);
}
