/*
 * Turns a request of UTF-16 path pairs into jobs, then copies, moves or deletes the files they
 * name. The whole list is checked before the pre-callback runs, and files are changed after it.
 * Each copy is built under a temporary name beside its destination, and finished destinations are
 * remembered so that a later failed copy can take them away. The progress function is kept per
 * thread, so it has to be set on the thread that makes the request.
 */
#include "movekit/Movekit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "codepage/CodePage.h"

namespace fs = std::filesystem;

namespace {

thread_local QzFOProgress g_progress = nullptr;
thread_local void* g_progressContext = nullptr;

struct Job {
    fs::path source, destination;
    bool exclusive = false;
    int64_t size = 0;
};

// False for a null pointer or text that does not convert; callers test for an empty path
// themselves.
bool toPath(const char16_t* text, fs::path& out)
{
    if (!text)
        return false;
    std::string utf8;
    if (!codepage::FromUTF16(codepage::kUTF8, std::u16string_view(text), utf8))
        return false;
    out = fs::path(utf8);
    return true;
}

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // Closes now, reporting a failed close (the last write error of some file systems).
    bool close()
    {
        const int fd = m_fd;
        // Cleared before closing, so the destructor cannot close the same number again after it
        // has been reused.
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

int report(int64_t done, int64_t total)
{
    return g_progress ? g_progress(g_progressContext, done, total) : 0;
}

// The bytes of in into out, in large pieces the kernel moves itself where it can; progress after each.
int copyBytes(int in, int out, int64_t& done, int64_t total)
{
    constexpr size_t kPiece = 8u << 20;
    bool kernelCopy = true;
    std::vector<char> buffer;
    for (;;) {
        ssize_t n = -1;
        if (kernelCopy) {
            // Null offsets make the kernel advance both file positions, so the read/write fallback
            // can carry on from wherever this stopped.
            n = ::copy_file_range(in, nullptr, out, nullptr, kPiece, 0);
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                kernelCopy = false;
                continue;
            }
        } else {
            buffer.resize(1u << 20);
            n = ::read(in, buffer.data(), buffer.size());
            // A write may take less than it was given: if 4096 of 1048576 bytes go out, the next
            // round starts at offset 4096 with 1044480 left.
            for (ssize_t written = 0; n > 0 && written < n;) {
                const ssize_t w = ::write(out, buffer.data() + written, static_cast<size_t>(n - written));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0)
                    return kQzFOCopyFailed;
                written += w;
            }
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return kQzFOCopyFailed;
        if (n == 0)
            return 0;
        done += n;
        if (const int stop = report(done, total))
            return stop;
    }
}

// Puts temp at destination; an exclusive destination that appeared meanwhile is not replaced.
bool placeFile(const fs::path& temp, const fs::path& destination, bool exclusive)
{
    // A plain rename replaces an existing destination in one step.
    if (!exclusive)
        return ::rename(temp.c_str(), destination.c_str()) == 0;
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the no-replace rename: a hard link fails when the name exists.
    if (::link(temp.c_str(), destination.c_str()) != 0)
        return false;
    ::unlink(temp.c_str());
    return true;
}

int copyOne(const Job& job, int64_t& done, int64_t total)
{
    Fd in(::open(job.source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        return errno == ENOENT ? kQzFOSourceMissing : kQzFOCopyFailed;
    // Taken from the open descriptor, so type and mode belong to the file being read. The mode is
    // applied to the copy later, because mkostemp creates it with owner access only.
    struct stat status {};
    if (::fstat(in.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return kQzFOCopyFailed;
    // The same folder keeps the later rename within one file system. For "a/b.dic" the pattern is
    // "a/.b.dic.XXXXXX", and mkostemp writes the real name back into temp.
    std::string temp = (job.destination.parent_path() / ("." + job.destination.filename().string() + ".XXXXXX")).string();
    Fd out(::mkostemp(temp.data(), O_CLOEXEC));
    if (out.get() < 0)
        return kQzFOCopyFailed;
    int rc = copyBytes(in.get(), out.get(), done, total);
    // Whole or not there: a copy that stops or is killed leaves only its temporary name behind. Like cp,
    // it does not wait for the disk.
    if (rc == 0 && ::fchmod(out.get(), status.st_mode & 07777) != 0)
        rc = kQzFOCopyFailed;
    // Closed before the file is placed, so a write error that surfaces only at close still keeps
    // the copy from its final name.
    if (!out.close() && rc == 0)
        rc = kQzFOCopyFailed;
    if (rc == 0 && !placeFile(temp, job.destination, job.exclusive))
        rc = kQzFOCopyFailed;
    if (rc != 0)
        ::unlink(temp.c_str());
    return rc;
}

void removeAll(const std::vector<fs::path>& placed)
{
    std::error_code ec;
    for (const fs::path& path : placed)
        fs::remove(path, ec);
}

int copyOrMove(const QzFOInfo& info, std::vector<Job>& jobs, bool move)
{
    std::error_code ec;
    int64_t total = 0;
    for (Job& job : jobs) {
        if (!fs::is_regular_file(job.source, ec))
            return kQzFOSourceMissing;
        // Catches one file reached by two names, such as a hard link; a destination that does not
        // exist yet compares as different.
        if (fs::equivalent(job.source, job.destination, ec))
            return kQzFOCopyFailed;
        // The link itself is examined, so a dangling symbolic link also counts as an existing
        // destination.
        if (job.exclusive && fs::symlink_status(job.destination, ec).type() != fs::file_type::not_found)
            return kQzFOCopyFailed;
        // A move must be able to take its sources away once the copies are in place.
        if (move && ::access(job.source.parent_path().empty() ? "." : job.source.parent_path().c_str(), W_OK) != 0)
            return kQzFOCopyFailed;
        job.size = static_cast<int64_t>(fs::file_size(job.source, ec));
        // A size that cannot be read adds nothing; the error value would otherwise count as -1.
        total += ec ? 0 : job.size;
    }
    if (info.preCallback)
        if (const int rc = info.preCallback(info.preContext))
            return rc;
    std::vector<fs::path> placed;
    // Runs on across the files: with sizes 100 and 50, the second file starts at 100 of 150.
    int64_t done = 0;
    for (const Job& job : jobs) {
        // An error is not examined here; without the folder, creating the temporary file in
        // copyOne fails.
        fs::create_directories(job.destination.parent_path(), ec);
        if (const int rc = copyOne(job, done, total)) {
            removeAll(placed);
            return rc;
        }
        // Listed only once in place; copyOne removes its own temporary file on failure.
        placed.push_back(job.destination);
    }
    if (move) {
        // The copies are whole; a source that will not go leaves both, which loses nothing.
        for (const Job& job : jobs)
            if (!fs::remove(job.source, ec) || ec)
                return kQzFOCopyFailed;
    }
    // A non-zero answer becomes the result, but the files stay as they are now.
    return info.postCallback ? info.postCallback(info.postContext) : 0;
}

// Goes on past a file that cannot be removed and reports the failure at the end, in which case the
// post-callback is not called.
int deleteAll(const QzFOInfo& info, const std::vector<Job>& jobs)
{
    std::error_code ec;
    for (const Job& job : jobs)
        if (fs::symlink_status(job.source, ec).type() == fs::file_type::not_found)
            return kQzFOSourceMissing;
    if (info.preCallback)
        if (const int rc = info.preCallback(info.preContext))
            return rc;
    int64_t done = 0;
    int failed = 0;
    for (const Job& job : jobs) {
        // remove answers false without an error when the name is already gone, so a path listed
        // twice counts as a failure.
        if (!fs::remove(job.source, ec) || ec)
            failed = kQzFOCopyFailed;
        // Counts files, not bytes: three files report 1, 2 and 3 of 3.
        report(++done, static_cast<int64_t>(jobs.size()));
    }
    if (failed)
        return failed;
    return info.postCallback ? info.postCallback(info.postContext) : 0;
}

}  // namespace

extern "C" int QzFO_FileOperation(const QzFOInfo* info)
{
    // A count of 0 is valid even with null pairs; the callbacks still run.
    if (!info || info->count < 0 || (info->count > 0 && !info->pairs))
        return kQzFOBadRequest;
    if (info->operation < kQzFOCopy || info->operation > kQzFODelete)
        return kQzFOBadRequest;
    std::vector<Job> jobs;
    for (int32_t i = 0; i < info->count; ++i) {
        const QzFOPair& pair = info->pairs[i];
        Job job;
        if (!toPath(pair.source, job.source) || job.source.empty())
            return kQzFOBadRequest;
        if (info->operation != kQzFODelete) {
            // has_filename rejects a path ending in a slash, which names a folder and gives no
            // name for the copy.
            if (!toPath(pair.destination, job.destination) || job.destination.empty()
                || !job.destination.has_filename())
                return kQzFOBadRequest;
            // Both bits of 0x11 must be set; a mode of 0x01 leaves 0x01 after the mask and allows
            // overwriting.
            job.exclusive = (pair.destinationMode & kQzFOModeWriteExclusive) == kQzFOModeWriteExclusive;
        }
        jobs.push_back(std::move(job));
    }
    try {
        if (info->operation == kQzFODelete)
            return deleteAll(*info, jobs);
        return copyOrMove(*info, jobs, info->operation == kQzFOMove);
    } catch (const std::exception&) {
        return kQzFOCopyFailed;
    }
}

// Stays in force for later requests of the thread until set again, so context must stay valid that
// long.
extern "C" void QzFO_SetProgress(QzFOProgress progress, void* context)
{
    g_progress = progress;
    g_progressContext = context;
}
