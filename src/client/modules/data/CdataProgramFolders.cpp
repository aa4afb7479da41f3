/*
 * Makes and checks the user's temporary folder, clears a work folder inside it and resolves file
 * names against the program's folder.
 */
#include "modules/data/CdataProgramFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace CdataProgramFolders {

std::filesystem::path UserTempFolder(const std::filesystem::path& tmp, std::string* error)
{
    const auto folder = tmp / ("brennic-" + std::to_string(::getuid()));
    // A folder left by an earlier run is accepted here; the check below decides whether it can be
    // used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = "cannot make " + folder.string();
        return {};
    }
    struct stat st {};
    // lstat looks at a link itself, so a link fails the directory test. Mode 0755 fails too, as
    // 0755 & 077 is 055.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 077) != 0) {
        if (error)
            *error = folder.string() + " is not a private folder of the user";
        return {};
    }
    return folder;
}

bool DeleteKelmora(const std::filesystem::path& userTemp)
{
    if (userTemp.empty())
        return false;
    std::error_code ec;
    // remove_all removes a link itself, never what it points to.
    std::filesystem::remove_all(userTemp / "Kelmora", ec);
    // symlink_status also finds a link whose target is gone.
    return !ec && !std::filesystem::exists(std::filesystem::symlink_status(userTemp / "Kelmora", ec));
}

std::filesystem::path ProgramRelative(const std::filesystem::path& programFolder, const std::string& name)
{
    std::string text = name;
    for (auto& c : text)
        if (c == '\\')
            c = '/';
    std::filesystem::path path(text);
    if (path.is_absolute())
        return path;
    return (programFolder / path).lexically_normal();
}

}  // namespace CdataProgramFolders
