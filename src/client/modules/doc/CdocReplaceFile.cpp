/*
 * Swaps a finished temporary file into the place of a target and creates the empty files such a
 * save starts from. A caller takes a name from MakeTempBeside, writes the content there and then
 * calls Replace. Failures are told through errno, so Replace saves the code before its clean-up
 * calls and sets it again afterwards.
 */
#include "modules/doc/CdocReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace CdocReplaceFile {

namespace {

std::string tempTemplate(const fs::path& folder, const std::string& name)
{
    return (folder / ("." + name + ".XXXXXX")).string();
}

std::string makeTemp(const fs::path& folder, const std::string& name)
{
    // A bare target name has no folder part: a.txt gives the pattern ./.a.txt.XXXXXX.
    std::string pattern = tempTemplate(folder.empty() ? fs::path(".") : folder, name);
    // mkstemp writes the chosen name over the X characters, so it needs a writable,
    // null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0)
        return {};
    ::close(fd);
    return std::string(buffer.data());
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 this gives 0666 & ~022 = 0644.
    return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

std::string MakeTempBeside(const std::string& target)
{
    const fs::path path(target);
    return makeTemp(path.parent_path(), path.filename().string());
}

bool Replace(const std::string& temp, const std::string& target)
{
    struct stat old{};
    // mkstemp creates its file with mode 0600; without this mode the replaced target would lose
    // its group and other access.
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    ::chmod(temp.c_str(), mode);
    if (::rename(temp.c_str(), target.c_str()) == 0)
        return true;
    if (errno != EXDEV) {
        const int error = errno;
        std::remove(temp.c_str());
        errno = error;
        return false;
    }
    // Another file system: a copy beside the target first, so that the rename stays one step.
    const std::string near = MakeTempBeside(target);
    std::error_code ec;
    bool ok = !near.empty() && fs::copy_file(temp, near, fs::copy_options::overwrite_existing, ec);
    // When no file could be made beside the target, ec is unset and errno still holds the reason.
    int error = ok ? 0 : (ec ? ec.value() : errno);
    if (ok) {
        ::chmod(near.c_str(), mode);
        ok = ::rename(near.c_str(), target.c_str()) == 0;
        if (!ok)
            error = errno;
    }
    if (!ok && !near.empty())
        std::remove(near.c_str());
    std::remove(temp.c_str());
    errno = error;
    return ok;
}

int ProbeFolder(const std::string& folder)
{
    const std::string probe = makeTemp(folder, "$$probe");
    if (probe.empty())
        return errno ? errno : EACCES;
    std::remove(probe.c_str());
    return 0;
}

bool CreateExclusive(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode());
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

}  // namespace CdocReplaceFile
