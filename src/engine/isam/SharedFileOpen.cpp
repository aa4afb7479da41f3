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
        const int error = (errno == EWOULDBLOCK) ? EACCES : errno;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    const bool truncate = std::strcmp(mode, "w+b") == 0;
    if (truncate && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    FILE* stream = ::fdopen(fd, mode);
    if (stream == nullptr) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return stream;
}
