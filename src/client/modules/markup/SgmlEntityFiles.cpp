#include "modules/markup/SgmlEntityFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {

// A name with a scheme ("http:", "file:", a drive letter) or a leading slash is not relative.
bool IsRelativeName(const std::string& name)
{
    if (name.empty() || name[0] == '/') return false;
    const size_t colon = name.find(':');
    const size_t slash = name.find('/');
    return colon == std::string::npos || (slash != std::string::npos && slash < colon);
}

// What tells a file's text has not changed since it was read.
struct DfileStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {};
    timespec changed = {};
};

bool operator==(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool operator==(const DfileStamp& a, const DfileStamp& b)
{
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modified == b.modified &&
           a.changed == b.changed;
}

DfileStamp StampOf(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim}; }

// Bounds of the cache of fixed files: a catalog names a few tables and at most sixteen DTDs.
constexpr size_t kMaxFixedFiles = 64;
constexpr off_t kMaxFixedFileBytes = off_t{4} << 20;
// File times advance by the kernel's clock tick, so a file written twice within a tick can keep its
// times; a file is kept only once it has been left alone for longer than any tick.
constexpr time_t kSettleSeconds = 2;

struct DfixedFile
{
    DfileStamp stamp;
    std::string text;
};

struct DfixedFiles
{
    std::mutex lock;
    std::unordered_map<std::string, DfixedFile> files;
};

DfixedFiles& FixedFiles()
{
    static DfixedFiles cache;
    return cache;
}

bool Settled(const struct stat& st)
{
    timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const time_t last = std::max(st.st_mtim.tv_sec, st.st_ctim.tv_sec);
    return last <= now.tv_sec - kSettleSeconds;
}

// Opens path for reading without blocking on a FIFO; -1 unless it is a regular file.
int OpenRegular(const std::string& path, struct stat& st)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads what is left of fd into text and closes it.
bool ReadAndClose(int fd, std::string& text)
{
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool Inside(const fs::path& file, const fs::path& folder)
{
    const std::string f = file.string();
    std::string d = folder.string();
    if (!d.empty() && d.back() != '/') d += '/';
    return f.size() > d.size() && f.compare(0, d.size(), d) == 0;
}

}  // namespace

std::string SgmlFolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool SgmlReadRegularFile(const std::string& path, std::string& text)
{
    // Opened without blocking, so that a FIFO can't hold the parse; anything but a regular file is
    // refused before a byte is read.
    struct stat st = {};
    const int fd = OpenRegular(path, st);
    return fd >= 0 && ReadAndClose(fd, text);
}

bool SgmlReadFixedFile(const std::string& path, std::string& text)
{
    DfixedFiles& cache = FixedFiles();
    struct stat st = {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        std::lock_guard<std::mutex> hold(cache.lock);
        const auto kept = cache.files.find(path);
        if (kept != cache.files.end() && kept->second.stamp == StampOf(st)) {
            text = kept->second.text;
            return true;
        }
    }
    // The stamp is taken before the text is read: a file that changes while it is read no longer
    // matches it, and is read again next time.
    const int fd = OpenRegular(path, st);
    if (fd < 0 || !ReadAndClose(fd, text)) return false;
    if (Settled(st) && st.st_size <= kMaxFixedFileBytes && text.size() == static_cast<size_t>(st.st_size)) {
        std::lock_guard<std::mutex> hold(cache.lock);
        if (cache.files.size() >= kMaxFixedFiles && cache.files.count(path) == 0) cache.files.clear();
        cache.files[path] = DfixedFile{StampOf(st), text};
    }
    return true;
}

bool SgmlOpenEntityFile(const std::string& systemId, const std::vector<std::string>& folders, std::string& path,
                        std::string& text)
{
    std::string name = systemId;
    std::replace(name.begin(), name.end(), '\\', '/');
    if (!IsRelativeName(name)) return false;
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        std::error_code ec;
        const fs::path base = fs::canonical(folder, ec);
        if (ec) continue;
        const fs::path file = fs::canonical(base / name, ec);
        if (ec || !Inside(file, base)) continue;
        if (SgmlReadRegularFile(file.string(), text)) {
            path = file.string();
            return true;
        }
    }
    return false;
}
