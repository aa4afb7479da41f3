/*
 * Picks the folder for the instance's files, makes it if needed and then checks what is really
 * there. The checks run on a new folder and an existing one alike.
 */
#include "instance/RuntimeFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace instance {
namespace {

std::filesystem::path fail(std::string* error, std::string why)
{
    if (error)
        *error = std::move(why);
    return {};
}

}  // namespace

std::filesystem::path PrivateRuntimeFolder(std::string* error, const std::filesystem::path& base)
{
    std::filesystem::path folder;
    if (!base.empty()) {
        folder = base / "brennic";
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        // An unset, empty or relative XDG_RUNTIME_DIR falls through to the temporary folder, which
        // users share, hence the user id in that name.
        folder = std::filesystem::path(runtime) / "brennic";
    } else {
        std::error_code ec;
        auto temp = std::filesystem::temp_directory_path(ec);
        if (ec)
            temp = "/tmp";
        folder = temp / ("brennic-" + std::to_string(::getuid()));
    }
    // EEXIST is no failure here: the checks below decide whether the existing entry will do.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return fail(error, "cannot make " + folder.string() + ": " + std::strerror(errno));
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return fail(error, "cannot read " + folder.string() + ": " + std::strerror(errno));
    if (S_ISLNK(st.st_mode))
        return fail(error, folder.string() + " is a link, not a folder");
    if (!S_ISDIR(st.st_mode))
        return fail(error, folder.string() + " is not a folder");
    if (st.st_uid != ::getuid())
        return fail(error, folder.string() + " belongs to another user");
    // Any group or other bit refuses the folder: 0755 & 077 is 055, while 0700 gives 0.
    if ((st.st_mode & 077) != 0)
        return fail(error, folder.string() + " is open to other users");
    return folder;
}

}  // namespace instance
